// The tolerances of the complementarities from the Command file: the
// expression tolerance (how close to zero the expression must be) and the
// variable tolerance (how close the variable must be to a bound) of every
// complementarity of module kxcomp.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Sets kxcomp's cpeactol(1..numcp) and cpbactol(1..numcp).  Without a
// Command file (ISCMDF 0) both are 0.00002.  Otherwise every statement
// "complementarity tolerance = v [name] ;" (both tolerances),
// "complementarity expression_tolerance = v [name] ;" and
// "complementarity variable_tolerance = v [name] ;" is consumed, all
// "tolerance" statements first, then the "expression_tolerance" ones, then
// the "variable_tolerance" ones.  Without a name the value is the overall
// setting; with one it is that complementarity's (names compared ignoring
// case).  A tolerance set twice for one complementarity or overall, a value
// that is not a real and an unknown name are errors of the Command file,
// shown with a marker under the statement.  What no statement sets takes
// the overall value: the overall "tolerance", else 0.00002.  The store is
// that of module vxcm.  Trace "ZGCPBT".
void zgcpbt(int32_t iscmdf, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst,
            const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes);
