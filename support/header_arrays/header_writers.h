// Writing real arrays of up to seven dimensions as headers, and the header
// record and description of every header.
//
// The write settings of vxbas1 decide the description version and the
// storage:
//   writehav2char        "n" never version 2 (a header that needs it is
//                        refused), "y" version 2 only when needed, "a"
//                        always version 2;
//   writesparseha        false: every real array is written "FULL";
//   sparsehamaxfraction  the largest fraction of nonzero values written
//                        "SPSE";
//   echosparseheaderreadswrites  a line before the data of every "SPSE"
//                        header written.
// Version 2 is needed when the header has 5 or more characters, the long
// name 71 or more, a set name or an element name 13 or more.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/array_data.h"
#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"

namespace ha {

// The set and element information of an "RE" header, one entry per
// argument i = 1..ACDIM:
//   STNAME(i)  the set of argument i (at most 40 characters are kept);
//   STELST(i)  its status, the first character of the element: "k" known
//              elements (STEL(ELAD(i)) onwards, D(i) of them), "u" unknown
//              elements, "e" one fixed element (STEL(ELAD(i)));
//   ARGINT(i)  stored as given.
// With DIMFLAG true every extent beyond ACDIM must be at most 1.  With
// ELTFLAG false the statuses are not looked at and neither fixed elements
// nor element blocks are written.
struct setinfo {
  int32_t dimflag = 0;
  int32_t acdim = 0;
  std::string_view coefname{};
  int32_t eltflag = 0;
  const vx::TextArr* stname = nullptr;
  const vx::TextArr* stelst = nullptr;
  std::span<const int32_t> argint{}, elad{};
  int32_t mmel = 1;  // names in stel
  const vx::TextArr* stel = nullptr;
};

}  // namespace ha

// The header record and the description of a header of NDIM (2 or 7)
// dimensions D1..D7; VERSION receives the version written (1 or 2).
// NSETEL, NELT, SNL, ENL and CNL go into a version-2 description.
void writer2ha7(int32_t unit, std::string_view header, std::string_view dtype, std::string_view storage,
                std::string_view longname, int32_t ndim, const ha::dims7& d, int32_t nsetel, int32_t nelt, int32_t snl,
                int32_t enl, int32_t cnl, int32_t& version, vx::fstr errmes);
// writer2ha7 for the 2-dimensional types "1C", "2R" and "2I".
void writer2ham(int32_t unit, std::string_view header, std::string_view dtype, std::string_view storage,
                std::string_view longname, int32_t d1, int32_t d2, int32_t& version, vx::fstr errmes);

// Checks the set information of an "RE" header of extents DIMS and works out
// the number of element blocks NSETEL, of element names NELT and the name
// widths SNL and ENL; with WRITEFLAG set also writes the set record and the
// element blocks for the description VERSION.
void writeseteltinfo(int32_t unit, std::string_view header, int32_t version, const ha::dims7& dims,
                     const ha::setinfo& si, int32_t writeflag, int32_t& nsetel, int32_t& nelt, int32_t& snl,
                     int32_t& enl, vx::fstr errmes);

// Writes the block F1..F7 / D1..D7 of ARRAY (declared extents LD1..LD7) as a
// header: "RE" with the set information when REFLAG is set, else "RL";
// "SPSE" or "FULL" by the write settings.  With the copy flag of CP set the
// block is copied into CP's array instead and nothing is written.  ECHO not
// 0 prints the line of the header written.
void put7ress(int32_t unit, std::string_view header, const ha::copy_mode& cp, std::span<const float> array,
              const ha::dims7& ld, const ha::dims7& f, const ha::dims7& d, const ha::submaps& sm, int32_t reflag,
              const ha::setinfo& si, std::string_view longname, int32_t echo, vx::fstr errmes);
// put7ress without copying and without subset maps.
void put7re(int32_t unit, std::string_view header, std::span<const float> array, const ha::dims7& ld,
            const ha::dims7& f, const ha::dims7& d, int32_t reflag, const ha::setinfo& si, std::string_view longname,
            int32_t echo, vx::fstr errmes);
// put7re in storage "FULL", whatever the write settings.
void put7rfull(int32_t unit, std::string_view header, std::span<const float> array, const ha::dims7& ld,
               const ha::dims7& f, const ha::dims7& d, int32_t reflag, const ha::setinfo& si, std::string_view longname,
               int32_t echo, vx::fstr errmes);
// put7re of an array of extents D in storage "SPSE", whatever the write
// settings, from the values PAIRS it stores (positions rising, each once,
// none beyond D1 x ... x D7; a zero given is stored as given).
void put7rpairs(int32_t unit, std::string_view header, std::span<const ha::sparse_pair> pairs, const ha::dims7& d,
                int32_t reflag, const ha::setinfo& si, std::string_view longname, int32_t echo, vx::fstr errmes);
// put7re of an "RL" header (no set information).
void put7r(int32_t unit, std::string_view header, std::span<const float> array, const ha::dims7& ld, const ha::dims7& f,
           const ha::dims7& d, std::string_view longname, int32_t echo, vx::fstr errmes);
