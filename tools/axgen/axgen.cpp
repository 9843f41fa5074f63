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
//   axgen morlak-sets STEM   morlak's with sets 3, 11, 17, 18 and 20 read
//                            from the Header Array file "sets"
//   axgen morlak-large STEM  morlak's with 100 commodities and 100 regions
//                            (the benchmark's)
//   axgen weskahalbin STEM   writes STEM.axs and STEM.axt of weskahalbin
//   axgen weskahalbin-large STEM   weskahalbin's with 70 commodities and 70
//                            regions (the benchmark's)
//   axgen tunderal STEM      writes STEM.axs and STEM.axt of tunderal
//   axgen tunderal-large STEM   tunderal's with 100 elements in each of N,
//                            C, W and U and 25 in R (the benchmark's)
//   axgen --dump FILE ...    lists each file: a .axt header by header, a
//                            .axs as its prelude's records and its
//                            statement groups field by field, any other
//                            file record by record
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "axgen.h"
#include "drabe_kint_model.h"
#include "morlak_model.h"
#include "pilvastu_model.h"
#include "tiny_model.h"
#include "tunderal_model.h"
#include "weskahalbin_model.h"

namespace {

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage =
      "usage: axgen MODEL STEM | axgen --dump FILE...\n"
      "  MODEL: tiny, pilvastu, pilvastu-large, drabe_kint, drabe_kint-large, morlak, morlak-sets,\n"
      "         morlak-large, weskahalbin, weskahalbin-large, tunderal, tunderal-large\n";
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
  // The built-in descriptions, by the command that writes them.
  const std::map<std::string, std::function<axgen::model()>> models = {
      {"tiny", [] { return axgen::tiny_model(); }},
      {"pilvastu", [] { return axgen::pilvastu_model(); }},
      {"pilvastu-large", [] { return axgen::pilvastu_model(1000); }},
      {"drabe_kint", [] { return axgen::drabe_kint_model(); }},
      {"drabe_kint-large", [] { return axgen::drabe_kint_model(120, 120); }},
      {"morlak", [] { return axgen::morlak_model(); }},
      {"morlak-sets", [] { return axgen::morlak_model(axgen::morlak_options{.read_sets = true}); }},
      {"morlak-large", [] { return axgen::morlak_model(axgen::morlak_options{.ncom = 100, .nreg = 100}); }},
      {"weskahalbin", [] { return axgen::weskahalbin_model(); }},
      {"weskahalbin-large", [] { return axgen::weskahalbin_model(70, 70); }},
      {"tunderal", [] { return axgen::tunderal_model(); }},
      {"tunderal-large",
       [] {
         return axgen::tunderal_model({100, 100, 100, 100, 25});
       }},
  };
  if (const auto it = models.find(cmd); it != models.end()) {
    if (argc != 3) {
      std::cerr << usage;
      return 2;
    }
    const axgen::model m = it->second();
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
