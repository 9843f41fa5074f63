/*
 * Turns counters gathered during the run into at most two warnings, first the range checks and
 * then the assertions, each block depending only on its own counts. ERRMES is checked after every
 * message, and an error leaves at once, so a failure in the first block also drops the second.
 */
#include "driver/run_reports.h"

#include <string>

#include "command_file/zgbas1.h"
#include "driver/run_blocks.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"

void zgerwa(vx::fstr errmes) {
  constexpr std::string_view name = "ZGERWA";
  const int32_t initial = zgrcw1::st.initcount(), updated = zgrcw1::st.updcount(), extrapolated = zgrcw1::st.extcount();
  const int32_t total = initial + updated + extrapolated;
  if (total > 0) {
    vxtog("t", 0, "\\n \\%\\%WARNING. There have been %i range-check warnings.",
          "\\n  [Search for '\\%\\% Test that ' in your log \\n%s", "\\x",
          "    file to see the first few of each type of these warnings.]", " ", " ", total, 0, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, name)) return;
    // Each kind adds its word and a blank; a positive total from counts that are not negative
    // means at least one word follows.
    std::string kinds = " ";
    if (initial > 0) kinds += "Initial ";
    if (updated > 0) kinds += "Updated ";
    if (extrapolated > 0) kinds += "Extrapolated ";
    vxto1("  These warnings relate to the following types of values:\\n%t", kinds, 0, errmes);
    if (vx::passup(errmes, name)) return;
  }
  if (zgbas1::st.naswn >= 1) {
    vxto2("\\n \\%\\%WARNING. There have been %i warnings that %s.",
          "\\n  [Search for \"\\%\\% Assertion \" or \"\\%\\% This assertion\"\\n in your log file to see the first "
          "few of these warnings.]",
          "an assertion failed", " ", zgbas1::st.naswn, 0, errmes);
    if (vx::passup(errmes, name)) return;
    // The file name is passed as an argument, not as part of the format, so a "%t" inside it is
    // printed as it stands.
    vxto2(" The values of the Coefficients and Variables involved in",
          "  these assertion failures are in Header Array file\\n  \"%s\".", vx::rtrim(zgbas1::st.assertfailfilename),
          " ", 0, 0, errmes);
    if (vx::passup(errmes, name)) return;
  }
}
