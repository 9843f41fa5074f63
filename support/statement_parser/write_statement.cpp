/*
 * Parses one WRITE or DISPLAY statement as a state machine: a loop reads a token, hands it to the
 * method of the current state and gets the next state back. The path runs through quantifiers and
 * bracketed qualifiers to the object and its arguments, for a WRITE through the file clause, and
 * then to the label and ";". On the way tokens are appended to the caller's records and the
 * results are filled in. A syntax error mostly ends the parse, while a semantic one is reported
 * and the parse goes on. The shared model tables must be filled beforehand.
 */
#include "statement_parser/write_statement.h"

#include <string>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "statement_parser/argument_list.h"
#include "statement_parser/file_clause.h"
#include "statement_parser/parse_pieces.h"
#include "statement_parser/transfer_statement.h"

using vx::fstr;

namespace {

// Name under which this routine appears in error traces.
constexpr std::string_view zpsrwd_name = "ZPSRWD";

// The states of the parser.
enum class rwd_state {
  // Ends the loop after success and failure alike; the results, the messages and ERRMES tell the
  // two apart.
  done = 0,
  object = 1,
  // Alternates with wr_after, once for each comma in the list, as in "(POSTSIM, SET)".
  wr_qualifier = 2,
  wr_after = 3,
  ds_qualifier = 4,
  ds_close = 5,
  // Entered again for each token of the clause; the place inside the clause is kept in substate.
  file_clause = 6,
  end = 7,
};

// Stands in the header field of a WRITE(ALLSETS), which names no header of its own. Later writes
// to the same file are checked against it.
constexpr std::string_view all_sets_header = "xXaS";

// The messages.
constexpr std::string_view msg_object = " Looking for a quantifier or a coefficient name.";
// In these texts %t and %s are filled from the text arguments handed over with the message, so
// their number and order must agree with the calls.
constexpr std::string_view msg_wr_qualifier = " Expecting a WRITE qualifier %t.";
constexpr std::string_view txt_wr_qualifiers = "SET/ALLSETS/BY_ELEMENTS/POSTSIM";
constexpr std::string_view msg_type_twice = " WRITE type [SET or ALLSETS or BY_ELEMENTS] has %s.";
constexpr std::string_view msg_postsim_twice = "Qualifier \"PostSim\" has already been specified.";
constexpr std::string_view msg_wr_close = " Expecting ')' to end WRITE qualifier SET.";
constexpr std::string_view msg_ds_qualifier = " Expecting the DISPLAY qualifier POSTSIM.";
constexpr std::string_view msg_ds_close = " Expecting '%s' to end a DISPLAY qualifier.";
constexpr std::string_view msg_set_unspecified = " The elements of this set have not been specified.";
constexpr std::string_view msg_set_postsim = " This set \"%t\" is a Postsim one, so is";
constexpr std::string_view msg_coef_postsim = " This coefficient \"%t\" is a Postsim one, so is";
constexpr std::string_view msg_write_postsim2 = "  only allowed in Postsim statements.";
constexpr std::string_view msg_unknown_set = " Unknown set.";
constexpr std::string_view msg_by_elements = " Only set mappings can be read/written BY_ELEMENTS.";
constexpr std::string_view msg_codomain = " Elements of codomain set \"%t\" are not known.";
constexpr std::string_view msg_codomain2 = "\\n  Hence cannot read/write values of mapping BY_ELEMENTS.";
constexpr std::string_view msg_integer = " Only simple writes are allowed from integer";
constexpr std::string_view msg_integer2 = "\\n    coefficients of dimension 3 or more.";
constexpr std::string_view msg_write_variable = " A variable must not occur here.";
constexpr std::string_view msg_write_unknown_coef = " Unknown coefficient.";
constexpr std::string_view msg_no_values = " Coefficient '%t' cannot be written %s in an \"extra\"";
constexpr std::string_view msg_no_values2 = "\\n  statement since no values have been assigned to it.";
constexpr std::string_view msg_not_in_memory2 = "\\n  statement since it is not in memory.";
constexpr std::string_view msg_some_values = "\\n %sOnly some values have been assigned %s";
constexpr std::string_view msg_some_values2 = "\\n '%t' which is being written or displayed in ";
constexpr std::string_view msg_some_values3 = "an \"extra\" statement.\\n";
// The "W-" prefix keeps this from counting as an error, so a statement with this text still
// succeeded.
constexpr std::string_view warning_errmes = "W-Only some values assigned to coefficient in \"extra\" write/display";
constexpr std::string_view msg_set_quantifiers = " No quantifiers are allowed when writing a set.";
constexpr std::string_view msg_too_many_args = " Cannot %t coefficients with more than 7 arguments.";
constexpr std::string_view msg_end_of_text = " End of file reached while still processing statement.";
constexpr std::string_view msg_all_sets_after = " Cannot WRITE(ALLSETS) to this file since is";
constexpr std::string_view msg_all_sets_after2 = "\\n  an earlier write to this same file.";
constexpr std::string_view msg_after_all_sets = " Cannot write again to this file since is an.";
constexpr std::string_view msg_after_all_sets2 = "\\n  an earlier WRITE(ALLSETS) to this file.";
constexpr std::string_view msg_gams_quantifiers = " No ALL quantifiers are allowed in WRITEs to a GAMS file.";
constexpr std::string_view msg_gams_postsim = " Writes to a GAMS file are not allowed in the Postsim %t.";
constexpr std::string_view msg_gams_elements = " Elements have not been specified for the set '%t' over";
constexpr std::string_view msg_gams_elements2 = "\\n  which one of the arguments of the coefficient '%t' %s.";
constexpr std::string_view msg_header_used = " Header '%s' has already been used on the WRITE file with";
constexpr std::string_view msg_header_used2 = "\\n  logical name '%s'.";
constexpr std::string_view msg_second_label = " More than one text of labelling information was given.";
constexpr std::string_view msg_second_label2 = "\\n  All but the first are ignored.";
constexpr std::string_view msg_end_all_sets = " Expected labelling information or '%s'.";
constexpr std::string_view msg_end_all_sets2 = "\\n (Neither header nor long name allowed here.)";
constexpr std::string_view msg_end_write = " Expected information, '%s' or 'LONGNAME'.";
constexpr std::string_view msg_end_display = " Expected information or '%s'.";

// One WRITE or DISPLAY statement.
struct write_parser {
  // The first nine members are set in this order by the braces in zpsrwd; the members from the
  // token on take their defaults. A new member without a default must keep that list in step.
  bool write;  // else a DISPLAY
  int32_t numfl;
  vx::rwd_results& r;
  int32_t dim;
  vx::TextArr& rec;
  int32_t& nrec;
  int32_t& numds;
  const vx::statement_context& ctx;
  fstr errmes;

  vx::token t{};
  bool reread = true;  // the next step reads a token of its own
  // 'c' a coefficient or variable, 's' one set, 'S' all sets. The flag variable tells the first
  // two apart.
  char object_kind = 'c';
  // 'c' after the qualifier BY_ELEMENTS, else 'i'.
  char value_form = 'i';
  int32_t object = 0;  // coefficient or variable, minus the set, -1 all sets
  // Kept when object is put to 0 after a semantic error, so the arguments can still be checked
  // against the right entry.
  int32_t found = 0;   // the number the name lookup found
  bool variable = false;
  // list_closed makes a second "(" before the name an error instead of another qualifier list.
  bool type_given = false, postsim_given = false, list_closed = false, labelled = false;
  char postsim = 'n';
  // Belongs to zpsloc between tokens and must be set to the keyword state before the file clause
  // is entered.
  int32_t substate = 0;
  int32_t fileno = 0;
  vx::ftext header{4}, longname{70};
  // Needed because the object is stored before its arguments are known, and may have to be
  // overwritten in place.
  int32_t ar_at = 0, ar_len = 0;  // where the ar token is and its records
  // Remembered until the end of the parse, since ERRMES can take the warning text only if no error
  // follows.
  bool warned = false;
  // Set where parser_interr has named this routine already, so zpsrwd doesn't add the name again.
  bool own_error = false;  // the trace starts here

  bool failed() const { return vx::isE(errmes); }
  std::string_view verb() const { return write ? " write" : " display"; }
  vx::token_sink sink() const { return vx::token_sink{rec, dim, vx::mmrec_name, nrec}; }

  // A syntax error at the token with its message; an error token has been
  // reported by the tokenizer already.  The statement ends.
  rwd_state wrong(std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ") {
    // Kind 'f' is the end of the text, which the caller must learn of besides the message.
    if (t.kind == 'f') r.eos = 1;
    if (t.kind != 'e') {
      zpsse2(zpsdec::st.rdlno, t.pos, ctx, errmes);
      if (failed()) return rwd_state::done;
    }
    vx::parser_line(f1, f2, t1, " ", 0, 0, errmes);
    return rwd_state::done;
  }
  void semantic(std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ", std::string_view t2 = " ",
                std::string_view t3 = " ") {
    // Does nothing once an internal error is set. Otherwise the message is printed at the current
    // token and control returns to the caller, so one statement can show several semantic errors.
    if (failed()) return;
    zpsme2(zpsdec::st.rdlno, t.pos, ctx, errmes);
    const int32_t unit = units1::st.infun;
    if (!failed()) vxtog(unit != 0 ? "b" : "t", unit, f1, f2, "\\x", t1, t2, t3, 0, 0, 0.0f, 0.0f, errmes);
  }
  // A token stored behind the last record, while every statement is good.
  void store(std::string_view tktp, int32_t value, std::string_view text = " ") {
    // Once an error has cleared allok, the parse goes on for its checks but this adds no more
    // records.
    if (failed() || !pflgl::st.allok) return;
    sink().put(tktp, value, text, errmes);
  }

  // Reads quantifiers until none is left, then the token behind them: "(" opens the qualifier
  // list, a name is handled at once. The state is entered again after the list, so quantifiers may
  // stand before it or behind it.
  rwd_state object_state() {
    for (;;) {
      int32_t iserr = 0, quantifier = 0;
      // Brackets the look-ahead together with zpsrrp, so that the tokens zpsiq looks at can be
      // read again by zpsgq or as the object.
      zpssrp();
      zpsiq(3, iserr, quantifier, ctx, errmes);
      if (failed()) return rwd_state::done;
      zpsrrp(errmes);
      if (failed()) return rwd_state::done;
      if (iserr) {
        vx::parser_line(msg_object, errmes);
        return rwd_state::done;
      }
      if (!quantifier) break;
      vx::ftext inname(vx::token_len), stname(vx::token_len);
      int32_t err = 0, eos = 0, inlen = 0, inno = 0, stlen = 0, stno = 0;
      zpsgq(write ? "wr" : "ds", eos, err, inname, inlen, inno, stname, stlen, stno, r.cond, r.act, sink(), ctx,
            errmes);
      if (failed()) return rwd_state::done;
      if (eos) r.eos = 1;
      if (err || eos) return rwd_state::done;
      // Counted for the whole statement, before and behind the qualifier list; object_step stores
      // one closing token for each.
      ++r.quantifiers;
    }
    vx::next_token(ctx, t, errmes);
    if (failed()) return rwd_state::done;
    if (t.is_op("(") && !list_closed) return write ? rwd_state::wr_qualifier : rwd_state::ds_qualifier;
    if (t.kind != 'n') return wrong(msg_object);
    // The name is the current token, so the step is called directly; going through the loop would
    // read the next token over it.
    return object_step();
  }

  rwd_state wr_qualifier() {
    if (t.is_word("SET") || t.is_word("ALLSETS") || t.is_word("BY_ELEMENTS")) {
      // A repeated type is reported and the first one stays: "(SET, ALLSETS)" goes on as a SET.
      if (type_given) {
        semantic(msg_type_twice, "\\x", "already been specified");
      } else if (t.is_word("SET")) {
        object_kind = 's';
      } else if (t.is_word("ALLSETS")) {
        object_kind = 'S';
      } else {
        value_form = 'c';
      }
      type_given = true;
    } else if (t.is_word("POSTSIM")) {
      if (postsim_given) semantic(msg_postsim_twice);
      // The member marks this statement in the results, while the shared flag is what the later
      // look-ups go by.
      postsim = zpsdec::st.currentpostsim = 'y';
      postsim_given = true;
    } else {
      return wrong(msg_wr_qualifier, "\\x", txt_wr_qualifiers);
    }
    return rwd_state::wr_after;
  }

  rwd_state wr_after() {
    if (t.is_op(",")) return rwd_state::wr_qualifier;
    if (!t.is_op(")")) return wrong(msg_wr_close);
    list_closed = true;
    // With ALLSETS there is no name to read, so the file clause follows at once. The other types
    // go back for quantifiers and the name.
    if (object_kind != 'S') return rwd_state::object;
    object = -1;
    store("ar", -1);
    substate = static_cast<int32_t>(clause_state::keyword);
    return rwd_state::file_clause;
  }

  // A DISPLAY takes the single qualifier POSTSIM and no comma list, so ")" must come next.
  rwd_state ds_qualifier() {
    if (!t.is_word("POSTSIM")) return wrong(msg_ds_qualifier);
    postsim = zpsdec::st.currentpostsim = 'y';
    return rwd_state::ds_close;
  }

  rwd_state ds_close() {
    if (!t.is_op(")")) return wrong(msg_ds_close, "\\x", ")");
    list_closed = true;
    return rwd_state::object;
  }

  // The object named by the current word.
  rwd_state object_step() {
    const kxinc1::state& c = kxinc1::st;
    const kxinc5::state& k = kxinc5::st;
    const int32_t q = r.quantifiers;
    char cv = ' ';
    if (object_kind == 's') {
      int32_t at = 0;
      gicfd(t.word(), static_cast<int32_t>(k.stnm.size()), k.stnm, 1, k.numst, found, at, errmes);
      if (failed()) return rwd_state::done;
      if (found) {
        // gicfd returns a flag in found and the place in at. From here on found must be the set's
        // number, as the later steps store it.
        found = at;
        // Negative to keep sets apart from coefficients: set 4 becomes -4, which also keeps it out
        // of value_checks.
        object = -at;
        if (vx::same(k.stelst(at), "u")) {
          semantic(msg_set_unspecified);
        } else if (zpsdec::st.currentpostsim == 'n' && vx::same(k.stpostsim(at), "y")) {
          semantic(msg_set_postsim, msg_write_postsim2, k.stnm(at));
          // An object of 0 marks one that must not be used, but the parse goes on to find further
          // errors.
          object = 0;
        }
      } else {
        object = 0;
        semantic(msg_unknown_set);
      }
    } else {
      char cspostsim = ' ';
      int32_t is = 0;
      // Coefficients are tried first, so a variable of the same name is reached only when no
      // coefficient has it.
      zpsmcv(t.word(), is, cv, found, c.numcs, c.csnam, c.numvc, c.vcnam, cspostsim, errmes);
      if (failed()) return rwd_state::done;
      if (cv == 'c') {
        if (zpsdec::st.currentpostsim == 'n' && cspostsim == 'y') {
          semantic(msg_coef_postsim, msg_write_postsim2, c.csnam(found));
          object = 0;
        } else {
          object = found;
          if (write) coefficient_checks(q);
        }
      } else if (cv == 'v') {
        // Variables are allowed in postsim statements, made so by the default or by the qualifier.
        if (zpsdec::st.dfpostsim != 'y' && postsim != 'y') {
          object = 0;
          semantic(msg_write_variable);
        } else {
          object = found;
          variable = true;
        }
      } else {
        object = 0;
        semantic(msg_write_unknown_coef);
      }
    }
    if (failed()) return rwd_state::done;
    // The two kinds of statement mark a variable differently: variable 3 is 3 in a WRITE, where
    // wr_kind says 'v', and -3 in a DISPLAY.
    if (write)
      r.wr_object = object;
    else
      r.ds_object = variable ? -object : object;
    // Coefficients alone have these value flags; sets are negative here and refused objects 0.
    if (object > 0 && !variable) value_checks();
    if (failed()) return rwd_state::done;
    // The object's tokens.
    if (write) {
      store("op", 0, object_kind == 's' ? "st" : variable ? "vv" : "rv");
      store("op", 0, value_form == 'c' ? "el" : "in");
    }
    // Under quantifiers the object is taken element by element. Without them it is stored as a
    // whole array for now, and arguments() replaces that record if arguments follow.
    if (q > 0) {
      store(variable ? "vv" : "rv", found);
    } else if (pflgl::st.allok) {
      ar_at = nrec + 1;
      store("ar", write || !variable ? object : -object);
      // With nrec at 10 before the call and 11 after it, ar_at is 11 and ar_len is 11 - 11 + 1 =
      // 1.
      ar_len = nrec - ar_at + 1;
    }
    if (failed()) return rwd_state::done;
    if (object_kind == 's') {
      if (q > 0) {
        // The parse goes on to the file clause.
        wrong(msg_set_quantifiers);
        if (failed()) return rwd_state::done;
      }
      r.wr_coverage = 'a';
    } else if (!arguments(cv == ' ' ? 0 : found, cv == 'v' ? 'v' : 'c')) {
      return rwd_state::done;
    }
    // Goes by found rather than object, so a coefficient refused for being postsim is checked too.
    // Seven arguments pass, eight are reported.
    if (zpsdec::st.vxok && (cv == 'c' || cv == 'v') && found > 0) {
      const int32_t nind = cv == 'v' ? c.vcnind(found) : c.csnind(found);
      if (nind > 7) semantic(msg_too_many_args, "\\x", verb());
    }
    if (failed()) return rwd_state::done;
    if (pflgl::st.allok && q > 0) {
      // run sets TPINSK to 0 for each statement, so by now it must equal the number of quantifiers
      // read; otherwise the closing tokens below would not match the ones opened.
      if (r.act.tpinsk != q) {
        own_error = true;
        vx::parser_interr(errmes, "E-Unexpected value of TPINSK", zpsrwd_name);
        return rwd_state::done;
      }
      // One closing token for each quantifier. In a WRITE they stand before the tokens of the file
      // and header.
      for (int32_t i = 1; i <= q; ++i) store("op", 0, "EALL");
      if (failed()) return rwd_state::done;
    }
    if (!write) return rwd_state::end;
    substate = static_cast<int32_t>(clause_state::keyword);
    return rwd_state::file_clause;
  }

  // What a coefficient to be written must be.
  void coefficient_checks(int32_t q) {
    const kxinc1::state& c = kxinc1::st;
    // BY_ELEMENTS needs a set mapping, with a domain and a codomain set, and the elements of the
    // codomain must be known. The first test also guards the look-up with csmpcd as an index.
    if (value_form == 'c') {
      if (c.csmpdm(found) < 1 || c.csmpcd(found) < 1) {
        semantic(msg_by_elements);
      } else if (vx::same(kxinc5::st.stelst(c.csmpcd(found)), "u")) {
        semantic(msg_codomain, msg_codomain2, kxinc5::st.stnm(c.csmpcd(found)));
      }
    }
    // Covers writes with quantifiers; arguments() makes the same test for those with arguments but
    // no quantifiers. A whole integer array of dimension 3, with neither, passes.
    if (vx::same(c.cstp(found), "i") && c.csnind(found) > 2 && q > 0) semantic(msg_integer, msg_integer2);
  }

  // The values of the coefficient.
  void value_checks() {
    const kxinc1::state& c = kxinc1::st;
    const std::string_view name = c.csnam(object);
    const char csas = c.csas(object).front();
    // 'n' means that no values are assigned, an error; 's' that some are, which gives a warning
    // and lets the statement go on.
    if (csas == 'n') {
      semantic(msg_no_values, msg_no_values2, name, "or displayed");
    } else if (csas == 's') {
      const int32_t unit = units1::st.infun;
      vxtog(unit != 0 ? "b" : "t", unit, msg_some_values, msg_some_values2, msg_some_values3, "%%WARNING.  ",
            "to coefficient", name, 0, 0, 0.0f, 0.0f, errmes);
      if (failed()) return;
      int32_t one = 1;
      vxwrn("in", one);
      warned = true;
    }
    // Left out for 'n', which has been reported above, so that one coefficient doesn't get two
    // messages.
    if (c.csow(object) != 0 && csas != 'n') semantic(msg_no_values, msg_not_in_memory2, name, "or displayed");
  }

  // The argument list of the object FOUND of kind LETTER; false when the
  // parse ended.
  bool arguments(int32_t number, char letter) {
    const int32_t q = r.quantifiers;
    vx::argument_list args;
    zpsga(write ? "wr" : "ds", number, letter, args, r.act, sink(), ctx, errmes);
    if (failed()) return false;
    if (args.eos) r.eos = 1;
    if (args.stop || args.eos) return false;
    // A bare name without quantifiers or arguments covers the whole object, whatever the argument
    // parser returned.
    const char coverage = q == 0 && args.count == 0 ? 'a' : args.coverage;
    (write ? r.wr_coverage : r.ds_coverage) = coverage;
    // Arguments did follow the name, so the whole-array record stored before them is overwritten
    // where it stands. Appending would put the object behind its own arguments.
    if (pflgl::st.allok && q == 0 && args.count >= 1) {
      const int32_t used = sink().put_at(ar_at, "rv", found, errmes);
      if (failed()) return false;
      // The new entry must take exactly the records of the old one, since the argument tokens lie
      // right behind it.
      if (used != ar_len) {
        vx::parser_line("NREC=%i, NSAVE=%i", "\\x", " ", " ", used, ar_len, errmes);
        own_error = true;
        if (!failed()) vx::parser_interr(errmes, "E-NREC mismatch", zpsrwd_name);
        return false;
      }
    }
    const kxinc1::state& c = kxinc1::st;
    if (letter == 'c' && number > 0 && vx::same(c.cstp(number), "i") && c.csnind(number) > 2 && q == 0 &&
        args.count >= 1)
      semantic(msg_integer, msg_integer2);
    return !failed();
  }

  rwd_state file_clause() {
    // The end of the text inside the clause is caught here, before the token reaches zpsloc.
    if (t.kind == 'f') return wrong(msg_end_of_text);
    const kxinc5::state& k = kxinc5::st;
    int32_t complete = 0, stop = 0, consumed = 0;
    const bool all_sets = object_kind == 'S';
    // Takes one token and moves substate on. The file number, header and long name build up over
    // several calls, so they are members and not locals.
    zpsloc(all_sets ? 'S' : 'w', substate, t, all_sets ? 1 : 0, fileno, header, longname, complete, stop, consumed,
           k.mmnfl, numfl, k.fllnam, k.fltyp, k.flfm, ctx, errmes);
    if (failed() || stop) return rwd_state::done;
    if (!complete) return rwd_state::file_clause;
    // The token that ends the clause may not belong to it, such as the ";" behind the header. It
    // is then kept for the state end instead of being read past.
    reread = consumed != 0;
    clause_complete(all_sets);
    return failed() ? rwd_state::done : rwd_state::end;
  }

  // The checks and tokens of a complete file clause.
  void clause_complete(bool all_sets) {
    const kxinc5::state& k = kxinc5::st;
    const kxinc1::state& c = kxinc1::st;
    if (all_sets) header = all_sets_header;
    r.wr_file = fileno;
    r.wr_header = header.view();
    r.wr_longname = longname.view();
    const bool ha = fileno > 0 && vx::same(k.flfm(fileno), "h");
    if (pflgl::st.allok && ha) {
      // An ALLSETS write must be the sole write to its file, so it is refused after any earlier
      // one, and any write is refused after it. The loop has no break, so each earlier write that
      // conflicts gives its own message.
      for (int32_t w = 1; w <= k.numwr; ++w) {
        if (k.wrfln(w) != fileno) continue;
        if (all_sets)
          semantic(msg_all_sets_after, msg_all_sets_after2);
        else if (vx::same(k.wrhd(w), all_sets_header))
          semantic(msg_after_all_sets, msg_after_all_sets2);
      }
    }
    if (fileno > 0 && vx::same(k.flfm(fileno), "g")) {
      if (r.quantifiers > 0) semantic(msg_gams_quantifiers);
      if (zpsdec::st.dfpostsim == 'y') semantic(msg_gams_postsim, "\\x", "of a ZEP file");
      // A variable has object_kind 'c' as well, and its number must not be used in the coefficient
      // tables.
      if (object_kind == 'c' && r.wr_object > 0 && !variable) {
        for (int32_t a = 1; a <= c.csnind(r.wr_object); ++a) {
          // The sets of a coefficient's arguments lie side by side: with csstnp 5 and two
          // arguments, entries 5 and 6 are read.
          const int32_t set = c.csstn(c.csstnp(r.wr_object) + a - 1);
          // Tests the number first, as one below 1 has no entry in the set tables.
          if (set >= 1 && vx::same(k.stelst(set), "u"))
            semantic(msg_gams_elements, msg_gams_elements2, k.stnm(set), c.csnam(r.wr_object), "range");
        }
      }
    }
    if (failed()) return;
    if (pflgl::st.allok && ha) {
      const header_uses uses{k.numtr, k.trhd,  k.trfln1, k.trfln2, k.numwr, k.wrfln,
                             k.wrhd,  c.numrd, c.rdfln,  c.rdhd,   k.fllnam};
      int32_t clash = 0;
      // This statement is not yet in numwr, which grows at its ";", so it can't clash with itself.
      zpswtr(fileno, header, 'w', uses, t.pos, clash, ctx, errmes);
      if (failed()) return;
      for (int32_t w = 1; w <= k.numwr; ++w) {
        // Headers are compared without their trailing blanks, so a padded table entry matches a
        // shorter name.
        if (k.wrfln(w) != fileno || !iccheq(vx::rtrim(k.wrhd(w)), vx::rtrim(header.view()))) continue;
        if (failed()) return;
        semantic(msg_header_used, msg_header_used2, header, k.fllnam(fileno));
        // One message is enough, however many earlier writes used the header.
        break;
      }
    }
    if (failed() || !pflgl::st.allok) return;
    // The file number comes first, then the header, and the latter for Header Array files alone.
    store("ln", fileno);
    if (ha) store("hd", 0, vx::rtrim(header.view()));
  }

  rwd_state end() {
    if (t.kind == 'i') {
      // The first label is kept and a further one reported. The state stays the same, so the
      // statement can still end properly at its ";".
      if (labelled) {
        wrong(msg_second_label, msg_second_label2);
        return failed() ? rwd_state::done : rwd_state::end;
      }
      labelled = true;
      (write ? r.wr_label : r.ds_label) = t.word();
      return rwd_state::end;
    }
    if (t.is_op(";")) {
      complete();
      return rwd_state::done;
    }
    // The message names what is still allowed here, which differs between a DISPLAY, an ALLSETS
    // write and the other writes.
    if (!write) return wrong(msg_end_display, "\\x", ";");
    if (object_kind == 'S') return wrong(msg_end_all_sets, msg_end_all_sets2, ";");
    return wrong(msg_end_write, "\\x", ";");
  }

  // The statement's ";".
  void complete() {
    kxinc5::state& k = kxinc5::st;
    if (write) {
      if (fileno > 0 && vx::same(k.flfm(fileno), "h")) {
        const std::string_view l = vx::rtrim(longname.view());
        // A missing long name is stored as one blank, so the record is there for each write to a
        // Header Array file.
        store("lg", 0, l.empty() ? " " : l);
        if (failed()) return;
      }
      r.wr_kind = variable ? 'v' : object_kind;
      // Counted here and not earlier, so a statement that breaks off before its ";" gets no
      // number.
      r.statement = ++k.numwr;
    } else {
      r.statement = ++numds;
    }
    if (postsim == 'y') r.postsim = 'y';
    if (!pflgl::st.allok) return;
    store("op", 0, write ? "EWRIT" : "EDISP");
    // With first, set in run, this bounds the statement's records from the opening token to the
    // closing one. It is left unset when an error has stopped the storing.
    r.last = nrec;
  }

  rwd_state step(rwd_state at) {
    // An error token, reported by the tokenizer already, ends the parse
    // without a further line (the object state reads its own tokens).
    if (at != rwd_state::object && t.kind == 'e') return rwd_state::done;
    switch (at) {
      case rwd_state::object:
        return object_state();
      case rwd_state::wr_qualifier:
        return wr_qualifier();
      case rwd_state::wr_after:
        return wr_after();
      case rwd_state::ds_qualifier:
        return ds_qualifier();
      case rwd_state::ds_close:
        return ds_close();
      case rwd_state::file_clause:
        return file_clause();
      case rwd_state::end:
        return end();
      default:
        // Reached only through a state without a method. The loop in run stops at done before
        // calling this, so it would be a fault in the program, not in the statement.
        own_error = true;
        vx::parser_interr(errmes, "E-Unexpected state", zpsrwd_name);
        return rwd_state::done;
    }
  }

  void run() {
    // Both flags go back to the default, so a POSTSIM qualifier of the statement before has no
    // effect on this one.
    postsim = zpsdec::st.currentpostsim = zpsdec::st.dfpostsim;
    r.act.tpinsk = 0;
    if (pflgl::st.allok) {
      // Taken before the opening token is stored, so it is that token's own record.
      r.first = nrec + 1;
      store("op", 0, write ? "BWRIT" : "BDISP");
    }
    rwd_state at = rwd_state::object;
    while (at != rwd_state::done && !failed()) {
      // The object state reads its own tokens (after its look-ahead).
      if (at != rwd_state::object && reread) {
        vx::next_token(ctx, t, errmes);
        if (failed()) return;
      }
      // Put back before the step, not after it, because file_clause may clear it to hand its token
      // on to the next state.
      reread = true;
      at = step(at);
    }
  }
};

}  // namespace

void zpsrwd(std::string_view kind, int32_t numfl, vx::rwd_results& r, int32_t dim, vx::TextArr& rec, int32_t& nrec,
            int32_t& numds, const vx::statement_context& ctx, fstr errmes) {
  // The results are blank from the start, so nothing of an earlier statement is left in them when
  // this one fails.
  r = vx::rwd_results{};
  if (kind != "wr" && kind != "ds") {
    vx::parser_interr(errmes, "E-Unexpected type", zpsrwd_name);
    return;
  }
  write_parser p{kind == "wr", numfl, r, dim, rec, nrec, numds, ctx, errmes};
  p.run();
  // Adds this routine to the trace of an error raised further down and returns. An error raised
  // here skips this, having named the routine already.
  if (!p.own_error && vx::passup(errmes, zpsrwd_name)) return;
  // An error text has precedence, so the warning is set only when the parse ended without one.
  if (p.warned && !vx::isE(errmes)) errmes.set(warning_errmes);
}
