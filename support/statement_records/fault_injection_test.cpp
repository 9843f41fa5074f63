// Token writes and reads with a fault at every fault point in turn: each
// either fails with an error in ERRMES, leaving the stack it would have
// grown as it was, or does the whole work.
#include <string>

#include "fault_loop.h"
#include "run_frame/errors.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_pool.h"
#include "statement_records/token_records.h"
#include "statement_records/zpstack.h"
#include "vxtest.h"

namespace {

struct TokenFaults : vxtest::in_temp_dir {
  // VESK of four records, full.
  void full_stack() {
    zpstack::reset();
    zpstack::zpavek("p", 4, 4, e);
    for (int32_t p = 1; p <= 4; ++p) zpstack::st.vesk(p).set("I" + std::to_string(p));
    ASSERT_EQ(err(), "");
  }
};

TEST_F(TokenFaults, StackGrowthIsWholeOrNothing) {
  full_stack();
  int32_t n = 0;
  vxtest::each_fault_point(
      false,
      [&] {
        e.fill();
        zpttk(0, 4, "MMVESK", zpstack::st.vesk, 5, "lg", 0, "A long name", n, e);
      },
      [&](int64_t, bool fired) {
        using zpstack::st;
        if (vx::isE(e)) {
          EXPECT_TRUE(fired);
          EXPECT_EQ(st.mmvesk, 4);
          ASSERT_EQ(st.vesk.size(), 4);
        } else {
          EXPECT_EQ(n, 4);
          // Twice the need, or the need itself when that was refused.
          EXPECT_EQ(st.mmvesk, fired ? 8 : 16);
          EXPECT_EQ(st.vesk(5).str(), "LA l");
          EXPECT_EQ(st.vesk(8).str(), "*me ");
        }
        for (int32_t p = 1; p <= 4; ++p) EXPECT_EQ(vxtest::trimmed(st.vesk(p)), "I" + std::to_string(p));
        full_stack();
      });
}

TEST_F(TokenFaults, FileTokensWrittenAndReadOrAnError) {
  int32_t u = 0, ok = 0;
  vxunit("new", u, e);
  opdir(u, "tokens.tmp", "new", "formatted", 4, 0, 0, ok, e);
  ASSERT_EQ(ok, 1);
  vx::TextArr none;
  int32_t nrec = 0, next = 0, tkint = 0, tkoff = 0, tkchal = 0;
  vx::ftext tktp(2), tkop(6), tkcha(128);
  vxtest::each_fault_point(
      false,
      [&] {
        e.fill();
        tkint = tkoff = next = 0;
        zptio(u, 0, "MMREC", none, 1, 0, 1234, -5, nrec, e);
        if (!vx::isE(e)) zpnxpt2(u, 0, none, 1, 3, next, tktp, tkint, tkop, tkoff, tkcha, tkchal, e);
      },
      [&](int64_t, bool fired) {
        if (vx::isE(e)) {
          EXPECT_TRUE(fired);
          return;
        }
        EXPECT_EQ(nrec, 3);
        EXPECT_EQ(tktp.str(), "in");
        EXPECT_EQ(tkint, 1234);
        EXPECT_EQ(tkoff, -5);
        EXPECT_EQ(next, 4);
      });
}

}  // namespace
