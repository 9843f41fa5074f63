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

}  // namespace pilvastu

// The arrays of the coefficients.
namespace pilvastu_c1 {
struct state {
  vx::table_store store{pilvastu::coefficients};
};
inline vx::module_state<state> st{"pilvastu_c1"};
inline void reset() { st.reset(); }
}  // namespace pilvastu_c1
