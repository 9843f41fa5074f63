// The fixture shared by the tests of the Header Array writers and readers:
// units on temporary files of unformatted records, the debug flags cleared,
// and the golden files of tests/data/header_arrays.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "recdump.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"

namespace hatest {

using vxtest::trimmed;

struct files : recdump::files {
  void SetUp() override {
    recdump::files::SetUp();
    zgdebg::reset();
  }
  void TearDown() override {
    zgdebg::reset();
    recdump::files::TearDown();
  }

  // A unit marked as holding a Header Array file.
  int32_t ha_unit(std::string_view bytes = {}) {
    const int32_t u = unit_on(bytes);
    vx::ftext st(70);
    vxbas1::setvxishafile(u, 1, st);
    EXPECT_EQ(trimmed(st), "");
    return u;
  }
  // The framed bytes now on the unit's file.
  std::string bytes(int32_t u) { return recdump::frame(written(u)); }
  // ERRMES of the fixture without trailing blanks.

  static std::string golden(const std::string& name) {
    std::ifstream in(std::string(VX_TEST_DATA_DIR) + "/header_arrays/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool printed(std::string_view piece) const { return out().find(piece) != std::string::npos; }
};

// A text array holding the names given.
inline vx::TextArr names(std::size_t len, std::initializer_list<std::string_view> v) {
  vx::TextArr a(static_cast<int64_t>(v.size()), len);
  int64_t k = 1;
  for (auto s : v) a(k++).set(s);
  return a;
}

}  // namespace hatest
