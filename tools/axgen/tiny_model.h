// A tiny synthetic model for tests and examples: two sets, one subset, two
// coefficients, a read, a formula that depends on it and a write.
#pragma once

#include <string>

#include "axgen.h"

namespace axgen {

inline constexpr std::string_view tiny_stamp = "at 09:30:00 on 01-MAR-2026";

inline model tiny_model(std::string_view stamp = tiny_stamp) {
  model m;
  prelude& p = m.pre;
  p.numig = 3;
  p.dcsrigm = 4;  // read: 1 entry; formula: 2; write: 1
  p.numin = 1;
  p.numfm = 1;
  p.pflag[0] = 1;  // displays
  p.pflag[7] = 1;  // writes
  // NUMCS NUMVC NUMEQ NUMFL NUMST NUMSS NUMRD NUMWR NCOUNT9 NVCSTN NEQSTN
  // NCSSTN NUMASSERT NUMTR NUMCP
  const int32_t c13[15] = {2, 0, 0, 2, 2, 1, 1, 1, 0, 0, 0, 2, 0, 0, 0};
  for (int k = 0; k < 15; ++k) p.counts13[k] = c13[k];
  const int32_t c14[5] = {0, 0, 1, 0, 0};
  for (int k = 0; k < 5; ++k) p.counts14[k] = c14[k];
  p.infofile = "tiny.inf";
  p.stamp = std::string(stamp);
  // One array per statement group in this description.
  m.groups = {{{{1}}}, {{{2, 1}}}, {{{2}}}};
  add_checks(m, stamp, "tiny.zep", "", 112003, "GF32");
  return m;
}

}  // namespace axgen
