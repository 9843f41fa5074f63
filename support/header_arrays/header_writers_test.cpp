/*
 * Checks the header writers by calling them on a unit and comparing the message text, the printed
 * lines and the records that result. The writers take their policy from the shared settings in
 * vxbas1::st, so a setting changed by a test stays in force for its later calls until it is set
 * again. The usual path is a unit from unit_on, a writer call that reports through e, a look at
 * err(), and then the records from written() or the raw bytes. The text e is shared by the calls
 * of a test and is refilled before a call that follows a refusal. The cases sit mainly at limits:
 * the last value accepted beside the first one refused, and refusals that must leave the unit
 * empty.
 */
#include "header_arrays/header_writers.h"

#include <functional>
#include <vector>

#include "header_arrays/matrix_writers.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/vxrun.h"

namespace {

using hatest::names;
using recdump::i32;
using recdump::rec;

struct Writers : hatest::files {};

TEST_F(Writers, HeadersMatchTheGoldenFilesByteForByte) {
  const std::vector<float> rlf{1.5f, -2.0f, 3.25f, 4.0f, 0.5f, 6.0f};
  const std::vector<float> spr{0.0f, 7.5f, 0.0f, 0.0f, 0.0f, -1.0f};
  const std::vector<float> rek{1.0f, 2.0f, 3.0f, 4.0f};
  const std::vector<float> regional{10.0f, 20.0f};
  const std::vector<int32_t> ints{1, 2, 3, 4, 5, 6};
  // A setinfo holds pointers and spans into arrays such as these, and the lambdas below capture by
  // reference, so all of them must outlive the loop that runs the cases.
  const vx::TextArr ab = names(2, {"AB", "CD"});
  hatest::rek_sets sets;
  const vx::TextArr reg = names(40, {"REG"}), regst = names(1, {"k"}), ns = names(40, {"north", "south"});
  const std::vector<int32_t> zero{0}, one{1};

  // Each case carries its own policy because the version follows from it: the cases under "n" must
  // fit version 1, while the five-character ABCDE and the eight-character REGIONAL need "y" to be
  // written at all.
  struct golden_case {
    const char* file;
    char policy;
    std::function<void(int32_t, vx::fstr)> write;
  };
  const golden_case cases[] = {
      {"name_1c_v1.har", 'n', [&](int32_t u, vx::fstr e) { putcv(u, "NAME", ab, 2, 1, 2, 2, "Names", e); }},
      {"abcde_2i_v2.har", 'y',
       [&](int32_t u, vx::fstr e) { putim(u, "ABCDE", ints, 2, 3, 2, 3, "Small integers", e); }},
      {"rlf_full_v1.har", 'n',
       [&](int32_t u, vx::fstr e) {
         // Entries left out of ha::seven are 1, so ha::seven({}) as the first position means that
         // the block starts at the first element in every dimension.
         put7r(u, "RLF", rlf, ha::seven({2, 3}), ha::seven({}), ha::seven({2, 3}), "Real full", 0, e);
       }},
      {"spr_spse_v1.har", 'n',
       [&](int32_t u, vx::fstr e) {
         // Two of these six values are nonzero, a share of 0.33, which is within the 0.4 that
         // sparse storage allows; all six values of RLF are nonzero, so that one is written full.
         put7r(u, "SPR", spr, ha::seven({3, 2}), ha::seven({}), ha::seven({3, 2}), "Sparse reals", 0, e);
       }},
      {"rek_re_v1.har", 'n',
       [&](int32_t u, vx::fstr e) {
         put7re(u, "REK", rek, ha::seven({2, 2}), ha::seven({}), ha::seven({2, 2}), 1, sets.info(), "Known sets", 0, e);
       }},
      {"regional_re_v2.har", 'y',
       [&](int32_t u, vx::fstr e) {
         ha::setinfo s;
         s.acdim = 1;
         s.coefname = "REGVAL";
         s.eltflag = 1;
         s.stname = &reg;
         s.stelst = &regst;
         s.argint = zero;
         // The elements of the single argument start at name 1, and its extent is 2, so the block
         // covers both names in ns, exactly the mmel of 2.
         s.elad = one;
         s.mmel = 2;
         s.stel = &ns;
         put7re(u, "REGIONAL", regional, ha::seven({2}), ha::seven({}), ha::seven({2}), 1, s, "Regional values", 0, e);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    vxbas1::st.writehav2char = c.policy;
    const int32_t u = unit_on();
    e.fill();
    c.write(u, e);
    ASSERT_EQ(err(), "");
    const std::string want = golden(c.file);
    const std::string got = bytes(u);
    // The sizes must be known to agree first: this form of std::mismatch has no end for the second
    // range and would read beyond want if got were longer.
    ASSERT_EQ(got.size(), want.size());
    const auto d = std::mismatch(got.begin(), got.end(), want.begin());
    EXPECT_TRUE(d.first == got.end()) << "first difference at byte " << (d.first - got.begin());
  }
  // Pins the size of the golden file itself, since the loop only shows that the file and the
  // writer agree with each other.
  EXPECT_EQ(golden("name_1c_v1.har").size(), 140u);
}

TEST_F(Writers, TheWritePolicyDecidesTheVersion) {
  const std::string long70(70, 'L'), long71(71, 'L');
  struct reason_case {
    const char* reason;  // printed when version 2 is refused
    std::string_view header, longname;
    int32_t snl, enl;
  };
  // The first entry has everything at the largest size version 1 takes: 4 header characters, 70 in
  // the long name, 12 for both widths. Each later entry goes one over a single limit, so the
  // printed reason can only come from that limit.
  const reason_case reasons[] = {
      {nullptr, "ABCD", long70, 12, 12},
      {"header is too long", "ABCDE", "x", 1, 1},
      {"long name is too long", "ABCD", long71, 1, 1},
      {"one set name is too long", "ABCD", "x", 13, 1},
      {"one set element name is too long", "ABCD", "x", 12, 13},
  };
  for (char policy : {'n', 'y', 'a'}) {
    for (const auto& r : reasons) {
      SCOPED_TRACE(std::string(1, policy) + " " + (r.reason ? r.reason : "no reason"));
      vxbas1::st.writehav2char = policy;
      // Without this, a reason printed in an earlier round could satisfy the check of this one.
      term.clear();
      e.fill();
      const int32_t u = unit_on();
      int32_t version = 0;
      writer2ha7(u, r.header, "RE", "FULL", r.longname, 7, ha::seven({3}), 0, 0, r.snl, r.enl, 1, version, e);
      const auto recs = written(u);
      // A refusal must come before the header record is written, otherwise the file would be left
      // with a header that has no description; hence no records at all are expected.
      if (policy == 'n' && r.reason) {
        EXPECT_EQ(err(), "E-Cannot write version 2 header here");
        EXPECT_TRUE(printed(std::string("%% Cannot write this header since ") + r.reason + ".")) << out();
        EXPECT_TRUE(recs.empty());
        continue;
      }
      ASSERT_EQ(err(), "");
      const int32_t want = policy == 'a' || r.reason ? 2 : 1;
      EXPECT_EQ(version, want);
      // Version 1 is the header record and one description record. Version 2 is the header record
      // and eight description records, so recs[n] is description record n.
      ASSERT_EQ(recs.size(), want == 1 ? 2u : 9u);
      // The header record holds just four characters even in version 2, so ABCDE gives "ABCD"
      // here; its true length, 5, is checked in the second description record below.
      EXPECT_EQ(recs[0], std::string(r.header.substr(0, 4)));
      if (want == 1) {
        // The 112 bytes are 10 before the long name, 70 for the name, 4 for the number of
        // dimensions and 7 x 4 for the extents, which are all stored even though only the first
        // one is given.
        EXPECT_EQ(recs[1].size(), 112u);
        continue;
      }
      EXPECT_EQ(recs[1].substr(4, 2), "02");
      EXPECT_EQ(recdump::ints(recs[2], 4),
                (std::vector<int32_t>{5, static_cast<int32_t>(r.header.size()),
                                      static_cast<int32_t>(vx::rtrim(r.longname).size()), r.snl, r.enl, 1}));
    }
  }
  // Any other setting is an internal error when no reason asks for version 2.
  vxbas1::st.writehav2char = 'q';
  e.fill();
  int32_t version = 0;
  // The header, name and widths are all within version 1, so the setting itself has to be examined
  // for this error to appear.
  writer2ha7(unit_on(), "ABCD", "RL", "FULL", "x", 7, ha::seven({}), 0, 0, 1, 1, 1, version, e);
  EXPECT_EQ(err(), "E-Unexpected value of WriteHAV2Char: q");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(Writers, VersionTwoLimitsAndLengths) {
  vxbas1::st.writehav2char = 'y';
  const std::string h40 = "H234567890123456789012345678901234567890";
  int32_t version = 0;
  int32_t u = unit_on();
  writer2ha7(u, h40, "2R", "FULL", " ", 2, ha::seven({4, 5}), 0, 0, 12, 12, 12, version, e);
  ASSERT_EQ(err(), "");
  auto recs = written(u);
  ASSERT_EQ(recs.size(), 9u);
  EXPECT_EQ(recs[0], "H234");
  EXPECT_EQ(recs[5], "    " + h40);  // R5: the whole header
  // The blank long name has length 0 once trimmed but is counted as 1, in step with the single
  // blank stored in the seventh record; a reader taking the length from here would otherwise
  // disagree with that record.
  EXPECT_EQ(recdump::ints(recs[2], 4, 3), (std::vector<int32_t>{5, 40, 1}));
  EXPECT_EQ(recs[7], "     ");  // R7: a blank long name is one blank
  EXPECT_EQ(recs[6], rec().t("    2RFULL").i(2).i(4).i(5).str());
  EXPECT_EQ(recdump::ints(recs[8], 4), std::vector<int32_t>{4});
  EXPECT_EQ(recdump::ints(recs[3], 4), (std::vector<int32_t>{1, 2, 0, 0}));
  EXPECT_EQ(recdump::ints(recs[4], 4), (std::vector<int32_t>{0, 1}));

  // A long name of 1024 characters fits version 2, one more does not.
  u = unit_on();
  writer2ha7(u, "AB", "1C", "FULL", std::string(1024, 'n'), 2, ha::seven({1, 1}), 0, 0, 12, 12, 12, version, e);
  ASSERT_EQ(err(), "");
  recs = written(u);
  // The first description record has room for 70 characters of the long name; the full 1024 are in
  // the seventh record, after its 4 leading bytes.
  EXPECT_EQ(recs[1].substr(10, 70), std::string(70, 'n'));
  EXPECT_EQ(recs[7].size(), 4u + 1024u);
  EXPECT_EQ(recdump::ints(recs[8], 4), std::vector<int32_t>{1});

  struct refusal {
    std::string header, longname, message;
  };
  // One character over the header limit of 40, one over the long name limit of 1024, and two
  // headers whose first four characters are blank. The third has text from its fifth character on
  // and is still refused, because the header record would be blank.
  const refusal refusals[] = {
      {h40 + "1", "x", "E-Header too long"},
      {"ABCD", std::string(1025, 'n'), "E-LongName too long"},
      {"    ABCDE", "x", "E-First 4 characters in header are blank"},
      {"", "x", "E-First 4 characters in header are blank"},
  };
  for (const auto& r : refusals) {
    e.fill();
    u = unit_on();
    writer2ha7(u, r.header, "RL", "FULL", r.longname, 7, ha::seven({}), 0, 0, 1, 1, 1, version, e);
    EXPECT_EQ(err(), r.message);
    EXPECT_TRUE(written(u).empty());
  }
  e.fill();
  writer2ha7(unit_on(), "ABCD", "RL", "FULL", "x", 3, ha::seven({}), 0, 0, 1, 1, 1, version, e);
  EXPECT_EQ(err(), "E-Unexpected NumDimToWrite");
  // Under "y" this short header would be given version 1. The "a" forces version 2, so the unknown
  // type is met on that path, and it must be noticed before the first record is written.
  vxbas1::st.writehav2char = 'a';
  e.fill();
  u = unit_on();
  writer2ha7(u, "ABCD", "XY", "FULL", "x", 2, ha::seven({}), 0, 0, 1, 1, 1, version, e);
  EXPECT_EQ(err(), "E-Unexpected DataType: XY");
  EXPECT_TRUE(written(u).empty());
}

TEST_F(Writers, ArgumentsOverOneSetMustAgree) {
  hatest::rek_sets sets;
  const std::vector<float> v(4, 1.0f);
  // Same elements apart from case: one block (the golden file REK); one
  // element differing: refused after a message naming both arguments.
  sets.stel(4).set("C3");
  int32_t u = unit_on();
  put7re(u, "REK", v, ha::seven({2, 2}), ha::seven({}), ha::seven({2, 2}), 1, sets.info(), "x", 0, e);
  EXPECT_EQ(err(), "E-Set has different elements in 2 places");
  EXPECT_TRUE(printed("%% Sets corresponding to arguments number 1 and 2")) << out();
  EXPECT_TRUE(printed("are both called \"com\". But the sets over which these")) << out();
  EXPECT_TRUE(printed("arguments range have different elements.")) << out();
  EXPECT_TRUE(written(u).empty());

  // Different sizes over one set, whatever the statuses.
  sets.stelst(1).set("u");
  const std::vector<float> w(6, 1.0f);
  term.clear();
  e.fill();
  u = unit_on();
  put7re(u, "REK", w, ha::seven({3, 2}), ha::seven({}), ha::seven({3, 2}), 1, sets.info(), "x", 0, e);
  EXPECT_EQ(err(), "E-Size mismatch for arguments over same set");
  EXPECT_TRUE(printed("%% Two arguments corresponding to set \"com\" have")) << out();
  EXPECT_TRUE(printed("different sizes, namely 3 and 2.")) << out();
  EXPECT_TRUE(printed("That is not allowed.")) << out();

  // The counts of the description: COM unknown, com known, REG fixed.
  int32_t nsetel = -1, nelt = -1, snl = -1, enl = -1;
  e.fill();
  // With the write flag 0 nothing is written, so unit 0 serves. Only the known argument gives an
  // element block, hence 1; its two elements and the one fixed element make 3 names. The widths
  // are the longest set name, 3, and the longest element, 2. The counts start at -1 so that one
  // left unset would show.
  writeseteltinfo(0, "REK", 1, ha::seven({2, 2}), sets.info(), 0, nsetel, nelt, snl, enl, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(nsetel, 1);
  EXPECT_EQ(nelt, 3);
  EXPECT_EQ(snl, 3);
  EXPECT_EQ(enl, 2);
}

TEST_F(Writers, UnknownSetsAndNoElementInformation) {
  // Version 2 with unknown sets: SNL the longest set name, no element blocks.
  vxbas1::st.writehav2char = 'a';
  const vx::TextArr st = names(40, {"REGIONS", "COMMODITY_X"}), uu = names(1, {"u", "u"});
  // Element positions of 0 are accepted here because unknown arguments have no elements to look
  // up.
  const std::vector<int32_t> argint{7, 9}, elad{0, 0};
  ha::setinfo s;
  s.acdim = 2;
  s.coefname = "COEF";
  s.eltflag = 1;
  s.stname = &st;
  s.stelst = &uu;
  s.argint = argint;
  s.elad = elad;
  const std::vector<float> v{1, 2, 3, 4, 5, 6};
  int32_t u = unit_on();
  put7re(u, "ABCD", v, ha::seven({3, 2}), ha::seven({}), ha::seven({3, 2}), 1, s, "x", 0, e);
  ASSERT_EQ(err(), "");
  auto recs = written(u);
  ASSERT_EQ(recs.size(), 9u + 1 + 3);
  // The width 11 is the length of COMMODITY_X. With no element names at all the element width is
  // still 1, not 0, and 4 is the length of COEF.
  EXPECT_EQ(recdump::ints(recs[2], 4), (std::vector<int32_t>{5, 4, 1, 11, 1, 4}));
  EXPECT_EQ(recdump::ints(recs[3], 4), (std::vector<int32_t>{1, 2, 0, 0}));
  // Set names are stored at the common width of 11, so REGIONS is padded with four blanks. The
  // statuses and the argint values 7 and 9 follow as given, with the number of fixed elements
  // last.
  EXPECT_EQ(recs[9],
            rec().t("    ").i(0).i(0).i(2).t("COEF").i(1).t("REGIONS    COMMODITY_X").t("uu").i(7).i(9).i(0).str());

  // ELTFLAG false: the statuses are not looked at, NFIX 0, no blocks.
  vxbas1::st.writehav2char = 'n';
  // The status "?" would be an error if it were examined, so an empty message shows that it was
  // not.
  const vx::TextArr odd = names(1, {"k", "?"});
  const vx::TextArr st12 = names(12, {"REG", "COM"});
  s.stname = &st12;
  s.stelst = &odd;
  s.eltflag = 0;
  u = unit_on();
  put7re(u, "ABCD", v, ha::seven({3, 2}), ha::seven({}), ha::seven({3, 2}), 1, s, "x", 0, e);
  ASSERT_EQ(err(), "");
  recs = written(u);
  ASSERT_EQ(recs.size(), 2u + 1 + 3);
  // Version 1 has fixed widths of 12. The 32 bytes are 4 leading ones, three numbers, a
  // 12-character coefficient name and one more number; each argument adds a 12-character set name,
  // 1 status and a 4-byte number, which is 17; the count of fixed elements takes the last 4. In
  // all 70 bytes.
  EXPECT_EQ(recs[2].size(), 32u + 17 * 2 + 4);
  EXPECT_EQ(recdump::i32(recs[2], recs[2].size() - 4), 0);
}

TEST_F(Writers, FaultsInTheSetInformationAreInternalErrors) {
  const std::vector<float> v(4, 1.0f);
  struct spoiled {
    const char* message;
    std::function<void(ha::setinfo&, hatest::rek_sets&)> spoil;
    ha::dims7 d;
  };
  // The span in the setinfo refers to this vector, so it is declared outside the lambda that uses
  // it.
  std::vector<int32_t> far{1, 3, 6};
  // Each case spoils one thing. An acdim of 8 exceeds seven dimensions; an acdim of 1 leaves the
  // second extent, 2, beyond it, where at most 1 is allowed. The last two provoke the same error
  // from opposite sides, by moving a position up and by cutting the number of names to 3.
  const spoiled cases[] = {
      {"E-Unexpected ACDIM", [](ha::setinfo& s, hatest::rek_sets&) { s.acdim = 8; }, ha::seven({2, 2})},
      {"E-ACDIM,ARDIM problem", [](ha::setinfo& s, hatest::rek_sets&) { s.acdim = 1; }, ha::seven({2, 2})},
      {"E-Unexpected STELST x", [](ha::setinfo&, hatest::rek_sets& r) { r.stelst(3).set("x"); }, ha::seven({2, 2})},
      {"E-Unexpected ELAD", [&](ha::setinfo& s, hatest::rek_sets&) { s.elad = far; }, ha::seven({2, 2})},
      {"E-Unexpected ELAD", [](ha::setinfo& s, hatest::rek_sets&) { s.mmel = 3; }, ha::seven({2, 2})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The sets are built anew for each case, so one fault can't hide or cause the next. They must
    // stay alive through the call, as s refers to them.
    hatest::rek_sets r;
    ha::setinfo s = r.info();
    c.spoil(s, r);
    // Cleared each time, since the flag left by the previous case would let this one pass without
    // setting it.
    vxbas1::st.vxinternalerroroccurred = 0;
    e.fill();
    const int32_t u = unit_on();
    put7re(u, "REK", v, ha::seven({2, 2}), ha::seven({}), c.d, 1, s, "x", 0, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_TRUE(written(u).empty());
  }
}

TEST_F(Writers, TheStorageFollowsTheShareOfNonzeroValues) {
  // 100 values: 40 nonzero is sparse (0.4 is allowed), 41 is not.
  for (int32_t nonzero : {0, 40, 41}) {
    for (int32_t allowed : {1, 0}) {
      SCOPED_TRACE(std::to_string(nonzero) + " nonzero, sparse allowed " + std::to_string(allowed));
      vxbas1::st.writesparseha = allowed;
      std::vector<float> v(100, 0.0f);
      // Every second position is filled, and the values start at 1, so none is zero by accident;
      // with 41 of them the last index is 80, inside the 100.
      for (int32_t k = 0; k < nonzero; ++k) v[static_cast<std::size_t>(k * 2)] = 1.0f + static_cast<float>(k);
      const int32_t u = unit_on();
      put7r(u, "ABCD", v, ha::seven({10, 10}), ha::seven({}), ha::seven({10, 10}), "x", 0, e);
      ASSERT_EQ(err(), "");
      const auto recs = written(u);
      const bool sparse = allowed && nonzero <= 40;
      EXPECT_EQ(recs[1].substr(6, 4), sparse ? "SPSE" : "FULL");
      if (sparse) {
        // With no nonzero values there is still a data record, holding the numbers 1, 0 and 0, so
        // a reader finds a record to read even for an array of zeros.
        EXPECT_EQ(recdump::ints(recs[2], 4, 3), (std::vector<int32_t>{nonzero, 4, 4}));
        EXPECT_EQ(recdump::ints(recs[3], 4, 3), (std::vector<int32_t>{1, nonzero, nonzero}));
      }
    }
  }
}

// A block that is one run of its array is taken at once, any other a column
// at a time: the same values give the same records either way, in full and
// in sparse storage.
TEST_F(Writers, BlocksInOneRunOrNotWriteTheSameRecords) {
  vxbas1::st.writesparseha = 1;
  for (int32_t nonzero_every : {1, 5}) {
    SCOPED_TRACE(nonzero_every);
    // The values of a 4 x 3 x 2 block.
    const auto value = [&](int32_t i, int32_t j, int32_t k) {
      // Numbers the block's values 1 to 24. With nonzero_every 1 all are nonzero and storage is
      // full; with 5 only 5, 10, 15 and 20 are, a share of 4/24, and storage is sparse. The added
      // 0.5 has no part in which values are zero.
      const int32_t n = i + 4 * (j - 1) + 12 * (k - 1);
      return n % nonzero_every == 0 ? static_cast<float>(n) + 0.5f : 0.0f;
    };
    // The block in an array of extents l with its first position at f.
    const auto records = [&](const ha::dims7& l, const ha::dims7& f) {
      // Everything outside the block is -1, which is nonzero, so a value picked up from there
      // changes both the data and the count that decides the storage.
      std::vector<float> a(static_cast<std::size_t>(l(1) * l(2) * l(3)), -1.0f);
      // Both f and the loop indexes count from 1, hence the -2 for an index from 0. For extents 4
      // x 3 x 3 and a first position of 2 in the third dimension, the block starts at 4 x 3 x 1 =
      // 12 and runs to 35 without a gap.
      for (int32_t k = 1; k <= 2; ++k)
        for (int32_t j = 1; j <= 3; ++j)
          for (int32_t i = 1; i <= 4; ++i)
            a[static_cast<std::size_t>((f(1) + i - 2) + l(1) * ((f(2) + j - 2) + l(2) * (f(3) + k - 2)))] =
                value(i, j, k);
      const int32_t u = unit_on();
      put7r(u, "BLK", a, l, f, ha::seven({4, 3, 2}), "x", 0, e);
      EXPECT_EQ(err(), "");
      return written(u);
    };
    const auto whole = records(ha::seven({4, 3, 2}), ha::seven({}));
    EXPECT_EQ(records(ha::seven({4, 3, 3}), ha::seven({1, 1, 2})), whole);  // one run, not from the start
    EXPECT_EQ(records(ha::seven({5, 3, 2}), ha::seven({})), whole);         // columns apart
    EXPECT_EQ(records(ha::seven({4, 4, 2}), ha::seven({1, 2})), whole);     // rows apart
    EXPECT_EQ(whole[1].substr(6, 4), nonzero_every == 1 ? "FULL" : "SPSE");
  }
}

TEST_F(Writers, AnArrayWithAnExtentZeroIsWrittenFull) {
  const int32_t u = unit_on();
  // With no values there is no share of nonzero ones to decide by, so full storage is expected.
  put7r(u, "NONE", {}, ha::seven({4, 0, 3}), ha::seven({}), ha::seven({4, 0, 3}), "x", 1, e);
  ASSERT_EQ(err(), "");
  const auto recs = written(u);
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_EQ(recs[1].substr(4, 6), "RLFULL");
  EXPECT_EQ(recdump::ints(recs[2], 4, 2), (std::vector<int32_t>{3, 7}));
  // The data record is still written, with its number and no values after it.
  EXPECT_EQ(recs[4], rec().t("    ").i(1).str());
  EXPECT_TRUE(printed("(Written real array, size 4x0x3, header \"NONE\".)")) << out();
}

TEST_F(Writers, EchoLinesAndTheCopyMode) {
  const std::vector<float> v{1, 2, 3, 4, 5, 6};
  // This switch and the echo argument are independent: a full array with echo 1 prints only its
  // size line, and the array of zeros with echo 0 prints only the sparse line.
  vxbas1::st.echosparseheaderreadswrites = 1;
  put7r(unit_on(), "RLF", v, ha::seven({2, 3}), ha::seven({}), ha::seven({2, 3}), "x", 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("(Written real array, size 2x3, header \"RLF\".)")) << out();
  EXPECT_FALSE(printed("[Writing sparse header"));

  term.clear();
  const std::vector<float> z(6, 0.0f);
  put7r(unit_on(), "ZERO", z, ha::seven({2, 3}), ha::seven({}), ha::seven({2, 3}), "x", 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(out(), "  [Writing sparse header \"ZERO\".]\n");

  // The copy mode writes and prints nothing.
  term.clear();
  std::vector<float> out_array(8, -1.0f);
  ha::copy_mode cp;
  cp.copy = 1;
  cp.dimoutarray = 8;
  cp.outarray = out_array;
  // The start position counts from 1, so six values fill positions 2 to 7 of 8, and the -1 at
  // either end shows that nothing was stored outside them.
  cp.outarraystartpos = 2;
  const int32_t u = unit_on();
  put7ress(u, "COPY", cp, v, ha::seven({2, 3}), ha::seven({}), ha::seven({2, 3}), ha::submaps{}, 0, ha::setinfo{}, "x",
           1, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(written(u).empty());
  EXPECT_EQ(out(), "");
  EXPECT_EQ(out_array, (std::vector<float>{-1, 1, 2, 3, 4, 5, 6, -1}));

  // A header refused under "n" leaves the file empty.
  const int32_t w = unit_on();
  // The policy is not set in this test, so the refusal depends on "n" being in force when it
  // starts. An echo is asked for, yet a refused header prints the error return of the routine.
  put7r(w, "ABCDE", v, ha::seven({2, 3}), ha::seven({}), ha::seven({2, 3}), "x", 1, e);
  EXPECT_EQ(err(), "E-Cannot write version 2 header here");
  EXPECT_TRUE(written(w).empty());
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: PUT7R)")) << out();
}

}  // namespace
