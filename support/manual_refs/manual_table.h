// The built-in manual reference table and the five routines that supply it.
//
// The table is constant data of the program: 1366 rows of topic id, section
// number and title, dated 20130602, kept in manual_table.cpp one row a line.
// The fillers write it into columns of blank-padded fixed-width texts; they
// read no file, allocate nothing and cannot fail.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

namespace vxmanref_data {

constexpr int32_t builtin_rows = 1366;
constexpr int32_t builtin_date = 20130602;

struct manual_row {
  std::string_view id;         // topic id, up to 20 characters
  std::string_view sectionno;  // section number, up to 12 characters
  std::string_view title;      // section title, up to 70 characters
};

// The rows in the order of the manual, row 1 first.
extern const manual_row manual_rows[builtin_rows];

}  // namespace vxmanref_data

// The number of rows of the built-in table.
void getnhelpid(int32_t& n);
// The date of the built-in table as yyyymmdd.
void gethelpdate(int32_t& date);
// Each writes rows 1 to 1366 of its column, blank-padded to the column's
// width; the count is not used and the rows after 1366 are left as they are.
void setmanref_id(vx::TextArr& column, int32_t count);
void setmanref_sectionno(vx::TextArr& column, int32_t count);
void setmanref_text(vx::TextArr& column, int32_t count);
