// LHS work files for the tests of the residual checks: the unfactorised
// left-hand-side matrix as (value, row, column) entries in sequential
// unformatted records, in the two layouts the checks read.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace vxtest {

struct lhs_entry {
  float value;
  int32_t row, col;
};

// Writes a new LHS work file at PATH.  Without a header (empty): one record
// (value, row, column) per entry.  With one: first a record labelled
// "AAAA" holding one integer (another block the reader must pass over),
// then the label record (lead field HEADER), a record (blank lead field,
// COUNT) and one record (blank lead field, value, row, column) per entry.
// COUNT is written as given (the number of entries by default).  Fails the
// test on an error.
inline constexpr int32_t entry_count = INT32_MIN;
void write_lhs_file(const std::string& path, const std::vector<lhs_entry>& entries, const std::string& header = "",
                    int32_t count = entry_count);

// Opens the file at PATH for reading on a unit from the pool and returns
// the unit (0 after a failure, which fails the test).
int32_t open_lhs_file(const std::string& path);

}  // namespace vxtest
