#include "statements/zpedz.h"

#include "run_frame/errors.h"
#include "run_frame/messages.h"

namespace {

// The kind over its first two characters, blanks for the missing ones.
bool is_formula(std::string_view kind) {
  const char a = kind.size() > 0 ? kind[0] : ' ';
  const char b = kind.size() > 1 ? kind[1] : ' ';
  return a == 'f' && b == 'm';
}

}  // namespace

void zpedz(int32_t nzd, float zdzval, int32_t nnzd, float ndzval, std::string_view kind, vx::fstr errmes) {
  const bool formula = is_formula(kind);
  if (nzd >= 1) {
    if (formula)
      vxtog("t", 0, " (Number of ZERO DIVIDED BY ZERO operations was %i.)", "\\n   ( Default value used was %r. )",
            "\\x", " ", " ", " ", nzd, 0, zdzval, 0.0f, errmes);
    else
      vxtog("t", 0, "\\%\\%WARNING.", " Number of ZERO DIVIDED BY ZERO operations was %i.\\n",
            "   ( Default value used was %r. )", " ", " ", " ", nzd, 0, zdzval, 0.0f, errmes);
    if (vx::passup(errmes, "ZPEDZ ")) return;
  }
  if (nnzd >= 1) {
    // In the formula form count and value are one text, which the engine
    // breaks at the line width.
    if (formula)
      vxtog("t", 0, "  < Number of NONZERO DIVIDED BY ZERO operations was %i. >", "   < Default value used was %r. >",
            "\\x", " ", " ", " ", nnzd, 0, ndzval, 0.0f, errmes);
    else
      vxtog("t", 0, "\\%\\%WARNING.", " Number of NONZERO DIVIDED BY ZERO operations was %i. \\n",
            "   < Zero value replaced by %t >", "0.00001", " ", " ", nnzd, 0, 0.0f, 0.0f, errmes);
    vx::passup(errmes, "ZPEDZ ");
  }
}
