// The division-count report: its two counts in the formula form and in the
// warning form, and a message engine that fails.
#include "statements/zpedz.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/terminal.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using zpedz_report = vxtest::fresh;

// The lines printed, in order.
TEST_F(zpedz_report, Forms) {
  struct row {
    std::string what;
    int32_t nzd;
    float zdzval;
    int32_t nnzd;
    float ndzval;
    std::string kind;
    std::vector<std::string> lines;
  };
  const std::vector<row> rows = {
      {"no counts", 0, 1.5f, 0, 2.5f, "fm", {}},
      {"counts below 0", -1, 1.5f, -4, 2.5f, "xx", {}},
      {"zero over zero, formula",
       3,
       0.0f,
       0,
       2.5f,
       "fm",
       {"  (Number of ZERO DIVIDED BY ZERO operations was 3.)", "    ( Default value used was 0.0000000. )"}},
      // One text, which the engine breaks at the line width.
      {"nonzero over zero, formula",
       0,
       0.0f,
       2,
       2.5f,
       "fm",
       {"   < Number of NONZERO DIVIDED BY ZERO operations was 2. >", "    < Default value used was 2.5000000. >"}},
      {"formula with blanks after it",
       3,
       0.0f,
       0,
       2.5f,
       "fm    ",
       {"  (Number of ZERO DIVIDED BY ZERO operations was 3.)", "    ( Default value used was 0.0000000. )"}},
      // The nonzero form names 0.00001, not NDZVAL.
      {"both, warning form",
       3,
       0.5f,
       2,
       2.5f,
       "cs",
       {" %%WARNING. Number of ZERO DIVIDED BY ZERO operations was 3.", "    ( Default value used was 0.50000000. )",
        " %%WARNING. Number of NONZERO DIVIDED BY ZERO operations was 2.", "    < Zero value replaced by 0.00001 >"}},
      {"one character of a formula",
       1,
       0.0f,
       0,
       0.0f,
       "f",
       {" %%WARNING. Number of ZERO DIVIDED BY ZERO operations was 1.", "    ( Default value used was 0.0000000. )"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    term.clear();
    e = "W-Left by an earlier call";
    int32_t before = 0, after = 0;
    vxwrn("hm", before);
    zpedz(r.nzd, r.zdzval, r.nnzd, r.ndzval, r.kind, e);
    EXPECT_EQ(err(), "W-Left by an earlier call");
    EXPECT_EQ(term.lines, r.lines) << out();
    vxwrn("hm", after);
    EXPECT_EQ(after, before);
  }
}

// A terminal whose writes of the lines numbered in FAIL (from 1) fail.
class zpedz_failing_terminal final : public vxterm::sink {
 public:
  std::set<int32_t> fail;
  std::vector<std::string> lines;
  int32_t write_line(std::string_view line) override {
    lines.emplace_back(line);
    return fail.count(static_cast<int32_t>(lines.size())) ? 5 : 0;
  }
};

// A message that cannot be written ends the report with the trace
// "ZPEDZ " (six characters); the second count is not printed.
TEST_F(zpedz_report, EngineErrorEndsTheReport) {
  zpedz_failing_terminal bad;
  bad.fail = {1};
  vxterm::st.out = &bad;
  zpedz(3, 0.0f, 2, 0.0f, "fm", e);
  vxterm::st.out = &term;
  EXPECT_EQ(err(), "E-WRITE ERROR in VXTOW");
  std::string all;
  for (const std::string& l : bad.lines) all += l + "\n";
  EXPECT_NE(all.find("(ERROR RETURN FROM ROUTINE: ZPEDZ )"), std::string::npos) << all;
  EXPECT_EQ(all.find("NONZERO"), std::string::npos) << all;
}

}  // namespace
