// The shocks of one pass and Newton corrections.
//
// A simulation applies its total shocks (kxinc5 SHOCK(1..TSHOCK), one value
// per shocked component of the condensed variables, variable by variable)
// in parts: each subinterval is solved by up to three multi-step
// calculations, each calculation by a number of passes.  zgpshk splits the
// total values into those of one pass, zgcpsi into those of a span of the
// simulation, zgprs prepares a pass (the per-column statuses SHENV of the
// total and of each subtotal, the pass's shocks XSHOCK per column, at the
// first pass also XSHOC2 and XSHOC3, the endogenous numbering LHSMAP, and
// clears CUMCOL), zgnwsh sets the shock of the Newton variable "$del_Newton"
// and zgnewt decides, pass by pass, whether a pass gives the usual shocks
// ("u"), the usual shocks plus a Newton correction ("c") or a Newton
// correction only ("n").
//
// The total shocks are always read afresh from the shock work file: after
// the record "SHOC" (during the accurate run of a simulation with
// complementarities, "SHCI") as counted reals with a lead field of four
// blanks.  SHOCK is overwritten with the split values.
//
// Columns are the components of the condensed variables, variable by
// variable (1..TOTCOL); SHENV(c, s) for the total (s = 0) and subtotal s is
// one letter: "x" exogenous, "s" shocked, "n" endogenous.
//
// The split is done in double precision on the single-precision values and
// stored back in single precision.  Flags read: cplog1 word 1 (accurate
// run), cplog2 word 2 (variable step lengths of the approximate run) with
// the two cpdbl2 doubles, the method copy cpch1, debug options 43 and 223.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace vx {

// The pass the shocks are split for.
struct shock_pass {
  int32_t pass = 1;    // the pass number of the step (zgpf1 word 3)
  int32_t passno = 1;  // the driver's count of the passes of this calculation
  int32_t steps = 1;   // the steps of this calculation
  int32_t ksint = 1, nsubint = 1;
  int32_t kmstsl = 1, nmstsl = 1;
  std::array<int32_t, 3> mstsl{1, 1, 1};  // steps of each calculation
  int32_t autoacc = 0;                    // automatic accuracy
  double start = 0.0, length = 1.0;       // the subinterval, as fractions of the run
};

// What zgprs takes besides the pass: the system's sizes, the units of the
// shock and subtotal work files, the flags that ask for the shocks to be
// read (the shocks are read and split only when one is set) and the pass
// letter ("u", "c" or "n", from zgnewt).
struct prs_pass : shock_pass {
  int32_t totrow = 0, totcol = 0;
  int32_t swunit = 0, subunit = 0;
  int32_t read1 = 0, read2 = 0;
  char letter = 'u';
};

}  // namespace vx

// Splits SHOCK(1..TSHOCK) in place into the shocks of pass P: for each
// condensed variable i in order, SHCOMP(i) values of its type CVCTP(i)
// ("p" percentage change, "c" change, "n" kept; any other type is "E-Cannot
// shock this type of variable").  At the first pass of the run a "p" shock
// that would bring its variable's levels value to zero before some pass is
// refused ("E-Will not be able to partition shock"), and with Gragg's method
// a shock that would nearly do so before the last Gragg step is refused
// ("E-Gragg not suitable this shock", or with debug option 223 a counted
// warning "W-Gragg not suitable this shock" and the split goes on).  A
// levels value of exactly zero before the pass is "E-Partition shock
// error".  The counts must add up to TSHOCK (assertion "E 1 150"), checked
// before anything is read.  Trace "ZGPSHK".
void zgpshk(const vx::shock_pass& p, int32_t numcvc, std::span<const int32_t> shcomp, const vx::TextArr& cvctp,
            const vx::TextArr& cvcnam, int32_t tshock, std::span<float> shock, vx::fstr errmes);

// Reads the total shocks from the shock work file on SWUNIT (after "SHOC")
// into SHOCK (at most MMSHK; TSHOCK the number read) and splits them over
// the span [START, START + LENGTH] of the simulation.  Trace "ZGCPSI".
void zgcpsi(int32_t swunit, int32_t numcvc, std::span<const int32_t> shcomp, const vx::TextArr& cvctp, int32_t mmshk,
            int32_t& tshock, std::span<float> shock, double start, double length, vx::fstr errmes);

// The shock of the Newton variable "$del_Newton" (found among CVCNAM in
// any letter case): ACTION "add" sets its first value to 1, "only" also
// zeros every other value.  Trace "ZGNWSH".
void zgnwsh(std::string_view action, int32_t numcvc, const vx::TextArr& cvcnam, std::span<const int32_t> shcomp,
            int32_t mmshk, int32_t tshock, std::span<float> shock, vx::fstr errmes);

// At the start of each pass: USUAL (1 a usual multi-step pass), LETTER
// ("u", "c" or "n") and NCORR, the Newton corrections that follow; NPASS
// grows by NCORR.  ISEXTP the extrapolation pass; NEWTONMODEL the model
// carries "$del_Newton"; NEWTONWANTED a Newton solution was asked for;
// METHOD the solution method; PRELIM the preliminary pass; SIMULATING the
// run does a simulation; ASKED the answers are asked at the terminal
// (the Newton statements' terminal flag), otherwise they come from newtc
// and newti.  Trace "ZGNEWT".
void zgnewt(int32_t isextp, int32_t newtonmodel, int32_t& usual, int32_t newtonwanted, char& letter, int32_t& ncorr,
            int32_t passno, int32_t& npass, std::string_view method, int32_t kmstsl, int32_t nmstsl, int32_t prelim,
            int32_t simulating, int32_t asked, vx::fstr errmes);

// Prepares pass P from the closure (kxinc1 EXCMP, ENDCMP, SHCOMP, CVCNCP,
// CVCTP, CVCNAM; kxinc5 EXLST, SHLST, SHOCK, the subtotal lists): SHENV of
// the total and of the NSUBTO subtotals (kxinc5 nsubto, read from the
// subtotal work file), XSHOCK, at the first pass of the first calculation
// XSHOC2 and XSHOC3 with MSTSOL's later solutions cleared, LHSMAP, CUMCOL
// cleared, and SMND at the very first pass.  Trace "ZGPRS".
void zgprs(const vx::prs_pass& p, vx::fstr errmes);
