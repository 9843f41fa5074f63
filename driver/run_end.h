// The two ends of a run: the normal end after the last calculation (or
// after pass 1 in a run without a simulation), with its end-of-run
// reports, and the error exit reached from every point of the run at which
// ERRMES holds an error.  Both close the data files and the run's files and
// end in the stop routine, which decides the exit status from ERRMES.
//
// The routines the ends call are reached through the table zgend::calls,
// a value that the run sequence makes with the real routines and hands to
// the end it takes; tests make their own with recorders in their place.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "driver/accuracy_reports.h"
#include "driver/pass_blocks.h"
#include "driver/run_blocks.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"
#include "simulation_setup/shock_check.h"

namespace bqnz2 {
// The smallest sizes of the LU arrays (zgmnz mmnz, mmnz1, mmnz2) with which
// the run would have succeeded:
//   1 minnz: MINNZ, for mmnz;
//   2 minnz1: MINNZ1, for mmnz1;
//   3 minnz2: MINNZ2, for mmnz2.
struct state {
  vx::FixArr1<int32_t, 3> w;
  int32_t& minnz() { return w(1); }
  int32_t& minnz1() { return w(2); }
  int32_t& minnz2() { return w(3); }
};
inline vx::module_state<state> st{"bqnz2"};
inline void reset() { st.reset(); }
}  // namespace bqnz2

// The sizes of the LU arrays used and the size of the largest left-hand
// side.  Words:
//   1 mmnzuse: entries of the LU array used (MMNZUSE).
//   2 mmnz1use: entries of the first row-index array used (MMNZ1USE).
//   3 mmnz2use: entries of the second row-index array used (MMNZ2USE).
//   4 lhsnzbig: entries of the largest left-hand side.
namespace zgnzbg {
struct state {
  vx::FixArr1<int32_t, 4> w;
  int32_t& mmnzuse() { return w(1); }
  int32_t& mmnz1use() { return w(2); }
  int32_t& mmnz2use() { return w(3); }
  int32_t& lhsnzbig() { return w(4); }
};
inline vx::module_state<state> st{"zgnzbg"};
inline void reset() { st.reset(); }
}  // namespace zgnzbg

// The report blocks of the shock/solution check, shsolcheck1 and
// shsolcheck2, stand with the check (simulation_setup/shock_check.h).

namespace vx {
// How the run reached the error exit: e1 start-up failed, e2 a called
// routine returned an error (its trace is printed), e3 the driver found the
// error itself (ERRMES holds the message, not yet printed), e4 an internal
// error found by the driver (box, then as e3).
enum class exit_entry { none, e1, e2, e3, e4 };
}  // namespace vx

// Module zgend: what the driver keeps for the end of its run, and the
// routines the ends call.
namespace zgend {
struct state {
  // Files-set-up flag: 1 from the stamp check of the auxiliary files on;
  // only then does the error exit close the data files.
  int32_t filesset = 0;
  // Skip-log-note flag: the error exit writes no Log-file line to the
  // Report file.
  int32_t skiplognote = 0;
  // The temporary log has ended: every later error entry sets the two flags
  // above.
  int32_t templogended = 0;
  // Processor time at the start of the run.
  float startcpu = 0;
  // The run simulates (kxinc1's PGDSIM as the run decided it) and the
  // driver's copy of it; the equations are set up without a simulation.
  int32_t pgdsim = 0, pgdsimcopy = 0, eqonly = 0;
  // A Command file is in use.
  int32_t iscmdf = 0;
  // The solution method word.
  vx::ftext method{6};
  // Existing Equations and BCV files are used (zgpf1 word 17).
  int32_t usoebc = 0;
  // The step counts of the multi-step calculations (their number is zgpf1
  // word 7).
  vx::FixArr1<int32_t, 3> mstsl;
  // The accuracy counts of the simulation's data and variables, by the
  // number of accurate figures 0 to 20 (for zgface).
  std::array<int32_t, 21> datcnt{}, varcnt{};
  // Subintervals without too many badly solved equations (for bqrens).
  int32_t nwensalloksubint = 0;
  // The data files' values for their closing: the model's file count, the
  // current read and write files and their versions, the extra file in
  // use, the extrapolation pass and its four units.
  int32_t numfl = 0, lfnord = 0, lfnowr = 0, rdfsno = 1, wrfsno = 1, extif = 0, isextp = 0;
  std::array<int32_t, 4> extp{};
};
inline vx::module_state<state> st{"zgend"};
inline void reset() { st.reset(); }

// The routines called at the end, with the values of zgend::st by default.
// Each takes ERRMES.
struct calls {
  std::function<void(vx::fstr)> close_data_files;       // zgcdfe with the values above
  std::function<void(vx::fstr)> report_warnings;        // zgerwa
  std::function<void(vx::fstr)> close_run_files;        // zgcmf with the run's values
  std::function<void(vx::fstr)> accuracy_report;        // zgface("veryend", ...)
  std::function<void(vx::fstr)> subinterval_warning;    // warn_subintervals with the tables' names
  std::function<void(vx::fstr)> equations_warning;      // bqrens
  std::function<void(vx::fstr)> memory_report;          // zgtmem with the run's sizes
  std::function<void(vx::fstr)> master_stop_file;       // zgcmsf("fatal", ...)
  std::function<void(vx::fstr)> servant_finished_file;  // mslave::writeslavefinishedfile
  // The stop routine (vxstop, which never returns).  When a test puts a
  // recorder here that returns, the end routines return after it.
  std::function<void(vx::fstr)> stop;

  calls();
};

// zgwmve over the backsolved variables of kxinc1 and the subintervals of
// kxinc5, each component named by NAME.
void warn_subintervals(zgwmvn::name_fn name, vx::fstr errmes);
}  // namespace zgend

namespace vx {
// The normal end of a run: the end-of-run reports, the closing of the data
// files and of the run's files, the servant's marks and files, then the
// stop.  An error on the way leaves through the error exit.
void normal_end(const zgend::calls& c, vx::fstr errmes);
// The error exit: entry (e1 to e4) and its tail (the data files when set
// up, the run's files, a servant's Master Stop and Finished files), then
// the stop.
void error_exit(exit_entry entry, const zgend::calls& c, vx::fstr errmes);
}  // namespace vx
