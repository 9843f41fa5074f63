/*
 * Parses the file part of a statement as a state machine that is entered anew for each token.
 * zpsloc presets the outcome to "stopped, token used", wraps the caller's variables in a
 * short-lived clause object and lets run pick one handler by the caller's sub-state. A handler
 * that accepts its token clears stop and then moves the sub-state on or sets complete, so a token
 * that does not fit stops the clause without further bookkeeping. Sub-state, file number, header
 * and long name must survive between calls and therefore live with the caller. Syntax errors end
 * the clause; semantic errors are reported and parsing goes on.
 */
#include "statement_parser/file_clause.h"

#include <string_view>

#include "run_frame/errors.h"
#include "run_frame/strings.h"
#include "statement_parser/parse_pieces.h"

using vx::fstr;

namespace {

constexpr std::string_view zpsloc_name = "ZPSLOC";

// What " Expecting %t." names, held as 20-character values.
constexpr std::string_view exp_where = "'FILE' or 'TERMINAL'";
// The padding does not show in the message: %t drops trailing blanks, so exp_header prints as "
// Expecting a header.".
constexpr std::string_view exp_file = "a logical file name ";
constexpr std::string_view exp_header = "a header            ";
constexpr std::string_view exp_longname = "a long name         ";

// One call of zpsloc.
struct clause {
  char mode;  // "r" or "w" ("S" is "w" with all_sets)
  bool all_sets;
  int32_t& substate;
  const vx::token& tok;
  int32_t hareq;
  int32_t& fileno;
  fstr header, longname;
  int32_t &complete, &stop, &consumed;
  int32_t numfl;
  const vx::TextArr &fllnam, &fltyp, &flfm;
  const vx::statement_context& ctx;
  fstr errmes;
  bool own_error = false;  // the trace starts here

  bool failed() const { return vx::isE(errmes); }

  // A syntax error at the token (the tokenizer has reported an error token
  // already) with its message; STOP stays set.
  void syntax(std::string_view f1, std::string_view t1 = " ") {
    if (tok.kind != 'e') {
      zpsse2(zpsdec::st.rdlno, tok.pos, ctx, errmes);
      if (failed()) return;
    }
    vx::parser_line(f1, "\\x", t1, " ", 0, 0, errmes);
  }
  void expecting(std::string_view what) { syntax(" Expecting %t.", what); }
  // Leaves stop and the sub-state alone, so the rest of the clause is still checked after the
  // report.
  void semantic(std::string_view f1) {
    zpsme2(zpsdec::st.rdlno, tok.pos, ctx, errmes);
    if (!failed()) vx::parser_line(f1, errmes);
  }
  // Must hold before form() is called: 0 and -1 are no rows of the tables. It also keeps an
  // unknown file from drawing further messages about its form.
  bool known() const { return fileno >= 1; }
  char form() const { return flfm(fileno).front(); }
  // The clause ends without this token.
  void hand_back() {
    // stop has to be cleared here because zpsloc preset it to 1; consumed 0 makes the caller look
    // at the same token again.
    complete = 1;
    consumed = 0;
    stop = 0;
  }

  void keyword() {
    // Clears what an earlier clause left, so a stop at a later token still leaves defined results.
    header.fill();
    longname.fill();
    fileno = 0;
    // zpsxw decides about stop itself; the sub-state moves on only when it left 0 there.
    zpsxw(tok.word(), tok.kind, zpsdec::st.rdlno, tok.pos, mode == 'r' ? "FROM" : "TO", units1::st.infun, stop, ctx,
          errmes);
    if (!failed() && stop == 0) substate = static_cast<int32_t>(clause_state::where);
  }

  void where() {
    if (tok.is_word("FILE")) {
      substate = static_cast<int32_t>(clause_state::file);
      stop = 0;
    } else if (tok.is_word("TERMINAL")) {
      if (hareq) {
        syntax(" Header Array file required here.");
        // The second line goes straight to parser_line, so the one mistake is not reported and
        // counted twice.
        if (!failed()) vx::parser_line(" Expecting %t.", "\\x", exp_where, " ", 0, 0, errmes);
        return;
      }
      fileno = -1;
      complete = 1;
      stop = 0;
    } else {
      expecting(exp_where);
    }
  }

  void file() {
    if (tok.kind != 'n') return expecting(exp_file);
    stop = 0;
    // Moved on before the lookup: an unknown name or a wrong file type is a semantic error, and
    // HEADER is still expected next.
    substate = static_cast<int32_t>(clause_state::header);
    int32_t found = 0, at = 0;
    gicfd(tok.word(), static_cast<int32_t>(fllnam.size()), fllnam, 1, numfl, found, at, errmes);
    if (failed()) return;
    if (!found) {
      fileno = 0;
      return semantic(" Unknown logical file.");
    }
    fileno = at;
    const std::string_view kind = fltyp(fileno);
    // Mode "S" has become 'w' by now, so a write of all sets needs a "new" file too.
    if (mode == 'r' && !vx::same(kind, "old")) semantic(" Wrong file type to read from.");
    if (mode == 'w' && !vx::same(kind, "new")) semantic(" Wrong file type to write to.");
    if (!failed() && hareq && form() != 'h') semantic(" Header Array file expected.");
  }

  void header_word() {
    // Even the word HEADER is handed back here, since the write of all sets has no header part.
    if (all_sets) return hand_back();
    if (!tok.is_word("HEADER")) {
      if (known() && form() == 'h') semantic(" Header not specified but file is Header Array file.");
      return hand_back();
    }
    stop = 0;
    substate = static_cast<int32_t>(clause_state::header_text);
    if (known() && form() != 'h') semantic(" Header specified but file is not Header Array file.");
  }

  void header_text() {
    if (tok.kind != 'q') return expecting(exp_header);
    stop = 0;
    const std::string_view h = tok.word();
    // At most one of these messages is given, as the tests are chained. Length comes first, on the
    // text as written: "abcde" has 5 characters and is refused.
    if (h.size() > 4)
      semantic(" Headers must not have more than 4 characters.");
    else if (vx::rtrim(h).empty())
      semantic(" Headers must contain an nonblank character.");
    else if (h.size() >= 2 && vx::to_upper(h[0]) == 'X' && vx::to_upper(h[1]) == 'X')
      semantic(" Headers beginning with XX are reserved for system use.");
    // Stored even after an error, fitted to 4 characters: "ab" becomes "ab  " and "abcde" becomes
    // "abcd".
    header.set(h);
    if (mode == 'r')
      complete = 1;
    else
      substate = static_cast<int32_t>(clause_state::longname);
  }

  void longname_word() {
    if (!tok.is_word("LONGNAME")) return hand_back();
    stop = 0;
    substate = static_cast<int32_t>(clause_state::longname_text);
    if (known() && form() != 'h') semantic(" Longname specified but file is not Header Array file.");
  }

  void longname_text() {
    if (tok.kind != 'q') return expecting(exp_longname);
    stop = 0;
    const std::string_view l = tok.word();
    if (l.size() > 70) semantic(" Long names must not have more than 70 characters.");
    longname.set(l);
    // A long name of blanks is replaced by a visible text; this covers "" as well, because rtrim
    // leaves nothing of either.
    if (mode == 'w' && vx::rtrim(l).empty()) longname.set(" % Blank long name %");
    complete = 1;
  }

  void run() {
    switch (static_cast<clause_state>(substate)) {
      case clause_state::keyword:
        return keyword();
      case clause_state::where:
        return where();
      case clause_state::file:
        return file();
      case clause_state::header:
        return header_word();
      case clause_state::header_text:
        return header_text();
      case clause_state::longname:
        return longname_word();
      case clause_state::longname_text:
        return longname_text();
    }
    // A sub-state outside 1 to 7 falls through the switch to here. parser_interr receives the
    // routine's name itself, so own_error keeps zpsloc from passing it up again.
    own_error = true;
    vx::parser_interr(errmes, "E-Unexpected substate", zpsloc_name);
  }
};

}  // namespace

void zpsloc(char mode, int32_t& substate, const vx::token& tok, int32_t hareq, int32_t& fileno, fstr header,
            fstr longname, int32_t& complete, int32_t& stop, int32_t& consumed, int32_t, int32_t numfl,
            const vx::TextArr& fllnam, const vx::TextArr& fltyp, const vx::TextArr& flfm,
            const vx::statement_context& ctx, fstr errmes) {
  complete = 0;
  stop = 1;
  consumed = 1;
  if (mode != 'r' && mode != 'w' && mode != 'S') {
    vx::parser_interr(errmes, "E-Unexpected type", zpsloc_name);
    return;
  }
  // The values follow the member order of clause. complete, stop and consumed have the same type,
  // so a swap would compile unnoticed.
  clause c{mode == 'S' ? 'w' : mode,
           mode == 'S',
           substate,
           tok,
           hareq,
           fileno,
           header,
           longname,
           complete,
           stop,
           consumed,
           numfl,
           fllnam,
           fltyp,
           flfm,
           ctx,
           errmes};
  c.run();
  if (!c.own_error) vx::passup(errmes, zpsloc_name);
}
