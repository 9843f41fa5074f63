// The input files of a tunderal run, written with the library's writers:
// the Header Array file of the base data (the flows, the trade data and
// the four weight arrays that the program reads, each with its sets and
// elements) and the file whose headers the TRANSFER statements copy.  Used
// by the generator of the bundled example, the end-to-end tests and the
// benchmark.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tunderal_inputs {

// The model's size: the elements of N (n1, ...), C (c1, ...), W (g1, ...),
// U (u1, ...) and R (r1, ...).  The program's auxiliary files fix it: the
// defaults are the program's, the benchmark's are those of "axgen
// tunderal-large".
struct scale {
  int32_t nn = 3;
  int32_t nc = 2;
  int32_t nw = 2;
  int32_t nu = 2;
  int32_t nr = 3;
};

// The coefficients read from the base data, in number order.
const std::vector<int32_t>& read_coefficients();
// The header of coefficient C on the base data ("D009").
std::string header_of(int32_t c);

// The elements and the name of model set S (1 to 17) that the inputs use.
std::vector<std::string> set_elements(int32_t s, const scale& sc = {});
std::string set_name(int32_t s);

// The sets of the dimensions of coefficient C (1 to 21) and their extents.
std::vector<int32_t> coefficient_sets(int32_t c);
std::vector<int32_t> coefficient_extents(int32_t c, const scale& sc = {});

// The value of element K (0-based, first index fastest) of coefficient C.
using value_fn = std::function<float(int32_t c, int64_t k)>;
// The values of the bundled example: small whole numbers, none 0.
float example_value(int32_t c, int64_t k);

// The headers that the TRANSFER statements copy (T001, T002), each over X
// (set 7), and their values.
std::vector<std::string> transfer_headers();
std::vector<float> transfer_values(int32_t t);

// Writes DIR/basedata.har and DIR/extra.har.  Returns "" or the error
// that stopped it.
std::string write(const std::string& dir, const value_fn& value = example_value, const scale& sc = {});

// The Command file of the bundled example.
std::string command_file();

}  // namespace tunderal_inputs
