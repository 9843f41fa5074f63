/*
 * Parses one TRANSFER statement as a state machine over its tokens and checks it against the
 * earlier READ, WRITE and TRANSFER statements. The entry is built in place behind the last counted
 * one, and the count grows only at the end, when the statement has no error. A syntax error ends
 * the parse at once, while a semantic error is reported and the parse goes on, so that one run can
 * show several. Program errors travel separately in errmes and stop everything. The clash check
 * can also be called by itself, and a name lookup over two tables closes the code.
 */
#include "statement_parser/transfer_statement.h"

#include <string>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "statement_parser/parse_pieces.h"
#include "statement_parser/postsim.h"

using vx::fstr;

namespace {

constexpr std::string_view zpstr_name = "ZPSTR";

// The states of the TRANSFER parser.
enum class tr_state {
  done = 0,
  header = 1,
  from = 2,
  from_file = 3,
  source = 4,
  to = 5,
  to_what = 6,
  target = 7,
  qualifier = 8,
  close = 9,
  updated_file = 11,
  end = 20,
};

// The demanded words and the state after each.
struct transfer_word_step {
  tr_state at;
  std::string_view word;
  tr_state next;
};
// step looks here before its switch, so a state listed here needs no method of its own. The words
// FILE after TO and IFHEADEREXISTS are demanded elsewhere, because more than a change of state
// hangs on them.
constexpr transfer_word_step transfer_word_steps[] = {
    {tr_state::from, "FROM", tr_state::from_file},
    {tr_state::from_file, "FILE", tr_state::source},
    {tr_state::to, "TO", tr_state::to_what},
    {tr_state::updated_file, "FILE", tr_state::end},
};

// Longest header accepted: "ABCD" passes, "ABCDE" is reported.
constexpr int32_t header_len = 4;

// The messages.
constexpr std::string_view msg_header_long = " Headers are limited to %i characters.";
constexpr std::string_view msg_header_blank = " Headers must contain an nonblank character.";
constexpr std::string_view msg_after_qualifier = " Expecting header after qualifier (IFHEADEREXISTS).";
constexpr std::string_view msg_header = " Expecting header.";
constexpr std::string_view msg_header_or = " Expecting header or \"UNREAD\" or \"UNWRITTEN\" or %t.";
constexpr std::string_view txt_qualifier = "\"(IFHEADEREXISTS)\"";
constexpr std::string_view msg_not_ha = " Transfer statements only apply to Header Array files.";
constexpr std::string_view msg_not_ha2 = "\\n  Logical file \"%t\" is not a Header Array file.";
constexpr std::string_view msg_file_kind = " %s file required here.";
constexpr std::string_view msg_unknown = " Unknown logical file.";
constexpr std::string_view msg_source = " Expecting logical name of file original data is on.";
constexpr std::string_view msg_target = " Expecting logical name of file data is to be %s.";
constexpr std::string_view msg_unwritten_updated = " \"Transfer Unwritten from File xx to Updated File\" %s.";
constexpr std::string_view msg_unwritten_updated2 = "\\n  Use \"Transfer Unread (etc)\" instead.";
constexpr std::string_view msg_transfer_qualifier = " Expecting qualifier \"IFHEADEREXISTS\".";
constexpr std::string_view msg_transfer_close = " Expecting ')'.";
constexpr std::string_view msg_transfer_expecting = " Expecting '%s'.";

// One TRANSFER statement.
struct transfer_parser {
  // The members are references to the caller's tables and counts, so what the parser stores is
  // there at once, even for a statement that is then refused.
  int32_t& eos;
  int32_t& numtr;
  vx::TextArr& trhd;
  vx::Arr1<int32_t>&trfln1, &trfln2;
  vx::TextArr& trifheaderexists;
  int32_t numfl;
  const vx::TextArr &fllnam, &fltyp, &flfm;
  const header_uses& uses;
  int32_t& newtr;
  const vx::statement_context& ctx;
  fstr errmes;

  int32_t n = 0;  // the new entry
  // updated picks the kind of clash check made in end. qualified forbids a second qualifier and
  // makes a quoted header compulsory.
  bool updated = false, qualified = false;
  vx::token t{};
  // Set when step raises the internal error itself under the name ZPSTR, so that zpstr does not
  // pass the error up under the same name again.
  bool own_error = false;  // the trace starts here

  // True for a program error in errmes. Mistakes in the statement do not show here; they are seen
  // through zpsdec::st.vxok.
  bool failed() const { return vx::isE(errmes); }
  int32_t unit() const { return units1::st.infun; }

  // A syntax error at the token with its message; an error token has been
  // reported by the tokenizer already.  The statement ends.
  tr_state wrong(std::string_view f1, std::string_view t1 = " ") {
    if (t.kind != 'e') {
      zpsse2(zpsdec::st.rdlno, t.pos, ctx, errmes);
      if (failed()) return tr_state::done;
    }
    vx::parser_line(f1, "\\x", t1, " ", 0, 0, errmes);
    return tr_state::done;
  }
  void semantic(std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ", int32_t i1 = 0) {
    // An error already in errmes is kept and not buried under a further message.
    if (failed()) return;
    zpsme2(zpsdec::st.rdlno, t.pos, ctx, errmes);
    if (!failed()) vx::parser_line(f1, f2, t1, " ", i1, 0, errmes);
  }

  // zpsxw compares the token with the demanded word and sets stop when the parse cannot go on.
  tr_state word(const transfer_word_step& w) {
    int32_t stop = 0;
    zpsxw(t.word(), t.kind, zpsdec::st.rdlno, t.pos, w.word, unit(), stop, ctx, errmes);
    return stop ? tr_state::done : w.next;
  }

  // Accepts a quoted header, UNREAD, UNWRITTEN or the opening of the qualifier. It is entered a
  // second time after the qualifier's ")", and then the qualifier is no longer open to choice.
  tr_state header() {
    if (t.kind == 'q') {
      const std::string_view h = t.word();
      // The size counts trailing blanks too, while the blank test removes them. Both faults are
      // semantic, so the header is stored and the parse goes on.
      if (static_cast<int32_t>(h.size()) > header_len)
        semantic(msg_header_long, "\\x", " ", header_len);
      else if (vx::rtrim(h).empty())
        semantic(msg_header_blank);
      trhd(n).set(h);
      return tr_state::from;
    }
    // After the qualifier UNREAD and UNWRITTEN are refused here, but they are still stepped over
    // below, so the rest of the statement gets checked.
    if (qualified && t.kind != 'e') semantic(msg_after_qualifier);
    if (failed()) return tr_state::done;
    if (t.is_word("UNREAD")) {
      // The mark stands in the header field in place of a real header; the clash check tells the
      // two apart by exact comparison.
      trhd(n).set(all_unread);
      return tr_state::from;
    }
    if (t.is_word("UNWRITTEN")) {
      trhd(n).set(all_unwritten);
      return tr_state::from;
    }
    if (t.is_op("(") && !qualified) return tr_state::qualifier;
    return qualified ? wrong(msg_header) : wrong(msg_header_or, txt_qualifier);
  }

  // A logical file of kind KIND ("old" or "new"; NAMED in the message):
  // its number, or 0 when it is unknown.
  int32_t logical_file(std::string_view kind, std::string_view named) {
    int32_t found = 0, at = 0;
    // Searches the first numfl names; found says whether there was a hit and at gives its number.
    gicfd(t.word(), static_cast<int32_t>(fllnam.size()), fllnam, 1, numfl, found, at, errmes);
    if (failed()) return 0;
    if (!found) {
      semantic(msg_unknown);
      return 0;
    }
    // The two checks are independent, so one file can draw both messages. The number is returned
    // all the same, which lets the rest of the statement be parsed.
    if (!vx::same(flfm(at), "h")) semantic(msg_not_ha, msg_not_ha2, fllnam(at));
    if (!vx::same(fltyp(at), kind)) semantic(msg_file_kind, "\\x", named);
    return at;
  }

  tr_state source() {
    if (t.kind != 'n') return wrong(msg_source);
    trfln1(n) = logical_file("old", "Old");
    return tr_state::to;
  }

  tr_state to_what() {
    if (t.is_word("UPDATED")) {
      // An updated file is stored as the negative of its own number: updating file 3 gives trfln1
      // = 3 and trfln2 = -3. The clash check relies on this to tell an update from a transfer to a
      // new file.
      trfln2(n) = -trfln1(n);
      updated = true;
      if (vx::same(trhd(n), all_unwritten)) semantic(msg_unwritten_updated, msg_unwritten_updated2, "is not allowed");
      return tr_state::updated_file;
    }
    // Without UPDATED the word FILE must stand here, followed by the name of the new file.
    return word({tr_state::to_what, "FILE", tr_state::target});
  }

  tr_state target() {
    if (t.kind != 'n') return wrong(msg_target, "transferred to");
    trfln2(n) = logical_file("new", "New");
    return tr_state::end;
  }

  tr_state qualifier() {
    if (t.kind != 'n') return wrong(msg_transfer_qualifier);
    const tr_state next = word({tr_state::qualifier, "IFHEADEREXISTS", tr_state::close});
    // Reached only when the word matched; otherwise the entry keeps the "n" that run gave it.
    if (next == tr_state::close) {
      trifheaderexists(n).set("y");
      qualified = true;
    }
    return next;
  }

  // Goes back to header, where qualified now demands the quoted header.
  tr_state close() { return t.is_op(")") ? tr_state::header : wrong(msg_transfer_close); }

  tr_state end() {
    if (!t.is_op(";")) return wrong(msg_transfer_expecting, ";");
    // A statement with an earlier error is dropped without a clash check. An unknown file leaves
    // the number 0, which zpswtr would take for an internal error.
    if (!zpsdec::st.vxok) return tr_state::done;
    int32_t clash = 0;
    // For an update the positive source number is passed, and zpswtr itself looks for its negative
    // among the earlier transfers.
    if (updated)
      zpswtr(trfln1(n), trhd(n), 'u', uses, t.pos, clash, ctx, errmes);
    else
      zpswtr(trfln2(n), trhd(n), 'w', uses, t.pos, clash, ctx, errmes);
    // The count must grow after the check, because new_file finds the current entry at u.numtr +
    // 1. A clash has been reported as a semantic error by then, so vxok decides here and clash is
    // not needed.
    if (!failed() && zpsdec::st.vxok) newtr = ++numtr;
    return tr_state::done;
  }

  tr_state step(tr_state at) {
    for (const transfer_word_step& w : transfer_word_steps)
      if (w.at == at) return word(w);
    switch (at) {
      case tr_state::header:
        return header();
      case tr_state::source:
        return source();
      case tr_state::to_what:
        return to_what();
      case tr_state::target:
        return target();
      case tr_state::qualifier:
        return qualifier();
      case tr_state::close:
        return close();
      case tr_state::end:
        return end();
      default:
        // Reached for a state that has neither a row in the table nor a case above, for instance
        // one newly added to tr_state.
        own_error = true;
        vx::parser_interr(errmes, "E-Unexpected state", zpstr_name);
        return tr_state::done;
    }
  }

  // Reads one token per state until done or a program error. For transfer "ABCD" from file a to
  // updated file ; the states are header, from, from_file, source, to, to_what, updated_file and
  // end.
  void run() {
    n = numtr + 1;
    // The place may still hold parts of an earlier statement that was refused, since those are
    // stored but not counted.
    trhd(n).fill();
    trfln1(n) = 0;
    trfln2(n) = 0;
    trifheaderexists(n).set("n");
    tr_state at = tr_state::header;
    while (at != tr_state::done && !failed()) {
      vx::next_token(ctx, t, errmes);
      if (failed()) return;
      // The end token still goes to the state, which then reports what it was expecting.
      if (t.kind == 'f') eos = 1;
      at = step(at);
    }
  }
};

// One check of zpswtr.
struct clash_check {
  int32_t f;
  std::string_view h;
  const header_uses& u;
  int32_t pos;
  int32_t& clash;
  const vx::statement_context& ctx;
  fstr errmes;

  static constexpr std::string_view name = "ZPSWTR";

  bool failed() const { return vx::isE(errmes); }
  static bool is_all(std::string_view h) { return h == all_unread || h == all_unwritten; }
  // Real headers are compared ignoring case, the marks of all unread and all
  // unwritten exactly.
  static bool same_header(std::string_view a, std::string_view b) {
    return is_all(a) || is_all(b) ? a == b : iccheq(a, b);
  }
  std::string_view file_name(int32_t file) const { return u.fllnam(file); }

  void report(std::string_view f1, std::string_view f2 = "\\x", std::string_view f3 = "\\x", std::string_view t1 = " ",
              std::string_view t2 = " ", std::string_view t3 = " ") {
    // Set before the message is written, so the caller learns of the clash even if the writing
    // fails.
    clash = 1;
    zpsme2(zpsdec::st.rdlno, pos, ctx, errmes);
    if (failed()) return;
    const int32_t unit = units1::st.infun;
    vxtog(unit != 0 ? "b" : "t", unit, f1, f2, f3, t1, t2, t3, 0, 0, 0.0f, 0.0f, errmes);
  }

  // The first earlier transfer (1 .. NUMTR) that fits.
  template <class fits>
  int32_t transfer(fits f) const {
    // The bound leaves out entry numtr + 1, the statement being checked, which would otherwise
    // match itself.
    for (int32_t i = 1; i <= u.numtr; ++i)
      if (f(i)) return i;
    return 0;
  }

  // Checks an update of file f. Earlier updates of the same file are recognised by trfln2 equal to
  // -f, so for file 2 the search is for -2.
  void updated() {
    if (h == all_unread) {
      if (transfer([&](int32_t i) { return u.trhd(i) == all_unread && u.trfln1(i) == f && u.trfln2(i) == -f; }))
        report(" A previous TRANSFER statement already does this.");
      return;
    }
    // to_what has already refused this form for an updated file.
    if (h == all_unwritten) return;
    // As the message says, reading a header from an updated file implies writing it there, so a
    // transfer of the same header would write it twice.
    for (int32_t r = 1; r <= u.numrd; ++r)
      if (u.rdfln(r) == f && same_header(u.rdhd(r), h)) {
        report(" A previous READ statement means is a write to the", "\\n  same header \"%s\" on updated file '%t'.",
               "\\x", h, file_name(f));
        // One matching READ is enough; further ones would repeat the message.
        break;
      }
    if (failed()) return;
    if (transfer([&](int32_t i) { return u.trfln2(i) == -f && same_header(u.trhd(i), h); }))
      report(" A previous TRANSFER statement writes to the", "\\n  same header \"%s\" on updated file '%t'.", "\\x", h,
             file_name(f));
  }

  // Checks a write to the new file f. Marks are compared with earlier marks between the same two
  // files, and a real header with earlier writes and transfers of that header to f.
  void new_file() {
    if (is_all(h)) {
      // The source is not among the arguments, so it is taken from the entry under construction. A
      // call with a mark as header therefore needs trfln1 filled at numtr + 1.
      const int32_t source = u.trfln1(u.numtr + 1);
      const int32_t i =
          transfer([&](int32_t j) { return is_all(u.trhd(j)) && u.trfln1(j) == source && u.trfln2(j) == f; });
      if (i == 0) return;
      // The same mark again is a plain repetition. The other mark falls through to the longer
      // message, because unread and unwritten together can copy a header twice.
      if (u.trhd(i) == h) return report(" A previous TRANSFER statement already does this.");
      const bool unread = h == all_unread;
      report(unread ? " This transfers all unread from file \"%t\" to file \"%t\"."
                    : " This transfers all unwritten from file \"%t\" to file \"%t\".",
             unread ? "\\n A previous TRANSFER statement transfers all unwritten"
                    : "\\n A previous TRANSFER statement transfers all unread",
             "\\n  between the same files. \\n Together these will %s.", file_name(source), file_name(f),
             "produce duplicate headers on the new file");
      return;
    }
    for (int32_t w = 1; w <= u.numwr; ++w)
      if (u.wrfln(w) == f && same_header(u.wrhd(w), h)) {
        report(" A previous WRITE statement writes to the", "\\n  same header \"%s\" on this file '%t'.", "\\x", h,
               file_name(f));
        break;
      }
    if (failed()) return;
    // Updates are stored with a negative trfln2, so they cannot match the positive f. This search
    // also follows a reported WRITE clash, so both messages can appear.
    if (transfer([&](int32_t i) { return u.trfln2(i) == f && same_header(u.trhd(i), h); }))
      report(" A previous TRANSFER statement writes to the", "\\n  same header \"%s\" on this file '%t'.", "\\x", h,
             file_name(f));
  }
};

}  // namespace

void zpstr(int32_t& eos, int32_t mmntr, int32_t& numtr, vx::TextArr& trhd, vx::Arr1<int32_t>& trfln1,
           vx::Arr1<int32_t>& trfln2, vx::TextArr& trifheaderexists, int32_t numfl, const vx::TextArr& fllnam,
           const vx::TextArr& fltyp, const vx::TextArr& flfm, int32_t numwr, const vx::Arr1<int32_t>& wrfln,
           const vx::TextArr& wrhd, int32_t numrd, const vx::Arr1<int32_t>& rdfln, const vx::TextArr& rdhd,
           int32_t& newtr, const vx::statement_context& ctx, fstr errmes) {
  eos = 0;
  newtr = 0;
  // Must come before the parser is run, since run writes to entry numtr + 1 straight away.
  incpar(numtr + 1, mmntr, "MMNTR", errmes);
  if (vx::passup(errmes, zpstr_name)) return;
  const header_uses uses{numtr, trhd, trfln1, trfln2, numwr, wrfln, wrhd, numrd, rdfln, rdhd, fllnam};
  transfer_parser p{eos,  numtr, trhd,  trfln1, trfln2, trifheaderexists, numfl, fllnam, fltyp,
                    flfm, uses,  newtr, ctx,    errmes};
  p.run();
  if (!p.own_error) vx::passup(errmes, zpstr_name);
}

// The READ tables come from kxinc1 and the others from kxinc5; numfl is left to the caller.
void zpstr_model(int32_t& eos, int32_t numfl, int32_t& newtr, const vx::statement_context& ctx, fstr errmes) {
  kxinc5::state& k = kxinc5::st;
  const kxinc1::state& c = kxinc1::st;
  zpstr(eos, k.mmntr, k.numtr, k.trhd, k.trfln1, k.trfln2, k.trifheaderexists, numfl, k.fllnam, k.fltyp, k.flfm,
        k.numwr, k.wrfln, k.wrhd, c.numrd, c.rdfln, c.rdhd, newtr, ctx, errmes);
}

// Mode 'w' checks a new file and 'u' an updated one. The file number is positive in both modes;
// the negative form belongs to the stored entries only.
void zpswtr(int32_t fileno, std::string_view header, char mode, const header_uses& uses, int32_t pos, int32_t& clash,
            const vx::statement_context& ctx, fstr errmes) {
  constexpr std::string_view name = clash_check::name;
  clash = 0;
  // These are mistakes of the calling code and not of the statement, so they go to errmes as
  // internal errors and leave clash at 0.
  if (fileno < 1 || vx::rtrim(header).empty()) {
    vx::parser_interr(errmes, "E-Unexpected WRFLNO/WRHEAD", name);
    return;
  }
  if (mode != 'w' && mode != 'u') {
    vx::parser_interr(errmes, "E-Unexpected WRFLTP", name);
    return;
  }
  clash_check c{fileno, header, uses, pos, clash, ctx, errmes};
  if (mode == 'u')
    c.updated();
  else
    c.new_file();
  vx::passup(errmes, name);
}

// Looks for the name in csnam and then in vcnam, so a name present in both is taken as kind 'c'.
// When neither has it, found and number are 0 and kind is blank.
void zpsmcv(std::string_view name, int32_t& found, char& kind, int32_t& number, int32_t numcs, const vx::TextArr& csnam,
            int32_t numvc, const vx::TextArr& vcnam, char& postsim, fstr errmes) {
  constexpr std::string_view me_cv = "ZPSMCV";
  postsim = ' ';
  kind = ' ';
  number = 0;
  found = 0;
  gicfd(name, static_cast<int32_t>(csnam.size()), csnam, 1, numcs, found, number, errmes);
  if (vx::passup(errmes, me_cv)) return;
  if (found) {
    kind = 'c';
    // postsim is looked up for kind 'c' alone; for kind 'v' it stays blank.
    zpscsp(number, kxinc1::st.cspostsim, postsim, errmes);
    vx::passup(errmes, me_cv);
    return;
  }
  gicfd(name, static_cast<int32_t>(vcnam.size()), vcnam, 1, numvc, found, number, errmes);
  if (vx::passup(errmes, me_cv)) return;
  if (found) {
    kind = 'v';
  } else {
    // Drops whatever the failed search left in number, so that it is 0 whenever nothing was found.
    number = 0;
  }
}
