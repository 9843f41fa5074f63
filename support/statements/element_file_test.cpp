/*
 * Tests the passage of fixed element names through the temporary element file and the refusals on
 * the way. The fixture's helpers depend on their order: sets fills the set tables and table opens
 * an Auxiliary Table file, both before create, which leaves the unit in el2un for record and load.
 * Between create and load a test may append records and raise TPSTEL itself, as the check of the
 * extra statements would. The last test goes through the error exit instead of load.
 */
#include "statements/element_file.h"

#include <filesystem>
#include <string>
#include <vector>

#include "model_tables/aux_test_files.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "run_frame/direct_records.h"
#include "run_frame/vxbas1.h"
#include "tools/axgen/axgen.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// Sets with their status letters and size bounds, and an Auxiliary Table
// file holding ELAD and STEL for them.
class element_file : public vxtest::in_temp_dir {
 protected:
  // Letter S of STELST belongs to size S, so the string needs at least as many letters as there
  // are sizes.
  void sets(const std::string& stelst, const std::vector<int32_t>& szub) {
    const auto n = static_cast<int32_t>(szub.size());
    kxinc5::allst("p", n, e);
    kxinc5::st.numst = n;
    for (int32_t s = 1; s <= n; ++s) {
      kxinc5::st.stelst(s).set(stelst.substr(static_cast<std::size_t>(s - 1), 1));
      kxinc5::st.szub(s) = szub[static_cast<std::size_t>(s - 1)];
    }
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_EQ(err(), "");
  }
  void table(const std::vector<int32_t>& elad, const std::vector<std::string>& stel) {
    axgen::seqfile f;
    axgen::put_header(f, axgen::ints("ELAD", elad));
    axgen::put_header(f, axgen::strings("STEL", 12, stel));
    axtun = auxtest::open_bytes("model.axt", f.bytes, true, e);
  }
  void create() {
    using kxinc5::st;
    zgrfe(axtun, st.mmnst, st.numst, st.stelst, st.elad, st.szub, el2un, e);
  }
  void load() {
    using kxinc5::st;
    zgtem(st.mmnst, st.numst, st.stelst, st.elad, st.szub, el2un, e);
  }
  std::string record(int32_t n) {
    vx::ftext r(12);
    zpgtrc(el2un, n, r, e);
    return trimmed(r);
  }
  static bool exists(const std::string& name) { return std::filesystem::exists(name); }
  int32_t axtun = 0, el2un = 0;
};

TEST_F(element_file, FixedNamesPassThroughTheFile) {
  vxbas1::st.cmdfil = dir + "/model.CMF";
  zgtpei::st.elfile() = 1;
  // Only the two f sets count: 3 + 2 gives the five names, and the third set starts at 4 because
  // the k set takes no room.
  sets("fkf", {3, 4, 2});
  table({1, 0, 4}, {"a1", "a2", "a3", "c1", "c2"});
  create();
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(exists(dir + "/model.el2"));
  EXPECT_EQ(zgtpei::st.tpstel(), 5);
  EXPECT_EQ(kxinc5::st.elad(1), 1);
  EXPECT_EQ(kxinc5::st.elad(3), 4);
  std::vector<std::string> recs;
  for (int32_t n = 1; n <= 5; ++n) recs.push_back(record(n));
  EXPECT_EQ(recs, (std::vector<std::string>{"a1", "a2", "a3", "c1", "c2"}));
  // The check of the extra statements appends the names of an extra set.
  for (int32_t n = 6; n <= 9; ++n) zpptrc(el2un, n, vx::padded("x" + std::to_string(n), 12), e);
  // Without this load would stop at record 5 and the four appended names would be lost.
  zgtpei::st.tpstel() = 9;
  load();
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc3::st.mmel, 9);
  std::vector<std::string> stel;
  for (int32_t n = 1; n <= 9; ++n) stel.push_back(trimmed(kxinc3::st.stel(n)));
  EXPECT_EQ(stel, (std::vector<std::string>{"a1", "a2", "a3", "c1", "c2", "x6", "x7", "x8", "x9"}));
  EXPECT_FALSE(exists(dir + "/model.el2"));
  EXPECT_EQ(zgtemf::st.unit, 0);
}

TEST_F(element_file, NoFixedSetAndNoCommandFile) {
  zgtpei::st.elfile() = 1;
  sets("kk", {2, 3});
  table({0, 0}, {});
  create();
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(exists(dir + "/vxxx1.el2"));
  EXPECT_EQ(zgtpei::st.tpstel(), 0);
  // No fixed set means no record is written, so the file exists but is empty.
  EXPECT_EQ(std::filesystem::file_size(dir + "/vxxx1.el2"), 0u);
  load();
  ASSERT_EQ(err(), "");
  // STEL gets one blank entry, since zgtem allocates at least one name.
  EXPECT_EQ(kxinc3::st.mmel, 1);
  EXPECT_EQ(trimmed(kxinc3::st.stel(1)), "");
  EXPECT_FALSE(exists(dir + "/vxxx1.el2"));
}

TEST_F(element_file, SwitchOffLoadsTheFixedSetsOnly) {
  sets("fkf", {1, 1, 2});
  table({1, 0, 2}, {"a", "c1", "c2"});
  create();
  ASSERT_EQ(err(), "");
  zpptrc(el2un, 4, vx::padded("extra", 12), e);
  // Record 4 lies within TPSTEL but belongs to no fixed set. The sets load records 1 and 2 to 3
  // only, so entry 4 stays blank.
  zgtpei::st.tpstel() = 4;
  load();
  ASSERT_EQ(err(), "");
  EXPECT_EQ(trimmed(kxinc3::st.stel(3)), "c2");
  EXPECT_EQ(trimmed(kxinc3::st.stel(4)), "");
}

TEST_F(element_file, Refusals) {
  // A directory that does not exist.
  vxbas1::st.cmdfil = dir + "/none/model.cmf";
  sets("f", {1});
  table({1}, {"a"});
  create();
  EXPECT_EQ(err(), "E-EL2UN not open");
  EXPECT_TRUE(out().find("(ERROR RETURN FROM ROUTINE: ZGRFE)") != std::string::npos) << out();
  // A file that cannot be opened is not counted as an internal error.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

TEST_F(element_file, BadAddressAndTheFileLeftBehind) {
  // ELAD beyond the names the header holds: the Table file is damaged.
  sets("ff", {3, 2});
  // The sizes add up to the five names, but the second set would end at 5 + 2 - 1 = 6, one past
  // the table. The first set's names are already written by then.
  table({1, 5}, {"a1", "a2", "a3", "b1", "b2"});
  create();
  // Damage of the Auxiliary Table file, the user's error.
  EXPECT_EQ(err(), "E-Bad index in AXT header ELAD");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_NE(out().find("(found in header 'ELAD')."), std::string::npos) << out();
  // The error exit deletes the file left behind.
  const std::string left = dir + "/vxxx1.el2";
  EXPECT_TRUE(exists(left));
  // Clears the error of create, so that the next test of err() shows only what drop_element_file
  // did.
  e.fill();
  vx::drop_element_file(e);
  EXPECT_EQ(err(), "");
  EXPECT_FALSE(exists(left));
}

}  // namespace
