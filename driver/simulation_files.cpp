/*
 * Opens the files a simulation run reads or writes and puts the opening records on the new ones:
 * the Equations file, the Solution file, the SLC, UDC and AVC files and the Extrapolation Accuracy
 * file. Four public steps share one ondf_context, take their wishes from statements, and leave
 * names, lengths and switches in its out part, with open files marked in the global blocks. A step
 * answers false as soon as a library call has failed or the run is refused, and the caller must
 * then stop. Equations_files has to come before coefficient_files, which compares the new SLC name
 * with the old one found there.
 */
#include "driver/simulation_files.h"

#include <algorithm>
#include <span>
#include <string>

#include "command_file/option_blocks.h"
#include "command_file/parameters.h"
#include "driver/method_statements.h"
#include "driver/run_blocks.h"
#include "driver/run_state.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_records.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "run_frame/file_names.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/coef_value_files.h"
#include "statements/history_text.h"

namespace {

using vx::ondf_context;

// Names a file after the Solution file's root, so that files of one run differ only in their
// suffix. Trailing blanks of the suffix are dropped.
std::string sim_rooted(const ondf_context& c, std::string_view suffix) {
  return std::string(vx::solution_root(c)) + std::string(vx::rtrim(suffix));
}

// Asks the unit pool for a new unit, which comes back in the last argument. The description is
// held in six characters, which is why the callers pad theirs, as in "SLCUN ".
bool sim_take_unit(ondf_context& c, std::string_view desc, int32_t& unit) {
  vx::ftext d(6, desc);
  vxuni2("new", unit, d, c.q.e);
  return c.ok();
}

// The step counts of the calculations, as the history text takes them.
std::span<const int32_t> step_counts() {
  // The clamp keeps the length within 0 to 3: a count of 5 gives three entries, and a negative one
  // gives none where the cast alone would make it a huge length. The span looks into kxinc5
  // itself, so later changes of the steps show through it.
  return {kxinc5::st.mstsl.data(), static_cast<std::size_t>(std::clamp(zgpf1::st.nmstsl(), 0, 3))};
}

// A name from a statement: "<cmf>" replaced, quotes and the suffix removed.
bool plain_name(ondf_context& c, vx::ftext& name, std::string_view suffix) {
  // The suffix is taken off because open_suffixed puts it on again; a name given with or without
  // its suffix thus leads to the same file.
  vxreps("cmf", c.endscmf, vx::rtrim(c.root), name, c.q.e);
  if (!c.ok()) return false;
  vxomsf(name, suffix, c.q.e);
  return c.ok();
}

// Opens the name with the suffix appended on the unit; the name used into
// USED.
bool open_suffixed(ondf_context& c, int32_t unit, std::string_view status, std::string_view type, const vx::ftext& name,
                   std::string_view suffix, vx::ftext& used, std::string_view message, bool internal = false) {
  // Two kinds of failure are kept apart. If the call itself fails, the error text is already set
  // and is passed on; if it merely reports that the file could not be opened, the caller's message
  // becomes the error.
  int32_t ok = 0;
  opflps(unit, status, type, vx::rtrim(name), suffix, used, ok, c.q.e);
  if (!c.ok()) return false;
  if (!ok) return internal ? c.q.internal(message) : c.q.refuse(message);
  return true;
}

// For names that already carry their suffix, unlike open_suffixed. The file is always a new Header
// Array file.
bool open_new_header(ondf_context& c, int32_t unit, std::string_view name, std::string_view message) {
  int32_t ok = 0;
  opflpn(unit, vx::rtrim(name), "new", "header", ok, c.q.e);
  if (!c.ok()) return false;
  if (!ok) return c.q.refuse(message);
  return true;
}

// The type a new model file of the write type is opened with.
std::string_view model_file_type(std::string_view wtype) { return vx::rtrim(wtype) == "ha" ? "header" : "unformatted"; }

// XXPG, XXPR and XXVN of a new Equations or Solution file.
bool program_records(ondf_context& c, int32_t unit, std::string_view pglong, std::string_view vnlong) {
  auto& q = c.q;
  vx::ftext prog(512);
  vxprn(prog);
  vx::TextArr pg(1, 6);
  // The record is six characters wide, so only the first six of the program's name are kept.
  pg(1).set(prog.view().substr(0, 6));
  putcv(unit, "XXPG", pg, 1, 1, 1, 6, pglong, q.e);
  if (!c.ok()) return false;
  vxwpri(unit, q.e);
  if (!c.ok()) return false;
  const int32_t one[] = {1};
  putiv(unit, "XXVN", one, 1, 1, 1, 1, vnlong, q.e);
  return c.ok();
}

// XXWT with the write type and XXNB holding 4.
bool type_records(ondf_context& c, int32_t unit, vx::ftext& wtype) {
  vxflwt("wr", unit, wtype, c.q.e);
  if (!c.ok()) return false;
  int32_t nb = 4;
  vxflnb("wr", unit, nb, c.q.e);
  return c.ok();
}

// The record always has the header XXTD; only its long name differs, to tell which files were
// created together.
bool stamp_record(ondf_context& c, int32_t unit, std::string_view longname) {
  vx::ftext stamp(40);
  vxtdc(stamp, c.q.e);
  if (!c.ok()) return false;
  wrtmdt(unit, "unformatted", stamp, "XXTD", longname, c.q.e);
  return c.ok();
}

// The model's identification statements.
bool model_identification(ondf_context& c) {
  auto& q = c.q;
  auto& k = kxinc1::st;
  int32_t found = 0;
  if (!q.text("model =", 3, found, k.mname)) return false;
  int32_t version = 1;
  if (!q.integer("version =", 3, found, version)) return false;
  // A model without a version statement counts as version 1, the same value equations_files sets
  // at its start.
  k.versn = found ? version : 1;
  // The identifier is taken from the raw statement as everything between the first '=' and a
  // closing ';'. From "identifier = Test 1;" this leaves " Test 1", and trimming gives "Test 1". A
  // statement without '=' would be kept whole, since the position one past "not found" wraps round
  // to 0.
  if (const int32_t istat = q.find("identifier =")) {
    std::string_view s = vx::cm_statement(istat, 1, q.mmcmch, q.cmch, q.mmcm, q.cmst, q.cmen, q.ncm);
    s = s.substr(std::min(s.size(), s.find('=') + 1));
    if (!s.empty() && s.back() == ';') s.remove_suffix(1);
    k.ident = vx::rtrim(vx::ltrim(s));
  }
  vxto2(" (Model is '%t'.   Version number is %i.)", "\\x", vx::rtrim(k.mname), " ", k.versn, 0, q.e);
  if (!c.ok()) return false;
  // The identifier is optional; when it is blank there is nothing to tell and the step has
  // succeeded.
  if (vx::rtrim(k.ident).empty()) return true;
  return q.say1(" (Model identifier is\\b '%t'.)", vx::rtrim(k.ident));
}

// An existing Equations file with its SLC file.
bool existing_equations_file(ondf_context& c, vx::ftext& name) {
  auto& q = c.q;
  auto& o = c.out;
  // Checked before the name is looked at, so no file is opened in a program that could not use it.
  if (!c.run.simcapable) {
    if (!q.say("\\n \\%\\% This program is not capable of doing simulations\\n (perhaps because there are no UPDATE "
               "statements in the model),   so cannot use Equations file. \\n  You must use BELUQ for simulations."))
      return false;
    return q.refuse("E-Cannot do sim so cannot use Eq file");
  }
  if (!plain_name(c, name, c.sufeq)) return false;
  const int32_t unit = zgun1::st.equations();
  if (!open_suffixed(c, unit, "old", "unformatted", name, c.sufeq, o.eqname, "E-Could not open Equations file"))
    return false;
  zglg1::st.equations() = 1;
  vx::ftext wtype(2);
  vxflwt("rd", unit, wtype, q.e);
  if (!c.ok()) return false;
  // The write type comes from the file, not from the program's own setting. A file of type "ha"
  // must be marked as a Header Array file before rmodel reads the model records from it.
  if (vx::rtrim(wtype) == "ha") {
    vxbas1::setvxishafile(unit, 1, q.e);
    if (!c.ok()) return false;
  }
  auto& k = kxinc1::st;
  // Name, version and identifier of the model come from the file here. That is why equations_files
  // reads the model statements only when no existing file is used.
  rmodel(unit, 1, wtype, k.mname, k.versn, k.ident, q.e);
  if (!c.ok()) return false;
  vxiefn(0, unit, "Using existing Equations file", q.e);
  if (!c.ok()) return false;

  // The old statement is refused outright; otherwise the run would go on with the default SLC name
  // and not with the file the user had named.
  if (q.find("use bcv file")) {
    if (!q.say("\\%\\% Sorry, \"use bcv file\" no longer supported.\\n   It was replaced in Release 10 by \"use slc "
               "file\"."))
      return false;
    return q.refuse("E-Use BCV file no longer supported");
  }
  vx::ftext slc(512);
  int32_t found = 0;
  if (!q.text("use slc file", 4, found, slc)) return false;
  if (found) {
    if (!plain_name(c, slc, ".slc")) return false;
  } else {
    // Without a statement the SLC file is taken to have the Equations file's name. The suffix was
    // already removed above, so a name "base" leads to "base.slc".
    slc = name.view();
  }
  const int32_t bcv = zgun1::st.bcv();
  if (!open_suffixed(c, bcv, "old", "unformatted", slc, ".slc", o.oldslc, "E-Could not open existing SLC file"))
    return false;
  zglg1::st.bcv() = 1;
  // The switch is held twice: the context's copy steers the steps below, and the one in zgpf1
  // serves code that does not see the context, such as the check on post-simulation sets. Both
  // have to be set together.
  o.usoebc = 1;
  zgpf1::st.usoebc() = 1;
  vxiefn(0, bcv, "Using existing SLC file", q.e);
  return c.ok();
}

}  // namespace

bool vx::equations_files(ondf_context& c) {
  auto& q = c.q;
  auto& o = c.out;
  auto& k = kxinc1::st;
  // Cleared first, so that a model without name or identifier statements does not show values left
  // from before.
  k.mname.fill();
  k.ident.fill();
  k.versn = 1;
  const int32_t unit = zgun1::st.equations();
  vx::ftext name(512);
  int32_t found = 0;
  if (!q.text("use equations file", 4, found, name)) return false;
  if (found) {
    if (!existing_equations_file(c, name)) return false;
  } else {
    found = 0;
    // A servant is not asked for a new Equations file. The test stops before the question is put,
    // so found stays 0 and the branch for a new file is passed over.
    if (!mslave::st.isslave && !q.text("equations file =", 4, found, name)) return false;
    if (found) {
      o.wreq = 1;
      if (!plain_name(c, name, c.sufeq)) return false;
      if (!open_suffixed(c, unit, "new", model_file_type(vxbas1::st.programeqfilewritetype), name, c.sufeq, o.eqname,
                         "E-Could not open Equations file"))
        return false;
      zglg1::st.equations() = 1;
      vxiefn(0, unit, "New Equations file is", q.e);
      if (!c.ok()) return false;
      vxfnrp("equations file", unit, q.e);
      if (!c.ok()) return false;
    } else if (!c.run.simulation && !newtl::st.newton() && !zgdrv::st.newton && !newtrptlog::st.atstart()) {
      // The equations need not be formed when nothing uses them: no Equations file, no simulation,
      // and no Newton correction or report at the start.
      c.run.eqform = 0;
    }
    if (!model_identification(c)) return false;
  }

  if (o.wreq) {
    // The EWK name is the Equations name with its suffix exchanged. With a name of 8 characters
    // and a suffix of 4, root is 4, so the first four characters are kept. A root below 1 would
    // mean a name with nothing before its suffix, which is treated as an internal error.
    o.leqf = nlfnam(o.eqname, 0, q.e);
    if (!c.ok()) return false;
    const int32_t root = o.leqf - static_cast<int32_t>(vx::rtrim(c.sufeq).size());
    if (root < 1) return q.internal("E-EWK length error");
    o.ewk = std::string(o.eqname.view().substr(0, static_cast<std::size_t>(root))) + std::string(vx::rtrim(c.sufewk));
  }
  if (o.usoebc) {
    o.loldslc = nlfnam(o.oldslc, 0, q.e);
    if (!c.ok()) return false;
  }
  // Only a new file gets opening records; an existing Equations file has its own and is only read.
  if (!o.wreq || o.usoebc) return true;

  vx::ftext& wtype = vxbas1::st.programeqfilewritetype;
  // The creation record comes first, then for a Header Array file the history, then the type and
  // program records. An unformatted file gets no history.
  if (vx::rtrim(wtype) == "ha") {
    wrcref(unit, c.run.program, "header", q.e);
    if (!c.ok()) return false;
    zgwhs(unit, "eq4", c.run.program, 0, step_counts(), kxinc1::st.method, q.e);
  } else {
    wrcref(unit, c.run.program, "unformatted", q.e);
  }
  if (!c.ok()) return false;
  return type_records(c, unit, wtype) &&
         program_records(c, unit, "Program which created this Equations file", "Equations file Version number");
}

bool vx::solution_file(ondf_context& c) {
  auto& q = c.q;
  auto& o = c.out;
  vx::ftext name(512);
  // The name comes from the first source that applies: the servant's assigned file, the statement,
  // or the root of a Command file whose name ends in the proper suffix. If none does, the run is
  // refused, as a simulation cannot go on without this file.
  if (mslave::st.isslave) {
    name = mslave::st.thisslaveoutputfile.view();
  } else {
    int32_t found = 0;
    if (!q.text("solution file =", 4, found, name)) return false;
    if (found) {
      if (!plain_name(c, name, c.sufsln)) return false;
    } else if (c.endscmf) {
      name = c.root.view().substr(0, static_cast<std::size_t>(c.rootlen));
    } else {
      if (!q.say2("\\n \\%\\% Solution file name has not been specified.\\n (Put a statement of the form\\n  "
                  "\"solution file = <file_name> ;\"\\n in your Command file.)",
                  "(Alternatively, change Command file name suffix to \".CMF\".\\n Then Solution file will be given "
                  "same name as Command file.)"))
        return false;
      return q.refuse("E-Solution file name not specified");
    }
  }
  vx::ftext& wtype = vxbas1::st.programslfilewritetype;
  const int32_t unit = zgun1::st.solution();
  if (!open_suffixed(c, unit, "new", model_file_type(wtype), name, c.sufsln, o.slnname,
                     "E-Unable to open Solution file"))
    return false;
  vxiefn(0, unit, "Solution file is", q.e);
  if (!c.ok()) return false;
  zglg1::st.solution() = 1;
  o.lsln = nlfnam(o.slnname, 0, q.e);
  if (!c.ok()) return false;
  // The length of the name without its suffix, held at 0 or above so that it can be used as a
  // length even for a very short name.
  o.lslnroot = std::max(o.lsln - static_cast<int32_t>(vx::rtrim(c.sufsln).size()), 0);

  if (vx::rtrim(wtype) == "ha") {
    wrcref(unit, c.run.program, "header", q.e);
    if (!c.ok()) return false;
    zgwhs(unit, "sl4", c.run.program, 0, step_counts(), kxinc1::st.method, q.e);
  } else {
    wrcref(unit, c.run.program, "unformatted", q.e);
  }
  if (!c.ok()) return false;
  if (!stamp_record(c, unit, "when SL4 and SLC files created") || !type_records(c, unit, wtype) ||
      !program_records(c, unit, "Program which created this Solution file", "Solution file Version number"))
    return false;

  // The guard lasts to the end of the function and so covers all three text records below. Setting
  // it up can itself fail, hence the check.
  vx::ha_echo_off echo(q.e);
  if (!c.ok()) return false;
  const auto& b = vxbas1::st;
  // Each record is written in every case; where the text is not known a fixed phrase stands in its
  // place, so a reader can count on finding all three headers.
  const struct {
    std::string_view header, text, longname;
  } texts[] = {
      {"PGNM", b.programfullpathnameknown ? vx::rtrim(b.programfullpathname) : "<not known>",
       "Full path name of program which wrote this file"},
      {"WDIR", b.currentdirectoryknown ? vx::rtrim(b.currentdirectory) : "<not known>",
       "Working directory when this file was written"},
      {"CMDL", vx::rtrim(b.vxcommandline).empty() ? std::string_view("<not known>") : vx::rtrim(b.vxcommandline),
       "Command line when this file was written"},
  };
  for (const auto& t : texts) {
    putcsha(t.text, unit, t.header, t.longname, 256, q.e);
    if (!c.ok()) return false;
  }
  return true;
}

bool vx::coefficient_files(ondf_context& c) {
  auto& q = c.q;
  auto& o = c.out;
  // Set even when the user wants no SLC file: the file is written all the same, and a "no" only
  // sets deleteslc further down.
  o.doslc = 1;
  // A servant gets its SLC file ready made, so it is opened as "old" and receives no opening
  // records here. The user did not choose that name, so a failure to open it is an internal error
  // and not a refusal.
  if (mslave::st.isslave) {
    if (!sim_take_unit(c, "SLCUN ", zgslc1::st.unit())) return false;
    int32_t ok = 0;
    opflpn(zgslc1::st.unit(), vx::rtrim(mslave::st.thisslaveslcinfofile), "old", "header", ok, q.e);
    if (!c.ok()) return false;
    if (!ok) return q.internal("E-Could not open existing SlaveSLCFile");
    zgslc1::st.open() = 1;
    o.slcname = mslave::st.thisslaveslcinfofile.view();
    return true;
  }
  int32_t want = 1;
  if (!q.yn("slc file", want, "Will produce SLC file", "Will not produce SLC file")) return false;
  if (!want) zgslc2::st.deleteslc() = 1;
  // The command line goes before the Command file: when it asks for a UDC file, the statement is
  // not looked at.
  if (c.run.cl.udc) {
    o.doudc = 1;
    if (!q.say("[Will produce UDC file (command line).]")) return false;
  } else if (!q.yn("UDC file", o.doudc, "Will produce UDC file", "Will not produce UDC file")) {
    return false;
  }
  if (!q.yn("AVC file", o.doavc, "Will produce AVC file", "Will not produce AVC file")) return false;
  // Since doslc is 1 at this point, it is in effect the absence of a UDC file that leads to the
  // refusal.
  if (o.doavc && !(o.doslc && o.doudc)) {
    if (!q.say("\\n \\%\\% Can only write AVC file if producing both SLC and UDC files.\\n")) return false;
    return q.refuse("E-AVC/SLC/UDC problem");
  }
  if (!vx::cvl_request(c)) return false;
  if (!sim_take_unit(c, "SLCUN ", zgslc1::st.unit())) return false;

  o.slcname = sim_rooted(c, ".slc");
  // Has to come before the new file is opened: the old SLC file is in use as input, and a new one
  // of the same name would take its place.
  if (o.usoebc && iccheq(vx::rtrim(o.oldslc), vx::rtrim(o.slcname))) {
    if (!q.say("\\n \\%\\% You are using an old SLC file which has the same name\\n   as the one you are about to "
               "create. Please change \\n          one of these names."))
      return false;
    return q.refuse("E-Old/new SLC name clash");
  }
  if (!open_new_header(c, zgslc1::st.unit(), o.slcname, "E-Unable to open new SLC file")) return false;
  zgslc1::st.open() = 1;
  wrcref(zgslc1::st.unit(), c.run.program, "header", q.e);
  if (!c.ok()) return false;
  zgwhs(zgslc1::st.unit(), "slc", c.run.program, 0, step_counts(), kxinc1::st.method, q.e);
  if (!c.ok()) return false;

  if (o.doudc) {
    if (!sim_take_unit(c, "UDCUN ", o.udcun)) return false;
    o.udcname = sim_rooted(c, ".udc");
    if (!open_new_header(c, o.udcun, o.udcname, "E-Unable to open UDC file")) return false;
    wrcref(o.udcun, c.run.program, "header", q.e);
    if (!c.ok()) return false;
  }
  if (o.doavc) {
    if (!sim_take_unit(c, "AVCUN ", o.avcun)) return false;
    o.avcname = sim_rooted(c, ".avc");
    if (!open_new_header(c, o.avcun, o.avcname, "E-Unable to open AVC file")) return false;
    wrcref(o.avcun, c.run.program, "header", q.e);
    if (!c.ok()) return false;
  }
  // Built only now because it copies the unit numbers, which are not known until the units have
  // been taken above. The unit of a file that is not wanted has no meaning, and the loop passes
  // over its row.
  const struct {
    int32_t want, unit;
    std::string_view longname;
  } files[] = {{1, zgslc1::st.unit(), "when SL4 and SLC files created"},
               {o.doudc, o.udcun, "when SL4 and UDC files created"},
               {o.doavc, o.avcun, "when SL4 and AVC files created"}};
  for (const auto& f : files) {
    if (!f.want) continue;
    if (!stamp_record(c, f.unit, f.longname) || !type_records(c, f.unit, vxbas1::st.programslfilewritetype))
      return false;
  }
  return true;
}

bool vx::xac_file(ondf_context& c) {
  auto& q = c.q;
  auto& o = c.out;
  // Set before any of the early returns, so both names are there even when no Extrapolation
  // Accuracy file is made. This EWK name follows the Solution file and replaces the one
  // equations_files may have set.
  o.ewk = sim_rooted(c, c.sufewk);
  o.uwk = sim_rooted(c, c.sufuwk);
  zglg1::st.xac() = 0;
  const bool debug = zgdebg::st.debg(1) != 0;
  // The file has something to show only when results are extrapolated or debug option 1 asks for
  // the partial results; otherwise the question is not put.
  if (!zgmeth::st.extrap && !debug) return true;
  char answer = 'n';
  if (c.cmf) {
    int32_t found = 0;
    if (!q.letter("extrapolation accuracy file =", 5, "yn", found, answer)) return false;
    if (!found) answer = 'n';
  } else {
    if (!q.say("\\n Do you want an Extrapolation Accuracy file?  [y/N]   ")) return false;
    vx::ftext a(1);
    ansck(a, " yn", q.e);
    if (!c.ok()) return false;
    // Anything but 'y' counts as no, including the blank of a bare return.
    answer = a[0] == 'y' ? 'y' : 'n';
  }
  if (answer != 'y') return true;

  const int32_t unit = zgun1::st.xac();
  o.xacname = sim_rooted(c, c.sufxac);
  int32_t ok = 0;
  opflpn(unit, vx::rtrim(o.xacname), "new", "formatted", ok, q.e);
  if (!c.ok()) return false;
  if (!ok) {
    // With a Command file nobody can react, so the run stops. At the terminal the user is told and
    // the run goes on without the file, its open mark in zglg1 still 0.
    if (c.cmf) return q.refuse("E-Could not open XAC file");
    return q.say(" (Not creating an Extrapolation Accuracy file)");
  }
  zglg1::st.xac() = 1;
  std::vector<std::string> lines;
  const int32_t n = zgpf1::st.nmstsl();
  if (zgmeth::st.extrap) {
    lines.emplace_back("");
    lines.emplace_back(" Results shown in the extrapolation part of this file are");
    std::string steps = "  ";
    // Steps of 2, 4 and 6 give "  2-step,  4-step,  6-step  and extrapolated results."; the comma
    // goes before each entry but the first.
    for (int32_t k = 1; k <= n; ++k) steps += (k > 1 ? ",  " : "") + vx::itoa(kxinc5::st.mstsl(k)) + "-step";
    lines.push_back(steps + "  and extrapolated results.");
  }
  if (debug) {
    lines.emplace_back("");
    // Without extrapolation there is a single calculation to report on, so the line gives the
    // number of its steps from mstsl(1).
    lines.push_back(zgmeth::st.extrap ? std::string(" (Partial results from each step are also shown here.)")
                                      : " (Partial results from each of the " + vx::itoa(kxinc5::st.mstsl(1)) +
                                            " steps are shown here.)");
  }
  for (const std::string& l : lines) {
    vxtow("f", unit, "x", l, q.e);
    if (!c.ok()) return false;
  }
  // Here the notice goes into the file itself, which is why the unit is given twice; the call at
  // the end, with 0 in first place, is the usual notice of the run.
  vxiefn(unit, unit, "This Extrapolation Accuracy file is", q.e);
  if (!c.ok()) return false;
  wrcref(unit, c.run.program, "print", q.e);
  if (!c.ok()) return false;
  vxiefn(0, unit, "Extrapolation Accuracy file is", q.e);
  return c.ok();
}
