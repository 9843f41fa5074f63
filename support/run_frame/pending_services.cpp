#include "run_frame/pending_services.h"

#include <string>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxrun.h"

void vxincs(vx::fstr line, vx::fstr errmes) {
  // The prompt marker: a line break before the read.
  vxto("\\n ", errmes);
  if (vx::passup(errmes, "VXINCS")) return;
  std::string l;
  const int32_t s = vxterm::terminal_in().read_line(l);
  if (s == -1) {
    vxto1("\\n  **STOP since end of file reached during\\n%s", "    a read statement from default input unit *.", 0,
          errmes);
    if (vx::passup(errmes, "VXINCS")) return;
    vx::fail(errmes, "E--END OF FILE DURING READ", "VXINCS");
    return;
  }
  if (s != 0) {
    vxto("\\n Error reading your input.", errmes);
    if (vx::passup(errmes, "VXINCS")) return;
    vx::fail(errmes, "E-Unexpected input in non-recovery mode", "VXINCS");
    return;
  }
  for (auto& c : l)
    if (c == '\t') c = ' ';
  vxto1("%t", l.empty() ? std::string_view(" ") : std::string_view(l), 0, errmes);
  if (vx::passup(errmes, "VXINCS")) return;
  line.set(l);
}

void ansck(vx::fstr answer, std::string_view choices, vx::fstr errmes) {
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
    if (!vxrec(errmes)) {
      if (vx::passup(errmes, "ANSCK")) return;
      vx::fail(errmes, "E-Unexpected choice in batch", "ANSCK");
      return;
    }
    vxto("Please enter your choice again.", errmes);
    if (vx::passup(errmes, "ANSCK")) return;
  }
}

void vxcvbf(std::string_view fname, int32_t& converted, vx::fstr nametoopen, vx::fstr errmes) {
  converted = 0;
  nametoopen.set(fname);
  if (nametoopen.size() < fname.size()) vx::interr(errmes, "E-CONVNM not long enough", "VXCVBF");
}

void vxlahtbf(std::string_view, int32_t&, vx::fstr) {}

void rcrepw(int32_t unit, std::string_view filetype, int32_t echo, int32_t outunit, vx::fstr errmes) {
  const bool known = iccheq(filetype, "header") || iccheq(filetype, "formatted") || iccheq(filetype, "unformatted");
  if (iccheq(filetype, "print")) {
    vx::interr(errmes, "E-Print file creation read error", "RCREPW");
    return;
  }
  if (!known) {
    vx::fail(errmes, "E-UNEXPECTED FILE TYPE", "RCREPW");
    return;
  }
  vxfiles::rewind(unit);
  if (!echo) return;
  vxtog("u", outunit, "\\n !  (There is no CREATION information on this file.)\\n", "\\x", "\\x", " ", " ", " ", 0, 0,
        0.0f, 0.0f, errmes);
  vx::passup(errmes, "RCREPW");
}
