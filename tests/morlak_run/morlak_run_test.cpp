// morlak as a user runs it: a Command file, the built program started
// beside its auxiliary files (whose sets are fixed: S1 {a1, a2}, S2 {b1,
// b2}, REG {usa, eu, jpn}, COM {c1, c2, c3}, S8 {x1, x2}, REG11 {r1, r2,
// r3}, REG12 {r1, r2}, S13 {r1}, S15 {r2}, DOM {r1, usa, eu, jpn}, WORLD
// {ROW, USA, EU, JPN}), and what it writes read back with the library's
// readers and compared with values worked out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "ha_files.h"
#include "processes.h"
#include "run_frame/binary_fields.h"
#include "run_frame/strings.h"
#include "vxtest.h"

namespace {

class run : public vxtest::in_temp_dir {
 protected:
  static void write_cmf() {
    std::ofstream("morlak.cmf") << "! morlak: every coefficient written to one file.\n"
                                   "file output = output.har ;\n"
                                   "log file = yes ;\n"
                                   "initialise coefficients = 7 ;\n";
  }
  static vxtest::process_result start() { return vxtest::run_process(VX_MORLAK_PROGRAM, {"-cmf", "morlak.cmf"}); }
  static std::vector<float> out(int32_t c, const std::vector<int32_t>& dims) {
    return vxtest::read_reals("output.har", (c < 10 ? "W00" : "W0") + std::to_string(c), dims);
  }
};

// Exit status 0, every coefficient written, UMAP as its images' names, the
// echo of UMAP's formulas and the weights worked out from the equal default
// shares of the three elements of REG11.
TEST_F(run, WritesEveryCoefficient) {
  write_cmf();
  const vxtest::process_result r = start();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("(The program has completed without error.)"), std::string::npos) << r.out;
  // UMAP's formulas are echoed in the preliminary pass and in pass 1.
  std::size_t echoes = 0;
  for (std::size_t at = r.out.find("Formula for 'UMAP'"); at != std::string::npos;
       at = r.out.find("Formula for 'UMAP'", at + 1))
    ++echoes;
  EXPECT_EQ(echoes, 4u) << r.out;
  EXPECT_NE(r.out.find("(4 character strings, each of length 12 written. Header 'UMAP')"), std::string::npos);
  std::vector<std::string> heads;
  for (const std::string& h : vxtest::header_names("output.har"))
    if (h.rfind("XX", 0) != 0) heads.push_back(h);
  EXPECT_EQ(heads, (std::vector<std::string>{"UMAP", "W003", "W005", "W006", "W007", "W008", "W009", "W010",
                                             "W011", "W012", "W013", "W014", "W015", "W016", "W017", "W018",
                                             "W019", "W020", "W021", "W022", "W002", "W004"}));

  const float defshr = 1.0f / 3.0f;
  const float tot = (defshr + defshr) + defshr;
  const float w = defshr / tot;
  auto all = [](std::size_t n, float v) { return std::vector<float>(n, v); };
  EXPECT_EQ(out(2, {1}), all(1, defshr));
  EXPECT_EQ(out(4, {1}), all(1, tot));
  EXPECT_EQ(out(3, {3}), all(3, w));
  EXPECT_EQ(out(5, {3, 3}), all(9, w));
  EXPECT_EQ(out(6, {3, 3}), all(9, w));
  EXPECT_EQ(out(7, {3, 3, 3}), all(27, w * w));
  EXPECT_EQ(out(8, {2, 3, 3, 3}), all(54, w * w));
  EXPECT_EQ(out(9, {3, 4}), all(12, w));
  EXPECT_EQ(out(10, {3, 4, 3}), all(36, w));
  EXPECT_EQ(out(11, {3, 2, 4, 3}), all(72, w));
  EXPECT_EQ(out(12, {3, 2, 1, 3, 2}), all(36, w));
  EXPECT_EQ(out(13, {2}), all(2, w));
  EXPECT_EQ(out(14, {2, 3}), all(6, w));
  EXPECT_EQ(out(15, {1, 2, 3}), all(6, w));
  EXPECT_EQ(out(16, {1, 2, 2, 3}), all(12, w));
  EXPECT_EQ(out(17, {1, 2, 2, 3, 2}), all(24, w));
  EXPECT_EQ(out(18, {3, 2}), all(6, w * w));
  EXPECT_EQ(out(19, {3, 2, 3}), all(18, w * w));
  EXPECT_EQ(out(20, {3, 2, 2, 3}), all(36, w * w));
  EXPECT_EQ(out(21, {3, 2, 2, 3, 2}), all(72, w * w));
  EXPECT_EQ(out(22, {1}), all(1, 1.0f));
}

// The bundled example's Command file is what its generator writes.
TEST_F(run, BundledInputsAreWhatTheGeneratorWrites) {
  std::filesystem::create_directory("fresh");
  const vxtest::process_result r = vxtest::run_process(VX_MORLAK_INPUTS, {"fresh"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(vxtest::read_file("fresh/morlak.cmf"), vxtest::read_file(std::string(VX_EXAMPLE_DIR) + "/morlak.cmf"))
      << "morlak.cmf differs from what scripts/make_example.sh writes";
}

// The bundled example's Command file runs without error and writes the
// trade scale, 1.
TEST_F(run, BundledExample) {
  std::filesystem::copy_file(std::string(VX_EXAMPLE_DIR) + "/morlak.cmf", "morlak.cmf");
  const vxtest::process_result r = start();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(out(22, {1}), std::vector<float>{1.0f});
  EXPECT_TRUE(std::filesystem::exists("morlak.log"));
}

// A simulation asked of morlak, which has no equations, by the Command
// file or the command line: one counted warning instead of the echo of a
// simulation, and otherwise the run of a Command file that asks nothing,
// line for line (the times apart), with the same output file.
TEST_F(run, ASimulationAskedOfAProgramWithoutEquations) {
  const std::string warning =
      "  \n  %%WARNING. This program has no equations, so no simulation is done\n"
      "    and the statements asking for one are ignored.\n  \n";
  const std::string summary =
      "  (There were        1 warnings.)\n  (If you have a LOG file, search for '%%W' to see them.)\n";
  // The terminal output without the times (clock times, and the lines of
  // elapsed times, which may be "less than one second" in one run and
  // "1 seconds" in the next), and without TAKEN.
  const auto plain = [](std::string out, const std::vector<std::string>& taken) {
    for (const std::string& t : taken)
      if (const std::size_t at = out.find(t); at != std::string::npos) out.erase(at, t.size());
    for (std::size_t at = out.find(':'); at != std::string::npos; at = out.find(':', at + 1))
      if (at >= 1 && at + 1 < out.size() && vx::is_digit(out[at - 1]) && vx::is_digit(out[at + 1]))
        out[at - 1] = out[at + 1] = '#';
    std::string kept;
    for (std::size_t from = 0; from < out.size();) {
      const std::size_t end = std::min(out.find('\n', from), out.size());
      const std::string_view line(out.data() + from, end - from);
      const bool elapsed = line.find("lapsed time") != std::string_view::npos || line.ends_with(" second.") ||
                           line.ends_with(" seconds.");
      if (!elapsed) kept.append(line).append(end < out.size() ? "\n" : "");
      from = end + 1;
    }
    return kept;
  };
  write_cmf();
  ASSERT_EQ(start().status, 0);  // the files that later runs replace
  const vxtest::process_result base = start();
  ASSERT_EQ(base.status, 0) << base.out;
  const std::vector<float> w21 = out(21, {3, 2, 2, 3, 2});

  const struct {
    const char* statements;
    bool meth;
  } cases[] = {{"simulation = yes ;\n", false},
               {"", true},
               {"use equations file old ;\n", false},
               {"method = euler ;\n", false},
               {"simulation = yes ;\nmethod = euler ;\nuse equations file old ;\n", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.statements) + (c.meth ? "-meth=euler" : ""));
    write_cmf();
    std::ofstream("morlak.cmf", std::ios::app) << c.statements;
    std::vector<std::string> args{"-cmf", "morlak.cmf"};
    if (c.meth) args.emplace_back("-meth=euler");
    const vxtest::process_result r = vxtest::run_process(VX_MORLAK_PROGRAM, args);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("(Doing a simulation.)"), std::string::npos) << r.out;
    const std::size_t at = r.out.find(warning);
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("This program has no equations", at + warning.size()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  (The program has completed without error.)\n" + summary), std::string::npos) << r.out;
    EXPECT_NE(vxtest::read_file("morlak.log").find(warning), std::string::npos);
    // The rest of the run as without the statements.
    // The echo of the statements: each line after a blank.
    std::string echo;
    for (const char* p = c.statements; *p; ++p)
      echo += (p == c.statements || p[-1] == '\n' ? " " : "") + std::string(1, *p);
    EXPECT_EQ(plain(r.out, {echo, warning, summary}), plain(base.out, {}));
    EXPECT_EQ(out(21, {3, 2, 2, 3, 2}), w21);
  }
}

// The set record of ALL (a fixed set) in a copy of the Auxiliary Statement
// file beside a copy of the program, with the coefficient that gives its
// size (SZCN, 43 bytes into the record) or its first element (ISCN, 47)
// set to 1, the mapping UMAP: no sound file names a coefficient there that
// holds no single integer, or another than the Table file's (header STIS).
// The run stops as on damage, where it ended in the internal-error box.
TEST_F(run, ASetRecordNamingTheWrongCoefficientIsDamage) {
  write_cmf();
  vxtest::place_program(VX_MORLAK_PROGRAM, "morlak");
  std::filesystem::copy_file(std::string(VX_MORLAK_PROGRAM) + ".axt", "morlak.axt");
  const std::string sound = vxtest::read_file(std::string(VX_MORLAK_PROGRAM) + ".axs");
  const struct {
    std::size_t at;
    std::vector<std::string> lines;
  } rows[] = {
      {43, {"morlak.axs' is damaged", "(found in the statement records).", "(E-Unexpected SZCN)"}},
      {47,
       {"%% Set 19: ISCN and IECN are 1 and 0 in its record but 0 and 0 in its table:", "header 'STIS' of file",
        "morlak.axs' disagree: one of them is damaged.", "(E-Unexpected ISCN)"}},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.at);
    std::string b = sound;
    // The records: a length of 4 bytes before and after each.
    const std::string name = "ALL         ";
    bool done = false;
    for (std::size_t at = 0; at + 8 <= b.size() && !done;) {
      const auto len = static_cast<std::size_t>(vx::le_i32(b.data() + at));
      if (len == 75 && b.compare(at + 4 + 8, name.size(), name) == 0) {
        ASSERT_EQ(vx::le_i32(b.data() + at + 4 + c.at), 0);
        vx::put_le_i32(b.data() + at + 4 + c.at, 1);
        done = true;
      }
      at += len + 8;
    }
    ASSERT_TRUE(done);
    std::filesystem::remove("morlak.axs");
    std::ofstream("morlak.axs", std::ios::binary) << b;
    const vxtest::process_result r = vxtest::run_process("./morlak", {"-cmf", "morlak.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
    for (const std::string& line : c.lines) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_FALSE(std::filesystem::exists("output.har"));
  }
}

}  // namespace
