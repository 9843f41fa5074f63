// The accuracy and range-test statements of the output-file set-up: in a
// simulation the equation scaling, automatic accuracy with its figures,
// percent, criterion and minimum subinterval length, and the range test of
// updated values; in every run the range test of initial values and the
// refusal of the obsolete "BCV file =" statement.  The automatic-accuracy
// flag is zgrcw1 word 1, the range-test letters are zgrcw2.
#pragma once

#include <cstdint>

#include "driver/output_context.h"
#include "run_frame/module_state.h"

namespace zgacc {
// The accuracy settings of a simulation: equations scaled before solving;
// accuracy figures (1 to 6); percent of the results that must be accurate
// (0 to 100); criterion "d" data, "s" solution, "b" both; the least length
// of a subinterval and what happens when it fails ("s" stop, "c" continue).
struct state {
  int32_t scale = 0, figures = 4;
  float percent = 80.0f;
  char criterion = 'd';
  float minsub = 0.000001f;
  char minsubfails = 's';
};
inline vx::module_state<state> st{"zgacc"};
inline void reset() { st.reset(); }
}  // namespace zgacc

namespace vx {
// The defaults that every run starts from.
void accuracy_defaults();
// The statements read only in a simulation, before the method statements.
bool accuracy_statements(ondf_context& c);
// "range test initial values =", then "BCV file =" refused.
bool range_test_statements(ondf_context& c);
}  // namespace vx
