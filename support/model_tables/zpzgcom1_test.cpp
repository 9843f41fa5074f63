// The set mappings of module zpzgcom1: their load from the Auxiliary Table
// file (written here with the library's Header Array writers) and the
// allocators of the mapping arrays and of the values array.
#include "model_tables/zpzgcom1.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "header_arrays/matrix_writers.h"
#include "model_tables/aux_prelude.h"
#include "model_tables/aux_tables.h"
#include "model_tables/kxinc5.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/fault_points.h"
#include "run_frame/vxbas1.h"

namespace {

using vxtest::trimmed;
using ints = std::vector<int32_t>;

// One header of a fragment: integers (a column) or one-character strings.
struct header {
  std::string name;
  ints values;
  std::vector<std::string> strings;
};
using fragment = std::vector<header>;

class set_mapping_load : public recdump::files {
 protected:
  zpzgcom1::state& mf = zpzgcom1::st;
  axsprelude p;

  // Two mappings; statements 2 and 3 are the "mf" statements of mappings 2
  // and 1.
  static fragment two_mappings(const char* cits) {
    return {
        {"NOMF", {2}, {}}, {"MFDM", {3, 1}, {}}, {"MFCD", {2, 3}, {}}, {"MFGT", {}, {"t", "g"}}, {"CITS", {}, {cits}}};
  }
  void statements(const std::vector<std::string>& kinds, const ints& tbn, const std::vector<std::string>& postsim) {
    kxinc5::allig(static_cast<int32_t>(kinds.size()), e);
    ASSERT_EQ(err(), "");
    p.numig = static_cast<int32_t>(kinds.size());
    for (int32_t k = 1; k <= p.numig; ++k) {
      kxinc5::st.igtp(k).set(kinds[k - 1]);
      kxinc5::st.igtbn(k) = tbn[k - 1];
      kxinc5::st.igpostsim(k).set(postsim[k - 1]);
    }
  }
  // Writes the fragment and loads the mappings from it; answers ERRMES.
  std::string load(const fragment& f) {
    const int32_t u = unit_on();
    vxbas1::setvxishafile(u, 1, e);
    for (const header& h : f) {
      const std::string ln = "Set mappings " + h.name;
      if (h.strings.empty()) {
        const int32_t n = static_cast<int32_t>(h.values.size());
        putim(u, h.name, std::span<const int32_t>(h.values), n, 1, n, 1, ln, e);
      } else {
        vx::TextArr s(static_cast<int64_t>(h.strings.size()), 1);
        for (std::size_t k = 0; k < h.strings.size(); ++k) s(static_cast<int64_t>(k) + 1).set(h.strings[k]);
        const int32_t n = static_cast<int32_t>(h.strings.size());
        putcv(u, h.name, s, n, 1, n, 1, ln, e);
      }
      EXPECT_EQ(err(), "") << h.name;
    }
    vxrew(u, e);
    EXPECT_EQ(err(), "");
    zgrxtmf(u, p, e);
    return err();
  }
  int32_t number(int32_t dom, int32_t cod, std::string_view need) {
    int32_t found = -1, num = -1;
    zpzgcom1::findmfnumber(dom, cod, need, found, num, e);
    EXPECT_EQ(found, num == 0 ? 0 : 1);
    return num;
  }
  static ints values(const vx::Arr1<int32_t>& a) { return ints(a.begin(), a.end()); }
};

TEST_F(set_mapping_load, TwoMappings) {
  p.numst = 3;
  for (const char* cits : {"y", "n"}) {
    SCOPED_TRACE(cits);
    fresh::SetUp();
    statements({"fm", "mf", "mf"}, {1, 2, 1}, {"y", "y", "n"});
    ASSERT_EQ(load(two_mappings(cits)), "");
    EXPECT_EQ(mf.nummf, 2);
    EXPECT_EQ(mf.mmnmf, 2);
    EXPECT_EQ(values(mf.mfdomain), (ints{3, 1}));
    EXPECT_EQ(values(mf.mfcodomain), (ints{2, 3}));
    EXPECT_EQ(mf.mfneededforzgorkx(1).str(), "t");
    EXPECT_EQ(mf.mfneededforzgorkx(2).str(), "g");
    EXPECT_EQ(mf.mfpostsim(1).str(), "n") << "from statement 3";
    EXPECT_EQ(mf.mfpostsim(2).str(), "y") << "from statement 2";
    EXPECT_EQ(values(mf.mfskippos), (ints{-1, -1}));
    EXPECT_EQ(values(mf.mfvaluesarray), (ints{-1}));
    EXPECT_EQ(mf.topmfvaluesarray, 0);
    EXPECT_EQ(mf.haveconvertediinstosums, std::string(cits) == "y" ? 1 : 0);
    EXPECT_EQ(mf.convertiinstosums, 0);
    EXPECT_EQ(number(1, 3, "g"), 2);
    EXPECT_EQ(number(1, 3, "t"), 0);
  }
}

// No mappings: room for one all the same, and nothing to find.
TEST_F(set_mapping_load, NoMappings) {
  statements({"fm"}, {1}, {"n"});
  ASSERT_EQ(load({{"NOMF", {0}, {}}, {"CITS", {}, {"n"}}}), "");
  EXPECT_EQ(mf.nummf, 0);
  EXPECT_EQ(mf.mmnmf, 1);
  EXPECT_EQ(values(mf.mfskippos), (ints{-1}));
  EXPECT_EQ(values(mf.mfvaluesarray), (ints{-1}));
  EXPECT_EQ(mf.dimmfvaluesarray, 1);
  EXPECT_EQ(mf.topmfvaluesarray, 0);
  EXPECT_EQ(mf.haveconvertediinstosums, 0);
  EXPECT_EQ(number(0, 0, " "), 0);
}

// Damaged fragments: each row changes the good one and names the error.
TEST_F(set_mapping_load, DamagedFragmentsAreRefused) {
  using edit = std::function<void(fragment&, ints&)>;  // the headers, the IGTN of the statements
  const char* incompatible = "E-Incompatible Auxiliary files";
  struct row {
    const char* what;
    edit change;
    const char* want;
    const char* shows;
  } const rows[] = {
      {"negative NOMF", [](fragment& f, ints&) { f[0].values = {-1}; }, incompatible,
       "Auxiliary Table file header NOMF: entry 1 is the count -1."},
      // The count is held to MFDM before the tables are taken.
      {"MFDM one short", [](fragment& f, ints&) { f[1].values = {3}; }, "E-Incompatible Auxiliary files",
       "The count NOMF of the AXT file is 2,\n   but header 'MFDM' holds 1."},
      {"MFCD one more",
       [](fragment& f, ints&) {
         f[2].values = {2, 3, 1};
       },
       "E-SIZES DO NOT MATCH", "MFCD"},
      {"MFGT one short", [](fragment& f, ints&) { f[3].strings = {"t"}; }, "E-UNEXPECTED NUMBER OF STRINGS", "MFGT"},
      {"domain set 0",
       [](fragment& f, ints&) {
         f[1].values = {3, 0};
       },
       "E-Bad index in AXT header MFDM", "Auxiliary Table file header MFDM: entry 2 is 0, outside the table."},
      {"codomain beyond the sets",
       [](fragment& f, ints&) {
         f[2].values = {4, 3};
       },
       "E-Bad index in AXT header MFCD", "header MFCD: entry 1 is 4"},
      {"mf statement beyond the mappings", [](fragment&, ints& tbn) { tbn[2] = 3; }, "E-Bad index in AXT header IGTN",
       "header IGTN: entry 3 is 3"},
      {"mf statement of mapping 0", [](fragment&, ints& tbn) { tbn[1] = 0; }, "E-Bad index in AXT header IGTN",
       "header IGTN: entry 2 is 0"},
      {"no CITS", [](fragment& f, ints&) { f.pop_back(); }, "E-HEADER NOT FOUND", "CITS"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh::SetUp();
    term.clear();
    e.fill();
    p.numst = 3;
    fragment f = two_mappings("y");
    ints tbn{1, 2, 1};
    r.change(f, tbn);
    statements({"fm", "mf", "mf"}, tbn, {"n", "y", "n"});
    EXPECT_EQ(load(f), r.want);
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGRXTMF)"), std::string::npos);
    EXPECT_NE(out().find(r.shows), std::string::npos) << out();
    // An index outside its table: the Auxiliary Table file is damaged (the
    // user's error, with the file named).
    if (std::string(r.want).starts_with("E-Bad index")) {
      EXPECT_NE(out().find("is damaged"), std::string::npos) << out();
    }
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  }
}

class mapping_arrays : public vxtest::fresh {
 protected:
  zpzgcom1::state& mf = zpzgcom1::st;
  static ints values(const vx::Arr1<int32_t>& a) { return ints(a.begin(), a.end()); }
};

// "d" keeps the values in use and marks the rest -1; the memory is had
// before the old values are let go.
TEST_F(mapping_arrays, ValuesArray) {
  zpzgcom1::zgallmfval("p", 5, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(values(mf.mfvaluesarray), (ints{-1, -1, -1, -1, -1}));
  mf.mfvaluesarray(1) = 10;
  mf.mfvaluesarray(2) = 20;
  mf.mfvaluesarray(3) = 30;
  mf.topmfvaluesarray = 2;

  vxfault::arm(1);
  zpzgcom1::zgallmfval("d", 8, e);
  vxfault::disarm();
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_EQ(values(mf.mfvaluesarray), (ints{10, 20, 30, -1, -1})) << "as it was";
  EXPECT_EQ(mf.dimmfvaluesarray, 5);

  e.fill();
  zpzgcom1::zgallmfval("d", 8, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(values(mf.mfvaluesarray), (ints{10, 20, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(mf.dimmfvaluesarray, 8);
  EXPECT_EQ(mf.topmfvaluesarray, 2);

  zpzgcom1::zgallmfval("d", 1, e);
  EXPECT_EQ(err(), "E-Unexpected N below TOPMFVALUESARRAY");

  fresh::SetUp();
  e.fill();
  zpzgcom1::zgallmfval("p", 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(values(mf.mfvaluesarray), (ints{-1}));
  EXPECT_EQ(mf.dimmfvaluesarray, 1);
}

// "dnc" is not a letter of zgallmf: the mapping arrays are renewed without
// their contents when N is above the capacity (and left alone otherwise)
// before the letter is refused.
TEST_F(mapping_arrays, ZgallmfRefusesDnc) {
  for (const int32_t n : {5, 2}) {
    SCOPED_TRACE(n);
    fresh::SetUp();
    e.fill();
    zpzgcom1::zgallmf("p", 2, e);
    ASSERT_EQ(err(), "");
    mf.mfdomain(1) = 4;
    mf.mfneededforzgorkx(2).set("g");
    zpzgcom1::zgallmf("dnc", n, e);
    EXPECT_EQ(err(), "E-Unexpected ACTION");
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    const bool renewed = n > 2;
    EXPECT_EQ(mf.mmnmf, renewed ? n : 2);
    EXPECT_EQ(mf.mfdomain.size(), mf.mmnmf);
    EXPECT_EQ(mf.mfdomain(1), renewed ? 0 : 4);
    EXPECT_EQ(trimmed(mf.mfneededforzgorkx(2)), renewed ? "" : "g");
  }
}

}  // namespace
