/*
 * Serves the built-in manual table as a count, a date and three column fillers, which share one
 * loop copying a single field of each static row.
 */
#include "manual_refs/manual_table.h"

namespace {
using vxmanref_data::builtin_rows;
using vxmanref_data::manual_row;

void fill(vx::TextArr& column, std::string_view manual_row::*field) {
  // Columns count from 1 and the static rows from 0.
  for (int32_t i = 1; i <= builtin_rows; ++i) column(i).set(vxmanref_data::manual_rows[i - 1].*field);
}
}  // namespace

void getnhelpid(int32_t& n) { n = builtin_rows; }

void gethelpdate(int32_t& date) { date = vxmanref_data::builtin_date; }

void setmanref_id(vx::TextArr& column, int32_t) { fill(column, &manual_row::id); }
void setmanref_sectionno(vx::TextArr& column, int32_t) { fill(column, &manual_row::sectionno); }
void setmanref_text(vx::TextArr& column, int32_t) { fill(column, &manual_row::title); }
