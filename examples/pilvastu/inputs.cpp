/*
 * Produces the base data as a Header Array file and two further coefficients as a text data file,
 * plus the command text that names both. Coefficient numbers lead to set numbers, and these to
 * element lists, from which the extents and the count of values follow; only set 1 varies with the
 * number of regions. The two kinds of file share this path and the value function, and part only
 * in write_header and write_text.
 */
#include "inputs.h"

#include <algorithm>
#include <array>

#include "examples/common/header_writer.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_writers.h"
#include "run_frame/close_files.h"
#include "run_frame/fixed_text.h"
#include "run_frame/unit_pool.h"
#include "text_data/array_output.h"

namespace pilvastu_inputs {

namespace {

constexpr int32_t name_len = 12;

// Row 1 is empty because set_elements answers set 1 from the number of regions before coming here.
// Row 6 is the list of row 2 followed by that of row 4.
const std::vector<std::string>& fixed_elements(int32_t set) {
  static const std::array<std::vector<std::string>, 7> el = {{
      {},
      {},
      {"food", "mnfcs", "svces", "trans"},
      {"trans"},
      {"land", "labor", "capital"},
      {"cgds"},
      {"food", "mnfcs", "svces", "trans", "land", "labor", "capital"},
  }};
  return el.at(static_cast<std::size_t>(set));
}

// 1 gives I001, 23 gives I023 and 35 gives A035, each four characters long.
std::string header_of(int32_t c) {
  if (c >= 35) return "A0" + std::to_string(c);
  return (c < 10 ? "I00" : "I0") + std::to_string(c);
}

using example_inputs::trimmed;

// The values of coefficient C in column order.
std::vector<float> values_of(int32_t c, int32_t nreg, const value_fn& value) {
  // With two regions, coefficient 23 over sets 3, 2, 1, 1 has 1 * 4 * 2 * 2 = 16 values.
  int64_t n = 1;
  for (int32_t e : coefficient_extents(c, nreg)) n *= e;
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int64_t k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = value(c, k);
  return v;
}

// One coefficient as an "RE" header with its sets and their elements.
void write_header(int32_t unit, int32_t c, int32_t nreg, const value_fn& value, vx::fstr e) {
  std::vector<example_inputs::set_of> of;
  for (int32_t s : coefficient_sets(c)) of.push_back({set_name(s), set_elements(s, nreg)});
  example_inputs::write_re_header(unit, header_of(c), of, values_of(c, nreg, value),
                                  "Input coefficient " + std::to_string(c), e);
}

// One coefficient on the text data file: its how-much-data line and its
// values, matrix by matrix.
void write_text(int32_t unit, int32_t c, int32_t nreg, const value_fn& value, vx::fstr e) {
  const std::vector<int32_t> ext = coefficient_extents(c, nreg);
  std::vector<float> v = values_of(c, nreg, value);
  ha::dims7 orsz = ha::seven({});
  for (std::size_t k = 0; k < ext.size(); ++k) orsz(static_cast<int32_t>(k + 1)) = ext[k];
  // The call takes a set of labels, so one-entry arrays that are not filled here stand in its
  // places.
  vx::TextArr none(1, name_len), nonest(1, 1);
  vx::Arr1<int32_t> noad(1), nosz(1);
  const vx::set_labels labels{none, nonest, noad, nosz, none};
  vx::ftext opt(3, "row");
  const ha::dims7 zeros = ha::seven({0, 0, 0, 0, 0, 0, 0});
  int32_t ok = 0;
  rwr7tx('w', unit, 'v', 1, 0, static_cast<int32_t>(ext.size()), orsz, {}, ha::seven({}),
         static_cast<int32_t>(v.size()), "MMVEC", v, 1, orsz, opt, " ", 0, 0, 0, 0, header_of(c), zeros, zeros, labels,
         0, ok, 0, " ", " ", e);
  // write looks only at e after this call, so ok = 0 with a blank message would pass for success.
  // A message that is already there is kept, as it tells more.
  if (ok == 0 && e.view()[0] == ' ') e.set("E-Cannot write the text data file");
}

}  // namespace

std::vector<std::string> regions(int32_t n) {
  std::vector<std::string> r;
  for (int32_t k = 1; k <= n; ++k) r.push_back("REG" + std::to_string(k));
  return r;
}

// Set 1 must be caught here, since its row in fixed_elements would give an extent of 0.
std::vector<std::string> set_elements(int32_t set, int32_t nreg) {
  return set == 1 ? regions(nreg) : fixed_elements(set);
}

std::string set_name(int32_t set) {
  static const std::array<const char*, 7> names = {"", "REG", "COM", "MARG", "ENDW", "CGDS", "DEMD"};
  return names.at(static_cast<std::size_t>(set));
}

// The default answers for every number without a case, unknown ones included, so a new coefficient
// with other dimensions needs its own case. A repeated 1 means two dimensions over the regions.
std::vector<int32_t> coefficient_sets(int32_t c) {
  switch (c) {
    case 1:
      return {5, 1};
    case 2:
    case 17:
    case 35:
    case 36:
      return {1};
    case 11:
    case 14:
      return {5, 6, 1};
    case 12:
    case 13:
    case 15:
    case 16:
      return {2, 6, 1};
    case 18:
    case 19:
    case 20:
    case 21:
      return {2, 1, 1};
    case 22:
      return {3, 1};
    case 23:
      return {3, 2, 1, 1};
    default:
      return {2, 1};  // 3 to 10
  }
}

std::vector<int32_t> coefficient_extents(int32_t c, int32_t nreg) {
  std::vector<int32_t> ext;
  for (int32_t s : coefficient_sets(c)) ext.push_back(static_cast<int32_t>(set_elements(s, nreg).size()));
  return ext;
}

// Results run from 1 to 11: coefficient 1 begins with 7 % 11 + 1 = 8, then 10 % 11 + 1 = 11.
float example_value(int32_t c, int64_t k) { return static_cast<float>((c * 7 + k * 3) % 11 + 1); }

std::string write(const std::string& dir, int32_t nreg, const value_fn& value) {
  vx::ftext e(70);
  int32_t u = 0, ok = 0, used = 0;
  auto failed = [&]() { return e.view()[0] != ' '; };
  // The base data: the regions' names and coefficients 1 to 23.
  vxunit("new", u, e);
  opflpn(u, dir + "/basedata.har", "new", "header", ok, e);
  if (ok != 1) return "E-Cannot create " + dir + "/basedata.har";
  vx::TextArr reg(std::max(nreg, 1), name_len);
  const std::vector<std::string> names = regions(nreg);
  for (int32_t k = 1; k <= nreg; ++k) reg(k).set(names[static_cast<std::size_t>(k - 1)]);
  putcv(u, "REG", reg, std::max(nreg, 1), 1, nreg, name_len, "Regions", e);
  // The test in the loop condition also covers putcv above, so no coefficient is written after a
  // failed region list.
  for (int32_t c = 1; c <= 23 && !failed(); ++c) write_header(u, c, nreg, value, e);
  if (!failed()) clseq(u, "keep", e);
  vxunit("end", u, e);
  if (failed()) return trimmed(e);

  // The regional weights and shares, in the order of the program's reads.
  vxunit("new", u, e);
  // The same u and e serve the second file, which is reached only when the first one ended with a
  // blank message.
  opseq2(u, dir + "/weights.txt", "new", "formatted", 0, used, ok, 0, e);
  if (ok != 1) return "E-Cannot create " + dir + "/weights.txt";
  for (int32_t c : {35, 36}) {
    if (failed()) break;
    write_text(u, c, nreg, value, e);
  }
  if (!failed()) clseq(u, "keep", e);
  vxunit("end", u, e);
  return failed() ? trimmed(e) : "";
}

// basedata.har and weights.txt must stay the names that write gives its files.
std::string command_file() {
  return "! pilvastu on the bundled example: the base data from a Header Array\n"
         "! file, the regional weights and shares from a text data file.\n"
         "file basedata = basedata.har ;\n"
         "file weights = weights.txt ;\n"
         "file output = output.har ;\n"
         "file summary = summary.txt ;\n"
         "log file = yes ;\n";
}

}  // namespace pilvastu_inputs
