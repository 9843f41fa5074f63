/*
 * Turns the three-letter codes of the basic options into settings of the run. vxpbop binds the
 * caller's flags into a choice and hands the code to select ("+") or deselect ("-"), whose
 * branches keep those flags, the units in vxbopts::st and the routing of input and output in step.
 * A log file is at first only a remembered name: output goes to the temporary log until
 * open_pending_log makes the file and moves the lines over. Files to delete at the end are
 * remembered by identity, checked again by check_files_to_delete and compared a last time by
 * keep_file_to_delete. Errors travel in errmes, which is tested after nearly each call that can
 * set it. The number prompts at the end ask again after a bad answer, or fail when recovery is
 * off.
 */
#include "run_frame/basic_options.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "run_frame/close_files.h"
#include "run_frame/creation_records.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/number_input.h"
#include "run_frame/number_text.h"
#include "run_frame/open_files.h"
#include "run_frame/terminal.h"
#include "run_frame/terminal_input.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {

// The codes that vxbop accepts. Each has a branch in select, so a new code needs both; deselect
// has none for dro, dre, sh2 and rh2, and treats them as invalid.
constexpr std::string_view codes[] = {"bat", "bpr", "asi", "sti", "sif", "log", "rpt",
                                      "klg", "dro", "dre", "sh2", "rh2", "whs", "esh"};
constexpr std::string_view nonrecovery = "E-Unexpected input in non-recovery mode";

// The caller's option state and what every branch of vxpbop needs.
struct choice {
  // The flags are references to the arguments of vxpbop, so an assignment in a branch reaches the
  // caller at once, also when a later step of that branch fails.
  int32_t& batch;
  int32_t& bprompt;
  char& stiletter;
  int32_t& sif;
  int32_t& logf;
  int32_t& templog;
  int32_t& rpt;
  int32_t& klg;
  fstr desc;
  std::string_view progtext;
  fstr errmes;

  // Selecting sif, sti or asi sets batch to 1, so after any of them a choice that cannot be
  // carried out becomes an error instead of a description the user can react to.
  bool interactive() const { return batch == 0 && stiletter == 'n'; }
  // The error of a choice that a run that is not interactive cannot make.
  void refuse() const { vx::fail(errmes, nonrecovery, "VXPBOP"); }
  // True when errmes holds an error, and the caller then returns at once. Where it is the last
  // statement of a function its result is not needed, since nothing is left to skip.
  bool failed() const { return vx::passup(errmes, "VXPBOP"); }
};

// Takes a unit from the pool, with the given width ("w512", "w612") when not
// empty.  0 after a failure (ERRMES set).
int32_t new_unit(std::string_view width, fstr errmes) {
  int32_t unit = 0;
  vxunit("new", unit, errmes);
  if (vx::isE(errmes)) return 0;
  if (!width.empty()) {
    // vxunit takes the unit by reference; the width request gets a copy, so the number returned is
    // the one the pool gave.
    int32_t u = unit;
    vxunit(width, u, errmes);
    if (vx::isE(errmes)) return 0;
  }
  return unit;
}

// Gives a unit back to the pool (nothing for unit 0).
void release(int32_t& unit, fstr errmes) {
  if (unit == 0) return;
  vxunit("end", unit, errmes);
  // Cleared whatever vxunit reported, so a second release of the same variable does nothing.
  unit = 0;
}

// Closes the file on the unit, deletes it and gives the unit back.
void drop_file(int32_t& unit, fstr errmes) {
  if (unit == 0) return;
  clseq(unit, "delete", errmes);
  // After a failed close the unit keeps its number and does not go back to the pool, where another
  // file could be given a unit that is still in use.
  if (vx::isE(errmes)) return;
  release(unit, errmes);
}

// "b" (terminal and log) or "l" (log only), asked at the terminal.
char ask_log_mode(fstr errmes) {
  vxto2(" Do you want output to go both to the terminal%s", "  or just to the log file  [L]?  %s",
        " and the log file   [B]", "([B] is the default)", 0, 0, errmes);
  if (vx::isE(errmes)) return 'b';
  vx::ftext a(1);
  // The blank in the list lets an empty reply through. Everything but 'l' then counts as 'b',
  // which makes 'b' the default the prompt promises.
  ansck(a, "bl ", errmes);
  return a[0] == 'l' ? 'l' : 'b';
}

// Opens the file for sti (answers are read from it) or asi (an incomplete file is added to) and
// records letter and unit with vxssti. The letter, the batch flag and the recovery setting change
// only after the file is open, so a file that is not opened leaves the earlier choices as they
// were.
void select_stored_input(choice& c, bool asi) {
  fstr errmes = c.errmes;
  if (c.stiletter != 'n') {
    vxto(" Input is already being taken from a Stored-input file.", errmes);
    if (c.failed()) return;
    c.refuse();
    return;
  }
  char mode = 'b';
  // With a log already chosen, sti has to settle whether the terminal still shows output. This is
  // asked before the Stored-input file takes over the answers; with the file named on the command
  // line nothing is asked and loncml decides.
  if (!asi && c.logf) {
    if (vxbas1::st.sticml) {
      mode = vxbas1::st.loncml ? 'l' : 'b';
    } else {
      mode = ask_log_mode(errmes);
      if (c.failed()) return;
    }
  }
  vxbopts::st.stiun = new_unit(asi ? "w512" : "", errmes);
  if (c.failed()) return;
  if (!vxbas1::st.sticml) {
    vxto("\\n STORED-INPUT FILE TO USE", errmes);
    if (c.failed()) return;
  }
  int32_t ok = 0;
  vx::ftext name(512);
  vxseci(0);
  if (asi) {
    vx::opfile_with(vx::plain_creation, vxbopts::st.stiun, "wro", "formatted", name, ok, errmes);
  } else if (vxbas1::st.sticml) {
    vxto1("\\n (Opening Stored-input file '%t')", vxbas1::st.stifil, 0, errmes);
    if (!vx::isE(errmes))
      vx::opflpn_with(vx::plain_creation, vxbopts::st.stiun, vx::rtrim(vxbas1::st.stifil), "old", "formatted", ok,
                      errmes);
  } else {
    vx::opfile_with(vx::plain_creation, vxbopts::st.stiun, "old", "formatted", name, ok, errmes);
  }
  // Set back before errmes is tested, so a failed opening does not leave the setting at 0.
  vxseci(1);
  if (c.failed()) return;

  // The file the run's answers come from is never replaced by its outputs.
  if (ok) vxfiles::guard_unit(vxbopts::st.stiun, "the Stored-input file");
  // Not opening a file is no error in itself: the unit goes back and an interactive user may
  // choose again. Only a run that is not interactive stops here.
  if (!ok) {
    c.desc.set("(Not taking inputs from a Stored-input file)");
    release(vxbopts::st.stiun, errmes);
    if (c.failed()) return;
    if (!c.interactive()) c.refuse();
    return;
  }
  if (asi) {
    c.desc.set("Adding to incomplete Stored-input file");
    c.stiletter = 'a';
    int32_t sifunit = 0;
    const int32_t storing = vxsif(sifunit, errmes);
    if (c.failed()) return;
    // Inputs already being stored on another file would now be kept twice, so that file is closed
    // and deleted. drop_file clears only the local sifunit, which is why st.sifun is set to 0
    // separately.
    if (storing) {
      drop_file(sifunit, errmes);
      if (c.failed()) return;
      vxssif(0, 0);
      vxbopts::st.sifun = 0;
    }
    c.sif = 0;
  } else {
    c.desc.set("Taking inputs from a Stored-input file");
    c.stiletter = 'u';
    if (c.logf) {
      // A log not made yet: its lines go to the temporary log meanwhile.
      int32_t logging_unit = vxbopts::st.logun;
      // While the name is pending no unit of the real log exists, so vxlog supplies the one in
      // use. The mode is also kept in pending_mode, because open_pending_log sets the routing
      // again when it makes the file.
      if (!vxbopts::st.pending_log.empty()) {
        char logging = 'n';
        vxlog(logging, logging_unit, errmes);
        if (c.failed()) return;
        vxbopts::st.pending_mode = mode;
      }
      vxslog(1, logging_unit, std::string_view(&mode, 1), errmes);
      if (c.failed()) return;
    }
  }
  vxssti(c.stiletter, vxbopts::st.stiun, errmes);
  if (c.failed()) return;
  // The answers now come from a file, so nobody can correct a bad one: batch goes on and recovery
  // goes off.
  c.batch = 1;
  vxsrec(0);
}

// Opens a new file for the inputs and registers it with vxssif. If no file is opened, the unit
// goes back and sif and batch stay unchanged.
void select_store_inputs(choice& c) {
  fstr errmes = c.errmes;
  vxbopts::st.sifun = new_unit("w512", errmes);
  if (c.failed()) return;
  vxto("\\n FILE TO STORE INPUTS ON", errmes);
  if (c.failed()) return;
  int32_t ok = 0;
  vx::ftext name(512);
  {
    // Written under a temporary name until the run knows every file it
    // reads (settle_staged gives it its name).
    const vxopen::staging_new_files staging;
    vx::opfile_with(vx::plain_creation, vxbopts::st.sifun, "nwk", "formatted", name, ok, errmes);
  }
  if (c.failed()) return;
  if (!ok) {
    c.desc.set("(Not storing inputs on a file)");
    release(vxbopts::st.sifun, errmes);
    if (c.failed()) return;
    if (!c.interactive()) c.refuse();
    return;
  }
  // An input of the same name is the user's file, not this one.
  if (std::string stored; vxfiles::name_of(vxbopts::st.sifun, stored)) vxfiles::write_only(stored);
  c.desc.set("Storing inputs on a file");
  c.sif = 1;
  vxssif(1, vxbopts::st.sifun);
  c.batch = 1;
  vxsrec(0);
  // Written straight to the file, so that a later run taking its inputs from it selects batch
  // first.
  vxtow("f", vxbopts::st.sifun, "a", "bat  !  This runs the program in \"batch\" mode", errmes);
  c.failed();
}

// Records the name and mode of a log file without making it. The name comes from the command line
// when logcml or loncml is set, otherwise from the terminal or the current input. An empty name
// means no log, which is refused in a run that is silent or not interactive.
void select_log(choice& c) {
  fstr errmes = c.errmes;
  if (c.logf) {
    vxto(" There is already a log file in use.", errmes);
    if (c.failed()) return;
    if (!c.interactive()) c.refuse();
    return;
  }
  const bool named = vxbas1::st.logcml || vxbas1::st.loncml;
  char mode = 'b';
  // sif is tested apart from interactive(), because "-bat" can turn batch off again while inputs
  // are still being stored. In a plain interactive run the question is not asked, and the terminal
  // keeps its output unless loncml is set.
  if (c.interactive() && !c.sif) {
    mode = vxbas1::st.loncml ? 'l' : 'b';
  } else if (vxbas1::st.logcml) {
    mode = 'b';
  } else if (vxbas1::st.loncml) {
    mode = 'l';
  } else {
    // Recovery is off only while the question is asked. The old value is put back before errmes is
    // tested, so it is restored after a failure too.
    const int32_t recover = vxrec(errmes);
    if (c.failed()) return;
    vxsrec(0);
    mode = ask_log_mode(errmes);
    vxsrec(recover);
    if (c.failed()) return;
  }

  // The file is not made yet: until the run knows every file it reads, its
  // lines go to the temporary log, which open_pending_log moves into it.
  std::string name;
  if (named) {
    name = std::string(vx::rtrim(vxbas1::st.logfil));
    vxto1("\\n (Opening log file '%t')", vxbas1::st.logfil, 0, errmes);
    if (c.failed()) return;
  } else {
    vxto("\\n FILE TO WRITE OUTPUT TO", errmes);
    if (c.failed()) return;
    vxto("\\n Input the full name (INCLUDING suffix) of this file.", errmes);
    if (c.failed()) return;
    vx::ftext line(512);
    vxincs(line, errmes);
    if (c.failed()) return;
    // A line of blanks only goes to the other branch and becomes an empty name. A name such as "
    // run.log" is reported and leaves name empty, so both end as "no log file" below.
    if (line[0] == ' ' && !vx::rtrim(line).empty()) {
      vxto(" Filenames should not begin with a blank character.", errmes);
      if (c.failed()) return;
      vx::name_stored_input_line();
    } else {
      name = std::string(vx::rtrim(line));
    }
  }
  if (name.empty()) {
    c.desc.set("(Not sending output to a log file)");
    // A silent run (-los) would show its output nowhere.
    const int32_t silent = vxsil(errmes);
    if (c.failed()) return;
    if (!c.interactive() || silent) c.refuse();
    return;
  }
  char logging = 'n';
  int32_t logging_unit = 0;
  vxlog(logging, logging_unit, errmes);
  if (c.failed()) return;
  // The second vxlog call is needed because the new temporary log has its own letter and unit, and
  // logging_unit is used below.
  if (logging == 'n') {
    // The temporary log was ended: a new one, with its heading.
    vxtlog(c.progtext, errmes);
    if (c.failed()) return;
    vxlog(logging, logging_unit, errmes);
    if (c.failed()) return;
  }
  vxbopts::st.pending_log = name;
  vxbopts::st.pending_mode = mode;
  c.desc.set(mode == 'b' ? "Sending output to a log file (and the terminal)" : "Sending output just to a log file");
  // From here on the caller sees a named log and no temporary one, although the lines still go to
  // the temporary log's unit until open_pending_log runs.
  c.logf = 1;
  c.templog = 0;
  vxslog(1, logging_unit, std::string_view(&mode, 1), errmes);
  c.failed();
}

// Opens the report file and writes its first lines. The unit is kept only through vxsrpt; deselect
// and vxsbop get it back from vxrpt. Neither a report that is already open nor one that is not
// opened is refused, also when the run is not interactive.
void select_report(choice& c) {
  fstr errmes = c.errmes;
  int32_t open_unit = 0;
  const int32_t open = vxrpt(open_unit, errmes);
  if (c.failed()) return;
  if (open) {
    c.desc.set("Is already a report file open");
    return;
  }
  int32_t unit = new_unit("w612", errmes);
  if (c.failed()) return;
  vxto("\\n FILE TO WRITE REPORTS TO", errmes);
  if (c.failed()) return;
  int32_t ok = 0;
  vx::ftext name(512);
  {
    // Written under a temporary name until the run knows every file it
    // reads (settle_staged gives it its name).
    const vxopen::staging_new_files staging;
    vx::opfile_with(vx::plain_creation, unit, "nwk", "formatted", name, ok, errmes);
  }
  if (c.failed()) return;
  if (!ok) {
    c.desc.set("(Not writing a report file)");
    release(unit, errmes);
    c.failed();
    return;
  }
  // An input of the same name is the user's file, not this one.
  if (std::string written; vxfiles::name_of(unit, written)) vxfiles::write_only(written);
  c.desc.set("Writing a report file");
  c.rpt = 1;
  vxtow("f", unit, "a", "[Result]", errmes);
  if (c.failed()) return;
  vxsrpt(1, unit);
  // The two version lines are written only for numbers above zero, so a report may lack either of
  // them.
  const int32_t release_int = vxrun::st.vxruni(14);
  if (release_int > 0) {
    vxtow("f", unit, "a", "VXVer Large = " + vx::itoa(release_int), errmes);
    if (c.failed()) return;
  }
  const int32_t version = vxpvi();
  if (version > 0) {
    vxtow("f", unit, "a", "PRVer Integer = " + vx::itoa(version), errmes);
    if (c.failed()) return;
  }
  vx::ftext code(6);
  vxccmp(code, errmes);
  if (c.failed()) return;
  vxtow("f", unit, "a", "Compiler code = " + std::string(vx::rtrim(code)), errmes);
  c.failed();
}

// Opens the named file only to prove that it is there and to learn its full name, then closes it
// with "keep" and records name, device and inode. There is one such file for a good end (dro) and
// one for an end with an error (dre); a second choice of the same kind changes nothing.
void select_delete_file(choice& c, bool after_ok) {
  fstr errmes = c.errmes;
  int32_t chosen = 0, unit = 0;
  vx::ftext name(512);
  vxdfro(after_ok ? "?o" : "?e", chosen, unit, name, errmes);
  if (c.failed()) return;
  if (chosen) {
    c.desc.set(after_ok ? "DRO already chosen" : "DRE already chosen");
    return;
  }
  unit = new_unit("", errmes);
  if (c.failed()) return;
  vxto("\\n FILE TO DELETE IF RUN OK", errmes);
  if (c.failed()) return;
  int32_t ok = 0;
  vx::opfile_with(vx::plain_creation, unit, "wro", "formatted", name, ok, errmes);
  if (c.failed()) return;
  if (!ok) {
    c.desc.set("(Could not open file to delete)");
    release(unit, errmes);
    c.failed();
    return;
  }
  // The file is not held open (a run that reads it reads it as any
  // input): it is known by its device and inode, and checked like a file
  // that the run writes, now and once the run knows every file it reads.
  std::string opened(vx::rtrim(name));
  // The name has to be asked for while the file is still on the unit, so before clseq.
  vxfiles::name_of(unit, opened);
  struct stat sb;
  // The result is held in known until the unit is closed and given back, so both outcomes leave no
  // unit behind.
  const bool known = ::stat(opened.c_str(), &sb) == 0;
  clseq(unit, "keep", errmes);
  if (c.failed()) return;
  release(unit, errmes);
  if (c.failed()) return;
  if (!known) {
    c.desc.set("(Could not open file to delete)");
    return;
  }
  if (!vx::file_to_delete_allowed(opened, errmes)) {
    c.failed();
    return;
  }
  // Slot 0 is for dro, slot 1 for dre. The last member, checked, starts false, and until
  // check_files_to_delete sets it keep_file_to_delete answers that the file must stay.
  auto& d = vxbopts::st.to_delete[after_ok ? 0 : 1];
  d = {static_cast<uint64_t>(sb.st_dev), static_cast<uint64_t>(sb.st_ino), false};
  c.desc.set(after_ok ? "Deleting specified file if run ok" : "Deleting specified file if run with error");
  chosen = 1;
  name = opened;
  vxdfro(after_ok ? "so" : "se", chosen, unit, name, errmes);
  c.failed();
}

void ask_v2_headers(choice& c) {
  fstr errmes = c.errmes;
  vxto2("\\n Enter N if never write V2 arrays, \\n%t \\n%t", "\\x", " enter A if always write V2 arrays, or",
        " enter Y (the default) if write V2 arrays if needed.", 0, 0, errmes);
  if (c.failed()) return;
  vx::ftext a(1);
  ansck(a, "nay ", errmes);
  if (c.failed()) return;
  // Only 'n' and 'a' are told apart; a blank reply, which ansck is given as allowed, becomes 'y'.
  vxbas1::st.writehav2char = a[0] == 'n' ? 'n' : a[0] == 'a' ? 'a' : 'y';
  c.desc.set(std::string("Set WriteHAV2Char=") + vxbas1::st.writehav2char);
}

// An interactive user only sees the description and can try again. Otherwise the message is
// written first and the run is then refused.
void invalid(choice& c) {
  if (c.interactive()) {
    c.desc.set("Invalid option");
    return;
  }
  vxto("\\n Invalid option", c.errmes);
  if (c.failed()) return;
  c.refuse();
}

void select(choice& c, std::string_view code) {
  if (code == "bat") {
    c.desc.set("Running in batch");
    c.batch = 1;
  } else if (code == "bpr") {
    c.desc.set("Brief prompts");
    c.bprompt = 1;
  } else if (code == "sti" || code == "asi") {
    select_stored_input(c, code == "asi");
  } else if (code == "sif") {
    select_store_inputs(c);
  } else if (code == "log") {
    select_log(c);
  } else if (code == "rpt") {
    select_report(c);
  } else if (code == "klg") {
    c.desc.set("Keeping temporary log file");
    c.klg = 1;
  } else if (code == "whs") {
    c.desc.set("Writing Header Arrays in sparse format");
    vxbas1::st.writesparseha = 1;
  } else if (code == "rh2") {
    // rh2 changes nothing; it only describes the value that sh2 last set or that was there before.
    c.desc.set(vxbas1::st.writehav2char == 'n'   ? "Never writing V2 header arrays"
               : vxbas1::st.writehav2char == 'a' ? "Always writing V2 header arrays"
                                                 : "Only writing V2 header arrays if needed");
  } else if (code == "sh2") {
    ask_v2_headers(c);
  } else if (code == "esh") {
    c.desc.set("Echoing sparse header reads and writes");
    vxbas1::st.echosparseheaderreadswrites = 1;
  } else if (code == "dro" || code == "dre") {
    select_delete_file(c, code == "dro");
  } else {
    invalid(c);
  }
}

// Undoes a choice where that is possible. Files opened by sif, log or rpt are closed and deleted,
// not just left, while stored input cannot be turned off once it is in use.
void deselect(choice& c, std::string_view code) {
  fstr errmes = c.errmes;
  if (code == "bat") {
    c.desc.set("Not running in batch");
    c.batch = 0;
  } else if (code == "bpr") {
    c.desc.set("Full prompts");
    c.bprompt = 0;
  } else if (code == "sti" || code == "asi") {
    if (c.stiletter == 'n') {
      c.desc.set(code == "sti" ? "Not taking inputs from a Stored-input file"
                               : "Not adding to an incomplete Stored-input file");
      return;
    }
    vxto(code == "sti" ? "\\n Cannot turn off Stored-input file input."
                       : "\\n Cannot turn off adding to Stored-input file.",
         errmes);
    if (c.failed()) return;
    // No test of interactive() is needed: a letter other than 'n' already means that the run is
    // not interactive.
    c.refuse();
  } else if (code == "sif") {
    c.desc.set("Not storing inputs on a file");
    c.sif = 0;
    // Only a file that selecting sif opened is closed and deleted.
    int32_t unit = 0;
    const int32_t storing = vxsif(unit, errmes);
    if (c.failed()) return;
    // Units are compared as well as the flag. If inputs are being stored on a unit that st.sifun
    // does not name, that file stays open and storing goes on. vxssif(0, 0) comes first, so
    // nothing is sent to the unit while it is being closed.
    if (storing && vxbopts::st.sifun != 0 && unit == vxbopts::st.sifun) {
      vxssif(0, 0);
      drop_file(vxbopts::st.sifun, errmes);
      c.failed();
    }
  } else if (code == "log") {
    if (vxbas1::st.logcml || vxbas1::st.loncml) {
      c.desc.set("Cannot turn off since -LOG or -LON was on command line");
      return;
    }
    c.desc.set("Not sending output to a log file");
    // Only a log file that selecting log opened is closed and deleted; the
    // temporary log goes on when there is none.
    if (c.logf && !vxbopts::st.pending_log.empty()) {
      // Forgetting the name is enough, since no file was made. The temporary log goes on, and the
      // terminal gets its output back in case mode 'l' had turned it off, except in a silent run.
      vxbopts::st.pending_log.clear();
      char logging = 'n';
      int32_t logging_unit = 0;
      vxlog(logging, logging_unit, errmes);
      if (c.failed()) return;
      const int32_t silent = vxsil(errmes);
      if (c.failed()) return;
      if (logging != 'n') vxslog(1, logging_unit, silent ? "l" : "b", errmes);
      if (c.failed()) return;
    }
    // This is the case after open_pending_log has set logun. Logging is turned off before the file
    // is closed and deleted.
    if (c.logf && vxbopts::st.logun != 0) {
      vxslog(0, vxbopts::st.logun, "n", errmes);
      if (c.failed()) return;
      drop_file(vxbopts::st.logun, errmes);
      if (c.failed()) return;
    }
    c.logf = 0;
  } else if (code == "rpt") {
    int32_t unit = 0;
    const int32_t open = vxrpt(unit, errmes);
    if (c.failed()) return;
    // Unlike sif, whatever report vxrpt names is dropped, without a test of who opened it.
    if (open) {
      vxsrpt(0, 0);
      drop_file(unit, errmes);
      if (c.failed()) return;
    }
    c.desc.set("Not writing a Report file");
    c.rpt = 0;
  } else if (code == "klg") {
    c.desc.set("Not keeping temporary log file");
    c.klg = 0;
  } else if (code == "whs") {
    c.desc.set("Not writing Header Arrays in sparse format");
    vxbas1::st.writesparseha = 0;
  } else if (code == "esh") {
    c.desc.set("Not echoing sparse header reads and writes");
    vxbas1::st.echosparseheaderreadswrites = 0;
  } else {
    invalid(c);
  }
}

}  // namespace

// Sets isopt to 1 when the code, without its trailing blanks, equals a listed one exactly, and to
// 0 otherwise. "log  " is found, "LOG" is not; errmes is never touched.
void vxbop(std::string_view code, int32_t& isopt, fstr /*errmes*/) {
  isopt = 0;
  const std::string_view c = vx::rtrim(code);
  for (std::string_view k : codes)
    if (c == k) isopt = 1;
}

// An unknown code is not caught here but ends in invalid, whereas an onoff other than "+" or "-"
// is an internal error of the caller.
void vxpbop(std::string_view onoff, std::string_view code, int32_t& batch, int32_t& bprompt, char& stiletter,
            int32_t& sif, int32_t& logf, fstr desc, std::string_view progtext, int32_t& templog, int32_t& rpt,
            int32_t& klg, fstr errmes) {
  const std::string c = vx::padded(code, 3);
  choice ch{batch, bprompt, stiletter, sif, logf, templog, rpt, klg, desc, progtext, errmes};
  if (vx::same(onoff, "+"))
    select(ch, c);
  else if (vx::same(onoff, "-"))
    deselect(ch, c);
  else
    vx::interr(errmes, "E-Unexpcted ONOFF", "VXPBOP");
}

void vxdbop(std::string_view title, std::string_view part, int32_t batch, int32_t bprompt, char stiletter, int32_t sif,
            int32_t logf, fstr errmes) {
  // Both texts are three characters wide, so the columns line up whether an option is on or off.
  // STI and ASI are marked from the same letter, so at most one of them shows the arrow.
  const auto mark = [](bool on) { return std::string(on ? "-->" : "   "); };
  if (vx::same(part, "top")) {
    vxto2("\\n\\n %s%s", "\\x", std::string(49, '+'), std::string(11, '+'), 0, 0, errmes);
    if (vx::passup(errmes, "VXDBOP")) return;
    vxto2("\\n\\n%s%s OPTIONS", "\\x", std::string(19, ' '), title, 0, 0, errmes);
    if (vx::passup(errmes, "VXDBOP")) return;
    vxto1("%s ( --> indicates those in effect )", std::string(13, ' '), 0, errmes);
    if (vx::passup(errmes, "VXDBOP")) return;
    vxto2("\\n  %s BAT Run in batch         ", " %s STI Take inputs from a Stored-input file", mark(batch),
          mark(stiletter == 'u'), 0, 0, errmes);
    if (vx::passup(errmes, "VXDBOP")) return;
    vxto2("  %s BPR Brief prompts        ", " %s SIF Store inputs on a file", mark(bprompt), mark(sif), 0, 0, errmes);
    if (vx::passup(errmes, "VXDBOP")) return;
    vxto2("  %s LOG Output to log file   ", " %s ASI Add to incomplete Stored-input file", mark(logf),
          mark(stiletter == 'a'), 0, 0, errmes);
    vx::passup(errmes, "VXDBOP");
  } else if (vx::same(part, "bot")) {
    vxto1("\\n Select an option   :  <opt>%s", "      Deselect an option      : -<opt>", 0, errmes);
    if (vx::passup(errmes, "VXDBOP")) return;
    vxto1(" Help for an option : ?<opt>%s", "      Help on all options     : ??", 0, errmes);
    if (vx::passup(errmes, "VXDBOP")) return;
    vxto1(" Redisplay options  : /%s\\n", "           Finish option selection : Carriage return", 0, errmes);
    vx::passup(errmes, "VXDBOP");
  } else {
    vx::interr(errmes, "E-Unexpected PART", "VXDBOP");
  }
}

// Puts the finished selection into effect. A zero flag leaves the matching setting as it is rather
// than turning it back on.
void vxsbop(int32_t batch, int32_t bprompt, fstr errmes) {
  if (batch) vxsrec(0);
  if (bprompt) vxsfpr(0);
  int32_t rptunit = 0;
  const int32_t report = vxrpt(rptunit, errmes);
  if (vx::passup(errmes, "VXSBOP")) return;
  if (report) {
    vx::ftext release(70);
    relinf(release, errmes);
    if (vx::passup(errmes, "VXSBOP")) return;
    // The text is 70 characters wide and 17 + 53 = 70, so this takes everything after the first
    // 17. The three numbers have to change together.
    vxtow("f", rptunit, "a", "Release = " + std::string(release.view().substr(17, 53)), errmes);
    if (vx::passup(errmes, "VXSBOP")) return;
  }
  char letter = 'n';
  int32_t stiunit = 0;
  vxsti(letter, stiunit, errmes);
  if (vx::passup(errmes, "VXSBOP")) return;
  if (letter == 'u' || letter == 'a') {
    vxfnrp(letter == 'u' ? "STI file" : "ASI file", stiunit, errmes);
    vx::passup(errmes, "VXSBOP");
  }
}

// Asks until the number lies within the bounds, both included. With 0 and 5, an answer of 7 is
// reported as too large and asked for again, while 0 and 5 are accepted. The bounds are tested
// first, since with lowest above highest no answer could end the loop.
void vxbet(int32_t lowest, int32_t highest, int32_t& value, fstr errmes) {
  tstlei(lowest, highest, "E 1 110", errmes);
  if (vx::passup(errmes, "VXBET")) return;
  while (true) {
    vxinnt(value, errmes);
    if (vx::passup(errmes, "VXBET")) return;
    if (value < lowest) {
      vxto2("\\n Your input %i is lower than expected.", "\\n  It must be at least %i.", " ", " ", value, lowest,
            errmes);
    } else if (value > highest) {
      vxto2("\\n Your input %i is larger than expected.", "\\n  It must not be more than %i.", " ", " ", value, highest,
            errmes);
    } else {
      return;
    }
    if (vx::passup(errmes, "VXBET")) return;
    // Looked up after the message, so the user or the log also sees what was wrong when the run
    // then fails.
    const int32_t recover = vxrec(errmes);
    if (vx::passup(errmes, "VXBET")) return;
    if (!recover) {
      vx::fail(errmes, "E-INVALID INPUT IN NON-RECOVERY MODE", "VXBET");
      return;
    }
    vxto2("\\n Please input the integer again.", "\\n  (It must be between %i and %i.)", " ", " ", lowest, highest,
          errmes);
    if (vx::passup(errmes, "VXBET")) return;
  }
}

// Like vxbet but with a lower bound only, and the minimum itself is accepted.
void vxinim(int32_t& value, int32_t minimum, fstr errmes) {
  while (true) {
    vxinnt(value, errmes);
    if (vx::passup(errmes, "VXINIM")) return;
    if (value >= minimum) return;
    vxto1("\\n Your response must be greater than or equal to %i.", " ", minimum, errmes);
    if (vx::passup(errmes, "VXINIM")) return;
    const int32_t recover = vxrec(errmes);
    if (vx::passup(errmes, "VXINIM")) return;
    if (!recover) {
      vx::fail(errmes, nonrecovery, "VXINIM");
      return;
    }
    vxto(" Please enter your response again.", errmes);
    if (vx::passup(errmes, "VXINIM")) return;
  }
}

void vxdbsl(int32_t n, vx::FixArr1<int32_t, 400>& flags, fstr errmes) {
  constexpr int32_t ddno = 500;  // room of the list of numbers
  vxto("\\n Setting DEBUG options", errmes);
  if (vx::passup(errmes, "VXDBSL")) return;
  // The flags are cleared only when they all fit.
  if (n > ddno || n > flags.size()) {
    vx::interr(errmes, "E-Must increase DDNO", "VXDBSL");
    return;
  }
  for (int32_t k = 1; k <= n; ++k) flags(k) = 0;
  vxto("\\n Enter the total number of DEBUG options:", errmes);
  if (vx::passup(errmes, "VXDBSL")) return;
  int32_t count = 0;
  // Limiting count to n also keeps it within the list, as n is at most its size. With 0 the loop
  // below does nothing and all n flags stay cleared.
  vxbet(0, n, count, errmes);
  if (vx::passup(errmes, "VXDBSL")) return;
  vxto("\\n Enter the list of DEBUG numbers:", errmes);
  if (vx::passup(errmes, "VXDBSL")) return;
  vx::Arr1<int32_t> list(ddno);
  vxinia(ddno, list, 1, count, 1, errmes);
  if (vx::passup(errmes, "VXDBSL")) return;
  for (int32_t k = 1; k <= count; ++k) {
    const int32_t d = list(k);
    // With n = 10 and the list 3, 3, 12, flag 3 is set twice without harm and 12 is reported. With
    // recovery on the loop goes on; otherwise it fails, and the flags set so far remain.
    if (d >= 1 && d <= n) {
      flags(d) = 1;
      continue;
    }
    vxto1(" DEBUG option number %i is %s", "invalid and has been ignored.", d, errmes);
    if (vx::passup(errmes, "VXDBSL")) return;
    const int32_t recover = vxrec(errmes);
    if (vx::passup(errmes, "VXDBSL")) return;
    if (!recover) {
      vx::fail(errmes, nonrecovery, "VXDBSL");
      return;
    }
  }
}

// Makes the log file chosen earlier and moves the temporary log into it; without a pending name it
// does nothing.
void vx::open_pending_log(fstr errmes) {
  auto& b = vxbopts::st;
  if (b.pending_log.empty()) return;
  // The name is taken out first, so a failure further down is not tried again by a second call and
  // log_pending is false from here on.
  const std::string name = std::exchange(b.pending_log, {});
  const char mode = b.pending_mode;
  char logging = 'n';
  int32_t temporary = 0;
  vxlog(logging, temporary, errmes);
  if (vx::passup(errmes, "VXOPNL")) return;
  if (logging == 'n' || !vxtlis(temporary)) {
    vx::interr(errmes, "E-Expect the temporary log", "VXOPNL");
    return;
  }
  const int32_t unit = new_unit("", errmes);
  if (vx::passup(errmes, "VXOPNL")) return;
  // A log that cannot be made leaves the run's lines in the temporary log
  // only: what the attempt said, and the closing lines, reach the terminal
  // too, also where -lon or -los keeps it quiet.
  const int64_t from = vxfiles::position(temporary);
  const auto not_made = [&] {
    vx::ftext e(70);
    vxssil(0);
    // Uses its own error text, because errmes may already hold the error of the opening, which
    // must reach the caller unchanged.
    vxslog(1, temporary, "b", e);
    // In mode 'b' the terminal has already shown these lines. In mode 'l' they are read back from
    // the temporary log, which must be flushed first so that the file holds them all.
    if (b.pending_mode == 'b' || from < 0 || vxfiles::flush(temporary) != 0) return;
    const vxfiles::unitfile* f = vxfiles::find(temporary);
    std::ifstream said(f && !f->path.empty() ? f->path : f ? f->name : std::string());
    // Skips what was logged before the attempt to open the file, so only the lines about the
    // failure are repeated.
    said.seekg(from);
    for (std::string line; std::getline(said, line);) vxterm::terminal_out().write_line(line);
  };
  int32_t ok = 0;
  vx::opflpn_with(vx::plain_creation, unit, name, "nwk", "formatted", ok, errmes);
  if (vx::isE(errmes)) not_made();
  if (vx::passup(errmes, "VXOPNL")) return;
  if (!ok) {
    not_made();
    int32_t u = unit;
    release(u, errmes);
    vx::fail(errmes, "E-Unable to open log file", "VXOPNL");
    return;
  }
  vxfiles::guard_unit(unit, "the log file");
  b.logun = unit;
  // The temporary log, which begins with the heading, moves into the file.
  const int32_t silent = vxsil(errmes);
  if (vx::passup(errmes, "VXOPNL")) return;
  vxslog(1, temporary, silent ? "l" : "b", errmes);
  if (vx::passup(errmes, "VXOPNL")) return;
  // The earlier lines are moved before the output is switched to the new unit, so that the file
  // keeps them in order.
  vxplog(unit, errmes);
  if (vx::passup(errmes, "VXOPNL")) return;
  vxslog(1, unit, std::string_view(&mode, 1), errmes);
  vx::passup(errmes, "VXOPNL");
}

bool vx::log_pending() { return !vxbopts::st.pending_log.empty(); }

// Tells whether a stopping run should still make its pending log. Before the statements are read,
// an existing file of that name could be one the run reads, so it is left alone; a name not in use
// is fine. The error_code form does not throw, and a failed lookup counts as no file.
bool vx::pending_log_made_at_stop(bool statements_read) {
  if (!log_pending()) return false;
  std::error_code ec;
  return statements_read || !std::filesystem::exists(vxbopts::st.pending_log, ec);
}

// Only the answer ios_guarded forbids the deletion; every other result of check_new is accepted.
// Whenever this returns false, errmes is set, by a failed message or by the final error.
bool vx::file_to_delete_allowed(std::string_view name, vx::fstr errmes) {
  std::string what;
  if (vxfiles::check_new(name, what) != vxfiles::ios_guarded) return true;
  vxto1("\\n \\%\\% FILE TO DELETE \\b'%t' IS NOT DELETED.", name, 0, errmes);
  if (!vx::isE(errmes)) vxto1(" This is %t of this run,", what, 0, errmes);
  if (!vx::isE(errmes)) vxto("  which the run must not delete: name another file to delete.", errmes);
  if (vx::isE(errmes)) return false;
  vx::fail(errmes, "E-File to delete is a file of the run", "VXDFRC");
  return false;
}

// Repeats the test made at selection, because files may have been guarded since then. It returns
// false with errmes set when the run has to stop.
bool vx::check_files_to_delete(vx::fstr errmes) {
  for (const bool after_ok : {true, false}) {
    int32_t chosen = 0, unit = 0;
    vx::ftext name(512);
    vxdfro(after_ok ? "?o" : "?e", chosen, unit, name, errmes);
    if (vx::isE(errmes)) return false;
    if (!chosen) continue;
    if (!file_to_delete_allowed(vx::rtrim(name), errmes)) {
      // Neither file is deleted when the run stops for it.
      for (const char* off : {"so", "se"}) {
        // Both choices are cleared, also one that has just passed. The separate text e keeps the
        // refusal in errmes from being overwritten.
        int32_t no = 0, none = -100;
        vx::ftext blank(1), e(70);
        vxdfro(off, no, none, blank, e);
      }
      return false;
    }
    // No file that the run makes from here on may take its name.
    vxfiles::guard(vx::rtrim(name), "the file to delete at the end");
    vxbopts::st.to_delete[after_ok ? 0 : 1].checked = true;
  }
  return true;
}

// Returns the reason for keeping the file, or an empty text when it may be deleted. The name is
// looked up afresh: if another file has been moved to it since the choice, device or inode differ
// and that file is kept.
std::string vx::keep_file_to_delete(std::string_view name, bool after_ok) {
  const auto& d = vxbopts::st.to_delete[after_ok ? 0 : 1];
  if (!d.checked) return "the run ended before it knew every file it reads";
  const std::string n(name);
  struct stat sb;
  if (::stat(n.c_str(), &sb) != 0) return "no file has the name now";
  if (static_cast<uint64_t>(sb.st_dev) != d.dev || static_cast<uint64_t>(sb.st_ino) != d.ino)
    return "the name reaches another file now";
  return {};
}
