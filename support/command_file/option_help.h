// Help on the options of the options screen: "?" and a code gives the help
// page of that option, "??" every page of the program's own options and
// then those of the basic options.  The help pages of the display options
// are printed the same way (help_entry, print_help_entry).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "run_frame/fixed_text.h"

namespace vx {

// One help page: its heading code and title, the lower-case codes that ask
// for it, and its text lines from line 4 on.  A text line is printed after
// 10 blanks; a line "@" followed by a topic id stands for the two lines of
// that manual reference.
struct help_entry {
  std::string_view head;
  std::string_view title;
  std::vector<std::string_view> codes;
  std::vector<std::string_view> text;
  // Lines printed: the three heading lines and the text lines.
  int32_t lines() const;
  bool asks(std::string_view code) const;
};

// Builds the page of the entry (24 lines of 79 characters) and prints it.
void print_help_entry(const help_entry& entry, vx::fstr errmes);

// The pages of the program's own options, in their order.
const std::vector<help_entry>& option_help_entries();

}  // namespace vx

// Help for the selection after the "?" (69 characters, lower case): n is the
// code length (3), code the code asked for.  caller is not used.
void zghop(std::string_view caller, std::string_view answer, int32_t n, vx::fstr code, vx::fstr errmes);
