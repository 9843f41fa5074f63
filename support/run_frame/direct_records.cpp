/*
 * Moves one numbered record between a text and a direct-access unit through the vxfiles layer, and
 * turns a nonzero status into a message naming the record, an ERRMES and the start of a trace.
 */
#include "run_frame/direct_records.h"

#include <string>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/unit_files.h"

void zpgtrc(int32_t unit, int32_t recno, vx::fstr text, vx::fstr errmes) {
  constexpr std::string_view name = "ZPGTRC";
  std::string bytes;
  const int32_t ios = vxfiles::read_direct(unit, recno, bytes);
  if (ios == 0) {
    text.set(bytes);
    return;
  }
  vxto1("\\n [Attempting to read record number %i of direct %t.]", "access file", recno, errmes);
  // An error standing in ERRMES at this point is passed up as it is and not replaced by the read
  // error.
  if (vx::passup(errmes, name)) return;
  vxrerr(unit, ios, errmes);
  peretm(name, errmes);
}

void zpptrc(int32_t unit, int32_t recno, std::string_view text, vx::fstr errmes) {
  constexpr std::string_view name = "ZPPTRC";
  const int32_t ios = vxfiles::write_direct(unit, recno, text);
  if (ios == 0) return;
  vxto1("\\n [Attempting to write record number %i of direct %t.]", "access file", recno, errmes);
  if (vx::passup(errmes, name)) return;
  vxwerr(unit, ios, errmes);
  peretm(name, errmes);
}
