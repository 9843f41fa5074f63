#include "statements/set_mappings.h"

#include <set>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/smvlst0.h"
#include "model_tables/zgsmvl.h"
#include "read_fixture.h"
#include "run_frame/fault_points.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

// Set tables passed to the routines, as the data model holds them.
struct set_row {
  std::string name, status;
  int32_t elad, size;
};
struct tables {
  int32_t mmnst = 0, mmel = 0;
  vx::Arr1<int32_t> ssz, elad;
  vx::TextArr stnm, stelst, stel;

  tables(const std::vector<set_row>& sets, const std::vector<std::string>& names) {
    mmnst = static_cast<int32_t>(sets.size());
    mmel = static_cast<int32_t>(names.size());
    ssz.allocate(mmnst);
    elad.allocate(mmnst);
    stnm.allocate(mmnst, 12);
    stelst.allocate(mmnst, 1);
    for (int32_t s = 1; s <= mmnst; ++s) {
      const set_row& r = vx::at1(sets, s);
      ssz(s) = r.size;
      elad(s) = r.elad;
      stnm(s).set(r.name);
      stelst(s).set(r.status);
    }
    stel.allocate(mmel, 12);
    for (int32_t k = 1; k <= mmel; ++k) stel(k).set(vx::at1(names, k));
  }
};

// A terminal whose writes of the lines numbered in FAIL (from 1) fail.
class mappings_failing_terminal final : public vxterm::sink {
 public:
  std::set<int32_t> fail;
  std::vector<std::string> lines;
  int32_t write_line(std::string_view line) override {
    lines.emplace_back(line);
    return fail.count(static_cast<int32_t>(lines.size())) ? 5 : 0;
  }
  std::string text() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
};

class set_mappings : public vxtest::fresh {
 protected:
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }
  // The terminal's lines from the first that holds FROM on (all when FROM
  // is empty), without the terminal's leading blank and trailing blanks.
  std::string shown(std::string_view from = {}) const {
    std::string s;
    bool on = from.empty();
    for (const auto& l : term.lines) {
      on = on || l.find(from) != std::string::npos;
      if (on) s += std::string(vx::rtrim(std::string_view(l).substr(l.empty() ? 0 : 1))) + "\n";
    }
    return s;
  }
  bool traced(std::string_view name) const { return printed("(ERROR RETURN FROM ROUTINE: " + std::string(name) + ")"); }
};

// The lines the routines print, as shown() gives them.
std::string range_report(int32_t v, int32_t k, int32_t size) {
  return "\n %% The value " + std::to_string(v) + " in position " + std::to_string(k) +
         " of set mapping 'UMAP'\n     is out of range.\n (This value should be between 1 and " + std::to_string(size) +
         ".)\n";
}
std::string missed_name(std::string_view el) {
  return " %% Set mapping \"UMAP\" is not onto since nothing from\n  set \"DOM\" maps onto element \"" +
         std::string(el) + "\" of set \"COD\".\n";
}
std::string missed_number(int32_t e) {
  return " %% Set mapping \"UMAP\" is not onto since nothing from\n  set \"DOM\" maps onto element number " +
         std::to_string(e) + " of set \"COD\".\n";
}
std::string trace(std::string_view name, std::string_view err) {
  return "\n  (ERROR RETURN FROM ROUTINE: " + std::string(name) + ")\n  (" + std::string(err) + ")\n";
}

// ---------------------------------------------------------------- zgepos

enum : int32_t { RHS = 1, COD, NONAME, NOELAD, UPPERK, TAIL, PAST, OVER, BOTH };

TEST_F(set_mappings, ElementPositionInTheCodomain) {
  // Element names: RHS (usa fra jpn) at 1..3, COD (FRA USA usa) at 4..6.
  const tables t({{"RHS", "k", 1, 3},
                  {"COD", "k", 4, 3},
                  {"NONAME", "u", 1, 3},
                  {"NOELAD", "k", 0, 3},
                  {"UPPERK", "K", 1, 3},
                  {"TAIL", "k", 6, 3},  // entries 6..8 of a list of 6
                  {"PAST", "k", 7, 1},  // first entry past the list
                  {"OVER", "k", 5, 3},  // runs past the list
                  {"BOTH", "u", -1, 3}},
                 {"usa", "fra", "jpn", "FRA", "USA", "usa"});
  struct row {
    int32_t value, rhs, cod, result;
    std::string err;
    bool box;
  };
  const std::vector<row> rows = {
      {1, RHS, COD, 2, "", false},  // usa: USA, the first match in the codomain's order
      {2, RHS, COD, 1, "", false},
      {3, RHS, COD, 0, "E-Element not in codomain", false},
      {0, RHS, COD, 0, "E-Value out of range", false},
      {4, RHS, COD, 0, "E-Value out of range", false},
      {1, NOELAD, COD, 0, "E-ELAD problem", true},
      {1, RHS, NOELAD, 0, "E-ELAD problem", true},
      {1, BOTH, COD, 0, "E-ELAD problem", true},  // the address is tested before the status
      {1, NONAME, COD, 0, "E-STELST problem", true},
      {1, RHS, UPPERK, 0, "E-STELST problem", true},
      {9, NONAME, COD, 0, "E-STELST problem", true},  // the status before the value
      {2, TAIL, COD, 0, "E-POS1 problem", true},
      {4, TAIL, COD, 0, "E-Value out of range", false},  // the value before the entry
      {1, RHS, PAST, 0, "E-POS2 problem", true},
      {0, RHS, 10, 0, "E-Unexpected set number", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "value " << r.value << " of set " << r.rhs << " in set " << r.cod);
    clean();
    const int32_t pos =
        zgepos("UMAP", r.value, r.rhs, r.cod, t.mmnst, t.ssz, t.elad, t.stnm, t.stelst, t.mmel, t.stel, e);
    EXPECT_EQ(err(), r.err);
    EXPECT_EQ(boxed(), r.box);
    if (r.err.empty()) {
      EXPECT_EQ(pos, r.result);
      EXPECT_EQ(out(), "");
      continue;
    }
    EXPECT_TRUE(traced("ZGEPOS")) << out();
    // Only the two errors of the caller's data print a message, of three
    // lines, before the trace.
    if (r.err == "E-Element not in codomain")
      EXPECT_EQ(shown("%%"),
                " %% Formula for mapping \"UMAP\":\n"
                "  element \"jpn\" on RHS is not in required set \"COD\"\n"
                "   which is the codomain set of this mapping.\n" +
                    trace("ZGEPOS", r.err));
    else if (r.err == "E-Value out of range")
      EXPECT_EQ(shown("%%"),
                " %% Formula for mapping \"UMAP\":\n"
                "  Value " +
                    std::to_string(r.value) +
                    " is out of range. It is expected to be\n"
                    "   between 1 and 3 (the size of the set \"" +
                    (r.rhs == RHS ? "RHS" : "TAIL") + "\").\n" + trace("ZGEPOS", r.err));
    else
      EXPECT_FALSE(printed("Formula for mapping")) << out();
  }

  // An error of the name search (the codomain runs past the list) is passed
  // up with the trace.
  clean();
  zgepos("UMAP", 1, RHS, OVER, t.mmnst, t.ssz, t.elad, t.stnm, t.stelst, t.mmel, t.stel, e);
  EXPECT_EQ(e.first(), 'E');
  EXPECT_TRUE(
      printed("   (ERROR RETURN FROM ROUTINE: GICFD )\n   (E--TYPE: 1  POSITION: 120)\n"
              "   (ERROR RETURN FROM ROUTINE: ZGEPOS)\n"))
      << out();
}

// ---------------------------------------------------------------- zgchmr

class mapping_check : public set_mappings {
 protected:
  // Sets: 1 DOM (its size per case), 2 COD (3 elements, names aa bb cc at
  // entries 3..5 of a list of 5), 3 EMPTY.
  tables t{{{"DOM", "k", 1, 0}, {"COD", "k", 3, 3}, {"EMPTY", "k", 1, 0}}, {"x1", "x2", "aa", "bb", "cc"}};
  void check(int32_t doit, int32_t domsize, int32_t cod, const std::vector<int32_t>& values, int32_t start,
             std::string_view flag, int32_t offset) {
    t.ssz(1) = domsize;
    zgchmr(doit, "UMAP        ", 1, cod, t.mmnst, t.ssz, -7, values, start, flag, "DOM", t.stnm(cod), t.mmel, t.stel,
           offset, e);
  }
};

TEST_F(mapping_check, RangeAndOntoReports) {
  enum : int32_t { COD = 2, EMPTY = 3 };
  const std::string not_onto = "E-Mapping UMAP         is not onto";
  struct row {
    std::string what;
    int32_t doit, domsize, cod;
    std::vector<int32_t> values;
    int32_t start;
    std::string flag;
    int32_t offset;
    std::string err, shown;
  };
  const std::vector<row> rows = {
      {"do-flag 0", 0, 2, COD, {0, 9}, 1, "x", 2, "W-kept", ""},
      {"onto, the codomain's size in range", 1, 3, COD, {3, 1, 2}, 1, "o ", 2, "", ""},
      {"three bad values, from the start position",
       1,
       4,
       COD,
       {7, 0, 3, 4, 9},
       2,
       "o",
       2,
       "E-Set mapping goes out of range",
       range_report(0, 1, 3) + range_report(4, 3, 3) + range_report(9, 4, 3) +
           trace("ZGCHMR", "E-Set mapping goes out of range")},
      {"no onto check", 1, 2, COD, {1, 1}, 1, "?", 2, "", ""},
      {"two missed",
       1,
       2,
       COD,
       {2, 2},
       1,
       "o",
       2,
       not_onto,
       "\n" + missed_name("aa") + missed_name("cc") + trace("ZGCHMR", not_onto)},
      {"two missed, no names",
       1,
       2,
       COD,
       {2, 2},
       1,
       "o",
       -1,
       not_onto,
       "\n" + missed_number(1) + missed_number(3) + trace("ZGCHMR", not_onto)},
      {"empty codomain",
       1,
       2,
       EMPTY,
       {1, 1},
       1,
       "o",
       -1,
       "E-Set mapping goes out of range",
       range_report(1, 1, 0) + range_report(1, 2, 0) + trace("ZGCHMR", "E-Set mapping goes out of range")},
      {"empty domain",
       1,
       0,
       COD,
       {},
       1,
       "o",
       2,
       not_onto,
       "\n" + missed_name("aa") + missed_name("bb") + missed_name("cc") + trace("ZGCHMR", not_onto)},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    if (r.doit == 0) e = "W-kept";
    check(r.doit, r.domsize, r.cod, r.values, r.start, r.flag, r.offset);
    EXPECT_EQ(err(), r.err);
    EXPECT_EQ(shown(), r.shown);
    EXPECT_FALSE(boxed());
  }
}

// An unexpected onto flag, and values or names that the check would read
// outside what it was given: internal errors, with nothing printed before
// the box.
TEST_F(mapping_check, InternalErrors) {
  struct row {
    std::string what;
    int32_t domsize;
    std::vector<int32_t> values;
    int32_t start;
    std::string flag;
    int32_t offset;
    std::string err;
  };
  const std::vector<row> rows = {
      {"upper-case flag", 2, {1, 1}, 1, "O", 2, "E-Unexpected ONTOCH: O"},
      {"values past their array", 3, {1, 2, 3}, 2, "?", 2, "E-Mapping values outside their array"},
      {"values before their array", 1, {1}, 0, "?", 2, "E-Mapping values outside their array"},
      {"names past the list", 1, {1}, 1, "o", 3, "E-Codomain names outside the element list"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    check(1, r.domsize, 2, r.values, r.start, r.flag, r.offset);
    EXPECT_EQ(err(), r.err);
    EXPECT_TRUE(boxed());
    EXPECT_TRUE(traced("ZGCHMR"));
    EXPECT_FALSE(printed("%% ")) << out();
  }
  // The mapping's name is put whole into ERRMES, which is cut to its length.
  clean();
  const std::string longname(70, 'N');
  t.ssz(1) = 1;
  zgchmr(1, longname, 1, 2, t.mmnst, t.ssz, 0, std::vector<int32_t>{1}, 1, "o", "DOM", "COD", t.mmel, t.stel, 2, e);
  EXPECT_EQ(err(), "E-Mapping " + std::string(60, 'N'));
}

// A message that cannot be written ends the check at once with its error.
TEST_F(mapping_check, MessageErrorEndsTheCheck) {
  struct row {
    std::string what;
    std::vector<int32_t> values;
    int32_t failing_line;
    std::string absent;
  };
  const std::vector<row> rows = {
      {"range message", {0, 9}, 2, "position 2"},
      {"onto message", {2, 2}, 3, "\"cc\""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    mappings_failing_terminal bad;
    bad.fail = {r.failing_line};
    vxterm::st.out = &bad;
    check(1, 2, 2, r.values, 1, "o", 2);
    vxterm::st.out = &term;
    EXPECT_EQ(err(), "E-WRITE ERROR in VXTOW");
    const std::string all = bad.text();
    EXPECT_NE(all.find("(ERROR RETURN FROM ROUTINE: ZGCHMR)"), std::string::npos) << all;
    EXPECT_EQ(all.find(r.absent), std::string::npos) << all;
  }
}

// ---------------------------------------------------------------- zgrsmv

// Sets 1 S3 (3 elements), 2 S0 (empty), 3 S2 (2). Coefficients: 1 MAPA(S3),
// 2 MAPE(S0), 3 WIDE(S3,S2), 4 MAPB(S2), all integer.
class mapping_store : public set_mappings {
 protected:
  void SetUp() override {
    set_mappings::SetUp();
    layout::sets({3, 0, 2});
    layout::coefficients({{"MAPA", "i", {1}}, {"MAPE", "i", {2}}, {"WIDE", "i", {1, 3}}, {"MAPB", "i", {3}}});
    store.ints[1] = {2, 1, 2};
    store.ints[2] = {};
    store.ints[3] = {1, 2, 3, 4, 5, 6};
    store.ints[4] = {5, 6};
    vxstore::use(&store);
    smvlst0::all_smvlst(kxinc1::st.mmncs, e);
    zgsmvl::allsmv("p", 4, e);
    ASSERT_EQ(err(), "");
  }
  void store_mapping(int32_t csno, int32_t domset) {
    zgrsmv(csno, domset, kxinc5::st.mmnst, kxinc5::st.ssz, kxinc1::st.mmncs, smvlst0::st.smvlst, e);
  }
  std::vector<int32_t> starts() const {
    const auto& l = smvlst0::st.smvlst;
    return {l.data(), l.data() + l.size()};
  }
  std::vector<int32_t> used() const {
    const auto& v = zgsmvl::st.stmval;
    return {v.data(), v.data() + zgsmvl::st.tpsmvl};
  }
  readfix::store store;
  zgsmvl::state& sv = zgsmvl::st;
};

TEST_F(mapping_store, ValuesAppendedAndStartsRecorded) {
  sv.tpsmvl = 1;
  sv.stmval(1) = 99;  // a value stored earlier in the pass

  // Not a generated program: nothing is stored.
  zgbas1::st.iszgprog = 0;
  store_mapping(1, 1);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(sv.tpsmvl, 1);
  EXPECT_EQ(starts(), (std::vector<int32_t>{-1, -1, -1, -1}));

  zgbas1::st.iszgprog = 1;
  struct step {
    int32_t csno, domset;
    std::vector<int32_t> starts, used;
    int32_t capacity;
  };
  const std::vector<step> steps = {
      // Fits the capacity of 4 exactly.
      {1, 1, {2, -1, -1, -1}, {99, 2, 1, 2}, 4},
      // An empty domain still takes one entry; the store grows by exactly one.
      {2, 2, {2, 5, -1, -1}, {99, 2, 1, 2, 0}, 5},
      {4, 3, {2, 5, -1, 6}, {99, 2, 1, 2, 0, 5, 6}, 7},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.csno);
    store_mapping(s.csno, s.domset);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(starts(), s.starts);
    EXPECT_EQ(used(), s.used);
    EXPECT_EQ(sv.dsmval, s.capacity);
    EXPECT_EQ(sv.stmval.size(), s.capacity);
  }
}

// A failed copy or growth leaves the start table and the used length as
// they were.
TEST_F(mapping_store, ErrorsLeaveStartsAndUsedLength) {
  sv.tpsmvl = 2;
  struct row {
    std::string what;
    int32_t csno, domset, numcs;
    std::string err;
  };
  const std::vector<row> rows = {
      {"more values than the domain's size", 3, 1, 4, "E-DimOutIntArray is too small"},
      {"the copy refuses the coefficient", 4, 3, 3, "E - csno out of range"},
      {"no entry in the start table", 5, 1, 4, "E - csno out of range"},
      {"no such domain", 1, 4, 4, "E-Unexpected set number"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    kxinc1::st.numcs = r.numcs;
    store_mapping(r.csno, r.domset);
    EXPECT_EQ(err(), r.err);
    EXPECT_TRUE(traced("ZGRSMV")) << out();
    EXPECT_EQ(starts(), (std::vector<int32_t>{-1, -1, -1, -1}));
    EXPECT_EQ(sv.tpsmvl, 2);
  }

  // The store (now of 5 entries) cannot grow to the 7 entries needed.
  clean();
  sv.tpsmvl = 4;
  vxfault::limit(6);
  store_mapping(1, 1);
  vxfault::limit(0);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_TRUE(traced("ALLSMV") && traced("ZGRSMV")) << out();
  EXPECT_EQ(starts(), (std::vector<int32_t>{-1, -1, -1, -1}));
  EXPECT_EQ(sv.tpsmvl, 4);
}

}  // namespace
