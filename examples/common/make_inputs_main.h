#pragma once
// The main of a program's example input writer, "PROGRAM_inputs DIR": the
// library started with the terminal silent, the inputs written into DIR,
// then the Command file PROGRAM.cmf.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "run_frame/fixed_text.h"
#include "run_frame/terminal.h"
#include "run_frame/vxrun.h"

namespace example_inputs {

// WRITE writes the inputs into a directory and answers an error text
// (empty when done).
inline int make_inputs_main(int argc, char** argv, const std::string& program,
                            const std::function<std::string(const std::string&)>& write,
                            const std::string& command_file) {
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
  const std::string error = write(dir);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  const std::string cmf = dir + "/" + program + ".cmf";
  std::ofstream f(cmf);
  f << command_file;
  if (!f.flush()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], cmf.c_str());
    return 1;
  }
  return 0;
}

}  // namespace example_inputs
