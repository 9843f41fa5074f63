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

}  // namespace drabe_kint

// The arrays of the coefficients.
namespace drabe_kint_c1 {
struct state {
  vx::table_store store{drabe_kint::coefficients, vx::table_store::trace_names::fields_of_10};
};
inline vx::module_state<state> st{"drabe_kint_c1"};
inline void reset() { st.reset(); }
}  // namespace drabe_kint_c1
