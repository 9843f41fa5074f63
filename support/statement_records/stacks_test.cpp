/*
 * Runs the stack allocators of two modules through one table, whose entries pair an allocator with
 * its size variable and the arrays it sizes together. One test walks the table and puts each group
 * through the same chain of calls, where a step starts from the size and contents that the step
 * before it left. Known values are written after the first allocation; helpers then check that
 * they survive and that added entries are zero or blank. Two smaller tests cover the growth of one
 * group from 100 to 303 entries and the restoring of start values.
 */
#include <functional>
#include <string>
#include <vector>

#include "run_frame/fault_points.h"
#include "run_frame/vxbas1.h"
#include "statement_records/zpkxim.h"
#include "statement_records/zpstack.h"
#include "vxtest.h"

namespace {

using stacks_alloc_fn = void (*)(std::string_view, int32_t, int32_t, vx::fstr);

// One group allocator with its size variable and its arrays (RPOPSK, two
// entries per unit of size, apart).
struct group {
  // Must match the name in the printed error line, which the test builds from it.
  std::string_view trace;
  stacks_alloc_fn alloc;
  // Points into the module state, so reading it after a call gives the size that the call left.
  int32_t* size;
  std::vector<vx::Arr1<int32_t>*> ints;
  // The second member is the width of one entry in characters.
  std::vector<std::pair<vx::TextArr*, std::size_t>> texts;
  // Set for ZPAOPK alone; the helpers skip it where it is null.
  vx::Arr1<int32_t>* doubled = nullptr;
};

// The table holds addresses, and the loop that walks it resets both modules for each group, so the
// resets have to restore the variables in place. An array left out here is not checked.
std::vector<group> all_groups() {
  auto& s = zpstack::st;
  auto& k = zpkxim::st;
  return {
      {"ZPAVEK", zpstack::zpavek, &s.mmvesk, {}, {{&s.vesk, 4}}},
      {"ZPAVTK", zpstack::zpavtk, &s.mmvtsk, {&s.velsk, &s.nsvesk}, {{&s.vtsk, 1}, {&s.ecsk, 1}, {&s.eisk, 4}}},
      {"ZPAOEK", zpstack::zpaoek, &s.mmoesk, {}, {{&s.oesk, 4}}},
      {"ZPAOPK", zpstack::zpaopk, &s.mmopsk, {&s.rcopsk, &s.oelsk}, {{&s.opsk, 6}, {&s.opbrsk, 1}}, &s.rpopsk},
      {"ZPAINK", zpstack::zpaink, &s.mminsk, {&s.innisk, &s.stnisk, &s.xxused}, {{&s.inisk, 12}, {&s.stisk, 12}}},
      {"ZPAMOK", zpstack::zpamok, &s.mmmosk, {}, {{&s.mosk, 1}}},
      {"ZPANCK", zpstack::zpanck, &s.mmncsk, {&s.ncsk}, {}},
      {"ZPAVNK", zpstack::zpavnk, &s.mmvnsk, {&s.vnsk}, {}},
      {"ZPALBK", zpstack::zpalbk, &s.mmlbsk, {&s.xlbsk, &s.xlbsklgno}, {}},
      {"ZPAXVK", zpstack::zpaxvk, &s.mxvesk, {}, {{&s.xvesk, 4}}},
      {"ZPAFSK", zpkxim::zpafsk, &k.mmfsk, {&k.fnnask}, {{&k.fnsk, 12}}},
      {"ZPAFSKZPRWOF",
       zpkxim::zpafskzprwof,
       &k.mmfskzprwof,
       {&k.fnnaskzprwof},
       {{&k.fnskzprwof, 12}, {&k.fnvtskzprwof, 1}}},
      {"ZPAFXK", zpkxim::zpafxk, &k.mmfxsk, {&k.fnrssk, &k.fnlnsk}, {{&k.fnvtsk, 1}}},
      {"ZPAKXK", zpkxim::zpakxk, &k.mmkxsk, {&k.kxrssk, &k.kxlnsk}, {{&k.kxvtsk, 1}}},
      {"ZPAGIC", zpkxim::zpagic, &k.mmkxic, {}, {{&k.kxic, 20}}},
      {"ZPAGRC", zpkxim::zpagrc, &k.mmkxrc, {}, {{&k.kxrc, 20}}},
      {"ZPAGIN", zpkxim::zpagin, &k.mmkxin, {&k.kxint}, {}},
      {"ZPAGOP", zpkxim::zpagop, &k.mmkxop, {}, {{&k.kxop, 2}}},
  };
}

// A text entry that fills the whole width: entry j of array a.
std::string text_entry(std::size_t len, int64_t j, std::size_t a) {
  // The filler tells arrays apart and the two ends tell entries apart: width 4, j = 3, a = 0 gives
  // "Daa3". At width 1 both ends are the same character and the digit, written last, wins: "3".
  std::string t(len, static_cast<char>('a' + a));
  t[0] = static_cast<char>('A' + j % 26);
  t[len - 1] = static_cast<char>('0' + j % 10);
  return t;
}

// A failed ASSERT in a helper ends only that helper, so the calling test goes on with its next
// step.
class stacks : public vxtest::fresh {
 protected:
  // Every array of G has SIZE entries (RPOPSK twice) and the text lengths.
  static void expect_sized(const group& g, int32_t size) {
    EXPECT_EQ(*g.size, size);
    for (auto* a : g.ints) EXPECT_EQ(a->size(), size);
    for (auto [t, len] : g.texts) {
      EXPECT_EQ(t->size(), size);
      // The width is not asked for at size 0, where the group has not been allocated yet.
      if (size > 0) {
        EXPECT_EQ(t->elem_len(), len);
      }
    }
    if (g.doubled) {
      EXPECT_EQ(g.doubled->size(), 2 * size);
    }
  }
  static void fill(const group& g, int32_t n) {
    // Entry 3 of the second array is 103, so values that land in the wrong array show up.
    for (std::size_t a = 0; a < g.ints.size(); ++a)
      for (int64_t j = 1; j <= n; ++j) (*g.ints[a])(j) = static_cast<int32_t>(100 * a + j);
    for (std::size_t a = 0; a < g.texts.size(); ++a)
      for (int64_t j = 1; j <= n; ++j) (*g.texts[a].first)(j).set(text_entry(g.texts[a].second, j, a));
    // For n = 5 this writes -1 to -10, covering both halves.
    if (g.doubled)
      for (int64_t j = 1; j <= 2 * n; ++j) (*g.doubled)(j) = static_cast<int32_t>(-j);
  }
  // The first N entries are those of fill; the ones after them are new.
  static void expect_kept(const group& g, int32_t n) {
    // Runs to the actual size rather than to n: after growth from 5 to 8, entries 6 to 8 must read
    // 0.
    for (std::size_t a = 0; a < g.ints.size(); ++a)
      for (int64_t j = 1; j <= g.ints[a]->size(); ++j)
        ASSERT_EQ((*g.ints[a])(j), j <= n ? static_cast<int32_t>(100 * a + j) : 0) << j;
    for (std::size_t a = 0; a < g.texts.size(); ++a)
      for (int64_t j = 1; j <= g.texts[a].first->size(); ++j)
        ASSERT_EQ((*g.texts[a].first)(j).str(),
                  j <= n ? text_entry(g.texts[a].second, j, a) : std::string(g.texts[a].second, ' '))
            << j;
    // With n = 3 and size 9, entries 1 to 6 hold -1 to -6 and entries 7 to 18 are 0.
    if (g.doubled) {
      for (int64_t j = 1; j <= g.doubled->size(); ++j)
        ASSERT_EQ((*g.doubled)(j), j <= 2 * n ? static_cast<int32_t>(-j) : 0) << j;
    }
  }
};

// The protocol of every allocator: "p" once, "d" keeping what fits, the
// wanted size refused and the smaller one granted, both refused, and the
// wrong requests, each traced under the allocator's name.
TEST_F(stacks, EveryAllocatorKeepsItsGroupWhole) {
  for (const group& g : all_groups()) {
    SCOPED_TRACE(std::string(g.trace));
    zpstack::reset();
    zpkxim::reset();
    // The "x" call below raises this flag, so the next group would otherwise start with it at 1.
    vxbas1::st.vxinternalerroroccurred = 0;
    term.clear();
    const std::string trace = "(ERROR RETURN FROM ROUTINE: " + std::string(g.trace) + ")";

    g.alloc("x", 5, 5, e);
    EXPECT_EQ(err(), "E-Unexpected ACTION");
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_NE(out().find(trace), std::string::npos) << out();
    expect_sized(g, 0);
    e.fill();

    g.alloc("d", 5, 5, e);
    EXPECT_EQ(err(), "E-Deallocation error");
    expect_sized(g, 0);
    e.fill();

    g.alloc("p", 5, 5, e);
    ASSERT_EQ(err(), "");
    expect_sized(g, 5);
    fill(g, 5);

    // The failures above printed the same trace; clearing lets the search below see this call
    // alone.
    term.clear();
    g.alloc("p", 7, 7, e);
    EXPECT_EQ(err(), "E-Insufficient memory");
    EXPECT_NE(out().find(trace), std::string::npos) << out();
    expect_sized(g, 5);
    expect_kept(g, 5);
    e.fill();

    g.alloc("d", 8, 8, e);
    ASSERT_EQ(err(), "");
    expect_sized(g, 8);
    expect_kept(g, 5);
    // The trailing blank must not change the letter. Shrinking to 3 discards entries 4 and 5.
    g.alloc("d ", 3, 3, e);
    ASSERT_EQ(err(), "");
    expect_sized(g, 3);
    expect_kept(g, 3);

    // No allocation of 50 entries (100 for RPOPSK), one of 9 (18).
    vxfault::limit(20);
    g.alloc("d", 50, 9, e);
    ASSERT_EQ(err(), "");
    expect_sized(g, 9);
    // Entries 4 and 5 held values before the shrink; here they must read as new.
    expect_kept(g, 3);

    // Neither size: the group stays as it was.
    vxfault::limit(1);
    g.alloc("d", 50, 30, e);
    EXPECT_EQ(err(), "E-Insufficient memory");
    // Lifted before the next group makes its own allocations.
    vxfault::disarm();
    expect_sized(g, 9);
    expect_kept(g, 3);
  }
}

// The walker's function step grows its three stacks from 100 to 3 * 100 + 3
// entries when the 101st call is pushed.
TEST_F(stacks, FunctionStepStacksGrowKeepingTheCalls) {
  using zpkxim::st;
  zpkxim::zpafskzprwof("p", 100, 100, e);
  for (int32_t j = 1; j <= 100; ++j) {
    st.fnskzprwof(j).set("F" + std::to_string(j));
    st.fnnaskzprwof(j) = j;
    st.fnvtskzprwof(j).set(j % 2 ? "r" : "i");
  }
  // The number of entries in use is separate from the capacity, and growing must leave it at 100.
  st.tpfskzprwof = 100;
  zpkxim::zpafskzprwof("d", 303, 303, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(st.mmfskzprwof, 303);
  EXPECT_EQ(st.tpfskzprwof, 100);
  ASSERT_EQ(st.fnvtskzprwof.size(), 303);
  for (int32_t j = 1; j <= 100; ++j) {
    EXPECT_EQ(vxtest::trimmed(st.fnskzprwof(j)), "F" + std::to_string(j));
    EXPECT_EQ(st.fnnaskzprwof(j), j);
    EXPECT_EQ(st.fnvtskzprwof(j).str(), j % 2 ? "r" : "i");
  }
}

TEST_F(stacks, StartValues) {
  EXPECT_EQ(zpstack::st.divisionecskchar.str(), "s");
  zpstack::st.divisionecskchar = "x";
  zpstack::st.tpvesk = 4;
  // One start value is not blank, so a reset that merely cleared the state would fail the check
  // below.
  zpstack::reset();
  EXPECT_EQ(zpstack::st.divisionecskchar.str(), "s");
  EXPECT_EQ(zpstack::st.tpvesk, 0);
}

}  // namespace
