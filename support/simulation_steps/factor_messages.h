// Messages for the return flags of the sparse factorisation and solve: a
// singular left-hand side, too little memory for the LU factors (and which
// lengths to increase), refinement that has not converged.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"
#include "simulation_steps/sparse_lu.h"

namespace zgsin1 {
// Words:
//   1 singular: set to 1 when the left-hand side is found singular; the driver
//     clears it before each pass.
struct state {
  vx::FixArr1<int32_t, 1> w;
  int32_t& singular() { return w(1); }
};
inline vx::module_state<state> st{"zgsin1"};
inline void reset() { st.reset(); }
}  // namespace zgsin1

// Turns the flag of a routine into messages and ERRMES.  CALLER "zg" (a
// ZEPLA-generated program), "kx" or "bq"; WHICHR "ma28a" (flag IFLAG),
// "ma48a", "ma48b" or "ma48c" (flag INFO(1)); CALCTP "1" or "m".  For
// routines other than "ma48c" the caller and kind are checked and ERRMES is
// blank when the flag needs no action; for "ma48c" a zero flag leaves ERRMES
// as it was.  LEN1/NAME1 and LEN2/NAME2 are the present values and names of
// the two lengths that size the LU arrays, REQ1 and REQ2 the values MA28A
// requires (MA48 gives its own in INFO(3) and INFO(4)).  Trace "BQIFLG".
void bqiflg(std::string_view caller, std::string_view whichr, int32_t iflag, const vx::sparse_info& info,
            std::string_view calctp, int32_t len1, std::string_view name1, int32_t len2, std::string_view name2,
            int32_t req1, int32_t req2, vx::fstr errmes);
