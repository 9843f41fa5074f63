// The subset relation through the declared subsets.
//
// Each declared subset d leads from its small set SSLTSN(d) to its big set
// SSBGSN(d) (0: it takes no part).  SMALL lies inside BIG when a chain of
// declarations leads from SMALL to BIG.  The chain is built depth first in
// an integer array of the caller, PATH(BASE+1 .. BASE+depth), each entry a
// subset number: at each level the lowest-numbered declaration that fits is
// tried first, and a declaration is passed over when its big set is SMALL
// or a set the chain has already left (so that cycles end).  The first
// chain found wins, not the shortest.  A chain longer than the capacity
// DIMPATH is a parameter problem reported under PATHNAME (incpar).
//
// These routines serve the statement executors and the statement parser
// alike; they stand here, below both.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The postsim flag of subset SSNO from the table SSPOSTSIM: "n" for a
// number of 0 or less; a flag other than "y" or "n" is an internal error.
void zpsssp(int32_t ssno, const vx::TextArr& sspostsim, char& flag, vx::fstr errmes);

// One step of the search from START: extends the chain of LEVEL entries by
// one declaration, or else replaces the deepest entry that can be replaced
// by the next declaration that fits there (dropping the levels below it).
// MORE is 1 when the chain has a new top entry, 0 when the search is over
// (LEVEL is then 0).  With SKIPPS, post-simulation declarations
// (kxinc5::st.sspostsim "y") are passed over.  MMNSS is not used.
void zpsmns(int32_t start, int32_t& level, int32_t skipps, int32_t mmnss, int32_t numss,
            const vx::Arr1<int32_t>& ssltsn, const vx::Arr1<int32_t>& ssbgsn, int32_t dimpath,
            std::string_view pathname, int32_t base, std::span<int32_t> path, int32_t& more, vx::fstr errmes);

// Whether SMALL lies inside BIG through declarations 1..NUMSS: FOUND, and
// DEPTH the number of declarations on the chain PATH(BASE+1 .. BASE+DEPTH).
// SMALL equal to BIG is found with depth 0.  MMNSS is not used.
void zpsmis(int32_t small, int32_t big, int32_t skipps, int32_t mmnss, int32_t numss, const vx::Arr1<int32_t>& ssltsn,
            const vx::Arr1<int32_t>& ssbgsn, int32_t& found, int32_t& depth, int32_t dimpath, std::string_view pathname,
            int32_t base, std::span<int32_t> path, vx::fstr errmes);
