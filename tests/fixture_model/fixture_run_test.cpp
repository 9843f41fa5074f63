// The fixture model's test program run as a process: its auxiliary files
// are written with the generator beside a copy of the program in a fresh
// temporary directory (the program finds them by its own path), its input
// file with the library's writers.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "description.h"
#include "fixture_layer.h"
#include "ha_files.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/header_writers.h"
#include "processes.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_pool.h"
#include "vxtest.h"

namespace {

axgen::description fixture_description() {
  axgen::description d;
  d.id.stamp = std::string(fixture_model::stamp);
  d.id.zep = "fixture.zep";
  d.id.infofile = "fixture.inf";
  const int32_t in = d.file({.lname = "in"});
  const int32_t out = d.file({.lname = "out", .type = "new"});
  const int32_t reg = d.set({.name = "REG", .label = "Regions", .elements = {"north", "south", "east"}});
  const int32_t v = d.coefficient({.name = "V", .label = "Values", .sets = {reg}});
  const int32_t a = d.coefficient({.name = "A", .label = "Values of A", .sets = {reg}});
  const int32_t b = d.coefficient({.name = "B", .label = "Values of B", .sets = {reg}});
  const int32_t x = d.coefficient({.name = "X", .label = "Ratios", .sets = {reg}});
  d.read({.coef = v, .file = in, .header = "VVAL", .longname = "Values by region"});
  d.read({.coef = a, .file = in, .header = "AVAL", .longname = "A by region"});
  d.read({.coef = b, .file = in, .header = "BVAL", .longname = "B by region"});
  d.indexes = {"r"};
  const int32_t fm = d.formula(x, {a, b}, fixture_model::formula_line, "(all,r,REG) X(r) = A(r) / B(r)");
  if (fm != fixture_model::formula_statement) ADD_FAILURE() << "the formula is statement " << fm;
  d.write({.coef = v, .file = out, .header = "VOUT"});
  d.display(v);
  d.display(x);
  return d;
}

class fixture_run : public vxtest::in_temp_dir {
 protected:
  using result = vxtest::process_result;

  void SetUp() override {
    in_temp_dir::SetUp();
    vxtest::place_program(VX_FIXTURE_PROGRAM, "fixture_model");
    const axgen::model m = fixture_description().build();
    write_bytes("fixture_model.axs", m.axs().bytes);
    write_bytes("fixture_model.axt", m.axt().bytes);
    write_input({1.0f, 2.0f, 3.0f});
  }

  // in.har with VVAL, AVAL and BVAL over REG, with their set and element
  // information.
  void write_input(const std::vector<float>& v, const std::vector<float>& a = {1.0f, 2.0f, 3.0f},
                   const std::vector<float>& b = {1.0f, 1.0f, 1.0f}) {
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, "in.har", "new", "header", ok, e);
    ASSERT_EQ(ok, 1);
    vx::TextArr stname(1, 12), stelst(1, 1), stel(3, 12);
    stname(1).set("REG");
    stelst(1).set("k");
    stel(1).set("north");
    stel(2).set("south");
    stel(3).set("east");
    ha::setinfo si;
    si.dimflag = 1;
    si.acdim = 1;
    si.coefname = "V";
    si.eltflag = 1;
    si.stname = &stname;
    si.stelst = &stelst;
    const std::vector<int32_t> argint{0}, elad{1};
    si.argint = argint;
    si.elad = elad;
    si.mmel = 3;
    si.stel = &stel;
    ha::dims7 d = ha::seven({3});
    put7re(u, "VVAL", v, d, ha::seven({}), d, 1, si, "Values by region", 0, e);
    si.coefname = "A";
    put7re(u, "AVAL", a, d, ha::seven({}), d, 1, si, "A by region", 0, e);
    si.coefname = "B";
    put7re(u, "BVAL", b, d, ha::seven({}), d, 1, si, "B by region", 0, e);
    ASSERT_EQ(err(), "");
    clseq(u, "keep", e);
    vxunit("end", u, e);
  }

  static void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static result run(const std::vector<std::string>& args) {
    return vxtest::run_process((std::filesystem::current_path() / "fixture_model").string(), args);
  }
};

// Runs that fail: the exit status and the key line of each.
TEST_F(fixture_run, Failures) {
  const std::string files = "file in = in.har ;\nfile out = out.har ;\nlog file = yes ;\n";
  struct row {
    std::string cmf;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> lines;
  };
  const row rows[] = {
      {files + "BCV file = x ;\n", {}, 1, {"BCV file"}},
      {files, {"-p3"}, 4, {"ZGPROG"}},
      {files + "xset S2 (north, south) ;\nxwrite W to terminal ;\nxfile (new) xout \"xout.har\" ;\n",
       {},
       1,
       {"xwrite W to terminal ;", "Unknown coefficient", "%% Stopping because errors have been found in",
        "E-Errors found in \"extra\" statements on Command file"}},
      {files,
       {"-tr", "-m28"},
       1,
       {"Sorry. You cannot LU decompose the tranpose of the LHS Matrix", "when using the MA28 routines.",
        "E-Cannot LU decomp tranpose if using MA28"}},
  };
  for (const row& c : rows) {
    std::ofstream("fix.cmf") << c.cmf;
    std::vector<std::string> args = {"-cmf", "fix.cmf"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const result r = run(args);
    EXPECT_EQ(r.status, c.status) << c.lines.front() << "\n" << r.out;
    for (const std::string& line : c.lines) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
}

// Auxiliary files of another version of the model: the Table file's stamp
// differs from the Statement file's, or both differ from the program's.
TEST_F(fixture_run, StampsDiffer) {
  axgen::description d = fixture_description();
  d.id.stamp = "at 12:00:01 on 17-DEC-2026";
  const axgen::model other = d.build();
  std::ofstream("fix.cmf") << "file in = in.har ;\nfile out = out.har ;\n";
  write_bytes("fixture_model.axt", other.axt().bytes);
  result r = run({"-cmf", "fix.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("E-AX date problem"), std::string::npos) << r.out;
  write_bytes("fixture_model.axs", other.axs().bytes);
  r = run({"-cmf", "fix.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("E-PG date problem"), std::string::npos) << r.out;
}

// The prelude's program flags and the model's UPDATE tables as a real run
// reads them: a low-memory program does not go with the preliminary pass,
// and the tables of an UPDATE statement are read without a simulation.
TEST_F(fixture_run, ProgramFlagsAndUpdateTables) {
  std::ofstream("fix.cmf") << "file in = in.har ;\nfile out = out.har ;\n";
  axgen::model m = fixture_description().build();
  m.pre.pflag[2] = 1;
  write_bytes("fixture_model.axs", m.axs().bytes);
  write_bytes("fixture_model.axt", m.axt().bytes);
  result r = run({"-cmf", "fix.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("E-LOWMEM and RUNTSS incompatible"), std::string::npos) << r.out;

  m = fixture_description().build();
  m.find("PGCN")->ints[10] = 1;
  m.add(axgen::strings("UDTP", 1, {"p"}, "Update kinds"));
  m.add(axgen::ints("UDNC", {2}, 1, "Values per update"));
  m.add(axgen::ints("UDCP", {1}, 1, "Update positions"));
  m.add(axgen::ints("UDCV", {1, 1}, 1, "Update values"));
  write_bytes("fixture_model.axs", m.axs().bytes);
  write_bytes("fixture_model.axt", m.axt().bytes);
  r = run({"-cmf", "fix.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(vxtest::header_names("out.har").back(), "VOUT");

  // The program counts say there is an UPDATE statement whose tables are
  // missing.
  m.drop("UDCV");
  write_bytes("fixture_model.axt", m.axt().bytes);
  r = run({"-cmf", "fix.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("UDCV"), std::string::npos) << r.out;
}

// The starting sizes of the LU arrays are read in every run that uses a
// Command file; a "start with" statement of another name stops the run.
TEST_F(fixture_run, StartWithStatements) {
  std::ofstream("fix.cmf") << "file in = in.har ;\nfile out = out.har ;\nstart with MMNZ = 5000 ;\n";
  result r = run({"-cmf", "fix.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("(Starting with MMNZ=5000, MMNZ1=5000, MMNZ2=5000.)"), std::string::npos) << r.out;

  std::ofstream("fix.cmf") << "file in = in.har ;\nfile out = out.har ;\nstart with MMNZ3 = 5000 ;\n";
  r = run({"-cmf", "fix.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("E-Unexpected \"start with\" statement"), std::string::npos) << r.out;
}

// A model with a post-simulation statement cannot simulate: its run warns
// that the statement is ignored, counts the warning and goes on.
TEST_F(fixture_run, PostsimStatementIgnoredWithoutSimulation) {
  axgen::description d = fixture_description();
  d.coefficient({.name = "W", .label = "After the simulation", .sets = {1}, .postsim = "y"});
  const axgen::model m = d.build();
  write_bytes("fixture_model.axs", m.axs().bytes);
  write_bytes("fixture_model.axt", m.axt().bytes);
  std::ofstream("fix.cmf") << "file in = in.har ;\nfile out = out.har ;\n";
  const result r = run({"-cmf", "fix.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  const auto at = r.out.find("%%WARNING.");
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("There are no EQUATIONs or UPDATEs so the postsim", at), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("statements will be ignored.", at), std::string::npos) << r.out;
  EXPECT_EQ(vxtest::header_names("out.har").back(), "VOUT");
}

// A servants statement in a run without a simulation: the run says it
// will not be a master and does its work alone.
TEST_F(fixture_run, ServantsStatementWithoutSimulation) {
  std::ofstream("fix.cmf") << "file in = in.har ;\nfile out = out.har ;\nservants = 2 ;\n";
  const result r = run({"-cmf", "fix.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  const auto at = r.out.find("(Will be a master program with 2 servants.)");
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Ignoring servants statement in Command file since are not doing", at), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("[Will not be a master.]", at), std::string::npos) << r.out;
  EXPECT_EQ(vxtest::header_names("out.har").back(), "VOUT");
  EXPECT_FALSE(std::filesystem::exists("out-ms1")) << "no servant directory";
}

// Debug options 81 and 95: the model's counts against the tables' room,
// and the memory report at the start.
TEST_F(fixture_run, DebugCountsAndMemory) {
  std::ofstream("fix.cmf") << "file in = in.har ;\nfile out = out.har ;\ndebug options = 81 95 ;\n";
  // The memory probe allocates blocks of up to 512 MB.  Under
  // AddressSanitizer each is mapped and its shadow written, and the probe
  // takes half a minute: there the program's blocks are held to 64 MB, so
  // that the probe ends at that size (a build without the sanitizer ignores
  // the variable; the report's lines are the same).
  const char* const asan = std::getenv("ASAN_OPTIONS");
  const bool had = asan != nullptr;
  const std::string outer = had ? asan : "";
  ::setenv("ASAN_OPTIONS",
           (outer + (outer.empty() ? "" : ":") + "max_allocation_size_mb=64:allocator_may_return_null=1").c_str(), 1);
  const result r = run({"-cmf", "fix.cmf"});
  if (had)
    ::setenv("ASAN_OPTIONS", outer.c_str(), 1);
  else
    ::unsetenv("ASAN_OPTIONS");
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* line : {" [NUMST=1, MMNST=", " [NUMIG=", " [NUMFL=2, MMNFL=", " [NUMTR=0, MMNTR="})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_NE(r.out.find("at the start"), std::string::npos) << r.out;
}

// Extra statements on the Command file are checked and carried out after
// the model's own statements: a set and a subset, writes to the terminal
// and to a new file, a display and a transfer.
TEST_F(fixture_run, ExtraStatements) {
  std::ofstream("RUN.cmf") << "file in = in.har ;\nfile out = out.har ;\n"
                              "xfile (new) xout \"xout.har\" ;\n"
                              "xset NS (north, south) ;\n"
                              "xsubset NS is subset of REG ;\n"
                              "xwrite (all,r,NS) V(r) to file xout header \"XVNS\" longname \"V of the north\" ;\n"
                              "xdisplay V ;\n"
                              "xtransfer \"VVAL\" from file in to file xout ;\n"
                              "xwrite V to terminal ;\n";
  const result r = run({"-cmf", "RUN.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("[Finished checking \"extra\" statements on the Command file.]"), std::string::npos) << r.out;
  const std::vector<std::string> heads = vxtest::header_names("xout.har");
  EXPECT_NE(std::find(heads.begin(), heads.end(), "XVNS"), heads.end());
  EXPECT_NE(std::find(heads.begin(), heads.end(), "VVAL"), heads.end());
  EXPECT_EQ(vxtest::read_reals("xout.har", "XVNS", {2}), (std::vector<float>{1.0f, 2.0f}));
  EXPECT_NE(vxtest::read_file("xout.har").find("V of the north"), std::string::npos);  // its long name
  EXPECT_EQ(vxtest::read_reals("xout.har", "VVAL", {3}), (std::vector<float>{1.0f, 2.0f, 3.0f}));
  // Writes are carried out in the main pass only: the terminal write shows
  // V once, the write to the file is done once.
  const auto times = [&r](const std::string& text) {
    int n = 0;
    for (auto at = r.out.find(text); at != std::string::npos; at = r.out.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(times("Values of V(REG) - an array of size 3"), 1) << r.out;
  EXPECT_EQ(times("(Written real array, size 2, header \"XVNS\".)"), 1) << r.out;
  EXPECT_EQ(times("Transferring \"VVAL\" from file 'in' to file 'xout'"), 1) << r.out;
  // The model's own write is done once, as ever.
  EXPECT_EQ(vxtest::header_names("out.har").back(), "VOUT");
  // The display: the model's and the extra one.
  const std::string dis = vxtest::read_file("RUN.dis");
  const auto first = dis.find("Display of (all of) 'V(REG)'.");
  ASSERT_NE(first, std::string::npos) << dis;
  EXPECT_NE(dis.find("Display of (all of) 'V(REG)'.", first + 1), std::string::npos) << dis;
  for (const char* gone : {"RUN.exs", "RUN.inx", "RUN.el2"}) EXPECT_FALSE(std::filesystem::exists(gone)) << gone;

  // One faulty extra statement: the report, the stop, and no new file.
  std::filesystem::remove("xout.har");
  std::ofstream("RUN.cmf", std::ios::app) << "xwrite V to file nofile ;\n";
  const result bad = run({"-cmf", "RUN.cmf"});
  EXPECT_EQ(bad.status, 1) << bad.out;
  EXPECT_NE(bad.out.find("%% Stopping because errors have been found in"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("E-Errors found in \"extra\" statements on Command file"), std::string::npos) << bad.out;
  EXPECT_FALSE(std::filesystem::exists("xout.har"));
  for (const char* gone : {"RUN.exs", "RUN.inx"}) EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
}

// A formula that divides by zero, and one that overflows: the arithmetic
// error report, the values of its right-hand side kept, exit status 1.
TEST_F(fixture_run, ArithmeticErrorReport) {
  std::ofstream("RUN.cmf") << "file in = in.har ;\nfile out = out.har ;\nlog file = yes ;\n";
  write_input({1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 1.0f});
  const result r = run({"-cmf", "RUN.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  const auto from = r.out.find("Arithmetic error report");
  const auto to = r.out.find("End of arithmetic error report");
  ASSERT_NE(from, std::string::npos) << r.out;
  ASSERT_NE(to, std::string::npos) << r.out;
  const std::string report = r.out.substr(from, to - from);
  const std::string golden = vxtest::read_file(std::string(VX_TEST_DATA_DIR) + "/fixture_division_report.txt");
  EXPECT_EQ(report, golden);
  EXPECT_NE(r.out.find("(E-Division by zero)"), std::string::npos) << r.out;
  const std::string log = vxtest::read_file("RUN.log");
  EXPECT_NE(log.find(report), std::string::npos) << log;
  EXPECT_EQ(vxtest::header_names("RUN-assert-arith-fail.har"), (std::vector<std::string>{"0001", "0002"}));
  EXPECT_EQ(vxtest::read_reals("RUN-assert-arith-fail.har", "0001", {3}), (std::vector<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(vxtest::read_reals("RUN-assert-arith-fail.har", "0002", {3}), (std::vector<float>{1.0f, 0.0f, 1.0f}));

  std::filesystem::remove("RUN-assert-arith-fail.har");
  write_input({1.0f, 2.0f, 3.0f}, {1.0f, 3.0e38f, 3.0f}, {1.0f, 1.0e-10f, 1.0f});
  const result over = run({"-cmf", "RUN.cmf"});
  EXPECT_EQ(over.status, 1) << over.out;
  EXPECT_NE(over.out.find("(E-Arithmetic error)"), std::string::npos) << over.out;
}

TEST_F(fixture_run, HappyPath) {
  std::ofstream("fix.cmf") << "file in = in.har ;\nfile out = out.har ;\nlog file = yes ;\n";
  std::ofstream("fix.cmf", std::ios::app) << "CVL file = yes ;\n";
  for (int k = 1; k <= 2; ++k) {
    const result r = run({"-cmf", "fix.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> heads = vxtest::header_names("out.har");
    ASSERT_FALSE(heads.empty());
    EXPECT_EQ(heads.back(), "VOUT") << k;
    const std::string dis = vxtest::read_file("fix.dis");
    EXPECT_NE(dis.find("Display of (all of) 'V(REG)'."), std::string::npos) << dis;
    EXPECT_NE(dis.find("north"), std::string::npos) << dis;
    const std::string log = vxtest::read_file("fix.log");
    const auto set = log.find("Set 'REG'");
    EXPECT_NE(set, std::string::npos) << log;
    EXPECT_NE(log.find("  [Set has size 3.]", set), std::string::npos) << log;
    EXPECT_NE(log.find("(Inputs have been taken from the Command file"), std::string::npos) << log;
    // The coefficients' values after the pass.
    const std::vector<std::string> cvl = vxtest::header_names("fix.cvl");
    EXPECT_FALSE(cvl.empty());
    // The run's temporary files are gone.
    EXPECT_FALSE(std::filesystem::exists("fix.rdt"));
    EXPECT_FALSE(std::filesystem::exists("fix.el2"));
    EXPECT_FALSE(std::filesystem::exists("fix-assert-arith-fail.har"));
  }
}

}  // namespace
