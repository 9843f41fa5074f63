// What the readers of Header Array files return beside the data (the set and
// element information of an "RE" header; the extra information of a
// description is vxbas1::haextrainfo of header_search.h), and the size
// arithmetic that no file can make wrap.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"

namespace ha {

// The set and element information of an "RE" header as the readers return
// it, in the caller's arrays.  With READ 0 the information is passed over on
// the file and the outputs are not touched (beyond the four cleared by the
// array readers).
//   logical    the first logical of the set record (0 or 1);
//   nsets      number of sets (dimensions described), 0 to 7;
//   coefname   the coefficient name, cut or blank-padded;
//   eltinfo    element-information logical (0 or 1): statuses significant,
//              element blocks and fixed elements present;
//   capacity   entries of each per-dimension array (at least 7 when reading);
//   setnames   set of each dimension;
//   setpos     dimension whose element block serves each dimension, 0
//              beyond nsets;
//   status     status letter of each dimension ("k", "e" or "u"; texts of
//              one character);
//   setsizes   the integer of each dimension as the set record holds it;
//   elstart    position in ellist of each dimension's first element (the
//              fixed element for "e", 0 for "u");
//   elcap, elcapname  entries of ellist and the name of that capacity;
//   ellist     the element names in dimension order.
struct readsetinfo {
  int32_t read = 0;
  int32_t logical = 0;
  int32_t nsets = 0;
  vx::fstr coefname{};
  int32_t eltinfo = 0;
  int32_t capacity = 0;
  vx::TextArr* setnames = nullptr;
  std::span<int32_t> setpos{};
  vx::TextArr* status = nullptr;
  std::span<int32_t> setsizes{};
  std::span<int32_t> elstart{};
  int32_t elcap = 0;
  std::string_view elcapname{};
  vx::TextArr* ellist = nullptr;
};

// Own buffers for a readsetinfo: per-dimension arrays of 7 and an element
// list of elcap names of namelen characters.
struct setbuffers {
  explicit setbuffers(int32_t elcap = 1, int32_t namelen = 12, std::string_view elcapname = "MMEL")
      : setnames(7, static_cast<std::size_t>(namelen)),
        status(7, 1),
        ellist(elcap < 1 ? 1 : elcap, static_cast<std::size_t>(namelen)),
        capname(elcapname) {
    for (auto* a : {&setpos, &setsizes, &elstart}) a->assign(7, 0);
  }
  // A readsetinfo on these buffers with the read flag given.
  readsetinfo args(int32_t read) {
    readsetinfo s;
    s.read = read;
    s.coefname = coefname.f();
    s.capacity = 7;
    s.setnames = &setnames;
    s.setpos = setpos;
    s.status = &status;
    s.setsizes = setsizes;
    s.elstart = elstart;
    s.elcap = static_cast<int32_t>(ellist.size());
    s.elcapname = capname;
    s.ellist = &ellist;
    return s;
  }
  vx::ftext coefname{40};
  vx::TextArr setnames, status;
  std::vector<int32_t> setpos, setsizes, elstart;
  vx::TextArr ellist;
  std::string capname;
};

// a * b in 64 bits, held at the top of the range instead of wrapping
// (both factors non-negative).
inline int64_t mul_sat(int64_t a, int64_t b) {
  int64_t p = 0;
  if (__builtin_mul_overflow(a, b, &p)) return std::numeric_limits<int64_t>::max();
  return p;
}

// D1 x ... x D7 (the first n extents) in 64 bits, never wrapping: 0 as soon
// as one extent is 0 or less.
inline int64_t extent_product(const dims7& d, int32_t n = 7) {
  int64_t p = 1;
  for (int64_t k = 1; k <= n && k <= 7; ++k) {
    if (d(k) <= 0) return 0;
    p = mul_sat(p, d(k));
  }
  return p;
}

inline constexpr int64_t int32_max = std::numeric_limits<int32_t>::max();

// Does a value fit in a 32-bit integer?
inline bool fits32(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

}  // namespace ha
