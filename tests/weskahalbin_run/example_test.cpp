// The bundled example of weskahalbin: its inputs are what their generator
// writes, and the built program runs on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ha_files.h"
#include "processes.h"
#include "vxtest.h"

namespace {

namespace fs = std::filesystem;
using example = vxtest::in_temp_dir;

// Both tests walk this list, so a name added here must be written by the generator and also exist
// in VX_EXAMPLE_DIR.
const char* const example_files[] = {"input.har", "weskahalbin.cmf"};

TEST_F(example, BundledInputsAreWhatTheGeneratorWrites) {
  fs::create_directory("fresh");
  const vxtest::process_result r = vxtest::run_process(VX_WESKAHALBIN_INPUTS, {"fresh"});
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* f : example_files)
    EXPECT_EQ(vxtest::read_file(std::string("fresh/") + f), vxtest::read_file(std::string(VX_EXAMPLE_DIR) + "/" + f))
        << f << " differs from what scripts/make_example.sh writes";
}

TEST_F(example, RunsOnTheBundledExample) {
  // Copied under their bare names because the command line below names the Command file without a
  // directory.
  for (const char* f : example_files) fs::copy_file(std::string(VX_EXAMPLE_DIR) + "/" + f, f);
  const vxtest::process_result r = vxtest::run_process(VX_WESKAHALBIN_PROGRAM, {"-cmf", "weskahalbin.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  std::size_t data = 0;
  // Searching back from position 0 can match only a prefix, so just the names starting with XX are
  // left out.
  for (const std::string& h : vxtest::header_names("output.har"))
    if (h.rfind("XX", 0) != 0) ++data;
  // W001, W003 to W005, W007 to W010 and W013 make 9; W014 to W032 add 19.
  EXPECT_EQ(data, 28u);
}

}  // namespace
