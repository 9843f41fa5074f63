/*
 * Writes the element names of five sets, one header per set, to a Header Array file, and supplies
 * the command text of a run. write_sets takes a unit, opens the file, loops over a table of
 * headers, closes the file and gives the unit back; a nonblank first character in e ends the
 * writing early.
 */
#include "inputs.h"

#include <algorithm>
#include <cstdint>

#include "examples/common/header_writer.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_writers.h"
#include "run_frame/close_files.h"
#include "run_frame/fixed_text.h"
#include "run_frame/unit_pool.h"

namespace morlak_inputs {

namespace {

constexpr int32_t name_len = 12;

using example_inputs::trimmed;

}  // namespace

std::string write_sets(const std::string& dir, const set_names& s) {
  vx::ftext e(70);
  int32_t u = 0, ok = 0;
  auto failed = [&]() { return e.view()[0] != ' '; };
  const std::string path = dir + "/sets.har";
  vxunit("new", u, e);
  opflpn(u, path, "new", "header", ok, e);
  if (ok != 1) {
    vxunit("end", u, e);
    return "E-Cannot create " + path;
  }
  // The rows point at the lists in s instead of copying them; one more header on the file takes
  // one more row.
  const struct {
    const char* head;
    const std::vector<std::string>* names;
    const char* label;
  } heads[] = {{"REG", &s.reg, "Regions"},
               {"R11", &s.reg11, "Regions of the weights"},
               {"S17", &s.s17, "Rest of the world"},
               {"DOM", &s.dom, "Domain of the mapping"},
               {"WRLD", &s.world, "World regions"}};
  for (const auto& h : heads) {
    if (failed()) break;
    const auto n = static_cast<int32_t>(h.names->size());
    // An empty set still gets a one-entry array, while the count n passed to putcv stays 0.
    vx::TextArr names(std::max(n, 1), name_len);
    for (int32_t k = 1; k <= n; ++k) names(k).set((*h.names)[static_cast<std::size_t>(k - 1)]);
    putcv(u, h.head, names, std::max(n, 1), 1, n, name_len, h.label, e);
  }
  if (!failed()) clseq(u, "keep", e);
  vxunit("end", u, e);
  return failed() ? trimmed(e) : "";
}

std::string command_file() {
  return "! morlak on the bundled example: its sets are fixed in the model, so the\n"
         "! run needs no input file; every coefficient goes to one Header Array file.\n"
         "file output = output.har ;\n"
         "log file = yes ;\n";
}

}  // namespace morlak_inputs
