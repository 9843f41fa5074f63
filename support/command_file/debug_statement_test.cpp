/*
 * Runs cmdbop on small Command files read into the shared vxcm store, then checks the flags in
 * zgdebg, the returned message and the printed text. A test calls store first and apply second,
 * because apply works on whatever statements the store holds at that moment.
 */
#include "command_file/debug_statement.h"

#include <string>
#include <vector>

#include "cmf_test_fixture.h"
#include "command_file/vxcm.h"
#include "run_frame/fixed_text.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace {

// The "debug options" statement, in a Command file read by the Command-file
// reader as the driver reads it.
class DebugStatement : public cmftest::cmf_case {
 protected:
  // Puts one statement on each line of the file. A failed ASSERT here leaves this helper but not
  // the test that called it.
  void store(const std::vector<std::string>& statements) {
    std::string content;
    for (const auto& st : statements) content += st + "\n";
    ASSERT_EQ(read(content), "");
    // Drops what the reader printed, so that later checks of the output see the text of cmdbop
    // alone.
    term.clear();
  }
  // Returns the message without the blanks that pad its 70-character field, so that success
  // compares equal to "".
  std::string apply() {
    vx::ftext e(70);
    cmdbop(vxcm::st.mmcmch, vxcm::st.cmch, vxcm::st.mmcm, vxcm::st.cmst, vxcm::st.cmen, vxcm::st.ncm, 400,
           zgdebg::st.debg, e);
    return trimmed(e);
  }
  static std::vector<int32_t> flags_set() {
    std::vector<int32_t> set;
    for (int32_t k = 1; k <= 400; ++k)
      if (zgdebg::st.debg(k)) set.push_back(k);
    return set;
  }
  static std::string trimmed(std::string_view t) { return std::string(vx::rtrim(t)); }
};

TEST_F(DebugStatement, TheListedFlagsAreSet) {
  // The repeated 3 counts twice in the printed total of 4 but yields a single flag.
  store({"method = euler ;", "debug options = 3 3 17 400 ;"});
  ASSERT_EQ(apply(), "");
  EXPECT_EQ(flags_set(), (std::vector<int32_t>{3, 17, 400}));
  EXPECT_TRUE(printed(" (4 debug options set.)")) << out();
  EXPECT_LT(vxcm::st.cmst(2), 0);  // consumed
  EXPECT_GT(vxcm::st.cmst(1), 0);  // another statement is left alone
}

TEST_F(DebugStatement, WrongListsStopTheRunWithTheStatementShown) {
  struct row {
    const char* statement;
    const char* printed;
    const char* errmes;
  };
  const row rows[] = {
      {"debug options = ;", " %% No debug options listed.", "E-No debug options listed"},
      {"debug options = 5 401 ;", " %% Debug options cannot exceed 400.", "E-debug option too large"},
      {"debug options = 0 ;", " %% Positive integer debug options expected but not found.",
       "E-integer debug options expected"},
      {"debug options = 2 x ;", " %% Positive integer debug options expected but not found.",
       "E-integer debug options expected"},
  };
  for (const auto& r : rows) {
    term.clear();
    // The rows "5 401" and "2 x" set a flag before they fail, so the flags are cleared between
    // rows.
    zgdebg::reset();
    store({r.statement});
    EXPECT_EQ(apply(), r.errmes) << r.statement;
    EXPECT_TRUE(printed(r.printed)) << out();
    EXPECT_TRUE(printed(r.statement)) << out();  // the statement is shown
    EXPECT_TRUE(printed("?")) << out();
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: CMDBOP)")) << out();
    vxcm::reset();
  }
}

TEST_F(DebugStatement, OnlyOneStatementIsAllowedAndTheFirstIsAppliedBeforeTheRefusal) {
  store({"debug options = 8 ;", "debug options = 9 ;"});
  EXPECT_EQ(apply(), "E-Two 'DEBUG OPTIONS =' statements");
  // Flag 9 stays unset because the second statement is found but its list is not read.
  EXPECT_EQ(flags_set(), std::vector<int32_t>{8});
  EXPECT_TRUE(printed(" %% Only one \"debug options = ... ;\" statement is allowed in a Command file.")) << out();
}

TEST_F(DebugStatement, NoStatementChangesNothing) {
  store({"method = euler ;"});
  EXPECT_EQ(apply(), "");
  EXPECT_TRUE(flags_set().empty());
  EXPECT_EQ(out(), "");
}

}  // namespace
