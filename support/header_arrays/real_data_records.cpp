#include "header_arrays/real_data_records.h"

#include <algorithm>
#include <bit>
#include <new>
#include <string>
#include <vector>

#include "header_arrays/block_order.h"
#include "header_arrays/counted_records.h"
#include "header_arrays/damaged_headers.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/record_runs.h"
#include "run_frame/arrays.h"
#include "run_frame/binary_fields.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

using vx::at1;
using vx::fstr;
using vx::le_f32;
using vx::le_i32;
using vx::runs::read_report;

namespace ha {

std::string seven_text(const dims7& v) {
  std::string s;
  for (int64_t k = 1; k <= 7; ++k) s += vx::rjust(v(k), 7);
  return s;
}

void room_lines(const dims7& s, const dims7& n, const dims7& d, fstr errmes) {
  vxto("\\n Not enough room in array to read data.", errmes);
  if (!vx::isE(errmes)) vxto1(" Start at positions: %t.", seven_text(s), 0, errmes);
  if (!vx::isE(errmes)) vxto1(" Data size is: %t.", seven_text(n), 0, errmes);
  if (!vx::isE(errmes)) vxto1(" Array size is: %t.", seven_text(d), 0, errmes);
}

bool block_fits(const dims7& s, const dims7& n, const dims7& d) {
  for (int64_t k = 1; k <= 7; ++k)
    if (s(k) < 1 || n(k) < 0 || int64_t{s(k)} + n(k) - 1 > d(k)) return false;
  return true;
}

bool sparse_head(int32_t unit, std::string_view name, int32_t& nnz, fstr errmes) {
  std::string rec;
  if (!vx::runs::read(unit, rec, read_report::common, name, errmes)) return false;
  vx::recreader rd(rec);
  const std::string_view lead = rd.text(4);
  nnz = rd.i32();
  const int32_t ikind = rd.i32(), rkind = rd.i32();
  rd.text(80);
  if (rd.short_read()) {
    vx::runs::short_record(unit, read_report::common, name, errmes);
    return false;
  }
  vxbas1::st.tfilpb = lead;
  if (ikind != 4) {
    vxto2(" Wrong KIND_INT = %i read from file.\\n", " Integer KIND must equal %i.", " ", " ", ikind, 4, errmes);
    if (vx::passup(errmes, name)) return false;
    ha::damaged(unit, errmes, "E - Wrong KIND_INT on file", name);
    return false;
  }
  if (rkind != 4) {
    vxto2(" Wrong KIND_REAL = %i read from file.\\n", " Real KIND should equal %i.", " ", " ", rkind, 4, errmes);
    if (vx::passup(errmes, name)) return false;
    ha::damaged(unit, errmes, "E - Wrong KIND_REAL on file", name);
    return false;
  }
  return true;
}

}  // namespace ha

namespace {

// An array of extents x visited by position: element (e1..e7) is at
// off0 + (e1-1)*stride(1) + ... + (e7-1)*stride(7).
struct array_layout {
  int64_t off0 = 1;
  int64_t stride[7] = {};
  // Where the row at the block position r begins.
  int64_t at(const ha::block_rows& r) const {
    int64_t p = off0;
    for (int k = 0; k < 7; ++k) p += (r(k + 1) - 1) * stride[k];
    return p;
  }
};

// Column-major strides of the extents.
array_layout strides_of(const ha::dims7& x, int64_t off0) {
  array_layout l;
  l.off0 = off0;
  int64_t st = 1;
  for (int k = 0; k < 7; ++k) {
    l.stride[k] = st;
    st = ha::mul_sat(st, std::max<int64_t>(x(k + 1), 0));
  }
  return l;
}

// The values of block s..e (inclusive, none empty) from vals into the
// array, dimension 1 fastest.
void place_block(std::span<float> arr, const array_layout& l, const int32_t s[7], const int32_t e[7],
                 const char* vals) {
  const int64_t n1 = int64_t{e[0]} - s[0] + 1;
  for (ha::block_rows r(std::span<const int32_t, 7>(s, 7), std::span<const int32_t, 7>(e, 7)); !r.done(); r.next()) {
    const int64_t base = l.at(r);
    float* dst = &at1(arr, base);
    if (n1 > 1) at1(arr, base + n1 - 1);  // the run's end lies inside the array too
    vx::le_f32s(dst, vals, n1);
    vals += 4 * n1;
  }
}

// Where block s..e (count values, none empty) lies in the array when its
// values are one run there, in the order of the file; null when they are
// not, or when the run would leave the array.
float* block_run(std::span<float> arr, const array_layout& l, const int32_t s[7], const int32_t e[7], int64_t count) {
  int64_t first = l.off0, last = l.off0;
  for (int k = 0; k < 7; ++k) {
    first += (int64_t{s[k]} - 1) * l.stride[k];
    last += (int64_t{e[k]} - 1) * l.stride[k];
  }
  if (last - first + 1 != count || first < 1 || last > static_cast<int64_t>(arr.size())) return nullptr;
  return arr.data() + (first - 1);
}

// The number of values of block s..e, or -1 when an index falls outside
// 1..F(k) (an empty dimension has end = start - 1).
int64_t block_count(const int32_t s[7], const int32_t e[7], const ha::dims7& f) {
  int64_t n = 1;
  for (int k = 0; k < 7; ++k) {
    if (s[k] < 1 || e[k] > f(k + 1) || int64_t{e[k]} < int64_t{s[k]} - 1) return -1;
    n = ha::mul_sat(n, int64_t{e[k]} - s[k] + 1);
  }
  return n;
}

// The reader of "FULL" records in sequential access, shared by rd7rb1 and
// rd7rm: how it reports read errors, the room check of the first record and
// where a block goes.
struct full_form {
  std::string_view name;
  read_report how;
  bool dim_line;  // " Not yet implemented." before "E-Unexpected value of DIM"
};

template <class Room, class Where>
void read_full(int32_t unit, std::string_view expected, const full_form& form, ha::dims7& f, std::span<float> arr,
               Room room, Where where, fstr errmes) {
  const std::string_view name = form.name;
  std::string rec;
  if (!vx::runs::read(unit, rec, form.how, name, errmes)) return;
  vx::recreader rd(rec);
  const std::string lead(rd.text(expected.size()));
  int64_t prev = rd.i32();
  const int32_t ndim = rd.i32();
  f.fill(1);
  for (int32_t k = 1; k <= std::min(ndim, 7); ++k) f(k) = rd.i32();
  if (rd.short_read()) return vx::runs::short_record(unit, form.how, name, errmes);
  if (lead != expected) return ha::damaged(unit, errmes, "E-Expected blanks not found", name);
  if (ndim < 1 || ndim > 7) return ha::damaged(unit, errmes, "E-DIM out of range", name);
  if (ndim != 7) {
    if (form.dim_line) {
      vxto(" Not yet implemented.", errmes);
      if (vx::passup(errmes, name)) return;
    }
    return ha::damaged(unit, errmes, "E-Unexpected value of DIM", name);
  }
  if (!room(f, errmes)) return;
  const array_layout l = where(f);
  ha::block_order order(&f(1), 7);

  for (;;) {
    // The extents record.
    if (!vx::runs::read(unit, rec, form.how, name, errmes)) return;
    vx::recreader er(rec);
    const std::string elead(er.text(expected.size()));
    const int64_t enrec = er.i32();
    int32_t s[7], e[7];
    for (int k = 0; k < 7; ++k) {
      s[k] = er.i32();
      e[k] = er.i32();
    }
    if (er.short_read()) return vx::runs::short_record(unit, form.how, name, errmes);
    if (enrec != prev - 1) return ha::damaged(unit, errmes, "E-NREC not as expected", name);
    if (elead != expected) return ha::damaged(unit, errmes, "E-Expected blanks not found", name);
    const int64_t count = block_count(s, e, f);
    if (count < 0) return ha::damaged(unit, errmes, "E-Block extents out of range", name);
    if (count > 0 && !order.next(s, e, count, name, errmes)) return ha::say_damaged(unit);

    // The values record: its lead field and records left first; when they
    // pass their checks and the block is one run of the array, the values
    // are read straight into it.
    const std::size_t headn = expected.size() + 4;
    auto straight = [&](std::size_t rest) -> char* {
      if (std::endian::native != std::endian::little || count <= 0 || rec.size() != headn) return nullptr;
      if (rest != 4 * static_cast<std::size_t>(count) || std::string_view(rec).substr(0, expected.size()) != expected)
        return nullptr;
      if (le_i32(rec.data() + expected.size()) != enrec - 1) return nullptr;
      float* run = block_run(arr, l, s, e, count);
      return run ? reinterpret_cast<char*>(run) : nullptr;
    };
    bool direct = false;
    if (!vx::runs::read_split(unit, headn, rec, straight, direct, form.how, name, errmes)) return;
    vx::recreader vr(rec);
    const std::string vlead(vr.text(expected.size()));
    const int64_t vnrec = vr.i32();
    if (vr.short_read()) return vx::runs::short_record(unit, form.how, name, errmes);
    if (vnrec != enrec - 1) return ha::damaged(unit, errmes, "E-NREC not as expected", name);
    if (vlead != expected) return ha::damaged(unit, errmes, "E-Expected blanks not found", name);
    if (!direct) {
      if (vr.remaining() % 4 != 0 || static_cast<int64_t>(vr.remaining() / 4) != count)
        return ha::damaged(unit, errmes, "E-Values record does not hold the block", name);
      if (count > 0) place_block(arr, l, s, e, rec.data() + vr.position());
    }
    if (vnrec == 1) {
      if (!order.complete(name, errmes)) ha::say_damaged(unit);
      return;
    }
    prev = vnrec;
  }
}

// The walk of rd7rsp over the rows of its sub-block, clearing the target
// ahead of the pairs.  Rows that follow one another in the target make one
// stretch, in which point p of the block (counted from 1, dimension 1
// fastest) is target[p + shift()].  The walk clears a whole stretch at a
// time, with one fill: the block at once when it is one stretch of the
// target, a row at a time when its rows lie apart.
class block_walk {
 public:
  block_walk(std::span<float> target, const array_layout& l, const ha::dims7& n)
      : target_(target), l_(l), n1_(n(1)), rows_(n), npoints_(ha::extent_product(n)) {}

  int64_t npoints() const { return npoints_; }
  // The points 1..ready() are cleared (or hold their values), and the
  // points after the last pair placed up to ready() lie in one stretch.
  int64_t ready() const { return ready_; }
  int64_t shift() const { return shift_; }

  // Clears on to the end of the stretch that holds point goal (at most
  // npoints()).  Kept out of the loop over the pairs, which calls it once a
  // stretch.
  [[gnu::noinline]] void reach(int64_t goal) {
    // The part of the target to clear: count values from its element from
    // (0-based).
    int64_t from = ready_ + 1 + shift_, count = 0;
    while (ready_ < npoints_) {
      ha::block_rows next = rows_;
      if (started_) next.next();
      const int64_t base = l_.at(next);
      const int64_t shift = base - 2 - ready_;  // its first point is ready_ + 1
      if (shift != shift_) {
        if (ready_ >= goal) break;  // the end of goal's stretch
        clear(from, count);
        from = base - 1;
        count = 0;
        shift_ = shift;
      }
      rows_ = next;
      started_ = true;
      at1(target_, base);
      if (n1_ > 1) at1(target_, base + n1_ - 1);  // the row's end lies inside the target too
      count += n1_;
      ready_ += n1_;
    }
    clear(from, count);
  }

 private:
  void clear(int64_t from, int64_t count) {
    if (count > 0) std::fill(target_.data() + from, target_.data() + from + count, 0.0f);
  }

  std::span<float> target_;
  const array_layout& l_;
  int64_t n1_;
  ha::block_rows rows_;  // the last row cleared (the first before any)
  bool started_ = false;
  int64_t npoints_;
  int64_t ready_ = 0, shift_ = 0;
};

// The pairs of "SPSE" data after the first record, one record at a time:
// lead field, records left, total, count, count positions, count values.
// Each record is checked as the counted-record readers check theirs, and its
// total against the head record's count, before any of its pairs is given
// out.
class pair_reader {
 public:
  pair_reader(int32_t unit, std::string_view name, int32_t nnz, fstr errmes)
      : unit_(unit), name_(name), nnz_(nnz), errmes_(errmes) {}

  // The pairs of the current record not yet given out, as raw 32-bit
  // little-endian positions and values (n of each), all taken at once;
  // false at the end of the run or after a failure.
  bool next_run(const char*& pos, const char*& val, int32_t& n) {
    if (k_ == nthis_ && !refill()) return false;
    pos = rec_.data() + pos_ + 4 * static_cast<std::size_t>(k_);
    val = rec_.data() + val_ + 4 * static_cast<std::size_t>(k_);
    n = nthis_ - k_;
    k_ = nthis_;
    return true;
  }
  bool failed() const { return failed_; }

 private:
  // Reads records until one holds a pair; false at the end of the run or
  // after a failure.
  [[gnu::noinline]] bool refill() {
    while (k_ == nthis_) {
      if (last_ || failed_) return false;
      if (!record()) {
        failed_ = true;
        return false;
      }
    }
    return true;
  }
  bool record() {
    if (!vx::runs::read(unit_, rec_, read_report::common, name_, errmes_)) return false;
    vx::recreader rd(rec_);
    const std::string_view lead = rd.text(4);
    const int64_t nrecleft = rd.i32();
    const int32_t total = rd.i32(), nthis = rd.i32();
    if (rd.short_read() || !vx::runs::holds(rd.remaining(), nthis, 8)) {
      vx::runs::short_record(unit_, read_report::common, name_, errmes_);
      return false;
    }
    vxbas1::st.tfilpb = lead;
    // The record's counts must hold together, or the file is damaged.
    if (nthis < 0 || nthis > total || !vx::same(vxbas1::st.tfilpb, ha::blank_lead) ||
        (!first_ && nrecleft != prev_ - 1)) {
      ha::damaged(unit_, errmes_, "E-Sparse data records out of step", name_);
      return false;
    }
    if (total != nnz_) {
      ha::damaged(unit_, errmes_, "E-NTOT/NumNZThisHA problem", name_);
      return false;
    }
    first_ = false;
    prev_ = nrecleft;
    sum_ += nthis;
    pos_ = rd.position();
    val_ = pos_ + 4 * static_cast<std::size_t>(nthis);
    nthis_ = nthis;
    k_ = 0;
    if (nrecleft <= 1) {
      last_ = true;
      if (sum_ != total) {
        ha::damaged(unit_, errmes_, "E-Sparse data records out of step", name_);
        return false;
      }
    }
    return true;
  }

  int32_t unit_;
  std::string_view name_;
  int32_t nnz_;
  fstr errmes_;
  std::string rec_;
  std::size_t pos_ = 0, val_ = 0;
  int32_t nthis_ = 0, k_ = 0;
  int64_t prev_ = 0, sum_ = 0;
  bool first_ = true, last_ = false, failed_ = false;
};

}  // namespace

void rd7rb1(int32_t unit, std::string_view expected, int32_t worksize, std::span<float> work, int32_t start,
            ha::dims7& f, fstr errmes) {
  constexpr std::string_view name = "RD7RB1";
  if (expected.size() > 200) return vx::interr(errmes, "E-Blanks too long", name);
  if (!vx::runs::le(1, start, "E 1 110", errmes)) return (void)vx::passup(errmes, name);
  auto room = [&](const ha::dims7& x, fstr e) {
    const int64_t p = ha::extent_product(x);
    if (p <= int64_t{worksize} - start + 1) return true;
    vxto("\\n Not enough room in array to read data.", e);
    if (!vx::isE(e)) vxto1(" Start at position %i.", " ", start, e);
    if (!vx::isE(e)) vxto1(" Data size is: %t", ha::seven_text(x), 0, e);
    if (!vx::isE(e)) vxto1(" Array size is %i.", " ", worksize, e);
    if (vx::passup(e, name)) return false;
    vxtun(unit);
    vx::fail(e, "E-Not enough room in array", name);
    return false;
  };
  auto where = [&](const ha::dims7& x) { return strides_of(x, start); };
  read_full(unit, expected, {name, read_report::own, true}, f, work, room, where, errmes);
}

void rd7rm(int32_t unit, std::string_view access, std::string_view expected, int32_t recno, const ha::dims7& d,
           std::span<float> target, const ha::dims7& s, ha::dims7& f, fstr errmes) {
  constexpr std::string_view name = "RD7RM";
  const bool seq = access == "seq", dir = access == "dir";
  if (!seq && !dir) return vx::fail(errmes, "E-Unexpected access type", name);
  if (seq && expected.size() > 200) return vx::interr(errmes, "E-Blanks too long", name);
  auto room = [&](const ha::dims7& x, fstr e) {
    if (ha::block_fits(s, x, d)) return true;
    ha::room_lines(s, x, d, e);
    if (vx::passup(e, name)) return false;
    vxtun(unit);
    vx::fail(e, "E-Not enough room in array", name);
    return false;
  };
  const array_layout l = [&] {
    array_layout t = strides_of(d, 1);
    for (int k = 0; k < 7; ++k) t.off0 += (int64_t{s(k + 1)} - 1) * t.stride[k];
    return t;
  }();
  if (seq) {
    read_full(
        unit, expected, {name, read_report::common, false}, f, target, room, [&](const ha::dims7&) { return l; },
        errmes);
    return;
  }

  // Direct access: no lead fields; each later record holds the records left,
  // the block's extents and its values.
  std::string rec;
  int64_t r = recno;
  auto next = [&]() {
    const int32_t ios = r >= 1 && r <= ha::int32_max ? vxfiles::read_direct(unit, static_cast<int32_t>(r), rec)
                                                     : vxfiles::ios_bad_record;
    if (ios == 0) return true;
    vxto1("\\n \\%\\% Error reading record number %i.", " ", static_cast<int32_t>(r), errmes);
    if (vx::passup(errmes, name)) return false;
    vxrerr(unit, ios, errmes);
    peretm(name, errmes);
    return false;
  };
  auto short_read = [&]() { vx::runs::short_record(unit, read_report::common, name, errmes); };
  if (!next()) return;
  vx::recreader rd(rec);
  int64_t prev = rd.i32();
  const int32_t ndim = rd.i32();
  f.fill(1);
  for (int32_t k = 1; k <= std::min(ndim, 7); ++k) f(k) = rd.i32();
  if (rd.short_read()) return short_read();
  if (ndim < 1 || ndim > 7) return ha::damaged(unit, errmes, "E-DIM out of range", name);
  if (ndim != 7) return ha::damaged(unit, errmes, "E-Unexpected value of DIM", name);
  if (!room(f, errmes)) return;
  ha::block_order order(&f(1), 7);
  for (;;) {
    ++r;
    if (!next()) return;
    vx::recreader br(rec);
    const int64_t nrec = br.i32();
    int32_t bs[7], be[7];
    for (int k = 0; k < 7; ++k) {
      bs[k] = br.i32();
      be[k] = br.i32();
    }
    if (br.short_read()) return short_read();
    if (nrec != prev - 1) return ha::damaged(unit, errmes, "E-NREC not as expected", name);
    const int64_t count = block_count(bs, be, f);
    if (count < 0) return ha::damaged(unit, errmes, "E-Block extents out of range", name);
    if (count > 0 && !order.next(bs, be, count, name, errmes)) return ha::say_damaged(unit);
    if (static_cast<int64_t>(br.remaining() / 4) < count)
      return ha::damaged(unit, errmes, "E-Values record does not hold the block", name);
    if (count > 0) place_block(target, l, bs, be, rec.data() + br.position());
    if (nrec == 1) {
      if (!order.complete(name, errmes)) ha::say_damaged(unit);
      return;
    }
    prev = nrec;
  }
}

void rd7rs1(int32_t unit, int32_t worksize, std::span<float> work, const ha::dims7& fin, int32_t start, ha::dims7& fout,
            fstr errmes) {
  constexpr std::string_view name = "RD7RS1";
  if (!vx::runs::le(1, start, "E 1 110", errmes)) return (void)vx::passup(errmes, name);
  int32_t nnz = 0;
  if (!ha::sparse_head(unit, name, nnz, errmes)) return;
  fout = fin;
  const int64_t size = ha::extent_product(fin);
  if (size > int64_t{worksize} - start + 1) {
    vxto("\\n Not enough room in array to read data.", errmes);
    if (!vx::isE(errmes)) vxto1(" Start at position %i.", " ", start, errmes);
    if (!vx::isE(errmes)) vxto1(" Data size is: %t", ha::seven_text(fin), 0, errmes);
    if (!vx::isE(errmes)) vxto1(" Array size is %i.", " ", worksize, errmes);
    if (vx::passup(errmes, name)) return;
    vxtun(unit);
    return vx::fail(errmes, "E-Not enough room in array", name);
  }
  if (size > 0) std::fill(&at1(work, start), &at1(work, start + size - 1) + 1, 0.0f);
  pair_reader pairs(unit, name, nnz, errmes);
  const char* pp = nullptr;
  const char* vp = nullptr;
  int32_t m = 0;
  while (pairs.next_run(pp, vp, m)) {
    for (int32_t i = 0; i < m; ++i) {
      const int32_t pos = le_i32(pp + 4 * static_cast<std::size_t>(i));
      if (pos < 1 || pos > size) return ha::damaged(unit, errmes, "E-Sparse position out of range", name);
      at1(work, int64_t{start} - 1 + pos) = le_f32(vp + 4 * static_cast<std::size_t>(i));
    }
  }
}

bool ha::sparse_pairs(int32_t unit, const dims7& fin, std::vector<sparse_pair>& pairs, std::string_view name,
                      fstr errmes) {
  pairs.clear();
  const int64_t size = extent_product(fin);
  if (size > int32_max) {
    vxto1("\\n Sparse data of %t values: 32-bit positions reach at most 2147483647.", vx::itoa(size), 0, errmes);
    if (vx::passup(errmes, name)) return false;
    ha::damaged(unit, errmes, "E-Sparse array too large for its positions", name);
    return false;
  }
  int32_t nnz = 0;
  if (!ha::sparse_head(unit, name, nnz, errmes)) return false;
  // Each pair takes 8 bytes of the file: a count that the file cannot hold
  // takes no more memory than the file could fill.
  int64_t room = std::max(nnz, 0);
  if (const vxfiles::unitfile* f = vxfiles::find(unit)) room = std::min(room, f->size / 8);
  pair_reader reader(unit, name, nnz, errmes);
  const char* pp = nullptr;
  const char* vp = nullptr;
  int32_t m = 0;
  try {
    pairs.reserve(static_cast<std::size_t>(room));
    while (reader.next_run(pp, vp, m)) {
      for (int32_t i = 0; i < m; ++i) {
        const int32_t pos = le_i32(pp + 4 * static_cast<std::size_t>(i));
        if (pos < 1 || pos > size) {
          ha::damaged(unit, errmes, "E-Sparse position out of range", name);
          return false;
        }
        // Positions out of order or given twice are damage, as the readers
        // of the programs' arrays find them: a copy must not tidy them.
        if (!pairs.empty() && pos <= pairs.back().pos) {
          vxto2("\\n Sparse position %i follows position %i:", " the positions of a sparse header rise.", " ", " ", pos,
                pairs.back().pos, errmes);
          if (vx::passup(errmes, name)) return false;
          ha::damaged(unit, errmes, "E-k_NZ/NumNZThisHA problem - sparse case", name);
          return false;
        }
        pairs.push_back({pos, le_f32(vp + 4 * static_cast<std::size_t>(i))});
      }
    }
    if (vx::isE(errmes)) return false;
  } catch (const std::bad_alloc&) {
    pairs = {};
    vxaerr(5014, errmes);
    peretm(name, errmes);
    return false;
  }
  return true;
}

void rd7rsp(int32_t unit, const ha::dims7& d, std::span<float> target, const ha::dims7& s, const ha::dims7& n,
            fstr errmes) {
  constexpr std::string_view name = "RD7RSP";
  if (!ha::block_fits(s, n, d)) {
    ha::room_lines(s, n, d, errmes);
    if (vx::passup(errmes, name)) return;
    vxtun(unit);
    return vx::fail(errmes, "E-Not enough room in array", name);
  }
  int32_t nnz = 0;
  if (!ha::sparse_head(unit, name, nnz, errmes)) return;
  const array_layout l = [&] {
    array_layout t = strides_of(d, 1);
    for (int k = 0; k < 7; ++k) t.off0 += (int64_t{s(k + 1)} - 1) * t.stride[k];
    return t;
  }();
  // The pairs are matched in order against the points of the sub-block,
  // counted from 1 with dimension 1 fastest: a pair is taken when its
  // position lies beyond the last one taken and within the block.  The
  // first pair that is not taken (out of order, or beyond the block) holds
  // back every pair behind it; those are still read and checked.  The rows
  // of the block are cleared ahead of the pairs (see block_walk), and every
  // row not yet cleared at the end.
  pair_reader pairs(unit, name, nnz, errmes);
  block_walk walk(target, l, n);
  const int64_t npoints = walk.npoints();
  int64_t used = 0, last = 0;
  // The points last+1 .. ready are cleared and lie in one stretch, where
  // point p is target[p + shift].
  int64_t ready = walk.ready(), shift = walk.shift();
  float* const t = target.data();
  bool held = false;
  const char* pp = nullptr;
  const char* vp = nullptr;
  int32_t m = 0;
  while (pairs.next_run(pp, vp, m)) {
    if (held) continue;
    int32_t i = 0;
    for (; i < m; ++i) {
      const int64_t due = le_i32(pp + 4 * static_cast<std::size_t>(i));
      // Two tests that are rarely true, each a branch of its own: beyond
      // the cleared points (beyond the block, or in a stretch not yet
      // cleared), and not beyond the last one taken.
      if (due > ready) [[unlikely]] {
        if (due > npoints) {
          held = true;
          break;
        }
        walk.reach(due);
        ready = walk.ready();
        shift = walk.shift();
      }
      if (due <= last) [[unlikely]] {
        held = true;
        break;
      }
      t[due + shift] = le_f32(vp + 4 * static_cast<std::size_t>(i));
      last = due;
    }
    used += i;
  }
  if (pairs.failed()) return;
  walk.reach(npoints);
  if (used < nnz) ha::damaged(unit, errmes, "E-Have not used all NumNZThisHA values", name);
}

void vxeqar(const ha::dims7& d, std::span<const float> a, std::span<float> b, const ha::dims7& s, const ha::dims7& n,
            fstr errmes) {
  constexpr std::string_view name = "VXEQAR";
  const std::string_view starts[7] = {"E 1 110", "E 1 120", "E 1 130", "E 1 140", "E 1 150", "E 1 160", "E 1 170"};
  const std::string_view amounts[7] = {"E 1 210", "E 1 220", "E 1 230", "E 1 240", "E 1 250", "E 1 260", "E 1 270"};
  const std::string_view ends[7] = {"E 1 310", "E 1 320", "E 1 330", "E 1 340", "E 1 350", "E 1 360", "E 1 370"};
  for (int k = 0; k < 7; ++k)
    if (!vx::runs::le(1, s(k + 1), starts[k], errmes)) return (void)vx::passup(errmes, name);
  for (int k = 0; k < 7; ++k)
    if (!vx::runs::le(0, n(k + 1), amounts[k], errmes)) return (void)vx::passup(errmes, name);
  for (int k = 0; k < 7; ++k)
    if (!vx::runs::le(int64_t{s(k + 1)} + n(k + 1) - 1, d(k + 1), ends[k], errmes))
      return (void)vx::passup(errmes, name);
  if (ha::extent_product(n) == 0) return;
  const array_layout l = strides_of(d, 1);
  for (auto r = ha::block_rows::counted(s, n); !r.done(); r.next()) {
    const int64_t base = l.at(r);
    for (int64_t i1 = 0; i1 < n(1); ++i1) at1(b, base + i1) = at1(a, base + i1);
  }
}

void vxeqr7(const ha::dims7& d, std::span<const float> a, std::span<float> b, fstr errmes) {
  ha::dims7 s;
  s.fill(1);
  vxeqar(d, a, b, s, d, errmes);
  vx::passup(errmes, "VXEQR7");
}
