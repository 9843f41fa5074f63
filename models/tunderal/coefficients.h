// tunderal's coefficient store: the table of its 21 real coefficients and
// their arrays (module tunderal_c1) in the store that the layer's descriptor
// hands to the driver, which calls its operations (ssal1c, ssalac, ssdaac,
// ssctp, ssutp, ssvtp) on it.  The dimensions over sets 1 and 2 have the
// extent 2 built into the program: an allocation while either set has another
// size is refused.  Its trace names are 10-character fields ("SSAL1C    ",
// "SSCTP     ").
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

// The coefficients by their names in the model (in lower case), so that a
// formula opens coef::newcross rather than coefficient 21.
namespace coef {
enum : int32_t {
  orgdata = 1,
  tradedat = 2,
  defshr = 3,
  tradewgt = 4,
  orgtrade = 5,
  trade1 = 6,
  tradetot = 7,
  newtrade = 8,
  rowwgt = 9,
  colwgt = 10,
  crosswgt = 11,
  national1 = 12,
  orgrow = 13,
  orgcol = 14,
  orgcross = 15,
  rowtot = 16,
  coltot = 17,
  crosstot = 18,
  newrow = 19,
  newcol = 20,
  newcross = 21,
};
}  // namespace coef

}  // namespace tunderal

// The arrays of the coefficients.
namespace tunderal_c1 {
struct state {
  vx::table_store store{tunderal::coefficients, vx::table_store::trace_names::fields_of_10};
};
inline vx::module_state<state> st{"tunderal_c1"};
inline void reset() { st.reset(); }
}  // namespace tunderal_c1
