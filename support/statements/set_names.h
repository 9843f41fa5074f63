// Element names of product sets and ranked sets, and the mark of the sets
// whose names are known.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The names of the product S1 x S2, the first factor varying fastest: the
// name of the pair (element j of S1, element k of S2) is the
// ((k-1)*SSZ1 + j)-th, written from ELADP on.  The names come from STEL
// (capacity MMEL) or, when ELTUN is not 0, from and to the records of the
// temporary element file on ELTUN.
//
// A name is the part from S1, "_", the part from S2, in 12 characters.  A
// part is the element's name cut to a limit that depends on the longest
// names D1 and D2 of the factors: with D1 + D2 <= 11 the names themselves;
// otherwise the longer factor's parts (both when D1 and D2 are above 5,
// limits 6 and 5) are coded: the factor's initial in upper case and the
// element's number, followed by the name (or, when the name already begins
// with that code in any case, by the rest of the name).
//
// Every name is written.  OK is 0 when a name equals an earlier one
// (ignoring case); the first such clash names its pair in BADNAME1,
// BADNUM1 (element of S1) and BADNAME2, BADNUM2 (element of S2).  STNMP is
// not used.
void zgelpr(int32_t eltun, int32_t mmel, vx::TextArr& stel, std::string_view stnm1, std::string_view stnm2,
            std::string_view stnmp, int32_t elad1, int32_t elad2, int32_t eladp, int32_t ssz1, int32_t ssz2,
            int32_t& ok, vx::fstr badname1, vx::fstr badname2, int32_t& badnum1, int32_t& badnum2, vx::fstr errmes);

// The N names of the set at ELADRANKED, ordered by VALUES(1..N) (the
// largest first with DOWN, else the smallest; equal values in the order of
// the sort), written to STEL from ELADNEW on.
void zgstrnk(int32_t n, int32_t down, int32_t eladranked, int32_t eladnew, int32_t mmel, vx::TextArr& stel,
             const vx::Arr1<float>& values, vx::fstr errmes);

// Marks sets 1..NUMST as known ("k") unless their names are unknown ("u").
// MMNST is not used; ERRMES is not changed.
void zgmels(int32_t mmnst, int32_t numst, vx::TextArr& stelst, vx::fstr errmes);
