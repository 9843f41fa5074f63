/*
 * Tests the token writers and readers against an in-memory array and, for round trips, offsets and
 * counting, also a direct-access file. The fixture's UNIT decides which store its helpers use: it
 * starts at 0 for memory, and use_file switches it for the rest of the test, so the memory pass
 * has to run first. Tokens go in through the writers or are placed by hand, are compared as raw
 * records, and are then decoded again. Refusals are checked through the message, the internal
 * error flag and the terminal output, which carry over between cases unless a test resets them.
 * The last test works on the global stacks of zpstack.
 */
#include "statement_records/token_records.h"

#include <filesystem>
#include <string>
#include <vector>

#include "run_frame/direct_records.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "statement_records/zpstack.h"
#include "vxtest.h"

namespace {

// What zpnxpt2 gives back.
struct token {
  // tktp and tkop keep the blanks of their fixed width, so an operator reads as "ALL   "; tkcha is
  // stored trimmed.
  std::string tktp, tkop, tkcha;
  int32_t tkint = 0, tkoff = 0, tkchal = 0, next = 0;
};

// A record store: the in-memory array (UNIT 0, DIM 40) or a direct-access
// file of 4-character records.
class tokens : public vxtest::in_temp_dir {
 protected:
  // Serves both as the capacity given to the writers and as the default MAXPOS of read, for the
  // file as well as the array.
  static constexpr int32_t dim = 40;
  vx::TextArr mem{dim, 4};
  int32_t unit = 0;

  void use_file() {
    int32_t ok = 0;
    vxunit("new", unit, e);
    opdir(unit, "tokens.tmp", "new", "formatted", 4, 0, 0, ok, e);
    ASSERT_EQ(ok, 1);
    ASSERT_EQ(err(), "");
  }
  int32_t write(int32_t pos, std::string_view tktp, int32_t tkint, std::string_view text = " ") {
    // Starts at -1, which is no possible record count, so a writer that leaves NREC0 unset shows
    // up in the comparison.
    int32_t n = -1;
    zpttk1(unit, dim, "MMREC", mem, pos, tktp, tkint, text, n, e);
    return n;
  }
  // Fetches the raw records without the token reader, so the stored form is checked independently
  // of decoding. Trailing blanks stay, which is why expected records are written in full width,
  // such as "C0  ".
  std::vector<std::string> records(int32_t from, int32_t n) {
    std::vector<std::string> r;
    vx::ftext rec(4);
    for (int32_t p = from; p < from + n; ++p) {
      if (unit > 0)
        zpgtrc(unit, p, rec, e);
      else
        rec = mem(p);
      r.push_back(rec.str());
    }
    return r;
  }
  token read(int32_t pos, int32_t maxpos = dim) {
    token t;
    // The preset text shows whether the reader touched TKCHA: an integer token must leave
    // "unchanged" in place, while an empty text token must blank it.
    vx::ftext tktp(2), tkop(6), tkcha(128, "unchanged");
    zpnxpt2(unit, dim, mem, pos, maxpos, t.next, tktp, t.tkint, tkop, t.tkoff, tkcha, t.tkchal, e);
    t.tktp = tktp.str();
    t.tkop = tkop.str();
    t.tkcha = vxtest::trimmed(tkcha);
    return t;
  }
  // A record placed by hand.
  void put(int32_t pos, std::string_view record) {
    if (unit > 0)
      zpptrc(unit, pos, record, e);
    else
      mem(pos).set(record);
  }
  // The error was reported as an internal error.
  void expect_internal(std::string_view message) {
    EXPECT_EQ(err(), message);
    // The flag stays set once raised, so loops over several refusals reset it before each case;
    // otherwise an earlier case would satisfy this check.
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  }
};

// Every token type written at position 3 and read back, in memory and in a
// direct-access file, the records compared as text.
TEST_F(tokens, RoundTripsThroughBothStores) {
  // An integer of up to three characters fits one record; 1000 is split into "C10*" and "00  ".
  // The values 999999 and -99999 are the six-character extremes of two records. Text lengths count
  // whole records: "Long name, 14" has 13 characters, takes five records and reads back with
  // TKCHAL 15. BREAD is stored as "XBRE", so TKCHA gives "BRE" while TKOP gives the full name.
  // BICE keeps its name here because zpnxpt2 does not rename the integer forms.
  struct {
    std::string_view tktp;
    int32_t tkint;
    std::string_view text;
    std::vector<std::string> recs;
    std::string_view read_tktp, tkop, tkcha;
    int32_t read_int, tkchal;
  } cases[] = {
      {"rv", 0, "", {"C0  "}, "rv", "", "unchanged", 0, 1},
      {"rv", 999, "", {"C999"}, "rv", "", "unchanged", 999, 1},
      {"rv", 1000, "", {"C10*", "00  "}, "rv", "", "unchanged", 1000, 1},
      {"rv", -3, "", {"C-3 "}, "rv", "", "unchanged", -3, 1},
      {"ar", -99999, "", {"A-9*", "9999"}, "ar", "", "unchanged", -99999, 1},
      {"ar", 999999, "", {"A99*", "9999"}, "ar", "", "unchanged", 999999, 1},
      {"vv", 12, "", {"V12 "}, "vv", "", "unchanged", 12, 1},
      {"ln", 2, "", {"F2  "}, "ln", "", "unchanged", 2, 1},
      {"st", 7, "", {"S7  "}, "st", "", "unchanged", 7, 1},
      {"in", 3, "", {"I3  "}, "in", "", "unchanged", 3, 1},
      {"el", 45, "", {"E45 "}, "el", "", "unchanged", 45, 1},
      {"i*", 4, "", {"i4  "}, "i*", "", "unchanged", 4, 1},
      {"ex", 1, "", {"e1  "}, "ex", "", "unchanged", 1, 1},
      {"df", 8, "", {"d8  "}, "df", "", "unchanged", 8, 1},
      {"mp", 2, "", {"m2  "}, "mp", "", "unchanged", 2, 1},
      {"op", 0, "ALL", {"OALL"}, "op", "ALL   ", "ALL", 0, 3},
      {"op", 0, "R+    ", {"OR+ "}, "op", "R+    ", "R+", 0, 3},
      {"op", 0, "BREAD", {"XBRE"}, "op", "BREAD ", "BRE", 0, 3},
      {"op", 0, "ECOND ", {"XECO"}, "op", "ECOND ", "ECO", 0, 3},
      {"op", 0, "BICE", {"XBIC"}, "op", "BICE  ", "BIC", 0, 3},
      {"hd", 0, "ABCD", {"HABC", "*D  "}, "hd", "", "ABCD", 0, 6},
      {"rc", 0, "", {"R   "}, "rc", "", "", 0, 3},
      {"rc", 0, "1.0", {"R1.0"}, "rc", "", "1.0", 0, 3},
      {"fn", 0, "LOGE", {"fLOG", "*E  "}, "fn", "", "LOGE", 0, 6},
      {"lg", 0, "Long name, 14", {"LLon", "*g n", "*ame", "*, 1", "*4  "}, "lg", "", "Long name, 14", 0, 15},
      {"$p", 0, "ignored", {"p   "}, "$p", "", "", 0, 3},
  };
  for (bool file : {false, true}) {
    SCOPED_TRACE(file ? "direct-access file" : "in memory");
    if (file) use_file();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.tktp) + " " + std::to_string(c.tkint) + " '" + std::string(c.text) + "'");
      // Each case overwrites the one before at position 3, so records of a longer predecessor may
      // still lie behind a shorter token. After "HABC", "*D  " the one-record "R   " would pick up
      // the old "*D  " as its continuation if the "S9  " record were not put at 3 + n.
      const int32_t n = write(3, c.tktp, c.tkint, c.text);
      ASSERT_EQ(err(), "");
      EXPECT_EQ(n, static_cast<int32_t>(c.recs.size()));
      EXPECT_EQ(records(3, n), c.recs);
      // The next token ends the text.
      put(3 + n, "S9  ");
      const token t = read(3);
      ASSERT_EQ(err(), "");
      EXPECT_EQ(t.tktp, c.read_tktp);
      EXPECT_EQ(t.tkint, c.read_int);
      // Trimmed on both sides because a token that is no operator gives six blanks where the table
      // has an empty string.
      EXPECT_EQ(vxtest::trimmed(t.tkop), vxtest::trimmed(c.tkop));
      EXPECT_EQ(t.tkcha, c.tkcha);
      EXPECT_EQ(t.tkchal, c.tkchal);
      EXPECT_EQ(t.tkoff, 0);
      // The reader must stop at the "S9  " record without consuming it.
      EXPECT_EQ(t.next, 3 + n);
    }
  }
}

// Indices and mappings with offsets: written through zptio (and np
// directly), read back as in, i* and mp with the offset.
TEST_F(tokens, OffsetsTravelWithTheirIndex) {
  for (bool file : {false, true}) {
    SCOPED_TRACE(file ? "direct-access file" : "in memory");
    if (file) use_file();
    int32_t n = 0;
    zptio(unit, dim, "MMREC", mem, 1, 0, 3, -1, n, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(n, 2);
    EXPECT_EQ(records(1, 2), (std::vector<std::string>{"J3  ", "o-1 "}));
    // A pointer with an offset of four digits takes three records: one for "j5  " and two for the
    // offset 1000.
    zptio(unit, dim, "MMREC", mem, 3, 1, 5, 1000, n, e);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(records(3, 3), (std::vector<std::string>{"j5  ", "o10*", "00  "}));
    // With offset 0 no "o" record is written and the code is the plain "i".
    zptio(unit, dim, "MMREC", mem, 6, 1, 6, 0, n, e);
    EXPECT_EQ(records(6, 1), std::vector<std::string>{"i6  "});
    // zptio writes only index tokens, so the mapping with an offset is built from its two tokens,
    // "np" and then "os", which must be adjacent.
    write(7, "np", 2);
    write(8, "os", 4);
    ASSERT_EQ(err(), "");

    // NEXTPOS must also pass the offset's records: the token at 3 covers 3 to 5, so the next one
    // starts at 6.
    struct {
      int32_t pos;
      std::string_view tktp;
      int32_t tkint, tkoff, next;
    } reads[] = {{1, "in", 3, -1, 3}, {3, "i*", 5, 1000, 6}, {6, "i*", 6, 0, 7}, {7, "mp", 2, 4, 9}};
    for (const auto& r : reads) {
      const token t = read(r.pos);
      ASSERT_EQ(err(), "");
      EXPECT_EQ(t.tktp, r.tktp);
      EXPECT_EQ(t.tkint, r.tkint);
      EXPECT_EQ(t.tkoff, r.tkoff);
      EXPECT_EQ(t.tkchal, 1);
      EXPECT_EQ(t.next, r.next);
    }
  }
}

// The writer's refusals: nothing is written.
TEST_F(tokens, WritesRefused) {
  // The integers are the first values needing seven characters, and 129 is one more than the
  // longest text. Position dim + 1 is still a valid start, hence dim + 2 for the upper bound. In
  // the last case the position is valid, but 1000 needs records 40 and 41 of an array of 40.
  struct {
    int32_t pos;
    std::string_view tktp;
    int32_t tkint;
    std::string text;
    std::string_view message;
  } cases[] = {
      {1, "rv", 1000000, "", "E-TKINT too large"},
      {1, "rv", -100000, "", "E-TKINT too large"},
      {1, "xx", 1, "", "E-Unexpected TKTP"},
      {1, "hd", 0, std::string(129, 'A'), "E-TKCHA2 too short"},
      {0, "rv", 1, "", "E-Impossible starting position"},
      {dim + 2, "rv", 1, "", "E-Impossible starting position"},
      {dim, "rv", 1000, "", "E-Parameter value problem"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.message) + " " + std::to_string(c.pos));
    vxbas1::st.vxinternalerroroccurred = 0;
    mem.fill();
    e.fill();
    // Cleared for each case so that the routine name, and the array name looked for after the
    // loop, come from the latest refusal.
    term.clear();
    write(c.pos, c.tktp, c.tkint, c.text);
    expect_internal(c.message);
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZPTTK1)"), std::string::npos) << out();
    // Covers the whole array, including record 40 of the last case: the first half of a token must
    // not be written when the second has no room.
    for (int32_t p = 1; p <= dim; ++p) ASSERT_EQ(mem(p).str(), "    ") << p;
  }
  // The capacity shortfall names the array.
  EXPECT_NE(out().find("(Parameter problem with 'MMREC'.)"), std::string::npos) << out();

  // Counting only: with UNIT 0 the count, with a file nothing at all.
  int32_t n = 0;
  // Counting needs no room: at position 41 of 40 the seven characters still give three records.
  zpttk0(0, dim, "MMREC", mem, dim + 1, "hd", 0, "ABCDEFG", n, 1, e);
  // Clears the message left by the refusals, since use_file expects a blank one.
  e.fill();
  EXPECT_EQ(n, 3);
  use_file();
  zpttk0(unit, dim, "MMREC", mem, 1, "hd", 0, "ABCDEFG", n, 1, e);
  EXPECT_EQ(err(), "");
  // n held 3 from the count in memory, so the 0 must have been set by this call.
  EXPECT_EQ(n, 0);
  EXPECT_EQ(std::filesystem::file_size("tokens.tmp"), 0u);
}

// The reader's refusals.
TEST_F(tokens, ReadsRefused) {
  // An offset record is accepted only behind a token that calls for one, so "J3  " followed by "I4
  // " fails, and so does "o1  " on its own. When the bad character is in the second record, as in
  // "3.5 ", the message still quotes the first, "C12*".
  struct {
    std::vector<std::string> recs;
    int32_t maxpos;
    std::string_view message;
  } cases[] = {
      {{"XZZZ"}, dim, "E-Unexpected operator:ZZZ"},
      {{"J3  ", "I4  "}, dim, "E-Expected offset"},
      {{"J3  ", "o-1 "}, 1, "E-MAXPOS too small"},
      {{"C10*", "00  "}, 1, "E-MAXPOS too small"},
      {{"Q12 "}, dim, "E-Unexpected next token: \"Q12 \""},
      {{"o1  "}, dim, "E-Unexpected next token: \"o1  \""},
      // Payloads that are not decimal integers.
      {{"C1x "}, dim, "E-Unexpected next token: \"C1x \""},
      {{"C-  "}, dim, "E-Unexpected next token: \"C-  \""},
      {{"C1-*", "2   "}, dim, "E-Unexpected next token: \"C1-*\""},
      {{"C12*", "3.5 "}, dim, "E-Unexpected next token: \"C12*\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.message));
    vxbas1::st.vxinternalerroroccurred = 0;
    // Blanks the array so that the second record of an earlier case cannot complete a later one.
    mem.fill();
    e.fill();
    for (std::size_t i = 0; i < c.recs.size(); ++i) put(static_cast<int32_t>(i) + 1, c.recs[i]);
    read(1, c.maxpos);
    expect_internal(c.message);
  }
  // The integer decoder shows where it was asked to read.
  e.fill();
  int32_t tkint = 0, nrec = 0;
  // The first record is passed as CURCON rather than taken from the store; its "*" calls for a
  // second record, which MAXPOS 1 rules out.
  zpnxti(0, dim, mem, 2, 1, "C10*", tkint, nrec, e);
  expect_internal("E-MAXPOS too small");
  EXPECT_NE(out().find("ZPNXTI. STPOS=2, MAXPOS=1, CURCON=\"C10*\""), std::string::npos) << out();

  // Blanks in a payload are passed over: three blanks read as 0.
  e.fill();
  put(1, "C   ");
  put(2, "C1 2");
  EXPECT_EQ(read(1).tkint, 0);
  EXPECT_EQ(read(2).tkint, 12);
  EXPECT_EQ(err(), "");
}

// A text ends at MAXPOS (and at the end of the array) even when the record
// after it is a continuation, and needs room in TKCHA.
TEST_F(tokens, TextsEndAtTheLastReadableRecord) {
  // Stored as "LABC", "*DEF", "*GHI"; reading up to position 2 leaves out the last three
  // characters without an error.
  write(1, "lg", 0, "ABCDEFGHI");
  ASSERT_EQ(err(), "");
  token t = read(1, 2);
  EXPECT_EQ(t.tkcha, "ABCDEF");
  EXPECT_EQ(t.tkchal, 6);
  EXPECT_EQ(t.next, 3);

  vx::TextArr two(2, 4);
  two(1).set("HABC");
  two(2).set("*DEF");
  vx::ftext tktp(2), tkop(6), small(3);
  int32_t tkint = 0, tkoff = 0, tkchal = 0, next = 0;
  // A continuation record cannot begin a token.
  zpnxpt2(0, 2, two, 2, 2, next, tktp, tkint, tkop, tkoff, small, tkchal, e);
  EXPECT_EQ(err(), "E-Unexpected next token: \"*DEF\"");
  e.fill();
  // "ABC" fills the three characters of TKCHA, so nothing is left for "*DEF". MAXPOS 99 lies past
  // the array of two, whose own size is then the limit.
  zpnxpt2(0, 2, two, 1, 99, next, tktp, tkint, tkop, tkoff, small, tkchal, e);
  EXPECT_EQ(err(), "E-No room for continuation");
  e.fill();
  two(2).set("*D  ");
  // With MAXPOS 1 the continuation is not looked at, and the text fits exactly.
  zpnxpt2(0, 2, two, 1, 1, next, tktp, tkint, tkop, tkoff, small, tkchal, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(small.str(), "ABC");
  vx::ftext four(4);
  // The four letters of "ABCD" would fit, but a record is joined with all three characters, blanks
  // included, so six are needed. Partly enough room gives a different message from none at all.
  zpnxpt2(0, 2, two, 1, 2, next, tktp, tkint, tkop, tkoff, four, tkchal, e);
  EXPECT_EQ(err(), "E-CHAR not long enough");
  e.fill();
  // Past the array with UNIT 0 is never read.
  zpnxpt2(0, 2, two, 3, 99, next, tktp, tkint, tkop, tkoff, small, tkchal, e);
  EXPECT_EQ(err(), "E-MAXPOS too small");
}

// zpttk: the parser's fixed array is refused when full, the walker's stacks
// grow, any other array is the translator's.
TEST_F(tokens, StoreRulesOfTheNamedArrays) {
  int32_t n = 0;
  // The DIM passed counts, not the 40 elements mem really has: two records from position 4 need 5.
  // The next call passes 5 and just fits.
  zpttk(0, 4, "MMREC", mem, 4, "hd", 0, "ABCD", n, e);
  expect_internal("E-Not enough room in REC [declared in ZGPE3T?]");
  EXPECT_NE(out().find(" ZPTTK. STPOS=4, NREC0=2, DNAME=MMREC\n"), std::string::npos) << out();
  EXPECT_NE(out().find(" But DIM=4\n"), std::string::npos) << out();
  EXPECT_EQ(mem(4).str(), "    ");
  e.fill();
  zpttk(0, 5, "MMREC", mem, 4, "hd", 0, "ABCD", n, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(records(4, 2), (std::vector<std::string>{"HABC", "*D  "}));

  for (std::string_view dname : {"MMVESK", "MMOESK"}) {
    SCOPED_TRACE(std::string(dname));
    const bool values = dname == "MMVESK";
    (values ? zpstack::zpavek : zpstack::zpaoek)("p", 10000, 10000, e);
    vx::TextArr& stack = values ? zpstack::st.vesk : zpstack::st.oesk;
    // Fills every element below the write position to show that growing keeps the contents. The
    // remainder by 1000 holds the text to four characters, so element 9999 gets "I999".
    for (int32_t p = 1; p <= 9999; ++p) stack(p).set("I" + std::to_string(p % 1000));
    // Two records from 10000 reach 10001, one beyond the capacity; twice that need gives the new
    // size 20002.
    zpttk(0, 10000, dname, stack, 10000, "hd", 0, "ABCD", n, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(n, 2);
    EXPECT_EQ(values ? zpstack::st.mmvesk : zpstack::st.mmoesk, 20002);
    ASSERT_EQ(stack.size(), 20002);
    for (int32_t p = 1; p <= 9999; ++p) ASSERT_EQ(vxtest::trimmed(stack(p)), "I" + std::to_string(p % 1000)) << p;
    EXPECT_EQ(stack(10000).str(), "HABC");
    EXPECT_EQ(stack(10001).str(), "*D  ");
    // Room left: no growth.
    zpttk(0, 20002, dname, stack, 10002, "rv", 5, " ", n, e);
    EXPECT_EQ(values ? zpstack::st.mmvesk : zpstack::st.mmoesk, 20002);
  }

  // The stack cannot grow: the token is not written and the stack is kept.
  vxfault::limit(20002);
  // The token needs 20003 records, so the stack would have to grow while the limit is in force.
  // Element 20002 exists but must stay blank, as a token is written whole or not at all.
  zpttk(0, 20002, "MMVESK", zpstack::st.vesk, 20002, "hd", 0, "ABCD", n, e);
  // Lifted before the checks so that the limit affects this one call only.
  vxfault::disarm();
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_EQ(zpstack::st.mmvesk, 20002);
  EXPECT_EQ(zpstack::st.vesk(20002).str(), "    ");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZPAVEK)"), std::string::npos);

  e.fill();
  // MMSTK is none of the names zpttk handles itself, so the call passes to zpttk9, which refuses
  // it here although the array has room.
  zpttk(0, dim, "MMSTK", mem, 1, "rv", 1, " ", n, e);
  EXPECT_EQ(err(), "E-Routine should not be called");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZPTTK9)"), std::string::npos);
}

}  // namespace
