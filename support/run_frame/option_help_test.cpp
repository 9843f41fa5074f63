/*
 * Runs the help on prepared requests and examines the lines that reach the screen. The fixture's
 * help calls vxhop and keeps the code it settled on, while count and headings search the output.
 * Replies to pauses and questions come from in.answers, and term.clear separates several requests
 * within one test.
 */
#include "run_frame/option_help.h"

#include <sstream>
#include <string>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/strings.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

class OptionHelp : public vxtest::fresh {
 protected:
  // Help for the request typed after "?"; ERRMES trimmed.
  std::string help(std::string_view request) {
    vx::ftext code(3), e(70);
    vxhop(request, 3, code, e);
    asked = std::string(code.view());
    return trimmed(e);
  }
  std::size_t count(std::string_view part) const {
    const std::string o = out();
    std::size_t n = 0;
    // Moving on by one character also counts matches that overlap.
    for (std::size_t p = o.find(part); p != std::string::npos; p = o.find(part, p + 1)) ++n;
    return n;
  }
  // The page headings shown, in order.
  std::vector<std::string> headings() const {
    std::vector<std::string> h;
    for (const auto& l : term.lines) {
      // Skips the rule to reach the code of the label. The rule shown at a pause also begins with
      // '=' signs but has no label, so nothing is found and it is not taken for a heading.
      const std::size_t a = l.find_first_not_of("= ");
      if (l.rfind("  ===", 0) == 0 && a != std::string::npos) h.push_back(l.substr(a, 3));
    }
    return h;
  }
  std::string asked;
};

TEST_F(OptionHelp, TheHeadingIsARuleWithTheLabelFromColumn16) {
  vx::ftext l1(79), l2(79), l3(79);
  vxbhm("BAT", "Run in batch", 79, l1, l2, l3);
  EXPECT_EQ(l1.str(), std::string(79, ' '));
  EXPECT_EQ(l3.str(), std::string(79, ' '));
  // The 19 characters of the label fill columns 16 to 34, and the rule goes on from 35 to 78.
  EXPECT_EQ(l2.str(), " " + std::string(14, '=') + " BAT  Run in batch " + std::string(44, '=') + " ");
  // A label that does not leave 19 columns starts at column 6 and is cut
  // at the end of the line.
  vxbhm("XYZ", std::string(60, 't'), 79, l1, l2, l3);
  // Code and title total 63, and 63 + 19 is not below 79, so the label starts in column 6. It ends
  // in column 72, which leaves six '=' signs.
  EXPECT_EQ(l2.str(), " ====" + std::string(" XYZ  ") + std::string(60, 't') + " " + std::string(6, '=') + " ");
  vxbhm("XYZ", std::string(75, 't'), 79, l1, l2, l3);
  // From column 6 there is room for 74 characters: six for the code with its blanks and 68 of the
  // 75 letters.
  EXPECT_EQ(l2.str(), " ====" + std::string(" XYZ  ") + std::string(68, 't'));
}

TEST_F(OptionHelp, OneOptionGivesItsPageWithItsManualReference) {
  ASSERT_EQ(help("batch"), "");
  // The request was cut to the three characters of a code.
  EXPECT_EQ(asked, "bat");
  EXPECT_EQ(headings(), std::vector<std::string>{"BAT"});
  EXPECT_EQ(count("           Selecting STI, SIF or ASI selects BAT as well."), 1u) << out();
  EXPECT_EQ(count("            [See Section 48.3 of the VORANEX Manual,"), 1u) << out();
  EXPECT_EQ(count(" End of help - Returned to main menu"), 1u);
  EXPECT_EQ(count("Enter <Carriage Return>"), 0u);  // no pause for one page
  // An option without a manual topic has no reference.
  term.clear();
  ASSERT_EQ(help("rh2"), "");
  EXPECT_EQ(headings(), std::vector<std::string>{"RH2"});
  EXPECT_EQ(count("Manual"), 0u) << out();
}

TEST_F(OptionHelp, AllPagesPauseAfterEachButTheAsiPage) {
  // One empty answer for each of the eight pauses; the check below that none is left shows that
  // all were asked for.
  in.answers = std::deque<std::string>(8, "");
  ASSERT_EQ(help("?"), "");
  EXPECT_EQ(headings(), (std::vector<std::string>{"BAT", "BPR", "LOG", "STI", "SIF", "ASI", "WHS", "SH2", "RH2"}));
  EXPECT_EQ(count(" any other key to stop HELP information."), 8u);
  EXPECT_TRUE(in.answers.empty());
  // No pause between the ASI and WHS pages.
  const std::string o = out();
  const std::string between = o.substr(o.find(" ASI  Add"), o.find(" WHS  Write") - o.find(" ASI  Add"));
  EXPECT_EQ(between.find("Carriage Return"), std::string::npos);
  const std::string end = "  End of help - Returned to main menu\n  \n";
  EXPECT_EQ(o.substr(o.size() - end.size()), end) << o;
  // Every page line fits the page width.
  for (const auto& l : term.lines) EXPECT_LE(l.size(), 80u) << l;
}

TEST_F(OptionHelp, AnyOtherAnswerAtAPauseEndsTheHelp) {
  // The empty answer goes past the BAT page, and x stops the help after BPR.
  in.answers = {"", "x"};
  ASSERT_EQ(help("? "), "");
  EXPECT_EQ(headings(), (std::vector<std::string>{"BAT", "BPR"}));
  EXPECT_EQ(count(" End of help - Returned to main menu"), 1u);
  EXPECT_TRUE(in.answers.empty());
}

TEST_F(OptionHelp, CodesWithoutAPageAndWordsThatAreNoOption) {
  // This code is accepted as an option but has no page, so there is no complaint, only the closing
  // lines.
  ASSERT_EQ(help("rpt"), "");
  EXPECT_TRUE(headings().empty());
  EXPECT_EQ(out(), "  \n  End of help - Returned to main menu\n  \n");
  term.clear();
  ASSERT_EQ(help("xyz"), "");
  EXPECT_EQ(out(), "  Either 'xyz' is not an option or no help is available yet.\n");
  term.clear();
  ASSERT_EQ(help("BAT"), "");  // letter case counts: the menu has turned the answer to lower case
  EXPECT_EQ(out(), "  Either 'BAT' is not an option or no help is available yet.\n");
}

TEST_F(OptionHelp, AnEmptyRequestIsAskedForAgain) {
  in.answers = {"  ", "sif"};
  ASSERT_EQ(help(""), "");
  // The empty request brings the first question and the blank answer the second.
  EXPECT_EQ(count(" Please enter help option"), 2u);
  EXPECT_EQ(headings(), std::vector<std::string>{"SIF"});
}

}  // namespace
