// weskahalbin's coefficient store: the table of its 32 coefficients and their
// arrays (module weskahalbin_c1) in the store that the layer's descriptor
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

namespace weskahalbin {

// Per coefficient, in number order, the sets of its dimensions, first to
// last.  VERNUM has no arguments: one real.  The dimensions over sets 10
// and 14 have the extent 2 built into the program: the formulas run over
// those sets' sizes, so a run whose set 10 or 14 has another size is
// refused when the coefficient is allocated.  All 32 are reals.
inline constexpr std::array<vx::coef_shape, 32> coefficients = {
    vx::real({}),                            // 1 VERNUM
    vx::real({13, {10, 2}, 9, 6, {14, 2}}),  // 2 the source of NATIONAL
    vx::real({13, {10, 2}, 9, 1, {14, 2}}),  // 3 NATIONAL
    vx::real({13, {10, 2}, 9, 1}),           // 4 PUR
    vx::real({13, {10, 2}, 9, 1}),           // 5 BAS
    vx::real({17, 2, 6, 6}),                 // 6 the source of TRADE
    vx::real({16, 2, 1, 1}),                 // 7 TRADE
    vx::real({5, 1}),                        // 8
    vx::real({1}),                           // 9
    vx::real({1}),                           // 10
    vx::real({1}),                           // 11
    vx::real({1}),                           // 12
    vx::real({3, 1}),                        // 13
    vx::real({2, 1}),                        // 14 VDGA
    vx::real({2, 1}),                        // 15 VDGM
    vx::real({2, 1}),                        // 16 VIGA
    vx::real({2, 1}),                        // 17 VIGM
    vx::real({2, 1}),                        // 18 VDPA
    vx::real({2, 1}),                        // 19 VDPM
    vx::real({2, 1}),                        // 20 VIPA
    vx::real({2, 1}),                        // 21 VIPM
    vx::real({5, 7, 1}),                     // 22 EVFA
    vx::real({2, 7, 1}),                     // 23 VDFA
    vx::real({2, 7, 1}),                     // 24 VIFA
    vx::real({5, 7, 1}),                     // 25 VFM
    vx::real({2, 7, 1}),                     // 26 VIFM
    vx::real({2, 7, 1}),                     // 27 VDFM
    vx::real({2, 1, 1}),                     // 28 VIMS
    vx::real({2, 1, 1}),                     // 29 VIWS
    vx::real({2, 1, 1}),                     // 30 VXWD
    vx::real({2, 1, 1}),                     // 31 VXMD
    vx::real({3, 2, 1, 1}),                  // 32 VTMFSD
};

// The coefficients by their names in the model (in lower case), so that a
// formula opens coef::vtmfsd rather than coefficient 32.
namespace coef {
enum : int32_t {
  vernum = 1,
  nat0 = 2,
  national = 3,
  pur = 4,
  bas = 5,
  trade0 = 6,
  trade = 7,
  evoa = 8,
  save = 9,
  vdep = 10,
  vkb = 11,
  pop = 12,
  vst = 13,
  vdga = 14,
  vdgm = 15,
  viga = 16,
  vigm = 17,
  vdpa = 18,
  vdpm = 19,
  vipa = 20,
  vipm = 21,
  evfa = 22,
  vdfa = 23,
  vifa = 24,
  vfm = 25,
  vifm = 26,
  vdfm = 27,
  vims = 28,
  viws = 29,
  vxwd = 30,
  vxmd = 31,
  vtmfsd = 32,
};
}  // namespace coef

}  // namespace weskahalbin

// The arrays of the coefficients.
namespace weskahalbin_c1 {
struct state {
  vx::table_store store{weskahalbin::coefficients, vx::table_store::trace_names::fields_of_10};
};
inline vx::module_state<state> st{"weskahalbin_c1"};
inline void reset() { st.reset(); }
}  // namespace weskahalbin_c1
