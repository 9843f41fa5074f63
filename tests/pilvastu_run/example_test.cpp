// The bundled example of the README's first command: its inputs are what
// their generator writes, and the built program runs on them.
#include <filesystem>
#include <string>

#include "ha_files.h"
#include "pilvastu_run.h"

namespace {

namespace fs = std::filesystem;
using pilvastu_test::run;

// Both tests loop over this list, so an example file not named here is neither compared with the
// generator's output nor copied for the run.
const char* const example_files[] = {"basedata.har", "weights.txt", "pilvastu.cmf"};

TEST_F(run, BundledInputsAreWhatTheGeneratorWrites) {
  fs::create_directory("fresh");
  const vxtest::process_result r = vxtest::run_process(VX_PILVASTU_INPUTS, {"fresh"});
  ASSERT_EQ(r.status, 0) << r.out;
  // EXPECT lets the loop go on after a mismatch, so one run names each file that differs.
  for (const char* f : example_files)
    EXPECT_EQ(vxtest::read_file(std::string("fresh/") + f), vxtest::read_file(std::string(VX_EXAMPLE_DIR) + "/" + f))
        << f << " differs from what scripts/make_example.sh writes";
}

TEST_F(run, RunsOnTheBundledExample) {
  // copy_file throws if the target already exists, so the working directory must not hold these
  // names yet.
  for (const char* f : example_files) fs::copy_file(std::string(VX_EXAMPLE_DIR) + "/" + f, f);
  const vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  // Only the presence of headers is checked here; no values in output.har are compared.
  EXPECT_NE(vxtest::header_names("output.har").size(), 0u);
  EXPECT_EQ(pilvastu_test::display_body("pilvastu.dis"),
            vxtest::read_file(std::string(VX_TEST_DATA_DIR) + "/pilvastu/example.dis"))
      << "the Display file of the example differs from tests/data/pilvastu/example.dis";
}

}  // namespace
