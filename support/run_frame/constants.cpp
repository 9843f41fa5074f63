/*
 * Answers requests for constants by searching small tables for a key, one table for integers and
 * one for texts. Two integer keys depend on the operating system and are settled before the table
 * is searched. Keys must match in letter case, while trailing blanks do not count. An unknown key
 * leaves the caller's value unchanged; it is an internal error for integers and an ordinary one
 * for texts.
 */
#include "run_frame/constants.h"

#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"

namespace {
struct int_constant {
  const char* key;
  int32_t value;
};
constexpr int_constant int_constants[] = {
    {"ff", 12},   {"mmrli", 8000},     {"mmrlr", 8000},          {"mmrlch", 30000}, {"mmrdr", 200},
    {"tab", 9},   {"page width", 132}, {"page length", 58},      {"chprl", 4},      {"chpi", 4},
    {"machf", 6}, {"mxrecl", 32000},   {"max read length", 512}, {"ctrlz", 26},
};

struct text_constant {
  const char* key;
  const char* value;
};
// The "min int" text is the negative of "max int", one above the lowest 32-bit value.
constexpr text_constant text_constants[] = {
    {"npch", "\x01"},          {"max real", "3.39E38"},    {"min real", "-3.39E38"},
    {"max int", "2147483647"}, {"min int", "-2147483647"},
};
}  // namespace

void vxbnf1(std::string_view key, int32_t& value, vx::fstr errmes) {
  const bool os_dependent = vx::same(key, "case-sensitive file names") || vx::same(key, "dirsep");
  if (os_dependent) {
    // Seven characters just hold "windows".
    vx::ftext os(7);
    vxwopsys(os);
    const bool windows = vx::same(os, "windows");
    if (!windows && !vx::same(os, "unix")) {
      vx::interr(errmes, "E-Unexpected OpSystem:" + os.str(), "VXBNF1");
      return;
    }
    // The separator is returned as a character code, 92 for a backslash and 47 for a slash; the
    // other key yields a 0 or 1 flag.
    if (vx::same(key, "dirsep"))
      value = windows ? 92 : 47;
    else
      value = windows ? 0 : 1;
    return;
  }
  for (const auto& c : int_constants)
    if (vx::same(key, c.key)) {
      value = c.value;
      return;
    }
  vx::interr(errmes, "E-Unexpected key", "VXBNF1");
}

void vxbnfc(std::string_view key, vx::fstr value, int32_t& length, vx::fstr errmes) {
  for (const auto& c : text_constants)
    if (vx::same(key, c.key)) {
      const std::string_view v(c.value);
      value.set(v);
      // The length is that of the whole constant, even when a narrower value has cut the text.
      length = static_cast<int32_t>(v.size());
      return;
    }
  vxto1("\\n Unexpected KEY '%t'.", key, 0, errmes);
  if (vx::passup(errmes, "VXBNFC")) return;
  vx::fail(errmes, "E-Unexpected key", "VXBNFC");
}
