/*
 * Compares two data type letters and, when they differ, reports both as words. Both letters are
 * looked up before they are compared, so an unknown letter is an internal error even when the two
 * are equal.
 */
#include "header_arrays/data_type_check.h"

#include "run_frame/errors.h"
#include "run_frame/messages.h"

namespace {
// The word of a type letter, or empty for another letter.
std::string_view word(std::string_view letter) {
  if (letter == "r") return "real";
  if (letter == "i") return "integer";
  if (letter == "c") return "character";
  return {};
}
}  // namespace

void vxcdt(std::string_view expected, std::string_view found, int32_t& match, vx::fstr errmes) {
  constexpr std::string_view name = "VXCDT";
  const std::string_view we = word(expected), wf = word(found);
  // Neither of these two returns sets MATCH, which keeps the caller's value.
  if (we.empty()) return vx::interr(errmes, "E-Unexpected EXTP", name);
  if (wf.empty()) return vx::interr(errmes, "E-Unexpected NEWTP", name);
  match = expected == found ? 1 : 0;
  if (match) return;
  vxto2(" \\nExpected %t data but found %t data on the file.", "\\x", we, wf, 0, 0, errmes);
  vx::passup(errmes, name);
}
