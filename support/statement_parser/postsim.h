// The POSTSIM statement and the postsim flags of sets, subsets and
// coefficients.
//
// "xpostsim ( BEGIN ) ;" makes the extra statements that follow
// post-simulation statements, "xpostsim ( END ) ;" ends that: zpsps switches
// zpsdec::dfpostsim.  The getters give the flag ("y" or "n") of an object by
// number, "n" for a number of 0 or less, and refuse any other stored value
// as an internal error.  The subset getter zpsssp stands with the subset
// chains (statements/subset_chain.h).
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"
#include "statement_parser/zpsdec.h"
#include "statements/subset_chain.h"

// Parses the rest of a POSTSIM statement behind its keyword; EOS is set when
// the statement ended early.
void zpsps(int32_t& eos, const vx::statement_context& ctx, vx::fstr errmes);

// The postsim flag of set SETNO from STPOSTSIM, of coefficient CSNO from
// CSPOSTSIM.
void zpsstp(int32_t setno, const vx::TextArr& stpostsim, char& flag, vx::fstr errmes);
void zpscsp(int32_t csno, const vx::TextArr& cspostsim, char& flag, vx::fstr errmes);
