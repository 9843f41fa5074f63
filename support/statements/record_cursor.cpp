/*
 * Reads a record whole, then takes its fields in order; reported_ keeps a failure from being told
 * twice.
 */
#include "statements/record_cursor.h"

#include "run_frame/vxbas1.h"

namespace vx {

bool record_cursor::next() {
  // Empties the reader first, so that no field of the preceding record can be taken after a failed
  // read.
  rd_ = recreader(std::string_view{});
  reported_ = false;
  if (!runs::read(src_.unit, rec_, src_.how, src_.name, errmes_)) {
    reported_ = true;
    return false;
  }
  rd_ = recreader(rec_);
  return true;
}

void record_cursor::lead() { vxbas1::st.tfilpb = rd_.text(4); }

void record_cursor::skip(std::size_t n) { rd_.text(n); }

int32_t record_cursor::i4() { return rd_.i32(); }

int32_t record_cursor::l4() { return rd_.i32() != 0 ? 1 : 0; }

char record_cursor::c1() {
  const std::string_view s = rd_.text(1);
  return s.empty() ? ' ' : s[0];
}

std::string_view record_cursor::c(std::size_t n) { return rd_.text(n); }

bool record_cursor::ok() {
  if (reported_) return false;
  if (!rd_.short_read()) return true;
  // Later calls for this record answer false without a second message.
  reported_ = true;
  runs::short_record(src_.unit, src_.how, src_.name, errmes_);
  return false;
}

}  // namespace vx
