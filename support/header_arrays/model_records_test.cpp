/*
 * Checks the records that describe a model file by writing them to scratch units, comparing the
 * raw records, and reading them back through the matching routines. The fixture supplies units,
 * the error text e and the captured terminal output; small helpers add labels and counted runs so
 * that a "4b" file can be put together by hand. A typical test writes, looks at the records, reads
 * back, then provokes faults. The error text, the internal error flag and the terminal output
 * outlast a single call, so a test clears them before a step whose outcome would otherwise be
 * mixed with an earlier one.
 */
#include "header_arrays/model_records.h"

#include <array>
#include <string>
#include <vector>

#include "header_arrays/counted_records.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/header_search.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

using hatest::names;
using recdump::ints;
using recdump::rec;

constexpr std::string_view blanks4 = "    ";

// Base fixture. Every helper that calls a library routine passes the same e, so a helper such as
// wt_read, which does not look at e itself, leaves any error for the test to find with err().
struct ModelRecords : hatest::files {
  // The next record's payload.
  static std::string next(int32_t u) {
    // EXPECT is used here because an ASSERT can only stand in a function returning void. After a
    // failed read the test therefore goes on, with whatever text r holds.
    std::string r;
    EXPECT_EQ(vxfiles::read_record(u, r), 0);
    return r;
  }
  void label(int32_t u, std::string_view l) { ASSERT_EQ(vxfiles::write_record(u, l), 0); }
  // A label record and a run of strings (a "4b" array).
  void strings4b(int32_t u, std::string_view l, const vx::TextArr& a) {
    // The label must come first, because a "4b" search finds the array by it and the run is read
    // from the record behind it. A failed ASSERT in here leaves only this helper, not the test
    // that called it.
    label(u, l);
    wr1c1b(u, static_cast<int32_t>(a.size()), a, 1, static_cast<int32_t>(a.size()), 30000, blanks4, e);
    ASSERT_EQ(err(), "");
  }
  void ints4b(int32_t u, std::string_view l, const std::vector<int32_t>& v) {
    label(u, l);
    wr1i1b(u, static_cast<int32_t>(v.size()), v, 1, static_cast<int32_t>(v.size()), 8000, blanks4, e);
    ASSERT_EQ(err(), "");
  }
  void rewind(int32_t u) {
    vxrew(u, e);
    ASSERT_EQ(err(), "");
  }
  // The long name in the version-1 description of records[k].
  static std::string longname_of(const std::vector<std::string>& recs, std::size_t k) {
    // The long name fills bytes 10 to 79 of the description, hence the minimum of 80. Without the
    // guard a missing or short record would run past the vector or make substr throw; this way it
    // shows up as an ordinary mismatch.
    return k < recs.size() && recs[k].size() >= 80 ? recs[k].substr(10, 70) : "(no description)";
  }
  std::string wt_read(int32_t u) {
    vx::ftext wt(2);
    vxflwt("rd", u, wt, e);
    return wt.str();
  }
};

// Write type and lead-field length.

TEST_F(ModelRecords, WriteTypeIsFoundAmongTheFirstSixHeaders) {
  vx::ftext wt(2, "ha");
  // Written and read back; the file is left rewound.
  int32_t u = ha_unit();
  vxflwt("wr", u, wt, e);
  ASSERT_EQ(err(), "");
  auto recs = written(u);
  // One header makes three records: the label, the description and the data. The record counts
  // asserted in the other tests build on this.
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0], "XXWT");
  EXPECT_EQ(longname_of(recs, 1), vx::padded("How this file is written - ha or 4b", 70));
  // Four blanks, then the counts 1, 1, 1, then the text: the data start at byte 16, which is where
  // later tests cut them out.
  EXPECT_EQ(recs[2], rec().t("    ").i(1).i(1).i(1).t("ha").str());
  EXPECT_EQ(wt_read(u), "ha");
  // The first label is read again right after the write type, which proves that "rd" left the file
  // rewound.
  EXPECT_EQ(next(u), "XXWT");

  // Six headers, or labels with their runs, before it: found at the sixth,
  // not at the seventh.
  const std::vector<int32_t> v{1, 2};
  // With 5 arrays in front XXWT is the sixth label and is seen; with 6 it is the seventh and the
  // answer falls back to "4b", although the header is on the file.
  for (int before : {5, 6}) {
    u = unit_on();
    for (int k = 1; k <= before; ++k) {
      // Odd positions get full headers and even ones bare labels with runs, so both kinds must
      // count towards the six and their data records must not. Position 1 is a header, hence the
      // "H001" expected after the rewind.
      if (k % 2)
        putiv(u, "H00" + std::to_string(k), v, 2, 1, 2, 1, "x", e);
      else
        ints4b(u, "L00" + std::to_string(k), v);
    }
    vx::ftext w(2, "ha");
    vxflwt("wr", u, w, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(wt_read(u), before == 5 ? "ha" : "4b") << before;
    EXPECT_EQ(next(u), "H001");
  }
  // No XXWT at all: "4b"; an empty file too.
  EXPECT_EQ(wt_read(unit_on()), "4b");
  // Falling back to "4b" on an empty file must not leave an error text either.
  EXPECT_EQ(err(), "");
}

TEST_F(ModelRecords, WriteTypesAreExact) {
  // "HA" is written, then refused.
  int32_t u = ha_unit();
  vx::ftext upper(2, "HA");
  vxflwt("wr", u, upper, e);
  EXPECT_EQ(err(), "E-Unexpected WriteType:HA");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  // The three records are there in spite of the error: the header is written first and the type
  // refused afterwards. The read below depends on this, as it needs the bad type on the file.
  ASSERT_EQ(written(u).size(), 3u);
  // Read back, it is refused too, as damage of the file (the user's error).
  e.fill();
  // The flag is global and was set by the write. It has to be cleared by hand, or the check below
  // could not tell whether the read had set it again.
  vxbas1::st.vxinternalerroroccurred = 0;
  vx::ftext wt(2);
  vxflwt("rd", u, wt, e);
  EXPECT_EQ(err(), "E-Unexpected WriteType:HA");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_TRUE(printed("is damaged")) << out();
  e.fill();
  vxflwt("up", u, wt, e);
  EXPECT_EQ(err(), "E-Unexpected ACTION:up");
  e.fill();
  int32_t nb = 0;
  vxflnb("x", u, nb, e);
  EXPECT_EQ(err(), "E-Unexpected ACTION:x");
}

TEST_F(ModelRecords, LeadFieldLengthAndTheCaseOfLabels) {
  int32_t u = ha_unit();
  // Starts at a value that no case expects, so that the 4 must come from vxflnb and not from the
  // variable.
  int32_t nb = -1;
  vxflnb("rd", u, nb, e);
  EXPECT_EQ(nb, 4);
  // The value is passed by reference because "rd" stores into it, so even writing a constant needs
  // a variable.
  int32_t seven = 7;
  vxflnb("wr", u, seven, e);
  ASSERT_EQ(err(), "");
  auto recs = written(u);
  EXPECT_EQ(longname_of(recs, 1), vx::padded("How many blanks before each non-header record on this file", 70));
  vxflnb("rd", u, nb, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(nb, 7);

  // The label search is exact: "xxnb" is not XXNB.
  u = ha_unit();
  putiv(u, "xxnb", std::vector<int32_t>{9}, 1, 1, 1, 1, "x", e);
  vxflnb("rd", u, nb, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(nb, 4);
  int32_t found = -1;
  psfils(u, "XXNB", vxbas1::st.tfilpb, found, e);
  EXPECT_EQ(found, 0);
  // Finding "xxnb" shows that the header is on the file, so the 0 for "XXNB" is due to letter case
  // alone.
  psfils(u, "xxnb", vxbas1::st.tfilpb, found, e);
  EXPECT_EQ(found, 1);
}

// Model identification.

TEST_F(ModelRecords, ModelIdentificationRoundTrips) {
  const std::string ident = vx::padded("Identifier of the model", 60);
  for (const char* type : {"4b", "ha"}) {
    // Version 0 is tried as well, since in "ha" the number travels as text and 0 must still come
    // out as the digit "0".
    for (int32_t version : {0, 12}) {
      const int32_t u = std::string_view(type) == "ha" ? ha_unit() : unit_on();
      vx::ftext wt(2, type);
      vxflwt("wr", u, wt, e);
      wmodel(u, type, "MODELONE", version, ident, e);
      ASSERT_EQ(err(), "") << type;
      // The "4b" record carries no lengths, so the reader splits it by the lengths declared here.
      // They must match the writer's: 8, as "MODELONE" has 8 characters, and 60, the padded length
      // of the identifier.
      vx::ftext mname(8), id(60);
      int32_t back = -1;
      // KNOWN is 0, so the blank write type passed here does not matter; the one in XXWT, written
      // above, decides how MODL is read.
      rmodel(u, 0, " ", mname, back, id, e);
      ASSERT_EQ(err(), "") << type;
      EXPECT_EQ(mname.str(), "MODELONE");
      EXPECT_EQ(back, version);
      EXPECT_EQ(id.str(), ident);
      const auto recs = written(u);
      if (std::string_view(type) == "4b") {
        // Three records of XXWT, which is a full header even in a "4b" file, then the label and
        // one data record. In "ha" MODL takes three records as well, which makes 6.
        ASSERT_EQ(recs.size(), 5u);
        EXPECT_EQ(recs[3], "MODL");
        EXPECT_EQ(recs[4], rec().t("    ").t("MODELONE").i(version).t(ident).str());
      } else {
        ASSERT_EQ(recs.size(), 6u);
        EXPECT_EQ(longname_of(recs, 4), vx::padded("Model name, version number and model identifier", 70));
        // The strings start at byte 16 and are 60 long, so the second one, the version, starts at
        // byte 76.
        EXPECT_EQ(recs[5].substr(16 + 60, 60), vx::padded(std::to_string(version), 60));
      }
    }
  }
  // Another write type writes and reads nothing.
  const int32_t u = unit_on();
  wmodel(u, "xx", "M", 1, "I", e);
  EXPECT_TRUE(written(u).empty());
  vx::ftext mname(8, "keep"), id(60);
  int32_t v = 3;
  rmodel(u, 1, "xx", mname, v, id, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(v, 3);
}

TEST_F(ModelRecords, ProgramAndReleaseVersionsGoToAHeaderArrayFile) {
  // vxwpri takes no version argument; the number set here is the one it writes as the first of the
  // two integers.
  vxspvi(7);
  const int32_t u = ha_unit();
  vxwpri(u, e);
  ASSERT_EQ(err(), "");
  rewind(u);
  std::array<int32_t, 2> v{};
  vx::ftext longname(70);
  getimc(u, "XXPR", v, 1, 2, 1, 2, longname, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(v, (std::array<int32_t, 2>{7, 112003}));
  EXPECT_EQ(std::string(vx::rtrim(longname)), "Program and VORANEX Release version integers");
}

TEST_F(ModelRecords, ModelIdentificationFaults) {
  // A version that is not a number.
  int32_t u = ha_unit();
  putcv(u, "MODL", names(60, {"M", "1a", "I"}), 3, 1, 3, 60, "x", e);
  vx::ftext mname(8), id(60);
  int32_t v = 0;
  // The write type is given because this file has no XXWT; with KNOWN 0 it would count as "4b" and
  // MODL would be read by the wrong layout.
  rmodel(u, 1, "ha", mname, v, id, e);
  EXPECT_EQ(err(), "E-Problem getting model version number");
  // The file is damaged: the user's error.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_TRUE(printed("is damaged")) << out();
  // A negative version reads back.
  e.fill();
  u = ha_unit();
  putcv(u, "MODL", names(60, {"M", "-3", "I"}), 3, 1, 3, 60, "x", e);
  rmodel(u, 1, "ha", mname, v, id, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(v, -3);
  // A "4b" file without MODL, and one whose record is short.
  u = unit_on();
  rmodel(u, 1, "4b", mname, v, id, e);
  EXPECT_EQ(err(), "E-Header \"MODL\" not found");
  e.fill();
  u = unit_on();
  label(u, "MODL");
  // Here label just writes a raw record, of 9 bytes. The reader wants 4 blanks, 8 characters of
  // name, a 4-byte version and 60 of identifier, 76 bytes in all, so the read fails.
  label(u, "    short");
  rmodel(u, 1, "4b", mname, v, id, e);
  EXPECT_EQ(err(), "E-Read error");
}

// Creation information.

TEST_F(ModelRecords, CreationInformationInItsFourForms) {
  const std::string prog = vx::padded("ZGPROG  Version 1 of the program", 70);
  const std::string release = vx::padded("<VORANEX Release 11.2.003   June 2013>", 70);
  const std::string stamp = vx::padded("at 14:03:09 on 05-JUN-2013", 70);

  // A Header Array file (the type word in any case).
  int32_t u = ha_unit();
  wrcref(u, "ZGPROG  Version 1 of the program", "HEADER", e);
  ASSERT_EQ(err(), "");
  auto recs = written(u);
  // Three headers of three records each, so the labels stand at 0, 3 and 6.
  ASSERT_EQ(recs.size(), 9u);
  EXPECT_EQ(recs[0], "XXCR");
  // Program and release are two strings of 70 in one header, so their texts follow each other
  // without a gap after byte 16.
  EXPECT_EQ(recs[2].substr(16), prog + release);
  EXPECT_EQ(recs[3], "XXCD");
  EXPECT_EQ(recs[5].substr(16), stamp);
  EXPECT_EQ(recs[6], "XXCP");
  EXPECT_EQ(longname_of(recs, 7), vx::padded("C++ compiler used to make EXE which created this file", 70));
  EXPECT_EQ(recs[8].substr(16), "GF32  ");
  // Drops earlier output, so that the line looked for below can only come from rcrepw.
  term.clear();
  rcrepw(u, "header", 1, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_NE(out().find("  !  This file was created at 14:03:09 on 05-JUN-2013 by the program\n"), std::string::npos)
      << out();

  // A binary file: a label record and one record of the three texts.
  u = unit_on();
  wrcref(u, "ZGPROG  Version 1 of the program", "unformatted", e);
  ASSERT_EQ(err(), "");
  recs = written(u);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0], "CREI");
  // This record has the four lead blanks but no counts: 4 + 3 x 70 = 214 bytes, so a reader has to
  // know the layout.
  EXPECT_EQ(recs[1], "    " + prog + release + stamp);

  // A text file: three lines, trailing blanks kept.
  std::string path;
  u = vxtest::temp_unit(path);
  wrcref(u, "ZGPROG  Version 1 of the program", "formatted", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vxtest::read_file(path), "CREI\n" + prog + "\n" + release + "\n");

  // A print file: a blank line and four comment lines.
  std::string ppath;
  const int32_t p = vxtest::temp_unit(ppath);
  wrcref(p, "ZGPROG  Version 1 of the program", "print", e);
  ASSERT_EQ(err(), "");
  // The blank lines hold one space each, and one closes the text as well as opening it.
  EXPECT_EQ(vxtest::read_file(ppath),
            " \n"
            " ! This file was created at 14:03:09 on 05-JUN-2013 by the program\n"
            " !  ZGPROG  Version 1 of the program\n"
            " ! which accesses some of the routines in the VORANEX software release\n"
            " !  <VORANEX Release 11.2.003   June 2013>\n"
            " \n");
  std::remove(path.c_str());
  std::remove(ppath.c_str());

  // The word must have exactly its length.
  wrcref(ha_unit(), "prog", "header    ", e);
  EXPECT_EQ(err(), "E-UNEXPECTED FILE TYPE");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(ModelRecords, TimeDateTexts) {
  const std::string text = vx::padded("at 13:00:05 on 23-APR-2015", 40);
  // Binary: a 1C header of one string of 40.
  int32_t u = unit_on();
  wrtmdt(u, "unformatted", text, "DTXT", "Stamp of this file", e);
  ASSERT_EQ(err(), "");
  int32_t found = 0;
  vx::ftext back(40), longname(70);
  rdtmdt(u, "unformatted", "DTXT", found, back, longname, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(back.str(), text);
  EXPECT_EQ(longname.str(), vx::padded("Stamp of this file", 70));
  // Not there: "??" and "?".
  rdtmdt(u, "unformatted", "DTX2", found, back, longname, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(found, 0);
  EXPECT_EQ(back.str(), vx::padded("??", 40));
  EXPECT_EQ(longname.str(), vx::padded("?", 70));

  // Text: the header line and the text line.
  std::string path;
  u = vxtest::temp_unit(path);
  // A line in front shows that the text is added behind what the file already holds, and that the
  // reader has to search for the header line.
  ASSERT_EQ(vxfiles::write_line(u, "first line"), 0);
  // A trailing blank in the file type is accepted here, unlike in wrcref. The text form has no
  // place for the long name, so it does not appear in the file.
  wrtmdt(u, "formatted ", text, "DTXT", "ignored", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vxtest::read_file(path), "first line\nDTXT\n" + text + "\n");
  rdtmdt(u, "formatted", "DTXT", found, back, longname, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(back.str(), text);
  rdtmdt(u, "formatted", "NONE", found, back, longname, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(back.str(), vx::padded("??", 40));
  std::remove(path.c_str());

  // Faults.
  vx::ftext shorter(30);
  rdtmdt(u, "formatted", "DTXT", found, shorter, longname, e);
  EXPECT_EQ(err(), "E-Unexpected TMDATE length");
  e.fill();
  wrtmdt(u, "binary", text, "DTXT", "x", e);
  EXPECT_EQ(err(), "E-Unexpected FILTYP");
  e.fill();
  // Letter case counts for this file type, whereas wrcref takes its own in any case.
  rdtmdt(u, "FORMATTED", "DTXT", found, back, longname, e);
  EXPECT_EQ(err(), "E-Unexpected FILTYP");
}

// The headers of the per-set element blocks: three digits, and none beyond
// set 999.
TEST_F(ModelRecords, ElementHeadersOfSets) {
  // The numbers lie on both sides of each change in digit count, where the zero padding changes,
  // and at the upper limit of 999.
  const struct {
    int32_t set;
    const char* header;
  } cases[] = {{1, "E001"}, {9, "E009"}, {10, "E010"}, {99, "E099"}, {100, "E100"}, {407, "E407"}, {999, "E999"}};
  for (const auto& c : cases) {
    std::string h = "?";
    EXPECT_TRUE(ha::element_header(c.set, h, "TEST", e)) << c.set;
    EXPECT_EQ(h, c.header);
    EXPECT_EQ(err(), "");
  }
  std::string h = "?";
  EXPECT_FALSE(ha::element_header(1000, h, "TEST", e));
  // On refusal the label is left as it was, so a caller must test the answer before using it.
  EXPECT_EQ(h, "?");
  EXPECT_EQ(err(), "E - too many sets");
  EXPECT_TRUE(printed(" Unable to write header Eddd for set 1000\n")) << out();
}

// Set elements.

struct ModelElements : ModelRecords {
  // Sets 1 ("k", 3 elements), 2 ("u"), 3 ("k", 2 elements).
  const std::vector<int32_t> sizes{3, 0, 2};
  vx::TextArr status{3, 1};
  vx::TextArr stel{10, 12};
  // The -9 marks entries that were never written. The parentheses matter: braces would make a
  // vector of the two numbers 3 and -9.
  std::vector<int32_t> elad = std::vector<int32_t>(3, -9);
  int32_t numst = 3, eladfound = -1, eltread = -1, nstel = -1;

  // The write type is passed as given, since these files carry no XXWT. Results stay in the
  // members from one call to the next, so a later check must rest on values that the latest read
  // sets.
  void read(int32_t u, std::string_view wt, int32_t mmel = 10) {
    rdste2(u, 1, wt, 3, "MMNST", numst, sizes, elad, eladfound, eltread, status, mmel, "MMEL", stel, nstel, e);
  }
  // A "4b" file of the statuses and the element blocks of sets 1 and 3.
  int32_t file4b(bool with_e003 = true) {
    // Set 2 has status "u" and size 0 and gets no block, so "E002" is absent on purpose. Leaving
    // out "E003" makes a file that lacks a block it needs.
    const int32_t u = unit_on();
    strings4b(u, "ELST", names(1, {"k", "u", "k"}));
    strings4b(u, "E001", names(12, {"a1", "a2", "a3"}));
    if (with_e003) strings4b(u, "E003", names(12, {"c1", "c2"}));
    return u;
  }
};

TEST_F(ModelElements, FourBFileWithPerSetBlocks) {
  read(file4b(), "4b");
  ASSERT_EQ(err(), "");
  // Set 1 starts at 1; set 2, with status "u", gets 0; set 3 follows the 3 names of set 1 and
  // starts at 4. The names read are 3 + 2 = 5.
  EXPECT_EQ(elad, (std::vector<int32_t>{1, 0, 4}));
  EXPECT_EQ(eladfound, 0);
  EXPECT_EQ(eltread, 1);
  EXPECT_EQ(nstel, 5);
  EXPECT_EQ(status(2).view(), "u");
  EXPECT_EQ(stel(3).view(), vx::padded("a3", 12));
  EXPECT_EQ(stel(5).view(), vx::padded("c2", 12));

  // A missing block or ELST is no error: the names are not read.
  read(file4b(false), "4b");
  EXPECT_EQ(err(), "");
  // The previous read left 1 here, so this also shows that the flag is reset.
  EXPECT_EQ(eltread, 0);
  read(unit_on(), "4b");
  EXPECT_EQ(err(), "");
  EXPECT_EQ(eltread, 0);
}

TEST_F(ModelElements, FourBAddressesFromTheFileAreChecked) {
  // ELAD on the file gives the addresses; one below 1 is refused.
  for (int32_t bad : {0, -5}) {
    e.fill();
    const int32_t u = file4b();
    putiv(u, "ELAD", std::vector<int32_t>{bad, 0, 4}, 3, 1, 3, 1, "x", e);
    read(u, "4b");
    EXPECT_EQ(err(), recdump::expanded("E 1 205")) << bad;
    EXPECT_EQ(eladfound, 1);
  }
  // One that runs past the element list is the capacity problem.
  e.fill();
  const int32_t u = file4b();
  // Set 1 has 3 elements, so from address 9 it would fill 9 to 11, one more than the 10 entries of
  // the list.
  putiv(u, "ELAD", std::vector<int32_t>{9, 0, 4}, 3, 1, 3, 1, "x", e);
  read(u, "4b");
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_TRUE(printed("MMEL")) << out();
}

TEST_F(ModelElements, HaFileNeedsEltsAndStel) {
  // The sizes of the "k" sets ask for 3 + 2 = 5 names. Four are too few, which in an "ha" file is
  // an error and not just names left unread.
  for (int n : {4, 5}) {
    e.fill();
    const int32_t u = ha_unit();
    putcv(u, "ELST", names(1, {"k", "u", "k"}), 3, 1, 3, 1, "x", e);
    vx::TextArr el(n, 12);
    for (int k = 1; k <= n; ++k) el(k).set("e" + std::to_string(k));
    putcv(u, "STEL", el, n, 1, n, 12, "STEL array", e);
    term.clear();
    read(u, "ha");
    if (n == 4) {
      EXPECT_EQ(err(), "E-NEltExpect too large");
      EXPECT_TRUE(printed(" NEltExpect=5, NEltFound=4\n")) << out();
      EXPECT_EQ(nstel, 4);
    } else {
      ASSERT_EQ(err(), "");
      EXPECT_EQ(nstel, 5);
      EXPECT_EQ(eltread, 1);
      EXPECT_EQ(elad, (std::vector<int32_t>{1, 0, 4}));
      EXPECT_EQ(stel(5).view(), vx::padded("e5", 12));
      // More names than the list holds.
      e.fill();
      // The limit passed is 4, although stel itself has 10 entries: the declared size is what is
      // checked, not the array's own.
      read(u, "ha", 4);
      EXPECT_EQ(err(), "E-MMEL not large enough");
      EXPECT_TRUE(printed(" MMEL=4, NEltFound=5\n")) << out();
    }
  }
  // Statuses of another length, and an unknown status letter.
  e.fill();
  int32_t u = ha_unit();
  putcv(u, "ELST", names(2, {"k", "u", "k"}), 3, 1, 3, 2, "x", e);
  // The array is as wide as the strings on the file, so the refusal is about the length 2 itself
  // and not about a mismatch between the two.
  vx::TextArr wide(3, 2);
  rdste2(u, 1, "ha", 3, "MMNST", numst, sizes, elad, eladfound, eltread, wide, 10, "MMEL", stel, nstel, e);
  EXPECT_EQ(err(), "E-NCRead problem");
  e.fill();
  u = ha_unit();
  putcv(u, "ELST", names(1, {"k", "x", "k"}), 3, 1, 3, 1, "x", e);
  read(u, "ha");
  EXPECT_EQ(err(), "E-Unexpected STELST:x");
}

TEST_F(ModelElements, NegativeSizes) {
  // Passed over when the names are counted and read, but not when addresses
  // are derived.
  const std::vector<int32_t> neg{3, 0, -1};
  // No "E003" on the file, yet the first read succeeds: set 3 has size -1 and is passed over, so
  // its block is never missed and 3 names are counted.
  int32_t u = file4b(false);
  putiv(u, "ELAD", std::vector<int32_t>{1, 0, 4}, 3, 1, 3, 1, "x", e);
  rdste2(u, 1, "4b", 3, "MMNST", numst, neg, elad, eladfound, eltread, status, 10, "MMEL", stel, nstel, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(eltread, 1);
  EXPECT_EQ(nstel, 3);
  // Now without ELAD, so the addresses must be worked out from the sizes, and there the -1 is
  // refused.
  u = file4b(false);
  rdste2(u, 1, "4b", 3, "MMNST", numst, neg, elad, eladfound, eltread, status, 10, "MMEL", stel, nstel, e);
  EXPECT_EQ(err(), "E-Expect STSZ at least zero");
}

// Array sizes and character vectors.

TEST_F(ModelRecords, SizesOfArraysByHeaderOrLabel) {
  // "4b": a run of 20 integers in 4 records, then another label.
  int32_t u = unit_on();
  label(u, "BIGA");
  std::vector<int32_t> v(20, 1);
  wr1i1b(u, 20, v, 1, 20, 10, blanks4, e);
  ints4b(u, "NEXT", {7});
  int32_t found = 0, size = 0;
  rhmdv2(u, "4b", "BIGA", 1, found, size, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(size, 20);
  // The size is known from the first record, but the other three must be skipped too, or the next
  // read would return data instead of the label.
  EXPECT_EQ(next(u), "NEXT");  // after the whole array
  // One record: left after it, without skipping; with backspace, before it.
  vxrew(u, e);
  int32_t f2 = 0;
  ps4bfs(u, "NEXT", f2, e);
  rhmd1(u, 1, size, e);
  EXPECT_EQ(size, 1);
  std::string r;
  // The run of NEXT is the last thing on the file, so end of file proves that rhmd1 left the unit
  // behind it.
  EXPECT_EQ(vxfiles::read_record(u, r), vxfiles::ios_eof);
  vxrew(u, e);
  ps4bfs(u, "NEXT", f2, e);
  rhmd1v2(u, 1, 1, size, e);
  // After the four lead blanks come the counts 1, 1, 1 and the value 7: the record measured by
  // rhmd1v2 can be read once more.
  EXPECT_EQ(ints(next(u), 4), (std::vector<int32_t>{1, 1, 1, 7}));

  // "ha": from the description; the header record is read next.
  u = ha_unit();
  putcv(u, "NAME", names(3, {"a", "b", "c", "d"}), 4, 1, 4, 3, "x", e);
  // The file holds "NAME" and is asked for "name": here letter case does not matter, unlike in the
  // psfils search for XXNB.
  rhmdv2(u, "ha", "name", 1, found, size, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(size, 4);
  EXPECT_EQ(next(u), "NAME");
  // Missing: -1, an error only when it must exist.
  rhmdv2(u, "ha", "NONE", 0, found, size, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(found, 0);
  EXPECT_EQ(size, -1);
  rhmdv2(u, "ha", "NONE", 1, found, size, e);
  EXPECT_EQ(err(), "E-Header not found");
  EXPECT_TRUE(printed(" Header \"NONE\" not found.\n")) << out();
  e.fill();
  rhmdv2(u, "HA", "NAME", 1, found, size, e);
  EXPECT_EQ(err(), "E-Unexpected ReadStyle:HA");

  // With the file's own write type; a failure names the header on the
  // standard output.
  e.fill();
  u = ha_unit();
  vx::ftext wt(2, "ha");
  // rhmd1h takes the write type from the file. Without this header the file would count as "4b"
  // and NAME would be looked for as a label record.
  vxflwt("wr", u, wt, e);
  putcv(u, "NAME", names(3, {"a", "b", "c", "d"}), 4, 1, 4, 3, "x", e);
  term.clear();
  rhmd1h(u, "NAME", size, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(size, 4);
  rhmd1h(u, "GONE", size, e);
  EXPECT_EQ(err(), "E-Header not found");
  EXPECT_TRUE(printed(" Header is GONE\n")) << out();
}

TEST_F(ModelRecords, CharacterVectorsReadWhole) {
  const int32_t u = ha_unit();
  putcv(u, "LIST", names(5, {"one", "two", "three"}), 3, 1, 3, 5, "Three", e);
  vx::TextArr got(6, 5);
  int32_t n = 0, l = 0;
  vx::ftext longname(70);
  // START is 2, so the three strings go to entries 2 to 4 and "three" ends up in the last of
  // these; N is still 3, the number read and not the last entry filled.
  getcvn(u, "LIST", got, 6, 2, n, l, longname, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(l, 5);
  EXPECT_EQ(got(4).view(), "three");
  EXPECT_EQ(longname.str(), vx::padded("Three", 70));
  getcvn(u, "LOST", got, 6, 1, n, l, longname, e);
  EXPECT_EQ(err(), "E-HEADER NOT FOUND");
  EXPECT_TRUE(printed("  There is no header 'LOST' on the file.")) << out();
}

// History and the condensed variables' records.

TEST_F(ModelRecords, HistoryRecords) {
  int32_t u = ha_unit();
  vx::TextArr hist(3, 60);
  hist(1).set("Created");
  hist(2).set("Updated");
  wrhist(u, 3, hist, 2, e);
  ASSERT_EQ(err(), "");
  const auto recs = written(u);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0], "XXHS");
  EXPECT_EQ(longname_of(recs, 1), vx::padded("HISTORY OF THIS HEADER ARRAY FILE", 70));
  // Two dimensions, 2 records, length 60: the count comes from N and not from the 3 records
  // declared.
  EXPECT_EQ(ints(recs[1], 80), (std::vector<int32_t>{2, 2, 60}));
  vx::TextArr shorter(3, 50);
  wrhist(u, 3, shorter, 2, e);
  EXPECT_EQ(err(), "E-UNEXPECTED LENGTH OF HISTORY RECORDS");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

TEST_F(ModelRecords, CondensedVariableArguments) {
  // The counts add up to 2 + 0 + 1 = 3, so only the first three of the four declared arguments
  // belong on the file; the trailing 0 must not be written.
  const std::vector<int32_t> narg{2, 0, 1};
  const std::vector<int32_t> args{1, 2, 3, 0};
  vx::TextArr labels(3, 80);
  labels(1).set("First");
  struct kind {
    const char* k;
    std::string vcna, vcar, vclb;
  };
  const kind kinds[] = {
      {"?", "VCNIND - number of arguments for variables", "VCSTN - arguments for variables",
       "VCLB - labelling information for variables"},
      {"c", "VCNIND - number of arguments for variables (condensed only)",
       "VCSTN - arguments for variables (condensed only)",
       "VCLB - labelling information for variables (condensed only)"},
      {"b", "VCNIND - number of arguments for variables (condensed+backsolved)",
       "VCSTN - arguments for variables (condensed+backsolved)",
       "VCLB - labelling information for variables (condensed+backsolved)"},
  };
  for (const auto& k : kinds) {
    const int32_t u = ha_unit();
    wrvcal(u, "ha", k.k, 3, narg, 4, args, labels, e);
    ASSERT_EQ(err(), "") << k.k;
    const auto recs = written(u);
    ASSERT_EQ(recs.size(), 9u);
    EXPECT_EQ(longname_of(recs, 1), vx::padded(k.vcna, 70)) << k.k;
    EXPECT_EQ(longname_of(recs, 4), vx::padded(k.vcar, 70)) << k.k;
    EXPECT_EQ(longname_of(recs, 7), vx::padded(k.vclb, 70)) << k.k;
    EXPECT_EQ(ints(recs[4], 80), (std::vector<int32_t>{2, 3, 1}));  // three arguments in all
  }
  // "4b": three labels, each with its run.
  int32_t u = unit_on();
  // The kind only selects the long names, which a "4b" file does not have, so "x" passes here
  // while "ha" refuses it below.
  wrvcal(u, "4b", "x", 3, narg, 4, args, labels, e);
  ASSERT_EQ(err(), "");
  auto recs = written(u);
  ASSERT_EQ(recs.size(), 6u);
  EXPECT_EQ(recs[0], "VCNA");
  EXPECT_EQ(recs[1], rec().t("    ").i(1).i(3).i(3).i(2).i(0).i(1).str());
  EXPECT_EQ(recs[2], "VCAR");
  EXPECT_EQ(recs[3], rec().t("    ").i(1).i(3).i(3).i(1).i(2).i(3).str());
  EXPECT_EQ(recs[4], "VCLB");

  // Faults.
  wrvcal(ha_unit(), "ha", "x", 3, narg, 4, args, labels, e);
  EXPECT_EQ(err(), "E-Unexpected WhichVar:x");
  e.fill();
  wrvcal(ha_unit(), "HA", "c", 3, narg, 4, args, labels, e);
  EXPECT_EQ(err(), "E-Unexpected WriteType:HA");
  e.fill();
  // Two arguments are declared but the counts ask for 3, so the call is refused.
  wrvcal(ha_unit(), "ha", "c", 3, narg, 2, args, labels, e);
  EXPECT_EQ(err(), recdump::expanded("E 1 110"));

  // Statuses.
  e.fill();
  u = ha_unit();
  wrvcst(u, "ha", 2, names(1, {"c", "b"}), e);
  ASSERT_EQ(err(), "");
  recs = written(u);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(longname_of(recs, 1), "VCSTAT(NUMBVC) c=condensed b=backsolved [condensed+backsolve var only]");
  u = unit_on();
  wrvcst(u, "4b", 2, names(1, {"c", "b"}), e);
  ASSERT_EQ(err(), "");
  recs = written(u);
  ASSERT_EQ(recs.size(), 2u);
  // Four blanks, the counts 1, 2, 2, then the status letters side by side, one byte for each
  // variable.
  EXPECT_EQ(recs[1], rec().t("    ").i(1).i(2).i(2).t("cb").str());
  wrvcst(u, "hb", 2, names(1, {"c", "b"}), e);
  EXPECT_EQ(err(), "E-Unexpected WriteType:hb");
}

}  // namespace
