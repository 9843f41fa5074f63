/*
 * Looks up the "debug options =" statement among the stored Command-file statements, turns its
 * numbers into flags and prints how many were read. The search marks the statement it finds as
 * consumed by making its cmst entry negative, so repeating the same search afterwards can only
 * turn up a second statement. Errors travel in errmes, and a failure ends the routine at once.
 */
#include "command_file/debug_statement.h"

#include <cstdlib>
#include <string_view>

#include "command_file/statement_queries.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

using vx::fstr;

void cmdbop(int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst,
            const vx::Arr1<int32_t>& cmen, int32_t ncm, int32_t maxdeb, vx::FixArr1<int32_t, 400>& flags, fstr errmes) {
  constexpr std::string_view keyword = "debug options =";
  // Must come before the loop: the later test of value against maxdeb keeps flags(value) inside
  // the array only if maxdeb is no larger than the array.
  tstlei(maxdeb, static_cast<int32_t>(flags.size()), "E 1 110", errmes);
  if (vx::passup(errmes, "CMDBOP")) return;
  int32_t istat = 0;
  cmgnck(keyword, istat, mmcmch, cmch, mmcm, cmst, cmen, ncm);
  if (istat != 0) {
    // A wrong statement is shown with its marker after its first character.
    const auto mark = [&] {
      cmsep("sm", istat, std::abs(cmst(istat)) + 1, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
      return !vx::passup(errmes, "CMDBOP");
    };
    int32_t nread = 0;
    // k is the number of words to skip from position 1, so the start value 3 passes over "debug",
    // "options" and "=".
    for (int32_t k = 3;; ++k) {
      vx::ftext word(512);
      int32_t endpos = 0;
      cmgnwc(word, istat, 1, endpos, k, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
      if (vx::passup(errmes, "CMDBOP")) return;
      if (vx::same(word, ";")) {
        if (nread == 0) {
          if (!mark()) return;
          vxto(" \\%\\% No debug options listed.", errmes);
          if (vx::passup(errmes, "CMDBOP")) return;
          vx::fail(errmes, "E-No debug options listed", "CMDBOP");
          return;
        }
        vxto1("(%i debug options set.)", " ", nread, errmes);
        if (vx::passup(errmes, "CMDBOP")) return;
        break;
      }
      int32_t valid = 0, value = -1;
      vxctip(word, valid, value, errmes);
      if (vx::passup(errmes, "CMDBOP")) return;
      if (!valid || value < 1) {
        if (!mark()) return;
        vxto(" \\%\\% Positive integer debug options expected but not found.", errmes);
        if (vx::passup(errmes, "CMDBOP")) return;
        vx::fail(errmes, "E-integer debug options expected", "CMDBOP");
        return;
      }
      if (value > maxdeb) {
        if (!mark()) return;
        vxto1(" \\%\\% Debug options cannot exceed %i.", " ", maxdeb, errmes);
        if (vx::passup(errmes, "CMDBOP")) return;
        vx::fail(errmes, "E-debug option too large", "CMDBOP");
        return;
      }
      // Flags set before a failure stay set: with maxdeb 400, the list "5 401" sets flag 5 and
      // then ends in the error.
      flags(value) = 1;
      // Counts the words read, not the distinct flags: "3 3 17 400" reports 4 but sets three
      // flags.
      ++nread;
    }
  }
  int32_t second = 0;
  cmgnck(keyword, second, mmcmch, cmch, mmcm, cmst, cmen, ncm);
  if (second != 0) {
    vxto1("\\n \\%\\% Only one \"debug options = ... ;\" statement is %s", "allowed in a Command file.", 0, errmes);
    if (vx::passup(errmes, "CMDBOP")) return;
    vx::fail(errmes, "E-Two 'DEBUG OPTIONS =' statements", "CMDBOP");
  }
}
