// Small pieces that several statement parsers share: the look-ahead for the
// start of a quantifier, a demanded keyword, and a set name turned into a
// set number with the checks of every use of a set name in an extra
// statement.  They report through the error reports of the reader and the
// message engine like every parser.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "statement_parser/reader.h"

// Reads up to NMCHRQ (1 to 3) tokens and tells whether they begin "(ALL,":
// FOUND 1 when all the required tokens match.  ISERR is 1 when an error
// token stopped the reading.  The tokens read are consumed: the callers save
// the position with zpssrp first and restore it with zpsrrp afterwards.
void zpsiq(int32_t nmchrq, int32_t& iserr, int32_t& found, const vx::statement_context& ctx, vx::fstr errmes);

// Demands the word WORD (ignoring case, whole word) as the current token
// TEXT (its characters) of kind KIND: STOP 0 when it is, else a syntax error
// at POS, " Expecting '...'." on the terminal and UNIT, and STOP 1.
void zpsxw(std::string_view text, char kind, int32_t lineno, int32_t pos, std::string_view word, int32_t unit,
           int32_t& stop, const vx::statement_context& ctx, vx::fstr errmes);

// The set number SETNO of the set NAME (ignoring case) among STNM(1..NUMST);
// with STORE not 0 also in ARRAY(INDEX) (-1 when unknown).  An unknown name
// is a semantic error at POS (SETNO 0); a post-simulation set in a statement
// that is not one (CURRENTPOSTSIM "n") is a semantic error too, and its
// number is still returned.
void zpsmst(std::string_view name, int32_t pos, int32_t mmnst, int32_t numst, const vx::TextArr& stnm, int32_t store,
            int32_t unused, int32_t index, vx::Arr1<int32_t>& array, int32_t lineno, int32_t unit, char currentpostsim,
            int32_t& setno, const vx::statement_context& ctx, vx::fstr errmes);
