// The value writer with a fault at every fault point in turn (its work
// arrays, the writers' files): an error in ERRMES, or the whole result.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fault_loop.h"
#include "run_frame/errors.h"
#include "value_writer_fixture.h"

namespace {

using vxtest::value_writer;

TEST_F(value_writer, EveryFaultPointGivesAnErrorOrTheWholeWrite) {
  // Each destination that allocates or writes: the text file, the Display
  // file (an integer coefficient) and a Header Array block over a subset.
  const std::function<void()> text = [&] { zgwcvv("zg", "cs", vxtest::V, "txt", unit, "HEAD", " ", 1, 0, e); };
  const std::function<void()> shown = [&] { zgwcvv("zg", "cs", vxtest::I2, "dsp", unit, " ", " ", 0, 0, e); };
  for (const auto& write : {text, shown}) {
    write();
    ASSERT_EQ(err(), "");
    const std::string want = written();
    new_file();
    vxtest::each_fault_point(
        false,
        [&] {
          e.fill();
          write();
        },
        [&](int64_t, bool fired) {
          if (!vx::isE(e))
            EXPECT_EQ(written(), want);
          else
            EXPECT_TRUE(fired) << err();
          new_file();
        });
  }

  call c;
  c.useargs = 1;
  c.sets = ha::seven({vxtest::SUB, vxtest::REG});
  int32_t u = create("f.har");
  vxtest::each_fault_point(
      false,
      [&] {
        e.fill();
        c.unit = u;
        run(c);
      },
      [&](int64_t, bool fired) {
        const bool failed = vx::isE(e);
        EXPECT_TRUE(!failed || fired) << err();
        close(u);
        if (!failed) {
          EXPECT_EQ(read_real("f.har", "HEAD").values, (std::vector<float>{11, 13, 21, 23}));
        }
        std::remove("f.har");
        e.fill();
        u = create("f.har");
      });
  close(u);
}

}  // namespace
