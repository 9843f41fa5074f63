/*
 * Prints the echo of a header read or written and the report of a header with the wrong data type.
 * Both give their text to vxto2 and take the caller's NAME, so that the trace names the reader or
 * writer that called.
 */
#include "header_arrays/header_reports.h"

#include <string>

#include "header_arrays/ha_format.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxrun.h"

namespace ha {

void echo_header(std::string_view first, std::string_view done, std::string_view header, int32_t i1, int32_t i2,
                 std::string_view name, vx::fstr errmes) {
  if (is_system_header(header)) return;
  vx::ftext eha(5);
  vxeha(eha, errmes);
  if (vx::passup(errmes, name)) return;
  if (!vx::same(eha, "on") && !vx::same(eha, "local")) return;
  vxto2(first, " " + std::string(done) + ". Header '%s')", header, " ", i1, i2, errmes);
  vx::passup(errmes, name);
}

void wrong_type(int32_t unit, std::string_view header, std::string_view line, std::string_view message, bool unknown,
                std::string_view name, vx::fstr errmes) {
  vxto2(line, "  at header '%s'.", header, " ", 0, 0, errmes);
  if (vx::passup(errmes, name)) return;
  // Names the file after the header line has gone out; a failed print returns earlier and leaves
  // its own error in place of MESSAGE.
  vxtun(unit);
  (void)unknown;
  vx::fail(errmes, message, name);
}

}  // namespace ha
