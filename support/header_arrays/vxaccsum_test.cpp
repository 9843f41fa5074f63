#include "header_arrays/vxaccsum.h"

#include <gtest/gtest.h>

#include <string>

#include "run_frame/fault_points.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

class accuracy_summaries : public vxtest::fresh {};

// The lines of one summary as "count/kind/size" and their texts joined.
std::string lines_of(bool var) {
  const auto& s = vxaccsum::st;
  const vx::TextArr& l = var ? s.varaccsumstrings : s.dataaccsumstrings;
  std::string r = std::to_string(var ? s.numvarsumstrings : s.numdatasumstrings) + "/" +
                  std::string(var ? s.varaccsumtype.view() : s.dataaccsumtype.view()) + "/" +
                  (l.allocated() ? std::to_string(l.size()) : "none");
  for (int64_t k = 1; l.allocated() && k <= l.size(); ++k) r += "|" + vxtest::trimmed(l(k));
  return r;
}

TEST_F(accuracy_summaries, EachSummaryIsMadeAnewBlank) {
  auto& s = vxaccsum::st;
  // Lines in use in both summaries: each call replaces one of them only.
  ASSERT_EQ(s.varaccsumstrings.allocate(2, vxaccsum::linelen), 0);
  ASSERT_EQ(s.dataaccsumstrings.allocate(1, vxaccsum::linelen), 0);
  s.varaccsumstrings(1).set("All variables accurate");
  s.varaccsumstrings(2).set("to 5 figures");
  s.dataaccsumstrings(1).set("Data");
  s.numvarsumstrings = 2;
  s.numdatasumstrings = 1;
  s.varaccsumtype = "1";
  s.dataaccsumtype = "o";

  vxaccsum::zgacsall("v", 3, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(lines_of(true), "0/ /3|||");
  EXPECT_EQ(lines_of(false), "1/o/1|Data");
  EXPECT_EQ(s.varaccsumstrings.elem_len(), 132u);
  vxaccsum::zgacsall("d ", 4, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(lines_of(false), "0/ /4||||");
  EXPECT_EQ(lines_of(true), "0/ /3|||");
  vxaccsum::zgacsall("v", 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(lines_of(true), "0/ /0");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

TEST_F(accuracy_summaries, RefusedTypesAndMemory) {
  // Another type touches nothing and is an internal error.
  for (const char* type : {"x", "V", "dv", ""}) {
    SCOPED_TRACE(type);
    clean();
    vxbas1::st.vxinternalerroroccurred = 0;
    vxaccsum::zgacsall(type, 3, e);
    EXPECT_EQ(err(), "E-Unexpected SumType");
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_TRUE(printed("ZGACSALL")) << out();
    EXPECT_EQ(lines_of(true), "0/ /none");
    EXPECT_EQ(lines_of(false), "0/ /none");
  }
  // Lines that cannot be had: the old ones are gone, the error reported.
  clean();
  vxaccsum::zgacsall("d", 2, e);
  ASSERT_EQ(err(), "");
  vxaccsum::st.numdatasumstrings = 2;
  vxfault::limit(5);
  vxaccsum::zgacsall("d", 6, e);
  vxfault::disarm();
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_TRUE(printed("ZGACSALL")) << out();
  EXPECT_EQ(lines_of(false), "2/ /none");
  // The same call goes through once the memory is there.
  clean();
  vxaccsum::zgacsall("d", 6, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(lines_of(false), "0/ /6||||||");
}

}  // namespace
