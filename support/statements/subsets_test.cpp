/*
 * Runs the executors of SUBSET statements against a small model held in the set tables. A test
 * gives the subset a slot in SSMP where a map is wanted, writes its records to a statement file,
 * calls the executor, and compares the error text, printed lines and map or offset. A sentinel
 * follows the records, so tests that read on notice an executor that took too few or too many. The
 * pass flags must be set before a slot is asked for, because they decide whether one is given.
 */
#include "statements/subsets.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "statements/statement_records.h"

namespace {

using recdump::rec;

// The model of the tests: sets with their names and elements (set k is the
// k-th entry), NSS subsets, and SSMP of room 50.
struct set_def {
  std::string name;
  std::vector<std::string> elements;
  // The 'i' cases of the intertemporal test rest on differences of these values: MID 3 less BIG 1
  // gives offset 2.
  int32_t stist = 0;
};

// Set numbers in the tests are positions in the list given to model, counted from 1: SMALL is 2,
// MID 6, EVEN 11. Inserting a set before the end shifts the numbers that records and slots use.
class subsets : public recdump::files {
 protected:
  void SetUp() override {
    recdump::files::SetUp();
    model({{"BIG", {"a", "b", "c", "d", "e"}, 1},
           {"SMALL", {"c", "A"}},
           {"EMPTY", {}},
           {"s@food", {"food"}},
           {"S@", {"x"}},
           {"MID", {"b", "c", "d"}, 3},
           {"LAST4", {"b", "c", "d", "e"}, 3},
           {"FIRST", {"a"}, 0},
           {"UPPER", {"C", "D"}},
           {"ODD", {"a", "c", "e"}},
           {"EVEN", {"b", "d"}}},
          6);
    zgprei::st.prelimsets() = 1;
    zgprei::st.prelim() = 1;  // the preliminary pass
  }
  void model(const std::vector<set_def>& sets, int32_t nss) {
    using kxinc5::st;
    const auto n = static_cast<int32_t>(sets.size());
    kxinc5::allst("p", n, e);
    kxinc5::allss("p", nss, e);
    st.numst = n;
    st.numss = nss;
    int32_t total = 0;
    for (const auto& s : sets) total += static_cast<int32_t>(s.elements.size());
    kxinc3::allel("p", total, e);
    // The elements of all sets lie end to end in STEL. BIG takes 1 to 5, SMALL begins at 6 and
    // EMPTY at 8; EMPTY adds nothing, so s@food begins at 8 too.
    int32_t at = 1;
    for (int32_t k = 1; k <= n; ++k) {
      const set_def& s = sets[static_cast<std::size_t>(k - 1)];
      st.stnm(k).set(s.name);
      st.ssz(k) = static_cast<int32_t>(s.elements.size());
      st.elad(k) = at;
      st.stist(k) = s.stist;
      for (const auto& el : s.elements) kxinc3::st.stel(at++).set(el);
    }
    for (int32_t k = 1; k <= nss; ++k) st.sspostsim(k).set("n");
    kxinc6::allssm("p", 50, e);
    ASSERT_EQ(err(), "");
  }
  // Gives subset SSNO of small set LITSN inside BIGSN a slot.
  void slot(int32_t ssno, int32_t litsn, int32_t bigsn) {
    kxinc5::st.ssltsn(ssno) = litsn;
    kxinc5::st.ssbgsn(ssno) = bigsn;
    // A slot already given is kept, so a test that wants a new one for the same subset must first
    // put SSMPST back to -1.
    vx::give_subset_slot(ssno, litsn, e);
    ASSERT_EQ(err(), "");
  }
  // The subset must already have a slot; an empty small set gives an empty vector.
  std::vector<int32_t> map_of(int32_t ssno, int32_t litsn) {
    std::vector<int32_t> m;
    for (int32_t i = 0; i < kxinc5::st.ssz(litsn); ++i) m.push_back(kxinc6::st.ssmp(kxinc5::st.ssmpst(ssno) + i));
    return m;
  }
  static std::string tag(const char* code = "ss") { return rec().t("    ").t(code); }
  // N1 repeats the subset number, and a value other than the executor's SSNO is refused. The
  // defaults suit a subset built by names: file number 0 and a blank header.
  static std::string ordinary(int32_t n1, int32_t litsn, int32_t bigsn, char sstp, const char* small, const char* big,
                              char post = 'n', int32_t ssenfn = 0, const char* hd = "    ") {
    return rec()
        .t("FILP")
        .i(n1)
        .i(litsn)
        .i(bigsn)
        .t(std::string(1, sstp))
        .i(ssenfn)
        .t(hd)
        .t(vx::padded(small, 12))
        .t(vx::padded(big, 12))
        .t(std::string(1, post));
  }
  static std::string intertemporal(int32_t n1, int32_t litsn, int32_t bigsn, char elst, const char* small,
                                   const char* big) {
    return rec()
        .t("FILP")
        .i(n1)
        .i(litsn)
        .i(bigsn)
        .t(std::string(1, elst))
        .t(vx::padded(small, 12))
        .t(vx::padded(big, 12))
        .t("n");
  }
  // The chain is written as its length and then its subset numbers, so {1} becomes 1, 1 and an
  // empty chain a lone 0.
  static std::string complement(int32_t a, int32_t b, const std::vector<int32_t>& chain, const char* small) {
    rec r;
    r.t("FILP").i(a).i(b).i(static_cast<int32_t>(chain.size()));
    for (int32_t t : chain) r.i(t);
    return r.t(vx::padded(small, 12)).t(vx::padded("BIG", 12));
  }
  // The statement file holding the records, then a sentinel record.
  void statements(std::vector<std::string> records) {
    // With an empty list the sentinel is the first record the executor meets.
    records.push_back(rec().t("NEXT"));
    rv.axsun = unit_on(recdump::frame(records));
  }
  // The record after those the executor consumed.
  std::string next_record() {
    // Reads on from where the executor stopped. Errors go to a text of their own, so the one under
    // test stays as the executor left it.
    vx::ftext actp(2);
    vx::record_source src{rv.axsun, vx::runs::read_report::own, "TEST"};
    vx::ftext e2(70);
    vx::read_tag(src, actp, e2);
    return std::string(vxbas1::st.tfilpb.view());
  }
  vx::run_values rv;
};

// SMALL is {c, A}: c is third in BIG and A matches a, so the map is 3, 1, in the order of the
// small set. The whole output is compared, so an extra printed line fails.
TEST_F(subsets, ByNamesInThePreliminaryPass) {
  slot(1, 2, 1);
  statements({tag(), ordinary(1, 2, 1, 'e', "SMALL", "BIG")});
  zgniss("zg", 1, rv, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(map_of(1, 2), (std::vector<int32_t>{3, 1}));  // "A" found as "a"
  EXPECT_EQ(out(), " 'SMALL' as a subset of 'BIG'\n");
  EXPECT_EQ(next_record(), "NEXT");
}

// The first run has no slot, yet it must still take its record, or the next statement would be
// read from the wrong place.
TEST_F(subsets, PostsimSubsetInThePreliminaryPassOnlyConsumesItsRecords) {
  kxinc5::st.sspostsim(1).set("y");
  statements({ordinary(1, 2, 1, 'e', "SMALL", "BIG", 'y')});
  zgniss("kx", 1, rv, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(out(), "");
  EXPECT_EQ(next_record(), "NEXT");
  // In the second post-simulation pass it is carried out.
  zgprei::st.prelim() = 0;
  // The flags change before the slot is asked for, since a post-simulation subset gets one in this
  // pass.
  zgpostsim1::st.postsimpass2() = 1;
  slot(1, 2, 1);
  statements({ordinary(1, 2, 1, 'e', "SMALL", "BIG", 'y')});
  zgniss("kx", 1, rv, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(map_of(1, 2), (std::vector<int32_t>{3, 1}));
}

// The box flag separates a broken call or record, reported as an internal error, from an
// unsatisfied subset or a failed read, which are not.
TEST_F(subsets, OrdinaryRefusals) {
  struct {
    const char* caller;
    std::vector<std::string> records;
    std::string message;
    bool box;
  } cases[] = {
      {"zg", {tag("st"), ordinary(1, 2, 1, 'e', "SMALL", "BIG")}, "E-Expected SS", true},
      {"ab", {ordinary(1, 2, 1, 'e', "SMALL", "BIG")}, "E-Unexpected CALLER", true},
      {"kx", {ordinary(2, 2, 1, 'e', "SMALL", "BIG")}, "E-Unexpected N1", true},
      {"kx", {ordinary(1, 2, 1, 'x', "SMALL", "BIG")}, "E-Unexpected SSTP", true},
      {"kx", {ordinary(1, 12, 1, 'e', "SMALL", "BIG")}, "E-Unexpected LITSN", true},
      {"kx", {ordinary(1, 2, 1, 'e', "SMALL", "BIG")}, "E-Subset declaration not satisfied", false},
      {"kx", {ordinary(1, 4, 1, 'e', "s@food", "BIG")}, "E-Subset declaration not satisfied", false},
      {"kx", {rec().t("FILP").i(1)}, "E--READ ERROR", false},
      {"kx", {}, "E--READ ERROR", false},  // the sentinel is too short
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.message);
    clean();
    // Without this reset the slot of the previous case would be kept; with NSSMP at 0 the map
    // starts at entry 1 again.
    kxinc5::st.ssmpst(1) = -1;
    zgtpsi::st.nssmp() = 0;
    // SMALL starts at STEL entry 6, so this is entry 7, its second element. It becomes zz, which
    // BIG lacks, or goes back to A so that an earlier case cannot affect a later one.
    kxinc3::st.stel(kxinc5::st.elad(2) + 1).set(c.message == "E-Subset declaration not satisfied" ? "zz" : "A");
    slot(1, 2, 1);
    statements(c.records);
    zgniss(c.caller, 1, rv, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.box ? 1 : 0);
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGNISS)")) << out();
  }
}

// Calls zgssel directly, so no slot or record is needed. The extra note is expected for s@food,
// but not for S@, which has nothing after its first two characters.
TEST_F(subsets, NamesNotInTheBigSet) {
  struct {
    int32_t litsn;
    std::vector<std::string> lines;
    bool note;
  } cases[] = {
      {2,
       {" Must stop because set 'SMALL' is not", "  a subset of the set 'BIG'. This is because",
        "   element 'zz' of set 'SMALL' is not", "    an element of set 'BIG'."},
       false},
      {4, {" Must stop because set 's@food' is not", "   element 'food' of set 's@food' is not"}, true},
      {5, {" Must stop because set 'S@' is not"}, false},
  };
  kxinc3::st.stel(kxinc5::st.elad(2) + 1).set("zz");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.litsn);
    clean();
    std::vector<int32_t> map(3, -1);
    zgssel(c.litsn, 1, 3, map, 1, e);
    EXPECT_EQ(err(), "E-Subset declaration not satisfied");
    for (const auto& l : c.lines) EXPECT_TRUE(printed(l + "\n")) << l << "\n" << out();
    EXPECT_EQ(printed(" Please note that the set 's@food' is probably a set"), c.note) << out();
    EXPECT_EQ(printed("\"food\" in a statement in your ZEPLA Input file."), c.note) << out();
    EXPECT_EQ(printed("vxk2.4.2.4"), c.note) << out();
  }
  // No room, and an empty small set.
  clean();
  // SMALL needs two entries and has room for one. Its second element is still zz, yet the room
  // error is expected, so the size has to be tested before that name is looked up.
  std::vector<int32_t> map(1, -1);
  zgssel(2, 1, 1, map, 1, e);
  EXPECT_EQ(err(), "E-DIMMAP is too small");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  clean();
  zgssel(3, 1, 0, {}, 1, e);
  EXPECT_EQ(err(), "");
}

// With NSSMP at 7 the slot starts at 8, and size 0 leaves NSSMP at 7. Subset 2 therefore starts at
// 8 as well and takes NSSMP to 9; the two do not clash because the empty map owns no entry.
TEST_F(subsets, EmptySmallSetGetsASlotAndNoEntries) {
  zgtpsi::st.nssmp() = 7;
  slot(1, 3, 1);
  EXPECT_EQ(kxinc5::st.ssmpst(1), 8);
  EXPECT_EQ(zgtpsi::st.nssmp(), 7);
  EXPECT_GE(kxinc6::st.dssmp, 8);
  // A slot once given is kept.
  slot(1, 2, 1);
  EXPECT_EQ(kxinc5::st.ssmpst(1), 8);
  statements({ordinary(1, 3, 1, 'e', "EMPTY", "BIG")});
  zgniss("kx", 1, rv, e);
  EXPECT_EQ(err(), "");
  EXPECT_TRUE(printed("'EMPTY' as a subset of 'BIG'"));
  // Another subset's slot follows.
  slot(2, 2, 1);
  EXPECT_EQ(kxinc5::st.ssmpst(2), 8);
  EXPECT_EQ(zgtpsi::st.nssmp(), 9);
}

TEST_F(subsets, CapacityAndKindF) {
  slot(1, 2, 1);
  // Lowered after the slot is given, because giving a slot makes SSMP large enough again.
  kxinc6::st.dssmp = 1;  // the map of 2 entries does not fit
  statements({ordinary(1, 2, 1, 'e', "SMALL", "BIG")});
  zgniss("kx", 1, rv, e);
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'DSSMP'.)"));
  clean();
  kxinc6::st.dssmp = 50;
  // The fill value cannot be a position, so finding it afterwards shows that kind f wrote no
  // entry.
  kxinc6::st.ssmp.fill(-7);
  statements({ordinary(1, 2, 1, 'f', "SMALL", "BIG")});
  zgniss("kx", 1, rv, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(map_of(1, 2), (std::vector<int32_t>{-7, -7}));
}

TEST_F(subsets, ByNumbersFromAHeader) {
  // Two files: the numbers are on file 2; file 1 is the current read file.
  const std::string dir = ::testing::TempDir() + "subsets_" + std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(dir);
  struct cleanup {
    std::string d;
    ~cleanup() { std::filesystem::remove_all(d); }
  } gone{dir};
  kxinc5::allfl(2, e);
  const std::vector<std::pair<std::string, std::vector<int32_t>>> headers = {
      {"ROW1", {3, 1, 2}}, {"COL1", {1, 2, 5}}, {"MAT", {1, 2, 3, 4, 5, 1}}, {"LEN", {1, 2}},
      {"DUP", {1, 2, 2}},  {"ZERO", {0, 1, 2}}, {"HIGH", {1, 2, 6}}};
  // Both files hold the same headers, so the values alone cannot tell which was read; the checks
  // on LFNORD and AFS below do that.
  for (int32_t f = 1; f <= 2; ++f) {
    const std::string name = dir + "numbers" + std::to_string(f) + ".har";
    kxinc5::st.afn(kxinc5::afv(f, 1)).set(name);
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, name, "new", "header", ok, e);
    for (const auto& [h, v] : headers) {
      // A vector may lie either way: ROW1 is 1 by 3 and COL1 is 3 by 1, while MAT, 2 by 3, must be
      // refused.
      const bool matrix = h == "MAT", column = h == "COL1";
      const auto n = static_cast<int32_t>(v.size());
      putiv(u, h, v, n, 1, matrix ? 2 : column ? n : 1, matrix ? 3 : column ? 1 : n, "numbers", e);
    }
    clseq(u, "keep", e);
    vxunit("end", u, e);
  }
  vxunit("new", rv.rdun, e);
  rv.rdfsno = 1;
  ASSERT_EQ(err(), "");
  struct {
    const char* header;
    std::vector<int32_t> map;
    std::string message;
    std::vector<std::string> lines;
  } cases[] = {
      {"ROW1", {3, 1, 2}, "", {}},
      {"COL1", {1, 2, 5}, "", {}},
      {"MAT",
       {},
       "E-Matrix found when vector expected",
       {"  At header 'MAT ' expected vector of 3 integers but", "   found a matrix of size 2 by 3."}},
      {"LEN", {}, "E-Size mismatch", {"  At header 'LEN ' expected 3 integers but found 2."}},
      {"DUP",
       {},
       "E-Values not distinct",
       {"  At header 'DUP ' expected numbers to be distinct,but", "   found two equal to 2."}},
      {"ZERO",
       {},
       "E-Value out of range",
       {"  At header 'ZERO' expected numbers between one and 5", "    but one is equal to 0."}},
      {"HIGH", {}, "E-Value out of range", {"    but one is equal to 6."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    clean();
    std::vector<int32_t> map(6, 0);
    zgssen(2, rv, vx::padded(c.header, 4), 3, 5, 6, map, e);
    EXPECT_EQ(err(), c.message);
    // The switch to file 2 is expected even when the header is then refused. Since rv lasts
    // through the loop, cases after the first find file 2 already current.
    EXPECT_EQ(rv.lfnord, 2);
    EXPECT_EQ(kxinc5::st.afs(kxinc5::afv(2, 1)).view(), "r");
    if (c.message.empty()) {
      EXPECT_EQ(std::vector<int32_t>(map.begin(), map.begin() + 3), c.map);
    }
    for (const auto& l : c.lines) EXPECT_TRUE(printed(l + "\n")) << l << "\n" << out();
    if (!c.message.empty()) {
      EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    }
  }
}

// With BACKSP 1 the record is left in place, so the second call must return the same values; with
// 0 it is consumed and the sentinel comes next.
TEST_F(subsets, PreRecordReadTwice) {
  statements({rec().t("FILP").i(4).t("i").i(7).t("C")});
  for (int32_t backsp : {1, 0}) {
    int32_t ssno = 0, litsn = 0;
    vx::ftext settp(1), sstp(1);
    zgrssi(rv.axsun, backsp, ssno, settp, litsn, sstp, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(ssno, 4);
    EXPECT_EQ(settp.view(), "i");
    EXPECT_EQ(litsn, 7);
    EXPECT_EQ(sstp.view(), "C");
  }
  EXPECT_EQ(next_record(), "NEXT");
}

// Kind i takes the difference of start values and kind f looks up the first element: UPPER gives 2
// because C is third in BIG. The last element must fit too: LAST4 with offset 2 would end at 2 + 4
// = 6, past the 5 of BIG. With "=" its expected offset is 1, the place of b less one, and it ends
// at 5.
TEST_F(subsets, IntertemporalOffsets) {
  struct {
    std::string record;
    int32_t ssios;
    std::string message, line;
    bool box;
  } cases[] = {
      {intertemporal(1, 6, 1, 'i', "MID", "BIG"), 2, "", "", false},
      {intertemporal(1, 7, 1, 'i', "LAST4", "BIG"), 2, "E-Not a subset",
       " The last element of 'LAST4' is not in 'BIG'.", false},
      {intertemporal(1, 1, 8, 'i', "BIG", "FIRST"), 1, "E-Not a subset",
       " The last element of 'BIG' is not in 'FIRST'.", false},
      {intertemporal(1, 8, 6, 'i', "FIRST", "MID"), -3, "E-Not a subset",
       " The first element of 'FIRST' is not in 'MID'.", false},
      {intertemporal(1, 9, 1, 'f', "UPPER", "BIG"), 2, "", "", false},
      {intertemporal(1, 7, 1, '=', "LAST4", "BIG"), 1, "", "", false},
      {intertemporal(1, 7, 6, 'f', "LAST4", "MID"), 0, "E-Not a subset",
       " The last element of 'LAST4' is not in 'MID'.", false},
      {intertemporal(1, 4, 1, 'f', "s@food", "BIG"), -9653, "E-Element not found", "", true},
      {intertemporal(1, 6, 1, 'x', "MID", "BIG"), -9653, "E-Unexpected ELST:x", "", true},
      {intertemporal(2, 6, 1, 'i', "MID", "BIG"), -9653, "E-N1 unexpected value", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + " " + c.line);
    clean();
    // No case expects this value as a real offset, so finding it shows that SSIOS was not written.
    // The cases refused as not a subset do expect the offset to be stored.
    kxinc5::st.ssios(1) = -9653;
    statements({tag(), c.record});
    zgiss("zg", 1, rv, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(kxinc5::st.ssios(1), c.ssios);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.box ? 1 : 0);
    if (!c.line.empty()) {
      EXPECT_TRUE(printed(c.line + "\n")) << out();
    }
    EXPECT_EQ(next_record(), "NEXT");
  }
}

// EVEN maps to 2, 4 in BIG, so its complement is 1, 3, 5. Subset 1 must be carried out first
// because the chain {1} reads its map.
TEST_F(subsets, Complements) {
  // Subset 1: EVEN inside BIG, by names; subsets 2 and 3 the complements.
  slot(1, 11, 1);
  statements({ordinary(1, 11, 1, 'e', "EVEN", "BIG")});
  zgniss("kx", 1, rv, e);
  ASSERT_EQ(err(), "");
  slot(2, 10, 1);
  statements({complement(1, 11, {1}, "ODD")});
  zgssc("kx", 2, 10, "DSSMP", rv, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(map_of(2, 10), (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(next_record(), "NEXT");
  // B empty: every position of A.
  slot(3, 1, 1);
  statements({tag(), complement(1, 3, {}, "BIG")});
  zgssc("zg", 3, 1, "DSSMP", rv, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(map_of(3, 1), (std::vector<int32_t>{1, 2, 3, 4, 5}));

  // Chain entry 9 is beyond the model's 6 subsets, and entry 5 names a subset without a map. The
  // last record declares 4 entries and holds one, yet no read error is expected, so the length has
  // to be refused before the entries are read.
  struct {
    std::string record;
    int32_t litsn;
    std::string message;
    bool box;
  } refused[] = {
      {complement(1, 11, {1}, "SMALL"), 2, "E--TYPE: 1  POSITION: 100", true},  // 3 positions left, 2 wanted
      {complement(1, 11, {5}, "ODD"), 10, "E-Chain subset without a map", true},
      {complement(1, 11, {9}, "ODD"), 10, "E-Unexpected chain entry", true},
      {rec().t("FILP").i(1).i(11).i(4).i(1), 10, "E-NSSMAP problem", true},
  };
  kxinc5::st.ssltsn(5) = 11;  // a subset without a slot
  kxinc5::st.ssbgsn(5) = 1;
  for (const auto& c : refused) {
    SCOPED_TRACE(c.message);
    clean();
    kxinc5::st.ssmpst(4) = -1;
    slot(4, c.litsn, 1);
    // A refusal must leave the map as it was, so its entries are kept for comparison.
    const std::vector<int32_t> before = map_of(4, c.litsn);
    statements({c.record});
    zgssc("kx", 4, c.litsn, "DSSMP", rv, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.box ? 1 : 0);
    EXPECT_EQ(map_of(4, c.litsn), before);
  }
}

}  // namespace
