// The temporary element file (".el2"): at start-up the fixed element names
// of the model's sets pass through it on their way from the Auxiliary Table
// file to kxinc3::st.stel, so that the check of the extra statements can
// append the names of extra sets before STEL is sized.  Record n (12
// characters, direct access) holds the name at position n of STEL.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

// Creates the element file on a new unit EL2UN (the Command file's name
// less ".cmf" with ".el2", or a temporary name) and writes to it the names
// of the sets with fixed elements, from headers ELAD (into ELAD, NUMST rows
// of capacity MMNST) and STEL of the Auxiliary Table file on AXTUNIT.
// TPSTEL (zgtpei word 1) becomes their number.  The file stays open.  Trace
// "ZGRFE".
void zgrfe(int32_t axtunit, int32_t mmnst, int32_t numst, const vx::TextArr& stelst, vx::Arr1<int32_t>& elad,
           const vx::Arr1<int32_t>& szub, int32_t& el2un, vx::fstr errmes);

// Allocates STEL for TPSTEL names (at least 1), loads records 1..TPSTEL
// into it (with zgtpei word 2 off: the fixed sets' records only), then
// closes and deletes the element file.  The unit stays with the caller.
// MMNST is not used.  Trace "ZGTEM".
void zgtem(int32_t mmnst, int32_t numst, const vx::TextArr& stelst, const vx::Arr1<int32_t>& elad,
           const vx::Arr1<int32_t>& szub, int32_t el2un, vx::fstr errmes);

namespace zgtemf {
// The unit of the element file while it exists (0 otherwise).
struct state {
  int32_t unit = 0;
};
inline vx::module_state<state> st{"zgtemf"};
inline void reset() { st.reset(); }
}  // namespace zgtemf

namespace vx {
// For the error exit of a run that stops between zgrfe and zgtem: closes
// and deletes the element file when its unit is still open.
void drop_element_file(fstr errmes);
}  // namespace vx
