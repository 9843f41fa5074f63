// tunderal as a user runs it: the flows, trade data and weights on a
// Header Array file, a Command file, the built program started beside its
// auxiliary files, and what it writes read back with the library's readers
// and compared with values worked out here, by element name.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "examples/tunderal/inputs.h"
#include "ha_files.h"
#include "processes.h"
#include "run_frame/binary_fields.h"
#include "tunderal_model.h"
#include "vxtest.h"

namespace {

namespace in = tunderal_inputs;

// Set numbers of the model.
enum : int32_t { T = 1, S = 2, R = 3, G = 4, E = 5, F = 6, X = 7, A = 8, G9 = 9, N = 10, U = 11, W = 12 };
enum : int32_t { B = 13, C = 14, P = 15, H = 16, Q = 17 };

// Values distinct from element to element and from one input to the next,
// all positive whole numbers that single precision holds exactly.
float distinct_value(int32_t c, int64_t k) { return static_cast<float>(c * 1000 + k + 1); }

// The all-zero groups of the inputs: TRADEWGT(x1, ·, r2, r1) and ROWWGT(·,
// s2, g1, r3, t2).
bool in_zero_group(int32_t c, int64_t k) {
  if (c == 4) return k % 2 == 0 && (k / 6) % 3 == 1 && k / 18 == 0;  // x, n, f, t: 2, 3, 3, 3
  if (c == 9) return (k / 3) % 2 == 1 && (k / 6) % 2 == 0 && (k / 12) % 3 == 2 && k / 36 == 1;
  return false;
}
float with_zero_groups(int32_t c, int64_t k) { return in_zero_group(c, k) ? 0.0f : distinct_value(c, k); }

int32_t size(int32_t s) { return static_cast<int32_t>(in::set_elements(s).size()); }
std::string element(int32_t s, int32_t i) { return in::set_elements(s).at(static_cast<std::size_t>(i - 1)); }
// The position (from 1) of element NAME in set S, 0 when it is not there.
int32_t pos(int32_t s, const std::string& name) {
  const std::vector<std::string> el = in::set_elements(s);
  const auto at = std::find(el.begin(), el.end(), name);
  return at == el.end() ? 0 : static_cast<int32_t>(at - el.begin()) + 1;
}
// The position in BIG of element I of SMALL.
int32_t in_big(int32_t big, int32_t small, int32_t i) { return pos(big, element(small, i)); }

// An array of the run, indexed from 1 by its sets (first index fastest).
struct array {
  std::vector<int32_t> ext;
  std::vector<float> v;
  float& operator()(std::vector<int32_t> at) {
    int64_t off = 0, stride = 1;
    for (std::size_t d = 0; d < at.size(); ++d) {
      off += (at[d] - 1) * stride;
      stride *= ext[d];
    }
    return v.at(static_cast<std::size_t>(off));
  }
};
array input(int32_t c, const in::value_fn& value) {
  array a{in::coefficient_extents(c), {}};
  int64_t n = 1;
  for (int32_t e : a.ext) n *= e;
  for (int64_t k = 0; k < n; ++k) a.v.push_back(value(c, k));
  return a;
}
array zeros(int32_t c) {
  return input(c, [](int32_t, int64_t) { return 0.0f; });
}
// Coefficient C as the run wrote it: the model's WRITE ("N0cc" on
// output.har) or the extra statement's ("X0cc" on xout.har).
array output(int32_t c, bool extra = false) {
  const std::vector<int32_t> ext = in::coefficient_extents(c);
  const std::string head = (extra ? "X0" : "N0") + std::string(c < 10 ? "0" : "") + std::to_string(c);
  return {ext, vxtest::read_reals(extra ? "xout.har" : "output.har", head, ext)};
}

std::string extra_writes() {
  std::string x = "xfile (new) xout \"xout.har\" ;\n";
  for (const char* c : {"DEFSHR 3", "TRADEWGT 4", "ORGTRADE 5", "TRADETOT 7", "ROWWGT 9", "COLWGT 10", "CROSSWGT 11"}) {
    const std::string s = c;
    const std::string name = s.substr(0, s.find(' ')), num = s.substr(s.find(' ') + 1);
    x += "xwrite " + name + " to file xout header \"X0" + (num.size() < 2 ? "0" : "") + num + "\" ;\n";
  }
  return x;
}

int64_t times(const std::string& text, const std::string& what) {
  int64_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class run : public vxtest::in_temp_dir {
 protected:
  static void write_inputs(const in::value_fn& value) { ASSERT_EQ(in::write(".", value), ""); }
  static void write_cmf(const std::string& extra) {
    std::ofstream("tunderal.cmf") << in::command_file() << "initialise coefficients = 7 ;\n" << extra;
  }
  static vxtest::process_result start() { return vxtest::run_process(VX_TUNDERAL_PROGRAM, {"-cmf", "tunderal.cmf"}); }
};

// Every formula's result against values worked out here from the inputs,
// in the model's own terms: the trade split, the row, column and cross
// totals and shares, NATIONAL1's blocks and their copies.
TEST_F(run, WritesWhatItComputes) {
  write_inputs(with_zero_groups);
  write_cmf("eaa = yes ;\n" + extra_writes());
  const vxtest::process_result r = start();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("(The program has completed without error.)"), std::string::npos) << r.out;

  // The preliminary pass carries out DEFSHR's formula alone.
  const std::string log = vxtest::read_file("tunderal.log");
  const auto prelim = log.find("Beginning the preliminary pass");
  const auto pass1 = log.find("Total memory currently used", prelim);
  ASSERT_NE(pass1, std::string::npos) << log;
  const std::string first = log.substr(prelim, pass1 - prelim);
  EXPECT_EQ(times(first, " Formula for '"), 1) << first;
  EXPECT_EQ(times(first, " Formula for 'DEFSHR'"), 1);
  EXPECT_EQ(times(first, "Reading '"), 0);
  // The zero-divide count after ROWWGT's formula, and only there.
  const auto rowwgt = r.out.find(" Formula for 'ROWWGT'");
  const auto colwgt = r.out.find(" Formula for 'COLWGT'");
  ASSERT_NE(colwgt, std::string::npos) << r.out;
  const std::string after = r.out.substr(rowwgt, colwgt - rowwgt);
  EXPECT_NE(after.find(" (Number of ZERO DIVIDED BY ZERO operations was 3.)"), std::string::npos) << after;
  EXPECT_NE(after.find("   ( Default value used was "), std::string::npos) << after;
  EXPECT_EQ(times(r.out, "ZERO DIVIDED BY ZERO"), 1) << r.out;

  // The transfers: T001 and T002 copied once, unchanged.
  std::vector<std::string> copied;
  for (const std::string& h : vxtest::header_names("copies.har"))
    if (h.rfind("XX", 0) != 0) copied.push_back(h);
  EXPECT_EQ(copied, in::transfer_headers());
  for (int32_t t = 1; t <= 2; ++t) {
    const std::string head = in::transfer_headers()[static_cast<std::size_t>(t - 1)];
    EXPECT_EQ(vxtest::read_reals("copies.har", head, {2}), in::transfer_values(t)) << head;
    EXPECT_EQ(times(r.out, "Transferring \"" + head + "\""), 1) << r.out;
  }

  const float defshr = 1.0f / static_cast<float>(size(N));
  EXPECT_EQ(output(3, true).v, std::vector<float>{defshr});

  // The trade split.
  array tradedat = input(2, with_zero_groups), wgt = input(4, with_zero_groups);
  array orgtrade = zeros(5), tradetot = zeros(7), trade1 = zeros(6), newtrade = zeros(8);
  for (int32_t t = 1; t <= size(R); ++t)
    for (int32_t f = 1; f <= size(R); ++f)
      for (int32_t x = 1; x <= size(X); ++x) {
        float org = 0.0f, tot = 0.0f;
        for (int32_t i = 1; i <= size(A); ++i) org += tradedat({x, in_big(F, A, i), f, t});
        for (int32_t n = 1; n <= size(N); ++n) tot += wgt({x, n, f, t});
        orgtrade({x, f, t}) = org;
        tradetot({x, f, t}) = tot;
        for (int32_t n = 1; n <= size(N); ++n)
          if (tot > 0.0f) wgt({x, n, f, t}) = wgt({x, n, f, t}) / tot;
        for (int32_t j = 1; j <= size(P); ++j) trade1({x, j, f, t}) = 42.0f;
        for (int32_t k = 1; k <= size(B); ++k)
          trade1({x, in_big(P, B, k), f, t}) = tradedat({x, in_big(F, B, k), f, t});
        for (int32_t n = 1; n <= size(N); ++n) {
          trade1({x, in_big(P, N, n), f, t}) = wgt({x, n, f, t}) * org;
          newtrade({x, n, f, t}) = trade1({x, in_big(P, N, n), f, t});
        }
      }
  EXPECT_EQ(output(5, true).v, orgtrade.v);
  EXPECT_EQ(output(7, true).v, tradetot.v);
  EXPECT_EQ(output(4, true).v, wgt.v);
  EXPECT_EQ(output(6).v, trade1.v);
  EXPECT_EQ(output(8).v, newtrade.v);
  // The all-zero TRADEWGT group stays as read.
  EXPECT_EQ(wgt({1, 2, 2, 1}), 0.0f);
  EXPECT_EQ(trade1({1, pos(P, "p1"), 1, 1}), 42.0f);

  // Row, column and cross totals of the flows and of the weights; the
  // weights divided once by their totals.
  array c1 = input(1, with_zero_groups), rw = input(9, with_zero_groups), cw = input(10, with_zero_groups),
        xw = input(11, with_zero_groups);
  array orgrow = zeros(13), orgcol = zeros(14), orgcross = zeros(15), rowtot = zeros(16), coltot = zeros(17),
        crosstot = zeros(18);
  auto share = [&](float w, float tot) { return w == 0.0f && tot == 0.0f ? defshr : w / tot; };
  for (int32_t t = 1; t <= size(T); ++t)
    for (int32_t r_ = 1; r_ <= size(R); ++r_)
      for (int32_t s = 1; s <= size(S); ++s) {
        float cross = 0.0f, xtot = 0.0f;
        for (int32_t j = 1; j <= size(G9); ++j) {
          float inner = 0.0f;
          for (int32_t i = 1; i <= size(A); ++i) inner += c1({in_big(E, A, i), s, in_big(G, G9, j), r_, t});
          cross += inner;
        }
        for (int32_t u = 1; u <= size(U); ++u) {
          float inner = 0.0f;
          for (int32_t n = 1; n <= size(N); ++n) inner += xw({n, s, u, r_, t});
          xtot += inner;
        }
        orgcross({s, r_, t}) = cross;
        crosstot({s, r_, t}) = xtot;
        for (int32_t u = 1; u <= size(U); ++u)
          for (int32_t n = 1; n <= size(N); ++n) xw({n, s, u, r_, t}) = share(xw({n, s, u, r_, t}), xtot);
        for (int32_t u = 1; u <= size(W); ++u) {
          float row = 0.0f, tot = 0.0f;
          for (int32_t i = 1; i <= size(A); ++i) row += c1({in_big(E, A, i), s, in_big(G, W, u), r_, t});
          for (int32_t n = 1; n <= size(N); ++n) tot += rw({n, s, u, r_, t});
          orgrow({s, u, r_, t}) = row;
          rowtot({s, u, r_, t}) = tot;
          for (int32_t n = 1; n <= size(N); ++n) rw({n, s, u, r_, t}) = share(rw({n, s, u, r_, t}), tot);
        }
        for (int32_t c = 1; c <= size(C); ++c) {
          float col = 0.0f, tot = 0.0f;
          for (int32_t j = 1; j <= size(G9); ++j) col += c1({in_big(E, C, c), s, in_big(G, G9, j), r_, t});
          for (int32_t u = 1; u <= size(U); ++u) tot += cw({c, s, u, r_, t});
          orgcol({c, s, r_, t}) = col;
          coltot({c, s, r_, t}) = tot;
          for (int32_t u = 1; u <= size(U); ++u) cw({c, s, u, r_, t}) = share(cw({c, s, u, r_, t}), tot);
        }
      }
  EXPECT_EQ(output(13).v, orgrow.v);
  EXPECT_EQ(output(14).v, orgcol.v);
  EXPECT_EQ(output(15).v, orgcross.v);
  EXPECT_EQ(output(16).v, rowtot.v);
  EXPECT_EQ(output(17).v, coltot.v);
  EXPECT_EQ(output(18).v, crosstot.v);
  EXPECT_EQ(output(9, true).v, rw.v);
  EXPECT_EQ(output(10, true).v, cw.v);
  EXPECT_EQ(output(11, true).v, xw.v);
  // The all-zero ROWWGT group takes DEFSHR.
  for (int32_t n = 1; n <= size(N); ++n) EXPECT_EQ(rw({n, 2, 1, 3, 2}), defshr);

  // NATIONAL1 by element name: rows of C and columns of W hold the flows;
  // rows of N and columns of W the row shares, rows of C and columns of U
  // the column shares, rows of N and columns of U the cross shares, each
  // times its total.
  array nat = output(12), newrow = output(19), newcol = output(20), newcross = output(21);
  for (int32_t t = 1; t <= size(T); ++t)
    for (int32_t r_ = 1; r_ <= size(R); ++r_)
      for (int32_t s = 1; s <= size(S); ++s)
        for (int32_t h = 1; h <= size(H); ++h)
          for (int32_t q = 1; q <= size(Q); ++q) {
            SCOPED_TRACE(element(Q, q) + " " + element(H, h) + " " + std::to_string(s) + std::to_string(r_) +
                         std::to_string(t));
            const int32_t n = pos(N, element(Q, q)), c = pos(C, element(Q, q)), w = pos(W, element(H, h)),
                          u = pos(U, element(H, h));
            float want = 42.0f;
            if (c && w) want = c1({pos(E, element(C, c)), s, pos(G, element(W, w)), r_, t});
            if (n && w) want = rw({n, s, w, r_, t}) * orgrow({s, w, r_, t});
            if (c && u) want = cw({c, s, u, r_, t}) * orgcol({c, s, r_, t});
            if (n && u) want = xw({n, s, u, r_, t}) * orgcross({s, r_, t});
            EXPECT_EQ(nat({q, s, h, r_, t}), want);
            if (n && w) {
              EXPECT_EQ(newrow({n, s, w, r_, t}), want);
            }
            if (c && u) {
              EXPECT_EQ(newcol({c, s, u, r_, t}), want);
            }
            if (n && u) {
              EXPECT_EQ(newcross({n, s, u, r_, t}), want);
            }
          }
  // NATIONAL1's rows of N in the all-zero ROWWGT group: DEFSHR times ORGROW.
  for (int32_t n = 1; n <= size(N); ++n)
    EXPECT_EQ(nat({pos(Q, element(N, n)), 2, pos(H, "g1"), 3, 2}), defshr * orgrow({2, 1, 3, 2}));
}

// ROWWGT weights that cancel to a zero total: the Arithmetic error report
// of ROWWGT's formula at the first of them, and exit status 1.
TEST_F(run, RowWeightsCancelling) {
  // ROWWGT(n, s1, g2, r1, t1): 5, -5, 0.
  write_inputs([](int32_t c, int64_t k) {
    if (c == 9 && k >= 6 && k < 9) return k == 6 ? 5.0f : k == 7 ? -5.0f : 0.0f;
    return distinct_value(c, k);
  });
  write_cmf("");
  const vxtest::process_result r = start();
  EXPECT_EQ(r.status, 1) << r.out;
  std::size_t at = 0;
  for (const std::string line :
       {"Formula for 'ROWWGT'", "Arithmetic error report", "formula for coefficient \"ROWWGT\"",
        "at line 166 in the ZEP file", "Division of a nonzero by zero", "n1", "s1", "g2", "r1", "t1",
        "E-Unexpected division of nonzero by zero", "(ERROR RETURN FROM ROUTINE: S00015)",
        "(ERROR RETURN FROM ROUTINE: M00002)"}) {
    at = r.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("(The program has completed without error.)"), std::string::npos);
}

// Set N (set 10) empty: the program beside auxiliary files whose N has no
// element stops in the preliminary pass, in DEFSHR's formula.
TEST_F(run, EmptySetN) {
  vxtest::place_program(VX_TUNDERAL_PROGRAM, "tunderal");
  const axgen::model m = axgen::tunderal_model({.nn = 0});
  ASSERT_TRUE(m.axs().save("tunderal.axs") && m.axt().save("tunderal.axt"));
  write_inputs(distinct_value);
  write_cmf("");
  const vxtest::process_result r = vxtest::run_process("./tunderal", {"-cmf", "tunderal.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  std::size_t at = r.out.find("Beginning the preliminary pass");
  for (const std::string line :
       {"Set 'N'", "[Set has size 0.]", "Formula for 'DEFSHR'", "Arithmetic error report", "Division by zero",
        "E-Division by zero", "(ERROR RETURN FROM ROUTINE: S00001)", "(ERROR RETURN FROM ROUTINE: M00001)"}) {
    at = r.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("Reading '"), std::string::npos) << r.out;
}

// A coefficient entry of a statement (the eighth entry of header CSRI of
// the Auxiliary Table file) of the most negative integer: damage of that
// file, the user's error, not the internal-error box.
TEST_F(run, ACoefficientEntryOutOfRangeIsDamageOfTheTableFile) {
  vxtest::place_program(VX_TUNDERAL_PROGRAM, "tunderal");
  const axgen::model m = axgen::tunderal_model({});
  ASSERT_TRUE(m.axs().save("tunderal.axs") && m.axt().save("tunderal.axt"));
  std::string b = vxtest::read_file("tunderal.axt");
  // The records: a length of 4 bytes before and after each; the values
  // record of a header is the second after its header record, the values
  // of an integer header from its byte 32.
  bool done = false;
  for (std::size_t at = 0, after = 0; at + 8 <= b.size() && !done;) {
    const auto len = static_cast<std::size_t>(vx::le_i32(b.data() + at));
    if (len == 4 && b.compare(at + 4, 4, "CSRI") == 0)
      after = 1;
    else if (after > 0 && ++after == 3) {
      ASSERT_EQ(vx::le_i32(b.data() + at + 4 + 32 + 28), 3);
      vx::put_le_i32(b.data() + at + 4 + 32 + 28, INT32_MIN);
      done = true;
    }
    at += len + 8;
  }
  ASSERT_TRUE(done);
  std::ofstream("tunderal.axt", std::ios::binary) << b;
  write_inputs(distinct_value);
  write_cmf("");
  const vxtest::process_result r = vxtest::run_process("./tunderal", {"-cmf", "tunderal.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
  std::size_t at = 0;
  for (const std::string line : {"tunderal.axt' is damaged", "(found in headers 'NCSR' and 'CSRI').",
                                 "(E-Coefficient number out of range in CSRIG)"}) {
    at = r.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.out;
  }
}

// The DISPLAY of DEFSHR, a coefficient without arguments, with its
// argument kind "S" (subsets) in the Auxiliary Statement file: the record
// read as its argument record (the next formula's) gives a count of
// subset-map entries that its arguments do not hold.  Damage of that file,
// not the internal-error box.
TEST_F(run, ADisplayOfSubsetsWithoutTheirEntriesIsDamage) {
  vxtest::place_program(VX_TUNDERAL_PROGRAM, "tunderal");
  const axgen::model m = axgen::tunderal_model({});
  ASSERT_TRUE(m.axs().save("tunderal.axs") && m.axt().save("tunderal.axt"));
  std::string b = vxtest::read_file("tunderal.axs");
  // The records: a length of 4 bytes before and after each; the main
  // record of the DISPLAY follows its tag "ds", its argument kind at byte 4.
  const std::string name = "DEFSHR         ";
  bool done = false;
  for (std::size_t at = 0, prev = 0; at + 8 <= b.size() && !done;) {
    const auto len = static_cast<std::size_t>(vx::le_i32(b.data() + at));
    if (b.compare(prev + 4 + 4, 2, "ds") == 0 && b.find(name, at + 4) < at + 4 + len) {
      ASSERT_EQ(b[at + 4 + 4], 's');
      b[at + 4 + 4] = 'S';
      done = true;
    }
    prev = at;
    at += len + 8;
  }
  ASSERT_TRUE(done);
  std::ofstream("tunderal.axs", std::ios::binary) << b;
  write_inputs(distinct_value);
  write_cmf("");
  const vxtest::process_result r = vxtest::run_process("./tunderal", {"-cmf", "tunderal.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
  std::size_t at = 0;
  for (const std::string line :
       {"tunderal.axs' is damaged", "(found in the statement records).", "(E-Unexpected NSSMAP)"}) {
    at = r.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.out;
  }
  EXPECT_FALSE(std::filesystem::exists("output.har"));
}

}  // namespace

namespace {

// `tunderal -cmf tunderal.cmf | head -1`: a run that shows little may reach
// its end before its next write finds the pipe closed.  Either the closed
// pipe ends it as an interrupt (nothing of it left, not status 0), or it
// goes on to its normal end without the lines (status 0, every output
// whole); never its outputs named with the status of an interrupt.
TEST_F(run, AClosedPipeLeavesAllOrNothing) {
  namespace fs = std::filesystem;
  vxtest::place_program(VX_TUNDERAL_PROGRAM, "tunderal");
  fs::copy_file(std::string(VX_TUNDERAL_PROGRAM) + ".axs", "tunderal.axs");
  fs::copy_file(std::string(VX_TUNDERAL_PROGRAM) + ".axt", "tunderal.axt");
  write_inputs(distinct_value);
  write_cmf("");
  ASSERT_EQ(vxtest::run_process("./tunderal", {"-cmf", "tunderal.cmf"}).status, 0);
  const std::vector<std::string> output = vxtest::header_names("output.har");
  const std::vector<std::string> copies = vxtest::header_names("copies.har");
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE at its default");
    for (const char* f : {"output.har", "copies.har", "tunderal.dis", "tunderal.log"}) fs::remove(f);
    const vxtest::piped_result r = vxtest::closed_pipe_process("./tunderal", {"-cmf", "tunderal.cmf"}, "", ignored);
    const bool interrupted =
        r.err.find("(The program was interrupted: its standard output was closed.)") != std::string::npos;
    if (interrupted) {
      EXPECT_EQ(r.status, ignored ? 128 + SIGPIPE : SIGPIPE) << r.err;
      EXPECT_FALSE(fs::exists("output.har"));
      EXPECT_FALSE(fs::exists("copies.har"));
    } else {
      EXPECT_FALSE(r.by_signal) << r.status;
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(vxtest::header_names("output.har"), output);
      EXPECT_EQ(vxtest::header_names("copies.har"), copies);
      EXPECT_NE(vxtest::read_file("tunderal.log").find("(The program has completed without error.)"),
                std::string::npos);
    }
  }
}

}  // namespace
