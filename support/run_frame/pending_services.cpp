#include "run_frame/pending_services.h"

#include <string>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"

void vxcvbf(std::string_view fname, int32_t& converted, vx::fstr nametoopen, vx::fstr errmes) {
  converted = 0;
  nametoopen.set(fname);
  if (nametoopen.size() < fname.size()) vx::interr(errmes, "E-CONVNM not long enough", "VXCVBF");
}

void vxlahtbf(std::string_view, int32_t&, vx::fstr) {}

void zgier(int32_t, int32_t, vx::fstr errmes) { vx::fail(errmes, "E-Arithmetic error", "ZGIER"); }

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
