// Naming and opening the logical data files of a run: every file the run
// reads or writes gets its actual name (from the model's FILE statement, a
// "file" statement of the Command file, or a prompt), every original file is
// opened once to prove it can be read, and every new file is created with
// its creation records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace niouf {
// The count of the run's files reported on the Report file: the naming of
// the output files sets it and counts its own, the data files go on.
struct state {
  int32_t count = 0;
};
inline vx::module_state<state> st{"niouf"};
inline void reset() { st.reset(); }
}  // namespace niouf

// Every status letter of the logical file table "n" and every temporary-copy
// flag "n" (MMNFL rows of kxinc5).
void zgiafs(int32_t mmnfl, vx::TextArr& afs, vx::TextArr& fltempcopy, vx::fstr errmes);

namespace vx {

// What the driver tells the naming of the data files about the run.
struct data_file_run {
  int32_t numfl = 0;             // the model's logical files; the extra row is NUMFL + 1
  int32_t updates = 0;           // the model updates data and the run simulates
  int32_t final_updates = 0;     // final updated versions are written
  int32_t writes = 0;            // the run writes (new files are needed)
  int32_t pgdsim = 0;            // the run simulates
  int32_t restart = 0;           // starting from existing Equations and BCV files
  int32_t nmstsl = 1;            // multi-step calculations
  int32_t mstsl = 1;             // the model's multi-step setting (MSTSL)
  std::string_view method{};     // solution method
  std::string_view program{};    // the program's identification for creation records
  std::string_view cmf{};        // the run's Command file (vx::run_names); blank without one
  int32_t terminal_updates = 0;  // data read from the terminal are updated
  int32_t extif = 0;             // extra data need intermediate versions in the extra row
  int32_t nsubint = 1;
  int32_t autoacc = 0;
  int32_t intermediate = 0;     // intermediate versions 3 and 4 are needed
  int32_t formula_initial = 0;  // the model has formula(initial) data to save
  int32_t caseflag = -1;        // file names compared exactly (1) or not (0); -1: the basic constant
};

// While one lives, the files that the "file" statements of the Command file
// CMF (the run's, vx::run_names) name are guarded (vxfiles::guard) besides
// the run's own: the log file and the Display file are made before the data
// files are named and opened, and must replace none of them.  Nothing is
// consumed.  With NEW_XFILES, the existing files that new xfiles name are
// guarded too.
class data_files_guarded {
 public:
  explicit data_files_guarded(std::string_view cmf, bool new_xfiles = false);
  ~data_files_guarded();
  data_files_guarded(const data_files_guarded&) = delete;
  data_files_guarded& operator=(const data_files_guarded&) = delete;

 private:
  std::size_t before_;
};

}  // namespace vx

// Names and opens the data files of kxinc5's table: takes the units RDUN and
// WRUN from the pool, reads the "file" statements of the Command file (or
// prompts without one), opens each original file once (left closed, "k")
// and creates each new file with its heading ("d"); in a run that updates
// data, names and test-opens the updated and intermediate versions of the
// files (data_files/updated_versions.h).  LFNORD, LFNOWR are 0
// and LFFOWR blank on return.  SAVEFI, SAVEFI0 and FINAME are the
// save-formula-initial flag, its saved copy and the name of that file.
// Trace "ZGOADF".
void zgoadf(const vx::data_file_run& run, int32_t& rdun, int32_t& wrun, int32_t& lfnord, int32_t& lfnowr, char& lffowr,
            int32_t& savefi, int32_t& savefi0, vx::fstr finame, vx::fstr errmes);
