// axgen: writes the auxiliary files of a built-in model description, or
// lists auxiliary files.
//   axgen tiny STEM          writes STEM.axs and STEM.axt
//   axgen --dump FILE ...    lists every record of each file
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "axgen.h"
#include "tiny_model.h"

int main(int argc, char** argv) {
  const std::string usage = "usage: axgen tiny STEM | axgen --dump FILE...\n";
  if (argc < 3) {
    std::cerr << usage;
    return 2;
  }
  const std::string cmd = argv[1];
  if (cmd == "--dump") {
    int status = 0;
    for (int k = 2; k < argc; ++k) {
      std::ifstream f(argv[k], std::ios::binary);
      if (!f) {
        std::cerr << "axgen: cannot read " << argv[k] << "\n";
        status = 1;
        continue;
      }
      std::ostringstream s;
      s << f.rdbuf();
      std::cout << argv[k] << ":\n";
      axgen::dump(std::cout, s.str());
    }
    return status;
  }
  if (cmd == "tiny") {
    const axgen::model m = axgen::tiny_model();
    const std::string stem = argv[2];
    if (!m.axs().save(stem + ".axs") || !m.axt().save(stem + ".axt")) {
      std::cerr << "axgen: cannot write " << stem << ".axs/.axt\n";
      return 1;
    }
    return 0;
  }
  std::cerr << usage;
  return 2;
}
