// The driver's shared blocks of pass state that the model tables read and
// set: which pass is running (zgprei, zgpostsim1), the complementarity run
// flags (cplog1 to cplog9, cpdbl1 to cpdbl3, cpch1, cpch2, cpin1, cinril),
// whether levels values are needed (dolevl), the first-pass preset switch
// (zgrcw2), the used lengths of the coefficient memories during the
// pre-simulation layout (zgtpri), the used lengths of the subset maps
// (zgtpsi) and element names (zgtpei), the closure-analysis runs
// (zgclospluszeros, zganalpolclosure), the Newton settings (newtl, newtr,
// newtrptlog) and the shock check switch (sh0x).  The settings are set by
// the driver's general options from the Command file.
// Words are counted from 1, as the driver names them.  The assertion-check
// switch is zgbas1::st.doasch (command_file/zgbas1.h).
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace zgprei {
// 1 the run has a preliminary pass (sets and subsets are carried out in
// it); 2 the preliminary pass is running; 3 the preliminary pass is done.
struct state {
  vx::FixArr1<int32_t, 3> w;
};
inline vx::module_state<state> st{"zgprei"};
inline void reset() { st.reset(); }
}  // namespace zgprei

namespace zgpostsim1 {
// 2, 3, 4: post-simulation pass 1, 2 or 3 is running.
struct state {
  vx::FixArr1<int32_t, 4> w;
};
inline vx::module_state<state> st{"zgpostsim1"};
inline void reset() { st.reset(); }
}  // namespace zgpostsim1

namespace cplog1 {
// 1 complementarity run flag; 2 the approximate run of a complementarity
// simulation is in progress.
struct state {
  vx::FixArr1<int32_t, 2> w;
};
inline vx::module_state<state> st{"cplog1"};
inline void reset() { st.reset(); }
}  // namespace cplog1

namespace cplog1a {
struct state {
  vx::FixArr1<int32_t, 1> w;
};
inline vx::module_state<state> st{"cplog1a"};
inline void reset() { st.reset(); }
}  // namespace cplog1a

namespace cplog2 {
// 1 CPRDOS: the current step is being redone with a shorter length; 2 the
// approximate run works with step lengths that redone steps change.
struct state {
  vx::FixArr1<int32_t, 2> w;
};
inline vx::module_state<state> st{"cplog2"};
inline void reset() { st.reset(); }
}  // namespace cplog2

namespace cplog3 {
// 1 redo the step again, slightly longer (a redone step showed no state
// change).
struct state {
  vx::FixArr1<int32_t, 1> w;
};
inline vx::module_state<state> st{"cplog3"};
inline void reset() { st.reset(); }
}  // namespace cplog3

namespace cplog4 {
// 1 the automatic-accuracy flag of the run (a copy of zgrcw1 word 1),
// restored for the accurate run.
struct state {
  vx::FixArr1<int32_t, 1> w;
};
inline vx::module_state<state> st{"cplog4"};
inline void reset() { st.reset(); }
}  // namespace cplog4

namespace cplog5 {
// 1 redo steps when a state changes during the approximate run.
struct state {
  vx::FixArr1<int32_t, 1> w{1};
};
inline vx::module_state<state> st{"cplog5"};
inline void reset() { st.reset(); }
}  // namespace cplog5

namespace cplog6 {
// 1 state/bound errors of complementarities are fatal.
struct state {
  vx::FixArr1<int32_t, 1> w{1};
};
inline vx::module_state<state> st{"cplog6"};
inline void reset() { st.reset(); }
}  // namespace cplog6

namespace cplog7 {
// 1 the accurate run of a complementarity simulation is switched off.
struct state {
  vx::FixArr1<int32_t, 1> w;
};
inline vx::module_state<state> st{"cplog7"};
inline void reset() { st.reset(); }
}  // namespace cplog7

namespace cplog8 {
// 1 subtotals are calculated on the approximate run, 0 on the accurate run
// (set by the general options in every run).
struct state {
  vx::FixArr1<int32_t, 1> w;
};
inline vx::module_state<state> st{"cplog8"};
inline void reset() { st.reset(); }
}  // namespace cplog8

namespace cplog9 {
// 1 a state change was reported during the approximate run's current
// calculation; 2 the driver's copy of word 1 kept between calculations.
struct state {
  vx::FixArr1<int32_t, 2> w;
};
inline vx::module_state<state> st{"cplog9"};
inline void reset() { st.reset(); }
}  // namespace cplog9

namespace cpdbl1 {
// 1 the smallest fraction of the current step at which some component
// changes state (1.0 when none): the length of a redone step.
struct state {
  vx::FixArr1<double, 1> w;
};
inline vx::module_state<state> st{"cpdbl1"};
inline void reset() { st.reset(); }
}  // namespace cpdbl1

namespace cpdbl2 {
// 1 the length of the current step as a fraction of the approximate run;
// 2 the fraction of the approximate run done so far, 3 at the end of the
// next step.
struct state {
  vx::FixArr1<double, 3> w;
};
inline vx::module_state<state> st{"cpdbl2"};
inline void reset() { st.reset(); }
}  // namespace cpdbl2

namespace cpdbl3 {
// 1 a copy of cpdbl2 word 1.
struct state {
  vx::FixArr1<double, 1> w;
};
inline vx::module_state<state> st{"cpdbl3"};
inline void reset() { st.reset(); }
}  // namespace cpdbl3

namespace cpch1 {
// The solution method of the accurate run, kept while the approximate run
// uses "euler".
struct state {
  vx::ftext w{6};
};
inline vx::module_state<state> st{"cpch1"};
inline void reset() { st.reset(); }
}  // namespace cpch1

namespace cpch2 {
// How the approximate solution is kept as a subtotal: "f" the first
// subtotal, else the letter of the statement; blank when it is not kept.
struct state {
  vx::ftext w{1};
};
inline vx::module_state<state> st{"cpch2"};
inline void reset() { st.reset(); }
}  // namespace cpch2

namespace cpin1 {
// 1 the number of multi-step calculations of the accurate run; 2 to 4 the
// numbers of steps of those calculations.
struct state {
  vx::FixArr1<int32_t, 4> w;
};
inline vx::module_state<state> st{"cpin1"};
inline void reset() { st.reset(); }
}  // namespace cpin1

namespace cinril {
// 1 the coefficients' values live in the interpreter's memories (the
// driver's copy of zgbas1 iskortix): the complementarity processing reads
// them where they are instead of copying them out.
struct state {
  vx::FixArr1<int32_t, 1> w;
};
inline vx::module_state<state> st{"cinril"};
inline void reset() { st.reset(); }
}  // namespace cinril

namespace zgclospluszeros {
// 1 the run creates the SLC and Solution files for a closure analysis.
struct state {
  int32_t on = 0;
};
inline vx::module_state<state> st{"zgclospluszeros"};
inline void reset() { st.reset(); }
}  // namespace zgclospluszeros

namespace zganalpolclosure {
// 1 the run creates the SLC and Solution files for an analysis of the
// policy closure.
struct state {
  int32_t on = 0;
};
inline vx::module_state<state> st{"zganalpolclosure"};
inline void reset() { st.reset(); }
}  // namespace zganalpolclosure

namespace newtl {
// Newton flags: 1 set with Newton's method from the NWT option; 3 the NWT
// option (use Newton's method); 4 the solution method is Newton's.
struct state {
  vx::FixArr1<int32_t, 4> w;
};
inline vx::module_state<state> st{"newtl"};
inline void reset() { st.reset(); }
}  // namespace newtl

namespace newti {
// Newton settings: 1 Newton corrections after each Euler step; 2 extra
// corrections after the last step (added to word 1, at least 0).
struct state {
  int32_t w1 = 2, w2 = 4;
};
inline vx::module_state<state> st{"newti"};
inline void reset() { st.reset(); }
}  // namespace newti

namespace newtc {
// The shocks of each Euler step under Newton's method: "c" with the Newton
// correction added, "u" the usual shocks.
struct state {
  char w1 = 'c';
};
inline vx::module_state<state> st{"newtc"};
inline void reset() { st.reset(); }
}  // namespace newtc

namespace newtr {
// Newton errors are reported only for equations whose residual exceeds
// this.
struct state {
  float w1 = 0.0f;
};
inline vx::module_state<state> st{"newtr"};
inline void reset() { st.reset(); }
}  // namespace newtr

namespace newtrptlog {
// When Newton errors are reported: 1 at the start, 2 after each
// subinterval, 3 after the simulation, 4 at all stages; 5 is the pass
// loop's own.
struct state {
  vx::FixArr1<int32_t, 5> w;
};
inline vx::module_state<state> st{"newtrptlog"};
inline void reset() { st.reset(); }
}  // namespace newtrptlog

namespace sh0x {
// 1 "shock <x> = select from .." statements are accepted when <x> has no
// exogenous component.
struct state {
  int32_t on = 0;
};
inline vx::module_state<state> st{"sh0x"};
inline void reset() { st.reset(); }
}  // namespace sh0x

namespace dolevl {
// 1 levels values of variables are needed.
struct state {
  vx::FixArr1<int32_t, 1> w;
};
inline vx::module_state<state> st{"dolevl"};
inline void reset() { st.reset(); }
}  // namespace dolevl

namespace zgrcw2 {
// The range tests: w1 of initial values ("y" test, "n" none, "w" warnings
// only; when not "n", the first pass presets the needed coefficients from
// the Auxiliary Table file header CSRC), w2 of updated values ("u" updated
// only, "e" extrapolated only, "b" both, "n" neither, "w" warnings only).
struct state {
  vx::ftext w1{1, "n"};
  vx::ftext w2{1, "n"};
};
inline vx::module_state<state> st{"zgrcw2"};
inline void reset() { st.reset(); }
}  // namespace zgrcw2

namespace zgtpri {
// 1 TPRCM, 2 TPICM: used lengths of the real and integer coefficient
// memories during the pre-simulation layout; 3 set by the driver for a
// simulation (the updated-coefficient stores are laid out only then).
struct state {
  vx::FixArr1<int32_t, 3> w;
};
inline vx::module_state<state> st{"zgtpri"};
inline void reset() { st.reset(); }
}  // namespace zgtpri

namespace zgtpsi {
// 1 NSSMP, the used length of the subset maps kxinc6::st.ssmp; 2 a copy of
// zgprei word 1.
struct state {
  vx::FixArr1<int32_t, 2> w;
};
inline vx::module_state<state> st{"zgtpsi"};
inline void reset() { st.reset(); }
}  // namespace zgtpsi

namespace zgtpei {
// 1 TPSTEL, the used length of the element names kxinc3::st.stel; 2 and 3
// copies of zgprei word 1 (2 also the switch of the temporary element file:
// every name up to TPSTEL is loaded from it).
struct state {
  vx::FixArr1<int32_t, 3> w;
};
inline vx::module_state<state> st{"zgtpei"};
inline void reset() { st.reset(); }
}  // namespace zgtpei
