/*
 * Checks the do-flags on small hand-made models. A case describes its statements, coefficients and
 * variables as plain values; load turns them into the tables of kxinc5 and kxinc1, and call sets
 * the shared pass blocks and runs zgrftd. The results are compared as strings with one letter for
 * each statement or coefficient. load has to come before call, which takes the tables and the
 * number of the model's own statements from it; a test may change a table in between to provoke a
 * refusal.
 */
#include "model_tables/do_flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "axgen.h"
#include "command_file/zgbas1.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "recdump.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"

namespace {

using vxtest::trimmed;

// One statement of a test model: its kind, its CSRIG entries (entry 1 the
// statement's coefficient), its post-simulation mark, the RAS kind of a
// formula and the value kind of a write.
struct stmt {
  std::string kind;
  std::vector<int32_t> entries = {};
  // "y" puts the statement in the post-simulation part, which the backward walk visits only in
  // post-simulation passes 2 and 3.
  char postsim = 'n';
  // Used for a formula only: "y" or "Y" selects which three of its entries can call for it besides
  // its own coefficient.
  char ras = 'n';
  // Used for a write only: "c" makes its coefficient needed, "v" does not.
  char vltp = 'c';
};

stmt rd(std::vector<int32_t> e, char ps = 'n') { return {"rd", std::move(e), ps}; }
stmt fm(std::vector<int32_t> e, char ps = 'n', char ras = 'n') { return {"fm", std::move(e), ps, ras}; }
stmt ds(int32_t c, char ps = 'n') { return {"ds", {c}, ps}; }
stmt wr(int32_t c, char vltp = 'c') { return {"wr", {c}, 'n', 'n', vltp}; }
// Entries of a set are all coefficients it depends on; unlike in a formula, the first is not a
// result.
stmt set(std::vector<int32_t> e) { return {"st", std::move(e)}; }

// Attributes of a coefficient other than the defaults.
struct coef {
  int32_t c;
  char postsim = 'n';
  // load turns this into positive CSMPDM and CSMPCD and a type ending in "p", the three things the
  // preset asks for.
  bool mapping = false;
  // "y" makes the coefficient needed in the main passes when pgdsim is set.
  char nud = 'n';
  // A value other than 0 leaves the coefficient out of the marks made by allcs and allcsnops.
  int32_t ow = 0;
};

// A variable: the coefficient of its levels values and its list in CSMVC.
struct var {
  // 0 stands for no levels coefficient, so the variable adds no need even with dolevl set.
  int32_t lev = 0;
  // Only with "y" does the list in coefs become needed under pflag2; the list takes up its place
  // in CSMVC either way.
  char smnd = 'n';
  std::vector<int32_t> coefs = {};
};

struct model {
  std::vector<stmt> stmts;
  // Given by hand and not derived from the entries, so a case can name a coefficient above it on
  // purpose.
  int32_t ncs = 0;
  std::vector<coef> coefs = {};
  std::vector<var> vars = {};
  int32_t nmodelig = -1;  // -1: every statement is the model's own
};

// later stands for a main pass after the first, where ordinary displays and writes are off unless
// a switch keeps them on.
enum class pass { prelim, first, later, ps1, ps2, ps3 };

// The switches of a call and the pass state around it.
struct run {
  // The defaults describe an ordinary run: prelude flags on, nothing forced, and a preliminary
  // pass among its passes. A case names only the switches it changes.
  int32_t doall = 0;
  const char* csrc = "n";
  int32_t dowrites = 1, dodisplays = 1, doassert = 1, wrallsteps = 0, dsallsteps = 0, pgdsim = 0, pflag2 = 0;
  int32_t dodisplays0 = 1, dowrites0 = 1, allcsnops = 0, allcs = 0, allcsnum = 0;
  int32_t nucs = -1;  // -1: NUMCS
  // With prerun 1 a formula of coefficient -1 belongs to the preliminary pass; a case that wants
  // it in the first pass sets 0.
  int32_t prerun = 1, cpl = 0, cpla = 0, dolevl = 0;
  char doasch = 'y';
};

struct DoFlags : recdump::files {
  // Fills the tables in two steps: the entries are counted to size each table, then stored in
  // statement order. zgrftd relies on that order when it works out where a statement's entries and
  // a write's value kind are.
  void load(const model& m) {
    using namespace kxinc5;
    const int32_t n = static_cast<int32_t>(m.stmts.size());
    int32_t nrig = 0, nfm = 0, nwr = 0;
    for (const stmt& s : m.stmts) {
      nrig += static_cast<int32_t>(s.entries.size());
      nfm += s.kind == "fm";
      nwr += s.kind == "wr";
    }
    allig(n, e);
    allrig(nrig, e);
    allfm(nfm, e);
    allwr(nwr, e);
    // A model without coefficients or variables still gets tables of one element, while the counts
    // NUMCS and NUMVC stay 0.
    kxinc1::allcs(m.ncs < 1 ? 1 : m.ncs, e);
    const int32_t nvc = static_cast<int32_t>(m.vars.size());
    int32_t nmv = 0;
    for (const var& v : m.vars) nmv += static_cast<int32_t>(v.coefs.size());
    kxinc1::allvc(nvc < 1 ? 1 : nvc, e);
    kxinc1::allcmv(nmv < 1 ? 1 : nmv, e);
    // The allocators above share one message, so this single check covers them together.
    ASSERT_EQ(trimmed(e), "");
    kxinc5::st.numig = n;
    kxinc5::st.numfm = nfm;
    kxinc5::st.numwr = nwr;
    int32_t pos = 0, f = 0, w = 0;
    for (int32_t k = 1; k <= n; ++k) {
      const stmt& s = m.stmts[k - 1];
      kxinc5::st.igtp(k).set(s.kind);
      kxinc5::st.igpostsim(k).set(std::string(1, s.postsim));
      // Neither "y" nor "n", so a flag that zgrftd failed to set would show in the compared
      // string.
      kxinc5::st.doig(k).set("?");
      kxinc5::st.ncsrig(k) = static_cast<int32_t>(s.entries.size());
      // pos runs on across the statements: entries {1}, {2, 1} and {3, 2} end up as 1, 2, 1, 3, 2,
      // with counts 1, 2, 2.
      for (int32_t x : s.entries) kxinc5::st.csrig(++pos) = x;
      kxinc5::st.igtbn(k) = 0;
      if (s.kind == "fm") {
        // Formulas are numbered in the order they appear; other kinds keep 0, which zgrftd would
        // refuse for a formula.
        kxinc5::st.igtbn(k) = ++f;
        kxinc5::st.fmhasras(f).set(std::string(1, s.ras));
      }
      // The n-th write of the model gets element n, the same numbering that zgrftd builds for
      // itself.
      if (s.kind == "wr") kxinc5::st.wrvltp(++w).set(std::string(1, s.vltp));
    }
    kxinc1::st.numcs = m.ncs;
    for (int32_t c = 1; c <= m.ncs; ++c) {
      kxinc1::st.cspostsim(c).set("n");
      kxinc1::st.csnud(c).set("n");
      kxinc1::st.csmptp(c).set("  ");
      // As with DOIG, a mark that is never set would stand out.
      kxinc1::st.cscalc(c).set("?");
      kxinc1::st.csmpdm(c) = kxinc1::st.csmpcd(c) = 0;
      kxinc1::st.csow(c) = 0;
    }
    // Runs after the defaults for all coefficients, so that a case's attributes override them.
    for (const coef& c : m.coefs) {
      kxinc1::st.cspostsim(c.c).set(std::string(1, c.postsim));
      kxinc1::st.csnud(c.c).set(std::string(1, c.nud));
      kxinc1::st.csow(c.c) = c.ow;
      if (c.mapping) {
        kxinc1::st.csmpdm(c.c) = kxinc1::st.csmpcd(c.c) = 1;
        kxinc1::st.csmptp(c.c).set("mp");
      }
    }
    kxinc1::st.numvc = nvc;
    pos = 0;
    for (int32_t v = 1; v <= nvc; ++v) {
      const var& x = m.vars[v - 1];
      kxinc1::st.vclev(v) = x.lev;
      kxinc1::st.smnd(v).set(std::string(1, x.smnd));
      kxinc1::st.ncsmvc(v) = static_cast<int32_t>(x.coefs.size());
      // The lists are packed one after another, including those of variables whose smnd is "n".
      for (int32_t c : x.coefs) kxinc1::st.csmvc(++pos) = c;
    }
    nmodelig_ = m.nmodelig < 0 ? n : m.nmodelig;
  }

  // Writes each shared block on every call, so a pass set by an earlier call in the same test
  // cannot leak into this one.
  void call(pass p, const run& r, int32_t axtunit = 0) {
    zgprei::st.prelimsets() = r.prerun;
    zgprei::st.prelim() = p == pass::prelim;
    zgpostsim1::st.postsimpass1() = p == pass::ps1;
    zgpostsim1::st.postsimpass2() = p == pass::ps2;
    zgpostsim1::st.postsimpass3() = p == pass::ps3;
    cplog1::st.accrun() = r.cpl;
    cplog1a::st.noallwrites() = r.cpla;
    dolevl::st.needlevels() = r.dolevl;
    zgbas1::st.doasch = std::string(1, r.doasch);
    // The two counters after it are passed as 1, so this number alone decides whether the call is
    // the first pass: 1 for first, 0 for the preliminary pass and 2 for the rest.
    const int32_t passno = p == pass::prelim ? 0 : p == pass::first ? 1 : 2;
    zgrftd(r.doall, axtunit, r.csrc, passno, 1, 1, r.dowrites, r.dodisplays, r.doassert, r.wrallsteps, r.dsallsteps,
           r.pgdsim, r.pflag2, nmodelig_, r.dodisplays0, r.dowrites0, r.allcsnops, r.allcs,
           r.nucs < 0 ? kxinc1::st.numcs : r.nucs, r.allcsnum, e);
  }

  // Joins the first letters of elements 1 to N, so that a whole table can be compared with a
  // literal such as "yynnn".
  static std::string flags(const vx::TextArr& t, int32_t n) {
    std::string s;
    for (int32_t k = 1; k <= n; ++k) s += t(k)[0];
    return s;
  }
  static std::string doig() { return flags(kxinc5::st.doig, kxinc5::st.numig); }
  static std::string cscalc() { return flags(kxinc1::st.cscalc, kxinc1::st.numcs); }

 private:
  int32_t nmodelig_ = 0;
};

struct flag_case {
  const char* what;
  model m;
  pass p;
  run r;
  // One letter for each statement, in order.
  const char* doig;
  const char* cscalc = nullptr;  // not checked when null
};

// Read c1, formulas c2 = f(c1) and c3 = f(c2), a set whose elements depend
// on c2, and a write of c3.
const model chain{{rd({1}), fm({2, 1}), fm({3, 2}), set({2}), wr(3)}, 3};
// Reads of c1 and c2, formulas c3 = f(c1) and c4 = f(c2), a write of c4.
const model unneeded{{rd({1}), rd({2}), fm({3, 1}), fm({4, 2}), wr(4)}, 4};
// A read, a display of the model and the same display as an extra statement.
const model displays{{rd({1}), ds(1), ds(1)}, 1, {}, {}, 2};
// A read needed in the preliminary pass by a set, and a write of it.
const model prelim_write{{rd({1}), set({1}), wr(1)}, 1};
// An assertion on c1, and the same with a set that needs c1 in the
// preliminary pass.
const model assertion{{rd({1}), fm({-100, 1})}, 1};
// The set gives the preliminary pass a reason to read c1, after which the assertion can run
// without having asked for it.
const model assertion_set{{rd({1}), set({1}), fm({-100, 1})}, 1};
// A RAS formula of 7 entries (c1 from c2..c7) and a display of c6 or c7.
model ras(char kind, int32_t shown) { return {{rd({6}), fm({1, 2, 3, 4, 5, 6, 7}, 'n', kind), ds(shown)}, 7}; }
// Two-entry reads: those sharing second entry 5, and one with -1.
const model shared_prelim{{rd({1, 5}), rd({2, -1}), rd({3, 5}), rd({4, 5}), set({3})}, 4};
// Only c3 is displayed. The reads of c1 and c4 have the same second entry as the read of c3, one
// before it and one after it.
const model shared_first{{rd({1, 5}), rd({3, 5}), rd({4, 5}), ds(3)}, 4};

class Passes : public DoFlags, public ::testing::WithParamInterface<flag_case> {};

TEST_P(Passes, SetTheDoFlagsOfThePass) {
  const flag_case& c = GetParam();
  load(c.m);
  call(c.p, c.r);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(doig(), c.doig);
  if (c.cscalc) {
    EXPECT_EQ(cscalc(), c.cscalc);
  }
  // A pass that succeeds must not have raised an internal error on the way either.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

// In the first pass the write needs c3, so formula 3 runs and needs c2, formula 2 needs c1, and
// the read runs: "yyyny", the set keeping "n". In the preliminary pass the needs start from the
// set at c2 instead, so c3 stays unmarked and forward leaves the write off. In prelim_write the
// set has c1 marked, so forward turns the write on, unless writes are off.
INSTANTIATE_TEST_SUITE_P(
    ReadFormulasWrite, Passes,
    ::testing::Values(
        // The preliminary pass runs what the set needs; the write waits for
        // the main pass.
        flag_case{"chain, preliminary pass", chain, pass::prelim, {}, "yynnn", "yyn"},
        flag_case{"chain, first pass", chain, pass::first, {}, "yyyny", "yyy"},
        flag_case{"chain, later pass", chain, pass::later, {}, "nnnnn", "nnn"},
        flag_case{"chain, later pass, writes at all steps", chain, pass::later, {.wrallsteps = 1}, "yyyny", "yyy"},
        flag_case{"chain, writes off", chain, pass::first, {.dowrites = 0}, "nnnnn", "nnn"},
        flag_case{"chain, writes off on the prelude", chain, pass::first, {.dowrites0 = 0}, "nnnnn", "nnn"},
        flag_case{"unneeded formula and its read", unneeded, pass::first, {}, "nynyy", "nyny"},
        flag_case{"write in the preliminary pass", prelim_write, pass::prelim, {}, "yny", "y"},
        flag_case{"write in the preliminary pass, writes off", prelim_write, pass::prelim, {.dowrites = 0}, "ynn"}));

// Statement 2 is the model's display and statement 3 the extra one. With the prelude flag off only
// statement 3 is left, and it still makes the read run: "yny". With the switch of the pass off
// both go, and the read with them.
INSTANTIATE_TEST_SUITE_P(
    Displays, Passes,
    ::testing::Values(flag_case{"first pass", displays, pass::first, {}, "yyy"},
                      flag_case{"displays off on the prelude", displays, pass::first, {.dodisplays0 = 0}, "yny"},
                      flag_case{"displays off", displays, pass::first, {.dodisplays = 0}, "nnn"},
                      flag_case{"later pass", displays, pass::later, {}, "nnn"},
                      flag_case{"later pass, displays at all steps", displays, pass::later, {.dsallsteps = 1}, "yyy"},
                      flag_case{"preliminary pass", displays, pass::prelim, {}, "nnn"},
                      flag_case{"complementarity run", displays, pass::later, {.cpl = 1}, "yyy"},
                      flag_case{
                          "complementarity, approximate run", displays, pass::later, {.cpl = 1, .cpla = 1}, "nnn"},
                      flag_case{"write of a variable", {{rd({1}), wr(1, 'v')}, 1}, pass::first, {}, "ny", "n"},
                      flag_case{"write of a coefficient", {{rd({1}), wr(1, 'c')}, 1}, pass::first, {}, "yy", "y"}));

// The RAS model has 7 entries that equal their positions. With "y" entries 5 to 7 can call for the
// formula, so showing c6 or c7 runs it. With "Y" they are 4 to 6, so c7 does not, and the read of
// c6 has no consumer left: "nny". In post-simulation pass 1 both statements run without a
// consumer, as NUCS is NUMCS by default.
INSTANTIATE_TEST_SUITE_P(
    Formulas, Passes,
    ::testing::Values(
        flag_case{"every read and formula", {{rd({1}), fm({2, 1}), rd({3}, 'y')}, 3}, pass::first, {.doall = 1}, "yyn"},
        flag_case{"no consumer", {{rd({1}), fm({2, 1}), rd({3}, 'y')}, 3}, pass::first, {}, "nnn"},
        flag_case{"assertion", assertion, pass::first, {}, "yy", "y"},
        flag_case{"assertions off", assertion, pass::first, {.doassert = 0}, "nn"},
        flag_case{"assertion, preliminary pass", assertion, pass::prelim, {}, "nn"},
        flag_case{"assertion, its coefficient read in the preliminary pass", assertion_set, pass::prelim, {}, "yny"},
        flag_case{"assertion checks off", assertion_set, pass::prelim, {.doasch = 'n'}, "ynn"},
        flag_case{"pass formula, preliminary pass", {{fm({-1})}}, pass::prelim, {}, "y"},
        flag_case{"pass formula, first pass after a preliminary pass", {{fm({-1})}}, pass::first, {}, "n"},
        flag_case{"pass formula, first pass of a run without one", {{fm({-1})}}, pass::first, {.prerun = 0}, "y"},
        flag_case{"pass formula of the post-simulation part", {{fm({-1}, 'y')}}, pass::ps2, {}, "y"},
        flag_case{"mapping formula, preliminary pass",
                  {{rd({1}), fm({2, 1})}, 2, {{.c = 2, .mapping = true}}},
                  pass::prelim,
                  {},
                  "yy",
                  "yy"},
        flag_case{"mapping formula, later pass",
                  {{rd({1}), fm({2, 1})}, 2, {{.c = 2, .mapping = true}}},
                  pass::later,
                  {},
                  "nn",
                  "nn"},
        flag_case{"RAS, last three entries", ras('y', 6), pass::first, {}, "yyy"},
        flag_case{"RAS, last three entries, last needed", ras('y', 7), pass::first, {}, "yyy"},
        flag_case{"RAS, three before the last", ras('Y', 6), pass::first, {}, "yyy"},
        flag_case{"RAS, three before the last, last needed", ras('Y', 7), pass::first, {}, "nny"},
        flag_case{"RAS of 8 entries", {{fm({1, 2, 3, 4, 5, 6, 7, 8}, 'n', 'y'), ds(8)}, 8}, pass::first, {}, "yy"},
        flag_case{"post-simulation pass 1", {{rd({1}), fm({2, 1})}, 2}, pass::ps1, {}, "yy"},
        // Only coefficients of the post-simulation part hold an assertion
        // back in post-simulation pass 2.
        flag_case{"assertion, post-simulation pass 2",
                  {{rd({2}, 'y'), stmt{"st", {2}, 'y'}, fm({-100, 1, 2}, 'y')}, 2, {{.c = 2, .postsim = 'y'}}},
                  pass::ps2,
                  {},
                  "yny",
                  "ny"},
        flag_case{"post-simulation formula in pass 3", {{fm({1}, 'y'), fm({2})}, 2}, pass::ps3, {}, "yn"},
        flag_case{"post-simulation pass 3",
                  {{rd({1}, 'y'), fm({2, 1}, 'y'), ds(2, 'y'), rd({3})}, 3},
                  pass::ps3,
                  {},
                  "yyyn"}));

// In the preliminary pass the set needs c3. Its read has second entry 5, which brings in the reads
// of c1 and c4 on both sides, and the read of c2 runs for its -1. Only c2 and c3 are marked in
// CSCALC, because shared reads set flags and no second round follows. In the first pass the read
// of c4 comes after the read of c3 and stays off.
INSTANTIATE_TEST_SUITE_P(
    TwoEntryReads, Passes,
    ::testing::Values(
        flag_case{"preliminary pass: every read sharing the entry", shared_prelim, pass::prelim, {}, "yyyyn", "nyyn"},
        flag_case{"first pass: only the earlier reads", shared_first, pass::first, {}, "yyny"},
        flag_case{"later pass: none", shared_first, pass::later, {}, "nnnn"}));

// The models here are mostly reads without consumers, so a "y" can only come from the preset under
// test. With allcs, c3 is left out for its ow although it is a coefficient of the main part;
// allcsnops drops c2 as well for its post-simulation mark. With nucs 1 the read of c2 stays off
// until allcsnum extends the range to NUMCS.
INSTANTIATE_TEST_SUITE_P(
    Presets, Passes,
    ::testing::Values(
        flag_case{"levels values", {{rd({1}), rd({2})}, 2, {}, {{.lev = 2}}}, pass::first, {.dolevl = 1}, "ny"},
        flag_case{"levels values after the first pass",
                  {{rd({1}), rd({2})}, 2, {}, {{.lev = 2}}},
                  pass::later,
                  {.dolevl = 1},
                  "nn"},
        flag_case{"variables of the simulation",
                  {{rd({1}), rd({2}), rd({3})}, 3, {}, {{.smnd = 'n', .coefs = {1}}, {.smnd = 'y', .coefs = {2, 3}}}},
                  pass::first,
                  {.pflag2 = 1},
                  "nyy"},
        flag_case{
            "simulation needs", {{rd({1}), rd({2})}, 2, {{.c = 2, .nud = 'y'}}}, pass::first, {.pgdsim = 1}, "ny"},
        flag_case{"simulation needs, preliminary pass",
                  {{rd({1}), rd({2})}, 2, {{.c = 2, .nud = 'y'}}},
                  pass::prelim,
                  {.pgdsim = 1},
                  "nn"},
        flag_case{"all coefficients",
                  {{rd({1}), rd({2}), rd({3})}, 3, {{.c = 2, .postsim = 'y'}, {.c = 3, .ow = 1}}},
                  pass::first,
                  {.allcs = 1},
                  "yyn"},
        flag_case{"all outside the post-simulation part",
                  {{rd({1}), rd({2}), rd({3})}, 3, {{.c = 2, .postsim = 'y'}, {.c = 3, .ow = 1}}},
                  pass::first,
                  {.allcsnops = 1},
                  "ynn"},
        flag_case{"all of the first NUCS", {{rd({1}), rd({2})}, 2}, pass::first, {.allcs = 1, .nucs = 1}, "yn"},
        flag_case{
            "all beyond NUCS", {{rd({1}), rd({2})}, 2}, pass::first, {.allcs = 1, .allcsnum = 1, .nucs = 1}, "yy"},
        flag_case{
            "mapping coefficient", {{rd({1}), rd({2})}, 2, {{.c = 1, .mapping = true}}}, pass::prelim, {}, "yn", "yn"},
        flag_case{"mapping coefficient, later pass",
                  {{rd({1}), rd({2})}, 2, {{.c = 1, .mapping = true}}},
                  pass::later,
                  {},
                  "nn",
                  "nn"}));

struct error_case {
  const char* what;
  model m;
  pass p;
  run r;
  const char* message;
  // Runs between load and call, for states that load cannot produce, such as a count that
  // disagrees with its table.
  void (*spoil)() = nullptr;
  // The entries of a statement of the model come from the Auxiliary Table
  // file: what no sound file holds is its damage, not an internal error.
  bool damage = false;
};

class Refusals : public DoFlags, public ::testing::WithParamInterface<error_case> {};

TEST_P(Refusals, AreInternalErrors) {
  const error_case& c = GetParam();
  load(c.m);
  // Has to follow load, which would store over the change.
  if (c.spoil) c.spoil();
  call(c.p, c.r);
  EXPECT_EQ(err(), c.message);
  // The routine name in the output shows that the failure was passed up through zgrftd's own
  // reporting.
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGRFTD)"), std::string::npos);
  // Damage of the file and an internal error exclude each other: the first prints "is damaged" and
  // leaves this mark at 0, the second sets it to 1.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.damage ? 0 : 1);
  EXPECT_EQ(out().find("is damaged") != std::string::npos, c.damage) << out();
}

// A case whose model ends in 0 has nmodelig 0, which makes its statements extra ones: the message
// stays the same, but it becomes an internal error. The cases with entry 0 or 9 on the right-hand
// side add a display of c1, because a formula's inputs are looked at only when the formula runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        error_case{"every read in the preliminary pass", chain, pass::prelim, {.doall = 1}, "E-PRELIM/DOALLI problem"},
        error_case{"display of two entries",
                   {{stmt{"ds", {1, 1}}}, 1},
                   pass::first,
                   {},
                   "E--TYPE: 1  POSITION: 110",
                   nullptr,
                   true},
        error_case{
            "write of no entry", {{stmt{"wr", {}}}, 1}, pass::first, {}, "E--TYPE: 1  POSITION: 110", nullptr, true},
        error_case{"zd of two entries", {{stmt{"zd", {1, 1}}}, 1}, pass::first, {}, "E-NCSIV/zd problem"},
        error_case{
            "formula of coefficient -5", {{fm({-5})}, 1}, pass::first, {}, "E-Unexpected CSNO here", nullptr, true},
        error_case{"RAS of 6 entries",
                   {{fm({1, 2, 3, 4, 5, 6}, 'n', 'y')}, 6},
                   pass::first,
                   {},
                   "E-Unexpected NCSIV for RAS formula"},
        error_case{"right-hand entry 0",
                   {{fm({1, 0}), ds(1)}, 1},
                   pass::first,
                   {},
                   "E-Expect CSRIG positive except on PostSimPass3 or 2",
                   nullptr,
                   true},
        error_case{"write of another kind",
                   {{rd({1}), wr(1, 'x')}, 1},
                   pass::first,
                   {},
                   "E-Expect WRVLTP to be c or v",
                   nullptr,
                   true},
        error_case{"entry above NUMCS",
                   {{fm({1, 9}), ds(1)}, 1},
                   pass::first,
                   {},
                   "E-Coefficient number out of range in CSRIG",
                   nullptr,
                   true},
        // The same statements as extra statements: the run made them.
        error_case{"extra display of two entries",
                   {{stmt{"ds", {1, 1}}}, 1, {}, {}, 0},
                   pass::first,
                   {},
                   "E--TYPE: 1  POSITION: 110"},
        error_case{
            "extra formula of coefficient -5", {{fm({-5})}, 1, {}, {}, 0}, pass::first, {}, "E-Unexpected CSNO here"},
        error_case{"extra entry above NUMCS",
                   {{fm({1, 9}), ds(1)}, 1, {}, {}, 0},
                   pass::first,
                   {},
                   "E-Coefficient number out of range in CSRIG"},
        error_case{"display above NUMCS",
                   {{ds(2)}, 1},
                   pass::first,
                   {},
                   "E-Coefficient number out of range in CSRIG",
                   nullptr,
                   true},
        error_case{"levels coefficient above NUMCS",
                   {{rd({1})}, 1, {}, {{.lev = 3}}},
                   pass::first,
                   {.dolevl = 1},
                   "E-Coefficient number out of range in VCLEV"},
        error_case{
            "NUCS above NUMCS", {{rd({1})}, 1}, pass::first, {.allcs = 1, .nucs = 2}, "E-NUCS is larger than NUMCS"},
        error_case{"NCSRIG past the end of CSRIG",
                   {{rd({1}), rd({1})}, 1},
                   pass::first,
                   {},
                   "E-NCSRIG passes the end of CSRIG",
                   [] { kxinc5::st.ncsrig(2) = 2; }},
        error_case{"negative NCSRIG",
                   {{rd({1}), rd({1})}, 1},
                   pass::first,
                   {},
                   "E-NCSRIG passes the end of CSRIG",
                   [] { kxinc5::st.ncsrig(1) = -1; }},
        error_case{"formula number out of range",
                   {{fm({1})}, 1},
                   pass::first,
                   {},
                   "E-Formula number in IGTBN out of range of FMHASRAS",
                   [] { kxinc5::st.igtbn(1) = 2; }},
        error_case{"CSMVC lists past its end",
                   {{rd({1})}, 1, {}, {{.smnd = 'y', .coefs = {1}}}},
                   pass::first,
                   {.pflag2 = 1},
                   "E-NCSMVC passes the end of CSMVC",
                   [] { kxinc1::st.ncsmvc(1) = 2; }},
        error_case{
            "NUMIG above the tables", {{rd({1})}, 1}, pass::first, {}, "E-Table DOIG is smaller than its count", [] {
              // The tables were allocated for one statement, so a count of 2 must be refused
              // before element 2 is touched; DOIG is the first table compared.
              kxinc5::st.numig = 2;
            }}));

// The count is printed ahead of the error message, which does not contain it.
TEST_F(DoFlags, RASFormulaWithTheWrongCountShowsIt) {
  load({{fm({1, 2, 3, 4, 5, 6}, 'n', 'Y')}, 6});
  call(pass::first, {});
  EXPECT_EQ(err(), "E-Unexpected NCSIV for RAS formula");
  EXPECT_NE(out().find("[NCSIV=6]"), std::string::npos) << out();
}

TEST_F(DoFlags, FirstPassStartsFromTheNeedsOnTheTableFile) {
  axgen::seqfile f;
  // Only the second of the three coefficients is marked on the file, so a preset taken from it can
  // be told apart from none and from all.
  axgen::put_header(f, axgen::strings("CSRC", 1, {"n", "y", "n"}, "Coefficients read or computed"));
  const int32_t u = unit_on(f.bytes);
  vxbas1::setvxishafile(u, 1, e);
  load({{rd({1}), rd({2}), rd({3})}, 3});
  // The same loaded model serves both calls, since zgrftd clears the flags and marks at the start
  // of each.
  for (const char* sw : {"n", "y"}) {
    SCOPED_TRACE(sw);
    call(pass::first, {.csrc = sw}, u);
    ASSERT_EQ(err(), "");
    // None of the reads has a consumer, so the "y" of read 2 can only come from the header.
    EXPECT_EQ(doig(), *sw == 'y' ? "nyn" : "nnn");
  }
  // Only the first pass takes them.
  call(pass::later, {.csrc = "y"}, u);
  EXPECT_EQ(doig(), "nnn");
  // A table file without the header fails through the reader.
  const int32_t bare = unit_on(std::string());
  vxbas1::setvxishafile(bare, 1, e);
  call(pass::first, {.csrc = "y"}, bare);
  // The text of the message belongs to the reader, so only its being an error is checked here,
  // along with the routine that passed it up.
  EXPECT_TRUE(vx::isE(err()));
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGRFTD)"), std::string::npos);
}

TEST_F(DoFlags, DebugOptionListsTheFlagsAndTheEchoSettingComesBack) {
  load(chain);
  // Set to "on" beforehand because zgrftd switches the echo off while it works; finding "off"
  // afterwards would mean that it was not restored.
  vxseha("on", e);
  zgdebg::st.debg(176) = 1;
  call(pass::first, {});
  ASSERT_EQ(err(), "");
  EXPECT_NE(out().find("DOIG values at end of ZGRFTD:"), std::string::npos) << out();
  // The listing labels a line with its first statement, here 1, followed by the five flags of the
  // chain.
  EXPECT_NE(out().find("1: yyyny"), std::string::npos) << out();
  vx::ftext echo(5);
  vxeha(echo, e);
  EXPECT_EQ(vx::rtrim(echo), "on");

  // Without the option nothing is printed.
  term.clear();
  zgdebg::st.debg(176) = 0;
  call(pass::first, {});
  // The flags are decided just as before, so the listing is the only output that the option adds.
  EXPECT_EQ(out(), "");
}

TEST_F(DoFlags, ExtraStatementsAboveTheModelsOwnFollowTheirOwnSwitches) {
  // The same display of the model and of the Command file in later passes.
  load(displays);
  // Both displays are switched on for all steps, but the prelude flag is off. That holds back
  // statement 2, which is the model's, while statement 3 runs and keeps the read of c1 needed.
  call(pass::later, {.dsallsteps = 1, .dodisplays0 = 0});
  ASSERT_EQ(err(), "");
  EXPECT_EQ(doig(), "yny");
}

}  // namespace
