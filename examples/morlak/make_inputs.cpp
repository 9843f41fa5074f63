// Writes the Command file of morlak's bundled example (its sets are fixed
// in the program's auxiliary files, so the run reads no data file):
//   morlak_inputs DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "inputs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  std::ofstream f(dir + "/morlak.cmf");
  f << morlak_inputs::command_file();
  if (!f.flush()) {
    std::fprintf(stderr, "%s: cannot write %s/morlak.cmf\n", argv[0], dir.c_str());
    return 1;
  }
  return 0;
}
