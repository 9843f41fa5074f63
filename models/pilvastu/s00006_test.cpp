// The formula frame and the body of s00006, BAS(σ22(c), 1, σ24(1), r) =
// Σ_{i ∈ set 4} coefficient 16 (c, σ2(i), r), on a real statement file of
// two counted-record groups.
#include <gtest/gtest.h>

#include <cfenv>
#include <functional>
#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/zgincf.h"
#include "models/common/formula_kit.h"
#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"
#include "pilvastu_fixture.h"
#include "recdump.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "statement_records/aritherror.h"

namespace {

using recdump::rec;

class s00006 : public pilvastu_test::tables {
 protected:
  vx::run_values rv;
  vx::model_context cx{rv, pilvastu_c1::st.store, vx::library_executors(pilvastu_c1::st.store)};
  std::string path;

  void SetUp() override {
    tables::SetUp();
    // The formula's record group, then the next statement's.
    rv.axsun = recdump::unit_on(
        recdump::frame({rec().t("    ").i(1).i(109), rec().t("    ").i(1).i(777), rec().t("NEXT")}), path);
    sizes(2, 2, 3);
    kxinc6::allssm("d", 10, e);
    ASSERT_EQ(err(), "");
    const int32_t maps[] = {5, 1, 3, 3, 1, 4};
    for (int32_t x = 1; x <= 6; ++x) kxinc6::st.ssmp(x) = maps[x - 1];
    kxinc5::st.ssmpst(2) = 1;   // set 4 in set 6: 5, 1, 3
    kxinc5::st.ssmpst(22) = 4;  // set 2 in set 19: 3, 1
    kxinc5::st.ssmpst(24) = 6;  // set 20 in set 15: 4
    vxbas1::st.arithmeticproblemfatal = 1;
    kxinc5::st.doig(109).set("y");
  }
  void TearDown() override {
    std::feclearexcept(FE_ALL_EXCEPT);
    tables::TearDown();
  }

  // Sets 1 (r), 2 (c) and 4 (i) of the given sizes; the others that the
  // formula reaches as small as the maps allow.
  static void sizes(int32_t n1, int32_t n2, int32_t n4) {
    kxinc5::st.ssz(1) = n1;
    kxinc5::st.ssz(2) = n2;
    kxinc5::st.ssz(4) = n4;
    kxinc5::st.ssz(6) = 5;
    kxinc5::st.ssz(15) = 4;
    kxinc5::st.ssz(16) = 2;
    kxinc5::st.ssz(19) = 3;
    kxinc5::st.ssz(20) = 1;
  }
  // Coefficients 16 and 24 allocated with the current sizes, BAS filled
  // with -7 and coefficient 16 with 100c + 10j + r.
  void allocate() {
    zgincf::st.value = -7.0f;
    ssal1c(16);
    ssal1c(24);
    ASSERT_EQ(err(), "");
    for (int32_t r = 1; r <= kxinc5::st.ssz(1); ++r)
      for (int32_t j = 1; j <= 5; ++j)
        for (int32_t c = 1; c <= kxinc5::st.ssz(2); ++c) c16(c, j, r) = static_cast<float>(100 * c + 10 * j + r);
  }
  // Elements by the layout of the arrays: the first index fastest, the
  // extents the sizes of the sets.
  static float& c16(int32_t c, int32_t j, int32_t r) {
    const int64_t n2 = kxinc5::st.ssz(2);
    return pilvastu_c1::st.store.real_data(16)[(c - 1) + n2 * ((j - 1) + 5 * (r - 1))];
  }
  static float& bas(int32_t g, int32_t s, int32_t u, int32_t r) {
    return pilvastu_c1::st.store.real_data(24)[(g - 1) + 3 * ((s - 1) + 2 * ((u - 1) + 4 * (r - 1)))];
  }
  // BAS as a list, for comparisons.
  static std::vector<float> all_bas() {
    const float* p = pilvastu_c1::st.store.real_data(24);
    return {p, p + 3 * 2 * 4 * kxinc5::st.ssz(1)};
  }
  // The lead integer of the next record group on the statement file.
  int32_t next_group() {
    std::string r;
    EXPECT_EQ(vxfiles::read_record(rv.axsun, r), 0);
    return r.size() >= 12 ? recdump::i32(r, 8) : -1;
  }
  // Block 2's row of the formula.
  void through_block() {
    static constexpr vx::block_row row[] = {vx::rows::formula(109, pilvastu::s00006, "BAS")};
    vx::run_block(cx, row, "M00002", e);
  }
};

// The sum: BAS at the mapped places, every other element kept.
TEST_F(s00006, SumsThroughTheMaps) {
  allocate();
  pilvastu::s00006(cx, 'y', e);
  ASSERT_EQ(err(), "");
  std::vector<float> want(3 * 2 * 4 * 2, -7.0f);
  const int32_t s2[] = {5, 1, 3}, s22[] = {3, 1};
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t c = 1; c <= 2; ++c) {
      float t = 0.0f;
      for (int32_t i = 1; i <= 3; ++i) t += c16(c, s2[i - 1], r);
      want[static_cast<std::size_t>((s22[c - 1] - 1) + 3 * (0 + 2 * (3 + 4 * (r - 1))))] = t;
    }
  EXPECT_EQ(all_bas(), want);
  EXPECT_EQ(next_group(), 777);
}

// The data cases of the body, called directly.
TEST_F(s00006, Data) {
  struct row {
    std::string name;
    std::function<void()> before;  // after allocation
    std::string errmes;
    bool internal = false;
    std::string line{};
  };
  const std::vector<row> rows = {
      {"single precision in ascending order",
       [] {
         for (int32_t r = 1; r <= 2; ++r)
           for (int32_t c = 1; c <= 2; ++c) {
             c16(c, 5, r) = 1e8f;
             c16(c, 1, r) = 4.0f;
             c16(c, 3, r) = 4.0f;
           }
       },
       ""},
      {"set 4 empty", [] { kxinc5::st.ssz(4) = 0; }, ""},
      {"set 20 empty", [] { kxinc5::st.ssz(20) = 0; }, "E-Empty set in formula", false,
       "Set 'HH' is empty, but the formula for coefficient \"BAS\" at line 168\n  in the ZEP file needs its first "
       "element."},
      {"set 1 empty, maps unused", [] { kxinc6::st.ssmp(1) = 0; }, ""},
      {"set 2 changed since allocation", [] { kxinc5::st.ssz(2) = 3; }, "E-Set size changed since allocation", true},
      {"set 16 changed since allocation", [] { kxinc5::st.ssz(16) = 3; }, "E-Set size changed since allocation", true},
      {"map entry beyond its set", [] { kxinc6::st.ssmp(2) = 6; }, "E-Subset map out of range", true},
      {"map beyond the map array", [] { kxinc5::st.ssmpst(22) = 10; }, "E-Subset map out of range", true},
      {"unallocated coefficient", [] { pilvastu_c1::st.store.ssdaac(vx::ftext(70)); }, "E-Coefficient not allocated",
       true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    clean();
    pilvastu_c1::reset();
    sizes(r.name.starts_with("set 1 empty") ? 0 : 2, 2, 3);
    allocate();
    r.before();
    const bool allocated = pilvastu_c1::st.store.allocated(24);
    const std::vector<float> before = allocated ? all_bas() : std::vector<float>{};
    clean();
    vxbas1::st.vxinternalerroroccurred = 0;
    vxfiles::rewind(rv.axsun);
    pilvastu::s00006(cx, 'y', e);
    EXPECT_EQ(err(), r.errmes);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred != 0, r.internal);
    if (!r.line.empty()) {
      EXPECT_TRUE(printed(r.line)) << out();
    }
    if (!r.errmes.empty()) {
      EXPECT_EQ(trace(), std::vector<std::string>{"S00006"});
      if (allocated) {
        EXPECT_EQ(all_bas(), before);
      }
      EXPECT_EQ(next_group(), 109);  // no skip after an error
      continue;
    }
    EXPECT_EQ(next_group(), 777);
    if (r.name.starts_with("set 1 empty")) {
      EXPECT_TRUE(all_bas().empty());
      continue;
    }
    // Double or reordered sums would give 100000008.
    const float want = r.name == "set 4 empty" ? 0.0f : 1e8f;
    for (int32_t rr = 1; rr <= 2; ++rr) {
      EXPECT_EQ(bas(3, 1, 4, rr), want);
      EXPECT_EQ(bas(1, 1, 4, rr), want);
      EXPECT_EQ(bas(2, 1, 4, rr), -7.0f);
    }
  }
}

// The frame, through the block and called directly: echo, do-flag,
// floating-point checks before and after, the skip of the record group.
TEST_F(s00006, Frame) {
  struct row {
    std::string name;
    bool block;   // through the block's row, else called directly
    char doflag;  // element 109 of DOIG, or the argument
    int32_t echo1;
    int32_t fatal;       // arithmetic problems fatal
    bool pending;        // an overflow flag raised before
    bool overflow;       // the sum overflows in its last element
    std::string errmes;  // its beginning
    bool computed;
    int32_t next;  // the group standing next afterwards
    std::vector<std::string> printed, absent, trace;
  };
  const std::string before = "before calculating formula for coefficient \"BAS\"";
  const std::string echo = " Formula for 'BAS'";
  const std::vector<row> rows = {
      {"block, do-flag n", true, 'n', 1, 1, true, false, "", false, 777, {}, {echo, "arithmetic problem"}, {}},
      {"block, do-flag y, echo", true, 'y', 1, 1, false, false, "", true, 777, {echo}, {}, {}},
      {"block, do-flag y, no echo", true, 'y', 0, 1, false, false, "", true, 777, {}, {echo}, {}},
      {"routine given n",
       false,
       'n',
       1,
       0,
       true,
       false,
       "W-Arithmetic problem - ",
       false,
       777,
       {"WARNING. Have encountered the following arithmetic problem(s)", before, "at line 168 in the ZEP file"},
       {echo},
       {}},
      {"pending flag",
       false,
       'y',
       1,
       1,
       true,
       false,
       "E-Arithmetic problem - ",
       false,
       109,
       {"Have encountered the following arithmetic problem(s)", before, "at line 168 in the ZEP file"},
       {},
       {"VXAPW3", "VXAPRW2", "VXAPRW", "S00006"}},
      {"pending flag, block",
       true,
       'y',
       1,
       1,
       true,
       false,
       "E-Arithmetic problem - ",
       false,
       109,
       {echo, before},
       {},
       {"VXAPW3", "VXAPRW2", "VXAPRW", "S00006", "M00002"}},
      // The report reads the statement's token records, which this
      // fixture's group (the statement number alone) does not hold: it
      // stops there, after naming the formula.
      {"overflow in the sum",
       false,
       'y',
       0,
       1,
       false,
       true,
       "E-Read error",
       true,
       777,
       {"Arithmetic error report", "arithmetic overflow", "This occurred doing formula for coefficient \"BAS\""},
       {before},
       {"RD1C1B", "ZGIER", "VXAPW3", "VXAPRW2", "S00006"}},
      {"overflow as a warning",
       false,
       'y',
       0,
       0,
       false,
       true,
       "W-Arithmetic problem - ",
       true,
       777,
       {"WARNING. Have encountered the following arithmetic problem(s)"},
       {},
       {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    clean();
    pilvastu_c1::reset();
    aritherror::reset();
    sizes(2, 2, 3);
    allocate();
    if (r.overflow)
      for (int32_t j = 1; j <= 5; ++j) c16(2, j, 2) = 3e38f;
    const std::vector<float> start = all_bas();
    kxinc5::st.doig(109).set(std::string(1, r.doflag));
    kxinc1::st.echo1 = r.echo1;
    vxbas1::st.arithmeticproblemfatal = r.fatal;
    vxfiles::rewind(rv.axsun);
    clean();
    std::feclearexcept(FE_ALL_EXCEPT);
    if (r.pending) std::feraiseexcept(FE_OVERFLOW);
    if (r.block)
      through_block();
    else
      pilvastu::s00006(cx, r.doflag, e);
    std::feclearexcept(FE_ALL_EXCEPT);

    EXPECT_EQ(err().substr(0, r.errmes.size()), r.errmes);
    if (r.errmes.empty()) {
      EXPECT_EQ(err(), "");
    }
    for (const std::string& p : r.printed) EXPECT_TRUE(printed(p)) << p << "\n" << out();
    for (const std::string& p : r.absent) EXPECT_FALSE(printed(p)) << p << "\n" << out();
    EXPECT_EQ(trace(), r.trace);
    EXPECT_EQ(next_group(), r.next);
    EXPECT_EQ(all_bas() != start, r.computed);
    // Called or not: the context of the error report.
    const bool called = !(r.block && r.doflag == 'n');
    EXPECT_EQ(aritherror::st.currentigno, called ? 109 : 0);
    if (called) {
      EXPECT_EQ(aritherror::st.currentaction.view(), vx::ftext(120, "formula for coefficient \"BAS\"").view());
      EXPECT_EQ(aritherror::st.currentaction2.view(), vx::ftext(120, "at line 168 in the ZEP file").view());
      EXPECT_EQ(aritherror::st.currentigtp.view(), "fm");
    }
    if (r.overflow) {
      // The elements stored before the overflow keep their values.
      EXPECT_EQ(bas(3, 1, 4, 1), c16(1, 5, 1) + c16(1, 1, 1) + c16(1, 3, 1));
      EXPECT_EQ(bas(1, 1, 4, 1), c16(2, 5, 1) + c16(2, 1, 1) + c16(2, 3, 1));
    }
  }
}

}  // namespace
