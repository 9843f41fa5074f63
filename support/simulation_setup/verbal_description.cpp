/*
 * Builds the text that describes a simulation, from lines typed at the terminal or from a
 * Command-file statement, and keeps it in the module state. Both routes first count the text
 * lines, then have fresh_lines replace DESC, copy the text in and hand over to vbdsce, which
 * appends the method line and, space permitting, the Command-file name. The spare lines asked for
 * at allocation therefore decide what vbdsce can add.
 */
#include "simulation_setup/verbal_description.h"

#include <algorithm>
#include <string>
#include <vector>

#include "command_file/statement_queries.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {

constexpr auto width = static_cast<int32_t>(verbal_description::linelen);

// DESC allocated afresh for N lines; false (with the allocation report)
// when there is no memory.
bool fresh_lines(int32_t n, std::string_view trace, fstr errmes) {
  auto& s = verbal_description::st;
  // An earlier description is given up before the new allocation. NUMDES is left alone on success,
  // since the callers set it before coming here.
  if (s.desc.allocated()) s.desc.deallocate();
  const int status = s.desc.allocate(n, verbal_description::linelen);
  if (status == 0) {
    s.mmdesc = n;
    return true;
  }
  // Both counts go to zero because the old lines are gone and the caller has already put the new
  // count in NUMDES; a loop over 1 to NUMDES then touches nothing.
  s.mmdesc = 0;
  s.numdes = 0;
  vxaerr(status, errmes);
  peretm(trace, errmes);
  return false;
}

}  // namespace

void vbdsce(int32_t mmdesc, int32_t& numdes, vx::TextArr& desc, const vx::method_line& m, fstr errmes) {
  constexpr std::string_view trace = "VBDSCE";
  const int32_t room = static_cast<int32_t>(std::min<int64_t>(mmdesc, desc.size()));
  if (numdes < room) {
    std::string line = "[Solution method is ";
    line += vx::rtrim(m.method);
    line += ". Steps = ";
    for (int32_t k = 1; k <= m.ncalc; ++k) {
      if (k > 1) line += ",";
      line += vx::itoa(vx::at1(m.steps, k));
    }
    // Automatic accuracy takes precedence: with AUTOACC set, NSUBINT is left out even when it is
    // 4.
    if (m.autoacc != 0) {
      line += ". Automatic accuracy.]";
    } else if (m.nsubint == 1) {
      line += ".]";
    } else {
      line += ". " + vx::itoa(m.nsubint) + " subintervals.]";
    }
    desc(++numdes).set(std::string_view(line).substr(0, verbal_description::linelen));
  }

  const int32_t cmf = vxcmdf(errmes);
  if (vx::passup(errmes, trace) || cmf == 0) return;
  const std::string_view name = vx::rtrim(vxbas1::st.cmdfil.view());
  const auto len = static_cast<int32_t>(name.size());
  // The text is an 11-character heading, the name and a closing bracket, so this is (len + 12) /
  // 79 rounded up. A name of 67 gives 78 / 79 + 1 = 1 line; one of 68 gives 79 / 79 + 1 = 2.
  const int32_t needed = (len + 11) / width + 1;
  if (numdes + needed > room) return;
  // "[CMF file: " and the first 68 characters, then 79 to a line.
  std::string text = "[CMF file: ";
  text += name;
  for (int32_t k = 0; k < needed; ++k) {
    const auto from = static_cast<std::size_t>(k) * verbal_description::linelen;
    std::string line = from < text.size() ? text.substr(from, verbal_description::linelen) : std::string();
    if (k == needed - 1) {
      // The bracket follows the last nonblank character. It fits, as the last line takes (len +
      // 11) mod 79 characters, at most 78; with none, the line becomes a blank and the bracket.
      const std::size_t last = line.find_last_not_of(' ');
      line = last == std::string::npos ? std::string(" ]") : line.substr(0, last + 1) + "]";
    }
    desc(numdes + 1 + k).set(std::string_view(line).substr(0, verbal_description::linelen));
  }
  numdes += needed;
}

void vbdsc(const vx::method_line& m, fstr errmes) {
  constexpr std::string_view trace = "VBDSC ";
  vxto("\\n VERBAL DESCRIPTION", errmes);
  if (vx::passup(errmes, trace)) return;
  const int32_t full = vxfprt(errmes);
  if (vx::passup(errmes, trace)) return;
  if (full == 0) {
    vxto1(" (Type '%t' to end it.)", "**end", 0, errmes);
  } else {
    vxto1(" Type in the description, one line at a time, and\\n%s", "     press RETURN after each line.", 0, errmes);
    if (!vx::isE(errmes)) vxto1("  Each line can have at most %i characters.", " ", width, errmes);
    if (!vx::isE(errmes)) vxto1(" After the last line is typed, press %s", "RETURN and then type", 0, errmes);
    if (!vx::isE(errmes)) vxto1("%t               (followed by RETURN)", "**end", 0, errmes);
    if (!vx::isE(errmes)) vxto(" at the beginning of the next line.", errmes);
  }
  if (!vx::isE(errmes)) vxto(" ", errmes);
  if (vx::passup(errmes, trace)) return;

  // The lines typed, in order, until "**end".
  std::vector<std::string> typed;
  vx::ftext line(verbal_description::linelen);
  while (true) {
    line.fill();
    vxincs(line, errmes);
    if (vx::passup(errmes, trace)) return;
    int32_t end = 0;
    icceq2(line.view(), "**end", end, errmes);
    if (end != 0) break;
    typed.emplace_back(line.view());
  }

  auto& s = verbal_description::st;
  s.numdes = static_cast<int32_t>(typed.size());
  // One line more than was typed, for the method line. That fills DESC, so vbdsce finds no room
  // for Command-file lines on this route.
  if (!fresh_lines(s.numdes + 1, trace, errmes)) return;
  int32_t copied = 0;
  for (const std::string& t : typed) s.desc(++copied).set(t);
  if (copied != s.mmdesc - 1) return vx::interr(errmes, "E-NUMDES error", trace);
  vbdsce(s.mmdesc, s.numdes, s.desc, m, errmes);
  vx::passup(errmes, trace);
}

void bqvdcf(int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst,
            const vx::Arr1<int32_t>& cmen, int32_t ncm, const vx::method_line& m, fstr errmes) {
  constexpr std::string_view trace = "BQVDCF";
  int32_t istat = 0;
  cmgnck("verbal", istat, mmcmch, cmch, mmcm, cmst, cmen, ncm);
  if (istat == 0) {
    vxto("\\n Verbal description missing.", errmes);
    if (vx::passup(errmes, trace)) return;
    return vx::fail(errmes, "E-no verbal description", trace);
  }

  // "verbal description = text ;": the text runs from the character after
  // the "=" to the one before the ";".  The reader stores the first line
  // of a description given on the lines after the "=" right after it, with
  // no blank between.
  vx::ftext word(80);
  int32_t after = 0;
  cmgnwc(word, istat, 1, after, 1, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (vx::passup(errmes, trace)) return;
  const std::string_view stmt = vx::cm_statement(istat, 1, mmcmch, cmch, mmcm, cmst, cmen, ncm);
  auto from = static_cast<std::size_t>(std::max(after, 1) - 1);
  while (from < stmt.size() && stmt[from] == ' ') ++from;
  if (from >= stmt.size() || stmt[from] != '=') return vx::interr(errmes, "E-expected =", trace);
  ++from;
  if (stmt.back() != ';') return vx::interr(errmes, "E-expected ;", trace);
  // FROM is now past the "=" and the length leaves out the ";". For "verbal description = a ;", 24
  // characters with FROM 20, that is 3 characters, " a ", blanks included.
  const std::string_view text = from < stmt.size() ? stmt.substr(from, stmt.size() - 1 - from) : std::string_view();

  vx::ftext npch(1);
  int32_t nch = 0;
  vxbnfc("npch", npch, nch, errmes);
  if (vx::passup(errmes, trace)) return;
  const char linebreak = npch[0];

  auto& s = verbal_description::st;
  s.numdes = static_cast<int32_t>(std::count(text.begin(), text.end(), linebreak)) + 1;
  // Three spare lines: one for the method and up to two for the Command-file name. A name needing
  // three lines is left out by vbdsce.
  if (!fresh_lines(std::max(s.numdes + 3, 1), trace, errmes)) return;
  int32_t cur = 1, col = 0;
  s.desc(cur).fill();
  for (const char c : text) {
    if (c == linebreak) {
      if (++cur > s.mmdesc) return vx::interr(errmes, "E-CURNUM,MMDES error", trace);
      s.desc(cur).fill();
      col = 0;
    } else if (col < width) {
      // Characters past column 79 are dropped until the next line break; they do not run on into
      // the following line.
      s.desc(cur).at1(++col) = c;
    }
  }

  // The same search finds a second statement, as the first was consumed above. That second one is
  // put back before the error is reported.
  int32_t again = 0;
  cmgnck("verbal", again, mmcmch, cmch, mmcm, cmst, cmen, ncm);
  if (again != 0) {
    vx::cm_restore(again, cmst);
    vxto1("\\n Found at least two lots of verbal description.\\n%s", "  This is not allowed.", 0, errmes);
    if (vx::passup(errmes, trace)) return;
    return vx::fail(errmes, "E-Repeated verbal description", trace);
  }

  vbdsce(s.mmdesc, s.numdes, s.desc, m, errmes);
  if (!vx::isE(errmes)) vxto("\\n VERBAL DESCRIPTION IS AS FOLLOWS:\\n", errmes);
  if (!vx::isE(errmes)) vxtoac("t", 0, s.mmdesc, s.desc, 1, s.numdes, errmes);
  vx::passup(errmes, trace);
}
