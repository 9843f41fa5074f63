#include "driver/output_files.h"

#include <algorithm>
#include <array>
#include <string>

#include "command_file/option_blocks.h"
#include "command_file/parameters.h"
#include "command_file/vxcm.h"
#include "command_file/zgbas1.h"
#include "data_files/naming.h"
#include "driver/accuracy_statements.h"
#include "driver/method_statements.h"
#include "driver/output_context.h"
#include "driver/run_blocks.h"
#include "driver/simulation_files.h"
#include "driver/work_files.h"
#include "header_arrays/copy_close.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_records.h"
#include "header_arrays/text_blocks.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/mslave.h"
#include "run_frame/close_files.h"
#include "run_frame/constants.h"
#include "run_frame/file_names.h"
#include "run_frame/log_files.h"
#include "run_frame/number_text.h"
#include "run_frame/open_files.h"
#include "run_frame/strings.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "simulation_steps/coef_value_files.h"
#include "statements/history_text.h"

namespace {

using vx::ondf_context;

constexpr std::string_view zgondf_name = "ZGONDF";

// Takes a unit from the pool under the 6-character description.
bool output_take_unit(ondf_context& c, std::string_view desc, int32_t& unit) {
  vx::ftext d(6, desc);
  vxuni2("new", unit, d, c.q.e);
  return c.ok();
}

// The name up to its last non-blank character.
std::string significant(std::string_view name) { return std::string(vx::rtrim(name)); }

// The units of the run's own files, whether or not their files are opened.
bool take_units(ondf_context& c) {
  static constexpr struct {
    std::string_view desc;
    int32_t word;
  } units[] = {
      {"EQSUN ", zgun1::equations}, {"DSPUN ", zgun1::display}, {"BCVUN ", zgun1::bcv},      {"CWKUN ", zgun1::cwk},
      {"SWKUN ", zgun1::swk},       {"PWKUN ", zgun1::pwk},     {"SLNUN ", zgun1::solution}, {"DWKUN ", zgun1::dwk},
      {"IWKUN ", zgun1::iwk},       {"SLXUN ", zgun1::xac},     {"EWKUN ", zgun1::ewk},      {"UWUN  ", zgun1::uwk},
      {"ENVUN ", zgun1::env},       {"SHUN  ", zgun1::sh},      {"UXUN1 ", zgun1::ux1},      {"UXUN2 ", zgun1::ux1 + 1},
      {"UXUN3 ", zgun1::ux1 + 2},   {"UXUN4 ", zgun1::ux1 + 3}, {"RDTUN ", zgun1::rdt},      {"E2KUN ", zgun1::e2k},
      {"PNSUN ", zgun1::pns},       {"ENSUN ", zgun1::ens},     {"SBTUN ", zgun1::sbt}};
  for (const auto& u : units) {
    if (!output_take_unit(c, u.desc, zgun1::st.w(u.word))) return false;
    if (u.word == zgun1::equations || u.word == zgun1::display) zgun1::st.w(u.word + 1) = -1;
  }
  rdti::st.unit = zgun1::st.rdt();
  e2wk::st.unit = zgun1::st.e2k();
  return true;
}

bool suffixes(ondf_context& c) {
  const std::array<std::pair<std::string_view, vx::ftext*>, 9> kinds = {{{"eq", &c.sufeq},
                                                                         {"sln", &c.sufsln},
                                                                         {"xac", &c.sufxac},
                                                                         {"ewk", &c.sufewk},
                                                                         {"uwk", &c.sufuwk},
                                                                         {"swk", &c.sufswk},
                                                                         {"pwk", &c.sufpwk},
                                                                         {"dwk", &c.sufdwk},
                                                                         {"iwk", &c.sufiwk}}};
  for (const auto& [code, suffix] : kinds) {
    int32_t len = 0;
    vxsuf(code, *suffix, len, c.q.e);
    if (!c.ok()) return false;
  }
  return true;
}

bool record_lengths(ondf_context& c) {
  auto& o = c.out;
  const std::pair<std::string_view, int32_t*> keys[] = {
      {"mmrli", &o.mmrli}, {"mmrlr", &o.mmrlr}, {"mmrlch", &o.mmrlch}, {"mmrdr", &o.mmrdr}};
  for (const auto& [key, value] : keys) {
    vxbnf1(key, *value, c.q.e);
    if (!c.ok()) return false;
  }
  return true;
}

// The outputs before anything is read: names blank with length 1, no
// existing SLC file, no method, the accuracy defaults.
void defaults(ondf_context& c) {
  auto& o = c.out;
  for (vx::ftext* n : {&o.eqname, &o.oldslc, &o.slnname, &o.dspname, &o.slcname, &o.udcname, &o.avcname, &o.cvlname,
                       &o.xacname, &o.swk, &o.pwk, &o.dwk, &o.iwk, &o.ewk, &o.uwk, &o.pns, &o.ens})
    n->fill();
  o.leqf = o.loldslc = o.lsln = o.ldspf = 1;
  o.lslnroot = o.usoebc = o.wreq = o.doslc = o.doudc = o.doavc = o.wrcvl = 0;
  zgpf1::st.usoebc() = 0;
  kxinc1::st.method.fill();
  vx::accuracy_defaults();
}

// The CVL file of a run without a simulation: named, created and given
// its first headers, when the request (vx::cvl_request) stands.
bool cvl_file(ondf_context& c) {
  auto& q = c.q;
  auto& o = c.out;
  if (!c.cvlreq) return true;
  vx::ftext name(512, o.cvlname.view());
  o.wrcvl = 1;
  if (!output_take_unit(c, "CVLUN ", zgslc1::st.unit())) return false;
  if (!q.say("\\n (Will write CVL file).")) return false;
  vxreps("cmf", c.endscmf, vx::rtrim(c.root), name, q.e);
  if (!c.ok()) return false;
  vxomsf(name, ".cvl", q.e);
  if (!c.ok()) return false;
  o.cvlname = significant(name) + ".cvl";
  const int32_t unit = zgslc1::st.unit();
  int32_t ok = 0;
  {
    // Written under a temporary name, taking its own at the normal end of
    // the run, so that a failed run leaves a file of that name as it was.
    const vxopen::staging_new_files staging;
    opflpn(unit, vx::rtrim(o.cvlname), "new", "header", ok, q.e);
  }
  if (!c.ok()) return false;
  if (!ok) return q.refuse("E-Unable to open CVL file");
  zgslc1::st.open() = 1;

  vx::ftext stamp(40);
  vxtdc(stamp, q.e);
  if (!c.ok()) return false;
  wrtmdt(unit, "unformatted", stamp, "XXTD", "when CVL file created", q.e);
  if (!c.ok()) return false;
  vxflwt("wr", unit, vxbas1::st.programslfilewritetype, q.e);
  if (!c.ok()) return false;
  int32_t nb = 4;
  vxflnb("wr", unit, nb, q.e);
  if (!c.ok()) return false;
  wrcref(unit, c.run.program, "header", q.e);
  if (!c.ok()) return false;
  const int32_t nmstsl = std::clamp(zgpf1::st.nmstsl(), 0, 3);
  zgwhs(unit, "slc", c.run.program, 0, std::span<const int32_t>(kxinc5::st.mstsl.data(), nmstsl), kxinc1::st.method,
        q.e);
  return c.ok();
}

// The heading records copied from the Auxiliary Table file and the Command
// file into the Solution file, the SLC or CVL file, the UDC file and the
// AVC file, with the Header Array echo off.
bool heading_records(ondf_context& c) {
  auto& q = c.q;
  auto& o = c.out;
  const bool sim = c.run.simulation != 0;
  // A servant's SLC file is its master's information file, not headed here.
  if (sim && mslave::st.isslave) return true;
  const int32_t axt = zgun1::st.axt();
  const int32_t sln = zglg1::st.solution() ? zgun1::st.solution() : 0;
  const int32_t slc = zgslc1::st.open() ? zgslc1::st.unit() : 0;
  if (o.doslc && o.wrcvl) return q.internal("E-DOSLC/WRCVL problem");
  // The files that exist, and the target of ZPFL, STFL and CMDF.
  std::vector<int32_t> files;
  for (int32_t u : {sln, slc, o.doudc ? o.udcun : 0, o.doavc ? o.avcun : 0})
    if (u) files.push_back(u);
  const int32_t target = sim ? sln : (o.wrcvl ? slc : 0);

  vx::ha_echo_off echo(q.e);
  if (!c.ok()) return false;
  vx::ftext lead(4);
  for (std::string_view h : {"ZPFL", "STFL"}) {
    if (h == "STFL" && !sim) break;
    if (!target) break;
    int32_t found = 0;
    psfils(axt, h, lead, found, q.e);
    if (!c.ok()) return false;
    if (!found) continue;
    vxtrhd(h, axt, target, q.e);
    if (!c.ok()) return false;
  }
  if (!sln && !(o.wrcvl && slc)) return true;

  int32_t found = 0;
  vx::ftext tmdate(40), longname(70);
  rdtmdt(axt, "unformatted", "DTXT", found, tmdate, longname, q.e);
  if (!c.ok()) return false;
  if (!found) return q.internal("E-Time/date stamp not found on AXT/KXT file");
  for (int32_t u : files) {
    wrtmdt(u, "unformatted", tmdate, "XXTT", "when ZEPLA created MIN,AXT/KXT files", q.e);
    if (!c.ok()) return false;
  }

  psfils(axt, "TSFN", lead, found, q.e);
  if (!c.ok()) return false;
  if (found) {
    vx::TextArr names(2, 256);
    getcvc(axt, "TSFN", names, 2, 1, 2, 256, longname, q.e);
    if (!c.ok()) return false;
    for (int32_t u : files) {
      putcv(u, "TSFN", names, 2, 1, 2, 256, longname, q.e);
      if (!c.ok()) return false;
    }
  }

  if (!c.cmf) return true;
  int32_t cmfun = 0;
  if (!output_take_unit(c, "XCMFUN", cmfun)) return false;
  int32_t ok = 0;
  opflpn(cmfun, vx::rtrim(c.run.files.cmf), "old", "formatted", ok, q.e);
  if (!c.ok()) return false;
  if (ok) {
    const bool ha = vx::rtrim(vxbas1::st.programslfilewritetype) == "ha";
    int32_t nlines = 0;
    vxdt4b(ha ? "ttoha" : "tto4b", cmfun, target, 512, "CMDF", found, nlines, q.e);
    if (!c.ok()) return false;
    clseq(cmfun, "keep", q.e);
    if (!c.ok()) return false;
  }
  vxunit("end", cmfun, q.e);
  if (!c.ok()) return false;
  vx::TextArr cmfname(1, 256);
  cmfname(1).set(c.run.files.cmf.view().substr(0, 256));
  for (int32_t u : files) {
    putcv(u, "CMFN", cmfname, 1, 1, 1, 256, "Name of the Command file", q.e);
    if (!c.ok()) return false;
  }
  return true;
}

// The Display file: named from the statement, the Command file's root or
// the terminal, created and labelled.
bool display_file(ondf_context& c) {
  auto& q = c.q;
  auto& o = c.out;
  const int32_t unit = zgun1::st.display();
  const int32_t width = zgdspi::st.dspwid();
  int32_t ok = 0;
  if (c.cmf) {
    int32_t found = 0;
    if (!q.text("display file =", 4, found, o.dspname)) return false;
    if (found) {
      vxreps("cmf", c.endscmf, vx::rtrim(c.root), o.dspname, q.e);
      if (!c.ok()) return false;
    } else if (c.endscmf) {
      o.dspname = significant(c.root.view().substr(0, static_cast<std::size_t>(c.rootlen))) + ".dis";
    } else {
      if (!q.say2("\\n \\%\\% Display file name has not been specified.\\n (Put a statement of the form\\n  "
                  "\"display file = <file_name> ;\"\\n in your Command file.)",
                  "(Alternatively, change Command file name suffix to \".CMF\".\\n Then Display file will be given "
                  "same root name as the Command file.)"))
        return false;
      return q.refuse("E-Display file name not specified");
    }
    int32_t used = 0;
    {
      // The data files are not open yet: their names are guarded here.
      const vx::data_files_guarded named(c.run.files.cmf.view());
      const vxopen::staging_new_files staging;
      opsfpn(unit, vx::rtrim(o.dspname), "new", "formatted", width, used, ok, q.e);
    }
    if (!c.ok()) return false;
    if (!ok) return q.refuse("E-Display file not opened");
    o.ldspf = nlfnam(o.dspname, 0, q.e);
    if (!c.ok()) return false;
    vxiefn(0, unit, "Display file is", q.e);
    if (!c.ok()) return false;
  } else {
    if (!q.say(" Name of the Display file \\n ------------------------")) return false;
    int32_t used = 0, lusnam = 0;
    const vxopen::staging_new_files staging;
    opsfl(unit, 0, " ", "new", "formatted", 0, " ", 0, " ", width, used, o.dspname, lusnam, 0, ok, q.e);
    if (!c.ok()) return false;
    if (!ok) return q.refuse("E-Display file not opened");
    o.ldspf = std::max(lusnam, 1);
  }
  zglg1::st.display() = 1;
  vxiefn(unit, unit, "This Display file is", q.e);
  if (!c.ok()) return false;
  wrcref(unit, c.run.program, "print", q.e);
  if (!c.ok()) return false;
  // Written under a temporary name, like the data files, and given its own
  // at the normal end of the run; after a failure it is kept (as an
  // incomplete file) only when it shows more than its banner.
  std::string given;
  if (vxfiles::name_of(unit, given)) {
    vxfiles::mark_bare(given);
    vxfiles::keep_staged(given);
  }
  int32_t u = unit;
  vxunit("w" + vx::itoa(width), u, q.e);
  if (!c.ok()) return false;
  vxfnrp("display file", unit, q.e);
  if (!c.ok()) return false;
  niouf::st.count += 1;
  return true;
}

// The RDT file, on which the read executor records data read from the
// terminal; up to 30 attempts.
bool rdt_file(ondf_context& c, vx::ftext& name) {
  auto& q = c.q;
  const int32_t unit = rdti::st.unit;
  for (int32_t attempt = 1; attempt <= 30; ++attempt) {
    // Named after the Solution file or the Command file, unless a file has
    // that name: a user's file is never replaced by a work file.
    std::string preferred;
    if (c.run.simulation)
      preferred = std::string(vx::solution_root(c)) + ".rdt";
    else if (c.cmf && c.endscmf)
      preferred = significant(c.root.view().substr(0, static_cast<std::size_t>(c.rootlen))) + ".rdt";
    vx::work_file_name(preferred, ".rdt", name, q.e);
    if (!c.ok()) return false;
    int32_t ok = 0;
    opflpn(unit, vx::rtrim(name), "new", "header", ok, q.e);
    if (!c.ok()) return false;
    if (ok) {
      rdti::st.open = 1;
      vxfiles::working(unit);
      return true;
    }
  }
  return q.refuse("E-Unable to open RDT file");
}

// The Assert Fail file, named after the RDT file.
bool assert_fail_file(ondf_context& c, const vx::ftext& rdtname) {
  auto& q = c.q;
  if (!output_take_unit(c, "ASFLUN", zgbas1::st.assertfailunit)) return false;
  vx::ftext base(512, rdtname.view());
  vxomsf(base, ".rdt", q.e);
  if (!c.ok()) return false;
  std::string tail = "-assert-arith-fail";
  if (mslave::st.isslave) {
    const int32_t k = mslave::st.thisslavekmstsl;
    if (k != 2 && k != 3) return q.internal("E-Unexpected ThisSlaveKMSTSL value");
    tail += "-ms" + vx::itoa(k);
  }
  std::string b = significant(base);
  if (b.size() + tail.size() + 4 > 512) b.resize(508 - tail.size());
  vx::ftext afname(512);
  const std::string preferred = b + tail + ".har";
  // With a Command file the file of a failed formula's values is named
  // after it, and a file of that name that the run does not name is the
  // one an earlier run of it left: it is replaced, so that failed runs
  // leave one such file, not one more each time.  A file that the Command
  // file names (an input, an xfile, an output) is never replaced: the work
  // file takes another name.  Without a Command file the name is a
  // temporary one, and the files the run reads are not known yet: a file
  // that has it stays.
  bool named = !c.cmf;
  if (c.cmf) {
    const vx::data_files_guarded files(c.run.files.cmf.view(), true);
    std::string what;
    named = vxfiles::check_new(preferred, what) != 0;
  }
  if (named)
    vxtmpn(tail + ".har", afname, q.e);
  else
    afname = std::string_view(preferred);
  if (!c.ok()) return false;
  zgbas1::st.assertfailfilename = afname.view();
  int32_t ok = 0;
  opflpn(zgbas1::st.assertfailunit, vx::rtrim(zgbas1::st.assertfailfilename), "new", "header", ok, q.e);
  if (!c.ok()) return false;
  if (!ok) return q.refuse("E-Unable to open Assert Fail file");
  zgbas1::st.assertfailopen = 1;
  vxfiles::working(zgbas1::st.assertfailunit);
  return true;
}

bool set_up(ondf_context& c) {
  auto& q = c.q;
  auto& r = c.run;
  c.recover = vxrec(q.e);
  if (!c.ok()) return false;
  c.cmf = vxcmdf(q.e);
  if (!c.ok()) return false;
  niouf::st.count = 0;
  if (!record_lengths(c) || !take_units(c) || !suffixes(c)) return false;

  if (r.eqform && !c.cmf) {
    if (!q.say(" \\%\\% You must use a Command file when there\\n     are Equations in the ZEP file.")) return false;
    return q.refuse("E-Must use Command file");
  }
  if (c.cmf) {
    c.endscmf = r.files.endscmf;
    c.root = r.files.root.view();
    c.rootlen = r.files.rootlen;
  }
  defaults(c);

  if (r.simulation) {
    if (!vx::accuracy_statements(c) || !vx::method_statements(c)) return false;
  }
  if (!vx::range_test_statements(c)) return false;

  // The data files are named and opened after these files are made: while
  // they are, the files that the Command file names are guarded, so that
  // no new file here (the Equations, Solution, SLC, UDC, AVC, CVL and
  // Extrapolation Accuracy files, the Display file, the work files) takes
  // the name of an input.
  const vx::data_files_guarded named(r.files.cmf.view());
  if (r.eqform && !vx::equations_files(c)) return false;
  if (r.simulation) {
    if (!vx::solution_file(c) || !vx::coefficient_files(c)) return false;
  }
  if (!r.simulation && !vx::cvl_request(c)) return false;
  if (!cvl_file(c) || !heading_records(c)) return false;

  if (r.simulation) {
    if (!vx::xac_file(c) || !vx::swk_pwk_files(c)) return false;
  }
  if (r.displays && !c.out.usoebc && !mslave::st.isslave) {
    if (!display_file(c)) return false;
  }
  vxsefo(0);
  vx::ftext rdtname(512);
  if (!rdt_file(c, rdtname) || !assert_fail_file(c, rdtname)) return false;
  return vx::work_files(c);
}

}  // namespace

bool vx::cvl_request(ondf_context& c) {
  auto& q = c.q;
  if (!c.cmf || mslave::st.isslave) return true;
  vx::ftext name(512);
  int32_t found = 0;
  if (!q.text("CVL file =", 4, found, name)) return false;
  if (!found) return true;
  if (c.run.simulation) return q.say("\\n Ignoring request to write CVL file since are doing simulation.\\n");
  if (zpsll(name) == 3 && iccheq(name.view().substr(0, 3), "yes")) name = "<cmf>";
  c.cvlreq = 1;
  c.out.cvlname = name.view();
  return true;
}

std::string_view vx::solution_root(const ondf_context& c) {
  return c.out.slnname.view().substr(0, static_cast<std::size_t>(std::clamp(c.out.lslnroot, 0, 512)));
}

void zgondf(vx::output_run& run, vx::output_names& out, vx::fstr errmes) {
  auto& s = vxcm::st;
  ondf_context c{run, out, vx::cmf_queries{s.mmcmch, s.cmch, s.mmcm, s.cmst, s.cmen, s.ncm, errmes, zgondf_name}};
  set_up(c);
}
