/*
 * Checks fragments of a statement for the parsers and hands each verdict back through an output
 * argument, while ERRMES is kept for internal errors. zpsiq pulls its tokens from the reader;
 * zpsxw and zpsmst judge text that the caller has already read. When these two refuse something,
 * they report the position first and then print one explaining line, so the order of those calls
 * is the order of the output.
 */
#include "statement_parser/parse_pieces.h"

#include <string>

#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "statement_parser/postsim.h"

using vx::fstr;

void zpsiq(int32_t nmchrq, int32_t& iserr, int32_t& found, const vx::statement_context& ctx, fstr errmes) {
  constexpr std::string_view me = "ZPSIQ";
  iserr = 0;
  found = 0;
  if (nmchrq < 1 || nmchrq > 3) {
    vx::parser_interr(errmes, "E-Unexpected value of NMCHRQ", me);
    return;
  }
  // The tokens of "(ALL,", one step each.
  auto fits = [](int32_t step, const vx::token& t) {
    switch (step) {
      case 1:
        return t.is_op("(");
      case 2:
        return t.is_word("ALL");
      default:
        return t.is_op(",");
    }
  };
  vx::token t;
  for (int32_t step = 1; step <= nmchrq; ++step) {
    vx::next_token(ctx, t, errmes);
    if (vx::passup(errmes, me)) return;
    // The end of the statement gives FOUND 0 with ISERR still 0, the same answer as a token that
    // does not fit.
    if (t.kind == 'f') return;
    if (t.kind == 'e') {
      iserr = 1;
      return;
    }
    // The first mismatch ends the reading, so the number of tokens consumed varies: "( x" with
    // NMCHRQ 3 takes two.
    if (!fits(step, t)) return;
  }
  found = 1;
}

void zpsxw(std::string_view text, char kind, int32_t lineno, int32_t pos, std::string_view word, int32_t unit,
           int32_t& stop, const vx::statement_context& ctx, fstr errmes) {
  constexpr std::string_view me = "ZPSXW";
  // Set before the test, so that a return after an internal error stops the caller too.
  stop = 1;
  if (kind == 'n' && iccheq(text, word)) {
    stop = 0;
    return;
  }
  // An error token has been reported by the tokenizer already.
  if (kind != 'e') {
    zpsse2(lineno, pos, ctx, errmes);
    if (vx::passup(errmes, me)) return;
  }
  vxtog(unit != 0 ? "b" : "t", unit, " Expecting '%s'.", "\\x", "\\x", word, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  vx::passup(errmes, me);
}

void zpsmst(std::string_view name, int32_t pos, int32_t, int32_t numst, const vx::TextArr& stnm, int32_t store, int32_t,
            int32_t index, vx::Arr1<int32_t>& array, int32_t lineno, int32_t unit, char currentpostsim, int32_t& setno,
            const vx::statement_context& ctx, fstr errmes) {
  constexpr std::string_view me = "ZPSMST";
  const char* dest = unit != 0 ? "b" : "t";
  int32_t found = 0;
  setno = 0;
  gicfd(name, static_cast<int32_t>(stnm.size()), stnm, 1, numst, found, setno, errmes);
  if (vx::passup(errmes, me)) return;
  if (!found) {
    setno = 0;
    if (store) array(index) = -1;
    zpsme2(lineno, pos, ctx, errmes);
    if (vx::passup(errmes, me)) return;
    vxtog(dest, unit, " Unknown set.", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    vx::passup(errmes, me);
    return;
  }
  if (store) array(index) = setno;
  // The number is stored by now, so SETNO stays filled even when CURRENTPOSTSIM is refused below.
  if (currentpostsim == 'y') return;
  if (currentpostsim != 'n') {
    vx::parser_interr(errmes, "E-Unexpected value of CurrentPostsim: " + std::string(1, currentpostsim), me);
    return;
  }
  char flag = 'n';
  zpsstp(setno, kxinc5::st.stpostsim, flag, errmes);
  if (vx::passup(errmes, me)) return;
  if (flag != 'y') return;
  zpsme2(lineno, pos, ctx, errmes);
  if (vx::passup(errmes, me)) return;
  // Both pieces come out as one line, and the name shown is the one in STNM, not NAME as typed.
  vxtog(dest, unit, " This set \"%t\" is a Postsim one, so is", "  only allowed in Postsim statements.", "\\x",
        stnm(setno), " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  vx::passup(errmes, me);
}
