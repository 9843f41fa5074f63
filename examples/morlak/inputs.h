// The input files of a morlak run, written with the library's writers:
// the Command file of the bundled example (whose sets are all fixed in the
// program's auxiliary files) and the Header Array file of the sets that
// the description of "axgen morlak-sets" reads.  Used by the generator of
// the bundled example, by the end-to-end tests and by the benchmark.
#pragma once

#include <string>
#include <vector>

namespace morlak_inputs {

// The element names of the sets read from the file "sets", at their
// headers; the defaults are those fixed in the program's own description.
struct set_names {
  std::vector<std::string> reg{"usa", "eu", "jpn"};           // set 3 at "REG"
  std::vector<std::string> reg11{"r1", "r2", "r3"};           // set 11 at "R11"
  std::vector<std::string> s17{"r1"};                         // set 17 at "S17"
  std::vector<std::string> dom{"r1", "usa", "eu", "jpn"};     // set 18 at "DOM"
  std::vector<std::string> world{"ROW", "USA", "EU", "JPN"};  // set 20 at "WRLD"
};

// Writes DIR/sets.har.  Returns "" or the error that stopped it.
std::string write_sets(const std::string& dir, const set_names& s = {});

// The Command file of the bundled example.
std::string command_file();

}  // namespace morlak_inputs
