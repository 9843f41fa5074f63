// The argument list behind the object of an extra WRITE or DISPLAY
// statement:
//   name [ ( argument { , argument } ) ]
// where an argument is an active index of the statement's quantifiers or an
// element name in double quotes.  Each argument is checked against the set
// that the object declares in its place, and its token records are stored.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "statement_parser/quantifiers.h"
#include "statement_parser/reader.h"

namespace vx {

// What an argument list gave.  At most 7 arguments are recorded.
struct argument_list {
  static constexpr int32_t max_args = 7;
  int32_t eos = 0;                        // the statement ended inside the list
  int32_t stop = 0;                       // a syntax error ended the parse
  int32_t count = 0;                      // arguments read (0 without a list)
  FixArr1<char, max_args> kinds{' '};     // "i" index, "e" element
  FixArr1<int32_t, max_args> numbers{0};  // index number, or element position
  char coverage = 's';                    // "a": the arguments cover the object's sets exactly
};

}  // namespace vx

// Parses the optional argument list of object OBJECT (0 when unknown) of
// kind LETTER ("c" coefficient, "v" variable) in a statement of kind KIND
// ("wr" or "ds"), with the statement's active indices ACT.  The token after
// the list (or the first token when there is none) is left unread.
void zpsga(std::string_view kind, int32_t object, char letter, vx::argument_list& out, const vx::active_indices& act,
           const vx::token_sink& sink, const vx::statement_context& ctx, vx::fstr errmes);
