/*
 * Checks header search, description reading and the array readers built on them against a small
 * file made by the library's own writers. The fixture's three headers differ in type and version,
 * so a search has to run forward, wrap round to the top, and meet types that a reader refuses. The
 * tests share the error text e, which a refused call leaves filled, so it is blanked with fill
 * before a later call whose message counts.
 */
#include "header_arrays/header_search.h"

#include <array>
#include <vector>

#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/unit_files.h"

namespace {

using hatest::names;
using recdump::rec;

struct Search : hatest::files {
  // A file of three headers: ABCD (1C, version 1), LONG_NAME_HEADER (2I,
  // version 2) and RLAR (RL).
  int32_t three() {
    const int32_t u = ha_unit();
    // Under 'y' a header that fits version 1 is written so and one that does not goes to version
    // 2, so this one setting yields both: ABCD fits, the 16 characters of LONG_NAME_HEADER do not.
    vxbas1::st.writehav2char = 'y';
    putcv(u, "ABCD", names(3, {"one", "two"}), 2, 1, 2, 3, "Strings", e);
    putiv(u, "LONG_NAME_HEADER", std::vector<int32_t>{1, 2, 3, 4}, 4, 1, 2, 2, "Integers", e);
    const std::vector<float> v{1, 2};
    put7r(u, "RLAR", v, ha::seven({2}), ha::seven({}), ha::seven({2}), "Reals", 0, e);
    EXPECT_EQ(err(), "");
    return u;
  }
  static std::string next_record(int32_t u) {
    std::string r;
    EXPECT_EQ(vxfiles::read_record(u, r), 0);
    return r;
  }
};

TEST_F(Search, FindsHeadersIgnoringCaseFromAnyPosition) {
  const int32_t u = three();
  int32_t found = 0;
  ps4bfs(u, "rlar", found, e);
  ASSERT_EQ(err(), "");
  ASSERT_EQ(found, 1);
  // The first four characters are the blank lead field of a description record, so type and
  // storage start at offset 4.
  EXPECT_EQ(next_record(u).substr(4, 6), "RLFULL");
  // Before the current position: found on the second pass.
  ps4bfs(u, "long_name_header", found, e);
  ASSERT_EQ(found, 1);
  // "02" stands where version 1 has the type, which shows the unit is at record R1 of a version-2
  // description.
  EXPECT_EQ(next_record(u).substr(4, 2), "02");
  // Missing: found 0, ERRMES blank, the file rewound.
  ps4bfs(u, "NONE", found, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(found, 0);
  // ABCD is the first record of the file, so reading it here proves the rewind.
  EXPECT_EQ(next_record(u), "ABCD");
  ps4bfs(u, "    ", found, e);
  EXPECT_EQ(err(), "E-INVALID HEADER: ALL BLANKS");
}

TEST_F(Search, DescriptionsOfBothVersions) {
  const int32_t u = three();
  vx::ftext dtype(2), storage(4), longname(70);
  std::array<int32_t, 7> dims{};
  int32_t ndim = 0, v2 = 0, found = 0;
  vxbas1::haextrainfo extra;
  ps4bfs(u, "LONG_NAME_HEADER", found, e);
  rdr2hav2(u, dtype, storage, 7, ndim, dims, longname, "LONG_NAME_HEADER", 1, 1, v2, extra, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(dtype.view(), "2I");
  EXPECT_EQ(ndim, 2);
  EXPECT_EQ(dims[1], 2);
  EXPECT_EQ(v2, 1);
  EXPECT_EQ(vx::rtrim(longname.view()), "Integers");
  EXPECT_EQ(extra.headerlen, 16);
  // Eight description records are on the file, so seven follow the first.
  EXPECT_EQ(extra.recordsafterfirst, 7);
  EXPECT_EQ(extra.bytespervalue, 4);
  EXPECT_EQ(extra.setnamelen, 12);
  // Backspaced: the description can be read again, but not with long
  // headers refused.
  rdr2hav2(u, dtype, storage, 7, ndim, dims, longname, "LONG_NAME_HEADER", 0, 0, v2, extra, e);
  EXPECT_EQ(err(), "E-Header too long for this software version");
  EXPECT_TRUE(printed("Error when header is: LONG_NAME_HEADER")) << out();

  // The two-digit version marker.
  for (auto [digits, message] : {std::pair{"03", "E-Too recent HA version"}, std::pair{"01", "E-Unexpected HA version"},
                                 std::pair{"00", "E-Unexpected HA version"}}) {
    e.fill();
    // Framed by hand, since writer2ha7 puts out no marker but "02".
    const int32_t w = unit_on(recdump::frame(
        {rec().t("ABCD"), rec().t(std::string("    ") + digits + "FULL" + std::string(70, ' ')).i(1).i(2)}));
    ps4bfs(w, "ABCD", found, e);
    ASSERT_EQ(found, 1);
    rdr2hav2(w, dtype, storage, 7, ndim, dims, longname, " ", 1, 0, v2, extra, e);
    EXPECT_EQ(err(), message);
  }
}

TEST_F(Search, ArraysByHeader) {
  const int32_t u = three();
  vx::ftext dtype(2), longname(70);
  int32_t d1 = 0, d2 = 0, found = 0;
  fndarr(u, "abcd", dtype, d1, d2, longname, found, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(d1, 2);
  EXPECT_EQ(d2, 3);
  fndarr(u, "RLAR", dtype, d1, d2, longname, found, e);
  EXPECT_EQ(err(), "E-UNEXPECTED DATA TYPE");
  e.fill();
  fndarr(u, "GONE", dtype, d1, d2, longname, found, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(found, 0);

  // Three elements of five characters, filled from element 2: "one" lands in s(2) and is padded to
  // five.
  vx::TextArr s(3, 5);
  getcvc(u, "ABCD", s, 3, 2, 2, 3, longname, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(s(2).view(), "one  ");
  EXPECT_EQ(s(3).view(), "two  ");
  EXPECT_TRUE(printed("(2 character strings, each of length 3 read. Header 'ABCD')")) << out();
  struct refusal {
    std::string_view header;
    int32_t n, l, start;
    std::string message;
  };
  // The first row asks for length 6 where the elements hold 5; the last starts at 3, so its second
  // string would need element 4 of 3.
  const refusal refusals[] = {
      {"ABCD", 2, 6, 1, "E-LENGTH ERROR IN SUBROUTINE GETCVC"},
      {"GONE", 2, 3, 1, "E-HEADER NOT FOUND"},
      {"RLAR", 2, 3, 1, "E-Expected character data, found real data"},
      {"LONG_NAME_HEADER", 2, 3, 1, "E-Expected character data, found integer data"},
      {"ABCD", 3, 3, 1, "E-UNEXPECTED NUMBER OF STRINGS"},
      {"ABCD", 2, 4, 1, "E-UNEXPECTED LENGTH OF STRINGS"},
      {"ABCD", 2, 3, 3, "E-INSUFFICIENT MEMORY TO READ DATA"},
  };
  for (const auto& r : refusals) {
    e.fill();
    getcvc(u, vx::padded(r.header, 40), s, 3, r.start, r.n, r.l, longname, e);
    EXPECT_EQ(err(), r.message);
  }
}

}  // namespace
