/*
 * Decides which statements run in a pass by tracing needs from consumers back to producers. zgrftd
 * gathers the pass state and switches in one record for decide, which checks the tables, clears
 * the flags, marks the starting needs and walks the statements from last to first. In the
 * preliminary pass and post-simulation pass 2 a forward step then settles writes and assertions,
 * and both steps repeat until it turns no further flag on. The steps share DOIG and CSCALC, and
 * the walks only raise marks in CSCALC. A failed step leaves its message in errmes and ends the
 * work.
 */
#include "model_tables/do_flags.h"

#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "header_arrays/matrix_readers.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/outside_input.h"
#include "run_frame/strings.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"

using vx::fstr;

namespace {

constexpr std::string_view name = "ZGRFTD";

// Statements shown on one line of the debug listing of the do-flags.
constexpr int32_t flagsperline = 50;

// The cast to const, here and in kind, picks the reading overload of the table's call operator;
// put uses the one that can be written through.
char ch(const vx::TextArr& t, int64_t k) { return static_cast<const vx::TextArr&>(t)(k)[0]; }
void put(vx::TextArr& t, int64_t k, char c) { t(k)[0] = c; }
std::string_view kind(int32_t k) { return static_cast<const vx::TextArr&>(kxinc5::st.igtp)(k); }

// The state of one call: the pass and the switches, the position of every
// statement's entries in CSRIG, and the number of every write among the
// writes.
struct pass {
  // prelim says that the preliminary pass is running now, prerun that the run has one at all. With
  // all of these false except prerun, the call is for a main pass after the first.
  bool prelim = false, prerun = false, ps1 = false, ps2 = false, ps3 = false, first = false;
  // cpl turns displays and writes on in main passes after the first as well; cpla takes that back.
  bool cpl = false, cpla = false;
  int32_t doall = 0, nucs = 0, nmodelig = 0, axtunit = 0;
  // backward and forward set this before they check an entry of CSRIG, because coef_ok reports a
  // bad entry against this statement.
  int32_t current = 0;  // the statement whose entries are being looked at
  int32_t dowrites = 0, dodisplays = 0, doassert = 0, wrallsteps = 0, dsallsteps = 0, dowrites0 = 0, dodisplays0 = 0;
  std::vector<int64_t> start;    // start(k): position of entry 1 of statement k
  std::vector<int32_t> writeno;  // writeno(k): the writes among statements 1 to k
  fstr errmes;

  int32_t ncsiv(int32_t k) const { return kxinc5::st.ncsrig(k); }
  // Entry J of statement K (checked against NCSRIG when the tables were
  // checked).
  int32_t entry(int32_t k, int32_t j) const { return kxinc5::st.csrig(start[k] + j - 1); }
  // The statement's coefficient, or 0 for a statement without entries.
  int32_t cs(int32_t k) const { return ncsiv(k) > 0 ? entry(k, 1) : 0; }
  // The postsim mark that the statements of this pass carry.
  char part() const { return ps2 || ps3 ? 'y' : 'n'; }
  char postsim(int32_t k) const { return ch(kxinc5::st.igpostsim, k); }

  // A coefficient number taken from TABLE: out of range is an internal
  // error naming the table.
  bool coef_ok(int32_t c, std::string_view table) {
    if (c >= 1 && c <= kxinc1::st.numcs) return true;
    // Only an entry of CSRIG belongs to a statement, so only there can bad choose between damage
    // of the file and an internal error.
    const std::string message = std::string("E-Coefficient number out of range in ") + std::string(table);
    if (table == "CSRIG")
      bad(current, "headers 'NCSR' and 'CSRI'", message);
    else
      vx::interr(errmes, message, name);
    return false;
  }
  // A check of statement K's entries failed.  A statement of the model
  // has them from the Auxiliary Table file (PART names its headers): damage
  // of that file; an extra statement has them from the run itself: an
  // internal error.
  void bad(int32_t k, std::string_view part, std::string_view message) {
    // With nmodelig 2, statements 1 and 2 are the model's own and statement 3 is an extra one.
    if (k >= 1 && k <= nmodelig)
      vx::damaged_file(axtunit, part, errmes, message, name);
    else
      vx::interr(errmes, message, name);
  }
  // Marks coefficient C as needed, so that the backward walk turns on the earlier statement that
  // produces it. The range check has to come first, since C indexes CSCALC.
  bool need(int32_t c, std::string_view table) {
    if (!coef_ok(c, table)) return false;
    put(kxinc1::st.cscalc, c, 'y');
    return true;
  }
  // CSCALC(c) is "y" (false for c below 1).
  bool needed(int32_t c, bool& ok) {
    // Special numbers such as -1 count as not needed rather than as errors. ok is then left as it
    // was, so callers start it at true.
    if (c < 1) return false;
    ok = coef_ok(c, "CSRIG");
    return ok && ch(kxinc1::st.cscalc, c) == 'y';
  }
  // A number out of range is simply not a mapping here; the callers' later checks report it.
  bool mapping(int32_t c) const {
    return c >= 1 && c <= kxinc1::st.numcs && kxinc1::st.csmpdm(c) > 0 && kxinc1::st.csmpcd(c) > 0;
  }
};

bool room(int64_t have, int32_t n, std::string_view table, fstr errmes) {
  // A table may be longer than its count; only a shorter one is refused.
  if (have >= n) return true;
  vx::interr(errmes, std::string("E-Table ") + std::string(table) + " is smaller than its count", name);
  return false;
}

// Every table is large enough for its count, and the entries of every
// statement lie inside CSRIG.
bool check_tables(pass& p) {
  using namespace kxinc5;
  const int32_t n = st.numig;
  // Comes before the sizes below, which convert the count to an unsigned type.
  if (n < 0 || kxinc1::st.numcs < 0) {
    vx::interr(p.errmes, "E-Negative NUMIG or NUMCS", name);
    return false;
  }
  // The later steps index these tables by statement or coefficient without further size checks.
  // FMHASRAS, WRVLTP and the tables of the variables are checked where they are used.
  if (!room(st.doig.size(), n, "DOIG", p.errmes) || !room(st.igtp.size(), n, "IGTP", p.errmes) ||
      !room(st.igpostsim.size(), n, "IGPOSTSIM", p.errmes) || !room(st.ncsrig.size(), n, "NCSRIG", p.errmes) ||
      !room(st.igtbn.size(), n, "IGTBN", p.errmes) ||
      !room(kxinc1::st.cscalc.size(), kxinc1::st.numcs, "CSCALC", p.errmes) ||
      !room(kxinc1::st.csmpdm.size(), kxinc1::st.numcs, "CSMPDM", p.errmes) ||
      !room(kxinc1::st.csmpcd.size(), kxinc1::st.numcs, "CSMPCD", p.errmes) ||
      !room(kxinc1::st.csmptp.size(), kxinc1::st.numcs, "CSMPTP", p.errmes) ||
      !room(kxinc1::st.cspostsim.size(), kxinc1::st.numcs, "CSPOSTSIM", p.errmes) ||
      !room(kxinc1::st.csnud.size(), kxinc1::st.numcs, "CSNUD", p.errmes) ||
      !room(kxinc1::st.csow.size(), kxinc1::st.numcs, "CSOW", p.errmes))
    return false;
  // One element more than the count, so that both can be indexed from 1; element 0 stays unused.
  p.start.assign(static_cast<std::size_t>(n) + 1, 0);
  p.writeno.assign(static_cast<std::size_t>(n) + 1, 0);
  int64_t pos = 1;
  int32_t w = 0;
  for (int32_t k = 1; k <= n; ++k) {
    // The statement's last entry is at pos + count - 1. With 2 entries in CSRIG and counts 1 and
    // 2, statement 2 starts at 2 and would end at 3, so it is refused. A count of 0 passes even at
    // the very end.
    if (st.ncsrig(k) < 0 || pos + st.ncsrig(k) - 1 > st.csrig.size()) {
      vx::interr(p.errmes, "E-NCSRIG passes the end of CSRIG", name);
      return false;
    }
    p.start[k] = pos;
    pos += st.ncsrig(k);
    if (kind(k) == "wr") ++w;
    // WRVLTP holds one element for each write, in statement order. The kinds rd, wr, ds, wr give
    // 0, 1, 1, 2, so statement 4 finds its value kind in element 2.
    p.writeno[k] = w;
  }
  return true;
}

// Steps before the statements: the preset from CSRC, mapping coefficients,
// the driver's all-coefficients flags, levels values and the simulation's
// needs.
bool preset(pass& p, int32_t axtunit, std::string_view csrc, int32_t pgdsim, int32_t pflag2, int32_t allcsnops,
            int32_t allcs, int32_t allcsnum) {
  using namespace kxinc1;
  // The header is read into CSCALC itself, so this goes ahead of the marks added below. An empty
  // CSRC counts like "n".
  if (p.first && !csrc.empty() && csrc[0] != 'n') {
    vx::ftext ln(70);
    getcvc(axtunit, "CSRC", st.cscalc, static_cast<int32_t>(st.cscalc.size()), 1, st.numcs, 1, ln, p.errmes);
    if (vx::passup(p.errmes, name)) return false;
  }
  for (int32_t c = 1; c <= st.numcs; ++c) {
    // Mapping coefficients are marked by pass and not by need, and only when the second character
    // of CSMPTP is "p".
    if (st.csmpdm(c) <= 0 || st.csmpcd(c) <= 0 || static_cast<const vx::TextArr&>(st.csmptp)(c)[1] != 'p') continue;
    const char ps = ch(st.cspostsim, c);
    if ((ps == 'n' && (p.first || p.prelim)) || (ps == 'y' && (p.ps2 || p.ps3))) put(st.cscalc, c, 'y');
  }
  if (allcsnops || allcs) {
    const int32_t last = allcsnum ? st.numcs : p.nucs;
    // NUCS comes from the caller, and a larger value would carry the loop past the end of CSCALC.
    if (last > st.numcs) {
      vx::interr(p.errmes, "E-NUCS is larger than NUMCS", name);
      return false;
    }
    for (int32_t c = 1; c <= last; ++c) {
      if (st.csow(c)) continue;
      // With both switches set ALLCSNOPS decides, so coefficients of the post-simulation part stay
      // unmarked.
      if (allcsnops ? ch(st.cspostsim, c) == 'n' : true) put(st.cscalc, c, 'y');
    }
  }
  if (dolevl::st.needlevels() && p.first) {
    if (!room(st.vclev.size(), st.numvc, "VCLEV", p.errmes)) return false;
    // A coefficient number of 0 or less means that the variable has no levels coefficient.
    for (int32_t v = 1; v <= st.numvc; ++v)
      if (st.vclev(v) > 0 && !p.need(st.vclev(v), "VCLEV")) return false;
  }
  const bool mainpass = !p.prelim && !p.ps1 && !p.ps2 && !p.ps3;
  if (pgdsim && mainpass)
    for (int32_t c = 1; c <= st.numcs; ++c)
      if (ch(st.csnud, c) == 'y') put(st.cscalc, c, 'y');
  if (pflag2 && mainpass) {
    if (!room(st.smnd.size(), st.numvc, "SMND", p.errmes) || !room(st.ncsmvc.size(), st.numvc, "NCSMVC", p.errmes))
      return false;
    int64_t pos = 0;
    for (int32_t v = 1; v <= st.numvc; ++v) {
      const int32_t n = st.ncsmvc(v);
      // The lists of the variables follow one another in CSMVC, and pos counts the entries before
      // the present list. Lists of 1 and 2 entries put the second at entries 2 and 3.
      if (n < 0 || pos + n > st.csmvc.size()) {
        vx::interr(p.errmes, "E-NCSMVC passes the end of CSMVC", name);
        return false;
      }
      if (ch(st.smnd, v) == 'y')
        for (int32_t j = 1; j <= n; ++j)
          if (!p.need(st.csmvc(pos + j), "CSMVC")) return false;
      // A variable that SMND leaves out still takes up its entries, so pos moves on for it too.
      pos += n;
    }
  }
  return true;
}

// A display or write of the backward pass.
bool display_or_write(pass& p, int32_t k, bool display) {
  // One coefficient entry, by the kind of the statement: both from the
  // Auxiliary Table file for a statement of the model.
  if (p.ncsiv(k) != 1 && k >= 1 && k <= p.nmodelig) {
    // Builds by hand the message that tsteqi gives for position 110, so that a wrong count in a
    // statement of the model can be reported as damage of the file with the same text.
    say_unequal(p.ncsiv(k), 1, p.errmes);
    if (vx::passup(p.errmes, name)) return false;
    vx::ftext message(p.errmes.size());
    dcdev("E 1 110", message);
    p.bad(k, "headers 'IGTP' and 'NCSR'", vx::rtrim(message.view()));
    return false;
  }
  // A statement of the model with a wrong count has returned above; what fails here is an extra
  // statement, as an internal error.
  tsteqi(p.ncsiv(k), 1, "E 1 110", p.errmes);
  if (vx::passup(p.errmes, name)) return false;
  // The flag is left alone: it starts as "n", and in the preliminary pass and post-simulation pass
  // 2 forward decides about writes. Setting "n" here would undo its choice in the next round.
  if (p.prelim || p.ps1 || p.ps2) return true;
  const int32_t sw = display ? p.dodisplays : p.dowrites;
  const int32_t sw0 = display ? p.dodisplays0 : p.dowrites0;
  const int32_t allsteps = display ? p.dsallsteps : p.wrallsteps;
  const bool extra = k > p.nmodelig;
  // A statement of the model also needs the prelude's flag, while an extra statement follows the
  // switch of this pass alone.
  const bool on = sw && (extra || sw0);
  const char ps = p.postsim(k);
  bool d = p.ps3 ? on && ps == 'y' : on && (p.first || allsteps) && ps == 'n';
  if (!d && ps == 'n' && p.cpl && !p.cpla) d = on;
  if (!d) {
    put(kxinc5::st.doig, k, 'n');
    return true;
  }
  const int32_t cs = p.cs(k);
  if (display) {
    if (cs > 0 && !p.need(cs, "CSRIG")) return false;
    put(kxinc5::st.doig, k, 'y');
    return true;
  }
  // Without a coefficient there is nothing to mark and no value kind to look up.
  if (cs < 1) {
    put(kxinc5::st.doig, k, 'y');
    return true;
  }
  const int32_t w = p.writeno[k];
  if (!room(kxinc5::st.wrvltp.size(), w, "WRVLTP", p.errmes)) return false;
  // Kind "c" writes the coefficient's own values, so something has to produce them; kind "v" marks
  // nothing as needed.
  const char t = ch(kxinc5::st.wrvltp, w);
  if (t == 'c') {
    if (!p.need(cs, "CSRIG")) return false;
  } else if (t != 'v') {
    p.bad(k, "header 'WRVL'", "E-Expect WRVLTP to be c or v");
    return false;
  }
  put(kxinc5::st.doig, k, 'y');
  return true;
}

bool read(pass& p, int32_t k) {
  const int32_t cs = p.cs(k);
  const char ps = p.postsim(k);
  bool ok = true;
  bool run;
  if (!p.mapping(cs)) {
    run = p.doall || p.needed(cs, ok);
    if (!ok) return false;
    if (!run) {
      // backward brings only statements of the matching part here, so passes 1 and 3 run each read
      // they visit. The preliminary pass adds two-entry reads whose second entry is -1.
      if (p.ps1)
        run = ps == 'n';
      else if (p.ps3)
        run = ps == 'y';
      else
        run = p.prelim && p.ncsiv(k) == 2 && p.entry(k, 2) == -1;
    }
  } else {
    // For a mapping coefficient the pass alone decides: a need found in a later main pass does not
    // bring its read back.
    run = ((p.first || p.prelim) && ps == 'n') || ((p.ps2 || p.ps3) && ps == 'y');
  }
  if (run) put(kxinc5::st.doig, k, 'y');
  // Tests the flag and not run, because shared_reads may have turned this read on in an earlier
  // round; its coefficient is then marked in this one.
  if (ch(kxinc5::st.doig, k) == 'y' && cs > 0 && !p.need(cs, "CSRIG")) return false;
  return true;
}

bool formula(pass& p, int32_t k) {
  const int32_t cs = p.cs(k);
  const int32_t n = p.ncsiv(k);
  const char ps = p.postsim(k);
  bool ok = true;
  bool d;
  // Runs once for the main part: in the preliminary pass when the run has one, otherwise in the
  // first pass.
  if (cs == -1) {
    if (ps == 'n' && ((p.prelim && p.prerun) || (p.first && !p.prerun)))
      d = true;
    else
      d = p.ps2 && ps == 'y';
  } else if (cs == -100) {
    // An assertion makes its coefficients needed in the passes where it is turned on here. In the
    // preliminary pass and post-simulation pass 2 it adds no needs, and forward lets it run only
    // if they are met anyway.
    d = p.doassert && !p.prelim && !p.ps2;
  } else if (cs < 1) {
    p.bad(k, "headers 'NCSR' and 'CSRI'", "E-Unexpected CSNO here");
    return false;
  } else if (!p.mapping(cs)) {
    d = p.doall || p.needed(cs, ok);
    if (!ok) return false;
  } else {
    d = ((p.first || p.prelim) && ps == 'n') || ((p.ps2 || p.ps3) && ps == 'y');
  }

  const int32_t f = kxinc5::st.igtbn(k);
  // Checked for formulas that will be skipped too, since the RAS mark is looked up before the
  // decision is complete.
  if (f < 1 || f > kxinc5::st.fmhasras.size()) {
    vx::interr(p.errmes, "E-Formula number in IGTBN out of range of FMHASRAS", name);
    return false;
  }
  const char ras = ch(kxinc5::st.fmhasras, f);
  if (ras == 'y' || ras == 'Y') {
    if (n != 7 && n != 8) {
      vxto1("  [NCSIV=%i]", "", n, p.errmes);
      if (vx::passup(p.errmes, name)) return false;
      vx::interr(p.errmes, "E-Unexpected NCSIV for RAS formula", name);
      return false;
    }
    // The last three entries ("y") or the three before the last ("Y").
    const int32_t from = ras == 'y' ? n - 2 : n - 3;
    // A need for one of these three entries is enough to run the formula. With 7 entries "y" looks
    // at 5 to 7 and "Y" at 4 to 6; with 8 entries they look at 6 to 8 and 5 to 7.
    for (int32_t j = from; j < from + 3; ++j) {
      if (p.needed(p.entry(k, j), ok)) d = true;
      if (!ok) return false;
    }
  }
  if (p.ps3 && cs > 0 && ps == 'y') d = true;

  // Post-simulation pass 1 also runs formulas nobody asked for, as long as their coefficient is
  // among the first NUCS.
  if (d || (p.ps1 && ps == 'n' && cs > 0 && cs <= p.nucs)) {
    put(kxinc5::st.doig, k, 'y');
    for (int32_t j = 2; j <= n; ++j) {
      const int32_t e = p.entry(k, j);
      if (e < 1) {
        // Entries below 1 name no coefficient; these two passes skip them, the others refuse them.
        if (p.ps2 || p.ps3) continue;
        p.bad(k, "headers 'NCSR' and 'CSRI'", "E-Expect CSRIG positive except on PostSimPass3 or 2");
        return false;
      }
      if (!p.need(e, "CSRIG")) return false;
    }
  }
  // A formula that runs for the sake of a RAS entry has its own coefficient marked here as well.
  if (ch(kxinc5::st.doig, k) == 'y' && cs > 0 && !p.need(cs, "CSRIG")) return false;
  return true;
}

bool backward(pass& p) {
  // From last to first, so that a consumer has marked its coefficients before the walk reaches the
  // statements that produce them.
  for (int32_t k = kxinc5::st.numig; k >= 1; --k) {
    if (p.postsim(k) != p.part()) continue;
    p.current = k;
    const std::string_view t = kind(k);
    const int32_t n = p.ncsiv(k);
    bool ok = true;
    if (t == "ds" || t == "wr") {
      ok = display_or_write(p, k, t == "ds");
    } else if (t == "zd") {
      if (n > 0) {
        if (n != 1) {
          vx::interr(p.errmes, "E-NCSIV/zd problem", name);
          return false;
        }
        ok = p.need(p.cs(k), "CSRIG");
      }
    } else if (t == "st") {
      // A set, like a zd statement, only passes on its needs; its own flag is not raised here.
      if (n > 0 && ((p.prelim && p.postsim(k) == 'n') || (p.ps2 && p.postsim(k) == 'y')))
        for (int32_t j = 1; j <= n && ok; ++j) ok = p.need(p.entry(k, j), "CSRIG");
    } else if (t == "rd") {
      ok = read(p, k);
    } else if (t == "fm") {
      ok = formula(p, k);
    }
    if (!ok) return false;
  }
  return true;
}

// Reads that share their second entry with a read that runs run too.
void shared_reads(pass& p) {
  auto tworead = [&](int32_t k) { return kind(k) == "rd" && p.ncsiv(k) == 2; };
  for (int32_t k = kxinc5::st.numig; k >= 1; --k) {
    if (!tworead(k) || ch(kxinc5::st.doig, k) != 'y') continue;
    const int32_t second = p.entry(k, 2);
    // In the first pass only reads before this one join in; in the preliminary pass later ones do
    // too. The flag is all that is set: the coefficients of the added reads are not marked here.
    const int32_t last = p.prelim ? kxinc5::st.numig : k - 1;
    for (int32_t j = 1; j <= last; ++j)
      if (tworead(j) && p.entry(j, 2) == second) put(kxinc5::st.doig, j, 'y');
  }
}

// The forward correction of writes and assertions; true when a flag became
// "y".
bool forward(pass& p, bool& changed) {
  changed = false;
  auto set = [&](int32_t k, char c) {
    // Only a flag that turns on asks for another round. Marks in CSCALC are not taken back, so a
    // flag raised here stays up in later rounds and the loop comes to an end.
    if (c == 'y' && ch(kxinc5::st.doig, k) != 'y') changed = true;
    put(kxinc5::st.doig, k, c);
  };
  for (int32_t k = 1; k <= kxinc5::st.numig; ++k) {
    const std::string_view t = kind(k);
    const int32_t cs = p.cs(k);
    const bool assertion = t == "fm" && cs == -100;
    if (!assertion && t != "wr") continue;
    p.current = k;
    const char ps = p.postsim(k);
    if ((p.prelim && ps == 'y') || (p.ps2 && ps == 'n')) {
      set(k, 'n');
      continue;
    }
    if (assertion) {
      bool run = zgbas1::st.doasch.first() != 'n';
      for (int32_t j = 2; j <= p.ncsiv(k) && run; ++j) {
        const int32_t e = p.entry(k, j);
        if (e < 1) continue;
        if (!p.coef_ok(e, "CSRIG")) return false;
        // In post-simulation pass 2 a coefficient of the main part does not hold the assertion
        // back.
        if (p.ps2 && ch(kxinc1::st.cspostsim, e) != 'y') continue;
        // One coefficient that this pass neither reads nor computes is enough to skip the
        // assertion.
        if (ch(kxinc1::st.cscalc, e) == 'n') run = false;
      }
      set(k, run ? 'y' : 'n');
    } else if (!p.dowrites) {
      set(k, 'n');
    } else if (cs > 0) {
      // A write takes what is there: it runs if its coefficient is marked already and does not
      // mark it itself.
      if (!p.coef_ok(cs, "CSRIG")) return false;
      set(k, ch(kxinc1::st.cscalc, cs) == 'y' ? 'y' : 'n');
    }
  }
  return true;
}

void list_flags(fstr errmes) {
  vxto("DOIG values at end of ZGRFTD:", errmes);
  if (vx::passup(errmes, name)) return;
  for (int32_t k = 1; k <= kxinc5::st.numig; k += flagsperline) {
    std::string line;
    for (int32_t j = k; j <= kxinc5::st.numig && j < k + flagsperline; ++j) line += ch(kxinc5::st.doig, j);
    vxto2(" %i: ", "%t", line, "", k, 0, errmes);
    if (vx::passup(errmes, name)) return;
  }
}

// The early returns are kept in here, so that zgrftd reaches the line that restores the echo
// setting after a failure too.
void decide(pass& p, int32_t axtunit, std::string_view csrc, int32_t pgdsim, int32_t pflag2, int32_t allcsnops,
            int32_t allcs, int32_t allcsnum) {
  if (p.prelim && p.doall) return vx::interr(p.errmes, "E-PRELIM/DOALLI problem", name);
  if (!check_tables(p)) return;
  // Runs after check_tables, which makes these counts usable as indexes, and before preset, whose
  // marks it would wipe out.
  for (int32_t k = 1; k <= kxinc5::st.numig; ++k) put(kxinc5::st.doig, k, 'n');
  for (int32_t c = 1; c <= kxinc1::st.numcs; ++c) put(kxinc1::st.cscalc, c, 'n');
  if (!preset(p, axtunit, csrc, pgdsim, pflag2, allcsnops, allcs, allcsnum)) return;
  bool changed = true;
  while (changed) {
    if (!backward(p)) return;
    if (p.first || p.prelim) shared_reads(p);
    // The other passes settled their writes and assertions in the backward walk, so one round is
    // enough.
    if (!p.prelim && !p.ps2) break;
    if (!forward(p, changed)) return;
  }
  if (zgdebg::st.debg(176)) list_flags(p.errmes);
}

}  // namespace

void zgrftd(int32_t doall, int32_t axtunit, std::string_view csrc, int32_t passno, int32_t kmstsl, int32_t ksint,
            int32_t dowrites, int32_t dodisplays, int32_t doassert, int32_t wrallsteps, int32_t dsallsteps,
            int32_t pgdsim, int32_t pflag2, int32_t nmodelig, int32_t dodisplays0, int32_t dowrites0, int32_t allcsnops,
            int32_t allcs, int32_t nucs, int32_t allcsnum, fstr errmes) {
  // The setting is fetched before it is switched off, to be put back at the end.
  vx::ftext echo(5);
  vxeha(echo, errmes);
  vxseha("off", errmes);
  pass p;
  p.errmes = errmes;
  p.prerun = zgprei::st.prelimsets() != 0;
  p.prelim = zgprei::st.prelim() != 0;
  p.ps1 = zgpostsim1::st.postsimpass1() != 0;
  p.ps2 = zgpostsim1::st.postsimpass2() != 0;
  p.ps3 = zgpostsim1::st.postsimpass3() != 0;
  p.first = passno == 1 && kmstsl == 1 && ksint == 1;
  p.cpl = cplog1::st.accrun() != 0;
  p.cpla = cplog1a::st.noallwrites() != 0;
  p.doall = doall;
  p.nucs = nucs;
  p.nmodelig = nmodelig;
  p.axtunit = axtunit;
  p.dowrites = dowrites;
  p.dodisplays = dodisplays;
  p.doassert = doassert;
  p.wrallsteps = wrallsteps;
  p.dsallsteps = dsallsteps;
  p.dowrites0 = dowrites0;
  p.dodisplays0 = dodisplays0;
  decide(p, axtunit, csrc, pgdsim, pflag2, allcsnops, allcs, allcsnum);
  // The echo setting comes back whatever happened; a failure keeps its
  // ERRMES.
  vx::ftext st(70);
  vxseha(echo, st);
}
