// The fixture model's test program run as a process: its auxiliary files
// are written with the generator beside a copy of the program in a fresh
// temporary directory (the program finds them by its own path), its input
// file with the library's writers.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "description.h"
#include "fixture_layer.h"
#include "ha_files.h"
#include "header_arrays/header_writers.h"
#include "run_frame/close_files.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_pool.h"
#include "vxtest.h"

extern char** environ;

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
  d.read({.coef = v, .file = in, .header = "VVAL", .longname = "Values by region"});
  d.write({.coef = v, .file = out, .header = "VOUT"});
  d.display(v);
  return d;
}

class fixture_run : public vxtest::in_temp_dir {
 protected:
  struct result {
    int status = -1;
    std::string out;
  };

  void SetUp() override {
    in_temp_dir::SetUp();
    std::filesystem::copy_file(VX_FIXTURE_PROGRAM, "fixture_model");
    const axgen::model m = fixture_description().build();
    write_bytes("fixture_model.axs", m.axs().bytes);
    write_bytes("fixture_model.axt", m.axt().bytes);
    write_input({1.0f, 2.0f, 3.0f});
  }

  // in.har with VVAL(REG), with its set and element information.
  void write_input(const std::vector<float>& v) {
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
    ASSERT_EQ(err(), "");
    clseq(u, "keep", e);
    vxunit("end", u, e);
  }

  static void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  result run(const std::vector<std::string>& args) {
    result r;
    std::ofstream("stdin.txt") << "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "stdin.txt", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = (std::filesystem::current_path() / "fixture_model").string();
    std::vector<std::string> all = args;
    std::vector<char*> argv = {program.data()};
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << program;
    if (rc != 0) return r;
    int wstatus = 0;
    EXPECT_EQ(waitpid(pid, &wstatus, 0), pid);
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.out = vxtest::read_file("stdout.txt");
    return r;
  }
};

TEST_F(fixture_run, TransposeWithMa28Stops) {
  std::ofstream("fix.cmf") << "file in = in.har ;\nfile out = out.har ;\nlog file = yes ;\n";
  const result r = run({"-cmf", "fix.cmf", "-tr", "-m28"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("Sorry. You cannot LU decompose the tranpose of the LHS Matrix"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("E-Cannot LU decomp tranpose if using MA28"), std::string::npos) << r.out;
}

TEST_F(fixture_run, HappyPath) {
  std::ofstream("fix.cmf") << "file in = in.har ;\nfile out = out.har ;\nlog file = yes ;\n";
  const result r = run({"-cmf", "fix.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
