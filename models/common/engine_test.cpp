// The engine's rows and kit on a small model of the test's own, with
// recording executors (the Arithmetic error report reads a real formula
// group): set formulas, TRANSFER, the zero-divide default,
// hooks, checked divisions under the two policies, the reports after the
// loops and guarded integer sums.
//
// The model: set 1 B (5 elements), set 2 C (3), set 3 R (2); subsets 1 and
// 2 hold the flags of the set formulas OLDA (k < P) and OLDB (k > P) over
// B.  Coefficients: 1 P (integer), 2 DEFSHR, 3 NUM(C), 4 DEN(C), 5 Q(C),
// 6 IV(C) (integer), 7 ISUM (integer), 8 Q2(C, R).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "description.h"
#include "header_arrays/file_opening.h"
#include "model_tables/aux_test_files.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "models/common/block_runner.h"
#include "models/common/formula_kit.h"
#include "models/common/table_store.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "statement_records/aritherror.h"
#include "statements/coefficient_store.h"
#include "statements/grow_arrays.h"
#include "vxtest.h"

namespace {

constexpr std::array<vx::coef_shape, 8> engine_table = {
    vx::integer({}),   // 1 P
    vx::real({}),      // 2 DEFSHR
    vx::real({2}),     // 3 NUM
    vx::real({2}),     // 4 DEN
    vx::real({2}),     // 5 Q
    vx::integer({2}),  // 6 IV
    vx::integer({}),   // 7 ISUM
    vx::real({2, 3}),  // 8 Q2
};

using vx::kit::index_at;
using vx::kit::size;

// The flags of OLDA and OLDB.
void engine_olda_body(vx::kit::scope& k) {
  vx::kit::int_array<1> p;
  vx::kit::set_flags f;
  if (!k.open(1, p) || !k.flags(f)) return;
  for (int32_t i = 1; i <= size(1); ++i) f(i) = i < p(1) ? 1 : 0;
}
void oldb_body(vx::kit::scope& k) {
  vx::kit::int_array<1> p;
  vx::kit::set_flags f;
  if (!k.open(1, p) || !k.flags(f)) return;
  for (int32_t i = 1; i <= size(1); ++i) f(i) = i > p(1) ? 1 : 0;
}
void s_olda(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_set_formula(cx, {"S00001", 11, 54, "OLDA", 1, 1}, doflag, engine_olda_body, errmes);
}
void s_oldb(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_set_formula(cx, {"S00002", 12, 56, "OLDB", 2, 1}, doflag, oldb_body, errmes);
}

// Q(c) = NUM(c) / DEN(c), under either policy; Q(c) = 1 / DEN(c); Q(c) =
// IF(NUM(c) > 0, NUM(c) / DEN(c)).
void quotient_body(vx::kit::scope& k) {
  vx::kit::real_array<1> num, den, q;
  if (!k.open(3, num) || !k.open(4, den) || !k.open(5, q)) return;
  for (int32_t c = 1; c <= size(2); ++c) q(c) = k.divide(num(c), den(c), 1, {{"c", 2, c}});
}
void reciprocal_body(vx::kit::scope& k) {
  vx::kit::real_array<1> den, q;
  if (!k.open(4, den) || !k.open(5, q)) return;
  for (int32_t c = 1; c <= size(2); ++c) q(c) = k.divide_constant(1.0f, den(c), 1, {{"c", 2, c}});
}
void if_body(vx::kit::scope& k) {
  vx::kit::real_array<1> num, den, q;
  if (!k.open(3, num) || !k.open(4, den) || !k.open(5, q)) return;
  for (int32_t c = 1; c <= size(2); ++c)
    q(c) = std::isgreater(num(c), 0.0f) ? k.divide(num(c), den(c), 1, {{"c", 2, c}}) : 0.0f;
}
void s_nodefault(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00003", 13, 60, "Q", vx::zero_divide::no_default}, doflag, quotient_body, errmes);
}
void s_zerobyzero(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00004", 14, 62, "Q", vx::zero_divide::zero_by_zero}, doflag, quotient_body, errmes);
}
void s_reciprocal(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00005", 15, 64, "Q", vx::zero_divide::zero_by_zero}, doflag, reciprocal_body, errmes);
}
void s_if(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00006", 16, 66, "Q", vx::zero_divide::no_default}, doflag, if_body, errmes);
}

// ISUM = SUM(c in C: IV(c)).
void isum_body(vx::kit::scope& k) {
  vx::kit::int_array<1> iv, isum;
  if (!k.open(6, iv) || !k.open(7, isum)) return;
  isum(1) = vx::kit::int_sum(size(2), [&](int32_t c) { return iv(c); });
}
void s_isum(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00007", 17, 70, "ISUM"}, doflag, isum_body, errmes);
}

// Q(c) = a library routine's answer for c, which fails at element 2.
void per_element_routine(int32_t c, float& v, vx::fstr errmes) {
  if (c == 2) return vx::fail(errmes, "E-Element not in codomain", "ZGEPOS");
  v = static_cast<float>(10 * c);
}
void per_element_body(vx::kit::scope& k) {
  vx::kit::real_array<1> q;
  if (!k.open(5, q)) return;
  for (int32_t c = 1; c <= size(2); ++c) {
    per_element_routine(c, q(c), k.errmes());
    if (!k.ok()) return;
  }
}
void s_per_element(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00008", 18, 72, "Q"}, doflag, per_element_body, errmes);
}

// Raises the overflow flag: a problem that the checks before and after a
// formula report.
void overflow_body(vx::kit::scope&) { std::feraiseexcept(FE_OVERFLOW); }
void s_overflow_set(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_set_formula(cx, {"S00009", 19, 74, "OLDA", 1, 1}, doflag, overflow_body, errmes);
}

vx::model_context* hooked = nullptr;
void hook_ok(vx::model_context& cx, vx::fstr) { hooked = &cx; }
void hook_fails(vx::model_context&, vx::fstr errmes) { vx::fail(errmes, "E-Set mapping goes out of range", "ZGCHMR"); }

class engine : public vxtest::in_temp_dir {
 protected:
  vx::table_store store{engine_table};
  vx::run_values rv;
  vx::model_context cx{rv, store, {}};
  std::vector<std::string> calls;
  std::string fail_at;

  void SetUp() override {
    in_temp_dir::SetUp();
    kxinc5::allst("p", 3, e);
    kxinc5::allss("p", 2, e);
    kxinc5::allig(20, e);
    kxinc6::allssm("p", 12, e);
    ASSERT_EQ(err(), "");
    kxinc5::st.numst = 3;
    const int32_t sizes[] = {5, 3, 2};
    const char* names[] = {"B", "C", "R"};
    for (int32_t s = 1; s <= 3; ++s) {
      kxinc5::st.ssz(s) = sizes[s - 1];
      kxinc5::st.stnm(s).set(names[s - 1]);
    }
    for (int32_t k = 1; k <= 20; ++k) kxinc5::st.doig(k).set("y");
    // The model tables' view of the coefficients, which the allocation
    // checks.
    kxinc1::allcs(8, e);
    kxinc1::allcss(16, e);
    ASSERT_EQ(err(), "");
    kxinc1::st.numcs = 8;
    int32_t pos = 1;
    for (int32_t c = 1; c <= 8; ++c) {
      const vx::coef_shape& sh = engine_table[static_cast<std::size_t>(c - 1)];
      kxinc1::st.csnind(c) = sh.rank;
      kxinc1::st.csstnp(c) = pos;
      for (int32_t d = 0; d < sh.rank; ++d) kxinc1::st.csstn(pos++) = sh.dims[static_cast<std::size_t>(d)].set;
    }
    for (int32_t c = 1; c <= 8; ++c) store.ssal1c(c, kxinc5::st.mmnst, kxinc5::st.ssz, e);
    ASSERT_EQ(err(), "");
    vxbas1::st.arithmeticproblemfatal = 1;
    zgtpsi::st.prelimsets() = 1;
    rv.axsun = 77;

    auto record = [this](const std::string& c, std::string_view name, vx::fstr errmes) {
      calls.push_back(c);
      if (c == fail_at) vx::fail(errmes, "E-Failed here", name);
    };
    cx.ex.zgst = [=, this](std::string_view caller, int32_t&, vx::run_values& r, vx::fstr errmes) {
      EXPECT_EQ(caller, "zg");
      EXPECT_EQ(&r, &rv);
      record("st", "ZGST", errmes);
    };
    cx.ex.zgscrs = [=](std::string_view, int32_t, vx::run_values&, vx::fstr errmes) {
      record("rwd", "ZGSCRS", errmes);
    };
    cx.ex.zgtrhd = [=, this](std::string_view caller, vx::run_values& r, vx::fstr errmes) {
      EXPECT_EQ(caller, "zg");
      EXPECT_EQ(&r, &rv);
      calls.push_back("tr");
      if (fail_at == "tr") vx::fail(errmes, "E-Expected TR", "ZGTRHD");
    };
    cx.ex.skarb = [this](int32_t unit, int32_t narr, std::string_view lead, vx::fstr, vx::fstr) {
      EXPECT_EQ(unit, rv.axsun);
      EXPECT_EQ(narr, 1);
      EXPECT_EQ(lead, "    ");
      calls.push_back("skip");
    };
    cx.ex.zgincp = [this](int32_t needed, int32_t curval, std::string_view dname, vx::fstr errmes) {
      calls.push_back("grow " + std::to_string(needed));
      zgincp(needed, curval, dname, errmes);
    };
  }
  void TearDown() override {
    std::feclearexcept(FE_ALL_EXCEPT);
    if (zgbas1::st.assertfailunit != 0) {
      clseq(zgbas1::st.assertfailunit, "keep", e);
      vxunit("end", zgbas1::st.assertfailunit, e);
    }
    in_temp_dir::TearDown();
  }
  // A clean start within a test.
  void restart() {
    store.ssdaac(e);
    TearDown();
    e = "";
    term.clear();
    SetUp();
  }

  void run(std::initializer_list<vx::block_row> rows) {
    calls.clear();
    const std::vector<vx::block_row> v(rows);
    vx::run_block(cx, v, "M00001", e);
  }
  // The routines named in the trace lines printed, in order.
  std::vector<std::string> trace() const {
    std::vector<std::string> t;
    const std::string lead = "(ERROR RETURN FROM ROUTINE: ";
    for (std::size_t at = out().find(lead); at != std::string::npos; at = out().find(lead, at + 1))
      t.push_back(out().substr(at + lead.size(), out().find(')', at) - at - lead.size()));
    return t;
  }
  float* r(int32_t c) { return store.real_data(c); }
  int32_t* i(int32_t c) { return store.integer_data(c); }
  std::vector<float> q() {
    const float* p = store.real_data(5);
    return {p, p + 3};
  }
  void operands(std::array<float, 3> num, std::array<float, 3> den) {
    for (int32_t c = 0; c < 3; ++c) {
      r(3)[c] = num[static_cast<std::size_t>(c)];
      r(4)[c] = den[static_cast<std::size_t>(c)];
      r(5)[c] = -7.0f;
    }
  }
  static void preliminary(int32_t on) {
    zgprei::st.prelim() = on;
    zgpostsim1::st.postsimpass2() = 0;
  }
  // What the Arithmetic error report reads: the model's names and elements,
  // the store, the assert-arith-fail file, and the formula's record group,
  // the token records of TEXT, on the Auxiliary Statement unit.
  void report_setting(const std::string& text) {
    axgen::description d;
    d.indexes = {"c", "r"};
    const char* names[] = {"P", "DEFSHR", "NUM", "DEN", "Q", "IV", "ISUM", "Q2"};
    d.set({.name = "B", .elements = {"b1", "b2", "b3", "b4", "b5"}});
    d.set({.name = "C", .elements = {"c1", "c2", "c3"}});
    d.set({.name = "R", .elements = {"r1", "r2"}});
    for (int32_t c = 1; c <= 8; ++c) {
      const vx::coef_shape& sh = engine_table[static_cast<std::size_t>(c - 1)];
      std::vector<int32_t> sets;
      for (int32_t k = 0; k < sh.rank; ++k) sets.push_back(sh.dims[static_cast<std::size_t>(k)].set);
      d.coefficient({.name = names[c - 1], .sets = sets, .type = std::string(1, sh.type)});
      kxinc1::st.csnam(c).set(names[c - 1]);
      kxinc1::st.cstp(c).set(std::string(1, sh.type));
    }
    axgen::seqfile f;
    for (const std::string& r : axgen::counted(axgen::encode(d.formula_tokens(text)))) f.put(axgen::rec{r});
    rv.axsun = auxtest::open_bytes("formula.axs", f.bytes, false, e);
    kxinc5::st.mmnin = kxinc5::st.numin = 2;
    kxinc5::st.innam = vx::TextArr(2, 12);
    kxinc5::st.innam(1).set("c");
    kxinc5::st.innam(2).set("r");
    kxinc3::allel("p", 10, e);
    int32_t at = 1;
    for (int32_t s = 1; s <= 3; ++s) {
      kxinc5::st.elad(s) = at;
      kxinc5::st.stelst(s).set("k");
      for (const std::string& el : d.sets[static_cast<std::size_t>(s - 1)].elements) kxinc3::st.stel(at++).set(el);
    }
    kxinc3::st.mmel = 10;
    vxstore::use(&store);
    zgbas1::st.iszgprog = 1;
    zgbas1::st.assertfailfilename = "m-assert-arith-fail.har";
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, "m-assert-arith-fail.har", "new", "header", ok, e);
    zgbas1::st.assertfailunit = u;
    ASSERT_EQ(err(), "");
  }
};

// The preliminary pass reserves the flags of OLDA right after the used
// maps without advancing the used length; a later pass keeps the start.
// Element P is in neither OLDA nor OLDB.
TEST_F(engine, SetFormulaReservesAndFlags) {
  zgtpsi::st.nssmp() = 3;
  i(1)[0] = 3;
  preliminary(1);
  run({vx::rows::set_formula(11, s_olda, "OLDA")});
  ASSERT_EQ(err(), "");
  EXPECT_EQ(calls, (std::vector<std::string>{"grow 8", "skip"}));
  EXPECT_EQ(kxinc5::st.ssmpst(1), 4);
  EXPECT_EQ(zgtpsi::st.nssmp(), 3);
  EXPECT_GE(kxinc6::st.dssmp, 8);
  std::vector<int32_t> flags(kxinc6::st.ssmp.data() + 3, kxinc6::st.ssmp.data() + 8);
  EXPECT_EQ(flags, (std::vector<int32_t>{1, 1, 0, 0, 0}));

  // As if the SET had made the set and its map: the used length moves on.
  zgtpsi::st.nssmp() = 5;
  run({vx::rows::set_formula(12, s_oldb, "OLDB")});
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc5::st.ssmpst(2), 6);
  flags.assign(kxinc6::st.ssmp.data() + 5, kxinc6::st.ssmp.data() + 10);
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 0, 0, 1, 1}));

  // A later pass (and a pass in which set formulas do not reserve) writes
  // at the start it finds and grows nothing.
  for (const int32_t prelim : {0, 1}) {
    preliminary(prelim);
    zgtpsi::st.prelimsets() = prelim == 0 ? 1 : 0;
    i(1)[0] = 5;
    run({vx::rows::set_formula(11, s_olda, "OLDA")});
    ASSERT_EQ(err(), "");
    EXPECT_EQ(calls, (std::vector<std::string>{"skip"}));
    EXPECT_EQ(kxinc5::st.ssmpst(1), 4);
    flags.assign(kxinc6::st.ssmp.data() + 3, kxinc6::st.ssmp.data() + 8);
    EXPECT_EQ(flags, (std::vector<int32_t>{1, 1, 1, 1, 0}));
  }
  EXPECT_EQ(zgtpsi::st.nssmp(), 5);

  // The second post-simulation pass reserves too.
  preliminary(0);
  zgtpsi::st.prelimsets() = 1;
  zgpostsim1::st.postsimpass2() = 1;
  run({vx::rows::set_formula(12, s_oldb, "OLDB")});
  EXPECT_EQ(kxinc5::st.ssmpst(2), 6);
  EXPECT_EQ(calls.front(), "grow 10");
}

// A set formula writes its flags only into a reserved start with room for
// all of them; an empty big set writes nothing and needs no start.
TEST_F(engine, SetFormulaChecksItsStart) {
  preliminary(0);
  struct row {
    std::string what;
    int32_t start;
    int32_t big;
    std::string error;
  };
  const std::vector<row> rows = {
      {"never reserved", -9653, 5, "E-Subset map out of range"},
      {"past the maps", 9, 5, "E-Subset map out of range"},
      {"empty big set", -9653, 0, ""},
      {"fits exactly", 8, 5, ""},
  };
  for (const row& x : rows) {
    SCOPED_TRACE(x.what);
    restart();
    preliminary(0);
    kxinc5::st.ssmpst(1) = x.start;
    kxinc5::st.ssz(1) = x.big;
    std::vector<int32_t> before(kxinc6::st.ssmp.data(), kxinc6::st.ssmp.data() + 12);
    run({vx::rows::set_formula(11, s_olda, "OLDA"), vx::rows::rwd()});
    EXPECT_EQ(err(), x.error);
    if (!x.error.empty()) {
      EXPECT_EQ(trace(), (std::vector<std::string>{"S00001", "M00001"}));
      EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
      EXPECT_EQ(calls, std::vector<std::string>{});
      EXPECT_EQ(std::vector<int32_t>(kxinc6::st.ssmp.data(), kxinc6::st.ssmp.data() + 12), before);
    } else {
      EXPECT_EQ(calls, (std::vector<std::string>{"skip", "rwd"}));
    }
  }
}

// The echo names the set, only with echo1 set and the do-flag "y"; the
// context names the set formula, and so do the checks before and after.
TEST_F(engine, SetFormulaEchoAndTexts) {
  preliminary(0);
  kxinc5::st.ssmpst(1) = 1;
  for (const int32_t echo : {0, 1})
    for (const char* doflag : {"y", "n"}) {
      term.clear();
      kxinc1::st.echo1 = echo;
      kxinc5::st.doig(11).set(doflag);
      run({vx::rows::set_formula(11, s_olda, "OLDA")});
      EXPECT_EQ(printed(" Formula for set 'OLDA'"), echo == 1 && doflag[0] == 'y') << echo << doflag;
      EXPECT_FALSE(printed(" Formula for 'OLDA'"));
    }
  kxinc5::st.doig(11).set("y");
  run({vx::rows::set_formula(11, s_olda, "OLDA")});
  EXPECT_EQ(aritherror::st.currentaction.view(), std::string("formula for set \"OLDA\"") + std::string(98, ' '));
  EXPECT_EQ(aritherror::st.currentaction2.view(), "at line 54 in the ZEP file" + std::string(94, ' '));
  EXPECT_EQ(aritherror::st.currentigtp.view(), "st");
  EXPECT_EQ(aritherror::st.currentigno, 11);

  vxbas1::st.arithmeticproblemfatal = 0;
  term.clear();
  std::feraiseexcept(FE_OVERFLOW);
  run({vx::rows::set_formula(19, s_overflow_set, "OLDA")});
  EXPECT_TRUE(printed("before calculating formula for set \"OLDA\"")) << out();
}

// TRANSFER: one call per row; a failure ends the block.
TEST_F(engine, Transfer) {
  run({vx::rows::transfer(), vx::rows::rwd(), vx::rows::transfer()});
  ASSERT_EQ(err(), "");
  EXPECT_EQ(calls, (std::vector<std::string>{"tr", "rwd", "tr"}));
  fail_at = "tr";
  run({vx::rows::transfer(), vx::rows::rwd()});
  EXPECT_EQ(err(), "E-Expected TR");
  EXPECT_EQ(calls, std::vector<std::string>{"tr"});
  EXPECT_EQ(trace(), (std::vector<std::string>{"ZGTRHD", "M00001"}));
}

// The zero-divide default takes element 1 of DEFSHR in every pass, also
// its kept value when its formula was skipped; not in the second and third
// post-simulation passes.  NDZVAL never changes, and the row reads no
// record group.
TEST_F(engine, ZeroDivideDefault) {
  kxinc1::st.ndzval = 0.0f;
  struct row {
    int32_t prelim, post3, post4;
    float want;
  };
  for (const row& x : std::vector<row>{{1, 0, 0, 0.25f}, {0, 0, 0, 0.25f}, {0, 1, 0, -1.0f}, {0, 0, 1, -1.0f}}) {
    SCOPED_TRACE(std::to_string(x.prelim) + std::to_string(x.post3) + std::to_string(x.post4));
    kxinc1::st.zdzval = -1.0f;
    zgprei::st.prelim() = x.prelim;
    zgpostsim1::st.postsimpass2() = x.post3;
    zgpostsim1::st.postsimpass3() = x.post4;
    r(2)[0] = 0.25f;
    kxinc5::st.doig(13).set("n");  // DEFSHR's own formula skipped: its value is kept
    run({vx::rows::formula(13, s_nodefault, "DEFSHR"), vx::rows::zero_divide(2), vx::rows::rwd()});
    ASSERT_EQ(err(), "");
    EXPECT_EQ(calls, (std::vector<std::string>{"skip", "rwd"}));
    EXPECT_EQ(kxinc1::st.zdzval, x.want);
    EXPECT_EQ(kxinc1::st.ndzval, 0.0f);
    EXPECT_FALSE(printed("Formula"));
  }
  // An unallocated coefficient is a fault of the program.
  zgpostsim1::st.postsimpass3() = 0;
  store.ssdaac(e);
  run({vx::rows::zero_divide(2), vx::rows::rwd()});
  EXPECT_EQ(err(), "E-Coefficient not allocated");
  EXPECT_EQ(calls, std::vector<std::string>{});
  EXPECT_EQ(trace(), (std::vector<std::string>{"M00001"}));
}

// A hook runs at its place with the block's context; its error ends the
// block.
TEST_F(engine, Hook) {
  hooked = nullptr;
  run({vx::rows::rwd(), vx::rows::hook(hook_ok), vx::rows::rwd()});
  ASSERT_EQ(err(), "");
  EXPECT_EQ(hooked, &cx);
  EXPECT_EQ(calls, (std::vector<std::string>{"rwd", "rwd"}));
  run({vx::rows::rwd(), vx::rows::hook(hook_fails), vx::rows::rwd()});
  EXPECT_EQ(err(), "E-Set mapping goes out of range");
  EXPECT_EQ(calls, std::vector<std::string>{"rwd"});
  EXPECT_EQ(trace(), (std::vector<std::string>{"ZGCHMR", "M00001"}));
}

// One checked division: the quotient, the counts and the code, by policy.
TEST_F(engine, CheckedDivision) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  using vx::zero_divide;
  struct row {
    std::string what;
    zero_divide policy;
    bool constant;
    float n, d;
    float want;  // NaN: a NaN
    int32_t nzd, ier;
  };
  const std::vector<row> rows = {
      {"no default, 3/0", zero_divide::no_default, false, 3.0f, 0.0f, 1.0f, 0, 2},
      {"no default, 0/0", zero_divide::no_default, false, 0.0f, 0.0f, 1.0f, 0, 2},
      {"no default, 0/-0", zero_divide::no_default, false, 0.0f, -0.0f, 1.0f, 0, 2},
      {"no default, 6/3", zero_divide::no_default, false, 6.0f, 3.0f, 2.0f, 0, 0},
      {"zero/zero, 0/+0", zero_divide::zero_by_zero, false, 0.0f, 0.0f, 0.5f, 1, 0},
      {"zero/zero, 0/-0", zero_divide::zero_by_zero, false, -0.0f, -0.0f, 0.5f, 1, 0},
      {"zero/zero, 3/0", zero_divide::zero_by_zero, false, 3.0f, 0.0f, 1.0f, 0, 4},
      {"zero/zero, NaN/0", zero_divide::zero_by_zero, false, nan, 0.0f, 1.0f, 0, 4},
      {"zero/zero, constant 1/0", zero_divide::zero_by_zero, true, 1.0f, 0.0f, 1.0f, 0, 2},
      {"no default, x/NaN", zero_divide::no_default, false, 3.0f, nan, nan, 0, 0},
      {"zero/zero, x/NaN", zero_divide::zero_by_zero, false, 0.0f, nan, nan, 0, 0},
  };
  kxinc1::st.zdzval = 0.5f;
  for (const row& x : rows) {
    SCOPED_TRACE(x.what);
    aritherror::reset();
    const vx::formula_info f{"S00003", 13, 60, "Q", x.policy};
    vx::kit::scope k(cx, f, e);
    const float v = x.constant ? k.divide_constant(x.n, x.d, 1) : k.divide(x.n, x.d, 1);
    if (std::isnan(x.want))
      EXPECT_TRUE(std::isnan(v));
    else
      EXPECT_EQ(v, x.want);
    EXPECT_EQ(k.nzd(), x.nzd);
    EXPECT_EQ(k.nnzd(), 0);
    EXPECT_EQ(k.ier(), x.ier);
    EXPECT_EQ(aritherror::st.errordivno, x.ier != 0 ? 1 : 0);
  }
  EXPECT_EQ(err(), "");
}

// The record of the first failure: the division's ordinal, the active
// indices innermost first, the operands; a second failure records nothing.
TEST_F(engine, FailureRecord) {
  const vx::formula_info f{"S00003", 13, 60, "Q", vx::zero_divide::no_default};
  vx::kit::scope k(cx, f, e);
  EXPECT_EQ(k.divide(7.0f, 0.0f, 2, {{"c", 2, 3}, {"region", 3, 2}}), 1.0f);
  EXPECT_EQ(k.divide(8.0f, -0.0f, 3, {{"c", 2, 1}}), 1.0f);
  EXPECT_EQ(k.ier(), 2);
  const aritherror::state& a = aritherror::st;
  EXPECT_EQ(a.errordivno, 2);
  EXPECT_EQ(a.numactiveind, 2);
  EXPECT_EQ(a.errorindname(1), "c           ");
  EXPECT_EQ(a.errorindname(2), "region      ");
  EXPECT_EQ(a.errorindsetno(1), 2);
  EXPECT_EQ(a.errorindsetno(2), 3);
  EXPECT_EQ(a.errorindval(1), 3);
  EXPECT_EQ(a.errorindval(2), 2);
  EXPECT_EQ(a.errorrval1, 7.0f);
  EXPECT_EQ(a.errorrval2, 0.0f);
}

// A failed division ends the formula, after its loops, in the Arithmetic
// error report: the quotients are 1 where the division failed, the first
// failure is recorded, the record group is not skipped and no division
// count is printed.
TEST_F(engine, FailedDivisionAfterTheLoops) {
  struct row {
    std::string what;
    vx::formula_routine f;
    std::string trace;
    std::array<float, 3> num, den;
    std::vector<float> q;
    float rval1;
    int32_t element;
    std::string error;
  };
  const std::vector<row> rows = {
      {"no default", s_nodefault, "S00003", {6, 4, 0}, {0, 2, 0}, {1, 2, 1}, 6, 1, "E-Division by zero"},
      {"nonzero over zero",
       s_zerobyzero,
       "S00004",
       {0, 4, 5},
       {0, 2, 0},
       {0.5f, 2, 1},
       5,
       3,
       "E-Unexpected division of nonzero by zero"},
  };
  report_setting("(all,c,C) Q(c) = NUM(c) / DEN(c)");
  kxinc1::st.echo1 = 1;
  kxinc1::st.zdzval = 0.5f;
  for (const row& x : rows) {
    SCOPED_TRACE(x.what);
    e = "";
    term.clear();
    aritherror::reset();
    // The group stands next on the unit, as the block would have left it.
    ASSERT_EQ(vxfiles::rewind(rv.axsun), 0);
    operands(x.num, x.den);
    run({vx::rows::formula(13, x.f, "Q"), vx::rows::rwd()});
    EXPECT_EQ(err(), x.error) << out();
    EXPECT_TRUE(printed("Arithmetic error report"));
    EXPECT_TRUE(printed("Expression for the denominator is:"));
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_EQ(q(), x.q);
    EXPECT_EQ(aritherror::st.errordivno, 1);
    EXPECT_EQ(aritherror::st.errorrval1, x.rval1);
    EXPECT_EQ(aritherror::st.numactiveind, 1);
    EXPECT_EQ(aritherror::st.errorindval(1), x.element);
    EXPECT_FALSE(printed("ZERO DIVIDED BY ZERO"));
    const std::vector<std::string> t = trace();
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(t.end() - 3, t.end()), (std::vector<std::string>{"ZGIER", x.trace, "M00001"}))
        << out();
  }
}

// The division count: printed after the loops by a formula that divides,
// with echo1 set and no failure; nothing with echo1 0.
TEST_F(engine, DivisionCountThroughTheFrame) {
  kxinc1::st.zdzval = 0.0f;
  for (const int32_t echo : {1, 0}) {
    SCOPED_TRACE(echo);
    term.clear();
    kxinc1::st.echo1 = echo;
    operands({0, 0, 0}, {0, 0, 0});
    run({vx::rows::formula(14, s_zerobyzero, "Q"), vx::rows::rwd()});
    ASSERT_EQ(err(), "");
    EXPECT_EQ(calls, (std::vector<std::string>{"skip", "rwd"}));
    EXPECT_EQ(q(), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(printed("(Number of ZERO DIVIDED BY ZERO operations was 3.)"), echo == 1) << out();
    EXPECT_EQ(printed("( Default value used was"), echo == 1);
  }
  // A constant numerator over zero fails even under the zero/zero default.
  kxinc1::st.echo1 = 1;
  term.clear();
  operands({0, 0, 0}, {2, 0, 4});
  run({vx::rows::formula(15, s_reciprocal, "Q")});
  EXPECT_TRUE(vx::isE(e));
  EXPECT_EQ(q(), (std::vector<float>{0.5f, 1, 0.25f}));
  EXPECT_EQ(aritherror::st.errorrval1, 1.0f);
  EXPECT_FALSE(printed("ZERO DIVIDED"));
}

// A division inside a false condition is not done; a condition on a NaN
// is false and raises no problem.
TEST_F(engine, ConditionsAreQuiet) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  operands({-1, nan, 6}, {0, 0, 3});
  run({vx::rows::formula(16, s_if, "Q"), vx::rows::rwd()});
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(calls, (std::vector<std::string>{"skip", "rwd"}));
  EXPECT_EQ(q(), (std::vector<float>{0, 0, 2}));
  EXPECT_EQ(aritherror::st.errordivno, 0);
  EXPECT_FALSE(printed("arithmetic problem")) << out();
}

// The shared formula shapes give what the same formulas written out as
// loops give, bit for bit (the sums in the same order), and record the same
// first failed division.  Q2 runs over C (set 2) and R (set 3); NUM, DEN
// and Q over C; DEFSHR has no argument.
TEST_F(engine, SharedShapesAsWrittenOut) {
  const std::array<float, 6> q2 = {1.5f, -2.25f, 1e7f, 3.0f, 0.1f, 7.0f};  // Q2(c, r), c fastest
  auto at = [&](int32_t c, int32_t r) { return q2[static_cast<std::size_t>((r - 1) * 3 + (c - 1))]; };
  auto by_c = [&](int32_t c) { return vx::kit::sum(2, [&](int32_t r) { return at(c, r); }); };
  struct row {
    std::string what;
    std::function<void(vx::kit::scope&)> shape;
    std::array<float, 3> num;  // NUM before the shape
    int32_t csno;              // the coefficient the shape writes
    std::vector<float> want;
    int32_t ier;
    std::array<int32_t, 2> failed_at;  // c, r of the first failed division
  };
  const float s12 = vx::kit::sum(2, [&](int32_t r) { return vx::kit::sum(3, [&](int32_t c) { return at(c, r); }); });
  const float s21 = vx::kit::sum(3, [&](int32_t c) { return vx::kit::sum(2, [&](int32_t r) { return at(c, r); }); });
  const std::vector<row> rows = {
      {"total over R",
       [](vx::kit::scope& k) { vx::kit::total(k, 8, 3, {2}); },
       {},
       3,
       {by_c(1), by_c(2), by_c(3)},
       0,
       {}},
      {"total over C, then R",
       [](vx::kit::scope& k) {
         vx::kit::total(k, 8, 2, {1, 2});
       },
       {},
       2,
       {s12},
       0,
       {}},
      {"total over R, then C",
       [](vx::kit::scope& k) {
         vx::kit::total(k, 8, 2, {2, 1});
       },
       {},
       2,
       {s21},
       0,
       {}},
      {"each divided by its total",
       [](vx::kit::scope& k) { vx::kit::divide_by_total(k, 8, 3, {2}, "cr"); },
       {2.0f, 0.0f, 4.0f},
       8,
       {at(1, 1) / 2.0f, 1.0f, at(3, 1) / 4.0f, at(1, 2) / 2.0f, 1.0f, at(3, 2) / 4.0f},
       2,
       {2, 1}},
      {"only where the total is positive",
       [](vx::kit::scope& k) { vx::kit::divide_by_total(k, 8, 3, {2}, "cr", true); },
       {2.0f, 0.0f, -4.0f},
       8,
       {at(1, 1) / 2.0f, at(2, 1), at(3, 1), at(1, 2) / 2.0f, at(2, 2), at(3, 2)},
       0,
       {}},
      {"every element a constant",
       [](vx::kit::scope& k) { vx::kit::fill(k, 8, 42.0f); },
       {},
       8,
       std::vector<float>(6, 42.0f),
       0,
       {}},
      {"one over the count of C",
       [](vx::kit::scope& k) { vx::kit::reciprocal_of_count(k, 2, 2); },
       {},
       2,
       {1.0f / 3.0f},
       0,
       {}},
  };
  for (const row& x : rows) {
    SCOPED_TRACE(x.what);
    aritherror::reset();
    std::copy(q2.begin(), q2.end(), r(8));
    std::copy(x.num.begin(), x.num.end(), r(3));
    const vx::formula_info f{"S00003", 13, 60, "Q", vx::zero_divide::no_default};
    vx::kit::scope k(cx, f, e);
    x.shape(k);
    ASSERT_EQ(err(), "");
    const std::vector<float> got(r(x.csno), r(x.csno) + x.want.size());
    EXPECT_EQ(got, x.want);
    EXPECT_EQ(k.ier(), x.ier);
    if (x.ier == 0) continue;
    const aritherror::state& a = aritherror::st;
    EXPECT_EQ(a.numactiveind, 2);
    EXPECT_EQ(a.errorindname(1), "c           ");
    EXPECT_EQ(a.errorindname(2), "r           ");
    EXPECT_EQ(a.errorindsetno(1), 2);
    EXPECT_EQ(a.errorindsetno(2), 3);
    EXPECT_EQ(a.errorindval(1), x.failed_at[0]);
    EXPECT_EQ(a.errorindval(2), x.failed_at[1]);
  }
}

// A shape whose total does not run over W's other sets is refused before
// it writes anything.
TEST_F(engine, SharedShapeOfTheWrongTotal) {
  const vx::formula_info f{"S00003", 13, 60, "Q"};
  r(3)[0] = -1.0f;
  vx::kit::scope k(cx, f, e);
  vx::kit::total(k, 8, 3, {1});  // NUM runs over C, not over R
  EXPECT_EQ(err().substr(0, 30), "E-Unexpected coefficient shape");
  EXPECT_EQ(r(3)[0], -1.0f);
}

// Guarded integer additions.
TEST_F(engine, IntegerGuard) {
  struct row {
    int32_t a, b, want;
    bool overflow;
  };
  const std::vector<row> rows = {
      {1000000000, 1000000000, 2000000000, false},  // both at the bound: direct
      {-1000000000, -1000000000, -2000000000, false},
      {1000000001, 5, 1000000006, false},  // through vxintop, exact
      {5, -1000000001, -999999996, false},
      {2000000000, 2000000000, 1, true},  // does not fit
      {1, 2, 3, true},                    // direct, though the flag is set
      {1000000001, 1, 1, true},           // through vxintop while the flag is set
  };
  for (const row& x : rows) {
    SCOPED_TRACE(std::to_string(x.a) + " + " + std::to_string(x.b));
    EXPECT_EQ(vx::kit::add(x.a, x.b), x.want);
    EXPECT_EQ(vxbas1::st.intarithproblem != 0, x.overflow);
  }
}

// An integer sum that overflows gives 1 at that step and goes on; after
// the formula the overflow is an error when problems are fatal and a
// warning that lets the block go on otherwise.
TEST_F(engine, IntegerOverflowInASum) {
  struct row {
    int32_t fatal;
    std::string error;
    std::vector<std::string> calls;
  };
  // With problems fatal the Arithmetic error report of the formula follows
  // and reads its record group, which is then not skipped.
  for (const row& x : std::vector<row>{{1, "E-Arithmetic error", {}},
                                       {0, "W-Arithmetic problem - integer overflow", {"skip", "rwd"}}}) {
    SCOPED_TRACE(x.fatal);
    restart();
    report_setting("ISUM = sum(c,C,IV(c))");
    vxbas1::st.arithmeticproblemfatal = x.fatal;
    i(6)[0] = 2000000000;
    i(6)[1] = 2000000000;
    i(6)[2] = 5;
    run({vx::rows::formula(17, s_isum, "ISUM"), vx::rows::rwd()});
    EXPECT_EQ(err(), x.error);
    EXPECT_EQ(i(7)[0], 6);
    EXPECT_EQ(calls, x.calls);
    EXPECT_TRUE(printed("integer overflow")) << out();
    EXPECT_EQ(printed("Arithmetic error report"), x.fatal == 1);
    if (x.fatal == 1) {
      const std::vector<std::string> t = trace();
      ASSERT_GE(t.size(), 2u);
      EXPECT_EQ(std::vector<std::string>(t.end() - 2, t.end()), (std::vector<std::string>{"S00007", "M00001"}));
    }
  }
}

// A body that calls a library routine per element ends at the routine's
// error: no later element, no skip, no later row.
TEST_F(engine, LibraryRoutineInTheBody) {
  operands({0, 0, 0}, {1, 1, 1});
  run({vx::rows::formula(18, s_per_element, "Q"), vx::rows::rwd()});
  EXPECT_EQ(err(), "E-Element not in codomain");
  EXPECT_EQ(q(), (std::vector<float>{10, -7, -7}));
  EXPECT_EQ(calls, std::vector<std::string>{});
  EXPECT_EQ(trace(), (std::vector<std::string>{"ZGEPOS", "S00008", "M00001"}));
}

}  // namespace
