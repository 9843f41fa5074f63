// Every value that a whole pilvastu run writes, element by element, against
// the values worked out from the same inputs by the test's own loops
// (expected.h).  The inputs are whole numbers small enough that every sum
// and difference is exact in single precision; "initialise coefficients"
// sets 7, so that an element that a formula sets to zero can be told from
// one that no formula reaches.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "expected.h"
#include "ha_files.h"
#include "pilvastu_run.h"

namespace {

using pilvastu_test::run;

// The fill that the Command file line below sets.
constexpr float fill = 7.0F;
constexpr const char* fill_line = "initialise coefficients = 7 ;\n";

// Values distinct from element to element and from one input to the next,
// so that an element taken from the wrong place shows.
float distinct_value(int32_t c, int64_t k) { return static_cast<float>(c * 1000 + k); }

// "(food,dom,hhold,REG2)": the names of the element at flat position K.
std::string element_text(const pilvastu_expected::written& w, std::size_t k, int32_t nreg) {
  std::string t = "(";
  for (std::size_t d = 0; d < w.dims.size(); ++d) {
    const auto ext = static_cast<std::size_t>(w.dims[d]);
    const std::vector<std::string> el = pilvastu_expected::set_elements(w.sets[d], nreg);
    t += (d > 0 ? "," : "") + el.at(k % ext);
    k /= ext;
  }
  return t + ")";
}

// The numbers of the summary text file, in file order: comments (from "!")
// and the how-much-data lines (ending in ";") dropped, the rest split at
// blanks and commas.
std::vector<float> summary_numbers(const std::string& path) {
  std::istringstream in(vxtest::read_file(path));
  std::vector<float> v;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('!'));
    if (line.find(';') != std::string::npos) continue;
    for (char& ch : line)
      if (ch == ',') ch = ' ';
    std::istringstream fields(line);
    std::string f;
    while (fields >> f) v.push_back(std::stof(f));
  }
  return v;
}

class values : public run {
 protected:
  // Runs the program on NREG regions with VALUE and compares every written
  // header and the summary file with the expected values.
  void check(int32_t nreg, const pilvastu_inputs::value_fn& value) {
    write_inputs(nreg, value);
    write_cmf(fill_line);
    const vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    const pilvastu_expected::outputs want = pilvastu_expected::compute(nreg, value, fill);
    const std::vector<std::string> heads = vxtest::header_names("output.har");
    for (const pilvastu_expected::written& w : want.har) {
      // VMRP, VMDF and VARP come from the last statement block.
      const std::string which = w.header + (w.last_block ? " (last block)" : "");
      if (std::find(heads.begin(), heads.end(), w.header) == heads.end()) {
        ADD_FAILURE() << which << ": not on the output file";
        continue;
      }
      std::string header = w.header;
      header.resize(4, ' ');
      const std::vector<float> got = vxtest::read_reals("output.har", header, w.dims);
      ASSERT_EQ(got.size(), w.values.size()) << which;
      int32_t wrong = 0;
      for (std::size_t k = 0; k < got.size(); ++k) {
        if (got[k] == w.values[k]) continue;
        if (++wrong <= 8)
          ADD_FAILURE() << which << element_text(w, k, nreg) << ": expected " << w.values[k] << ", got " << got[k];
      }
      EXPECT_EQ(wrong, 0) << which << ": elements that differ";
    }
    std::vector<float> summary = want.a035;
    summary.insert(summary.end(), want.a036.begin(), want.a036.end());
    EXPECT_EQ(summary_numbers("summary.txt"), summary) << vxtest::read_file("summary.txt");
  }
};

TEST_F(values, ExampleInputsThreeRegions) { check(3, pilvastu_inputs::example_value); }

TEST_F(values, DistinctInputsTwoRegions) { check(2, distinct_value); }

}  // namespace
