#pragma once
// What the example input writers of the five programs share: an "RE"
// header of an array with its sets and their elements, and the trimmed
// text of a fixed-width message.
#include <cstdint>
#include <string>
#include <vector>

#include "run_frame/fixed_text.h"

namespace example_inputs {

// A set by its name and its elements, in order.
struct set_of {
  std::string name;
  std::vector<std::string> elements;
};

// TEXT without its trailing blanks.
std::string trimmed(const vx::ftext& text);

// Writes on UNIT an "RE" header HEAD of the values V (in column order) over
// SETS, with the sets' names and elements; a set that stands at several
// places has its elements listed once.  ERRMES as the library's writers
// leave it.
void write_re_header(int32_t unit, const std::string& head, const std::vector<set_of>& sets,
                     const std::vector<float>& v, const std::string& label, vx::fstr errmes);

}  // namespace example_inputs
