// The driver's state of the passes and of the step loop around them: the
// shared blocks of the simulation's progress
// (complementarity, Newton and subtotal words), the pass loop's own values
// (zgpass), and the table of the loop's calls to routines outside the
// driver (zgpcalls::table), a value whose entries a test replaces so that
// the simulation side, which these programs never enter, can be driven with
// its flags forced.
// Words are counted from 1, as the driver names them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "driver/run_blocks.h"
#include "model_tables/pass_state.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"
#include "run_frame/platform.h"
#include "simulation_steps/factor_messages.h"
#include "simulation_steps/zgmnz.h"
#include "statements/run_values.h"

namespace nwnz {
// Words (1 and 2 are given no use):
//   3 fromeqfile: the LU arrays came from an existing Equations file.
//   4 passclear: cleared before each pass.
struct state {
  vx::FixArr1<int32_t, 4> w;
  int32_t& fromeqfile() { return w(3); }
  int32_t& passclear() { return w(4); }
};
inline vx::module_state<state> st{"nwnz"};
inline void reset() { st.reset(); }
}  // namespace nwnz

namespace delnewtl {
// Words:
//   1 exists: the variable "$del_Newton" exists;
//   2 addthispass: a Newton correction is added on this pass.
// delnewti is the number of that variable.
struct state {
  vx::FixArr1<int32_t, 2> w;
  int32_t& exists() { return w(1); }
  int32_t& addthispass() { return w(2); }
  int32_t delnewti = -1;
};
inline vx::module_state<state> st{"delnewtl"};
inline void reset() { st.reset(); }
}  // namespace delnewtl

namespace zgsubt1 {
// Words:
//   1 nsubtot: the subtotal count of the Command file.
struct state {
  vx::FixArr1<int32_t, 1> w;
  int32_t& nsubtot() { return w(1); }
};
inline vx::module_state<state> st{"zgsubt1"};
inline void reset() { st.reset(); }
}  // namespace zgsubt1

namespace repmastservelapsed {
// The master and servant elapsed-time report (on at load).
struct state {
  int32_t on = 1;
};
inline vx::module_state<state> st{"repmastservelapsed"};
inline void reset() { st.reset(); }
}  // namespace repmastservelapsed

namespace zgpass {

// The run values and the decisions of the run that the passes read, set
// by the run's set-up; and the pass loop's own counters and clocks.
struct state {
  vx::run_values rv;  // handed to the statement blocks and the executors

  // The run: the model has equations; equations-only run; the output
  // switch that asks for the last WRITE of each new file; low-memory mode;
  // the extrapolation switch; calculations of the loop (NMSTSL + 1 with a
  // simulation, else 1); the approximate-run flag of a complementarity
  // simulation; the extra-statement file was written.
  // The statement blocks of a model with equations set szendn when they
  // have come to the end of the equations.
  int32_t szendn = 0;
  int32_t equations = 0, eqonly = 0, lsswout = 0, lowmem = 0, extrap = 0, ncalc = 1, approx = 0, exs = 0;
  // The subtotal words 28 and 29 of zglg1 as the set-up left them, which a
  // subinterval with subtotals puts back.
  int32_t pnscopy = 0, enscopy = 0;
  // The Command file gives a closure, and shocks.
  int32_t closure = 0, shocks = 0;
  // Where the updates of the run end (zglssw): among all statements, and
  // after the Command file's extra statements ("eu" when none of them
  // qualifies): the code, the statement and whether none of the extra
  // statements qualifies.
  vx::ftext lsswcode{2}, eucode{2};
  int32_t lsswpos = 0, eupos = 0, eunotafter = 0;
  // The prelude's extra-data and intermediate flags (for zgcdf).
  int32_t extif = 0, ucs = 0;
  // Coefficient-value files asked for (SLC, UDC, AVC, CVL); the names and
  // units that the output-file set-up gave the UDC, AVC and SLC files, and
  // the Solution file's name, after which a master names the servants'
  // directories and files.
  int32_t slc = 0, udc = 0, avc = 0, cvl = 0;
  std::string udcname, slcname, slnname;
  int32_t udcun = 0, avcun = 0;
  // Newton's method; the "echo all" option (0/1).
  int32_t newton = 0, echoall = 0;
  // Zero coefficients kept on the first pass, on later passes.
  int32_t kzero1 = 0, kzero2 = 0;
  // The run does the final updates: the transfers to updated files are
  // carried out.
  int32_t dofinalupd = 0;
  // zgrftd's flags of what the run does (the prelude's, and as switched).
  int32_t dowrites = 1, dodisplays = 1, doassert = 1, wrallsteps = 0, dsallsteps = 0, pflag2 = 0, nmodelig = 0,
          dodisplays0 = 1, dowrites0 = 1, allcsnops = 0, allcs = 0, nucs = 0, allcsnum = 0;

  // The pass index m of the calculation; the current action (code and
  // number) for messages; the do-flags-set mark; the rewind switch; the
  // subintervals begun; the subinterval fractions (start, length, end).
  int32_t m = 0;
  // An error found by the driver itself has its trace printed already.
  int32_t reported = 0;
  vx::ftext actp{2, "1 "};
  int32_t actno = 0;
  int32_t doflagsset = 0, rewind = 0, subdone = 0;
  double frstart = 0, frlen = 1, frend = 1;

  // The layout after the preliminary pass: the coefficient memories'
  // totals, the condensed system's measures and the simulation's stores.
  int32_t tprcmps = 0, tpicmps = 0;
  double rtot = 0, itot = 0, rtotps = 0, itotps = 0;
  int32_t nrows = 0, ncols = 0, maxcomp = 0;
  double rows = 0, cols = 0, maxcompr = 0;
  int32_t nupdval = 0, nsimres = 0, ncolcb = 0, ncolb = 0, maxupd = 0;

  // The simulation's pass set-up: the columns of the condensed system a
  // servant's set-up found; the Harwell U parameter read back with the
  // closure; zgnewt's answers for the pass (a usual pass, the shock letter
  // "u", "c" or "n", the Newton corrections added); and whether the
  // complementarity processing found the subinterval good.
  int32_t totcol = 0;
  float uval = 0;
  int32_t newtusual = 1, newtncorr = 0;
  char newtletter = 'u';
  int32_t subintok = 1;

  // Clocks: processor seconds and elapsed-time starts (year, day, second)
  // of the calculation, its first main pass, the pass and its statements.
  float cpucalc = 0, cpupass = 0, cpustmts = 0;
  vx::FixArr1<int32_t, 3> elcalc, elfirst, elpass, elstmts, elsub;
};
inline vx::module_state<state> st{"zgpass"};
inline void reset() { st.reset(); }

}  // namespace zgpass

namespace zgpcalls {

using call = std::function<void(vx::fstr)>;

// The least form of a routine that these programs never reach: an
// internal error naming it.
call absent(std::string_view name);

// The library's routines with the driver's arguments: the defaults of the
// entries below.
void doflags0(vx::fstr errmes);
void zgbpre0(vx::fstr errmes);
void firstalloc0(vx::fstr errmes);
void zgcdf0(vx::fstr errmes);
void zgapr10(vx::fstr errmes);
void zgapr20(vx::fstr errmes);
void zgapr30(vx::fstr errmes);
void zgmem10(vx::fstr errmes);
void zgmem20(vx::fstr errmes);
void zgtmem0(vx::fstr errmes);
void simarrays0(vx::fstr errmes);
void zgucwkst0(int32_t& count, vx::fstr errmes);
void zgrssl0(vx::fstr errmes);
void zgst0(int32_t& setno, vx::run_values& rv, vx::fstr errmes);
void zgscrs0(vx::run_values& rv, vx::fstr errmes);
void zgdeac0(std::string_view actp, vx::run_values& rv, vx::fstr lastactp, int32_t& outno, vx::fstr errmes);
// Master and servants: the stop request of a servant's master; a master's
// look for stopped servants and its wait for them (a jump asked for and its
// code); the Slave Output file of servant k read by the master and written
// by the servant; the subinterval a servant does and its fractions.
void zgslst0(int32_t& stop, vx::fstr errmes);
void zgmsse0(int32_t& jump, vx::fstr code, vx::fstr errmes);
void zgmwsf0(int32_t& jump, vx::fstr code, vx::fstr errmes);
void zgrslo0(int32_t k, vx::fstr errmes);
void zgwslo0(vx::fstr errmes);
void zgrjsl0(vx::fstr errmes);
// The post-simulation part of a servant's Slave Job file.
void zgrjsl_psp10(vx::fstr errmes);
// The top of the Solution file, its set information alone (the third
// post-simulation pass).
void zgssim0(vx::fstr errmes);
// A servant's set-up of the equations on its first main pass: the
// condensed system's sizes, the condensed variables, the argument lists of
// the c+b variables, the equations (zgresl), the page-in and page-out of
// the multi-step solutions around the preparation of the solve (zgprs).
// Its zgresl and zgprs are those of the table C.
struct table;
void servant_equations0(const table& c, vx::fstr errmes);
// Where the updates of the run end: K 1 among all statements, K 2 with the
// end-of-updates mark after the extra statements.
void zglssw0(int32_t k, vx::fstr errmes);
// The counts of an existing Equations file (on zgun1 word 1).
void rdneq0(int32_t& ncvc, int32_t& ncomp, int32_t& ncol, int32_t& nz, vx::fstr errmes);
// Complementarities: the approximate run's settings, and the closure lists
// from the state strings of the last run.
void zgcppr0(vx::fstr errmes);
void zgcpep0(vx::fstr errmes);
// The complementarity bookkeeping for ACTION ("acc", "end-step",
// "end-subint", "end", "rep-states") over the model's tables; SUBINTOK 0
// when the subinterval must be redone.
void zgcpsc0(std::string_view action, int32_t& subintok, vx::fstr errmes);
// The Newton set-up of a pass (its answers in zgpass), a servant's closure
// and shocks read back from the shock work file, the preparation of a
// servant's pass, the end-of-simulation results copied into the variables'
// values, the subtotal solutions carried into a subinterval, and the check
// of a calculation's results against its shocks.
void zgnewt0(vx::fstr errmes);
void zgresl0(vx::fstr errmes);
void zgprs0(vx::fstr errmes);
void zgetsp0(vx::fstr errmes);
void zgceps0(vx::fstr errmes);
void zgcshs0(vx::fstr errmes);
// A start from existing Equations and BCV files: the set tables on the
// preliminary pass, the coefficients' base values on the first pass.
void bcv_tables0(vx::fstr errmes);
void bcv_values0(vx::fstr errmes);
// The coefficient-value files after a pass (the file CODE with the values
// SELECTION), the AVC file, and a master's servant directories and files,
// with the names in zgpass.
void zgwacv0(std::string_view code, std::string_view selection, vx::fstr errmes);
void zgwavc0(vx::fstr errmes);
void masterslavefilenames0(vx::fstr errmes);

// The calls of the passes and of the step loop, one value: the run
// sequence makes one with the defaults, which call the library (or, for
// what these programs never reach, the least form above), and hands it
// down to the step loop and the passes; a test makes its own with
// recorders in the place of the calls it watches.
struct table {
  // Before and in a pass.
  call doflags = doflags0;        // zgrftd with the run's values
  call zgbpre = zgbpre0;          // the pass flags before the preliminary pass
  call firstalloc = firstalloc0;  // the coefficient memories, UCMEM, COW and SSMP at size 1
  // One "3t" action of the EXS file (READ, WRITE or DISPLAY).
  std::function<void(vx::run_values&, vx::fstr)> zgscrs = zgscrs0;
  // A SET group of the EXS file (its tag record next); the set's number.
  std::function<void(int32_t& setno, vx::run_values&, vx::fstr)> zgst = zgst0;
  // A SUBSET or TRANSFER action of the EXS file (its tag record read): the
  // code and number of the action done.
  std::function<void(std::string_view actp, vx::run_values&, vx::fstr lastactp, int32_t& outno, vx::fstr)> zgdeac =
      zgdeac0;
  call zgcdf = zgcdf0;  // closes the pass's data files
  // After the preliminary pass.
  call zgrssl = zgrssl0, zgapr1 = zgapr10, zgapr2 = zgapr20, zgapr3 = zgapr30, zgmem1 = zgmem10, zgmem2 = zgmem20,
       zgtmem = zgtmem0, simarrays = simarrays0;
  std::function<void(int32_t& count, vx::fstr)> zgucwkst = zgucwkst0;
  // The simulation side.
  call zgnewt = zgnewt0, zgceps = zgceps0, zgetsp = zgetsp0, zgssim = zgssim0, zgcshs = zgcshs0, zgresl = zgresl0,
       zgprs = zgprs0, bcv_tables = bcv_tables0, bcv_values = bcv_values0, zgwslo = zgwslo0, zgcpep = zgcpep0,
       zgcppr = zgcppr0, zgrjsl = zgrjsl0, zgrjsl_psp1 = zgrjsl_psp10, masterslavefilenames = masterslavefilenames0,
       zgwavc = zgwavc0;
  std::function<void(const table& c, vx::fstr)> servant_equations = servant_equations0;
  std::function<void(int32_t k, vx::fstr)> zglssw = zglssw0;
  // The complementarity bookkeeping of an action; SUBINTOK as zgcpsc0.
  std::function<void(std::string_view action, int32_t& subintok, vx::fstr)> zgcpsc = zgcpsc0;
  std::function<void(std::string_view code, std::string_view selection, vx::fstr)> zgwacv = zgwacv0;
  // Master and servants: a jump asked for and its code.
  std::function<void(int32_t&jump, vx::fstr code, vx::fstr)> zgmsse = zgmsse0, zgmwsf = zgmwsf0;
  std::function<void(int32_t k, vx::fstr)> zgrslo = zgrslo0;
  std::function<void(int32_t& stop, vx::fstr)> zgslst = zgslst0;
  // The counts of an existing Equations file: condensed variables,
  // components, columns and nonzeros.
  std::function<void(int32_t& ncvc, int32_t& ncomp, int32_t& ncol, int32_t& nz, vx::fstr)> rdneq = rdneq0;
  // The LU arrays: MMNZ, MMNZ1 and MMNZ2 (0 without a simulation: MMNZ2
  // as MMNZ1), a first allocation or in place of the arrays there are.
  std::function<void(int32_t mmnz, int32_t mmnz1, int32_t mmnz2, vx::fstr)> allmnz = [](int32_t mmnz, int32_t mmnz1,
                                                                                        int32_t mmnz2, vx::fstr e) {
    const std::string_view action = zgmnz::st.eqcoef.allocated() ? "d" : "p";
    if (mmnz2 == 0)
      zgmnz::allmnz(action, mmnz, mmnz1, e);
    else
      zgmnz::allmnz2(action, mmnz, mmnz1, mmnz2, e);
  };
  // Makes a servant's directory.
  std::function<void(std::string_view dir, vx::fstr)> mkdir = vxmkdir;
};

}  // namespace zgpcalls
