/*
 * Checks by table how the actions of a run are settled and where its updates end. A row of the
 * first table gives settings before the call and the flags and counts wanted after it; the fixture
 * copies the settings in, calls zgpop and returns the result as one value that is compared whole.
 * The second table builds a list of statements and their file numbers for zglssw. One further test
 * covers a model with complementarities whose final updates are switched off.
 */
#include "simulation_steps/run_actions.h"

#include <string>
#include <vector>

#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

// The settings before the call: the prelude's flags and counts, the
// options and the numbers of statements now and at reading.
struct before {
  // The defaults stand for a run with equations, simulation and updates on and no option chosen,
  // so a table row names just the settings it changes.
  int32_t doeq = 1, pgdsim = 1, doupd = 1, hascp = 0;
  int32_t neq = 0, nds = 0, nwr = 0, nosim = 0, nud = 0, nas = 0;
  char eaa = ' ';
  int32_t eqnosim = 0;
  int32_t dsnow = 0, dsread = 0, dscount = 0;
  int32_t numwr = 0, wrread = 0, wrcount = 0, numtr = 0;
  int32_t asnow = 0, asread = 0, ascount = 0;
};

// Every flag and count after the call.
struct after {
  int32_t doeq, pgdsim, doupd, dofinalupd, eqnosim, echoall;
  int32_t dods, dscount, dowr, wrcount, doassert, ascount;
  bool operator==(const after&) const = default;
};

std::ostream& operator<<(std::ostream& os, const after& a) {
  return os << "doeq " << a.doeq << " pgdsim " << a.pgdsim << " doupd " << a.doupd << " dofinalupd " << a.dofinalupd
            << " eqnosim " << a.eqnosim << " echoall " << a.echoall << " dods " << a.dods << " dscount " << a.dscount
            << " dowr " << a.dowr << " wrcount " << a.wrcount << " doassert " << a.doassert << " ascount " << a.ascount;
}

class run_actions : public vxtest::fresh {
 protected:
  after call(const before& b) {
    after a{};
    a.doeq = b.doeq;
    a.pgdsim = b.pgdsim;
    a.doupd = b.doupd;
    a.eqnosim = b.eqnosim;
    a.dscount = b.dscount;
    a.wrcount = b.wrcount;
    a.ascount = b.ascount;
    // Values the call must overwrite.
    a.dofinalupd = a.echoall = a.dods = a.dowr = a.doassert = -7;
    // The flags and counts are nearly all of one integer type, so two swapped arguments would
    // still compile; the order here must follow the declaration.
    zgpop(a.doeq, a.dods, a.dowr, a.pgdsim, a.doupd, a.doassert, b.hascp, b.neq, b.nds, b.nwr, b.nosim, b.nud, b.eaa,
          a.dofinalupd, a.echoall, a.eqnosim, b.nas, b.dsnow, b.dsread, a.dscount, b.numwr, b.wrread, a.wrcount,
          b.asnow, b.asread, a.ascount, b.numtr, e);
    return a;
  }
};

TEST_F(run_actions, DecisionTable) {
  // doeq pgdsim doupd dofinalupd eqnosim echoall | dods dscount dowr wrcount doassert ascount
  const after sim{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  // Equations without a simulation: EQNOSIM is set, the updates are off, and a blank EAA now means
  // that the echo is on, where it is off for a simulation.
  const after nosim{1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
  // Takes the expected result by value and changes the copy, so SIM and NOSIM stay fit for the
  // next row.
  auto with = [](after a, auto change) {
    change(a);
    return a;
  };
  // A count becomes the old count + now - at reading. Displays added: 1 + 4 - 2 = 3. Writes added:
  // 2 + 5 - 3 = 4. Writes removed: 2 + 1 - 3 = 0, which leaves the writes off when there is no
  // TRANSFER. In the row with both NWR and a TRANSFER the option wins and the count is cleared.
  struct {
    const char* what;
    before b;
    after a;
  } cases[] = {
      // Displays.
      {"display count stays 0", {.nds = 0, .dsnow = 3, .dsread = 3}, sim},
      {"NDS clears the count", {.nds = 1, .dsnow = 5, .dsread = 2, .dscount = 4}, sim},
      {"displays added",
       {.dsnow = 4, .dsread = 2, .dscount = 1},
       with(sim, [](after& a) { a.dods = 1, a.dscount = 3; })},
      // Writes.
      {"transfer makes writes", {.numtr = 1}, with(sim, [](after& a) { a.dowr = 1; })},
      {"NWR over a transfer", {.nwr = 1, .numwr = 2, .wrread = 1, .wrcount = 3, .numtr = 1}, sim},
      {"writes added", {.numwr = 5, .wrread = 3, .wrcount = 2}, with(sim, [](after& a) { a.dowr = 1, a.wrcount = 4; })},
      {"writes removed", {.numwr = 1, .wrread = 3, .wrcount = 2}, sim},
      // Assertions.
      {"no assertions", {.asnow = 2, .asread = 2}, sim},
      {"assertions added",
       {.asnow = 3, .asread = 1, .ascount = 1},
       with(sim, [](after& a) { a.doassert = 1, a.ascount = 3; })},
      {"NAS", {.nas = 1, .asnow = 3, .asread = 1, .ascount = 1}, sim},
      // Equations, simulation and updates.
      {"NOSIM with equations", {.nosim = 1}, nosim},
      {"NEQ", {.neq = 1}, with(nosim, [](after& a) { a.doeq = 0, a.eqnosim = 0; })},
      {"NUD", {.nud = 1}, with(sim, [](after& a) { a.dofinalupd = 0; })},
      {"no update in the prelude", {.doupd = 0}, with(sim, [](after& a) { a.doupd = 0, a.dofinalupd = 0; })},
      {"EQNOSIM stays 1", {.eqnosim = 1}, with(sim, [](after& a) { a.eqnosim = 1; })},
      {"no equations in the prelude",
       {.doeq = 0, .pgdsim = 1, .doupd = 1},
       with(nosim, [](after& a) { a.doeq = 0, a.eqnosim = 0; })},
      // Echo of all activity.
      {"EAA blank, simulation", {.eaa = ' '}, sim},
      {"EAA y, simulation", {.eaa = 'y'}, with(sim, [](after& a) { a.echoall = 1; })},
      {"EAA n, simulation", {.eaa = 'n'}, sim},
      {"EAA blank, no simulation", {.nosim = 1, .eaa = ' '}, nosim},
      {"EAA y, no simulation", {.nosim = 1, .eaa = 'y'}, nosim},
      {"EAA n, no simulation", {.nosim = 1, .eaa = 'n'}, with(nosim, [](after& a) { a.echoall = 0; })},
      // Complementarities need the final updates only in a simulation.
      {"HASCP, NUD, no simulation", {.hascp = 1, .nosim = 1, .nud = 1}, nosim},
      {"HASCP, final updates", {.hascp = 1}, sim},
      {"NUD without complementarities", {.hascp = 0, .nud = 1}, with(sim, [](after& a) { a.dofinalupd = 0; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clean();
    EXPECT_EQ(call(c.b), c.a);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(out(), "");
  }
}

TEST_F(run_actions, ComplementaritiesWithoutFinalUpdates) {
  // NUD clears the final updates while HASCP asks for them in a simulation, which is the failing
  // pair. EAA and NUMTR are set as well so that their results, ECHOALL 1 and DOWR 1 with a count
  // of 0, prove that the flags were settled.
  const after a = call({.hascp = 1, .nud = 1, .eaa = 'y', .numtr = 1});
  EXPECT_EQ(err(), "E-Must do final updates when are complementarities");
  // Every flag is settled before the failure.
  EXPECT_EQ(a, (after{1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0}));
  EXPECT_TRUE(printed(" %% You must do final updates for models containing Complementarity statements.\n"));
  EXPECT_TRUE(printed("   [Remove \"nud = yes ;\" from your Command file if it is there.]\n"));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGPOP)"));
  // The failure counts as a mistake in the user's input, so the internal error flag stays 0.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

// One statement of the list: its kind and postsim flag.
struct stmt {
  const char* kind;
  const char* postsim = "n";
};

TEST_F(run_actions, LastWriteToNewFile) {
  struct {
    const char* what;
    std::vector<stmt> list;
    std::vector<int32_t> wrfln;  // files 1 and 3 "new", 2 "old"
    // In the first row the WRITEs are statements 2, 3 and 5 and go to files 1, 2 and 3. Statement
    // 5 is the last to reach a new file and lies after NIG0 = 3, so POS is 5 and NOTAFTER 0. With
    // EUFLAG and three statements, none after NIG0 qualifying, POS is 3 + 1 = 4.
    int32_t nig0, euflag;
    const char* code;
    int32_t pos, notafter;
  } cases[] = {
      {"among the extra statements", {{"rd"}, {"wr"}, {"wr"}, {"fm"}, {"wr"}, {"ds"}}, {1, 2, 3}, 3, 0, "wr", 5, 0},
      {"only in the model's own statements", {{"wr"}, {"wr"}, {"fm"}}, {1, 2}, 2, 0, "wr", 1, 1},
      {"only in the model's own, EUFLAG", {{"wr"}, {"wr"}, {"fm"}}, {1, 2}, 2, 1, "eu", 4, 1},
      {"no extra statements, EUFLAG", {{"fm"}, {"wr"}}, {3}, 2, 1, "eu", 3, 1},
      {"none at all", {{"wr"}, {"wr", "y"}, {"wr"}}, {2, 1, -1}, 3, 0, "1", 0, 1},
      {"none at all, EUFLAG", {{"wr"}, {"wr", "y"}, {"wr"}}, {2, 1, -1}, 1, 1, "eu", 4, 1},
      // k counts every WRITE, postsim ones included: statement 3 is the
      // second WRITE and writes to file 1.
      {"k counts postsim writes", {{"wr", "y"}, {"fm"}, {"wr"}}, {2, 1}, 0, 0, "wr", 3, 0},
      {"postsim write to a new file", {{"wr", "y"}, {"fm"}, {"wr"}}, {1, 2}, 0, 0, "1", 0, 1},
      // A file number with no file, or a WRITE without an entry, writes to
      // no new file.
      {"file numbers out of range", {{"wr"}, {"wr"}, {"wr"}}, {0, 4}, 0, 0, "1", 0, 1},
  };
  vx::TextArr fltyp(3, 3);
  fltyp(1).set("new");
  fltyp(2).set("old");
  fltyp(3).set("new");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto n = static_cast<int32_t>(c.list.size());
    vx::TextArr igtp(n, 2), igpostsim(n, 1);
    for (int32_t i = 1; i <= n; ++i) {
      igtp(i).set(vx::at1(c.list, i).kind);
      igpostsim(i).set(vx::at1(c.list, i).postsim);
    }
    // Sized by the row and not by the number of WRITEs, so the last row can have three WRITEs with
    // two entries.
    vx::Arr1<int32_t> wrfln(static_cast<int64_t>(c.wrfln.size()));
    for (int32_t k = 1; k <= wrfln.size(); ++k) wrfln(k) = vx::at1(c.wrfln, k);
    // Start values that no row expects, so an output left unset shows up.
    vx::ftext code(2, "??");
    int32_t pos = -9, notafter = -9;
    zglssw(n, igtp, igpostsim, c.nig0, wrfln, fltyp, c.euflag, code, pos, notafter);
    EXPECT_EQ(vxtest::trimmed(code), c.code);
    EXPECT_EQ(pos, c.pos);
    EXPECT_EQ(notafter, c.notafter);
  }
}

}  // namespace
