// Small Header Array files for tests, made and listed with the library's own
// writers and readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vxtest {

// Writes a new Header Array file at PATH holding the given headers, in
// order; header k (from 1) holds the one integer k.  Fails the test on an
// error.
void write_int_headers(const std::string& path, const std::vector<std::string>& heads);

// The names of the headers of the Header Array file at PATH, in file order,
// trailing blanks dropped (at most 100).
std::vector<std::string> header_names(const std::string& path);

// The values of the real header HEADER, of extents DIMS (first index
// fastest), of the Header Array file at PATH.  Fails the test on an error.
std::vector<float> read_reals(const std::string& path, const std::string& header, const std::vector<int32_t>& dims);

}  // namespace vxtest
