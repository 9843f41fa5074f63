#include "run_frame/module_state.h"

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <string>
#include <utility>

#include "run_frame/arithmetic_checks.h"
#include "run_frame/arrays.h"
#include "run_frame/basic_options.h"
#include "run_frame/command_line.h"
#include "run_frame/fixed_text.h"
#include "run_frame/startup.h"
#include "run_frame/timers.h"
#include "run_frame/unit_files.h"
#include "vxtest.h"

// A module of this test program only, declared as every module is.
namespace testmod {
struct state {
  int32_t count = 3;
  vx::ftext name{4, "abc"};
  vx::Arr1<int32_t> list;
};
inline vx::module_state<state> st{"testmod"};
}  // namespace testmod

// A module of fixed-size tables whose reset keeps their storage.
namespace testtables {
struct state {
  int32_t rows = 0;
  vx::TextArr table = vx::TextArr(100, 8);
};
inline vx::module_state<state> st{"testtables", vx::keep_storage};
}  // namespace testtables

namespace {

using ModuleState = vxtest::fresh;

TEST_F(ModuleState, ADeclaredModuleIsPutBackToItsStartValues) {
  testmod::st.count = 7;
  testmod::st.name = "xyz";
  ASSERT_EQ(testmod::st.list.allocate(5, 1), 0);
  vxtest::reset_all();
  EXPECT_EQ(testmod::st.count, 3);
  EXPECT_EQ(testmod::st.name.str(), "abc ");
  EXPECT_FALSE(testmod::st.list.allocated());
}

TEST_F(ModuleState, TablesThatKeepTheirStorageAreRefilledInPlace) {
  testtables::st.rows = 2;
  testtables::st.table(100).set("last");
  const std::string_view before = std::as_const(testtables::st.table)(1);
  vxtest::reset_all();
  EXPECT_EQ(testtables::st.rows, 0);
  ASSERT_EQ(testtables::st.table.size(), 100);
  EXPECT_EQ(testtables::st.table(100).view(), "        ");
  EXPECT_EQ(std::as_const(testtables::st.table)(1).data(), before.data()) << "the table was made again";
}

TEST_F(ModuleState, ModulesAreRegisteredUnderDistinctNames) {
  const std::vector<std::string> names = vx::module_names();
  EXPECT_NE(std::find(names.begin(), names.end(), "testmod"), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name is registered twice";
}

// State that is not a value is released first: the open files are closed
// and the processor's floating-point flags cleared.
TEST_F(ModuleState, ReleasesFilesAndFloatingPointFlags) {
  std::string path;
  const int32_t unit = vxtest::temp_unit(path);
  ASSERT_TRUE(vxfiles::connected(unit));
  std::feraiseexcept(FE_INVALID | FE_OVERFLOW);
  vxtest::reset_all();
  EXPECT_FALSE(vxfiles::connected(unit));
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  std::remove(path.c_str());
}

// The start-up, option and machine modules are reached as well.
TEST_F(ModuleState, StartUpAndMachineModulesArePutBack) {
  vxbopts::st.logun = 60;
  vxcmdarg::st.args = {"-lon"};
  vxstart::st.getcurrentdirectory = nullptr;
  const auto first = vxrand::st.generator();
  mxcsr::st.mxcsr_allocated = 1;
  vxtest::reset_all();
  EXPECT_EQ(vxbopts::st.logun, 0);
  EXPECT_TRUE(vxcmdarg::st.args.empty());
  EXPECT_TRUE(vxstart::st.getcurrentdirectory);
  EXPECT_EQ(vxrand::st.generator(), first);
  EXPECT_EQ(mxcsr::st.mxcsr_allocated, 0);
}

}  // namespace
