// Module zgdrv: the driver's own run state, the option variables that the
// options stage (zgcop) starts and the general option statements of the
// Command file (zgopcf) change.  The shared blocks that the library reads
// (zgpf1, zgdspi, zgdspl, zgchel, kxinc1::reqf and the others) are not
// here; this is what the driver keeps for itself and hands on as
// arguments.  The values at load are those the options stage gives a run
// that changes nothing.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace zgdrv {

struct state {
  // What the run does: no simulation, no equations, displays, writes, final
  // updates, assertions or post-simulation processing.
  int32_t nosim = 0, noeq = 0, nodisp = 0, nowrite = 0, noupd = 0, noassert = 0, nopostsim = 0;
  // "simulation = yes ;" was read: its echo waits for the model's tables,
  // which tell whether the program has equations to simulate with.
  int32_t simasked = 0;
  // Echo all activity: " " not given, "y" or "n".
  char echo = ' ';
  // Zero coefficients are kept on step 1, on steps 2, 3 and later.
  int32_t kzero1 = 0, kzero2 = 0;
  // Displays and terminal writes at all steps, and the driver's copy of it
  // for the terminal writes.
  int32_t dispall = 0, twall = 0;
  // Order of arrays written to the terminal: "row" or "col".
  vx::ftext tworder{3, "row"};
  // No element labels on row-order and column-order text files.
  int32_t noelab = 0;
  // The MA48 routines (not MA28) are used.
  int32_t usema48 = 1;
  // Newton's method is used (the options screen's NWT, the NWT statement).
  int32_t newton = 0;
  // Updated formula(initial) data are saved.
  int32_t saveinit = 0;
  // The SSL and SUP letters: "a" all, "l" last, "n" none.
  char ssl = 'n', sup = 'n';
  // Levels results go on the Solution file.
  int32_t levres = 1;
  // The closure information, SVI and condensation information files named
  // on the Command file, and whether each was named.
  vx::ftext clsfile{512}, svifile{512}, cndfile{512};
  int32_t clsfound = 0, svifound = 0, cndfound = 0;
  // The random generator is seeded at the start.
  int32_t randomize = 1;
  // Set elements read are checked with the ZEPLA syntax (else flexible).
  int32_t zeplasyntax = 1;
  // Complementarities: do the approximate run, report state changes, Euler
  // steps of the approximate run (-1 not given), least fraction of a step
  // that is redone, apply automatic shocks, and the approximate solution as
  // a subtotal (" " none given, "f" first, "l" last, "n" not).
  int32_t cpapprox = 1, cpreport = 1, cpsteps = -1;
  float cpredofrac = 0.005f;
  int32_t autoshocks = 1;
  char cpapproxsub = ' ';
  // Coefficient memory sharing may be offered to the run.
  int32_t offercsshm = 1;
  // The transpose of the LHS matrix is LU-decomposed.
  int32_t lutranspose = 0;
  // Servants asked for on the command line (-serv1, -serv2), and how many.
  int32_t servcml = 0, servcount = 0;
  // Pivots for MA48: modify ("no", "above", "yes"), keep adding ("no",
  // "yes"); blank when not given.
  vx::ftext pivmodify{5}, pivkeepadding{3};
  // The temporary log is the run's log (0 once a log file is open, or from
  // the start when the command line opened one).
  int32_t templog = 1;
};
inline vx::module_state<state> st{"zgdrv"};
inline void reset() { st.reset(); }

}  // namespace zgdrv
