// The loop of the fault-injection tests: a whole operation run with the
// fault countdown (run_frame/fault_points.h) at n = 1, 2, ... until it runs
// without a fault, and what must hold after each run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "run_frame/fault_points.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

namespace vxtest {

// The failures (and skips) recorded so far by the running test.
inline int failure_parts() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Runs attempt() with the countdown armed at n (with repeat, every fault
// point from the n-th on fails), then check(n, fired) with the countdown
// disarmed, for n = 1, 2, ... until an attempt in which no fault fired: n
// has then passed the operation's last fault point.  Stops at the first n
// that adds a test failure.  Returns the number of fault points passed.
inline int64_t each_fault_point(bool repeat, const std::function<void()>& attempt,
                                const std::function<void(int64_t n, bool fired)>& check) {
  constexpr int64_t limit = 1000000;
  for (int64_t n = 1; n <= limit; ++n) {
    const int parts_before = failure_parts();
    vxfault::arm(n, repeat);
    attempt();
    const bool fired = vxfault::st.fired > 0;
    vxfault::disarm();
    {
      SCOPED_TRACE("fault at point " + std::to_string(n) + (repeat ? " and after" : ""));
      check(n, fired);
    }
    if (!fired) return n - 1;
    if (failure_parts() != parts_before) return n;
  }
  ADD_FAILURE() << "the operation still passes fault points after " << limit;
  return limit;
}

// Units handed out by the unit pool.
inline int32_t units_in_use() {
  int32_t n = 0;
  for (int32_t i = 1; i <= vxbas1::npool; ++i)
    if (vxbas1::st.unitalloc(i) != 0) ++n;
  return n;
}

// Units with a file connected.
inline int32_t files_connected() {
  int32_t n = 0;
  for (int32_t u = 1; u <= vxbas1::first_unit + vxbas1::npool; ++u)
    if (vxfiles::find(u)) ++n;
  return n;
}

// The bytes of every file in the directory (not below it), by name.
inline std::map<std::string, std::string> files_in(const std::string& dir) {
  std::map<std::string, std::string> m;
  for (const auto& de : std::filesystem::directory_iterator(dir)) {
    if (!de.is_regular_file()) continue;
    std::ifstream in(de.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    m[de.path().filename().string()] = s.str();
  }
  return m;
}

}  // namespace vxtest
