#include "header_arrays/subblock_records.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "header_arrays/block_order.h"
#include "header_arrays/damaged_headers.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/real_data_records.h"
#include "header_arrays/record_runs.h"
#include "run_frame/arrays.h"
#include "run_frame/binary_fields.h"
#include "run_frame/errors.h"
#include "run_frame/memory_status.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

using vx::at1;
using vx::fstr;
using vx::le_f32;
using vx::le_i32;
using vx::runs::read_report;

namespace {

constexpr std::string_view rd7rbss_name = "RD7RBSS";
constexpr int64_t dimssmpsk = 60;            // subset maps of all dimensions together
constexpr int64_t dimrealtemparray = 10000;  // values of one record
constexpr int64_t diminttemparray = 5000;    // positions of one record

enum class layout_kind { full, sparse, matrix };

// Where the values of a "FULL" block go when they are one run of the
// target: given the block's count, the run's first element, or null when
// the values must be placed one row at a time.
using run_finder = std::function<float*(int64_t count)>;

// The state of one read: the current record and what of it is still unused.
// "FULL" data keep their extents records and their values records in
// buffers of their own, so that neither is grown (and zero-filled) again
// for every block.
class reader {
 public:
  reader(int32_t unit, layout_kind kind, const ha::dims7& f, fstr errmes)
      : unit_(unit), kind_(kind), f_(f), errmes_(errmes), order_(&f(1), 2, ha::block_order::rule::any_order) {}

  // What the file holds is not what its description says: the file is
  // damaged.
  bool fail(std::string_view message) {
    ha::damaged(unit_, errmes_, message, rd7rbss_name);
    return false;
  }
  // The caller's subset maps do not fit its array: a fault of the program.
  bool internal(std::string_view message) {
    vx::interr(errmes_, message, rd7rbss_name);
    return false;
  }
  bool lead_ok(std::string_view lead) {
    if (lead == ha::blank_lead) return true;
    return fail("E-Expected blanks not found: " + std::string(lead));
  }
  bool read(std::string& rec) { return vx::runs::read(unit_, rec, read_report::common, rd7rbss_name, errmes_); }
  bool short_record() {
    vx::runs::short_record(unit_, read_report::common, rd7rbss_name, errmes_);
    return false;
  }

  // The first record of "FULL" data, or the head record of "SPSE" data.
  bool first() {
    if (kind_ == layout_kind::sparse) return ha::sparse_head(unit_, rd7rbss_name, nnz_, errmes_);
    if (kind_ != layout_kind::full) return true;
    std::string rec;
    if (!read(rec)) return false;
    vx::recreader rd(rec);
    const std::string lead(rd.text(4));
    const int32_t nrec = rd.i32(), ndim = rd.i32();
    ha::dims7 x;
    for (int32_t k = 1; k <= std::min(ndim, 7); ++k) x(k) = rd.i32();
    if (rd.short_read()) return short_record();
    vxbas1::st.tfilpb = lead;
    if (!lead_ok(lead)) return false;
    if (ndim < 1 || ndim > 7) return fail("E-DIM out of range");
    if (ndim != 7) return fail("E-Unexpected value of DIM");
    for (int64_t k = 1; k <= 7; ++k)
      if (x(k) != f_(k)) return fail("E-Problem with size of array on file");
    krec_ = nrec;
    return true;
  }

  // Reads the next record of the layout: its values (and positions) become
  // the unused ones.  A "FULL" block that is one run of the target (as
  // where says) is read straight into it, and its values count as placed.
  bool next(const run_finder& where) {
    switch (kind_) {
      case layout_kind::full:
        return next_full(false, &where);
      case layout_kind::matrix:
        return next_matrix(false);
      case layout_kind::sparse:
        return next_sparse(false);
    }
    return false;
  }

  // The records of a sub-block without points whose file array has values
  // (an amount of 0 where the file's extent is 1): every record read and
  // checked as a read that places the values checks it, none placed.
  bool skip() {
    const run_finder nowhere = [](int64_t) -> float* { return nullptr; };
    const int64_t size = ha::extent_product(f_);
    int64_t last = 0;
    for (;;) {
      if (!next(nowhere)) return false;
      if (kind_ == layout_kind::sparse) {
        for (int64_t k = 0; k < unused_; ++k) {
          const int64_t pos = le_i32(pos_ + 4 * k);
          if (pos < 1 || pos > size) return fail("E-Sparse position out of range");
          if (pos <= last) return fail("E-k_NZ/NumNZThisHA problem - sparse case");
          last = pos;
        }
        knz_ += unused_;
      }
      unused_ = 0;
      // A "2R" matrix is read whole at once.
      if (kind_ == layout_kind::matrix || krec_ <= 1) return true;
    }
  }

  // The records of an empty sub-block.
  bool empty() {
    switch (kind_) {
      case layout_kind::full:
        return next_full(true, nullptr);
      case layout_kind::matrix:
        return next_matrix(true);
      case layout_kind::sparse:
        return next_sparse(true);
    }
    return false;
  }

  bool end() {
    if (krec_ != 1) {
      vxto1("KREC=%t", vx::itoa(krec_), 0, errmes_);
      if (vx::passup(errmes_, rd7rbss_name)) return false;
      return fail("E-Expect KREC=1 at end of reading of array");
    }
    if (kind_ == layout_kind::sparse && knz_ != nnz_) {
      vxto1("KREC=%t", vx::itoa(krec_), 0, errmes_);
      if (vx::passup(errmes_, rd7rbss_name)) return false;
      return fail("E-k_NZ/NumNZThisHA problem - sparse case");
    }
    return true;
  }

  // The checks common to every data record: the value count, the records
  // left and the lead field.
  bool checked(int64_t count, int64_t nrec, std::string_view lead) {
    if (count > dimrealtemparray) {
      vxto2("NumberThisRecord=%t, DimRealTempArray=%i", "\\x", vx::itoa(count), " ",
            static_cast<int32_t>(dimrealtemparray), 0, errmes_);
      if (vx::passup(errmes_, rd7rbss_name)) return false;
      return fail("E-DimRealTempArray is too small");
    }
    if (nrec != krec_ - 1) {
      vxto2("NREC=%t, KREC=%t", "\\x", vx::itoa(nrec), vx::itoa(krec_), 0, 0, errmes_);
      if (vx::passup(errmes_, rd7rbss_name)) return false;
      return fail("E-NREC not as expected");
    }
    --krec_;
    return lead_ok(lead);
  }

  bool next_full(bool empty_block, const run_finder* where) {
    if (!read(ext_)) return false;
    vx::recreader er(ext_);
    const std::string lead(er.text(4));
    const int64_t enrec = er.i32();
    int32_t s[7], e[7];
    for (int k = 0; k < 7; ++k) {
      s[k] = er.i32();
      e[k] = er.i32();
    }
    if (er.short_read()) return short_record();
    vxbas1::st.tfilpb = lead;
    int64_t count = 1;
    for (int k = 0; k < 7; ++k) {
      if (s[k] < 1 || e[k] > f_(k + 1) || int64_t{e[k]} < int64_t{s[k]} - 1)
        return fail("E-Block extents out of range");
      count = ha::mul_sat(count, int64_t{e[k]} - s[k] + 1);
    }
    if (empty_block) {
      if (count != 0) return fail("E-Expect NumberThisRecord=0 [Is7DimFull case]");
      if (enrec != 2) return fail("E-Expect NREC=2 here");
    } else {
      // Blocks follow one another in linear order.
      const int64_t startpos = linear(s);
      if (!started_ && startpos != 1) return fail("E-Start pos problem");
      if (started_ && startpos != lastend_ + 1) return fail("E-Start/end pos problem");
      started_ = true;
      lastend_ = linear(e);
      // Each block one run of the array.
      if (lastend_ - startpos + 1 != count) return fail("E-Start/end pos problem");
      if (enrec != krec_ - 1) return fail("E-NREC not as expected");
      --krec_;
      if (!lead_ok(lead)) return false;
    }
    // The values record.  When the block is one run of the target, its
    // lead field and records left are read first; if they and the record's
    // length pass every check below, the values are read straight into the
    // target.  Otherwise the record is read whole and checked as it stands.
    run_ = nullptr;
    if (std::endian::native == std::endian::little && !empty_block && count > 0 && count <= dimrealtemparray)
      run_ = (*where)(count);
    bool direct = false;
    if (run_) {
      const std::size_t bytes = 4 * static_cast<std::size_t>(count);
      auto straight = [this, &bytes](std::size_t rest) -> char* {
        if (vals_.size() != 8 || rest != bytes) return nullptr;
        if (std::string_view(vals_).substr(0, 4) != ha::blank_lead) return nullptr;
        const int64_t vnrec = le_i32(vals_.data() + 4);
        if (vnrec != krec_ - 1 || (vnrec == 1 && lastend_ != ha::extent_product(f_))) return nullptr;
        return reinterpret_cast<char*>(run_);
      };
      if (!vx::runs::read_split(unit_, 8, vals_, straight, direct, read_report::common, rd7rbss_name, errmes_))
        return false;
    } else if (!read(vals_)) {
      return false;
    }
    vx::recreader vr(vals_);
    const std::string vlead(vr.text(4));
    const int64_t vnrec = vr.i32();
    if (vr.short_read()) return short_record();
    vxbas1::st.tfilpb = vlead;
    if (empty_block) {
      if (vr.remaining() != 0) return fail("E-Values record does not hold the block");
      krec_ = vnrec;
      return true;
    }
    if (!checked(count, vnrec, vlead)) return false;
    if (!direct && (vr.remaining() % 4 != 0 || static_cast<int64_t>(vr.remaining() / 4) != count))
      return fail("E-Values record does not hold the block");
    // The last block must end at the last position of the array.
    if (vnrec == 1 && lastend_ != ha::extent_product(f_)) return fail("E-Start/end pos problem");
    set_values(vals_.data() + vr.position(), count, direct);
    return true;
  }

  // The records of a "2R" matrix: an empty block's one record, or all the
  // records of the matrix at once, each block placed where its extents say,
  // so that the values are then taken in the order of the matrix whatever
  // the order of the blocks on the file.
  bool next_matrix(bool empty_block) {
    std::string whole;
    for (;;) {
      if (!read(rec_)) return false;
      vx::recreader rd(rec_);
      const std::string lead(rd.text(4));
      const int64_t nrec = rd.i32();
      const int32_t nr = rd.i32(), nc = rd.i32(), r1 = rd.i32(), r2 = rd.i32(), c1 = rd.i32(), c2 = rd.i32();
      if (rd.short_read()) return short_record();
      vxbas1::st.tfilpb = lead;
      const int64_t rows = int64_t{r2} - r1 + 1, cols = int64_t{c2} - c1 + 1;
      if (rows < 0 || cols < 0) return fail("E-Block extents out of range");
      const int64_t count = ha::mul_sat(rows, cols);
      if (empty_block) {
        if (count != 0) return fail("E-Expect NumberThisRecord=0 [Is2R case]");
        krec_ = nrec;
        return true;
      }
      if (nr != f_(1) || nc != f_(2)) return fail("E-TOTROW/TOTCOL problem. 2R case");
      if (!started_) {
        krec_ = nrec + 1;
        started_ = true;
        if (vx::memory_status([&] { whole.assign(4 * static_cast<std::size_t>(ha::extent_product(f_)), '\0'); })) {
          vxaerr(5014, errmes_);
          return !vx::passup(errmes_, rd7rbss_name) && false;
        }
      }
      if (!checked(count, nrec, lead)) return false;
      if (static_cast<int64_t>(rd.remaining() / 4) < count) return short_record();
      if (count > 0) {
        if (r1 < 1 || c1 < 1 || r2 > nr || c2 > nc) return fail("E-Block extents out of range");
        const int32_t bs[2] = {r1, c1}, be[2] = {r2, c2};
        if (!order_.next(bs, be, count, rd7rbss_name, errmes_)) return damaged_order();
        const char* from = rec_.data() + rd.position();
        for (int64_t j = c1; j <= c2; ++j, from += 4 * rows)
          std::memcpy(whole.data() + 4 * ((j - 1) * nr + r1 - 1), from, 4 * static_cast<std::size_t>(rows));
      }
      if (nrec <= 1) break;
    }
    if (!order_.complete(rd7rbss_name, errmes_)) return damaged_order();
    rec_.swap(whole);
    set_values(rec_.data(), ha::extent_product(f_), false);
    return true;
  }

  bool next_sparse(bool empty_block) {
    if (!read(rec_)) return false;
    vx::recreader rd(rec_);
    const std::string lead(rd.text(4));
    const int64_t nrec = rd.i32();
    const int32_t total = rd.i32(), nthis = rd.i32();
    if (rd.short_read()) return short_record();
    vxbas1::st.tfilpb = lead;
    if (nthis < 0) return fail("E-Negative count in data record");
    if (empty_block) {
      if (nthis != 0) return fail("E-Expect NHere=0 [IsSparse case]");
      krec_ = nrec;
      return true;
    }
    if (total != nnz_) return fail("E-NTOT/NumNZThisHA problem");
    if (!started_) {
      krec_ = nrec + 1;
      started_ = true;
    }
    if (nthis > diminttemparray) {
      vxto2("NumberThisRecord=%i, DimIntTempArray=%i", "\\x", " ", " ", nthis, static_cast<int32_t>(diminttemparray),
            errmes_);
      if (vx::passup(errmes_, rd7rbss_name)) return false;
      return fail("E-DimIntTempArray is too small");
    }
    if (!checked(nthis, nrec, lead)) return false;
    if (static_cast<int64_t>(rd.remaining() / 8) < nthis) return short_record();
    pos_ = rec_.data() + rd.position();
    set_values(pos_ + 4 * static_cast<std::size_t>(nthis), nthis, false);
    due_ = nthis > 0 ? le_i32(pos_) : -1;
    return true;
  }

  // A "2R" block out of order: its report, naming the file first.
  bool damaged_order() {
    ha::say_damaged(unit_);
    return false;
  }

  // The values of the record just read: count of them from at on, or
  // (placed) already in the target.
  void set_values(const char* at, int64_t count, bool placed) {
    val_ = at;
    unused_ = count;
    placed_ = placed;
  }

  // The 1-based linear position of a corner in the file's array.
  int64_t linear(const int32_t x[7]) const {
    int64_t p = 1, st = 1;
    for (int k = 0; k < 7; ++k) {
      p += (int64_t{x[k]} - 1) * st;
      st = ha::mul_sat(st, std::max<int32_t>(f_(k + 1), 0));
    }
    return p;
  }

  float take() {
    const float v = le_f32(val_);
    val_ += 4;
    --unused_;
    return v;
  }
  // The next n values into dst (n not above the unused ones); values read
  // straight into the target are there already.
  void take_run(float* dst, std::size_t n) {
    if (!placed_) vx::le_f32s(dst, val_, static_cast<int64_t>(n));
    val_ += 4 * n;
    unused_ -= static_cast<int64_t>(n);
  }

  // Places the pairs of the current record, from the one due, while their
  // positions run on past passed and stay within row_end: put(q, v) stores
  // value v at point q of the row (from 0, the row starting after point
  // step).  passed becomes the last position placed.
  template <class Put>
  void place_in_row(int64_t step, int64_t row_end, int64_t& passed, Put put) {
    const char* pp = pos_;
    const char* vp = val_;
    int64_t k = 0;
    for (; k < unused_; ++k) {
      const int64_t due = le_i32(pp + 4 * k);
      if (due <= passed || due > row_end) break;
      put(static_cast<std::size_t>(due - step - 1), le_f32(vp + 4 * k));
      passed = due;
    }
    knz_ += k;
    pos_ += 4 * static_cast<std::size_t>(k);
    val_ += 4 * static_cast<std::size_t>(k);
    unused_ -= k;
    due_ = unused_ > 0 ? le_i32(pos_) : -1;
  }

  int64_t unused_ = 0;
  int64_t due_ = -1;
  int64_t knz_ = 0;
  int32_t nnz_ = 0;
  bool read_any_ = false;

 private:
  int32_t unit_;
  layout_kind kind_;
  const ha::dims7& f_;
  fstr errmes_;
  std::string rec_;            // first, "SPSE" and "2R" records
  std::string ext_, vals_;     // "FULL" extents and values records
  const char* val_ = nullptr;  // the next unused value
  const char* pos_ = nullptr;  // the next unused position ("SPSE")
  bool placed_ = false;        // the unused values are in the target already
  float* run_ = nullptr;       // where the values record being read may go
  int64_t krec_ = 0;
  int64_t lastend_ = 0;
  bool started_ = false;
  ha::block_order order_;  // the blocks of a "2R" matrix
};

// The subset maps of a sub-block: OFFSETS[k] holds the offset in the
// target of each index of dimension k + 1.  False after an error.
bool subset_offsets(reader& r, const ha::dims7& d, const ha::dims7& s, const ha::dims7& n, const ha::dims7& m,
                    std::span<const int32_t> maplist, std::span<const int32_t> ssmp, std::span<const int32_t> ssmpst,
                    std::span<const int32_t> ssios, std::vector<int64_t> (&offsets)[7], fstr errmes) {
  int64_t nmaps = 0;
  for (int64_t k = 1; k <= 7; ++k) nmaps += m(k) < 0 ? -int64_t{m(k)} : m(k);
  if (nmaps > dimssmpsk) {
    vxto2("DimSSMPSK=%i, Number of subset maps is %i", "\\x", " ", " ", static_cast<int32_t>(dimssmpsk),
          static_cast<int32_t>(nmaps), errmes);
    if (vx::passup(errmes, rd7rbss_name)) return false;
    vx::interr(errmes, "E-DimSSMPSK in RD7RBSS is too small", rd7rbss_name);
    return false;
  }
  // (Nothing to work out for an empty sub-block; otherwise every amount is
  // at most the target's size.)
  if (ha::extent_product(n) <= 0) return true;
  int64_t listpos = 0, stride = 1;
  for (int k = 0; k < 7; ++k) {
    const int64_t mk = m(k + 1), cnt = mk < 0 ? -mk : mk;
    if (listpos + cnt > static_cast<int64_t>(maplist.size())) return r.internal("E-Subset map index out of range");
    const std::span<const int32_t> subsets =
        maplist.subspan(static_cast<std::size_t>(listpos), static_cast<std::size_t>(cnt));
    listpos += cnt;
    int64_t shift = 0;
    if (mk < 0)
      for (const int32_t sub : subsets) {
        if (sub < 1 || sub > static_cast<int64_t>(ssios.size())) return r.internal("E-Subset map index out of range");
        shift += at1(ssios, sub);
      }
    if (mk > 0)
      for (const int32_t sub : subsets)
        if (sub < 1 || sub > static_cast<int64_t>(ssmpst.size())) return r.internal("E-Subset map index out of range");
    try {
      offsets[k].resize(static_cast<std::size_t>(std::max<int32_t>(n(k + 1), 0)));
    } catch (const std::bad_alloc&) {
      vxaerr(5014, errmes);
      vx::passup(errmes, rd7rbss_name);
      return false;
    }
    for (int64_t q = 0; q < n(k + 1); ++q) {
      int64_t t = s(k + 1) + q;
      if (mk > 0)
        for (const int32_t sub : subsets) {
          const int64_t at = int64_t{at1(ssmpst, sub)} + t - 1;
          if (at < 1 || at > static_cast<int64_t>(ssmp.size())) return r.internal("E-Subset map index out of range");
          t = at1(ssmp, at);
        }
      t += shift;
      if (t < 1 || t > d(k + 1)) return r.internal("E-Subset map index out of range");
      offsets[k][static_cast<std::size_t>(q)] = (t - 1) * stride;
    }
    stride = ha::mul_sat(stride, std::max<int32_t>(d(k + 1), 0));
  }
  return true;
}

}  // namespace

void rd7rbss(int32_t unit, std::string_view access, const ha::dims7& d, std::span<float> target, const ha::dims7& s,
             const ha::dims7& n, const ha::dims7& f, int32_t sparse, int32_t is2r, const ha::dims7& m,
             std::span<const int32_t> maplist, std::span<const int32_t> ssmp, std::span<const int32_t> ssmpst,
             std::span<const int32_t> ssios, fstr errmes) {
  if (access != "seq") return vx::interr(errmes, "E-Unexpected access type", rd7rbss_name);
  const layout_kind kind = sparse ? layout_kind::sparse : is2r ? layout_kind::matrix : layout_kind::full;
  reader r(unit, kind, f, errmes);
  if (!r.first()) return;

  if (!ha::block_fits(s, n, d)) {
    ha::room_lines(s, n, d, errmes);
    if (vx::passup(errmes, rd7rbss_name)) return;
    vxtun(unit);
    return vx::fail(errmes, "E-Not enough room in array", rd7rbss_name);
  }

  // The subset maps, worked out for every loop index before anything is
  // read: the offset in the target of each index of each dimension.
  std::vector<int64_t> offsets[7];
  if (!subset_offsets(r, d, s, n, m, maplist, ssmp, ssmpst, ssios, offsets, errmes)) return;

  if (ha::extent_product(n) == 0) {
    if (!(ha::extent_product(f) > 0 ? r.skip() : r.empty())) return;
    r.end();
    return;
  }

  // Visit every loop point, dimension 1 fastest, a row of dimension 1 at a
  // time.  Without maps on dimension 1 (or with an offset) a row is one
  // stretch of the target.
  int64_t step = 0;     // points before the current one
  int64_t cleared = 0;  // "SPSE": the points cleared so far (rows that are one stretch)
  const std::size_t n1 = offsets[0].size();
  const bool stretch = m(1) <= 0;
  const int64_t npoints = ha::extent_product(n);
  auto row_base = [&](const ha::block_rows& x) {
    int64_t b = 1;
    for (int k = 1; k < 7; ++k) b += at1(offsets[k], x(k + 1));
    return b;
  };
  ha::block_rows p(n);
  int64_t base = 1;   // of the current row
  std::size_t q = 0;  // the current point in the row
  // The values of a "FULL" block, from the current point on, are one run of
  // the target when they stay within the sub-block and every further row
  // they reach begins where the one before ends (a row is one stretch).
  const run_finder one_run = [&](int64_t count) -> float* {
    if (!stretch || count > npoints - step) return nullptr;
    const int64_t first = base + offsets[0][q];
    ha::block_rows x = p;
    for (int64_t left = count - static_cast<int64_t>(n1 - q), b = base; left > 0; left -= static_cast<int64_t>(n1)) {
      x.next();
      if (x.done()) return nullptr;
      const int64_t next_base = row_base(x);
      if (next_base != b + static_cast<int64_t>(n1)) return nullptr;
      b = next_base;
    }
    if (first < 1 || first - 1 + count > static_cast<int64_t>(target.size())) return nullptr;
    return target.data() + (first - 1);
  };
  for (; !p.done(); p.next()) {
    base = row_base(p);
    auto at = [&](std::size_t k) -> float& { return at1(target, base + offsets[0][k]); };
    if (stretch) at(n1 - 1);  // the row's end lies inside the target too
    if (kind == layout_kind::sparse) {
      // Zeros, then the values whose positions fall in the row.  Rows that
      // follow one another in the target are cleared together, with one
      // fill, when the first of them is reached.
      if (step >= cleared && stretch) {
        int64_t total = static_cast<int64_t>(n1);
        ha::block_rows x = p;
        for (int64_t b = base;; b += static_cast<int64_t>(n1), total += static_cast<int64_t>(n1)) {
          x.next();
          if (x.done() || row_base(x) != b + static_cast<int64_t>(n1)) break;
        }
        at1(target, base + offsets[0][0] + total - 1);  // the stretch's end lies inside the target too
        std::fill(&at(0), &at(0) + total, 0.0f);
        cleared = step + total;
      } else if (!stretch) {
        for (std::size_t k = 0; k < n1; ++k) at(k) = 0.0f;
      }
      const int64_t row_end = step + static_cast<int64_t>(n1);
      int64_t passed = step;
      for (;;) {
        if (r.unused_ == 0 && (r.knz_ < r.nnz_ || !r.read_any_)) {
          if (!r.next(one_run)) return;
          r.read_any_ = true;
        }
        if (r.knz_ < r.nnz_ && r.unused_ == 0) return (void)r.fail("E-Expect some to be unused - sparse case");
        if (r.due_ <= passed || r.due_ > row_end) break;
        if (stretch) {
          float* row = &at(0);
          r.place_in_row(step, row_end, passed, [row](std::size_t k, float v) { row[k] = v; });
        } else {
          r.place_in_row(step, row_end, passed, [&](std::size_t k, float v) { at(k) = v; });
        }
      }
      step = row_end;
    } else {
      for (q = 0; q < n1;) {
        if (r.unused_ == 0) {
          if (!r.next(one_run)) return;
          if (r.unused_ == 0) return (void)r.fail("E-Expect some to be unused");
        }
        const std::size_t take = static_cast<std::size_t>(std::min<int64_t>(r.unused_, static_cast<int64_t>(n1 - q)));
        if (stretch) {
          r.take_run(&at(q), take);
        } else {
          for (std::size_t j = 0; j < take; ++j) at(q + j) = r.take();
        }
        q += take;
        step += static_cast<int64_t>(take);
      }
    }
  }
  r.end();
}
