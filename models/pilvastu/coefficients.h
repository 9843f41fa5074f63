// pilvastu's coefficient store: the table of its 41 coefficients and their
// arrays (module pilvastu_c1) in the store that the layer's descriptor hands
// to the driver, which calls its operations (ssal1c, ssalac, ssdaac, ssctp,
// ssutp, ssvtp) on it.
#pragma once

#include <array>
#include <cstdint>

#include "models/common/table_store.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace pilvastu {

// Per coefficient, in number order, the sets of its dimensions; {16, 2}
// is a dimension over set 16 whose extent 2 is built into the program.
inline constexpr std::array<vx::coef_shape, 41> coefficients = {
    vx::real({5, 1}),                         // 1
    vx::real({1}),                            // 2
    vx::real({2, 1}),                         // 3
    vx::real({2, 1}),                         // 4
    vx::real({2, 1}),                         // 5
    vx::real({2, 1}),                         // 6
    vx::real({2, 1}),                         // 7
    vx::real({2, 1}),                         // 8
    vx::real({2, 1}),                         // 9
    vx::real({2, 1}),                         // 10
    vx::real({5, 6, 1}),                      // 11
    vx::real({2, 6, 1}),                      // 12
    vx::real({2, 6, 1}),                      // 13
    vx::real({5, 6, 1}),                      // 14
    vx::real({2, 6, 1}),                      // 15
    vx::real({2, 6, 1}),                      // 16
    vx::real({1}),                            // 17
    vx::real({2, 1, 1}),                      // 18
    vx::real({2, 1, 1}),                      // 19
    vx::real({2, 1, 1}),                      // 20
    vx::real({2, 1, 1}),                      // 21
    vx::real({3, 1}),                         // 22
    vx::real({3, 2, 1, 1}),                   // 23
    vx::real({19, {16, 2}, 15, 1}),           // 24 BAS
    vx::real({19, {16, 2}, 15, 1}),           // 25 PUR
    vx::real({19, {16, 2}, 15, 1}),           // 26 TAX
    vx::real({24, 11, 1, 1}),                 // 27 TRADE
    vx::real({2, 1, 1}),                      // 28 TRADECHK
    vx::real({7, 6, 1}),                      // 29 VFA
    vx::real({8, 1}),                         // 30 VOA
    vx::real({2, 1}),                         // 31 VDM
    vx::real({8, 1}),                         // 32 VOM
    vx::real({8, 1}),                         // 33 PTAX
    vx::real({19, {16, 2}, 15, 1, {28, 2}}),  // 34 NATIONAL
    vx::real({1}),                            // 35
    vx::real({1}),                            // 36
    vx::real({2, 1}),                         // 37 VOM2
    vx::real({2, 1, {29, 3}}),                // 38 VOMREP
    vx::real({2, 1}),                         // 39 VOMDIF
    vx::real({2, 1}),                         // 40 VOA2
    vx::real({2, 1, {29, 3}}),                // 41 VOAREP
};

// The coefficients by their names in the model (in lower case), so that a
// formula opens coef::voarep rather than coefficient 41.
namespace coef {
enum : int32_t {
  inp01 = 1,
  inp02 = 2,
  inp03 = 3,
  inp04 = 4,
  inp05 = 5,
  inp06 = 6,
  inp07 = 7,
  inp08 = 8,
  inp09 = 9,
  inp10 = 10,
  inp11 = 11,
  inp12 = 12,
  inp13 = 13,
  inp14 = 14,
  inp15 = 15,
  inp16 = 16,
  inp17 = 17,
  inp18 = 18,
  inp19 = 19,
  inp20 = 20,
  inp21 = 21,
  inp22 = 22,
  inp23 = 23,
  bas = 24,
  pur = 25,
  tax = 26,
  trade = 27,
  tradechk = 28,
  vfa = 29,
  voa = 30,
  vdm = 31,
  vom = 32,
  ptax = 33,
  national = 34,
  aux35 = 35,
  aux36 = 36,
  vom2 = 37,
  vomrep = 38,
  vomdif = 39,
  voa2 = 40,
  voarep = 41,
};
}  // namespace coef

}  // namespace pilvastu

// The arrays of the coefficients.
namespace pilvastu_c1 {
struct state {
  vx::table_store store{pilvastu::coefficients};
};
inline vx::module_state<state> st{"pilvastu_c1"};
inline void reset() { st.reset(); }
}  // namespace pilvastu_c1
