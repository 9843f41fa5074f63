/*
 * Fits a text into a fixed-width field by aligning it, or shortens it with ".." when it is too
 * long. `vxptcs` hands its work to `vxptcs2` with the cut at the right and passes any error up
 * under its own name.
 */
#include "run_frame/text_place.h"

#include <cstring>
#include <string>

#include "run_frame/errors.h"
#include "run_frame/strings.h"

void vxptcs2(char posch, std::string_view text, vx::fstr field, char cut, vx::fstr errmes) {
  constexpr std::string_view name = "VXPTCS2";
  const int32_t w = field.len();
  if (w < 3) return vx::interr(errmes, "E-WIDTH too small", name);
  const int32_t l = std::max(zpsll(text), 1);
  const std::string_view t =
      text.size() >= static_cast<std::size_t>(l) ? text.substr(0, static_cast<std::size_t>(l)) : text;
  if (l <= w) {
    // The text after its leading blanks, the rest of the field blank.
    std::size_t lead = 0;
    if (posch == 'r')
      lead = static_cast<std::size_t>(w - l);
    else if (posch == 'c')
      lead = static_cast<std::size_t>((w - l) / 2);
    else if (posch != 'l')
      return vx::interr(errmes, "E-Unexpected POSCH", name);
    // The field is cleared only after POSCH has been accepted, so a refused call leaves it
    // unchanged.
    field.fill();
    if (!t.empty()) std::memcpy(field.data() + lead, t.data(), t.size());
    return;
  }
  if (cut == 'r') {
    field.set(std::string(t.substr(0, static_cast<std::size_t>(w - 2))) + "..");
    return;
  }
  if (cut != 'd') return vx::interr(errmes, "E-Unexpected CUT", name);
  const std::size_t dot = t.find('.');
  if (dot == std::string_view::npos) return;
  const std::string_view tail = t.substr(dot);
  const int32_t tl = static_cast<int32_t>(tail.size());
  // Too short a part after the ".", or one that leaves no room for "..":
  // the field keeps what it had.
  if (tl < 4 || tl + 2 > w) return;
  // For "abcdefgh.xyz" in a field of 10, the part from the "." has 4 characters, so 10 - 4 - 2 = 4
  // are kept in front: "abcd...xyz".
  field.set(std::string(t.substr(0, static_cast<std::size_t>(w - tl - 2))) + ".." + std::string(tail));
}

void vxptcs(char posch, std::string_view text, vx::fstr field, vx::fstr errmes) {
  vxptcs2(posch, text, field, 'r', errmes);
  vx::passup(errmes, "VXPTCS");
}
