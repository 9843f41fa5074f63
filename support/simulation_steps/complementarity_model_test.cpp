// The complementarity processing of a whole action over a small model whose
// tables are filled directly, with a stand-in coefficient store.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "header_arrays/copy_close.h"
#include "header_arrays/counted_records.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/real_arrays.h"
#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/pass_state.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/fault_points.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/coef_value_files.h"
#include "simulation_steps/complementarities.h"
#include "statements/coefficient_store.h"
#include "vxtest.h"

namespace {

using V = std::vector<float>;

// Current and updated values of the coefficients, as a model layer hands
// them out.
class stand_in final : public vx::coefficient_store {
 public:
  std::map<int32_t, V> current, updated;

  void ssctp(int32_t csno, vx::store_outputs& out, vx::fstr) override { give(current, csno, out); }
  void ssutp(int32_t csno, vx::real_outputs& out, vx::fstr) override { give(updated, csno, out); }
  void ssvtp(int32_t, vx::real_outputs&, vx::fstr) override {}
  void ssal1c(int32_t, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssalac(int32_t, const vx::TextArr&, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssdaac(vx::fstr) override {}

 private:
  static void give(std::map<int32_t, V>& m, int32_t csno, vx::real_outputs& out) {
    if (!m.contains(csno)) return;
    std::vector<int32_t> ext;
    for (int32_t k = 0; k < kxinc1::st.csnind(csno); ++k)
      ext.push_back(kxinc5::st.ssz(kxinc1::st.csstn(kxinc1::st.csstnp(csno) + k)));
    if (ext.empty()) ext.push_back(1);
    const auto rank = static_cast<int32_t>(ext.size());
    out.real(rank).associate(m[csno].data(), rank, ext);
  }
};

enum set_no : int32_t { ALL = 1, COM, MF };

// The tables of the model outside the modules, as the driver holds them.
struct model_data {
  int32_t drcmem = 20, ducmem = 20;
  V rcmem = V(20, -1.0f), ucmem = V(20, -1.0f);
  // Extrapolated updated values at the coefficients' own places.
  V extrap = {70, 1.0f, 3.0f, 4.0f, 0.2f, 0, -1, 1, 1, 1};
  std::string vcstat = "cccbc";
  std::vector<int32_t> ncomp{4, 3, 3, 3, 3}, vccoef{1, 2, 0, 3, 0};
  // Levels values at the start: xv, ev, lv.
  V vclev = {9, 1.75f, 2.0f, 5.0f, 0, 0.5f, 0, 1, 1, 1};
  std::vector<int32_t> cvcncp{4, 3, 3, 3}, offset{0, 4, 7, 10}, excmp{0, 0, 3, 0}, endcmp{4, 3, 0, 3},
      shcomp{0, 0, 0, 0}, cvnarg{1, 1, 1, 1}, cvargsets{ALL, COM, COM, COM};
  std::vector<int32_t> exlst = std::vector<int32_t>(20, 0), endlst = std::vector<int32_t>(20, 0),
                       shlst = std::vector<int32_t>(20, 0);
  int32_t texlst = 0, tndlst = 0, tshlst = 0, mmlist = 20;
  std::string xn = "nnnnnnnxxxnnn", yn = std::string(13, 'n');
  V shock = V(10, 0.0f);
  int32_t tshock = 0;
  vx::cp_run r;
  int32_t subintok = 1;
};

// Sets: 1 ALL (oth, food, mfg, svc); 2 COM (food, mfg, svc), a subset of
// ALL; 3 MF (mfg, food), a subset of COM in another order.
//
// Coefficients: 1 XL(ALL) the levels values of the variable xv, 2 EL(COM)
// those of the expression variable ev, 3 LBV(COM) those of the levels
// variable lv, 4 UBC(COM) an ordinary coefficient; the updated values of
// the first three start in UCMEM at 1, 5 and 8.
//
// Variables: 1 xv(ALL) "c", 2 ev(COM) "c", 3 dv(COM) "c" the dummy, 4
// lv(COM) "b", 5 ld(COM) "c" the lower-bound-diff variable; the condensed
// ones xv, ev, dv, ld at component offsets 0, 4, 7 and 10, the dummy
// exogenous.
//
// One complementarity "CompA" over COM: X xv between the levels variable lv
// (kind "a") and the coefficient UBC (kind "a"), expression ev.
class cp_model : public vxtest::in_temp_dir, public model_data {
 protected:
  void SetUp() override {
    vxtest::in_temp_dir::SetUp();
    static_cast<model_data&>(*this) = model_data{};
    layout::sets({4, 3, 2}, 2);
    auto& t = kxinc5::st;
    const char* names[] = {"ALL", "COM", "MF"};
    const std::vector<std::vector<std::string>> elements = {
        {"oth", "food", "mfg", "svc"}, {"food", "mfg", "svc"}, {"mfg", "food"}};
    vx::ftext e2(70);
    kxinc3::allel("p", 12, e2);
    int32_t at = 1;
    for (int32_t s = 1; s <= 3; ++s) {
      t.stnm(s).set(names[s - 1]);
      t.stelst(s).set("k");
      t.sttp(s).set("n");
      t.elad(s) = at;
      for (const std::string& el : elements[static_cast<std::size_t>(s - 1)]) kxinc3::st.stel(at++).set(el);
    }
    kxinc3::st.mmel = 12;
    const int32_t small[] = {COM, MF}, big[] = {ALL, COM}, mapst[] = {1, 4};
    for (int32_t r = 1; r <= 2; ++r) {
      t.ssltsn(r) = small[r - 1];
      t.ssbgsn(r) = big[r - 1];
      t.ssios(r) = 0;
      t.ssmpst(r) = mapst[r - 1];
      t.sspostsim(r).set("n");
    }
    kxinc6::allssm("p", 5, e2);
    const int32_t map[] = {2, 3, 4, 2, 1};
    for (int32_t j = 1; j <= 5; ++j) kxinc6::st.ssmp(j) = map[j - 1];
    zgtpsi::st.nssmp() = 5;
    layout::coefficients({{"XL", "r", {ALL}, "n", "y"},
                          {"EL", "r", {COM}, "n", "y"},
                          {"LBV", "r", {COM}, "n", "y"},
                          {"UBC", "r", {COM}, "n", "n"}});
    auto& c = kxinc1::st;
    const int32_t csdif[] = {1, 2, 4, 0}, ucst[] = {1, 5, 8, 0};
    for (int32_t k = 1; k <= 4; ++k) {
      c.csdif(k) = csdif[k - 1];
      c.ucwkst(k) = ucst[k - 1];
    }
    layout::expect_clean(e2);
    zgbas1::st.iszgprog = 1;
    vxstore::use(&store);
    store.current = {{1, {90, 1.5f, 2.0f, 5.0f}}, {2, {0, 0.4f, 0}}, {3, {1, 1, 1}}, {4, {4, 4, 4}}};
    store.updated = {{1, {80, 1.0f, 3.0f, 4.5f}}, {2, {0.25f, 0, -1}}, {3, {1.25f, 1.25f, 1.25f}}};

    auto& kc = kxcomp::st;
    kxcomp::zgalcp("p", 2, e2);
    layout::expect_clean(e2);
    kc.numcp = 1;
    complementarity(1, "Baa", "CompA", "", "");
    kc.cpeactol(1) = kc.cpbactol(1) = 0.00002f;

    cvnames.allocate(4, 20);
    const char* cn[] = {"xv", "ev", "dv", "ld"};
    for (int32_t v = 1; v <= 4; ++v) cvnames(v).set(cn[v - 1]);
    int32_t zero = 0;
    vxwrn("st", zero);
  }
  void TearDown() override {
    vxstore::use(nullptr);
    vxtest::in_temp_dir::TearDown();
  }

  // Complementarity I: the bound letter and kinds, its name, its bounds as
  // text; X xv, E ev, the bounds LBV and UBC, dummy dv, lower-bound-diff ld.
  static void complementarity(int32_t i, std::string_view head, std::string_view name, std::string_view lb,
                              std::string_view ub) {
    auto pad = [](std::string_view s, std::size_t n) {
      std::string t(s);
      t.resize(n, ' ');
      return t;
    };
    auto& kc = kxcomp::st;
    kc.cpchar(i).set(std::string(head) + pad(name, 20) + pad(lb, 20) + pad(ub, 20));
    const int32_t rows[] = {1, 2, 1, 2, 3, 4, 3, 0, 5, 0, 0};
    for (int32_t r = 1; r <= 11; ++r) kc.cpint(r, i) = rows[r - 1];
  }

  vx::cp_tables tables() {
    vx::cp_tables t;
    auto& c = kxinc1::st;
    auto& s = kxinc5::st;
    t.drcmem = drcmem;
    t.ducmem = ducmem;
    t.rcmem = rcmem;
    t.ucmem = ucmem;
    t.ucmemextrap = extrap;
    t.stnm = &s.stnm;
    t.sttp = &s.sttp;
    t.stelst = &s.stelst;
    t.stel = &kxinc3::st.stel;
    t.ssz = &s.ssz;
    t.elad = &s.elad;
    t.numss = s.numss;
    t.ssmpused = zgtpsi::st.nssmp();
    t.ssltsn = &s.ssltsn;
    t.ssbgsn = &s.ssbgsn;
    t.ssios = &s.ssios;
    t.ssmpst = &s.ssmpst;
    t.ssmp = &kxinc6::st.ssmp;
    t.numcs = c.numcs;
    t.csnam = &c.csnam;
    t.csnind = c.csnind.span();
    t.csstnp = c.csstnp.span();
    t.csstn = c.csstn.span();
    t.csdif = c.csdif.span();
    t.csrcst = c.cswkst.span();
    t.csucst = c.ucwkst.span();
    t.vcstat = vcstat;
    t.ncomp = ncomp;
    t.vccoef = vccoef;
    t.vclev = vclev;
    t.mmlist = mmlist;
    t.exlst = exlst;
    t.endlst = endlst;
    t.shlst = shlst;
    t.texlst = &texlst;
    t.tndlst = &tndlst;
    t.tshlst = &tshlst;
    t.mmcomp = 10;
    return t;
  }

  // Runs ACTION; SUBINTOK is left in subintok.
  void run(std::string_view action) {
    auto t = tables();
    vx::cp_system s;
    s.numcvc = 4;
    s.cvcncp = cvcncp;
    s.offset = offset;
    s.excmp = excmp;
    s.endcmp = endcmp;
    s.shcomp = shcomp;
    s.names = &cvnames;
    s.types = "cccc";
    s.vnarg = cvnarg;
    s.vargsets = cvargsets;
    s.stelst = &kxinc5::st.stelst;
    s.ssz = &kxinc5::st.ssz;
    s.elad = &kxinc5::st.elad;
    s.stel = &kxinc3::st.stel;
    s.cpxnap = vx::fstr(xn);
    s.cpshap = vx::fstr(yn);
    s.shock = shock;
    s.tshock = &tshock;
    s.mmshk = static_cast<int32_t>(shock.size());
    subintok = 1;
    zgcpsc(action, r, subintok, t, s, e);
  }
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }
  int32_t warnings() {
    int32_t n = 0;
    vxwrn("hm", n);
    return n;
  }

  stand_in store;
  vx::TextArr cvnames;
};

TEST_F(cp_model, UnknownActionWord) {
  run("finish");
  EXPECT_EQ(err(), "E-Unexpected ACTION");
  EXPECT_TRUE(boxed());
}

TEST_F(cp_model, EndStepTakesTheCurrentAndUpdatedValues) {
  // Current values: X 1.5, 2, 5, E 0, 0.4, 0, the lower bound 1; updated: X
  // 1, 3, 4.5, E 0.25, 0, -1, the lower bound 1.25.  At food X - E goes
  // from 1.5 to 0.75 while the bound goes from 1 to 1.25: the state
  // changes from 2 to 1 half way through the step.
  r.step = 2;
  xn[0] = '?';  // the strings are rebuilt at step 1 only
  run("end-step");
  ASSERT_EQ(err(), "");
  EXPECT_EQ(xn, "?nnnnnnxxxnnn");
  EXPECT_TRUE(printed("Complementarity CompA(food):"));
  EXPECT_TRUE(printed("State change from 2 to 1 during this step."));
  EXPECT_TRUE(printed("Occurs after 0.50000000 part of the step."));
  EXPECT_FALSE(printed("CompA(mfg)"));
  EXPECT_EQ(cpdbl1::st.redofrac(), 0.5);
  EXPECT_FALSE(printed("Processing complementarity"));
  // The copies: X, E, the lower and the upper bound coefficient one after
  // the other in RCMEM; the updated values of X, E and the levels variable
  // of the lower bound at the same places in UCMEM.
  EXPECT_EQ(rcmem, (V{90, 1.5f, 2, 5, 0, 0.4f, 0, 1, 1, 1, 4, 4, 4, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(ucmem, (V{80, 1, 3, 4.5f, 0.25f, 0, -1, 1.25f, 1.25f, 1.25f, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(kxcomp::st.dcpcst, 3);
}

TEST_F(cp_model, ValuesStayWhereTheyAreInTheInterpreter) {
  // The coefficients' own places: X at RCMEM 11..14, E at 2..4, the bounds
  // at 5..7 and 8..10; updated X at UCMEM 3..6, E 7..9, lower bound 10..12.
  cinril::st.inplace() = 1;
  auto& c = kxinc1::st;
  const int32_t rst[] = {11, 2, 5, 8}, ust[] = {3, 7, 10, 0};
  for (int32_t k = 1; k <= 4; ++k) {
    c.cswkst(k) = rst[k - 1];
    c.ucwkst(k) = ust[k - 1];
  }
  rcmem = {-1, 0, 0.4f, 0, 1, 1, 1, 4, 4, 4, 90, 1.5f, 2, 5, -1, -1, -1, -1, -1, -1};
  ucmem = {-1, -1, 80, 1, 3, 4.5f, 0.25f, 0, -1, 1.25f, 1.25f, 1.25f, -1, -1, -1, -1, -1, -1, -1, -1};
  const V rc = rcmem, uc = ucmem;
  drcmem = ducmem = 1;  // nothing copied, so no room needed
  zgbas1::st.iszgprog = 0;
  r.step = 2;
  run("end-step");
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("Occurs after 0.50000000 part of the step."));
  EXPECT_EQ(rcmem, rc);
  EXPECT_EQ(ucmem, uc);
}

TEST_F(cp_model, AccHandsTheClosureSwapToTheAccurateRun) {
  std::string path;
  using recdump::rec;
  const int32_t u =
      recdump::unit_on(recdump::frame({rec().t("HEAD").i(1), rec().t("SHCI").i(0), rec().t("    ").i(0)}), path);
  r.swku = u;
  run("acc");
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("[Processing complementarity CompA.]"));
  // After the approximate run food ends in state 1 and svc in state 3, so X
  // is held there: at the lower bound after (1.25) from its levels value at
  // the start (1.75), and at the upper bound 4 from 5; at mfg E goes to 0
  // from its levels value 0.5.  The dummy becomes endogenous.
  EXPECT_EQ(xn, "nxnxnxnnnnnnn");
  EXPECT_EQ(yn, "nynynynnnnnnn");
  EXPECT_EQ(tshock, 3);
  EXPECT_EQ(V(shock.begin(), shock.begin() + 3), (V{-0.5f, -1, -0.5f}));
  // The lists rebuilt from the strings.
  EXPECT_EQ(excmp, (std::vector<int32_t>{2, 1, 0, 0}));
  EXPECT_EQ(texlst, 3);
  EXPECT_EQ(std::vector<int32_t>(exlst.begin(), exlst.begin() + 3), (std::vector<int32_t>{2, 4, 2}));
  EXPECT_EQ(tndlst, 4);
  EXPECT_EQ(std::vector<int32_t>(endlst.begin(), endlst.begin() + 4), (std::vector<int32_t>{1, 3, 1, 3}));
  EXPECT_EQ(tshlst, 3);
  EXPECT_EQ(std::vector<int32_t>(shlst.begin(), shlst.begin() + 3), (std::vector<int32_t>{2, 4, 2}));
  // The shock work file holds the new shocks after "SHCI".
  vxrew(u, e);
  vx::ftext lead(4), filpb(4);
  posfil(u, "SHCI", lead, e);
  ASSERT_EQ(err(), "");
  V back(10, 0.0f);
  int32_t total = 0;
  r1r1bd(u, 10, "MMSHK", back, 1, total, "    ", filpb, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(total, 3);
  EXPECT_EQ(V(back.begin(), back.begin() + 3), (V{-0.5f, -1, -0.5f}));
  int32_t uu = u;
  clseq(uu, "delete", e);
  vxunit("end", uu, e);
}

TEST_F(cp_model, RepStatesListsThePreStepStates) {
  run("rep-states");
  ASSERT_EQ(err(), "");
  const std::string o = out();
  const auto at = [&](std::string_view t) { return o.find(t); };
  EXPECT_LT(at("to know the effective closure."), at("Complementarity CompA(food): Pre-step state is 2."));
  EXPECT_LT(at("CompA(food)"), at("Complementarity CompA(mfg): Pre-step state is 2."));
  EXPECT_LT(at("CompA(mfg)"), at("Complementarity CompA(svc): Pre-step state is 3."));
  EXPECT_LT(at("CompA(svc)"), at("looking for \"singular\" in"));
  EXPECT_FALSE(printed("Processing complementarity"));
}

TEST_F(cp_model, ClosureCheckedAtTheFirstStepOnly) {
  struct row {
    std::string what;
    int32_t step;
    std::vector<int32_t> ex, exl, sh, shl;
    std::string line;
  };
  const std::vector<row> rows = {
      {"X exogenous where it is no complementarity's", 1, {1, 0, 3, 0}, {1}, {0, 0, 0, 0}, {}, ""},
      {"X exogenous", 1, {1, 0, 3, 0}, {3}, {0, 0, 0, 0}, {}, "However, 1 such components are exogenous."},
      {"E exogenous", 1, {0, 1, 3, 0}, {2}, {0, 0, 0, 0}, {}, "However, 1 components are exogenous."},
      {"the dummy shocked", 1, {0, 0, 3, 0}, {}, {0, 0, 1, 0}, {1}, "However, 1 components are shocked."},
      {"X exogenous at step 2", 2, {1, 0, 3, 0}, {3}, {0, 0, 0, 0}, {}, ""},
  };
  for (const row& w : rows) {
    SCOPED_TRACE(w.what);
    clean();
    excmp = w.ex;
    shcomp = w.sh;
    std::copy(w.exl.begin(), w.exl.end(), exlst.begin());
    std::copy(w.shl.begin(), w.shl.end(), shlst.begin());
    // At step 1 the strings are rebuilt from the lists.
    xn = w.step == 1 ? std::string(13, '?') : "nnxnnnnxxxnnn";
    r.step = w.step;
    run("end-step");
    if (w.line.empty()) {
      EXPECT_FALSE(vx::isE(err())) << err();  // the states may warn
      continue;
    }
    EXPECT_EQ(err(), "E-Problem with closure/shocks and complementarities");
    EXPECT_FALSE(boxed());
    EXPECT_TRUE(printed(w.line)) << out();
  }
}

TEST_F(cp_model, ErrorsOfTheTablesAndMemories) {
  struct row {
    std::string message;
    std::function<void()> change;
    bool box = true;
    std::string action = "end-step", line = "";
  };
  auto head = [](std::string h, std::string lb, std::string ub) {
    return [=]() { complementarity(1, h, "CompA", lb, ub); };
  };
  const std::vector<row> rows = {
      {"E-Error converting LB to real", head("Lsa", "abc", "")},
      {"E-Error converting UB to real", head("Uas", "", "4..5")},
      {"E-Unexpected CPLBT0 q", head("Lqs", "", "")},
      {"E-Unexpected CPUBT0 z", head("Bsz", "1", "")},
      {"E-Var assoc with complementarity not in condensed", [this] { vcstat = "ccbbc"; }},
      {"E-Var assoc with complementarity not in condensed", [this] { vcstat = "cccbb"; }},
      {"E-ADCIM problem", [] { kxinc1::st.csnind(1) = 0; }},
      {"E-DRCMEM too small", [this] { drcmem = 12; }},
      {"E-DUCMEM too small", [this] { ducmem = 12; }},
      {"E-NCOMP/ESIZE problem",
       [] {
         vxsrec(1);
         kxinc1::st.csstn(kxinc1::st.csstnp(1)) = MF;  // COM is not inside MF
       }},
      {"E-ARGOK problem",
       [] {
         vxsrec(1);
         kxinc1::st.csstn(kxinc1::st.csstnp(1)) = MF;
         kxinc5::st.ssz(COM) = 0;  // nothing to compare, yet X cannot be had
       }},
      {"E-Unexpected CSDIF for lower bound", [] { kxinc1::st.csdif(3) = -1; }},
      {"E-Unexpected CSDIF for upper bound", [] { kxinc1::st.csdif(4) = -1; }},
      {"E-Unexpected CSDIF", [] { kxinc1::st.csdif(1) = 0; }, true, "end-subint"},
      {"E-VCSN not found in VCLEV",
       [this] {
         vccoef = {0, 2, 0, 3, 0};
       },
       true, "end"},
      {"E-CPINT(2) coefficient number 9 out of range", [] { kxcomp::st.cpint(2, 1) = 9; }},
      {"E-Parameter value problem", [this] { mmlist = 2; }, true, "acc", "Parameter problem with 'MMLIST'"},
      {"E-Insufficient memory", [] { vxfault::refuse([](int64_t n) { return n == 24; }); }, false},
  };
  for (const row& w : rows) {
    SCOPED_TRACE(w.message);
    TearDown();
    SetUp();
    w.change();
    r.step = 2;
    run(w.action);
    vxfault::refuse({});
    EXPECT_EQ(err().substr(0, w.message.size()), w.message);
    EXPECT_EQ(boxed(), w.box);
    if (!w.line.empty()) {
      EXPECT_TRUE(printed(w.line)) << out();
    }
  }
}

TEST_F(cp_model, ElementOrderOfACoefficient) {
  // The complementarity over MF (mfg, food): the lower bound's coefficient
  // over COM, and X's over ALL, list their elements in another order.
  kxinc1::st.csstn(kxinc1::st.csstnp(2)) = MF;
  run("end-step");
  EXPECT_EQ(err(), "E-Element order problem for a Complementarity");
  EXPECT_FALSE(boxed());
  EXPECT_TRUE(printed("The Complementarity Lower Bound \"LBV"));
  EXPECT_TRUE(printed("ranges over 1 sets."));
  EXPECT_TRUE(printed("corresponding argument of the Complementarity Lower Bound."));
  EXPECT_TRUE(printed("of the elements in the relevant subset.]"));
  clean();
  complementarity(1, "Lss", "CompA", "0", "");
  run("end-step");
  EXPECT_EQ(err(), "E-Element order problem for a Complementarity");
  EXPECT_TRUE(printed("The Complementarity Variable \"XL"));
}

TEST_F(cp_model, EmptySetComparesNothing) {
  // COM empty: so are E, the dummy and the lower-bound-diff variable.
  kxinc5::st.ssz(COM) = 0;
  ncomp = {4, 0, 0, 0, 0};
  vclev = {9, 1.75f, 2.0f, 5.0f};
  cvcncp = {4, 0, 0, 0};
  offset = {0, 4, 4, 4};
  excmp = {0, 0, 0, 0};
  endcmp = {4, 0, 0, 0};
  xn = yn = "nnnn";
  std::vector<int64_t> sizes;
  vxfault::refuse([&](int64_t n) {
    sizes.push_back(n);
    return false;
  });
  r.step = 2;
  run("end-step");
  vxfault::refuse({});
  ASSERT_EQ(err(), "");
  EXPECT_FALSE(printed("State change"));
  // The work array still has room for the padded size: 8 vectors of 1.
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), 8), sizes.end());
}

TEST_F(cp_model, VerdictAfterTheSubinterval) {
  // X ends below its lower bound at food: a bound error, and a state not
  // very accurate (a warning of its own, kept when nothing worse follows).
  extrap[1] = 0.5f;
  struct row {
    int32_t accurate, autoacc, fatal, keepsln;
    std::string message, line;
    int32_t subintok, warns;
  };
  const std::vector<row> rows = {
      {1, 1, 1, 0, "W-At least one post-sim state not very accurate", "will reduce subinterval length", 0, 1},
      {1, 0, 1, 1, "E-Problem with accurate simulation", "[Keeping Solution file to help you anlayse the problem.]", 1,
       1},
      {1, 0, 0, 0, "W-Problem with accurate simulation", "Not stopping despite errors noted earlier", 1, 2},
      {0, 0, 1, 0, "E-Need to do approx and accurate runs", "You should remove the statement", 1, 1},
  };
  for (const row& w : rows) {
    SCOPED_TRACE(w.message + "|" + w.line);
    clean();
    int32_t zero = 0;
    vxwrn("st", zero);
    r.accurate = w.accurate;
    r.autoacc = w.autoacc;
    r.keepsln = w.keepsln;
    r.nsubint = 2;
    cplog6::st.statefatal() = w.fatal;
    // The approximate run's states: those the accurate run ends in.
    kxcomp::st.dcpcst = 3;
    ASSERT_EQ(kxcomp::st.cpcst.allocate(3), 0);
    for (int32_t k = 1; k <= 3; ++k) kxcomp::st.cpcst(k) = '0' + k;
    run("end-subint");
    EXPECT_EQ(err(), w.message);
    EXPECT_TRUE(printed("run for this subinterval:"));
    EXPECT_TRUE(printed("lower than specified lower bound")) << out();
    EXPECT_TRUE(printed(w.line)) << out();
    EXPECT_EQ(subintok, w.subintok);
    EXPECT_EQ(warnings(), w.warns);
    EXPECT_FALSE(boxed());
  }
}

// The SLC file "run.slc" opened as the driver opens it, and a Report file.
class cp_model_end : public cp_model {
 protected:
  void SetUp() override {
    cp_model::SetUp();
    const int32_t rp = vxtest::temp_unit(report_path);
    vxsrpt(1, rp);
    int32_t ok = 0;
    vxunit("new", slc, e);
    opflpn(slc, "run.slc", "new", "header", ok, e);
    ASSERT_EQ(ok, 1);
    zgslc1::st.unit() = slc;
    zgslc1::st.open() = 1;
    r.slcopen = 1;
    r.statesfree = 1;
  }
  void TearDown() override {
    vxunit("end", slc, e);
    cp_model::TearDown();
  }
  // The values of header H of "run.slc" (NC x NINFO) and its long name.
  V read_back(std::string_view h, int32_t nc, int32_t ninfo, std::string* longname = nullptr) {
    int32_t u = 0, opened = 0;
    vxunit("new", u, e);
    opflpn(u, "run.slc", "old", "header", opened, e);
    EXPECT_EQ(opened, 1);
    V back(static_cast<std::size_t>(nc * ninfo), -9.0f);
    vx::ftext ln(70);
    const auto d = ha::seven({nc, ninfo});
    fgtr7c(u, h, back, d, ha::dims7(1), d, 0, ln, 0, {}, 1, e);
    EXPECT_EQ(err(), "");
    if (longname != nullptr) *longname = ln.str();
    clseq(u, "keep", e);
    vxunit("end", u, e);
    return back;
  }
  std::string report_path;
  int32_t slc = 0;
};

TEST_F(cp_model_end, EndWritesTheGatheredValuesAndKeepsTheSlcFile) {
  // Levels values at the start: X (xv at food, mfg, svc) 1.75, 2, 5, E 0,
  // 0.5, 0, the lower bound (lv) 1; extrapolated: X 1, 3, 4, E 0.2, 0, -1,
  // the lower bound 1; the upper bound, an ordinary coefficient, 4 (its
  // current values) before and after.  States 2, 2, 3 before; 1, 2, 3
  // after.
  struct row {
    std::string head, lb, ub;
    int32_t ninfo;
    V values;
  };
  const std::vector<row> rows = {
      {"Baa", "", "", 10, {2,    2, 3,  1, 2, 3, 1.75f, 2, 5, 1, 3, 4, 0, 0.5f, 0,
                           0.2f, 0, -1, 1, 1, 1, 1,     1, 1, 4, 4, 4, 4, 4,    4}},
      // A lower bound written as a number: 1.0 in both of its rows.
      {"Lss", " 1.0", "", 8, {2, 2, 2, 1, 2, 2, 1.75f, 2, 5, 1, 3, 4, 0, 0.5f, 0, 0.2f, 0, -1, 1, 1, 1, 1, 1, 1}},
      // An upper bound written as a number.
      {"Uss", "", "4.5", 8, {2, 2,    3, 2,    2, 3,  1.75f, 2,    5,    1,    3,    4,
                             0, 0.5f, 0, 0.2f, 0, -1, 4.5f,  4.5f, 4.5f, 4.5f, 4.5f, 4.5f}},
  };
  int32_t i = 0;
  for (const row& w : rows) {
    SCOPED_TRACE(w.head);
    ++i;
    // One complementarity per row, each its own record: the file stays
    // open until the last complementarity of a run has been written.
    kxcomp::st.numcp = 1;
    complementarity(1, w.head, "CompA", w.lb, w.ub);
    if (i == 1) {
      clean();
      run("end");
      ASSERT_EQ(err(), "");
      EXPECT_TRUE(printed("Summary of state changes over whole simulation:"));
      EXPECT_TRUE(printed("[Processing complementarity CompA.]"));
      // Written and closed, kept, noted in the Report file.
      EXPECT_FALSE(vxfiles::connected(slc));
      EXPECT_EQ(zgslc1::st.complete(), 1);
      EXPECT_EQ(zgslc1::st.open(), 0);
      std::fflush(nullptr);
      EXPECT_EQ(vxtest::read_file(report_path), "SLC file = run.slc\n");
      // Only the bound coefficients were copied into RCMEM, after the
      // places of X (4) and E (3); nothing into UCMEM.
      EXPECT_EQ(rcmem, (V{-1, -1, -1, -1, -1, -1, -1, 1, 1, 1, 4, 4, 4, -1, -1, -1, -1, -1, -1, -1}));
      EXPECT_EQ(ucmem, V(20, -1.0f));
    } else {
      // Written alone on a file of its own.
      int32_t ok = 0;
      vxunit("end", slc, e);
      vxunit("new", slc, e);
      opflpn(slc, "run.slc", "new", "header", ok, e);
      ASSERT_EQ(ok, 1);
      zgslc1::st.unit() = slc;
      clean();
      run("end");
      ASSERT_EQ(err(), "");
    }
    std::string longname;
    EXPECT_EQ(read_back("C001", 3, w.ninfo, &longname), w.values);
    EXPECT_EQ(longname, "Complementarity CompA" + std::string(49, ' '));
    std::string all;
    for (const auto& rec : recdump::records("run.slc")) all += rec;
    EXPECT_NE(all.find("CompA       "), std::string::npos);
    EXPECT_NE(all.find("COM"), std::string::npos);
    EXPECT_NE(all.find("food        mfg         svc"), std::string::npos);
    EXPECT_NE(all.find("$CPINFO"), std::string::npos);
  }
}

TEST_F(cp_model_end, OtherOrderOfTheRowsUnderDebugSwitch181) {
  zgdebg::st.debg(181) = 1;
  run("end");
  ASSERT_EQ(err(), "");
  // VAR-PRE, EXP-PRE, LB-PRE, UB-PRE, STATE-PRE, then the same after.
  EXPECT_EQ(read_back("C001", 3, 10),
            (V{1.75f, 2, 5, 0, 0.5f, 0, 1, 1, 1, 4, 4, 4, 2, 2, 3, 1, 3, 4, 0.2f, 0, -1, 1, 1, 1, 4, 4, 4, 1, 2, 3}));
  std::string all;
  for (const auto& rec : recdump::records("run.slc")) all += rec;
  EXPECT_NE(all.find("VAR-PRE     EXP-PRE     LB-PRE      UB-PRE      STATE-PRE"), std::string::npos);
}

TEST_F(cp_model_end, NoRecordsBeyondTheHeaderNamesOfThreeDigits) {
  vx::ftext e2(70);
  kxcomp::zgalcp("d", 1001, e2);
  ASSERT_EQ(vx::rtrim(e2.str()), "");
  kxcomp::st.numcp = 1001;
  for (int32_t i = 1; i <= 1001; ++i) {
    complementarity(i, "Baa", "Comp" + std::to_string(i), "", "");
    kxcomp::st.cpeactol(i) = kxcomp::st.cpbactol(i) = 0.00002f;
  }
  run("end");
  EXPECT_EQ(err(), "W-Complementarities after the 999th not on SLC file");
  EXPECT_TRUE(printed("The SLC file has no record for the 2 complementarities")) << out().substr(out().size() - 400);
  EXPECT_EQ(warnings(), 1);
  EXPECT_TRUE(std::filesystem::exists("run.slc"));
  int32_t c999 = 0, stars = 0;
  for (const auto& rec : recdump::records("run.slc")) {
    c999 += rec.starts_with("C999") ? 1 : 0;
    stars += rec.starts_with("C***") ? 1 : 0;
  }
  EXPECT_EQ(c999, 1);
  EXPECT_EQ(stars, 0);
}

TEST_F(cp_model_end, EndDeletesTheSlcFileWhenAsked) {
  zgslc2::st.deleteslc() = 1;
  run("end");
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("Closing and deleting new SLC file"));
  EXPECT_FALSE(std::filesystem::exists("run.slc"));
  EXPECT_EQ(zgslc1::st.complete(), 0);
  EXPECT_EQ(zgslc1::st.open(), 0);
}

}  // namespace
