/*
 * Parses one FILE statement in a single call, one token per state, and writes the new file's
 * attributes straight into row numfl + 1 of the caller's parallel tables. zpsfl clears the
 * results, checks that this row exists and starts file_parser::run, which blanks the row and goes
 * from the optional qualifier list through the logical name to the ";". The row counts only once
 * numfl has grown, which happens at the ";" if zpsdec::st.vxok still holds, so an error needs no
 * undoing. A token that does not fit ends the statement; other mistakes are reported and the parse
 * goes on.
 */
#include "statement_parser/file_statement.h"

#include <string_view>

#include "command_file/vxcm.h"
#include "manual_refs/vxmanref.h"
#include "run_frame/errors.h"
#include "run_frame/number_input.h"
#include "run_frame/strings.h"

using vx::fstr;

namespace {

constexpr std::string_view zpsfl_name = "ZPSFL";

// The states of the FILE parser.
enum class fl_state { name = 1, qualifier = 2, equals = 3, separator = 4, comma = 5, after_name = 6, done = 7 };

// The qualifiers, by what they give.
enum group { origin, form, order, separator, ngroups };
// The value is the text stored in the table that belongs to the group; the group decides which
// checks apply.
struct qualifier {
  std::string_view word;
  group g;
  std::string_view value;
};
// The file clause compares the stored values "old", "new" and "h", so they must change together
// with it. SEPARATOR has no value here because its character comes two tokens later.
constexpr qualifier qualifiers[] = {
    {"OLD", origin, "old"},        {"NEW", origin, "new"}, {"FOR_UPDATES", origin, "wuv"}, {"HEADER", form, "h"},
    {"TEXT", form, "t"},           {"GAMS", form, "g"},    {"COL_ORDER", order, "col"},    {"ROW_ORDER", order, "row"},
    {"SPREADSHEET", order, "sso"}, {"SSE", order, "sse"},  {"SEPARATOR", separator, ""},
};

// The messages.
constexpr std::string_view msg_name_or_list = " Expected logical file name or '('.";
constexpr std::string_view msg_name = " Expected logical file name.";
constexpr std::string_view msg_file_reserved = " %t is reserved as an operator.";
constexpr std::string_view msg_file_reserved2 = " It cannot be used as the name of a FILE.";
constexpr std::string_view msg_file_used = " This has already been used as a logical file name.";
constexpr std::string_view msg_file_qualifier = " Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],";
// A second part that starts with \n is printed as a line of its own; the other second parts
// continue the first line.
constexpr std::string_view msg_file_qualifier2 = "\\n  [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] or 'SEPARATOR'.";
constexpr std::string_view msg_origin_twice = " File origin [OLD/NEW] has already been specified.";
constexpr std::string_view msg_for_updates = " File qualifier FOR_UPDATES is not allowed in %s.";
constexpr std::string_view msg_form_twice = " File form [HEADER/TEXT/GAMS] has already been specified.";
constexpr std::string_view msg_new_only = " This is only valid for a NEW file.";
constexpr std::string_view msg_new_text_only = " This is only valid for a NEW, TEXT file.";
constexpr std::string_view msg_order_twice = "Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE]";
constexpr std::string_view msg_twice = " has already been specified.";
constexpr std::string_view msg_sep_order = " This is only valid for a NEW, TEXT file ";
constexpr std::string_view msg_sep_order2 = "with SPREADSHEET or SSE order.";
constexpr std::string_view msg_sep_twice = "Spreadsheet output separator character";
constexpr std::string_view msg_equals = " Expected '=' following 'SEPARATOR'.";
constexpr std::string_view msg_sep_text = " SEPARATOR must be one character or \"tab\".";
constexpr std::string_view msg_sep_kind = " Expecting \"<ch>\" - SEPARATOR character.";
// A separator that is empty, that can stand in a written number, or that
// the spreadsheet reader does not take as one leaves a file whose values
// cannot be read back apart.
constexpr std::string_view msg_sep_empty = " SEPARATOR \"\" is empty: the values would not be told apart.";
constexpr std::string_view msg_sep_number = " SEPARATOR \"%t\" can stand in a written number.";
constexpr std::string_view msg_sep_unread =
    " SEPARATOR \"%t\" would not be read back: use \",\", \";\", \" \" or \"tab\".";
// The characters of a written real: digits, signs, the point and the
// exponent letters.
constexpr std::string_view number_characters = "0123456789.-+eEdD";
constexpr std::string_view msg_comma = " Expected ',' or ')'.";
constexpr std::string_view msg_file_close = " Expected ')'.";
constexpr std::string_view msg_actual_twice = " More than one actual file name given. All but the";
constexpr std::string_view msg_actual_twice2 = " first are ignored.";
constexpr std::string_view msg_actual_long = " Actual file names are restricted to %i characters.";
constexpr std::string_view msg_file_info_twice = " More than one text of information given.";
constexpr std::string_view msg_file_info_twice2 = "\\n  All but the first are ignored.";
// After the name, by what has been given: [actual name][information].
constexpr std::string_view msg_after_name[2][2] = {
    {" Expected actual file name, information or '%s'.", " Expected actual file name or '%s'."},
    {" Expected information or '%s'.", " Expected '%s'."},
};

// Also the number that msg_actual_long prints for %i.
constexpr int32_t actual_len = 40;

// One FILE statement.
struct file_parser {
  int32_t& eos;
  int32_t& numfl;
  vx::TextArr &fltyp, &flfm, &fltoo, &flspsp, &fllnam, &flanam, &flstat;
  int32_t& newfl;
  fstr info;
  const vx::statement_context& ctx;
  fstr errmes;

  int32_t n = 0;  // the new file's number
  // Indexed by group. It tells an explicit qualifier from a default, and it makes the first of two
  // qualifiers from one group win.
  bool given[ngroups] = {};
  bool closed = false;  // the qualifier list has been closed
  // Counts refused qualifiers too; comma() chooses its message by it.
  int32_t nqual = 0;
  bool actual = false, information = false;
  vx::token t{};
  bool own_error = false;  // the trace starts here

  bool failed() const { return vx::isE(errmes); }

  // A syntax error at the token with its message; an error token has been
  // reported by the tokenizer already.
  void syntax(std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ", int32_t i1 = 0) {
    if (t.kind != 'e') {
      zpsse2(zpsdec::st.rdlno, t.pos, ctx, errmes);
      if (failed()) return;
    }
    vx::parser_line(f1, f2, t1, " ", i1, 0, errmes);
  }
  // A token that does not fit: the statement ends.
  fl_state wrong(std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ") {
    syntax(f1, f2, t1);
    return fl_state::done;
  }
  // The report is enough to keep the file out, because after_name looks at zpsdec::st.vxok when
  // the ";" comes.
  void semantic(std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ") {
    zpsme2(zpsdec::st.rdlno, t.pos, ctx, errmes);
    if (!failed()) vx::parser_line(f1, f2, t1, " ", 0, 0, errmes);
  }

  fl_state name() {
    // A "(" opens the list only once. After the list has been closed it falls through to the
    // operator branch, so "(new) ( out" is refused there.
    if (t.is_op("(") && !closed) return fl_state::qualifier;
    // A token such as 123 is let through as well, so that vxchname can give the exact reason and
    // the rest of the statement is still checked.
    if (t.kind == 'n' || t.kind == 'd') {
      logical_name();
      return fl_state::after_name;
    }
    if (t.kind == 'o') {
      syntax(msg_file_reserved, msg_file_reserved2, t.word());
      if (!failed()) vxmanref::manreftt("vxk2.4.2.1", " ", errmes);
      return fl_state::done;
    }
    return wrong(closed ? msg_name : msg_name_or_list);
  }

  void logical_name() {
    // The defaults wait until the name, when no more qualifiers can come. The order default needs
    // type and form settled first: "(new, text)" gives "row", and so does "(spreadsheet, new,
    // text)", whose order was refused and left given[order] false.
    if (!given[origin]) fltyp(n).set("old");
    if (!given[form]) flfm(n).set("h");
    if (vx::same(fltyp(n), "new") && vx::same(flfm(n), "t") && !given[order]) fltoo(n).set("row");
    int32_t valid = 0;
    vx::ftext reason(256);
    vxchname("logical file", t.word(), 1, valid, reason, errmes);
    if (failed()) return;
    if (!valid) {
      // Uses syntax and not wrong, so an invalid name is reported without ending the statement.
      syntax(" %t", "\\x", reason);
      if (failed()) return;
    }
    int32_t found = 0, at = 0;
    // Only the first numfl rows are searched, so the row being filled is not compared with itself.
    // Case does not matter: BASE clashes with base.
    gicfd(t.word(), static_cast<int32_t>(fllnam.size()), fllnam, 1, numfl, found, at, errmes);
    if (failed()) return;
    if (found) {
      semantic(msg_file_used);
      if (failed()) return;
    }
    // Entered even after a refusal; the row then stays outside numfl.
    fllnam(n).set(t.word());
    flstat(n).set("u");
  }

  fl_state qualifier_word() {
    const qualifier* q = nullptr;
    for (const qualifier& c : qualifiers)
      if (t.is_word(c.word)) q = &c;
    if (!q) return wrong(msg_file_qualifier, msg_file_qualifier2);
    // Taken before this qualifier is applied, so the order of the words matters: "(new, gams)" is
    // accepted and "(gams, new)" is not.
    const bool is_new = vx::same(fltyp(n), "new");
    switch (q->g) {
      case origin:
        if (given[origin]) {
          semantic(msg_origin_twice);
        } else {
          fltyp(n).set(q->value);
          given[origin] = true;
        }
        // The value has been stored by now; it is the report that keeps the file out.
        if (!failed() && q->value == "wuv" && ctx.extras) semantic(msg_for_updates, "\\x", "\"extra\" statements");
        break;
      case form:
        if (given[form]) {
          semantic(msg_form_twice);
        } else {
          flfm(n).set(q->value);
          given[form] = true;
        }
        if (!failed() && q->value == "g" && !is_new) semantic(msg_new_only);
        break;
      case order:
        // Both NEW and TEXT must have been given earlier in the list, since "und" and "u" match
        // neither.
        if (!is_new || !vx::same(flfm(n), "t")) {
          semantic(msg_new_text_only);
        } else if (given[order]) {
          semantic(msg_order_twice, msg_twice);
        } else {
          fltoo(n).set(q->value);
          // A comma is the default separator of the two spreadsheet orders; a SEPARATOR later in
          // the list replaces it.
          if (q->value == "sso" || q->value == "sse") flspsp(n).set(",");
          given[order] = true;
        }
        break;
      case separator:
        if (!vx::same(fltoo(n), "sso") && !vx::same(fltoo(n), "sse")) semantic(msg_sep_order, msg_sep_order2);
        if (!failed() && given[separator]) semantic(msg_sep_twice, msg_twice);
        // Goes on even after an error, so that the = and the character are still parsed. nqual is
        // raised in separator_text, once the qualifier is complete.
        return fl_state::equals;
      case ngroups:
        break;
    }
    ++nqual;
    return fl_state::comma;
  }

  fl_state equals() { return t.is_op("=") ? fl_state::separator : wrong(msg_equals); }

  // Was the quoted text empty?  The tokenizer gives "" as one blank; the
  // store holds the two quotes side by side.
  bool empty_quote() const {
    const vx::Arr1<char>& cmch = vxcm::st.cmch;
    // Widened before adding, so the sum cannot overflow, and checked against the store's size
    // before it is used as an index.
    const int64_t at = int64_t{t.pos} + 1;
    // With the opening quote at position 40, "" has its second quote at 41, while " " has a blank
    // there. Both reach this point as the word " ".
    return ctx.extras && t.word() == " " && t.pos >= 1 && at <= cmch.size() && cmch(t.pos) == '"' && cmch(at) == '"';
  }

  fl_state separator_text() {
    if (t.kind != 'q') return wrong(msg_sep_kind);
    // The empty text must be tested first: its word is one blank, and a blank is an accepted
    // separator. A refused character leaves flspsp as it was, for instance the default comma.
    if (t.len == 1 && empty_quote())
      semantic(msg_sep_empty);
    else if (t.len == 1 && number_characters.find(t.word()[0]) != std::string_view::npos)
      semantic(msg_sep_number, "\\x", t.word());
    else if (t.len == 1 && !vx::parts_sheet_values(t.word()[0]))
      semantic(msg_sep_unread, "\\x", t.word());
    else if (t.len == 1)
      flspsp(n).set(t.word());
    else if (iccheq(t.word(), "tab"))
      flspsp(n).set("\t");
    else
      semantic(msg_sep_text);
    // Set after a refusal too, so a second SEPARATOR is still reported as given twice.
    given[separator] = true;
    ++nqual;
    return fl_state::comma;
  }

  fl_state comma() {
    if (t.is_op(")")) {
      closed = true;
      return fl_state::name;
    }
    if (t.is_op(",")) return fl_state::qualifier;
    // 4 is the number of groups: with four qualifiers read, a further one could only repeat a
    // group, so the message asks for the ")" alone.
    return wrong(nqual < 4 ? msg_comma : msg_file_close);
  }

  fl_state after_name() {
    if (t.kind == 'q') {
      if (actual) {
        // Reported, but the state stays the same and the first name is kept.
        syntax(msg_actual_twice, msg_actual_twice2);
      } else {
        // Reported before the name is stored cut: 41 characters leave the first 40 in the table.
        if (t.len > actual_len) syntax(msg_actual_long, "\\x", " ", actual_len);
        flanam(n).set(t.word());
        flstat(n).set("a");
        actual = true;
      }
      return fl_state::after_name;
    }
    if (t.kind == 'i') {
      if (information) {
        syntax(msg_file_info_twice, msg_file_info_twice2);
      } else {
        info.set(t.word());
        information = true;
      }
      return fl_state::after_name;
    }
    if (t.is_op(";")) {
      // The one place where the file becomes visible: with numfl 1 before, both numbers become 2.
      if (zpsdec::st.vxok) newfl = ++numfl;
      return fl_state::done;
    }
    // The two flags serve as indexes 0 and 1: an actual name without information picks [1][0], "
    // Expected information or '%s'.".
    return wrong(msg_after_name[actual][information], "\\x", ";");
  }

  void run() {
    n = numfl + 1;
    // The row may still hold what a refused statement wrote, so each column is set anew. "und" and
    // "u" stand for "not given yet" until a qualifier or logical_name replaces them.
    fltyp(n).set("und");
    flfm(n).set("u");
    fltoo(n).fill();
    flspsp(n).fill();
    flanam(n).fill();
    fllnam(n).fill();
    flstat(n).fill();
    fl_state s = fl_state::name;
    while (s != fl_state::done && !failed()) {
      vx::next_token(ctx, t, errmes);
      if (failed()) return;
      // The end token still goes to the handler of the current state; none accepts it, so the
      // message is given and the parse ends there.
      if (t.kind == 'f') eos = 1;
      switch (s) {
        case fl_state::name:
          s = name();
          break;
        case fl_state::qualifier:
          s = qualifier_word();
          break;
        case fl_state::equals:
          s = equals();
          break;
        case fl_state::separator:
          s = separator_text();
          break;
        case fl_state::comma:
          s = comma();
          break;
        case fl_state::after_name:
          s = after_name();
          break;
        default:
          own_error = true;
          vx::parser_interr(errmes, "E-Unexpected state", zpsfl_name);
          return;
      }
    }
  }
};

}  // namespace

void zpsfl(int32_t& eos, int32_t mmnfl, int32_t& numfl, vx::TextArr& fltyp, vx::TextArr& flfm, vx::TextArr& fltoo,
           vx::TextArr& flspsp, vx::TextArr& fllnam, vx::TextArr& flanam, vx::TextArr& flstat, int32_t& newfl,
           fstr info, const vx::statement_context& ctx, fstr errmes) {
  // Set before the first possible failure, so the caller gets defined results on each return.
  eos = 0;
  newfl = 0;
  info.fill();
  // Must come before run, which writes row numfl + 1 at once. With numfl equal to mmnfl the check
  // fails and no table is touched.
  incpar(numfl + 1, mmnfl, "MMNFL", errmes);
  if (vx::passup(errmes, zpsfl_name)) return;
  // The values follow the member order. The seven tables share one type, so a swap would compile;
  // the members after errmes keep their initial values.
  file_parser p{eos, numfl, fltyp, flfm, fltoo, flspsp, fllnam, flanam, flstat, newfl, info, ctx, errmes};
  p.run();
  if (!p.own_error) vx::passup(errmes, zpsfl_name);
}
