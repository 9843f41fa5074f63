/*
 * Parses one ALL quantifier token by token and keeps the indices it activates. zpsgq runs through
 * seven states, one token each; the index name goes to zpsmix, which pushes it on the caller's
 * active_indices and finds or adds its number in the kxinc5 name table, and the set name then goes
 * to zpsmst with the same stack. The stack carries over from one call to the next, so a repeated
 * index can be noticed. Mistakes in the text are reported and leave errmes without an error;
 * errmes carries internal failures only.
 */
#include "statement_parser/quantifiers.h"

#include <algorithm>
#include <string>

#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"
#include "run_frame/strings.h"
#include "statement_parser/parse_pieces.h"

using vx::fstr;

namespace {

// Must agree with the width of active_indices::names and of the innam table, since names are cut
// to it before they are compared and stored.
constexpr int32_t index_len = 12;

// What each state of a quantifier expects, for its message.
constexpr std::string_view expected[] = {"(", "ALL", ",", "index name", ",", "set name", ")"};

constexpr std::string_view msg_quantifier_expecting = " Expecting '%s' as part of a quantifier.";
constexpr std::string_view msg_quantifier_too_many = " At most %i ALL quantifiers are allowed.";
constexpr std::string_view msg_conditional = " Conditionals not allowed here.";

// Statement kinds that refuse a condition, and those whose quantifiers are
// stored.
bool refuses_condition(std::string_view kind) {
  // The two lists differ: wr, ds and rd are in both, cs and vr refuse a condition but store
  // nothing, and fm, eq and ud store tokens and may take a condition.
  return kind == "wr" || kind == "ds" || kind == "cs" || kind == "vr" || kind == "rd";
}
bool stores_tokens(std::string_view kind) {
  return kind == "wr" || kind == "ds" || kind == "rd" || kind == "fm" || kind == "eq" || kind == "ud";
}

// A syntax error at the token with its line; an error token has been
// reported by the tokenizer already.
void syntax(const vx::token& t, std::string_view f1, std::string_view t1, int32_t i1, const vx::statement_context& ctx,
            fstr errmes) {
  // Reporting an error token again would count one mistake twice in nsyer; only the parser's own
  // line is added for it.
  if (t.kind != 'e') {
    zpsse2(zpsdec::st.rdlno, t.pos, ctx, errmes);
    if (vx::isE(errmes)) return;
  }
  vx::parser_line(f1, "\\x", t1, " ", i1, 0, errmes);
}

}  // namespace

void zpsgq(std::string_view kind, int32_t& eos, int32_t& err, fstr inname, int32_t& inlen, int32_t& inno, fstr stname,
           int32_t& stlen, int32_t& stno, int32_t& cond, vx::active_indices& act, const vx::token_sink& sink,
           const vx::statement_context& ctx, fstr errmes) {
  constexpr std::string_view me = "ZPSGQ";
  eos = 0;
  err = 0;
  cond = 0;
  inno = 0;
  stno = 0;
  vx::token t;
  // After the last pass t still holds the closing token, which the checks below the loop read.
  for (int32_t state = 1; state <= 7; ++state) {
    vx::next_token(ctx, t, errmes);
    if (vx::passup(errmes, me)) return;
    bool fits = false;
    switch (state) {
      case 1:
      case 3:
      case 5:
        fits = t.is_op(state == 1 ? "(" : ",");
        break;
      case 2:
        fits = t.is_word("ALL");
        break;
      case 4:
      case 6:
        fits = t.kind == 'n';
        break;
      default:
        // ":" closes the quantifier for every kind; whether a condition is allowed is decided
        // after the loop.
        fits = t.is_op(")") || t.is_op(":");
        break;
    }
    if (!fits) {
      // A misplaced ";" is an operator token, so it sets err but leaves eos at 0.
      if (t.kind == 'f') eos = 1;
      err = 1;
      syntax(t, msg_quantifier_expecting, expected[state - 1], 0, ctx, errmes);
      vx::passup(errmes, me);
      return;
    }
    // Checked at the "(", before any name is read: with seven active indices the eighth quantifier
    // ends here and nothing is pushed.
    if (state == 1 && act.tpinsk >= vx::active_indices::mminsk) {
      err = 1;
      syntax(t, msg_quantifier_too_many, " ", vx::active_indices::mminsk, ctx, errmes);
      vx::passup(errmes, me);
      return;
    }
    if (state == 4) {
      inname.set(t.word());
      // The length as written, which can exceed the 12 characters that zpsmix keeps.
      inlen = t.len;
      zpsmix(t.word(), t.pos, inno, act, ctx, errmes);
      if (vx::passup(errmes, me)) return;
    } else if (state == 6) {
      stname.set(t.word());
      stlen = t.len;
      const kxinc5::state& k = kxinc5::st;
      // Relies on state 4 having pushed the index: tpinsk already counts this quantifier when the
      // set is looked up.
      zpsmst(t.word(), t.pos, k.mmnst, k.numst, k.stnm, 1, 0, act.tpinsk, act.stnisk, zpsdec::st.rdlno,
             units1::st.infun, zpsdec::st.currentpostsim, stno, ctx, errmes);
      if (vx::passup(errmes, me)) return;
    }
  }
  // The report clears allok, so a refused condition also keeps the tokens below from being stored.
  // For kind wr, "( ALL , i , s :" gives a semantic error, no records and still cond 1.
  if (t.is_op(":") && refuses_condition(kind)) {
    zpsme2(zpsdec::st.rdlno, t.pos, ctx, errmes);
    if (!vx::isE(errmes)) vx::parser_line(msg_conditional, errmes);
    if (vx::passup(errmes, me)) return;
  }
  if (pflgl::st.allok && stores_tokens(kind)) {
    const struct {
      std::string_view tktp, text;
      int32_t value;
    } tokens[] = {{"op", "ALL", 0}, {"in", " ", inno}, {"st", " ", stno}};
    for (const auto& k : tokens) {
      sink.put(k.tktp, k.value, k.text, errmes);
      if (vx::passup(errmes, me)) return;
    }
  }
  if (t.is_op(":")) cond = 1;
}

void zpsmix(std::string_view name, int32_t pos, int32_t& inno, vx::active_indices& act,
            const vx::statement_context& ctx, fstr errmes) {
  constexpr std::string_view me = "ZPSMIX";
  inno = 0;
  // True only for an internal failure. After an ordinary syntax report it is false, and the name
  // is still pushed and numbered.
  const auto syntax_line = [&](std::string_view f1, int32_t i1) {
    zpsse2(zpsdec::st.rdlno, pos, ctx, errmes);
    if (!vx::isE(errmes)) vx::parser_line(f1, "\\x", " ", " ", i1, 0, errmes);
    return vx::passup(errmes, me);
  };
  if ((name.empty() || !vx::is_letter(name.front())) && syntax_line(" Index names must begin with a letter.", 0))
    return;
  if (name.size() > index_len) {
    if (syntax_line(" Indices are limited to %i characters.", index_len)) return;
    name = name.substr(0, index_len);
  }
  // A repeated name is reported once and then pushed all the same, so the stack keeps one entry
  // per quantifier.
  for (int32_t i = 1; i <= act.tpinsk; ++i) {
    if (!iccheq(vx::rtrim(act.names(i)), vx::rtrim(name))) continue;
    zpsme2(zpsdec::st.rdlno, pos, ctx, errmes);
    if (!vx::isE(errmes)) vx::parser_line(" Index is already active.", errmes);
    if (vx::passup(errmes, me)) return;
    break;
  }
  // The parser of the quantifier refuses one too many before it comes here.
  if (act.tpinsk >= vx::active_indices::mminsk) {
    vx::parser_interr(errmes, "E-Unexpected value of TPINSK", me);
    return;
  }
  const int32_t top = ++act.tpinsk;
  act.names(top).set(name);
  // The model's own index names stay; a new name goes after them.
  kxinc5::state& k = kxinc5::st;
  int32_t found = 0, at = 0;
  // A name already in the table keeps its number, so the same index in several statements shares
  // one entry.
  gicfd(name, static_cast<int32_t>(k.innam.size()), k.innam, 1, k.numin, found, at, errmes);
  if (vx::passup(errmes, me)) return;
  if (!found) {
    // Both the recorded capacity and the real size are tested, as the table may be unallocated. An
    // empty one gets max(0, 0 + 8) = 8 places; a full one of 10 grows to max(20, 18) = 20.
    if (k.numin >= k.mmnin || k.numin >= k.innam.size()) {
      const int32_t room = std::max(2 * k.mmnin, k.numin + 8);
      if (k.innam.allocated() ? k.innam.resize(room) : k.innam.allocate(room, index_len)) {
        vx::fail(errmes, "E-Insufficient memory for index names", me);
        return;
      }
      // Recorded only once the memory is there, so a failed growth leaves the old capacity in
      // force.
      k.mmnin = room;
    }
    at = ++k.numin;
    k.innam(at).set(name);
  }
  inno = at;
  act.innisk(top) = inno;
}
