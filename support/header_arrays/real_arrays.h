// Reading one real array, named by its header, from an open Header Array
// file: find the header, read and check its description, compare what the
// file holds with what the caller expects, read (or pass over) the set and
// element information of an "RE" header, read the data records and echo the
// read.  Accepted data types are "2R", "RL" and "RE"; a "2R" matrix is taken
// as a 7-dimensional array with extents 1 beyond the second.
//
// The target is a real array of declared extents D1..D7 (column-major,
// dimension 1 fastest); a sub-block starts at S1..S7 and has the amounts
// N1..N7.  The amounts must equal the file's extents apart from extents of 0
// and 1; when they are equal extent by extent ("exact") the data go straight
// into the target, otherwise through the caller's work array.  Starts below
// 1 and negative amounts are refused as internal errors.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "header_arrays/ha_read.h"
#include "run_frame/fixed_text.h"

// Reads the header (4 characters) into the sub-block S / N of TARGET,
// through WORK(START..) (WORKSIZE declared) when not exact.  SI receives the
// set and element information of an "RE" header (when SI.read is set).
// With ECHO not 0 the read is echoed.
void fgr7ce(int32_t unit, std::string_view header, std::span<float> target, const ha::dims7& d, const ha::dims7& s,
            const ha::dims7& n, int32_t echo, vx::fstr longname, ha::readsetinfo& si, int32_t worksize,
            std::span<float> work, int32_t start, vx::fstr errmes);
// fgr7ce passing over any set and element information.
void fgtr7c(int32_t unit, std::string_view header, std::span<float> target, const ha::dims7& d, const ha::dims7& s,
            const ha::dims7& n, int32_t echo, vx::fstr longname, int32_t worksize, std::span<float> work, int32_t start,
            vx::fstr errmes);
// Reads the header (4 characters) into the sub-block S / N of TARGET through
// the subset maps M / MAPLIST / SSMP / SSMPST / SSIOS of rd7rbss.
void fgr7cess(int32_t unit, std::string_view header, std::span<float> target, const ha::dims7& d, const ha::dims7& s,
              const ha::dims7& n, const ha::dims7& m, std::span<const int32_t> maplist, std::span<const int32_t> ssmp,
              std::span<const int32_t> ssmpst, std::span<const int32_t> ssios, int32_t echo, vx::fstr longname,
              ha::readsetinfo& si, vx::fstr errmes);

// Reads the whole array of the header (up to 40 characters) into
// WORK(START..) (WORKSIZE declared) in its own column-major order, with its
// set and element information when SI.read is set.  EXTENTS receives its
// seven extents; EXPNDIM is the number of dimensions the caller expects.
// NBLOCKS, NFIX, FIXNAMES (at least 7 names), BLOCKCOUNT, BLOCKSIZES and
// NELNAMES are those of rdhset and rdhseb.
void grvade(int32_t unit, std::string_view header, std::span<float> work, int32_t worksize, int32_t unused,
            int32_t start, ha::dims7& extents, int32_t expndim, vx::fstr longname, ha::readsetinfo& si,
            int32_t& nblocks, int32_t& nfix, vx::TextArr& fixnames, int32_t& blockcount, std::span<int32_t> blocksizes,
            int32_t& nelnames, int32_t echo, vx::fstr errmes);
// grvade passing over the set record and the element names, keeping only the
// values (the AVC file's reading wrapper).
void gtrvad(int32_t unit, std::string_view header, std::span<float> work, int32_t worksize, int32_t unused,
            int32_t start, ha::dims7& extents, int32_t expndim, vx::fstr longname, int32_t echo, vx::fstr errmes);
