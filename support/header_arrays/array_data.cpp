#include "header_arrays/array_data.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "header_arrays/nonzero_pairs.h"
#include "header_arrays/record_runs.h"
#include "run_frame/arrays.h"
#include "run_frame/binary_fields.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/outside_input.h"
#include "run_frame/unit_files.h"
#include "run_frame/zgdebg.h"

using ha::dims7;
using vx::fstr;

namespace {

constexpr int64_t int32_max = std::numeric_limits<int32_t>::max();

// A line of explanation before an internal error; a failure to print it
// does not hide the error that follows.
void say(const std::string& line) {
  vx::ftext st(70);
  vxto1("%t", line, 0, st);
}

// ---------------------------------------------------------------------------
// Where the block's positions are read in ARRAY.

struct dimpos {
  bool mapped = false;
  int64_t first = 1;
  std::vector<int32_t> table;  // mapped: position of block position p at table[p - 1]
  int64_t x(int64_t p) const { return mapped ? vx::at1(table, p) : first + p - 1; }
};

struct geometry {
  dims7 d;
  std::array<dimpos, 8> dim;        // 1..7
  std::array<int64_t, 8> stride{};  // of ARRAY's declared extents
  int64_t size = 0;                 // D1 x ... x D7
};

bool block_problem(const std::string& line, std::string_view message, std::string_view name, fstr errmes) {
  say(line);
  vx::interr(errmes, message, name);
  return false;
}

// Checks the block against ARRAY and works out the source positions of
// every dimension, through the subset maps.  Nothing is checked for an
// empty block, which reads nothing.
bool build(geometry& g, const dims7& ld, std::span<const float> array, const dims7& f, const dims7& d,
           const ha::submaps& sm, std::string_view name, fstr errmes) {
  using vx::itoa;
  g.d = d;
  for (int i = 1; i <= 7; ++i)
    if (d(i) < 0)
      return block_problem(" Dimension " + itoa(i) + " of the block has extent " + itoa(d(i)) + ".",
                           "E-Block outside the array", name, errmes);
  g.size = ha::product(d);
  if (g.size == 0) return true;

  int64_t held = 1;
  for (int i = 1; i <= 7; ++i) {
    g.stride[static_cast<std::size_t>(i)] = held;
    if (ld(i) < 1 || held > static_cast<int64_t>(array.size()) / ld(i))
      return block_problem(" The array holds " + itoa(static_cast<int64_t>(array.size())) +
                               " values, fewer than its declared extents need.",
                           "E-Array smaller than its declared extents", name, errmes);
    held *= ld(i);
  }

  std::size_t c = 0;  // entries of SSMPSK taken by earlier dimensions
  for (int i = 1; i <= 7; ++i) {
    dimpos& dp = g.dim[static_cast<std::size_t>(i)];
    const int64_t k = sm.stx(i);
    if (k == 0) {
      dp.first = f(i);
      if (f(i) < 1 || int64_t{f(i)} + d(i) - 1 > ld(i))
        return block_problem(" Dimension " + itoa(i) + " of the block: positions " + itoa(f(i)) + " to " +
                                 itoa(int64_t{f(i)} + d(i) - 1) + " of an extent of " + itoa(ld(i)) + ".",
                             "E-Block outside the array", name, errmes);
      continue;
    }
    dp.mapped = true;
    try {
      dp.table.resize(static_cast<std::size_t>(d(i)));
    } catch (const std::bad_alloc&) {
      vxaerr(1, errmes);
      peretm(name, errmes);
      return false;
    }
    const std::size_t nk = static_cast<std::size_t>(k < 0 ? -k : k);
    if (c + nk > sm.ssmpsk.size())
      return block_problem(" Dimension " + itoa(i) + " needs more subset numbers than the list holds.",
                           "E-Subset map index out of range", name, errmes);
    int64_t offset = 0;
    if (k < 0)
      for (std::size_t j = 0; j < nk; ++j) {
        const int64_t s = sm.ssmpsk[c + j];
        if (s < 1 || s > static_cast<int64_t>(sm.ssios.size()))
          return block_problem(" Subset number " + itoa(s) + " has no offset.", "E-Subset map index out of range", name,
                               errmes);
        offset += vx::at1(sm.ssios, s);
      }
    for (int64_t p = 1; p <= d(i); ++p) {
      int64_t x = f(i) + p - 1;
      if (k > 0) {
        for (std::size_t j = 0; j < nk; ++j) {
          const int64_t s = sm.ssmpsk[c + j];
          if (s < 1 || s > static_cast<int64_t>(sm.ssmpst.size()))
            return block_problem(" Subset number " + itoa(s) + " has no map.", "E-Subset map index out of range", name,
                                 errmes);
          const int64_t at = int64_t{vx::at1(sm.ssmpst, s)} + x - 1;
          if (at < 1 || at > static_cast<int64_t>(sm.ssmp.size()))
            return block_problem(" The map of subset " + itoa(s) + " has no entry " + itoa(at) + ".",
                                 "E-Subset map index out of range", name, errmes);
          x = vx::at1(sm.ssmp, at);
        }
      } else {
        x += offset;
      }
      if (x < 1 || x > ld(i))
        return block_problem(" Dimension " + itoa(i) + ": block position " + itoa(p) + " maps to position " + itoa(x) +
                                 " of an extent of " + itoa(ld(i)) + ".",
                             "E-Mapped position outside the array", name, errmes);
      vx::at1(dp.table, p) = static_cast<int32_t>(x);
    }
    c += nk;
  }
  return true;
}

// Calls fn(base, p) for every row p of the block's positions, dimension 7
// slowest; base is the offset in ARRAY of the source positions of
// dimensions 2 to 7.  Stops when fn answers false.
template <class Fn>
bool each_column(const geometry& g, Fn&& fn) {
  for (ha::block_rows p(g.d); !p.done(); p.next()) {
    int64_t base = 0;
    for (std::size_t i = 2; i <= 7; ++i) base += (g.dim[i].x(p(static_cast<int64_t>(i))) - 1) * g.stride[i];
    if (!fn(base, p)) return false;
  }
  return true;
}

// Is the block one run of ARRAY: no dimension mapped, and every dimension
// before the last one of more than one position taken whole?  BASE is then
// the offset in ARRAY of its first value.  (The writers then take the block
// at once instead of a column at a time: the same values in the same order.)
bool one_run(const geometry& g, int64_t& base) {
  if (g.size <= 0) return false;
  int last = 1;
  for (int i = 1; i <= 7; ++i) {
    if (g.dim[static_cast<std::size_t>(i)].mapped) return false;
    if (g.d(i) > 1) last = i;
  }
  base = 0;
  for (int i = 1; i <= 7; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (i < last && g.d(i) * g.stride[k] != g.stride[k + 1]) return false;
    base += (g.dim[k].first - 1) * g.stride[k];
  }
  return true;
}

// Calls fn(value, x1) for the values of one column, x1 being the source
// position in dimension 1.
template <class Fn>
void column_values(const geometry& g, const float* a, int64_t base, Fn&& fn) {
  const dimpos& d1 = g.dim[1];
  const int64_t n = g.d(1);
  if (!d1.mapped) {
    const float* v = a + base + d1.first - 1;
    for (int64_t k = 0; k < n; ++k) fn(v[k], d1.first + k);
  } else {
    for (int64_t k = 0; k < n; ++k) {
      const int64_t x = d1.table[static_cast<std::size_t>(k)];
      fn(a[base + x - 1], x);
    }
  }
}

// ---------------------------------------------------------------------------
// "FULL" records: the cut into blocks and the record pairs.
//
// Sequential records on a little-endian machine are gathered: the records
// wait in a batch, the small ones (the dimension record, the extents
// records and the lead field and records-left word of each values record)
// in a side buffer, and the values of a record that is one run of the
// caller's array straight from the array, until many records go to the
// file in one call (vxfiles::write_records).  A values record that is not
// one run (a block of an array with more rows, a mapped first dimension)
// is filled in the record buffer and written on its own, after the records
// waiting, as are all the records of a direct-access file or of a
// big-endian machine.  Either way the file gets the same bytes, and every
// record passes its own fault point of the file layer in the same order.

class full_writer {
 public:
  // access 's': sequential records with the lead field; 'd': direct-access
  // records from record number recno on.
  full_writer(int32_t unit, char access, std::string_view lead, int32_t recno, std::string_view name, fstr errmes)
      : unit_(unit),
        access_(access),
        lead_(lead),
        recno_(recno),
        name_(name),
        errmes_(errmes),
        gather_(access == 's' && vx::runs_as_stored) {}

  // The cut of the block of extents d into records of at most c values;
  // forced (1..5, or 0) cuts at that dimension at the latest.
  bool plan(const dims7& d, int64_t c, int forced) {
    d_ = d;
    size_ = ha::product(d);
    int64_t p = size_;
    s_ = 8;
    if (size_ > c) {
      int64_t prod = 1;
      for (int i = 1; i <= 7; ++i) {
        if (prod * d(i) > c) {
          s_ = i;
          p = prod;
          break;
        }
        prod *= d(i);
      }
    }
    if (size_ > 0 && forced > 0 && forced < s_) s_ = forced;
    pairs_ = 1;
    if (s_ <= 7) {
      const int64_t q = c / p;
      n_ = std::min<int64_t>(q, d(s_));
      below_ = 1;
      for (int i = 1; i < s_; ++i) below_ *= d(i);
      pairs_ = (d(s_) - 1) / n_ + 1;
      for (int i = s_ + 1; i <= 7; ++i) pairs_ *= d(i);
    }
    const int64_t nrec = access_ == 's' ? 1 + 2 * pairs_ : 1 + pairs_;
    if (nrec > int32_max) {
      say(" An array of size " + vx::itoa(size_) + " needs " + vx::itoa(nrec) + " records.");
      vx::fail(errmes_, "E-Too many records for one header", name_);
      return false;
    }
    krec_ = nrec;
    prefix_ = access_ == 's' ? lead_.size() + 4 : 60;
    try {
      buf_.assign(prefix_ + static_cast<std::size_t>(4 * std::min(c, std::max<int64_t>(size_, 1))), ' ');
      if (gather_) {
        // Room for a whole batch, so that nothing is allocated on the way.
        const auto n = static_cast<std::size_t>(std::min(nrec, batch_records));
        counts_.reserve(n);
        pieces_.reserve(2 * n);
        views_.reserve(2 * n);
        side_.reserve(n * (lead_.size() + 60));
      }
    } catch (const std::bad_alloc&) {
      vxaerr(1, errmes_);
      peretm(name_, errmes_);
      return false;
    }
    return true;
  }

  // The dimension record, then the first block begins.
  bool start() {
    rec_.clear();
    if (access_ == 's') rec_.text(lead_);
    rec_.i32(static_cast<int32_t>(krec_));
    rec_.i32(7);
    for (int i = 1; i <= 7; ++i) rec_.i32(d_(i));
    if (!record(rec_.bytes())) return false;
    --krec_;
    a_ = 1;
    dims7 top;  // the dimensions above s run through their extents
    for (int i = 1; i <= 7; ++i) top(i) = i > s_ ? d_(i) : 1;
    q_ = ha::block_rows(top);
    begin_block();
    return true;
  }

  // Appends values in linear order, writing each block when it is full.
  // Values in the caller's array (in_array) that follow the values of the
  // record before them in the array are not copied when gathering.
  bool put(const float* v, int64_t n, bool in_array) {
    while (n > 0) {
      if (left_ <= 0) return internal("E-TempAPos too large");
      const int64_t take = std::min(n, left_);
      if (gather_ && in_array && fill_ == prefix_ && (run_n_ == 0 || v == run_ + run_n_)) {
        if (run_n_ == 0) run_ = v;
        run_n_ += take;
      } else {
        // Not one run: the values gathered so far go into the record buffer
        // first.
        if (run_n_ > 0 && !fill(run_, run_n_)) return false;
        run_n_ = 0;
        if (!fill(v, take)) return false;
      }
      v += take;
      n -= take;
      left_ -= take;
      if (left_ == 0 && !end_block()) return false;
    }
    return true;
  }

  // Writes the empty pair of an empty block, checks the countdown and
  // writes the records still waiting.
  bool finish() {
    if (size_ == 0 && !end_block()) return false;
    if (krec_ != 0) {
      say("Expect KREC=0 but KREC=" + vx::itoa(krec_) + ".");
      return internal("E-Unexpected KREC");
    }
    return flush();
  }

 private:
  // Records waiting at most, and values bytes waiting at most, before they
  // are written.
  static constexpr int64_t batch_records = 512;
  static constexpr std::size_t batch_bytes = std::size_t{4} << 20;

  void begin_block() {
    fill_ = prefix_;
    run_n_ = 0;
    if (s_ > 7) {
      len_ = 0;
      left_ = size_;
    } else {
      len_ = std::min<int64_t>(n_, d_(s_) - a_ + 1);
      left_ = len_ * below_;
    }
  }

  // Copies values into the record buffer.
  bool fill(const float* v, int64_t n) {
    if (fill_ + static_cast<std::size_t>(4 * n) > buf_.size()) return internal("E-TempAPos too large");
    vx::put_le_f32s(buf_.data() + fill_, v, n);
    fill_ += static_cast<std::size_t>(4 * n);
    return true;
  }

  // The extents of the current block: S1, E1, ..., S7, E7.
  std::array<int32_t, 14> extents() const {
    std::array<int32_t, 14> e{};
    for (int i = 1; i <= 7; ++i) {
      int64_t lo = 1, hi = d_(i);
      if (s_ <= 7 && i == s_) {
        lo = a_;
        hi = a_ + len_ - 1;
      } else if (s_ <= 7 && i > s_) {
        lo = hi = q_(i);
      }
      e[static_cast<std::size_t>(2 * i - 2)] = static_cast<int32_t>(lo);
      e[static_cast<std::size_t>(2 * i - 1)] = static_cast<int32_t>(hi);
    }
    return e;
  }

  bool end_block() {
    const auto e = extents();
    if (access_ == 's') {
      rec_.clear();
      rec_.text(lead_);
      rec_.i32(static_cast<int32_t>(krec_--));
      for (int32_t x : e) rec_.i32(x);
      if (!record(rec_.bytes())) return false;
      if (gather_ && fill_ == prefix_) {
        // The lead field and the records left, then the run of values (none
        // in an empty block).
        rec_.clear();
        rec_.text(lead_);
        rec_.i32(static_cast<int32_t>(krec_--));
        if (!record(rec_.bytes(), vx::f32s_as_stored(run_, run_n_))) return false;
      } else {
        std::memcpy(buf_.data(), lead_.data(), lead_.size());
        vx::put_le_i32(buf_.data() + lead_.size(), static_cast<int32_t>(krec_--));
        if (!flush() || !write(std::string_view(buf_.data(), fill_))) return false;
      }
    } else {
      vx::put_le_i32(buf_.data(), static_cast<int32_t>(krec_--));
      for (std::size_t k = 0; k < e.size(); ++k) vx::put_le_i32(buf_.data() + 4 + 4 * k, e[k]);
      if (!write(std::string_view(buf_.data(), fill_))) return false;
    }
    // The next block: along dimension s, then on to the next combination of
    // the positions above it.
    if (s_ <= 7) {
      a_ += len_;
      if (a_ > d_(s_)) {
        a_ = 1;
        q_.next();
      }
    }
    begin_block();
    return true;
  }

  // A record of the bytes, and of the values after them: written now, or
  // when gathering added to the batch (the bytes copied to the side
  // buffer, the values left where they are), which is written when full.
  bool record(std::string_view bytes, std::string_view values = {}) {
    if (!gather_) return write(bytes);
    pieces_.push_back({nullptr, side_.size(), bytes.size()});
    side_.append(bytes);
    std::size_t n = 1;
    if (!values.empty()) {
      pieces_.push_back({values.data(), 0, values.size()});
      waiting_ += values.size();
      ++n;
    }
    counts_.push_back(n);
    if (static_cast<int64_t>(counts_.size()) >= batch_records || waiting_ >= batch_bytes) return flush();
    return true;
  }

  // Writes the records waiting.
  bool flush() {
    if (counts_.empty()) return true;
    views_.clear();
    for (const piece& p : pieces_) views_.emplace_back(p.at ? p.at : side_.data() + p.side_at, p.size);
    const int32_t ios = vxfiles::write_records(unit_, views_, counts_);
    counts_.clear();
    pieces_.clear();
    side_.clear();
    waiting_ = 0;
    return ios == 0 || vx::runs::write_failed(unit_, ios, name_, errmes_);
  }

  // An internal error, after the records before it are written.
  bool internal(std::string_view message) {
    if (!flush()) return false;
    vx::interr(errmes_, message, name_);
    return false;
  }

  bool write(std::string_view bytes) {
    if (access_ == 's') return vx::runs::write(unit_, bytes, name_, errmes_);
    const int32_t ios = vxfiles::write_direct(unit_, recno_, bytes);
    if (ios == 0) {
      ++recno_;
      return true;
    }
    vx::ftext st(70);
    vxto1(" Writing to record number %i.", " ", recno_, st);
    return vx::runs::write_failed(unit_, ios, name_, errmes_);
  }

  int32_t unit_;
  char access_;
  std::string_view lead_;
  int32_t recno_;
  std::string_view name_;
  fstr errmes_;

  dims7 d_;
  int64_t size_ = 0;
  int s_ = 8;          // dimension cut into chunks (8: one block)
  int64_t n_ = 0;      // positions of dimension s in a full chunk
  int64_t below_ = 1;  // D1 x ... x D(s-1)
  int64_t pairs_ = 1;
  int64_t krec_ = 0;  // records left
  std::size_t prefix_ = 0;
  std::string buf_;  // the value record being filled, up to fill_
  std::size_t fill_ = 0;
  int64_t a_ = 1;              // first position of the chunk in dimension s
  int64_t len_ = 0;            // positions of the chunk
  int64_t left_ = 0;           // values still to come in the block
  ha::block_rows q_{dims7{}};  // positions of the dimensions above s
  vx::recbuf rec_;             // a small record being built

  // Gathering.  A piece of a record waiting: at a place of the caller's
  // array, or (at null) at side_at in the side buffer, which may move
  // until the batch is written.
  struct piece {
    const char* at;
    std::size_t side_at;
    std::size_t size;
  };
  bool gather_;
  const float* run_ = nullptr;  // the values of the record so far, one run of the caller's array
  int64_t run_n_ = 0;
  std::vector<piece> pieces_;
  std::vector<std::size_t> counts_;  // pieces of each record waiting
  std::string side_;
  std::size_t waiting_ = 0;  // bytes of values waiting
  std::vector<std::string_view> views_;
};

// Streams the block through the writer, gathering mapped values.
bool stream_block(const geometry& g, const float* a, full_writer& w) {
  if (int64_t run = 0; one_run(g, run)) return w.put(a + run, g.size, true);
  return each_column(g, [&](int64_t base, const ha::block_rows&) {
    const dimpos& d1 = g.dim[1];
    if (!d1.mapped) return w.put(a + base + d1.first - 1, g.d(1), true);
    std::array<float, 1024> tmp;
    int64_t n = 0;
    for (int64_t k = 0; k < g.d(1); ++k) {
      tmp[static_cast<std::size_t>(n++)] = a[base + d1.table[static_cast<std::size_t>(k)] - 1];
      if (n == static_cast<int64_t>(tmp.size())) {
        if (!w.put(tmp.data(), n, false)) return false;
        n = 0;
      }
    }
    return w.put(tmp.data(), n, false);
  });
}

// ---------------------------------------------------------------------------
// "SPSE" pair records: the lead field (blank), the records left, NNZ, the
// number n of pairs in the record, then the n positions and the n values.
//
// The pairs are put into the slots of one record as the nonzero values
// come, and the record is written when full.  On a little-endian machine
// it goes to the file from its first fields and the two runs of slots as
// they stand (vxfiles::write_records); elsewhere it is built in a buffer
// first.  (Batches of records, each with slots of its own, were measured
// no faster: the slots are fresh memory at every header, and touching it
// costs about what the copy into the stream's buffer saves.)

class sparse_writer {
 public:
  sparse_writer(int32_t unit, int32_t nnz, int64_t per, std::string_view name, fstr errmes)
      : unit_(unit),
        nnz_(nnz),
        per_(per),
        name_(name),
        errmes_(errmes),
        krec_(nnz == 0 ? 1 : (int64_t{nnz} - 1) / per + 1) {}

  bool plan() {
    try {
      pos_.resize(static_cast<std::size_t>(per_));
      val_.resize(static_cast<std::size_t>(per_));
      if constexpr (!vx::runs_as_stored) rec_.reserve(16 + 8 * static_cast<std::size_t>(per_));
    } catch (const std::bad_alloc&) {
      vxaerr(1, errmes_);
      peretm(name_, errmes_);
      return false;
    }
    return true;
  }

  // Takes the nonzero values among v[0..m), at the linear positions q + 1
  // to q + m, writing each record as it fills.  Beyond NNZ nonzero values
  // they are only counted.
  bool take(const float* v, int64_t m, int64_t q) {
    while (m > 0) {
      // Slots of the record that may still be filled.
      const int64_t room = std::min(per_, int64_t{nnz_} - stored_);
      if (n_ >= room) {
        for (int64_t k = 0; k < m; ++k) found_ += v[k] != 0.0f;
        return true;
      }
      int64_t k = 0;
      const int64_t j = pairs(v, m, q, pos_.data(), val_.data(), n_, room, k);
      found_ += j - n_;
      n_ = j;
      v += k;
      m -= k;
      q += k;
      if (n_ == per_ && !end_record()) return false;
    }
    return true;
  }

  // Takes one pair as it is given, a zero value too (the pairs that a file
  // holds, copied as they are stored), writing the record when it fills.
  // Beyond NNZ pairs they are only counted.
  bool put(int32_t pos, float val) {
    ++found_;
    if (stored_ + n_ >= nnz_) return true;
    pos_[static_cast<std::size_t>(n_)] = pos;
    val_[static_cast<std::size_t>(n_)] = val;
    return ++n_ < per_ || end_record();
  }

  // After the last value: the count checked against NNZ, the last record
  // (or the only one, without pairs, when NNZ is 0) and the countdown.
  bool finish() {
    if (found_ != nnz_) {
      vx::ftext st(70);
      vxto2(" Bad count of non-zero values. Found %i but expected %i.", "\\x", " ", " ", static_cast<int32_t>(found_),
            nnz_, st);
      vx::interr(errmes_, "E-Bad NUMNZThisHA count", name_);
      return false;
    }
    if ((n_ > 0 || nnz_ == 0) && !end_record()) return false;
    if (krec_ != 0) {
      say("Expect KREC=0 but KREC=" + vx::itoa(krec_) + ".");
      vx::interr(errmes_, "E-Unexpected KREC", name_);
      return false;
    }
    return true;
  }

 private:
  // Puts the nonzero values among v[0..m) (linear positions q + 1 on) with
  // their positions into the slots from j on, until slot room; k tells how
  // many values were looked at.  Returns the next free slot.  Kept apart
  // from the callers, whose registers it would otherwise share.
  [[gnu::noinline]] int64_t pairs(const float* v, int64_t m, int64_t q, int32_t* pos, float* val, int64_t j,
                                  int64_t room, int64_t& k) const {
    return ha::nonzeros::pick(way_, v, m, q, pos, val, j, room, k);
  }

  // Writes the record of the n_ pairs in the slots.
  bool end_record() {
    char head[16];
    std::memset(head, ' ', 4);
    vx::put_le_i32(head + 4, static_cast<int32_t>(krec_--));
    vx::put_le_i32(head + 8, nnz_);
    vx::put_le_i32(head + 12, static_cast<int32_t>(n_));
    const int64_t n = n_;
    stored_ += n;
    n_ = 0;
    if constexpr (vx::runs_as_stored) {
      const std::array<std::string_view, 3> pieces{std::string_view(head, 16), vx::i32s_as_stored(pos_.data(), n),
                                                   vx::f32s_as_stored(val_.data(), n)};
      const std::array<std::size_t, 1> counts{pieces.size()};
      const int32_t ios = vxfiles::write_records(unit_, pieces, counts);
      return ios == 0 || vx::runs::write_failed(unit_, ios, name_, errmes_);
    }
    rec_.assign(head, 16);
    rec_.resize(16 + 8 * static_cast<std::size_t>(n));
    for (int64_t k = 0; k < n; ++k) vx::put_le_i32(rec_.data() + 16 + 4 * k, pos_[static_cast<std::size_t>(k)]);
    vx::put_le_f32s(rec_.data() + 16 + 4 * n, val_.data(), n);
    return vx::runs::write(unit_, rec_, name_, errmes_);
  }

  int32_t unit_;
  int32_t nnz_;
  int64_t per_;  // pairs a record
  std::string_view name_;
  fstr errmes_;
  int64_t krec_;              // records left
  std::vector<int32_t> pos_;  // the slots of the record
  std::vector<float> val_;
  int64_t n_ = 0;       // pairs in the slots
  int64_t stored_ = 0;  // pairs in the records before
  int64_t found_ = 0;   // nonzero values seen
  std::string rec_;     // the record built, on a big-endian machine
  ha::nonzeros::way way_ = ha::nonzeros::fastest();
};

// The first "SPSE" record, of NNZ nonzero values, and the number of pairs
// a record holds.  False after a failure (trace begun with NAME).
bool sparse_first(int32_t unit, int32_t nnz, int32_t mmrlr, int64_t& per, std::string_view name, fstr errmes) {
  if (nnz < 0) {
    say(" Bad count of non-zero values: " + vx::itoa(nnz) + ".");
    vx::interr(errmes, "E-Bad NUMNZThisHA count", name);
    return false;
  }
  int32_t mmrli = 0;
  vxbnf1("mmrli", mmrli, errmes);
  if (vx::passup(errmes, name)) return false;
  per = std::min(mmrli, mmrlr) / 2 - 4;
  if (!vx::runs::le(1, per, "E 1 150", errmes)) return !vx::passup(errmes, name);
  vx::recbuf head;
  head.text(ha::blank_lead);
  head.i32(nnz);
  head.i32(4);
  head.i32(4);
  head.text("", 80);
  return vx::runs::write(unit, head.bytes(), name, errmes);
}

int forced_cut() {
  for (int k = 214; k <= 218; ++k)
    if (zgdebg::st.debg(k) != 0) return k - 213;
  return 0;
}

// ---------------------------------------------------------------------------
// The modes of wr7rbss other than "FULL".

void data_copy_block(const geometry& g, const dims7& ld, const float* a, const ha::copy_mode& cp, std::string_view name,
                     fstr errmes) {
  using vx::itoa;
  const bool gaps = vx::same(cp.copystyle, "gaps");
  int64_t room = g.size;
  if (gaps) {
    for (int i = 1; i <= 7; ++i)
      if (!(g.d(i) <= cp.outad(i) && cp.outad(i) <= ld(i)))
        return vx::damaged_input(errmes, "E-OutAD size problem", name);
    room = ha::product(cp.outad);
  } else if (!vx::same(cp.copystyle, "nogaps")) {
    return vx::interr(errmes, "E-Unexpected CopyStyle: " + std::string(cp.copystyle), name);
  }
  if (g.size == 0) return;
  if (int64_t{cp.outarraystartpos} + room - 1 > cp.dimoutarray) {
    vx::ftext st(70);
    vxto2("DimOutArray=%i and OutArrayStartPos=%i", "\\x", " ", " ", cp.dimoutarray, cp.outarraystartpos, st);
    say(" So not enough room for array of size " + itoa(room) + ".");
    return vx::damaged_input(errmes, "E-DimOutArray is too small", name);
  }
  if (cp.outarraystartpos < 1 || static_cast<int64_t>(cp.outarray.size()) < cp.dimoutarray) {
    say(" OutArray holds " + itoa(static_cast<int64_t>(cp.outarray.size())) + " values, DimOutArray is " +
        itoa(cp.dimoutarray) + " and OutArrayStartPos " + itoa(cp.outarraystartpos) + ".");
    return vx::interr(errmes, "E-OutArray smaller than declared", name);
  }
  float* out = cp.outarray.data() + (cp.outarraystartpos - 1);
  if (!gaps) {
    int64_t q = 0;
    each_column(g, [&](int64_t base, const ha::block_rows&) {
      column_values(g, a, base, [&](float v, int64_t) { out[q++] = v; });
      return true;
    });
    return;
  }
  // Every source position must lie inside OUTAD, or the value would land in
  // another element or outside OUTARRAY.
  std::array<int64_t, 8> ostride{};
  int64_t held = 1;
  for (int i = 1; i <= 7; ++i) {
    ostride[static_cast<std::size_t>(i)] = held;
    held *= cp.outad(i);
    const dimpos& dp = g.dim[static_cast<std::size_t>(i)];
    int64_t hi = dp.first + g.d(i) - 1;
    if (dp.mapped) hi = *std::max_element(dp.table.begin(), dp.table.end());
    if (hi > cp.outad(i)) {
      say(" Dimension " + itoa(i) + ": source position " + itoa(hi) + " is beyond OutAD=" + itoa(cp.outad(i)) + ".");
      return vx::interr(errmes, "E-Source position beyond OutAD", name);
    }
  }
  each_column(g, [&](int64_t base, const ha::block_rows& p) {
    int64_t obase = 0;
    for (std::size_t i = 2; i <= 7; ++i) obase += (g.dim[i].x(p(static_cast<int64_t>(i))) - 1) * ostride[i];
    column_values(g, a, base, [&](float v, int64_t x1) { out[obase + x1 - 1] = v; });
    return true;
  });
}

}  // namespace

void wr7rbss(int32_t unit, std::string_view access, const dims7& ld, std::span<const float> array, const dims7& f,
             const dims7& d, const ha::copy_mode& cp, int32_t copy7, std::span<float> array7, const dims7& ld7,
             const ha::submaps& sm, int32_t countflag, int32_t sparseflag, int32_t& numnz, fstr errmes) {
  constexpr std::string_view name = "WR7RBSS";
  if (!vx::same(access, "seq")) return vx::interr(errmes, "E-Unexpected access type. Expect sequential here", name);
  if ((cp.copy != 0) + (copy7 != 0) + (countflag != 0) + (sparseflag != 0) > 1)
    return vx::interr(errmes, "E-Conflicting options selected", name);
  if (countflag) numnz = 0;

  int32_t mmrlr = 0;
  vxbnf1("mmrlr", mmrlr, errmes);
  if (vx::passup(errmes, name)) return;
  int64_t size = 1;
  for (int i = 1; i <= 7; ++i) size = d(i) <= 0 ? 0 : size * d(i);
  int64_t c = std::min<int64_t>(int64_t{mmrlr} - 4, size);
  if (size == 0) c = 1;
  const bool full = !cp.copy && !copy7 && !countflag && !sparseflag;
  if ((full || sparseflag) && c < 1) {
    say("SizeToWrite=" + vx::itoa(size) + ", MMRECL=" + vx::itoa(mmrlr));
    return vx::interr(errmes, "E-MMRECL too small", name);
  }

  int64_t nmaps = 0;
  for (int i = 1; i <= 7; ++i) {
    if (sm.stx(i) != 0 && f(i) != 1) return vx::interr(errmes, "E-Unexpected STx value", name);
    nmaps += sm.stx(i) < 0 ? -int64_t{sm.stx(i)} : sm.stx(i);
  }
  if (nmaps > 60) {
    say("DimSSMPSK=60, Number of subset maps is " + vx::itoa(nmaps));
    return vx::interr(errmes, "E-DimSSMPSK in WR7RBSS is too small", name);
  }

  geometry g;
  if (!build(g, ld, array, f, d, sm, name, errmes)) return;
  const float* a = array.data();

  if (cp.copy) return data_copy_block(g, ld, a, cp, name, errmes);

  if (copy7) {
    for (int i = 1; i <= 7; ++i)
      if (ld7(i) != ld(i)) return vx::interr(errmes, "E-Dims do not matck - CopyTo7DimArray case", name);
    if (g.size > 0 && static_cast<int64_t>(array7.size()) < ha::product(ld))
      return vx::interr(errmes, "E-Array smaller than its declared extents", name);
    each_column(g, [&](int64_t base, const ha::block_rows&) {
      column_values(g, a, base, [&](float v, int64_t x1) { vx::at1(array7, base + x1) = v; });
      return true;
    });
    return;
  }

  if (countflag) {
    const ha::nonzeros::way way = ha::nonzeros::fastest();
    int64_t count = 0;
    if (int64_t run = 0; one_run(g, run))
      // In pieces of fewer than 2^31 values, as the columns are.
      for (int64_t k = 0; k < g.size; k += int64_t{1} << 30)
        count += ha::nonzeros::count(way, a + run + k, std::min(g.size - k, int64_t{1} << 30));
    else
      each_column(g, [&](int64_t base, const ha::block_rows&) {
        const dimpos& d1 = g.dim[1];
        if (!d1.mapped) {
          // A column has fewer than 2^31 values.
          count += ha::nonzeros::count(way, a + base + d1.first - 1, g.d(1));
          return true;
        }
        column_values(g, a, base, [&](float v, int64_t) { count += v != 0.0f; });
        return true;
      });
    if (count > int32_max) {
      say(" " + vx::itoa(count) + " nonzero values.");
      return vx::interr(errmes, "E-Too many nonzero values", name);
    }
    numnz = static_cast<int32_t>(count);
    return;
  }

  if (sparseflag) {
    // Positions are 32-bit integers on the file.
    if (g.size > int32_max) {
      say(" An array of size " + vx::itoa(g.size) + " has positions beyond 32 bits.");
      return vx::interr(errmes, "E-Array too large for sparse storage", name);
    }
    const int32_t nnz = numnz;
    int64_t per = 0;  // pairs a record
    if (!sparse_first(unit, nnz, mmrlr, per, name, errmes)) return;
    sparse_writer w(unit, nnz, per, name, errmes);
    if (!w.plan()) return;
    // A column whose first dimension is not mapped is one run of the array.
    int64_t q = 0;
    const bool ok = each_column(g, [&](int64_t base, const ha::block_rows&) {
      const dimpos& d1 = g.dim[1];
      const int64_t m = g.d(1);
      q += m;
      if (!d1.mapped) return w.take(a + base + d1.first - 1, m, q - m);
      for (int64_t k = 0; k < m; ++k)
        if (!w.take(&a[base + d1.table[static_cast<std::size_t>(k)] - 1], 1, q - m + k)) return false;
      return true;
    });
    if (ok) w.finish();
    return;
  }

  full_writer w(unit, 's', ha::blank_lead, 0, name, errmes);
  if (!w.plan(d, c, forced_cut()) || !w.start() || !stream_block(g, a, w)) return;
  w.finish();
}

bool ha::write_sparse_pairs(int32_t unit, std::span<const sparse_pair> pairs, std::string_view name, fstr errmes) {
  if (static_cast<int64_t>(pairs.size()) > int32_max) {
    say(" " + vx::itoa(static_cast<int64_t>(pairs.size())) + " nonzero values.");
    vx::interr(errmes, "E-Too many nonzero values", name);
    return false;
  }
  int32_t mmrlr = 0;
  vxbnf1("mmrlr", mmrlr, errmes);
  if (vx::passup(errmes, name)) return false;
  const int32_t nnz = static_cast<int32_t>(pairs.size());
  int64_t per = 0;
  if (!sparse_first(unit, nnz, mmrlr, per, name, errmes)) return false;
  sparse_writer w(unit, nnz, per, name, errmes);
  if (!w.plan()) return false;
  for (const sparse_pair& p : pairs)
    if (!w.put(p.pos, p.val)) return false;
  return w.finish();
}

void wr7rm(int32_t unit, std::string_view access, std::string_view filpb, int32_t firstrec, const dims7& ld,
           std::span<const float> array, const dims7& f, const dims7& d, int32_t mmrecl, fstr errmes) {
  constexpr std::string_view name = "WR7RM";
  char acc = ' ';
  if (vx::same(access, "seq"))
    acc = 's';
  else if (vx::same(access, "dir"))
    acc = 'd';
  else
    return vx::interr(errmes, "E-Unexpected access type", name);
  geometry g;
  if (!build(g, ld, array, f, d, ha::submaps{}, name, errmes)) return;
  int64_t c = std::min<int64_t>(int64_t{mmrecl} - (acc == 's' ? 4 : 20), g.size);
  if (g.size == 0) c = 1;
  if (c < 1) {
    say("SizeToWrite=" + vx::itoa(g.size) + ", MMRECL=" + vx::itoa(mmrecl));
    return vx::interr(errmes, "E-MMRECL too small", name);
  }
  full_writer w(unit, acc, filpb, firstrec, name, errmes);
  if (!w.plan(d, c, 0) || !w.start() || !stream_block(g, array.data(), w)) return;
  w.finish();
}
