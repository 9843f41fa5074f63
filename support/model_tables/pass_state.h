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
// Words:
//   1 prelimsets: PRELIMSETS, the run has a preliminary pass (sets and subsets
//     are carried out in it);
//   2 prelim: PRELIM, the preliminary pass is running;
//   3 prelimdone: PRELIMDONE, the preliminary pass is done.
struct state {
  vx::FixArr1<int32_t, 3> w;
  int32_t& prelimsets() { return w(1); }
  int32_t& prelim() { return w(2); }
  int32_t& prelimdone() { return w(3); }
};
inline vx::module_state<state> st{"zgprei"};
inline void reset() { st.reset(); }
}  // namespace zgprei

namespace zgpostsim1 {
// Words:
//   1 postsim: the post-simulation part is in progress;
//   2 postsimpass1: post-simulation pass 1 is running;
//   3 postsimpass2: POSTSIMPASS2, post-simulation pass 2 is running;
//   4 postsimpass3: post-simulation pass 3 is running.
struct state {
  vx::FixArr1<int32_t, 4> w;
  int32_t& postsim() { return w(1); }
  int32_t& postsimpass1() { return w(2); }
  int32_t& postsimpass2() { return w(3); }
  int32_t& postsimpass3() { return w(4); }
};
inline vx::module_state<state> st{"zgpostsim1"};
inline void reset() { st.reset(); }
}  // namespace zgpostsim1

namespace cplog1 {
// Words:
//   1 accrun: the accurate run of a complementarity simulation is in progress;
//   2 approxrun: the approximate run of a complementarity simulation is in
//     progress.
struct state {
  vx::FixArr1<int32_t, 2> w;
  int32_t& accrun() { return w(1); }
  int32_t& approxrun() { return w(2); }
};
inline vx::module_state<state> st{"cplog1"};
inline void reset() { st.reset(); }
}  // namespace cplog1

namespace cplog1a {
// Words:
//   1 noallwrites: the displays and writes of the main part no longer run on
//     every pass (set after the first pass of a complementarity run, and by a
//     servant, which leaves the displays of all steps to its master).
struct state {
  vx::FixArr1<int32_t, 1> w;
  int32_t& noallwrites() { return w(1); }
};
inline vx::module_state<state> st{"cplog1a"};
inline void reset() { st.reset(); }
}  // namespace cplog1a

namespace cplog2 {
// Words:
//   1 cprdos: CPRDOS, the current step is being redone with a shorter length;
//   2 trackapprox: the approximate run works with step lengths that redone
//     steps change.
struct state {
  vx::FixArr1<int32_t, 2> w;
  int32_t& cprdos() { return w(1); }
  int32_t& trackapprox() { return w(2); }
};
inline vx::module_state<state> st{"cplog2"};
inline void reset() { st.reset(); }
}  // namespace cplog2

namespace cplog3 {
// Words:
//   1 redolonger: redo the step again, slightly longer (a redone step showed no
//     state change).
struct state {
  vx::FixArr1<int32_t, 1> w;
  int32_t& redolonger() { return w(1); }
};
inline vx::module_state<state> st{"cplog3"};
inline void reset() { st.reset(); }
}  // namespace cplog3

namespace cplog4 {
// Words:
//   1 autoacc: the automatic-accuracy flag of the run (a copy of zgrcw1
//     autoacc), restored for the accurate run.
struct state {
  vx::FixArr1<int32_t, 1> w;
  int32_t& autoacc() { return w(1); }
};
inline vx::module_state<state> st{"cplog4"};
inline void reset() { st.reset(); }
}  // namespace cplog4

namespace cplog5 {
// Words:
//   1 redosteps: redo steps when a state changes during the approximate run.
struct state {
  vx::FixArr1<int32_t, 1> w{1};
  int32_t& redosteps() { return w(1); }
};
inline vx::module_state<state> st{"cplog5"};
inline void reset() { st.reset(); }
}  // namespace cplog5

namespace cplog6 {
// Words:
//   1 statefatal: state/bound errors of complementarities are fatal.
struct state {
  vx::FixArr1<int32_t, 1> w{1};
  int32_t& statefatal() { return w(1); }
};
inline vx::module_state<state> st{"cplog6"};
inline void reset() { st.reset(); }
}  // namespace cplog6

namespace cplog7 {
// Words:
//   1 noaccrun: the accurate run of a complementarity simulation is switched
//     off.
struct state {
  vx::FixArr1<int32_t, 1> w;
  int32_t& noaccrun() { return w(1); }
};
inline vx::module_state<state> st{"cplog7"};
inline void reset() { st.reset(); }
}  // namespace cplog7

namespace cplog8 {
// Words:
//   1 subtotapprox: subtotals are calculated on the approximate run, 0 on the
//     accurate run (set by the general options in every run).
struct state {
  vx::FixArr1<int32_t, 1> w;
  int32_t& subtotapprox() { return w(1); }
};
inline vx::module_state<state> st{"cplog8"};
inline void reset() { st.reset(); }
}  // namespace cplog8

namespace cplog9 {
// Words:
//   1 statechange: a state change was reported during the approximate run's
//     current calculation;
//   2 statechangecopy: the driver's copy of statechange kept between
//     calculations.
struct state {
  vx::FixArr1<int32_t, 2> w;
  int32_t& statechange() { return w(1); }
  int32_t& statechangecopy() { return w(2); }
};
inline vx::module_state<state> st{"cplog9"};
inline void reset() { st.reset(); }
}  // namespace cplog9

namespace cpdbl1 {
// Words:
//   1 redofrac: the smallest fraction of the current step at which some
//     component changes state (1.0 when none): the length of a redone step.
struct state {
  vx::FixArr1<double, 1> w;
  double& redofrac() { return w(1); }
};
inline vx::module_state<state> st{"cpdbl1"};
inline void reset() { st.reset(); }
}  // namespace cpdbl1

namespace cpdbl2 {
// Words:
//   1 steplen: the length of the current step as a fraction of the approximate
//     run;
//   2 fracdone: the fraction of the approximate run done so far;
//   3 fracnext: the fraction of the approximate run done at the end of the next
//     step.
struct state {
  vx::FixArr1<double, 3> w;
  double& steplen() { return w(1); }
  double& fracdone() { return w(2); }
  double& fracnext() { return w(3); }
};
inline vx::module_state<state> st{"cpdbl2"};
inline void reset() { st.reset(); }
}  // namespace cpdbl2

namespace cpdbl3 {
// Words:
//   1 steplen: a copy of cpdbl2's step length.
struct state {
  vx::FixArr1<double, 1> w;
  double& steplen() { return w(1); }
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
// Words:
//   1 nmstsl: the number of multi-step calculations of the accurate run;
//   2-4 mstsl(k): the numbers of steps of those calculations, k = 1 to 3.
struct state {
  vx::FixArr1<int32_t, 4> w;
  int32_t& nmstsl() { return w(1); }
  int32_t& mstsl(int32_t k) { return w(k + 1); }
};
inline vx::module_state<state> st{"cpin1"};
inline void reset() { st.reset(); }
}  // namespace cpin1

namespace cinril {
// Words:
//   1 inplace: the coefficients' values live in the interpreter's memories (the
//     driver's copy of zgbas1 iskortix): the complementarity processing reads
//     them where they are instead of copying them out.
struct state {
  vx::FixArr1<int32_t, 1> w;
  int32_t& inplace() { return w(1); }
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
// Newton flags:
//   1 asknewton: the Newton answers are asked at the terminal; set with
//     Newton's method from the NWT option;
//   2 nwtset: set with word 1 when the NWT option turned Newton's method on;
//   3 nwt: the NWT option (use Newton's method);
//   4 newton: the solution method is Newton's.
struct state {
  vx::FixArr1<int32_t, 4> w;
  int32_t& asknewton() { return w(1); }
  int32_t& nwtset() { return w(2); }
  int32_t& nwt() { return w(3); }
  int32_t& newton() { return w(4); }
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
// When Newton errors are reported:
//   1 atstart: at the start;
//   2 aftersubint: after each subinterval;
//   3 aftersim: after the simulation;
//   4 allstages: at all stages;
//   5 passown: the pass loop's own flag.
struct state {
  vx::FixArr1<int32_t, 5> w;
  int32_t& atstart() { return w(1); }
  int32_t& aftersubint() { return w(2); }
  int32_t& aftersim() { return w(3); }
  int32_t& allstages() { return w(4); }
  int32_t& passown() { return w(5); }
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
// Words:
//   1 needlevels: levels values of variables are needed.
struct state {
  vx::FixArr1<int32_t, 1> w;
  int32_t& needlevels() { return w(1); }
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
// Words:
//   1 tprcm: TPRCM, the used length of the real coefficient memory during the
//     pre-simulation layout;
//   2 tpicm: TPICM, the used length of the integer coefficient memory during
//     that layout;
//   3 runtss: RUNTSS, set by the driver for a simulation (the
//     updated-coefficient stores are laid out only then).
struct state {
  vx::FixArr1<int32_t, 3> w;
  int32_t& tprcm() { return w(1); }
  int32_t& tpicm() { return w(2); }
  int32_t& runtss() { return w(3); }
};
inline vx::module_state<state> st{"zgtpri"};
inline void reset() { st.reset(); }
}  // namespace zgtpri

namespace zgtpsi {
// Words:
//   1 nssmp: NSSMP, the used length of the subset maps kxinc6::st.ssmp;
//   2 prelimsets: a copy of zgprei prelimsets.
struct state {
  vx::FixArr1<int32_t, 2> w;
  int32_t& nssmp() { return w(1); }
  int32_t& prelimsets() { return w(2); }
};
inline vx::module_state<state> st{"zgtpsi"};
inline void reset() { st.reset(); }
}  // namespace zgtpsi

namespace zgtpei {
// Words:
//   1 tpstel: TPSTEL, the used length of the element names kxinc3::st.stel;
//   2 elfile: a copy of zgprei prelimsets, also the switch of the temporary
//     element file (every name up to TPSTEL is loaded from it);
//   3 prelimsets: a copy of zgprei prelimsets.
struct state {
  vx::FixArr1<int32_t, 3> w;
  int32_t& tpstel() { return w(1); }
  int32_t& elfile() { return w(2); }
  int32_t& prelimsets() { return w(3); }
};
inline vx::module_state<state> st{"zgtpei"};
inline void reset() { st.reset(); }
}  // namespace zgtpei
