// What the end-to-end tests of pilvastu share: a fresh working directory
// with the inputs written by the example's writer, a Command file, and the
// built program started there as a process.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "examples/pilvastu/inputs.h"
#include "processes.h"
#include "vxtest.h"

namespace pilvastu_test {

// The Display file without its first line (which names the file) and its
// creation time.
inline std::string display_body(const std::string& path) {
  std::istringstream in(vxtest::read_file(path));
  std::string line, body;
  for (int k = 1; std::getline(in, line); ++k) {
    if (k == 1 || line.find("This file was created at") != std::string::npos) continue;
    body += line + "\n";
  }
  return body;
}

class run : public vxtest::in_temp_dir {
 protected:
  // The inputs with NREG regions and the given values.
  static void write_inputs(int32_t nreg, const pilvastu_inputs::value_fn& value = pilvastu_inputs::example_value) {
    ASSERT_EQ(pilvastu_inputs::write(".", nreg, value), "");
  }
  // The example's Command file with the lines EXTRA after it, as NAME.
  static void write_cmf(const std::string& extra, const std::string& name = "pilvastu.cmf") {
    std::ofstream(name) << pilvastu_inputs::command_file() << extra;
  }
  // The program and its auxiliary files beside the inputs (hard links
  // where the file system allows them, else copies), so that a run can
  // name them.
  static void place_program_here() {
    for (const std::string suffix : {"", ".axs", ".axt"})
      vxtest::place_program(std::string(VX_PILVASTU_PROGRAM) + suffix, "pilvastu" + suffix);
  }
  static vxtest::process_result start(const std::vector<std::string>& args) {
    return vxtest::run_process(VX_PILVASTU_PROGRAM, args);
  }
};

}  // namespace pilvastu_test
