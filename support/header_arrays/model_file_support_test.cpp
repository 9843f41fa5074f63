/*
 * Checks the model-file readers by writing small files with the library's own writers and reading
 * them back in both write types. The fixture builds one standard model of two variables and three
 * sets, with the element headers switched on or off, and most cases start from it. Outputs are
 * preset to values the readers would not produce for that model, so an untouched argument can be
 * told from one that was set. The damaged and cut-short files are put together record by record
 * instead. The error text is shared through the fixture, so it is cleared before a new file is
 * built.
 */
#include "header_arrays/model_file_support.h"

#include <limits>
#include <string>
#include <vector>

#include "header_arrays/counted_records.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_records.h"
#include "header_arrays/model_sets.h"
#include "header_arrays/variable_lists.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

namespace {

using hatest::names;

struct ModelFileSupport : hatest::files {
  // The two write types need differently opened units, so the type decides which helper supplies
  // one.
  int32_t unit_for(std::string_view wt) { return wt == "ha" ? ha_unit() : unit_on(); }
  void write_type(int32_t u, std::string_view wt) {
    vx::ftext w(2, wt);
    vxflwt("wr", u, w, e);
  }
  struct sizes {
    // The preset -9 differs from both 0 and the -1 that stands for an absent array, so a size that
    // was never set shows up.
    int32_t nvar = -9, nvcar = -9, maxcomp = -9, stnm = -9, numst = -9, numel = -9, elst = -9, vclb = -9, ss = -9,
            numss = -9, nssmp = -9;
  };
  sizes read(int32_t u) {
    sizes s;
    e.fill();
    // Known is 0 here, so the blank write type is ignored and the type comes from the file's own
    // header.
    rdneqsl(u, 0, " ", s.nvar, s.nvcar, s.maxcomp, s.stnm, s.numst, s.numel, s.elst, s.vclb, s.ss, s.numss, s.nssmp, e);
    return s;
  }
  // A model file with two variables and three sets (statuses k, u, k of 2,
  // 3 and 4 elements).
  int32_t file(std::string_view wt, bool elst, bool stel) {
    e.fill();
    const int32_t u = unit_for(wt);
    write_type(u, wt);
    wrvars(u, wt, "?", 2, 2, names(15, {"v1", "v2"}), std::vector<int32_t>{7, 2}, e);
    const std::vector<int32_t> ssz{2, 3, 4};
    wrsts(u, wt, 3, 3, names(12, {"A", "B", "C"}), ssz, names(80, {"a", "b", "c"}), 0, 0, 3, names(1, {"n", "n", "n"}),
          e);
    // Status letters without element names: the "4b" form is a label record followed by counted
    // records, the "ha" form a header.
    if (elst && !stel) {
      if (wt == "4b") {
        EXPECT_EQ(vxfiles::write_record(u, "ELST"), 0);
        wr1c1b(u, 3, names(1, {"k", "u", "k"}), 1, 3, 30000, "    ", e);
      } else {
        putcv(u, "ELST", names(1, {"k", "u", "k"}), 3, 1, 3, 1, "x", e);
      }
    }
    // Six names belong to the "k" sets A and C, 2 + 4, and their addresses are 1 and 3. Set B has
    // status "u" and takes address 0.
    if (elst && stel)
      wrstel(u, wt, 3, 3, ssz, names(1, {"k", "u", "k"}), 6, names(12, {"a1", "a2", "c1", "c2", "c3", "c4"}), 0, 0, 3,
             names(1, {"n", "n", "n"}), 0, std::vector<int32_t>{1, 0, 3}, e);
    // Two names that agree with no set sizes, so a count taken from this header by mistake would
    // show as 2.
    if (!elst && stel) putcv(u, "STEL", names(12, {"a1", "a2"}), 2, 1, 2, 12, "x", e);
    // A failed write would otherwise look like a fault of the reader under test.
    EXPECT_EQ(err(), "");
    return u;
  }
};

TEST_F(ModelFileSupport, OrdinalsOfOrdinarySets) {
  std::vector<int32_t> ord(3, -1);
  // The first argument is larger than the array on purpose, as the routine does not use it.
  zgords(9, 3, names(1, {"n", "y", "n"}), ord, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(ord, (std::vector<int32_t>{1, 0, 2}));
  // The unknown letter comes second, after one good entry. It is a fault of the caller, so the
  // internal error flag must be set as well.
  zgords(9, 3, names(1, {"n", "q", "n"}), ord, e);
  EXPECT_EQ(err(), "E-Unexpected STPOSTSIM: q");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(ModelFileSupport, ComplementOfAPointerList) {
  const std::vector<int32_t> ncomp{3, 5, 4}, count{0, 2, 4}, list{2, 5};
  // Room for the largest variable, of 5 components, is all that the work array needs.
  std::vector<int32_t> count2(3, -1), list2(5, -1), work(5);
  int32_t total2 = -1;
  opptr(3, ncomp, count, 2, list, 5, 5, count2, total2, list2, work, e);
  ASSERT_EQ(err(), "");
  // The first variable lists nothing and the last lists all 4 components, so neither adds to the
  // complement. Only the second does, with 1, 3 and 4, although the first has a COUNT2 of 3.
  EXPECT_EQ(count2, (std::vector<int32_t>{3, 3, 0}));
  EXPECT_EQ(total2, 3);
  EXPECT_EQ(std::vector<int32_t>(list2.begin(), list2.begin() + 3), (std::vector<int32_t>{1, 3, 4}));
  // Too little room for the complement.
  opptr(3, ncomp, count, 2, list, 2, 5, count2, total2, list2, work, e);
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_TRUE(printed("MMLIST")) << out();
}

TEST_F(ModelFileSupport, ModelReport) {
  tmodel(0, "MYMODEL", 4, "An identifier", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(out(),
            "  \n  THE UNDERLYING MODEL IS 'MYMODEL'.\n   VERSION NUMBER IS 4\n    IDENTIFIER IS 'An identifier'\n");
  // A negative unit is refused by the range test, whose numbered message is compared in expanded
  // form.
  tmodel(-1, "M", 1, "I", e);
  EXPECT_EQ(err(), recdump::expanded("E 1 110"));
}

TEST_F(ModelFileSupport, VariableListsInBothWriteTypes) {
  for (const char* wt : {"ha", "4b"}) {
    const int32_t u = file(wt, false, false);
    // Room for 4 variables while the file has 2, so the count must come from the file and not from
    // the arrays.
    vx::TextArr vn(4, 15);
    std::vector<int32_t> nc(4, -1);
    int32_t maxcomp = 0, nv = 0;
    rdvars(u, 0, " ", 4, "MMNV", maxcomp, nv, vn, nc, e);
    ASSERT_EQ(err(), "") << wt;
    EXPECT_EQ(nv, 2);
    EXPECT_EQ(maxcomp, 7);
    EXPECT_EQ(vn(2).view(), vx::padded("v2", 15));
    EXPECT_EQ(nc[1], 2);
  }
  // One variable: its count is the largest, whatever it is.
  const int32_t u = ha_unit();
  write_type(u, "ha");
  // A negative count is not realistic, but it shows that the maximum starts from the first
  // variable and not from 0.
  wrvars(u, "ha", "?", 1, 1, names(15, {"v"}), std::vector<int32_t>{-3}, e);
  vx::TextArr vn(1, 15);
  std::vector<int32_t> nc(1);
  int32_t maxcomp = 0, nv = 0;
  rdvars(u, 1, "ha", 1, "MMNV", maxcomp, nv, vn, nc, e);
  EXPECT_EQ(maxcomp, -3);
  // Names of another length.
  const int32_t w = ha_unit();
  putcv(w, "VARS", names(12, {"v"}), 1, 1, 1, 12, "x", e);
  // Cleared first, since the check below is about what this one call does to the flag.
  vxbas1::st.vxinternalerroroccurred = 0;
  rdvars(w, 1, "ha", 1, "MMNV", maxcomp, nv, vn, nc, e);
  EXPECT_EQ(err(), "E-NCRead/LLVC problem");
  // The file is damaged: the user's error.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_TRUE(printed("is damaged")) << out();
}

TEST_F(ModelFileSupport, SizesOfAModelFile) {
  // "4b" without VCAR: -1 and no error; statuses without STEL are counted.
  sizes s = read(file("4b", true, false));
  ASSERT_EQ(err(), "");
  EXPECT_EQ(s.nvar, 2);
  EXPECT_EQ(s.maxcomp, 7);
  EXPECT_EQ(s.stnm, 1);
  EXPECT_EQ(s.numst, 3);
  EXPECT_EQ(s.elst, 1);
  // Sets A and C have status "k", so 2 + 4 elements count and the 3 of set B do not.
  EXPECT_EQ(s.numel, 6);
  EXPECT_EQ(s.nvcar, -1);
  EXPECT_EQ(s.vclb, 0);
  EXPECT_EQ(s.ss, 0);
  EXPECT_EQ(s.numss, -1);
  EXPECT_EQ(s.nssmp, -1);
  // With STEL the count is STEL's.
  s = read(file("ha", true, true));
  // The model written by the fixture has no VCAR. The "4b" file above passes without it, while the
  // same lack stops an "ha" file.
  EXPECT_EQ(err(), "E-Header not found");  // VCAR is required in "ha"
  EXPECT_TRUE(printed(" Header \"VCAR\" not found.")) << out();
  // STNM without ELST: no element names, even with STEL.
  const int32_t u = file("ha", false, true);
  // VCAR is added here so that the reading gets past the required header and reaches the labels.
  putiv(u, "VCAR", std::vector<int32_t>{1, 2, 3}, 3, 1, 3, 1, "x", e);
  putcv(u, "VCLB", names(80, {"l"}), 1, 1, 1, 80, "x", e);
  s = read(u);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(s.elst, 0);
  EXPECT_EQ(s.numel, 0);
  EXPECT_EQ(s.nvcar, 3);
  EXPECT_EQ(s.vclb, 1);

  // Subsets, with and without their maps.
  const int32_t v = file("4b", true, true);
  // One subset with a map of two entries, 1 and 4, which gives the 1 and the 2 expected below.
  wrssmp(v, "4b", 1, 1, std::vector<int32_t>{1}, std::vector<int32_t>{3}, std::vector<int32_t>{0},
         std::vector<int32_t>{1}, 3, 3, names(1, {"n", "n", "n"}), std::vector<int32_t>{2, 3, 4}, 2, 2,
         std::vector<int32_t>{1, 4}, 0, 0, 3, names(1, {"n", "n", "n"}), 1, names(1, {"n"}), e);
  s = read(v);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(s.numel, 6);
  EXPECT_EQ(s.ss, 1);
  EXPECT_EQ(s.numss, 1);
  EXPECT_EQ(s.nssmp, 2);
}

// Sets read back as written, in both write types; what a "4b" file lacks
// ends the reading there.
TEST_F(ModelFileSupport, SetsOfAModelFile) {
  for (const char* wt : {"ha", "4b"}) {
    const int32_t u = file(wt, false, false);
    vx::TextArr nm(4, 12), lb(4, 80);
    std::vector<int32_t> sz(4, -1);
    int32_t numst = -9;
    rdsts(u, 0, " ", 4, "MMNST", numst, nm, sz, lb, e);
    ASSERT_EQ(err(), "") << wt;
    EXPECT_EQ(numst, 3);
    EXPECT_EQ(nm(3).view(), vx::padded("C", 12));
    // The fourth entry keeps its preset, so nothing is stored beyond the three sets of the file.
    EXPECT_EQ(sz, (std::vector<int32_t>{2, 3, 4, -1}));
    EXPECT_EQ(lb(2).view(), vx::padded("b", 80));
    // More sets than room: refused under the capacity's name.
    rdsts(u, 0, " ", 2, "MMNST - local to this routine", numst, nm, sz, lb, e);
    EXPECT_EQ(err(), "E-Parameter value problem") << wt;
    EXPECT_TRUE(printed("MMNST - local to this routine")) << out();
  }

  // "4b" files cut short: (labels written, counts of sizes and labels).
  struct part {
    // The flags choose which labels are written; the rest of a row is the number of entries behind
    // them and the expected results. Without STNM nothing is read, although sizes and labels are
    // there. With only 2 sizes for 3 names the error comes after storing, so the expected sizes
    // are 2, 3, -1.
    bool stnm, stsz, stlb;
    int32_t nsz, nlb;
    int32_t numst;
    std::vector<int32_t> sizes;
    std::string error;
  };
  const std::vector<part> parts{
      {false, true, true, 3, 3, -9, {-1, -1, -1}, ""},
      {true, false, true, 3, 3, 3, {-1, -1, -1}, ""},
      {true, true, false, 3, 3, 3, {2, 3, 4}, ""},
      {true, true, true, 2, 3, 3, {2, 3, -1}, recdump::expanded("E 1 110")},
      {true, true, true, 3, 2, 3, {2, 3, 4}, recdump::expanded("E 1 120")},
  };
  for (const part& p : parts) {
    e.fill();
    const int32_t u = unit_on();
    const auto put = [&](std::string_view label, auto write) {
      EXPECT_EQ(vxfiles::write_record(u, label), 0);
      write();
    };
    if (p.stnm) put("STNM", [&] { wr1c1b(u, 3, names(12, {"A", "B", "C"}), 1, 3, 30000, "    ", e); });
    if (p.stsz) put("STSZ", [&] { wr1i1b(u, 3, std::vector<int32_t>{2, 3, 4}, 1, p.nsz, 30000, "    ", e); });
    if (p.stlb) put("STLB", [&] { wr1c1b(u, 3, names(80, {"a", "b", "c"}), 1, p.nlb, 30000, "    ", e); });
    ASSERT_EQ(err(), "");
    vx::TextArr nm(3, 12), lb(3, 80);
    std::vector<int32_t> sz(3, -1);
    int32_t numst = -9;
    rdsts(u, 1, "4b", 3, "MMNST", numst, nm, sz, lb, e);
    EXPECT_EQ(err(), p.error) << p.stnm << p.stsz << p.stlb << p.nsz << p.nlb;
    EXPECT_EQ(numst, p.numst);
    EXPECT_EQ(sz, p.sizes);
    EXPECT_EQ(nm(1).view(), vx::padded(p.stnm ? "A" : "", 12));
  }

  // "ha" strings of another length, shorter or longer.
  for (const std::size_t len : {11u, 13u, 60u, 90u}) {
    e.fill();
    vxbas1::st.vxinternalerroroccurred = 0;
    const int32_t u = ha_unit();
    write_type(u, "ha");
    // Lengths below 60 are given to the names and the others to the labels. The header not under
    // test keeps its right length, so each pass can fail in one place only.
    const bool names_wrong = len < 60;
    putcv(u, "STNM", names(names_wrong ? len : 12, {"A"}), 1, 1, 1, static_cast<int32_t>(names_wrong ? len : 12), "x",
          e);
    putiv(u, "SSZ ", std::vector<int32_t>{2}, 1, 1, 1, 1, "x", e);
    putcv(u, "STLB", names(names_wrong ? 80 : len, {"a"}), 1, 1, 1, static_cast<int32_t>(names_wrong ? 80 : len), "x",
          e);
    ASSERT_EQ(err(), "");
    vx::TextArr nm(1, 12), lb(1, 80);
    std::vector<int32_t> sz(1);
    int32_t numst = 0;
    rdsts(u, 0, " ", 1, "MMNST", numst, nm, sz, lb, e);
    EXPECT_EQ(err(), names_wrong ? "E-NCRead/LLST problem" : "E-NCRead/LLABEL problem") << len;
    // The file is damaged: the user's error.
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  }
  // Another write type reads nothing.
  vx::TextArr nm(1, 12), lb(1, 80);
  std::vector<int32_t> sz(1, -1);
  int32_t numst = -9;
  // The type is passed as known, so it is not checked against the file, and "xy" matches neither
  // branch of the reader.
  rdsts(file("ha", false, false), 1, "xy", 1, "MMNST", numst, nm, sz, lb, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(numst, -9);
}

// The number of element names: from STEL when there, else from the status
// letters and the sizes.
TEST_F(ModelFileSupport, ElementCounts) {
  // A flag of -9 means that the routine must leave the argument alone, which happens when STEL
  // supplies the count.
  struct row {
    const char* wt;
    bool elst, stel;
    int32_t numst;
    std::vector<int32_t> sizes;
    int32_t flag, numel;
    std::string error;
  };
  const int32_t big = std::numeric_limits<int32_t>::max();
  // The sizes are passed in separately from the file, so a row can pair the letters k, u, k with
  // sizes the file does not have. The last row adds 1 to the largest 32-bit integer, in the third
  // set, and must be refused.
  const std::vector<row> rows{
      {"4b", true, true, 3, {2, 3, 4}, -9, 6, ""},   // STEL's count, ELST not looked at
      {"ha", true, true, 3, {2, 3, 4}, -9, 6, ""},   //
      {"4b", true, false, 3, {2, 3, 4}, 1, 6, ""},   // "k" sets only
      {"ha", true, false, 3, {2, 3, -4}, 1, 2, ""},  // a negative size is left out
      {"4b", false, false, 3, {2, 3, 4}, 0, 0, ""},  // neither: nothing
      {"ha", true, false, 2, {2, 3, 4}, 1, 0, "E-NUMST problem"},
      {"4b", true, false, 3, {big, 3, 1}, 1, 0, "E-Too many element names"},
  };
  for (const row& r : rows) {
    const int32_t u = file(r.wt, r.elst, r.stel);
    vx::TextArr status(3, 1);
    int32_t flag = -9, numel = 0;
    vxhmel(u, 0, " ", 3, r.numst, r.sizes, flag, status, numel, e);
    EXPECT_EQ(err(), r.error) << r.wt << r.elst << r.stel << r.numst;
    // After an expected error the outputs are not compared.
    if (!r.error.empty()) continue;
    EXPECT_EQ(flag, r.flag) << r.wt << r.elst << r.stel;
    EXPECT_EQ(numel, r.numel) << r.wt << r.elst << r.stel;
  }
}

}  // namespace
