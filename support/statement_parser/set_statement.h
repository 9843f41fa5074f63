// The extra SET statement (behind the keyword xset):
//   SET [ ( INTERTEMPORAL | NON_INTERTEMPORAL ) ] name [#information#]
//       definition ;
// with the definitions
//   ( e1, e2, e3 - e9, ... )                 fixed elements, with ranges
//   SIZE n | SIZE coef [READ ELEMENTS ...]   a size
//   MAXIMUM SIZE n (SIZE coef | READ ELEMENTS ... | intertemporal elements)
//   READ ELEMENTS FROM FILE f HEADER "hhhh"  names read at run time
//   ( stem[x] - stem[y] )                    intertemporal elements, x and y
//                                            integers or coef[+-n]
//   = t                                      equal to another set
//   = t1 x t2                                product
//   = t RANKED (UP | DOWN) BY c              ranked by a coefficient
//   = expression                             set names, "element" names and
//                                            brackets with UNION, INTERSECT,
//                                            "+", "-" and the backslash
// The statement is checked against the model's tables (kxinc5, kxinc1) and,
// when good, the new set is entered as set NUMST + 1: its names (when they
// are fixed now) on the element file from record TPEI + 1 on, its set
// expression in the set-expression arrays of zgbas1, and the subsets that
// its definition implies in the subset tables and the statement list.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"
#include "statement_parser/reader.h"

// The largest number of elements that a statement may fix: a list with
// ranges, or intertemporal elements whose two ends count from the same
// base.  More is refused as an error of the statement.
inline constexpr int64_t max_fixed_elements = 1000000;
// The largest number of items (set names, quoted element names, brackets
// and operators) of one set expression, and of quoted names in it.
inline constexpr int32_t max_expression_items = 500;

// What a SET statement hands to its driver for the set record of the st
// action.  sskind and nssnew are passed in and changed only by the forms
// that imply subsets.
struct set_results {
  int32_t eofflag = 0;  // the statement ended before it was complete
  int32_t newset = 0;   // the new set's number once entered, else 0
  char szst = 'u';      // size status of the definition
  int32_t elfn = 0;     // READ ELEMENTS: logical file and header
  vx::ftext elhd{4};
  int32_t szcn = 0;  // coefficient named after SIZE
  // First and last intertemporal element: the coefficient each counts from
  // (0 an integer) and the offset; for a definition from other sets the
  // negative definition code and the operand sets.
  int32_t iscn = -1, iecn = -1, isin = 0, iein = 0;
  vx::ftext istm{6};     // intertemporal stem; "u" or "d" for a ranked set
  char defkind = ' ';    // "=", "p", "r", "e" after "="
  int32_t nssnew = 0;    // number of subsets after the implied subsets
  char sskind = 'e';     // "e", or "C" for a relative complement
  int32_t condflag = 0;  // "=" followed by "(ALL,"
};

// Parses one SET statement over the model's tables.  NUMFL is the number of
// logical files; GROWTH makes the set-expression arrays grow to twice the
// room needed.  Errors in the statement are reported and leave NUMST, NUMSS,
// NUMIG and TPEI unchanged; ERRMES carries only failures of services and
// internal errors.
void zpsst(set_results& r, int32_t numfl, int32_t growth, const vx::statement_context& ctx, vx::fstr errmes);
