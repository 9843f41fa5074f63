// The extra WRITE and DISPLAY statements (behind the keywords xwrite and
// xdisplay):
//   WRITE [ ( qualifier { , qualifier } ) ] { quantifier } name [ arguments ]
//         TO ( TERMINAL | FILE logical-file [ HEADER "hhhh" [ LONGNAME "..." ] ] )
//         [ #labelling# ] ;
//   WRITE ( ALLSETS ) TO FILE logical-file [ #labelling# ] ;
//   DISPLAY [ ( POSTSIM ) ] { quantifier } name [ arguments ] [ #labelling# ] ;
// with the qualifiers SET, ALLSETS, BY_ELEMENTS (one of them) and POSTSIM.
// The statement is compiled into token records in the caller's record
// array while every statement is good:
//   op BWRIT (BDISP); per quantifier op ALL, in, st; for a WRITE op rv, vv
//   or st and op in or el; rv or vv (quantifiers) or ar (none); the
//   argument tokens; op EALL per quantifier; for a WRITE ln, and for a
//   Header Array file hd and lg; op EWRIT (EDISP).
// The model's tables are read from kxinc1 and kxinc5; the index-name table
// and, for elements of run-time sets, the set, subset and statement tables
// grow.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "statement_parser/quantifiers.h"
#include "statement_parser/reader.h"

namespace vx {

// The capacity of the record array of one statement: the longest statement
// the grammar allows (seven quantifiers and arguments, six-digit numbers,
// a header and a long name) takes about 104 records.
inline constexpr int32_t mmrec = 128;
inline constexpr std::string_view mmrec_name = "MMREC";

// What a WRITE or DISPLAY statement gave its driver.
struct rwd_results {
  int32_t eos = 0;        // the statement ended where a token was needed
  int32_t first = 0;      // record of the opening operator
  int32_t last = 0;       // record counter after the closing operator
  int32_t wr_object = 0;  // coefficient or variable, minus the set (SET); 0 unknown or ALLSETS
  int32_t ds_object = 0;  // coefficient, minus the variable
  int32_t wr_file = 0;    // logical file, -1 the terminal
  ftext wr_header{4};     // "xXaS" for ALLSETS
  ftext wr_longname{70};
  ftext wr_label{80}, ds_label{80};
  char wr_kind = 'c';      // "c", "v", "s" SET, "S" ALLSETS
  char wr_coverage = '?';  // "a" whole object, "s" part of it
  char ds_coverage = '?';
  char postsim = ' ';     // "y" for a post-simulation statement
  int32_t statement = 0;  // the WRITE or DISPLAY count after it
  // The statement's quantifiers: their count, the stack of their indices and
  // whether the last one ended with ":".
  int32_t quantifiers = 0;
  active_indices act;
  int32_t cond = 0;
};

}  // namespace vx

// Parses one statement of kind KIND ("wr" or "ds"), with NUMFL logical files, into R, its tokens into
// REC (capacity DIM) behind record NREC.  A WRITE that reaches its ";"
// raises kxinc5 NUMWR, a DISPLAY NUMDS.  Errors in the text are reported,
// never returned; ERRMES begins "W-" after the warning for a coefficient
// with only some values assigned.
void zpsrwd(std::string_view kind, int32_t numfl, vx::rwd_results& r, int32_t dim, vx::TextArr& rec, int32_t& nrec,
            int32_t& numds, const vx::statement_context& ctx, vx::fstr errmes);
