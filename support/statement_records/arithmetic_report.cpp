// The Arithmetic error report: names the statement, the problem and its
// operands and the indices active at the first failing element, walks the
// statement's token records to show the failing operation's operands and the
// whole expression, writes the values of the coefficients the right-hand
// side uses to the assert-arith-fail file, and ends the run.

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "header_arrays/counted_records.h"
#include "header_arrays/model_records.h"
#include "manual_refs/vxmanref.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"
#include "statement_records/argument_text.h"
#include "statement_records/aritherror.h"
#include "statement_records/expression_printer.h"
#include "statement_records/expression_steps.h"
#include "statement_records/expression_walker.h"
#include "statement_records/token_records.h"
#include "statement_records/zpstack.h"
#include "statements/value_writer.h"

namespace {

constexpr std::string_view zgier_name = "ZGIER";

// What the report says for one code.
struct problem {
  int32_t ier;
  std::string_view text, sarg;  // problem text and its %s argument
  std::string_view operands;    // operand line ("" none)
  int32_t nreal;                // 1: errorrval1; 2: errorrval2; 3: both
  // Becomes ERRMES once the report is complete, so it must begin with E; it is cut at 70
  // characters there.
  std::string_view final;
  // Blank-padded to five characters, as it is handed to the walker; the code here that compares it
  // trims it first.
  std::string_view type;  // the kind of operation the walker seeks
};

constexpr std::string_view occurred = ".\\n    This occurred first when:\\n";
constexpr std::string_view nonpos = "of zero or of a negative number";

const std::vector<problem>& problems() {
  // Built on the first call and kept, so the pointers that find_problem returns stay valid for the
  // rest of the run.
  static const std::vector<problem> p{
      {2, "\\n    Division by zero when this is not allowed", "", "    numerator=%r", 1, "E-Division by zero", "divz "},
      {3, "\\n    Division of zero by zero when this is not allowed", "", "", 0,
       "E-Unexpected division of zero by zero", "divz "},
      {4, "\\n    Division of a nonzero by zero when this is not allowed", "", "    nonzero numerator=%r", 1,
       "E-Unexpected division of nonzero by zero", "divz "},
      {11, "\\n    Zero raised to the power zero", "", "", 0, "E-Zero raised to power zero", "power"},
      {12, "\\n    Zero raised to a negative power", "", "    power = %r", 2, "E-Zero raised to negative power",
       "power"},
      {13, "\\n    Negative number raised to the power zero", "", "    negative number = %r", 1,
       "E-Negative number raised to power zero", "power"},
      {14, "\\n    Negative number raised to %s", "non-integer power", "    negative = %r, non-integer power= %r", 3,
       "E-Negative raised to non-integer power", "power"},
      {24, "\\n    Integer raised to negative power %s", "in an integer expression",
       "    integer = %r, negative power = %r", 3, "E-integer raised to negative power in int expression", "power"},
      {31, "\\n    Attempt to take square root %s", "of a negative number", "    value of square root argument is %r",
       1, "E-square root of a negative number", "sqrt "},
      {32, "\\n    Attempt to take LOGE %s", nonpos, "    value of LOGE argument is %r", 1,
       "E-loge of zero or of a negative number", "loge "},
      {33, "\\n    Attempt to take LOG10 %s", nonpos, "    value of LOG10 argument is %r", 1,
       "E-log10 of zero or of a negative number", "log10"},
      {34, "\\n    Attempt to take LOGNORMAL %s", nonpos, "    value of LOGNORMAL argument is %r", 1,
       "E-LOGNORMAL of zero or of a negative number", "logn "},
      {35, "\\n    Attempt to take CUMLOGNORMAL %s", nonpos, "    value of CUMLOGNORMAL argument is %r", 1,
       "E-CUMLOGNORMAL of zero or of a negative number", "clogn"},
  };
  return p;
}

// The code's problem; 11, 12 and 13 stand for 21, 22 and 23 too.
const problem* find_problem(int32_t ier) {
  // Code 22 becomes 12, while 24 lies outside the range and keeps its own row. A code without a
  // row gives null, which zgier turns into an internal error.
  const int32_t key = ier >= 21 && ier <= 23 ? ier - 10 : ier;
  for (const problem& p : problems())
    if (p.ier == key) return &p;
  return nullptr;
}

// The ordinal field of a kind of operation, with its debug label.
struct ordinal {
  int32_t n;
  std::string_view label;
};
ordinal ordinal_of(std::string_view type) {
  const auto& a = aritherror::st;
  const std::string_view t = vx::rtrim(type);
  if (t == "divz") return {a.errordivno, " [ErrorDivNo=%i]"};
  if (t == "power") return {a.errorpowerno, " [ErrorPowerNo=%i]"};
  if (t == "sqrt") return {a.errorsqrtno, " [ErrorSqrtNo=%i]"};
  if (t == "loge") return {a.errorlogeno, " [ErrorLogeNo=%i]"};
  if (t == "log10") return {a.errorlog10no, " [ErrorLog10No=%i]"};
  if (t == "logn") return {a.errorlognormalno, " [ErrorLogNormalNo=%i]"};
  // Whatever is not matched above gets the cumlognormal count, so a new kind of operation needs
  // its own line before this one.
  return {a.errorcumlognormalno, " [ErrorCumLogNormalNo=%i]"};
}

// One message to the terminal (and log): up to three texts, two integers and
// two reals.
void say(std::string_view f1, std::string_view t1, std::string_view t2, std::string_view t3, int32_t i1, float r1,
         float r2, vx::fstr errmes) {
  vxtog("t", 0, f1, "\\x", "\\x", t1, t2, t3, i1, 0, r1, r2, errmes);
}

// The active indices at the first problem.
bool active_indices(vx::fstr errmes) {
  const auto& a = aritherror::st;
  const auto& s = kxinc5::st;
  // The index arrays have ten entries, so a larger count is cut to ten.
  const int32_t n = std::min(a.numactiveind, int32_t{10});
  if (n < 1) return true;
  if (n == 1)
    vxto("    (There is 1 active index)", errmes);
  else
    vxto1("    (There are %i active indices)", " ", n, errmes);
  if (vx::passup(errmes, zgier_name)) return false;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t set = a.errorindsetno(i), elt = a.errorindval(i);
    // The range test guards the STNM lookup alone. A set number below 1 gets a blank name here and
    // then stops the report in vxatc2, which refuses it.
    const std::string setname = set >= 1 && set <= s.stnm.size() ? std::string(s.stnm(set)) : std::string(" ");
    vx::ftext text(80);
    int32_t len = 0;
    // One argument is passed, as spans of length 1 over the two locals, so the text comes back
    // without parentheses and the separator is not written. A set whose element status is not k
    // gives the digits of the position in place of a name.
    vxatc2(1, 1, std::span<const int32_t>(&elt, 1), std::span<const int32_t>(&set, 1), s.stelst, s.elad,
           kxinc3::st.stel, ",", 0, text, len, errmes);
    if (vx::passup(errmes, zgier_name)) return false;
    // Clamping the length keeps the cut between 1 and 80 characters, the width of TEXT, even when
    // a blank name gives length 0.
    say("    index \"%t\" from set \"%t\", value \"%t\" (element %i)", a.errorindname(i), setname,
        text.view().substr(0, static_cast<std::size_t>(std::clamp(len, 1, 80))), elt, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, zgier_name)) return false;
  }
  return true;
}

// Prints VESK records FIRST..LAST (nothing when the stretch is empty).
bool print_values(int32_t first, int32_t last, vx::fstr errmes) {
  if (last < first) return true;
  auto& s = zpstack::st;
  zpcndm2("zgkx", 0, s.mmvesk, s.vesk, first, last, "TER", 0, model_names(), errmes);
  if (vx::isE(errmes)) return !vx::passup(errmes, zgier_name);
  // A message short of an error is dropped here, so the caller goes on with a blank ERRMES.
  errmes.set("");
  return true;
}

// The failing operation's operands, found by walking the records.
bool failing_operation(const vx::TextArr& rec, int32_t nrec, std::string_view igtp, std::string_view type,
                       vx::fstr errmes) {
  auto& s = zpstack::st;
  // The walk gets room for ten VESK entries per record, so 250 records ask for 2500. The product
  // is formed in 64 bits so that it can be compared with the 32-bit limit before it is narrowed.
  const int64_t need = std::max<int64_t>(int64_t{10} * nrec, 1);
  if (need > INT32_MAX) {
    vxaerr(5014, errmes);
    peretm(zgier_name, errmes);
    return false;
  }
  // VESK is shared module state: one that is large enough is reused as it stands, and a smaller
  // one is resized. This has to come before the copy below, which writes entries 1 to NREC.
  if (s.mmvesk == 0 || s.mmvesk < need) {
    zpstack::zpavek(s.mmvesk == 0 ? "p" : "d", static_cast<int32_t>(need), static_cast<int32_t>(need), errmes);
    if (vx::passup(errmes, zgier_name)) return false;
  }
  // The walker call below has no REC argument, so the records must stand in VESK before it is
  // made.
  for (int32_t p = 1; p <= nrec; ++p) s.vesk(p).set(rec(p));
  // At least one entry, so that a zero table dimension still gives an array to pass on.
  const int32_t mmnvc = std::max(kxinc1::st.mmnvc, int32_t{1});
  vx::TextArr keep;
  if (keep.allocate(mmnvc, 1) != 0) {
    vxaerr(5014, errmes);
    peretm(zgier_name, errmes);
    return false;
  }
  for (int32_t i = 1; i <= mmnvc; ++i) keep(i).set("k");
  const auto& a = aritherror::st;
  // The search request carries the counts of all seven kinds of operation, while TYPE names the
  // kind sought. With divz and a division count of 3 it asks for the third division that the
  // walker reduces.
  arith_search q;
  q.find = 1;
  q.type = type;
  q.divno = a.errordivno;
  q.powerno = a.errorpowerno;
  q.log10no = a.errorlog10no;
  q.logeno = a.errorlogeno;
  q.sqrtno = a.errorsqrtno;
  q.lognormalno = a.errorlognormalno;
  q.cumlognormalno = a.errorcumlognormalno;
  int32_t zerohit = 0, bodystart = 0, bodyend = 0, nquant = 0;
  // Kinds as and st are walked as formulas. Kind sm does not get here, since zgier skips this call
  // for it.
  const std::string_view kind = igtp == "as" || igtp == "st" ? "fm" : igtp;
  zprwov2("zgkx", 0, kind, 0, 0, "check", 1, nrec, keep, 0, zerohit, 1, bodystart, bodyend, 1, nquant,
          model_walker_tables(), 0, q, errmes);
  // Any message, warning or error, counts as a failed walk. It must not end the report, so ERRMES
  // is replaced by a W- text and FOUND is cleared, which leads past the operand printing to the
  // short note below.
  if (!vx::rtrim(errmes.view()).empty()) {
    int32_t one = 1;
    vxwrn("in", one);
    errmes.set("W-Fatal error from ZPRWOV2. Please notify suppliers of this code.");
    // A separate message field keeps the W- text in ERRMES intact while this notice is printed.
    vx::ftext e2(70);
    vxto2c("\\n  \\%\\%INFORMATION. Suppressing the fatal error in %t",
           "   so that can continue with this error report.\\n", "ZPRWOV2", " ", e2);
    if (vx::isE(e2)) {
      errmes.set(e2.view());
      vx::passup(errmes, zgier_name);
      return false;
    }
    q.found = 0;
  }
  const std::string_view t = vx::rtrim(type);
  if (q.found == 1) {
    // The two operands lie side by side in VESK: LEN1 records for the first, then LEN2 for the
    // second, ending at TOP. With TOP 20, LEN1 3 and LEN2 2 the numerator is 16 to 18 and the
    // denominator 19 to 20. A function has one argument, which is taken from the second stretch.
    if (t == "divz" || t == "power") {
      vxto(t == "divz" ? "\\n    Expression for numerator is:\\n"
                       : "\\n    Expression for value being raised to power is:\\n",
           errmes);
      if (vx::passup(errmes, zgier_name)) return false;
      if (!print_values(q.top - q.len1 - q.len2 + 1, q.top - q.len2, errmes)) return false;
    }
    vxto(t == "divz"    ? "\\n    Expression for the denominator is:\\n"
         : t == "power" ? "\\n    Expression for the power is:\\n"
                        : "\\n    Expression for the function argument is:\\n",
         errmes);
    if (vx::passup(errmes, zgier_name)) return false;
    return print_values(q.top - q.len2 + 1, q.top, errmes);
  }
  // True after a failed walk, whose W- text then stays in ERRMES; a search that merely found
  // nothing leaves it blank. Either way the result is true, so the report goes on to the whole
  // expression.
  const bool warned = vx::rtrim(errmes.view()).starts_with("W-");
  vx::ftext e2(70);
  vxto(" [Extra info about the error not found in ZPRWOV2]", e2);
  // Debug switch 45 also shows the count that the search was given.
  if (zgdebg::st.debg(45) != 0) {
    const ordinal o = ordinal_of(type);
    vxto1(o.label, " ", o.n, e2);
  }
  if (vx::isE(e2)) {
    errmes.set(e2.view());
    vx::passup(errmes, zgier_name);
    return false;
  }
  if (!warned) errmes.set("");
  return true;
}

// The list of coefficients (positive) and variables (negative) that the
// right-hand side names.
bool objects_named(const vx::TextArr& rec, int32_t nrec, bool sm, std::vector<int32_t>& list, vx::fstr errmes) {
  // An sm statement is searched from its first record. The other kinds are searched from just
  // after the first := so that the object on the left is not listed for being assigned to; 0 means
  // that no := has been found yet.
  int32_t start = 1;
  if (!sm) {
    start = 0;
    vx::ftext tktp(2), tkop(6), tkcha(128), e2(70);
    int32_t tkint = 0, tkoff = 0, tkchal = 0, next = 0;
    // A token can take several records, so the loop moves on by the NEXT that zpnxpt sets, not by
    // one.
    for (int32_t pos = 1; pos <= nrec; pos = next) {
      zpnxpt(0, nrec, rec, pos, nrec, next, tktp, tkint, tkop, tkoff, tkcha, tkchal, e2);
      if (vx::isE(e2)) {
        errmes.set(e2.view());
        return !vx::passup(errmes, zgier_name);
      }
      if (vx::rtrim(tktp.view()) == "op" && vx::rtrim(tkop.view()) == ":=") {
        start = next;
        break;
      }
    }
    if (start == 0) {
      vx::interr(errmes, "E-Did not find assignment operator", zgier_name);
      return false;
    }
  }
  const auto& c = kxinc1::st;
  vx::TextArr cs, vc;
  if (cs.allocate(std::max(c.mmncs, int32_t{1}), 1) != 0 || vc.allocate(std::max(c.mmnvc, int32_t{1}), 1) != 0) {
    vxaerr(5014, errmes);
    peretm(zgier_name, errmes);
    return false;
  }
  // The flags start as n and the searches below mark what they find with y, so an object named
  // several times is still listed once.
  for (int64_t i = 1; i <= cs.size(); ++i) cs(i).set("n");
  for (int64_t i = 1; i <= vc.size(); ++i) vc(i).set("n");
  // When := ends the statement there is nothing to search, and the list comes back empty.
  if (start <= nrec) {
    vx::ftext e2(70);
    // Tokens rv and mp both mark entries in CS, the coefficients. Tokens vv mark the variables in
    // VC and are not looked for in an sm statement.
    zptoix(0, nrec, rec, start, nrec, "rv", "y", c.mmncs, cs, errmes);
    if (!vx::passup(errmes, zgier_name)) zptoix(0, nrec, rec, start, nrec, "mp", "y", c.mmncs, cs, errmes);
    if (!sm && !vx::passup(errmes, zgier_name)) zptoix(0, nrec, rec, start, nrec, "vv", "y", c.mmnvc, vc, errmes);
    if (vx::isE(errmes)) return !vx::passup(errmes, zgier_name);
  }
  // The sign tells the two kinds apart in one list: coefficients 2 and 5 with variable 3 give 2,
  // 5, -3.
  for (int32_t k = 1; k <= std::min<int64_t>(c.numcs, cs.size()); ++k)
    if (cs(k)[0] == 'y') list.push_back(k);
  for (int32_t k = 1; k <= std::min<int64_t>(c.numvc, vc.size()); ++k)
    if (vc(k)[0] == 'y') list.push_back(-k);
  return true;
}

// The list of an update's coefficients and variables (IER -120).
bool objects_updated(int32_t lhs, std::vector<int32_t>& list, vx::fstr errmes) {
  const auto& c = kxinc1::st;
  int64_t capacity = 0, skip = 0;
  // The entries of all the matching updates together bound the length of the list, since dropping
  // duplicates can only shorten it.
  for (int32_t m = 1; m <= c.numud; ++m)
    if (c.udlscn(m) == lhs) capacity += c.udncvi(m);
  for (int32_t m = 1; m <= c.numud; ++m) {
    // UDCVI holds the entries of all updates end to end, so SKIP must grow for the updates of
    // other coefficients too. With lengths 2, 3 and 4, the third update has SKIP 5 and its entries
    // are 6 to 9.
    const int32_t n = c.udncvi(m);
    if (c.udlscn(m) == lhs) {
      if (skip + n > c.dimudcvi) {
        vx::interr(errmes, "E-UDCVISkip problem", zgier_name);
        return false;
      }
      for (int32_t j = 1; j <= n; ++j) {
        const int32_t v = c.udcvi(skip + j);
        // An entry already listed is passed over. Entries keep their sign, which write_values
        // reads as positive for a coefficient and negative for a variable.
        if (std::find(list.begin(), list.end(), v) != list.end()) continue;
        if (static_cast<int64_t>(list.size()) >= capacity) {
          vx::interr(errmes, "E-NumCoefVar problem", zgier_name);
          return false;
        }
        list.push_back(v);
      }
    }
    skip += n;
  }
  return true;
}

// Writes the values of the listed objects to the assert-arith-fail file.
bool write_values(std::string_view caller, const std::vector<int32_t>& list, vx::fstr errmes) {
  auto& z = zgbas1::st;
  const auto& c = kxinc1::st;
  std::string first, latest;
  int32_t ncs = 0, nvc = 0;
  bool sorry = false;
  for (const int32_t entry : list) {
    const bool coef = entry > 0;
    const int32_t k = coef ? entry : -entry;
    const std::string objname = coef ? vx::padded(c.csnam(k), 15) : std::string(c.vcnam(k));
    // Header names are four digits, so 9999 is the last. The count is module state and is not
    // restarted here. Once it is used up, the remaining objects are passed over with a single
    // message, which names the first of them, and the report goes on.
    if (z.numheadassertfailwritten >= 9999) {
      if (!sorry) {
        vxto1(" [Sorry unable to write values of \"%t\" - have run out of headers]", objname, 0, errmes);
        if (vx::passup(errmes, zgier_name)) return false;
      }
      sorry = true;
      continue;
    }
    ++z.numheadassertfailwritten;
    std::string header = vx::itoa(z.numheadassertfailwritten);
    // Pads with zeros on the left to four digits, so count 7 becomes 0007.
    header.insert(0, 4 - std::min<std::size_t>(header.size(), 4), '0');
    vx::ftext longname(70, "Values of " + std::string(vx::rtrim(objname)));
    zgwcvv(caller, coef ? "cs" : "vc", k, "har", z.assertfailunit, header, longname.view(), 0, 1, errmes);
    if (vx::passup(errmes, zgier_name)) return false;
    // The numbers are taken one after another, so the first and the latest describe the whole run
    // of headers written by this call.
    if (first.empty()) first = header;
    latest = header;
    (coef ? ncs : nvc) += 1;
  }
  // Either the list was empty or the headers had run out, so there is no header to announce.
  if (ncs + nvc == 0) return true;
  const vx::ftext word(20, nvc == 0 ? "Coefficient" : ncs == 0 ? "Variable" : "Coeff/Variable");
  if (first == latest)
    vxto2c(" [Have written %t values to header \"%t\"", "\\x", word.view(), first, errmes);
  else
    say(" [Have written %t values to headers \"%t\" to \"%t\"", word.view(), first, latest, 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, zgier_name)) return false;
  // Closes the bracket that the message before it opened, whichever of the two forms was used.
  vxto1("  of file \"%t\".]", z.assertfailfilename.view(), 0, errmes);
  return !vx::passup(errmes, zgier_name);
}

}  // namespace

void zgier(int32_t ier, int32_t unit, vx::fstr errmes) {
  const auto& a = aritherror::st;
  const auto& z = zgbas1::st;
  // Exactly one of the two program flags must be set; it decides the caller code passed on to
  // zgwcvv. Both or neither is an internal error.
  std::string_view caller;
  if (z.iszgprog != 0 && z.iskortix == 0)
    caller = "zg";
  else if (z.iskortix != 0 && z.iszgprog == 0)
    caller = "kx";
  else
    return vx::interr(errmes, "E-Unexpected caller", zgier_name);
  if (ier == 1) return vx::interr(errmes, "E-Do not expect IER=1 here", zgier_name);

  // Head.
  if (ier >= -99) {
    // Codes from -99 up get the full report with its own heading. Lower codes get just a line or
    // two of context here, and those other than -100 and -120 are refused further down.
    vxto1("\\n    Arithmetic error report\\n%t", "    -----------------------", 0, errmes);
    if (!vx::passup(errmes, zgier_name))
      say("\\n \\%\\% Error doing %t,\\n    %t.", a.currentaction.view(), a.currentaction2.view(), " ", 0, 0.0f, 0.0f,
          errmes);
  } else if (ier == -120) {
    vxto1("\\n   This occurred while completing %t.", a.currentaction.view(), 0, errmes);
  } else {
    say("\\n   This occurred doing %t,\\n    %t.", a.currentaction.view(), a.currentaction2.view(), " ", 0, 0.0f, 0.0f,
        errmes);
  }
  if (vx::passup(errmes, zgier_name)) return;

  // The problem and its operands.
  std::string final = "E-Arithmetic error";
  std::string_view type;
  if (ier >= -99) {
    const problem* p = find_problem(ier);
    if (p == nullptr) return vx::interr(errmes, "E-Unexpected IER=" + vx::itoa(ier), zgier_name);
    vxtog("t", 0, p->text, occurred, "\\x", p->sarg.empty() ? " " : p->sarg, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, zgier_name)) return;
    if (!p->operands.empty()) {
      // Code 12 shows the power, which is held in the second field, so that value is passed first.
      // The second value goes along each time, but among the operand texts only those of codes 14
      // and 24 have a second %r.
      const float r1 = p->nreal == 2 ? a.errorrval2 : a.errorrval1;
      say(p->operands, " ", " ", " ", 0, r1, a.errorrval2, errmes);
      if (vx::passup(errmes, zgier_name)) return;
    }
    // Codes -100 and -120 do not come through here, so they keep the general final text set above
    // and an empty TYPE.
    final = p->final;
    type = p->type;
    if (!active_indices(errmes)) return;
  } else if (ier != -100 && ier != -120) {
    return vx::interr(errmes, "E-Unexpected IER=" + vx::itoa(ier), zgier_name);
  }

  std::vector<int32_t> list;
  if (ier == -120) {
    // For -120 UNIT carries the number of the coefficient being updated, not a file unit, so no
    // records are read and the list comes from the update tables.
    if (!objects_updated(unit, list, errmes)) return;
  } else {
    const std::string_view igtp = vx::rtrim(a.currentigtp.view());
    constexpr std::array<std::string_view, 6> kinds{"fm", "ud", "sm", "bs", "as", "st"};
    if (std::find(kinds.begin(), kinds.end(), igtp) == kinds.end())
      return vx::interr(errmes, "E-Unexpected currentIGTP:" + a.currentigtp.str(), zgier_name);
    // The statement's token records.
    int32_t nrec = 0;
    // The record count is needed first to size REC. The read that follows reports its own count,
    // and the two must agree before the records are used.
    rhmd1v2(unit, 1, 1, nrec, errmes);
    if (vx::passup(errmes, zgier_name)) return;
    vx::TextArr rec;
    if (rec.allocate(std::max(nrec, 1), 4) != 0) {
      vxaerr(5014, errmes);
      return peretm(zgier_name, errmes);
    }
    int32_t nrec2 = 0;
    rd1c1b(unit, nrec, rec, 1, nrec2, "    ", vxbas1::st.tfilpb, errmes);
    if (vx::passup(errmes, zgier_name)) return;
    if (nrec2 != nrec) return vx::interr(errmes, "E-nrec/nrec2 problem", zgier_name);
    const bool sm = igtp == "sm";
    // An sm statement goes straight to the whole expression. Codes below -99 have no operation
    // type to search for, so they skip this step as well.
    if (ier >= -99 && !sm && !failing_operation(rec, nrec, igtp, type, errmes)) return;
    // These messages go to E2 so that a W- text left in ERRMES by failing_operation is not
    // overwritten; only an error is copied across.
    vx::ftext e2(70);
    vxto("\\n    Expression being evaluated is:\\n", e2);
    if (!vx::isE(e2)) zpcndm2("zgkx", 0, nrec, rec, 1, nrec, "TER", 0, model_names(), e2);
    if (vx::isE(e2)) {
      errmes.set(e2.view());
      return (void)vx::passup(errmes, zgier_name);
    }
    if (!objects_named(rec, nrec, sm, list, errmes)) return;
  }
  if (!write_values(caller, list, errmes)) return;

  // Names the statement a second time, after the operands, the expression and the header list. For
  // -120 the opening line has already said what was being completed.
  if (ier != -120) {
    say("\\n    This occurred doing %t,\\n    %t.", a.currentaction.view(), a.currentaction2.view(), " ", 0, 0.0f, 0.0f,
        errmes);
    if (vx::passup(errmes, zgier_name)) return;
  }
  vxmanref::manreftt("vxk9.7.4", " ", errmes);
  if (vx::passup(errmes, zgier_name)) return;
  vxto(
      "\\n    If you have a log file search for \"Arithmetic error report\" to locate the\\n    start of the "
      "report.",
      errmes);
  if (!vx::passup(errmes, zgier_name))
    vxto1("\\n    End of arithmetic error report\\n%t", "    ------------------------------", 0, errmes);
  if (vx::passup(errmes, zgier_name)) return;
  // A report that was written in full still ends in failure: the final text goes into ERRMES and
  // the trace begins here. The earlier returns leave with the error of the step that stopped the
  // report instead.
  vx::fail(errmes, final.substr(0, 70), zgier_name);
}
