/*
 * Parses the bracketed word behind a keyword by a table of expected tokens, and looks up
 * one-letter flags by object number. zpsps takes one token per state and leaves its result in the
 * shared zpsdec::st.dfpostsim. zpsstp and zpscsp both go through getter and differ only in the
 * texts they pass for its error report.
 */
#include "statement_parser/postsim.h"

#include <string_view>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "statement_parser/reader.h"

using vx::fstr;

namespace {

// The states of zpsps, each with the token it expects and the message for
// any other token.
enum class ps_state { open = 1, word = 2, close = 3, end = 4, done = 5 };

struct ps_step {
  bool (*fits)(const vx::token&);
  std::string_view message;
};
// Must stay in the order of ps_state, because state s uses entry s - 1: close is 3 and takes entry
// 2, the ")". The state done has no entry; the loop ends before looking one up.
constexpr ps_step ps_steps[] = {
    {[](const vx::token& t) { return t.is_op("("); }, " Expected '('."},
    {[](const vx::token& t) { return t.is_word("BEGIN") || t.is_word("END"); }, " Expected \"BEGIN\" or \"END\"."},
    {[](const vx::token& t) { return t.is_op(")"); }, " Expected ')'."},
    {[](const vx::token& t) { return t.is_op(";"); }, " Expected ';'."},
};

// The flag of object NO in TABLE ("n" for no object); a value other than
// "y" or "n" is shown with LABEL and is an internal error.
void getter(int32_t no, const vx::TextArr& table, std::string_view label, std::string_view message,
            std::string_view name, char& flag, fstr errmes) {
  if (no <= 0) {
    flag = 'n';
    return;
  }
  // A number beyond the table gives a blank, which then fails the test below as an internal error
  // instead of reading past the end.
  flag = no <= table.size() ? table(no).front() : ' ';
  if (flag == 'y' || flag == 'n') return;
  vxto1(label, std::string_view(&flag, 1), no, errmes);
  if (vx::passup(errmes, name)) return;
  vx::interr(errmes, message, name);
}

}  // namespace

void zpsps(int32_t& eos, const vx::statement_context& ctx, fstr errmes) {
  constexpr std::string_view me = "ZPSPS";
  eos = 0;
  vx::token t;
  for (ps_state s = ps_state::open; s != ps_state::done;) {
    vx::next_token(ctx, t, errmes);
    if (vx::passup(errmes, me)) return;
    const ps_step& step = ps_steps[static_cast<int>(s) - 1];
    if (!step.fits(t)) {
      if (t.kind == 'f') eos = 1;
      // An error token skips the syntax report but still gets the line saying what was expected.
      if (t.kind != 'e') {
        zpsse2(zpsdec::st.rdlno, t.pos, ctx, errmes);
        if (vx::passup(errmes, me)) return;
      }
      vx::parser_line(step.message, errmes);
      vx::passup(errmes, me);
      return;
    }
    // Takes effect once the word is read; an error at the ")" or ";" after it does not undo the
    // switch.
    if (s == ps_state::word) zpsdec::st.dfpostsim = t.is_word("BEGIN") ? 'y' : 'n';
    s = static_cast<ps_state>(static_cast<int>(s) + 1);
  }
}

void zpsstp(int32_t setno, const vx::TextArr& stpostsim, char& flag, fstr errmes) {
  getter(setno, stpostsim, "PSIMCH=\"%t\", SETNO=%i", "E-Invalid value for STPOSTSIM", "ZPSSTP", flag, errmes);
}

void zpscsp(int32_t csno, const vx::TextArr& cspostsim, char& flag, fstr errmes) {
  getter(csno, cspostsim, "PSIMCH=\"%t\", CSNO=%i", "E-Invalid value for CSPOSTSIM", "ZPSCSP", flag, errmes);
}
