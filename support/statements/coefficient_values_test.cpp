/*
 * Checks the copying of coefficient and variable values between a model's storage and plain
 * arrays, in both directions. The fixture lays out a small set of model tables, registers an
 * in-memory store and hands that store to the routines under test. Requests from caller "zg" go
 * through the registered store, while those from "kx" read the shared memories at positions kept
 * in the tables. Refusals are judged by the error text, the internal-error flag, the order of the
 * terminal lines and the targets being left as they were. Tests that loop over bad requests
 * rebuild tables and store for each row, because a refusal leaves state behind.
 */
#include "statements/coefficient_values.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "model_tables/kxinc4.h"
#include "model_tables/kxinc7.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/psimmod2.h"
#include "model_tables/simres0.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "statements/coefficient_store.h"
#include "vxtest.h"

namespace {

// A small store as a model layer keeps one: each coefficient its own array
// of the sizes of its sets.  Optionally it holds the variables too (the
// programs' own stores have none).
class fake_store final : public vx::coefficient_store {
 public:
  // While this is false, ssvtp leaves its output unassociated, and the refusal tests expect that
  // to come back as "E-No variables in this program".
  bool with_variables = false;
  std::map<int32_t, std::vector<float>> reals, vars;
  std::map<int32_t, std::vector<int32_t>> ints;

  void ssctp(int32_t csno, vx::store_outputs& out, vx::fstr errmes) override {
    // ZGCUVTV reports a bad number in its own words, so this refusal shows through ZG1DATCV, where
    // coefficient 9 of 6 must bring back exactly this message.
    if (csno < 1 || csno > kxinc1::st.numcs) return vx::interr(errmes, "E-Unexpected CSNO", "SSCTP");
    const auto ext = extents(kxinc1::st.csnind(csno), kxinc1::st.csstnp(csno), kxinc1::st.csstn);
    const auto rank = static_cast<int32_t>(std::max<std::size_t>(ext.size(), 1));
    if (kxinc1::st.cstp(csno)[0] == 'i')
      out.integer(rank).associate(ints[csno].data(), rank, ext);
    else
      out.real(rank).associate(reals[csno].data(), rank, ext);
  }
  // Leaving the output unassociated is how this store says it has no updated values; the request
  // for coefficient 5 with the updated flag relies on it.
  void ssutp(int32_t, vx::real_outputs&, vx::fstr) override {}
  void ssvtp(int32_t vcno, vx::real_outputs& out, vx::fstr) override {
    if (!with_variables) return;
    const auto ext = extents(kxinc1::st.vcnind(vcno), kxinc1::st.vcstnp(vcno), kxinc1::st.vcstn);
    const auto rank = static_cast<int32_t>(std::max<std::size_t>(ext.size(), 1));
    out.real(rank).associate(vars[vcno].data(), rank, ext);
  }
  void ssal1c(int32_t, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssalac(int32_t, const vx::TextArr&, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssdaac(vx::fstr) override {}

 private:
  static std::vector<int32_t> extents(int32_t nind, int32_t first, const vx::Arr1<int32_t>& stn) {
    std::vector<int32_t> e;
    // The table holds set numbers, not sizes, so each goes through ssz: R23 over sets 1 and 2
    // gives {2, 3}, and EMPTY over sets 2 and 3 gives {3, 0}, a product of no values.
    for (int32_t i = 0; i < nind; ++i) e.push_back(kxinc5::st.ssz(stn(first + i)));
    // A scalar has no sets but still one value, so it is shown as an array of rank 1 and extent 1.
    if (e.empty()) e.push_back(1);
    return e;
  }
};

class coefficient_values : public vxtest::fresh {
 protected:
  // Also called again inside the looping tests after reset_all. The arrays are assigned afresh
  // here, but with_variables is not put back, so a looping test that set it would have to clear it
  // itself.
  void SetUp() override {
    vxtest::fresh::SetUp();
    layout::sets({2, 3, 0});
    // 1 a real 2x3, 2 an integer 2x2, 3 a scalar, 4 over an empty set, 5 a
    // real with updated values, 6 a post-simulation real.
    layout::coefficients({{"R23", "r", {1, 2}},
                          {"I22", "i", {1, 1}},
                          {"SCAL", "r", {}},
                          {"EMPTY", "r", {2, 3}},
                          {"UPD", "r", {1}, "n", "y"},
                          {"POST", "r", {1}, "y"}});
    layout::variables({{"v", "B", {2}}, {"w", "s", {1}}});
    // Stored with the first dimension fastest: the tens digit is the row and the units digit the
    // column, so 21, element (2,1), comes second.
    store.reals[1] = {11, 21, 12, 22, 13, 23};
    store.ints[2] = {1, 2, 3, 4};
    store.reals[3] = {7.5f};
    store.reals[4] = {};
    store.reals[5] = {5, 6};
    store.reals[6] = {8, 9};
    store.vars[1] = {0.1f, 0.2f, 0.3f};
    vxstore::use(&store);
  }
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }
  // Lines A, B, ... appear in this order in the terminal output.
  void expect_in_order(const std::vector<std::string>& parts) {
    const std::string o = out();
    std::size_t at = 0;
    for (const auto& p : parts) {
      // The search starts behind the previous match, so one piece of output cannot satisfy two
      // parts.
      const std::size_t f = o.find(p, at);
      // A failed ASSERT leaves this helper but not the test that called it, which runs on to its
      // next check.
      ASSERT_NE(f, std::string::npos) << "missing or out of order: " << p << "\n" << o;
      at = f + p.size();
    }
  }
  fake_store store;
};

TEST_F(coefficient_values, WholeArraysOutDimensionOneFastest) {
  std::vector<float> r(8, -1);
  std::vector<int32_t> i(6, -1);
  // After the updated flag come, for the real and then the integer target, the declared size, the
  // array and the start position counted from 1. The size is declared as 6 although r has 8
  // elements, so r[6] shows an overrun.
  zgcuvtv("zg", "cs", 1, 0, 6, r, 1, 6, i, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(std::vector<float>(r.begin(), r.begin() + 6), store.reals[1]);
  EXPECT_EQ(r[6], -1);
  EXPECT_EQ(i, std::vector<int32_t>(6, -1));  // the integer target untouched

  // The integer route, from position 2 of the integer target.
  zgcuvtv("zg", "cs", 2, 0, 1, r, 1, 6, i, 2, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(i, (std::vector<int32_t>{-1, 1, 2, 3, 4, -1}));

  // A scalar, a variable of status B (only two characters of the kind
  // count), and the same through ssctri.
  zgcuvtv("zg", "cs", 3, 0, 8, r, 8, 1, i, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(r[7], 7.5f);
  store.with_variables = true;
  zgcuvtv("zg", "vcd", 1, 0, 8, r, 2, 1, i, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(r[1], 0.1f);
  EXPECT_EQ(r[3], 0.3f);
  std::vector<float> r6(6);
  ssctri(kxinc5::st.mmnst, kxinc5::st.ssz, 1, 6, r6, 1, i, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(r6, store.reals[1]);
}

TEST_F(coefficient_values, EmptySetCopiesNothingFromAnyPosition) {
  std::vector<float> r(2, -1);
  std::vector<int32_t> i(1, -1);
  for (int32_t start : {1, 2, 99, -5}) {
    // With no values to copy the start position must not matter: 99 lies far beyond the declared 2
    // and -5 before the first position, yet neither is an error.
    zgcuvtv("zg", "cs", 4, 0, 2, r, start, 1, i, 1, e);
    EXPECT_EQ(err(), "") << start;
  }
  EXPECT_EQ(r, std::vector<float>(2, -1));
}

TEST_F(coefficient_values, TargetWithoutRoomIsRefusedBeforeAnyCopy) {
  std::vector<float> r(6, -1);
  std::vector<int32_t> i(6, -1);
  // Six values from position 2 would end at 2 + 6 - 1 = 7, one past the declared 6.
  zgcuvtv("zg", "cs", 1, 0, 6, r, 2, 6, i, 1, e);
  EXPECT_EQ(err(), "E-DimOutArray is too small");
  EXPECT_TRUE(boxed());
  expect_in_order({"DimOutArray=6 and OutArrayStartPos=2", " So not enough room for array of size 6.",
                   "A fatal error has occurred", "(ERROR RETURN FROM ROUTINE: ZGCUVTV)"});
  EXPECT_EQ(r, std::vector<float>(6, -1));

  // The integer target is refused the same way.
  e.fill();
  term.clear();
  // The declared size decides, not the length of the vector: four values from position 2 end at 5,
  // which i could hold but the declared 4 cannot.
  zgcuvtv("zg", "cs", 2, 0, 1, r, 1, 4, i, 2, e);
  EXPECT_EQ(err(), "E-DimOutIntArray is too small");
  expect_in_order({"DimOutIntArray=4 and OutIntArrayStartPos=2", " So not enough room for array of size 4.",
                   "(ERROR RETURN FROM ROUTINE: ZGCUVTV)"});
  EXPECT_EQ(i, std::vector<int32_t>(6, -1));
}

// The rows also fix which check wins when several things are wrong. Caller "ab" with kind "xx"
// must get the complaint about the kind, and "ab" with variable 3 of 2 the one about the number,
// so both are looked at before the caller.
TEST_F(coefficient_values, RefusedRequestsAreInternalErrorsInTheirOrder) {
  struct {
    const char *caller, *kind;
    int32_t no, updated;
    std::string message, line;
  } cases[] = {
      {"zg", "cs", 0, 0, "E - csno out of range", ""},
      {"zg", "cs", 7, 0, "E - csno out of range", ""},
      {"ab", "vc", 3, 0, "E - vcno out of range", ""},
      {"zg", "vc", 2, 0, "E-Variable not in condensed model", " Variable \"w\" number 2 is not in condensed model"},
      {"ab", "xx", 1, 0, "E - bad csvctp (cs/vc)", ""},
      {"ab", "cs", 1, 0, "E - caller should be zg or kx", ""},
      {"zg", "vc", 1, 1, "E-Expect CS when are copying updated values", ""},
      {"kx", "cs", 1, 1, "E-Invalid CSNO", "Coefficient is \"R23\" - not updated"},
      {"zg", "cs", 6, 1, "E-Invalid CSNO", "Coefficient is \"POST\" - not updated"},
      {"zg", "cs", 2, 1, "E-Invalid CSNO", "Coefficient is \"I22\" - not updated"},
      // The store of these programs has neither updated values nor variables.
      {"zg", "cs", 5, 1, "E-No updated values in this program", ""},
      {"zg", "vc", 1, 0, "E-No variables in this program", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + " " + c.caller + c.kind + std::to_string(c.no));
    // Tables and store are laid out anew for each row, so that an error or flag left by the row
    // before cannot make this one pass.
    vxtest::reset_all();
    SetUp();
    e.fill();
    term.clear();
    // Eight places are more than the largest object's six values, so lack of room is never the
    // cause of a refusal here.
    std::vector<float> r(8, -1);
    std::vector<int32_t> i(8, -1);
    zgcuvtv(c.caller, c.kind, c.no, c.updated, 8, r, 1, 8, i, 1, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_TRUE(boxed());
    if (!c.line.empty()) expect_in_order({c.line, "A fatal error has occurred"});
    expect_in_order({"(ERROR RETURN FROM ROUTINE: ZGCUVTV)"});
    EXPECT_EQ(r, std::vector<float>(8, -1));
    EXPECT_EQ(i, std::vector<int32_t>(8, -1));
  }
}

TEST_F(coefficient_values, UpdatedValuesOfACoefficientWithoutThem) {
  std::vector<float> r(6, -1);
  // The short form works through ZGCUVTV, so the error return lines appear innermost first, with
  // SSCTU last.
  ssctu(kxinc5::st.mmnst, kxinc5::st.ssz, 1, 6, r, e);
  EXPECT_EQ(err(), "E-Invalid CSNO");
  expect_in_order({"Coefficient is \"R23\" - not updated", "(ERROR RETURN FROM ROUTINE: ZGCUVTV)",
                   "(ERROR RETURN FROM ROUTINE: SSCTU)"});
}

TEST_F(coefficient_values, InterpreterMemories) {
  using kxinc1::st;
  kxinc4::allrcm("p", 10, e);
  kxinc4::allicm("p", 6, e);
  psimmod2::allrcmps("p", 4, e);
  kxinc7::allucm("p", 4, e);
  simres0::allsmr(5, e);
  ASSERT_EQ(err(), "");
  // Each memory gets its own range of values, so a copied number tells both the memory and the
  // position it came from: 103 can only be position 3 of rcmemps.
  for (int32_t j = 1; j <= 10; ++j) kxinc4::st.rcmem(j) = static_cast<float>(j);
  for (int32_t j = 1; j <= 6; ++j) kxinc4::st.icmem(j) = 10 * j;
  for (int32_t j = 1; j <= 4; ++j) psimmod2::st.rcmemps(j) = 100.0f + j;
  for (int32_t j = 1; j <= 4; ++j) kxinc7::st.ucmem(j) = 200.0f + j;
  for (int32_t j = 1; j <= 5; ++j) simres0::st.simres(j) = 300.0f + j;
  st.cswkst(1) = 5;  // R23: rcmem 5..10
  st.cswkst(2) = 3;  // I22: icmem 3..6
  st.cswkst(6) = 3;  // POST: rcmemps 3..4
  // Differs on purpose from the position in ucwkst below: mixing up the two tables would give 201
  // and 202 instead of the expected 202 and 203.
  st.cswkst(5) = 1;
  st.ucwkst(5) = 2;  // UPD's updated values: ucmem 2..3
  st.vcwkst(1) = 2;  // v: simres 2..4
  std::vector<float> r(6, -1);
  std::vector<int32_t> i(4, -1);
  struct {
    const char* kind;
    int32_t no, updated;
    std::vector<float> reals;
  } cases[] = {
      {"cs", 1, 0, {5, 6, 7, 8, 9, 10}},
      {"cs", 6, 0, {103, 104}},
      {"cs", 5, 1, {202, 203}},
      {"vc", 1, 0, {302, 303, 304}},
  };
  for (const auto& c : cases) {
    // Refilled so that values left by the previous row cannot pass for this row's.
    std::fill(r.begin(), r.end(), -1);
    zgcuvtv("kx", c.kind, c.no, c.updated, 6, r, 1, 1, i, 1, e);
    ASSERT_EQ(err(), "") << c.kind << c.no;
    EXPECT_EQ(std::vector<float>(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(c.reals.size())), c.reals);
  }
  zgcuvtv("kx", "cs", 2, 0, 1, r, 1, 4, i, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(i, (std::vector<int32_t>{30, 40, 50, 60}));

  // A start that leaves the run beyond the memory, or none set up.
  for (int32_t start : {6, 0}) {
    e.fill();
    term.clear();
    // Six values from position 6 would end at 11, past the 10 of rcmem; position 0 stands for a
    // coefficient that has no place yet.
    st.cswkst(1) = start;
    zgcuvtv("kx", "cs", 1, 0, 6, r, 1, 1, i, 1, e);
    EXPECT_EQ(err(), "E-CSPOS out of range, RCMEM case");
    expect_in_order({"%% CSPOS=" + std::to_string(start) + ", DRCMEM=10, CSPOS out of range"});
  }
}

TEST_F(coefficient_values, ValuesIntoTheStore) {
  std::vector<float> in(10);
  for (int k = 0; k < 10; ++k) in[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
  std::vector<int32_t> ints{9, 8, 7, 6, 5};
  // Position 5 of 10 leaves exactly the six values needed, and in[k] is k + 1, so 5 to 10 arrive.
  zg1datcv("zg", "cs", 1, 10, in, 5, 1, ints, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(store.reals[1], (std::vector<float>{5, 6, 7, 8, 9, 10}));
  zg1datcv("zg", "cs", 2, 1, in, 1, 5, ints, 2, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(store.ints[2], (std::vector<int32_t>{8, 7, 6, 5}));
  // An empty set: nothing to copy.
  zg1datcv("zg", "cs", 4, 0, in, 1, 0, ints, 1, e);
  ASSERT_EQ(err(), "");
  // Round trip through the short forms.
  std::vector<float> back(6);
  // The store still holds 5 to 10 from the first copy, so reading back 1 to 6 proves that this
  // call replaced them.
  ssritc(kxinc5::st.mmnst, kxinc5::st.ssz, 1, 10, in, 1, ints, e);
  ssctri(kxinc5::st.mmnst, kxinc5::st.ssz, 1, 6, back, 1, ints, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(back, (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST_F(coefficient_values, ValuesIntoTheStoreRefused) {
  // 42 occurs nowhere in the store, so even a partial copy before a refusal would show.
  const std::vector<float> in(10, 42);
  const std::vector<int32_t> ints(4, 42);
  struct {
    const char *caller, *kind;
    // Sizes and starts are set one short in the first two rows: reals from 5 need 5 + 6 - 1 = 10
    // but 9 are declared, and integers from 2 need 5 but 4 are declared.
    int32_t no, dimr, startr, dimi, starti;
    std::string message;
    bool box;
  } cases[] = {
      {"zg", "cs", 1, 9, 5, 1, 1, "E-Not enough values in InRealArray", true},
      {"zg", "cs", 2, 10, 1, 4, 2, "E-Not enough values in InIntArray", true},
      {"kx", "cs", 1, 10, 1, 1, 1, "E-Unexpected CALLER: kx", true},
      {"zg", "zz", 1, 10, 1, 1, 1, "E-Unexpected CSVCTP: zz", true},
      {"zg", "vc", 1, 10, 1, 1, 1, "E-No variables in this program", true},
      {"zg", "cs", 9, 10, 1, 1, 1, "E-Unexpected CSNO", true},  // the store's own refusal
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    vxtest::reset_all();
    SetUp();
    e.fill();
    term.clear();
    const auto before = store.reals;
    const auto ibefore = store.ints;
    zg1datcv(c.caller, c.kind, c.no, c.dimr, in, c.startr, c.dimi, ints, c.starti, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(boxed(), c.box);
    expect_in_order({"(ERROR RETURN FROM ROUTINE: ZG1DATCV)"});
    EXPECT_EQ(store.reals, before);
    EXPECT_EQ(store.ints, ibefore);
  }
}

TEST_F(coefficient_values, NoStoreRegistered) {
  // Takes back the registration made by SetUp.
  vxstore::use(nullptr);
  std::vector<float> r(6);
  std::vector<int32_t> i(1);
  zgcuvtv("zg", "cs", 1, 0, 6, r, 1, 1, i, 1, e);
  EXPECT_EQ(err(), "E-No coefficient store");
  // The missing store is reported by SSCTP itself, and ZGCUVTV then adds its own return line while
  // passing the error up.
  expect_in_order({"(ERROR RETURN FROM ROUTINE: SSCTP)", "(ERROR RETURN FROM ROUTINE: ZGCUVTV)"});
  // The hooks do nothing.
  e.fill();
  ssdauc(e);
  ssalvc(kxinc5::st.mmnst, kxinc5::st.ssz, e);
  EXPECT_EQ(err(), "");
}

}  // namespace
