/*
 * Checks sizes held in 64 bits and moves whole records, turning each failure into an error text in
 * errmes and a false answer. The checks hand their values to the 32-bit helpers while these fit,
 * and otherwise decide here and print the same lines with the values as text. The transfers call
 * the file layer, take status 0 as success and send any other status to read_failed or
 * write_failed. Callers are expected to stop on false, since the report has been made by then.
 */
#include "header_arrays/record_runs.h"

#include <limits>

#include "header_arrays/damaged_headers.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/unit_files.h"

namespace vx::runs {
namespace {
// Both limits are inside the range: 2147483647 fits, 2147483648 does not. Callers test this before
// narrowing, because a cast of a larger value would give a different number.
bool fits(int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

// The end of a failed assertion whose values did not fit in 32 bits: as the
// helper itself ends it.
void assertion_end(std::string_view helper, std::string_view code, fstr errmes) {
  // When passup answers true nothing more is added; the location code and the closing steps belong
  // only to the other case.
  if (vx::passup(errmes, helper)) return;
  dcdev(code, errmes);
  vxpger(0);
  peretm(helper, errmes);
}

// A location code that does not begin with "E" is a fault in the caller;
// the 32-bit helpers report it whatever the values.
bool code_ok(std::string_view code) { return !code.empty() && code[0] == 'E'; }
}  // namespace

// Example: a = 3000000000 and b = 5 with a code beginning with "E" skip the 32-bit helper, fail
// the comparison below and are printed in full. With a bad code the helper is called even then,
// and a value that does not fit is passed as 0 instead of being cut.
bool le(int64_t a, int64_t b, std::string_view code, fstr errmes) {
  if (!code_ok(code) || (fits(a) && fits(b))) {
    // The 32-bit helper decides (and reports a bad code itself).
    tstlei(static_cast<int32_t>(fits(a) ? a : 0), static_cast<int32_t>(fits(b) ? b : 0), code, errmes);
    // A bad code gives false even when the values are in order, so le(1, 2, "X", errmes) fails.
    return code_ok(code) && !vx::isE(errmes);
  }
  if (a <= b) return true;
  // The values go in as text through %t, since the integer arguments of vxto2 could not carry
  // them.
  vxto2("\\n \\%\\% One integer with value %t", "\\b  should not have been greater than %t.\\n", vx::itoa(a),
        vx::itoa(b), 0, 0, errmes);
  assertion_end("TSTLEI", code, errmes);
  return false;
}

// Follows the same two paths as le, with equality as the test.
bool eq(int64_t a, int64_t b, std::string_view code, fstr errmes) {
  if (!code_ok(code) || (fits(a) && fits(b))) {
    tsteqi(static_cast<int32_t>(fits(a) ? a : 0), static_cast<int32_t>(fits(b) ? b : 0), code, errmes);
    return code_ok(code) && !vx::isE(errmes);
  }
  if (a == b) return true;
  vxto2("\\n \\%\\% Two unequal integers should have been equal.", "\\n  Their values are %t and %t.\\n", vx::itoa(a),
        vx::itoa(b), 0, 0, errmes);
  assertion_end("TSTEQI", code, errmes);
  return false;
}

// The answer is read back from errmes after the call; no comparison is made here.
bool eqc(std::string_view a, std::string_view b, std::string_view code, fstr errmes) {
  tsteqc(a, b, code, errmes);
  return !vx::isE(errmes);
}

// A needed size equal to the capacity passes. Otherwise the answer is false on each path, and the
// size decides only who reports: 5000 against 1000 goes to incpar, 5000000000 against 1000 is
// written out below.
bool room(int64_t needed, int32_t capacity, std::string_view name, fstr errmes) {
  if (needed <= capacity) return true;
  if (fits(needed)) {
    incpar(static_cast<int32_t>(needed), capacity, name, errmes);
    return false;
  }
  // The texts fill the %t places in order, name and then needed size, while capacity fills the %i.
  vxto2("\\n (Parameter problem with '%t'.)", "\\n (Current value is %i but should be at least %t.)\\n", name,
        vx::itoa(needed), capacity, 0, errmes);
  if (vx::passup(errmes, "INCPAR")) return false;
  vx::interr(errmes, "E-Parameter value problem", "INCPAR");
  return false;
}

// The meaning of the capacity is chosen by comparing the text of name, so an ordinary array must
// not be given the header_sizes text as its name, or its shortage would be reported as damage of
// the file.
bool room_for_input(int32_t unit, int64_t needed, int32_t capacity, std::string_view name, fstr errmes) {
  if (needed <= capacity) return true;
  if (name == header_sizes) {
    // The capacity is what the header's own sizes take: a file that holds
    // more there is damaged.
    vxto2("\\n (The file gives %t items here, where the header's sizes take %i.)", "\\x", vx::itoa(needed), " ",
          capacity, 0, errmes);
    if (vx::passup(errmes, "INCPAR")) return false;
    ha::damaged(unit, errmes, "E-More items than the header's sizes take", "INCPAR");
    return false;
  }
  vxto2("\\n (Parameter problem with '%t'.)", "\\n (Current value is %i but should be at least %t.)\\n", name,
        vx::itoa(needed), capacity, 0, errmes);
  if (vx::passup(errmes, "INCPAR")) return false;
  vxtun(unit);
  vx::fail(errmes, "E-Parameter value problem", "INCPAR");
  return false;
}

// Every status except end of file is reported as a read error, a short record included. It must be
// called only after a failure: it does not test for status 0, and it returns false in all cases so
// that a reader can return its result directly.
bool read_failed(int32_t unit, int32_t status, read_report how, std::string_view name, fstr errmes) {
  const bool eof = status == vxfiles::ios_eof;
  if (how == read_report::common) {
    if (eof)
      vxeofe(unit, errmes);
    else
      vxrerr(unit, status, errmes);
    peretm(name, errmes);
    return false;
  }
  if (eof)
    vxto2("\\n  **STOP since end of file reached during", "\\n    a read statement from unit number %i.", " ", " ",
          unit, 0, errmes);
  else
    vxto2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ", unit,
          status, errmes);
  if (vx::passup(errmes, name)) return false;
  // Reached only when passup did not end the report.
  vxtun(unit);
  vx::fail(errmes, eof ? "E--END OF FILE DURING READ" : "E--READ ERROR", name);
  return false;
}

bool write_failed(int32_t unit, int32_t status, std::string_view name, fstr errmes) {
  vxwerr(unit, status, errmes);
  peretm(name, errmes);
  return false;
}

bool read(int32_t unit, std::string& bytes, read_report how, std::string_view name, fstr errmes) {
  const int32_t status = vxfiles::read_record(unit, bytes);
  return status == 0 || read_failed(unit, status, how, name, errmes);
}

// The flag direct is handed through without being looked at, so the caller has to examine it to
// learn where the rest of the record went.
bool read_split(int32_t unit, std::size_t n, std::string& bytes, const std::function<char*(std::size_t)>& room,
                bool& direct, read_report how, std::string_view name, fstr errmes) {
  const int32_t status = vxfiles::read_record_split(unit, n, bytes, room, direct);
  return status == 0 || read_failed(unit, status, how, name, errmes);
}

// Gives no answer, unlike read_failed, so the reader must return by itself after the call.
void short_record(int32_t unit, read_report how, std::string_view name, fstr errmes) {
  read_failed(unit, vxfiles::ios_record_short, how, name, errmes);
}

bool write(int32_t unit, std::string_view bytes, std::string_view name, fstr errmes) {
  const int32_t status = vxfiles::write_record(unit, bytes);
  return status == 0 || write_failed(unit, status, name, errmes);
}

bool write_line(int32_t unit, std::string_view line, std::string_view name, fstr errmes) {
  const int32_t status = vxfiles::write_line(unit, line);
  return status == 0 || write_failed(unit, status, name, errmes);
}

// A write that succeeded can still fail here, so the result needs the same check as that of write.
bool flush(int32_t unit, std::string_view name, fstr errmes) {
  const int32_t status = vxfiles::flush(unit);
  return status == 0 || write_failed(unit, status, name, errmes);
}

}  // namespace vx::runs
