/*
 * Parses the optional parenthesised argument list that follows an object in a write or display
 * statement and checks it against the object's declared index sets. zpsga clears the result,
 * builds one argument_parser and runs it. Each round of the parse works out the expected set,
 * reads a token, lets an index or element handler check it, and passes it to the token sink before
 * the next argument is read. Syntax errors set out.stop and end the parse, while semantic errors
 * are reported and parsing goes on. Checks on the list as a whole come last, once the closing
 * parenthesis or the absence of a list is known.
 */
#include "statement_parser/argument_list.h"

#include <string>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"
#include "run_frame/strings.h"
#include "statement_parser/element_arguments.h"
#include "statement_parser/transfer_statement.h"

using vx::fstr;

namespace {

constexpr std::string_view zpsga_name = "ZPSGA";
constexpr std::string_view argument_chain_name = "DSSDEC declared locally in ZPSGA";

// Text placeholders take t1 then t2, and integer placeholders take i1 then i2, so the order of
// values at a call must follow the wording here.
constexpr std::string_view msg_argument = " Expecting a set mapping, index or element name.";
constexpr std::string_view msg_after = " Expecting ',' or ')' to end an argument.";
constexpr std::string_view msg_mapping = " Set Mappings not allowed in %t.";
constexpr std::string_view msg_not_active = " Index is not active (or unknown set mapping).";
constexpr std::string_view msg_argument_too_many = " Number of arguments must not exceed %i.";
constexpr std::string_view msg_repeated = " Repeated indices not allowed here.";
constexpr std::string_view msg_index_offset = " Index offsets not allowed in %t.";
constexpr std::string_view msg_range = " Expected index \"%t\" to range over (a subset of) \"%t\".";
constexpr std::string_view msg_blank = " Expected an element name between the quotes \"\".";
constexpr std::string_view msg_element_offset = " Integer offset not allowed after set element.";
constexpr std::string_view msg_count = " Expected %i argument(s), but found %i.";
constexpr std::string_view msg_all_index = " ALL index '%s' expected in one argument.";

// One argument list.
struct argument_parser {
  // The fields from kind to errmes are filled by position in zpsga, so reordering them or
  // inserting one changes what each receives.
  std::string_view kind;
  int32_t object;
  char letter;
  vx::argument_list& out;
  const vx::active_indices& act;
  const vx::token_sink& sink;
  const vx::statement_context& ctx;
  fstr errmes;

  vx::token t{};
  // Starts true and is only ever lowered: one argument that does not span its expected set settles
  // the coverage for the whole list.
  bool covers = true;
  int32_t expected = 0;  // the set the object expects in this place
  // The current argument: its index number or element position and the set
  // an element was found in.
  char arg_kind = ' ';
  int32_t arg_number = 0, arg_set = 0;

  bool failed() const { return vx::isE(errmes); }
  std::string_view kind_text() const { return kind == "wr" ? "Write statement" : "Display statement"; }

  void read() { vx::next_token(ctx, t, errmes); }
  // The token after the current one, left unread.
  vx::token peek() {
    // Reading into a local leaves t on the current argument, so later messages still point at that
    // argument and not at the token after it.
    vx::token next;
    zpssrp();
    vx::next_token(ctx, next, errmes);
    if (!failed()) zpsrrp(errmes);
    return next;
  }

  // A syntax error at token AT that ends the parse; an error token has been
  // reported by the tokenizer already.
  void wrong(const vx::token& at, std::string_view f1, std::string_view t1 = " ") {
    out.stop = 1;
    if (at.kind == 'f') out.eos = 1;
    if (at.kind != 'e') {
      zpsse2(zpsdec::st.rdlno, at.pos, ctx, errmes);
      if (failed()) return;
    }
    vx::parser_line(f1, "\\x", t1, " ", 0, 0, errmes);
  }
  void semantic(std::string_view f1, std::string_view t1 = " ", std::string_view t2 = " ", int32_t i1 = 0,
                int32_t i2 = 0) {
    // Does nothing once errmes holds a failure. out.stop is left alone, so the caller carries on
    // with the same argument.
    if (failed()) return;
    zpsme2(zpsdec::st.rdlno, t.pos, ctx, errmes);
    if (!failed()) vx::parser_line(f1, "\\x", t1, t2, i1, i2, errmes);
  }

  int32_t nind() const {
    if (object < 1) return 0;
    return letter == 'v' ? kxinc1::st.vcnind(object) : kxinc1::st.csnind(object);
  }
  // The set expected for argument K (0 when unknown).
  int32_t expected_set(int32_t k) const {
    // An unknown object or a surplus argument yields 0, which makes the set checks skip that
    // place.
    if (object < 1 || k > nind()) return 0;
    const kxinc1::state& c = kxinc1::st;
    // The sets of all objects lie in one flat table, and the pointer gives the object's first
    // entry. With a pointer of 12, argument 3 is found at 12 + 3 - 1 = 14.
    return letter == 'v' ? c.vcstn(c.vcstnp(object) + k - 1) : c.csstn(c.csstnp(object) + k - 1);
  }

  // An index argument, or a word that is not one.
  void word() {
    int32_t active = 0;
    for (int32_t j = 1; j <= act.tpinsk && !active; ++j)
      if (iccheq(vx::rtrim(act.names(j)), vx::rtrim(t.word()))) active = j;
    if (!active) {
      int32_t found = 0, number = 0;
      char cv = ' ', postsim = ' ';
      const kxinc1::state& c = kxinc1::st;
      // The name is looked up among the set mappings only to choose the message: a mapping here is
      // a syntax error that ends the parse, any other name a semantic one.
      zpsmcv(t.word(), found, cv, number, c.numcs, c.csnam, c.numvc, c.vcnam, postsim, errmes);
      if (failed()) return;
      if (found) return wrong(t, msg_mapping, kind_text());
      semantic(msg_not_active);
    }
    // An inactive name is still recorded, with number 0, so the argument keeps its slot and later
    // ones stay aligned with their expected sets.
    if (!record('i') || !active) return;
    arg_number = act.innisk(active);
    const int32_t set = act.stnisk(active);
    for (int32_t k = 1; k < out.count; ++k)
      if (out.kinds(k) == 'i' && out.numbers(k) == arg_number) {
        semantic(msg_repeated);
        break;
      }
    out.numbers(out.count) = arg_number;
    zpsitch(set, expected, 'i', t.word(), t.pos, ctx, errmes);
    if (failed()) return;
    const vx::token next = peek();
    if (failed()) return;
    if (next.is_op("+") || next.is_op("-")) {
      // Consumes the sign just peeked at, so that t, and with it the error position, is the offset
      // and not the index.
      read();
      return wrong(t, msg_index_offset, kind_text());
    }
    if (object < 1 || set < 1 || expected < 1) return;
    if (!vx::declared_within(set, expected, argument_chain_name, errmes)) {
      if (!failed()) semantic(msg_range, t.word(), kxinc5::st.stnm(expected));
      return;
    }
    // The index set is already known to lie within the expected one, so the reverse test asks
    // whether the two are equal in extent. An index over {a,b} where {a,b,c} is expected is
    // accepted but lowers covers.
    if (zpsdec::st.vxok && covers && !vx::declared_within(expected, set, argument_chain_name, errmes)) covers = false;
  }

  // An element argument.
  void element() {
    record('e');
    if (failed()) return;
    const std::string name(t.word());
    const int32_t pos = t.pos;
    if (vx::rtrim(name).empty()) semantic(msg_blank);
    if (failed()) return;
    const vx::token next = peek();
    if (failed()) return;
    if (next.is_op("+") || next.is_op("-")) {
      read();
      return wrong(t, msg_element_offset);
    }
    // A single element is treated as picking out a part of the set, even when the set or the
    // object is unknown.
    covers = false;
    if (object < 1 || expected < 1) return;
    int32_t position = 0;
    // The lookup gives both the element's position and the set it was found in, and store writes
    // the two as separate records.
    zpscen(name, expected, position, arg_set, pos, ctx, errmes);
    arg_number = position;
    if (out.count <= vx::argument_list::max_args) out.numbers(out.count) = position;
  }

  // The argument's kind recorded; false from the eighth argument on.
  bool record(char k) {
    arg_kind = k;
    arg_number = 0;
    arg_set = 0;
    if (out.count <= vx::argument_list::max_args) {
      out.kinds(out.count) = k;
      out.numbers(out.count) = 0;
      return true;
    }
    // Only the first surplus argument is reported. Further ones are parsed without repeating the
    // message, and nothing is written past the end of kinds and numbers.
    if (out.count == vx::argument_list::max_args + 1)
      semantic(msg_argument_too_many, " ", " ", vx::argument_list::max_args);
    return false;
  }

  // The argument's token records.
  void store() {
    // Records go out argument by argument, so those of earlier arguments are already in the sink
    // when a later one turns out to be wrong.
    if (!pflgl::st.allok || out.count > vx::argument_list::max_args) return;
    if (arg_kind == 'i') return sink.put_index(arg_number, errmes);
    sink.put("el", arg_number, " ", errmes);
    if (!failed() && expected >= 1 && arg_set >= 1) sink.put("st", arg_set, " ", errmes);
  }

  // The arguments from the "(" read to the ")".  False when the parse ended.
  bool arguments() {
    for (;;) {
      // Must precede the handlers, which compare against expected. The count already includes the
      // argument about to be read.
      expected = expected_set(out.count);
      read();
      if (failed()) return false;
      if (t.kind == 'n')
        word();
      else if (t.kind == 'q')
        element();
      else
        wrong(t, msg_argument);
      if (failed() || out.stop) return false;
      store();
      if (failed()) return false;
      read();
      if (failed()) return false;
      if (t.is_op(")")) return true;
      if (!t.is_op(",")) {
        wrong(t, msg_after);
        return false;
      }
      ++out.count;
    }
  }

  void end_checks() {
    const int32_t n = nind();
    // A missing list is accepted for any object. For one with 2 indices, three arguments give
    // "Expected 2 argument(s), but found 3."
    if (object >= 1 && out.count != 0 && out.count != n) semantic(msg_count, " ", " ", n, out.count);
    if (failed()) return;
    // The value 'a' needs both the vxok flag and full coverage by every argument; otherwise it is
    // 's'. A list that is absent lowers nothing, so it can still give 'a'.
    out.coverage = zpsdec::st.vxok && covers ? 'a' : 's';
    // The loop below reads kinds and numbers up to out.count, which have no entries beyond
    // max_args.
    if (out.count > vx::argument_list::max_args) return;
    // Each active index must appear as an argument, so leaving out the list while indices are
    // active reports every one of them.
    for (int32_t j = 1; j <= act.tpinsk && !failed(); ++j) {
      bool used = false;
      for (int32_t k = 1; k <= out.count; ++k)
        if (out.kinds(k) == 'i' && out.numbers(k) == act.innisk(j)) used = true;
      if (!used) semantic(msg_all_index, kxinc5::st.innam(act.innisk(j)));
    }
  }

  void run() {
    zpssrp();
    read();
    if (failed()) return;
    if (t.kind == 'e') {
      out.stop = 1;
      return end_checks();
    }
    // Goes back before the token just tested, so when it is not "(" the caller can read it again
    // as the next part of the statement.
    zpsrrp(errmes);
    if (failed()) return;
    if (!t.is_op("(")) return end_checks();
    read();
    if (failed()) return;
    out.count = 1;
    // After a parse that ended early the final checks are skipped, and out.coverage keeps the
    // value it was reset to.
    if (arguments()) end_checks();
  }
};

}  // namespace

void zpsga(std::string_view kind, int32_t object, char letter, vx::argument_list& out, const vx::active_indices& act,
           const vx::token_sink& sink, const vx::statement_context& ctx, fstr errmes) {
  // Drops whatever the caller's list held before. An object below 1 still has its arguments
  // parsed, but without the checks on count and expected sets.
  out = vx::argument_list{};
  argument_parser p{kind, object, letter, out, act, sink, ctx, errmes};
  p.run();
  vx::passup(errmes, zpsga_name);
}
