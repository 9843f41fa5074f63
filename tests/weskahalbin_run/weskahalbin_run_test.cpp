// weskahalbin as a user runs it: the combined arrays on a Header Array file
// with their sets and elements, a Command file, the built program started
// beside its auxiliary files, and every array it computes read back from
// what it writes and compared with values worked out here by element name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "examples/weskahalbin/inputs.h"
#include "ha_files.h"
#include "processes.h"
#include "run_frame/binary_fields.h"
#include "vxtest.h"

namespace {

namespace in = weskahalbin_inputs;

// Every input element holds a number that names its coefficient and its
// place (first index fastest), exact in single precision, so that each
// output element shows the input element it came from.
float encoded(int32_t c, int64_t k) { return static_cast<float>(c * 10000 + k + 1); }

class run : public vxtest::in_temp_dir {
 protected:
  static void write_inputs(const in::value_fn& value = encoded, const std::vector<std::string>& set18 = {"c1"}) {
    ASSERT_EQ(in::write(".", value, {}, set18), "");
  }
  static void write_cmf(const std::string& extra = "") {
    std::ofstream("weskahalbin.cmf") << in::command_file() << "initialise coefficients = 7 ;\n" << extra;
  }
  static vxtest::process_result start() {
    return vxtest::run_process(VX_WESKAHALBIN_PROGRAM, {"-cmf", "weskahalbin.cmf"});
  }
};

// The position (from 1) of element NAME in set S, 0 when it is not there.
int32_t pos(int32_t s, const std::string& name) {
  const std::vector<std::string> el = in::set_elements(s);
  const auto at = std::find(el.begin(), el.end(), name);
  return at == el.end() ? 0 : static_cast<int32_t>(at - el.begin()) + 1;
}
const std::string& el(int32_t s, int32_t k) {
  static std::vector<std::vector<std::string>> sets;
  if (sets.empty())
    for (int32_t t = 1; t <= 23; ++t) sets.push_back(in::set_elements(t));
  return sets.at(static_cast<std::size_t>(s - 1)).at(static_cast<std::size_t>(k - 1));
}
int32_t size(int32_t s) { return static_cast<int32_t>(in::set_elements(s).size()); }

// An array of coefficient C, addressed by element names of its sets.
struct array {
  int32_t c;
  std::vector<float> v;
  float operator()(const std::vector<std::string>& names) const {
    const std::vector<int32_t> sets = in::coefficient_sets(c);
    int64_t off = 0, stride = 1;
    for (std::size_t d = 0; d < names.size(); ++d) {
      const int32_t p = pos(sets[d], names[d]);
      EXPECT_NE(p, 0) << names[d] << " not in set " << sets[d];
      off += (p - 1) * stride;
      stride *= size(sets[d]);
    }
    return v.at(static_cast<std::size_t>(off));
  }
};
array input(int32_t c) {
  array a{c, {}};
  int64_t n = 1;
  for (int32_t e : in::coefficient_extents(c)) n *= e;
  for (int64_t k = 0; k < n; ++k) a.v.push_back(encoded(c, k));
  return a;
}
// Coefficient C as the run wrote it (header "W0cc" of output.har).
array output(int32_t c) {
  return {c, vxtest::read_reals("output.har", (c < 10 ? "W00" : "W0") + std::to_string(c), in::coefficient_extents(c))};
}

// The order of LINES in TEXT.
void expect_in_order(const std::string& text, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    at = text.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << text;
  }
}

TEST_F(run, WritesWhatItComputes) {
  write_inputs();
  write_cmf();
  const vxtest::process_result r = start();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("(The program has completed without error.)"), std::string::npos) << r.out;
  std::vector<std::string> data;
  for (const std::string& h : vxtest::header_names("output.har"))
    if (h.rfind("XX", 0) != 0) data.push_back(h);
  std::vector<std::string> expected = {"W001", "W003", "W004", "W005", "W007", "W008", "W009", "W010", "W013"};
  for (int32_t c = 14; c <= 32; ++c) expected.push_back("W0" + std::to_string(c));
  EXPECT_EQ(data, expected);

  // VERNUM is 5 over the fill; the arrays read are written back unchanged.
  EXPECT_EQ(output(1).v, std::vector<float>{5.0F});
  for (int32_t c : {8, 9, 10, 13}) EXPECT_EQ(output(c).v, input(c).v) << c;

  // Block 1: NATIONAL through set 1's places in set 6, PUR the sum over
  // set 14 (t1 then t2), BAS at t1, TRADE through the places of sets 16
  // and 1 in sets 17 and 6.
  const array nat0 = input(2), trade0 = input(6);
  const array national = output(3), pur = output(4), bas = output(5), trade = output(7);
  for (int32_t a = 1; a <= size(13); ++a)
    for (const char* p : {"p1", "p2"})
      for (int32_t c = 1; c <= size(9); ++c)
        for (int32_t d = 1; d <= size(1); ++d) {
          const std::string& na = el(13, a);
          const std::string& nc = el(9, c);
          const std::string& nd = el(1, d);
          for (const char* f : {"t1", "t2"}) EXPECT_EQ(national({na, p, nc, nd, f}), nat0({na, p, nc, nd, f}));
          EXPECT_EQ(pur({na, p, nc, nd}), 0.0F + nat0({na, p, nc, nd, "t1"}) + nat0({na, p, nc, nd, "t2"}));
          EXPECT_EQ(bas({na, p, nc, nd}), nat0({na, p, nc, nd, "t1"}));
        }
  for (int32_t t = 1; t <= size(16); ++t)
    for (int32_t i = 1; i <= size(2); ++i)
      for (int32_t s = 1; s <= size(1); ++s)
        for (int32_t d = 1; d <= size(1); ++d) {
          const std::vector<std::string> at = {el(16, t), el(2, i), el(1, s), el(1, d)};
          EXPECT_EQ(trade(at), trade0(at));
        }

  // Block 2, from the inputs: PUR and BAS at the columns c1, c2 and x1 of
  // set 9, the firms' arrays over set 7 (its commodities and m1, which
  // takes column x1), the margins over set 3 and the trade arrays at s1,
  // s2 and over set 16.
  auto purv = [&](const std::string& e, const char* p, const std::string& j, const std::string& reg) {
    return 0.0F + nat0({e, p, j, reg, "t1"}) + nat0({e, p, j, reg, "t2"});
  };
  auto basv = [&](const std::string& e, const char* p, const std::string& j, const std::string& reg) {
    return nat0({e, p, j, reg, "t1"});
  };
  auto tradev = [&](const std::string& t, const std::string& i, const std::string& s, const std::string& d) {
    return trade0({t, i, s, d});
  };
  for (int32_t rr = 1; rr <= size(1); ++rr) {
    const std::string& r_ = el(1, rr);
    for (int32_t ii = 1; ii <= size(2); ++ii) {
      const std::string& i = el(2, ii);
      SCOPED_TRACE(i + " " + r_);
      EXPECT_EQ(output(14)({i, r_}), purv(i, "p1", "c1", r_));
      EXPECT_EQ(output(15)({i, r_}), basv(i, "p1", "c1", r_));
      EXPECT_EQ(output(16)({i, r_}), purv(i, "p2", "c1", r_));
      EXPECT_EQ(output(17)({i, r_}), basv(i, "p2", "c1", r_));
      EXPECT_EQ(output(18)({i, r_}), purv(i, "p1", "c2", r_));
      EXPECT_EQ(output(19)({i, r_}), basv(i, "p1", "c2", r_));
      EXPECT_EQ(output(20)({i, r_}), purv(i, "p2", "c2", r_));
      EXPECT_EQ(output(21)({i, r_}), basv(i, "p2", "c2", r_));
      for (int32_t jj = 1; jj <= size(7); ++jj) {
        const std::string& j = el(7, jj);
        const std::string col = j == "m1" ? "x1" : j;
        EXPECT_EQ(output(23)({i, j, r_}), purv(i, "p1", col, r_)) << j;
        EXPECT_EQ(output(24)({i, j, r_}), purv(i, "p2", col, r_)) << j;
        EXPECT_EQ(output(26)({i, j, r_}), basv(i, "p2", col, r_)) << j;
        EXPECT_EQ(output(27)({i, j, r_}), basv(i, "p1", col, r_)) << j;
        if (ii == 1) {
          EXPECT_EQ(output(25)({"e1", j, r_}), basv("e1", "p1", col, r_)) << j;
          EXPECT_EQ(output(22)({"e1", j, r_}), purv("e1", "p1", col, r_)) << j;
        }
      }
      for (int32_t ss = 1; ss <= size(1); ++ss) {
        const std::string& s = el(1, ss);
        const float sum = 0.0F + tradev("c1", i, s, r_) + tradev("s1", i, s, r_) + tradev("s2", i, s, r_);
        EXPECT_EQ(output(28)({i, s, r_}), sum);
        EXPECT_EQ(output(29)({i, s, r_}), sum - tradev("c1", i, s, r_));
        EXPECT_EQ(output(30)({i, s, r_}), tradev("s2", i, s, r_) + tradev("s1", i, s, r_));
        EXPECT_EQ(output(31)({i, s, r_}), tradev("s1", i, s, r_));
        EXPECT_EQ(output(32)({"c1", i, s, r_}), tradev("c1", i, s, r_));
      }
    }
  }
}

// Set 18 read empty: the first formula that would store something with its
// element 1 refuses, naming the set.
TEST_F(run, EmptySet18IsRefused) {
  write_inputs(encoded, {});
  write_cmf();
  const vxtest::process_result r = start();
  EXPECT_EQ(r.status, 1) << r.out;
  expect_in_order(r.out, {"Set 'S18' is empty", "(ERROR RETURN FROM ROUTINE: S00006)", "(E-Empty set in formula)",
                          "(ERROR RETURN FROM ROUTINE: M00002)"});
  EXPECT_EQ(r.out.find("Formula for 'VDGM'"), std::string::npos) << r.out;
}

// The set header S18 whose description says it holds more strings than
// the rest of the file could: damage of input.har, found before memory is
// taken for the names (the run is held to 512 MiB of address space where
// it can be; under AddressSanitizer it runs without the limit).
TEST_F(run, ACountOfNamesTheFileCannotHoldIsDamage) {
  for (const int32_t n : {0x60000000, 0x7ffffff0}) {
    SCOPED_TRACE(n);
    write_inputs();
    write_cmf();
    std::string b = vxtest::read_file("input.har");
    // The records: a length of 4 bytes before and after each; the
    // description follows the header record, its first extent at byte 84.
    bool done = false;
    for (std::size_t at = 0; at + 8 <= b.size() && !done;) {
      const auto len = static_cast<std::size_t>(vx::le_i32(b.data() + at));
      if (len == 4 && b.compare(at + 4, 4, "S18 ") == 0) {
        const std::size_t d = at + 16;
        ASSERT_EQ(b.substr(d + 4, 6), "1CFULL");
        vx::put_le_i32(b.data() + d + 84, n);
        done = true;
      }
      at += len + 8;
    }
    ASSERT_TRUE(done);
    std::ofstream("input.har", std::ios::binary) << b;
#if defined(__SANITIZE_ADDRESS__)
    const bool limited = false;
#else
    const bool limited = std::ifstream("/usr/bin/prlimit").good();
#endif
    const vxtest::process_result r =
        limited ? vxtest::run_process("/usr/bin/prlimit",
                                      {"--as=536870912", VX_WESKAHALBIN_PROGRAM, "-cmf", "weskahalbin.cmf"})
                : start();
    EXPECT_EQ(r.status, 1) << r.out;
    expect_in_order(r.out,
                    {"%% File 'input.har' is damaged", "(found in header 'S18').", "(E--END OF FILE DURING READ)"});
  }
}

// TRADE whose sum over set 16 overflows while its elements at s1 and s2
// (and their sum) do not: VIMS fails, as an error or, when arithmetic
// problems only warn, as a warning counted in a complete run.
TEST_F(run, OverflowInTheSumOfTrade) {
  // TRADE0 is over S17 (c1, s1, s2, w) first: c1, s1 and s2 1.5e38.
  const in::value_fn big = [](int32_t c, int64_t k) {
    if (c != 6) return encoded(c, k);
    return k % 4 == 3 ? 1.0F : 1.5e38F;
  };
  write_inputs(big);
  write_cmf();
  vxtest::process_result r = start();
  EXPECT_EQ(r.status, 1) << r.out;
  expect_in_order(r.out, {"Formula for 'VIMS'", "Arithmetic error report", "formula for coefficient \"VIMS\"",
                          "at line 189 in the ZEP file", "(E-Arithmetic error)", "(ERROR RETURN FROM ROUTINE: S00027)",
                          "(ERROR RETURN FROM ROUTINE: M00002)"});
  EXPECT_EQ(r.out.find("Formula for 'VIWS'"), std::string::npos) << r.out;

  write_cmf("arithmetic problems = warn ;\n");
  r = start();
  EXPECT_EQ(r.status, 0) << r.out;
  expect_in_order(r.out, {"Formula for 'VIMS'", "%%WARNING. Have encountered the following arithmetic problem(s)",
                          "arithmetic overflow", "Formula for 'VIWS'", "Formula for 'EVFA'",
                          "There have been   1 arithmetic problems.", "(The program has completed without error.)"});
  EXPECT_EQ(output(30).v, std::vector<float>(output(30).v.size(), 3e38F));
}

// EVOA, read and displayed just before the formulas of block 2, with
// values whose row and column totals pass the largest single-precision
// real: the display shows the totals in its general form and leaves no
// arithmetic problem behind, so the run goes on to the end.
TEST_F(run, DisplayTotalsBeyondTheSinglePrecisionRange) {
  const in::value_fn big = [](int32_t c, int64_t k) { return c == 8 ? 2.0e38F : encoded(c, k); };
  write_inputs(big);
  write_cmf();
  const vxtest::process_result r = start();
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("Arithmetic problem"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("arithmetic problem"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(The program has completed without error.)"), std::string::npos) << r.out;
  EXPECT_EQ(output(8).v, std::vector<float>(output(8).v.size(), 2.0e38F));
  // The display of EVOA (one row of 4): the values in their general form,
  // and the row total, beyond the single range, in the same form.
  const std::string dis = vxtest::read_file("weskahalbin.dis");
  const std::size_t at = dis.find("Display of (all of) 'EVOA");
  ASSERT_NE(at, std::string::npos) << dis;
  const std::string evoa = dis.substr(at, dis.find("Display of", at + 1) - at);
  EXPECT_NE(evoa.find(" 0.200000E+39 0.200000E+39 0.200000E+39 0.200000E+39 0.800000E+39\n"), std::string::npos)
      << evoa;
  EXPECT_EQ(evoa.find("Inf"), std::string::npos) << evoa;
}

}  // namespace
