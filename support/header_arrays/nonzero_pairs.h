// Picking the nonzero values of a run of reals, with their positions, for
// the pair records of "SPSE" storage.
//
// A value is nonzero when it compares unequal to 0 (so -0 is zero and a NaN
// is nonzero).  The work is done in one of several ways that give the same
// slots: a portable loop, and on x86-64 machines that have them, vector
// instructions that take 8 or 16 values a step.  The fastest way the
// processor has is chosen once, when first asked.
#pragma once

#include <cstdint>

namespace ha::nonzeros {

enum class way { portable, avx2, avx512 };

// Does the processor (and the system) have the instructions of the way?
// The portable way is always there.
bool available(way w);
// The fastest way available.
way fastest();

// Puts the nonzero values among v[0..m), at the linear positions q + 1 to
// q + m, with their positions into the slots val[j..] and pos[j..], until
// slot room (room > j); k tells how many values were looked at (all m,
// unless the slots ran out first).  Returns the next free slot.  The slots
// from the one returned up to room may have been written over.  w must be
// available.
int64_t pick(way w, const float* v, int64_t m, int64_t q, int32_t* pos, float* val, int64_t j, int64_t room,
             int64_t& k);

// The number of nonzero values among v[0..m), m below 2^31.  w must be
// available.
int64_t count(way w, const float* v, int64_t m);

}  // namespace ha::nonzeros
