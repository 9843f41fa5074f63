// Error status, error trace and failure reports.
//
// Every routine reports its outcome in ERRMES, a fixed-width text passed as
// its last argument: blank on success, beginning "E" on an error, "W" on a
// warning.  The routine that first finds an error sets ERRMES and starts the
// error trace with peretm; every caller on the way up adds its line with
// peret and returns.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// First line of an error trace: a blank line, the return line and the
// message line.
void peretm(std::string_view name, std::string_view message);
// One return line of the error trace.
void peret(std::string_view name);
// Sets the internal-error flag and prints the internal-error box on the unit
// (0: terminal and log).
void vxpger(int32_t unit);

void vxaerr(int32_t status, vx::fstr errmes);
void vxderr(int32_t status, vx::fstr errmes);
// Warning count: action "st" sets it to n, "in" adds n, "hm" returns it in n.
void vxwrn(std::string_view action, int32_t& n);
void incpar(int32_t needed, int32_t current, std::string_view name, vx::fstr errmes);
void tstlei(int32_t a, int32_t b, std::string_view code, vx::fstr errmes);
void tsteqi(int32_t a, int32_t b, std::string_view code, vx::fstr errmes);
// The lines that tstlei and tsteqi print when A is greater than B, or
// differs from it, for a check whose failure its caller reports itself
// (damaged input).
void say_greater(int32_t a, int32_t b, vx::fstr errmes);
void say_unequal(int32_t a, int32_t b, vx::fstr errmes);
void tsteqc(std::string_view a, std::string_view b, std::string_view code, vx::fstr errmes);
void dcdev(std::string_view code, vx::fstr errmes);
void vxeofe(int32_t unit, vx::fstr errmes);
void vxrerr(int32_t unit, int32_t iostat, vx::fstr errmes);
void vxwerr(int32_t unit, int32_t iostat, vx::fstr errmes);
void vxiwer(int32_t iostat, vx::fstr errmes);
void vxefer(int32_t unit, int32_t iostat, vx::fstr errmes);
void vxtios(int32_t iostat);
void opnofh(std::string_view name, int32_t len, int32_t iostat, vx::fstr errmes);
void vxncal(std::string_view name, vx::fstr errmes);

namespace vx {

// The ERRMES tests.
inline bool isE(std::string_view errmes) { return !errmes.empty() && errmes[0] == 'E'; }
inline bool isW(std::string_view errmes) { return !errmes.empty() && errmes[0] == 'W'; }

// When ERRMES holds an error: adds this routine's return line to the trace
// and answers true, so that the caller can write
//     if (vx::passup(errmes, "VXTO  ")) return;
// The name is printed exactly as given, trailing blanks included.
inline bool passup(fstr errmes, std::string_view name) {
  if (!isE(errmes)) return false;
  peret(name);
  return true;
}

// Allocates N (at least 1) elements of the array A; a refusal is reported
// through vxaerr with NAME's return line added, and answers false.
template <class A>
bool allocate_or_fail(A& a, int64_t n, std::string_view name, fstr errmes) {
  const int status = a.allocate(n < 1 ? 1 : n);
  if (status == 0) return true;
  vxaerr(status, errmes);
  peret(name);
  return false;
}

// An error found here: sets ERRMES and starts the trace.
void fail(fstr errmes, std::string_view message, std::string_view name);

// An internal error (a condition that should never occur): the
// internal-error box, then ERRMES and the start of the trace.  The box is the
// only way to exit status 4.
void interr(fstr errmes, std::string_view message, std::string_view name);

// The name of the file layer in the title line of vxtios.
inline constexpr std::string_view file_layer_name = "C++ file layer";

}  // namespace vx
