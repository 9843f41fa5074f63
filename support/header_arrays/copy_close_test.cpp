/*
 * Tests the copying of headers, the accuracy-summary actions and the closing of new files on real
 * temporary files. Source headers come from the ordinary writers or, for sparse and damaged data,
 * from records put together by hand; the copies are read back with the ordinary readers or
 * compared as bytes. The fixture resets the process-wide work arrays and summary lines around each
 * test, since the code under test keeps its state there. Messages arrive in e, and printed lines
 * are looked up in the captured terminal output.
 */
#include "header_arrays/copy_close.h"

#include <array>
#include <filesystem>
#include <vector>

#include "header_arrays/header_search.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/real_arrays.h"
#include "header_arrays/vxaccsum.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxrun.h"
#include "run_frame/work_arrays.h"

namespace {

using hatest::names;

// Adds to the file fixture a long name text of 1024 characters and the resetting of shared state,
// so that an array left allocated by one test cannot influence the next.
struct ReadCopyClose : hatest::files {
  vx::ftext longname{1024};

  void SetUp() override {
    hatest::files::SetUp();
    vxaccsum::reset();
    vxiwk::reset();
    vxrwk::reset();
    vxcwk::reset();
  }
  // Undoes SetUp in reverse: the shared state goes first, the base fixture last.
  void TearDown() override {
    vxaccsum::reset();
    vxiwk::reset();
    vxrwk::reset();
    vxcwk::reset();
    hatest::files::TearDown();
  }
  // The storage method and version of a header's description.
  std::pair<std::string, int32_t> described(int32_t u, std::string_view header) {
    int32_t found = 0, ndim = 0, v2 = 0;
    // Moves the unit to just behind the header name, where the description is read from. The unit
    // is left there, so a caller must search again before reading another header.
    ps4bfs(u, header, found, e);
    EXPECT_EQ(found, 1) << header;
    vx::ftext dtype(2), storage(4), ln(70);
    std::array<int32_t, 7> dims{};
    vxbas1::haextrainfo extra;
    rdr2hav2(u, dtype, storage, 7, ndim, dims, ln, " ", 1, 0, v2, extra, e);
    return {storage.str(), extra.version};
  }
};

// Writes one header for each data type and storage, copies them one by one to a second file, and
// reads the values, names and storage back from the copy.
TEST_F(ReadCopyClose, HeadersOfEveryTypeAreCopied) {
  const int32_t in = ha_unit(), to = ha_unit();
  const std::vector<int32_t> iv{1, 2, 3, 4, 5, 6};
  const std::vector<float> rv{1.5f, -2.5f, 0.0f, 4.0f, 0.0f, 0.0f};
  std::vector<float> dense(60);
  // k - 7.5 is not zero for any whole k, so the array is dense and its sparse form has to hold 60
  // pairs. The 60 values serve both the 3 x 4 x 5 and the 3 x 20 headers.
  for (std::size_t k = 0; k < dense.size(); ++k) dense[k] = static_cast<float>(k) - 7.5f;
  const vx::TextArr stname = names(12, {"COM", "REG"}), stelst = names(1, {"k", "u"});
  // The first set, status "k", has its three element names from position 1 of stel; the second,
  // status "u", has start 0 and no names.
  const std::vector<int32_t> argint{3, 4}, elad{1, 0};
  const vx::TextArr stel = names(12, {"food", "cars", "oil"});
  ha::setinfo si;
  si.dimflag = 1;
  si.acdim = 2;
  si.coefname = "SALES";
  si.eltflag = 1;
  si.stname = &stname;
  si.stelst = &stelst;
  si.argint = argint;
  si.elad = elad;
  si.mmel = 3;
  si.stel = &stel;
  // Makes the writers store the zeros of "ZERO" in full. The setting is turned on again before
  // copying, so the copy would go sparse if it followed the setting and not the source.
  vxbas1::st.writesparseha = 0;
  putcv(in, "CHAR", names(3, {"abc", "de"}), 2, 1, 2, 3, "Strings", e);
  putcv(in, "NONE", names(3, {"abc"}), 1, 1, 0, 3, "No strings", e);
  putim(in, "INTS", iv, 2, 3, 2, 3, "Integers", e);
  putrm(in, "REAL", rv, 3, 2, 3, 2, "Reals", e);
  put7r(in, "RLAR", dense, ha::seven({3, 4, 5}), ha::seven({}), ha::seven({3, 4, 5}), "Array", 0, e);
  put7re(in, "REAR", dense, ha::seven({3, 20}), ha::seven({}), ha::seven({3, 20}), 1, si, "With sets", 0, e);
  put7r(in, "ZERO", std::vector<float>(12, 0.0f), ha::seven({12}), ha::seven({}), ha::seven({12}), "Zeros", 0, e);
  // A dense array stored sparsely.
  std::vector<ha::sparse_pair> pairs;
  // Positions in the pairs count from 1, hence k + 1.
  for (std::size_t k = 0; k < dense.size(); ++k) pairs.push_back({static_cast<int32_t>(k + 1), dense[k]});
  put7rpairs(in, "DNSP", pairs, ha::seven({3, 4, 5}), 0, ha::setinfo{}, "Dense", 0, e);
  ASSERT_EQ(err(), "");

  // The copy keeps each header's storage, whatever the settings of now.
  vxbas1::st.writesparseha = 1;
  for (const char* h : {"CHAR", "NONE", "INTS", "REAL", "RLAR", "REAR", "ZERO", "DNSP"}) {
    vxtrhd(h, in, to, e);
    ASSERT_EQ(err(), "") << h;
  }

  vx::TextArr s(2, 3);
  getcvc(to, "CHAR", s, 2, 1, 2, 3, longname, e);
  // A string shorter than the element length comes back padded with blanks to 3 characters.
  EXPECT_EQ(s(2).view(), "de ");
  getcvc(to, "NONE", s, 2, 1, 0, 3, longname, e);
  ASSERT_EQ(err(), "");
  std::vector<int32_t> ib(6);
  getimc(to, "INTS", ib, 2, 3, 2, 3, longname, e);
  EXPECT_EQ(ib, iv);
  std::vector<float> rb(6);
  getrmc(to, "REAL", rb, 3, 2, 3, 2, longname, e);
  EXPECT_EQ(rb, rv);
  ASSERT_EQ(err(), "");

  ha::setbuffers b(10, 12);
  // "REAR" comes last on purpose: the three reads share b, and the checks of set and element names
  // after the loop look at what the last read left there.
  for (const char* h : {"RLAR", "DNSP", "REAR"}) {
    std::vector<float> t(60), w(61);
    ha::readsetinfo r = b.args(1);
    const ha::dims7 x = std::string_view(h) == "REAR" ? ha::seven({3, 20}) : ha::seven({3, 4, 5});
    fgr7ce(to, h, t, x, ha::seven({}), x, 0, longname, r, 61, w, 1, e);
    ASSERT_EQ(err(), "") << h;
    EXPECT_EQ(t, dense) << h;
    EXPECT_EQ(vx::rtrim(longname.view()), std::string_view(h) == "RLAR"   ? "Array"
                                          : std::string_view(h) == "REAR" ? "With sets"
                                                                          : "Dense");
  }
  EXPECT_EQ(vx::rtrim(b.coefname.view()), "SALES");
  EXPECT_EQ(vx::rtrim(b.ellist(3).view()), "oil");
  EXPECT_EQ(b.status(2).view(), "u");
  EXPECT_EQ(described(to, "ZERO").first, "FULL");
  EXPECT_EQ(described(to, "DNSP").first, "SPSE");

  // No work array is left allocated.
  EXPECT_FALSE(vxiwk::st.iwork.allocated());
  EXPECT_FALSE(vxrwk::st.rwork.allocated());
  EXPECT_FALSE(vxcwk::st.cwork.allocated());
}

// Three parts: sparse headers copied as pairs with the setting on, one copied in full with it off,
// and six-number descriptions aside, damaged ones that must be refused with a message naming the
// header.
TEST_F(ReadCopyClose, SparseHeadersAreCopiedAsTheirValues) {
  // Sparse data as a writer may leave them: positions rising, a zero
  // stored among the values; and damaged ones, positions out of order or
  // one given twice, which the readers of arrays refuse.
  const auto sparse = [](const std::string& header, const std::vector<int32_t>& d, int32_t nnz,
                         const std::vector<std::pair<int32_t, float>>& pairs) {
    // Gives the four records of a sparse header: name, description, the count of stored values,
    // and one data record with the positions first and the values after them. nnz is passed apart
    // from the pairs, so that a header can claim more values than it has.
    recdump::rec desc, pos;
    desc.t("    RLSPSE").t(std::string(70, ' ')).i(7);
    for (int32_t x : d) desc.i(x);
    pos.t("    ").i(1).i(nnz).i(static_cast<int32_t>(pairs.size()));
    for (const auto& p : pairs) pos.i(p.first);
    for (const auto& p : pairs) pos.r(p.second);
    return std::vector<std::string>{recdump::rec().t(header), desc,
                                    recdump::rec().t("    ").i(nnz).i(4).i(4).t(std::string(80, ' ')), pos};
  };
  const std::vector<std::string> zero =
      sparse("ZERO", {3, 4, 1, 1, 1, 1, 1}, 4, {{2, -3.0f}, {7, 2.5f}, {9, 0.0f}, {12, 4.0f}});
  std::vector<std::string> records = zero;
  // "HUGE" has 1000 * 1000 * 2000 = 2000000000 positions, just within 32 bits, and its full form
  // would take 8000000000 bytes. "WIDE" has 4000000000, which is beyond them. "AWAY" uses position
  // 13 of 12, "MANY" claims 500000000 values and holds one, "MIXD" steps back from 7 to 2, and
  // "TWIC" gives 5 twice.
  for (const auto& h :
       {sparse("HUGE", {1000, 1000, 2000, 1, 1, 1, 1}, 2, {{1, 1.0f}, {2000000000, 2.0f}}),
        sparse("WIDE", {2000, 1000, 2000, 1, 1, 1, 1}, 1, {{1, 1.0f}}),
        sparse("AWAY", {3, 4, 1, 1, 1, 1, 1}, 1, {{13, 1.0f}}),
        sparse("MANY", {3, 4, 1, 1, 1, 1, 1}, 500000000, {{1, 1.0f}}),
        sparse("MIXD", {3, 4, 1, 1, 1, 1, 1}, 5, {{7, 1.5f}, {2, -3.0f}, {7, 2.5f}, {9, 0.0f}, {12, 4.0f}}),
        sparse("TWIC", {2, 5, 1, 1, 1, 1, 1}, 4, {{2, 1.0f}, {5, 2.0f}, {5, 3.0f}, {9, 4.0f}})})
    records.insert(records.end(), h.begin(), h.end());
  const int32_t in = ha_unit(recdump::frame(records)), to = ha_unit(), full = ha_unit();
  // With WHS (the default) a sparse header is copied sparse, its records
  // as the source's, the zero it stores too; with WHS = no in full, with
  // the same values.
  for (const char* h : {"ZERO", "HUGE"}) {
    vxtrhd(h, in, to, e);
    ASSERT_EQ(err(), "") << h;
  }
  const std::string copied = bytes(to);
  for (const char* h : {"ZERO", "HUGE"}) EXPECT_EQ(described(to, h).first, "SPSE") << h;
  // Starts at 2 to leave out the name and the description, whose version follows the present write
  // settings; the two records after them must appear in the copy byte for byte.
  for (std::size_t k = 2; k < zero.size(); ++k)
    EXPECT_NE(copied.find(recdump::frame({zero[k]})), std::string::npos) << "record " << k;
  vxbas1::st.writesparseha = 0;
  vxtrhd("ZERO", in, full, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(described(full, "ZERO").first, "FULL");
  ha::setbuffers b(1, 12);
  ha::readsetinfo r = b.args(0);
  // Filled with -1, so that the zeros expected below must have been stored by the reader.
  std::vector<float> source(12, -1.0f), copy(12, -1.0f), w(12);
  const ha::dims7 x = ha::seven({3, 4});
  // The same reader takes the sparse source and the full copy, so equal results show that the
  // change of storage left the values alone.
  for (const auto& [u, v] : {std::pair{in, &source}, std::pair{full, &copy}})
    fgr7ce(u, "ZERO", *v, x, ha::seven({}), x, 0, longname, r, 12, w, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(copy, source);
  // Positions 2, 7 and 12 hold the nonzero values; position 9 holds the stored zero, which looks
  // like the others once in full.
  EXPECT_EQ(source, std::vector<float>({0, -3, 0, 0, 0, 0, 2.5f, 0, 0, 0, 0, 4}));
  vxbas1::st.writesparseha = 1;

  // Damage of the file, named: extents beyond 32-bit positions, a position
  // beyond the extents, a count of values that the file cannot hold.
  struct bad {
    const char* header;
    const char* message;
    const char* line;
  };
  for (const bad& c : {bad{"WIDE", "E-Sparse array too large for its positions",
                           "Sparse data of 4000000000 values: 32-bit positions reach at most 2147483647."},
                       bad{"AWAY", "E-Sparse position out of range", "is damaged"},
                       bad{"MANY", "E-Sparse data records out of step", "is damaged"},
                       bad{"MIXD", "E-k_NZ/NumNZThisHA problem - sparse case",
                           "Sparse position 2 follows position 7: the positions of a sparse header rise."},
                       bad{"TWIC", "E-k_NZ/NumNZThisHA problem - sparse case",
                           "Sparse position 5 follows position 5: the positions of a sparse header rise."}}) {
    e.fill();
    term.clear();
    vxtrhd(c.header, in, to, e);
    EXPECT_EQ(err(), c.message) << c.header;
    EXPECT_TRUE(printed(c.line)) << out();
    EXPECT_TRUE(printed("(found in header '" + std::string(c.header) + "').")) << out();
    // Damage of a file is not an internal error of the program, so the flag must stay 0.
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  }
}

// Covers the limit on string length from both sides, a header that is not there, and a failure
// after the work array has been taken.
TEST_F(ReadCopyClose, HeadersThatCannotBeCopied) {
  const int32_t in = ha_unit(), to = ha_unit();
  // One string of 1025 characters serves both headers; the length given to putcv decides how much
  // of it is written.
  vx::TextArr longs(1, 1025);
  longs(1).fill('x');
  putcv(in, "L024", longs, 1, 1, 1, 1024, "x", e);
  putcv(in, "L025", longs, 1, 1, 1, 1025, "x", e);
  ASSERT_EQ(err(), "");
  vxtrhd("L024", in, to, e);
  ASSERT_EQ(err(), "");
  vxtrhd("L025", in, to, e);
  EXPECT_EQ(err(), "E-Cannot handle strings of length 1025");
  EXPECT_TRUE(printed("This routine cannot handle strings of length 1025.")) << out();
  EXPECT_TRUE(printed("[Maximum length is 1024 at present.]")) << out();
  // A limit of the copy, met by a file from outside: the user's error.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  e.fill();
  vxtrhd("GONE", in, to, e);
  EXPECT_EQ(err(), "E-header \"GONE\" not found");
  EXPECT_TRUE(printed("while searching unit number")) << out();
  EXPECT_TRUE(printed("unable to find header \"GONE\".")) << out();

  // A copy that fails inside gives its work array back.
  const int32_t bad = ha_unit(recdump::frame(
      {recdump::rec().t("IBAD"), recdump::rec().t("    2IFULL").t(std::string(70, ' ')).i(2).i(2).i(2)}));
  e.fill();
  // The description promises a 2 x 2 integer matrix, but the file ends there. The work array of 4
  // + 1 elements is already allocated when the read fails, so this goes through the release after
  // an error.
  vxtrhd("IBAD", bad, to, e);
  EXPECT_EQ(err(), "E--END OF FILE DURING READ");
  EXPECT_FALSE(vxiwk::st.iwork.allocated());
}

// Takes the actions "w", "rw" and "i" in turn, then an unknown kind and an unknown action, and
// checks after success and failure that the echo setting has come back.
TEST_F(ReadCopyClose, AccuracySummaries) {
  const int32_t to = ha_unit();
  vx::ftext st(70);
  // A setting other than "off", so that a restored echo can be told from one left off.
  vxseha("local", st);
  vxwiacs("w", to, 0, e);  // nothing to write
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(written(to).empty());

  vxaccsum::st.varaccsumstrings.allocate(3, vxaccsum::linelen);
  vxaccsum::st.dataaccsumstrings.allocate(2, vxaccsum::linelen);
  vxaccsum::st.varaccsumstrings(1).set("All variables accurate");
  vxaccsum::st.varaccsumstrings(2).set("to 5 figures");
  vxaccsum::st.dataaccsumstrings(1).set("Data");
  vxaccsum::st.numvarsumstrings = 2;
  vxaccsum::st.numdatasumstrings = 1;
  // The two kinds choose different long names: "1" the plain one and "o" the one that begins with
  // "Overall".
  vxaccsum::st.varaccsumtype = "1";
  vxaccsum::st.dataaccsumtype = "o";
  vxwiacs("w", to, 0, e);
  ASSERT_EQ(err(), "");
  vx::TextArr s(2, 22);
  // The strings are 22 wide because the longest line, "All variables accurate", has 22 characters;
  // the shorter second line is padded to that. The third line allocated is not written, as the
  // count is 2.
  getcvc(to, "ACSV", s, 2, 1, 2, 22, longname, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vx::rtrim(longname.view()), "Variable Accuracy Summary");
  EXPECT_EQ(s(2).view(), vx::padded("to 5 figures", 22));
  getcvc(to, "ACSD", s, 2, 1, 1, 4, longname, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vx::rtrim(longname.view()), "Overall Updated Data Accuracy Summary");
  // The echo setting is back to what it was, and nothing was echoed.
  vx::ftext eha(5);
  vxeha(eha, st);
  EXPECT_EQ(vx::rtrim(eha.view()), "local");
  EXPECT_FALSE(printed("written. Header 'ACSV'")) << out();

  // Copied from a file that has ACSD only.
  const int32_t in = ha_unit(), copy = ha_unit();
  putcv(in, "ACSD", names(4, {"Data"}), 1, 1, 1, 4, "Updated Data Accuracy Summary", e);
  // The source lacks ACSV, which must be passed over without an error, so the first record of the
  // copy is the name ACSD.
  vxwiacs("rw", copy, in, e);
  ASSERT_EQ(err(), "");
  const auto recs = written(copy);
  ASSERT_FALSE(recs.empty());
  EXPECT_EQ(recs[0], "ACSD");
  // Starts at 1 so that the search itself has to set it to 0.
  int32_t found = 1;
  ps4bfs(copy, "ACSV", found, e);
  EXPECT_EQ(found, 0);

  vxwiacs("i", 0, 0, e);
  EXPECT_EQ(vxaccsum::st.numvarsumstrings, 0);
  EXPECT_EQ(vxaccsum::st.dataaccsumtype.view(), " ");
  // The count must be above 0 for the kind to be looked at; with 0 lines the unknown "x" would go
  // unnoticed.
  vxaccsum::st.numvarsumstrings = 1;
  vxaccsum::st.varaccsumtype = "x";
  vxwiacs("w", to, 0, e);
  EXPECT_EQ(err(), "E-Unexpected VarAccSumType:x");
  e.fill();
  vxwiacs("q", to, 0, e);
  EXPECT_EQ(err(), "E-Unexpected ACTION:q");
  vxeha(eha, st);
  EXPECT_EQ(vx::rtrim(eha.view()), "local");
}

// Runs the same file with duplicate names through the four policies, then files without duplicates
// through a keep and a delete.
TEST_F(ReadCopyClose, NewFilesAreClosedByTheDuplicateHeaderPolicy) {
  // A policy letter, the message it must leave, whether the file still exists afterwards, and the
  // line printed about its fate, empty if none is expected.
  struct policy_case {
    char policy;
    std::string message;
    bool kept;
    std::string line;
  };
  const policy_case cases[] = {
      {'w', "W-Duplicate headers", true, ""},
      {'i', "W-Duplicate headers", true, ""},
      {'k', "E-Duplicate headers", true, "This new Header Array file kept despite the above errors."},
      {'d', "E-Duplicate headers", false, "This new Header Array file deleted because of the above errors."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.policy);
    e.fill();
    term.clear();
    vx::ftext st(70), policy(1), occurred(1, "n");
    policy = std::string(1, c.policy);
    // "s" stores the policy that clnwhf later asks for with "o".
    vxdphs("s", policy, occurred, 0, st);
    ASSERT_EQ(vxtest::trimmed(st), "");
    std::string path;
    const int32_t u = recdump::unit_on("", path);
    vxbas1::setvxishafile(u, 1, st);
    const std::vector<float> v{1};
    // "ab12" and "AB12" differ only in letter case, which counts as a duplicate; "OTHR" stands
    // between them, so comparing neighbours alone would not find the pair.
    put7r(u, "ab12", v, ha::seven({1}), ha::seven({}), ha::seven({1}), "x", 0, e);
    put7r(u, "OTHR", v, ha::seven({1}), ha::seven({}), ha::seven({1}), "x", 0, e);
    put7r(u, "AB12", v, ha::seven({1}), ha::seven({}), ha::seven({1}), "x", 0, e);
    ASSERT_EQ(err(), "");
    clnwhf(u, "keep", e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(std::filesystem::exists(path), c.kept);
    // The unit is closed under each policy, even when an error is returned.
    EXPECT_FALSE(vxfiles::connected(u));
    EXPECT_TRUE(printed("Details of such duplicate headers are displayed below.")) << out();
    EXPECT_TRUE(printed("Headers above are on file")) << out();
    if (!c.line.empty()) {
      EXPECT_TRUE(printed(c.line)) << out();
    }
    // Starts at -1 so that a 0 can only come from the stored mark, which was set to 1 above.
    int32_t mark = -1;
    vxbas1::getvxishafile(u, mark, st);
    EXPECT_EQ(mark, 0);
    std::filesystem::remove(path);
  }

  // Without duplicates: closed and kept quietly; "delete" deletes unlisted.
  for (const char* status : {"keep", "DELETE"}) {
    e.fill();
    std::string path;
    const int32_t u = recdump::unit_on("", path);
    const std::vector<float> v{1};
    put7r(u, "ONLY", v, ha::seven({1}), ha::seven({}), ha::seven({1}), "x", 0, e);
    // The upper-case "DELETE" must be recognised like "delete".
    clnwhf(u, status, e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(std::filesystem::exists(path), std::string_view(status) == "keep");
    std::filesystem::remove(path);
  }
}

}  // namespace
