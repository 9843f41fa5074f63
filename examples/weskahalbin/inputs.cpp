/*
 * Builds the Header Array file and the Command file text for a weskahalbin run. A table of set
 * elements, sized by the scale, and a table of the set numbers of each coefficient's dimensions
 * determine the extents, the number of values and the sets written with each array. write() puts
 * the elements of set 18 first and then the arrays in the order of read_coefficients(), with one
 * error text shared by all the steps and tested between them.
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

namespace weskahalbin_inputs {

namespace {

// Used both for the width of the S18 text array and for the length given to putcv, which have to
// agree.
constexpr int32_t name_len = 12;

std::vector<std::string> numbered(const char* lead, int32_t n) {
  std::vector<std::string> el;
  for (int32_t k = 1; k <= n; ++k) el.push_back(lead + std::to_string(k));
  return el;
}
// A is a copy that is extended, so the caller's list is unchanged and A's elements keep their
// positions at the front.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Made from the number alone, so it checks no range; set_elements() does that.
std::string set_name(int32_t s) { return "S" + std::to_string(s); }

using example_inputs::trimmed;

std::vector<float> values_of(int32_t c, const value_fn& value, const scale& sc) {
  // With the default scale coefficient 2 has extents 9, 2, 8, 5 and 2, which make 1440 values.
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
  // The order of the sets must be that of the dimensions of V, first index fastest.
  for (int32_t s : sets) of.push_back({set_name(s), set_elements(s, sc)});
  example_inputs::write_re_header(unit, head, of, v, label, e);
}

}  // namespace

std::vector<std::string> set_elements(int32_t s, const scale& sc) {
  const std::vector<std::string> reg = numbered("r", sc.nreg), com = numbered("c", sc.ncom);
  // Set s is entry s - 1. The sets built from reg and com grow with the scale and the others are
  // fixed. Set 19 is c2, so with fewer than two commodities it would name an element that set 2
  // lacks.
  const std::array<std::vector<std::string>, 23> sets = {{
      reg,                            // 1
      com,                            // 2
      {"c1"},                         // 3
      {"m1"},                         // 4
      {"e1"},                         // 5
      plus(reg, {"rx"}),              // 6
      plus(com, {"m1"}),              // 7
      {"x1"},                         // 8
      plus(com, {"x1", "x2"}),        // 9
      {"p1", "p2"},                   // 10
      {"e2"},                         // 11
      {"e1", "e2"},                   // 12
      plus(com, {"e1", "e2", "ez"}),  // 13
      {"t1", "t2"},                   // 14
      {"s1"},                         // 15
      {"c1", "s1", "s2"},             // 16
      {"c1", "s1", "s2", "w"},        // 17
      {"c1"},                         // 18
      {"c2"},                         // 19
      {"x1"},                         // 20
      {"s1"},                         // 21
      {"s2"},                         // 22
      {"c1"},                         // 23
  }};
  // at() throws std::out_of_range for a number outside 1 to 23.
  return sets.at(static_cast<std::size_t>(s - 1));
}

const std::vector<int32_t>& read_coefficients() {
  static const std::vector<int32_t> c = {2, 6, 8, 9, 10, 11, 12, 13};
  return c;
}

// Pads to three digits for numbers from 1 to 99: 2 gives R002 and 10 gives R010.
std::string header_of(int32_t c) { return (c < 10 ? "R00" : "R0") + std::to_string(c); }

std::vector<int32_t> coefficient_sets(int32_t c) {
  // Coefficient c is entry c - 1. With the default scale coefficient 6 has 4 * 6 * 5 * 5 = 600
  // values, and coefficient 7, over smaller sets, has 3 * 6 * 4 * 4 = 288.
  static const std::array<std::vector<int32_t>, 32> d = {{
      {},                  // 1 VERNUM
      {13, 10, 9, 6, 14},  // 2 NAT0
      {13, 10, 9, 1, 14},  // 3 NATIONAL
      {13, 10, 9, 1},      // 4 PUR
      {13, 10, 9, 1},      // 5 BAS
      {17, 2, 6, 6},       // 6 TRADE0
      {16, 2, 1, 1},       // 7 TRADE
      {5, 1},              // 8
      {1},                 // 9
      {1},                 // 10
      {1},                 // 11
      {1},                 // 12
      {3, 1},              // 13
      {2, 1},              // 14 VDGA
      {2, 1},              // 15 VDGM
      {2, 1},              // 16 VIGA
      {2, 1},              // 17 VIGM
      {2, 1},              // 18 VDPA
      {2, 1},              // 19 VDPM
      {2, 1},              // 20 VIPA
      {2, 1},              // 21 VIPM
      {5, 7, 1},           // 22 EVFA
      {2, 7, 1},           // 23 VDFA
      {2, 7, 1},           // 24 VIFA
      {5, 7, 1},           // 25 VFM
      {2, 7, 1},           // 26 VIFM
      {2, 7, 1},           // 27 VDFM
      {2, 1, 1},           // 28 VIMS
      {2, 1, 1},           // 29 VIWS
      {2, 1, 1},           // 30 VXWD
      {2, 1, 1},           // 31 VXMD
      {3, 2, 1, 1},        // 32 VTMFSD
  }};
  return d.at(static_cast<std::size_t>(c - 1));
}

std::vector<int32_t> coefficient_extents(int32_t c, const scale& sc) {
  std::vector<int32_t> ext;
  // Taking the size from the element list keeps the extents in step with the sets that are written
  // beside the values.
  for (int32_t s : coefficient_sets(c)) ext.push_back(static_cast<int32_t>(set_elements(s, sc).size()));
  return ext;
}

// Stays within 1 to 11 and repeats after 11 elements; coefficient 2 begins 4, 7, 10, 2.
float example_value(int32_t c, int64_t k) { return static_cast<float>((c * 7 + k * 3) % 11 + 1); }

std::string write(const std::string& dir, const value_fn& value, const scale& sc,
                  const std::vector<std::string>& set18) {
  vx::ftext e(70);
  int32_t u = 0, ok = 0;
  // A nonblank first column means that some step has left a message.
  auto failed = [&]() { return e.view()[0] != ' '; };
  vxunit("new", u, e);
  opflpn(u, dir + "/input.har", "new", "header", ok, e);
  if (ok != 1) return "E-Cannot create " + dir + "/input.har";
  const auto n18 = static_cast<int32_t>(set18.size());
  // An empty SET18 still gets an array of one row, while the count n18 given to putcv stays 0.
  vx::TextArr s18(std::max(n18, 1), name_len);
  for (int32_t k = 1; k <= n18; ++k) s18(k).set(set18[static_cast<std::size_t>(k - 1)]);
  // No coefficient in the table runs over set 18, so its elements would not reach the file with an
  // array. SET18 does not alter set_elements(18), which stays c1. A failure here is caught by the
  // test at the top of the loop.
  putcv(u, "S18", s18, std::max(n18, 1), 1, n18, name_len, "Elements of set 18", e);
  for (int32_t c : read_coefficients()) {
    if (failed()) break;
    write_header(u, header_of(c), coefficient_sets(c), values_of(c, value, sc),
                 "Input coefficient " + std::to_string(c), sc, e);
  }
  // The file is closed with "keep" if nothing failed; the unit's "end" call follows in both cases.
  if (!failed()) clseq(u, "keep", e);
  vxunit("end", u, e);
  return failed() ? trimmed(e) : "";
}

// The input name must agree with the one that write() uses; output.har is not created here.
std::string command_file() {
  return "! weskahalbin on the bundled example: the combined arrays read from a\n"
         "! Header Array file and split into separate arrays.\n"
         "file input = input.har ;\n"
         "file output = output.har ;\n"
         "log file = yes ;\n";
}

}  // namespace weskahalbin_inputs
