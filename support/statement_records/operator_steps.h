// Fixed steps of the expression walker on its stacks (module zpstack): the
// precedence of an operator, the push of an operator's token records onto
// OESK, the comparison of the condition blocks that lead two operands on
// VESK, and the search for the operator IN in a stretch of VESK.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The precedence of the operator TKOP (six characters, blank-padded): a
// lower number binds tighter; -1000 after an error.
int32_t zpprec(std::string_view tkop, vx::fstr errmes);
// Copies the token records at STPOS..ENDPOS - 1 of the store (UNIT, REC)
// onto OESK above TPOESK (growing OESK when needed) and records their number
// for the operator on top of the operator stack.
void zppsop(int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t stpos, int32_t endpos, vx::fstr errmes);
// The top R records of REC (the value stack, top TOP) are one operand and
// the Q records below them another.  FOUND is 1 when both begin with the
// same condition block (from the first record to the ECOND that closes
// it), LEN its length in records; S1..S2 and S3..S4 are the blocks of the
// lower and the upper operand.
void zprwsc(int32_t dim, const vx::TextArr& rec, int32_t top, int32_t q, int32_t r, int32_t& found, int32_t& len,
            int32_t& s1, int32_t& s2, int32_t& s3, int32_t& s4, vx::fstr errmes);
// FOUND is 1 when one of the tokens at positions S..E of REC is the
// operator IN.
void zprwis(int32_t dim, const vx::TextArr& rec, int32_t s, int32_t e, int32_t& found, vx::fstr errmes);
