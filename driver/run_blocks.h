// The driver's shared blocks of open run files (zglg1), their units (zgun1
// and the blocks of single files), range-check warnings (zgrcw1), low
// accuracy (zglowacc); the count of equations not satisfied accurately
// (bqwens) is the residual checks' (simulation_steps/residual_checks.h).
// Words are counted from 1, as the driver names them.  The SLC file's
// blocks zgslc1 and zgslc2 are the coefficient-value files'
// (simulation_steps/coef_value_files.h).
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"
#include "simulation_steps/residual_checks.h"

namespace zglg1 {
// One flag per run file, not 0 while that file is open; the driver's closing of
// the run files closes each file whose flag is set.  The complete flags are set
// when the file has been written completely.  The constants below give the same
// word numbers to the loops and tables that go through the flags by word.
//   1 equations: the Equations file;
//   3 bcv: the BCV file;
//   5 display: the Display file;
//   8 axs: the Auxiliary Statement file;
//   9 axt: the Auxiliary Table file;
//   10 solution: the Solution file;
//   11 swk: the SWK work file;
//   12 dwk: the DWK work file;
//   13 iwk: the IWK work file;
//   14 ewk: the EWK work file;
//   15 uwk: the UWK work file;
//   16 pwk: the PWK work file;
//   17 xac: the extrapolation accuracy file;
//   20 eqcomplete: the Equations file is complete;
//   21 slncomplete: the Solution file is complete;
//   22 xaccomplete: the extrapolation accuracy file is complete;
//   23 oldslc: the copy of the existing-SLC flag;
//   26 exs: the extra-statement (EXS) file;
//   27 sbt: the SBT file;
//   28 pns: the PNS file;
//   29 ens: the ENS file.
constexpr int32_t nflags = 29;
constexpr int32_t equations = 1, bcv = 3, display = 5, axs = 8, axt = 9, solution = 10, swk = 11, dwk = 12, iwk = 13,
                  ewk = 14, uwk = 15, pwk = 16, xac = 17, eqcomplete = 20, slncomplete = 21, xaccomplete = 22,
                  oldslc = 23, exs = 26, sbt = 27, pns = 28, ens = 29;
struct state {
  vx::FixArr1<int32_t, nflags> w;
  int32_t& equations() { return w(zglg1::equations); }
  int32_t& bcv() { return w(zglg1::bcv); }
  int32_t& display() { return w(zglg1::display); }
  int32_t& axs() { return w(zglg1::axs); }
  int32_t& axt() { return w(zglg1::axt); }
  int32_t& solution() { return w(zglg1::solution); }
  int32_t& swk() { return w(zglg1::swk); }
  int32_t& dwk() { return w(zglg1::dwk); }
  int32_t& iwk() { return w(zglg1::iwk); }
  int32_t& ewk() { return w(zglg1::ewk); }
  int32_t& uwk() { return w(zglg1::uwk); }
  int32_t& pwk() { return w(zglg1::pwk); }
  int32_t& xac() { return w(zglg1::xac); }
  int32_t& eqcomplete() { return w(zglg1::eqcomplete); }
  int32_t& slncomplete() { return w(zglg1::slncomplete); }
  int32_t& xaccomplete() { return w(zglg1::xaccomplete); }
  int32_t& oldslc() { return w(zglg1::oldslc); }
  int32_t& exs() { return w(zglg1::exs); }
  int32_t& sbt() { return w(zglg1::sbt); }
  int32_t& pns() { return w(zglg1::pns); }
  int32_t& ens() { return w(zglg1::ens); }
};
inline vx::module_state<state> st{"zglg1"};
inline void reset() { st.reset(); }
}  // namespace zglg1

namespace zgrcw1 {
// Words:
//   1 autoacc: the automatic-accuracy flag;
//   2 initlimit: the limit of range-check warnings for initial values;
//   3 initcount: the count of those warnings;
//   4 updlimit: the limit for updated values;
//   5 updcount: the count for updated values;
//   6 extlimit: the limit for extrapolated values;
//   7 extcount: the count for extrapolated values.
struct state {
  vx::FixArr1<int32_t, 7> w;
  int32_t& autoacc() { return w(1); }
  int32_t& initlimit() { return w(2); }
  int32_t& initcount() { return w(3); }
  int32_t& updlimit() { return w(4); }
  int32_t& updcount() { return w(5); }
  int32_t& extlimit() { return w(6); }
  int32_t& extcount() { return w(7); }
};
inline vx::module_state<state> st{"zgrcw1"};
inline void reset() { st.reset(); }
}  // namespace zgrcw1

namespace zgun1 {
// The unit of each run file.  The output-file set-up takes the units of its
// files whether or not it opens them.  The constants below give the same word
// numbers to the tables that go through the files by word.
//   1 equations: the Equations file;
//   2 -1 once the Equations unit is taken (no file attached yet);
//   3 display: the Display file;
//   4 -1 once the Display unit is taken;
//   5 bcv: the BCV file;
//   6 rdun: the unit on which the data files are read;
//   7 wrun: the unit on which the data files are written;
//   8 axs: the Auxiliary Statement file;
//   9 axt: the Auxiliary Table file;
//   10 rdt: the RDT work file;
//   11 swk: the SWK work file;
//   12 solution: the Solution file;
//   13 cwk: the CWK work file;
//   14 pwk: the PWK work file;
//   15 dwk: the DWK work file;
//   16 xac: the extrapolation accuracy file;
//   17 ewk: the EWK work file;
//   18 uwk: the UWK work file;
//   19-22 ux1: the four UX files (ux1 the first);
//   23 iwk: the IWK work file;
//   24 env: the Environment file;
//   25 sh: the Shock file;
//   26 exs: the extra-statement (EXS) file;
//   27 sbt: the SBT file;
//   28 pns: the PNS file;
//   29 ens: the ENS file;
//   30 e2k: the E2K work file.
constexpr int32_t nwords = 30;
constexpr int32_t equations = 1, display = 3, bcv = 5, rdun = 6, wrun = 7, axs = 8, axt = 9, rdt = 10, swk = 11,
                  solution = 12, cwk = 13, pwk = 14, dwk = 15, xac = 16, ewk = 17, uwk = 18, ux1 = 19, iwk = 23,
                  env = 24, sh = 25, exs = 26, sbt = 27, pns = 28, ens = 29, e2k = 30;
struct state {
  vx::FixArr1<int32_t, nwords> w;
  int32_t& equations() { return w(zgun1::equations); }
  int32_t& display() { return w(zgun1::display); }
  int32_t& bcv() { return w(zgun1::bcv); }
  int32_t& rdun() { return w(zgun1::rdun); }
  int32_t& wrun() { return w(zgun1::wrun); }
  int32_t& axs() { return w(zgun1::axs); }
  int32_t& axt() { return w(zgun1::axt); }
  int32_t& rdt() { return w(zgun1::rdt); }
  int32_t& swk() { return w(zgun1::swk); }
  int32_t& solution() { return w(zgun1::solution); }
  int32_t& cwk() { return w(zgun1::cwk); }
  int32_t& pwk() { return w(zgun1::pwk); }
  int32_t& dwk() { return w(zgun1::dwk); }
  int32_t& xac() { return w(zgun1::xac); }
  int32_t& ewk() { return w(zgun1::ewk); }
  int32_t& uwk() { return w(zgun1::uwk); }
  int32_t& ux1() { return w(zgun1::ux1); }
  int32_t& iwk() { return w(zgun1::iwk); }
  int32_t& env() { return w(zgun1::env); }
  int32_t& sh() { return w(zgun1::sh); }
  int32_t& exs() { return w(zgun1::exs); }
  int32_t& sbt() { return w(zgun1::sbt); }
  int32_t& pns() { return w(zgun1::pns); }
  int32_t& ens() { return w(zgun1::ens); }
  int32_t& e2k() { return w(zgun1::e2k); }
};
inline vx::module_state<state> st{"zgun1"};
inline void reset() { st.reset(); }
}  // namespace zgun1

namespace rdti {
// The RDT file: its unit and whether it is open.
struct state {
  int32_t unit = 0, open = 0;
};
inline vx::module_state<state> st{"rdti"};
inline void reset() { st.reset(); }
}  // namespace rdti

namespace e2wk {
// The E2K work file: its unit, whether the simulation asks for it, and
// whether it is open.
struct state {
  int32_t unit = 0, wanted = 0, open = 0;
};
inline vx::module_state<state> st{"e2wk"};
inline void reset() { st.reset(); }
}  // namespace e2wk

namespace zgaal {
// The AAL file of automatic accuracy: whether there is one, and its name.
struct state {
  int32_t on = 0;
  vx::ftext name{512};
};
inline vx::module_state<state> st{"zgaal"};
inline void reset() { st.reset(); }
}  // namespace zgaal

namespace cstswk {
// The work file of the current-step subtotals: its unit and whether it is
// open.
struct state {
  int32_t unit = 0, open = 0;
};
inline vx::module_state<state> st{"cstswk"};
inline void reset() { st.reset(); }
}  // namespace cstswk

namespace zglowacc {
// 1 once a subinterval ended with accuracy too low at the last subinterval
// (or with debug option 171): the run completes its files and then ends
// with an error.  Never cleared again.
struct state {
  int32_t w = 0;
};
inline vx::module_state<state> st{"zglowacc"};
inline void reset() { st.reset(); }
}  // namespace zglowacc
