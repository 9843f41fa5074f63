/*
 * Builds the two Header Array files and the Command file text for a tunderal run. Two numbered
 * tables drive it: one lists the model's sets, sized by the scale, and the other gives the set
 * numbers of each coefficient's dimensions. Extents, value counts and the sets written with each
 * header are derived from them, so an entry's position in either table carries meaning. write()
 * goes through the coefficients to be read, then the TRANSFER headers, and stops at the first
 * message left in the shared error text.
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

namespace tunderal_inputs {

namespace {

// The set's number is not stored: it is the entry's place, from 1, in the list that sets()
// returns.
struct set_def {
  const char* name;
  std::vector<std::string> elements;
};

// The model's sets as its SET statements build them.
std::vector<set_def> sets(const scale& sc) {
  // N names that count up from FROM. With nw = 2, numbered("g", 3, 2) gives g3 and g4, which carry
  // on from W's g1 and g2.
  auto numbered = [](const char* lead, int32_t from, int32_t n) {
    std::vector<std::string> el;
    for (int32_t k = from; k < from + n; ++k) el.push_back(lead + std::to_string(k));
    return el;
  };
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<std::string> n = numbered("n", 1, sc.nn), c = numbered("c", 1, sc.nc), w = numbered("g", 1, sc.nw),
                                 u = numbered("u", 1, sc.nu), g9 = numbered("g", sc.nw + 1, 2);
  // coefficient_sets() refers to these rows by position, so a row moved or inserted changes the
  // dimensions of the coefficients. Several sets are joined from others: with the default scale G
  // is g1 to g4 (W, then G9) and Q is n1, n2, n3, c1, c2.
  return {
      {"T", {"t1", "t2"}},
      {"S", {"s1", "s2"}},
      {"R", numbered("r", 1, sc.nr)},
      {"G", join(w, g9)},
      {"E", join({"a1", "a2", "a3"}, c)},
      {"F", {"a1", "a2", "b1", "b2"}},
      {"X", {"x1", "x2"}},
      {"A", {"a1", "a2"}},
      {"G9", g9},
      {"N", n},
      {"U", u},
      {"W", w},
      {"B", {"b1", "b2"}},
      {"C", c},
      {"P", join(join(n, {"b1", "b2"}), {"p1"})},
      {"H", join(w, u)},
      {"Q", join(n, c)},
  };
}

using example_inputs::trimmed;

std::vector<float> values_of(int32_t c, const value_fn& value, const scale& sc) {
  // Starts at 1, so an empty list of sets gives one value. With the default scale coefficient 1
  // has 5 * 2 * 4 * 3 * 2 = 240 values.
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
  std::vector<example_inputs::set_of> of;
  // The sets go in the order of the dimensions, which must match the order in which V was filled,
  // first index fastest.
  for (int32_t s : sets) of.push_back({set_name(s), set_elements(s, sc)});
  example_inputs::write_re_header(unit, head, of, v, label, e);
}

}  // namespace

const std::vector<int32_t>& read_coefficients() {
  static const std::vector<int32_t> c = {1, 2, 4, 9, 10, 11};
  return c;
}

// Pads to three digits for numbers from 1 to 99: 9 gives D009 and 10 gives D010.
std::string header_of(int32_t c) { return (c < 10 ? "D00" : "D0") + std::to_string(c); }

std::vector<std::string> set_elements(int32_t s, const scale& sc) {
  // at() throws std::out_of_range for a number outside 1 to 17; 0 becomes a huge index and throws
  // too.
  return sets(sc).at(static_cast<std::size_t>(s - 1)).elements;
}
// The names do not depend on the scale, so the default one serves.
std::string set_name(int32_t s) { return sets({}).at(static_cast<std::size_t>(s - 1)).name; }

std::vector<int32_t> coefficient_sets(int32_t c) {
  // Entry 0 is a filler, so C indexes this table directly, whereas set numbers are shifted by 1.
  // Coefficient 3 has an empty list as well.
  static const std::array<std::vector<int32_t>, 22> d = {{{},
                                                          {5, 2, 4, 3, 1},
                                                          {7, 6, 3, 3},
                                                          {},
                                                          {7, 10, 3, 3},
                                                          {7, 3, 3},
                                                          {7, 15, 3, 3},
                                                          {7, 3, 3},
                                                          {7, 10, 3, 3},
                                                          {10, 2, 12, 3, 1},
                                                          {14, 2, 11, 3, 1},
                                                          {10, 2, 11, 3, 1},
                                                          {17, 2, 16, 3, 1},
                                                          {2, 12, 3, 1},
                                                          {14, 2, 3, 1},
                                                          {2, 3, 1},
                                                          {2, 12, 3, 1},
                                                          {14, 2, 3, 1},
                                                          {2, 3, 1},
                                                          {10, 2, 12, 3, 1},
                                                          {14, 2, 11, 3, 1},
                                                          {10, 2, 11, 3, 1}}};
  return d.at(static_cast<std::size_t>(c));
}

std::vector<int32_t> coefficient_extents(int32_t c, const scale& sc) {
  std::vector<int32_t> ext;
  for (int32_t s : coefficient_sets(c)) ext.push_back(static_cast<int32_t>(set_elements(s, sc).size()));
  return ext;
}

// Stays within 1 to 11 and repeats after 11 elements; coefficient 1 begins 8, 11, 3.
float example_value(int32_t c, int64_t k) { return static_cast<float>((c * 7 + k * 3) % 11 + 1); }

std::vector<std::string> transfer_headers() { return {"T001", "T002"}; }

std::vector<float> transfer_values(int32_t t) {
  // Two values, one for each element of X: header 2 holds 21 and 22.
  return {10.0f * static_cast<float>(t) + 1.0f, 10.0f * static_cast<float>(t) + 2.0f};
}

std::string write(const std::string& dir, const value_fn& value, const scale& sc) {
  vx::ftext e(70);
  int32_t u = 0, ok = 0;
  // The error text is blank until a message is set, so a message of any kind in its first column
  // counts as a failure.
  auto failed = [&]() { return e.view()[0] != ' '; };
  // Indexed by c - 1, with empty strings for the numbers that are not read. A coefficient above 11
  // in read_coefficients() needs this list extended.
  const char* const labels[] = {"Original flows", "Original trade", "", "Trade weights", "", "", "", "", "Row weights",
                                "Column weights", "Cross weights"};
  vxunit("new", u, e);
  opflpn(u, dir + "/basedata.har", "new", "header", ok, e);
  if (ok != 1) return "E-Cannot create " + dir + "/basedata.har";
  for (int32_t c : read_coefficients()) {
    if (failed()) break;
    write_header(u, header_of(c), coefficient_sets(c), values_of(c, value, sc), labels[c - 1], sc, e);
  }
  // Closing with "keep" is left out after a failure, but the unit's "end" call is made either way,
  // before u is used again for the second file.
  if (!failed()) clseq(u, "keep", e);
  vxunit("end", u, e);
  if (failed()) return trimmed(e);

  // The headers that the TRANSFER statements copy, each over X.
  vxunit("new", u, e);
  opflpn(u, dir + "/extra.har", "new", "header", ok, e);
  if (ok != 1) return "E-Cannot create " + dir + "/extra.har";
  const std::vector<std::string> heads = transfer_headers();
  // t counts from 1 because transfer_values() takes the header's number, hence the t - 1 for the
  // name.
  for (int32_t t = 1; t <= static_cast<int32_t>(heads.size()) && !failed(); ++t)
    write_header(u, heads[static_cast<std::size_t>(t - 1)], {7}, transfer_values(t), "Copied unchanged", sc, e);
  if (!failed()) clseq(u, "keep", e);
  vxunit("end", u, e);
  return failed() ? trimmed(e) : "";
}

// The two input names must agree with those that write() uses. They carry no directory.
std::string command_file() {
  return "! tunderal on the bundled example: the flows, trade data and weights\n"
         "! from a Header Array file, split into the national flows.\n"
         "file basedata = basedata.har ;\n"
         "file extra = extra.har ;\n"
         "file output = output.har ;\n"
         "file copies = copies.har ;\n"
         "log file = yes ;\n";
}

}  // namespace tunderal_inputs
