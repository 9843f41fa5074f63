/*
 * Tests the routines that build the description, using a fixture with scripted terminal answers, a
 * Command-file store and captured output. The method line is checked on small local arrays; the
 * other tests take the terminal and Command-file routes and read the result from the shared module
 * state. Cases within a test run in sequence on that state, so the resets between them and the
 * flags set before a call matter.
 */
#include "simulation_setup/verbal_description.h"

#include <string>
#include <vector>

#include "command_file/cmf_test_fixture.h"
#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "run_frame/fault_points.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

using verbal_description::st;

class verbal : public cmftest::cmf_case {
 protected:
  // The description lines in use, trailing blanks cut.
  static std::vector<std::string> lines() {
    std::vector<std::string> v;
    for (int32_t k = 1; k <= st.numdes; ++k) v.emplace_back(vx::rtrim(st.desc(k).view()));
    return v;
  }
  // A store of the one statement S.
  void store(const std::string& s) {
    auto& c = vxcm::st;
    vx::ftext e2(70);
    vxcm::vxalcm(c.cmst.allocated() ? "d" : "p", 1, static_cast<int32_t>(s.size()), e2);
    ASSERT_EQ(vxtest::trimmed(e2), "");
    // CMCH, CMST and CMEN count from 1, and CMEN is the position of the last character itself, so
    // a statement of 24 characters has start 1 and end 24.
    for (std::size_t k = 0; k < s.size(); ++k) c.cmch(static_cast<int64_t>(k + 1)) = s[k];
    c.cmst(1) = 1;
    c.cmen(1) = static_cast<int32_t>(s.size());
    c.ncm = 1;
  }
  void from_cmf() {
    const auto& c = vxcm::st;
    // CMST is passed from the module itself, not through the const reference, because bqvdcf
    // changes it when it consumes a statement.
    bqvdcf(c.mmcmch, c.cmch, c.mmcm, vxcm::st.cmst, c.cmen, c.ncm, euler8, e);
  }
  // euler8 holds a span over the first of these vectors, so they stand before it, are initialised
  // first and must not be resized while a method line refers to them.
  std::vector<int32_t> eight{8}, gragg{2, 4, 6};
  vx::method_line euler8{"euler ", 1, eight, 1, 0};
};

TEST_F(verbal, MethodLines) {
  vxscmf(0);
  struct row {
    vx::method_line m;
    std::string line;
  };
  const std::vector<row> rows{
      {euler8, "[Solution method is euler. Steps = 8.]"},
      {{"gragg ", 3, gragg, 4, 0}, "[Solution method is gragg. Steps = 2,4,6. 4 subintervals.]"},
      {{"gragg ", 3, gragg, 4, 1}, "[Solution method is gragg. Steps = 2,4,6. Automatic accuracy.]"},
      {{"mid   ", 3, gragg, 1, 0}, "[Solution method is mid. Steps = 2,4,6.]"},
  };
  for (const row& r : rows) {
    vx::TextArr desc(2, 79);
    int32_t numdes = 1;
    vbdsce(2, numdes, desc, r.m, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(numdes, 2);
    EXPECT_EQ(vx::rtrim(desc(2).view()), r.line);
  }
  // No room: nothing added.
  vx::TextArr desc(1, 79);
  int32_t numdes = 1;
  vbdsce(1, numdes, desc, euler8, e);
  EXPECT_EQ(numdes, 1);
}

TEST_F(verbal, AtTheTerminal) {
  vxscmf(0);
  // Brief prompts; a line of exactly 79 characters is kept whole.
  vxsfpr(0);
  // The last character differs from the rest, so a cut at 78 would show.
  const std::string full79 = std::string(78, 'x') + "y";
  in.answers = {"First line", full79, "**END", "not read"};
  vbdsc(euler8, e);
  ASSERT_EQ(err(), "");
  const std::string brief = "  \n  VERBAL DESCRIPTION\n  (Type '**end' to end it.)\n  \n";
  EXPECT_EQ(out().substr(0, brief.size()), brief);
  EXPECT_EQ(st.mmdesc, 3);
  EXPECT_EQ(lines(), (std::vector<std::string>{"First line", full79, "[Solution method is euler. Steps = 8.]"}));
  // The answer after "**END" is still waiting, which shows that reading stopped at the marker.
  EXPECT_EQ(in.answers.size(), 1u);

  // Full prompts; "**end" first: only the method line, and no room for the
  // Command-file lines even when a Command file is in use.
  clean();
  vxsfpr(1);
  vxscmf(1);
  vxbas1::st.cmdfil = "run.cmf";
  in.answers = {"**end  "};
  vbdsc(euler8, e);
  ASSERT_EQ(err(), "");
  const std::string prompts =
      "  \n  VERBAL DESCRIPTION\n"
      "  Type in the description, one line at a time, and\n      press RETURN after each line.\n"
      "   Each line can have at most 79 characters.\n"
      "  After the last line is typed, press RETURN and then type\n"
      " **end               (followed by RETURN)\n"
      "  at the beginning of the next line.\n  \n";
  EXPECT_EQ(out().substr(0, prompts.size()), prompts);
  EXPECT_EQ(st.mmdesc, 1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"[Solution method is euler. Steps = 8.]"}));
}

TEST_F(verbal, FromTheCommandFile) {
  ASSERT_EQ(read("verbal description =\nOne\ntwo two\nthree ;\n"), "");
  vxbas1::st.cmdfil = "run.cmf";
  from_cmf();
  ASSERT_EQ(err(), "");
  // Three text lines plus three spare. Five are used: the text, the method line and one line for
  // the short file name.
  EXPECT_EQ(st.mmdesc, 6);
  EXPECT_EQ(st.numdes, 5);
  EXPECT_EQ(lines(), (std::vector<std::string>{"One", "two two", "three", "[Solution method is euler. Steps = 8.]",
                                               "[CMF file: run.cmf]"}));
  EXPECT_TRUE(printed("\n  VERBAL DESCRIPTION IS AS FOLLOWS:\n")) << out();
  EXPECT_TRUE(printed("[CMF file: run.cmf]")) << out();

  // Command-file names of 67, 68, 146 and 147 characters.
  struct row {
    std::size_t len;
    std::vector<std::string> cmf_lines;
  };
  const std::string n(147, 'n');
  // With 67, 11 + 67 + 1 = 79 fills one line; with 68 the bracket moves to a second. With 146, the
  // second line takes 78 characters and the bracket; 147 needs three lines, and 4 + 3 is more than
  // the 6 allocated.
  const std::vector<row> rows{
      {67, {"[CMF file: " + n.substr(0, 67) + "]"}},
      {68, {"[CMF file: " + n.substr(0, 68), " ]"}},
      {146, {"[CMF file: " + n.substr(0, 68), n.substr(0, 78) + "]"}},
      {147, {}},
  };
  for (const row& r : rows) {
    // The call before consumed the statement, which shows as a negative start; the absolute value
    // makes it available again.
    vxcm::st.cmst(1) = std::abs(vxcm::st.cmst(1));
    clean();
    vxbas1::st.cmdfil = n.substr(0, r.len);
    from_cmf();
    ASSERT_EQ(err(), "") << r.len;
    const std::vector<std::string> all = lines();
    EXPECT_EQ(std::vector<std::string>(all.begin() + 4, all.end()), r.cmf_lines) << r.len;
  }

  // A stored line longer than 79 characters keeps its first 79.
  restart();
  clean();
  vxscmf(0);
  // The blank after "=" is the first of the 79 characters, so 78 of the 90 letters remain. The
  // break is a literal of its own because "\x01end" would draw the "e" into the hexadecimal
  // escape.
  store("verbal description = " + std::string(90, 'L') +
        "\x01"
        "end ;");
  from_cmf();
  ASSERT_EQ(err(), "");
  EXPECT_EQ(lines(),
            (std::vector<std::string>{" " + std::string(78, 'L'), "end", "[Solution method is euler. Steps = 8.]"}));
}

TEST_F(verbal, CommandFileErrors) {
  // No statement.
  ASSERT_EQ(read("steps = 3 ;\n"), "");
  from_cmf();
  EXPECT_EQ(err(), "E-no verbal description");
  EXPECT_TRUE(printed("\n  Verbal description missing.\n")) << out();
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);

  // Two statements.
  restart();
  clean();
  ASSERT_EQ(read("verbal description = a ;\nverbal description = b ;\n"), "");
  from_cmf();
  EXPECT_EQ(err(), "E-Repeated verbal description");
  EXPECT_TRUE(printed("\n  Found at least two lots of verbal description.\n   This is not allowed.\n")) << out();
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);

  // No memory for the lines: the allocation report, and no lines in use.
  restart();
  clean();
  ASSERT_EQ(read("verbal description = a ;\n"), "");
  vxfault::arm(1);
  from_cmf();
  vxfault::disarm();
  EXPECT_EQ(err(), "E-Insufficient memory");
  // NUMDES had been set to 1 before the allocation, so zero here shows that it was reset.
  EXPECT_EQ(st.numdes, 0);
  EXPECT_EQ(st.mmdesc, 0);

  // A stored statement without "=" as its third word.
  restart();
  clean();
  ASSERT_EQ(read("verbal description = a ;\n"), "");
  const std::string bad = "verbal description x a ;";
  // Offset 19 from the start is the 20th character, the "=".
  vxcm::st.cmch(vxcm::st.cmst(1) + 19) = 'x';
  ASSERT_EQ(cmftest::cmf_case::statements().front(), bad);
  from_cmf();
  EXPECT_EQ(err(), "E-expected =");
  // Unlike the missing and repeated statements above, a malformed stored statement counts as an
  // internal error and sets this flag.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

}  // namespace
