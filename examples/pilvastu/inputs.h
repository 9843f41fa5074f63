// The input files of a pilvastu run, written with the library's writers:
// the Header Array file of the base data (the regions' names and the input
// coefficients 1 to 23, each with its sets and elements) and the text data
// file of the regional weights and shares (coefficients 35 and 36, in the
// order in which the program reads them).  Used by the generator of the bundled
// example, by the end-to-end tests and by the benchmark.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pilvastu_inputs {

// The regions REG1, REG2, ... (set 1, read from the base data).
std::vector<std::string> regions(int32_t n);

// The elements of the sets that the input coefficients run over (sets 1 to
// 6 of the model: REG, COM, MARG, ENDW, CGDS and DEMD = COM then ENDW).
std::vector<std::string> set_elements(int32_t set, int32_t nreg);
// The name of each of those sets.
std::string set_name(int32_t set);

// The sets of the dimensions of input coefficient C (1 to 23, 35, 36).
std::vector<int32_t> coefficient_sets(int32_t c);
// The extents of those dimensions with NREG regions.
std::vector<int32_t> coefficient_extents(int32_t c, int32_t nreg);

// The value of element K (0-based, first index fastest) of coefficient C.
using value_fn = std::function<float(int32_t c, int64_t k)>;
// The values of the bundled example: small whole numbers.
float example_value(int32_t c, int64_t k);

// Writes DIR/basedata.har and DIR/weights.txt with NREG regions.
// Returns "" or the error that stopped it.
std::string write(const std::string& dir, int32_t nreg, const value_fn& value = example_value);

// The Command file of the bundled example.
std::string command_file();

}  // namespace pilvastu_inputs
