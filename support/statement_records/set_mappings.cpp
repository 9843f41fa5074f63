// The set mappings that statements use, registered in module zpzgcom1.
#include <string>

#include "model_tables/zpzgcom1.h"
#include "run_frame/errors.h"
#include "statement_records/table.h"

namespace table {

void zpaddmf(std::string_view neededfor, int32_t domain, int32_t codomain, vx::fstr errmes) {
  constexpr std::string_view name = "ZPADDMF";
  if (!vx::same(neededfor, "t") && !vx::same(neededfor, "g")) {
    vx::interr(errmes, "E-Unexpected NeededFor: " + std::string(neededfor), name);
    return;
  }
  zpzgcom1::state& mf = zpzgcom1::st;
  int32_t found = 0, number = 0;
  zpzgcom1::findmfnumber(domain, codomain, neededfor, found, number, errmes);
  if (found != 0) return;
  if (mf.nummf + 1 > mf.mmnmf) {
    zpzgcom1::zpalmf("d", grow_to(mf.mmnmf), grow_min(mf.mmnmf), errmes);
    if (vx::passup(errmes, name)) return;
  }
  const int32_t m = ++mf.nummf;
  mf.mfdomain(m) = domain;
  mf.mfcodomain(m) = codomain;
  mf.mfneededforzgorkx(m).set(neededfor.substr(0, 1));
  // Set later, when the walker comes to the mapping.
  mf.mfneededhere(m).fill();
  mf.mfpostsim(m).fill();
  mf.mfvalueschecked(m).fill();
}

}  // namespace table
