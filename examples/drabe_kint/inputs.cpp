#include "inputs.h"

#include <algorithm>
#include <array>

#include "header_arrays/header_writers.h"
#include "run_frame/close_files.h"
#include "run_frame/fixed_text.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_pool.h"

namespace drabe_kint_inputs {

namespace {

constexpr int32_t name_len = 12;

struct set_def {
  const char* name;
  std::vector<std::string> elements;
};

// The model's sets as its SET statements build them.
const std::array<set_def, 31>& sets() {
  static const std::array<set_def, 31> s = {{
      {"REG", {"r1", "r2", "r3"}},
      {"S2", {"x1"}},
      {"COM", {"c1", "c2", "c3", "c4", "c5"}},
      {"S4", {"x1"}},
      {"S5", {"x1"}},
      {"S6", {"x1"}},
      {"MSRC", {"c1"}},
      {"COM8", {"c1", "c2", "c3", "c4", "c5"}},
      {"SPLIT", {"c3"}},
      {"NEWC", {"n1", "n2"}},
      {"OLDCOMA", {"c1", "c2"}},
      {"OLDCOMB", {"c4", "c5"}},
      {"COMAN", {"c1", "c2", "n1", "n2"}},
      {"NEWCOM", {"c1", "c2", "n1", "n2", "c4", "c5"}},
      {"SHARED", {"c1", "c2", "c4", "c5"}},
      {"NEW16", {"n1"}},
      {"OLDCOMA1", {"c1", "c2"}},
      {"OLDCOMB1", {"c4", "c5"}},
      {"S19", {"c1", "c2", "n1"}},
      {"S20", {"c1", "c2", "n1", "c4", "c5"}},
      {"S21", {"c1", "c2", "c4", "c5"}},
      {"REG22", {"r1"}},
      {"S23", {"c1", "c2", "c3", "c4", "c5", "n1", "n2"}},
      {"S24", {"v1", "v2", "v3"}},
      {"S25", {"n1", "n2", "x"}},
      {"S26", {"t1", "t2"}},
      {"S27", {"r2"}},
      {"S28", {"v1"}},
      {"S29", {"t1"}},
      {"S30", {"v2"}},
      {"S31", {"c3"}},
  }};
  return s;
}

std::string trimmed(const vx::ftext& t) {
  std::string s(t.view());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<float> values_of(int32_t c, const value_fn& value) {
  int64_t n = 1;
  for (int32_t e : coefficient_extents(c)) n *= e;
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int64_t k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = value(c, k);
  return v;
}

// An "RE" header HEAD of the values V over the sets SETS, with its sets
// and their elements.
void write_header(int32_t unit, const std::string& head, const std::vector<int32_t>& sets, const std::vector<float>& v,
                  const std::string& label, vx::fstr e) {
  const int32_t nd = static_cast<int32_t>(sets.size());
  std::vector<int32_t> distinct;
  for (int32_t s : sets)
    if (std::find(distinct.begin(), distinct.end(), s) == distinct.end()) distinct.push_back(s);
  int32_t nel = 0;
  for (int32_t s : distinct) nel += static_cast<int32_t>(set_elements(s).size());
  vx::TextArr stname(nd, name_len), stelst(nd, 1), stel(std::max(nel, 1), name_len);
  std::vector<int32_t> argint(static_cast<std::size_t>(nd), 0), elad(static_cast<std::size_t>(nd), 0);
  std::vector<int32_t> start(distinct.size(), 0);
  int32_t next = 1;
  for (std::size_t j = 0; j < distinct.size(); ++j) {
    start[j] = next;
    for (const std::string& x : set_elements(distinct[j])) stel(next++).set(x);
  }
  for (int32_t d = 1; d <= nd; ++d) {
    const int32_t s = sets[static_cast<std::size_t>(d - 1)];
    const auto j = static_cast<std::size_t>(std::find(distinct.begin(), distinct.end(), s) - distinct.begin());
    stname(d).set(set_name(s));
    stelst(d).set("k");
    elad[static_cast<std::size_t>(d - 1)] = start[j];
  }
  ha::setinfo si;
  si.dimflag = 1;
  si.acdim = nd;
  si.coefname = head;
  si.eltflag = 1;
  si.stname = &stname;
  si.stelst = &stelst;
  si.argint = argint;
  si.elad = elad;
  si.mmel = std::max(nel, 1);
  si.stel = &stel;
  ha::dims7 d = ha::seven({});
  for (int32_t k = 0; k < nd; ++k)
    d(k + 1) = static_cast<int32_t>(set_elements(sets[static_cast<std::size_t>(k)]).size());
  put7re(unit, head, v, d, ha::seven({}), d, 1, si, label, 0, e);
}

}  // namespace

const std::vector<int32_t>& read_coefficients() {
  static const std::vector<int32_t> c = {3, 5, 12, 14, 16, 18, 21, 23, 25, 27, 29};
  return c;
}

std::string header_of(int32_t c) { return (c < 10 ? "D00" : "D0") + std::to_string(c); }

std::vector<std::string> set_elements(int32_t s) { return sets().at(static_cast<std::size_t>(s - 1)).elements; }
std::string set_name(int32_t s) { return sets().at(static_cast<std::size_t>(s - 1)).name; }

std::vector<int32_t> coefficient_sets(int32_t c) {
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

std::vector<int32_t> coefficient_extents(int32_t c) {
  std::vector<int32_t> ext;
  for (int32_t s : coefficient_sets(c)) ext.push_back(static_cast<int32_t>(set_elements(s).size()));
  return ext;
}

float example_value(int32_t c, int64_t k) { return static_cast<float>((c * 7 + k * 3) % 11 + 1); }

std::string write(const std::string& dir, const value_fn& value) {
  vx::ftext e(70);
  int32_t u = 0, ok = 0;
  auto failed = [&]() { return e.view()[0] != ' '; };
  vxunit("new", u, e);
  opflpn(u, dir + "/basedata.har", "new", "header", ok, e);
  if (ok != 1) return "E-Cannot create " + dir + "/basedata.har";
  for (int32_t c : read_coefficients()) {
    if (failed()) break;
    write_header(u, header_of(c), coefficient_sets(c), values_of(c, value), "Input coefficient " + std::to_string(c),
                 e);
  }
  if (!failed()) clseq(u, "keep", e);
  vxunit("end", u, e);
  if (failed()) return trimmed(e);

  // The headers that the TRANSFER statements copy: T001 to T010, each
  // over REG holding its number and the region's.
  vxunit("new", u, e);
  opflpn(u, dir + "/extra.har", "new", "header", ok, e);
  if (ok != 1) return "E-Cannot create " + dir + "/extra.har";
  for (int32_t t = 1; t <= 10 && !failed(); ++t) {
    const std::string head = (t < 10 ? "T00" : "T0") + std::to_string(t);
    write_header(u, head, {1}, {10.0f * t + 1, 10.0f * t + 2, 10.0f * t + 3}, "Copied unchanged", e);
  }
  if (!failed()) clseq(u, "keep", e);
  vxunit("end", u, e);
  return failed() ? trimmed(e) : "";
}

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
