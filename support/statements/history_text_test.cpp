/*
 * Checks the wording and line count of the history in both output forms. header_lines makes the
 * round trip for the header form: it writes to a new file, rewinds, reads XXHS back and deletes
 * the file. The text form is compared as a whole file, since its blank lines and " !" prefixes
 * matter. Three lines are present in each history; solution and Command-file lines come after
 * them.
 */
#include "statements/history_text.h"

#include <string>
#include <vector>

#include "header_arrays/file_opening.h"
#include "header_arrays/model_records.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

class history_text : public vxtest::in_temp_dir {
 protected:
  // The history written as XXHS, read back.
  std::vector<std::string> header_lines(std::string_view ftype, std::vector<int32_t> steps, std::string_view method) {
    int32_t u = 0, ok = 0, n = 0, len = 0;
    vxunit("new", u, e);
    opflpn(u, "h.har", "new", "header", ok, e);
    zgwhs(u, ftype, "PROG (test build)", 0, steps, method, e);
    std::vector<std::string> r;
    // On failure the list stays empty and the message stays in e, where the calling test can
    // examine it.
    if (!vxtest::blank(e)) return r;
    vxrew(u, e);
    vx::TextArr lines(20, 60);
    vx::ftext longname(70);
    getcvn(u, "XXHS", lines, 20, 1, n, len, longname, e);
    clseq(u, "delete", e);
    vxunit("end", u, e);
    // Trailing blanks are cut, so expected texts omit them, even the one that ends the first line.
    for (int32_t k = 1; k <= n; ++k) r.emplace_back(vx::rtrim(lines(k)));
    return r;
  }
};

TEST_F(history_text, SolutionLines) {
  // The method "what" passes with one step, and "bad" passes for "slc", because neither case reads
  // it. The three long counts fill 57 characters before the method, so the line of 60 ends after
  // "the".
  struct {
    const char* ftype;
    std::vector<int32_t> steps;
    const char* method;
    std::string line4;  // "" for none
  } cases[] = {
      {"sl4", {1}, "what", "Simulation used Johansen's method."},
      {"sl4", {2, 4, 6}, "gragg", "A 2,4,6-step simulation using Gragg's method."},
      {"header", {3}, "euler", "A 3-step simulation using Euler's method."},
      {"sl4", {2, 4}, "midpt", "A 2,4-step simulation using the midpoint method."},
      {"sl4", {}, "euler", "A -step simulation using Euler's method."},
      {"sl4",
       {1000000000, 1000000000, 1000000000},
       "midpt",
       "A 1000000000,1000000000,1000000000-step simulation using the"},
      {"eq4", {2}, "gragg", ""},
      {"slc", {2}, "bad", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line4);
    const auto lines = header_lines(c.ftype, c.steps, c.method);
    ASSERT_EQ(err(), "");
    ASSERT_EQ(lines.size(), c.line4.empty() ? 3u : 4u);
    EXPECT_EQ(lines[2], "  PROG (test build).");
    // A fixed moment: the check holds only while the clock behind the stamp gives this time.
    EXPECT_EQ(lines[1], " at 14:03:09 on 05-JUN-2013 by the program");
    if (!c.line4.empty()) {
      EXPECT_EQ(lines[3], c.line4);
    }
  }
  EXPECT_EQ(header_lines("eq4", {}, " ")[0], "This Equations file was created");
}

TEST_F(history_text, CommandFileLines) {
  vxscmf(1);
  vxbas1::st.cmdfil = std::string(41, 'a');
  auto lines = header_lines("slc", {}, " ");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "Command file was \"" + std::string(41, 'a') + "\"");
  // One character more than fits in quotes, so the name moves to a line of its own.
  vxbas1::st.cmdfil = std::string(42, 'b');
  lines = header_lines("slc", {}, " ");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "Command file was:");
  EXPECT_EQ(lines[4], std::string(42, 'b'));
  vxbas1::st.cmdfil = std::string(130, 'c');
  lines = header_lines("slc", {}, " ");
  // Three opening lines, the lead-in and pieces of 60, 60 and 10 characters make seven.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[6], std::string(10, 'c'));
  // The longest name the field holds takes nine chunk lines: 13 in all,
  // within the capacity of 20.
  vxbas1::st.cmdfil = std::string(512, 'd');
  lines = header_lines("sl4", {1}, " ");
  ASSERT_EQ(err(), "");
  // Here the solution line counts too: 3 + 1 + 1 + 9 = 14, and the last piece holds 512 - 8 * 60 =
  // 32 characters.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[13], std::string(32, 'd'));
}

TEST_F(history_text, TextFormAndRefusals) {
  std::string path;
  const int32_t u = vxtest::temp_unit(path);
  zgwhs(u, "text", "PROG", 0, std::vector<int32_t>{1}, " ", e);
  ASSERT_EQ(err(), "");
  vx::ftext e2(70);
  // Closed before the file is read back, with its own message buffer so that e keeps the result of
  // zgwhs.
  clseq(u, "keep", e2);
  EXPECT_EQ(vxtest::read_file(path),
            " \n ! This updated data file was created\n !  at 14:03:09 on 05-JUN-2013 by the program\n !   PROG.\n"
            " ! Simulation used Johansen's method.\n \n");
  struct {
    const char *ftype, *method;
    std::string message;
  } cases[] = {{"sl5", "euler", "E-Unexpected FTYPE: sl5"}, {"sl4", "rk4", "E-Unexpected METHOD"}};
  for (const auto& c : cases) {
    e.fill();
    int32_t v = vxtest::temp_unit(path);
    // The step count is 2 because a single step of 1 would accept "rk4" unread.
    zgwhs(v, c.ftype, "PROG", 0, std::vector<int32_t>{2}, c.method, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGWHS)"), std::string::npos);
    clseq(v, "delete", e2);
  }
}

}  // namespace
