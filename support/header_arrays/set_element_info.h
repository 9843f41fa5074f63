// The set and element information of an "RE" header, read or passed over in
// two steps: first the set record, then the element blocks.
//
// Set record: lead field, number of element blocks, a logical, NSETS, the
// coefficient name, the element-information logical, NSETS set names, NSETS
// status letters, NSETS integers (set sizes), NFIX and NFIX fixed-element
// names.  Names have 12 characters in a version-1 description, else the
// lengths of the description's extra information (at most 40).  The element
// blocks follow as counted-record runs of element names, one for the first
// "k" dimension over each set.
//
// After a set-record call ("T" read, "t" pass over) the next record is the
// first element block; after an element-block call ("B" read, "b" pass over)
// the first data record.  "B" and "b" take the outputs of the preceding
// set-record call back unchanged.  A set record with more than 7 sets or
// fixed elements is refused before anything is stored.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/header_search.h"
#include "run_frame/fixed_text.h"

// The worker behind the three entries; MODE is "T", "t", "B" or "b".
// DIMS are the array's extents from its description.  NBLOCKS, NFIX and
// FIXNAMES (at least 7 names) are outputs of the set-record modes and inputs
// of the element-block modes; BLOCKCOUNT and BLOCKSIZES (one per block) are
// outputs of "B"; NELNAMES is an output of "T" and an input of "B".
void rdhse(int32_t unit, std::string_view mode, const ha::dims7& dims, const vxbas1::haextrainfo& extra,
           ha::readsetinfo& s, int32_t& nblocks, int32_t& nfix, vx::TextArr& fixnames, int32_t& blockcount,
           std::span<int32_t> blocksizes, int32_t& nelnames, vx::fstr errmes);

// The set record: mode "T" when s.read is set, else "t".
void rdhset(int32_t unit, const ha::dims7& dims, const vxbas1::haextrainfo& extra, ha::readsetinfo& s, int32_t& nblocks,
            int32_t& nfix, vx::TextArr& fixnames, int32_t& nelnames, vx::fstr errmes);
// The element blocks: mode "B" when s.read is set, else "b".
void rdhseb(int32_t unit, const ha::dims7& dims, const vxbas1::haextrainfo& extra, ha::readsetinfo& s, int32_t nblocks,
            int32_t nfix, vx::TextArr& fixnames, int32_t& blockcount, std::span<int32_t> blocksizes, int32_t nelnames,
            vx::fstr errmes);
// Both, with the same read flag: all the set and element information of the
// header in one call.
void rdhase(int32_t unit, const ha::dims7& dims, const vxbas1::haextrainfo& extra, ha::readsetinfo& s,
            int32_t& blockcount, std::span<int32_t> blocksizes, int32_t& nelnames, vx::fstr errmes);
