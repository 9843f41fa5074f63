/*
 * Checks the end-of-run warnings by setting the four counters and the file name, calling zgerwa
 * and comparing the terminal text. The table covers each report alone, character by character; the
 * last test covers both together and their order.
 */
#include "driver/run_reports.h"

#include <gtest/gtest.h>

#include <string>

#include "command_file/zgbas1.h"
#include "driver/run_blocks.h"
#include "vxtest.h"

namespace {

class RunReports : public vxtest::fresh {
 protected:
  // Sets all four counters each time, so nothing is left over from an earlier row.
  void counts(int32_t initial, int32_t updated, int32_t extrapolated, int32_t assertions) {
    zgrcw1::st.initcount() = initial;
    zgrcw1::st.updcount() = updated;
    zgrcw1::st.extcount() = extrapolated;
    zgbas1::st.naswn = assertions;
  }
};

// The report at the terminal, where every line has one leading blank more
// than its message.
const char* const range_heading =
    "  \n"
    "  %%WARNING. There have been 3 range-check warnings.\n"
    "   [Search for '%% Test that ' in your log\n"
    "     file to see the first few of each type of these warnings.]\n"
    "   These warnings relate to the following types of values:\n";

// Two rows share the heading with its 3: one has 0 + 3 + 0 and the other 1 + 1 + 1, which shows
// that the total is a sum while the kinds are listed separately.
TEST_F(RunReports, TheWarningsReport) {
  struct row {
    const char* what;
    int32_t initial, updated, extrapolated, assertions;
    const char* file;
    std::string out;
  } rows[] = {
      {"no warnings", 0, 0, 0, 0, "fails.har", ""},
      {"updated values", 0, 3, 0, 0, "", std::string(range_heading) + "  Updated\n"},
      {"every kind", 1, 1, 1, 0, "", std::string(range_heading) + "  Initial Updated Extrapolated\n"},
      {"failed assertions", 0, 0, 0, 2, "fails.har",
       "  \n"
       "  %%WARNING. There have been 2 warnings that an assertion failed.\n"
       "   [Search for \"%% Assertion \" or \"%% This assertion\"\n"
       "  in your log file to see the first few of these warnings.]\n"
       "  The values of the Coefficients and Variables involved in\n"
       "   these assertion failures are in Header Array file\n"
       "   \"fails.har\".\n"},
      {"no file name", 0, 0, 0, 1, "",
       "  \n"
       "  %%WARNING. There have been 1 warnings that an assertion failed.\n"
       "   [Search for \"%% Assertion \" or \"%% This assertion\"\n"
       "  in your log file to see the first few of these warnings.]\n"
       "  The values of the Coefficients and Variables involved in\n"
       "   these assertion failures are in Header Array file\n"
       "   \"\".\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Output would otherwise pile up from row to row and break the exact comparison.
    term.clear();
    counts(r.initial, r.updated, r.extrapolated, r.assertions);
    zgbas1::st.assertfailfilename = r.file;
    zgerwa(e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(out(), r.out);
  }
}

TEST_F(RunReports, BothReportsComeInOrder) {
  counts(0, 0, 2, 1);
  // The name holds a format code on purpose; it must reach the terminal unchanged.
  zgbas1::st.assertfailfilename = "a%t.har";
  zgerwa(e);
  EXPECT_EQ(err(), "");
  const std::string text = out();
  const auto range = text.find("2 range-check warnings"), kinds = text.find(" Extrapolated\n"),
             asserts = text.find("1 warnings that an assertion failed"), file = text.find("\"a%t.har\".");
  // find gives npos, the largest value, for a missing text. The chain of comparisons below would
  // accept that for the last position, though not for the others, so it is checked by itself.
  EXPECT_NE(file, std::string::npos);
  EXPECT_TRUE(range < kinds && kinds < asserts && asserts < file) << text;
}

}  // namespace
