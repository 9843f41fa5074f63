// morlak's coefficient store: the table of its 22 coefficients and their
// arrays (module morlak_c1) in the store that the layer's descriptor hands to
// the driver, which calls its operations (ssal1c, ssalac, ssdaac, ssctp,
// ssutp, ssvtp) on it.  Its trace names are 10-character fields
// ("SSAL1C    ", "SSCTP     ").
#pragma once

#include <array>
#include <cstdint>

#include "models/common/table_store.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace morlak {

// Per coefficient, in number order, the sets of its dimensions, first to
// last.  DEFSHR, TOT and TRADESCAL have no arguments: one real each.  The
// dimensions over sets 1, 2 and 20 have extents built into the program (2,
// 2 and 4): the formulas run over those sets' sizes, so a run whose set has
// another size is refused when the coefficient is allocated.
inline constexpr std::array<vx::coef_shape, 22> coefficients = {
    vx::integer({18}),                      // 1 UMAP, the set mapping
    vx::real({}),                           // 2 DEFSHR
    vx::real({11}),                         // 3 WGT0
    vx::real({}),                           // 4 TOT
    vx::real({11, 4}),                      // 5 TEXP
    vx::real({11, 4}),                      // 6 TIMP
    vx::real({11, 4, 4}),                   // 7 TRADEFOB
    vx::real({8, 11, 4, 4}),                // 8 TRADEWGT
    vx::real({11, {20, 4}}),                // 9 ROWC
    vx::real({11, {20, 4}, 4}),             // 10 ROWB
    vx::real({11, {2, 2}, {20, 4}, 4}),     // 11 ROWA
    vx::real({11, {2, 2}, 13, 4, {1, 2}}),  // 12 ROWWGT
    vx::real({12}),                         // 13 COLD
    vx::real({12, 4}),                      // 14 COLC
    vx::real({15, 12, 4}),                  // 15 COLB
    vx::real({15, {2, 2}, 12, 4}),          // 16 COLA
    vx::real({15, {2, 2}, 12, 4, {1, 2}}),  // 17 COLWGT
    vx::real({11, 12}),                     // 18 CROSSC
    vx::real({11, 12, 4}),                  // 19 CROSSB
    vx::real({11, {2, 2}, 12, 4}),          // 20 CROSSA
    vx::real({11, {2, 2}, 12, 4, {1, 2}}),  // 21 CROSSWGT
    vx::real({}),                           // 22 TRADESCAL
};

// The coefficients by their names in the model (in lower case), so that a
// formula opens coef::tradescal rather than coefficient 22.
namespace coef {
enum : int32_t {
  umap = 1,
  defshr = 2,
  wgt0 = 3,
  tot = 4,
  texp = 5,
  timp = 6,
  tradefob = 7,
  tradewgt = 8,
  rowc = 9,
  rowb = 10,
  rowa = 11,
  rowwgt = 12,
  cold = 13,
  colc = 14,
  colb = 15,
  cola = 16,
  colwgt = 17,
  crossc = 18,
  crossb = 19,
  crossa = 20,
  crosswgt = 21,
  tradescal = 22,
};
}  // namespace coef

}  // namespace morlak

// The arrays of the coefficients.
namespace morlak_c1 {
struct state {
  vx::table_store store{morlak::coefficients, vx::table_store::trace_names::fields_of_10};
};
inline vx::module_state<state> st{"morlak_c1"};
inline void reset() { st.reset(); }
}  // namespace morlak_c1
