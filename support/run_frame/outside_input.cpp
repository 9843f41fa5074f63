#include "run_frame/outside_input.h"

#include <string>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"

void vx::damaged_file(int32_t unit, std::string_view part, fstr errmes, std::string_view message,
                      std::string_view name) {
  // A file that this run made itself holds what the program wrote: a
  // fault of the program.
  if (vxfiles::made_by_run(unit)) return vx::interr(errmes, message, name);
  vx::say_damaged_file(unit, part);
  vx::fail(errmes, message, name);
}

void vx::say_damaged_file(int32_t unit, std::string_view part) {
  std::string file;
  if (!vxfiles::name_of(unit, file) || vx::rtrim(file).empty()) file = "on unit " + std::to_string(unit);
  // The lines go out whatever ERRMES holds: the error is set right after.
  vx::ftext e(70);
  if (part.empty())
    vxto1("\\n \\%\\% File \\b'%t' is damaged.", vx::rtrim(file), 0, e);
  else
    vxto2("\\n \\%\\% File \\b'%t' is damaged", "\\n  (found in %t).", vx::rtrim(file), part, 0, 0, e);
}

void vx::damaged_input(fstr errmes, std::string_view message, std::string_view name) {
  if (vxinput::st.reading.empty()) return vx::interr(errmes, message, name);
  const vxinput::source s = vxinput::st.reading.back();
  vx::damaged_file(s.unit, s.what, errmes, message, name);
}
