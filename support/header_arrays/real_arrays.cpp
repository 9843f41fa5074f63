/*
 * Reads real arrays of up to seven dimensions from a Header Array file into memory. When the
 * caller knows the shape it wants, fgr7ce and fgr7cess share head, which finds the header, checks
 * type, amounts and room and fills the set information, and then read the values. When the shape
 * is to be learnt from the file, grvade returns the extents and leaves the values in WORK. fgtr7c
 * and gtrvad are the same reads without the set and element information. The calls on a unit run
 * in the order search, description, set records, values, and errors travel up in ERRMES, each
 * level adding its name.
 */
#include "header_arrays/real_arrays.h"

#include <algorithm>
#include <array>
#include <string>

#include "header_arrays/block_order.h"
#include "header_arrays/block_records.h"
#include "header_arrays/damaged_headers.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/header_search.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/real_data_records.h"
#include "header_arrays/record_runs.h"
#include "header_arrays/set_element_info.h"
#include "header_arrays/size_text.h"
#include "header_arrays/subblock_records.h"
#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

using vx::at1;
using vx::fstr;

namespace {

// The description of the header and what was worked out from it.
struct found_header {
  // DTYPE "2R" is a matrix, "RL" and "RE" are real arrays of seven dimensions, and "RE" alone has
  // set and element records to read. STORAGE must be "FULL" or "SPSE".
  vx::ftext dtype{2}, storage{4};
  int32_t ndim = 0;
  ha::dims7 dims;
  vxbas1::haextrainfo extra;
  // SAME 0 means that the amounts asked for do not match the file and the read is refused. EXACT
  // lets fgr7ce read straight into the target; with SAME but not EXACT the values go through WORK.
  int32_t same = 0, exact = 0;
  bool is2r() const { return vx::same(dtype, "2R"); }
  bool sparse() const { return vx::same(storage, "SPSE"); }
};

// Starts of at least 1 and amounts of at least 0, as vxeqar asserts them.
bool starts_and_amounts(const ha::dims7& s, const ha::dims7& n, std::string_view name, fstr errmes) {
  static constexpr std::string_view starts[7] = {"E 1 110", "E 1 120", "E 1 130", "E 1 140",
                                                 "E 1 150", "E 1 160", "E 1 170"};
  static constexpr std::string_view amounts[7] = {"E 1 210", "E 1 220", "E 1 230", "E 1 240",
                                                  "E 1 250", "E 1 260", "E 1 270"};
  // All starts are checked before any amount: with S(3) = 0 and N(1) = -1 the error is the one of
  // starts[2], and the amount is not looked at.
  for (int k = 0; k < 7; ++k)
    if (!vx::runs::le(1, s(k + 1), starts[k], errmes)) return !vx::passup(errmes, name);
  // An amount of 0 passes here; whether it suits the file is decided in head.
  for (int k = 0; k < 7; ++k)
    if (!vx::runs::le(0, n(k + 1), amounts[k], errmes)) return !vx::passup(errmes, name);
  return true;
}

// An error is passed up under NAME here already, so callers test ERRMES afterwards without adding
// that name a second time.
void sparse_echo(std::string_view header, std::string_view name, fstr errmes) {
  if (!vxbas1::st.echosparseheaderreadswrites) return;
  vxto1(" [Reading sparse header \"%t\".]", header, 0, errmes);
  vx::passup(errmes, name);
}

// The extents are copied because dims7 counts from 1 and rprwhs takes a plain array counting from
// 0.
void echo_read(int32_t ndim, const ha::dims7& dims, std::string_view header, std::string_view name, fstr errmes) {
  std::array<int32_t, 7> e{};
  for (int k = 0; k < 7; ++k) e[static_cast<std::size_t>(k)] = dims(k + 1);
  rprwhs("r", "r", ndim, e, 1, header, 78, errmes);
  vx::passup(errmes, name);
}

// Steps shared by fgr7ce and fgr7cess up to the set and element
// information: search, description, type, amounts, room.
bool head(int32_t unit, std::string_view header, const ha::dims7& d, const ha::dims7& s, const ha::dims7& n,
          bool subsetmaps, fstr longname, ha::readsetinfo& si, found_header& h, std::string_view name, fstr errmes) {
  // Shorter names must arrive padded with blanks: "XY" is passed as "XY" and two blanks. Anything
  // else is a mistake of the calling code, not of the file, hence an internal error.
  if (header.size() != 4) {
    vx::interr(errmes, "E-UNEXPECTED HEADER LENGTH", name);
    return false;
  }
  // Done before the unit is touched, so a bad call leaves the file where it stood.
  if (!starts_and_amounts(s, n, name, errmes)) return false;
  int32_t found = 0;
  ps4bfs(unit, header, found, errmes);
  if (vx::passup(errmes, name)) return false;
  if (!found) return ha::header_not_found(unit, header, name, errmes);
  int32_t v2 = 0;
  std::array<int32_t, 7> dims{};
  rdr2hav2(unit, h.dtype, h.storage, 7, h.ndim, dims, longname, header, 0, 0, v2, h.extra, errmes);
  if (vx::passup(errmes, name)) return false;
  for (int k = 0; k < 7; ++k) h.dims(k + 1) = dims[static_cast<std::size_t>(k)];
  // A matrix is treated from here on as an array of seven dimensions: 3 by 4 becomes 3, 4, 1, 1,
  // 1, 1, 1. Setting NDIM to 7 is what lets it pass the test for seven dimensions below.
  if (h.is2r()) {
    if (h.ndim != 2) {
      ha::damaged(unit, errmes, "E-Expected NSUM=2", name);
      return false;
    }
    for (int64_t k = 3; k <= 7; ++k) h.dims(k) = 1;
    h.ndim = 7;
  }
  const bool known_type = h.is2r() || vx::same(h.dtype, "RL") || vx::same(h.dtype, "RE");
  if (!known_type || !(vx::same(h.storage, "FULL") || h.sparse())) {
    const bool integer = vx::same(h.dtype, "2I"), character = vx::same(h.dtype, "1C");
    vxto(integer     ? "\\n Expected real data, found integer data"
         : character ? "\\n Expected real data, found character data"
                     : "\\n Unexpected data type and storage method",
         errmes);
    if (!vx::isE(errmes)) vxto1("  at header '%s'.", header, 0, errmes);
    if (vx::passup(errmes, name)) return false;
    // Integer and character data are valid contents at the wrong header, so they give a plain
    // error; a type or storage code that is not known here counts as damage to the file.
    if (integer || character)
      vx::fail(errmes, "E-Unexpected data type", name);
    else
      ha::damaged(unit, errmes, "E-Unexpected data type and/or storage method", name);
    return false;
  }
  // Applies to fgr7cess, the caller that sets SUBSETMAPS.
  if (subsetmaps && h.is2r() && !vx::same(h.storage, "FULL")) {
    ha::damaged(unit, errmes, "E-Unexpected STMETH for 2R", name);
    return false;
  }
  if (h.ndim != 7) {
    ha::damaged(unit, errmes, "E-Not implemented", name);
    return false;
  }
  vxchmd(n, h.ndim, h.dims, h.same, h.exact, errmes);
  if (vx::passup(errmes, name)) return false;
  // Extents of 0 are passed over as those of 1 are.  A file without values
  // where values are asked for is not the same amount.  An amount of 0
  // where the file's extent is 1 is: the data records are read and nothing
  // is placed.  An amount of 0 against any other extent is not.
  if (h.same && ha::extent_product(n) != ha::extent_product(h.dims)) {
    // Examples, where SAME was set: N (5, 0) against a file of (5, 1) stays accepted, since the 0
    // stands against an extent of 1. N (0, 5) against (5, 1) is refused, since the 0 stands
    // against 5. A file of (0, 5) is refused for N (5, 1), as it has no values to give.
    if (ha::extent_product(h.dims) == 0) h.same = 0;
    for (int64_t k = 1; k <= 7; ++k)
      if (n(k) == 0 && h.dims(k) != 1) h.same = 0;
  }
  if (!h.same) {
    vxto1(" Amount of data at header '%s' is not as expected.", header, 0, errmes);
    if (vx::passup(errmes, name)) return false;
    vxtun(unit);
    vx::fail(errmes, "E-Unexpected amount of data", name);
    return false;
  }
  // The direct matrix reader takes starts for rows and columns alone. A start such as S(3) = 2
  // would be lost there, so EXACT is cleared and the matrix goes through WORK, where
  // copy_into_block honours all seven starts.
  if (h.is2r())
    for (int64_t k = 3; k <= 7; ++k)
      if (s(k) != 1) h.exact = 0;
  // The sub-block must lie inside the declared target: S(1) = 3 with N(1) = 4 reaches element 6,
  // so D(1) must be at least 6. The later copying relies on this.
  if (!ha::block_fits(s, n, d)) {
    vxto1("\\n  ** Unable to read array with header '%s'.", header, 0, errmes);
    if (!vx::isE(errmes)) vxto1(" because insufficient memory has been allocated %s", "to read this array.", 0, errmes);
    if (vx::passup(errmes, name)) return false;
    vx::fail(errmes, "E-INSUFFICIENT MEMORY TO READ DATA", name);
    return false;
  }
  // Cleared for every type, so that "RL" and "2R" data, which have no set records, do not leave
  // the caller with the sets of an earlier read.
  si.logical = 0;
  si.nsets = 0;
  si.coefname.fill();
  si.eltinfo = 0;
  if (vx::same(h.dtype, "RE")) {
    // The block counts and sizes are needed for the call but are not handed back by head; grvade
    // is the routine that returns them.
    int32_t blockcount = 0, nelnames = 0;
    std::array<int32_t, 7> blocksizes{};
    rdhase(unit, h.dims, h.extra, si, blockcount, blocksizes, nelnames, errmes);
    if (vx::passup(errmes, name)) return false;
  }
  return true;
}

// The 7-dimensional index of the k-th point (from 0) of the sub-block is
// visited with dimension 1 fastest: copies WORK(START..) in order into it.
void copy_into_block(std::span<const float> work, int32_t start, std::span<float> target, const ha::dims7& d,
                     const ha::dims7& s, const ha::dims7& n) {
  if (ha::extent_product(n) == 0) return;
  // Distance in TARGET between neighbours along each dimension. D = (4, 3, 2) gives strides 1, 4,
  // 12, so element (2, 3, 1) is at 1 + 1 + 2 * 4 = 10. The product is 64-bit and saturating, so
  // large declared dimensions cannot wrap round.
  int64_t stride[7];
  int64_t st = 1;
  for (int k = 0; k < 7; ++k) {
    stride[k] = st;
    st = ha::mul_sat(st, std::max<int32_t>(d(k + 1), 0));
  }
  // FROM runs on from row to row because WORK is packed, while BASE jumps over the parts of TARGET
  // outside the sub-block. With D = (4, 3), S = (2, 1) and N = (2, 3) the rows start at 2, 6 and
  // 10, and six values are taken from WORK.
  int64_t from = start;
  for (auto r = ha::block_rows::counted(s, n); !r.done(); r.next()) {
    int64_t base = 1;
    for (int k = 0; k < 7; ++k) base += (r(k + 1) - 1) * stride[k];
    for (int64_t i = 0; i < n(1); ++i) at1(target, base + i) = at1(work, from++);
  }
}

}  // namespace

// With EXACT set the values are read straight into TARGET; otherwise they are read in file order
// into WORK from START and then spread over the sub-block. SI is filled before the values are
// read, so it may be set even when the call ends in an error.
void fgr7ce(int32_t unit, std::string_view header, std::span<float> target, const ha::dims7& d, const ha::dims7& s,
            const ha::dims7& n, int32_t echo, fstr longname, ha::readsetinfo& si, int32_t worksize,
            std::span<float> work, int32_t start, fstr errmes) {
  constexpr std::string_view name = "FGR7CE";
  found_header h;
  if (!head(unit, header, d, s, n, false, longname, si, h, name, errmes)) return;
  // WORK has WORKSIZE - START + 1 places left: size 100 and start 11 leave 90. The sum is done in
  // 64 bits to avoid overflow.
  if (!h.sparse() && !h.exact && ha::extent_product(n) > int64_t{worksize} - start + 1) {
    vxto("\\n Must increase dimension of WORK array.", errmes);
    if (vx::passup(errmes, name)) return;
    return vx::fail(errmes, "E-DWORK too small", name);
  }

  ha::dims7 f;
  bool check_extents = false;
  if (h.is2r()) {
    // NR and NC come back from the data records and must agree with the description of the header;
    // a difference means a damaged file.
    int32_t nr = 0, nc = 0;
    if (h.exact)
      xr2r2b(unit, d(1), d(2), target, s(1), s(2), nr, nc, ha::blank_lead, vxbas1::st.tfilpb, errmes);
    else
      xr2r1b(unit, worksize, work, start, nr, nc, ha::blank_lead, vxbas1::st.tfilpb, errmes);
    ha::name_header_of_blocks(header, errmes);
    if (vx::passup(errmes, name)) return;
    if (nr != h.dims(1) || nc != h.dims(2)) return ha::damaged(unit, errmes, "E-Size mismatch", name);
  } else if (h.sparse()) {
    sparse_echo(header, name, errmes);
    if (vx::isE(errmes)) return;
    if (h.exact)
      rd7rsp(unit, d, target, s, n, errmes);
    else
      rd7rs1(unit, worksize, work, h.dims, start, f, errmes);
    if (vx::passup(errmes, name)) return;
  } else {
    if (h.exact)
      rd7rm(unit, "seq", ha::blank_lead, 0, d, target, s, f, errmes);
    else
      rd7rb1(unit, ha::blank_lead, worksize, work, start, f, errmes);
    ha::name_header_of_blocks(header, errmes);
    if (vx::passup(errmes, name)) return;
    check_extents = true;
  }
  // Compared before the copy, since values from WORK placed by wrong extents would land at the
  // wrong elements. On the direct path TARGET may already have been written when this error is
  // given.
  if (check_extents)
    for (int64_t k = 1; k <= 7; ++k)
      if (f(k) != h.dims(k)) return ha::damaged(unit, errmes, "E-Size mismatch", name);
  // The order of the values is kept while the shape may differ by extents of 1: a file of 1 by 5
  // can fill a block of 5 by 1.
  if (!h.exact) copy_into_block(work, start, target, d, s, n);
  // Shows the extents of the file, not N, and always seven of them, also for a matrix.
  if (echo) echo_read(7, h.dims, header, name, errmes);
}

// Local buffers take the set information and are dropped at the return; the caller still supplies
// WORK under the same rules as for fgr7ce.
void fgtr7c(int32_t unit, std::string_view header, std::span<float> target, const ha::dims7& d, const ha::dims7& s,
            const ha::dims7& n, int32_t echo, fstr longname, int32_t worksize, std::span<float> work, int32_t start,
            fstr errmes) {
  ha::setbuffers b(1, 1, " ");
  ha::readsetinfo si = b.args(0);
  si.capacity = 1;
  fgr7ce(unit, header, target, d, s, n, echo, longname, si, worksize, work, start, errmes);
  vx::passup(errmes, "FGTR7C");
}

// Needs no WORK array: rd7rbss places the values through the maps as it reads. head checks S, N
// and D but is not given the maps. An identity map on a first dimension of 3 elements is M(1) = 1,
// MAPLIST 1, SSMPST 1, SSIOS 0 and SSMP 1, 2, 3.
void fgr7cess(int32_t unit, std::string_view header, std::span<float> target, const ha::dims7& d, const ha::dims7& s,
              const ha::dims7& n, const ha::dims7& m, std::span<const int32_t> maplist, std::span<const int32_t> ssmp,
              std::span<const int32_t> ssmpst, std::span<const int32_t> ssios, int32_t echo, fstr longname,
              ha::readsetinfo& si, fstr errmes) {
  constexpr std::string_view name = "FGR7CESS";
  found_header h;
  if (!head(unit, header, d, s, n, true, longname, si, h, name, errmes)) return;
  if (h.sparse()) {
    sparse_echo(header, name, errmes);
    if (vx::isE(errmes)) return;
  }
  // The two flags tell the reader which records to expect: sparse, a full matrix, or, with neither
  // set, a full real array.
  rd7rbss(unit, "seq", d, target, s, n, h.dims, h.sparse(), h.is2r() && !h.sparse(), m, maplist, ssmp, ssmpst, ssios,
          errmes);
  ha::name_header_of_blocks(header, errmes);
  if (vx::passup(errmes, name)) return;
  if (echo) echo_read(7, h.dims, header, name, errmes);
}

// For data without set records NBLOCKS, NFIX, BLOCKCOUNT and NELNAMES are left as the caller
// passed them, so they should be set beforehand. Errors carry GRVDET or GRVDEB for the half that
// failed, then GRVADE.
void grvade(int32_t unit, std::string_view header, std::span<float> work, int32_t worksize, int32_t, int32_t start,
            ha::dims7& extents, int32_t expndim, fstr longname, ha::readsetinfo& si, int32_t& nblocks, int32_t& nfix,
            vx::TextArr& fixnames, int32_t& blockcount, std::span<int32_t> blocksizes, int32_t& nelnames, int32_t echo,
            fstr errmes) {
  // Top half: the description and the set record.
  vx::ftext dtype(2), storage(4);
  // Declared outside the first half because the second needs it, with DTYPE and STORAGE, to read
  // the element blocks.
  vxbas1::haextrainfo extra;
  {
    constexpr std::string_view name = "GRVDET";
    int32_t found = 0;
    ps4bfs(unit, header, found, errmes);
    if (vx::passup(errmes, name)) return (void)vx::passup(errmes, "GRVADE");
    if (!found) {
      ha::header_not_found(unit, header, name, errmes);
      return (void)vx::passup(errmes, "GRVADE");
    }
    int32_t ndim = 0, v2 = 0;
    std::array<int32_t, 7> dims{};
    rdr2hav2(unit, dtype, storage, 7, ndim, dims, longname, header, header.size() >= 40 ? 1 : 0, 0, v2, extra, errmes);
    if (vx::passup(errmes, name)) return (void)vx::passup(errmes, "GRVADE");
    const bool is2r = vx::same(dtype, "2R"), rlre = vx::same(dtype, "RL") || vx::same(dtype, "RE");
    // What the file says cannot be read as real data: it is damaged.
    auto fail = [&](bool damaged, std::string_view message) {
      if (damaged)
        ha::damaged(unit, errmes, message, name);
      else
        vx::fail(errmes, message, name);
      vx::passup(errmes, "GRVADE");
    };
    if (!is2r && !rlre) {
      vxto(vx::same(dtype, "2I")    ? "\\n Expected real data, found integer data"
           : !vx::same(dtype, "1C") ? "\\n Unexpected data type"
                                    : "\\n Expected real data, found character data",
           errmes);
      if (!vx::isE(errmes)) vxto1("  at header '%s'.", header, 0, errmes);
      if (vx::passup(errmes, name)) return (void)vx::passup(errmes, "GRVADE");
      return fail(true, "E--UNEXPECTED DATA TYPE");
    }
    const bool full = vx::same(storage, "FULL");
    if (!full && !(vx::same(storage, "SPSE") && rlre))
      return fail(true, "E-UNEXPECTED STORAGE METHOD: " + storage.str());
    if (rlre) {
      // Negative extents are stopped before they reach the set readers or the product for the room
      // check. An extent of 0 is allowed and means no values.
      for (int k = 1; k <= 7; ++k) {
        extents(k) = vx::at1(dims, k);
        if (extents(k) < 0) return fail(true, "E-Extents out of range");
      }
    } else {
      extents.fill(1);
      extents(1) = dims[0];
      extents(2) = dims[1];
      if (extents(1) < 0 || extents(2) < 0) return fail(true, "E-Extents out of range");
    }
    si.logical = 0;
    si.nsets = 0;
    si.coefname.fill();
    si.eltinfo = 0;
    if (vx::same(dtype, "RE")) {
      // Reads the sets but not the element blocks, which rdhseb takes up after the room check,
      // using NBLOCKS, NFIX and FIXNAMES from here.
      rdhset(unit, extents, extra, si, nblocks, nfix, fixnames, nelnames, errmes);
      if (vx::passup(errmes, name)) return (void)vx::passup(errmes, "GRVADE");
    }
  }

  // Bottom half: the element blocks and the values.
  constexpr std::string_view name = "GRVDEB";
  // True when there is an error; the second name is added just in that case, because of the short
  // circuit.
  auto up = [&] { return vx::passup(errmes, name) && vx::passup(errmes, "GRVADE"); };
  const bool is2r = vx::same(dtype, "2R");
  const int32_t nd = std::min(expndim, 7);
  // The room needed is the product of the first ND extents: 3 by 4 by 2 with EXPNDIM 7 needs 24
  // places. EXPNDIM above 7 counts as 7, and 0 or less gives 1.
  const int64_t p = nd <= 0 ? 1 : ha::extent_product(extents, nd);
  if (p > int64_t{worksize} - start + 1) {
    vx::ftext size(100);
    int32_t count = -1, len = 0;
    vxcxsz2(count, extents, size, len, errmes);
    if (up()) return;
    // The count is shown as a 32-bit integer, so a larger product is cut to the greatest one for
    // the message; the test above used the full value.
    vxtog("t", 0, "\\n \\%\\% Found array of size %t [ie, %i values] at header \"%t\". ",
          "\\n    You are attempting to read this into an array in memory", "\\x",
          size.view().substr(0, static_cast<std::size_t>(len)), vx::rtrim(header), " ",
          static_cast<int32_t>(std::min<int64_t>(p, ha::int32_max)), 0, 0.0f, 0.0f, errmes);
    if (!vx::isE(errmes))
      vxtog("t", 0, "     of size %i starting from position %i.",
            "\\n    There is not enough room allocated in memory.\\n%t", "\\x",
            "    [Is the amount of data at this header as expected?]", " ", " ", worksize, start, 0.0f, 0.0f, errmes);
    if (up()) return;
    // The header holds more than the caller's sets allow: the file is not
    // what the run expects, the user's error.
    ha::damaged(unit, errmes, "E-Insufficient room allocated in memory", name);
    vx::passup(errmes, "GRVADE");
    return;
  }
  if (vx::same(dtype, "RE")) {
    rdhseb(unit, extents, extra, si, nblocks, nfix, fixnames, blockcount, blocksizes, nelnames, errmes);
    if (up()) return;
  }
  int32_t echodims = nd;
  if (vx::same(storage, "SPSE")) {
    if (is2r) {
      ha::damaged(unit, errmes, "E-Unexpected STMETH: " + storage.str(), name);
      vx::passup(errmes, "GRVADE");
      return;
    }
    sparse_echo(header, name, errmes);
    // sparse_echo has already added GRVDEB, so just the outer name is missing, and up() would
    // repeat the inner one.
    if (vx::passup(errmes, "GRVADE")) return;
    ha::dims7 f;
    rd7rs1(unit, worksize, work, extents, start, f, errmes);
    if (up()) return;
  } else if (vx::same(dtype, "RL") || vx::same(dtype, "RE")) {
    ha::dims7 f;
    rd7rb1(unit, ha::blank_lead, worksize, work, start, f, errmes);
    ha::name_header_of_blocks(header, errmes);
    if (up()) return;
    // The comparison covers the first ND extents, the same ones that the room check counted.
    for (int32_t k = 1; k <= nd; ++k)
      if (f(k) != extents(k)) {
        ha::damaged(unit, errmes, "E-Size mismatch", name);
        vx::passup(errmes, "GRVADE");
        return;
      }
  } else if (is2r) {
    int32_t nr = 0, nc = 0;
    xr2r1b(unit, worksize, work, start, nr, nc, ha::blank_lead, vxbas1::st.tfilpb, errmes);
    ha::name_header_of_blocks(header, errmes);
    if (up()) return;
    if (nr != extents(1) || nc != extents(2)) {
      ha::damaged(unit, errmes, "E-Size mismatch", name);
      vx::passup(errmes, "GRVADE");
      return;
    }
    // A matrix is echoed with two dimensions whatever EXPNDIM says.
    echodims = 2;
  } else {
    ha::damaged(unit, errmes, "E-Unexpected DTYPE", name);
    vx::passup(errmes, "GRVADE");
    return;
  }
  // System headers are read without an echo. ECHODIMS comes from EXPNDIM, which may be negative,
  // hence the lower bound of 0.
  if (echo && !ha::is_system_header(header)) {
    echo_read(std::max(echodims, 0), extents, header, name, errmes);
    vx::passup(errmes, "GRVADE");
  }
}

// EXTENTS, LONGNAME and the values in WORK are what the caller gets back. UNUSED goes to a
// parameter that grvade does not read.
void gtrvad(int32_t unit, std::string_view header, std::span<float> work, int32_t worksize, int32_t unused,
            int32_t start, ha::dims7& extents, int32_t expndim, vx::fstr longname, int32_t echo, vx::fstr errmes) {
  // What grvade returns about sets and elements is read into local buffers
  // and dropped.
  ha::setbuffers sets(1, 12, "?");
  ha::readsetinfo si = sets.args(0);
  int32_t nblocks = 0, nfix = 0, blockcount = 0, nelnames = 0;
  vx::TextArr fixnames(7, 12);
  std::array<int32_t, 7> blocksizes{};
  grvade(unit, header, work, worksize, unused, start, extents, expndim, longname, si, nblocks, nfix, fixnames,
         blockcount, blocksizes, nelnames, echo, errmes);
  vx::passup(errmes, "GTRVAD");
}
