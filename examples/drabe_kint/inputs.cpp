/*
 * Builds two Header Array input files and the command text from tables indexed by number. A
 * coefficient number leads to its set numbers, those to element lists that depend on the scale,
 * and the list sizes to the extents and the count of values. write follows this path for each
 * coefficient it puts on the first file, then fills the second with the headers to be copied. Both
 * files use the same unit variable and message e in turn.
 */
#include "inputs.h"

#include <algorithm>
#include <array>

#include "examples/common/header_writer.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/header_writers.h"
#include "run_frame/close_files.h"
#include "run_frame/fixed_text.h"
#include "run_frame/unit_pool.h"

namespace drabe_kint_inputs {

namespace {

struct set_def {
  const char* name;
  std::vector<std::string> elements;
};

// The model's sets as its SET statements build them.
std::vector<set_def> sets(const scale& sc) {
  auto numbered = [](const char* lead, int32_t n) {
    std::vector<std::string> el;
    for (int32_t k = 1; k <= n; ++k) el.push_back(lead + std::to_string(k));
    return el;
  };
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Element c3 is the one that is split: coma stops before it and comb starts after it, so ncom
  // must be at least 3. With ncom = 5, comb is c4, c5 and NEWCOM below becomes c1, c2, n1, n2, c4,
  // c5.
  const std::vector<std::string> com = numbered("c", sc.ncom), coma = {"c1", "c2"}, comb(com.begin() + 3, com.end()),
                                 newc = {"n1", "n2"};
  // The order is fixed: the set numbers in coefficient_sets are 1-based positions in this list, so
  // inserting or moving a row renumbers the sets behind it.
  return {
      {"REG", numbered("r", sc.nreg)},
      {"S2", {"x1"}},
      {"COM", com},
      {"S4", {"x1"}},
      {"S5", {"x1"}},
      {"S6", {"x1"}},
      {"MSRC", {"c1"}},
      {"COM8", com},
      {"SPLIT", {"c3"}},
      {"NEWC", newc},
      {"OLDCOMA", coma},
      {"OLDCOMB", comb},
      {"COMAN", join(coma, newc)},
      {"NEWCOM", join(join(coma, newc), comb)},
      {"SHARED", join(coma, comb)},
      {"NEW16", {"n1"}},
      {"OLDCOMA1", coma},
      {"OLDCOMB1", comb},
      {"S19", join(coma, {"n1"})},
      {"S20", join(join(coma, {"n1"}), comb)},
      {"S21", join(coma, comb)},
      {"REG22", {"r1"}},
      {"S23", join(com, newc)},
      {"S24", {"v1", "v2", "v3"}},
      {"S25", {"n1", "n2", "x"}},
      {"S26", {"t1", "t2"}},
      {"S27", {"r2"}},
      {"S28", {"v1"}},
      {"S29", {"t1"}},
      {"S30", {"v2"}},
      {"S31", {"c3"}},
  };
}

using example_inputs::trimmed;

// The size is the product of the extents. With ncom = 5 and nreg = 3, coefficient 12 has 5 * 5 * 3
// = 75 values, asked for with k from 0 to 74.
std::vector<float> values_of(int32_t c, const value_fn& value, const scale& sc) {
  int64_t n = 1;
  for (int32_t e : coefficient_extents(c, sc)) n *= e;
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int64_t k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = value(c, k);
  return v;
}

// An "RE" header HEAD of the values V over the sets SETS, with its sets
// and their elements.
void write_header(int32_t unit, const std::string& head, const std::vector<int32_t>& sets, const std::vector<float>& v,
                  const std::string& label, const scale& sc, vx::fstr e) {
  // Names and elements come from the same table as the extents, so the length of v fits the
  // dimensions as long as the caller used the same sc for both.
  std::vector<example_inputs::set_of> of;
  for (int32_t s : sets) of.push_back({set_name(s), set_elements(s, sc)});
  example_inputs::write_re_header(unit, head, of, v, label, e);
}

}  // namespace

const std::vector<int32_t>& read_coefficients() {
  static const std::vector<int32_t> c = {3, 5, 12, 14, 16, 18, 21, 23, 25, 27, 29};
  return c;
}

// The lead keeps one- and two-digit numbers at four characters: 3 gives D003, 12 gives D012.
std::string header_of(int32_t c) { return (c < 10 ? "D00" : "D0") + std::to_string(c); }

// Builds the whole table on each call and returns a copy of one list. A number outside 1 to 31
// makes at() throw; 0 wraps to a huge index and is caught as well.
std::vector<std::string> set_elements(int32_t s, const scale& sc) {
  return sets(sc).at(static_cast<std::size_t>(s - 1)).elements;
}
// The names do not vary with the scale, so a default one serves.
std::string set_name(int32_t s) { return sets({}).at(static_cast<std::size_t>(s - 1)).name; }

std::vector<int32_t> coefficient_sets(int32_t c) {
  // Indexed by the coefficient number itself, so three empty rows fill places 0 to 2. The order
  // within a row is the order of the dimensions, and a set may stand twice, as REG does in row 18.
  static const std::array<std::vector<int32_t>, 31> d = {{{},
                                                          {},
                                                          {},
                                                          {10, 22},
                                                          {16, 1},
                                                          {23, 24, 25, 27, 26},
                                                          {23, 24, 25, 1, 26},
                                                          {20, 10, 1},
                                                          {20, 10, 1},
                                                          {20, 10, 1},
                                                          {20, 10, 1},
                                                          {16, 1},
                                                          {8, 3, 1},
                                                          {20, 14, 1},
                                                          {8, 1},
                                                          {20, 1},
                                                          {8, 1},
                                                          {20, 1},
                                                          {8, 1, 1},
                                                          {20, 1, 1},
                                                          {16, 1},
                                                          {8, 3, 1},
                                                          {20, 14, 1},
                                                          {8, 1},
                                                          {20, 1},
                                                          {8, 1},
                                                          {20, 1},
                                                          {7, 3, 1},
                                                          {7, 14, 1},
                                                          {7, 3, 1},
                                                          {7, 14, 1}}};
  return d.at(static_cast<std::size_t>(c));
}

std::vector<int32_t> coefficient_extents(int32_t c, const scale& sc) {
  std::vector<int32_t> ext;
  for (int32_t s : coefficient_sets(c)) ext.push_back(static_cast<int32_t>(set_elements(s, sc).size()));
  return ext;
}

// The remainder lies in 0 to 10, so results run from 1 to 11: coefficient 3 begins with 21 % 11 +
// 1 = 11, then 24 % 11 + 1 = 3.
float example_value(int32_t c, int64_t k) { return static_cast<float>((c * 7 + k * 3) % 11 + 1); }

std::string write(const std::string& dir, const value_fn& value, const scale& sc) {
  vx::ftext e(70);
  int32_t u = 0, ok = 0;
  // A nonblank first character means that a call left a message; the steps below test it so that
  // writing stops at the first error.
  auto failed = [&]() { return e.view()[0] != ' '; };
  vxunit("new", u, e);
  opflpn(u, dir + "/basedata.har", "new", "header", ok, e);
  if (ok != 1) return "E-Cannot create " + dir + "/basedata.har";
  for (int32_t c : read_coefficients()) {
    if (failed()) break;
    write_header(u, header_of(c), coefficient_sets(c), values_of(c, value, sc),
                 "Input coefficient " + std::to_string(c), sc, e);
  }
  // The close must come before the unit goes back to the pool, and the file is kept this way only
  // when no header failed.
  if (!failed()) clseq(u, "keep", e);
  vxunit("end", u, e);
  if (failed()) return trimmed(e);

  // The headers that the TRANSFER statements copy: T001 to T010, each
  // over REG holding 10 times its number plus the region's.
  vxunit("new", u, e);
  opflpn(u, dir + "/extra.har", "new", "header", ok, e);
  if (ok != 1) return "E-Cannot create " + dir + "/extra.har";
  for (int32_t t = 1; t <= 10 && !failed(); ++t) {
    const std::string head = (t < 10 ? "T00" : "T0") + std::to_string(t);
    std::vector<float> v;
    for (int32_t r = 1; r <= sc.nreg; ++r) v.push_back(10.0f * static_cast<float>(t) + static_cast<float>(r));
    write_header(u, head, {1}, v, "Copied unchanged", sc, e);
  }
  if (!failed()) clseq(u, "keep", e);
  vxunit("end", u, e);
  return failed() ? trimmed(e) : "";
}

// The names basedata.har and extra.har must match those that write uses. They carry no directory,
// although write puts the files under dir.
std::string command_file() {
  return "! drabe_kint on the bundled example: the old arrays from a Header\n"
         "! Array file, carried over to the sets rebuilt at the split element.\n"
         "file basedata = basedata.har ;\n"
         "file extra = extra.har ;\n"
         "file output = output.har ;\n"
         "file copies = copies.har ;\n"
         "log file = yes ;\n";
}

}  // namespace drabe_kint_inputs
