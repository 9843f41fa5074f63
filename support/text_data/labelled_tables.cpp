#include "text_data/labelled_tables.h"

#include <algorithm>
#include <string>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

namespace {

constexpr std::string_view name7 = "WR7DMT";
constexpr int32_t argtext_len = 128;      // an argument text
constexpr int32_t shortest_heading = 70;  // a matrix-heading line

// The distance between neighbours in dimension K of an array of the
// declared dimensions DIM, stored with the first index fastest.
int64_t stride(const ha::dims7& dim, int32_t k) {
  int64_t s = 1;
  for (int32_t j = 1; j < k; ++j) s *= dim(j);
  return s;
}

// Position (1-based) of the element at POS(1..7).
int64_t linear(const ha::dims7& dim, const ha::dims7& pos) {
  int64_t at = 1;
  for (int32_t k = 1; k <= 7; ++k) at += (pos(k) - 1) * stride(dim, k);
  return at;
}

bool has_zero(const ha::dims7& size) {
  for (int32_t k = 1; k <= 7; ++k)
    if (size(k) == 0) return true;
  return false;
}

// Are the inputs consistent: positive declared dimensions, the part shown
// inside the shown array, the array as large as declared?
bool inputs_ok(const ha::dims7& rdim, const ha::dims7& dim, const ha::dims7& size, const ha::dims7& start,
               int32_t nargs, int64_t held) {
  if (nargs > 7) return false;
  int64_t needed = 1;
  for (int32_t k = 1; k <= 7; ++k) {
    if (rdim(k) < 1 || size(k) < 0 || start(k) < 1) return false;
    if (static_cast<int64_t>(start(k)) + size(k) - 1 > dim(k)) return false;
    // The product of the dimensions, held at held + 1 once it is larger.
    needed = dim(k) > 0 && needed > held / dim(k) ? held + 1 : needed * dim(k);
  }
  return has_zero(size) || needed <= held;
}

}  // namespace

void vxsesz(int32_t nargs, const ha::dims7& s, const ha::dims7& e, const vx::set_labels& labels, vx::fstr text,
            int32_t& len, vx::fstr errmes) {
  vxses2(nargs, ",", s, e, static_cast<int32_t>(labels.stnm.size()), labels.stnm, labels.stelst, labels.elad,
         static_cast<int32_t>(labels.stel.size()), labels.stel, text, len, errmes);
  vx::passup(errmes, "VXSESZ");
}

namespace {

// The values of an array of reals or integers, and the work arrays into
// which a submatrix may be copied.
struct table_values {
  bool real;
  std::span<const float> rarr;
  std::span<const int32_t> iarr;
  std::span<float> rwk;
  std::span<int32_t> iwk;
};

// The submatrix whose first row and column are at BASE in the array: in
// place, or copied column by column into the work array when USEWK.
void submatrix_values(const table_values& a, int32_t usewk, const ha::dims7& dim, const ha::dims7& v,
                      const ha::dims7& vs, int32_t n, int64_t base, std::span<const float>& rmat,
                      std::span<const int32_t>& imat) {
  const auto& [real, rarr, iarr, rwk, iwk] = a;
  const int64_t cells = static_cast<int64_t>(vs(1)) * vs(2);
  if (usewk == 0) {
    if (real)
      rmat = rarr.subspan(static_cast<std::size_t>(base - 1), static_cast<std::size_t>(cells));
    else
      imat = iarr.subspan(static_cast<std::size_t>(base - 1), static_cast<std::size_t>(cells));
    return;
  }
  const int64_t rowstep = n >= 1 ? stride(dim, v(1)) : 0;
  const int64_t colstep = n >= 2 ? stride(dim, v(2)) : 0;
  for (int32_t c = 1; c <= vs(2); ++c)
    for (int32_t r = 1; r <= vs(1); ++r) {
      const int64_t from = base + (r - 1) * rowstep + (c - 1) * colstep;
      const int64_t to = r + static_cast<int64_t>(vs(1)) * (c - 1);
      if (real)
        vx::at1(rwk, to) = vx::at1(rarr, from);
      else
        vx::at1(iwk, to) = vx::at1(iarr, from);
    }
  if (real)
    rmat = std::span<const float>(rwk.data(), static_cast<std::size_t>(cells));
  else
    imat = std::span<const int32_t>(iwk.data(), static_cast<std::size_t>(cells));
}

// What the submatrix lines of a matrix heading say.
struct submatrix_heading {
  int32_t ndim, nargs, labelled, n3;
  const ha::dims7 &rank, &size, &sets, &elems;
  const vx::set_labels& labels;
  std::string_view name, full;  // the array's name and its arguments as sets
};

// The submatrix lines for the submatrix at POS: a dimension that does not
// vary: its position; the rows and the columns: their range; a further
// varying dimension: its current position.  A fixed element of a labelled
// array: its number.
bool set_submatrix_lines(const submatrix_heading& h, const ha::dims7& pos, vx::heading_block& head3, vx::fstr errmes) {
  std::string where;
  ha::dims7 cur;
  for (int32_t k = 1; k <= h.ndim; ++k) {
    const int32_t i = h.rank(k);
    const int32_t a = h.labelled != 0 && h.elems(k) != 0 ? h.elems(k) : pos(k);
    where += (k > 1 ? ", " : "") + vx::itoa(a);
    if (i == 1 || i == 2) where += "-" + vx::itoa(static_cast<int64_t>(a) + h.size(k) - 1);
    cur(k) = i >= 3 ? pos(k) : h.elems(k);
  }
  where += ")";
  if (h.labelled == 0) {
    head3.lines(h.n3 + 1).set("Next submatrix contains numbers from (" + where);
    return true;
  }
  vx::ftext curtext(argtext_len);
  int32_t curlen = 0;
  vxsesz(h.nargs, h.sets, cur, h.labels, curtext, curlen, errmes);
  if (vx::passup(errmes, name7)) return false;
  const std::string arrayname(vx::rtrim(h.name));
  head3.lines(h.n3 + 1).set(" Next submatrix contains numbers from " + arrayname +
                            std::string(curtext.view().substr(0, static_cast<std::size_t>(curlen))) +
                            " part, which are");
  head3.lines(h.n3 + 2).set("  positions (" + where + " of " + arrayname + std::string(h.full) + ".");
  return true;
}

}  // namespace

void wr7dmt(char dtype, std::span<const float> rarr, std::span<const int32_t> iarr, const ha::dims7& rdim,
            const ha::dims7& idim, const ha::dims7& size, const ha::dims7& start, int32_t nargs, int32_t usewk,
            int32_t rwkcap, std::string_view rwkname, std::span<float> rwk, int32_t iwkcap, std::string_view iwkname,
            std::span<int32_t> iwk, vx::page_state& page, vx::table_layout& layout, vx::number_format& fmt,
            vx::heading_block& head1, vx::heading_block& head2, vx::heading_block& head3, int32_t unit, vx::fstr msg2,
            int32_t& pause, char& reply, int32_t first, int32_t skip, int32_t labelled, std::string_view name,
            const ha::dims7& sets, const ha::dims7& elems, const vx::set_labels& labels, int32_t asrow,
            vx::fstr errmes) {
  if (dtype != 'r' && dtype != 'i') return vx::interr(errmes, "E-Unexpected DTYPE", name7);
  const bool real = dtype == 'r';
  const ha::dims7& dim = real ? rdim : idim;
  const auto held = static_cast<int64_t>(real ? rarr.size() : iarr.size());
  if (!inputs_ok(rdim, dim, size, start, nargs, held)) return vx::fail(errmes, "E-Check failure on inputs", name7);
  if (has_zero(size)) {
    vxtog("u", unit, "\\n\\n %s%s\\n", "\\x", "\\x", "This array has a zero dimension and hence", " contains no data.",
          " ", 0, 0, 0.0f, 0.0f, errmes);
    vx::passup(errmes, name7);
    return;
  }

  // The varying dimensions V(1..n) with their sizes and first positions.
  ha::dims7 v, vs(1), vst(1);
  int32_t n = 0, ndim = 0;
  for (int32_t k = 1; k <= 7; ++k) {
    if (size(k) >= 2) {
      v(++n) = k;
      vs(n) = size(k);
      vst(n) = start(k);
    }
    if (size(k) >= 2 || start(k) > 1) ndim = k;
  }
  if (nargs >= 1) ndim = nargs;
  // The place of dimension k among the varying ones (0: it does not vary).
  ha::dims7 rank;
  for (int32_t i = 1; i <= n; ++i) rank(v(i)) = i;

  const ha::dims7 whole;  // element numbers 0: every argument a set
  vx::ftext fulltext(argtext_len);
  int32_t fulllen = 0;
  if (labelled != 0) {
    vxsesz(nargs, sets, whole, labels, fulltext, fulllen, errmes);
    if (vx::passup(errmes, name7)) return;
  }

  const int32_t n1 = head1.n, n2 = head2.n, n3 = head3.n;
  const auto restore = [&] {
    head1.n = n1;
    head2.n = n2;
    head3.n = n3;
  };
  if (ndim >= 1) {
    const auto fail_heading = [&](std::string_view message) {
      msg2.set(message);
      vx::fail(errmes, message, name7);
    };
    if (head3.lines.elem_len() < static_cast<std::size_t>(shortest_heading))
      return fail_heading("E-Matrix headers too short");
    if (n3 + (labelled != 0 ? 2 : 1) > head3.lines.size())
      return fail_heading("E-Too many matrix headers already defined");
    head3.n = n3 + (labelled != 0 ? 2 : 1);
  }

  const int64_t cells = static_cast<int64_t>(vs(1)) * vs(2);
  if (usewk == 0) {
    for (int32_t k = 1; k <= 7; ++k)
      if (start(k) != 1 || size(k) != dim(k)) {
        restore();
        return vx::interr(errmes, "E-USEWK problem", name7);
      }
  } else {
    const int64_t cap = real ? std::min<int64_t>(rwkcap, static_cast<int64_t>(rwk.size()))
                             : std::min<int64_t>(iwkcap, static_cast<int64_t>(iwk.size()));
    incpar(static_cast<int32_t>(std::min<int64_t>(cells, INT32_MAX)), static_cast<int32_t>(cap),
           real ? rwkname : iwkname, errmes);
    if (vx::passup(errmes, name7)) return restore();
  }

  const int32_t entry_flags = page(4);
  const int32_t begin_flag = entry_flags == 1 || entry_flags == 3 ? 1 : 0;
  const int32_t end_flag = entry_flags == 2 || entry_flags == 3 ? 2 : 0;
  int64_t count = 1;
  for (int32_t i = 3; i <= 7; ++i) count *= vs(i);
  const bool as_row = asrow != 0 && n == 1;
  const int32_t rowset = labelled != 0 && n >= 1 ? sets(v(1)) : 0;
  const int32_t colset = labelled != 0 && n >= 2 ? sets(v(2)) : 0;
  const int32_t rowelem = n >= 1 ? elems(v(1)) : 0;
  const int32_t colelem = n >= 2 ? elems(v(2)) : 0;
  const float rnone = 0;
  const int32_t inone = 0;

  const table_values values{real, rarr, iarr, rwk, iwk};
  const submatrix_heading heading{.ndim = ndim,
                                  .nargs = nargs,
                                  .labelled = labelled,
                                  .n3 = n3,
                                  .rank = rank,
                                  .size = size,
                                  .sets = sets,
                                  .elems = elems,
                                  .labels = labels,
                                  .name = name,
                                  .full = fulltext.view().substr(0, static_cast<std::size_t>(fulllen))};
  // The current submatrix: positions of the varying dimensions 3 to 7 from
  // their first positions, the third changing fastest.
  ha::dims7 pos = start;
  int32_t local_first = first;
  for (int64_t sub = 1; sub <= count; ++sub) {
    if (sub > 1)
      for (int32_t i = 3; i <= n; ++i) {
        if (++pos(v(i)) < vst(i) + vs(i)) break;
        pos(v(i)) = vst(i);
      }

    // The submatrix, copied or in place.
    std::span<const float> rmat(&rnone, 1);
    std::span<const int32_t> imat(&inone, 1);
    ha::dims7 corner = pos;
    if (n >= 1) corner(v(1)) = vst(1);
    if (n >= 2) corner(v(2)) = vst(2);
    submatrix_values(values, usewk, dim, v, vs, n, linear(dim, corner), rmat, imat);
    if (ndim >= 1 && !set_submatrix_lines(heading, pos, head3, errmes)) return restore();

    page(4) = (sub == 1 ? begin_flag : 0) + (sub == count ? end_flag : 0);
    layout(2) = as_row ? vst(2) : vst(1);
    layout(3) = as_row ? vst(1) : vst(2);
    const int32_t nr = as_row ? 1 : vs(1), nc = as_row ? vs(1) : vs(2);
    wr2dmt(dtype, rmat, imat, real ? nr : 1, real ? nc : 1, real ? 1 : nr, real ? 1 : nc, nr, nc, 1, 1, page, layout,
           fmt, head1, head2, head3, unit, msg2, pause, reply, local_first, skip, labelled, as_row ? 0 : rowset,
           as_row ? rowset : colset, as_row ? 0 : rowelem, as_row ? rowelem : colelem, labels, errmes);
    if (vx::passup(errmes, name7)) return restore();
    local_first = 0;
    if (pause != 0 && reply == 'f') break;
  }
  restore();
}
