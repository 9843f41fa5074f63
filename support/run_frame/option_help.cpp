/*
 * Shows help on the basic options from a fixed table of pages. vxhop is the way in: vxibop turns
 * the request into a code or a wish for all pages, asking at the terminal while the request is
 * blank, and vxbhop prints what matches through print_page. When all pages are shown, vxbbm pauses
 * between them and lets the user stop. Errors go up through vx::passup, called with the routine's
 * own name, and end the work early.
 */
#include "run_frame/option_help.h"

#include <string>
#include <vector>

#include "manual_refs/vxmanref.h"
#include "run_frame/basic_options.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"

using vx::fstr;

namespace {

// The screen puts one blank before a line, so a full line takes 80 columns there.
constexpr int32_t page_width = 79;
constexpr std::size_t text_indent = 10;

// The views point at string literals, which last as long as the program, so a page need not own
// its text.
struct help_page {
  std::string_view code;  // upper case
  std::string_view title;
  std::string_view topic;  // manual topic, empty for none
  std::vector<std::string_view> text;
};

// The table is built on the first call and then reused. Its order is the order in which all pages
// are shown. A text line has 69 columns in the printed block, page_width less text_indent.
const std::vector<help_page>& pages() {
  static const std::vector<help_page> p = {
      {"BAT",
       "Run in batch",
       "vxk1.5.3",
       {"Choose this in any mode in which invalid input cannot be corrected,",
        "for example when inputs come from a Stored-input file.  After",
        "invalid input the program gives an error message and stops.",
        "Selecting STI, SIF or ASI selects BAT as well."}},
      {"BPR",
       "Brief Prompts",
       "vxk1.5.4",
       {"Screen output, such as the prompts for choosing sets of variables,",
        "is shortened in some places.  This suits users who already know", "the program well."}},
      {"LOG",
       "Output to a log file",
       "vxk1.5.3.3",
       {"The program asks for the name of the log file to create and records",
        "there all output to the screen.  In an interactive run the output",
        "goes both to the log file and to the screen.  When inputs come from",
        "a Stored-input file, you choose whether the screen gets the output", "as well."}},
      {"STI",
       "Take inputs from a Stored-input file",
       "vxk1.5.3",
       {"All inputs are taken from a Stored-input file: a text file holding",
        "the responses in the order and form in which they would be typed.",
        "The program runs to completion (when the data on the file are",
        "correct) and returns control to the terminal only at the end."}},
      {"SIF",
       "Store inputs on a file",
       "vxk1.5.3",
       {"All inputs typed at the terminal are stored on a new Stored-input",
        "file, whose name the program asks for.  Choosing STI with this file",
        "in a later run repeats the run.  The file can be edited first, and",
        "comments after \"!\" make it easier to read."}},
      {"ASI",
       "Add to a Stored-Input file",
       "vxk1.5.3",
       {"The program takes its inputs from an incomplete Stored-input file",
        "and, at its end, hands control to you.  Your new responses are",
        "added to the file, so that it becomes complete."}},
      {"WHS",
       "Write Header arrays in Sparse format",
       "",
       {"The program may write Header Arrays in sparse format, which only",
        "programs written after about September 2005 can read.  Users of",
        "older programs (such as the header viewer Quorbil) may enter -WHS",
        "so that nothing is written in sparse format."}},
      {"SH2",
       "Set when to write Version 2 header arrays",
       "",
       {"Chooses when version 2 headers are written on Header Array files.",
        "Version 2 headers can be read by the newer programs of VORANEX",
        "(such as KORTIX) but not by the header viewer Quorbil of the same", "release, so write them with care."}},
      {"RH2",
       "Report when this program writes Version 2 header arrays",
       "",
       {"You are told each time the program writes version 2 headers."}},
  };
  return p;
}

// Prints one help page.
void print_page(const help_page& p, fstr errmes) {
  // The heading lines get their full width first because vxbhm writes into them in place. Its
  // views are finished with before push_back can move the strings.
  std::vector<std::string> lines(3, std::string(page_width, ' '));
  vxbhm(p.code, p.title, page_width, fstr(lines[0]), fstr(lines[1]), fstr(lines[2]));
  for (std::string_view t : p.text) lines.push_back(std::string(text_indent, ' ') + std::string(t));
  if (!p.topic.empty()) {
    vx::ftext l1(page_width), l2(page_width);
    int32_t n1 = 0, n2 = 0;
    vxmanref::manrefr2l(p.topic, " ", 67, 11, l1, n1, 12, l2, n2, errmes);
    // The page goes out as one block at the end, so an error here means that none of it is shown.
    if (vx::isE(errmes)) return;
    lines.emplace_back(l1.view());
    lines.emplace_back(l2.view());
  }
  vx::TextArr block(static_cast<int64_t>(lines.size()), page_width);
  // The block counts its rows from 1 and the vector from 0, so lines[0] goes to row 1.
  for (std::size_t k = 0; k < lines.size(); ++k) block(static_cast<int64_t>(k + 1)).set(lines[k]);
  vxtoac("t", 0, static_cast<int32_t>(lines.size()), block, 1, static_cast<int32_t>(lines.size()), errmes);
}

}  // namespace

// Rules line2 with '=' from column 2 to column width - 1 and then lays the label over the rule.
// For width 79 that is columns 2 to 78.
void vxbhm(std::string_view code, std::string_view title, int32_t width, fstr line1, fstr line2, fstr line3) {
  line1.fill();
  line3.fill();
  line2.fill();
  // A negative width becomes 0 so that it cannot turn into a huge unsigned number; with 0 neither
  // loop writes anything.
  const std::size_t w = static_cast<std::size_t>(width < 0 ? 0 : width);
  for (std::size_t k = 1; k + 1 < w && k < line2.size(); ++k) line2[k] = '=';
  const std::string_view c = vx::rtrim(code), t = vx::rtrim(title);
  const std::string label = " " + std::string(c) + "  " + std::string(t) + " ";
  // The label is four characters longer than code and title together. At width 79 they may total
  // 59 for a start in column 16: the label is then 63 long and ends in column 78. From 60 on it
  // starts in column 6.
  const std::size_t from = c.size() + t.size() + 19 < w ? 16 : 6;
  // Here from is a column counted from 1, hence the index from - 1 + k. A label that is too long
  // is cut at the width or at the end of line2, whichever comes first.
  for (std::size_t k = 0; k < label.size() && from + k <= w && from + k <= line2.size(); ++k)
    line2[from - 1 + k] = label[k];
}

void vxbbm(int32_t& stop, fstr errmes) {
  // Set first, so that a failed message or read leaves the caller with the wish to stop.
  stop = 1;
  vxto(" ", errmes);
  if (!vx::isE(errmes)) vxto1(" ======================================%s", std::string(39, '='), 0, errmes);
  if (!vx::isE(errmes)) vxto(" ", errmes);
  if (!vx::isE(errmes)) vxto(" Enter <Carriage Return> to continue HELP information, or", errmes);
  if (!vx::isE(errmes)) vxto(" any other key to stop HELP information.", errmes);
  if (vx::passup(errmes, "VXBBM")) return;
  vx::ftext answer(1);
  vxincs(answer, errmes);
  if (vx::passup(errmes, "VXBBM")) return;
  // A bare RETURN leaves a blank in the single character of answer, and that means go on.
  stop = answer[0] == ' ' ? 0 : 1;
}

// A code that matches no page is not an error: the loop runs through and only the closing line
// appears.
void vxbhop(std::string_view code, int32_t all, fstr errmes) {
  for (const help_page& p : pages()) {
    std::string lower(p.code);
    for (char& ch : lower) ch = vx::to_lower(ch);
    if (!all && !vx::same(code, lower)) continue;
    print_page(p, errmes);
    if (vx::passup(errmes, "VXBHOP")) return;
    if (!all) break;
    // The page after ASI follows without a pause. The last page does get one, so the nine pages
    // make eight pauses.
    if (p.code == "ASI") continue;
    int32_t stop = 0;
    vxbbm(stop, errmes);
    if (vx::passup(errmes, "VXBHOP")) return;
    // Leaves the loop instead of returning, so the closing line is still printed.
    if (stop) break;
  }
  vxto("\\n End of help - Returned to main menu\\n", errmes);
  vx::passup(errmes, "VXBHOP");
}

void vxibop(std::string_view request, int32_t n, fstr code, int32_t& isopt, int32_t& all, fstr errmes) {
  isopt = 0;
  all = 0;
  code.fill();
  std::string line(request);
  while (true) {
    int32_t found = 0, ws = 0, we = 0;
    vxgnwl(line, 1, found, ws, we, errmes);
    if (vx::passup(errmes, "VXIBOP")) return;
    if (found) {
      // vxgnwl gives the first and last column of the word, counted from 1, while substr wants an
      // offset and a length: columns 1 to 5 become offset 0 and length 5.
      const std::string_view word =
          std::string_view(line).substr(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1));
      if (word == "?") {
        all = 1;
        return;
      }
      // Only the first n characters count, so with n 3 the word batch asks for bat. Later words on
      // the line are ignored.
      code.set(word.substr(0, static_cast<std::size_t>(n < 0 ? 0 : n)));
      vxbop(code, isopt, errmes);
      vx::passup(errmes, "VXIBOP");
      return;
    }
    vxto("Please enter help option", errmes);
    if (vx::passup(errmes, "VXIBOP")) return;
    vx::ftext answer(512);
    vxincs(answer, errmes);
    if (vx::passup(errmes, "VXIBOP")) return;
    // The answer takes the place of the request and goes through the same search, so a blank
    // answer brings the question again.
    line = answer.str();
  }
}

void vxhop(std::string_view request, int32_t n, fstr code, fstr errmes) {
  int32_t isopt = 0, all = 0;
  vxibop(request, n, code, isopt, all, errmes);
  if (vx::passup(errmes, "VXHOP")) return;
  // An option that is known but has no page gets past this test, and vxbhop then prints only the
  // closing line.
  if (!all && !isopt) {
    vxto1(" Either '%t' is not an option or no help is available yet.", code, 0, errmes);
    vx::passup(errmes, "VXHOP");
    return;
  }
  vxbhop(code, all, errmes);
  vx::passup(errmes, "VXHOP");
}
