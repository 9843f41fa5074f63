// The reduction steps of the expression walker and the marking of the
// objects a token stream names.
//
// The walker keeps each operand as a run of token records on VESK (module
// zpstack) with one entry per value: its type (VTSK), its number of records
// (VELSK) and its expression form (ECSK).  Types: r real, l logical, v an
// expression in the model's variables, z the zero expression of variables
// (no records), 0 the real constant zero (no records), 1 the real constant
// one (the constant "1.0"), f a function call still open.  Forms: t tight
// (one token, a bracketed or closed operation, a call, a comparison), s
// product level (a product, a quotient, an AND), w sum level (a sum or
// difference, a power, an assignment, an OR).  The pending operators stand
// on OPSK with their token records on OESK (OELSK records each).
//
// Each step reduces the operation on top into the values it applies to and
// rebuilds the result's records in readable infix order, with brackets only
// where an operand's form needs them.  The code, integer and fix switches
// serve only the model translator: a call with one of them on is an
// internal error naming the step.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

// Common zprw: AREFIXING is 1 while the walker runs with the action "fix",
// 0 with "check".
namespace zprw {
struct state {
  int32_t arefixing = 0;
};
inline vx::module_state<state> st{"zprw"};
inline void reset() { st.reset(); }
}  // namespace zprw

// For every token of the stretch RDSTART..RDEND (at least one token) whose
// kind is KIND, sets MARKS(TKINT) to MARK; a TKINT outside 1..COUNT is the
// internal error "E-TKINT out of range", with the box on the terminal and on
// the INF unit.
void zptoix(int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t rdstart, int32_t rdend, std::string_view kind,
            std::string_view mark, int32_t count, vx::TextArr& marks, vx::fstr errmes);

// The binary operation OP on the two top values.  A division by the zero
// constant sets ZEROHIT and, with ZEROERR 0, returns with nothing changed.
void zprwob(std::string_view op, int32_t zeroerr, int32_t& zerohit, int32_t codemode, int32_t intmode, vx::fstr errmes);

// Closes the begin operation TOPOP (on top of OPSK) with the end operation
// TKOP, whose records stand at TKPOS..NXTPOS - 1 of the statement (UNIT 0:
// in VESK, else on that direct-access unit).  A condition is folded into its
// owner's records on OESK; other constructs wrap the top value in the begin
// and end records, or vanish (brackets, a zero).  BODYSTART moves past the
// begin records of a closed quantifier, equation or update.
void zprwoe(std::string_view topop, std::string_view tkop, int32_t unit, int32_t tkpos, int32_t nxtpos,
            int32_t& bodystart, int32_t codemode, int32_t intmode, vx::fstr errmes);
// zprwoe with the statement's records (UNIT 0) in REC instead of VESK, for a
// walker that reads a copy of them.
void zprwoe(std::string_view topop, std::string_view tkop, int32_t unit, const vx::TextArr& rec, int32_t tkpos,
            int32_t nxtpos, int32_t& bodystart, int32_t codemode, int32_t intmode, vx::fstr errmes);

// The prefix operation OP (RP, RN, VP, VN, NOT) on the top value.
void zprwou(std::string_view op, int32_t codemode, int32_t intmode, vx::fstr errmes);

// One token of a function call: the function's name in STATE 1, then "(",
// BFARG, "," and ")" in STATES 6, 7 and 8.  STATE is the walker's state to
// go on in.  FUNC (FUNCLEN significant characters) is the token's text.
void zprwof(int32_t& state, std::string_view tktp, std::string_view tkop, std::string_view func, int32_t funclen,
            int32_t codemode, int32_t intmode, vx::fstr errmes);
