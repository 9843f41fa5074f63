// The coefficient-value files: the values of the model's coefficients with
// the model's set structure and coefficient tables on one Header Array file
// (the SLC, CVL, UDC and temporary UDC files, and the top of the AVC file),
// so that a results viewer can show every coefficient with its sets and
// elements.
//
// The tables written come from the loaded model (kxinc1, kxinc3, kxinc5,
// kxinc6 with the used length of the subset maps in zgtpsi word 1); the
// pass from zgpostsim1 (word 2 post-simulation pass 1, word 4 pass 3),
// psimmod1 (the passes the run will do) and cplog1 (word 1: the accurate
// complementarity run).  Each coefficient's values are written by the value
// writer, zgwcvv.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace zgslc1 {
// Words:
//   1 unit: the unit of the SLC file, or of the CVL file in a run without a
//     simulation;
//   2 open: the SLC file is open for writing;
//   3 complete: the SLC file is complete (set by zgwacv, and by cp_close_slc
//     when it closes the file keeping it).
// Words 1 and 2 are filled by the driver's output-file set-up, which takes
// the unit and opens the file; the run sequence clears words 2 and 3 before
// it, and whoever closes the file clears word 2.
struct state {
  vx::FixArr1<int32_t, 3> w;
  int32_t& unit() { return w(1); }
  int32_t& open() { return w(2); }
  int32_t& complete() { return w(3); }
};
inline vx::module_state<state> st{"zgslc1"};
inline void reset() { st.reset(); }
}  // namespace zgslc1

namespace zgslc2 {
// Words:
//   1 deleteslc: the SLC file is deleted when it is closed (the Command file
//     said no to "slc file").
struct state {
  vx::FixArr1<int32_t, 1> w;
  int32_t& deleteslc() { return w(1); }
};
inline vx::module_state<state> st{"zgslc2"};
inline void reset() { st.reset(); }
}  // namespace zgslc2

namespace vx {

// The header of coefficient NUMBER: with LETTERS (the updated values of the
// SLC file) a character chosen by NUMBER div 1000 ("U" to "Z", "[", then "A"
// to "Q", then "T") and the three digits of NUMBER mod 1000; otherwise
// NUMBER in four digits.  False, with ERRMES set and the trace started for
// ROUTINE, when it cannot be formed: "E-Not enough headers" (internal)
// beyond the letters, the internal write error beyond four digits.
bool coefficient_header(int32_t number, bool letters, std::string& header, std::string_view routine, fstr errmes);

// The long name of a coefficient of NAME (12 characters) and LABEL (80):
// "[Updated] " and the name with LETTERS, the trimmed name and " [Postsim]"
// for a post-simulation coefficient, else the name; then one blank and the
// label; at most 70 characters.
std::string coefficient_long_name(std::string_view name, std::string_view label, bool letters, bool postsim);

}  // namespace vx

// Writes to the file chosen by ACTTP ("slc": the SLC file when it is open,
// else the CVL file when CVLWANTED; "udc", "top": the UDC file on UDCUNIT;
// "avc": the AVC file on AVCUNIT; "udctmp": the temporary UDC file, the UDC
// file's name UDCNAME with the suffix ".uc" and the digit KMSTSL + 4,
// created and closed here) the top part that STSSACT chooses ("all",
// "notstss", "juststss", "none"; none for "udctmp") and the values of the
// coefficients that the pass calls for, up to NUCS (SYSCOEFS 0) or NUMCS;
// then closes the files that are complete.  ECHO asks for progress lines;
// FIRST is set in the first pass of the first calculation; NUMCP is the
// number of complementarities.  CALLER goes to the value writer.  The
// Header Array echo setting is as before on every normal return.  Trace
// "ZGWACV".
void zgwacv(std::string_view caller, std::string_view stssact, std::string_view acttp, int32_t udcunit,
            std::string_view udcname, int32_t avcunit, int32_t kmstsl, int32_t nucs, int32_t echo, int32_t first,
            int32_t numcp, int32_t cvlwanted, int32_t syscoefs, vx::fstr errmes);
