/*
 * Appends token records behind the last one of a statement, or overwrites records at a given
 * place, leaving the writing itself to zpttk1 and zptio.
 */
#include "statement_parser/token_sink.h"

#include "run_frame/errors.h"
#include "statement_records/token_records.h"

namespace vx {

void token_sink::put(std::string_view tktp, int32_t value, std::string_view text, fstr errmes) const {
  int32_t used = 0;
  zpttk1(0, dim, name, rec, nrec + 1, tktp, value, text, used, errmes);
  // On failure nrec stays, so it counts no record of a token that was not written properly.
  if (!isE(errmes)) nrec += used;
}

void token_sink::put_index(int32_t index, fstr errmes) const {
  int32_t used = 0;
  zptio(0, dim, name, rec, nrec + 1, 0, index, 0, used, errmes);
  if (!isE(errmes)) nrec += used;
}

int32_t token_sink::put_at(int32_t at, std::string_view tktp, int32_t value, fstr errmes) const {
  int32_t used = 0;
  zpttk1(0, dim, name, rec, at, tktp, value, " ", used, errmes);
  // The caller can compare this count with the room the overwritten token had.
  return used;
}

}  // namespace vx
