// Writes the input files and the Command file of a tunderal run:
//   tunderal_inputs DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "inputs.h"
#include "run_frame/fixed_text.h"
#include "run_frame/terminal.h"
#include "run_frame/vxrun.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  // The library's run-control defaults (which begin the unit pool), with
  // the terminal silent.
  vx::ftext e(70);
  vxterm::reset();
  vxrun::start_defaults(1, "ZGPROG", e);
  vxssil(1);
  const std::string error = tunderal_inputs::write(dir);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  std::ofstream(dir + "/tunderal.cmf") << tunderal_inputs::command_file();
  return 0;
}
