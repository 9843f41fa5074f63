/*
 * These tests write coefficient and set files from a small model and read them back, then compare
 * the global model tables, the value store, the printed lines and the error text with what is
 * expected. Set structures come from files that zgwacv or a hand-made writer produced, and pass
 * through zgntb1, zgrtb1, zgszub and zgrtb2 in that order, because each step needs the counts,
 * table sizes or limits left by the one before. Values go out and back through zgrwcv, with the
 * memory zeroed in between, so that anything not read shows as zero. The tables are shared by the
 * whole program, so cases that alter them reset or restore them.
 */
#include "simulation_steps/bcv_files.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "coef_value_fixture.h"
#include "fault_loop.h"
#include "ha_files.h"
#include "header_arrays/copy_close.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod1.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/coef_value_files.h"
#include "vxtest.h"

namespace {

template <class T>
std::vector<T> first(const vx::Arr1<T>& a, int32_t n) {
  // Arr1 counts its entries from 1 but its storage starts at data(), so entries 1 to N are the
  // first N stored. The array may be longer than N; N must not pass its size.
  return std::vector<T>(a.data(), a.data() + n);
}

// Trailing blanks of the fixed-length entries are cut, so the expected values can be written as
// plain strings.
std::vector<std::string> texts(const vx::TextArr& a, int32_t n) {
  std::vector<std::string> v;
  for (int32_t k = 1; k <= n; ++k) v.emplace_back(vx::rtrim(a(k)));
  return v;
}

// The model of the coefficient-value files (sets COM, IND, REG, SUB; one
// subset; coefficients PRICE, NUMS, CUBE, POSTC, SKIP), whose SLC files
// are read back as BCV files.
class bcv_files : public cvfiles::coef_value_files {
 protected:
  // An SLC file of the model with its values, written and closed by
  // zgwacv as the CVL file of a run is.
  void write_slc(const std::string& name) {
    const int32_t u = new_file(name);
    // With the open flag at 0 and a CVL file wanted, zgwacv takes the unit from here, writes all
    // tables and values, then closes the file and gives the unit back itself. The call is marked
    // as the first, so post-simulation coefficients get table entries but no values.
    zgslc1::st.unit() = u;
    zgslc1::st.open() = 0;
    zgwacv("zg", "all", "slc", 0, " ", 0, 1, 5, 0, 1, 0, 1, 0, e);
    ASSERT_EQ(err(), "");
    // The unit has been released by now, so a later call must not find its number here.
    zgslc1::st.unit() = 0;
  }
  // The caller owns the unit returned and has to pass it to release.
  int32_t open_old(const std::string& name) {
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, name, "old", "header", ok, e);
    EXPECT_EQ(ok, 1);
    return u;
  }
  // A message of its own keeps the error in the fixture's e, which the tests examine after the
  // release. The unit may already have been closed by the routine under test, hence the check
  // before clseq.
  void release(int32_t u) {
    vx::ftext e2(70);
    if (vxfiles::connected(u)) clseq(u, "keep", e2);
    vxunit("end", u, e2);
  }
  // A model of the given set sizes and number of subsets, with nothing else
  // known of its sets.
  static void small_model(const std::vector<int32_t>& sizes, int32_t nss) {
    // The old tables are dropped before the new layout is made. The map and element tables then
    // start with room for one entry, so that read_sets has to grow them for a larger file.
    kxinc5::reset();
    kxinc6::reset();
    kxinc3::reset();
    zgtpsi::st.nssmp() = 0;
    layout::sets(sizes, nss);
    vx::ftext e2(70);
    kxinc6::allssm("p", 1, e2);
    kxinc3::allel("p", 1, e2);
    kxinc3::st.mmel = 1;
  }
  // The driver's steps on the BCV file NAME: the counts, the tables grown,
  // the set structure, the upper bounds, the element names.
  void read_sets(const std::string& name, int32_t echo) {
    // Each step runs only while no error is set, so the first failure is the one the test sees,
    // and the release at the end runs in either case.
    kxinc5::state& t = kxinc5::st;
    const int32_t u = open_old(name);
    int32_t nstf = 0, nssf = 0, used = 0, known = 0;
    zgntb1(u, t.numst, t.numss, nstf, nssf, used, e);
    // Only the room grows here. The number of sets stays that of the model until zgszub raises it,
    // whereas the number of subsets is raised at once below, because zgrtb1 reads that many
    // subsets.
    if (err().empty() && nstf > t.numst) kxinc5::allst("d", nstf, e);
    if (err().empty() && nssf > t.numss) {
      kxinc5::allss("d", nssf, e);
      t.numss = nssf;
    }
    zgtpsi::st.nssmp() = used;
    if (err().empty() && used > kxinc6::st.dssmp) kxinc6::allssm("d", used, e);
    // The position table serves as a temporary store for the file's upper bounds. zgszub takes
    // them from it as limits, so it must run before zgrtb2 puts the element positions there.
    if (err().empty()) zgrtb1(u, nstf, t.elad.span(), echo, known, e);
    if (err().empty()) zgszub("e", t.mmnst, t.numst, nstf, t.ssz.span(), t.szub.span(), t.elad.span(), e);
    known_read = known;
    // Room is made for one entry more than the names announced: six known names take the table
    // from 1 to 7.
    if (err().empty() && known + 1 > kxinc3::st.mmel) {
      kxinc3::allel("d", known + 1, e);
      kxinc3::st.mmel = known + 1;
    }
    if (err().empty()) zgrtb2(u, echo, e);
    release(u);
  }
  int32_t known_read = 0;
};

// The model starts with two sets of sizes 5 and 6 and no subset, and must end with the four sets
// and one subset of the file. Both echo settings are tried, since the reading routines leave the
// echo as asked and do not restore it.
TEST_F(bcv_files, MoreSetsAndSubsetsOnTheFileAreAccepted) {
  write_slc("old.slc");
  for (int32_t echo : {0, 1}) {
    SCOPED_TRACE(echo);
    clean();
    small_model({5, 6}, 0);
    read_sets("old.slc", echo);
    ASSERT_EQ(err(), "");
    const kxinc5::state& t = kxinc5::st;
    EXPECT_EQ(t.numst, 4);
    EXPECT_EQ(t.numss, 1);
    EXPECT_EQ(first(t.ssz, 4), (std::vector<int32_t>{2, 3, 2, 1}));
    EXPECT_EQ(first(t.szub, 4), (std::vector<int32_t>{2, 3, 2, 1}));
    EXPECT_EQ(texts(t.stnm, 4), (std::vector<std::string>{"COM", "IND", "REG", "SUB"}));
    EXPECT_EQ(texts(t.stelst, 4), (std::vector<std::string>{"k", "k", "u", "k"}));
    // The writer saves names up to the last one of a set marked "k": COM ends at 1+2-1 = 2, IND at
    // 3+3-1 = 5, SUB at 6+1-1 = 6. REG is marked "u" and does not count, so six names are on the
    // file and its position 7 lies just past them.
    EXPECT_EQ(first(t.elad, 4), (std::vector<int32_t>{1, 3, 7, 6}));
    EXPECT_EQ(first(t.ssltsn, 1), std::vector<int32_t>{4});
    EXPECT_EQ(first(t.ssbgsn, 1), std::vector<int32_t>{1});
    EXPECT_EQ(first(t.ssmpst, 2), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(zgtpsi::st.nssmp(), 1);
    // The only element of SUB is c2, the second element of COM, hence the map value 2. The map
    // starts at 1 and the extra start entry 2 marks its end.
    EXPECT_EQ(first(kxinc6::st.ssmp, 1), std::vector<int32_t>{2});
    // The sizes of COM, IND and SUB.
    EXPECT_EQ(known_read, 6);
    EXPECT_EQ(texts(kxinc3::st.stel, 6), (std::vector<std::string>{"c1", "c2", "i1", "i2", "i3", "c2"}));
    vx::ftext setting(5);
    vxeha(setting, e);
    EXPECT_EQ(vxtest::trimmed(setting), echo ? "on" : "off");
  }
}

// The file has four sets and one subset. The cases ask for too many sets, too many subsets and
// both, and each explaining line must appear exactly when its own count is short. This is an
// ordinary error, so the internal error flag stays 0.
TEST_F(bcv_files, FewerSetsOrSubsetsOnTheFile) {
  write_slc("old.slc");
  struct {
    std::vector<int32_t> sizes;
    int32_t nss;
    bool setsline, subsetsline;
  } cases[] = {{{2, 3, 2, 1, 4}, 1, true, false}, {{2, 3, 2, 1}, 2, false, true}, {{2, 3, 2, 1, 4}, 3, true, true}};
  for (const auto& c : cases) {
    clean();
    small_model(c.sizes, c.nss);
    read_sets("old.slc", 0);
    EXPECT_EQ(err(), "E-Incompatible BCV file");
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    EXPECT_TRUE(printed("\n  The BCV file you are reading is not compatible the model Auxiliary files.\n")) << out();
    EXPECT_EQ(printed("  The BCV file has 4 sets but the model has 5.\n"), c.setsline) << out();
    EXPECT_EQ(printed("  The BCV file has 1 subsets but the model has " + std::to_string(c.nss) + ".\n"), c.subsetsline)
        << out();
    EXPECT_TRUE(printed("\n  Rerun this, creating the Equations and BCV files from scratch.\n  \n")) << out();
  }
}

TEST_F(bcv_files, NotCurrentFile) {
  // Header k holds k: VRNO holds 5 in the first file, and the second has
  // none.
  vxtest::write_int_headers("five.slc", {"A   ", "B   ", "C   ", "D   ", "VRNO"});
  vxtest::write_int_headers("none.slc", {"SSZ "});
  for (const char* name : {"five.slc", "none.slc"}) {
    SCOPED_TRACE(name);
    clean();
    const int32_t u = open_old(name);
    int32_t known = 0;
    std::vector<int32_t> ub(10);
    // The routine is called directly because these files hold no set structure to count. The
    // version refusal must come first, before any missing set header is reported.
    zgrtb1(u, 1, ub, 0, known, e);
    EXPECT_EQ(err(), "E-Not current BCV file");
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    EXPECT_TRUE(
        printed("\n  %% This BCV file cannot be used. It must have been\n"
                "   written by a different release of VORANEX.\n"
                "  Rerun this program and create new Equations/BCV files.\n"))
        << out();
    release(u);
  }
}

// A file of the set structure of two sets written header by header, with
// STEL missing and ELST holding NELST strings.
void write_two_sets(const std::string& name, int32_t nelst) {
  vx::ftext e(70);
  int32_t u = 0, ok = 0;
  vxunit("new", u, e);
  opflpn(u, name, "new", "header", ok, e);
  // The spare entry keeps the array from being empty when a header has no values, as for SSMP; the
  // array size passed is n + 1 while only n values are written.
  auto ints = [&](std::string_view h, const std::vector<int32_t>& v) {
    const auto n = static_cast<int32_t>(v.size());
    std::vector<int32_t> room = v;
    room.push_back(0);
    putim(u, h, room, n + 1, 1, n, 1, h, e);
  };
  auto strs = [&](std::string_view h, const std::vector<std::string>& v, int32_t len) {
    const auto n = static_cast<int32_t>(v.size());
    vx::TextArr s(n + 1, static_cast<std::size_t>(len));
    for (int32_t k = 1; k <= n; ++k) s(k).set(vx::at1(v, k));
    putcv(u, h, s, n + 1, 1, n, len, h, e);
  };
  // The version is the one zgwacv writes, so the file passes that check and fails only on its set
  // headers.
  ints("VRNO", {6});
  ints("SZUB", {2, 3});
  ints("SSZ ", {2, 3});
  ints("SIST", {0, 0});
  strs("STNM", {"A", "B"}, 12);
  strs("STTP", {"n", "n"}, 1);
  ints("SSMP", {});
  ints("SSIO", {});
  // The starts of the subset maps have one entry more than there are subsets, so even with no
  // subsets a single 1 is needed.
  ints("SSMS", {1});
  ints("SSLS", {});
  ints("SSBS", {});
  strs("ELST", std::vector<std::string>(static_cast<std::size_t>(nelst), "k"), 1);
  clnwhf(u, "keep", e);
  vxunit("end", u, e);
  ASSERT_EQ(vx::rtrim(e), "");
}

TEST_F(bcv_files, SetStructureRefusals) {
  write_two_sets("short.slc", 1);
  write_two_sets("nostel.slc", 2);
  struct {
    const char* what;
    const char* file;
    const char* message;
    bool box;
  } cases[] = {{"ELST short", "short.slc", "E-N1/NUMSTF problem", true},
               {"no element names", "nostel.slc", "E-RDSTE2:Elements not on BCV file", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clean();
    // The flag is cleared for each case, because the first one sets it and the second must leave
    // it at 0.
    vxbas1::st.vxinternalerroroccurred = 0;
    small_model({2, 3}, 0);
    read_sets(c.file, 0);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.box ? 1 : 0);
  }
}

// The bad values are put into the model and written out as they stand, then refused on reading.
// With four sets, 9 is too high and 0 too low for a set number; a map start of 3 would give the
// subset two map entries where one is in use.
TEST_F(bcv_files, SubsetTablesOutsideTheSetsAreRefused) {
  struct {
    int32_t ssls, ssbs, ssms2;
    const char* message;
  } cases[] = {{9, 1, 2, "E-Value out of range on BCV file header SSLS"},
               {4, 0, 2, "E-Value out of range on BCV file header SSBS"},
               {4, 1, 3, "E-Value out of range on BCV file header SSMS"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    clean();
    vxbas1::st.vxinternalerroroccurred = 0;
    kxinc5::st.ssltsn(1) = c.ssls;
    kxinc5::st.ssbgsn(1) = c.ssbs;
    kxinc5::st.ssmpst(2) = c.ssms2;
    write_slc("bad.slc");
    read_sets("bad.slc", 0);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    std::filesystem::remove("bad.slc");
    // The next case writes its file from these same tables, so the altered entries are put back.
    // The positions need it too, as read_sets lent that table to zgrtb1 for the upper bounds.
    kxinc5::st.ssltsn(1) = 4;
    kxinc5::st.ssbgsn(1) = 1;
    kxinc5::st.ssmpst(2) = 2;
    const int32_t elad[] = {1, 3, 7, 6};
    for (int32_t s = 1; s <= 4; ++s) kxinc5::st.elad(s) = elad[s - 1];
  }
}

// Three sets of sizes 2, 3 and 4 are on the file. With "e" all bounds are replaced; with "o" and
// two sets known, 10 and 20 stay and only the third becomes 4. A model of four sets is refused,
// and so is size 3 against a limit of 2.
TEST_F(bcv_files, UpperBoundsFromTheSizes) {
  struct {
    const char* action;
    int32_t numst;
    std::vector<int32_t> limits;
    std::vector<int32_t> bounds;  // after, or empty for an error
    const char* message;
  } cases[] = {
      {"e", 2, {5, 5, 5}, {2, 3, 4}, ""},
      {"o", 2, {5, 5, 5}, {10, 20, 4}, ""},
      {"e", 4, {5, 5, 5}, {}, "E-NUMST,NUMSTF problem"},
      {"e", 2, {5, 2, 5}, {}, "E-SZUBF/SSZ problem"},
      {"x", 2, {5, 5, 5}, {}, "E-Unexpected ACTION x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    clean();
    vxbas1::st.vxinternalerroroccurred = 0;
    std::vector<int32_t> sizes{2, 3, 4}, bounds{10, 20, 30}, limits = c.limits;
    int32_t numst = c.numst;
    zgszub(c.action, 3, numst, 3, sizes, bounds, limits, e);
    EXPECT_EQ(err(), c.message);
    if (c.bounds.empty()) {
      EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    } else {
      EXPECT_EQ(bounds, c.bounds);
      EXPECT_EQ(numst, 3);
    }
  }
}

// The values of the coefficient store set to zeros.
void zero(cvfiles::value_store& s) {
  // The vectors keep their lengths, so a coefficient that is skipped later compares equal to a row
  // of zeros.
  for (auto& [k, v] : s.reals) std::fill(v.begin(), v.end(), 0.0f);
  for (auto& [k, v] : s.ints) std::fill(v.begin(), v.end(), 0);
}

TEST_F(bcv_files, BaseValuesFromAnOldSlcFile) {
  // NUMS is not calculated by the run that wrote the file.
  kxinc1::st.cscalc(2).set("n");
  write_slc("old.slc");
  kxinc1::st.cscalc(2).set("y");
  // These entries are made to differ from the file, so the checks below show that reading the base
  // values also brings back the tables of the run that wrote it.
  kxinc1::st.rdtxor(1).set("x");
  kxinc1::st.rdlnm(2).set("changed");
  for (int32_t csow1 : {0, 1}) {
    SCOPED_TRACE(csow1);
    clean();
    zero(store);
    // A nonzero value takes PRICE out of the coefficients kept in memory, so its values on the
    // file must be passed over and the store stay at zero.
    kxinc1::st.csow(1) = csow1;
    vxseha("local", e);
    const int32_t u = open_old("old.slc");
    int32_t uw = 0;
    zgrwcv("zg", "r", "b", u, "old.slc", 1, 0, 0, uw, 0, e);
    ASSERT_EQ(err(), "");
    EXPECT_TRUE(printed("\n  (Reading pre-sim values from the old SLC file.)\n")) << out();
    // NUMS turns to "n" again because the file says so, and its values stay zero. POSTC is "y" yet
    // also stays zero, as post-simulation values are not read here.
    EXPECT_EQ(texts(kxinc1::st.cscalc, 5), (std::vector<std::string>{"y", "n", "y", "y", "n"}));
    EXPECT_EQ(texts(kxinc1::st.rdtxor, 2), (std::vector<std::string>{"c", "r"}));
    EXPECT_EQ(texts(kxinc1::st.rdlnm, 2), (std::vector<std::string>{"Read one", "Read two"}));
    EXPECT_EQ(store.reals[1], csow1 ? (std::vector<float>{0, 0}) : (std::vector<float>{1.5f, 2.5f}));
    EXPECT_EQ(store.ints[2], std::vector<int32_t>(6, 0));
    // Three arguments: a real array on the file, integers again here.
    EXPECT_EQ(store.ints[3], (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(store.reals[4], std::vector<float>(3, 0));
    EXPECT_EQ(store.reals[5], std::vector<float>(2, 0));
    vx::ftext setting(5);
    vxeha(setting, e);
    EXPECT_EQ(vxtest::trimmed(setting), "local");
    release(u);
    // The read has set this entry to "n", so it is changed back for the next pass to show the same
    // effect.
    kxinc1::st.cscalc(2).set("y");
  }
}

TEST_F(bcv_files, BaseValuesFromTheSlcFileOfThisRun) {
  psimmod1::st.dopostsimpass1 = 1;
  int32_t u = new_file("cur.slc");
  zgslc1::st.unit() = u;
  zgslc1::st.open() = 1;
  // The open flag sends the output to the SLC file of the run. Outside the post-simulation passes
  // zgwacv does not close that file, so it is still connected when the values are read from it.
  zgwacv("zg", "notstss", "slc", 0, " ", 0, 1, 5, 0, 1, 0, 0, 0, e);
  ASSERT_EQ(err(), "");
  ASSERT_TRUE(vxfiles::connected(u));
  zero(store);
  int32_t uw = 0;
  zgrwcv("zg", "r", "b", u, "cur.slc", 1, 0, 0, uw, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("\n  (Reading pre-sim values from the current SLC file.)\n")) << out();
  EXPECT_EQ(store.reals[1], (std::vector<float>{1.5f, 2.5f}));
  EXPECT_EQ(store.ints[2], (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  // The file goes on where it was.
  ASSERT_TRUE(vxfiles::connected(u));
  const std::vector<int32_t> one{1};
  // Another header is written after the read to show that the file was reopened at its end: XTRA
  // must follow 0003 and nothing may be lost. 0004 is absent as POSTC is post-simulation, 0005
  // because SKIP is not calculated.
  putim(u, "XTRA", one, 1, 1, 1, 1, "More", e);
  clnwhf(u, "keep", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(headers("cur.slc"), "VRNO " + cvfiles::tables_part + " 0001 0002 0003 XTRA");
  vxunit("end", u, e);
}

TEST_F(bcv_files, UpdateWorkFile) {
  struct {
    int32_t debug124, echo;
  } cases[] = {{0, 0}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.debug124);
    clean();
    zgdebg::st.debg(124) = c.debug124;
    int32_t u = 0, uw = 0;
    vxunit("new", u, e);
    zgrwcv("zg", "w", "u", u, "run.uw", 1, 0, c.echo, uw, 0, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(uw, 1);
    EXPECT_EQ(printed("(Writing the Update Work file.)"), c.echo == 1);
    // The copy is taken before zeroing, as the expected values of the read.
    const auto before = store;
    zero(store);
    zgrwcv("zg", "r", "u", u, "run.uw", 1, 0, c.echo, uw, 0, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(uw, 0);
    EXPECT_EQ(printed("(Reading the Update Work file.)"), c.echo == 1);
    // All but the post-simulation coefficient, with all their values.
    EXPECT_EQ(store.reals[1], before.reals.at(1));
    EXPECT_EQ(store.ints[2], before.ints.at(2));
    EXPECT_EQ(store.ints[3], before.ints.at(3));
    // SKIP is marked as not calculated and has no values on an SLC file, but the work file still
    // carries it, because it goes by what is kept in memory.
    EXPECT_EQ(store.reals[5], before.reals.at(5));
    EXPECT_EQ(store.reals[4], std::vector<float>(3, 0));
    EXPECT_FALSE(vxfiles::connected(u));
    EXPECT_EQ(std::filesystem::exists("run.uw"), c.debug124 == 1);
    // The read closes the file but leaves the unit reserved, so the test returns it; the file kept
    // under option 124 is removed afterwards.
    vxunit("end", u, e);
    std::filesystem::remove("run.uw");
  }
  // A file that cannot be created.
  clean();
  vxbas1::st.vxinternalerroroccurred = 0;
  int32_t u = 0, uw = 0;
  vxunit("new", u, e);
  // The directory does not exist, so the file cannot be created. That is an ordinary error, and
  // the open marker must stay 0.
  zgrwcv("zg", "w", "u", u, "missing/run.uw", 1, 0, 0, uw, 0, e);
  EXPECT_EQ(err(), "E-Unable to open UW file");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_EQ(uw, 0);
  vxunit("end", u, e);
}

TEST_F(bcv_files, IntervalWorkFileRewrittenInLaterSubintervals) {
  int32_t iw = new_file("run.iw");
  int32_t uw = 0;
  zgrwcv("zg", "w", "b", 0, " ", 2, iw, 1, uw, 0, e);
  EXPECT_TRUE(printed("(Writing the Interval Work file.)")) << out();
  // Two coefficients change between the writes, so the read can only match if it finds the values
  // of subinterval 3 and not those of subinterval 2.
  store.reals[1] = {7, 8};
  store.ints[3][11] = 99;
  const auto second = store;
  zgrwcv("zg", "w", "b", 0, " ", 3, iw, 0, uw, 0, e);
  ASSERT_EQ(err(), "");
  zero(store);
  zgrwcv("zg", "r", "b", 0, " ", 3, iw, 1, uw, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("(Reading the Interval Work file.)")) << out();
  EXPECT_EQ(store.reals[1], second.reals.at(1));
  EXPECT_EQ(store.ints[2], second.ints.at(2));
  EXPECT_EQ(store.ints[3], second.ints.at(3));
  clnwhf(iw, "keep", e);
  ASSERT_EQ(err(), "");
  // Each header occurs once, which shows that the second write replaced the first and was not
  // added after it.
  EXPECT_EQ(headers("run.iw"), "0001 0002 0003 0005");
  vxunit("end", iw, e);
}

TEST_F(bcv_files, CoefficientMemoriesOfTheInterpreter) {
  // CALLER "kx": the values stay at their places in the memories.
  vx::ftext e2(70);
  kxinc4::allrcm("p", 12, e2);
  kxinc4::allicm("p", 20, e2);
  // These are the start positions in the memories. POSTC would cover real entries 1 to 3 and is
  // not handled, so entries 1 and 2 must stay zero, while 3 belongs to PRICE as well.
  const int32_t wkst[] = {3, 1, 8, 1, 6};
  for (int32_t i = 1; i <= 5; ++i) kxinc1::st.cswkst(i) = wkst[i - 1];
  for (int32_t k = 1; k <= 12; ++k) kxinc4::st.rcmem(k) = static_cast<float>(k);
  for (int32_t k = 1; k <= 20; ++k) kxinc4::st.icmem(k) = 100 + k;
  int32_t u = 0, uw = 0;
  vxunit("new", u, e);
  zgrwcv("kx", "w", "u", u, "run.uw", 1, 0, 0, uw, 0, e);
  for (int32_t k = 1; k <= 12; ++k) kxinc4::st.rcmem(k) = 0;
  for (int32_t k = 1; k <= 20; ++k) kxinc4::st.icmem(k) = 0;
  zgrwcv("kx", "r", "u", u, "run.uw", 1, 0, 0, uw, 0, e);
  ASSERT_EQ(err(), "");
  // PRICE 3..4, SKIP 6..7; NUMS 1..6, CUBE 8..19.
  std::vector<float> r(12, 0);
  for (int32_t k : {3, 4, 6, 7}) r[k - 1] = static_cast<float>(k);
  EXPECT_EQ(first(kxinc4::st.rcmem, 12), r);
  // Entry 7 lies between NUMS and CUBE and entry 20 after CUBE. No coefficient owns them, so they
  // stay zero after the read.
  std::vector<int32_t> iv(20, 0);
  for (int32_t k = 1; k <= 19; ++k)
    if (k != 7) iv[k - 1] = 100 + k;
  EXPECT_EQ(first(kxinc4::st.icmem, 20), iv);
  vxunit("end", u, e);
}

// The third case is refused because base values are only read, not written, in subinterval 1. Echo
// is on in all three, so the absence of a "(Writing" line shows that the refusal comes before any
// message.
TEST_F(bcv_files, WorkFileRefusals) {
  struct {
    const char *act, *cfhtp;
    const char* message;
  } cases[] = {
      {"w", "x", "E-Unexpected CFHTP"}, {"x", "u", "E-Unexpected ACT"}, {"w", "b", "E-Should not be called here"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    clean();
    vxbas1::st.vxinternalerroroccurred = 0;
    int32_t uw = 0;
    zgrwcv("zg", c.act, c.cfhtp, 0, " ", 1, 0, 1, uw, 0, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGRWCV)"));
    EXPECT_FALSE(printed("(Writing")) << out();
  }
}

}  // namespace
