// The arrays that hold the nonzeros of the matrix of the sparse LU
// factorisation (row numbers, values, column numbers), their lengths and
// the counters of their growth, with the operations that allocate and
// resize them.
//
// Every resize keeps the arrays' values: those being resized are written
// to a work file as chained records (EQCOEF, EQROW, EQCOL, in this order),
// freed, allocated at their new lengths and read back, so that old and new
// copies are never in memory together.  The work file is deleted whatever
// the outcome.  After a failure once the arrays were freed, they are
// allocated again at their old lengths with their values read back; only
// when that fails too do they stay unallocated.
//
// MMNZ, MMNZ1 and MMNZ2 are always the allocated lengths of EQROW, EQCOEF
// and EQCOL (0 for an array not allocated), MMNZ48 = min(MMNZ, MMNZ1) and
// MINMMNZ = min(MMNZ48, MMNZ2).  Reals are single precision and the
// products of lengths and factors are formed in single precision and
// truncated toward zero.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace zgmnz {

struct state {
  vx::Arr1<int32_t> eqrow;  // row numbers, 1..MMNZ
  vx::Arr1<int32_t> eqcol;  // column numbers, 1..MMNZ2
  vx::Arr1<float> eqcoef;   // values, 1..MMNZ1
  int32_t mmnz = 0, mmnz1 = 0, mmnz2 = 0, mmnz48 = 0, minmmnz = 0;
  // Successful growths by zgsvramnz.
  int32_t numnwalnz = 0;
  // The first, second and third tries of zgsvramnz that could not be had.
  int32_t numtry1fails = 0, numtry2fails = 0, numtry3fails = 0;
  // Kept for the factorisation step; not used here.
  int32_t eqnz = 0;
};
inline vx::module_state<state> st{"zgmnz"};
inline void reset() { st.reset(); }

// Allocates the three arrays at N1 (EQROW), N2 (EQCOEF) and N3 (EQCOL).
// ACTION "p" is the first allocation; "d" and "e" free the arrays first,
// "e" trying the factors 1.2, 1.1 and 1.05 of the requests before the
// requests themselves: when a factor's lengths can be had, the arrays are
// made at the requests times (1 + factor) / 2 instead.  EQCOEF is filled
// with -246.123 and debug flag 208 is set.  N1 above N2 is an internal
// error.  Trace "ALLMNZ2".
void allmnz2(std::string_view action, int32_t n1, int32_t n2, int32_t n3, vx::fstr errmes);
// allmnz2 with N3 = N2; an error adds the trace line "ALLMNZ".
void allmnz(std::string_view action, int32_t n1, int32_t n2, vx::fstr errmes);

// Shrinks EQCOL to NEWVALUE elements keeping its first NEWVALUE values; a
// NEWVALUE above its length is an internal error.  Work file
// vxbas1::zgmnzworkfile.  Trace "ZGSVRAEQCOL".
void zgsvraeqcol(int32_t newvalue, vx::fstr errmes);

// Grows EQCOEF, EQROW and EQCOL by their increments (those not positive
// leave the array alone), keeping all values.  Work file
// vxbas1::zgmnzworkfile.  Trace "ZGSVRAMNZ".
void zgsvramnzxx(int32_t inccoef, int32_t incrow, int32_t inccol, vx::fstr errmes);

// Grows the arrays named by DOWHICH ("3" all three, "fr" EQCOEF and EQROW)
// that are shorter than needed to at least NEWMINVALUE elements, by the
// speed vxbas1::increasemmnzratema48 (lowered near the largest integer):
// with BEYOND set and a speed other than "slow", three tries at factors
// of NEWMINVALUE before NEWMINVALUE itself, with smaller factors when the
// last but one fails.  For the caller "ma48ag" compression
// (vxbas1::compressma48a "yes") can be switched on instead, before trying
// (after repeated growths) or when even NEWMINVALUE cannot be had; OUTFLAG
// is then 1 and the arrays keep their lengths, else 0.  Grown parts of
// EQCOEF hold -123.123; debug flag 208 is set.  Work file
// vxbas1::zgmnzworkfile on a unit described "NZWKUN".  Trace "ZGSVRAMNZ".
void zgsvramnz(std::string_view caller, std::string_view dowhich, int32_t beyond, int32_t newminvalue, int32_t& outflag,
               vx::fstr errmes);

}  // namespace zgmnz

// MNZNOX: set false by zgmnz::allmnz2 on entry; its tries with a margin
// run only while it is false.
namespace bqnznx {
struct state {
  int32_t mnznox = 0;
};
inline vx::module_state<state> st{"bqnznx"};
inline void reset() { st.reset(); }
}  // namespace bqnznx
