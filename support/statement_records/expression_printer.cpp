/*
 * Prints a statement held as token records as readable lines of up to 75 columns, on the terminal,
 * in the information file or in a given file. zpcndm2 checks caller and mode, then has zpnxt3 read
 * one token at a time with its arguments into printer_tokens. print_token turns it into text
 * through operator_text or value_text, and printer::add gathers the fragments into a line that
 * emit writes out. The mode stack MOSK in zpstack links the start of a condition to the text that
 * ends it. Errors travel in ERRMES, with false returned up the chain to stop the print.
 */
#include "statement_records/expression_printer.h"

#include <algorithm>
#include <array>
#include <string>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/unit_files.h"
#include "statement_records/aritherror.h"
#include "statement_records/token_records.h"
#include "statement_records/units1.h"
#include "statement_records/zpstack.h"

// The sizes are copied and the tables are referred to by pointer, so the result describes the
// model at the time of the call and must not be used after a table's storage is gone. The values
// are matched to the members of expression_names by position alone.
expression_names model_names() {
  const auto& c = kxinc1::st;
  const auto& s = kxinc5::st;
  const auto& e = kxinc3::st;
  return {c.mmncs, c.numcs,   &c.csnam, &c.csnind, c.mmnvc, c.numvc, &c.vcnam, &c.vcnind, s.mmnst, s.numst,
          &s.stnm, &s.stelst, &s.ssz,   &s.elad,   e.mmel,  &e.stel, s.mmnin,  s.numin,   &s.innam};
}

namespace {

constexpr std::string_view zpcndm2_name = "ZPCNDM2";
constexpr int32_t width = 75;     // columns of a line
constexpr int32_t wide_arg = 37;  // an argument longer than this starts a new line
// Sizes of the arrays the token reader fills for one value: its arguments, and the mappings of all
// its arguments together.
constexpr int32_t printer_max_args = 7;
constexpr int32_t printer_max_maps = 100;

// Token fields are padded with blanks; the padding of TEXT is dropped before comparing, so WORD
// must be given without trailing blanks.
bool printer_is(std::string_view text, std::string_view word) { return vx::rtrim(text) == word; }

// A table entry by a number taken from a token, checked against the
// table's capacity and extent first.
int64_t extent(const vx::TextArr* a) { return a ? a->size() : 0; }
// A missing table counts as empty, so the range checks refuse any number before the pointer is
// followed.
int64_t extent(const vx::Arr1<int32_t>* a) { return a ? a->size() : 0; }

// A number as two digits with a leading zero, "**" beyond 99.
std::string two_digits(int32_t n) {
  // For example 7 gives "07", 42 gives "42", and 100 or a negative number gives "**".
  if (n < 0 || n > 99) return "**";
  return (n < 10 ? "0" : "") + vx::itoa(n);
}
// An offset as its sign and digits, nothing for 0.
std::string offset_text(int32_t n) {
  // For example 2 gives "+2" and -1 gives "-1", where the sign comes from the number itself.
  if (n == 0) return "";
  return (n > 0 ? "+" : "") + vx::itoa(n);
}

// The state of one print: where it goes, the line being filled and the bracket level. It refers to
// the names and ERRMES of the caller and must not outlive them.
struct printer {
  bool zepla;
  std::string mode;
  int32_t fileunit;
  const expression_names& nm;
  vx::fstr errmes;
  std::string text = "     ";  // columns 1 to NUMADD - 1
  // The kind of the next opening bracket: 1 for {, 2 for [, 3 for (. It carries on across line
  // breaks, as an expression may span lines.
  int32_t bracket = 1;

  // The column the next fragment starts in; 6 on a new line, after the five blanks.
  int32_t numadd() const { return static_cast<int32_t>(text.size()) + 1; }

  // Writes the line out and starts a new one.
  bool emit(bool last) {
    if (mode == "TER" || mode == "BOT") {
      vxtog("t", 0, " %s\\n", "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
      if (vx::passup(errmes, zpcndm2_name)) return false;
    }
    // Without an information file, mode INF writes nothing here and still succeeds.
    if ((mode == "INF" || mode == "BOT") && units1::st.infun > 0) {
      // Five more blanks go before the line, so its text starts in column 11, and an empty record
      // follows each line.
      for (const std::string& record : {"     " + text, std::string()}) {
        const int32_t status = vxfiles::write_line(units1::st.infun, record);
        if (status != 0) {
          vxwerr(units1::st.infun, status, errmes);
          vx::passup(errmes, zpcndm2_name);
          return false;
        }
      }
    }
    if (mode == "FIL") {
      // The last line of a FIL print is left without a line end.
      vxtog("f", fileunit, last ? "%t" : "%t\\n", "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
      if (vx::passup(errmes, zpcndm2_name)) return false;
    }
    text = "     ";
    return true;
  }

  // Adds a fragment (of at most 75 characters) to the line; the line is
  // written out first when the fragment does not fit, or when it is an
  // argument longer than 37 characters.
  bool add(std::string_view fragment, bool argument) {
    const std::string_view f = fragment.substr(0, std::min<std::size_t>(fragment.size(), width));
    const auto len = static_cast<int32_t>(f.size());
    // With 60 characters in the line NUMADD is 61: a fragment of 14 still goes in, one of 15
    // starts a new line.
    if ((argument && len > wide_arg) || len + numadd() > width) {
      if (!emit(false)) return false;
    }
    // On a new line NUMADD is 6, so up to 70 characters fit and 71 or more end in this error.
    if (numadd() + len - 1 > width) {
      vx::interr(errmes, "E-NUMADD too long", zpcndm2_name);
      return false;
    }
    text += f;
    return true;
  }

  // Returns false so that a caller can report the error and leave in one statement.
  bool failed(std::string_view message) {
    vx::interr(errmes, message, zpcndm2_name);
    return false;
  }

  // A name from one of the tables by its number.
  bool named(const vx::TextArr* table, int64_t capacity, int32_t n, std::string_view kind, std::string& out) {
    // N must lie within both the declared capacity and the real size of the table, as either may
    // be the smaller. The capacity is checked, not the number of entries in use.
    if (n < 1 || n > std::min(capacity, extent(table)))
      return failed("E-" + std::string(kind) + " number out of range");
    out = vx::rtrim((*table)(n));
    return true;
  }
  bool set_name(int32_t n, std::string& out) { return named(nm.stnm, nm.mmnst, n, "Set", out); }
  bool index_name(int32_t n, std::string& out) { return named(nm.innam, nm.mmnin, n, "Index", out); }
  bool coefficient_name(int32_t n, std::string& out) { return named(nm.csnam, nm.mmncs, n, "Coefficient", out); }

  // The name of element J of set S.
  bool element_name(int32_t s, int32_t j, std::string& out) {
    std::string dummy;
    // Called for its range check; the name itself is not needed.
    if (!set_name(s, dummy)) return false;
    if (s > extent(nm.elad)) return failed("E-Set number out of range");
    // ELAD holds the position of the set's first element: with ELAD(s) = 3, element 2 is at
    // position 4. The sum is formed in 64 bits so that it cannot overflow before it is checked.
    const int64_t pos = int64_t{(*nm.elad)(s)} + j - 1;
    if (zepla) {
      if (pos < 1 || pos > INT32_MAX) return failed("E-Unexpected eltpos");
      vx::ftext el(12);
      // For zepla the element names are records of a file, read one by one; the other caller has
      // them in the table STEL.
      zpgtrc(units1::st.el2un, static_cast<int32_t>(pos), el, errmes);
      if (vx::passup(errmes, zpcndm2_name)) return false;
      out = vx::rtrim(el.view());
      return true;
    }
    if (pos < 1 || pos > std::min<int64_t>(nm.mmel, extent(nm.stel))) return failed("E-Unexpected eltpos");
    out = vx::rtrim((*nm.stel)(pos));
    return true;
  }

  bool push_mode(char c) {
    auto& s = zpstack::st;
    // A full stack grows by one entry; the entries below the top must survive this, since the
    // conditions they belong to are still open.
    if (s.tpmosk + 1 > s.mmmosk) {
      zpstack::zpamok("d", s.tpmosk + 1, s.tpmosk + 1, errmes);
      if (vx::passup(errmes, zpcndm2_name)) return false;
    }
    ++s.tpmosk;
    s.mosk(s.tpmosk).set(std::string(1, c));
    return true;
  }
};

// What the token reader gives for the arguments of a value; the variable
// one above the capacity is the zero variable, without arguments.
struct printer_tokens : token_outputs {
  vx::Arr1<int32_t> nargvc;

  // NARGVC is a copy of VCNIND with one entry more, at least one in all, so that the zero variable
  // has an entry too. The base part points to this member, so an object of this type must not be
  // copied or moved.
  explicit printer_tokens(const expression_names& names)
      : token_outputs(printer_max_args, printer_max_maps, "DSTMAP declared locally in ZPCNDM2"),
        nargvc(std::max(names.mmnvc, 0) + 1) {
    for (int64_t v = 1; v <= std::min<int64_t>(names.mmnvc, extent(names.vcnind)); ++v) nargvc(v) = (*names.vcnind)(v);
    a.nargcs = names.csnind;
    a.nargvc = &nargvc;
    // The count is held to the capacity, so that the reader does not look past the set tables.
    a.numst = std::min(names.numst, names.mmnst);
    a.stelst = names.stelst;
    a.ssz = names.ssz;
    a.stnm = names.stnm;
  }
};

// The text of operator O into F; KNOWN false for an operator not printed.
bool operator_text(printer& p, const printer_tokens& t, std::string_view o, std::string& f, bool& known) {
  auto& s = zpstack::st;
  const token_arguments& a = t.a;
  // BRACKET names the next opening kind, so the innermost open bracket is the one before it, and
  // closing steps back. Two nested pairs around X go 1, 2, 3, 2, 1 and print as {[X]}; a fourth
  // level starts again with {.
  if (o == "(" || o == ")") {
    if (p.bracket < 1 || p.bracket > 3) return vx::fail(p.errmes, "E-Internal software error", zpcndm2_name), false;
    if (o == "(") {
      f = p.bracket == 1 ? "{" : p.bracket == 2 ? "[" : "(";
      p.bracket = p.bracket % 3 + 1;
    } else {
      f = p.bracket == 2 ? "}" : p.bracket == 3 ? "]" : ")";
      p.bracket = p.bracket == 1 ? 3 : p.bracket - 1;
    }
  } else if (o == "SM" || o == "*") {
    f = " * ";
  } else if (o == "R+" || o == "V+") {
    f = " + ";
  } else if (o == "R-" || o == "V-") {
    f = " - ";
  } else if (o == "RN" || o == "VN") {
    f = "-";
  } else if (o == "RP") {
    f = " ";
  } else if (o == ":=") {
    f = " = ";
  } else if (o == "/") {
    f = " / ";
  } else if (o == "^") {
    f = "^";
  } else if (o == "LE" || o == "LT" || o == "GE" || o == "GT" || o == "EQ" || o == "NE") {
    f = " " + std::string(o) + " ";
  } else if (o == "NOT" || o == "AND" || o == "OR") {
    f = " " + t.tkop.str().substr(0, 3) + " ";
  } else if (o == "ALL") {
    std::string index, set;
    if (!p.index_name(a.qindex, index) || !p.set_name(a.qset, set)) return false;
    // Without a condition this gives "(ALL,c,COM) ". With one it gives "(ALL,c,COM: ", and the
    // pushed 'a' makes ECOND supply the closing bracket.
    f = "(ALL," + index + "," + set + (a.qcond != 0 ? ": " : ") ");
    if (a.qcond != 0 && !p.push_mode('a')) return false;
  } else if (o == "RSUM" || o == "VSUM" || o == "RPROD" || o == "MAXS" || o == "MINS") {
    std::string set;
    if (!p.set_name(a.qset, set)) return false;
    // An index of 0 or less has no name and is shown by its number: -3 gives "SUM(*03". Beyond 99
    // the text is written out here, since two_digits after the "*" would give three stars.
    if (a.qindex <= 0) {
      f = -a.qindex > 99 ? std::string("SUM(**") : "SUM(*" + two_digits(-a.qindex);
    } else {
      std::string index;
      if (!p.index_name(a.qindex, index)) return false;
      f = (o == "RPROD" ? "PROD" : o == "MAXS" || o == "MINS" ? std::string(o) : std::string("SUM")) + "(" + index;
    }
    // With a condition the set is followed by ":" and ECOND adds the comma later; without one the
    // comma comes at once.
    f += "," + set + (a.qcond != 0 ? ":" : ",");
    if (a.qcond != 0 && !p.push_mode('s')) return false;
  } else if (o == "IN") {
    f = "IN ";
  } else if (o == "BCE") {
    f = " IF(";
    // An IF always has a condition, so its mode is pushed without a test of QCOND.
    if (!p.push_mode('e')) return false;
  } else if (o == "BCOND") {
    // A condition must belong to an ALL, a sum or the like, or an IF that has pushed its mode. The
    // mode stays on the stack until ECOND.
    if (s.tpmosk < 1) return p.failed("E-Expect TPMOSK > 0");
    f = " ";
  } else if (o == "ECOND") {
    // The innermost open condition decides the text: " ) " ends that of an ALL, " , " that of a
    // sum or an IF. On an empty stack the blank falls through to the error.
    const char top = s.tpmosk >= 1 ? s.mosk(s.tpmosk)[0] : ' ';
    if (s.tpmosk >= 1) --s.tpmosk;
    if (top == 'a')
      f = " ) ";
    else if (top == 's' || top == 'e')
      f = " , ";
    else
      return p.failed("E-MOSK problem");
  } else if (o == "ESUM" || o == "ECE" || o == "EPROD" || o == "EMAXS" || o == "EMINS") {
    // Closes the round bracket that SUM(, IF( and their like opened as part of their own text, so
    // BRACKET is not touched.
    f = ")";
  } else if (o == "BEQ" || o == "EEQ" || o == "BFM" || o == "EFM" || o == "BUD" || o == "EUD" || o == "BFARG" ||
             o == "EFARG" || o == "EALL") {
  } else if (o == "," || o == ";" || o == "!") {
    f = " " + std::string(o) + " ";
  } else {
    // Markers such as BFM and EALL took the empty branch above: they are known and print nothing.
    // An operator that reaches this point is left to unknown_token, which is not an error.
    known = false;
  }
  return true;
}

// The name of a value of kind KIND (a coefficient, a variable, $POS or an
// index expression) into F.
bool value_name(printer& p, const printer_tokens& t, std::string_view kind, std::string& f) {
  const expression_names& names = p.nm;
  // A left-hand side that is no coefficient, as in an assertion, carries a number below 1 and is
  // named after the statement's kind.
  if (kind == "rv" && t.tkint < 1) {
    const std::string_view igtp = vx::rtrim(aritherror::st.currentigtp.view());
    if (p.zepla) return p.failed("E-Expecting tkint greater than 0");
    if (igtp == "as")
      f = "Assertion";
    else if (igtp == "st")
      f = "Data dependent set";
    else
      return p.failed("E-unexpected currentIGTP with tkint<0");
  } else if (kind == "rv") {
    return p.coefficient_name(t.tkint, f);
  } else if (kind == "vv") {
    // The number just above the capacity is the zero variable, which has no entry in VCNAM.
    if (t.tkint == names.mmnvc + 1)
      f = "Zero";
    else
      return p.named(names.vcnam, names.mmnvc, t.tkint, "Variable", f);
  } else if (kind == "$p") {
    f = "$POS";
  }
  // An index expression has no name of its own, so F stays empty for kind "ie".
  return true;
}

// A value with its arguments (each with its mappings and offset), added to
// the line argument by argument.
bool value_text(printer& p, const printer_tokens& t, std::string_view kind) {
  const token_arguments& a = t.a;
  std::string f;
  if (!value_name(p, t, kind, f)) return false;
  if ((kind == "$p" || kind == "ie") && a.narg != 1) return p.failed("E-Expect 1");
  if (a.narg == 0) return p.add(f, false);
  // The name and its bracket stay in F and are added together with the first argument. A line can
  // thus break between arguments but not between the name and the first of them.
  if (kind != "ie") f += "(";
  int32_t map = 0;  // mappings of the arguments before this one
  for (int32_t j = 1; j <= a.narg; ++j) {
    const int32_t nmaps = t.argnmap(j);
    // Mappings open in order and close in reverse, each with its own offset after its bracket. For
    // mappings X and Y with offsets 3 and -2 around index c with offset 1 the text is
    // X(Y(c+1)-2)+3.
    for (int32_t q = map + 1; q <= map + nmaps; ++q) {
      std::string mapname;
      if (!p.named(p.nm.csnam, p.nm.mmncs, t.mapint(q), "Mapping coefficient", mapname)) return false;
      f += mapname + "(";
    }
    const char isinel = t.iekind(j)[0];
    if (isinel == 'i') {
      std::string index;
      if (!p.index_name(t.ieint(j), index)) return false;
      f += index;
    } else if (isinel == 'e') {
      if (t.ieoff(j) != 0) return p.failed("E-No offset with element");
      std::string el;
      if (!p.element_name(t.elstn(j), t.ieint(j), el)) return false;
      f += "\"" + el + "\"";
    } else if (isinel == '*') {
      f += "*" + two_digits(t.ieint(j));
    } else {
      return vx::fail(p.errmes, "E-Invalid ISINEL value", zpcndm2_name), false;
    }
    f += offset_text(t.ieoff(j));
    for (int32_t q = map + nmaps; q > map; --q) f += ")" + offset_text(t.mapoff(q));
    // MAPINT and MAPOFF run on over all arguments, so the next argument's mappings start after
    // these.
    map += nmaps;
    if (j < a.narg) {
      f += ",";
    } else if (kind == "$p") {
      std::string set;
      if (!p.set_name(a.qset, set)) return false;
      // $POS also names the set its position is taken in, as in "$POS(c , COM )".
      f += " , " + set + " )";
    } else {
      f += kind == "ie" ? " " : ")";
    }
    if (!p.add(f, true)) return false;
    f.clear();
  }
  return true;
}

// A token the printer does not know: reported (but in a file of the
// statement), counted as a warning, and passed over.
bool unknown_token(const printer& p, const printer_tokens& t, int32_t pos, vx::fstr errmes) {
  // In a file of the statement a message would become part of the text, so there only the warning
  // count and ERRMES tell of the token.
  if (p.mode != "FIL") {
    const bool both = p.mode != "TER" && units1::st.infun > 0;
    // The message has a status of its own; ERRMES is replaced only when writing the message fails.
    vx::ftext st(70);
    vxtog(both ? "b" : "t", both ? units1::st.infun : 0, "\\n \\%\\%W Record number %i ignored. TKTP is '%t'.",
          printer_is(t.tktp, "op") ? "  [TKOP=\"%t\"]" : "\\x", "\\x", t.tktp, t.tkop, " ", pos, 0, 0.0f, 0.0f, st);
    if (vx::isE(st)) {
      errmes.set(st);
      vx::passup(errmes, zpcndm2_name);
      return false;
    }
  }
  int32_t one = 1;
  vxwrn("in", one);
  // A warning text, together with the true returned below, lets the walk go on; the token leaves
  // no text in the line.
  errmes.set("W-Unexpected token encountered in ZPCNDM2");
  return true;
}

// One token added to the line; false after an error.
bool print_token(printer& p, printer_tokens& t, int32_t pos, vx::fstr errmes) {
  std::string f;
  bool known = true;
  const std::string_view tktp = t.tktp.view();
  if (printer_is(tktp, "op")) {
    if (!operator_text(p, t, vx::rtrim(t.tkop.view()), f, known)) return false;
  } else if (printer_is(tktp, "st")) {
    if (!p.set_name(t.tkint, f)) return false;
    f += " ";
  } else if (printer_is(tktp, "rc")) {
    // The length comes from the token, so it is held between 0 and the size of the buffer before
    // the text is cut.
    f = t.tkcha.view().substr(0, static_cast<std::size_t>(std::clamp<int32_t>(t.tkchal, 0, t.tkcha.len())));
  } else if (printer_is(tktp, "fn")) {
    // Trailing blanks are dropped so that the bracket follows the name directly, as in SQRT{S}.
    f = vx::rtrim(t.tkcha.view().substr(0, static_cast<std::size_t>(std::clamp<int32_t>(t.tkchal, 0, t.tkcha.len()))));
  } else if (printer_is(tktp, "rv") || printer_is(tktp, "vv") || printer_is(tktp, "$p") || printer_is(tktp, "ie")) {
    // A value has added its own fragments by then and must not reach the add at the end.
    return value_text(p, t, vx::rtrim(tktp));
  } else {
    known = false;
  }
  if (!known) return unknown_token(p, t, pos, errmes);
  return p.add(f, false);
}

}  // namespace

// Prints the tokens in records FIRST to LAST; when FIRST is greater than LAST nothing is printed.
// An error stops the print, and the line collected so far is not written, though earlier lines may
// be.
void zpcndm2(std::string_view caller, int32_t unit, int32_t mmrec, const vx::TextArr& rec, int32_t first, int32_t last,
             std::string_view mode, int32_t fileunit, const expression_names& names, vx::fstr errmes) {
  const std::string_view who = vx::rtrim(caller);
  if (who != "zepla" && who != "zgkx")
    return vx::interr(errmes, "E-unexpected caller: " + std::string(caller), zpcndm2_name);
  auto& s = zpstack::st;
  // The mode stack is made on first use with two entries, stays allocated for later calls and is
  // enlarged by push_mode.
  if (!s.mosk.allocated()) {
    zpstack::zpamok("p", 2, 2, errmes);
    if (vx::passup(errmes, zpcndm2_name)) return;
  }
  const std::string m = vx::padded(mode, 3);
  if (m != "INF" && m != "TER" && m != "BOT" && m != "FIL")
    return vx::interr(errmes, "E-Invalid MODE value: " + std::string(mode), zpcndm2_name);
  if (m == "FIL" && who == "zgkx")
    return vx::interr(errmes, "E-Invalid MODE value for zepla: " + std::string(mode), zpcndm2_name);
  // A print that stopped inside a condition leaves modes behind; they must not be taken for
  // conditions of this statement.
  s.tpmosk = 0;
  printer p{who == "zepla", m, fileunit, names, errmes};
  printer_tokens t(names);
  int32_t next = 0;
  // A token may span several records together with its arguments, so the reader's NEXT sets the
  // step.
  for (int32_t pos = first; pos <= last; pos = next) {
    zpnxt3(caller, unit, mmrec, rec, pos, last, next, t.tktp, t.tkint, t.tkop, t.tkcha, t.tkchal, t.a, errmes);
    if (vx::passup(errmes, zpcndm2_name)) return;
    if (!print_token(p, t, pos, errmes)) return;
  }
  // Writes what is left in the line; a line with nothing after the five blanks is dropped. A
  // failure here is seen in ERRMES alone.
  if (p.numadd() > 6) p.emit(true);
}
