// tunderal's coefficient store: the table of its 21 real coefficients, the
// arrays (module tunderal_c1) and the store's entry points under the names
// of the program's modules.  The dimensions over sets 1 and 2 have the
// extent 2 built into the program: an allocation while either set has
// another size is refused.  Its trace names are 10-character fields
// ("SSAL1C    ", "SSCTP     ").
#pragma once

#include <array>
#include <cstdint>

#include "models/common/table_store.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace tunderal {

// The dimensions over sets 1 and 2, of the fixed extent 2.
inline constexpr vx::coef_dim set1{1, 2};
inline constexpr vx::coef_dim set2{2, 2};

// Per coefficient, in number order, the sets of its dimensions, first to
// last.  DEFSHR has no arguments: one element.
inline constexpr std::array<vx::coef_shape, 21> coefficients = {
    vx::real({5, set2, 4, 3, set1}),    // 1
    vx::real({7, 6, 3, 3}),             // 2
    vx::real({}),                       // 3 DEFSHR
    vx::real({7, 10, 3, 3}),            // 4 TRADEWGT
    vx::real({7, 3, 3}),                // 5 ORGTRADE
    vx::real({7, 15, 3, 3}),            // 6 TRADE1
    vx::real({7, 3, 3}),                // 7 TRADETOT
    vx::real({7, 10, 3, 3}),            // 8 NEWTRADE
    vx::real({10, set2, 12, 3, set1}),  // 9 ROWWGT
    vx::real({14, set2, 11, 3, set1}),  // 10 COLWGT
    vx::real({10, set2, 11, 3, set1}),  // 11 CROSSWGT
    vx::real({17, set2, 16, 3, set1}),  // 12 NATIONAL1
    vx::real({set2, 12, 3, set1}),      // 13 ORGROW
    vx::real({14, set2, 3, set1}),      // 14 ORGCOL
    vx::real({set2, 3, set1}),          // 15 ORGCROSS
    vx::real({set2, 12, 3, set1}),      // 16 ROWTOT
    vx::real({14, set2, 3, set1}),      // 17 COLTOT
    vx::real({set2, 3, set1}),          // 18 CROSSTOT
    vx::real({10, set2, 12, 3, set1}),  // 19 NEWROW
    vx::real({14, set2, 11, 3, set1}),  // 20 NEWCOL
    vx::real({10, set2, 11, 3, set1}),  // 21 NEWCROSS
};

}  // namespace tunderal

// The arrays of the coefficients.
namespace tunderal_c1 {
struct state {
  vx::table_store store{tunderal::coefficients, vx::table_store::trace_names::fields_of_10};
};
inline vx::module_state<state> st{"tunderal_c1"};
inline void reset() { st.reset(); }
}  // namespace tunderal_c1

// Allocates one coefficient.
namespace tunderal_c5 {
void ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes);
}
// Allocates the coefficients that are not post-simulation.
namespace tunderal_c0 {
void ssalac(int32_t numcs, const vx::TextArr& cspostsim, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes);
}
// Frees every coefficient.
namespace tunderal_c6 {
void ssdaac(vx::fstr errmes);
}
// Views of the coefficients; tunderal has no variables and no updated
// values, so ssvtp and ssutp change nothing.
namespace tunderal_c3 {
void ssctp(int32_t csno, vx::store_outputs& out, vx::fstr errmes);
void ssvtp(int32_t vcno, vx::real_outputs& out, vx::fstr errmes);
void ssutp(int32_t csno, vx::real_outputs& out, vx::fstr errmes);
}  // namespace tunderal_c3
