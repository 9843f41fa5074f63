// The input file of a weskahalbin run, written with the library's writers:
// a Header Array file of the elements of set 18 and the arrays that the
// program reads, each with its sets and elements.  Used by the generator
// of the bundled example, the end-to-end tests and the benchmark.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace weskahalbin_inputs {

// The model's size: its commodities c1, c2, ... (at least 2) and regions
// r1, r2, ... (at least 1).  The program's auxiliary files fix it: the
// defaults are the program's, the benchmark's are those of "axgen
// weskahalbin-large".
struct scale {
  int32_t ncom = 6;
  int32_t nreg = 4;
};

// The elements of model set S (1 to 23) that the inputs use; set 18's are
// those that the input file holds by default.  Set S is named "S<s>".
std::vector<std::string> set_elements(int32_t s, const scale& sc = {});

// The coefficients read from the input file, in number order, and the
// header of coefficient C there ("R002").
const std::vector<int32_t>& read_coefficients();
std::string header_of(int32_t c);

// The sets of the dimensions of coefficient C (1 to 32) and their extents.
std::vector<int32_t> coefficient_sets(int32_t c);
std::vector<int32_t> coefficient_extents(int32_t c, const scale& sc = {});

// The value of element K (0-based, first index fastest) of coefficient C.
using value_fn = std::function<float(int32_t c, int64_t k)>;
// The values of the bundled example: small whole numbers, none 0.
float example_value(int32_t c, int64_t k);

// Writes DIR/input.har with the elements SET18 of set 18.  Returns "" or
// the error that stopped it.
std::string write(const std::string& dir, const value_fn& value = example_value, const scale& sc = {},
                  const std::vector<std::string>& set18 = {"c1"});

// The Command file of the bundled example.
std::string command_file();

}  // namespace weskahalbin_inputs
