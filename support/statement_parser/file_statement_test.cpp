// The extra FILE statement.
#include "statement_parser/file_statement.h"

#include <string>
#include <string_view>

#include "model_tables/kxinc5.h"
#include "parser_fixture.h"
#include "run_frame/vxbas1.h"

namespace {

using parsetest::strings;
using vxtest::trimmed;

// The entries of file number 2 and what the statement gave.
struct file_entry {
  // Taken from the tables without trailing blanks, so a separator of one blank shows as "", just
  // like no separator; a tab stays visible.
  std::string name, typ, fm, too, sp, anam, stat, info;
  // numfl is the count after the call: 2 when the file was added and 1 when it was refused.
  int32_t numfl, newfl, eos;
  strings lines;
  // Covers the message lines too, so a missing or an additional message fails the comparison.
  bool operator==(const file_entry&) const = default;
  friend void PrintTo(const file_entry& r, std::ostream* o) {
    *o << "[" << r.name << "] " << r.typ << " " << r.fm << " [" << r.too << "] [" << r.sp << "] [" << r.anam << "] "
       << r.stat << " [" << r.info << "] numfl " << r.numfl << " new " << r.newfl << " eos " << r.eos;
    for (const std::string& l : r.lines) *o << "\n" << l;
  }
};

// Parses whole FILE statements against a model that has one file, and reads the new row back from
// the global tables.
class FileStatement : public parsetest::parser_case {
 protected:
  void SetUp() override {
    parser_case::SetUp();
    parsetest::model m;
    // The one file of the model takes row 1, so the parser fills row 2. Its name also serves for
    // the duplicate check.
    m.files = {{"base", "old", 'h'}};
    build(m);
  }

  file_entry parse(const std::string& text, int32_t lastpos = 0) {
    // Error counts and the overall flag are global, and the parser adds a file only while no error
    // is noted; an earlier bad statement would otherwise spoil this one.
    zpsdec::reset();
    pflgl::reset();
    vx::statement_context ctx = statement(text);
    // A lastpos other than 0 makes the statement end early. In "xfile (new) out ;" the name ends
    // at position 15, so that value cuts off the ";" and the parser meets the end token after the
    // name.
    if (lastpos) ctx.lastpos = lastpos;
    kxinc5::state& k = kxinc5::st;
    // A good statement raises the count to 2; setting it back makes each statement fill row 2
    // again.
    numfl = 1;
    file_entry r;
    // Filled with "?" so that a wanted empty information text proves that zpsfl cleared it.
    vx::ftext info(80, "?");
    zpsfl(r.eos, k.mmnfl, numfl, k.fltyp, k.flfm, k.fltoo, k.flspsp, k.fllnam, k.flanam, k.flstat, r.newfl, info, ctx,
          e);
    // Mistakes in the statement are reported as messages and must not come back as a program
    // error.
    EXPECT_EQ(err(), "");
    // The row is read for refused statements as well; it shows how far the parser got and which
    // defaults it had set.
    r.name = trimmed(k.fllnam(2));
    r.typ = k.fltyp(2);
    r.fm = k.flfm(2);
    r.too = trimmed(k.fltoo(2));
    r.sp = trimmed(k.flspsp(2));
    r.anam = trimmed(k.flanam(2));
    r.stat = trimmed(k.flstat(2));
    r.info = trimmed(info);
    r.numfl = numfl;
    // Read after the call, so it holds the messages in the order in which they were given.
    r.lines = inf_lines();
    return r;
  }
};

// The longest actual name allowed. With a "b" added it has 41 characters, is reported, and is
// stored as these 40 again.
const std::string name40(40, 'a');
// One message that prints as two lines, because its second part begins with a line break; hence
// two strings.
const std::string qualifier_line1 = " Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],";
const std::string qualifier_line2 = "  [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] or 'SEPARATOR'.";
// A statement and what it gave.
struct fl_case {
  std::string text;
  file_entry want;
  // 0 stands for the whole statement.
  int32_t lastpos = 0;     // the statement's last position, when it ends early
  std::string shown = "";  // a part of what the terminal showed
};
// The wanted values follow the members of file_entry: name, type, form, order, separator, actual
// name, status, information, then numfl, newfl, eos and the lines. In "(text, new, sse, separator
// = "tab")" TEXT and NEW set "t" and "new", which lets SSE through; SSE sets the comma, and
// SEPARATOR replaces it by a tab. A statement cut short by a wrong token keeps "und" or "u" where
// no qualifier came, because the defaults are set only at the name.
const fl_case file_statements[] = {
    // Good statements: the file is added.
    {"xfile extra ;", {"extra", "old", "h", "", "", "", "u", "", 2, 2, 0, {}}},
    {"xfile (new, text) out ;", {"out", "new", "t", "row", "", "", "u", "", 2, 2, 0, {}}},
    {"xfile (NEW) out ;", {"out", "new", "h", "", "", "", "u", "", 2, 2, 0, {}}},
    {"xfile (new, gams) out ;", {"out", "new", "g", "", "", "", "u", "", 2, 2, 0, {}}},
    {"xfile (text, new, sse, separator = \"tab\") out ;", {"out", "new", "t", "sse", "\t", "", "u", "", 2, 2, 0, {}}},
    {"xfile (new, text, spreadsheet) out ;", {"out", "new", "t", "sso", ",", "", "u", "", 2, 2, 0, {}}},
    {"xfile (new, text, SSO_x) out ;",
     {"", "new", "t", "", "", "", "", "", 1, 0, 0, {qualifier_line1, qualifier_line2}}},
    {"xfile (new, text, col_order, separator = \";\") out ;",
     {"out",
      "new",
      "t",
      "col",
      ";",
      "",
      "u",
      "",
      1,
      0,
      0,
      {" This is only valid for a NEW, TEXT file with SPREADSHEET or SSE order."}}},
    {"xfile (new,text,spreadsheet,separator=\";\") out ;", {"out", "new", "t", "sso", ";", "", "u", "", 2, 2, 0, {}}},
    {"xfile out \"out.har\" #The results# ;", {"out", "old", "h", "", "", "out.har", "a", "The results", 2, 2, 0, {}}},
    {"xfile out #The results# \"out.har\" ;", {"out", "old", "h", "", "", "out.har", "a", "The results", 2, 2, 0, {}}},
    {"xfile out_2 \"" + name40 + "\" ;", {"out_2", "old", "h", "", "", name40, "a", "", 2, 2, 0, {}}},
    // Qualifiers in the wrong order or given twice: semantic errors.
    {"xfile (spreadsheet, new, text) out ;",
     {"out", "new", "t", "row", "", "", "u", "", 1, 0, 0, {" This is only valid for a NEW, TEXT file."}}},
    {"xfile (gams, new) out ;",
     {"out", "new", "g", "", "", "", "u", "", 1, 0, 0, {" This is only valid for a NEW file."}}},
    {"xfile (old, new) out ;",
     {"out", "old", "h", "", "", "", "u", "", 1, 0, 0, {" File origin [OLD/NEW] has already been specified."}}},
    {"xfile (header, text) out ;",
     {"out", "old", "h", "", "", "", "u", "", 1, 0, 0, {" File form [HEADER/TEXT/GAMS] has already been specified."}}},
    {"xfile (new, text, col_order, row_order) out ;",
     {"out",
      "new",
      "t",
      "col",
      "",
      "",
      "u",
      "",
      1,
      0,
      0,
      {"Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE]", " has already been specified."}}},
    {"xfile (new, text, Spreadsheet, separator = \";\", separator = \" \") out ;",
     {"out",
      "new",
      "t",
      "sso",
      "",
      "",
      "u",
      "",
      1,
      0,
      0,
      {"Spreadsheet output separator character has already been specified."}}},
    {"xfile (new, text, sse, separator = \"ab\") out ;",
     {"out", "new", "t", "sse", ",", "", "u", "", 1, 0, 0, {" SEPARATOR must be one character or \"tab\"."}}},
    // A separator that is empty or can stand in a written number: the
    // values of the file could not be told apart from it.
    {"xfile (new, text, sse, separator = \"\") out ;",
     {"out",
      "new",
      "t",
      "sse",
      ",",
      "",
      "u",
      "",
      1,
      0,
      0,
      {" SEPARATOR \"\" is empty: the values would not be told apart."}}},
    {"xfile (new, text, sse, separator = \".\") out ;",
     {"out", "new", "t", "sse", ",", "", "u", "", 1, 0, 0, {" SEPARATOR \".\" can stand in a written number."}}},
    {"xfile (new, text, spreadsheet, separator = \"7\") out ;",
     {"out", "new", "t", "sso", ",", "", "u", "", 1, 0, 0, {" SEPARATOR \"7\" can stand in a written number."}}},
    {"xfile (new, text, sse, separator = \" \") out ;", {"out", "new", "t", "sse", "", "", "u", "", 2, 2, 0, {}}},
    {"xfile (for_updates) x ;",
     {"x",
      "wuv",
      "h",
      "",
      "",
      "",
      "u",
      "",
      1,
      0,
      0,
      {" File qualifier FOR_UPDATES is not allowed in \"extra\" statements."}}},
    // A name the model uses, in any case.
    {"xfile BASE ;",
     {"BASE", "old", "h", "", "", "", "u", "", 1, 0, 0, {" This has already been used as a logical file name."}}},
    // Names refused, and the parse goes on.
    {"xfile 123 \"x\" ;",
     {"123", "old", "h", "", "", "x", "a", "", 1, 0, 0, {" Logical file names must begin with a letter."}}},
    {"xfile a23456789012345678901 ;",
     {"a2345678901234567890",
      "old",
      "h",
      "",
      "",
      "",
      "u",
      "",
      1,
      0,
      0,
      {" Logical file names are restricted to 20 characters."}}},
    {"xfile out \"" + name40 + "b\" ;",
     {"out", "old", "h", "", "", name40, "a", "", 1, 0, 0, {" Actual file names are restricted to 40 characters."}}},
    {"xfile out \"a\" \"b\" ;",
     {"out",
      "old",
      "h",
      "",
      "",
      "a",
      "a",
      "",
      1,
      0,
      0,
      {" More than one actual file name given. All but the first are ignored."}}},
    {"xfile out #a# #b# ;",
     {"out",
      "old",
      "h",
      "",
      "",
      "",
      "u",
      "a",
      1,
      0,
      0,
      {" More than one text of information given.", "  All but the first are ignored."}}},
    // Tokens that do not fit: the statement ends.
    {"xfile sum ;",
     {"",
      "und",
      "u",
      "",
      "",
      "",
      "",
      "",
      1,
      0,
      0,
      {" SUM is reserved as an operator. It cannot be used as the name of a FILE."}}},
    {"xfile (new) ( out ;",
     {"",
      "new",
      "u",
      "",
      "",
      "",
      "",
      "",
      1,
      0,
      0,
      {" ( is reserved as an operator. It cannot be used as the name of a FILE."}}},
    {"xfile \"x\" ;", {"", "und", "u", "", "", "", "", "", 1, 0, 0, {" Expected logical file name or '('."}}},
    {"xfile (new) \"x\" ;", {"", "new", "u", "", "", "", "", "", 1, 0, 0, {" Expected logical file name."}}},
    {"xfile (bogus) out ;", {"", "und", "u", "", "", "", "", "", 1, 0, 0, {qualifier_line1, qualifier_line2}}},
    {"xfile (new out) ;", {"", "new", "u", "", "", "", "", "", 1, 0, 0, {" Expected ',' or ')'."}}},
    {"xfile (new, text, sse, separator = \";\" out ;",
     {"", "new", "t", "sse", ";", "", "", "", 1, 0, 0, {" Expected ')'."}}},
    {"xfile (new, separator \"x\") out ;",
     {"",
      "new",
      "u",
      "",
      "",
      "",
      "",
      "",
      1,
      0,
      0,
      {" This is only valid for a NEW, TEXT file with SPREADSHEET or SSE order.",
       " Expected '=' following 'SEPARATOR'."}}},
    {"xfile (new, text, sse, separator = x) out ;",
     {"", "new", "t", "sse", ",", "", "", "", 1, 0, 0, {" Expecting \"<ch>\" - SEPARATOR character."}}},
    {"xfile out x ;",
     {"out", "old", "h", "", "", "", "u", "", 1, 0, 0, {" Expected actual file name, information or ';'."}}},
    {"xfile out \"a\" x ;", {"out", "old", "h", "", "", "a", "a", "", 1, 0, 0, {" Expected information or ';'."}}},
    {"xfile out #i# x ;", {"out", "old", "h", "", "", "", "u", "i", 1, 0, 0, {" Expected actual file name or ';'."}}},
    {"xfile out \"a\" #i# x ;", {"out", "old", "h", "", "", "a", "a", "i", 1, 0, 0, {" Expected ';'."}}},
    {"xfile out ? ;",
     {"out",
      "old",
      "h",
      "",
      "",
      "",
      "u",
      "",
      1,
      0,
      0,
      {" Unexpected character '?'.", "   [ICHAR value is 63.]", " Expected actual file name, information or ';'."}}},
    {"xfile < ;",
     {"",
      "und",
      "u",
      "",
      "",
      "",
      "",
      "",
      1,
      0,
      0,
      {" LT is reserved as an operator. It cannot be used as the name of a FILE."}},
     0,
     "11.2.1"},
    // The statement ends before its ";": the end-of-statement flag, for
    // which the driver stops as an internal error.
    {"xfile (new) out ;",
     {"out", "new", "h", "", "", "", "u", "", 1, 0, 1, {" Expected actual file name, information or ';'."}},
     15},
};

// Compares the whole outcome of each row, then checks that the global error state agrees with it.
TEST_F(FileStatement, EdgeCases) {
  for (const fl_case& c : file_statements) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse(c.text, c.lastpos), c.want);
    // The row for "<" is the one that asks for a text here, which comes with the manual reference
    // after the refusal.
    EXPECT_TRUE(printed(c.shown)) << out();
    // A row without message lines is a good statement. The error counts and the overall flag must
    // say the same, so an error counted silently, or a message without a count, is noticed.
    const bool good = c.want.lines.empty();
    EXPECT_EQ(zpsdec::st.nsyer + zpsdec::st.nsmer > 0, !good);
    EXPECT_EQ(pflgl::st.allok, good ? 1 : 0);
  }
}

// A separator is taken only when the spreadsheet reader parts values at
// it, so that the file is read back: every other printable character is
// refused, one that can stand in a written number (the exponent letters D
// and d too) with its own message; the file is not added.  ("!" begins a
// comment of the Command file before the statement is parsed.)
TEST_F(FileStatement, OnlySeparatorsThatAreReadBack) {
  // Runs over the codes 34 to 126; the step after '~' gives 127, which still fits a signed char,
  // so the loop ends. The blank lies below this range and has its own row in the table above.
  for (char c = '!' + 1; c <= '~'; ++c) {
    // A quote would close the quoted text and so cannot stand in it as the separator.
    if (c == '"') continue;
    SCOPED_TRACE(std::string(1, c));
    const file_entry r = parse("xfile (new, text, sse, separator = \"" + std::string(1, c) + "\") out ;");
    // Of the characters tried here, these two are the ones taken; the row then holds the character
    // itself.
    if (c == ',' || c == ';') {
      EXPECT_EQ(r.sp, std::string(1, c));
      EXPECT_EQ(r.newfl, 2);
      EXPECT_EQ(r.lines, strings{});
      continue;
    }
    // SSE had already set the comma, and a refused character must not replace it.
    EXPECT_EQ(r.sp, ",");
    EXPECT_EQ(r.newfl, 0);
    // Repeats the parser's set on purpose of comparison, so a change there shows up here. For
    // example 'e' is expected to give the number message and 'x' the other one.
    const bool number = std::string_view("0123456789.-+eEdD").find(c) != std::string_view::npos;
    EXPECT_EQ(r.lines, (strings{" SEPARATOR \"" + std::string(1, c) +
                                (number ? "\" can stand in a written number."
                                        : "\" would not be read back: use \",\", \";\", \" \" or \"tab\".")}));
  }
}

// Calls zpsfl directly, because parse would set numfl to 1 and expects no program error.
TEST_F(FileStatement, NoRoomForAFile) {
  const vx::statement_context ctx = statement("xfile out ;");
  kxinc5::state& k = kxinc5::st;
  // A full table: the new file would need row mmnfl + 1, which does not exist.
  numfl = k.mmnfl;
  int32_t eos = 0, newfl = -1;
  vx::ftext info(80);
  zpsfl(eos, k.mmnfl, numfl, k.fltyp, k.flfm, k.fltoo, k.flspsp, k.fllnam, k.flanam, k.flstat, newfl, info, ctx, e);
  // Raised by the check in front of the parse, so no token is read and no row is written.
  EXPECT_EQ(err(), "E-Parameter value problem");
  // The output must name the limit that was reached, which zpsfl hands to incpar as text.
  EXPECT_TRUE(printed("MMNFL"));
}

}  // namespace
