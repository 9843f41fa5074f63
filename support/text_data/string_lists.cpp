/*
 * Writes string lists and set mappings as text that starts with a line telling how much data
 * follows. Both writers check their arguments before the first write, then send one line at a time
 * to the unit and return at the first error found in errmes. For a mapping, each map value becomes
 * a lead (number or name) and a comment, which are placed in a fixed-column buffer and then broken
 * to the unit's width. The break keeps the lead on the first line and starts each further line
 * with "! ", so the values stay readable as data.
 */
#include "text_data/string_lists.h"

#include <algorithm>
#include <string>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

void txwcar(int32_t unit, const vx::TextArr& carray, int32_t dim, int32_t first, int32_t num, int32_t l, int32_t hdr,
            std::string_view header, std::string_view longname, vx::fstr errmes) {
  constexpr std::string_view name = "TXWCAR";
  // Each test asks that its first argument not exceed its second. The isE guards stop the chain at
  // the first failure, so errmes keeps the location code of the earliest broken rule.
  tstlei(1, l, "E 1 110", errmes);
  if (!vx::isE(errmes)) tstlei(l, static_cast<int32_t>(carray.elem_len()), "E 1 120", errmes);
  if (!vx::isE(errmes)) tstlei(l, 2048, "E 1 130", errmes);
  if (!vx::isE(errmes)) tstlei(1, first, "E 1 140", errmes);
  if (!vx::isE(errmes)) tstlei(0, num, "E 1 150", errmes);
  // The last index must lie within both the declared and the real size: FIRST 5 with NUM 2 gives
  // 6, which is refused for 5 strings. NUM 0 with FIRST 1 gives 0 and passes, so just the
  // how-much-data line is written.
  if (!vx::isE(errmes))
    tstlei(first + num - 1, std::min<int32_t>(dim, static_cast<int32_t>(carray.size())), "E 1 160", errmes);
  if (vx::isE(errmes)) return peretm(name, errmes);

  if (hdr == 0)
    vxtog("u", unit, " %i strings length %i ;", "\\x", "\\x", " ", " ", " ", num, l, 0.0f, 0.0f, errmes);
  else
    vxtog("u", unit, " %i strings length %i header \"%s\"  longname", "\\n  \"%t\" ;", "\\x", header, longname, " ",
          num, l, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, name)) return;
  for (int32_t k = first; k < first + num; ++k) {
    vxtog("u", unit, "%s", "\\x", "\\x", carray(k).substr(0, static_cast<std::size_t>(l)), " ", " ", 0, 0, 0.0f, 0.0f,
          errmes);
    if (vx::passup(errmes, name)) return;
  }
}

namespace {

// The name of element J of set S (12 characters), checked against the set's
// size and the element table; an inconsistent call is an internal error.
std::string_view string_list_element(int32_t s, int32_t j, const vx::Arr1<int32_t>& ssz, const vx::Arr1<int32_t>& elad,
                                     const vx::TextArr& stel, vx::fstr errmes) {
  // ELAD holds the 1-based place of the set's first name in STEL: with ELAD 4, element 2 is
  // STEL(5). The sum is made in 64 bits so that it cannot overflow before it is compared with the
  // table size.
  const int64_t e = int64_t{elad(s)} + j - 1;
  if (j < 1 || j > ssz(s) || elad(s) < 1 || e > stel.size()) {
    vx::interr(errmes, "E-Element position out of range", "WRMPTX");
    return {};
  }
  // The result is a view into STEL, not a copy, so it must not outlive the table.
  return stel(e).substr(0, 12);
}

// The digits of a non-negative number (vxpitc).
std::string digits(int32_t v, vx::fstr errmes) {
  vx::ftext t(12);
  int32_t n = 0;
  vxpitc(v, t, n, errmes);
  return std::string(t.view().substr(0, static_cast<std::size_t>(std::max(n, 0))));
}

// The physical lines of an element line LINE whose comment begins at
// column AT + 1: the line itself when it fits in WIDTH characters, else its
// comment is broken at blanks and goes on on lines of their own, each
// beginning "! ", so that every line is read as the value and its comment.
// A word too long for a line is cut at the width.
std::vector<std::string> element_lines(const std::string& line, std::size_t at, int32_t width) {
  // The floor of 20 exceeds the longest unsplittable part (15 + 2 columns), so a cut at w always
  // leaves the lead whole.
  const std::size_t w = static_cast<std::size_t>(std::max(width, 20));
  std::vector<std::string> out;
  std::string rest(vx::rtrim(line));
  std::size_t keep = at + 2;  // the part that a break never splits: the lead and "! "
  while (rest.size() > w) {
    // The search includes index w itself, since a blank there is dropped and leaves a piece of
    // exactly w characters. A blank before keep is no break point: on a continuation line, cutting
    // at the blank of "! " would put the same text back into rest and the loop would not end.
    std::size_t cut = rest.rfind(' ', w);
    if (cut == std::string::npos || cut < keep) cut = w;
    out.emplace_back(vx::rtrim(std::string_view(rest).substr(0, cut)));
    rest = "! " + std::string(vx::ltrim(std::string_view(rest).substr(cut)));
    keep = 2;
  }
  out.push_back(rest);
  return out;
}

}  // namespace

void wrmptx(char wrtp, int32_t unit, std::string_view mapname, std::span<const int32_t> map, int32_t offset, int32_t s1,
            int32_t s2, const vx::Arr1<int32_t>& ssz, const vx::TextArr& stnm, const vx::Arr1<int32_t>& elad,
            const vx::TextArr& stel, vx::fstr errmes) {
  constexpr std::string_view name = "WRMPTX";
  // The set numbers are tested before ssz(s1) is read, so the order of these conditions matters.
  // The last one needs a map entry for each element of S1.
  if (s1 < 1 || s2 < 1 || s1 > ssz.size() || s2 > ssz.size() || s1 > stnm.size() || s2 > stnm.size() ||
      s1 > elad.size() || s2 > elad.size() || offset < 0 ||
      int64_t{offset} + ssz(s1) > static_cast<int64_t>(map.size())) {
    return vx::interr(errmes, "E-Set number out of range", name);
  }
  if (wrtp != 'i' && wrtp != 'c') return vx::interr(errmes, "E-Unexpected WRTP", name);
  const bool names1 = elad(s1) >= 1, names2 = elad(s2) >= 1;
  if (wrtp == 'c' && !names2) return vx::interr(errmes, "E-Unexpected CODESK for WRTP c", name);
  const int32_t n1 = ssz(s1), n2 = ssz(s2);
  const std::string set1(vx::rtrim(stnm(s1))), set2(vx::rtrim(stnm(s2)));
  // The names are trimmed first, which gives for example "Mapping M from REG(3) to AGG(2)"; what
  // goes beyond 70 characters is cut.
  std::string longname = "Mapping " + std::string(vx::rtrim(mapname)) + " from " + set1 + "(" + vx::itoa(n1) + ") to " +
                         set2 + "(" + vx::itoa(n2) + ")";
  if (longname.size() > 70) longname.resize(70);

  int32_t width = 0;
  vxwide(unit, width, errmes);
  if (vx::passup(errmes, name)) return;
  const std::string line1 =
      " " + digits(n1, errmes) + (wrtp == 'i' ? " integer longname" : " strings length 12 longname");
  if (vx::passup(errmes, name)) return;
  vxtog("f", unit, "%t", "\\x", "\\x", line1, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, name)) return;
  vxtog("f", unit, " \"%t\" ;", "\\x", "\\x", longname, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, name)) return;

  for (int32_t i = 1; i <= n1; ++i) {
    const int32_t v = vx::at1(map, offset + i);
    const bool in_range = v >= 1 && v <= n2;
    std::string to;  // the S2 element, 12 characters, when it has names and v is in range
    if (names2 && in_range) {
      to = string_list_element(s2, v, ssz, elad, stel, errmes);
      if (vx::passup(errmes, name)) return;
    }
    std::string from, from12;
    if (names1) {
      const std::string_view e = string_list_element(s1, i, ssz, elad, stel, errmes);
      if (vx::passup(errmes, name)) return;
      // Two forms are kept: the trimmed name for "a maps to y", and the blank-padded one that
      // lines up the text before "maps to element number".
      from = vx::rtrim(e);
      from12 = e;
    }
    std::string comment;
    if (!in_range) {
      comment = "! %% Value not in the required range 1 to " + vx::itoa(n2);
    } else if (wrtp == 'c' || names2) {
      comment = names1 ? "! " + from + " maps to " + to
                       : "! Element number " + vx::itoa(i) + " of set " + set1 + " maps to " + to;
    } else {
      const std::string num = digits(v, errmes);
      if (vx::passup(errmes, name)) return;
      comment = names1 ? "! " + from12 + " maps to element number " + num + " of set " + set2
                       : "! Element number " + vx::itoa(i) + " of set " + set1 + " maps to element number " + num +
                             " of set " + set2;
    }
    std::string buf(128, ' ');
    std::string lead;
    if (wrtp == 'i') {
      lead = digits(v, errmes);
      if (vx::passup(errmes, name)) return;
    } else {
      lead = in_range ? to : std::string(12, ' ');
    }
    buf.replace(0, lead.size(), lead);
    // Zero-based starts of the comment, columns 11 and 16. Ten columns hold the digits of any
    // non-negative int32_t; a name takes 12 and leaves three blanks.
    const std::size_t at = wrtp == 'i' ? 10 : 15;
    buf.replace(at, std::min(comment.size(), buf.size() - at), comment.substr(0, buf.size() - at));
    for (const std::string& line : element_lines(buf, at, width)) {
      vxtog("f", unit, "%t", "\\x", "\\x", line, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
      if (vx::passup(errmes, name)) return;
    }
  }
}
