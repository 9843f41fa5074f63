#include "driver/passes.h"

#include <algorithm>
#include <string>

#include "command_file/option_blocks.h"
#include "driver/pass_blocks.h"
#include "driver/run_blocks.h"
#include "driver/run_checks.h"
#include "driver/run_end.h"
#include "driver/run_state.h"
#include "driver/setup_steps.h"
#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/kxinc7.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod1.h"
#include "model_tables/smvlst0.h"
#include "model_tables/zgmemwf.h"
#include "model_tables/zgsmvl.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/outside_input.h"
#include "run_frame/terminal_input.h"
#include "run_frame/timers.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "statements/record_cursor.h"
#include "statements/set_executor.h"
#include "statements/statement_records.h"
#include "statements/subsets.h"
#include "statements/transfers.h"

using vx::fstr;

namespace {

constexpr std::string_view passes_name = "ZGPROG";

int32_t pass_debg(int32_t k) { return zgdebg::st.debg(k); }

// An error the driver finds itself: its trace (and for an internal error
// the box first) under the driver's name.
void pass_own(fstr errmes, std::string_view message) {
  vx::fail(errmes, message, passes_name);
  zgpass::st.reported = 1;
}
void internal(fstr errmes, std::string_view message) {
  vx::interr(errmes, message, passes_name);
  zgpass::st.reported = 1;
}

bool pass_servant() { return mslave::st.isslave != 0; }
// The first pass of the run: m = 1 in calculation 1 of subinterval 1.
bool first_of_run() { return zgpass::st.m == 1 && zgpf1::st.kmstsl() == 1 && zgpf1::st.ksint() == 1; }
int32_t postsim_pass() {
  auto& p = zgpostsim1::st;
  return p.postsimpass1() ? 1 : p.postsimpass2() ? 2 : p.postsimpass3() ? 3 : 0;
}

void pass_clock(vx::FixArr1<int32_t, 3>& c, fstr errmes) { vxielaps(c(1), c(2), c(3), errmes); }
void elapsed(std::string_view text, const vx::FixArr1<int32_t, 3>& c, fstr errmes) {
  vxrelaps(text, " ", " ", " ", c(1), c(2), c(3), errmes);
}

// What a pass's servant or master bookkeeping decides.
enum class book { go_on, next_pass, skip_calc, skip_subinterval, singularity_end };

// Servant and master bookkeeping of a pass (not the preliminary one for a
// servant).
book bookkeeping(const zgpcalls::table& c, int32_t pass, fstr errmes) {
  auto& s = zgpass::st;
  const int32_t kmstsl = zgpf1::st.kmstsl(), ksint = zgpf1::st.ksint();
  if (pass_servant()) {
    if (pass == 0) return book::go_on;
    if (ksint != mslave::st.thisslaveksint) {
      vxto2i("Is a servant, only doing subinterval number %i.", "\\n So are skipping rest of subinterval number %i.",
             mslave::st.thisslaveksint, ksint, errmes);
      return book::skip_subinterval;
    }
    if (kmstsl < mslave::st.thisslavekmstsl) return book::skip_calc;
    if (kmstsl > mslave::st.thisslavekmstsl) {
      internal(errmes, "E-Should not get here with servant program");
      return book::go_on;
    }
    if (pass_debg(142)) {
      vxto1("Is servant doing KMSTSL=%i. C/R to continue", " ", kmstsl, errmes);
      if (vx::isE(errmes)) return book::go_on;
      vx::ftext line(80);
      vxincs(line, errmes);
      if (vx::isE(errmes)) return book::go_on;
      int32_t stop = 0;
      c.zgslst(stop, errmes);
      if (vx::isE(errmes)) return book::go_on;
      if (stop) return book::singularity_end;
    }
    return book::go_on;
  }
  if (mslave::st.ismaster) {
    if (pass_debg(142)) {
      vxto("Is master. C/R to continue", errmes);
      if (vx::isE(errmes)) return book::go_on;
      vx::ftext line(80);
      vxincs(line, errmes);
      if (vx::isE(errmes)) return book::go_on;
    }
    int32_t jump = 0;
    vx::ftext code(10);
    c.zgmsse(jump, code, errmes);
    if (vx::isE(errmes)) return book::go_on;
    const bool last = kmstsl == s.ncalc;
    if (!jump && !last) {
      const bool servants_calc = kmstsl <= 3 && mslave::st.dokmstslbyslave(kmstsl) != 0;
      if (servants_calc && pass != 0 && !(s.m == 1 && kmstsl == 1)) return book::skip_calc;
    } else {
      c.zgmwsf(jump, code, errmes);
      if (vx::isE(errmes)) return book::go_on;
      if (jump) {
        if (vx::rtrim(code) != "8260") {
          internal(errmes, "E-Unexpected MasterJumpsTo:" + std::string(vx::rtrim(code)));
          return book::go_on;
        }
        return book::next_pass;
      }
    }
    if (last)
      for (int32_t k = 1; k <= 3; ++k)
        if (mslave::st.slavekmstsl(k) != 0) {
          c.zgrslo(k, errmes);
          if (vx::isE(errmes)) return book::go_on;
        }
  }
  return book::go_on;
}

// The pass notes.
void notes(int32_t pass, fstr errmes) {
  const auto& s = zgpass::st;
  if (pass == 0) {
    vxto1("\\n --->  Beginning the preliminary %s", "pass (aimed at sets and subsets).", 0, errmes);
    if (vx::isE(errmes) || !pass_debg(240)) return;
    vx::ftext stamp(40);
    vxtdc(stamp, errmes);
    if (vx::isE(errmes)) return;
    vxto1("%t -- starting PRELIMINARY PASS [zggscod3] of %i-pass calculation.", vx::rtrim(stamp), 0, errmes);
    return;
  }
  if (kxinc1::st.isextp || zgpf1::st.kmstsl() > zgpf1::st.nmstsl()) return;
  if (!kxinc1::st.pgdsim) {
    vxto("\\n --->  Beginning the reads, formulas (etc).", errmes);
    if (vx::isE(errmes) || !pass_debg(240)) return;
    vx::ftext stamp(40);
    vxtdc(stamp, errmes);
    if (!vx::isE(errmes)) vxto1("%t -- starting READs & FORMULAs [zggscod3]", vx::rtrim(stamp), 0, errmes);
    return;
  }
  if (zgpf1::st.nsubint() == 1) {
    vxto2i("\\n --->  Beginning pass number %i", " of %i-pass calculation.", s.m, zgpf1::st.npasses(), errmes);
  } else {
    vx::ftext num(12);
    int32_t len = 0;
    vxpitc(zgpf1::st.ksint(), num, len, errmes);
    if (vx::isE(errmes)) return;
    vxtog("t", 0, "\\n --->  Beginning pass number %i", " of %i-pass calculation, %s %t.", "\\x", "subinterval",
          vx::rtrim(num), " ", s.m, zgpf1::st.npasses(), 0, 0, errmes);
  }
  if (vx::isE(errmes)) return;
  if (s.newton) vxto1(" [This is actual Euler step number %i.]", " ", pass, errmes);
  if (vx::isE(errmes) || !pass_debg(240)) return;
  vx::ftext stamp(40);
  vxtdc(stamp, errmes);
  if (!vx::isE(errmes)) vxto1("%t -- starting A PASS [zggscod3]", vx::rtrim(stamp), 0, errmes);
}

// The post-simulation notes and the complementarity progress.
void progress(fstr errmes) {
  const int32_t ps = postsim_pass();
  auto& s = zgpass::st;
  if (ps == 1) {
    vxtog("t", 0, "\\n [On this pass, do all reads and formulas, starting %t.", "\\x", "\\x", "from the updated data",
          " ", " ", 0, 0, 0, 0, errmes);
    if (!vx::isE(errmes))
      vxtog("t", 0, "\\n  This finds the post-simulation values of all %t.]\\n", "\\x", "\\x", "Coefficients", " ", " ",
            0, 0, 0, 0, errmes);
  } else if (ps == 2) {
    vxto2c("\\n [On this pass, do all sets, subsets and mappings",
           "\\n  defined in the PostSim part of the ZEP file.]\\n", " ", " ", errmes);
  } else if (ps == 3) {
    vxtog("t", 0, "\\n [On this pass, carry out all actions %t", "\\n  in the PostSim part of the ZEP file.]\\n", "\\x",
          "(reads, formulas, writes etc)", " ", " ", 0, 0, 0, 0, errmes);
  }
  if (vx::isE(errmes) || ps != 0) return;
  if (cplog2::st.trackapprox() && s.m > 1) {
    vxto2r("\\n Have completed %r of the approximate run so far.", "\\n If do not redo this next step, will have done",
           " ", " ", static_cast<float>(cpdbl2::st.fracdone()), 0, errmes);
    if (!vx::isE(errmes))
      vxto2rb("\\n  %r by the end of this next step.", "\\x", static_cast<float>(cpdbl2::st.fracnext()), 0, errmes);
    if (vx::isE(errmes)) return;
  }
  if (cplog1::st.approxrun() && cpdbl2::st.fracnext() == 1.0 && s.m < zgpf1::st.npasses()) {
    vxto2i("\\n  [Reducing number of steps from %i to %i.]\\n", "\\x", zgpf1::st.npasses(), s.m, errmes);
    zgpf1::st.npasses() = s.m;
  }
}

}  // namespace

// The Newton switches of a pass.
void vx::newton_switches(int32_t pass) {
  if (!delnewtl::st.exists()) return;
  if (pass != 0) kxinc5::st.newterr.fill(0);
  auto& r = newtrptlog::st;
  const bool first_calc1 = zgpass::st.m == 1 && zgpf1::st.kmstsl() == 1;
  delnewtl::st.addthispass() = (r.atstart() && first_calc1 && zgpf1::st.ksint() == 1) ||
                               (r.aftersubint() && first_calc1 && zgpf1::st.ksint() > 1) ||
                               (r.aftersim() && r.passown()) || r.allstages();
  const int32_t v = delnewtl::st.delnewti;
  if (v >= 1 && v <= kxinc1::st.smnd.size())
    kxinc1::st.smnd(v).set(delnewtl::st.addthispass() || zgpass::st.newton ? "y" : "n");
}

// Post-simulation pass 1: the files the statements read get the names of
// the updated data in version 3.
void vx::postsim_names() {
  auto& k = kxinc5::st;
  const int32_t numfl = zgpass::st.rv.numfl;
  const int32_t inter = 8 + (zgpf1::st.nsubint() - 1) % 2;
  for (int32_t f = 1; f <= numfl; ++f) {
    if (!k.flsm(f)) continue;
    const std::string_view type = vx::rtrim(k.fltyp(f));
    if (type != "old" && type != "wuv") continue;
    const int32_t from = k.flfm(f)[0] == 'h' ? (k.fludst(f)[0] == 'y' ? 2 : 1) : 0;
    if (from)
      k.afn(kxinc5::afv(f, 3)).set(k.afn(kxinc5::afv(f, from)));
    else
      k.afn(kxinc5::afv(f, 3)).set(k.afn(kxinc5::afv(numfl + 1, inter)));
    k.afs(kxinc5::afv(f, 3)).set("k");
  }
  if (k.mmnfl >= numfl + 1) {
    k.afn(kxinc5::afv(numfl + 1, 3)).set(k.afn(kxinc5::afv(numfl + 1, inter)));
    k.afs(kxinc5::afv(numfl + 1, 3)).set("k");
  }
}

namespace {

// The coefficient-value files after the statements of a pass.  Answers
// whether the run goes to its normal end.
bool value_files(const zgpcalls::table& c, fstr errmes) {
  auto& s = zgpass::st;
  const int32_t ps = postsim_pass();
  if (!(s.slc || s.cvl || s.udc)) return false;
  if (first_of_run() && s.subdone == 1 && ps != 1 && ps != 3) {
    c.zgwacv("slc", vx::value_selection("slc", ps), errmes);
    return false;
  }
  if (ps != 1 && ps != 3) return false;
  std::string_view code = s.slc ? "slc" : "udc";
  while (!code.empty()) {
    c.zgwacv(code, vx::value_selection(code, ps), errmes);
    if (vx::isE(errmes)) return false;
    if (!(s.slc && s.udc)) break;
    code = code == "slc" ? "udc" : (code == "udc" && s.avc ? "avc" : "");
  }
  if (s.avc && (ps == 3 || (ps == 1 && !psimmod1::st.dopostsimpass3))) {
    c.zgwavc(errmes);
    if (vx::isE(errmes)) return false;
  }
  if (ps == 3) return true;
  if (ps == 1 && !newtrptlog::st.passown() && !psimmod1::st.dopostsimpass2) return true;
  return false;
}

// The layout after the preliminary pass (or post-simulation pass 2).
void after_preliminary(const vx::model_layer& layer, const zgpcalls::table& c, int32_t pass, fstr errmes) {
  const bool ps2 = zgpostsim1::st.postsimpass2() != 0;
  if (pass_servant()) {
    c.zgrssl(errmes);
    if (vx::isE(errmes)) return;
  }
  if (zgmemwf::st.csshm && pass == 0) {
    layer.store->ssdaac(errmes);
    if (vx::isE(errmes)) return;
  }
  c.zgapr1(errmes);
  if (vx::isE(errmes) || ps2) return;
  c.zgapr2(errmes);
  if (vx::isE(errmes)) return;
  c.zgapr3(errmes);
  if (vx::isE(errmes)) return;
  int32_t count = 0;
  c.zgucwkst(count, errmes);
  if (vx::isE(errmes)) return;
  kxinc7::st.ducmemudx = std::max(2, count + 1);
  if (!kxinc1::st.pgdsim) kxinc5::st.newterr_dim = 1;
  if (zgprei::st.prelimsets()) {
    c.zgmem1(errmes);
    if (vx::isE(errmes)) return;
    c.zgmem2(errmes);
    if (vx::isE(errmes)) return;
  }
  c.zgtmem(errmes);
  if (vx::isE(errmes)) return;
  c.simarrays(errmes);
  if (vx::isE(errmes)) return;
  if (zgmemwf::st.csshm || pass_servant()) {
    layer.store->ssalac(kxinc1::st.numcs, kxinc1::st.cspostsim, kxinc5::st.mmnst, kxinc5::st.ssz, errmes);
  }
}

// A start from existing Equations and BCV files, after the layout: every
// coefficient again, the Equations file's counts and the LU arrays.
void pass_existing_equations(const vx::model_layer& layer, const zgpcalls::table& c, fstr errmes) {
  for (int32_t cs = 1; cs <= kxinc1::st.numcs; ++cs) {
    layer.store->ssal1c(cs, kxinc5::st.mmnst, kxinc5::st.ssz, errmes);
    if (vx::isE(errmes)) return;
  }
  int32_t ncvc = 0, ncomp = 0, ncol = 0, nz = 0;
  c.rdneq(ncvc, ncomp, ncol, nz, errmes);
  if (vx::isE(errmes)) return;
  if (ncvc != kxinc1::st.numcvc || ncomp != kxinc5::st.mmcomp || ncol != kxinc5::st.zpcol) {
    vxto2c("\\n Is count mismatch between some features of the",
           "\\n  Equations file being used and the Auxiliary files.", " ", " ", errmes);
    if (vx::isE(errmes)) return;
    return pass_own(errmes, "E-Eq file not compatible with Auxiliary files");
  }
  // The LU arrays from the file's nonzeros: twice as many for a
  // simulation, or what the start-with statements ask when that is more.
  auto& least = bqnz2::st;
  const bool accurate = cplog1::st.accrun() != 0;
  if (!kxinc1::st.pgdsim) {
    c.allmnz(nz, nz, 0, errmes);
    least.minnz() = std::max(least.minnz(), nz);
    least.minnz1() = std::max(least.minnz1(), nz);
  } else if (!accurate) {
    const int32_t twice = 2 * nz;
    const auto& z = zgstmnz::st;
    c.allmnz(std::max(twice, z.mmnz), std::max(twice, z.mmnz1), std::max(twice, z.mmnz2), errmes);
    least.minnz() = std::max(least.minnz(), twice);
    least.minnz1() = std::max(least.minnz1(), twice);
  }
  if (vx::isE(errmes)) {
    // The memory there is, for the user, before the run stops.
    vx::ftext e2(70);
    c.zgtmem(e2);
    return;
  }
  if (!kxinc1::st.pgdsim || !accurate) {
    c.zgtmem(errmes);
    if (vx::isE(errmes)) return;
    if (pass_debg(95)) {
      float megabytes = 0;
      vxhmem("after preliminary allocation of MMNZ,MMNZ1 (USOEBC case)", megabytes, errmes);
      if (vx::isE(errmes)) return;
    }
  }
  nwnz::st.fromeqfile() = 1;
}

// A simulation with complementarities, outside the post-simulation part.
bool pass_complementarities() {
  return kxinc1::st.pgdsim && kxcomp::st.numcp > 0 && !zgpostsim1::st.postsim() && !kxinc1::st.isextp;
}

// After a step that stopped because the left-hand-side matrix is singular,
// the states before the step, for the analysis; the step's own error
// stands.
void singular_states(const zgpcalls::table& c, fstr errmes) {
  const std::string_view e = errmes.view();
  if (!pass_complementarities() || e.substr(0, 5) != "E-LHS" || e.find("singular") == std::string_view::npos) return;
  vx::ftext e2(70);
  int32_t ok = 1;
  c.zgcpsc("rep-states", ok, e2);
}

// Steps 23.3 and 24 of a pass: the statement blocks and the extra
// statements.
void statements(const vx::model_layer& layer, const zgpcalls::table& c, int32_t pass, fstr errmes) {
  auto& s = zgpass::st;
  kxinc1::st.docbc = 1;
  vxseha(kxinc1::st.echo1 ? "on" : "off", errmes);
  if (vx::isE(errmes)) return;
  const bool main_pass = pass != 0;
  const bool need_flags =
      pass == 0 || (first_of_run() && !zgpf1::st.usoebc()) || (main_pass && !s.doflagsset) || postsim_pass() != 0;
  if (need_flags && !kxinc1::st.isextp) {
    c.doflags(errmes);
    if (vx::isE(errmes)) return;
    if (main_pass && !first_of_run()) {
      if (s.approx)
        s.doflagsset = 1;
      else if (!s.newton && !newtrptlog::st.aftersim())
        s.doflagsset = 1;
    }
  }
  posfil(zgun1::st.axs(), "BCBC", vxbas1::st.tfilpb, errmes);
  if (vx::isE(errmes)) return;
  vxcpu(s.cpustmts);
  pass_clock(s.elstmts, errmes);
  if (vx::isE(errmes)) return;
  kxinc1::st.ndzval = 0;
  if (first_of_run() && (s.equations || s.lsswout)) {
    for (int32_t k = 1; k <= 2 && !vx::isE(errmes); ++k) c.zglssw(k, errmes);
    if (vx::isE(errmes)) return;
  }
  s.actp = "1 ";
  s.actno = 0;
  s.rv.axsun = zgun1::st.axs();
  {
    // The statement records come from the Auxiliary Statement file: one
    // that does not hold together is that file's damage, not the
    // program's fault.
    const vx::reading_input records(s.rv.axsun, "the statement records");
    for (const auto& block : layer.blocks) {
      block(s.rv, errmes);
      if (vx::isE(errmes)) return;
    }
  }
  if (s.exs) zgexs(c, errmes);
}

}  // namespace

namespace vx {

int32_t pass_version(int32_t postsim, int32_t pass, int32_t m, int32_t ksint) {
  if (postsim == 1) return 3;
  if (postsim == 2 || postsim == 3) return 1;
  if (m == 1 || pass == 0) return ksint <= 1 ? 1 : 8 + ksint % 2;
  return m % 2 == 1 ? 4 : 3;
}

std::string_view value_selection(std::string_view code, int32_t postsim) {
  const auto& p = psimmod1::st;
  if (code == "slc") {
    if (!p.dopostsimpass1) return "all";
    if (postsim == 1) return p.dopostsimpass3 ? "none" : "juststss";
    if (postsim == 3) return "juststss";
    return "notstss";
  }
  if (postsim == 1) return p.dopostsimpass2 ? "notstss" : "all";
  if (postsim == 3) return "juststss";
  return "all";
}

}  // namespace vx

void zgexs(const zgpcalls::table& c, fstr errmes) {
  auto& s = zgpass::st;
  const int32_t unit = zgun1::st.exs();
  vxrew(unit, errmes);
  if (vx::isE(errmes)) return;
  const vx::record_source src{unit, vx::runs::read_report::common, passes_name};
  vx::run_values& rv = s.rv;
  while (true) {
    s.actp = "??";
    s.actno = -4;
    vx::ftext actp(2);
    if (!vx::read_tag(src, actp, errmes)) {
      s.reported = 1;
      return;
    }
    const std::string_view code = actp.view();
    rv.axsun = unit;
    if (code == "ss" || code == "tr") {
      if (code == "ss" && (zgprei::st.prelim() || zgpostsim1::st.postsimpass2())) {
        int32_t ssno = 0, litsn = 0;
        vx::ftext settp(1), sstp(1);
        zgrssi(unit, 1, ssno, settp, litsn, sstp, errmes);
        if (vx::isE(errmes)) return;
        if (ssno < 1 || ssno > kxinc5::st.numss) return internal(errmes, "E-Unexpected SSNO on extra (EXS) file");
        const char part = zgprei::st.prelim() ? 'n' : 'y';
        if ((sstp[0] == 'C' || settp[0] == 'n') && kxinc5::st.sspostsim(ssno)[0] == part) {
          vx::give_subset_slot(ssno, litsn, errmes);
          if (vx::isE(errmes)) return;
        }
      }
      vx::ftext last(2);
      int32_t outno = s.actno;
      c.zgdeac(code, rv, last, outno, errmes);
      if (vx::isE(errmes)) return;
      s.actp = last;
      s.actno = outno;
    } else if (code == "3t") {
      c.zgscrs(rv, errmes);
      if (vx::isE(errmes)) return;
      s.actp = rv.iswr ? "wr" : "??";
      if (rv.iswr) s.actno = rv.wrstno;
    } else if (code == "st") {
      vxbsp(unit, 1, errmes);
      if (vx::isE(errmes)) return;
      int32_t setno = 0;
      c.zgst(setno, rv, errmes);
      if (vx::isE(errmes)) return;
      s.actp = "st";
      s.actno = setno;
    } else if (code == "dn") {
      return;
    } else if (code == "mk") {
      // The mark at the head of a Command file's EXS file (a work file of
      // the run, held while it goes on): no action.
      continue;
    } else {
      return internal(errmes, "E-Unexpected ThisACTP on extra (EXS) file");
    }
  }
}

namespace {

// The approximate run of a complementarity simulation steps by lengths
// that redone steps change; it ends when the whole run is done.
bool progress_tracked() { return cplog2::st.trackapprox() && cplog1::st.approxrun() && !zgpostsim1::st.postsim(); }

// The fraction of the approximate run done at the end of the next step;
// a sum within rounding of the whole run is the whole run.
void next_step_end() {
  auto& d = cpdbl2::st;
  const double end = d.fracdone() + d.steplen();
  d.fracnext() = end >= 0.9999995231628418 ? 1.0 : end;
}

// After the complementarity check of a step of the approximate run: a step
// in which some state changed part way is done again, shortened to the
// fraction where the first change happened; a redone step without a state
// change is done again slightly longer; otherwise the step counts and the
// next one has the usual length.  Answers true when the step is redone.
// BASE keeps the length of the step before its first redo.
bool step_redone(double& base) {
  auto& d = cpdbl2::st;
  auto& frac = cpdbl1::st.redofrac();
  auto& redoing = cplog2::st.cprdos();
  auto& again = cplog3::st.redolonger();
  if (!progress_tracked()) {
    // Steps of fixed length are never redone.
    redoing = again = 0;
    return false;
  }
  if (redoing && again) {
    // Lengthening stops at the full step, which is then taken.
    if (frac >= 1.0) {
      redoing = again = 0;
    } else {
      frac = std::min(1.0, frac + 9.999999747378752e-5);
      d.steplen() = base * frac;
      return true;
    }
  } else if (redoing) {
    base = d.steplen();
    d.steplen() = base * frac;
    return true;
  }
  d.fracdone() = d.fracnext();
  d.steplen() = cpdbl3::st.steplen();
  return false;
}

// The pass counter starts so that the first pass is the preliminary one
// only in the first calculation of the first subinterval; the steps of an
// approximate run get their length, and a post-simulation run its passes.
bool start_passes(int32_t kmstsl, int32_t ksint, fstr errmes) {
  int32_t& pass = zgpf1::st.passno();
  pass = kmstsl == 1 && ksint == 1 && zgprei::st.prelimsets() ? cplog1::st.accrun() - 1 : 0;
  zgpass::st.m = pass;
  if (cplog2::st.trackapprox()) {
    const double step = zgpf1::st.nsteps() > 0 ? 1.0 / zgpf1::st.nsteps() : 1.0;
    cpdbl2::st.steplen() = cpdbl3::st.steplen() = step;
    if (kmstsl == 1 && cplog1::st.approxrun() && pass < 0 && cpdbl2::st.fracnext() == 0) cpdbl2::st.fracnext() = step;
  }
  if (!zgpostsim1::st.postsim()) return true;
  if (psimmod1::st.dopostsimpass3)
    zgpf1::st.npasses() = 3;
  else if (psimmod1::st.dopostsimpass1)
    zgpf1::st.npasses() = 1;
  else
    return internal(errmes, "E-Unexpected DoPostsim values"), false;
  kxinc1::st.isextp = 0;
  return true;
}

// The flags of pass PASS: which post-simulation pass it is (with the
// simulation steps that pass 2 and 3 begin with), the preliminary pass,
// the pass index and the end of the next step of an approximate run.
bool begin_pass(const zgpcalls::table& c, int32_t pass, fstr errmes) {
  auto& post = zgpostsim1::st;
  post.postsimpass1() = post.postsimpass2() = post.postsimpass3() = 0;
  if (post.postsim() && pass >= 1 && pass <= 3)
    (pass == 1 ? post.postsimpass1() : pass == 2 ? post.postsimpass2() : post.postsimpass3()) = 1;
  if (pass >= 2) newtrptlog::st.passown() = 0;
  if (kxinc1::st.pgdsim && zgpostsim1::st.postsimpass2()) {
    c.zgetsp(errmes);
    if (vx::isE(errmes)) return false;
  }
  if (kxinc1::st.pgdsim && zgpostsim1::st.postsimpass3()) {
    c.zgssim(errmes);
    if (vx::isE(errmes)) return false;
  }
  nwnz::st.passclear() = 0;
  zgsin1::st.singular() = 0;
  zgprei::st.prelim() = pass == 0 ? 1 : 0;
  ++zgpass::st.m;
  if (progress_tracked() && pass > 0) next_step_end();
  return true;
}

// What a pass that carries out statements does first: clocks, the
// preliminary pass's set-up, the rewind of the statement file, the notes
// and the list of values kept for the simulation.
bool pass_preamble(const zgpcalls::table& c, int32_t pass, int32_t kmstsl, fstr errmes) {
  auto& s = zgpass::st;
  if (!pass_servant() && s.m == 1 && repmastservelapsed::st.on) {
    pass_clock(s.elfirst, errmes);
    if (vx::isE(errmes)) return false;
  }
  if (!zgpf1::st.usoebc() && pass == 0) {
    c.zgbpre(errmes);
    if (vx::isE(errmes)) return false;
  }
  if (pass == 0) {
    c.firstalloc(errmes);
    if (vx::isE(errmes)) return false;
  }
  if (s.rewind) {
    if (pass == 0 || (s.m == 1 && kmstsl == 1)) {
      vxrew(zgun1::st.cwk(), errmes);
      if (vx::isE(errmes)) return false;
    } else {
      s.rewind = 0;
    }
  }
  notes(pass, errmes);
  if (vx::isE(errmes)) return false;
  vxcpu(s.cpupass);
  pass_clock(s.elpass, errmes);
  if (vx::isE(errmes)) return false;
  if (pass == 0 || first_of_run()) zgsmvl::st.tpsmvl = 0;
  if (pass == 0) {
    smvlst0::st.smvlst.deallocate();
    smvlst0::all_smvlst(kxinc1::st.mmncs, errmes);
    if (vx::isE(errmes)) return false;
  }
  return true;
}

// The switches of a pass that carries out statements: Newton's method,
// progress, echo and the right-hand-side switch.  RUN false: the pass
// extrapolates (or is a later calculation's first) and carries out none.
bool statement_switches(const zgpcalls::table& c, int32_t pass, int32_t kmstsl, int32_t ksint, bool& run, fstr errmes) {
  auto& s = zgpass::st;
  if (s.m > 1) {
    cplog9::st.statechangecopy() = cplog9::st.statechange();
    cplog9::st.statechange() = 0;
  }
  if (s.equations) {
    c.zgnewt(errmes);
    if (vx::isE(errmes)) return false;
  }
  progress(errmes);
  if (vx::isE(errmes)) return false;
  vx::newton_switches(pass);
  auto& k1 = kxinc1::st;
  k1.kzc = s.m == 1 ? s.kzero1 : s.kzero2;
  if (pass == 0 || postsim_pass() != 0)
    k1.echo1 = 1;
  else if (k1.pgdsim)
    k1.echo1 = s.echoall || (s.m == 1 && kmstsl == 1 && ksint == (pass_servant() ? mslave::st.thisslaveksint : 1));
  else
    k1.echo1 = s.echoall;
  k1.fmrhsc = !((zgpf1::st.usoebc() && ksint == 1) || (s.eqonly && first_of_run()) || pass_debg(12) || !k1.pgdsim);
  if (kxinc5::st.nsubto > 0) {
    if (zgpf1::st.usoebc()) return pass_own(errmes, "E-Subtotals and reusing old Eq file not compatible"), false;
    if (s.newton) return pass_own(errmes, "E-Subtotals and Newton's method not compatible"), false;
  }
  vxsefo(k1.echo1);
  if (k1.isextp || (zgpf1::st.nmstsl() == 1 && kmstsl == 2)) {
    if (k1.isextp) {
      vxto("\\n ---> Beginning the extrapolation.", errmes);
      if (vx::isE(errmes)) return false;
    }
    run = false;
  }
  return true;
}

// The run values that the statement executors get in this pass.
bool pass_run_values(int32_t pass, int32_t kmstsl, int32_t ksint, fstr errmes) {
  auto& s = zgpass::st;
  const int32_t ps = postsim_pass();
  auto& rv = s.rv;
  rv.rdfsno = vx::pass_version(ps, pass, s.m, ksint);
  if (ps == 1) vx::postsim_names();
  const int32_t fstpas = ps == 2 || ps == 3 || (ps == 0 && s.m == 1 && kmstsl == 1 && !zgpf1::st.usoebc()) ? 1 : 0;
  rv.fstpas = rv.frstrd = rv.wrfsno = fstpas;
  // The run's write and final-update flags of this pass, which the
  // transfers and the writes of whole files follow.
  rv.dowr = s.dowrites;
  rv.doud = s.dofinalupd;
  rv.latpas = rv.rdalt = ksint > 1 || s.m > 1 ? 1 : 0;
  rv.passno = s.m;
  rv.npass = zgpf1::st.npasses();
  rv.ksint = ksint;
  rv.nsubint = zgpf1::st.nsubint();
  rv.subcnt = s.subdone;
  vxseha(kxinc1::st.echo1 ? "on" : "off", errmes);
  return !vx::isE(errmes);
}

// The statements of the pass: none in a later calculation's first pass
// (NEXT_PASS), the equations and values of an existing Equations file when
// one is reused (the preliminary pass then only lays out: LAYOUT_ONLY),
// else the statement blocks of the model.
bool pass_statement_blocks(const vx::model_layer& layer, const zgpcalls::table& c, int32_t pass, int32_t kmstsl,
                           int32_t ksint, bool& layout_only, bool& next_pass, fstr errmes) {
  auto& s = zgpass::st;
  if (s.m == 1 && kmstsl > 1) {
    kxinc1::st.docbc = 0;
    next_pass = true;
  } else if (zgpf1::st.usoebc() && (pass == 0 || (s.m == 1 && ksint == 1))) {
    kxinc1::st.docbc = 0;
    if (pass == 0) {
      c.bcv_tables(errmes);
      if (vx::isE(errmes)) return false;
      layout_only = true;
    } else {
      c.bcv_values(errmes);
      if (vx::isE(errmes)) return false;
      if (s.exs) zgexs(c, errmes);
    }
  } else {
    statements(layer, c, pass, errmes);
    if (vx::isE(errmes)) singular_states(c, errmes);
  }
  return !vx::isE(errmes);
}

// How the statements of a pass ended.
enum class statements_end { go_on, files_done, failed };

// After the statements of a pass: the end of the equations, the
// complementarity check at the end of a step (REDO: the step is done
// again), the times, the files of values, and the required ranges.
statements_end after_statements(const zgpcalls::table& c, int32_t pass, bool& redo, double& redo_base, fstr errmes) {
  auto& s = zgpass::st;
  // The statement blocks of a model with equations end them on the first
  // pass of the run.
  if (s.equations && first_of_run() && !s.szendn)
    return internal(errmes, "E-Expect SZENDN  true"), statements_end::failed;
  c.zgcdf(errmes);
  if (vx::isE(errmes)) return statements_end::failed;
  if (cplog1::st.accrun()) cplog1a::st.noallwrites() = 1;
  // The end of a step of the approximate run, or of the only run.
  if (pass_complementarities() && pass > 0 && !cplog1::st.accrun()) {
    c.zgcpsc("end-step", s.subintok, errmes);
    if (vx::isE(errmes)) return statements_end::failed;
    redo = step_redone(redo_base);
  }
  float now = 0;
  vxcpu(now);
  if (zgpf1::st.cputimes()) {
    vxtog("t", 0, "[CPU for %t is %r seconds.]", "\\x", "\\x", "reads, formulas etc", " ", " ", 0, 0, now - s.cpustmts,
          0, errmes);
    if (vx::isE(errmes)) return statements_end::failed;
    elapsed("Elapsed time for reads, formulas etc is:", s.elstmts, errmes);
    if (vx::isE(errmes)) return statements_end::failed;
  }
  if (value_files(c, errmes)) return statements_end::files_done;
  if (vx::isE(errmes)) return statements_end::failed;
  if (!s.rv.allinr) {
    vxto1("\\n Values of at least one coefficient are not in the %s.", "required range", 0, errmes);
    if (!vx::isE(errmes)) vxto("\\n (See the earlier message.)", errmes);
    if (vx::isE(errmes)) return statements_end::failed;
    return pass_own(errmes, "E-Coeff out of range"), statements_end::failed;
  }
  return statements_end::go_on;
}

}  // namespace

void zgpasses(const vx::model_layer& layer, const zgpcalls::table& c, vx::calc_next& next, fstr errmes) {
  auto& s = zgpass::st;
  const int32_t kmstsl = zgpf1::st.kmstsl(), ksint = zgpf1::st.ksint();
  next = vx::calc_next::end_calc;
  if (!start_passes(kmstsl, ksint, errmes)) return;
  int32_t& pass = zgpf1::st.passno();
  double redo_base = 0;

  while (true) {
    ++pass;
    if (!begin_pass(c, pass, errmes)) return;
    bool redo = false;
    bool statements_done = false;
    const book b = bookkeeping(c, pass, errmes);
    if (vx::isE(errmes)) return;
    switch (b) {
      case book::skip_calc:
        next = vx::calc_next::skip_calc;
        return;
      case book::skip_subinterval:
        next = vx::calc_next::skip_subinterval;
        return;
      case book::singularity_end:
        next = vx::calc_next::singularity_end;
        return;
      case book::next_pass:
        statements_done = true;
        break;
      case book::go_on:
        break;
    }
    if (!statements_done && !pass_preamble(c, pass, kmstsl, errmes)) return;

    // A servant's preliminary pass reads its sets from its Slave Set file;
    // its first main pass sets up the equations.
    bool layout_only = !statements_done && pass_servant() && pass == 0;
    if (!statements_done && !layout_only && pass_servant() && s.m == 1) {
      if (kmstsl != mslave::st.thisslavekmstsl) return internal(errmes, "E-Expect KMSTSL=ThisSlaveKMSTSL");
      c.servant_equations(c, errmes);
      if (vx::isE(errmes)) return;
      kxinc1::st.echo1 = s.echoall || (ksint == 1 && s.m == 1) ? 1 : 0;
      statements_done = true;
    }

    bool run_statements = !statements_done && !layout_only;
    if (run_statements && !statement_switches(c, pass, kmstsl, ksint, run_statements, errmes)) return;
    if (run_statements) {
      if (!pass_run_values(pass, kmstsl, ksint, errmes)) return;
      bool next_pass = false;
      if (!pass_statement_blocks(layer, c, pass, kmstsl, ksint, layout_only, next_pass, errmes)) return;
      if (!layout_only && !next_pass) {
        const statements_end e = after_statements(c, pass, redo, redo_base, errmes);
        if (e == statements_end::files_done) next = vx::calc_next::normal_end;
        if (e != statements_end::go_on) return;
      }
    }

    if ((pass == 0 && !statements_done) || zgpostsim1::st.postsimpass2()) {
      after_preliminary(layer, c, pass, errmes);
      if (vx::isE(errmes)) return;
      if (zgpf1::st.usoebc() && pass == 0) {
        pass_existing_equations(layer, c, errmes);
        if (vx::isE(errmes)) return;
      }
    }

    // A redone step is the same pass again, reading the same data.
    if (redo) {
      --pass;
      --s.m;
      continue;
    }
    // The approximate run goes on until all of it is done, however many
    // steps that takes.
    if (progress_tracked() && pass > 0 ? cpdbl2::st.fracdone() >= 1.0 : pass >= zgpf1::st.npasses()) return;
  }
}
