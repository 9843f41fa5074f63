// SUBSET statements: the map of a subset (for every element of the small
// set its position in the big set) built from element names or read as
// element numbers from a Header Array file, the offset of an intertemporal
// subset, and the map of a complement subset.  Each executor consumes its
// statement's records in every pass and carries the statement out only in
// the pass its postsim letter names.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "statements/run_values.h"

// An ordinary SUBSET statement SSNO: CALLER "zg" reads the tag record from
// RV.axsun first, "kx" (an extra statement) does not.  Builds the map in
// SSMP from SSMPST(SSNO) by names ("e") or numbers ("n"); "f" builds none.
// Trace "ZGNISS".
void zgniss(std::string_view caller, int32_t ssno, vx::run_values& rv, vx::fstr errmes);

// MAP(1..SSZ(LITSN)) := the position in set BIGSN of each element of set
// LITSN, names compared ignoring case.  DIMMAP is the room in MAP.  RDFSNO
// is the version of the data files that the pass reads (the report of an
// element not found names the file of a set whose elements were read from
// one).  Trace "ZGSSEL".
void zgssel(int32_t litsn, int32_t bigsn, int32_t dimmap, std::span<int32_t> map, int32_t rdfsno, vx::fstr errmes);

// MAP(1..NSMALL) := the integers of HEADER on logical file FLNO (switching
// the current read file of RV to it when needed): a vector of NSMALL
// distinct values in 1..NBIG.  Trace "ZGSSEN".
void zgssen(int32_t flno, vx::run_values& rv, std::string_view header, int32_t nsmall, int32_t nbig, int32_t dimmap,
            std::span<int32_t> map, vx::fstr errmes);

// Reads the SUBSET pre-record of the extra-statement file on UNIT and, with
// BACKSP, steps back over it.  Trace "ZGRSSI".
void zgrssi(int32_t unit, int32_t backsp, int32_t& ssno, vx::fstr settp, int32_t& litsn, vx::fstr sstp,
            vx::fstr errmes);

// An intertemporal SUBSET statement: SSIOS(SSNO), the offset of the small
// set in the big set.  Trace "ZGISS".
void zgiss(std::string_view caller, int32_t ssno, vx::run_values& rv, vx::fstr errmes);

// A complement SUBSET statement: the map of SSNO (small set LITSN) lists, in
// increasing order, the positions of set A that no element of set B reaches
// through the record's chain of maps.  DNAME names SSMP's capacity in the
// capacity message.  Trace "ZGSSC".
void zgssc(std::string_view caller, int32_t ssno, int32_t litsn, std::string_view dname, vx::run_values& rv,
           vx::fstr errmes);

namespace vx {

// Gives subset SSNO (small set LITSN) its slot in SSMP before its statement
// runs, in the pass that carries it out (the preliminary pass for an
// ordinary subset, the second post-simulation pass for a post-simulation
// one): the map starts at NSSMP + 1, NSSMP grows by the small set's size and
// SSMP is made to hold at least one entry more.  A slot once given is kept.
void give_subset_slot(int32_t ssno, int32_t litsn, vx::fstr errmes);

}  // namespace vx
