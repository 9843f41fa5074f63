// Reading every header of an open Header Array file with every reader that
// suits its type, whatever the file holds.  Errors are the readers' answers
// to bad data and are passed over; the point is that no input can crash a
// reader, hang it, or make it touch memory outside its arrays.  Used by the
// fuzz target of the readers and by the test that replays its findings.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "header_arrays/copy_close.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/header_search.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/real_arrays.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"

namespace ha {

// Arrays larger than this many values are not read (the readers' own room
// checks are exercised with smaller arrays).
inline constexpr int64_t exercise_limit = int64_t{1} << 20;

// Reads every header on UNIT (at most 64); OUTUNIT, when not 0, receives
// copies of the headers of 4 characters or fewer.
inline void read_everything(int32_t unit, int32_t outunit) {
  vx::ftext e(70), header(40), longname(1024), letter(1);
  std::vector<std::string> headers;
  vxrew(unit, e);
  for (int k = 0; k < 64; ++k) {
    int32_t found = 0, count = 0, eof = 0;
    e.fill();
    getnextheaderon4bfile(unit, 1, found, header, count, eof, e);
    if (eof || vx::isE(e)) break;
    // A name once: the readers and the copy find the first header of a
    // name, or the next one from where the file stands, which the size
    // check below would not have seen.
    if (std::find(headers.begin(), headers.end(), header.view()) != headers.end()) continue;
    headers.emplace_back(header.view());
  }
  for (const std::string& h : headers) {
    const std::string h4 = vx::padded(h, 4);
    const bool short_header = vx::rtrim(h).size() <= 4;
    int32_t ndim = 0, nitems = 0;
    dims7 d;
    e.fill();
    hahmd7(unit, h, 1, 0, 0, "r", letter, ndim, d, nitems, e);
    if (vx::isE(e)) continue;
    const int64_t n = extent_product(d);
    if (n > exercise_limit) continue;
    const char l = letter[0];
    if (l == 'c') {
      if (d(1) < 0 || d(1) > exercise_limit || d(2) < 1 || d(2) > 1024 || int64_t{d(1)} * d(2) > exercise_limit)
        continue;
      vx::TextArr s(std::max(d(1), 1), static_cast<std::size_t>(d(2)));
      e.fill();
      getcvc(unit, h, s, std::max(d(1), 1), 1, d(1), d(2), longname, e);
    } else if (l == 'i') {
      const int32_t d1 = std::max(d(1), 1) + 1, d2 = std::max(d(2), 1);
      if (int64_t{d1} * d2 > exercise_limit) continue;
      std::vector<int32_t> a(static_cast<std::size_t>(int64_t{d1} * d2) + 2);
      e.fill();
      getisc(unit, h, a, d1, d2, 2, 1, d(1), d(2), longname, e);
      int32_t rows = 0, cols = 0;
      e.fill();
      getivn(unit, h, a, static_cast<int32_t>(a.size()), 2, rows, cols, longname, e);
    } else {
      std::vector<float> t(static_cast<std::size_t>(n) + 2), w(static_cast<std::size_t>(n) + 2);
      if (ndim == 2 && n > 0) {
        e.fill();
        getrsc(unit, h, t, std::max(d(1), 1), std::max(d(2), 1), 1, 1, d(1), d(2), longname, e);
      }
      setbuffers b(200, 40);
      if (short_header) {
        const dims7 s = seven({});
        // Straight into the target, then through the work array.
        readsetinfo si = b.args(1);
        e.fill();
        fgr7ce(unit, h4, t, d, s, d, 1, longname, si, static_cast<int32_t>(w.size()), w, 2, e);
        dims7 d1 = seven({});
        for (int64_t k = 1; k <= 6; ++k) d1(k + 1) = d(k);
        e.fill();
        if (d(7) == 1) fgr7ce(unit, h4, t, d1, s, d1, 1, longname, si, static_cast<int32_t>(w.size()), w, 2, e);
        // Through an identity map on the first dimension.
        std::vector<int32_t> ssmp(n > 0 ? static_cast<std::size_t>(d(1)) : 0);
        for (std::size_t k = 0; k < ssmp.size(); ++k) ssmp[k] = static_cast<int32_t>(k) + 1;
        const std::vector<int32_t> maplist{1}, ssmpst{1}, ssios{0};
        dims7 m;
        m(1) = 1;
        e.fill();
        fgr7cess(unit, h4, t, d, s, d, m, maplist, ssmp, ssmpst, ssios, 1, longname, si, e);
      }
      readsetinfo si = b.args(1);
      dims7 ext;
      int32_t nblocks = 0, nfix = 0, blockcount = 0, nelnames = 0;
      vx::TextArr fixnames(7, 40);
      std::array<int32_t, 7> blocksizes{};
      e.fill();
      grvade(unit, h, w, static_cast<int32_t>(w.size()), 0, 2, ext, 7, longname, si, nblocks, nfix, fixnames,
             blockcount, blocksizes, nelnames, 1, e);
    }
    if (outunit != 0 && short_header) {
      // From the start, so that the copy takes the header whose size was
      // checked above, not a later one of the same name.
      e.fill();
      vxrew(unit, e);
      e.fill();
      vxtrhd(h4, unit, outunit, e);
    }
  }
}

}  // namespace ha
