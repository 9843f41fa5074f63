// drabe_kint's coefficient store: the table of its 30 coefficients and their
// arrays (module drabe_kint_c1) in the store that the layer's descriptor
// hands to the driver, which calls its operations (ssal1c, ssalac, ssdaac,
// ssctp, ssutp, ssvtp) on it.  Its trace names are 10-character fields
// ("SSAL1C    ", "SSCTP     ").
#pragma once

#include <array>
#include <cstdint>

#include "models/common/table_store.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace drabe_kint {

// Per coefficient, in number order, the sets of its dimensions, first to
// last.  SplitPos and SplitPos1 have no arguments: one integer each.
inline constexpr std::array<vx::coef_shape, 30> coefficients = {
    vx::integer({}),                 // 1 SplitPos
    vx::integer({}),                 // 2 SplitPos1
    vx::real({10, 22}),              // 3
    vx::real({16, 1}),               // 4 GWH
    vx::real({23, 24, 25, 27, 26}),  // 5
    vx::real({23, 24, 25, 1, 26}),   // 6 NATIONAL
    vx::real({20, 10, 1}),           // 7 NATd
    vx::real({20, 10, 1}),           // 8 NATi
    vx::real({20, 10, 1}),           // 9 sNATd
    vx::real({20, 10, 1}),           // 10 sNATi
    vx::real({16, 1}),               // 11 sGWH
    vx::real({8, 3, 1}),             // 12
    vx::real({20, 14, 1}),           // 13 EDF
    vx::real({8, 1}),                // 14
    vx::real({20, 1}),               // 15 EDG
    vx::real({8, 1}),                // 16
    vx::real({20, 1}),               // 17 EDP
    vx::real({8, 1, 1}),             // 18
    vx::real({20, 1, 1}),            // 19 EXI
    vx::real({16, 1}),               // 20 sGWHi
    vx::real({8, 3, 1}),             // 21
    vx::real({20, 14, 1}),           // 22 EIF
    vx::real({8, 1}),                // 23
    vx::real({20, 1}),               // 24 EIG
    vx::real({8, 1}),                // 25
    vx::real({20, 1}),               // 26 EIP
    vx::real({7, 3, 1}),             // 27
    vx::real({7, 14, 1}),            // 28 MDF
    vx::real({7, 3, 1}),             // 29
    vx::real({7, 14, 1}),            // 30 MIF
};

// The coefficients by their names in the model (in lower case), so that a
// formula opens coef::mif rather than coefficient 30.
namespace coef {
enum : int32_t {
  splitpos = 1,
  splitpos1 = 2,
  oldgwh = 3,
  gwh = 4,
  natold = 5,
  national = 6,
  natd = 7,
  nati = 8,
  snatd = 9,
  snati = 10,
  sgwh = 11,
  edf0 = 12,
  edf = 13,
  edg0 = 14,
  edg = 15,
  edp0 = 16,
  edp = 17,
  exi0 = 18,
  exi = 19,
  sgwhi = 20,
  eif0 = 21,
  eif = 22,
  eig0 = 23,
  eig = 24,
  eip0 = 25,
  eip = 26,
  mdf0 = 27,
  mdf = 28,
  mif0 = 29,
  mif = 30,
};
}  // namespace coef

}  // namespace drabe_kint

// The arrays of the coefficients.
namespace drabe_kint_c1 {
struct state {
  vx::table_store store{drabe_kint::coefficients, vx::table_store::trace_names::fields_of_10};
};
inline vx::module_state<state> st{"drabe_kint_c1"};
inline void reset() { st.reset(); }
}  // namespace drabe_kint_c1
