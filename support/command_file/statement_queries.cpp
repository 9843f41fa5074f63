/*
 * Finds stored statements by their leading words, cuts single words out of them and turns these
 * into text, numbers or choices. The sign of a cmst entry is the consumed mark and its absolute
 * value the statement's start, so positions are computed from the absolute value. A yes/no query
 * goes from cmpyn through cmpsoc to cmpsc, which consumes with cmgnck, takes the value with
 * word_at and checks the closing word with cmexwd. A wrong value is displayed through cmsep first;
 * errmes is set afterwards and passed up the same chain.
 */
#include "command_file/statement_queries.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_file/vxcm.h"
#include "manual_refs/vxmanref.h"
#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

namespace {

constexpr std::size_t valuelen = 512;  // room for one value word
constexpr int32_t shown = 76;          // characters of a statement shown by cmsep
constexpr int32_t shown_half = 38;

// The number of statements that the store really holds.
int32_t statements(int32_t ncm, const vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen) {
  // ncm may exceed what the arrays hold, so the smallest of the three counts is taken: ncm 10 with
  // arrays of 8 gives 8.
  return static_cast<int32_t>(std::min<int64_t>(ncm, std::min(cmst.size(), cmen.size())));
}

// The blank-separated words of a text.
std::vector<std::string_view> words_of(std::string_view s) {
  std::vector<std::string_view> w;
  std::size_t i = 0;
  while (true) {
    i = s.find_first_not_of(' ', i);
    if (i == std::string_view::npos) break;
    std::size_t e = s.find(' ', i);
    if (e == std::string_view::npos) e = s.size();
    w.push_back(s.substr(i, e - i));
    i = e;
  }
  return w;
}

// Word k+1 of statement istat from statement position start (double-quoted
// words whole): the word, the statement position of its first character and
// the statement position just after it.
bool word_at(int32_t istat, int32_t start, int32_t k, std::string& word, int32_t& wordpos, int32_t& endpos,
             int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm, const vx::Arr1<int32_t>& cmst,
             const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes) {
  if (start < 1) start = 1;
  const std::string_view text = vx::cm_statement(istat, start, mmcmch, cmch, mmcm, cmst, cmen, ncm);
  int32_t found = 0, ws = 0, we = 0, pos = 1;
  for (int32_t j = 0; j <= k; ++j) {
    vxgnw3(text, pos, 0, " ", 1, found, ws, we, errmes);
    if (vx::isE(errmes)) return false;
    if (!found) break;
    pos = we + 1;
  }
  // A negative k never enters the loop, so it is refused here along with a statement of too few
  // words. word, wordpos and endpos are then left as they were.
  if (k < 0 || !found) {
    vx::interr(errmes, "E-Word not found", "CMGNWC");
    return false;
  }
  word = text.substr(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1));
  // Both are turned from positions in text into statement positions. In "file BASE = x ;" with
  // start 6 and k 1, "=" has ws = we = 6, so wordpos is 6 - 1 + 6 = 11 and endpos is 12.
  wordpos = start - 1 + ws;
  endpos = start + we;
  return true;
}

// The absolute position of statement position p of statement istat.
int32_t absolute(int32_t istat, int64_t p, const vx::Arr1<int32_t>& cmst) {
  // The sum is formed in 64 bits and then held within the int32_t range. Position 7 of a statement
  // that starts at 40 is 46.
  const int64_t a = std::abs(static_cast<int64_t>(cmst(istat))) + p - 1;
  return static_cast<int32_t>(std::clamp<int64_t>(a, INT32_MIN, INT32_MAX));
}

// Whether the leading words of statement text S are the words KW (equal
// ignoring case, whole words).
bool begins_with_words(std::string_view s, const std::vector<std::string_view>& kw) {
  // Each keyword word has to match a whole blank-bounded word, so "log fil" does not match "log
  // file". An empty list returns true, which is how a blank keyword matches any statement.
  std::size_t pos = 0;
  for (const std::string_view k : kw) {
    pos = s.find_first_not_of(' ', pos);
    if (pos == std::string_view::npos) return false;
    std::size_t e = s.find(' ', pos);
    if (e == std::string_view::npos) e = s.size();
    if (!iccheq(k, s.substr(pos, e - pos))) return false;
    pos = e;
  }
  return true;
}

}  // namespace

namespace vx {

std::string_view cm_statement(int32_t istat, int32_t p, int32_t, const Arr1<char>& cmch, int32_t,
                              const Arr1<int32_t>& cmst, const Arr1<int32_t>& cmen, int32_t ncm) {
  if (istat < 1 || istat > statements(ncm, cmst, cmen)) return {};
  const int64_t first = std::abs(static_cast<int64_t>(cmst(istat))) + std::max(p, 1) - 1;
  // The end is capped at the size of cmch so that the view stays within the array; a p past the
  // end gives an empty view.
  const int64_t last = std::min<int64_t>(cmen(istat), cmch.size());
  if (first < 1 || last < first) return {};
  return std::string_view(cmch.data() + (first - 1), static_cast<std::size_t>(last - first + 1));
}

std::string_view cm_first_word(int32_t istat, int32_t mmcmch, const Arr1<char>& cmch, int32_t mmcm,
                               const Arr1<int32_t>& cmst, const Arr1<int32_t>& cmen, int32_t ncm) {
  const std::string_view s = cm_statement(istat, 1, mmcmch, cmch, mmcm, cmst, cmen, ncm);
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  // The cut is at the next blank even inside double quotes, unlike word_at, which keeps a quoted
  // word whole.
  const std::size_t e = s.find(' ', b);
  return s.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
}

int32_t cm_consumed(std::string_view keyword, int32_t mmcmch, const Arr1<char>& cmch, int32_t mmcm,
                    const Arr1<int32_t>& cmst, const Arr1<int32_t>& cmen, int32_t ncm) {
  const std::vector<std::string_view> kw = words_of(keyword);
  // Going down from the last statement returns the highest-numbered match, whatever the order in
  // which the statements were consumed.
  for (int32_t i = statements(ncm, cmst, cmen); i >= 1; --i)
    if (cmst(i) < 0 && begins_with_words(cm_statement(i, 1, mmcmch, cmch, mmcm, cmst, cmen, ncm), kw)) return i;
  return 0;
}

}  // namespace vx

void cmgnck(std::string_view keyword, int32_t& istat, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm,
            vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm) {
  istat = 0;
  const std::vector<std::string_view> kw = words_of(keyword);
  const int32_t n = statements(ncm, cmst, cmen);
  for (int32_t i = 1; i <= n; ++i) {
    // A zero start is passed over with the consumed ones, since changing its sign could not mark
    // it.
    if (cmst(i) <= 0) continue;
    if (begins_with_words(vx::cm_statement(i, 1, mmcmch, cmch, mmcm, cmst, cmen, ncm), kw)) {
      // Only the sign changes, so the start can still be read through the absolute value and
      // cm_restore can undo the mark.
      cmst(i) = -cmst(i);
      istat = i;
      return;
    }
  }
}

void cmgnwc(vx::fstr word, int32_t istat, int32_t start, int32_t& endpos, int32_t k, int32_t mmcmch,
            const vx::Arr1<char>& cmch, int32_t mmcm, const vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen,
            int32_t ncm, vx::fstr errmes) {
  word.fill();
  std::string w;
  int32_t wordpos = 0;
  if (!word_at(istat, start, k, w, wordpos, endpos, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes)) {
    peret("CMGNWC");
    return;
  }
  word.set(w);
}

void cmsep(std::string_view type, int32_t istat, int32_t pos, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm,
           const vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes) {
  if (istat < 1 || istat > statements(ncm, cmst, cmen)) {
    vxto1("\\n \\%\\% Statement number %i is not in the store.", " ", istat, errmes);
    if (vx::passup(errmes, "CMSEP")) return;
    vx::interr(errmes, "E-Unexpected statement number", "CMSEP");
    return;
  }
  const int32_t start = std::abs(cmst(istat));
  const int32_t end = cmen(istat);
  int64_t p = pos;
  // A position up to three past the end is moved to the last character: with end 100, 103 becomes
  // 100, while 104 is refused.
  if (p > end && p <= static_cast<int64_t>(end) + 3) p = end;
  if (p > static_cast<int64_t>(end) + 3 || p < start || end > cmch.size()) {
    vxto2("\\n \\%\\% START=%i, END=%i", "\\x", " ", " ", start, end, errmes);
    if (vx::passup(errmes, "CMSEP")) return;
    vxto1(" but CMCHPS=%i", " ", pos, errmes);
    if (vx::passup(errmes, "CMSEP")) return;
    vx::interr(errmes, "E-CMCHPS is out of range", "CMSEP");
    return;
  }

  const int64_t len = static_cast<int64_t>(end) - start + 1;
  int64_t from = start, col = 0;
  // Choose the window of 76 characters and the marker's column in it. For a statement at 1 to 100,
  // position 90 is 10 from the end, so the window starts at 25 and col is 90 - 100 + 76 = 66.
  // Position 50 is more than 38 from both ends, so the window starts at 50 - 37 = 13 with col 38.
  if (len <= shown) {
    col = p - start + 1;
  } else if (end - p <= shown_half) {
    from = static_cast<int64_t>(end) - (shown - 1);
    col = p - end + shown;
  } else if (p - start <= shown_half) {
    col = p - start + 1;
  } else {
    from = p - (shown_half - 1);
    col = shown_half;
  }
  if (col < 1 || col > shown) {
    vx::interr(errmes, "E-Unexpected LNPOS", "CMSEP");
    return;
  }
  const std::string_view line = vx::cm_statement(istat, 1, mmcmch, cmch, mmcm, cmst, cmen, ncm)
                                    .substr(static_cast<std::size_t>(from - start), static_cast<std::size_t>(shown));
  std::string marker(static_cast<std::size_t>(shown), ' ');
  vx::at1(marker, col) = '?';
  vxto2("\\n %t\\n %t", "\\x", line, marker, 0, 0, errmes);
  if (vx::passup(errmes, "CMSEP")) return;

  std::string_view what;
  // type is looked at after the statement has been shown, so an unknown type still leaves the
  // statement on display.
  if (vx::same(type, "sy"))
    what = "Syntax";
  else if (vx::same(type, "sm"))
    what = "Semantic";
  else {
    vx::interr(errmes, "E-Unexpected TYPE", "CMSEP");
    return;
  }
  vxto2(" \\%\\% %t error in Command file statement number %i near", "\\n      character number %i.", what, " ", istat,
        static_cast<int32_t>(p - start + 1), errmes);
  if (vx::passup(errmes, "CMSEP")) return;
  // The run's own store: the line of the file that holds the position.
  if (&cmch == &vxcm::st.cmch) vxcm::name_line(vxcm::line_of(p));
}

void cmexwd(std::string_view expected, int32_t start, int32_t& endpos, int32_t k, int32_t istat, int32_t mmcmch,
            const vx::Arr1<char>& cmch, int32_t mmcm, const vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen,
            int32_t ncm, vx::fstr errmes) {
  std::string word;
  int32_t wordpos = 0;
  if (!word_at(istat, start, k, word, wordpos, endpos, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes)) {
    peret("CMEXWD");
    return;
  }
  int32_t equal = 0;
  icceq2(expected, word, equal, errmes);
  if (equal) return;
  // The marker goes under the word found.
  cmsep("sm", istat, absolute(istat, wordpos, cmst), mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (vx::passup(errmes, "CMEXWD")) return;
  // The statement's own error is set last, because passup tests errmes after each display and
  // would take it for a failed display.
  vxto2(" Expected '%t' but found '%t'.", "\\x", expected, word, 0, 0, errmes);
  if (vx::passup(errmes, "CMEXWD")) return;
  vx::fail(errmes, "E-Error in Command file statement", "CMEXWD");
}

void cmpsc(std::string_view keyword, std::string_view type, int32_t wordno, int32_t& found, vx::fstr textvalue,
           int32_t& intvalue, float& realvalue, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm,
           vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes) {
  found = 0;
  textvalue.fill();
  intvalue = -1;
  realvalue = -1.0f;
  // Marks statement position p; false means that the display itself failed and errmes already
  // holds that error.
  auto show = [&](int32_t istat, int64_t p) {
    cmsep("sm", istat, absolute(istat, p, cmst), mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
    return !vx::passup(errmes, "CMPSC");
  };

  // The second pass looks for a repeat. With one good statement the first pass stores its value
  // and the second finds nothing and returns, so that return is also the normal end.
  while (true) {
    int32_t istat = 0;
    cmgnck(keyword, istat, mmcmch, cmch, mmcm, cmst, cmen, ncm);
    if (istat == 0) return;
    if (found) {
      if (!show(istat, 1)) return;
      vxto2("\\%\\% Found more than one command beginning with \\n '%t'", "\\n This should not happen.", keyword, " ",
            0, 0, errmes);
      if (vx::passup(errmes, "CMPSC")) return;
      vx::fail(errmes, "E-Repeated command not allowed here", "CMPSC");
      return;
    }
    // Set before the value is read, so found is 1 even when the value turns out wrong.
    found = 1;

    std::string word;
    int32_t wordpos = 0, endpos = 0;
    // wordno counts from 1 and includes the keyword's words, while word_at counts from 0: in "RQF
    // = 12 ;" the value is wordno 3, k 2.
    if (!word_at(istat, 1, wordno - 1, word, wordpos, endpos, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes)) {
      peret("CMPSC");
      return;
    }
    // The value's position when the keyword ends with "=".
    const int64_t valuepos = static_cast<int64_t>(keyword.size()) + 2;
    if (vx::same(type, "c")) {
      // A bare ";" here means that the value is absent. A quoted one keeps its quotes in word and
      // so is taken as text.
      if (word == ";") {
        if (!show(istat, valuepos)) return;
        vxto1("Expected word after \\b\"%t\".", keyword, 0, errmes);
        if (vx::passup(errmes, "CMPSC")) return;
        vx::fail(errmes, "E-Expected word in Command file statement", "CMPSC");
        return;
      }
      textvalue.set(word);
    } else if (vx::same(type, "i")) {
      int32_t valid = 0, toolarge = 0, value = -1;
      vx::ftext explanation(128);
      vxctip2(word, valid, toolarge, explanation, value, errmes);
      if (vx::passup(errmes, "CMPSC")) return;
      if (!valid) {
        if (!show(istat, valuepos)) return;
        vxto1("Expected integer after \\b\"%t\".", keyword, 0, errmes);
        if (vx::passup(errmes, "CMPSC")) return;
        vx::fail(errmes, "E-Expected integer in Command file statement", "CMPSC");
        return;
      }
      // A number can be valid and still too large, as 99999999999 is, so both flags are tested
      // before intvalue changes.
      if (toolarge) {
        if (!show(istat, valuepos)) return;
        vxto2("  After \"%t\", %t.", "\\x", keyword, explanation, 0, 0, errmes);
        if (vx::passup(errmes, "CMPSC")) return;
        vxmanref::manreftt("vxk9.4.1.1", " ", errmes);
        if (vx::passup(errmes, "CMPSC")) return;
        vx::fail(errmes, "E-Integer is too large", "CMPSC");
        return;
      }
      intvalue = value;
    } else if (vx::same(type, "r")) {
      int32_t valid = 0;
      float value = 0.0f;
      vxchtr(word, valid, value, errmes);
      if (vx::passup(errmes, "CMPSC")) return;
      if (!valid) {
        if (!show(istat, valuepos)) return;
        vxto1("Expected real number after \\b\"%t\".", keyword, 0, errmes);
        if (vx::passup(errmes, "CMPSC")) return;
        vx::fail(errmes, "E-Expected real number in Command file statement", "CMPSC");
        return;
      }
      realvalue = value;
    } else {
      vx::interr(errmes, "E-Unexpected EXVAL", "CMPSC");
      return;
    }

    // Nothing may follow the value but the ";".
    cmexwd(";", 1, endpos, wordno, istat, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
    // cmexwd was given k = wordno, the word after the value. In "steps = 2 4 6 ;" that is 4, not
    // ";", and the value 2 is already stored when the error comes back.
    if (vx::passup(errmes, "CMPSC")) return;
  }
}

void cmpsoc(std::string_view keyword, int32_t wordno, std::string_view letters, int32_t& found, char& choice,
            int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst,
            const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes) {
  vx::ftext value(valuelen);
  int32_t intvalue = 0;
  float realvalue = 0.0f;
  cmpsc(keyword, "c", wordno, found, value, intvalue, realvalue, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (vx::passup(errmes, "CMPSOC")) return;
  if (!found) return;
  // A quoted value starts with its quote, so it matches no ordinary letter code.
  const char first = value[0];
  for (const char letter : letters)
    if (first == letter || first == chcs1(letter)) {
      // Either case matches but the list's spelling is returned: with "jemGn" both GRAGG and gragg
      // give G, so a caller need compare with one character.
      choice = letter;
      return;
    }
  vxto2("\\n \\%\\% Unexpected word number %i \"%t\" in Command file", "\\n    statement beginning \"%t\".", value,
        keyword, wordno, 0, errmes);
  if (vx::passup(errmes, "CMPSOC")) return;
  vxmanref::manreftt("vxk3.18", " ", errmes);
  if (vx::passup(errmes, "CMPSOC")) return;
  vxmanref::manreftt("vxk3.14", " ", errmes);
  if (vx::passup(errmes, "CMPSOC")) return;
  vx::fail(errmes, "E-Unexpected option " + std::string(vx::rtrim(value)) + " in Command file statement", "CMPSOC");
}

void cmpyn(std::string_view keyword, int32_t& flag, std::string_view yesmessage, std::string_view nomessage,
           int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst,
           const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes) {
  // Counting blanks gives the word count when single blanks separate the words and none trail. The
  // keyword comes without "=", so the value is two words on: "CPU" has 1 word and its value is
  // word 3.
  const int32_t nwords = static_cast<int32_t>(std::count(keyword.begin(), keyword.end(), ' ')) + 1;
  int32_t found = 0;
  char choice = ' ';
  cmpsoc(keyword, nwords + 2, "yn", found, choice, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (vx::passup(errmes, "CMPYN")) return;
  if (!found) return;
  std::string message;
  if (choice == 'y') {
    flag = 1;
    message = yesmessage;
  } else if (choice == 'n') {
    flag = 0;
    if (vx::rtrim(nomessage).empty()) {
      message = "Not ";
      if (!yesmessage.empty()) {
        // chcs1 changes the case of the first letter: "Reporting CPU times" becomes "Not reporting
        // CPU times".
        message += chcs1(yesmessage.front());
        message += yesmessage.substr(1);
      }
    } else {
      message = nomessage;
    }
  } else {
    vx::interr(errmes, "E-Unexpected CHCMPYN", "CMPYN");
    return;
  }
  // flag is already set here, so an error in showing the message does not undo it.
  vxto1("\\n (%t.)", message, 0, errmes);
  vx::passup(errmes, "CMPYN");
}
