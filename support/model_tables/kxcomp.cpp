/*
 * Allocates the complementarity tables as one group, storing the capacity MMNCP once ACTION is
 * accepted and before the memory is requested.
 */
#include "model_tables/kxcomp.h"

#include "model_tables/family_alloc.h"

using namespace vxfam;

namespace kxcomp {

void zgalcp(std::string_view action, int32_t n, vx::fstr errmes) {
  if (!known_letter(action, "ZGALCP", errmes)) return;
  st.mmncp = n;
  group(letter(action) == "d", n,
        {I2rows(st.cpint, 11), R(st.cpreal, 2), T(st.cpchar, 63), R(st.cpeactol), R(st.cpbactol)}, "ZGALCP", errmes);
}

}  // namespace kxcomp
