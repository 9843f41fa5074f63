#include "simulation_setup/list_parsers.h"

#include <algorithm>
#include <string>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

using vx::fstr;

namespace {

// The one action letter of ACTION, or a blank when it is not one of ALLOWED.
char action_letter(std::string_view action, std::string_view allowed) {
  const std::string_view a = vx::rtrim(action);
  return a.size() == 1 && allowed.find(a[0]) != std::string_view::npos ? a[0] : ' ';
}

// Shows TEXT and a marker line with "?" at position AT: a tab under each
// tab of TEXT before it, a blank under anything else.  The explanation
// follows.  The position is wherever the user's text puts it (one past the
// end of a full line too): the marker line is as long as it needs to be.
bool show_text(std::string_view text, int32_t at, std::string_view trace, fstr errmes) {
  vxto1("%t", text, 0, errmes);
  if (vx::passup(errmes, trace)) return false;
  std::string marker;
  for (int32_t k = 1; k < at; ++k)
    marker += k <= static_cast<int64_t>(text.size()) && vx::at1(text, k) == '\t' ? '\t' : ' ';
  marker += '?';
  vxto1("%t", marker, 0, errmes);
  return !vx::passup(errmes, trace);
}

// The position just after the last non-blank of TEXT.
int32_t after_end(std::string_view text) { return static_cast<int32_t>(vx::rtrim(text).size()) + 1; }

constexpr std::string_view clas_name = "CLAS";

// A set-argument list that clas reads, and what it gives.
struct clas_list {
  std::string_view text;
  int32_t setdim = 0, numst = 0;
  const vx::TextArr& setnames;
  int32_t elemok = 0, maxarg = 0, colonok = 0;
  int32_t& narg;
  std::span<int32_t> argset;
  vx::TextArr& argtxt;
  int32_t& ok1;
  int32_t& ok2;
  bool colon = false;  // an element name is waiting for the set after its ":"
};

// Shows the text, the marker at AT and the explanation (at most 80
// characters).
bool clas_report(const clas_list& l, int32_t at, std::string_view why, fstr errmes) {
  if (!show_text(l.text, at, clas_name, errmes)) return false;
  vxto1("%t", why.substr(0, std::min<std::size_t>(why.size(), 80)), 0, errmes);
  return !vx::passup(errmes, clas_name);
}

// Why a whole list ended in state EXPECT.
std::string_view clas_unfinished(int32_t expect, int32_t elemok) {
  switch (expect) {
    case 1:
      return "Expecting '('.";
    case 2:
      return elemok != 0 ? "Expecting set/element followed by ')' to end arguments"
                         : "Expecting set followed by ')' to end arguments";
    case 3:
      return "Expecting ')' to end arguments";
    default:
      return "Expected ':' and set name.";
  }
}

// An argument past the MAXARG allowed: the list ends here as in error
// (OK1 and OK2 0), so that no caller reads on and counts more; NARG stays
// one past the allowed number.
bool clas_too_many(clas_list& l, int32_t ws, fstr errmes) {
  l.narg = l.maxarg + 1;
  l.ok1 = l.ok2 = 0;
  clas_report(l, ws, "Too many arguments. At most " + vx::itoa(l.maxarg) + " are allowed.", errmes);
  return false;
}

// An argument WORD at WS: a quoted element name or a set name (after an
// element's ":", its set).  False when the list ends here.
bool clas_argument(clas_list& l, std::string_view word, int32_t ws, int32_t& expect, fstr errmes) {
  if (word[0] == '"') {
    if (word.size() < 3 || word.back() != '"') {
      l.ok1 = l.ok2 = 0;
      clas_report(l, ws, "Element name must begin and end with \" and contain no spaces.", errmes);
      return false;
    }
    if (l.elemok == 0) {
      l.ok2 = 0;
      return clas_report(l, ws, "Element names not allowed here", errmes);
    }
    const std::string_view element = word.substr(1, word.size() - 2);
    if (element.size() > 12) {
      l.ok2 = 0;
      return clas_report(l, ws, "Element names are restricted to 12 characters.", errmes);
    }
    if (!l.colon && l.narg >= l.maxarg) return clas_too_many(l, ws, errmes);
    if (!l.colon) ++l.narg;
    vx::at1(l.argset, l.narg) = 0;
    l.argtxt(l.narg).set(element);
    expect = l.colonok != 0 ? 4 : 3;
    return true;
  }
  if (!vxislt(word[0])) {
    l.ok1 = 0;
    clas_report(l, ws, "Expecting a set name", errmes);
    return false;
  }
  int32_t hit = 0, s = 0;
  gicfd(word, l.setdim, l.setnames, 1, l.numst, hit, s, errmes);
  if (vx::passup(errmes, clas_name)) return false;
  if (!hit) {
    l.ok2 = 0;
    return clas_report(l, ws, "Unknown set name '" + std::string(word) + "'.", errmes);
  }
  if (l.colon) {
    vx::at1(l.argset, l.narg) = -s;
    l.colon = false;
  } else {
    if (l.narg >= l.maxarg) return clas_too_many(l, ws, errmes);
    ++l.narg;
    vx::at1(l.argset, l.narg) = s;
    l.argtxt(l.narg).fill();
  }
  expect = 3;
  return true;
}

}  // namespace

// A state machine over the words of the list: EXPECT (kept between calls)
// is 1 before "(", 2 before an argument, 3 before "," or ")", 4 before an
// element's ":".
void clas(std::string_view action, std::string_view text, int32_t setdim, int32_t numst, const vx::TextArr& setnames,
          int32_t elemok, int32_t maxarg, int32_t& narg, std::span<int32_t> argset, vx::TextArr& argtxt, int32_t& ok1,
          int32_t& ok2, int32_t& finished, int32_t& endpos, int32_t colonok, fstr errmes) {
  const char act = action_letter(action, "scw");
  if (act == ' ') return vx::interr(errmes, "E-Unexpected ACTION", clas_name);
  if (maxarg > static_cast<int64_t>(argset.size()) || maxarg > argtxt.size())
    return vx::interr(errmes, "E-ARGSET or ARGTXT too short", clas_name);
  int32_t& expect = clas_parse::st.expect;
  if (act != 'c') {
    narg = 0;
    expect = 1;
    ok1 = ok2 = 1;
    finished = 0;
    for (int32_t i = 1; i <= maxarg; ++i) argtxt(i).fill();
  }
  clas_list l{text, setdim, numst, setnames, elemok, maxarg, colonok, narg, argset, argtxt, ok1, ok2};
  const std::string_view seps = colonok != 0 ? "(),:" : "(),";
  int32_t pos = 1;
  for (;;) {
    int32_t found = 0, ws = 0, we = 0;
    vxgnw2(text, pos, 1, seps, found, ws, we, errmes);
    if (vx::passup(errmes, clas_name)) return;
    if (!found) {
      if (act != 'w') return;
      ok1 = 0;
      clas_report(l, after_end(text), clas_unfinished(expect, elemok), errmes);
      return;
    }
    const std::string_view word = text.substr(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1));
    pos = we + 1;
    switch (expect) {
      case 1:
        if (word == "(") {
          expect = 2;
          continue;
        }
        ok1 = 0;
        clas_report(l, ws, "Expecting '('.", errmes);
        return;
      case 2:
        if (!clas_argument(l, word, ws, expect, errmes)) return;
        continue;
      case 3:
        if (word == ",") {
          expect = 2;
          continue;
        }
        if (word == ")") {
          finished = 1;
          endpos = ws;
          return;
        }
        ok1 = 0;
        clas_report(l, ws, "Expected ',' or ')'.", errmes);
        return;
      case 4:
        if (word == ":") {
          expect = 2;
          l.colon = true;
          continue;
        }
        ok1 = 0;
        clas_report(l, ws, "Expected ':' and set name.", errmes);
        return;
      default:
        return vx::interr(errmes, "E-Unexpected state", clas_name);
    }
  }
}

void pone(int32_t limit, std::span<int32_t> list, int32_t offset, int32_t v, int32_t& count, int32_t& sorted,
          int32_t& status, int32_t& value) {
  status = value = 0;
  const int64_t cap = std::min<int64_t>(limit, static_cast<int64_t>(list.size()));
  const int64_t p = int64_t{offset} + count + 1;
  if (p > cap) {
    status = 3;
    value = static_cast<int32_t>(std::min<int64_t>(p, INT32_MAX));
    return;
  }
  vx::at1(list, p) = v;
  ++count;
  if (count < 2) return;
  if (sorted != 0 && v > vx::at1(list, p - 1)) return;
  sorted = 0;
  for (int64_t k = int64_t{offset} + 1; k < p; ++k)
    if (vx::at1(list, k) == v) {
      status = 1;
      value = v;
      return;
    }
}

void prange(int32_t limit, std::span<int32_t> list, int32_t offset, int32_t m, int32_t n, int32_t& count,
            int32_t& sorted, int32_t& status, int32_t& value) {
  status = value = 0;
  if (m > n) {
    status = 2;
    return;
  }
  const int64_t k = int64_t{n} - m + 1;
  const int64_t p = int64_t{offset} + count;
  const int64_t cap = std::min<int64_t>(limit, static_cast<int64_t>(list.size()));
  if (p + k > cap) {
    status = 3;
    value = static_cast<int32_t>(std::min<int64_t>(p + k, INT32_MAX));
    return;
  }
  for (int64_t j = 1; j <= k; ++j) vx::at1(list, p + j) = static_cast<int32_t>(m + j - 1);
  if (count > 0 && !(sorted != 0 && m > vx::at1(list, p))) {
    sorted = 0;
    for (int64_t j = int64_t{offset} + 1; j <= p; ++j) {
      const int32_t x = vx::at1(list, j);
      if (x >= m && x <= n) {
        status = 1;
        value = x;
        break;
      }
    }
  }
  count += static_cast<int32_t>(k);
}

namespace {

constexpr std::string_view clcmp2_name = "CLCMP2";

// A list of component numbers that clcmp2 reads, and what it gives.
struct clcmp_list {
  std::string_view text;
  int32_t checkn = 0;
  std::string_view vname;
  int32_t ncomp = 0, limit = 0;
  std::string_view limname;
  std::span<int32_t> list;
  int32_t offset = 0, dupok = 0;
  int32_t& count;
  int32_t& ok;
  int32_t& sorted;
};

// An error: OK 0, the text with its marker at AT, and the explanation.
void clcmp_report(const clcmp_list& l, int32_t at, std::string_view fmt, int32_t n, fstr errmes) {
  l.ok = 0;
  if (!show_text(l.text, at, clcmp2_name, errmes)) return;
  vxto1(fmt, "", n, errmes);
  vx::passup(errmes, clcmp2_name);
}

// The error of a word at AT that does not fit the state.
void clcmp_report_state(const clcmp_list& l, const clcmp_parse::state& s, int32_t at, fstr errmes) {
  std::string_view why = " Expecting an integer.";
  if (s.expect == 1 && s.comok != 0) why = " Expecting ',' or an integer.";
  if (s.expect == 2) why = " Expecting ',', '-' or an integer.";
  clcmp_report(l, at, why, 0, errmes);
}

// The outcome STATUS, VALUE of pone or prange for the number at AT; false
// when the call ends.
bool clcmp_stored(const clcmp_list& l, int32_t status, int32_t value, int32_t at, fstr errmes) {
  if (status == 0 || (status == 1 && l.dupok != 0)) return true;
  if (status == 1) {
    clcmp_report(l, at, " Number %i is duplicated.", value, errmes);
  } else if (status == 2) {
    l.ok = 0;
    if (show_text(l.text, at, clcmp2_name, errmes)) {
      vxto2(" Input of the form M - N is only accepted if M ", "is less than or equal to N.", "", "", 0, 0, errmes);
      vx::passup(errmes, clcmp2_name);
    }
  } else if (l.checkn != 0 && value > l.ncomp) {
    vxto2("\\n You have specified at least %i components of", "\\n variable '%t' but this only has %i components.",
          vx::rtrim(l.vname), "", value, l.ncomp, errmes);
    if (!vx::passup(errmes, clcmp2_name)) vx::fail(errmes, "E-Too many components specified", clcmp2_name);
  } else if (value > l.limit) {
    incpar(value, l.limit, l.limname, errmes);
    vx::passup(errmes, clcmp2_name);
  } else {
    vx::interr(errmes, "E-Expect ERVAL > DCOMP", clcmp2_name);
  }
  return false;
}

// The end of the text of a call ACT, or of the list: a pending number
// stored (written at PENDING_AT), a pending range refused, the count of a
// fixed number NTOT checked.
void clcmp_end(const clcmp_list& l, clcmp_parse::state& s, char act, int32_t ntot, int32_t pending_at,
               int32_t& finished, fstr errmes) {
  const bool number = s.expect == 2, range = s.expect == 3;
  bool dropped = false;
  if (ntot > 0) {
    if (l.count > ntot) {
      finished = 1;
      dropped = true;
    } else if (l.count == ntot && (number || range)) {
      l.count = ntot + 1;
      finished = 1;
      dropped = true;
    } else if (l.count == ntot - 1 && number) {
      finished = 1;
    }
  }
  if ((act == 's' || act == 'c') && finished == 0) return;
  s.expect = 1;
  if (!dropped) {
    if (number) {
      int32_t status = 0, value = 0;
      pone(l.limit, l.list, l.offset, s.int1, l.count, l.sorted, status, value);
      if (!clcmp_stored(l, status, value, pending_at > 0 ? pending_at : after_end(l.text), errmes)) return;
    } else if (range) {
      return clcmp_report(l, after_end(l.text), " Expecting an integer.", 0, errmes);
    }
  }
  if (ntot > 0 && l.count != ntot) {
    vxto2i("\\n Expected %i integers but found %i.", "\\x", ntot, l.count, errmes);
    if (vx::passup(errmes, clcmp2_name)) return;
    l.ok = 0;
  }
}

}  // namespace

// A state machine over the words of the list, its state (kept between
// calls) in clcmp_parse: EXPECT 1 before a number, 2 after one, 3 after
// "M -"; INT1 the pending number or range start, INT2 the range end,
// COMOK a comma may follow (a range has just ended).
void clcmp2(std::string_view action, std::string_view text, int32_t checkn, std::string_view vname, int32_t ncomp,
            int32_t limit, std::string_view limname, std::span<int32_t> list, int32_t offset, int32_t ntot,
            int32_t& count, int32_t& ok, int32_t& sorted, int32_t& finished, int32_t& endpos, int32_t endni,
            int32_t endsco, int32_t dupok, fstr errmes) {
  const char act = action_letter(action, "scew");
  if (act == ' ') return vx::interr(errmes, "E-Unexpected ACTION", clcmp2_name);
  if ((ntot > 0) + (endni != 0) + (endsco != 0) != 1)
    return vx::interr(errmes, "E-NTOT,ENDNI,ENDSCO problem", clcmp2_name);
  clcmp_parse::state& s = clcmp_parse::st;
  if (act == 's' || act == 'w') {
    count = 0;
    s.expect = 1;
    sorted = 1;
    s.comok = 0;
    tstlei(0, offset, "E 1 110", errmes);
    if (!vx::isE(errmes)) tstlei(offset, limit, "E 1 120", errmes);
    if (vx::isE(errmes)) return peretm(clcmp2_name, errmes);
    if (ntot > 0) {
      incpar(static_cast<int32_t>(std::min<int64_t>(int64_t{offset} + ntot, INT32_MAX)), limit, limname, errmes);
      if (vx::passup(errmes, clcmp2_name)) return;
    }
  }
  ok = 1;
  finished = 0;
  const clcmp_list l{text, checkn, vname, ncomp, limit, limname, list, offset, dupok, count, ok, sorted};

  // Where the pending number was written in this text (its marker place).
  int32_t pending_at = 0;
  int32_t pos = 1;
  bool ended = false;
  while (!ended) {
    int32_t found = 0, ws = 0, we = 0;
    vxgnw2(text, pos, 1, ";,-", found, ws, we, errmes);
    if (vx::passup(errmes, clcmp2_name)) return;
    if (!found) break;
    const std::string_view word = text.substr(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1));
    pos = we + 1;
    if (endsco != 0 && word == ";") {
      if (s.expect == 3) return clcmp_report(l, ws, " Expecting an integer.", 0, errmes);
      finished = 1;
      endpos = we + 1;
      break;
    }
    // A word after a number is read again as the start of the next.
    for (bool again = true; again;) {
      again = false;
      if (s.expect == 2) {
        if (word == "-") {
          s.expect = 3;
          break;
        }
        int32_t status = 0, value = 0;
        pone(limit, list, offset, s.int1, count, sorted, status, value);
        if (!clcmp_stored(l, status, value, pending_at > 0 ? pending_at : ws, errmes)) return;
        s.expect = 1;
        again = word != ",";
        continue;
      }
      if (s.expect == 1 && word == ",") {
        if (s.comok == 0) return clcmp_report_state(l, s, ws, errmes);
        s.comok = 0;
        break;
      }
      if (s.expect != 1 && s.expect != 3) return vx::interr(errmes, "E-Unexpected state", clcmp2_name);
      int32_t valid = 0, value = 0;
      vxctip(word, valid, value, errmes);
      if (vx::passup(errmes, clcmp2_name)) return;
      if (!valid) {
        if (endni == 0) return clcmp_report_state(l, s, ws, errmes);
        finished = 1;
        endpos = ws;
        ended = true;
        break;
      }
      if (s.expect == 1) {
        s.comok = 0;
        s.int1 = value;
        s.expect = 2;
        pending_at = ws;
      } else {
        s.int2 = value;
        int32_t status = 0, v2 = 0;
        prange(limit, list, offset, s.int1, s.int2, count, sorted, status, v2);
        if (!clcmp_stored(l, status, v2, pending_at > 0 ? pending_at : ws, errmes)) return;
        s.expect = 1;
        s.comok = 1;
      }
    }
  }
  clcmp_end(l, s, act, ntot, pending_at, finished, errmes);
}

void clcmp(std::string_view action, std::string_view text, int32_t limit, std::string_view limname,
           std::span<int32_t> list, int32_t offset, int32_t ntot, int32_t& count, int32_t& ok, int32_t& sorted,
           int32_t& finished, int32_t& endpos, int32_t endni, int32_t endsco, int32_t dupok, fstr errmes) {
  clcmp2(action, text, 0, "", 0, limit, limname, list, offset, ntot, count, ok, sorted, finished, endpos, endni, endsco,
         dupok, errmes);
  vx::passup(errmes, "CLCMP");
}
