// The run's own output and work files.
//
// zgondf runs once per run, after the general options and the log file and
// before the logical data files are named.  It reads the solution-method,
// accuracy and range-test statements of the Command file (only the range
// test of initial values and the refusal of "BCV file =" in a run without a
// simulation), takes the units of the run's files, and names, creates and
// heads the files the run writes besides its data files: the Equations,
// Solution, SLC, UDC, AVC and Extrapolation Accuracy files and the work
// files of a simulation, the CVL file of a run without one, the Display
// file, the RDT file and the Assert Fail file.  Files opened before a
// failure stay open for the closing of the run's files.
#pragma once

#include <cstdint>
#include <string_view>

#include "command_file/run_names.h"
#include "run_frame/fixed_text.h"

namespace vx {

// The driver's command-line words that stand in for statements, each with
// whether it was given.
struct command_overrides {
  int32_t aa = 0;                // -aa: automatic accuracy
  int32_t af_given = 0, af = 0;  // -af=: accuracy figures
  int32_t ap_given = 0;          // -ap=: accuracy percent
  float ap = 0.0f;               //
  int32_t ac_given = 0;          // -ac=: accuracy criterion
  vx::ftext ac{10};              //
  int32_t meth_given = 0;        // -meth=: solution method
  vx::ftext meth{6};             //
  int32_t steps_given = 0;       // -steps=: step counts
  vx::ftext steps{40};           //
  int32_t msc_given = 0;         // -msc=: which calculations to do
  vx::ftext msc{6};              //
  int32_t si_given = 0, si = 0;  // -si=: subintervals
  int32_t udc = 0;               // -udc: UDC file
};

// What the driver tells the set-up about the run.
struct output_run {
  int32_t eqform = 0;        // equations are formed; cleared here when nothing needs them
  int32_t simulation = 0;    // the run does a simulation (implies eqform)
  int32_t simcapable = 0;    // the program could simulate at all
  int32_t displays = 0;      // the run has displays to carry out
  std::string_view program;  // the program's identification (70 characters)
  vx::run_names files;       // the run's Command file and its root
  int32_t cststotals = 0;    // current-step subtotals are requested
  int32_t ewkrequest = 0;    // the simulation asks for the EWK work file
  int32_t wrsvi = 0;         // an SVI file is to be written
  command_overrides cl;
};

// The names and flags that the set-up returns; names are 512 characters,
// their lengths 1 when there is no file.
struct output_names {
  vx::ftext eqname{512};  // Equations file
  int32_t leqf = 1, wreq = 0;
  vx::ftext oldslc{512};  // existing SLC file
  int32_t loldslc = 1, usoebc = 0;
  vx::ftext slnname{512};  // Solution file
  int32_t lsln = 1, lslnroot = 0;
  vx::ftext dspname{512};  // Display file
  int32_t ldspf = 1;
  // Coefficient-value files and their requests; the SLC or CVL unit is in
  // zgslc1.
  int32_t doslc = 0, doudc = 0, doavc = 0, wrcvl = 0, udcun = 0, avcun = 0;
  vx::ftext slcname{512}, udcname{512}, avcname{512}, cvlname{512}, xacname{512};
  // Work files.
  vx::ftext swk{512}, pwk{512}, dwk{512}, iwk{512}, ewk{512}, uwk{512}, pns{512}, ens{512};
  // Record-length constants for the caller.
  int32_t mmrli = 0, mmrlr = 0, mmrlch = 0, mmrdr = 0;
};

}  // namespace vx

// The Command-file store is that of module vxcm.  Trace "ZGONDF".
void zgondf(vx::output_run& run, vx::output_names& out, vx::fstr errmes);
