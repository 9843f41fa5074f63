// Module zgmemwf: how a simulation saves memory.  The sharing switches,
// the memory figures of the estimates, and per paged group of simulation
// arrays (kxinc5) whether paging is in use, the work file's unit, whether it
// is open, its name, and whether the group is paged out now.
//
// Groups and the suffixes of their work files:
//   multi-step solutions  MSTSOL                              ".msk"
//   solution vectors      FULSOL, CPMSOL, LSTSOL              ".s1k"
//   max/mean changes      MVMAXP .. MVXTPC                    ".mvk"
//   FGA names             VNFGA                               ".fak"
//   simulation work       levels, ENDSOL, PNDSOL, per column  ".smk"
// The condensation work file (".cdk") has a name here only.
//
// The use flags, units, open flags and names are set by the driver's
// output-file set-up; the paged-out flags by the page routines of kxinc5.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace zgmemwf {

struct state {
  // Sharing switches: the factorisation (LU) arrays share memory; the
  // coefficients share memory.
  int32_t nzshm = 0;
  int32_t csshm = 0;
  // The updated coefficients share memory; the variables share memory.
  int32_t udcshm = 0, vcshm = 0;

  // Memory figures in bytes (32-bit reals) of the estimates: the parts and
  // the totals of the two estimates.
  float coeffmem = 0, updatedcoeffmem = 0, variablesmem = 0, formulasmem = 0, lusolvememexcmmnz = 0, backsolvemem = 0,
        updatemem = 0, extrapmem = 0, unshareablezgmem1 = 0, submatricesmem = 0, mstsolmem = 0, vnfgamem = 0,
        dimmvmem = 0, sol1mem = 0, tmem1 = 0, tmem2 = 0;

  // Paging in use (logicals).
  int32_t usemstsolwk = 0, usesol1wk = 0, usemvwk = 0, usefgawk = 0, usesimwk = 0;
  // Units of the work files.
  int32_t mstsolwkun = 0, sol1wkun = 0, mvwkun = 0, fgawkun = 0, simwkun = 0;
  // The work file is open on its unit.
  int32_t mstsolwkopen = 0, sol1wkopen = 0, mvwkopen = 0, fgawkopen = 0, simwkopen = 0;
  // File names, 512 characters.
  vx::ftext mstsolwkfile{512}, sol1wkfile{512}, mvwkfile{512}, fgawkfile{512}, simwkfile{512}, cdkfile{512};
  // The group is paged out: its values are on the work file only.  Set by a
  // page-out that writes, cleared by every page-in.
  int32_t mstsolpaged = 0, sol1paged = 0, mvpaged = 0, fgapaged = 0, simpaged = 0;
  // The condensation work file cdkfile exists and is deleted at the end of
  // a run that went well.
  int32_t iscndwkfil = 0;
  // The condensation work file holds the XAC-retained list (SLXR) besides
  // the cumulatively-retained one.
  int32_t cdkslxr = 0;
};
inline vx::module_state<state> st{"zgmemwf"};
inline void reset() { st.reset(); }

// Suffixes of the work files.
inline constexpr std::string_view mstsolwksuffix = ".msk", sol1wksuffix = ".s1k", mvwksuffix = ".mvk",
                                  fgawksuffix = ".fak", simwksuffix = ".smk", cdksuffix = ".cdk";

}  // namespace zgmemwf
