/*
 * Runs the listing, duplicate, echo and creation routines on small files built on the spot and
 * compares messages, counts and terminal text. Listing supplies a builder of Header Array files
 * and a probe for the unit's position, and Creation adds the texts of the creation headers. The
 * cases of a test share the error text e and the captured terminal output, so e is blanked before
 * a run that follows an expected failure, and term is cleared where earlier text would spoil a
 * comparison.
 */
#include "header_arrays/header_listing.h"

#include <cstdio>
#include <vector>

#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxrun.h"

namespace {

using hatest::names;
using recdump::rec;

struct Listing : hatest::files {
  // A Header Array file with the headers given (version 2 where needed).
  int32_t file_with(std::initializer_list<std::string_view> headers) {
    const int32_t u = ha_unit();
    // The setting is global, so it is switched to allow long headers for this file only and put
    // back for whatever the test writes next.
    const char keep = vxbas1::st.writehav2char;
    vxbas1::st.writehav2char = 'y';
    const std::vector<int32_t> v{1, 2};
    for (auto h : headers) putiv(u, h, v, 2, 1, 1, 2, "x", e);
    vxbas1::st.writehav2char = keep;
    // An EXPECT, because GoogleTest's ASSERT macros return without a value and so cannot stand in
    // a function that returns one.
    EXPECT_EQ(err(), "");
    return u;
  }
  // The next record's lead field.
  static std::string next_lead(int32_t u) {
    // Reading moves the unit on by one record, so a second call would tell of the following
    // record, not of the same position.
    std::string r;
    EXPECT_EQ(vxfiles::read_record(u, r), 0);
    return r.substr(0, 4);
  }
};

TEST_F(Listing, ListsEveryHeaderAndRewinds) {
  // The mix covers a short header, a long one, one of the XX kind, and one that repeats the first
  // in lower case. All four must be listed: lsthd2 drops no duplicates.
  const int32_t u = file_with({"ABCD", "Long_header_of_v2", "XXCR", "abcd"});
  vx::TextArr heads(10, 40);
  int32_t n = 0;
  lsthd2(u, 1, 10, "MMHEAD", heads, n, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(n, 4);
  EXPECT_EQ(heads(1).view(), std::string(40, ' '));  // counting stores nothing
  // The count has already been through the whole file, so this run may take from the index what
  // the first had to read; the result must be the same either way.
  lsthd2(u, 0, 10, "MMHEAD", heads, n, e);
  ASSERT_EQ(err(), "");
  ASSERT_EQ(n, 4);
  EXPECT_EQ(heads(2).view(), vx::padded("Long_header_of_v2", 40));
  EXPECT_EQ(heads(4).view(), vx::padded("abcd", 40));
  // The first record comes next again, which shows that the unit was left rewound.
  EXPECT_EQ(next_lead(u), "ABCD");

  // An empty file has no headers.
  const int32_t empty = ha_unit();
  // N still holds 4 from the run before, so 0 shows that it is reset even when no header is found.
  lsthd2(empty, 0, 10, "MMHEAD", heads, n, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(n, 0);

  // Too many for the list: the parameter problem naming the capacity.
  lsthd2(u, 0, 3, "MMHEAD", heads, n, e);
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'MMHEAD'.)")) << out();
}

TEST_F(Listing, ShortListElements) {
  // Counting with 4-character elements works on version-1 headers ...
  const int32_t v1 = file_with({"AB", "CD"});
  vx::TextArr four(5, 4);
  int32_t n = 0;
  lsthd2(v1, 1, 5, "MMHEAD", four, n, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(n, 2);
  // ... but not on a long version-2 header, and listing into them is refused.
  const int32_t v2 = file_with({"AB", "LONGER"});
  lsthd2(v2, 1, 5, "MMHEAD", four, n, e);
  // Elements of 4 characters are below the 40 that lsthd2 asks for before it accepts long headers,
  // so the scan stops at the second header although nothing would be stored.
  EXPECT_EQ(err(), "E-Header too long for this software version");
  EXPECT_TRUE(printed("%% Sorry. Header as long as \"LONGER\" not supported here.")) << out();
  e.fill();
  // This file holds only two-letter headers that would fit. The refusal rests on the element
  // length alone and comes before the unit is touched.
  lsthd2(v1, 0, 5, "MMHEAD", four, n, e);
  EXPECT_EQ(err(), "E-Strings in HEAD() array may be too short");
  // The call itself is at fault here, not the file, so the error is reported through vx::interr,
  // which the flag shows.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(Listing, DuplicateHeadersAreReportedOncePerGroup) {
  int32_t nodup = -1, warnings = 0;
  // NODUP starts at -1, a value duphd does not set, so the 1 below must come from the call.
  duphd(0, 3, names(40, {"ABC", "DEF", "GHI"}), nodup, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(nodup, 1);
  EXPECT_EQ(out(), "");

  // Two interleaved groups, one of three and one of two, so that members must be gathered across
  // headers of the other group.
  duphd(0, 5, names(40, {"ABC", "xy", "abc", "XY", "Abc"}), nodup, e);
  EXPECT_EQ(err(), "W-Duplicate headers");
  EXPECT_EQ(nodup, 0);
  // Asks for the number of warnings counted so far: one for the call, not one for each group.
  vxwrn("hm", warnings);
  EXPECT_EQ(warnings, 1);
  // The whole text is compared, which fixes the order too: banner once, then the groups by the
  // position of their first member, then the closing line once.
  EXPECT_EQ(out(),
            "  \n"
            "  %%WARNING.   This Header Array file contains two or more\n"
            "   different arrays with headers which are identical (apart\n"
            "    from possible differences between upper and lower case\n"
            "     letters).\n"
            "  \n"
            "  NOTE that a Header Array file should not contain two such\n"
            "   headers because results of reading data from such a file\n"
            "    are unpredictable.\n"
            "  \n"
            "  Details of such duplicate headers are displayed below.\n"
            "  \n"
            "  \n"
            "  **** Below are details of two (or more) identical headers. ***\n"
            "  \n"
            "    POSITION ON FILE        HEADER\n"
            "  \n"
            "        1                  ABC\n"
            "        3                  abc\n"
            "        5                  Abc\n"
            "  \n"
            "  \n"
            "  **** Below are details of two (or more) identical headers. ***\n"
            "  \n"
            "    POSITION ON FILE        HEADER\n"
            "  \n"
            "        2                  xy\n"
            "        4                  XY\n"
            " **** END OF WARNING about duplicate headers.  ********\n"
            "  \n");
}

TEST_F(Listing, EchoLines) {
  struct echo {
    std::string_view action, type;
    std::vector<int32_t> dims;
    int32_t show;
    std::string line;
  };
  // The size text drops extents of 1 at the end but keeps those inside: 3, 1, 4, 1, 1, 1, 1 gives
  // 3x1x4, while 1, 1, 1 still leaves a single 1. An extent of 0 is kept, as in 2x0.
  const echo echoes[] = {
      {"r", "r", {3, 4}, 0, "(Read real array, size 3x4.)"},
      {"w", "i", {5}, 0, "(Written integer array, size 5.)"},
      {"r", "r", {3, 4}, 1, "(Read real array, size 3x4, header \"ABCD\".)"},
      {"w", "r", {3, 1, 4, 1, 1, 1, 1}, 1, "(Written real array, size 3x1x4, header \"ABCD\".)"},
      {"w", "r", {1, 1, 1}, 0, "(Written real array, size 1.)"},
      {"w", "r", {}, 0, "(Written real array, size 1.)"},
      {"w", "r", {2, 0, 1}, 0, "(Written real array, size 2x0.)"},
  };
  for (std::string_view setting : {"on", "local"}) {
    vxseha(setting, e);
    for (const auto& c : echoes) {
      term.clear();
      // The header is passed with four trailing blanks, which must not show between the quotes.
      rprwhs(c.action, c.type, static_cast<int32_t>(c.dims.size()), c.dims, c.show, "ABCD    ", 78, e);
      ASSERT_EQ(err(), "");
      EXPECT_EQ(out(), " " + c.line + "\n");
    }
  }
  vxseha("off", e);
  term.clear();
  rprwhs("r", "r", 1, std::vector<int32_t>{2}, 1, "ABCD", 78, e);
  EXPECT_EQ(out(), "");

  vxseha("on", e);
  struct fault {
    std::string_view action, type;
    int32_t ndim, linwid;
    std::string message;
  };
  // Each row spoils one argument and leaves the others sound. In the last, "(Read real array, size
  // 2" has 24 characters, and with 8 for the header and 2 more the check needs 34, above the width
  // of 30.
  const fault faults[] = {
      {"x", "r", 1, 78, "E-ACT or TYPE incorrect"}, {"r", "c", 1, 78, "E-ACT or TYPE incorrect"},
      {"rr", "r", 1, 78, "E-length error"},         {"r", "r", 8, 78, recdump::expanded("E 1 110")},
      {"r", "r", 1, 30, "E-LINWID too small"},
  };
  // Eight extents, so that NDIM 8 fails on the limit of 7 and not because the list is shorter than
  // NDIM.
  const std::vector<int32_t> d(8, 2);
  for (const auto& f : faults) {
    e.fill();
    rprwhs(f.action, f.type, f.ndim, d, 1, "ABCDEFGH", f.linwid, e);
    EXPECT_EQ(err(), f.message);
  }
}

// Creation information.

struct Creation : Listing {
  // The widths, 70 for these texts and 6 for the compiler code, are those with which rcrepw reads
  // the headers back.
  const vx::TextArr cr = names(70, {"Program PILVASTU", "Release 2.1"});
  const vx::TextArr cd = names(70, {"at 10:00:00 on 01-JAN-2020"});
  const vx::TextArr cp = names(6, {"GF32"});
};

TEST_F(Creation, HeaderArrayFiles) {
  vxbas1::st.writehav2char = 'n';
  const std::vector<int32_t> v{1, 2};
  int32_t u = ha_unit();
  putcv(u, "XXCR", cr, 2, 1, 2, 70, "Creation", e);
  putcv(u, "XXCD", cd, 1, 1, 1, 70, "Date", e);
  putcv(u, "XXCP", cp, 1, 1, 1, 6, "Compiler", e);
  putiv(u, "DATA", v, 2, 1, 1, 2, "x", e);
  ASSERT_EQ(err(), "");
  term.clear();
  rcrepw(u, "header", 1, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(out(),
            "  \n"
            "  !  This file was created at 10:00:00 on 01-JAN-2020 by the program\n"
            "  !    Program PILVASTU\n"
            "  !  which accesses some of the routines in the VORANEX software release\n"
            "  !    Release 2.1\n"
            "  !  [The program which created this file was compiled with GF32.]\n"
            "  \n");
  // The search for the three headers moved the unit, so this shows the rewind afterwards.
  EXPECT_EQ(next_lead(u), "XXCR");

  // Without XXCD the date is empty; without XXCP an empty line ends it.
  u = ha_unit();
  putcv(u, "XXCR", cr, 2, 1, 2, 70, "Creation", e);
  term.clear();
  // The file type is given in capitals here and must be accepted like the lower-case form.
  rcrepw(u, "HEADER", 1, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(out(),
            "  \n"
            "  !  This file was created   by the program\n"
            "  !    Program PILVASTU\n"
            "  !  which accesses some of the routines in the VORANEX software release\n"
            "  !    Release 2.1\n"
            "  \n");

  // Without XXCR there is none.
  u = ha_unit();
  putiv(u, "DATA", v, 2, 1, 1, 2, "x", e);
  term.clear();
  rcrepw(u, "header", 1, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(out(), "  \n  !  (There is no CREATION information on this file.)\n  \n");
  // Nothing is printed, and nothing is read, without the write flag.
  term.clear();
  rcrepw(u, "header", 0, 0, e);
  EXPECT_EQ(out(), "");
  // DATA as the next record shows that the unit stands at the top.
  EXPECT_EQ(next_lead(u), "DATA");
}

TEST_F(Creation, OtherBinaryFiles) {
  const std::string p(vx::padded("Program PILVASTU", 70)), r(vx::padded("Release 2.1", 70)),
      d(vx::padded("at 10:00:00 on 01-JAN-2020", 70));
  // Three texts, then the two texts of an older file (the retry path).
  int32_t u = unit_on(recdump::frame({rec().t("CREI"), rec().t("    " + p + r + d), rec().t("NEXT")}));
  rcrepw(u, "unformatted", 1, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed(" !  This file was created at 10:00:00 on 01-JAN-2020 by the program")) << out();
  EXPECT_EQ(next_lead(u), "NEXT");

  term.clear();
  u = unit_on(recdump::frame({rec().t("CREI"), rec().t("    " + p + r), rec().t("NEXT")}));
  rcrepw(u, "unformatted", 1, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed(" !  This file was created   by the program")) << out();
  EXPECT_TRUE(printed(" !    Release 2.1")) << out();
  // The shorter record, 4 + 140 characters, fails as three texts and is taken as two. NEXT must
  // still follow, so the retry may not use up another record.
  EXPECT_EQ(next_lead(u), "NEXT");

  // No CREI: none, the file rewound.
  term.clear();
  u = unit_on(recdump::frame({rec().t("DATA"), rec().t("    ")}));
  rcrepw(u, "unformatted", 1, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("(There is no CREATION information on this file.)")) << out();
  EXPECT_EQ(next_lead(u), "DATA");

  // A creation record too short even for two texts.
  term.clear();
  u = unit_on(recdump::frame({rec().t("CREI"), rec().t("    short")}));
  rcrepw(u, "unformatted", 1, 0, e);
  EXPECT_EQ(err(), "E--ERROR READING CREATION INFORMATION");
  EXPECT_TRUE(printed(" **ERROR reading Creation Information from this file.")) << out();
  EXPECT_TRUE(printed("(FILE TYPE IS 'unformatted'.)")) << out();

  // The lead field of the creation record must be blank.
  e.fill();
  // The texts are complete this time, so only the lead field can be the cause of the error.
  u = unit_on(recdump::frame({rec().t("CREI"), rec().t("XXXX" + p + r + d)}));
  rcrepw(u, "unformatted", 1, 0, e);
  EXPECT_EQ(err(), recdump::expanded("E 3 210"));

  // A first record "XXCR": a Header Array file after all.
  e.fill();
  term.clear();
  u = unit_on();
  putcv(u, "XXCR", cr, 2, 1, 2, 70, "Creation", e);
  rcrepw(u, "unformatted", 1, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed(" !    Program PILVASTU")) << out();
}

TEST_F(Creation, TextFilesAndFileTypes) {
  std::string path;
  int32_t u = vxtest::temp_unit(path);
  for (std::string_view l : {"CREI", "Program PILVASTU", "Release 2.1", "line four"})
    ASSERT_EQ(vxfiles::write_line(u, l), 0);
  rcrepw(u, "formatted", 1, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed(" !    Program PILVASTU")) << out();
  // Without the write flag the file stands at its fourth line.
  term.clear();
  // The call before left the unit behind the third line. Finding line four next again shows that
  // the creation lines are looked for from the top of the file.
  rcrepw(u, "formatted", 0, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(out(), "");
  std::string line;
  ASSERT_EQ(vxfiles::read_line(u, line), 0);
  EXPECT_EQ(line, "line four");

  // A "CREI" line without the two lines after it.
  std::string path2;
  const int32_t w = vxtest::temp_unit(path2);
  ASSERT_EQ(vxfiles::write_line(w, "CREI"), 0);
  rcrepw(w, "formatted", 1, 0, e);
  EXPECT_EQ(err(), "E--ERROR READING CREATION INFORMATION");

  e.fill();
  rcrepw(u, "text", 1, 0, e);
  EXPECT_EQ(err(), "E-UNEXPECTED FILE TYPE");
  e.fill();
  // A trailing blank is enough to make the type unknown, so callers must pass it trimmed, though
  // its case is free.
  rcrepw(u, "header ", 1, 0, e);
  EXPECT_EQ(err(), "E-UNEXPECTED FILE TYPE");
  e.fill();
  // Unlike an unknown type, "print" has a message of its own and counts as an internal error.
  rcrepw(u, "print", 1, 0, e);
  EXPECT_EQ(err(), "E-Print file creation read error");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  // The units are closed before their files are removed, since some systems refuse to delete an
  // open file.
  vxfiles::disconnect(u);
  vxfiles::disconnect(w);
  std::remove(path.c_str());
  std::remove(path2.c_str());
}

}  // namespace
