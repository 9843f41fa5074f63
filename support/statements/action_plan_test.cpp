/*
 * Runs vx::plan_action on hand-built records, run values and tables and compares the resulting
 * plan, put into words, with the text wanted. A row starts from a common base action, changes a
 * few fields and goes through check_plans. The tables are filled in directly, so tables_of and the
 * model's state play no part. The tests follow the planner's stages, but a row's text covers the
 * whole plan, so a change in one stage can show up in the rows of another test.
 */
#include "statements/action_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

enum class plan_pass { prelim, main, ps1, ps2, ps3 };

// One action with the run values and tables of its pass: a real coefficient
// (3) over no sets, on Header Array file 2, in the first main pass of a
// later subinterval of a generated program.
struct planned {
  vx::rwd_action a;
  vx::run_values rv;
  vx::action_tables t;
};

planned planned_action(std::string_view actp, plan_pass p) {
  planned r;
  vx::rwd_action& a = r.a;
  a.caller = "zg";
  a.k = 1;
  a.isrd = actp == "rd";
  a.iswr = actp == "wr";
  a.isds = actp == "ds";
  a.prelim = p == plan_pass::prelim;
  a.ps1 = p == plan_pass::ps1;
  a.ps2 = p == plan_pass::ps2;
  a.ps3 = p == plan_pass::ps3;
  // The preliminary pass counts as notps too, so only the prelim flag tells it from a main pass.
  a.notps = !(a.ps1 || a.ps2 || a.ps3);
  a.csno = 3;
  // Must equal numfl + 1 (4 + 1) or an update-mode WRITE is refused, and must not exceed mmnfl,
  // also 5, or the file number is.
  a.nwflno = 5;
  vx::main_record& m = a.g.main;
  // Neither 'c' nor 'S', so a READ covers the whole object and copies nothing in beforehand.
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
  // With passno 1, a ksint of 1 would make a main-pass READ follow PRELRD; 2 avoids that.
  r.rv.ksint = 2;
  r.rv.subcnt = 1;
  r.t.cs_known = true;
  r.t.vc_known = true;
  r.t.mmnfl = 5;
  r.t.file_named = true;
  return r;
}

// The plan in a few words: the refusal, "not due", or what is done.
std::string plan_words(const vx::action_plan& p) {
  // The refusal comes first because an update-mode WRITE of an unknown coefficient is refused with
  // due still false and would otherwise read "not due".
  if (!p.refusal.empty()) return std::string(p.refusal);
  if (!p.due) return "not due";
  std::string s = "due";
  const auto add = [&](bool on, std::string_view w) {
    if (on) s.append(" ").append(w);
  };
  add(p.header_file, "ha");
  add(p.text_file, "text");
  // Unit and file number are printed for a DISPLAY too, which shows unit 0 and the record's own
  // FLNO.
  s += " unit=" + std::to_string(p.unit) + " flno=" + std::to_string(p.flno);
  add(p.new_header, "nwhead");
  // The base action writes version 1, so the version appears only where a row or the plan changes
  // it.
  add(p.wrver != 1, "ver=" + std::to_string(p.wrver));
  add(p.store_values, "store");
  add(p.direct, "direct");
  add(p.stage_reals, "rcmem");
  add(p.stage_integers, "icmem");
  add(p.copy_in == vx::staged_copy::coefficient, "copy-cs");
  add(p.copy_in == vx::staged_copy::variable, "copy-vc");
  add(p.user_memory, "ucmem");
  // A bare "work" means that work arrays are wanted but neither reals nor integers, as for reals
  // on a Header Array file.
  add(p.work, std::string("work") + (p.work_reals ? "-r" : "") + (p.work_integers ? "-i" : ""));
  add(p.restore, "restore");
  add(p.copy_back, "copy-back");
  return s;
}

// One case: what the action is, in which pass, how it differs from
// planned_action's, and the plan wanted.
struct plan_row {
  const char* what;
  std::string_view actp;
  plan_pass p;
  std::function<void(planned&)> change;
  std::string want;
};

void check_plans(const std::vector<plan_row>& rows) {
  for (const plan_row& r : rows) {
    // A fresh base for each row keeps one row's changes out of the next.
    planned in = planned_action(r.actp, r.p);
    r.change(in);
    EXPECT_EQ(plan_words(vx::plan_action(in.a, in.rv, in.t)), r.want) << r.what;
  }
}

const auto unchanged = [](planned&) {};
void on_text_file(planned& r) { r.a.g.main.flform = 't'; }
// The file form has to leave 'h', since place_of_values tests for a Header Array file before
// update mode and would keep file 2.
void in_update_mode(planned& r) {
  r.a.g.main.flform = 't';
  r.a.g.main.updmod = 1;
}

// A plan that is not due is returned before its file or values are looked at, so those rows check
// the pass rules alone.
TEST(action_plan, WhetherDue) {
  const std::string ha_read = "due ha unit=11 flno=2 store direct work";
  check_plans({
      // READs.
      {"read in the preliminary pass, PRELRD y", "rd", plan_pass::prelim, unchanged, ha_read},
      {"read in the preliminary pass, PRELRD n", "rd", plan_pass::prelim, [](planned& r) { r.a.g.main.prelrd = 'n'; },
       "not due"},
      {"read that DOIG never does", "rd", plan_pass::prelim, [](planned& r) { r.t.doig = 'n'; }, "not due"},
      {"read at the first pass of a calculation", "rd", plan_pass::main, unchanged, ha_read},
      {"read at the first pass of the first subinterval follows PRELRD", "rd", plan_pass::main,
       [](planned& r) {
         r.rv.ksint = 1;
         r.a.g.main.prelrd = 'n';
       },
       "not due"},
      {"read in a later pass", "rd", plan_pass::main, [](planned& r) { r.rv.frstrd = 0; }, "not due"},
      {"read again from the updated values in a later pass", "rd", plan_pass::main,
       [](planned& r) {
         // frstrd 0 alone makes the READ not due; csiufm 'y' brings it back, reaches the
         // coefficient's own array directly and, as this is not the first read, sets restore.
         r.rv.frstrd = 0;
         r.a.g.main.csiufm = 'y';
       },
       "due ha unit=11 flno=2 store direct work restore"},
      {"read in a post-simulation pass follows DOIG", "rd", plan_pass::ps2, [](planned& r) { r.t.doig = 'x'; },
       "not due"},

      // WRITEs and DISPLAYs.
      {"display in a main pass", "ds", plan_pass::main, unchanged, "due unit=0 flno=2 store rcmem copy-cs work-r"},
      {"display in the preliminary pass", "ds", plan_pass::prelim, unchanged, "not due"},
      {"write to a file in the preliminary pass", "wr", plan_pass::prelim, unchanged, "not due"},
      {"write to the terminal in the preliminary pass", "wr", plan_pass::prelim,
       [](planned& r) {
         // Both changes matter: FLNO -1 makes the WRITE due in this pass, and the text form leads
         // to unit 0 instead of the Header Array unit.
         r.a.g.main.flform = 't';
         r.a.g.main.flno = -1;
       },
       "due text unit=0 flno=-1 store rcmem copy-cs work-r"},
      {"write of all sets at the first subinterval", "wr", plan_pass::main,
       [](planned& r) {
         // DOIG is 'n' to show that this kind of WRITE does not consult it. Type 'S' is neither
         // real nor integer, so no values are stored or staged and no work arrays are asked for.
         r.a.g.main.cstp = 'S';
         r.t.doig = 'n';
       },
       "due ha unit=12 flno=2"},
      {"write of all sets at a later subinterval", "wr", plan_pass::main,
       [](planned& r) {
         r.a.g.main.cstp = 'S';
         r.rv.subcnt = 2;
       },
       "not due"},
      {"update-mode write of a post-simulation coefficient", "wr", plan_pass::main,
       [](planned& r) {
         in_update_mode(r);
         r.t.postsim = 'y';
       },
       "not due"},
      {"update-mode write in a pass without writes", "wr", plan_pass::main,
       [](planned& r) {
         in_update_mode(r);
         r.rv.dowr = 0;
       },
       "not due"},
      {"update-mode write of an unknown coefficient", "wr", plan_pass::main,
       [](planned& r) {
         in_update_mode(r);
         r.t.cs_known = false;
       },
       "E-Unexpected CSNO"},
  });
}

// The file number is checked after any redirection, so the message names NWFLNO where the updated
// data file has taken the place of FLNO.
TEST(action_plan, WhereValuesGo) {
  check_plans({
      {"write to a Header Array file", "wr", plan_pass::main, unchanged, "due ha unit=12 flno=2 store direct work"},
      {"update-mode write goes to the updated data file", "wr", plan_pass::main,
       [](planned& r) {
         in_update_mode(r);
         // Version 2 becomes 5 on the updated data file; other versions pass through unchanged.
         r.rv.wrfsno = 2;
       },
       "due ha unit=12 flno=5 ver=5 store rcmem work-r"},
      {"update-mode write to another file", "wr", plan_pass::main,
       [](planned& r) {
         in_update_mode(r);
         r.a.nwflno = 3;
       },
       "E-Unexpected NWFLNO"},
      {"text read redirected to the updated data file", "rd", plan_pass::main,
       [](planned& r) {
         // The redirected READ counts as a Header Array one, so it goes direct instead of through
         // RCMEM.
         on_text_file(r);
         r.rv.rdalt = 1;
       },
       "due ha unit=11 flno=5 nwhead store direct work"},
      {"read from a text file", "rd", plan_pass::main, on_text_file,
       "due text unit=11 flno=2 store rcmem work-r copy-back"},
      {"read from a text file without an actual name", "rd", plan_pass::main,
       [](planned& r) {
         on_text_file(r);
         // Without an actual name the unit is 0 as for the terminal, but FLNO stays 2, which tells
         // the two apart.
         r.t.file_named = false;
       },
       "due text unit=0 flno=2 store rcmem work-r copy-back"},
      {"read from the terminal", "rd", plan_pass::main,
       [](planned& r) {
         on_text_file(r);
         r.a.g.main.flno = -1;
       },
       "due text unit=0 flno=-1 store rcmem work-r copy-back"},
      {"file beyond the logical files", "rd", plan_pass::main, [](planned& r) { r.a.g.main.flno = 6; },
       "E-Unexpected FLNO"},
  });
}

TEST(action_plan, HowValuesAreReached) {
  check_plans({
      {"read of some elements from a text file", "rd", plan_pass::main,
       [](planned& r) {
         on_text_file(r);
         r.a.g.main.argknd = 'c';
       },
       "due text unit=11 flno=2 store rcmem copy-cs work-r copy-back"},
      {"partial read of a post-simulation coefficient in a main pass", "rd", plan_pass::main,
       [](planned& r) {
         // The same partial READ as in the row above, but the values of a post-simulation
         // coefficient are not copied in before the second post-simulation pass.
         on_text_file(r);
         r.a.g.main.argknd = 'c';
         r.t.postsim = 'y';
       },
       "due text unit=11 flno=2 store rcmem work-r copy-back"},
      {"display of a variable in the third post-simulation pass", "ds", plan_pass::ps3,
       [](planned& r) { r.a.isvar = 1; }, "due unit=0 flno=2 store rcmem copy-vc work-r"},
      {"display of an unknown variable", "ds", plan_pass::main,
       [](planned& r) {
         // For a variable vc_known is consulted, so cs_known staying true does not prevent the
         // refusal.
         r.a.isvar = 1;
         r.t.vc_known = false;
       },
       "E-Unexpected CSNO"},
      {"read of integers from a Header Array file", "rd", plan_pass::main, [](planned& r) { r.a.g.main.cstp = 'i'; },
       "due ha unit=11 flno=2 store icmem work-i copy-back"},
      {"text read again from the updated values", "rd", plan_pass::main,
       [](planned& r) {
         // csiufm 'y' makes even a text READ direct, so nothing is staged or copied back; work-r
         // remains because the file is not a Header Array one.
         on_text_file(r);
         r.rv.frstrd = 0;
         r.a.g.main.csiufm = 'y';
       },
       "due text unit=11 flno=2 store direct work-r restore"},
      {"read into the user's objects", "rd", plan_pass::main, [](planned& r) { r.a.csno = 0; },
       "due ha unit=11 flno=2 ucmem"},
      {"update-mode read", "rd", plan_pass::main, in_update_mode, "E-Expect wr or wm in UPDMOD"},
      {"read of an unknown coefficient", "rd", plan_pass::main, [](planned& r) { r.t.cs_known = false; },
       "E-Unexpected CSNO"},
      {"the interpreter stages every read", "rd", plan_pass::main,
       [](planned& r) {
         // Any caller but "zg" skips reach_of_values and gets no copy-back, which leaves only the
         // file and the work arrays.
         on_text_file(r);
         r.a.caller = "kx";
       },
       "due text unit=11 flno=2 work-r"},
  });
}

}  // namespace
