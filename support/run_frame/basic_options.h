// Basic options and debug options.
//
// The basic options are the library's standard run options, each named by a
// three-letter code: "bat" run in batch, "bpr" brief prompts, "sti" take
// inputs from a Stored-input file, "asi" add to an incomplete one, "sif"
// store inputs on a file, "log" a log file, "rpt" a Report file, "klg" keep
// the temporary log, "dro"/"dre" a file to delete at the end after success
// or after an error, and the Header Array switches "sh2", "rh2", "whs" and
// "esh".  Typing a code selects the option, "-" and the code deselects it.
//
// The caller keeps the option state between calls (from its first menu line
// to vxsbop): the batch, brief-prompts, storing-inputs, log, Report,
// keep-log and temporary-log flags (0/1) and the Stored-input letter ("n"
// none, "u" using one, "a" adding to an incomplete one).  A run is
// interactive while the batch flag is 0 and the letter is "n"; only then
// can a wrong choice be made again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

// The units of the files that selecting sti/asi, sif and log opened, kept
// from one vxpbop to the next so that deselecting can close them (0: none).
namespace vxbopts {
struct state {
  int32_t stiun = 0;
  int32_t sifun = 0;
  int32_t logun = 0;
  // The log file chosen with "log" (on the command line too), not made
  // yet, and how it is written ('b' with the terminal, 'l' alone): until
  // vx::open_pending_log makes it, the temporary log takes its lines.
  std::string pending_log;
  char pending_mode = 'b';
  // The files to delete at the end (dro, then dre): the file named, and
  // whether it was checked once the run knew every file it reads.
  struct file_to_delete {
    uint64_t dev = 0, ino = 0;
    bool checked = false;
  };
  file_to_delete to_delete[2];
};
inline vx::module_state<state> st{"vxbopts"};
inline void reset() { st.reset(); }
}  // namespace vxbopts

namespace vx {
// Makes the log file chosen with "log" (vxbopts::st.pending_log), once the
// run knows every file it reads, and moves the temporary log into it; a name
// that reaches one of the run's files is refused ("E-Unable to open log
// file"), and the temporary log goes on.  Nothing when none is pending.
void open_pending_log(vx::fstr errmes);
// Is a log file chosen with "log" still to be made?
bool log_pending();
// Is the log file still to be made made when the run stops now?  It is
// when the run has read the statements of its Command file (which name the
// files that it reads), or when no file has its name.
bool pending_log_made_at_stop(bool statements_read);
// May the run delete the file NAME that dro or dre names?  Not when it is
// a file that the run reads or writes, guarded as for a file that the run
// writes (vxfiles::check_new): then says so, naming both, and fails with
// "E-File to delete is a file of the run".
bool file_to_delete_allowed(std::string_view name, vx::fstr errmes);
// Checks the files that dro and dre name once the run knows every file it
// reads (a file that the run reads, or an output it has begun, is
// refused), before it makes a file of its own; a refusal leaves neither
// file to be deleted.  A file that passes is guarded: no new file of the
// run may take its name.
bool check_files_to_delete(vx::fstr errmes);
// Why the file NAME that dro (AFTER_OK) or dre names is kept at the end
// although the run asks for it to be deleted ("" when it may be deleted):
// only the file that was named (the same device and inode), when it
// passed check_files_to_delete.
std::string keep_file_to_delete(std::string_view name, bool after_ok);
}  // namespace vx

// isopt 1 when code (letter case counts, trailing blanks ignored) is one of
// the fourteen basic option codes.
void vxbop(std::string_view code, int32_t& isopt, vx::fstr errmes);

// Selects (onoff "+") or deselects ("-") the option named by code and
// describes the outcome in desc (70 characters; a choice answered only by a
// message, such as a second log file, leaves it as it was).  progtext is
// the program's banner (heading of a new log file).
void vxpbop(std::string_view onoff, std::string_view code, int32_t& batch, int32_t& bprompt, char& stiletter,
            int32_t& sif, int32_t& logf, vx::fstr desc, std::string_view progtext, int32_t& templog, int32_t& rpt,
            int32_t& klg, vx::fstr errmes);

// The menu of the basic options (part "top") or its instructions ("bot").
void vxdbop(std::string_view title, std::string_view part, int32_t batch, int32_t bprompt, char stiletter, int32_t sif,
            int32_t logf, vx::fstr errmes);

// Applies the choice when the selection is finished.  The debug flags are
// not touched here: start-up clears them, and every later choice of them
// stands.
void vxsbop(int32_t batch, int32_t bprompt, vx::fstr errmes);

// An integer between lowest and highest from the terminal.
void vxbet(int32_t lowest, int32_t highest, int32_t& value, vx::fstr errmes);
// An integer not below minimum from the terminal.
void vxinim(int32_t& value, int32_t minimum, vx::fstr errmes);

// The interactive choice of DEBUG option numbers 1..n into flags.
void vxdbsl(int32_t n, vx::FixArr1<int32_t, 400>& flags, vx::fstr errmes);
