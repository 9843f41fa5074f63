// The ALL quantifiers of the extra WRITE and DISPLAY statements:
//   ( ALL , index , set )
// in front of the object.  zpsgq parses one quantifier and stores its token
// records; zpsmix checks the index name, pushes it on the statement's
// active-index stack and gives it its number in the index-name table.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "statement_parser/reader.h"
#include "statement_parser/token_sink.h"

namespace vx {

// The indices of one statement's quantifiers, in order: index number, name
// (12 characters) and set number (-1 when the set is unknown).  Emptied by
// the statement's parser at its start and never popped within it.
struct active_indices {
  static constexpr int32_t mminsk = 7;
  int32_t tpinsk = 0;
  Arr1<int32_t> innisk{mminsk};
  TextArr names{mminsk, 12};
  Arr1<int32_t> stnisk{mminsk};
};

}  // namespace vx

// Parses one quantifier of a statement of kind KIND ("wr", "ds").  EOS is set
// when the statement ended inside it, ERR when a syntax error ended it (the
// caller then ends the statement); COND when it ended with ":".  The index
// and set names with their lengths and numbers are returned.  The tokens op
// ALL, in and st are stored while every statement is good.  A full stack is
// a syntax error at the quantifier.
void zpsgq(std::string_view kind, int32_t& eos, int32_t& err, vx::fstr inname, int32_t& inlen, int32_t& inno,
           vx::fstr stname, int32_t& stlen, int32_t& stno, int32_t& cond, vx::active_indices& act,
           const vx::token_sink& sink, const vx::statement_context& ctx, vx::fstr errmes);

// Activates the index NAME (at store position POS): its checks, the push on
// the stack and its number INNO in the index-name table of the model
// (kxinc5 INNAM), where a name not yet there is added at the end, the table
// growing when full.
void zpsmix(std::string_view name, int32_t pos, int32_t& inno, vx::active_indices& act,
            const vx::statement_context& ctx, vx::fstr errmes);
