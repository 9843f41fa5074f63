/*
 * Checks the work arrays, the name hash, the duplicate search and the block copies, by their
 * results and by the module state they leave. The fixture clears that state around each test,
 * since the arrays, the hash table and the debug switches would otherwise carry over. Within a
 * test e keeps its message until e.fill() blanks it, so a call expected to succeed after a failure
 * needs that first.
 */
#include "run_frame/work_arrays.h"

#include <vector>

#include "recdump.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace {

struct WorkArrays : vxtest::fresh {
  void SetUp() override {
    vxtest::fresh::SetUp();
    reset();
  }
  void TearDown() override {
    reset();
    vxtest::fresh::TearDown();
  }
  static void reset() {
    vxiwk::reset();
    vxrwk::reset();
    vxcwk::reset();
    vxdup1::reset();
    zgdebg::reset();
  }
};

// Fills a text array in the order given; entries count from 1, as vxcda's positions do.
vx::TextArr list(std::initializer_list<std::string_view> v, std::size_t len = 12) {
  vx::TextArr a(static_cast<int64_t>(v.size()), len);
  int64_t k = 1;
  for (auto s : v) a(k++).set(s);
  return a;
}

// The hash written out plainly, for names long enough to fold.
int32_t elf(std::string_view s, uint32_t t) {
  // Uses a 64-bit value cut to 32 bits at each step, so it checks vxelfhsh by a separate route. It
  // does not trim blanks, so its names must not end in any.
  uint64_t h = 0;
  for (auto it = s.rbegin(); it != s.rend(); ++it) {
    h = ((h * 16) + static_cast<unsigned char>(*it)) & 0xFFFFFFFFu;
    const uint64_t top = h & 0xF0000000u;
    if (top) h = (h ^ (top >> 24)) & ~top;
  }
  return static_cast<int32_t>(h % t) + 1;
}

TEST_F(WorkArrays, AllocateAndFreeRules) {
  // Size 0 still counts as allocated, which is why the next vxaiw is refused.
  vxiwk::vxaiw(0, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(vxiwk::st.iwork.allocated());
  EXPECT_EQ(vxiwk::st.iwork.size(), 0);
  // Allocated again without a free between: reported, and the array has
  // the new size.
  vxiwk::vxaiw(5, e);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_EQ(vxiwk::st.diwork, 5);
  EXPECT_EQ(vxiwk::st.iwork.size(), 5);
  e.fill();
  vxiwk::vxdiw(e);
  ASSERT_EQ(err(), "");
  vxiwk::vxdiw(e);
  EXPECT_EQ(err(), "E-Trying to deallocate something not allocated");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_NE(out().find("VXDIW"), std::string::npos) << out();

  e.fill();
  vxrwk::vxarw(-3, e);
  vxcwk::vxacw(2, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vxrwk::st.rwork.size(), 0);
  EXPECT_EQ(vxcwk::st.cwork.elem_len(), 1024u);
  vxrwk::vxdrw(e);
  vxcwk::vxdcw(e);
  ASSERT_EQ(err(), "");
  vxcwk::vxdcw(e);
  EXPECT_EQ(err(), "E-Trying to deallocate something not allocated");
}

TEST_F(WorkArrays, HashOfNames) {
  int32_t h = 0;
  // 'A' is 65, and 65 % 10 + 1 is 6; trailing blanks do not change that.
  vxdup1::vxelfhsh("A", 10, h, e);
  EXPECT_EQ(h, 6);
  vxdup1::vxelfhsh("A      ", 10, h, e);
  EXPECT_EQ(h, 6);
  vxdup1::vxelfhsh("AB", 1000, h, e);
  EXPECT_EQ(h, (66 * 16 + 65) % 1000 + 1);
  // A blank name is hashed as one blank, code 32, giving slot 5.
  vxdup1::vxelfhsh("    ", 7, h, e);
  EXPECT_EQ(h, 32 % 7 + 1);
  // These names have 12 to 19 characters, enough to reach the top four bits and run the folding
  // step.
  for (std::string_view name : {"INTERMEDIATE_INPUTS", "zzzzzzzzzzzz", "a~b~c~d~e~f~g~h"}) {
    vxdup1::vxelfhsh(name, 9973, h, e);
    EXPECT_EQ(h, elf(name, 9973)) << name;
  }
}

TEST_F(WorkArrays, DuplicateNames) {
  int32_t found = -1, first = -1, dup = -1;
  const vx::TextArr coms = list({"COM", "REG", "com"});
  vxcda("first", 3, coms, 1, found, first, dup, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(dup, 3);
  EXPECT_FALSE(vxdup1::st.hashtable.allocated());
  // Without upper, "COM" and "com" are different names.
  vxcda("first", 3, coms, 0, found, first, dup, e);
  EXPECT_EQ(found, 0);
  // One name makes a table and frees it again; no names make none.
  for (int32_t n : {0, 1}) {
    vxcda("first", n, coms, 1, found, first, dup, e);
    EXPECT_EQ(found, 0);
    EXPECT_FALSE(vxdup1::st.hashtable.allocated());
  }
  ASSERT_EQ(err(), "");

  // Every later name equal to an earlier one, one a call.
  const vx::TextArr abab = list({"A", "B", "A", "B", "A"});
  vxcda("allfirst", 5, abab, 1, found, first, dup, e);
  EXPECT_EQ(std::pair(first, dup), std::pair(1, 3));
  vxcda("allcontinue", 5, abab, 1, found, first, dup, e);
  EXPECT_EQ(std::pair(first, dup), std::pair(2, 4));
  // Entry 5 is still to be looked at, so the table must survive; the next call ends on the last
  // entry and frees it.
  EXPECT_TRUE(vxdup1::st.hashtable.allocated());
  vxcda("allcontinue", 5, abab, 1, found, first, dup, e);
  EXPECT_EQ(std::pair(first, dup), std::pair(1, 5));
  EXPECT_FALSE(vxdup1::st.hashtable.allocated());
  // The table is gone: nothing more is found.
  vxcda("allcontinue", 5, abab, 1, found, first, dup, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(found, 0);
  // A "first" after an "allfirst" that kept its table.
  vxcda("allfirst", 5, abab, 1, found, first, dup, e);
  vxcda("first", 3, coms, 1, found, first, dup, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(dup, 3);

  zgdebg::st.debg(185) = 1;
  vxcda("first", 3, coms, 1, found, first, dup, e);
  EXPECT_NE(out().find(" [VXCDA. SKIPS="), std::string::npos) << out();

  // The last action on record is "first", which cannot be continued.
  vxcda("allcontinue", 3, coms, 1, found, first, dup, e);
  EXPECT_EQ(err(), "E-PreviousAction problem");
  e.fill();
  vxcda("last", 3, coms, 1, found, first, dup, e);
  EXPECT_EQ(err(), "E-Unexpected Action: last");

  // A list of many names with one repeat far from its first.
  vx::TextArr many(2000, 12);
  // 100003 is prime and k stays below it, so these 2000 names all differ, and the copy of 17
  // placed at 1999 is the only repeat.
  for (int k = 1; k <= 2000; ++k) many(k).set("N" + std::to_string(k * 7919 % 100003));
  many(1999).set(many(17));
  e.fill();
  vxcda("first", 2000, many, 0, found, first, dup, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(std::pair(first, dup), std::pair(17, 1999));
}

TEST_F(WorkArrays, HashTableAndNameStore) {
  vxdup1::allhst("x", 3, e);
  EXPECT_EQ(err(), "E-Unexpected ACTION");
  e.fill();
  vxdup1::allhst("d", 3, e);
  EXPECT_EQ(err(), "E-Trying to deallocate something not allocated");
  e.fill();
  // Size 0 still gives one slot, marked free with -1.
  vxdup1::allhst("p", 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vxdup1::st.lenhashtable, 1);
  EXPECT_EQ(vxdup1::st.hashtable(1), -1);
  vxdup1::allhst("d", 4, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vxdup1::st.hashtable.size(), 4);

  vxdup1::alldup1("p", 2, e);
  vxdup1::st.dupteststrings(1).set("KEEP");
  vxdup1::st.dupteststrings(2).set("DROP");
  // Shrinking to one entry keeps "KEEP" and loses "DROP".
  vxdup1::alldup1("d", 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vx::rtrim(vxdup1::st.dupteststrings(1).view()), "KEEP");
  EXPECT_EQ(vxdup1::st.dimdupteststrings, 1);
  vxdup1::vxedp1(e);
  EXPECT_FALSE(vxdup1::st.hashtable.allocated());
  EXPECT_FALSE(vxdup1::st.dupteststrings.allocated());

  // A full table of other names.
  vx::Arr1<int32_t> table(2, 1);
  const vx::TextArr names = list({"X"});
  int32_t pos = 0, found = 0, probes = 0;
  vxdup1::vxhashpr("Y", names, 1, 12, 0, table, 2, pos, found, probes, e);
  EXPECT_EQ(err(), "E-Hash table full");
  e.fill();
  // Position 9 lies beyond both the table length and the one-name list.
  table(1) = table(2) = 9;
  vxdup1::vxhashpr("Y", names, 1, 12, 0, table, 2, pos, found, probes, e);
  EXPECT_EQ(err(), "E-Q out of range");
}

TEST_F(WorkArrays, BlockCopies) {
  using a7 = vx::FixArr1<int32_t, 7>;
  // Dimensions not given become 1, which suits starts, amounts and extents alike.
  auto seven = [](std::initializer_list<int32_t> v) {
    a7 d;
    d.fill(1);
    int64_t k = 1;
    for (int32_t x : v) d(k++) = x;
    return d;
  };
  const std::vector<int32_t> a{1, 2, 3, 4, 5, 6};
  std::vector<int32_t> b(6, 0);
  // Takes the third element of each of two columns, elements 3 and 6; the rest of b stays 0.
  vxeqai(seven({3, 2}), a, b, seven({3}), seven({1, 2}), e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(b, (std::vector<int32_t>{0, 0, 3, 0, 0, 6}));
  // Start 3 with amount 2 ends at 4, beyond the extent of 3.
  vxeqai(seven({3, 2}), a, b, seven({3}), seven({2, 2}), e);
  EXPECT_EQ(err(), recdump::expanded("E 1 310"));
  e.fill();
  vxeqi7(seven({3, 2}), a, b, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(b, a);
  std::vector<int32_t> none;
  // A zero extent passes the checks and returns before either empty vector is indexed.
  vxeqi7(seven({3, 0}), none, none, e);
  ASSERT_EQ(err(), "");
}

}  // namespace
