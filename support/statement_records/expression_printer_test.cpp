/*
 * Feeds hand-written token lists to zpcndm2 and compares the text that reaches the terminal, the
 * INF unit or a file unit. The tokens are encoded as four-character records in an array, and the
 * position after them gives the inclusive end of the range to print. The kind of statement and the
 * unit numbers are module state, so the tests set them before they print. The last test takes its
 * records from the stack steps instead, which shows that the records zprwob and zprwoe build can
 * be read back as statement text.
 */
#include "statement_records/expression_printer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "statement_records/aritherror.h"
#include "statement_records/expression_fixture.h"
#include "statement_records/expression_steps.h"
#include "statement_records/units1.h"

namespace {

using list = std::vector<std::string>;

class printer : public exprtest::fixture {
 protected:
  void SetUp() override {
    fixture::SetUp();
    // A has one argument, B three.
    kxinc1::st.csnind(4) = 1;
    // The printer closes a coefficient's bracket once this many arguments are written. The token
    // lists have no closing token for it, so A(MAP(i)+1) and B(i,"manuf",j+1) depend on these
    // counts.
    kxinc1::st.csnind(5) = 3;
  }
  // Prints the tokens in the mode; the terminal lines written.
  list print(const list& tokens, std::string_view mode = "TER") {
    clean();
    vx::TextArr rec(400, 4);
    const int32_t after = write(rec, 400, "MMREC", 1, tokens);
    // Emptied after the tokens are encoded, so the lines returned are those of the printer call
    // alone.
    term.clear();
    zpcndm2("zgkx", 0, 400, rec, 1, after - 1, mode, 0, model_names(), e);
    return term.lines;
  }
};

// The terminal lines of printed lines: each written as a message of its
// own, a blank and the line, then the message's line end.
list shown(const list& lines) {
  // One printed line gives two entries: five blanks and Z become seven blanks and Z, followed by
  // an entry of two blanks.
  list r;
  for (const std::string& l : lines) r.insert(r.end(), {"  " + l, "  "});
  return r;
}

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Each row holds a token list and the lines it must print without an error. Four nested brackets
// come out as {[({X})]}, so the bracket shape repeats after three levels, while an unmatched
// closing bracket still prints as a plain one.
TEST_F(printer, TokensAsText) {
  const list cond{"op BCOND", "rv X", "op GT", "rc 1.0", "op ECOND"};
  // Joins two lists, so that the shared condition can stand in the middle of a row's tokens.
  auto with = [](list a, const list& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The nested argument has 20 + 1 + 15 = 36 characters, and 38 with the opening B( in front of
  // it.
  std::string maps = "B(" + repeat("MAP(", 5) + "i" + repeat(")+1", 5) + ",j,\"food\")";
  list mapped{"rv X", "op R+", "rv B"};
  // A mapping and its offset stand before the index they apply to, so the five pairs come ahead of
  // the index token although the text closes them after it.
  for (int i = 0; i < 5; ++i) mapped.insert(mapped.end(), {"np MAP", "os 1"});
  mapped.insert(mapped.end(), {"in i", "in j", "el 1", "st COM"});
  struct {
    list tokens;
    list lines;
  } table[] = {
      {{"op (", "op (", "op (", "op (", "rv X", "op )", "op )", "op )", "op )"}, {"     {[({X})]}"}},
      {{"op )", "op (", "rv X"}, {"     )(X"}},
      {{"op BFM", "rv X", "op :=", "rv Y", "op /", "rv MAP", "op EFM"}, {"     X = Y / MAP"}},
      {{"op RN", "rv X", "op R-", "op RP", "rv Y"}, {"     -X -  Y"}},
      {{"rv X", "op LT", "rv Y", "op OR", "op NOT", "rv Z", "op GE", "rv X", "op AND", "rv Y", "op NE", "rv Z"},
       {"     X LT Y OR   NOT Z GE X AND Y NE Z"}},
      {{"rv X", "op ^", "rv Y", "op *", "rv Z", "op SM", "vv V", "op V+", "vv W", "op V-", "vv V"},
       {"     X^Y * Z * V + W - V"}},
      {{"op RSUM", "i* 5", "st COM", "rv X", "op ESUM"}, {"     SUM(*05,COM,X)"}},
      {{"op RSUM", "i* 100", "st COM", "rv X", "op ESUM"}, {"     SUM(**,COM,X)"}},
      {{"op RPROD", "in j", "st IND", "rv X", "op EPROD", "op MAXS", "in i", "st COM", "rv Y", "op EMAXS"},
       {"     PROD(j,IND,X)MAXS(i,COM,Y)"}},
      {with({"op ALL", "in i", "st COM"}, with(cond, {"rv Y", "op EALL"})), {"     (ALL,i,COM:  X GT 1.0 ) Y"}},
      {{"op ALL", "in j", "st IND", "rv Y", "op EALL"}, {"     (ALL,j,IND) Y"}},
      {with({"op RSUM", "in i", "st COM"}, with(cond, {"rv X", "op R+", "rv Y", "op ESUM"})),
       {"     SUM(i,COM: X GT 1.0 , X + Y)"}},
      {with({"op BCE"}, with(cond, {"rv Y", "op ECE"})), {"      IF( X GT 1.0 , Y)"}},
      {{"rv B", "in i", "el 2", "st COM", "jn 2", "os 1"}, {"     B(i,\"manuf\",j+1)"}},
      {{"vv 3", "op R+", "vv V"}, {"     Zero + V"}},
      {{"rv A", "np MAP", "os 1", "in i"}, {"     A(MAP(i)+1)"}},
      {{"rv A", "mp MAP", "jn 1", "os -2"}, {"     A(MAP(i-2))"}},
      {{"op BEQ", "op EEQ"}, {}},
      {{"op BCE", "op BCOND", "in i", "op IN", "st COM", "op ECOND", "$p", "in i", "st COM", "op ECE"},
       {"      IF( i IN COM  , $POS(i , COM ))"}},
      {{"st IND", "op IN", "fn LOGE", "op (", "op BFARG", "rv X", "op EFARG", "op ,", "rv Y", "op )"},
       {"     IND IN LOGE{X , Y}"}},
      // A fragment of 70 characters on a line of its own.
      {{"rv X", "op R+", "fn " + std::string(70, 'F')}, {"     X +", "     " + std::string(70, 'F')}},
      {{"fn " + std::string(70, 'F')}, {"", "     " + std::string(70, 'F')}},
      // An argument over 37 characters starts a new line.
      {mapped, {"     X +", "     " + maps}},
  };
  for (const auto& c : table) {
    // The first and last token identify a failing row; the test for an empty list keeps those two
    // accesses valid.
    SCOPED_TRACE(c.tokens.empty() ? "" : c.tokens[0] + " " + c.tokens.back());
    EXPECT_EQ(print(c.tokens), shown(c.lines));
    EXPECT_EQ(err(), "");
  }
}

// The text has 4 + 40 * 10 + 1 = 405 characters and a line has room for 70 beside its 5 blanks, so
// at least six lines are needed.
TEST_F(printer, LongExpressionWraps) {
  list tokens{"op BFM", "rv X", "op :="};
  std::string whole = "X = ";
  for (int i = 0; i < 40; ++i) {
    tokens.insert(tokens.end(), {"rv MAP", "op *", "rv Y", "op R+"});
    whole += "MAP * Y + ";
  }
  tokens.insert(tokens.end(), {"rv X", "op EFM"});
  whole += "X";
  const list terminal = print(tokens);
  ASSERT_EQ(err(), "");
  list lines;
  // Line texts and line ends alternate in the terminal list, so every second entry is taken and
  // its two leading blanks are cut off. The comparison with shown() then checks the entries passed
  // over here.
  for (std::size_t i = 0; i < terminal.size(); i += 2) lines.push_back(terminal[i].substr(2));
  EXPECT_EQ(terminal, shown(lines));
  ASSERT_GT(lines.size(), 4u);
  std::string joined;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), 75u) << l;
    EXPECT_EQ(l.substr(0, 5), "     ");
    joined += l.substr(5);
    // A line is cut only when the next fragment (3 characters here) does not
    // fit: it holds at least 72 columns, one of them a trailing blank.
    if (&l != &lines.back()) {
      EXPECT_GE(l.size(), 71u) << l;
    }
  }
  // The writer drops a line's trailing blanks; the fragments themselves
  // are all there, in order.
  auto squeeze = [](std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
  };
  EXPECT_EQ(squeeze(joined), squeeze(whole));
}

TEST_F(printer, InfFileRecords) {
  std::string path;
  units1::st.infun = vxtest::temp_unit(path);
  // In mode INF nothing may reach the terminal; BOT below writes the same kind of line to both
  // places.
  EXPECT_EQ(print({"rv X", "op R+", "rv Y"}, "INF"), list{});
  EXPECT_EQ(print({"rv Z"}, "BOT"), shown({"     Z"}));
  EXPECT_EQ(err(), "");
  // In the file the text starts after ten blanks, five of them the line's own, and an empty line
  // follows it.
  EXPECT_EQ(vxtest::read_file(path), "          X + Y\n\n          Z\n\n");
}

TEST_F(printer, UnknownTokensSkipped) {
  int32_t before = 0;
  // Reads the warning count before printing; the two skipped tokens must raise it by exactly two.
  vxwrn("hm", before);
  const list lines = print({"rv X", "ln 5", "op ZZ", "rv Y"});
  EXPECT_EQ(err(), "W-Unexpected token encountered in ZPCNDM2");
  // The short tokens take one record apiece, so the second and third token are reported as records
  // 2 and 3.
  EXPECT_TRUE(printed(" %%W Record number 2 ignored. TKTP is 'ln'.")) << out();
  EXPECT_TRUE(printed(" %%W Record number 3 ignored. TKTP is 'op'.  [TKOP=\"ZZ\"]")) << out();
  ASSERT_GE(lines.size(), 2u);
  // The warnings may have put entries on the terminal first, so just the last two are compared. X
  // and Y stand together because nothing is printed for the tokens between them.
  EXPECT_EQ(list(lines.end() - 2, lines.end()), shown({"     XY"}));
  int32_t after = 0;
  vxwrn("hm", after);
  EXPECT_EQ(after, before + 2);
}

// Bad modes, token numbers and bracket order must end in the given message. The function name of
// 71 characters is one more than the 70 that TokensAsText accepts on a line of its own.
TEST_F(printer, Refusals) {
  // Coefficient number 0 has no name of its own: its text depends on this global, which is
  // therefore set before the print.
  aritherror::st.currentigtp = "as";
  EXPECT_EQ(print({"rv 0", "op GT", "rc 1.0"}), shown({"     Assertion GT 1.0"}));
  aritherror::st.currentigtp = "st";
  EXPECT_EQ(print({"rv 0"}), shown({"     Data dependent set"}));
  struct {
    list tokens;
    std::string mode, message;
    bool box;
  } table[] = {
      {{"rv X"}, "XYZ", "E-Invalid MODE value: XYZ", true},
      {{"rv X"}, "FIL", "E-Invalid MODE value for zepla: FIL", true},
      {{"fn " + std::string(71, 'F')}, "TER", "E-NUMADD too long", true},
      {{"op BCOND"}, "TER", "E-Expect TPMOSK > 0", true},
      {{"op ECOND"}, "TER", "E-MOSK problem", true},
      {{"st 3"}, "TER", "E-Set number out of range", true},
      {{"rv A", "in 3"}, "TER", "E-Index number out of range", true},
      {{"rv A", "mp 9", "in 1"}, "TER", "E-Mapping coefficient number out of range", true},
      {{"op ALL", "in 3", "st COM"}, "TER", "E-Index number out of range", true},
      {{"rv A", "el 1", "st COM"}, "TER", "", false},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.message);
    print(c.tokens, c.mode);
    EXPECT_EQ(err(), c.message);
    // The last row expects 0 after rows that raised the flag, so it also shows that the flag does
    // not carry over from one row to the next.
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.box ? 1 : 0);
  }
  // The current statement's kind gives a coefficient below 1 its meaning.
  aritherror::st.currentigtp = "fm";
  print({"rv 0"});
  EXPECT_EQ(err(), "E-unexpected currentIGTP with tkint<0");
}

// The translator's caller: element names from the element file, and lines
// to a file unit, the last one without its line end.
TEST_F(printer, TranslatorCallerToAFile) {
  kxinc5::st.stelst(2).set("f");  // the translator's elements are fixed
  units1::st.el2un = direct_file("elements.tmp", 12);
  // Element 2 of IND is read from record 4, which is why file4 appears in the expected text and
  // four records are written.
  for (int32_t r = 1; r <= 4; ++r) zpptrc(units1::st.el2un, r, "file" + std::to_string(r), e);
  std::string path;
  const int32_t unit = vxtest::temp_unit(path);
  list tokens{"rv X", "op R+", "rv B", "in i", "el 2", "st IND", "in j"};
  for (int i = 0; i < 20; ++i) tokens.insert(tokens.end(), {"op *", "rv MAP"});
  vx::TextArr rec(100, 4);
  const int32_t after = write(rec, 100, "MMREC", 1, tokens);
  zpcndm2("zepla", 0, 100, rec, 1, after - 1, "FIL", unit, model_names(), e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(out(), "");
  vxfiles::close(unit, false);
  // Each line is the message "%t\n" (the line, then an empty one), the last
  // one the message "%t".
  EXPECT_EQ(vxtest::read_file(path),
            "     X + B(i,\"file4\",j)" + repeat(" * MAP", 8) + " *\n \n    " + repeat(" MAP *", 11) + " MAP\n");
}

// A sum with its condition rebuilt by the closing step prints as the
// statement's text.
TEST_F(printer, RebuiltValuePrinted) {
  auto& s = zpstack::st;
  zpstack::zpavek("d", 200, 200, e);
  op("RSUM", {"in i", "st COM"});
  op("BCOND");
  value('l', 't', {"rv X", "op GT", "rc 1.0"});
  // The closing token is written at position 150 of VESK itself, well above the values, because
  // this form of zprwoe reads its end records from that stack.
  int32_t next = write(s.vesk, s.mmvesk, "MMVESK", 150, {"op ECOND"});
  int32_t bodystart = 1;
  // This moves the condition from the values to the records of RSUM, so the body pushed next
  // becomes the top value and ESUM later writes the condition in front of it.
  zprwoe("BCOND ", "ECOND ", 0, 150, next, bodystart, 0, 0, e);
  value('r', 't', {"rv X"});
  value('r', 't', {"rv Y"});
  op("R+");
  int32_t zerohit = 0;
  zprwob("R+    ", 0, zerohit, 0, 0, e);
  next = write(s.vesk, s.mmvesk, "MMVESK", 150, {"op ESUM"});
  zprwoe("RSUM  ", "ESUM  ", 0, 150, next, bodystart, 0, 0, e);
  ASSERT_EQ(err(), "");
  term.clear();
  // After ESUM the whole sum is one value that starts at record 1, so the range up to TPVESK is
  // the complete expression.
  zpcndm2("zgkx", 0, s.mmvesk, s.vesk, 1, s.tpvesk, "TER", 0, model_names(), e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(term.lines, shown({"     SUM(i,COM: X GT 1.0 , X + Y)"}));
}

}  // namespace
