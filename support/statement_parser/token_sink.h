// Where the WRITE and DISPLAY parsers put the token records of their
// statement: the record array (in memory), its capacity and name, and the
// number of the last record used.  The records are written by the token
// writers of the statement records, whose readers read them back.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

namespace vx {

struct token_sink {
  TextArr& rec;
  int32_t dim;
  std::string_view name;
  int32_t& nrec;

  // Token TKTP with the integer VALUE or the text TEXT behind the last
  // record; NREC moves on by the records it took.
  void put(std::string_view tktp, int32_t value, std::string_view text, fstr errmes) const;
  // The tokens of index argument INDEX (no offset).
  void put_index(int32_t index, fstr errmes) const;
  // Token TKTP with VALUE written over the records from AT on; the number
  // of records it took.  NREC stays.
  int32_t put_at(int32_t at, std::string_view tktp, int32_t value, fstr errmes) const;
};

}  // namespace vx
