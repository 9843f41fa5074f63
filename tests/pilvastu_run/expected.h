// The values that a whole pilvastu run must write, worked out here from the
// inputs alone: the model's sets and subset maps by element name, and every
// formula as a plain loop nest in single precision, in the order of the
// statements.  Shares nothing with the program's own formulas, so that a
// mismatch points at one side or the other.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pilvastu_expected {

// The value of element K (0-based, first index fastest) of input
// coefficient C, as the input writer takes it.
using value_fn = std::function<float(int32_t c, int64_t k)>;

// One array that the run writes: its header, the model's set of each
// dimension, its extents (first index fastest) and its values in that order.
struct written {
  std::string header;
  std::vector<int32_t> sets;
  std::vector<int32_t> dims;
  std::vector<float> values;
  // Written by the last statement block (the reports on VOM and VOA).
  bool last_block = false;
};

struct outputs {
  // The headers of the output file, in the order of the write statements.
  std::vector<written> har;
  // The two arrays of the summary text file, in that order.
  std::vector<float> a035, a036;
};

// The outputs of a run on the inputs that pilvastu_inputs::write writes with
// NREG regions and VALUE, when "initialise coefficients" sets FILL.
outputs compute(int32_t nreg, const value_fn& value, float fill);

// The element names of the model's set S (1 to 29) with NREG regions.
std::vector<std::string> set_elements(int32_t s, int32_t nreg);

}  // namespace pilvastu_expected
