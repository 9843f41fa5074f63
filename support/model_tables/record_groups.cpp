/*
 * Steps over counted record groups one record at a time, checking the lead field and the falling
 * records-left count on the way. skarb drives the loops, and next reads a record and reports its
 * own failures. lead_ok and count_ok leave a failed test in errmes for skarb to pass up.
 */
#include "model_tables/record_groups.h"

#include <string>

#include "run_frame/binary_fields.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/unit_files.h"

using vx::fstr;

namespace {
constexpr std::string_view name = "SKARB";

// Reads the next record's lead field into the buffer and its records-left
// count; the rest of the record is passed over.
bool next(int32_t unit, fstr filpb, int32_t& n, fstr errmes) {
  std::string rec;
  int32_t status = vxfiles::read_record(unit, rec);
  if (status == 0) {
    vx::recreader rd(rec);
    const std::string_view lead = rd.text(filpb.size());
    // A lead cut off by the end of the record leaves the caller's buffer as it was.
    if (!rd.short_read()) filpb.set(lead);
    n = rd.i32();
    if (!rd.short_read()) return true;
    status = vxfiles::ios_record_short;
  }
  if (status == vxfiles::ios_eof) {
    vxeofe(unit, errmes);
  } else {
    vxto1("23700:tfilpb=\"%t\"", filpb, 0, errmes);
    if (vx::passup(errmes, name)) return false;
    vxrerr(unit, status, errmes);
  }
  peretm(name, errmes);
  return false;
}

bool lead_ok(fstr filpb, std::string_view expected, std::string_view code, fstr errmes) {
  tsteqc(filpb, expected, code, errmes);
  return !vx::isE(errmes);
}

// The counts checked here follow a first count of at least 1 and fall by
// one, so the previous count less one never wraps.
bool count_ok(int32_t count, int32_t previous, std::string_view code, fstr errmes) {
  tsteqi(count, previous - 1, code, errmes);
  return !vx::isE(errmes);
}
}  // namespace

void skarb(int32_t unit, int32_t narr, std::string_view expected, fstr filpb, fstr errmes) {
  tsteqi(static_cast<int32_t>(expected.size()), filpb.len(), "E 1 105", errmes);
  if (!vx::isE(errmes)) tstlei(1, narr, "E 1 110", errmes);
  if (vx::passup(errmes, name)) return;
  for (int32_t a = 1; a <= narr; ++a) {
    int32_t n = 0;
    // next has already reported the failure under this routine's name, so a plain return is
    // enough.
    if (!next(unit, filpb, n, errmes)) return;
    if (!lead_ok(filpb, expected, "E 2 115", errmes)) return (void)vx::passup(errmes, name);
    tstlei(1, n, "E 2 120", errmes);
    if (vx::passup(errmes, name)) return;
    int32_t prev = n;
    // The first record is read above and the last one below: with n = 4 this loop reads two
    // records, which must hold 3 and 2.
    for (int32_t k = 1; k <= n - 2; ++k) {
      int32_t c = 0;
      if (!next(unit, filpb, c, errmes)) return;
      if (!lead_ok(filpb, expected, "E 2 125", errmes) || !count_ok(c, prev, "E 2 130", errmes))
        return (void)vx::passup(errmes, name);
      prev = c;
    }
    if (n > 1) {
      int32_t last = 0;
      if (!next(unit, filpb, last, errmes)) return;
      const bool ok = lead_ok(filpb, expected, "E 2 135", errmes) && count_ok(last, prev, "E 2 140", errmes);
      if (!ok) return (void)vx::passup(errmes, name);
      tsteqi(last, 1, "E 2 150", errmes);
      if (vx::passup(errmes, name)) return;
    }
  }
}
