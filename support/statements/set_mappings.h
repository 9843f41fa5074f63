// Set mappings of a generated program: the position in the codomain of the
// element that a mapping formula's right-hand side names, the range and onto
// check of a mapping's computed values, and the copy of those values into
// the run's set-mapping value store.  The caller passes every set number,
// name, table and value; the routines keep no state.
//
// Set tables as the data model keeps them: SSZ the set sizes, ELAD the
// entry in STEL of each set's first element name (0 or less: no names
// there), STNM the set names, STELST the state of each set's element names
// ("k": known); STEL the element names, MMEL entries long.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The position (from 1) in set CODSET of the element whose name the
// element VALUE of set RHSSET has (letter case and trailing blanks ignored;
// the first match in CODSET's order).  A value outside RHSSET or a name not
// in CODSET is reported to the terminal and fails; sets without element
// names are internal errors.  The result has no meaning after an error.
// Trace "ZGEPOS".
int32_t zgepos(std::string_view mapname, int32_t value, int32_t rhsset, int32_t codset, int32_t mmnst,
               const vx::Arr1<int32_t>& ssz, const vx::Arr1<int32_t>& elad, const vx::TextArr& stnm,
               const vx::TextArr& stelst, int32_t mmel, const vx::TextArr& stel, vx::fstr errmes);

// Checks the values of mapping MAPNAME from set DOMSET to set CODSET: the
// value of domain element k is VALUES(START + k - 1) and must lie in 1 to
// the size of CODSET (every bad value is reported, then the check fails).
// With ONTOCH "o" every codomain element must be hit (each missed one is
// reported, by its name at entry OFFSET + e of STEL, or by number when
// OFFSET is negative); "?" asks for no onto check.  DOIT 0: nothing is done.
// The values and the names the check would read must lie within VALUES
// and STEL (internal error otherwise).  UNUSED is not read.  Trace "ZGCHMR".
void zgchmr(int32_t doit, std::string_view mapname, int32_t domset, int32_t codset, int32_t mmnst,
            const vx::Arr1<int32_t>& ssz, int32_t unused, std::span<const int32_t> values, int32_t start,
            std::string_view ontoch, std::string_view domname, std::string_view codname, int32_t mmel,
            const vx::TextArr& stel, int32_t offset, vx::fstr errmes);

// In a generated program (zgbas1::iszgprog): appends the current values of
// mapping coefficient CSNO over set DOMSET to the set-mapping value store
// (zgsmvl), max(1, size of DOMSET) entries, growing the store to exactly
// what is needed, and records their start in SMVLST(CSNO).  A coefficient
// with more values than that is refused.  After an error SMVLST and the
// store's used length are as they were.  Trace "ZGRSMV".
void zgrsmv(int32_t csno, int32_t domset, int32_t mmnst, const vx::Arr1<int32_t>& ssz, int32_t mmncs,
            vx::Arr1<int32_t>& smvlst, vx::fstr errmes);
