// Components of a variable named by elements and sets: v("usa",COM) means
// the components of v whose first argument is element usa and whose second
// runs over set COM.  The set written for an argument may be the set that
// argument ranges over or a subset of it through declared subset relations.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The component numbers of variable VNAME written with NARG arguments:
// ARGSET(i) 0 for an element ARGTXT(i) (12 characters), else the number of
// the set written.  The group: NV variables, names VNAMES (levels names
// LEVNAMES, searched too with USELEVELS not 0), argument counts VNARG and
// argument sets VARGSETS packed in variable order.  Set tables STNM, SSZ,
// STTP, ELAD and element names STEL; subset relations 1..NUMSS (SSLTSN,
// SSBGSN, SSIOS, SSMPST) and their maps SSMP (SSMPUSED entries used).
//
// The numbers are appended to LIST(OFFSET + 1 ..), each after
// incpar(OFFSET + COUNT, LIMIT, LIMNAME), in loop order (the first argument
// innermost); SORTED 1 when they increase strictly.  FOUND 1 when the
// component choice was accepted.  A choice naming no variable, with the
// wrong number of arguments, an element not in the required set or a set
// not inside it is explained and refused: FOUND 0 with ERRMES blank when
// the user can be asked again (vxrec), else "E-Unexpected input in
// non-recovery mode".  Eight arguments or more are "E-XMMARG too small"; a
// set number outside the set tables, "E-Unexpected ARG value" and the
// position errors of clcma1 are internal errors; a chain of more than 200
// relations fails under "DSMAP declared in subroutine CLCMPA".  Trace
// "CLCMPA".
void clcmpa(std::string_view vname, int32_t narg, std::span<const int32_t> argset, const vx::TextArr& argtxt,
            const vx::TextArr& stnm, const vx::Arr1<int32_t>& ssz, const vx::TextArr& sttp,
            const vx::Arr1<int32_t>& elad, int32_t nv, const vx::TextArr& vnames, std::span<const int32_t> vnarg,
            std::span<const int32_t> vargsets, const vx::TextArr& stel, int32_t numss, const vx::Arr1<int32_t>& ssltsn,
            const vx::Arr1<int32_t>& ssbgsn, const vx::Arr1<int32_t>& ssios, const vx::Arr1<int32_t>& ssmpst,
            int32_t ssmpused, const vx::Arr1<int32_t>& ssmp, int32_t limit, std::string_view limname, int32_t offset,
            std::span<int32_t> list, int32_t& count, int32_t uselevels, const vx::TextArr& levnames, int32_t& found,
            int32_t& sorted, vx::fstr errmes);
