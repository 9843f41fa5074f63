// The fixture of the tests of file opening: units from the pool, files made
// from bytes, and the Header Array mark of a unit.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace vxtest {

class opening : public in_temp_dir {
 protected:
  int32_t new_unit() {
    int32_t u = 0;
    vx::ftext e(70);
    vxunit("new", u, e);
    EXPECT_TRUE(blank(e));
    return u;
  }
  static void make_file(const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  bool has(std::string_view text) const { return out().find(text) != std::string::npos; }
  static int32_t mark(int32_t unit) {
    int32_t m = -1;
    vx::ftext e(70);
    vxbas1::getvxishafile(unit, m, e);
    return m;
  }
};

}  // namespace vxtest
