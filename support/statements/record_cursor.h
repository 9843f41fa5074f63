// A cursor over one record of a sequential unformatted statement file: the
// record is read whole, then its fields are taken in order.  A reader may
// take only a prefix (the rest of the record is passed over); a field past
// the end of the record is a read error, never a read into the next record.
//
// A failed read is reported in the form its caller names: the common form
// of vxrerr and vxeofe ("E-Read error", "E--END OF FILE DURING READ"), or
// the statement executors' own lines ("E--READ ERROR",
// "E--END OF FILE DURING READ"); either way the trace starts with the
// caller's name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "header_arrays/record_runs.h"
#include "run_frame/binary_fields.h"
#include "run_frame/fixed_text.h"

namespace vx {

// Where a statement record group is read from, and how a failure is told.
struct record_source {
  int32_t unit = 0;
  runs::read_report how = runs::read_report::own;
  std::string_view name;  // trace name of the reading routine
};

class record_cursor {
 public:
  record_cursor(const record_source& src, fstr errmes) : src_(src), errmes_(errmes) {}
  record_cursor(const record_cursor&) = delete;
  record_cursor& operator=(const record_cursor&) = delete;

  // Reads the next record whole.  False when the read failed (reported).
  bool next();

  // The fields of the record, in order.  Past the end of the record a field
  // gives 0 or blanks and marks the read as failed (see ok).
  void lead();  // the lead field FILPB, into vxbas1::st.tfilpb
  void skip(std::size_t n);
  int32_t i4();
  int32_t l4();  // a logical: any nonzero value is true (1)
  char c1();
  std::string_view c(std::size_t n);
  void c(fstr into) { into.set(c(into.size())); }

  // Were all the fields taken so far inside the record?  Otherwise reports
  // the read error once (status ios_record_short) and answers false.
  bool ok();

  // Bytes of the record not yet taken.
  std::size_t left() const { return rd_.remaining(); }
  const record_source& source() const { return src_; }

 private:
  record_source src_;
  fstr errmes_;
  std::string rec_;
  recreader rd_{std::string_view{}};
  bool reported_ = false;
};

}  // namespace vx
