// Moves a block of a coefficient's array (up to seven dimensions, dimension
// 1 fastest) to or from a flat work vector, through subset maps or
// intertemporal offsets: READ, WRITE and DISPLAY statements over subsets or
// single elements see the block as a dense array.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"

// ACT "f" copies the block from BIG into WORK(1..T), "t" copies WORK(1..T)
// back into the block; T = N(1) * ... * N(7).  The block has extents N and
// first positions S in the array of declared extents D; in each dimension
// it starts at 1 or is a single position.  Dimension k with C(k) = 0 is
// taken as it stands; C(k) > 0 runs through C(k) subset maps, the chain
// entries being the offsets SSMPST - 1 of the maps in SSMP, innermost
// first; C(k) < 0 adds the offsets SSIOS of |C(k)| intertemporal subsets.
// The entries of dimension k follow those of dimensions 1..k-1 in CHAIN.
// NW is the capacity of WORK, reported under WNAME ("?": no name) when a
// copy into it does not fit.  Every check (mapped positions and chain
// entries included) comes before the first copy.  Trace "ZGTRSS" (reals)
// or "ZGTISS" (integers).
void zgtrss(std::string_view act, int32_t nw, std::string_view wname, std::span<float> work, const ha::dims7& n,
            const ha::dims7& d, std::span<float> big, const ha::dims7& s, int32_t dssmp, std::span<const int32_t> ssmp,
            const ha::dims7& c, int32_t unused, std::span<const int32_t> chain, int32_t mmnss,
            std::span<const int32_t> ssios, vx::fstr errmes);
void zgtiss(std::string_view act, int32_t nw, std::string_view wname, std::span<int32_t> work, const ha::dims7& n,
            const ha::dims7& d, std::span<int32_t> big, const ha::dims7& s, int32_t dssmp,
            std::span<const int32_t> ssmp, const ha::dims7& c, int32_t unused, std::span<const int32_t> chain,
            int32_t mmnss, std::span<const int32_t> ssios, vx::fstr errmes);
