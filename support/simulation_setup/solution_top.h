// The simulation's set-up and the top of the Solution file: the closure and
// shocks become per-variable counts over the condensed and backsolved (c+b)
// variables, the user chooses the cumulatively-retained and XAC-retained
// endogenous components, the verbal description is taken, and the variable
// tables, model record, description, closure, shocks, answers, set
// information and argument lists are appended to the Solution file that
// the driver opened.  Then the CND Work file (the two chosen lists) is
// written, or, for a closure analysis, the Solution file is marked, kept,
// and the run ends with an error that tells the user so.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"
#include "simulation_setup/verbal_description.h"

namespace solution_top {
struct state {
  // The top of the Solution file has been written in this run.
  int32_t written = 0;
};
inline vx::module_state<state> st{"solution_top"};
inline void reset() { st.reset(); }
}  // namespace solution_top

namespace vx {
// What the set-up takes of the driver's own blocks: the units of the
// Solution file and the shock work file, the Solution file's open and
// keep-after-error flags (set for a closure analysis), the number of
// subtotals, the number of multi-step calculations, the approximate run's
// redo flag (CPRDOS), the Harwell U parameter, and the method line handed
// to the Command file's verbal description.
struct ssim_run {
  int32_t solution_unit = 0;
  int32_t shock_unit = 0;
  int32_t* solution_open = nullptr;
  int32_t* solution_keep = nullptr;
  int32_t nsubtotals = 0;
  int32_t ncalc = 1;
  int32_t cprdos = 0;
  float uval = 0.0f;
  method_line cmf_method;
};
}  // namespace vx

// ACTION "all" writes the whole top, "notstss" all but the set
// information, "juststss" the set information alone (compared whole, with
// case, trailing blanks ignored).  READSHOCKS not 0 reads the shock values
// from the shock work file first; SUBTOTALANSWER "y" or "n"; AUTOACC goes
// to the verbal description.  Trace "ZGSSIM".
void zgssim(std::string_view action, int32_t readshocks, char subtotalanswer, int32_t autoacc, const vx::ssim_run& run,
            vx::fstr errmes);

// The argument counts BVCNIN and argument sets BVCSTN of the c+b variables
// from the variable tables.  Trace "ZGBVC1".
void zgbvc1(vx::fstr errmes);

// Writes the argument lists of the variables with status "c" (ACTION "c")
// or "c" and "b" (ACTION "b"; then their statuses too), labels cut or padded
// to 80 characters.  With RENUMBER the set numbers become the ordinals of
// the sets that are not post-simulation sets (STPOSTSIM).  Trace "ZGWCVA".
void zgwcva(std::string_view action, int32_t unit, std::string_view wtype, int32_t numvc, const vx::TextArr& vcstat,
            std::span<const int32_t> vcnind, std::span<const int32_t> vcstn, const vx::TextArr& vclb, int32_t renumber,
            int32_t mmnst, int32_t numst, const vx::TextArr& stpostsim, vx::fstr errmes);
