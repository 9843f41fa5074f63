// The driver's blocks of run options that the options screen sets first:
// the option flags (zgpf1), the display integers (zgdspi), the display
// flags (zgdspl) and the check-on-read letters (zgchel).  The driver passes
// their words to zgcop; zgchel is set by zgcop itself.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace zgpf1 {
// Integer run values and option flags:
//   1 ksint: KSINT, the subinterval in progress (0 before the step loop);
//   2 nsubint: NSUBINT, the number of subintervals (1 unless the options ask
//     for several);
//   3 passno: the pass number within the step (0 the preliminary pass);
//   4 nsteps: the steps of the current multi-step calculation;
//   5 npasses: the number of passes of the current multi-step calculation (1 in
//     a run without a simulation);
//   6 kmstsl: KMSTSL, the multi-step calculation in progress;
//   7 nmstsl: NMSTSL, the number of multi-step calculations (at most 3);
//   9 mmrlr: the most reals in one counted record (0: the system's "mmrlr");
//   10 mmrlch: the most characters in one counted record (0: the system's
//     "mmrlch");
//   11 cputimes: report CPU times;
//   12 selxac: select variables for the extrapolation accuracy file;
//   13 spareflag: a flag that the run sequence sets to 0 before the passes and
//     that nothing reads;
//   14 reusepiv: reuse pivots;
//   15 itrefine: iterative refinement;
//   16 warnsolve: warn how well equations are solved;
//   17 usoebc: USOEBC, the run starts from existing Equations and BCV files.
// The other words are not used by these programs.
struct state {
  vx::FixArr1<int32_t, 20> w;
  int32_t& ksint() { return w(1); }
  int32_t& nsubint() { return w(2); }
  int32_t& passno() { return w(3); }
  int32_t& nsteps() { return w(4); }
  int32_t& npasses() { return w(5); }
  int32_t& kmstsl() { return w(6); }
  int32_t& nmstsl() { return w(7); }
  int32_t& mmrlr() { return w(9); }
  int32_t& mmrlch() { return w(10); }
  int32_t& cputimes() { return w(11); }
  int32_t& selxac() { return w(12); }
  int32_t& spareflag() { return w(13); }
  int32_t& reusepiv() { return w(14); }
  int32_t& itrefine() { return w(15); }
  int32_t& warnsolve() { return w(16); }
  int32_t& usoebc() { return w(17); }
};
inline vx::module_state<state> st{"zgpf1"};
inline void reset() { st.reset(); }
}  // namespace zgpf1

namespace zgdspi {
// Display integers:
//   1 dspwid: DSPWID, the display page width;
//   2 dsplpg: DSPLPG, the display page length;
//   3 decimals: figures after the decimal point;
//   4 pageno: the number of the current page of the Display file;
//   5 linesused: the lines already used on that page (continuously paged
//     displays carry the page and its lines from one to the next).
struct state {
  vx::FixArr1<int32_t, 5> w;
  int32_t& dspwid() { return w(1); }
  int32_t& dsplpg() { return w(2); }
  int32_t& decimals() { return w(3); }
  int32_t& pageno() { return w(4); }
  int32_t& linesused() { return w(5); }
};
inline vx::module_state<state> st{"zgdspi"};
inline void reset() { st.reset(); }
}  // namespace zgdspi

namespace zgdspl {
// Display flags:
//   1 newpage: each displayed coefficient starts on a new page;
//   2 omitident: omit "identical" row messages;
//   3 rows1d: one-dimensional arrays are displayed as rows.
struct state {
  vx::FixArr1<int32_t, 3> w;
  int32_t& newpage() { return w(1); }
  int32_t& omitident() { return w(2); }
  int32_t& rows1d() { return w(3); }
};
inline vx::module_state<state> st{"zgdspl"};
inline void reset() { st.reset(); }
}  // namespace zgdspl

namespace zgchel {
// Check-on-read of sets, elements, coefficients and the exact check: "y"
// (or "f") fatal, "w" warning, "n" none.
struct state {
  vx::ftext chel{4};
};
inline vx::module_state<state> st{"zgchel"};
inline void reset() { st.reset(); }
}  // namespace zgchel
