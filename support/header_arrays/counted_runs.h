// The one writer and the one reader behind every member of the counted and
// chained record families: records of
//     [lead field,] records left, total, count, count items
// where only the items and the presence of the lead field differ.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "header_arrays/damaged_headers.h"
#include "header_arrays/record_runs.h"
#include "run_frame/arrays.h"
#include "run_frame/binary_fields.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"

namespace vx::runs {

// 32-bit numbers, taken from or stored into a span.
template <class T>
struct number_items {
  std::span<T> a;
  int64_t width() const { return 4; }
  void put(recbuf& r, int64_t pos, int64_t n) const {
    for (int64_t k = 0; k < n; ++k) {
      if constexpr (std::is_same_v<std::remove_const_t<T>, float>)
        r.f32(at1(a, pos + k));
      else
        r.i32(at1(a, pos + k));
    }
  }
  // Takes n items from the record, storing those at positions up to dim.
  void take(recreader& rd, int64_t pos, int64_t n, int32_t dim) {
    const int64_t kept = std::clamp<int64_t>(int64_t{dim} - pos + 1, 0, n);
    for (int64_t k = 0; k < kept; ++k) {
      if constexpr (std::is_same_v<T, float>)
        at1(a, pos + k) = rd.f32();
      else
        at1(a, pos + k) = rd.i32();
    }
  }
};

// Strings of `chars` characters: the first `chars` characters of each
// element (the whole element when chars is the element length).
struct string_out {
  const TextArr* arr;
  int64_t chars;
  int64_t width() const { return chars; }
  void put(recbuf& r, int64_t pos, int64_t n) const {
    for (int64_t k = 0; k < n; ++k) r.text((*arr)(pos + k), static_cast<std::size_t>(chars));
  }
};

struct string_items {
  TextArr* arr;
  int64_t chars;
  int64_t width() const { return chars; }
  void take(recreader& rd, int64_t pos, int64_t n, int32_t dim) {
    const int64_t kept = std::clamp<int64_t>(int64_t{dim} - pos + 1, 0, n);
    for (int64_t k = 0; k < kept; ++k) (*arr)(pos + k).sub(1, chars).set(rd.text(static_cast<std::size_t>(chars)));
  }
};

struct writer_form {
  std::string_view name;   // trace name
  bool lead;               // records begin with the lead field
  std::string_view filpb;  // the lead field
};

// Writes items start..start+total-1 as one run of m items per record; the
// argument checks are the caller's.
template <class Items>
void write_run(int32_t unit, int32_t start, int32_t total, int64_t m, const writer_form& f, const Items& items,
               fstr errmes) {
  int64_t nrecleft = (int64_t{total} - 1) / m + 1;
  int64_t left = total, pos = start;
  recbuf r;
  do {
    const int64_t n = std::min(m, left);
    r.clear();
    if (f.lead) r.text(f.filpb);
    r.i32(static_cast<int32_t>(nrecleft));
    r.i32(total);
    r.i32(static_cast<int32_t>(n));
    items.put(r, pos, n);
    if (!write(unit, r.bytes(), f.name, errmes)) return;
    --nrecleft;
    left -= n;
    pos += n;
  } while (left > 0);
  if (!eq(nrecleft, 0, "E 4 210", errmes)) vx::passup(errmes, f.name);
}

struct reader_form {
  std::string_view name;        // trace name
  bool lead = true;             // records begin with a lead field
  std::string_view expected{};  // the expected lead field
  fstr buf{};                   // receives each lead field
  bool incpar_room = false;     // room as a parameter problem, else the file is damaged
  std::string_view capname{};   // the capacity's name for the parameter problem
  read_report how = read_report::common;
  bool items_only_if_total = false;  // a record's items are read only while total is not 0
};

// Reads one run into positions start.. of the array (the entry checks are
// the caller's).  Each record is checked before any of its items is stored.
template <class Items>
void read_run(int32_t unit, int32_t dim, int32_t start, int32_t& total, const reader_form& f, Items& items,
              fstr errmes) {
  std::string rec;
  int64_t sum = 0, pos = start, prev = 0;
  bool first = true;
  for (;;) {
    const bool with_items = !f.items_only_if_total || total != 0;
    if (!read(unit, rec, f.how, f.name, errmes)) return;
    recreader rd(rec);
    if (f.lead) {
      const std::string_view lead = rd.text(f.buf.size());
      if (!rd.short_read()) f.buf.set(lead);
    }
    const int32_t nrecleft = rd.i32();
    const int32_t rtotal = rd.i32();
    const int32_t nthis = rd.i32();
    if (rd.short_read() || (with_items && !holds(rd.remaining(), nthis, items.width())))
      return short_record(unit, f.how, f.name, errmes);

    // The counts of the records must hold together, or the file is
    // damaged (the user's error, never the program's).
    const auto damaged = [&](std::string_view message) { ha::damaged(unit, errmes, message, f.name); };
    if (nthis < 0 || nthis > rtotal) return damaged("E-Item count of a record out of range");
    if (f.lead && !vx::same(f.buf, f.expected)) return damaged("E-Expected blanks not found");
    if (first) {
      total = rtotal;
      // A run too long for a capacity of the program (a parameter) is that
      // parameter's problem; for an array sized by the file's own counts,
      // the file is damaged.
      const int64_t needed = int64_t{start} + rtotal - 1;
      if (f.incpar_room && needed > dim) {
        // On the run's own file the parameter is the program's problem; a
        // file from outside holds more than the program takes (the user's).
        if (vxfiles::made_by_run(unit))
          room(needed, dim, f.capname, errmes);
        else
          room_for_input(unit, needed, dim, f.capname, errmes);
        return (void)vx::passup(errmes, f.name);
      }
      if (needed > dim) return damaged("E-More items than the array holds");
    } else if (nrecleft != prev - 1) {
      return damaged("E-Records out of step");
    }
    if (rtotal != total) return damaged("E-Records out of step");

    if (with_items) items.take(rd, pos, nthis, dim);
    sum += nthis;
    if (nrecleft > 1) {
      pos += nthis;
      prev = nrecleft;
      first = false;
      continue;
    }
    if (sum != total) damaged("E-Records out of step");
    return;
  }
}

}  // namespace vx::runs
