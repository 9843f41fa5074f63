// Shared scratch arrays, duplicate-name hashing and block copies between
// arrays of the same extents.
//
// Work arrays: one of integers (vxiwk), one of reals (vxrwk) and one of
// 1024-character texts (vxcwk).  A user allocates one at the size it needs,
// uses it and frees it before anyone may allocate it again; allocating an
// array that is still allocated, or freeing one that is not, is an error.
// The entries of a newly allocated array are not set.
//
// vxdup1: the hash of a name (ELF hash, last character first) and an
// open-addressing table of list positions (-1 free), three slots per name,
// probed linearly; vxcda finds names of a list equal to earlier ones.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxiwk {
struct state {
  vx::Arr1<int32_t> iwork;
  int32_t diwork = 0;
};
inline vx::module_state<state> st{"vxiwk"};
inline void reset() { st.reset(); }
// Sets diwork to SIZE and allocates iwork(1..SIZE) (none for SIZE <= 0).
void vxaiw(int32_t size, vx::fstr errmes);
void vxdiw(vx::fstr errmes);
}  // namespace vxiwk

namespace vxrwk {
struct state {
  vx::Arr1<float> rwork;
  int32_t drwork = 0;
};
inline vx::module_state<state> st{"vxrwk"};
inline void reset() { st.reset(); }
void vxarw(int32_t size, vx::fstr errmes);
void vxdrw(vx::fstr errmes);
}  // namespace vxrwk

namespace vxcwk {
struct state {
  vx::TextArr cwork;
  int32_t dcwork = 0;
};
inline vx::module_state<state> st{"vxcwk"};
inline void reset() { st.reset(); }
// cwork(1..SIZE), texts of 1024 characters.
void vxacw(int32_t size, vx::fstr errmes);
void vxdcw(vx::fstr errmes);
}  // namespace vxcwk

namespace vxdup1 {
struct state {
  vx::Arr1<int32_t> hashtable;
  int32_t lenhashtable = 0;
  vx::TextArr dupteststrings;
  int32_t dimdupteststrings = 0;
  vx::TextArr dupteststrings2;
  int32_t dimdupteststrings2 = 0;

  // What vxcda keeps between calls: the action of the last call, and the
  // probe count and list position of the last duplicate found by "allfirst"
  // or "allcontinue".
  vx::ftext previousaction{20};
  int32_t previousskips = 0;
  int32_t previousendpos = 0;
};
inline vx::module_state<state> st{"vxdup1"};
inline void reset() { st.reset(); }

// The hash of NAME (to its last non-blank character) for a table of length
// TABLELEN: from 1 to TABLELEN.
void vxelfhsh(std::string_view name, int32_t tablelen, int32_t& hash, vx::fstr errmes);
// Looks NAME up in TABLE (TABLELEN slots): FOUND 1 with POS the list
// position of the equal name in NAMES, or FOUND 0 with POS the free slot
// where NAME belongs.  Names are compared over NAMELEN characters, in upper
// case when UPPER is set.  PROBES counts the slots passed over.
void vxhashpr(std::string_view name, const vx::TextArr& names, int32_t n, int32_t namelen, int32_t upper,
              const vx::Arr1<int32_t>& table, int32_t tablelen, int32_t& pos, int32_t& found, int32_t& probes,
              vx::fstr errmes);
// Allocates the hash table with SIZE slots (at least 1), all free; ACTION
// "d" releases it first, "p" expects it not allocated.
void allhst(std::string_view action, int32_t size, vx::fstr errmes);
// Frees the hash table when it is allocated.
void dallhst(vx::fstr errmes);
// Allocates dupteststrings with SIZE texts; "d" keeps the entries that fit.
void alldup1(std::string_view action, int32_t size, vx::fstr errmes);
void dalldup1(vx::fstr errmes);
// dallhst, then dalldup1.
void vxedp1(vx::fstr errmes);
}  // namespace vxdup1

// Finds a name of NAMES(1..N) equal to an earlier one (ignoring letter case
// when UPPER is set).  ACTION "first": the earliest such name in one call;
// "allfirst" then repeated "allcontinue": every such name, one per call,
// until FOUND is 0.  FIRSTPOS is the earlier name's position, DUPPOS the
// duplicate's.
void vxcda(std::string_view action, int32_t n, const vx::TextArr& names, int32_t upper, int32_t& found,
           int32_t& firstpos, int32_t& duppos, vx::fstr errmes);

// Copies the sub-block S / N of A into the same positions of B; A and B have
// the declared extents D (column-major, dimension 1 fastest) and may be the
// same array.
void vxeqai(const vx::FixArr1<int32_t, 7>& d, std::span<const int32_t> a, std::span<int32_t> b,
            const vx::FixArr1<int32_t, 7>& s, const vx::FixArr1<int32_t, 7>& n, vx::fstr errmes);
// The whole array.
void vxeqi7(const vx::FixArr1<int32_t, 7>& d, std::span<const int32_t> a, std::span<int32_t> b, vx::fstr errmes);
