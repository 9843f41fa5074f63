/*
 * Checks product names, ranked names and the marking of known sets on small tables. ProductNames
 * lays out two factors and room for their product, either in STEL or on a temporary element file;
 * make must come before run, and run before product reads the results back from the same place.
 * RankedNames uses a table of eight names and compares them as one line of text. Both also check
 * the refusals, where the error must come before anything is written.
 */
#include "statements/set_names.h"

#include <string>
#include <vector>

#include "run_frame/direct_records.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;
using names = std::vector<std::string>;

// Two factors and their product in a table of names: the first factor's
// names from position 1, the second's behind them, the product's behind
// those.
struct ProductNames : vxtest::in_temp_dir {
  vx::TextArr stel;
  int32_t elad1 = 1, elad2 = 0, eladp = 0, n1 = 0, n2 = 0, eltun = 0;
  // OK starts at -1, a value zgelpr does not give, so an OK left unset would show.
  int32_t ok = -1, num1 = 0, num2 = 0;
  vx::ftext bad1{12}, bad2{12};

  void make(const names& f1, const names& f2, bool on_file = false) {
    n1 = static_cast<int32_t>(f1.size());
    n2 = static_cast<int32_t>(f2.size());
    // With two names in each factor the second starts at 3 and the product at 5, and the table
    // needs 5 + 4 - 1 = 8 entries.
    elad2 = elad1 + n1;
    eladp = elad2 + n2;
    ASSERT_EQ(stel.allocate(eladp + n1 * n2 - 1, 12), 0);
    names all = f1;
    all.insert(all.end(), f2.begin(), f2.end());
    if (on_file) {
      int32_t opened = 0;
      // ELTUN stays nonzero from here on, and that alone makes zgelpr and product use the file
      // instead of STEL.
      vxunit("new", eltun, e);
      opdir(eltun, "elements.tmp", "new", "unformatted", 12, 0, 0, opened, e);
      ASSERT_EQ(opened, 1);
    }
    for (std::size_t j = 0; j < all.size(); ++j) {
      const auto n = static_cast<int32_t>(j + 1);
      if (on_file)
        zpptrc(eltun, n, vx::padded(all[j], 12), e);
      else
        stel(n).set(all[j]);
    }
    ASSERT_EQ(err(), "");
  }
  void run(std::string_view s1 = "COM", std::string_view s2 = "REG") {
    zgelpr(eltun, static_cast<int32_t>(stel.size()), stel, s1, s2, "PROD", elad1, elad2, eladp, n1, n2, ok, bad1, bad2,
           num1, num2, e);
  }
  // The names come back with their padding to 12 characters, so expected values must be padded as
  // well.
  names product() {
    names r;
    vx::ftext rec(12);
    for (int32_t j = 0; j < n1 * n2; ++j) {
      if (eltun != 0) {
        zpgtrc(eltun, eladp + j, rec, e);
        r.push_back(rec.str());
      } else {
        r.push_back(std::string(stel(eladp + j)));
      }
    }
    return r;
  }
};

TEST_F(ProductNames, PartsShortenedAndCodedToFitTwelve) {
  // Coding applies to a whole factor and not to single names. In the row with "c1x" the longest
  // names are 10 and 2, so the limit is 11 - 2 = 9: "other_name" becomes "C2other_n", and the
  // short "c1x" is coded too. In the row with "longname", 1 + 8 = 9 fits and the names stay as
  // they are.
  const struct {
    const char* why;
    names f1, f2;
    names want;
  } rows[] = {
      {"the longer factor coded, limit 6",
       {"agriculture", "manufacture"},
       {"north", "south"},
       {"C1agri_north", "C2manu_north", "C1agri_south", "C2manu_south"}},
      {"short names as they are", {"ab", "cd"}, {"x1", "y22"}, {"ab_x1", "cd_x1", "ab_y22", "cd_y22"}},
      {"one-letter names with names of up to 8", {"a", "b"}, {"longname"}, {"a_longname", "b_longname"}},
      {"a name that begins with its code", {"c1x", "other_name"}, {"rr"}, {"C1x_rr", "C2other_n_rr"}},
      {"the second factor coded", {"ab"}, {"eastern_part", "r2_west_side"}, {"ab_R1eastern", "ab_R2_west_s"}},
      {"both coded, limits 6 and 5", {"agriculture", "c2mining"}, {"northern"}, {"C1agri_R1nor", "C2mini_R1nor"}},
      {"an empty factor", {}, {"north"}, {}},
  };
  // Each row allocates the table anew through make, so the positions follow that row's factor
  // sizes. The row with the empty factor has no pairs and must still end with OK = 1.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    make(r.f1, r.f2);
    run();
    EXPECT_EQ(err(), "");
    EXPECT_EQ(ok, 1);
    names want;
    for (const auto& w : r.want) want.push_back(vx::padded(w, 12));
    EXPECT_EQ(product(), want);
  }
}

TEST_F(ProductNames, TheFirstClashIsReportedAndEveryNameWritten) {
  // STEL has to come first: make does not set ELTUN back to 0, so after the pass with the file a
  // pass with the table could not follow.
  for (bool on_file : {false, true}) {
    SCOPED_TRACE(on_file ? "element file" : "STEL");
    // "a" with "_b" and "a_" with "b" both give "a__b". They are the first and the fourth pair, so
    // the clash is reported for element 2 of each factor.
    make({"a", "a_"}, {"_b", "b"}, on_file);
    run("S1", "S2");
    EXPECT_EQ(err(), "");
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(trimmed(bad1), "a_");
    EXPECT_EQ(num1, 2);
    EXPECT_EQ(trimmed(bad2), "b");
    EXPECT_EQ(num2, 2);
    EXPECT_EQ(product(), (names{"a__b        ", "a___b       ", "a_b         ", "a__b        "}));
  }
}

TEST_F(ProductNames, OnTheElementFile) {
  make({"agriculture", "manufacture"}, {"north", "south"}, true);
  stel.fill();  // the names come from the file alone
  run();
  EXPECT_EQ(err(), "");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(product(), (names{"C1agri_north", "C2manu_north", "C1agri_south", "C2manu_south"}));
}

TEST_F(ProductNames, NoRoomForTheProductIsRefusedBeforeWriting) {
  make({"a", "b", "c"}, {"x", "y"});
  // The product starts at 6 and its six names need positions up to 11, but the capacity passed is
  // 10, one short.
  zgelpr(0, eladp + 4, stel, "S1", "S2", "P", elad1, elad2, eladp, n1, n2, ok, bad1, bad2, num1, num2, e);
  EXPECT_EQ(err(), "E-Unexpected element positions");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(trimmed(stel(eladp)), "");
}

struct RankedNames : vxtest::fresh {
  vx::TextArr stel{8, 12};
  vx::Arr1<float> values;
  void fill(const names& ranked, const std::vector<float>& v) {
    stel.fill();
    for (std::size_t j = 0; j < ranked.size(); ++j) stel(static_cast<int64_t>(j + 1)).set(ranked[j]);
    ASSERT_EQ(values.allocate(static_cast<int64_t>(v.size())), 0);
    for (std::size_t j = 0; j < v.size(); ++j) values(static_cast<int64_t>(j + 1)) = v[j];
  }
  // The names are joined by blanks and the whole is trimmed again, so a stretch of blank entries
  // gives an empty string.
  std::string written(int32_t from, int32_t n) {
    std::string r;
    for (int32_t j = 0; j < n; ++j) r += (j ? " " : "") + trimmed(stel(from + j));
    return trimmed(r);
  }
};

TEST_F(RankedNames, OrderedByTheirValues) {
  fill({"lo", "hi", "mid"}, {1.0f, 30.0f, 2.5f});
  // The ranks by falling value are 30, 2.5, 1. The result goes to positions 4 to 6, behind the
  // ranked set at 1 to 3, so both can be checked afterwards.
  zgstrnk(3, 1, 1, 4, 8, stel, values, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(written(4, 3), "hi mid lo");
  zgstrnk(3, 0, 1, 4, 8, stel, values, e);
  EXPECT_EQ(written(4, 3), "lo mid hi");
  EXPECT_EQ(written(1, 3), "lo hi mid");  // the ranked set unchanged
  zgstrnk(0, 1, 1, 4, 8, stel, values, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(written(4, 3), "lo mid hi");  // nothing written for an empty set
}

TEST_F(RankedNames, NoRoomIsRefusedBeforeWriting) {
  fill({"lo", "hi", "mid"}, {1.0f, 30.0f, 2.5f});
  // Three names from position 7 on would need position 9, and the table has 8.
  zgstrnk(3, 1, 1, 7, 8, stel, values, e);
  EXPECT_EQ(err(), "E-Unexpected element positions");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGSTRNK)"), std::string::npos);
  EXPECT_EQ(written(7, 2), "");
}

TEST_F(RankedNames, KnownNamesMarked) {
  vx::TextArr stelst(5, 1);
  // Of the first four marks only "u" must survive; "f", "p" and the blank all become "k".
  const char* before[] = {"u", "f", "p", " ", "u"};
  for (int32_t i = 1; i <= 5; ++i) stelst(i).set(before[i - 1]);
  zgmels(5, 4, stelst, e);
  EXPECT_EQ(std::string(stelst(1)) + std::string(stelst(2)) + std::string(stelst(3)) + std::string(stelst(4)) +
                std::string(stelst(5)),
            "ukkku");  // set 5 is beyond NUMST
}

}  // namespace
