// drabe_kint as a user runs it: the old arrays on a Header Array file, a
// Command file, the built program started beside its auxiliary files, and
// what it writes read back with the library's readers and compared with
// values worked out here, by element name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "examples/drabe_kint/inputs.h"
#include "ha_files.h"
#include "processes.h"
#include "recdump.h"
#include "run_frame/binary_fields.h"
#include "vxtest.h"

namespace {

namespace fs = std::filesystem;
namespace in = drabe_kint_inputs;

// The fill that "initialise coefficients" sets.
constexpr float fill = 7.0F;

// Values distinct from element to element and from one input to the next,
// all whole numbers that single precision holds exactly.
float distinct_value(int32_t c, int64_t k) { return static_cast<float>(c * 100 + k + 1); }

class run : public vxtest::in_temp_dir {
 protected:
  static void write_inputs(const in::value_fn& value = distinct_value) { ASSERT_EQ(in::write(".", value), ""); }
  static void write_cmf(const std::string& extra = "initialise coefficients = 7 ;\n") {
    std::ofstream("drabe_kint.cmf") << in::command_file() << extra;
  }
  static vxtest::process_result start() {
    return vxtest::run_process(VX_DRABE_KINT_PROGRAM, {"-cmf", "drabe_kint.cmf"});
  }
};

// The position (from 1) of element NAME in set S, 0 when it is not there.
int32_t pos(int32_t s, const std::string& name) {
  const std::vector<std::string> el = in::set_elements(s);
  const auto at = std::find(el.begin(), el.end(), name);
  return at == el.end() ? 0 : static_cast<int32_t>(at - el.begin()) + 1;
}
int32_t size(int32_t s) { return static_cast<int32_t>(in::set_elements(s).size()); }

// An array of the run, indexed from 1 by its sets (first index fastest).
struct array {
  std::vector<int32_t> ext;
  std::vector<float> v;
  float operator()(std::vector<int32_t> at) const {
    int64_t off = 0, stride = 1;
    for (std::size_t d = 0; d < at.size(); ++d) {
      off += (at[d] - 1) * stride;
      stride *= ext[d];
    }
    return v.at(static_cast<std::size_t>(off));
  }
};
// Input coefficient C as the writer wrote it.
array input(int32_t c, const in::value_fn& value = distinct_value) {
  array a{in::coefficient_extents(c), {}};
  int64_t n = 1;
  for (int32_t e : a.ext) n *= e;
  for (int64_t k = 0; k < n; ++k) a.v.push_back(value(c, k));
  return a;
}
// Coefficient C as the run wrote it (header "N0cc" of output.har).
array output(int32_t c) {
  const std::vector<int32_t> ext = in::coefficient_extents(c);
  return {ext, vxtest::read_reals("output.har", (c < 10 ? "N00" : "N0") + std::to_string(c), ext)};
}

// The headers written, the TRANSFER copies, and the values of block 3's
// arrays against the inputs: the common elements copied, the new ones the
// split element's value times a share.  Sets: S20 (20) holds S21's
// elements and NEW16's n1; NEWCOM (14) holds SHARED's and NEWC's n1, n2;
// the split element is c3 of COM8 (8) and COM (3).
// sNATi has no WRITE of the model's own: an extra statement writes it.
TEST_F(run, WritesWhatItComputes) {
  write_inputs();
  write_cmf(
      "initialise coefficients = 7 ;\n"
      "xfile (new) xout \"xout.har\" ;\n"
      "xwrite sNATi to file xout header \"XNTI\" ;\n");
  const vxtest::process_result r = start();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("(The program has completed without error.)"), std::string::npos) << r.out;
  std::vector<std::string> data;
  for (const std::string& h : vxtest::header_names("output.har"))
    if (h.rfind("XX", 0) != 0) data.push_back(h);
  EXPECT_EQ(data, (std::vector<std::string>{"N009", "N011", "N013", "N015", "N017", "N019", "N020", "N022", "N024",
                                            "N026", "N028", "N030"}));
  // The TRANSFER statements copy T001 to T010 unchanged.
  std::vector<std::string> copied;
  for (const std::string& h : vxtest::header_names("copies.har"))
    if (h.rfind("XX", 0) != 0) copied.push_back(h);
  ASSERT_EQ(copied.size(), 10u);
  for (int32_t t = 1; t <= 10; ++t) {
    const std::string head = (t < 10 ? "T00" : "T0") + std::to_string(t);
    EXPECT_EQ(copied[static_cast<std::size_t>(t - 1)], head);
    EXPECT_EQ(vxtest::read_reals("copies.har", head, {3}), vxtest::read_reals("extra.har", head, {3})) << head;
  }

  const int32_t c3_8 = pos(8, "c3"), c3_3 = pos(3, "c3"), nreg = size(1);
  // sGWH(n1, r): GWH is OLDGWH(n1, r1) at r1 and the fill elsewhere; one
  // element, so the share is (1/g) g.
  const array oldgwh = input(3);
  std::vector<float> sgwh(static_cast<std::size_t>(nreg + 1));
  for (int32_t k = 1; k <= nreg; ++k) {
    const float g = in::set_elements(1)[static_cast<std::size_t>(k - 1)] == "r1" ? oldgwh({pos(10, "n1"), 1}) : fill;
    sgwh[static_cast<std::size_t>(k)] = (1.0f / g) * g;
  }
  EXPECT_EQ(output(11).v, std::vector<float>(sgwh.begin() + 1, sgwh.end()));

  // Rows: the old element of S20's element e, 0 for n1.
  auto old_row = [&](int32_t e) { return pos(8, in::set_elements(20)[static_cast<std::size_t>(e - 1)]); };
  auto old_col = [&](int32_t j) { return pos(3, in::set_elements(14)[static_cast<std::size_t>(j - 1)]); };
  const array edf0 = input(12), edg0 = input(14), edp0 = input(16), exi0 = input(18), eif0 = input(21),
              eig0 = input(23), eip0 = input(25), mdf0 = input(27), mif0 = input(29);
  const array edf = output(13), edg = output(15), edp = output(17), exi = output(19), sgwhi = output(20),
              eif = output(22), eig = output(24), eip = output(26), mdf = output(28), mif = output(30),
              snatd = output(9);
  const array snati{in::coefficient_extents(10), vxtest::read_reals("xout.har", "XNTI", in::coefficient_extents(10))};
  // sGWHi: NEW16 has one element, so the share is its EXI over itself.
  for (int32_t rr = 1; rr <= nreg; ++rr) EXPECT_EQ(sgwhi({1, rr}), 1.0f) << rr;
  for (int32_t rr = 1; rr <= nreg; ++rr) {
    const float sg = sgwh[static_cast<std::size_t>(rr)];
    for (int32_t e = 1; e <= size(20); ++e) {
      SCOPED_TRACE("row " + std::to_string(e) + " region " + std::to_string(rr));
      const int32_t o = old_row(e);
      EXPECT_EQ(edp({e, rr}), o ? edp0({o, rr}) : sg * edp0({c3_8, rr}));
      EXPECT_EQ(edg({e, rr}), o ? edg0({o, rr}) : sg * edg0({c3_8, rr}));
      EXPECT_EQ(eig({e, rr}), o ? eig0({o, rr}) : 1.0f * eig0({c3_8, rr}));
      EXPECT_EQ(eip({e, rr}), o ? eip0({o, rr}) : 1.0f * eip0({c3_8, rr}));
      for (int32_t s = 1; s <= nreg; ++s)
        EXPECT_EQ(exi({e, s, rr}), o ? exi0({o, s, rr}) : sgwh[static_cast<std::size_t>(s)] * exi0({c3_8, s, rr}));
      // EDF: shared columns copied or shared out by sGWH, new columns
      // shared out by sNATd; sNATd adds up to about 1 over NEWC.
      float shares = 0;
      for (int32_t j = 1; j <= size(14); ++j) {
        const int32_t oc = old_col(j);
        if (oc) {
          EXPECT_EQ(edf({e, j, rr}), o ? edf0({o, oc, rr}) : sg * edf0({c3_8, oc, rr})) << j;
          continue;
        }
        const float sd = snatd({e, pos(10, in::set_elements(14)[static_cast<std::size_t>(j - 1)]), rr});
        shares += sd;
        EXPECT_EQ(edf({e, j, rr}), o ? sd * edf0({o, c3_3, rr}) : (sg * edf0({c3_8, c3_3, rr})) * sd) << j;
      }
      EXPECT_NEAR(shares, 1.0f, 1e-6);
      // EIF: shared columns copied or shared out; the new columns shared
      // out by sNATi, which adds up to about 1 over NEWC, so that they add
      // up to about the old split column.
      float added = 0;
      shares = 0;
      for (int32_t j = 1; j <= size(14); ++j) {
        const int32_t oc = old_col(j);
        if (oc) {
          EXPECT_EQ(eif({e, j, rr}), o ? eif0({o, oc, rr}) : 1.0f * eif0({c3_8, oc, rr})) << j;
          continue;
        }
        const float si = snati({e, pos(10, in::set_elements(14)[static_cast<std::size_t>(j - 1)]), rr});
        shares += si;
        EXPECT_EQ(eif({e, j, rr}), o ? si * eif0({o, c3_3, rr}) : (sgwhi({1, rr}) * eif0({c3_8, c3_3, rr})) * si) << j;
        added += eif({e, j, rr});
      }
      EXPECT_NEAR(shares, 1.0f, 1e-6);
      const float split = o ? eif0({o, c3_3, rr}) : eif0({c3_8, c3_3, rr});
      EXPECT_NEAR(added, split, 1e-5 * split);
    }
    // MDF and MIF: the share at MSRC's element's place in S20.
    for (int32_t f = 1; f <= size(7); ++f) {
      const int32_t at20 = pos(20, in::set_elements(7)[static_cast<std::size_t>(f - 1)]);
      float added = 0, shares = 0;
      for (int32_t j = 1; j <= size(14); ++j) {
        const int32_t oc = old_col(j);
        if (oc) {
          EXPECT_EQ(mdf({f, j, rr}), mdf0({f, oc, rr}));
          EXPECT_EQ(mif({f, j, rr}), mif0({f, oc, rr}));
          continue;
        }
        const int32_t nj = pos(10, in::set_elements(14)[static_cast<std::size_t>(j - 1)]);
        EXPECT_EQ(mdf({f, j, rr}), snatd({at20, nj, rr}) * mdf0({f, c3_3, rr}));
        added += mif({f, j, rr});
        shares += snatd({at20, nj, rr});
      }
      EXPECT_NEAR(added, mif0({f, c3_3, rr}), 1e-5 * mif0({f, c3_3, rr}));
      EXPECT_NEAR(shares, 1.0f, 1e-6);
    }
  }
  // Every element of the rebuilt arrays is reached: none keeps the fill.
  for (const array* a : {&edf, &edg, &edp, &exi, &eif, &eig, &eip, &mdf, &mif})
    EXPECT_EQ(std::count(a->v.begin(), a->v.end(), fill), 0);
}

// EXI zero for every element at one region: sGWHi's denominator is 0 there
// and the run ends in the Arithmetic error report.
TEST_F(run, ZeroExportsOfARegion) {
  // EXI0(i, s, r) is element i + 5 (s - 1) + 15 (r - 1); region r2 zero.
  write_inputs([](int32_t c, int64_t k) { return c == 18 && k / 15 == 1 ? 0.0f : distinct_value(c, k); });
  write_cmf();
  const vxtest::process_result r = start();
  EXPECT_EQ(r.status, 1) << r.out;
  std::size_t at = 0;
  for (const std::string line :
       {"Formula for 'sGWHi'", "Arithmetic error report", "formula for coefficient \"sGWHi\"",
        "at line 239 in the ZEP file", "Division by zero", "(There are 2 active indices)",
        "index \"n\" from set \"NEW16\", value \"n1\" (element 1)",
        "index \"r\" from set \"REG\", value \"r2\" (element 2)", "(ERROR RETURN FROM ROUTINE: ZGIER)",
        "(E-Division by zero)", "(ERROR RETURN FROM ROUTINE: S00024)", "(ERROR RETURN FROM ROUTINE: M00003)"}) {
    at = r.out.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << "\n" << r.out;
    if (at == std::string::npos) break;
  }
  EXPECT_EQ(r.out.find("Formula for 'EIF'"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// The copies written to the output by another of its names: refused before
// anything is written (the two would be mixed in one file), under every
// spelling of the name, through a symbolic link (to an output not made yet
// or to the one that an earlier run made) and as a hard link of the
// output's existing file.
TEST_F(run, CopiesNamedAsTheOutputAreRefused) {
  write_inputs();
  fs::create_directory("sub");
  struct row {
    std::string name;
    const char* link;  // "": a plain name; "symbolic", "hard"
    bool earlier;      // output.har is there from an earlier run
  };
  const row rows[] = {{"output.har", "", false},        {"./output.har", "", false},
                      {"sub/../output.har", "", false}, {fs::absolute("output.har").string(), "", false},
                      {"sl.har", "symbolic", false},    {"sl.har", "symbolic", true},
                      {"hl.har", "hard", true}};
  const std::string earlier = vxtest::read_file("extra.har");
  for (const row& w : rows) {
    SCOPED_TRACE(w.name + " " + w.link + (w.earlier ? " with an earlier output" : ""));
    for (const char* f : {"output.har", "sl.har", "hl.har"}) fs::remove(f);
    if (w.earlier) std::ofstream("output.har") << earlier;
    if (std::string(w.link) == "symbolic") fs::create_symlink("output.har", w.name);
    if (std::string(w.link) == "hard") fs::create_hard_link("output.har", w.name);
    std::string c = in::command_file() + "initialise coefficients = 7 ;\n";
    c.replace(c.find("copies.har"), 10, w.name);
    std::ofstream("drabe_kint.cmf") << c;
    const vxtest::process_result r = start();
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("UNABLE TO CREATE NEW FILE '" + w.name + "'."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("This is the new file 'output.har' of this run,"), std::string::npos) << r.out;
    for (const std::string& f : {w.name, std::string("output.har")})
      EXPECT_EQ(r.out.find("(Existing file '" + f + "' has been deleted.)"), std::string::npos) << r.out;
    if (w.earlier) {
      EXPECT_EQ(vxtest::read_file("output.har"), earlier);
    } else {
      EXPECT_FALSE(fs::exists("output.har"));
    }
    if (std::string(w.link) == "symbolic") {
      EXPECT_TRUE(fs::is_symlink(w.name));
    }
    if (std::string(w.link) == "hard") {
      EXPECT_EQ(fs::hard_link_count(w.name), 2U);
    }
  }
}

// The program beside a copy of its Auxiliary Statement file whose first
// TRANSFER record names as the file to write one that is no new header file
// (file 1, the input, with the Table file saying the same: the damage of
// the statement file; file 5, which no transfer of the Table file writes:
// the two files disagree), the user's error, not the internal-error box.
TEST_F(run, ATransferToAFileOfTheWrongKindIsDamage) {
  write_inputs();
  write_cmf();
  vxtest::place_program(VX_DRABE_KINT_PROGRAM, "drabe_kint");
  const std::string sound = vxtest::read_file(std::string(VX_DRABE_KINT_PROGRAM) + ".axs");
  const std::string sound_table = vxtest::read_file(std::string(VX_DRABE_KINT_PROGRAM) + ".axt");
  const struct {
    int32_t file;
    bool table;  // the Table file says the same
    std::vector<std::string> lines;
  } rows[] = {
      {1, true, {"drabe_kint.axs' is damaged", "(found in the statement records).", "(E-FLTYP(FLN2) problem)"}},
      // No model file of that number: no sound Table file can agree.
      {5,
       false,
       {"%% The transfer of \"T001\" from file 2 to file 5 is none of those of the table:", "header 'TRHD' of file",
        "drabe_kint.axs' disagree: one of them is damaged.", "(E-Unexpected TRANSFER)"}}};
  for (const auto& c : rows) {
    SCOPED_TRACE(c.file);
    // The records: a length of 4 bytes before and after each; the transfer
    // record (lead, header, file to read, file to write) follows the tag
    // record "tr".
    std::string b = sound;
    bool done = false;
    for (std::size_t at = 0; at + 8 <= b.size() && !done;) {
      const auto len = static_cast<std::size_t>(vx::le_i32(b.data() + at));
      if (len == 6 && b.compare(at + 4, 6, "    tr") == 0) {
        const std::size_t t = at + len + 8 + 4;
        ASSERT_EQ(vx::le_i32(b.data() + t + 12), 4);
        vx::put_le_i32(b.data() + t + 12, c.file);
        done = true;
      }
      at += len + 8;
    }
    ASSERT_TRUE(done);
    fs::remove("drabe_kint.axs");
    std::ofstream("drabe_kint.axs", std::ios::binary) << b;
    // The Table file says the same of the first transfer (header TRF2: its
    // values record, two records after the header record, holds the values
    // from byte 32), so that the two files agree and the file's kind is
    // what is wrong.
    std::string t = sound_table;
    done = !c.table;
    for (std::size_t at = 0, k = 0, found = 0; at + 8 <= t.size() && !done; ++k) {
      const auto len = static_cast<std::size_t>(vx::le_i32(t.data() + at));
      if (len == 4 && t.compare(at + 4, 4, "TRF2") == 0) found = k;
      if (found != 0 && k == found + 2) {
        ASSERT_EQ(vx::le_i32(t.data() + at + 4 + 32), 4);
        vx::put_le_i32(t.data() + at + 4 + 32, c.file);
        done = true;
      }
      at += len + 8;
    }
    ASSERT_TRUE(done);
    fs::remove("drabe_kint.axt");
    std::ofstream("drabe_kint.axt", std::ios::binary) << t;
    const vxtest::process_result r = vxtest::run_process("./drabe_kint", {"-cmf", "drabe_kint.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
    for (const std::string& line : c.lines) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
}

// The model's TRANSFER statements copy T001 to T010 as they are stored,
// byte for byte, T001 a sparse header of 2 x 10^9 cells holding 10 values,
// in the memory of its values: under an address-space limit of 1 GB.
TEST_F(run, TransfersCopyASparseHeaderInTheMemoryOfItsValues) {
  write_inputs();
  write_cmf();
  vxtest::place_program(VX_DRABE_KINT_PROGRAM, "drabe_kint");
  for (const char* suffix : {".axs", ".axt"})
    fs::copy_file(std::string(VX_DRABE_KINT_PROGRAM) + suffix, std::string("drabe_kint") + suffix);
  std::vector<std::pair<int32_t, float>> ten;
  for (int32_t k = 0; k < 10; ++k) ten.emplace_back(1 + k * 199999999, static_cast<float>(k) - 4.5f);
  std::vector<vxtest::real_header> heads{{"T001", {1000, 1000, 2000}, true, false, ten}};
  for (int32_t k = 2; k <= 10; ++k)
    heads.push_back(
        {"T0" + std::string(k < 10 ? "0" : "") + std::to_string(k), {3, 2}, k % 2 == 0, true, {{k % 6 + 1, 1.0f}}});
  vxtest::write_real_headers("extra.har", heads);
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit;  // the sanitizer reserves more address space than that
#else
  const std::string limit = "ulimit -v 1048576 && ";
#endif
  const vxtest::process_result r =
      vxtest::run_process("/bin/sh", {"-c", limit + "exec ./drabe_kint -cmf drabe_kint.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  for (const vxtest::real_header& h : heads) {
    const std::vector<std::string> copied = vxtest::header_records("copies.har", h.name);
    EXPECT_GE(copied.size(), 4u) << h.name;
    EXPECT_EQ(copied, vxtest::header_records("extra.har", h.name)) << h.name;
  }
}

}  // namespace

namespace {

// The bytes and the time of last change of each file.
std::vector<std::pair<std::string, fs::file_time_type>> files_as_they_are(const std::vector<std::string>& names) {
  std::vector<std::pair<std::string, fs::file_time_type>> r;
  for (const std::string& f : names) r.emplace_back(vxtest::read_file(f), fs::last_write_time(f));
  return r;
}

// T001 of extra.har: a sparse 2 x 5 array whose pairs are POSITIONS and
// VALUES, the other transfers' headers sound.
void write_extra_with_t001(const std::vector<int32_t>& positions, const std::vector<float>& values) {
  std::vector<std::pair<int32_t, float>> sound;
  for (std::size_t k = 0; k < positions.size(); ++k) sound.emplace_back(static_cast<int32_t>(k + 1), values[k]);
  std::vector<vxtest::real_header> heads{{"T001", {2, 5}, true, false, sound}};
  for (int32_t k = 2; k <= 10; ++k)
    heads.push_back({"T0" + std::string(k < 10 ? "0" : "") + std::to_string(k), {3}, false, true, {{1, 1.0f}}});
  vxtest::write_real_headers("extra.har", heads);
  // The positions, put into the pair record (the third after the header
  // record: lead field, records left, count, count here, the positions).
  std::vector<std::string> r = recdump::split(vxtest::read_file("extra.har"));
  std::size_t k = 0;
  while (k < r.size() && r[k] != "T001") ++k;
  ASSERT_LT(k + 3, r.size());
  std::string& pairs = r[k + 3];
  ASSERT_EQ(pairs.size(), 16 + 8 * positions.size());
  for (std::size_t p = 0; p < positions.size(); ++p) vx::put_le_i32(pairs.data() + 16 + 4 * p, positions[p]);
  std::ofstream("extra.har", std::ios::binary) << recdump::frame(r);
}

// NWR = yes ("no writes") makes no new file: output.har and copies.har of
// an earlier run, and an xfile, stay as they were, bytes and time alike,
// although the model's TRANSFER statements copy headers to copies.har; in
// a directory without them none is made.
TEST_F(run, NoWritesLeavesEarlierOutputsAsTheyWere) {
  write_inputs();
  const std::string xout = "xfile (new) xout \"xout.har\" ;\nxwrite sNATi to file xout header \"XNTI\" ;\n";
  write_cmf(xout);
  ASSERT_EQ(start().status, 0);
  const std::vector<std::string> outputs{"output.har", "copies.har", "xout.har"};
  const auto before = files_as_they_are(outputs);
  write_cmf(xout + "NWR = yes ;\n");
  vxtest::process_result r = start();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("(Doing no writes.)"), std::string::npos) << r.out;
  for (const std::string& f : outputs)
    EXPECT_EQ(r.out.find("'" + f + "' has been deleted"), std::string::npos) << f << "\n" << r.out;
  EXPECT_TRUE(files_as_they_are(outputs) == before);
  for (const std::string& f : outputs) fs::remove(f);
  r = start();
  ASSERT_EQ(r.status, 0) << r.out;
  for (const std::string& f : outputs) EXPECT_FALSE(fs::exists(f)) << f;
}

// A TRANSFER of a damaged sparse header (positions out of order, or one
// given twice) is refused as a read of it is, naming the file and the
// header: status 1, and an earlier copies.har stays as it was.  A sound
// one, a stored zero among its values, is copied byte for byte.
TEST_F(run, TransfersRefuseADamagedSparseHeader) {
  write_inputs();
  write_cmf();
  write_extra_with_t001({2, 5, 7, 9}, {1, 0, 3, 4});
  ASSERT_EQ(start().status, 0);
  EXPECT_EQ(vxtest::header_records("copies.har", "T001"), vxtest::header_records("extra.har", "T001"));
  const std::string earlier = vxtest::read_file("copies.har");
  struct damage {
    std::vector<int32_t> positions;
    const char* line;
  };
  for (const damage& c : {damage{{2, 5, 5, 9}, "Sparse position 5 follows position 5:"},
                          damage{{2, 9, 5, 10}, "Sparse position 5 follows position 9:"}}) {
    write_extra_with_t001(c.positions, {1, 2, 3, 4});
    const vxtest::process_result r = start();
    EXPECT_EQ(r.status, 1) << r.out;
    for (const char* line : {c.line, "%% File 'extra.har' is damaged", "(found in header 'T001').",
                             "(E-k_NZ/NumNZThisHA problem - sparse case)"})
      EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
    EXPECT_EQ(vxtest::read_file("copies.har"), earlier);
  }
}

// With WHS = no the TRANSFER statements write a sparse header in full,
// with its values; one whose full form is more than the process may have
// is refused before its memory is asked for, naming the file, the header
// and the size (under an address-space limit of 1 GB, 2 x 10^9 values).
TEST_F(run, WithWHSNoTransfersWriteSparseHeadersInFull) {
  write_inputs();
  write_cmf("WHS = no ;\n");
  write_extra_with_t001({2, 5, 7, 9}, {1, -2, 3, 4});
  vxtest::process_result r = start();
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> copied = vxtest::header_records("copies.har", "T001");
  ASSERT_GE(copied.size(), 2u);
  EXPECT_EQ(copied[1].substr(4, 6), "RLFULL");
  EXPECT_EQ(vxtest::read_reals("copies.har", "T001", {2, 5}), (std::vector<float>{0, 1, 0, 0, -2, 0, 3, 0, 4, 0}));

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer reserves more address space than that
  fs::remove("copies.har");
  vxtest::place_program(VX_DRABE_KINT_PROGRAM, "drabe_kint");
  for (const char* suffix : {".axs", ".axt"})
    fs::copy_file(std::string(VX_DRABE_KINT_PROGRAM) + suffix, std::string("drabe_kint") + suffix);
  std::vector<vxtest::real_header> heads{{"T001", {1000, 1000, 2000}, true, false, {{1, 1.0f}, {7, 2.0f}}}};
  for (int32_t k = 2; k <= 10; ++k)
    heads.push_back({"T0" + std::string(k < 10 ? "0" : "") + std::to_string(k), {3}, false, true, {{1, 1.0f}}});
  vxtest::write_real_headers("extra.har", heads);
  r = vxtest::run_process("/bin/sh", {"-c", "ulimit -v 1048576 && exec ./drabe_kint -cmf drabe_kint.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  for (const char* line :
       {"%% Header 'T001' of file 'extra.har' is stored sparsely.",
        "With WHS = no it is copied in full: its 2000000000 values take",
        "8000000000 bytes, more memory than this run can have.", "(E-Full form of a sparse header too large)"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists("copies.har"));
#endif
}

}  // namespace
