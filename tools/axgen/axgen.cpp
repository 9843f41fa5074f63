// axgen: writes the auxiliary files of a built-in model description, or
// lists auxiliary files.
//   axgen tiny STEM          writes STEM.axs and STEM.axt of the tiny model
//   axgen pilvastu STEM      writes STEM.axs and STEM.axt of pilvastu
//   axgen drabe_kint STEM    writes STEM.axs and STEM.axt of drabe_kint
//   axgen morlak STEM        writes STEM.axs and STEM.axt of morlak
//   axgen pilvastu-large STEM   pilvastu's with room for 1000 regions (the
//                            benchmark's scaled runs)
//   axgen drabe_kint-large STEM   drabe_kint's with 120 commodities and 120
//                            regions (the benchmark's)
//   axgen --dump FILE ...    lists each file: a .axt header by header, a
//                            .axs as its prelude's records and its
//                            statement groups field by field, any other
//                            file record by record
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "axgen.h"
#include "drabe_kint_model.h"
#include "morlak_model.h"
#include "pilvastu_model.h"
#include "tiny_model.h"
#include "tunderal_model.h"

namespace {

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage =
      "usage: axgen tiny|pilvastu|pilvastu-large|drabe_kint|drabe_kint-large|morlak STEM | axgen --dump FILE...\n";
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
      const std::string name = argv[k];
      std::cout << name << ":\n";
      if (ends_with(name, ".axt"))
        axgen::dump_headers(std::cout, s.str());
      else if (ends_with(name, ".axs"))
        axgen::dump_axs(std::cout, s.str());
      else
        axgen::dump(std::cout, s.str());
    }
    return status;
  }
  if (cmd == "tiny" || cmd == "pilvastu" || cmd == "pilvastu-large" || cmd == "drabe_kint" ||
      cmd == "drabe_kint-large" || cmd == "morlak") {
    if (argc != 3) {
      std::cerr << usage;
      return 2;
    }
    const axgen::model m = cmd == "tiny"               ? axgen::tiny_model()
                           : cmd == "pilvastu"         ? axgen::pilvastu_model()
                           : cmd == "drabe_kint"       ? axgen::drabe_kint_model()
                           : cmd == "drabe_kint-large" ? axgen::drabe_kint_model(120, 120)
                           : cmd == "morlak"           ? axgen::morlak_model()
                                                       : axgen::pilvastu_model(1000);
    const std::string stem = argv[2];
    if (!m.axs().save(stem + ".axs") || !m.axt().save(stem + ".axt")) {
      std::cerr << "axgen: cannot write " << stem << ".axs/.axt\n";
      return 1;
    }
    return 0;
  }
  // axgen tunderal STEM: STEM.axs and STEM.axt of tunderal; tunderal-large
  // with 100 elements in each of N, C, W and U and 25 in R (the
  // benchmark's).
  if (cmd == "tunderal" || cmd == "tunderal-large") {
    if (argc != 3) {
      std::cerr << usage;
      return 2;
    }
    const axgen::model m =
        cmd == "tunderal" ? axgen::tunderal_model() : axgen::tunderal_model({100, 100, 100, 100, 25});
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
