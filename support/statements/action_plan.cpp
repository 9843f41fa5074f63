#include "statements/action_plan.h"

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "run_frame/fixed_text.h"

namespace vx {

namespace {

// Whether the action is due in this pass.  READs follow PRELRD in the
// preliminary pass and DOIG in the post-simulation passes; in the main
// passes a READ is done at the first pass of a calculation (or always, for
// a coefficient read again from its updated values).  Update-mode WRITEs are
// done when writes are and the coefficient is not a post-simulation one; a
// WRITE of all sets at the first subinterval and in the third
// post-simulation pass.  The preliminary and first post-simulation passes
// do no DISPLAY, and only the WRITEs to the terminal that DOIG asks for.
bool due_in_pass(const rwd_action& a, const run_values& rv, const action_tables& t, action_plan& p) {
  const main_record& m = a.g.main;
  bool due = false;
  if (a.isrd) {
    if (a.prelim)
      due = m.prelrd == 'y';
    else if (!a.notps)
      due = t.doig == 'y';
    else if (rv.frstrd || m.csiufm == 'y')
      due = rv.passno == 1 && rv.ksint == 1 ? m.prelrd == 'y' : true;
    if (t.doig == 'n') due = false;
  } else if (a.isds) {
    due = t.doig == 'y';
  } else if (m.updmod) {
    if (!t.cs_known) {
      p.refusal = "E-Unexpected CSNO";
      return false;
    }
    due = t.postsim == 'n' && rv.dowr;
  } else if (m.cstp == 'S') {
    due = rv.dowr && ((rv.frstrd && rv.subcnt == 1) || a.ps3);
  } else {
    due = t.doig == 'y';
  }
  if (a.prelim || a.ps1 || a.ps2) {
    if (a.isds) due = false;
    if (a.iswr) due = due && (a.prelim || a.ps2) && m.flno == -1 && t.doig == 'y';
  }
  return due;
}

// Where a READ or a WRITE finds its file: the Header Array file named in
// the record, the updated data file of an update-mode WRITE, the updated
// data file again for a Header Array READ redirected there (RDALT), else a
// text file (no unit when it has no actual name) or the terminal.
void place_of_values(const rwd_action& a, const run_values& rv, const action_tables& t, action_plan& p) {
  const main_record& m = a.g.main;
  p.flno = m.flno;
  p.wrver = rv.wrfsno;
  if (!a.isrd && !a.iswr) return;
  const int32_t own_unit = a.isrd ? rv.rdun : rv.wrun;
  std::string_view field = "E-Unexpected FLNO";
  if (m.flform == 'h') {
    p.header_file = true;
    p.unit = own_unit;
  } else if (m.updmod) {
    if (a.nwflno != rv.numfl + 1) {
      p.refusal = "E-Unexpected NWFLNO";
      return;
    }
    p.flno = a.nwflno;
    if (p.wrver == 2) p.wrver = 5;
    p.header_file = true;
    p.unit = own_unit;
    field = "E-Unexpected NWFLNO";
  } else if (a.isrd && rv.rdalt) {
    p.new_header = true;
    p.flno = a.nwflno;
    p.header_file = true;
    p.unit = rv.rdun;
    field = "E-Unexpected NWFLNO";
  } else {
    p.text_file = true;
  }
  if (p.flno != -1 && (p.flno < 1 || p.flno > t.mmnfl)) {
    p.refusal = field;
    return;
  }
  if (!p.text_file) return;
  // The terminal (FLNO -1) and a text file without an actual name are unit 0.
  p.unit = p.flno == -1 || !t.file_named ? 0 : own_unit;
}

// How a generated program reaches the object's values: a real READ from a
// Header Array file in a pass that reads it afresh, a READ of a coefficient
// read again from its updated values, and a WRITE to a Header Array file
// use the coefficient's own array; the rest are staged in RCMEM or ICMEM,
// which first get the coefficient's values when the action reads or
// writes only a part of them (DISPLAYs, WRITEs, READs of some elements).
void reach_of_values(const rwd_action& a, const run_values& rv, const action_tables& t, action_plan& p) {
  const main_record& m = a.g.main;
  const bool real = a.isvar || m.cstp == 'r';
  const bool integer = !a.isvar && m.cstp == 'i';
  if (m.updmod && !a.iswr) {
    p.refusal = "E-Expect wr or wm in UPDMOD";
    return;
  }
  if (a.csno < 1) {
    p.user_memory = true;
    return;
  }
  if (!real && !integer) return;
  if (a.isvar ? !t.vc_known : !t.cs_known) {
    p.refusal = "E-Unexpected CSNO";
    return;
  }
  p.store_values = true;
  if (real && !m.updmod) {
    if (a.iswr && p.header_file)
      p.direct = true;
    else if (a.isrd)
      p.direct = (p.header_file && (a.prelim || rv.frstrd || !a.notps)) || (a.notps && m.csiufm == 'y');
  }
  p.stage_reals = real && !p.direct;
  p.stage_integers = integer;
  const bool partial = a.iswr || a.isds || (a.isrd && (m.argknd == 'c' || m.argknd == 'S'));
  if (m.updmod || !partial || p.direct) return;
  if (!a.isvar) {
    if (!(t.postsim == 'y' && !(a.ps2 || a.ps3))) p.copy_in = staged_copy::coefficient;
  } else if (a.ps3) {
    p.copy_in = staged_copy::variable;
  }
}

}  // namespace

action_tables tables_of(const rwd_action& a) {
  const auto& c1 = kxinc1::st;
  const auto& c5 = kxinc5::st;
  const main_record& m = a.g.main;
  action_tables t;
  if (a.k >= 1 && a.k <= c5.doig.size()) t.doig = c5.doig(a.k)[0];
  t.cs_known = a.csno >= 1 && a.csno <= c1.numcs && a.csno <= c1.cspostsim.size();
  if (t.cs_known) t.postsim = c1.cspostsim(a.csno)[0];
  t.vc_known = a.csno >= 1 && a.csno <= c1.numvc;
  t.mmnfl = c5.mmnfl;
  if (m.flno >= 1 && m.flno <= c5.mmnfl) t.file_named = !rtrim(c5.afn(kxinc5::afv(m.flno, 1))).empty();
  return t;
}

action_plan plan_action(const rwd_action& a, const run_values& rv, const action_tables& t) {
  const main_record& m = a.g.main;
  action_plan p;
  p.due = due_in_pass(a, rv, t, p);
  if (!p.due || !p.refusal.empty()) return p;
  place_of_values(a, rv, t, p);
  if (!p.refusal.empty()) return p;
  if (a.caller == "zg") {
    reach_of_values(a, rv, t, p);
    if (!p.refusal.empty()) return p;
  }
  const bool real = a.isvar || m.cstp == 'r';
  const bool integer = !a.isvar && m.cstp == 'i';
  if (a.csno > 0 && (real || integer)) {
    const bool on_file = (a.isrd || a.iswr) && p.header_file && !m.updmod;
    p.work = true;
    p.work_reals = real && !on_file;
    p.work_integers = integer;
  }
  p.restore = a.notps && a.isrd && !rv.frstrd && !a.prelim && !rv.ucshm;
  p.copy_back = a.isrd && !p.restore && a.caller == "zg" && a.csno > 0 && !m.updmod && !p.direct;
  return p;
}

}  // namespace vx
