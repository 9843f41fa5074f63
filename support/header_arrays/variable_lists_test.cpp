/*
 * Writes variable lists and component pointer lists to temporary units and checks the raw records,
 * then what the readers return from them. Three fixtures build on each other: the base writes
 * single lists, the next adds the top of a model file, the last a whole Solution file. Calls share
 * the error field e, which is blanked with e.fill() before a call that follows an expected error.
 * Within a unit the write type goes first, since readers called with a blank type take it from the
 * file.
 */
#include "header_arrays/variable_lists.h"

#include <string>
#include <vector>

#include "header_arrays/counted_records.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_records.h"
#include "header_arrays/model_sets.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

namespace {

using hatest::names;
using recdump::ints;
using recdump::rec;

// A pointer list is a count for each variable plus one joined list of component numbers. Only
// variables with some but not all components have entries: with 3, 5 and 4 components, counts {0,
// 2, 4} and list {2, 5} mean none of x1, components 2 and 5 of x2, and all of x3.
struct VariableLists : hatest::files {
  // Three variables of 3, 5 and 4 components.
  vx::TextArr vnames = names(15, {"x1", "x2", "x3"});
  std::vector<int32_t> ncomp{3, 5, 4};

  // A unit for the write type: marked as a Header Array file for "ha".
  int32_t unit_for(std::string_view wt) { return wt == "ha" ? ha_unit() : unit_on(); }
  // The long name fills characters 10 to 79 of a header's second record. The size check comes
  // first because substr throws when its start lies past the end; a missing or short record then
  // shows up as a plain mismatch.
  static std::string longname_of(const std::vector<std::string>& recs, std::size_t k) {
    return k < recs.size() && recs[k].size() >= 80 ? recs[k].substr(10, 70) : "(no description)";
  }
  void write_type(int32_t u, std::string_view wt) {
    vx::ftext w(2, wt);
    vxflwt("wr", u, w, e);
    ASSERT_EQ(err(), "");
  }
  void pointer(int32_t u, std::string_view h, std::string_view wt, const std::vector<int32_t>& counts,
               const std::vector<int32_t>& list) {
    // Works on a copy padded to at least one element, so an empty list still passes a real array:
    // the total handed over is 0 while the array size is 1.
    std::vector<int32_t> l = list;
    l.resize(std::max<std::size_t>(l.size(), 1));
    e.fill();
    wrptr(u, h, wt, "The list", static_cast<int32_t>(counts.size()), static_cast<int32_t>(counts.size()), counts,
          static_cast<int32_t>(list.size()), static_cast<int32_t>(l.size()), l, e);
    // ASSERT in a helper leaves only the helper, so the calling test carries on after a failure
    // here.
    ASSERT_EQ(err(), "");
  }
  // rptrd of the list HEADER with the write type given.
  std::string read(int32_t u, std::string_view h, std::string_view wt, std::vector<int32_t>& counts,
                   std::vector<int32_t>& list, int32_t& total, int32_t known = 1) {
    // The arrays start at -1, which is no valid count or component number, so an element the
    // reader did not fill stands out in a comparison.
    counts.assign(3, -1);
    list.assign(10, -1);
    e.fill();
    rptrd(u, h, known, wt, 3, ncomp, counts, total, 10, "MMLIST", list, e);
    // Cuts the list to the entries read, so tests can compare whole vectors. The clamp keeps the
    // resize within 0 to 10 even if a failed read leaves an odd total; the -1 some callers start
    // with becomes 0.
    list.resize(static_cast<std::size_t>(std::clamp(total, 0, 10)));
    return err();
  }
};

TEST_F(VariableLists, VariableLists) {
  struct which {
    const char* w;
    const char* longname;
  };
  const which table[] = {{"?", "Names of the variables"},
                         {"c", "Names of the variables (condensed only)"},
                         {"b", "Names of the variables (condensed+backsolved)"}};
  for (const auto& t : table) {
    const int32_t u = ha_unit();
    wrvars(u, "ha", t.w, 3, 3, vnames, ncomp, e);
    ASSERT_EQ(err(), "");
    const auto recs = written(u);
    // Each "ha" header takes three records: name, description and data. The second header
    // therefore begins at index 3 and its description is at index 4.
    ASSERT_EQ(recs.size(), 6u);
    EXPECT_EQ(longname_of(recs, 1), vx::padded(t.longname, 70)) << t.w;
    EXPECT_EQ(recs[3], "VNCP");
    EXPECT_EQ(longname_of(recs, 4), vx::padded("Number of components of variables at header VARS", 70));
  }
  wrvars(ha_unit(), "ha", "x", 3, 3, vnames, ncomp, e);
  EXPECT_EQ(err(), "E-Unexpected WhichVar:x");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  // "4b": the letter is not looked at; one label, two runs.
  e.fill();
  const int32_t u = unit_on();
  wrvars(u, "4b", "x", 3, 3, vnames, ncomp, e);
  ASSERT_EQ(err(), "");
  const auto recs = written(u);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0], "VARS");
  EXPECT_EQ(recs[1].substr(0, 16), rec().t("    ").i(1).i(3).i(3).str());
  // Four blanks and three 4-byte integers make 16 bytes, then come three names of 15 characters,
  // 61 bytes in all.
  EXPECT_EQ(recs[1].size(), 16u + 3 * 15);
  EXPECT_EQ(recs[2], rec().t("    ").i(1).i(3).i(3).i(3).i(5).i(4).str());
  // The write type is compared with its case, so "HA" is refused although "ha" is accepted.
  wrvars(u, "HA", "c", 3, 3, vnames, ncomp, e);
  EXPECT_EQ(err(), "E-Unexpected WriteType:HA");
}

TEST_F(VariableLists, PointerListsWritten) {
  // "ha": the counts at SHCK, the list at SHCL.
  int32_t u = ha_unit();
  pointer(u, "SHCK", "ha", {0, 2, 4}, {2, 5});
  auto recs = written(u);
  ASSERT_EQ(recs.size(), 6u);
  EXPECT_EQ(recs[0], "SHCK");
  EXPECT_EQ(longname_of(recs, 1), vx::padded("The list", 70));
  EXPECT_EQ(recs[3], "SHCL");
  EXPECT_EQ(longname_of(recs, 4), vx::padded("LIST for The list", 70));
  // The list's long name is cut to 70 characters.
  u = ha_unit();
  const std::vector<int32_t> counts{0, 2, 4}, list{2, 5};
  const std::string long70(70, 'n');
  // The list's header is named by putting "L" in place of the fourth character, so OREX gives
  // OREL.
  wrptr(u, "OREX", "ha", long70, 3, 3, counts, 2, 2, list, e);
  ASSERT_EQ(err(), "");
  recs = written(u);
  EXPECT_EQ(recs[3], "OREL");
  // "LIST for " takes 9 characters, which leaves 61 of the 70 for the name given.
  EXPECT_EQ(longname_of(recs, 4), "LIST for " + std::string(61, 'n'));

  // A header whose fourth character is "L": the counts, then the refusal.
  u = ha_unit();
  // Replacing the fourth character of SHCL gives SHCL again, so counts and list would share one
  // header name. The three records found afterwards are the counts header alone.
  wrptr(u, "SHCL", "ha", "x", 3, 3, counts, 2, 2, list, e);
  EXPECT_EQ(err(), "E-Headers must not agree");
  EXPECT_EQ(written(u).size(), 3u);

  // An empty list is a header of no entries, or a run with total 0.
  e.fill();
  u = ha_unit();
  pointer(u, "ENDO", "ha", {0, 5, 4}, {});
  recs = written(u);
  ASSERT_EQ(recs.size(), 6u);
  // The integers are read from byte 80, just past the long name, which ends at character 79.
  EXPECT_EQ(ints(recs[4], 80), (std::vector<int32_t>{2, 0, 1}));
  u = unit_on();
  pointer(u, "ENDO", "4b", {0, 5, 4}, {});
  recs = written(u);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0], "ENDO");
  EXPECT_EQ(recs[1], rec().t("    ").i(1).i(3).i(3).i(0).i(5).i(4).str());
  EXPECT_EQ(recs[2], rec().t("    ").i(1).i(0).i(0).str());

  // The checks of the arguments.
  struct bad {
    int32_t nv, dimc, total, mmlist;
    std::string error;
  };
  // Each row breaks one rule: a total of 3 against a list array of 2, no variables at all, and a
  // count array of 2 for 3 variables.
  const bad table[] = {{3, 3, 3, 2, "E 1 110"}, {0, 3, 0, 2, "E 1 120"}, {3, 2, 0, 2, "E 1 130"}};
  for (const auto& b : table) {
    e.fill();
    wrptr(unit_on(), "EXOG", "4b", "x", b.nv, b.dimc, counts, b.total, b.mmlist, list, e);
    EXPECT_EQ(err(), recdump::expanded(b.error));
  }
  e.fill();
  wrptr(unit_on(), "EXOG", "Ha", "x", 3, 3, counts, 2, 2, list, e);
  EXPECT_EQ(err(), "E-Unexpected WriteType:Ha");
}

TEST_F(VariableLists, PointerListsRoundTrip) {
  for (const char* wt : {"ha", "4b"}) {
    const int32_t u = unit_for(wt);
    // Needed for the read with a blank type below, which has only this record to tell it how the
    // file was written.
    write_type(u, wt);
    wrvars(u, wt, "?", 3, 3, vnames, ncomp, e);
    pointer(u, "OREX", wt, {0, 2, 4}, {2, 5});
    // x1 has all 3 components and x3 has none, so neither adds entries; the list 1, 3, 4 belongs
    // to x2 alone.
    pointer(u, "ORND", wt, {3, 3, 0}, {1, 3, 4});
    std::vector<int32_t> counts, list;
    int32_t total = -1;
    // The second list first, then the first, found wherever they stand;
    // with the write type from the file too.
    EXPECT_EQ(read(u, "ORND", wt, counts, list, total), "") << wt;
    EXPECT_EQ(counts, (std::vector<int32_t>{3, 3, 0}));
    EXPECT_EQ(list, (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(read(u, "OREX", " ", counts, list, total, 0), "") << wt;
    EXPECT_EQ(counts, (std::vector<int32_t>{0, 2, 4}));
    EXPECT_EQ(total, 2);
    EXPECT_EQ(list, (std::vector<int32_t>{2, 5}));
  }
  std::vector<int32_t> counts, list;
  int32_t total = 0;
  EXPECT_EQ(read(unit_on(), "OREX", "4b", counts, list, total), "E-Header \"OREX\" not found");
  const int32_t u = unit_on();
  pointer(u, "OREX", "4b", {0, 2, 4}, {2, 5});
  EXPECT_EQ(read(u, "OREX", "hb", counts, list, total), "E-Unexpected ReadType:hb");
}

TEST_F(VariableLists, PointerListsAreChecked) {
  struct bad {
    const char* what;
    std::vector<int32_t> counts, list;
    std::string error;
  };
  // Rows vary x2, which has 5 components. Counts {0, 2, 4} need exactly 2 entries, because x3 with
  // 4 of 4 is complete and lists nothing. The writer accepts these values; the reader is what
  // refuses them.
  const bad table[] = {
      {"entry above NCOMP", {0, 2, 4}, {2, 6}, "E 2 240"},
      {"entry 0", {0, 2, 4}, {0, 5}, "E 2 230"},
      {"list longer than the counts need", {0, 2, 4}, {2, 5, 1}, "E 4 240"},
      {"list shorter than the counts need", {0, 2, 4}, {2}, "E 4 230"},
      {"count above NCOMP", {0, 6, 4}, {1, 2, 3, 4, 5, 6}, "E 2 220"},
      {"negative count", {0, -1, 4}, {}, "E 2 210"},
  };
  for (const auto& b : table) {
    for (const char* wt : {"ha", "4b"}) {
      const int32_t u = unit_for(wt);
      e.fill();
      pointer(u, "SHCK", wt, b.counts, b.list);
      std::vector<int32_t> counts, list;
      int32_t total = 0;
      // Cleared after writing, so the flag and the terminal text checked below come from the read
      // alone.
      vxbas1::st.vxinternalerroroccurred = 0;
      term.clear();
      EXPECT_EQ(read(u, "SHCK", wt, counts, list, total), recdump::expanded(b.error)) << b.what << " " << wt;
      // The file is damaged: the user's error, with the file named.
      EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0) << b.what << " " << wt;
      EXPECT_TRUE(printed("is damaged")) << b.what << " " << wt;
    }
  }
  // A list longer than the caller's array is the capacity problem.
  e.fill();
  const int32_t u = unit_on();
  pointer(u, "SHCK", "4b", {0, 2, 4}, {2, 5});
  // The file holds 2 entries but the array has room for 1, and the size passed to rptrd says so.
  std::vector<int32_t> counts(3), list(1);
  int32_t total = 0;
  rptrd(u, "SHCK", 1, "4b", 3, ncomp, counts, total, 1, "MMLIST", list, e);
  EXPECT_EQ(err(), "E-Parameter value problem");
}

TEST_F(VariableLists, ComponentsOutOfOrderAreWarnedAbout) {
  // Covers a falling pair and a repeated one: strictly increasing order rules out equal neighbours
  // too. The read still delivers the entries as they stand in the file.
  for (const std::vector<int32_t>& entries : {std::vector<int32_t>{3, 2}, std::vector<int32_t>{2, 2}}) {
    term.clear();
    int32_t zero = 0;
    // Sets the warning count to 0, so the "hm" query after the read gives 1 for this read alone
    // and not a sum over both passes.
    vxwrn("st", zero);
    const int32_t u = unit_on();
    pointer(u, "SHCK", "4b", {0, 2, 4}, entries);
    std::vector<int32_t> counts, list;
    int32_t total = 0;
    EXPECT_EQ(read(u, "SHCK", "4b", counts, list, total), "W-Components not in increasing order");
    EXPECT_EQ(list, entries);
    int32_t warnings = 0;
    vxwrn("hm", warnings);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(out(),
              "  \n"
              "  %%WARNING IN RPTRD\n"
              "  Components in list for variable number  2\n"
              "  are not in strictly increasing order.\n"
              "  When J= 1\n"
              "  N3= " +
                  std::to_string(entries[0]) + " and N4= " + std::to_string(entries[1]) +
                  "\n"
                  "  \n");
  }
}

// Equations and Solution files written earlier.

struct OldModelFiles : VariableLists {
  // The top of an Equations or Solution file: write type, model, variables
  // and one set.
  int32_t top(std::string_view wt) {
    const int32_t u = unit_for(wt);
    write_type(u, wt);
    wmodel(u, wt, "OLDMODEL", 3, vx::padded("Identifier of the old model", 60), e);
    wrvars(u, wt, "?", 3, 3, vnames, ncomp, e);
    wrsts(u, wt, 1, 1, names(12, {"COM"}), std::vector<int32_t>{2}, names(80, {"c"}), 0, 0, 1, names(1, {"n"}), e);
    // EXPECT is used because ASSERT can only return from a void function, and this one returns the
    // unit so that tests can append more headers.
    EXPECT_EQ(err(), "");
    return u;
  }
  void sizes(int32_t u, std::string_view wt, std::initializer_list<std::pair<const char*, int32_t>> arrays) {
    for (const auto& [h, n] : arrays) {
      // The values are all 1 because only the array lengths are looked at. At least one element is
      // kept so that a length of 0 still has an array behind it.
      std::vector<int32_t> v(static_cast<std::size_t>(std::max(n, 1)), 1);
      if (wt == "4b") {
        ASSERT_EQ(vxfiles::write_record(u, h), 0);
        wr1i1b(u, n, v, 1, n, 8000, "    ", e);
      } else {
        putiv(u, h, v, std::max(n, 1), 1, n, 1, "x", e);
      }
    }
    ASSERT_EQ(err(), "");
  }
  // Kept apart from sizes because the number of rows is the value stored at NROW, not the length
  // of an array.
  void nrow(int32_t u, std::string_view wt, int32_t rows) {
    if (wt == "4b") {
      ASSERT_EQ(vxfiles::write_record(u, "NROW"), 0);
      ASSERT_EQ(vxfiles::write_record(u, rec().t("    ").i(rows).str()), 0);
    } else {
      putiv(u, "NROW", std::vector<int32_t>{rows}, 1, 1, 1, 1, "x", e);
    }
  }
  struct eqsizes {
    // The start value -9 differs from the -1 and 0 that rdneq gives for absent arrays, so a size
    // it never set can be told from one it reported.
    int32_t nvar = -9, nvcar = -9, maxcomp = -9, neqnm = -9, neqar = -9, nrow = -9, nnonz = -9, ncptr = -9;
    int32_t stnm = -9, numst = -9, numel = -9, elst = -9, vclb = -9, eqlb = -9, ss = -9, numss = -9, nssmp = -9;
  };
  eqsizes equations(int32_t u) {
    eqsizes s;
    rdneq(u, 0, " ", s.nvar, s.nvcar, s.maxcomp, s.neqnm, s.neqar, s.nrow, s.nnonz, s.ncptr, s.stnm, s.numst, s.numel,
          s.elst, s.vclb, s.eqlb, s.ss, s.numss, s.nssmp, e);
    return s;
  }
};

TEST_F(OldModelFiles, EquationsFileSizes) {
  // "4b" without EQNM: its size -1, EQAR's 0, no EQLB, and no error.
  int32_t u = top("4b");
  nrow(u, "4b", 17);
  sizes(u, "4b", {{"NONZ", 40}, {"CPTR", 12}});
  eqsizes s = equations(u);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(s.nvar, 3);
  EXPECT_EQ(s.maxcomp, 5);
  EXPECT_EQ(s.numst, 1);
  // VCAR was not written either, and its size likewise comes back as -1.
  EXPECT_EQ(s.nvcar, -1);
  EXPECT_EQ(s.nrow, 17);
  EXPECT_EQ(s.nnonz, 40);
  EXPECT_EQ(s.ncptr, 12);
  EXPECT_EQ(s.neqnm, -1);
  EXPECT_EQ(s.neqar, 0);
  EXPECT_EQ(s.eqlb, 0);

  // "ha" with every array.
  u = top("ha");
  nrow(u, "ha", 5);
  sizes(u, "ha", {{"VCAR", 6}, {"NONZ", 40}, {"CPTR", 12}, {"EQNM", 5}, {"EQAR", 9}, {"EQLB", 5}});
  s = equations(u);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(s.nrow, 5);
  EXPECT_EQ(s.nvcar, 6);
  EXPECT_EQ(s.neqnm, 5);
  EXPECT_EQ(s.neqar, 9);
  EXPECT_EQ(s.eqlb, 1);

  // "ha" without EQNM: required there.
  u = top("ha");
  nrow(u, "ha", 5);
  sizes(u, "ha", {{"VCAR", 6}, {"NONZ", 40}, {"CPTR", 12}});
  s = equations(u);
  EXPECT_EQ(err(), "E-Header not found");
  EXPECT_TRUE(printed(" Header \"EQNM\" not found.")) << out();
}

TEST_F(OldModelFiles, OldEquationsFile) {
  for (const char* wt : {"ha", "4b"}) {
    const int32_t u = top(wt);
    pointer(u, "OREX", wt, {0, 2, 4}, {2, 5});
    pointer(u, "ORND", wt, {3, 3, 0}, {1, 3, 4});
    vx::ftext mname(8), ident(60);
    int32_t version = 0, nv = 0, maxcomp = 0, ext = 0, ent = 0;
    vx::TextArr vn(5, 15);
    // The arrays hold 5 variables and 10 entries, more than the 3 variables and 2 or 3 entries in
    // the file, so the limits passed to rden4 are not reached.
    std::vector<int32_t> nc(5), exc(5), enc(5), exl(10), enl(10);
    term.clear();
    rden4(u, mname, version, ident, 5, "MMNV", nv, vn, nc, maxcomp, exc, enc, 10, "MMLIST", ext, exl, ent, enl, 1, e);
    ASSERT_EQ(err(), "") << wt;
    EXPECT_EQ(mname.str(), "OLDMODEL");
    EXPECT_EQ(version, 3);
    EXPECT_EQ(nv, 3);
    EXPECT_EQ(maxcomp, 5);
    EXPECT_EQ(vn(3).view(), vx::padded("x3", 15));
    EXPECT_EQ(ext, 2);
    EXPECT_EQ(ent, 3);
    EXPECT_EQ(enl[2], 4);
    EXPECT_TRUE(
        printed("  INFORMATION FROM THE OLD FILE IS AS FOLLOWS:\n"
                "  \n"
                "  THE UNDERLYING MODEL IS 'OLDMODEL'.\n"
                "   VERSION NUMBER IS 3\n"
                "    IDENTIFIER IS 'Identifier of the old model'\n"))
        << wt;
  }
}

struct OldSolutionFile : OldModelFiles {
  // An "ha" Solution file: variables A (c, 3 components), B (b, 2), C (c,
  // 4) on VARS; VCNM names A, B, Z (on neither), C.
  int32_t file(const std::vector<int32_t>& exog, const std::vector<int32_t>& list,
               std::initializer_list<std::string_view> letters = {"c", "b", "x", "c"}) {
    const int32_t u = ha_unit();
    write_type(u, "ha");
    wmodel(u, "ha", "SOLMODEL", 1, "Solution", e);
    wrvars(u, "ha", "b", 3, 3, names(15, {"A", "B", "C"}), std::vector<int32_t>{3, 2, 4}, e);
    const auto n = static_cast<int32_t>(letters.size());
    vx::TextArr all(n, 15);
    // Names go by position: A, B, C, D for four letters. The entry marked "x" is not on VARS, so
    // the third VARS variable pairs with the fourth name, D.
    for (int32_t k = 1; k <= n; ++k) all(k).set(std::string(1, static_cast<char>('A' + k - 1)));
    putcv(u, "VCNM", all, n, 1, n, 15, "All variables", e);
    putcv(u, "VCS0", names(1, letters), n, 1, n, 1, "Letters", e);
    const std::vector<int32_t> nc{3, 2, 4};
    std::vector<int32_t> l = list;
    l.resize(std::max<std::size_t>(l.size(), 1));
    wrptr(u, "OREX", "ha", "Exogenous", 3, 3, exog, static_cast<int32_t>(list.size()), static_cast<int32_t>(l.size()),
          l, e);
    EXPECT_EQ(err(), "");
    return u;
  }
  int32_t nc = -1, version = 0, ext = -1, ent = -1;
  vx::ftext mname{8}, ident{60};
  vx::TextArr vn{5, 12};
  // Initializers run in declaration order, so ncomp_out has to stand before exc and enc, which
  // copy it.
  std::vector<int32_t> ncomp_out = std::vector<int32_t>(5, -1), exc = ncomp_out, enc = ncomp_out;
  std::vector<int32_t> exl = std::vector<int32_t>(10, -1), enl = exl, work = std::vector<int32_t>(4, 0);
  // The default of 4 is the largest component count in the file and also the length of work.
  // Results land in the fixture's members, which later calls overwrite.
  void read(int32_t u, int32_t countonly, int32_t mmcomp = 4) {
    rdensl(u, countonly, nc, 0, mmcomp, work, mname, version, ident, vn, ncomp_out, exc, enc, 10, "MMLIST", ext, exl,
           ent, enl, 0, e);
  }
};

TEST_F(OldSolutionFile, CondensedVariablesAndTheirComplement) {
  // A: component 2 of 3 exogenous; B: none; C: all 4.
  const int32_t u = file({1, 0, 4}, {2});
  read(u, 0);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(nc, 2);
  EXPECT_EQ(vn(1).view(), vx::padded("A", 12));
  EXPECT_EQ(vn(2).view(), vx::padded("D", 12));  // the fourth VCNM name, for C
  EXPECT_EQ(ncomp_out[0], 3);
  EXPECT_EQ(ncomp_out[1], 4);
  EXPECT_EQ(exc[0], 1);
  EXPECT_EQ(exc[1], 4);
  // C is wholly exogenous, so its 4 components count in exc but add nothing to the list; the total
  // is A's single entry.
  EXPECT_EQ(ext, 1);
  EXPECT_EQ(exl[0], 2);
  // The endogenous list: components 1 and 3 of A, none of C.
  EXPECT_EQ(enc[0], 2);
  EXPECT_EQ(enc[1], 0);
  EXPECT_EQ(ent, 2);
  EXPECT_EQ(exl[0], 2);
  EXPECT_EQ(enl[0], 1);
  EXPECT_EQ(enl[1], 3);
  EXPECT_EQ(mname.str(), "SOLMODEL");
}

TEST_F(OldSolutionFile, CountOnlyAndRefusals) {
  // The count alone needs neither MODL nor OREX.
  int32_t u = ha_unit();
  write_type(u, "ha");
  wrvars(u, "ha", "b", 3, 3, names(15, {"A", "B", "C"}), std::vector<int32_t>{3, 2, 4}, e);
  putcv(u, "VCNM", names(15, {"A", "B", "C"}), 3, 1, 3, 15, "x", e);
  putcv(u, "VCS0", names(1, {"c", "b", "c"}), 3, 1, 3, 1, "x", e);
  read(u, 1);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(nc, 2);

  struct bad {
    const char* what;
    std::vector<int32_t> exog, list;
    std::vector<std::string_view> letters;
    int32_t mmcomp;
    std::string error;
  };
  // In the first row B has both of its 2 components exogenous, so it needs no list entries and {2}
  // is still a valid list; only its letter "b" makes it an error. The next two rows give 4 and 2
  // letters "c" or "b" for 3 VARS variables. In the last, C's 4 components exceed 3.
  const bad table[] = {
      {"backsolved variable with exogenous components",
       {1, 2, 4},
       {2},
       {"c", "b", "x", "c"},
       4,
       "E-Expect EXCMPFile=0"},
      {"more letters than VARS variables",
       {1, 0, 4},
       {2},
       {"c", "b", "x", "c", "c"},
       4,
       "E-KCONDPLUSBS,NUMBVCFILE problem"},
      {"fewer letters than VARS variables", {1, 0, 4}, {2}, {"c", "b"}, 4, "E-KCONDPLUSBS,NUMBVCFILE problem"},
      {"a variable with more than MMCOMP components", {1, 0, 4}, {2}, {"c", "b", "x", "c"}, 3, "E-MMCOMP too small"},
  };
  for (const auto& b : table) {
    e.fill();
    // An initializer_list cannot be built from a vector whose length is known only at run time, so
    // each length in the table is spelled out.
    const int32_t f = [&] {
      switch (b.letters.size()) {
        case 2:
          return file(b.exog, b.list, {b.letters[0], b.letters[1]});
        case 5:
          return file(b.exog, b.list, {b.letters[0], b.letters[1], b.letters[2], b.letters[3], b.letters[4]});
        default:
          return file(b.exog, b.list, {b.letters[0], b.letters[1], b.letters[2], b.letters[3]});
      }
    }();
    read(f, 0, b.mmcomp);
    EXPECT_EQ(err(), b.error) << b.what;
  }

  // A "4b" file.
  e.fill();
  u = unit_on();
  write_type(u, "4b");
  read(u, 1);
  EXPECT_EQ(err(), "E-Can only read HA Solution file");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

}  // namespace
