/*
 * Provides routines for blank-padded text and small lists: comparing without regard to case,
 * searching, cutting lines into words, checking names, building and cleaning texts, and sorting
 * numbers along with their original positions. Positions handed to and from callers count from 1,
 * and most lengths come from zpsll, which ignores trailing blanks. Results go into arguments owned
 * by the caller, often as a found flag of 1 or 0 plus a position. Errors are reported through
 * errmes, and a routine that calls another which may fail uses passup to test for an error and
 * hand it on.
 */
#include "run_frame/strings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "run_frame/arrays.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"

// Returns the length without trailing blanks, but 1 for a text that is all blanks and 0 for an
// empty one. Callers therefore can't tell a blank text from a single character by the length
// alone. For "abc" followed by 17 blanks the block loop takes end from 20 to 12 to 4, and the
// single steps finish at 3.
int32_t zpsll(std::string_view text) {
  // The last character that is not a blank, found from the end: eight
  // characters at a time, then one at a time.
  std::size_t end = text.size();
  if (end == 0) return 0;
  const char* p = text.data();
  // All eight bytes are equal, so the comparison works for either byte order.
  constexpr uint64_t eight_blanks = 0x2020202020202020u;
  while (end >= 8) {
    uint64_t w = 0;
    // memcpy reads the eight characters at any alignment; the loop condition keeps the read inside
    // the text.
    std::memcpy(&w, p + end - 8, 8);
    if (w != eight_blanks) break;
    end -= 8;
  }
  while (end > 0 && p[end - 1] == ' ') --end;
  return static_cast<int32_t>(end > 0 ? end : 1);
}

void zptrcs(vx::fstr text, std::string_view type, vx::fstr errmes) {
  // An empty text returns before the type is looked at, so a wrong type goes unreported in that
  // case.
  if (text.size() == 0) return;
  if (type.empty()) {
    vx::fail(errmes, "E - Empty TYPE", "ZPTRCS");
    return;
  }
  bool up;
  if (vx::same(type, "UPPER") || vx::same(type, "upper"))
    up = true;
  else if (vx::same(type, "LOWER") || vx::same(type, "lower"))
    up = false;
  else {
    vx::fail(errmes, "E - Invalid TYPE of case translation", "ZPTRCS");
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = up ? vx::to_upper(text[i]) : vx::to_lower(text[i]);
}

char chcs1(char c) { return vx::swap_case(c); }

// Copies as many characters as both texts hold. If the result is longer, its remaining characters
// keep their old contents.
void chcs(std::string_view text, vx::fstr result, vx::fstr /*errmes*/) {
  for (std::size_t i = 0; i < text.size() && i < result.size(); ++i) result[i] = vx::swap_case(text[i]);
}

// Equal lengths are required and trailing blanks count, so callers that want to ignore padding
// trim both sides first, as icceq2 does.
bool iccheq(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && vx::swap_case(a[i]) != b[i]) return false;
  return true;
}

// Compares without regard to case or trailing blanks: "AB  " equals "ab". A blank text and an
// empty one differ, since their lengths from zpsll are 1 and 0.
void icceq2(std::string_view a, std::string_view b, int32_t& equal, vx::fstr) {
  const int32_t la = zpsll(a);
  const int32_t lb = zpsll(b);
  equal =
      la == lb && iccheq(a.substr(0, static_cast<std::size_t>(la)), b.substr(0, static_cast<std::size_t>(lb))) ? 1 : 0;
}

int32_t vxisdg(char c) { return vx::is_digit(c) ? 1 : 0; }
int32_t vxislt(char c) { return vx::is_letter(c) ? 1 : 0; }

// ---------------------------------------------------------------------------
// Searches.

void gicfd(std::string_view name, int32_t listsize, const vx::TextArr& list, int32_t first, int32_t number,
           int32_t& found, int32_t& position, vx::fstr errmes) {
  // Looks for the name among the entries first to first + number - 1, ignoring case and trailing
  // blanks. The lowest matching position wins when there are duplicates.
  found = 0;
  position = 0;
  if (first < 1) {
    tstlei(1, first, "E 1 110", errmes);
    peretm("GICFD ", errmes);
    return;
  }
  // Worked out in 64 bits, so that large arguments cannot overflow before they are checked.
  const int64_t last = static_cast<int64_t>(first) + number - 1;
  // The declared size and the real size may differ; the smaller one is the limit.
  const int64_t cap = std::min<int64_t>(listsize, list.size());
  // This comes before the test for an empty range, so a range of no entries can still be an error:
  // first 5 and number 0 give last 4, which is too large for a list of 3.
  if (last > cap) {
    tstlei(static_cast<int32_t>(std::min<int64_t>(last, INT32_MAX)), static_cast<int32_t>(cap), "E 1 120", errmes);
    peretm("GICFD ", errmes);
    return;
  }
  if (number <= 0) return;
  const int32_t l = zpsll(name);
  // Entries shorter than the trimmed name cannot match, so the whole search is skipped.
  if (static_cast<int64_t>(list.elem_len()) < l) return;
  // Just an empty name gets here. A name made of blanks has length 1 and goes through the ordinary
  // comparison, where a blank entry also has length 1.
  if (l == 0) {
    for (int64_t k = first; k <= last; ++k)
      if (vx::rtrim(list(k)).empty()) {
        found = 1;
        position = static_cast<int32_t>(k);
        return;
      }
    return;
  }
  // Names longer than 200 characters are reported as a limit to be raised and are not searched
  // for.
  if (l > 200) {
    vxto2("\\n Must increase parameter MMLEN ", "declared locally in subroutine '%t'.", "GICFD ", " ", 0, 0, errmes);
    if (vx::passup(errmes, "GICFD ")) return;
    incpar(l, 200, "MMLEN", errmes);
    vx::passup(errmes, "GICFD ");
    return;
  }
  const std::string_view key = name.substr(0, static_cast<std::size_t>(l));
  for (int64_t k = first; k <= last; ++k) {
    const std::string_view e = list(k);
    // The lengths are compared first, which stops a name from matching the beginning of a longer
    // entry.
    if (zpsll(e) == l && iccheq(key, e.substr(0, static_cast<std::size_t>(l)))) {
      found = 1;
      position = static_cast<int32_t>(k);
      return;
    }
  }
}

void iarfd(int32_t value, int32_t arraysize, const vx::Arr1<int32_t>& array, int32_t first, int32_t number,
           int32_t& found, int32_t& position, vx::fstr errmes) {
  // Finds the lowest position of the value in the given range. Unlike gicfd, it raises a start
  // below 1 to 1 without an error: first -2 and number 5 give last 2, and entries 1 and 2 are
  // searched.
  found = 0;
  position = 0;
  const int64_t last = static_cast<int64_t>(first) + number - 1;
  if (last > arraysize || last > array.size()) {
    vx::interr(errmes, "E-END too large", "IARFD ");
    return;
  }
  for (int64_t k = std::max<int64_t>(first, 1); k <= last; ++k)
    if (array(k) == value) {
      found = 1;
      position = static_cast<int32_t>(k);
      return;
    }
}

// Finds the last occurrence by trying start positions from the right. Case and trailing blanks
// count: "bc" in "abcabc" gives position 5.
void vxfplc(std::string_view text, std::string_view pattern, int32_t& found, int32_t& position, vx::fstr) {
  found = 0;
  position = 0;
  // Keeps the unsigned subtraction below from wrapping when the pattern is longer than the text.
  if (text.empty() || pattern.empty() || pattern.size() > text.size()) return;
  for (std::size_t k = text.size() - pattern.size() + 1; k > 0; --k)
    if (text.substr(k - 1, pattern.size()) == pattern) {
      found = 1;
      position = static_cast<int32_t>(k);
      return;
    }
}

// ---------------------------------------------------------------------------
// Words of a line.

void vxgnw3(std::string_view line, int32_t start, int32_t sepflag, std::string_view separators, int32_t quoteflag,
            int32_t& found, int32_t& wordstart, int32_t& wordend, vx::fstr errmes) {
  // Finds the next word at or after start and returns its first and last positions, which are left
  // unchanged when nothing is found. Blanks and tabs are skipped first; then a separator, a quoted
  // text and an ordinary word are tried in that order.
  found = 0;
  int32_t tabcode = 0;
  vxbnf1("tab", tabcode, errmes);
  if (vx::passup(errmes, "VXGNW3")) return;
  const char tab = static_cast<char>(tabcode);
  const int64_t n = static_cast<int64_t>(line.size());
  auto at = [&](int64_t i) { return vx::at1(line, i); };
  auto is_sep = [&](char c) { return sepflag != 0 && separators.find(c) != std::string_view::npos; };
  int64_t i = std::max<int64_t>(start, 1);
  while (i <= n && (at(i) == ' ' || at(i) == tab)) ++i;
  if (i > n) return;
  const char c = at(i);
  // A separator is a word of its own, one character long. With a comma as separator, "a,b" yields
  // 1..1, then 2..2, then 3..3 as the caller moves start past each word. Because this test comes
  // first, a quote listed among the separators never opens a quoted text.
  if (is_sep(c)) {
    found = 1;
    wordstart = wordend = static_cast<int32_t>(i);
    return;
  }
  // The quoted word includes both quotes, and blanks or separators between them do not end it: for
  // "a b" in quotes at the start of the line the word is 1..5.
  if (quoteflag != 0 && c == '"') {
    int64_t j = i + 1;
    while (j <= n && at(j) != '"') ++j;
    // With no closing quote the line and a marker are put out and found stays 0, so the rest of
    // the line is not taken as a word.
    if (j > n) {
      const std::string marker = std::string(static_cast<std::size_t>(i), ' ') + "?";
      vxto2("\\n%t", "\\n%t", line, marker, 0, 0, errmes);
      if (vx::passup(errmes, "VXGNW3")) return;
      vxto1("\\n \\%\\% No matching quote for quote in position %i.", " ", static_cast<int32_t>(i), errmes);
      vx::passup(errmes, "VXGNW3");
      return;
    }
    found = 1;
    wordstart = static_cast<int32_t>(i);
    wordend = static_cast<int32_t>(j);
    return;
  }
  // The scan looks one character ahead and stops before a blank, a tab or a separator. A quote
  // inside the word has no special meaning here.
  int64_t j = i;
  while (j < n && at(j + 1) != ' ' && at(j + 1) != tab && !is_sep(at(j + 1))) ++j;
  found = 1;
  wordstart = static_cast<int32_t>(i);
  wordend = static_cast<int32_t>(j);
}

// Splits at blanks and tabs alone. Quotes are switched off too, so a quoted text with a blank in
// it comes back as two words.
void vxgnwl(std::string_view line, int32_t start, int32_t& found, int32_t& wordstart, int32_t& wordend,
            vx::fstr errmes) {
  vxgnw3(line, start, 0, " ", 0, found, wordstart, wordend, errmes);
  vx::passup(errmes, "VXGNWL");
}

// Adds separators to the plain form but leaves quotes off.
void vxgnw2(std::string_view line, int32_t start, int32_t sepflag, std::string_view separators, int32_t& found,
            int32_t& wordstart, int32_t& wordend, vx::fstr errmes) {
  vxgnw3(line, start, sepflag, separators, 0, found, wordstart, wordend, errmes);
  vx::passup(errmes, "VXGNW2");
}

// Finds the n-th word, counting from 1, with the blank as the one delimiter: a tab belongs to a
// word here, unlike in vxgnw3. For "aa bb" and n = 2 the result is 4..5. With fewer than n words
// found stays 0 and no error is raised.
void cmsubw(std::string_view text, int32_t n, int32_t& found, int32_t& wordstart, int32_t& wordend, vx::fstr errmes) {
  found = 0;
  if (n < 1) {
    tstlei(1, n, "E 1 110", errmes);
    peretm("CMSUBW", errmes);
    return;
  }
  int32_t k = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return;
    std::size_t j = i;
    while (j + 1 < text.size() && text[j + 1] != ' ') ++j;
    if (++k == n) {
      found = 1;
      wordstart = static_cast<int32_t>(i + 1);
      wordend = static_cast<int32_t>(j + 1);
      return;
    }
    i = j + 1;
  }
}

// Cuts the line at the first single "!" and turns each "!!" into a literal "!". So "a!!b!c"
// becomes "a!b" with length 3, and a line that begins with a comment gets length 0. Blanks before
// the comment are counted in the length.
void vxisex(vx::fstr line, int32_t& length, vx::fstr) {
  // One pass (a line of a data file may be long): the characters move left
  // by one for each "!!" taken as "!".
  const std::size_t n = line.size();
  std::size_t w = 0, r = 0;
  while (r < n) {
    if (line[r] == '!') {
      // The pair has to be tested before the comment. Taking both characters at once means that
      // "!!!x" gives one "!" and then a comment.
      if (r + 1 < n && line[r + 1] == '!') {
        line[w++] = '!';
        r += 2;
        continue;
      }
      break;  // the comment
    }
    line[w++] = line[r++];
  }
  length = static_cast<int32_t>(w);
  // Clears what the shift to the left and the dropped comment leave behind.
  for (std::size_t k = w; k < n; ++k) line[k] = ' ';
}

// ---------------------------------------------------------------------------
// The Command-file store and prototype words.

void cmrfpc(int32_t s, int32_t p, vx::fstr result, int32_t /*mmcmch*/, const vx::Arr1<char>& cmch, int32_t /*mmcm*/,
            const vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, vx::fstr) {
  // Copies the text of entry s from its p-th character on. An entry out of range gives a blank
  // result and no error, and a text longer than the result is cut.
  result.fill();
  if (s < 1 || s > cmst.size() || s > cmen.size()) return;
  // The sign of the stored start is ignored: a start of -10 with p = 3 begins the copy at 12.
  const int64_t from = std::abs(static_cast<int64_t>(cmst(s))) + p - 1;
  const int64_t to = std::min<int64_t>(cmen(s), cmch.size());
  std::size_t j = 0;
  for (int64_t k = std::max<int64_t>(from, 1); k <= to && j < result.size(); ++k) result[j++] = cmch(k);
}

// Tests a word against prototype alternatives separated by "|", where the word may be a shortened
// form. "re" against "read|write" matches and returns "read" with length 4. The word is not
// trimmed here, so trailing blanks in it take part in the comparison.
void cmmat(std::string_view word, std::string_view proto, int32_t& matched, vx::fstr match, int32_t& matchlen,
           vx::fstr errmes) {
  matched = 0;
  match.fill();
  matchlen = 1;
  std::string_view hit;
  // A wildcard accepts any word and hands back the word itself, since there is no fuller form to
  // return.
  if (vx::same(proto, "*") || vx::same(proto, "...")) {
    matched = 1;
    hit = word;
  } else {
    const std::string_view alts = vx::rtrim(proto);
    int32_t nmatch = 0;
    std::size_t b = 0;
    for (;;) {
      const std::size_t bar = alts.find('|', b);
      const std::string_view alt = alts.substr(b, bar == std::string_view::npos ? std::string_view::npos : bar - b);
      if (alt.size() >= word.size() && iccheq(word, alt.substr(0, word.size()))) {
        // Two alternatives fit, as with "r" against "read|run". Nothing has been stored yet, so
        // the caller sees no match, a blank text and length 1. A complete word gets no preference:
        // "read" against "read|reads" also ends here.
        if (++nmatch > 1) return;  // ambiguous
        hit = alt;
      }
      if (bar == std::string_view::npos) break;
      b = bar + 1;
    }
    if (nmatch != 1) return;
    matched = 1;
  }
  matchlen = static_cast<int32_t>(hit.size());
  match.set(hit);
  // The caller still gets matched = 1 and the full length along with this error.
  if (match.size() < hit.size()) vx::interr(errmes, "E-MATCH too short", "CMMAT ");
}

// ---------------------------------------------------------------------------
// Names and argument texts.

namespace {
struct name_kind {
  const char* word;
  int32_t longest;
};
// Each kind has its greatest name length. The words are in lower case to agree with the lowered
// kind in vxchname, which refuses kinds longer than 20 characters; a longer entry would never be
// reached.
constexpr name_kind name_kinds[] = {
    {"coefficient", 12},     {"variable", 15}, {"linear variable", 15}, {"levels variable", 12}, {"equation", 20},
    {"complementarity", 10}, {"set", 12},      {"set element", 12},     {"logical file", 20},
};
}  // namespace

// Keeps two sorts of failure apart. An unknown kind is a mistake of the caller and goes to errmes;
// a bad name is an ordinary answer, with valid left at 0 and an explanation in reason.
void vxchname(std::string_view kind, std::string_view name, int32_t checkchars, int32_t& valid, vx::fstr reason,
              vx::fstr errmes) {
  valid = 0;
  const int32_t lk = zpsll(kind);
  if (lk > 20) {
    vx::interr(errmes, "E-MaxLenTypeString is too small", "VXCHNAME");
    return;
  }
  std::string k(kind.substr(0, static_cast<std::size_t>(lk)));
  for (char& c : k) c = vx::to_lower(c);
  int32_t longest = -1;
  for (const auto& nk : name_kinds)
    if (vx::same(k, nk.word)) longest = nk.longest;
  if (longest < 0) {
    vx::interr(errmes, "E-Unexpected TypeString: " + std::string(kind.substr(0, static_cast<std::size_t>(lk))),
               "VXCHNAME");
    return;
  }
  std::string shown(kind.substr(0, static_cast<std::size_t>(lk)));
  // The kind opens the sentences put in reason, hence the capital.
  if (!shown.empty()) shown[0] = vx::to_upper(shown[0]);
  if (name.empty() || !vx::is_letter(name[0])) {
    reason.set(shown + " names must begin with a letter.");
    return;
  }
  const int32_t ln = zpsll(name);
  if (ln > longest) {
    reason.set(shown + " names are restricted to " + vx::itoa(longest) + " characters.");
    return;
  }
  // Starts at 2 because the first character has already been checked as a letter. When checkchars
  // is 0 the other characters are not looked at, and even a blank inside the name passes.
  if (checkchars != 0)
    for (int32_t i = 2; i <= ln; ++i) {
      const char c = vx::at1(name, i);
      if (!vx::is_letter(c) && !vx::is_digit(c) && c != '_' && c != '@') {
        reason.set(shown + " names can contain only " + "letters, digits, " + "\"_\"" + " or " + "\"@\"" + ".");
        return;
      }
    }
  valid = 1;
}

// Builds a bracketed list with one entry per dimension. A negative code gives a placeholder, 0 the
// name of the set, and a positive code an element, by name or by number. Codes -1 and 5 with a
// comma, for a set whose status does not begin with "k", give "(%1,5)", and pos ends at 6, on the
// closing bracket.
void vxses2(int32_t ndim, std::string_view sep, const vx::FixArr1<int32_t, 7>& sets,
            const vx::FixArr1<int32_t, 7>& elements, int32_t /*nsets*/, const vx::TextArr& setnames,
            const vx::TextArr& setstatus, const vx::Arr1<int32_t>& elad, int32_t /*nelements*/,
            const vx::TextArr& elnames, vx::fstr sech, int32_t& pos, vx::fstr errmes) {
  sech.set("(");
  pos = 1;
  if (ndim < 1) return;
  if (ndim > 7) {
    tstlei(ndim, 7, "E 1 110", errmes);
    peretm("VXSES2", errmes);
    return;
  }
  const char sepc = sep.empty() ? ' ' : sep[0];
  const int64_t len = static_cast<int64_t>(sech.size());
  int32_t placeholders = 0;
  for (int32_t i = 1; i <= ndim; ++i) {
    const int32_t code = elements(i);
    const int32_t set = sets(i);
    std::string entry;
    int64_t counted = 0;  // the length that advances the position
    if (code < 0) {
      // Placeholders are numbered among themselves, not by dimension: if the first and third codes
      // are negative they become %1 and %2.
      entry = "%" + vx::itoa(++placeholders);
      counted = static_cast<int64_t>(entry.size());
    } else {
      // The status list is needed just for positive codes, so a short one does not matter for set
      // names.
      if (set < 1 || set > setnames.size() || (code > 0 && set > setstatus.size())) {
        tstlei(set, static_cast<int32_t>(setnames.size()), "E 1 120", errmes);
        // The second test is made when the first found no error, so that a set number below 1 is
        // also reported.
        if (!vx::isE(errmes)) tstlei(1, set, "E 1 120", errmes);
        peretm("VXSES2", errmes);
        return;
      }
      if (code == 0) {
        entry = std::string(setnames(set));
        // The name may carry padding. The padding is written too, but the position moves on by the
        // trimmed length, so the next separator and entry overwrite it.
        counted = zpsll(entry);
      } else if (setstatus(set).substr(0, 1) == "k") {
        // elad holds where the elements of the set begin: a start of 3 and code 2 lead to element
        // 4.
        const int64_t at = static_cast<int64_t>(set <= elad.size() ? elad(set) : 0) + code - 1;
        if (at < 1 || at > elnames.size()) {
          tstlei(static_cast<int32_t>(std::clamp<int64_t>(at, INT32_MIN, INT32_MAX)),
                 static_cast<int32_t>(elnames.size()), "E 1 130", errmes);
          if (!vx::isE(errmes)) tstlei(1, static_cast<int32_t>(at), "E 1 130", errmes);
          peretm("VXSES2", errmes);
          return;
        }
        const std::string_view el = elnames(at);
        // At most 50 characters of an element name are shown, not counting the quotes.
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(zpsll(el)), 50);
        entry = "\"" + std::string(el.substr(0, n)) + "\"";
        counted = static_cast<int64_t>(entry.size());
      } else {
        entry = vx::itoa(code);
        counted = static_cast<int64_t>(entry.size());
      }
    }
    // Writes no further than the end of the buffer; an entry that does not fit is reported just
    // below.
    for (std::size_t j = 0; j < entry.size() && pos + 1 + static_cast<int64_t>(j) <= len; ++j)
      sech.at1(pos + 1 + static_cast<int64_t>(j)) = entry[j];
    const int64_t e = pos + counted;
    // One more position is needed after the entry for the separator or the bracket, so ending
    // exactly at len is already too long.
    if (e >= len) {
      vx::interr(errmes, "E-SECH too small", "VXSES2");
      return;
    }
    pos = static_cast<int32_t>(e + 1);
    sech.at1(pos) = i < ndim ? sepc : ')';
  }
}

// ---------------------------------------------------------------------------
// Control characters, quotes, replacing and copying.

void vxrmcc2(std::string_view instr, std::string_view blanks, std::string_view kept, char repchar,
             int32_t makeoutputstring, vx::fstr outstr, int32_t& found, int32_t& firstpos, int32_t& count,
             vx::fstr errmes) {
  // Scans for control characters and, if asked, writes a cleaned copy. With tab in the blanks
  // list, a text of a, tab, b and code 7 becomes a, blank, b and repchar, with count 1 and
  // firstpos 4, since the tab is not counted.
  found = 0;
  firstpos = 0;
  count = 0;
  if (makeoutputstring != 0) {
    outstr.fill();
    // The output text is not touched or measured when no copy is wanted.
    if (outstr.size() < instr.size()) {
      vx::interr(errmes, "E-OUTSTR not long enough", "VXRMCC2");
      return;
    }
  }
  for (std::size_t i = 0; i < instr.size(); ++i) {
    char c = instr[i];
    // A plain char may be signed; without the cast, codes above 127 could turn negative and pass
    // for control characters.
    const auto code = static_cast<unsigned char>(c);
    // This list is tested first, so a character in both lists becomes a blank and is not kept.
    if (blanks.find(c) != std::string_view::npos) {
      c = ' ';
    } else if ((code < 32 || code == 127) && kept.find(c) == std::string_view::npos) {
      c = repchar;
      if (++count == 1) {
        found = 1;
        firstpos = static_cast<int32_t>(i + 1);
      }
    }
    if (makeoutputstring != 0) outstr[i] = c;
  }
}

// The form that replaces with a blank and makes the copy; the count is dropped.
void vxrmcc(std::string_view instr, std::string_view blanks, std::string_view kept, vx::fstr outstr, int32_t& found,
            int32_t& firstpos, vx::fstr errmes) {
  constexpr char repchar = ' ';
  constexpr int32_t makeoutputstring = 1;
  int32_t count = 0;
  vxrmcc2(instr, blanks, kept, repchar, makeoutputstring, outstr, found, firstpos, count, errmes);
  vx::passup(errmes, "VXRMCC");
}

// Puts the trimmed name in quotes unless it already begins and ends with one. Trailing blanks are
// lost, except that a blank name keeps one blank between the quotes.
void vxadqn(std::string_view name, vx::fstr output, vx::fstr errmes) {
  const auto l = static_cast<std::size_t>(zpsll(name));
  const std::string_view n = name.substr(0, l);
  const std::string result =
      l >= 1 && n.front() == '"' && n.back() == '"' ? std::string(n) : "\"" + std::string(n) + "\"";
  // Stored before the length is tested, so the output is filled in even when the error follows.
  output.set(result);
  if (output.size() < result.size()) vx::interr(errmes, "E-OutputString too short", "VXADQN");
}

// Removes a pair of quotes that encloses the whole text. The text stays as it was if anything
// other than blanks follows the second quote, or if there is nothing between the two.
void vxomq(vx::fstr text, vx::fstr errmes) {
  if (zpsll(text) > 1024) {
    vx::interr(errmes, "E-NEWSTR not long enough", "VXOMQ ");
    return;
  }
  const std::string_view t = text.view();
  if (t.size() < 3 || t[0] != '"') return;
  const std::size_t close = t.find('"', 1);
  if (close == std::string_view::npos || close == 1) return;
  if (!vx::rtrim(t.substr(close + 1)).empty()) return;
  // A copy is needed because the view points into the text that is about to be overwritten.
  const std::string inner(t.substr(1, close - 1));
  text.set(inner);
}

void vxrcst(vx::fstr text, std::string_view inchar, std::string_view outchar, vx::fstr errmes) {
  if (inchar.size() != 1 || outchar.size() != 1) {
    vx::fail(errmes, "E-Expect InChar and OutChar to be single characters", "VXRCST");
    return;
  }
  // Trailing blanks lie beyond this length: replacing blanks by "_" turns "a b  " into "a_b  ". In
  // a text of blanks the first one is replaced, because zpsll returns 1 for it.
  const auto l = static_cast<std::size_t>(zpsll(text));
  for (std::size_t i = 0; i < l; ++i)
    if (text[i] == inchar[0]) text[i] = outchar[0];
}

// Appends all of the text, trailing blanks included, after the first used characters. The count is
// passed by value, so the caller has to advance it.
void vxcsca(std::string_view text, int32_t capacity, std::string_view capname, vx::Arr1<char>& array, int32_t used,
            vx::fstr errmes) {
  if (used < 0) {
    tstlei(0, used, "E 1 110", errmes);
    peretm("VXCSCA", errmes);
    return;
  }
  const int64_t needed = static_cast<int64_t>(used) + static_cast<int64_t>(text.size());
  const int64_t room = std::min<int64_t>(capacity, array.size());
  // Checked before anything is copied, so a failure leaves the array as it was: 10 used and 5 more
  // do not fit in 14.
  if (needed > room) {
    incpar(static_cast<int32_t>(std::min<int64_t>(needed, INT32_MAX)), static_cast<int32_t>(room), capname, errmes);
    vx::passup(errmes, "VXCSCA");
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) array(used + 1 + static_cast<int64_t>(i)) = text[i];
}

// ---------------------------------------------------------------------------
// Sorting.

namespace {
// Values and positions are moved together, which keeps each index entry with its own value.
void exchange(vx::Arr1<float>& v, vx::Arr1<int32_t>& x, int64_t i, int64_t j) {
  std::swap(v(i), v(j));
  std::swap(x(i), x(j));
}

// Sorts v(lo..hi) ascending.  Every exchange stays inside the segment, also
// when values are not numbers (no comparison with a NaN holds, so both scans
// stop on it).  The smaller part is sorted by recursion and the larger one
// by the loop, so the depth of recursion stays logarithmic.
void quick_sort(vx::Arr1<float>& v, vx::Arr1<int32_t>& x, int64_t lo, int64_t hi) {
  // Segments of seven or more are partitioned; shorter ones are left to the simple exchange loops
  // at the end.
  while (hi >= lo + 6) {
    // Copied out, because the exchanges below may move the element it came from.
    const float pivot = v((lo + hi) / 2);
    int64_t i = lo - 1, j = hi + 1;
    for (;;) {
      do ++i;
      while (v(i) < pivot);
      do --j;
      while (v(j) > pivot);
      if (i >= j) break;
      exchange(v, x, i, j);
    }
    // Both scans stopped on the same element, which stays in the left part; without this step it
    // would belong to both.
    if (i == j) i = j + 1;
    if (j - lo < hi - i) {
      if (j > lo) quick_sort(v, x, lo, j);
      lo = i;
    } else {
      if (i < hi) quick_sort(v, x, i, hi);
      hi = j;
    }
  }
  for (int64_t i = lo; i < hi; ++i)
    for (int64_t j = i + 1; j <= hi; ++j)
      if (v(i) > v(j)) exchange(v, x, i, j);
}
}  // namespace

// Sorts the values in place and records where each one came from: 3, 1, 2 become 1, 2, 3 with
// index 2, 3, 1. Equal values may come out in either order. Both arrays must hold at least n
// entries.
void vxqsort(int32_t n, int32_t desc, vx::Arr1<float>& values, vx::Arr1<int32_t>& index) {
  if (n <= 0) return;
  for (int32_t k = 1; k <= n; ++k) index(k) = k;
  quick_sort(values, index, 1, n);
  // Descending order is the ascending one reversed, by swapping from both ends; with an odd n the
  // middle entry stays put.
  if (desc != 0)
    for (int32_t k = 1; k <= n / 2; ++k) exchange(values, index, k, n + 1 - k);
}

// The same sort on a copy, so the caller's values keep their order. With n of 0 or less neither
// output is written.
void vxrank(int32_t n, int32_t desc, const vx::Arr1<float>& values, vx::Arr1<float>& sorted, vx::Arr1<int32_t>& index) {
  if (n <= 0) return;
  for (int32_t k = 1; k <= n; ++k) sorted(k) = values(k);
  vxqsort(n, desc, sorted, index);
}
