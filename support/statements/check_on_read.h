// Reading the real array of one READ statement from a Header Array file
// (zggr7c) and check-on-read (zgcse): the set and element information
// stored with the header is compared with what the model expects.
//
// The check-on-read code has four letters: sets, elements, coefficient name
// ("f" fatal, "w" counted warning, "n" not checked; "y" counts as "f", any
// other letter as "w") and exact ("y": every argument is compared, fixed
// elements and arguments of size 1 included, and the number of arguments;
// any other letter: those are left out on both sides).  "nnnn" asks for no
// set information at all.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "header_arrays/ha_read.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace vx {

// The model's side of the comparison: the coefficient's name and its NIND
// arguments (the set run over and the fixed element, 0 for none), with EXT
// the extents read (1 beyond NIND).  The set tables are kxinc5's and
// kxinc3's.
struct read_arguments {
  std::string_view coefname;  // 12 characters
  int32_t nind = 0;
  FixArr1<int32_t, 7> argss, ieint;
  ha::dims7 ext{1};
};

}  // namespace vx

// Compares the set and element information SI that the Header Array reader
// returned with HEADER (SETINF: the header carries such information at all)
// with the model's side A under the check-on-read code CHEL.  OK 0 after a
// discrepancy: ERRMES "W-Check-on-read warning" after a counted warning, or
// "E:Check-on-read fatal error" (trace "ZGCSE"), whose report names the
// file on UNIT (the file the header was read from; 0 for none).
void zgcse(int32_t unit, std::string_view chel, std::string_view header, const vx::read_arguments& a, int32_t setinf,
           const ha::readsetinfo& si, int32_t& ok, vx::fstr errmes);

// Reads HEADER from UNIT into the block ORIG / EXT of ARRAY (declared
// extents DECL) through the subset maps (NSSMAP per argument, the subset
// numbers MPSK), the header's long name into LONGNAME, and unless CHEL is
// "nnnn" checks the set and element information through zgcse, with
// BUFFER (12-character names) receiving the element names.  Trace "ZGGR7C".
void zggr7c(int32_t unit, std::string_view header, std::span<float> array, const ha::dims7& decl, const ha::dims7& orig,
            const vx::read_arguments& a, const ha::dims7& nssmap, std::span<const int32_t> mpsk, int32_t echo,
            vx::fstr longname, std::string_view chel, vx::TextArr& buffer, vx::fstr errmes);
