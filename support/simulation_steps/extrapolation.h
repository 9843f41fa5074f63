// Richardson extrapolation of one value from two or three multi-step
// solutions, and the classes of agreement of three solutions.
//
// The error of a multi-step solution falls in a known way as the number of
// steps n grows: in proportion to 1/h with h = n for the Euler method and
// h = n squared for the others.  Two solutions are combined linearly in
// 1/h, three quadratically, to estimate the exact value at 1/h = 0.  With
// three solutions the agreement class (3 to 18) says how far the estimate
// can be trusted; for the poorer classes the estimate is replaced by the
// mean of the solutions or by the most accurate one.  Extrapolation is
// formed in double precision; figures of agreement are judged on reals.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// The extrapolated value RESULT from NSOL (2 or 3) solutions V1, V2 (and V3)
// found with N1, N2 (and N3) steps by the method kxinc1::st.method.  With
// three solutions the class of agreement (zgtds, with kxinc1::st.machf and
// kxinc1::st.reqf) may replace the estimate: classes 9, 10, 14 and 15 by
// the mean of the three, classes 11 and 16 by V3 (unless debug flag 196),
// classes 12, 13, 17 and 18 by V3 (unless debug flag 195); debug flag 194
// keeps the estimate in every class.  Another NSOL leaves RESULT as it was.
// A "W-" warning of the classification is passed on.  Trace "ZGREX1".
void zgrex1(int32_t nsol, int32_t n1, int32_t n2, int32_t n3, double v1, double v2, double v3, double& result,
            vx::fstr errmes);

// The class CODE (3 to 18) of the agreement of three solutions V1, V2, V3
// found with N1, N2, N3 steps by METHOD, and the figures of agreement NFA
// and NFA2, given that a real holds MACHF figures and REQF are required.
// TYPE "p" (a percentage-change variable) judges NFA2 on 0.5 x E + 50 of
// each two-solution estimate E.  NSOL must be 3 ("E-Not implemented",
// internal error).  Floating-point problems raised while the figures are
// judged, when none was raised before, are the internal error "E-Arithmetic
// problems in ZGNFA"; the status flags are read, never cleared.  UNUSED is
// not read.  Trace "ZGTDS".
void zgtds(int32_t unused, int32_t nsol, int32_t n1, int32_t n2, int32_t n3, float v1, float v2, float v3,
           std::string_view method, int32_t machf, int32_t reqf, int32_t& code, int32_t& nfa, std::string_view type,
           int32_t& nfa2, vx::fstr errmes);

// NFA, the number of figures (from WANTED down to 0) to which A and B agree.
// A value that is not finite agrees to 0 figures and is an implied overflow:
// unless ERRMES already holds that warning, it is counted and printed, and
// ERRMES becomes "W-Implied floating point overflow detected in
// routineZGNFA ".
void zgnfa(float a, float b, int32_t wanted, int32_t& nfa, vx::fstr errmes);
