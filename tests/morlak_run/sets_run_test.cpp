// morlak with its sets REG (3), REG11 (11), S17 (17), DOM (18) and WORLD
// (20) read from a Header Array file: the program started beside the
// auxiliary files of "axgen morlak-sets", on sets written with the
// library's writers.  A run that goes well, with UMAP read back as a
// mapping, and the runs that the sets' names stop: a mapping not onto,
// one out of range, an element outside the codomain, and a REG11 that is
// empty or too small to hold REG12.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "examples/morlak/inputs.h"
#include "ha_files.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_readers.h"
#include "processes.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/unit_pool.h"
#include "vxtest.h"

namespace {

namespace fs = std::filesystem;
namespace in = morlak_inputs;

class sets_run : public vxtest::in_temp_dir {
 protected:
  void SetUp() override {
    in_temp_dir::SetUp();
    vxtest::place_program(VX_MORLAK_PROGRAM, "morlak");
    const vxtest::process_result g = vxtest::run_process(VX_AXGEN, {"morlak-sets", "morlak"});
    ASSERT_EQ(g.status, 0) << g.out;
  }
  // Runs morlak on the sets S, with the Command file's EXTRA lines.
  static vxtest::process_result start(const in::set_names& s, const std::string& extra = "") {
    EXPECT_EQ(in::write_sets(".", s), "");
    std::ofstream("morlak.cmf") << "file output = output.har ;\n"
                                   "file sets = sets.har ;\n"
                                   "log file = yes ;\n"
                                << extra;
    return vxtest::run_process("./morlak", {"-cmf", "morlak.cmf"});
  }
  static std::vector<float> out(int32_t c, const std::vector<int32_t>& dims) {
    return vxtest::read_reals("output.har", (c < 10 ? "W00" : "W0") + std::to_string(c), dims);
  }
};

// The N strings of the character header HEADER of output.har, trailing
// blanks dropped.
std::vector<std::string> read_names(const std::string& header, int32_t n) {
  vx::TextArr s(std::max(n, 1), 12);
  vx::ftext e(70), ln(70);
  int32_t u = 0, ok = 0;
  vxunit("new", u, e);
  opflpn(u, "output.har", "old", "header", ok, e);
  if (ok == 1) getcvc(u, header, s, std::max(n, 1), 1, n, 12, ln, e);
  clseq(u, "keep", e);
  vxunit("end", u, e);
  EXPECT_FALSE(vx::isE(e)) << "reading " << header << ": " << vx::rtrim(e);
  std::vector<std::string> r;
  for (int32_t k = 1; k <= n; ++k) r.emplace_back(vx::rtrim(s(k)));
  return r;
}

// REG11 of 4 elements, WORLD in its own order and REG's names in other
// letter case: UMAP maps r1, usa, eu, jpn to the positions 1, 3, 4, 2 of
// WORLD, and the weights have REG11's size.
TEST_F(sets_run, ReadsItsSetsAndWritesTheMapping) {
  in::set_names s;
  s.reg = {"EU", "jpn", "Usa"};
  s.reg11 = {"r1", "r2", "r3", "c1"};
  s.world = {"ROW", "JPN", "USA", "EU"};
  const vxtest::process_result r = start(s, "initialise coefficients = 7 ;\n");
  ASSERT_EQ(r.status, 0) << r.out;
  // UMAP's formulas are echoed in the preliminary pass, before the step
  // checks and stores the mapping, which it does without a word.
  const std::size_t prelim = r.out.find("Beginning the preliminary pass");
  ASSERT_NE(prelim, std::string::npos) << r.out;
  const std::size_t echo = r.out.find("  Formula for 'UMAP'\n  Formula for 'UMAP'\n", prelim);
  ASSERT_NE(echo, std::string::npos) << r.out;
  EXPECT_LT(echo, r.out.find("Total memory currently used", prelim)) << r.out;
  const std::string log = vxtest::read_file("morlak.log");
  EXPECT_NE(log.find("  Formula for 'UMAP'"), std::string::npos);

  // The mapping as written: each element of DOM with its image in WORLD.
  const std::vector<std::string> images = read_names("UMAP", 4);
  std::vector<int32_t> positions;
  for (const std::string& x : images)
    positions.push_back(static_cast<int32_t>(std::find(s.world.begin(), s.world.end(), x) - s.world.begin()) + 1);
  EXPECT_EQ(images, (std::vector<std::string>{"ROW", "USA", "EU", "JPN"}));
  EXPECT_EQ(positions, (std::vector<int32_t>{1, 3, 4, 2}));

  // Sets: REG11 4, COM 3, S8 2, WORLD 4, S2 2, S13 1, REG12 2, S15 1, S1 2.
  const float defshr = 1.0f / 4.0f;
  const float tot = ((defshr + defshr) + defshr) + defshr;
  const float w = defshr / tot;
  auto all = [](std::size_t n, float v) { return std::vector<float>(n, v); };
  EXPECT_EQ(out(2, {1}), all(1, defshr));
  EXPECT_EQ(out(4, {1}), all(1, tot));
  EXPECT_EQ(out(3, {4}), all(4, w));
  EXPECT_EQ(out(5, {4, 3}), all(12, w));
  EXPECT_EQ(out(6, {4, 3}), all(12, w));
  EXPECT_EQ(out(7, {4, 3, 3}), all(36, w * w));
  EXPECT_EQ(out(8, {2, 4, 3, 3}), all(72, w * w));
  EXPECT_EQ(out(9, {4, 4}), all(16, w));
  EXPECT_EQ(out(10, {4, 4, 3}), all(48, w));
  EXPECT_EQ(out(11, {4, 2, 4, 3}), all(96, w));
  EXPECT_EQ(out(12, {4, 2, 1, 3, 2}), all(48, w));
  EXPECT_EQ(out(13, {2}), all(2, w));
  EXPECT_EQ(out(14, {2, 3}), all(6, w));
  EXPECT_EQ(out(15, {1, 2, 3}), all(6, w));
  EXPECT_EQ(out(16, {1, 2, 2, 3}), all(12, w));
  EXPECT_EQ(out(17, {1, 2, 2, 3, 2}), all(24, w));
  EXPECT_EQ(out(18, {4, 2}), all(8, w * w));
  EXPECT_EQ(out(19, {4, 2, 3}), all(24, w * w));
  EXPECT_EQ(out(20, {4, 2, 2, 3}), all(48, w * w));
  EXPECT_EQ(out(21, {4, 2, 2, 3, 2}), all(96, w * w));
  EXPECT_EQ(out(22, {1}), all(1, 1.0f));
}

// Sets that stop the run in the preliminary pass, which computes and
// checks UMAP and the subsets: its messages, in order, and exit status 1.  No formula after
// the stop runs and no coefficient has been written (the output file is
// kept).
struct stop_case {
  const char* name;
  void (*sets)(in::set_names&);
  std::vector<std::string> messages;
};

TEST_F(sets_run, SetsThatStopTheRun) {
  const std::vector<stop_case> cases = {
      {"JPN reached by no element of DOM",
       [](in::set_names& s) {
         s.dom = {"r1", "usa", "eu"};
         s.reg = {"usa", "eu"};
       },
       {"\n  \n  %% Set mapping \"UMAP\" is not onto since nothing from\n",
        "   set \"USER1\" maps onto element \"JPN\" of set \"AGGUSER\".\n", "(ERROR RETURN FROM ROUTINE: ZGCHMR)",
        "(E-Mapping UMAP         is not onto)", "(ERROR RETURN FROM ROUTINE: M00002)", "terminated with an error"}},
      {"xtra of DOM in neither S17 nor REG: UMAP keeps the fill 0",
       [](in::set_names& s) {
         s.dom = {"r1", "usa", "eu", "jpn", "xtra"};
       },
       {"  %% The value 0 in position 5 of set mapping 'UMAP'\n      is out of range.\n",
        "(E-Set mapping goes out of range)", "(ERROR RETURN FROM ROUTINE: M00002)", "terminated with an error"}},
      {"chn of REG not in WORLD",
       [](in::set_names& s) {
         s.dom = {"r1", "usa", "eu", "jpn", "chn"};
         s.reg = {"usa", "eu", "chn", "jpn"};
       },
       {"element \"chn\" on RHS is not in required set \"WORLD\"", "(E-Element not in codomain)",
        "(ERROR RETURN FROM ROUTINE: S00002)", "(ERROR RETURN FROM ROUTINE: M00001)", "terminated with an error"}},
      // REG12 (r1, r2) is a subset of REG11, whose positions COLD and CROSSC
      // read WGT0 at: a REG11 that does not hold it stops the run at the
      // subset, before any formula reads WGT0 past its end.
      {"REG11 empty",
       [](in::set_names& s) { s.reg11 = {}; },
       {"Must stop because set 'REG12' is not\n   a subset of the set 'REG11'. This is because\n"
        "    element 'r1' of set 'REG12' is not\n     an element of set 'REG11'.",
        "(E-Subset declaration not satisfied)", "(ERROR RETURN FROM ROUTINE: M00001)", "terminated with an error"}},
      {"REG11 of one element",
       [](in::set_names& s) { s.reg11 = {"r1"}; },
       {"Must stop because set 'REG12' is not\n   a subset of the set 'REG11'. This is because\n"
        "    element 'r2' of set 'REG12' is not\n     an element of set 'REG11'.",
        "(E-Subset declaration not satisfied)", "(ERROR RETURN FROM ROUTINE: M00001)", "terminated with an error"}},
  };
  for (const stop_case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("output.har");
    in::set_names s;
    c.sets(s);
    const vxtest::process_result r = start(s);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
    std::size_t at = 0;
    for (const std::string& m : c.messages) {
      const std::size_t found = r.out.find(m, at);
      EXPECT_NE(found, std::string::npos) << "missing or out of order: " << m << "\n" << r.out;
      if (found != std::string::npos) at = found + m.size();
    }
    EXPECT_EQ(r.out.find("Formula for 'DEFSHR'", at), std::string::npos);
    EXPECT_EQ(r.out.find("Formula for 'ROWWGT'"), std::string::npos);
    // Nothing under the output's name; a new file kept after the error
    // (under its temporary name) holds the creation headers only.
    EXPECT_FALSE(fs::exists("output.har"));
    for (const auto& f : fs::directory_iterator(".")) {
      const std::string kept = f.path().filename().string();
      if (kept.rfind("output.har.", 0) != 0) continue;
      for (const std::string& h : vxtest::header_names(kept)) EXPECT_EQ(h.rfind("XX", 0), 0u) << h;
      fs::remove(kept);
    }
  }
}

}  // namespace
