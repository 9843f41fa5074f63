/*
 * Remembers for each unit the last header found and the file it was found on, so that reports of a
 * damaged file can name that header.
 */
#include "header_arrays/damaged_headers.h"

#include "run_frame/outside_input.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"

void ha::found_header(int32_t unit, std::string_view header) {
  std::string file;
  vxfiles::name_of(unit, file);
  hafound::st.on_unit[unit] = {std::move(file), std::string(vx::rtrim(header))};
}

std::string ha::header_on(int32_t unit) {
  const auto it = hafound::st.on_unit.find(unit);
  if (it == hafound::st.on_unit.end()) return {};
  std::string file;
  // The unit may since have been connected to another file; a header kept from the earlier one
  // must not appear in the report.
  if (!vxfiles::name_of(unit, file) || file != it->second.file) return {};
  return it->second.header;
}

namespace {
std::string part_on(int32_t unit) {
  const std::string header = ha::header_on(unit);
  return header.empty() ? std::string() : "header '" + header + "'";
}
}  // namespace

void ha::damaged(int32_t unit, vx::fstr errmes, std::string_view message, std::string_view name) {
  vx::damaged_file(unit, part_on(unit), errmes, message, name);
}

void ha::say_damaged(int32_t unit) { vx::say_damaged_file(unit, part_on(unit)); }
