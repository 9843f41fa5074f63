#include "run_frame/terminal_input.h"

#include <algorithm>
#include <string>

#include "run_frame/arrays.h"
#include "run_frame/close_files.h"
#include "run_frame/constants.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/messages.h"
#include "run_frame/number_input.h"
#include "run_frame/strings.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {

constexpr int32_t line_buffer = 512;         // characters of a line read
constexpr int32_t max_terminal_chars = 500;  // before the comment
// Read errors in a row after which asking again is given up: a source that
// keeps failing would otherwise be asked forever.
constexpr int failed_reads_limit = 10;

std::string_view source_name(char state) {
  return state == 'n' ? "terminal data (or input file)" : "Stored-input file";
}

// The closing lines of a Control-Z report.
void control_z_note(fstr errmes) {
  vxto("\\n   Please remove this character and try again.\\n", errmes);
  if (vx::isE(errmes)) return;
  vxto2("[Having such a character before the end of the file will", "  confuse some compilers and editors.]\\n", " ",
        " ", 0, 0, errmes);
}

// The end of a Stored-input file that may end early: the further answers
// come from the keyboard and are added to the same file.
void switch_to_keyboard(int32_t stiunit, fstr errmes) {
  vxssti('n', 0, errmes);
  if (vx::passup(errmes, "VXINC2")) return;
  vxssif(1, stiunit);
  char mode = 'n';
  int32_t logunit = 0;
  vxlog(mode, logunit, errmes);
  if (vx::passup(errmes, "VXINC2")) return;
  if (mode != 'n') {
    vxslog(1, logunit, "b", errmes);
    if (vx::passup(errmes, "VXINC2")) return;
  }
  int32_t positioned = 0;
  endseq(stiunit, "formatted", positioned, errmes);
  if (vx::isE(errmes) || !positioned) {
    vx::fail(errmes, "E-ENDSEQ failed", "VXINC2");
    return;
  }
  vxiefn(0, stiunit, "Finished reading incomplete Stored-input file", errmes);
  if (vx::passup(errmes, "VXINC2")) return;
  vxto2("\\n  Please respond to the previous prompt ", "and to all that follow.\\n%s",
        "  Your answers will be added to this Stored-input file.", " ", 0, 0, errmes);
  if (vx::passup(errmes, "VXINC2")) return;
  vxcpmt(errmes);
  vx::passup(errmes, "VXINC2");
}

// How the reading of a line from the terminal (or a Stored-input file)
// ended.
enum class typed_end { line, again, stop };

// A line from the keyboard or the Stored-input file into RAW; STATE says
// which ('n' the keyboard).  A read error in recovery mode asks again; the
// end of a Stored-input file that may end early goes on from the keyboard.
typed_end typed_line(std::string& raw, char& state, int32_t& count, int& failed_reads, int32_t recover, fstr errmes) {
  while (true) {
    int32_t stiunit = 0;
    vxsti(state, stiunit, errmes);
    if (vx::passup(errmes, "VXINC2")) return typed_end::stop;
    if (state != 'n' && state != 'u' && state != 'a') {
      vx::interr(errmes, "E-Unexpected ISSTI", "VXINC2");
      return typed_end::stop;
    }
    char ch = ' ';
    int32_t l = 0, p = 0;
    vxstil("i", state, ch, l, p, count, errmes);
    if (vx::passup(errmes, "VXINC2")) return typed_end::stop;
    const int32_t ios = state == 'n' ? vxterm::terminal_in().read_line(raw) : vxfiles::read_line(stiunit, raw);
    if (ios == 0) {
      // A line typed or piped with a CR before its LF reads alike.
      if (state == 'n' && !raw.empty() && raw.back() == '\r') raw.pop_back();
      return typed_end::line;
    }
    if (ios != vxfiles::ios_eof) {
      vxto("\\n Error reading your input.", errmes);
      if (vx::passup(errmes, "VXINC2")) return typed_end::stop;
      if (!recover) {
        vx::fail(errmes, "E-Unexpected input in non-recovery mode", "VXINC2");
        return typed_end::stop;
      }
      if (++failed_reads >= failed_reads_limit) {
        vx::fail(errmes, "E--READ ERROR", "VXINC2");
        return typed_end::stop;
      }
      vxto("\\n Please input it again.", errmes);
      return vx::passup(errmes, "VXINC2") ? typed_end::stop : typed_end::again;
    }
    if (state == 'n') {
      vxto1("\\n  **STOP since end of file reached during\\n%s", "    a read statement from default input unit *.", 0,
            errmes);
      if (vx::passup(errmes, "VXINC2")) return typed_end::stop;
      vx::fail(errmes, "E--END OF FILE DURING READ", "VXINC2");
      return typed_end::stop;
    }
    if (state == 'u') {
      vxto2("\\n  ** END OF FILE reached during a read from", "\\n    the Stored-input file on unit number %i.", " ",
            " ", stiunit, 0, errmes);
      if (vx::passup(errmes, "VXINC2")) return typed_end::stop;
      vxtun(stiunit);
      vx::fail(errmes, "E--END OF FILE DURING READ", "VXINC2");
      return typed_end::stop;
    }
    switch_to_keyboard(stiunit, errmes);
    if (vx::isE(errmes)) return typed_end::stop;
  }
}

// The report of control character C at FIRSTPOS of line CURRENT of SRC,
// which stops the run.
void control_character_found(char c, char ctrlz, std::string_view src, std::string_view shown, int32_t firstpos,
                             int32_t current, fstr errmes) {
  if (c == ctrlz) {
    vxto1("\\n \\%\\% Found a Control-Z character in the %t", src, 0, errmes);
    if (!vx::isE(errmes))
      vxtog("t", 0, "\\n   at character position %i in line %i \\n%t", "\\x", "\\x", shown, " ", " ", firstpos, current,
            0.0f, 0.0f, errmes);
    if (!vx::isE(errmes)) control_z_note(errmes);
  } else {
    vxto1("\\n \\%\\% Found a Control Character in the %t", src, 0, errmes);
    if (!vx::isE(errmes))
      vxtog("t", 0, "\\n   at character position %i in line %i\\n%t", "\\x", "\\x", shown, " ", " ", firstpos, current,
            0.0f, 0.0f, errmes);
    if (!vx::isE(errmes)) vxto("\\n   Please remove this character and try again.\\n", errmes);
    if (!vx::isE(errmes))
      vxto1("   [The offending character has ICHAR value %i.]\\n", " ",
            static_cast<int32_t>(static_cast<unsigned char>(c)), errmes);
  }
  if (vx::passup(errmes, "VXINC2")) return;
  vx::name_stored_input_line();
  vx::fail(errmes, "E-Control character in Stored-input file/terminal input", "VXINC2");
}

// A line typed (or from the Stored-input file) in BUF: control characters
// refused but for a Control-Z that ends a file, tabs made blanks, the line
// echoed and stored.
bool typed_line_checked(vx::ftext& buf, char state, char tab, char ctrlz, fstr errmes) {
  const int32_t sll = zpsll(buf);
  const std::string_view src = source_name(state);
  char remembered = ' ';
  int32_t rline = 0, rpos = 0, current = 0;
  vxstil("?", state, remembered, rline, rpos, current, errmes);
  if (vx::passup(errmes, "VXINC2")) return false;
  if (remembered == ctrlz && !vx::rtrim(buf).empty()) {
    vxto1("\\n \\%\\% Found a Control-Z character in the %t", src, 0, errmes);
    if (!vx::isE(errmes)) vxto2("\\n   at character position %i in line %i.", "\\x", " ", " ", rpos, rline, errmes);
    if (!vx::isE(errmes)) control_z_note(errmes);
    if (vx::passup(errmes, "VXINC2")) return false;
    vx::name_stored_input_line();
    vx::fail(errmes, "E-Control character in Stored-input file/terminal input", "VXINC2");
    return false;
  }
  vx::ftext cleaned(buf.size());
  int32_t cfound = 0, firstpos = 0;
  vxrmcc(buf, std::string_view(&tab, 1), "", cleaned, cfound, firstpos, errmes);
  if (vx::passup(errmes, "VXINC2")) return false;
  if (cfound) {
    char c = vx::at1(buf.view(), firstpos);
    if (c != ctrlz || firstpos != sll) {
      control_character_found(c, ctrlz, src, buf.view().substr(0, static_cast<std::size_t>(sll)), firstpos, current,
                              errmes);
      return false;
    }
    // A Control-Z that ends a file is tolerated; a later non-blank line
    // is reported with this position.
    int32_t ln = current, pos = firstpos, unused = 0;
    vxstil("s", state, c, ln, pos, unused, errmes);
    if (vx::passup(errmes, "VXINC2")) return false;
  }
  buf = cleaned.view();
  // The echo shows the line as read, comment included.
  vxto1("%t", buf, 0, errmes);
  if (vx::passup(errmes, "VXINC2")) return false;
  int32_t siunit = 0;
  const int32_t storing = vxsif(siunit, errmes);
  if (vx::passup(errmes, "VXINC2")) return false;
  if (storing) {
    vxtog("f", siunit, "%t", "\\x", "\\x", buf, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, "VXINC2")) return false;
  }
  return true;
}

}  // namespace

void vx::name_stored_input_line() {
  char state = 'n';
  int32_t unit = 0;
  vx::ftext e(70);
  vxsti(state, unit, e);
  if (vx::isE(e) || state == 'n' || !vxfiles::connected(unit)) return;
  vxtunl(unit);
}

void vxcpmt(fstr errmes) {
  vx::ftext word(7);
  vxwopsys(word);
  if (vx::same(word, "windows")) return;
  vxto("\\n ", errmes);
  vx::passup(errmes, "VXCPMT");
}

void vxinc2(int32_t unit, fstr line, int32_t& found, fstr errmes) {
  int32_t length = 0;
  vxinc2(unit, line, found, length, errmes);
}

namespace {

// A line of vxinc2; AT_END, when given, is told of the end of a file.
void next_line(int32_t unit, fstr line, int32_t& found, int32_t& length, bool* at_end, fstr errmes) {
  found = 0;
  length = 0;
  int32_t tabcode = 0, ctrlzcode = 0;
  vxbnf1("tab", tabcode, errmes);
  if (vx::passup(errmes, "VXINC2")) return;
  vxbnf1("ctrlz", ctrlzcode, errmes);
  if (vx::passup(errmes, "VXINC2")) return;
  const char tab = static_cast<char>(tabcode);
  const char ctrlz = static_cast<char>(ctrlzcode);
  const bool terminal = unit == 0;
  const int32_t readlen = line_buffer;
  const int32_t recover = vxrec(errmes);
  if (vx::passup(errmes, "VXINC2")) return;

  int failed_reads = 0;
  while (true) {
    std::string raw;
    char state = 'n';
    int32_t count = 0;  // number of this line in its source
    if (!terminal) {
      const int32_t status = vxfiles::read_line(unit, raw);
      if (status == vxfiles::ios_eof && at_end != nullptr) {
        *at_end = true;
        return;
      }
      if (status != 0) {
        vxto("\\n Error reading from file.", errmes);
        if (vx::passup(errmes, "VXINC2")) return;
        if (recover) return;
        vxtunl(unit);
        vx::fail(errmes, "E-Unexpected input in non-recovery mode", "VXINC2");
        return;
      }
    } else {
      vxcpmt(errmes);
      if (vx::passup(errmes, "VXINC2")) return;
      const typed_end end = typed_line(raw, state, count, failed_reads, recover, errmes);
      if (end == typed_end::stop) return;
      if (end == typed_end::again) continue;
      failed_reads = 0;
    }

    // A terminal line is cut (more than 500 characters before its comment
    // are refused below); a file line is taken whole, so that its caller
    // learns how long its text really is.
    if (terminal && static_cast<int32_t>(raw.size()) > readlen) raw.resize(static_cast<std::size_t>(readlen));
    vx::ftext buf(std::max(static_cast<std::size_t>(readlen), raw.size()), raw);

    if (terminal && !typed_line_checked(buf, state, tab, ctrlz, errmes)) return;

    // The comment goes; a line that begins with one is skipped.
    const fstr part = buf.f().sub(1, zpsll(buf));
    int32_t len = 0;
    vxisex(part, len, errmes);
    if (vx::passup(errmes, "VXINC2")) return;
    if (len == 0) continue;

    line.set(part.view().substr(0, static_cast<std::size_t>(len)));
    length = zpsll(part.view().substr(0, static_cast<std::size_t>(len)));
    if (terminal && len > max_terminal_chars) {
      vxtog("t", 0, "\\n \\%\\% Problem reading input from terminal (or STI file).",
            "\\n  Maximum number of characters accepted is %i but",
            "\\n   input line has at least %i non-comment characters.\\n", " ", " ", " ", max_terminal_chars, len, 0.0f,
            0.0f, errmes);
      if (vx::passup(errmes, "VXINC2")) return;
      vx::fail(errmes, "E-Terminal input too long", "VXINC2");
      return;
    }
    found = 1;
    return;
  }
}

}  // namespace

void vxinc2(int32_t unit, fstr line, int32_t& found, int32_t& length, fstr errmes) {
  next_line(unit, line, found, length, nullptr, errmes);
}

void vxinc2(int32_t unit, fstr line, int32_t& found, int32_t& length, bool& at_end, fstr errmes) {
  at_end = false;
  next_line(unit, line, found, length, &at_end, errmes);
}

void vxincs(fstr line, fstr errmes) {
  int32_t found = 0;
  vxinc2(0, line, found, errmes);
  if (vx::passup(errmes, "VXINCS")) return;
  if (!found) vx::interr(errmes, "E-DONEOK problem", "VXINCS");
}

void ansck(fstr answer, std::string_view choices, fstr errmes) {
  tsteqi(1, answer.len(), "E 1 130", errmes);
  if (vx::passup(errmes, "ANSCK")) return;
  while (true) {
    vxincs(answer, errmes);
    if (vx::passup(errmes, "ANSCK")) return;
    const char a = answer[0];
    if (choices.find(a) != std::string_view::npos) return;
    const char swapped = chcs1(a);
    if (choices.find(swapped) != std::string_view::npos) {
      answer[0] = swapped;
      return;
    }
    vxto1(" Your choice '%t' is not one of those expected.", answer, 0, errmes);
    if (vx::passup(errmes, "ANSCK")) return;
    if (choices.size() <= 20) {
      vxto(" Your choice must be one of the following:", errmes);
      if (vx::passup(errmes, "ANSCK")) return;
      std::string listed;
      for (char c : choices) listed += std::string("  ") + c;
      vxto1("%s", listed, 0, errmes);
      if (vx::passup(errmes, "ANSCK")) return;
    }
    const int32_t recover = vxrec(errmes);
    if (vx::passup(errmes, "ANSCK")) return;
    if (!recover) {
      vx::fail(errmes, "E-Unexpected choice in batch", "ANSCK");
      return;
    }
    vxto("Please enter your choice again.", errmes);
    if (vx::passup(errmes, "ANSCK")) return;
  }
}

void vxpaus(fstr line, fstr errmes) {
  vxincs(line, errmes);
  vx::passup(errmes, "VXPAUS");
}

void vxinnt(int32_t& value, fstr errmes) {
  vx::Arr1<int32_t> one(1);
  vxinia(1, one, 1, 1, 1, errmes);
  if (vx::passup(errmes, "VXINNT")) return;
  value = one(1);
}
