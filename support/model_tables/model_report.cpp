/*
 * Turns the argument lists and status letters of variables and equations into component counts,
 * block offsets and the printed model report. The size of an object is built from the sizes in SSZ
 * of the sets it ranges over, through vx::count_args. zgpreq runs zgobsz for variables and then
 * equations before it lays out rows and columns; zgcvc and zglevc read such counts to list the
 * condensed and backsolved variables. zgapr2 counts on its own, because it must also judge totals
 * too large for a 32-bit integer. Failures travel in ERRMES, and each routine adds its name on the
 * way out.
 */
#include "model_tables/model_report.h"

#include <limits>

#include "manual_refs/vxmanref.h"
#include "model_tables/coef_layout.h"
#include "model_tables/memory_estimates.h"
#include "model_tables/zgcvsiz.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"

namespace {

// Held in 64 bits so that it can be compared with 64-bit sums and converted to double without
// loss.
constexpr int64_t report_int_max = std::numeric_limits<int32_t>::max();

// An empty text counts as a blank status, which matches none of the letters tested below, so such
// an object is passed over.
char report_first(std::string_view s) { return s.empty() ? ' ' : s[0]; }

// A running total kept as a 32-bit integer (it may wrap) and as a 64-bit
// real; it passes the limit X when the real exceeds X or the integer has
// turned negative.
struct running_total {
  int32_t i = 0;
  double r = 0;
  void add(int32_t n, double nr) {
    // The addition is done on unsigned values because overflow of signed integers is undefined in
    // C++. 2147483647 + 1 thus becomes -2147483648, which over() recognises by its sign.
    i = static_cast<int32_t>(static_cast<uint32_t>(i) + static_cast<uint32_t>(n));
    r += nr;
  }
  // Both tests are needed: the integer may wrap far enough to be positive again, and then the real
  // still shows the excess.
  bool over(float x) const { return r > static_cast<double>(x) || i < 0; }
};

// A component total as the report shows it.
bool size_text(float x, vx::ftext& text, std::string_view name, vx::fstr errmes) {
  // The result is true on success, the reverse of passup, so that zgapr2 can chain the calls and
  // stop at the first failure.
  vxrpsize(x, text, errmes);
  return !vx::passup(errmes, name);
}

}  // namespace

namespace vx {

// Prints the explanation and the manual reference first and sets MESSAGE last, because an error
// already in ERRMES would be passed up by the checks in between. WHAT becomes part of the format
// itself, while SECOND fills its closing %t and MAXINT its %i.
void too_many(std::string_view what, std::string_view second, int32_t maxint, std::string_view message,
              std::string_view name, vx::fstr errmes) {
  const std::string f1 = "\\n \\%\\% It seems that there are more than %i " + std::string(what) + "\\n%t";
  vxtog("t", 0, f1, "\\n    At present VORANEX does not allow this.", "\\x", second, " ", " ", maxint, 0, 0.0f, 0.0f,
        errmes);
  if (vx::passup(errmes, name)) return;
  vxmanref::manreftt("vxk9.4.1.1", "[See section 4.1.1 of VXK-9.]", errmes);
  if (vx::passup(errmes, name)) return;
  vx::fail(errmes, message, name);
}

}  // namespace vx

// STN holds the argument lists of the objects one after another without a table of starts, so POS
// has to be carried along. With argument counts 2, 0 and 3 the lists start at 1, 3 and 3, and POS
// ends at 6. SIZE is the component count for flag "y" and 0 for "n".
void zgobsz(int32_t mmn, int32_t n, const vx::Arr1<int32_t>& nind, int32_t dstn, const vx::Arr1<int32_t>& stn,
            const vx::TextArr& flag, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::Arr1<int32_t>& size,
            vx::fstr errmes) {
  constexpr std::string_view name = "ZGOBSZ";
  if (n > mmn) return vx::interr(errmes, "E-Unexpected count above capacity", name);
  int32_t maxint = 0;
  float x = 0;
  if (!vx::max_int_limit(maxint, x, name, errmes)) return;
  int64_t pos = 1;
  for (int32_t i = 1; i <= n; ++i) {
    // A negative argument count is taken as none, so that POS cannot move backwards.
    const int32_t k = nind(i) > 0 ? nind(i) : 0;
    const std::string_view f = vx::rtrim(flag(i));
    if (f == "y") {
      vx::arg_count a;
      if (!vx::count_args(k, pos, stn, dstn, mmnst, ssz, a, name, errmes)) return;
      // The real product is tested before the 32-bit one is stored, since the latter may have
      // wrapped. MAXINT serves just the message; the limit applied is the largest 32-bit integer.
      if (a.real > static_cast<double>(report_int_max))
        return vx::array_too_large("object " + vx::itoa(i), maxint, name, errmes);
      size(i) = a.wrapped;
    } else if (f == "n") {
      size(i) = 0;
    } else {
      return vx::interr(errmes, "E-Unexpected OBINCH", name);
    }
    // Objects flagged "n" advance POS too, because their arguments still occupy places in STN.
    // Skipping them would shift the lists of the objects that follow.
    pos += k;
  }
}

// NCP and NEQ must both be filled before zgrcbf, which takes them with the status texts to give
// COLBF, ROWBF and the two totals. The totals are then compared with the capacities MMNROW and
// MMNCOL.
void zgpreq(int32_t numvc, const vx::Arr1<int32_t>& vcnind, const vx::TextArr& vcpgch, vx::Arr1<int32_t>& ncp,
            const vx::TextArr& vcstat, int32_t dvcstn, const vx::Arr1<int32_t>& vcstn, int32_t numeq,
            const vx::Arr1<int32_t>& eqnind, const vx::TextArr& eqpgch, vx::Arr1<int32_t>& neq,
            const vx::TextArr& eqstat, int32_t deqstn, const vx::Arr1<int32_t>& eqstn, int32_t mmnst,
            const vx::Arr1<int32_t>& ssz, int32_t mmncol, int32_t mmnrow, vx::Arr1<int32_t>& colbf, int32_t& totcol,
            vx::Arr1<int32_t>& rowbf, int32_t& totrow, vx::fstr errmes) {
  constexpr std::string_view name = "ZGPREQ";
  zgobsz(numvc, numvc, vcnind, dvcstn, vcstn, vcpgch, mmnst, ssz, ncp, errmes);
  if (vx::passup(errmes, name)) return;
  zgobsz(numeq, numeq, eqnind, deqstn, eqstn, eqpgch, mmnst, ssz, neq, errmes);
  if (vx::passup(errmes, name)) return;
  zgrcbf(numvc, ncp, vcstat, numeq, neq, eqstat, colbf, rowbf, totcol, totrow, errmes);
  if (vx::passup(errmes, name)) return;

  // SMALL remembers a failure while ERRMES is cleared after each check. Without the clearing, an
  // error for the rows would still be there when the columns are judged; without SMALL, it would
  // be lost. Both parameters are thus examined before the single closing error.
  bool small = false;
  incpar(totrow, mmnrow, "MMNROW", errmes);
  if (vx::isE(errmes)) small = true;
  errmes.fill();
  incpar(totcol, mmncol, "MMNCOL", errmes);
  if (vx::isE(errmes)) small = true;
  errmes.fill();
  if (!small) return;
  vxto1("\\n \\%\\% At least one of the parameters MMNROW,MMNCOL %s", "has a value which is too small.", 0, errmes);
  if (vx::passup(errmes, name)) return;
  vx::fail(errmes, "E-At least one of MMNROW,MMNCOL is too small", name);
}

// Action "c" takes the condensed variables and "b" the backsolved ones as well, in the order of
// the variables. NCP must already hold the component counts.
void zgcvc(std::string_view action, int32_t numvc, const vx::TextArr& vcnam, const vx::Arr1<int32_t>& ncp,
           const vx::TextArr& vcstat, int32_t nexpect, vx::TextArr& names, vx::Arr1<int32_t>& counts, vx::fstr errmes) {
  constexpr std::string_view name = "ZGCVC";
  const std::string_view a = vx::rtrim(action);
  if (a != "c" && a != "b") return vx::interr(errmes, "E-Unexpected ACTION", name);
  int32_t taken = 0;
  for (int32_t j = 1; j <= numvc; ++j) {
    const char st = report_first(vcstat(j));
    if (!(st == 'c' || (a == "b" && st == 'b'))) continue;
    // Counting goes on after the arrays are full. With room for two and three matches, two are
    // stored and TAKEN is 3, so the checks below see the true number.
    ++taken;
    // Room for the names and counts is checked below through the count.
    if (taken <= names.size() && taken <= counts.size()) {
      names(taken).set(vcnam(j));
      counts(taken) = ncp(j);
    }
  }
  // The expected number is compared first, so a wrong count is reported as such before any lack of
  // room.
  tsteqi(taken, nexpect, "E 1 100", errmes);
  if (vx::passup(errmes, name)) return;
  if (taken > names.size() || taken > counts.size()) {
    tstlei(taken, static_cast<int32_t>(names.size() < counts.size() ? names.size() : counts.size()), "E 1 110", errmes);
    vx::passup(errmes, name);
  }
}

// KBVC numbers the condensed and backsolved variables in the same order as zgcvc with action "b".
// A nonzero VCLEV marks a variable "y" and adds its components to TLVAL: counts 10, 5 and 3 with
// VCLEV 1, 0 and 2 give "y", "n", "y" and 13.
void zglevc(int32_t mmnvc, int32_t numvc, const vx::TextArr& vcstat, const vx::Arr1<int32_t>& ncp,
            const vx::Arr1<int32_t>& vclev, int32_t mmnbvc, int32_t numbvc, vx::TextArr& vclvc1, int32_t& tlval,
            vx::fstr errmes) {
  constexpr std::string_view name = "ZGLEVC";
  if (numvc > mmnvc) return vx::interr(errmes, "E-Unexpected count above capacity", name);
  tlval = 0;
  int32_t kbvc = 0;
  int64_t levels = 0;
  for (int32_t j = 1; j <= numvc; ++j) {
    const char st = report_first(vcstat(j));
    if (st != 'c' && st != 'b') continue;
    ++kbvc;
    if (kbvc > mmnbvc || kbvc > vclvc1.size()) return vx::interr(errmes, "E-Unexpected KBVC", name);
    const bool has = vclev(j) != 0;
    vclvc1(kbvc).set(has ? "y" : "n");
    if (has) levels += ncp(j);
  }
  if (kbvc != numbvc) return vx::interr(errmes, "E-Unexpected KBVC", name);
  // The sum is kept in 64 bits and checked before it is narrowed. TLVAL remains 0 on each error
  // return after it was cleared.
  if (levels > report_int_max) {
    int32_t maxint = 0;
    float x = 0;
    if (!vx::max_int_limit(maxint, x, name, errmes)) return;
    return vx::array_too_large("levels values", maxint, name, errmes);
  }
  tlval = static_cast<int32_t>(levels);
}

void zgapr2(int32_t mmnvc, int32_t numvc, const vx::Arr1<int32_t>& vcnind, const vx::Arr1<int32_t>& vcstnp,
            vx::Arr2<int32_t>& vcdim, const vx::TextArr& vcstat, int32_t dvcstn, const vx::Arr1<int32_t>& vcstn,
            int32_t mmnst, const vx::Arr1<int32_t>& ssz, int32_t mmneq, int32_t numeq, const vx::Arr1<int32_t>& eqnind,
            const vx::Arr1<int32_t>& eqstnp, const vx::TextArr& eqstat, int32_t deqstn, const vx::Arr1<int32_t>& eqstn,
            int32_t report, int32_t pgdsim, int32_t& nrows, int32_t& ncols, int32_t& maxcomp, double& rows,
            double& cols, double& maxcompr, vx::fstr errmes) {
  constexpr std::string_view name = "ZGAPR2";
  int32_t maxint = 0;
  float x = 0;
  if (!vx::max_int_limit(maxint, x, name, errmes)) return;
  nrows = ncols = maxcomp = 0;
  rows = cols = maxcompr = 0;
  // Without a report the outputs are all zero, MAXCOMP included; the minimum of 1 set further down
  // applies just when the counting is done.
  if (report == 0) return;
  if (numvc > mmnvc || numeq > mmneq) return vx::interr(errmes, "E-Unexpected count above capacity", name);

  // Dimensions of the variables, and their components by status.
  running_total colt, cbt, allt, ebt;
  double sb = 0, ss = 0, so = 0;
  int32_t nc = 0, nb = 0, ns = 0, no = 0;
  int32_t maxi = 0;
  double maxr = 0;
  for (int32_t j = 1; j <= numvc; ++j) {
    const int32_t nind = vcnind(j);
    for (int32_t i = 1; i <= 7; ++i) {
      if (i <= nind) {
        // The position is computed in 64 bits and tested before VCSTN is read, and the set number
        // before it is used as an index into SSZ. The order of the conditions matters.
        const int64_t pos = static_cast<int64_t>(vcstnp(j)) + i - 1;
        if (pos < 1 || pos > dvcstn || pos > vcstn.size() || vcstn(pos) < 1 || vcstn(pos) > mmnst ||
            vcstn(pos) > ssz.size())
          return vx::interr(errmes, "E-Unexpected set of argument", name);
        vcdim(j, i) = ssz(vcstn(pos));
      } else {
        // Unused dimensions are 1, so they leave a product over all seven unchanged: sets of 4 and
        // 3 elements give 4, 3, 1, 1, 1, 1, 1.
        vcdim(j, i) = 1;
      }
    }
    vx::arg_count a;
    if (!vx::count_args(nind, vcstnp(j), vcstn, dvcstn, mmnst, ssz, a, name, errmes)) return;
    const double real = a.real;
    int32_t wrapped = a.wrapped;
    const char st = report_first(vcstat(j));
    if (st == 'c' || st == 'b' || st == 'B') {
      zgcvsiz("vc", j, wrapped, errmes);
      if (vx::passup(errmes, name)) return;
    }
    // Case matters in the status letters. "b" is reported as backsolved, while "B" is reported
    // with "s" as substituted out but still counts among the variables of the simulation in ALLT.
    switch (st) {
      case 'c':
        ++nc;
        colt.add(wrapped, real);
        break;
      case 'b':
        ++nb;
        sb += real;
        ebt.add(wrapped, real);
        break;
      case 's':
      case 'B':
        ++ns;
        ss += real;
        break;
      case 'o':
        ++no;
        so += real;
        break;
      default:
        break;
    }
    if (st == 'c' || st == 'b' || st == 'B') allt.add(wrapped, real);
    if (st == 'c' || st == 'b') {
      cbt.add(wrapped, real);
      if (wrapped > maxi) maxi = wrapped;
      if (real > maxr) maxr = real;
    }
  }

  // The condensed equation blocks.
  running_total rowt;
  int32_t ne = 0;
  for (int32_t e = 1; e <= numeq; ++e) {
    // Equations with another status have no rows in the condensed matrix. They appear in the
    // report through NUMEQ and the sizes of the variables removed.
    if (report_first(eqstat(e)) != 'c') continue;
    ++ne;
    vx::arg_count a;
    if (!vx::count_args(eqnind(e), eqstnp(e), eqstn, deqstn, mmnst, ssz, a, name, errmes)) return;
    rowt.add(a.wrapped, a.real);
  }
  // Rows and columns are stored before their limit is tested, so after such an error the caller
  // finds the integer, possibly wrapped, and the real total beside it.
  nrows = rowt.i;
  rows = rowt.r;
  if (rowt.over(x))
    return vx::too_many("rows ", "     in the Equations Matrix.", maxint, "E-Too many rows", name, errmes);
  ncols = colt.i;
  cols = colt.r;
  if (colt.over(x))
    return vx::too_many("columns ", "     in the Equations Matrix.", maxint, "E-Too many columns", name, errmes);
  if (pgdsim) {
    // EBT holds the backsolved components so far, and the rows stand for the endogenous ones left
    // in the matrix: 8 rows and 5 backsolved components make 13.
    ebt.add(nrows, rows);
    if (cbt.over(x))
      return vx::too_many("total", "     components in all condensed+backsolved variables.", maxint,
                          "E-Too many condensed+backsolved components", name, errmes);
    if (allt.over(x))
      return vx::too_many("total", "     components in all variables in the simulation.", maxint,
                          "E-Too many components of simulation variables", name, errmes);
    if (ebt.over(x))
      return vx::too_many("components ", "     of endogenous (including backsolved) variables.", maxint,
                          "E-Too many endog+backsolved components", name, errmes);
  }
  // At least 1, even when no variable is condensed or backsolved.
  maxcomp = maxi < 1 ? 1 : maxi;
  maxcompr = maxr < 1 ? 1 : maxr;

  // The report.
  const float eqtot = static_cast<float>(rows) + static_cast<float>(sb) + static_cast<float>(ss);
  const float vartot =
      static_cast<float>(cols) + static_cast<float>(sb) + static_cast<float>(ss) + static_cast<float>(so);
  vx::ftext t_var(20), t_eq(20), t_sb(20), t_ss(20), t_so(20), t_cols(20), t_rows(20);
  // The texts are all made before the first line is printed, so a failed conversion does not leave
  // half a report.
  if (!size_text(vartot, t_var, name, errmes) || !size_text(eqtot, t_eq, name, errmes) ||
      !size_text(static_cast<float>(sb), t_sb, name, errmes) ||
      !size_text(static_cast<float>(ss), t_ss, name, errmes) ||
      !size_text(static_cast<float>(so), t_so, name, errmes) ||
      !size_text(static_cast<float>(cols), t_cols, name, errmes) ||
      !size_text(static_cast<float>(rows), t_rows, name, errmes))
    return;

  vxto("\\n ------- MODEL REPORT ------", errmes);
  if (vx::passup(errmes, name)) return;
  vxto(" The un-condensed model contains:", errmes);
  if (vx::passup(errmes, name)) return;
  vxto2("     %i variables comprising %t components", "\\n and %i equation blocks comprising %t separate equations.",
        t_var, t_eq, numvc, numeq, errmes);
  if (vx::passup(errmes, name)) return;
  vxtog("t", 0, "\\n     %i variables (comprising %t components) will be %t.", "\\x", "\\x", t_sb, "backsolved for",
        " ", nb, 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, name)) return;
  vxtog("t", 0, "     %i variables (comprising %t components) were %t.", "\\x", "\\x", t_ss, "substituted out", " ", ns,
        0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, name)) return;
  vxto1("     %i variables (comprising %t components) were omitted.", t_so, no, errmes);
  if (vx::passup(errmes, name)) return;
  vxto("\\n So the condensed model contains:", errmes);
  if (vx::passup(errmes, name)) return;
  // NC and NE count just the objects with status "c", unlike NUMVC and NUMEQ in the matching line
  // for the full model.
  vxto2("     %i variables comprising %t components", "\\n and %i equation blocks comprising %t separate equations.",
        t_cols, t_rows, nc, ne, errmes);
  if (vx::passup(errmes, name)) return;
  vxto(" ------- END OF MODEL REPORT ------\\n", errmes);
  vx::passup(errmes, name);
}
