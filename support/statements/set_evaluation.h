// Evaluation of a set's stored expression (the encoding is described in
// model_tables/set_expressions.h).
//
// Operators: "u" union, "i" intersection, "+" disjoint union, "-"
// complement (the second operand must lie inside the first), "\" relative
// complement, with parentheses; a quoted name is a set of one element.  All
// binary operators have the same precedence and group from the left, so
// A u B i C is (A u B) i C.  Names are compared without regard to case.
//
// The evaluation runs left to right over the stacks of zgbas1 (operands,
// operators, element names), which must have been allocated
// (zgbas1::zgasetexpstack); they grow as needed and every evaluation starts
// them empty.
//
// Two callers: the running program (CALLER "zg"), whose element names are
// kxinc3::st.stel, and the statement parser of the extra statements ("zp"),
// whose names are the records of the temporary element file on ELTUN
// (element j of set s is record ELAD(s)+j-1).  With "zp" a failure of an
// operand check (ErrorType "disj union" or "set comp") is a semantic error
// of the statement being parsed: it is reported through SITE's zpsme2 at
// SITE, its messages go to the terminal and to MSGUNIT, DoneOK is false and
// ERRMES stays blank.  With "zg" the messages go to the terminal and the
// call fails with "E-Sets not disjoint" or "E-Error forming set
// complement".
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "statements/parse_report.h"

// Evaluates the expression of set SETNO and gives the size of the result in
// THISSETSIZE.  With DOELEMENTS the result's names are written to the set
// (from ELAD(SETNO) on); with JUSTDOSIZE only sizes are worked out, which
// allows no operators but "+" and "-".  Both at once is an internal error.
// MMNST and STELST are not consulted.
void zgstexp(std::string_view caller, int32_t setno, int32_t mmnst, int32_t numst, const vx::Arr1<int32_t>& ssz,
             const vx::Arr1<int32_t>& elad, const vx::TextArr& stelst, const vx::TextArr& stnm, int32_t eltun,
             int32_t doelements, int32_t justdosize, int32_t msgunit, const vx::statement_site& site, int32_t& doneok,
             vx::fstr errortype, int32_t& thissetsize, vx::fstr errmes);

// The terms STPOS..ENDPOS of the expression whose first term is at FIRST as
// one text without blanks (set names, operator letters, quoted names), for
// messages.  NSING0 is the number of quoted names of the sets before.
// SINGLE is 1 when the span is one term that is a set.
void zgstexp1(int32_t first, int32_t nsing0, int32_t stpos, int32_t endpos, int32_t setno, int32_t mmnst, int32_t numst,
              const vx::TextArr& stnm, int32_t& single, vx::fstr text, vx::fstr errmes);

namespace vx {

// Positions FIRST .. FIRST+COUNT-1 of a table of names lie within 1..CAP
// (none when COUNT is 0); otherwise the internal error "E-Unexpected
// element positions" with the trace NAME.  Counts are formed in 64 bits.
bool names_within(int64_t first, int64_t count, int64_t cap, std::string_view name, fstr errmes);

}  // namespace vx
