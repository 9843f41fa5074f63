// Layout of a manual reference in one or two lines, and the date text of a
// manual table.
#include <algorithm>
#include <string>

#include "manual_refs/vxmanref.h"
#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

namespace vxmanref {

namespace {

// Builds the bracketed text that cites a manual section, and turns an eight-digit date into words.
// vxfmtmrtts checks its arguments, makes a head up to the opening quote and an optional tag, then
// picks the first layout that fits the width. What does not fit on one line is divided at a blank,
// cut at the width, or shortened, and the tag is dropped when it has no room. vxmrcdps works on
// its own. Both report failure through errmes, so a caller must look at it before using the
// results.
constexpr std::string_view fmt_name = "VXFMTMRTTS";
constexpr std::string_view date_name = "VXMRCDPS";
// Its three characters are the 3 in the width sums of vxfmtmrtts.
constexpr std::string_view closing = "\".]";
// "[TopicID:" takes 9 columns and "]" one, so an id of 20 characters just fits.
constexpr std::size_t tag_field = 30;
constexpr int32_t max_indent = 21;

// Characters first..last (1-based) of the title; positions past its end
// read as blanks.
std::string part(std::string_view title, int32_t first, int32_t last) {
  std::string s;
  for (int32_t i = first; i <= last; ++i)
    s += (i >= 1 && static_cast<std::size_t>(i) <= title.size()) ? vx::at1(title, i) : ' ';
  return s;
}

std::string blanks(int32_t n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

// Line 2 cut to the width: three full stops, the closing quote and ".]"
// end it at column w - 1.
void shorten(std::string& line, int32_t w) {
  const auto col = [&](int32_t c) -> char& { return vx::at1(line, c); };
  // Makes sure that the columns written below exist. Both callers pass a line longer than w, which
  // the last resize then cuts.
  if (line.size() < static_cast<std::size_t>(w)) line.resize(static_cast<std::size_t>(w), ' ');
  // For w = 67 the stops fall in columns 61 to 63, the quote in 64 and ".]" in 65 and 66.
  col(w - 6) = col(w - 5) = col(w - 4) = '.';
  col(w - 3) = '"';
  col(w - 2) = '.';
  col(w - 1) = ']';
  line.resize(static_cast<std::size_t>(w - 1));
}

}  // namespace

// Refusals of the width or an indent come before any output but errmes is written. From then on
// the lines, lengths and twolines are reset, so a later error does not leave values of an earlier
// call.
void vxfmtmrtts(std::string_view topicid, std::string_view sectionno, std::string_view title, int32_t tagswitch,
                int32_t reqmaxll, int32_t indent1, vx::fstr manrefmess1, int32_t& lenmanrefmess1, int32_t indent2,
                vx::fstr manrefmess2, int32_t& lenmanrefmess2, int32_t& twolines, vx::fstr errmes) {
  // 1. The width.
  int32_t w = 0;
  if (reqmaxll == 0) {
    w = 79;
  } else if (reqmaxll >= 48 && reqmaxll <= 79) {
    w = reqmaxll;
  } else {
    vxto1("VXFMTMRTTS: ReqMaxLL=%i", " ", reqmaxll, errmes);
    if (vx::passup(errmes, fmt_name)) return;
    vx::interr(errmes, "E-ReqMaxLL out of allowed range", fmt_name);
    return;
  }
  if (indent1 < 0 || indent1 > max_indent || indent2 < 0 || indent2 > max_indent) {
    vx::interr(errmes, "E-Indent out of allowed range", fmt_name);
    return;
  }
  // 2.-3. Blank lines, then the buffers must hold the width.
  twolines = 0;
  manrefmess1.fill();
  manrefmess2.fill();
  lenmanrefmess1 = 0;
  lenmanrefmess2 = 0;
  if (manrefmess1.len() < w || manrefmess2.len() < w) {
    vx::interr(errmes, "E-length of ManRefMess1/2 too small", fmt_name);
    return;
  }

  // 4. The head, up to the double quote that opens the title.
  const std::string_view sec = sectionno.substr(0, static_cast<std::size_t>(zpsll(sectionno)));
  const int32_t t = zpsll(title);
  const std::string_view ttl = title.substr(0, static_cast<std::size_t>(t));
  const bool section = sec.find('.') != std::string_view::npos;
  // The caller's buffer serves as work space here, and step 8 overwrites it. Its length was
  // checked against w, not against the head.
  manrefmess1.set(blanks(indent1) + "[See " + (section ? "Section" : "Chapter") + " " + std::string(sec) +
                  " of the VORANEX Manual, \"");
  const int32_t h = zpsll(manrefmess1);
  const std::string head(manrefmess1.view().substr(0, static_cast<std::size_t>(h)));

  // 5. The topic-id tag.
  std::string tag;
  if (tagswitch != 0) {
    tag = "[TopicID:" + std::string(topicid.substr(0, static_cast<std::size_t>(zpsll(topicid)))) + "]";
    if (tag.size() > tag_field) tag.resize(tag_field);
    // A cut may leave blanks at the end, which would count as tag width below.
    tag.resize(static_cast<std::size_t>(zpsll(tag)));
  }
  const int32_t g = static_cast<int32_t>(tag.size());

  // 6. The layout.
  std::string line1, line2;
  // With h = 44, t = 14 and g = 18 the sum is 44 + 14 + 3 + 18 = 79, so width 79 takes one line
  // and 78 does not.
  if (w >= h + t + 3 + g) {
    line1 = head + std::string(ttl) + std::string(closing) + tag;
  } else if (w >= h + t + 3) {
    line1 = head + std::string(ttl) + std::string(closing);
    // The tag stands under the head, at indent1 and not indent2. This branch needs a tag: with g =
    // 0 the test before it is the same.
    line2 = blanks(indent1) + tag;
    twolines = 1;
  } else {
    twolines = 1;
    const int32_t p = std::max(0, std::min(t, w - h));
    int32_t k = 0;
    for (int32_t i = p; i >= 1; --i)
      if (vx::at1(ttl, i) == ' ') {
        k = i;
        break;
      }
    if (k > 0) {
      const int32_t s = indent2 + (t - k) + 3;
      const std::string rest = blanks(indent2) + part(ttl, k + 1, t) + std::string(closing);
      if (w >= s + g) {
        line1 = head + part(ttl, 1, k - 1);
        line2 = rest + tag;
      } else if (2 * w >= h + t + 3 + indent2 + g) {
        // Title, closing and tag fit only when the title is cut at the width.
        line1 = head + part(ttl, 1, w - h);
        line2 = blanks(indent2) + part(ttl, w - h + 1, t) + std::string(closing) + tag;
      } else {
        line1 = head + part(ttl, 1, k - 1);
        line2 = rest;
        if (w < s) shorten(line2, w);
      }
    } else {
      // No blank to divide at: the opening quote moves to line 2.
      line1 = head;
      vx::at1(line1, h) = ' ';
      // The moved quote adds one column to the closing's three, hence the 4 in the tests below.
      // Between the two limits the line stays whole and merely loses the tag.
      line2 = blanks(indent2) + "\"" + std::string(ttl) + std::string(closing);
      if (w >= indent2 + t + 4 + g)
        line2 += tag;
      else if (w < indent2 + t + 4)
        shorten(line2, w);
    }
  }

  // 8. Both lines must fit the width.
  manrefmess1.set(line1);
  manrefmess2.set(line2);
  lenmanrefmess1 = zpsll(manrefmess1);
  lenmanrefmess2 = zpsll(manrefmess2);
  // A head wider than w gets here, since the branch without a blank writes it without a width
  // check. The lines and lengths stay set beside the error.
  if (lenmanrefmess1 > w || lenmanrefmess2 > w) {
    vxto1("lenManRefMess1=%i\\nManRefMess1=%t", manrefmess1, lenmanrefmess1, errmes);
    if (vx::passup(errmes, fmt_name)) return;
    vxto1("lenManRefMess2=%i\\nManRefMess2=%t", manrefmess2, lenmanrefmess2, errmes);
    if (vx::passup(errmes, fmt_name)) return;
    vx::interr(errmes, "E-lenManReffMess1/2 too big, something went wrong", fmt_name);
  }
}

void vxmrcdps(int32_t dateint, vx::fstr pstring, int32_t& lenpstring, vx::fstr errmes) {
  static constexpr std::string_view months[12] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
  // Blanked before the checks, so an error leaves no old date; lenpstring is written only on
  // success.
  pstring.fill();
  if (pstring.size() < mmlenpstring) {
    vxto("  Date string not long enough", errmes);
    if (vx::passup(errmes, date_name)) return;
    vx::interr(errmes, "E-Length PString must be at least MMLenPString", date_name);
    return;
  }
  vx::ftext digits(10);
  int32_t count = 0;
  // A negative date is refused in this call and passed up.
  vxpitc(dateint, digits, count, errmes);
  if (vx::passup(errmes, date_name)) return;
  // Counted again from the text itself, so the test for eight digits does not depend on what the
  // call returned.
  count = zpsll(digits);
  if (count != 8) {
    vx::interr(errmes, "E-DateInt must be exactly 8 digits", date_name);
    return;
  }
  const std::string_view d = digits.view();
  // For 20130602 these are '0' and '6', giving 6. Eight digits are certain by now, so the indexes
  // are in range.
  const int32_t month = (d[4] - '0') * 10 + (d[5] - '0');
  if (month < 1 || month > 12) {
    vx::interr(errmes, "E-Month identifier must be one of 01,...,12", date_name);
    return;
  }
  // The day is copied as it stands: 20130600 gives "00 June 2013".
  pstring.set(std::string(d.substr(6, 2)) + " " + std::string(months[month - 1]) + " " + std::string(d.substr(0, 4)));
  lenpstring = zpsll(pstring);
}

}  // namespace vxmanref
