// Helpers shared by the record-run readers and writers of this subsystem:
// whole-record transfers with their failure reports, and the consistency
// checks on sizes formed in 64 bits.
//
// A record is always read whole: the readers take its fields from the
// buffer, check them against the record's length and the caller's room, and
// only then store anything.  No size that a file can make wrap is formed in
// 32 bits.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace vx::runs {

// Element k (1-based) of an array passed as a span.
using vx::at1;

// The assertion helpers on 64-bit values: tstlei, tsteqi and incpar when
// the values fit in 32 bits, otherwise the same lines with the full values.
// Answer true when the check holds.
bool le(int64_t a, int64_t b, std::string_view code, fstr errmes);
bool eq(int64_t a, int64_t b, std::string_view code, fstr errmes);
// tsteqc; true when the texts are equal.
bool eqc(std::string_view a, std::string_view b, std::string_view code, fstr errmes);
// incpar with the needed size in 64 bits; true when the capacity suffices.
bool room(int64_t needed, int32_t capacity, std::string_view name, fstr errmes);
// The same lines for data from outside the program, which hold more than
// its capacity takes: the user's error, not an internal one.  The file on
// UNIT, which holds them, is named.
// With the capacity name header_sizes the capacity is what the header's own
// sizes take, and more is damage of the file (named with its header).
inline constexpr std::string_view header_sizes = "the sizes of the header";
bool room_for_input(int32_t unit, int64_t needed, int32_t capacity, std::string_view name, fstr errmes);

// How a reader reports a failed read.
enum class read_report {
  common,  // vxeofe / vxrerr
  own,     // the reader's own two lines, "E--READ ERROR" / "E--END OF FILE DURING READ"
};

// Reports a failed read with the status the file layer gave (end of file,
// a record too short, or an operating-system error) as the reader does,
// starts the trace with the reader's name and answers false.
bool read_failed(int32_t unit, int32_t status, read_report how, std::string_view name, fstr errmes);
// Reports a failed write through vxwerr, starts the trace and answers false.
bool write_failed(int32_t unit, int32_t status, std::string_view name, fstr errmes);

// Reads the next record whole.  On failure reports it as the reader does,
// starts the trace with the reader's name and answers false.
bool read(int32_t unit, std::string& bytes, read_report how, std::string_view name, fstr errmes);
// The same for a record read in two steps (vxfiles::read_record_split): its
// first n bytes into bytes, the rest where room says.
bool read_split(int32_t unit, std::size_t n, std::string& bytes, const std::function<char*(std::size_t)>& room,
                bool& direct, read_report how, std::string_view name, fstr errmes);
// Reports a record that holds fewer fields than the reader takes from it (a
// read error) and starts the trace.
void short_record(int32_t unit, read_report how, std::string_view name, fstr errmes);
// Writes one record; on failure reports it through vxwerr, starts the trace
// and answers false.
bool write(int32_t unit, std::string_view bytes, std::string_view name, fstr errmes);
// The same for one line of a text file.
bool write_line(int32_t unit, std::string_view line, std::string_view name, fstr errmes);
// Makes what was written to the file on the unit reach the system, so that
// a full disk is reported where the data met it, before anything says that
// they were written; on failure reports it through vxwerr (the unit, its
// file and the reason), starts the trace and answers false.
bool flush(int32_t unit, std::string_view name, fstr errmes);

// Does a record with `have` bytes left hold n items of `width` bytes each?
inline bool holds(std::size_t have, int64_t n, int64_t width) {
  if (n <= 0 || width <= 0) return true;
  return static_cast<uint64_t>(n) <= have / static_cast<uint64_t>(width);
}

}  // namespace vx::runs
