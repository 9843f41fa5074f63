// Single steps of the run's set-up that stand on their own: the debug notes
// on the reuse of pivots, the program flags of the prelude, the program
// counts and UPDATE tables read from the Auxiliary Table file, the capacity
// checks of the updated-coefficient, coefficient and simulation-results
// memories, the copies the step loop takes, the Newton variable, the
// number of calculations of the loop and the SSL and SUP options.
//
// Each answers how the run goes on: exit_entry::none, or the entry of the
// error exit.  For the driver's own errors (e3, and e4 for an internal
// error) ERRMES holds the message, not yet printed; for e2 the called
// routine has printed its trace.
#pragma once

#include <cstdint>

#include "driver/run_end.h"
#include "model_tables/aux_prelude.h"
#include "run_frame/fixed_text.h"

namespace zgstmnz {
// The sizes of the LU arrays MMNZ, MMNZ1 and MMNZ2 given by the "start
// with" statements of the Command file (-1 not given).
struct state {
  int32_t mmnz = -1, mmnz1 = -1, mmnz2 = -1;
};
inline vx::module_state<state> st{"zgstmnz"};
inline void reset() { st.reset(); }
}  // namespace zgstmnz

namespace vx {

// The prelude's program-kind flags: LOWMEM, and the five flags that a
// generated program has as its own kind (the first three clear, the last
// two set).
inline constexpr int32_t pflag_lowmem = 3;
inline constexpr int32_t pflag_kind_clear[3] = {6, 7, 9};
inline constexpr int32_t pflag_kind_set[2] = {10, 11};

// Debug option 47 with 100 and 148: which strategy of reusing pivots.
exit_entry pivot_strategy_notes(vx::fstr errmes);

// LOWMEM with RUNTSS is a user error.  LOWMEM alone or a model with
// equations whose program-kind flags are not a generated program's cannot
// come from a sound Auxiliary Statement file: damage of the file on
// AXSUNIT, whose prelude holds the flags (e2).
exit_entry check_program_flags(const axsprelude& p, int32_t runtss, int32_t axsunit, vx::fstr errmes);

// Whether the variable, equation and complementarity tables are read: the
// model has equations, or one of the kind flags a generated program keeps
// clear is set.
bool reads_variable_tables(const axsprelude& p);

// The value-range list (TPCR), the program counts (PGCN, element 11 the
// number of UPDATE statements) and the UPDATE tables (UDTP, UDNC, UDCP,
// UDCV) from the Auxiliary Table file on AXTUNIT, with their allocations.
exit_entry read_program_counts(int32_t axtunit, vx::fstr errmes);

// The capacity of the updated-coefficient memory (DUCMEM), of the
// coefficient memory for every coefficient (DRCMEM) and of the simulation
// results (DSMRES) against the model's needs; each is checked only when
// RUNTSS is clear (the preliminary pass lays the memories out otherwise).
exit_entry check_ucmem(int32_t runtss, vx::fstr errmes);
exit_entry check_rcmem(vx::fstr errmes);
exit_entry check_smres(int32_t runtss, vx::fstr errmes);

// The closure, shocks and subtotal statements of a simulation's Command
// file (CMFUSE a Command file is in use), and the approximate solution as
// a subtotal of a complementarity simulation (its approximate run set);
// a servant of a model with complementarities (NUMCP) does no subtotals.
exit_entry subtotal_decisions(int32_t cmfuse, int32_t pgdsim, int32_t numcp, vx::fstr errmes);

// Whether the post-simulation statements are carried out: only in a run
// that simulates (PGDSIM) and writes the updated data, and not from an
// existing BCV file when there are post-simulation sets.  A model with such
// statements that cannot simulate (CANSIM clear), or a run that does not,
// says so with a counted warning (ERRMES "W-") and goes on without them.
exit_entry postsim_decisions(int32_t cansim, int32_t pgdsim, vx::fstr errmes);

// The copies for the step loop: the calculations, the method, their steps
// and automatic accuracy for the complementarity runs; the subtotal words
// of zglg1 kept for the subinterval heads.
void step_loop_copies(int32_t pgdsim);

// The Newton variable "$del_Newton": looked for among the variables of a
// model with equations; missing while Newton's method is asked for, the run
// stops; missing otherwise, the Newton switches are cleared.
exit_entry newton_variable(vx::fstr errmes);

// The number of calculations of the loop (NMSTSL + 1 with equations and a
// simulation) and the extrapolation switch.
void loop_calculations(int32_t pgdsim);

// With more than one subinterval the SSL and SUP options must be "n"; with
// one calculation they become "n".
exit_entry subinterval_options(int32_t pgdsim, vx::fstr errmes);

}  // namespace vx
