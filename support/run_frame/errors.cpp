/*
 * Turns failures into three things: explanatory lines, a text in ERRMES and an error trace. peretm
 * and peret print the trace lines; fail and interr combine them with ERRMES, and interr also shows
 * the box of vxpger, which sets the internal-error flag. The tst routines compare values and go
 * through assertion_failed, while the read and write reports print the unit and status, let vxtios
 * explain the status and then set ERRMES, leaving the trace to their caller. The warning count
 * lives in vxruni(4).
 */
#include "run_frame/errors.h"

#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {
constexpr std::size_t trace_width = 79;

// The return line "  (ERROR RETURN FROM ROUTINE: name)", or empty when it
// does not fit in the 79-character line buffer.
std::string return_line(std::string_view name) {
  std::string s = "  (ERROR RETURN FROM ROUTINE: " + std::string(name) + ")";
  // The fixed words take 31 characters, so a name of up to 48 fits.
  return s.size() <= trace_width ? s : std::string();
}
}  // namespace

void peretm(std::string_view name, std::string_view message) {
  const std::string ret = return_line(name);
  // Without a return line the message is dropped as well: the fallback is then the whole output.
  if (ret.empty()) {
    vxtowe("t", 0, "x", " **ERROR during internal write in PERETM.");
    return;
  }
  vxtowe("t", 0, "x", " ");
  vxtowe("t", 0, "x", ret);
  std::size_t n = static_cast<std::size_t>(zpsll(message));
  // A message of blanks keeps one of them and prints as "( )"; an empty one prints as "()".
  if (n == 0 && !message.empty()) n = 1;
  const std::string msg = "  (" + std::string(message.substr(0, n)) + ")";
  // The two blanks and the parentheses take 4 characters, so a message of 75 fits and one of 76
  // gives the fallback.
  vxtowe("t", 0, "x", msg.size() <= trace_width ? msg : " **ERROR during internal write in PERETM.");
}

void peret(std::string_view name) {
  const std::string ret = return_line(name);
  vxtowe("t", 0, "x", ret.empty() ? " **ERROR during internal write in PERET." : ret);
}

void vxpger(int32_t unit) {
  // The flag is set whatever UNIT is. ERRMES is no argument here, so the caller has to set it.
  vxbas1::st.vxinternalerroroccurred = 1;
  const std::string pct = "  " + std::string(56, '%');
  const char* lines[] = {
      " ",
      pct.c_str(),
      "  A fatal error has occurred while running this program.",
      " This is probably the result of an internal program error.",
      " Please report this error to the maintainers of this program",
      "  (the people who supply and support your copy of it).",
      " When you report it, please include",
      "   the whole of the output of this run.",
      " Please keep a copy of all relevant files EXACTLY as they",
      "  are now in case they are needed to reproduce the error.",
      "  (Ideally ZIP them into a single ZIP file now",
      "   and attach that ZIP file to your report.)",
      pct.c_str(),
      " ",
  };
  for (const char* l : lines) vxtowe("u", unit, "x", l);
}

namespace {
// The "already allocated" / "not allocated" status of a compiler code.
bool status_means(std::string_view code, int32_t status, bool alloc) {
  // The code arrives padded to 6 characters and is trimmed to compare equal. A status has a
  // meaning only together with its compiler: 151 is a double allocation for IF32 but not for GF32.
  const std::string_view c = vx::rtrim(code);
  if (alloc) {
    if ((c == "IF32" || c == "IF64") && status == 151) return true;
    if (c == "LF95" && status == 1001) return true;
    if (c == "LF90" && status == 165) return true;
    return false;
  }
  if ((c == "IF32" || c == "IF64") && status == 153) return true;
  if (c == "LF95" && status == 1003) return true;
  if (c == "LF90" && status == 166) return true;
  if ((c == "GF32" || c == "GF64") && status == 1) return true;
  return false;
}

// Shared by vxaerr and vxderr. A double allocation, or freeing what was not allocated, is a
// program fault and goes through interr, which prints the box and starts the trace. Lack of memory
// or another failure just sets ERRMES, so the caller adds the trace line, as allocate_or_fail does
// with peret.
void alloc_report(int32_t status, fstr errmes, bool alloc) {
  const std::string_view name = alloc ? "VXAERR" : "VXDERR";
  vx::ftext code(6);
  vxccmp(code, errmes);
  if (vx::passup(errmes, name)) return;
  const bool special = status_means(code, status, alloc);
  if (alloc)
    vxto(special ? "\\n \\%\\% Trying to allocate something already allocated."
                 : "\\n \\%\\% Unable to allocate sufficient memory.",
         errmes);
  else
    vxto(special ? "\\n \\%\\% Trying to deallocate something not allocated." : "\\n \\%\\% Error deallocating memory.",
         errmes);
  if (vx::passup(errmes, name)) return;
  vxto1(" (IOSTAT value is %i.)", " ", status, errmes);
  if (vx::passup(errmes, name)) return;
  vxtios(status);
  if (special) {
    vx::interr(
        errmes,
        alloc ? "E-Trying to allocate something already allocated" : "E-Trying to deallocate something not allocated",
        name);
  } else {
    errmes.set(alloc ? "E-Insufficient memory" : "E-Deallocation error");
  }
}
}  // namespace

void vxaerr(int32_t status, fstr errmes) { alloc_report(status, errmes, true); }
void vxderr(int32_t status, fstr errmes) { alloc_report(status, errmes, false); }

// N is input for "st" and "in" and output for "hm", hence the reference even where a plain value
// would do. Trailing blanks of ACTION are ignored, and an unknown action changes neither N nor the
// count.
void vxwrn(std::string_view action, int32_t& n) {
  const std::string_view a = vx::rtrim(action);
  if (a == "st")
    vxrun::st.vxruni(4) = n;
  else if (a == "in")
    vxrun::st.vxruni(4) += n;
  else if (a == "hm")
    n = vxrun::st.vxruni(4);
}

void incpar(int32_t needed, int32_t current, std::string_view name, fstr errmes) {
  // A capacity equal to the need is enough; a smaller one is an internal error, since the remedy
  // is a change to the program.
  if (current >= needed) return;
  vxto2("\\n (Parameter problem with '%t'.)", "\\n (Current value is %i but should be at least %i.)\\n", name, " ",
        current, needed, errmes);
  if (vx::passup(errmes, "INCPAR")) return;
  vx::interr(errmes, "E-Parameter value problem", "INCPAR");
}

namespace {
// A location code that does not begin with "E": a fault in the caller.
void bad_code(std::string_view helper, std::string_view code, fstr errmes) {
  // The warning is formatted with a scratch text as its status, so ERRMES keeps what it held.
  vx::ftext st(70);
  vxto2(" \\%\\%WARNING in subroutine '%t'", "\\n  ERRVAL is \\b'%t'.", helper, code, 0, 0, st);
  int32_t one = 1;
  vxwrn("in", one);
  // Just the first character is replaced, which makes ERRMES count as an error but keeps the rest:
  // "Xrest of text" becomes "Erest of text".
  if (errmes.size()) errmes[0] = 'E';
}

// After an assertion message: ERRMES from the code, the box, the trace.
void assertion_failed(std::string_view helper, std::string_view code, fstr errmes) {
  // An error already in ERRMES, whether from before the check or from printing its message, is
  // kept; the trace then gets one line and there is no box.
  if (vx::passup(errmes, helper)) return;
  // dcdev must come before peretm, which prints the expanded code from ERRMES as its message line.
  dcdev(code, errmes);
  vxpger(0);
  peretm(helper, errmes);
}
}  // namespace

void say_greater(int32_t a, int32_t b, fstr errmes) {
  vxto2("\\n \\%\\% One integer with value %i", "\\b  should not have been greater than %i.\\n", " ", " ", a, b,
        errmes);
}

void say_unequal(int32_t a, int32_t b, fstr errmes) {
  vxto2("\\n \\%\\% Two unequal integers should have been equal.", "\\n  Their values are %i and %i.\\n", " ", " ", a,
        b, errmes);
}

void tstlei(int32_t a, int32_t b, std::string_view code, fstr errmes) {
  // The code is tested before the values, so a faulty one is reported even when the check itself
  // would pass.
  if (code.empty() || code[0] != 'E') return bad_code("TSTLEI", code, errmes);
  if (a <= b) return;
  say_greater(a, b, errmes);
  assertion_failed("TSTLEI", code, errmes);
}

void tsteqi(int32_t a, int32_t b, std::string_view code, fstr errmes) {
  if (code.empty() || code[0] != 'E') return bad_code("TSTEQI", code, errmes);
  if (a == b) return;
  say_unequal(a, b, errmes);
  assertion_failed("TSTEQI", code, errmes);
}

void tsteqc(std::string_view a, std::string_view b, std::string_view code, fstr errmes) {
  // Unequal lengths are a warning and do not end the check. If the texts then compare equal, the W
  // text stays in ERRMES as the outcome.
  if (a.size() != b.size()) {
    vx::ftext st(70);
    vxto2(" \\%\\%WARNING in subroutine '%t'", "\\n  Unequal lengths %i and %i.", "TSTEQC", " ",
          static_cast<int32_t>(a.size()), static_cast<int32_t>(b.size()), st);
    int32_t one = 1;
    vxwrn("in", one);
    errmes.set("W-Warning in TSTEQC");
  }
  if (code.empty() || code[0] != 'E') return bad_code("TSTEQC", code, errmes);
  if (vx::same(a, b)) return;
  vxto2("\\n \\%\\% Unequal character variables should have been equal.",
        "\\n  Their values are \\b'%t' and \\b'%t'.\\n", a, b, 0, 0, errmes);
  assertion_failed("TSTEQC", code, errmes);
}

// The length of CODE, blanks included, picks the form. "E 1 110" splits into E, " 1" and " 110"
// and gives "E--TYPE: 1  POSITION: 110"; "E 3" has no position and gives "E- TYPE: 3". An empty
// code leaves ERRMES alone.
void dcdev(std::string_view code, fstr errmes) {
  const std::size_t n = code.size();
  if (n == 0) return;
  if (n == 1) {
    errmes.set(code);
  } else if (n <= 3) {
    errmes.set(std::string(1, code[0]) + "- TYPE:" + std::string(code.substr(1)));
  } else {
    errmes.set(std::string(1, code[0]) + "--TYPE:" + std::string(code.substr(1, 2)) +
               "  POSITION:" + std::string(code.substr(3)));
  }
}

void vxeofe(int32_t unit, fstr errmes) {
  // The report uses a scratch status, as do the ones below, so trouble in printing it cannot
  // displace the text set in ERRMES at the end.
  vx::ftext st(70);
  vxto2("\\n  **STOP since end of file reached during", "\\n    a read statement from unit number %i.", " ", " ", unit,
        0, st);
  vxtun(unit);
  errmes.set("E--END OF FILE DURING READ");
}

void vxrerr(int32_t unit, int32_t iostat, fstr errmes) {
  vx::ftext st(70);
  vxto2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ", unit,
        iostat, st);
  vxtun(unit);
  vxtios(iostat);
  errmes.set("E-Read error");
}

void vxwerr(int32_t unit, int32_t iostat, fstr errmes) {
  vxswer(1);
  vx::ftext st(70);
  vxto2("\\n  ** ERROR during write to unit number %i.", "\\n     (IOSTAT value is %i.) \\n%s\\n", " Is the disk full?",
        " ", unit, iostat, st);
  vxtun(unit);
  vxtios(iostat);
  errmes.set("E-WRITE ERROR");
}

void vxiwer(int32_t iostat, fstr errmes) {
  vx::ftext st(70);
  vxto2("\\n  ** ERROR during internal write.", "\\n     (IOSTAT value is %i.)", " ", " ", iostat, 0, st);
  vxtios(iostat);
  errmes.set("E-Internal write error");
}

void vxefer(int32_t unit, int32_t iostat, fstr errmes) {
  vx::ftext st(70);
  vxto2("\\n  **STOP since error putting ENDFILE record on %s %i.", "\\n     (IOSTAT value is %i.)", "unit number", " ",
        unit, iostat, st);
  vxtios(iostat);
  // An error found earlier is the likelier cause and is kept; a blank or a warning is replaced.
  if (!vx::isE(errmes)) errmes.set("E-ENDFILE error");
}

void vxtios(int32_t iostat) {
  // A message stored by the file layer takes precedence over the status, even over status 0. The
  // switch is used when none is stored.
  std::string text(vx::rtrim(vxbas1::st.iomsgstring));
  if (text.empty()) {
    switch (iostat) {
      case -1:
        text = "end-of-file condition occurred";
        break;
      case -2:
        text = "end-of-record condition occurred (?nonadvancing read?)";
        break;
      case vxfiles::ios_wrong_form:
        text = "Tried formatted or unf read from opposite file type";
        break;
      case vxfiles::ios_past_eof:
        text = "Tried to read past end-of-file record";
        break;
      case vxfiles::ios_record_short:
        text = "Attempted to read more data than exists in a record";
        break;
      default:
        text = vxfiles::ios_text(iostat);
        // A status without a text prints nothing, not even the title line.
        if (text.empty()) return;
    }
  }
  vxtowe("t", 0, "x", " ");
  vxtowe("t", 0, "x", "%% " + std::string(vx::file_layer_name) + " error message is:");
  vxtowe("t", 0, "x", text);
  vxtowe("t", 0, "x", " ");
}

void opnofh(std::string_view name, int32_t len, int32_t iostat, fstr errmes) {
  vx::ftext code(6), st(70);
  vxccmp(code, st);
  // In any other case the routine returns silently, so a blank ERRMES afterwards does not mean
  // that the file was opened.
  if (vx::rtrim(code) != "LF90" || iostat != 141) return;
  // A negative LEN shows an empty name, and substr stops at the end of NAME when LEN is too large.
  const std::string_view shown = name.substr(0, static_cast<std::size_t>(len < 0 ? 0 : len));
  vxto1("\\%\\% Unable to open file %s", shown, 0, errmes);
  if (vx::passup(errmes, "OPNOFH")) return;
  vxto1(" Not enough file handles (IOSTAT = %i, %t)", code, iostat, errmes);
  if (vx::passup(errmes, "OPNOFH")) return;
  const char* rest[] = {"\\n\\%\\% You need to add the statement",
                        " FILES=70",
                        "    (no spaces) in a CONFIG file.",
                        " If running Windows NT or 2000, put this",
                        "    statement in the file CONFIG.NT (usually found in",
                        "    C:\\\\WINNT\\\\SYSTEM32), reboot and try running again.",
                        " If running Windows 3.1, 95 or 98, put the FILES",
                        "   statement in CONFIG.SYS (usually found in C:\\\\),",
                        "   reboot and try running again."};
  for (const char* r : rest) {
    vxto(r, errmes);
    // The advice is printed line by line and stops at the first line that leaves an error in
    // ERRMES.
    if (vx::passup(errmes, "OPNOFH")) return;
  }
  vx::fail(errmes, "E - Not enough file handles", "OPNOFH");
}

void vxncal(std::string_view name, fstr errmes) {
  vxto1("\\n Subroutine '%t' should not be called in this setting.", name, 0, errmes);
  // The call ends in an error either way: one from printing is passed up, otherwise interr reports
  // the call as a program fault.
  if (vx::passup(errmes, "VXNCAL")) return;
  vx::interr(errmes, "E-Routine should not be called", "VXNCAL");
}

namespace vx {
void fail(fstr errmes, std::string_view message, std::string_view name) {
  errmes.set(message);
  peretm(name, errmes);
}

void interr(fstr errmes, std::string_view message, std::string_view name) {
  vxpger(0);
  errmes.set(message);
  peretm(name, errmes);
}
}  // namespace vx
