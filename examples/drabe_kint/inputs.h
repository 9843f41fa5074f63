// The input files of a drabe_kint run, written with the library's writers:
// the Header Array file of the base data (the old arrays that the program
// reads, each with its sets and elements) and the file whose headers the
// TRANSFER statements copy.  Used by the generator of the bundled example
// and by the end-to-end tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace drabe_kint_inputs {

// The coefficients read from the base data, in number order.
const std::vector<int32_t>& read_coefficients();
// The header of coefficient C on the base data ("D003").
std::string header_of(int32_t c);

// The elements and the name of model set S (1 to 31) that the inputs use.
std::vector<std::string> set_elements(int32_t s);
std::string set_name(int32_t s);

// The sets of the dimensions of coefficient C (3 to 30) and their extents.
std::vector<int32_t> coefficient_sets(int32_t c);
std::vector<int32_t> coefficient_extents(int32_t c);

// The value of element K (0-based, first index fastest) of coefficient C.
using value_fn = std::function<float(int32_t c, int64_t k)>;
// The values of the bundled example: small whole numbers, none 0.
float example_value(int32_t c, int64_t k);

// Writes DIR/basedata.har and DIR/extra.har.  Returns "" or the error
// that stopped it.
std::string write(const std::string& dir, const value_fn& value = example_value);

// The Command file of the bundled example.
std::string command_file();

}  // namespace drabe_kint_inputs
