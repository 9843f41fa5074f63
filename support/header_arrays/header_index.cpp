/*
 * Keeps header positions in file order up to covered_, extending that known stretch as records are
 * scanned or written and shortening it when an earlier part is overwritten. A written header waits
 * in pending_ until described confirms its description records. The free functions at the end
 * fetch or create the index attached to a unit.
 */
#include "header_arrays/header_index.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"
#include "run_frame/vxbas1.h"

namespace ha {

std::size_t header_index::first_from(int64_t pos) const {
  // The binary search needs headers_ in rising order of pos: with headers at 0 and 500, pos 1
  // gives index 1.
  const auto it = std::lower_bound(headers_.begin(), headers_.end(), pos,
                                   [](const indexed_header& h, int64_t p) { return h.pos < p; });
  return static_cast<std::size_t>(it - headers_.begin());
}

void header_index::add(indexed_header h) {
  pending_.reset();
  covered_ = h.after_desc;
  last_lead_ = h.lead;
  headers_.push_back(std::move(h));
}

void header_index::reach(int64_t end, std::string_view lead) {
  if (end <= covered_) return;
  pending_.reset();
  covered_ = end;
  last_lead_ = lead;
}

// A header stays only if its description ends at or before pos. With one at 100 whose description
// ends at 200, cut(150) drops it and leaves covered_ at 100; cut(200) keeps it.
void header_index::cut(int64_t pos) {
  pending_.reset();
  while (!headers_.empty() && headers_.back().after_desc > pos) {
    // Within a header's description: what is known ends before its record.
    if (headers_.back().pos < pos) pos = headers_.back().pos;
    headers_.pop_back();
  }
  covered_ = pos;
  if (pos == 0)
    last_lead_.clear();
  else if (!headers_.empty() && headers_.back().after_desc == pos)
    last_lead_ = headers_.back().lead;
  else
    last_lead_ = blank_lead;  // a record after a description: its lead field is blank
}

void header_index::record_written(int64_t pos, int64_t end, std::string_view head) {
  // The records after a header record follow one another.
  if (pending_ && pos != end_) pending_.reset();
  if (pos < covered_) cut(pos);
  end_ = end;
  if (pending_) {
    ++pending_->records;
    return;
  }
  // After a cut inside a description covered_ lies below pos, so this record cannot extend the
  // index.
  if (pos != covered_) return;
  if (vx::rtrim(head).empty()) {
    covered_ = end;
    last_lead_ = head;
    return;
  }
  // A header record.  Without the Header Array mark a scan reads no
  // description: the record is all of it.
  if (mark_ == 0) {
    add({pos, end, end, std::string(head), vx::padded(head, 40), std::string(head)});
    return;
  }
  // covered_ stays at pos meanwhile, so the description records that follow are counted, not cut.
  pending_ = pending_header{pos, end, std::string(head), 0};
}

void header_index::record_read(int64_t pos, int64_t end, std::string_view head) {
  if (pos != covered_ || pending_ || !vx::rtrim(head).empty()) return;
  covered_ = end;
  last_lead_ = head;
}

// Needs exactly count records written without a gap after the header; end_ is then the end of its
// description.
void header_index::described(int64_t pos, int32_t count, std::string_view name) {
  if (pending_ && pending_->pos == pos && covered_ == pos && pending_->records == count)
    add({pos, pending_->after_record, end_, pending_->head, vx::padded(name, 40), std::string(blank_lead)});
  pending_.reset();
}

header_index* find_index(int32_t unit, int32_t mark) {
  auto* ix = dynamic_cast<header_index*>(vxfiles::notes(unit));
  return ix && ix->mark() == mark ? ix : nullptr;
}

// Notes of another class are left in place and give null; an index with a different mark is
// replaced.
header_index* index_of(int32_t unit, int32_t mark) {
  if (header_index* ix = find_index(unit, mark)) return ix;
  vxfiles::file_notes* other = vxfiles::notes(unit);
  if (other != nullptr && dynamic_cast<header_index*>(other) == nullptr) return nullptr;
  vxfiles::keep_notes(unit, std::make_unique<header_index>(mark));
  return find_index(unit, mark);
}

// Slots count from 1, so first_unit is slot 1.
int32_t mark_of(int32_t unit) {
  const int32_t slot = unit - vxbas1::first_unit + 1;
  if (slot < 1 || slot > vxbas1::npool || vxbas1::st.unitalloc(slot) == 0) return -1;
  return vxbas1::st.vxishafile(slot);
}

}  // namespace ha
