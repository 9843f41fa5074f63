// The two runs of a simulation with complementarities: a short Euler run
// that finds the state every component ends in (the approximate run), then
// the simulation asked for with a closure chosen from those states (the
// accurate run).  zgcppr switches the driver's run settings between them;
// zgcpep rebuilds the closure lists from the per-component closure strings
// at the start of every subinterval after the first.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

// The settings of the accurate run kept by zgcppr from the first
// subinterval's approximate run on: the number of calculations NMSTP, the
// total number of steps of all calculations, the extrapolation switch and
// the write and display switches.
namespace zgcppr_saved {
struct state {
  int32_t nmstp0 = 0, nstep = 0, extra0 = 0, dowr0 = 0, dods0 = 0;
};
inline vx::module_state<state> st{"zgcppr_saved"};
inline void reset() { st.reset(); }
}  // namespace zgcppr_saved

// The driver's run settings that zgcppr changes in place: the solution
// method (6 characters), the number of multi-step calculations NMSTSL and
// their steps MSTSL(1..3), the number of calculations NMSTP, the
// extrapolation switch, automatic accuracy, a run flag that the accurate
// run clears, and whether writes and displays are carried out.
namespace vx {
struct cp_run_settings {
  fstr method;
  int32_t& nmstsl;
  std::span<int32_t> mstsl;
  int32_t &nmstp, &extra, &autoacc, &runflag, &dowr, &dods;
};
}  // namespace vx

// WHICH "approx" (its first 6 characters): the settings of the approximate
// run.  In subinterval 1 only, a run that reuses the Equations and BCV
// files (OLDEQBCV) or does not calculate levels results (LEVELS 0) is an
// error, and the accurate run's settings are kept; then the method is
// "euler" with one calculation of STEPSAPPROX steps (when positive, else as
// many as all the accurate run's calculations together), no automatic
// accuracy, no extrapolation, and no writes or displays unless KEEPWR or
// KEEPDS keeps them; with DOACCNOT (no accurate run follows) NMSTP, writes
// and displays are kept.  WHICH "accurate" (8 characters): the settings
// kept, with the method, the calculations and automatic accuracy from
// cpch1, cpin1 and cplog4; the run flag cleared.  Another WHICH is an
// internal error.  Trace "ZGCPPR".
void zgcppr(std::string_view which, int32_t stepsapprox, int32_t doaccnot, vx::cp_run_settings& run, int32_t keepds,
            int32_t keepwr, int32_t levels, int32_t oldeqbcv, int32_t subint, vx::fstr errmes);

// The closure lists from the strings: for each of the NUMCVC condensed
// variables (CVCNCP(v) components, one letter each, from position 1),
// EXCMP(v) and ENDCMP(v) count the "x" and "n" letters of CPXNAP and
// SHCOMP(v) the "y" letters of CPSHAP; the exogenous, endogenous and
// shocked lists (capacity MMLIST) are built from them.  Another letter is
// an internal error.  Trace "ZGCPEP".
void zgcpep(std::string_view cpxnap, std::string_view cpshap, int32_t numcvc, std::span<const int32_t> cvcncp,
            int32_t mmlist, std::span<int32_t> excmp, std::span<int32_t> endcmp, int32_t& texlst,
            std::span<int32_t> exlst, int32_t& tndlst, std::span<int32_t> endlst, std::span<int32_t> shcomp,
            int32_t& tshlst, std::span<int32_t> shlst, vx::fstr errmes);
