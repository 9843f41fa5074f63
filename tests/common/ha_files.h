// Small Header Array files for tests, made and listed with the library's own
// writers and readers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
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

// A real header of up to 7 extents: "RE" without sets (RE set) or "RL",
// stored "SPSE" (SPARSE set) or "FULL", zero but for VALUES, the pairs of a
// 1-based linear position (first index fastest) and its value, in rising
// order.
struct real_header {
  std::string name;
  std::vector<int32_t> dims;
  bool sparse = false, re = false;
  std::vector<std::pair<int32_t, float>> values;
};

// Writes a new Header Array file at PATH holding the given real headers,
// in order, with the library's writers (a sparse header from its values
// alone, whatever its extents).  Fails the test on an error.
void write_real_headers(const std::string& path, const std::vector<real_header>& heads);

// The records of header HEADER on the Header Array file at PATH, from its
// header record to the last record before the next header (none when it
// is not there).
std::vector<std::string> header_records(const std::string& path, const std::string& header);

}  // namespace vxtest
