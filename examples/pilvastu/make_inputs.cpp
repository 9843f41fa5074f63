// Writes the input files and the Command file of a pilvastu run:
//   pilvastu_inputs DIR [REGIONS]
// REGIONS (default 3) is the number of regions.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "inputs.h"
#include "run_frame/fixed_text.h"
#include "run_frame/terminal.h"
#include "run_frame/vxrun.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s DIR [REGIONS]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const int nreg = argc == 3 ? std::atoi(argv[2]) : 3;
  if (nreg < 1) {
    std::fprintf(stderr, "%s: REGIONS must be a whole number of at least 1\n", argv[0]);
    return 2;
  }
  // The library's run-control defaults (which begin the unit pool), with
  // the terminal silent.
  vx::ftext e(70);
  vxterm::reset();
  vxrun::start_defaults(1, "ZGPROG", e);
  vxssil(1);
  const std::string error = pilvastu_inputs::write(dir, nreg);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  std::ofstream(dir + "/pilvastu.cmf") << pilvastu_inputs::command_file();
  return 0;
}
