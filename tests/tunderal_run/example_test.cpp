// The bundled example of tunderal: its inputs are what their generator
// writes, and the built program runs on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ha_files.h"
#include "processes.h"
#include "vxtest.h"

namespace {

namespace fs = std::filesystem;
using example = vxtest::in_temp_dir;

// Both tests loop over this list, so a bundled input missing from it is neither compared with the
// generator's output nor copied for the run.
const char* const example_files[] = {"basedata.har", "extra.har", "tunderal.cmf"};

TEST_F(example, BundledInputsAreWhatTheGeneratorWrites) {
  fs::create_directory("fresh");
  const vxtest::process_result r = vxtest::run_process(VX_TUNDERAL_INPUTS, {"fresh"});
  // Stops here when the generator fails, so its own output is shown rather than a mismatch for
  // each file.
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* f : example_files)
    EXPECT_EQ(vxtest::read_file(std::string("fresh/") + f), vxtest::read_file(std::string(VX_EXAMPLE_DIR) + "/" + f))
        << f << " differs from what scripts/make_example.sh writes";
}

TEST_F(example, RunsOnTheBundledExample) {
  // The run gets copies in the current directory, where "tunderal.cmf" is looked up without a
  // path; copy_file throws if a bundled file is missing, which fails the test.
  for (const char* f : example_files) fs::copy_file(std::string(VX_EXAMPLE_DIR) + "/" + f, f);
  const vxtest::process_result r = vxtest::run_process(VX_TUNDERAL_PROGRAM, {"-cmf", "tunderal.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> data;
  // rfind with position 0 matches only a prefix: "XX01" would be skipped, "N0XX" kept.
  for (const std::string& h : vxtest::header_names("output.har"))
    if (h.rfind("XX", 0) != 0) data.push_back(h);
  // Vector equality also checks order and count, so N019 to N021 must come before N016, and an
  // additional header fails.
  EXPECT_EQ(data, (std::vector<std::string>{"N006", "N008", "N015", "N013", "N014", "N012", "N019", "N020", "N021",
                                            "N016", "N017", "N018"}));
  std::vector<std::string> copied;
  for (const std::string& h : vxtest::header_names("copies.har"))
    if (h.rfind("XX", 0) != 0) copied.push_back(h);
  EXPECT_EQ(copied, (std::vector<std::string>{"T001", "T002"}));
  const std::string dis = vxtest::read_file("tunderal.dis");
  // Only the presence of the names is checked, not the values shown with them.
  EXPECT_NE(dis.find("DEFSHR"), std::string::npos);
  EXPECT_NE(dis.find("TRADETOT"), std::string::npos);
}

}  // namespace
