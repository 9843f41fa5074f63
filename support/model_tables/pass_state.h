// The driver's shared blocks of pass state that the model tables read and
// set: which pass is running (zgprei, zgpostsim1), the complementarity run
// flags (cplog1, cplog1a, cplog7), whether levels values are needed
// (dolevl), the first-pass preset switch (zgrcw2), the assertion-check
// switch (zgbas1::doasch) and the used lengths of the coefficient
// memories during the pre-simulation layout (zgtpri).  Words are counted
// from 1, as the driver names them.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace zgprei {
// 1 the run has a preliminary pass (sets and subsets are carried out in
// it); 2 the preliminary pass is running; 3 the preliminary pass is done.
inline vx::FixArr1<int32_t, 3> w;
inline void reset() { w.fill(0); }
}  // namespace zgprei

namespace zgpostsim1 {
// 2, 3, 4: post-simulation pass 1, 2 or 3 is running.
inline vx::FixArr1<int32_t, 4> w;
inline void reset() { w.fill(0); }
}  // namespace zgpostsim1

namespace cplog1 {
// 1 complementarity run flag; 2 the approximate run of a complementarity
// simulation is in progress.
inline vx::FixArr1<int32_t, 2> w;
inline void reset() { w.fill(0); }
}  // namespace cplog1

namespace cplog1a {
inline vx::FixArr1<int32_t, 1> w;
inline void reset() { w.fill(0); }
}  // namespace cplog1a

namespace cplog7 {
// 1 the accurate run of a complementarity simulation is switched off.
inline vx::FixArr1<int32_t, 1> w;
inline void reset() { w.fill(0); }
}  // namespace cplog7

namespace dolevl {
// 1 levels values of variables are needed.
inline vx::FixArr1<int32_t, 1> w;
inline void reset() { w.fill(0); }
}  // namespace dolevl

namespace zgrcw2 {
// When not "n", the first pass presets the needed coefficients from the
// Auxiliary Table file header CSRC.
inline vx::ftext w1{1};
inline void reset() { w1 = "n"; }
}  // namespace zgrcw2

namespace zgtpri {
// 1 TPRCM, 2 TPICM: used lengths of the real and integer coefficient
// memories during the pre-simulation layout.
inline vx::FixArr1<int32_t, 2> w;
inline void reset() { w.fill(0); }
}  // namespace zgtpri

namespace zgtpsi {
// 1 NSSMP, the used length of the subset maps kxinc6::ssmp; 2 a copy of
// zgprei word 1.
inline vx::FixArr1<int32_t, 2> w;
inline void reset() { w.fill(0); }
}  // namespace zgtpsi

namespace zgbas1 {
// "n" switches assertion checks off.
inline vx::ftext doasch{1};
inline void reset_doasch() { doasch = "y"; }
// The kind of program (0/1): a generated program, the interpreter.
inline int32_t iszgprog = 1, iskortix = 0;
inline void reset_kind() {
  iszgprog = 1;
  iskortix = 0;
}
}  // namespace zgbas1

namespace vxpass {
// Puts every block above back to its state at load.
inline void reset() {
  zgprei::reset();
  zgpostsim1::reset();
  cplog1::reset();
  cplog1a::reset();
  cplog7::reset();
  dolevl::reset();
  zgrcw2::reset();
  zgtpri::reset();
  zgbas1::reset_doasch();
  zgtpsi::reset();
  zgbas1::reset_kind();
}
}  // namespace vxpass
