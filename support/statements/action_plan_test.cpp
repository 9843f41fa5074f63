#include "statements/action_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

enum class pass { prelim, main, ps1, ps2, ps3 };

// One action with the run values and tables of its pass: a real coefficient
// (3) over no sets, on Header Array file 2, in the first main pass of a
// later subinterval of a generated program.
struct planned {
  vx::rwd_action a;
  vx::run_values rv;
  vx::action_tables t;
};

planned action_of(std::string_view actp, pass p) {
  planned r;
  vx::rwd_action& a = r.a;
  a.caller = "zg";
  a.k = 1;
  a.isrd = actp == "rd";
  a.iswr = actp == "wr";
  a.isds = actp == "ds";
  a.prelim = p == pass::prelim;
  a.ps1 = p == pass::ps1;
  a.ps2 = p == pass::ps2;
  a.ps3 = p == pass::ps3;
  a.notps = !(a.ps1 || a.ps2 || a.ps3);
  a.csno = 3;
  a.nwflno = 5;
  vx::main_record& m = a.g.main;
  m.argknd = 's';
  m.csno = 3;
  m.cstp = 'r';
  m.flform = 'h';
  m.flno = 2;
  m.prelrd = 'y';
  m.csiufm = 'n';
  r.rv.rdun = 11;
  r.rv.wrun = 12;
  r.rv.numfl = 4;
  r.rv.wrfsno = 1;
  r.rv.dowr = 1;
  r.rv.frstrd = 1;
  r.rv.passno = 1;
  r.rv.ksint = 2;
  r.rv.subcnt = 1;
  r.t.cs_known = true;
  r.t.vc_known = true;
  r.t.mmnfl = 5;
  r.t.file_named = true;
  return r;
}

// The plan in a few words: the refusal, "not due", or what is done.
std::string words(const vx::action_plan& p) {
  if (!p.refusal.empty()) return std::string(p.refusal);
  if (!p.due) return "not due";
  std::string s = "due";
  const auto add = [&](bool on, std::string_view w) {
    if (on) s.append(" ").append(w);
  };
  add(p.header_file, "ha");
  add(p.text_file, "text");
  add(p.terminal_read, "terminal");
  s += " unit=" + std::to_string(p.unit) + " flno=" + std::to_string(p.flno);
  add(p.new_header, "nwhead");
  add(p.wrver != 1, "ver=" + std::to_string(p.wrver));
  add(p.store_values, "store");
  add(p.direct, "direct");
  add(p.stage_reals, "rcmem");
  add(p.stage_integers, "icmem");
  add(p.copy_in == vx::staged_copy::coefficient, "copy-cs");
  add(p.copy_in == vx::staged_copy::variable, "copy-vc");
  add(p.user_memory, "ucmem");
  add(p.work, std::string("work") + (p.work_reals ? "-r" : "") + (p.work_integers ? "-i" : ""));
  add(p.restore, "restore");
  add(p.copy_back, "copy-back");
  return s;
}

// One case: what the action is, in which pass, how it differs from
// action_of's, and the plan wanted.
struct row {
  const char* what;
  std::string_view actp;
  pass p;
  std::function<void(planned&)> change;
  std::string want;
};

void check(const std::vector<row>& rows) {
  for (const row& r : rows) {
    planned in = action_of(r.actp, r.p);
    r.change(in);
    EXPECT_EQ(words(vx::plan_action(in.a, in.rv, in.t)), r.want) << r.what;
  }
}

const auto none = [](planned&) {};
void text(planned& r) { r.a.g.main.flform = 't'; }
void update(planned& r) {
  r.a.g.main.flform = 't';
  r.a.g.main.updmod = 1;
}

TEST(action_plan, WhetherDue) {
  const std::string ha_read = "due ha unit=11 flno=2 store direct work";
  check({
      // READs.
      {"read in the preliminary pass, PRELRD y", "rd", pass::prelim, none, ha_read},
      {"read in the preliminary pass, PRELRD n", "rd", pass::prelim, [](planned& r) { r.a.g.main.prelrd = 'n'; },
       "not due"},
      {"read that DOIG never does", "rd", pass::prelim, [](planned& r) { r.t.doig = 'n'; }, "not due"},
      {"read at the first pass of a calculation", "rd", pass::main, none, ha_read},
      {"read at the first pass of the first subinterval follows PRELRD", "rd", pass::main,
       [](planned& r) {
         r.rv.ksint = 1;
         r.a.g.main.prelrd = 'n';
       },
       "not due"},
      {"read in a later pass", "rd", pass::main, [](planned& r) { r.rv.frstrd = 0; }, "not due"},
      {"read again from the updated values in a later pass", "rd", pass::main,
       [](planned& r) {
         r.rv.frstrd = 0;
         r.a.g.main.csiufm = 'y';
       },
       "due ha unit=11 flno=2 store direct work restore"},
      {"read in a post-simulation pass follows DOIG", "rd", pass::ps2, [](planned& r) { r.t.doig = 'x'; }, "not due"},

      // WRITEs and DISPLAYs.
      {"display in a main pass", "ds", pass::main, none, "due unit=0 flno=2 store rcmem copy-cs work-r"},
      {"display in the preliminary pass", "ds", pass::prelim, none, "not due"},
      {"write to a file in the preliminary pass", "wr", pass::prelim, none, "not due"},
      {"write to the terminal in the preliminary pass", "wr", pass::prelim,
       [](planned& r) {
         r.a.g.main.flform = 't';
         r.a.g.main.flno = -1;
       },
       "due text unit=0 flno=-1 store rcmem copy-cs work-r"},
      {"write of all sets at the first subinterval", "wr", pass::main,
       [](planned& r) {
         r.a.g.main.cstp = 'S';
         r.t.doig = 'n';
       },
       "due ha unit=12 flno=2"},
      {"write of all sets at a later subinterval", "wr", pass::main,
       [](planned& r) {
         r.a.g.main.cstp = 'S';
         r.rv.subcnt = 2;
       },
       "not due"},
      {"update-mode write of a post-simulation coefficient", "wr", pass::main,
       [](planned& r) {
         update(r);
         r.t.postsim = 'y';
       },
       "not due"},
      {"update-mode write in a pass without writes", "wr", pass::main,
       [](planned& r) {
         update(r);
         r.rv.dowr = 0;
       },
       "not due"},
      {"update-mode write of an unknown coefficient", "wr", pass::main,
       [](planned& r) {
         update(r);
         r.t.cs_known = false;
       },
       "E-Unexpected CSNO"},
  });
}

TEST(action_plan, WhereValuesGo) {
  check({
      {"write to a Header Array file", "wr", pass::main, none, "due ha unit=12 flno=2 store direct work"},
      {"update-mode write goes to the updated data file", "wr", pass::main,
       [](planned& r) {
         update(r);
         r.rv.wrfsno = 2;
       },
       "due ha unit=12 flno=5 ver=5 store rcmem work-r"},
      {"update-mode write to another file", "wr", pass::main,
       [](planned& r) {
         update(r);
         r.a.nwflno = 3;
       },
       "E-Unexpected NWFLNO"},
      {"text read redirected to the updated data file", "rd", pass::main,
       [](planned& r) {
         text(r);
         r.rv.rdalt = 1;
       },
       "due ha unit=11 flno=5 nwhead store direct work"},
      {"read from a text file", "rd", pass::main, text, "due text unit=11 flno=2 store rcmem work-r copy-back"},
      {"read from a text file without an actual name", "rd", pass::main,
       [](planned& r) {
         text(r);
         r.t.file_named = false;
       },
       "due text unit=0 flno=2 store rcmem work-r copy-back"},
      {"read from the terminal", "rd", pass::main,
       [](planned& r) {
         text(r);
         r.a.g.main.flno = -1;
       },
       "due text terminal unit=0 flno=-1 store rcmem work-r copy-back"},
      {"file beyond the logical files", "rd", pass::main, [](planned& r) { r.a.g.main.flno = 6; }, "E-Unexpected FLNO"},
  });
}

TEST(action_plan, HowValuesAreReached) {
  check({
      {"read of some elements from a text file", "rd", pass::main,
       [](planned& r) {
         text(r);
         r.a.g.main.argknd = 'c';
       },
       "due text unit=11 flno=2 store rcmem copy-cs work-r copy-back"},
      {"partial read of a post-simulation coefficient in a main pass", "rd", pass::main,
       [](planned& r) {
         text(r);
         r.a.g.main.argknd = 'c';
         r.t.postsim = 'y';
       },
       "due text unit=11 flno=2 store rcmem work-r copy-back"},
      {"display of a variable in the third post-simulation pass", "ds", pass::ps3, [](planned& r) { r.a.isvar = 1; },
       "due unit=0 flno=2 store rcmem copy-vc work-r"},
      {"display of an unknown variable", "ds", pass::main,
       [](planned& r) {
         r.a.isvar = 1;
         r.t.vc_known = false;
       },
       "E-Unexpected CSNO"},
      {"read of integers from a Header Array file", "rd", pass::main, [](planned& r) { r.a.g.main.cstp = 'i'; },
       "due ha unit=11 flno=2 store icmem work-i copy-back"},
      {"text read again from the updated values", "rd", pass::main,
       [](planned& r) {
         text(r);
         r.rv.frstrd = 0;
         r.a.g.main.csiufm = 'y';
       },
       "due text unit=11 flno=2 store direct work-r restore"},
      {"read into the user's objects", "rd", pass::main, [](planned& r) { r.a.csno = 0; },
       "due ha unit=11 flno=2 ucmem"},
      {"update-mode read", "rd", pass::main, update, "E-Expect wr or wm in UPDMOD"},
      {"read of an unknown coefficient", "rd", pass::main, [](planned& r) { r.t.cs_known = false; },
       "E-Unexpected CSNO"},
      {"the interpreter stages every read", "rd", pass::main,
       [](planned& r) {
         text(r);
         r.a.caller = "kx";
       },
       "due text unit=11 flno=2 work-r"},
  });
}

}  // namespace
