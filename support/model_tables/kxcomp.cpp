#include "model_tables/kxcomp.h"

#include "model_tables/family_alloc.h"

using namespace vxfam;

namespace kxcomp {

void reset() {
  mmncp = numcp = dcpcst = 0;
  cpint.deallocate();
  cpreal.deallocate();
  cpchar.deallocate();
  cpeactol.deallocate();
  cpbactol.deallocate();
  cpcst.deallocate();
}

void zgalcp(std::string_view action, int32_t n, vx::fstr errmes) {
  if (!known_letter(action, "ZGALCP", errmes)) return;
  mmncp = n;
  group(letter(action) == "d", n, {I2rows(cpint, 11), R(cpreal, 2), T(cpchar, 63), R(cpeactol), R(cpbactol)}, "ZGALCP",
        errmes);
}

}  // namespace kxcomp
