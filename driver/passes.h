// The passes of one multi-step calculation and the step loop around them.
//
// A pass is one run through the model's statements in source order: the
// do-flags are set for it, the Auxiliary Statement file is positioned after
// its marker "BCBC", the model layer's statement blocks are called in order,
// the extra statements of the Command file are carried out from the
// extra-statement (EXS) file, the pass's data files are closed and the
// coefficients' range flag is checked.  After the preliminary pass (which
// is aimed at sets and subsets) the coefficient memories and the simulation
// arrays are laid out.  A run without a simulation is one subinterval with
// one calculation of one pass after the preliminary pass.
//
// The state is in driver/pass_blocks.h; the routines outside the driver are
// reached through the entries of the table of calls (zgpcalls::table) that
// the caller hands down.
#pragma once

#include <cstdint>

#include "driver/model_layer.h"
#include "run_frame/fixed_text.h"

namespace zgpcalls {
struct table;  // driver/pass_blocks.h
}  // namespace zgpcalls

namespace vx {

// What follows the passes of a calculation.
enum class calc_next {
  end_calc,          // the end of the calculation (its reports, then the next)
  skip_calc,         // the rest of the calculation is done elsewhere (a servant's or the master's)
  skip_subinterval,  // a servant goes on with the next subinterval
  normal_end,        // the run ends normally
  singularity_end,   // the run ends normally at its structural-singularity check
};

// How the step loop ended.  An error the driver found itself has had its
// trace (and its internal-error box) printed under "ZGPROG"; an error
// returned by a routine it called still needs the driver's trace line.
enum class loop_end { normal, singularity_end, error, error_reported };

// The file version read in a pass (pass counter PASS, pass index M,
// subinterval KSINT; POSTSIM the post-simulation pass 1..3 or 0).
int32_t pass_version(int32_t postsim, int32_t pass, int32_t m, int32_t ksint);

// The selection of the values written to the SLC (CODE "slc") or the UDC
// and AVC files on post-simulation pass POSTSIM (0: another pass).
std::string_view value_selection(std::string_view code, int32_t postsim);

// The number of passes of calculation KMSTSL (zgpf1 words 4 and 5) and
// whether it is the extrapolation (kxinc1::st.isextp).
void calc_passes(int32_t kmstsl);

// The Newton switches of pass PASS: the Newton errors cleared, whether a
// Newton correction is added (delnewtl word 2) and the Newton variable's
// shock flag.
void newton_switches(int32_t pass);

// Post-simulation pass 1: every "old" or "wuv" file that the statements
// read gets, in version 3, the name of its updated version (a Header Array
// file) or of the intermediate version of the updated data file.
void postsim_names();

}  // namespace vx

// The passes of the current calculation (zgpf1 words 1, 6 and 5 give the
// subinterval, the calculation and the number of passes).  ERRMES "E" on
// an error; zgpass::st.reported tells whether its trace is complete.
// C is the run's table of calls.
void zgpasses(const vx::model_layer& layer, const zgpcalls::table& c, vx::calc_next& next, vx::fstr errmes);

// The extra statements of one pass, from the start of the EXS file to its
// "dn" action.
void zgexs(const zgpcalls::table& c, vx::fstr errmes);

// The master decisions of a run whose options made it a master.
void zgmast(const zgpcalls::table& c, vx::fstr errmes);

// The step loop: subintervals, their multi-step calculations and the passes
// of each, until the run ends normally or fails.
void zgsteps(const vx::model_layer& layer, const zgpcalls::table& c, vx::loop_end& how, vx::fstr errmes);
