// The reduction steps with a fault at every fault point in turn: each
// either fails with an error in ERRMES, leaving the stacks as they were, or
// rebuilds the whole result.
#include <string>

#include "fault_loop.h"
#include "run_frame/errors.h"
#include "statement_records/expression_fixture.h"
#include "statement_records/expression_steps.h"

namespace {

struct StepFaults : exprtest::fixture {
  // A power and a factor on a VESK of eight records, full after them.
  void operands() {
    auto& s = zpstack::st;
    s.tpvesk = s.tpvtsk = s.tpopsk = s.tpoesk = 0;
    zpstack::zpavek("d", 8, 8, e);
    value('r', 'w', {"op (", "rv X", "op )", "op ^", "op (", "rv Y", "op )"});
    value('r', 't', {"rv Z"});
    op("*");
    ASSERT_EQ(s.mmvesk, 8);
    ASSERT_EQ(err(), "");
  }
};

TEST_F(StepFaults, BinaryResultWholeOrNothing) {
  operands();
  int32_t zerohit = 0;
  int errors = 0;
  for (bool repeat : {false, true}) {
    vxtest::each_fault_point(
        repeat,
        [&] {
          e.fill();
          zprwob("*     ", 0, zerohit, 0, 0, e);
        },
        [&](int64_t, bool fired) {
          auto& s = zpstack::st;
          if (vx::isE(e)) {
            EXPECT_TRUE(fired);
            ++errors;
            EXPECT_EQ(s.tpvtsk, 2);
            EXPECT_EQ(s.tpopsk, 1);
            EXPECT_EQ(s.mmvesk, 8);
            EXPECT_EQ(top(), "Z");
            EXPECT_EQ(readable(s.vesk, 1, 7), "( X ) ^ ( Y )");
          } else {
            EXPECT_EQ(s.tpvtsk, 1);
            EXPECT_EQ(top(), "( ( X ) ^ ( Y ) ) * Z");
            EXPECT_EQ(top_len(), 11);
          }
          vxbas1::st.vxinternalerroroccurred = 0;
          e.fill();
          operands();
        });
  }
  EXPECT_GT(errors, 0);
}

}  // namespace
