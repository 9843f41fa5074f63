// Module kxinc5, statement tables: the statement list, sets and subsets of
// the loaded model, with their allocators.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace kxinc5 {

struct state {
  // Statements.
  int32_t mmnig = 0, numig = 0;
  vx::Arr1<int32_t> ncsrig, iglno, igtbn;
  vx::TextArr igtp, doig, igpostsim;
  int32_t dcsrig = 0;
  vx::Arr1<int32_t> csrig;

  // Sets.
  int32_t mmnst = 0, numst = 0;
  vx::Arr1<int32_t> ssz, szub, stist, elad, stiscn, stiecn, stisin, stiein, stelfn;
  vx::TextArr sttp, stelst, stnm, stlb, stistm, stelhd, stpostsim;

  // Subsets.
  int32_t mmnss = 0, numss = 0;
  vx::Arr1<int32_t> ssios, ssltsn, ssbgsn, ssmpst, ssenfn;
  vx::TextArr ssenhd, sspostsim;

  // Index names.
  int32_t mmnin = 0, numin = 0;
  vx::TextArr innam;

  // Formulas.
  int32_t mmnfm = 0, numfm = 0;
  vx::TextArr fmhasras;

  // Transfers.
  int32_t mmntr = 0, numtr = 0;
  vx::Arr1<int32_t> trfln1, trfln2;
  vx::TextArr trhd, trifheaderexists;

  // Writes.
  int32_t mmnwr = 0, numwr = 0;
  vx::Arr1<int32_t> wrfln;
  vx::TextArr wrhd, wrvltp;

  // Logical files. AFN and AFS hold 9 versions per file: see afv().
  int32_t mmnfl = 0;
  vx::TextArr afn, afs, fltyp, flfm, fludst, flstat, flspsp, fllnam, flanam, fltoo, fludh1, fltempcopy;
  vx::Arr1<int32_t> flrls, flsm, flntru;

  // Simulation arrays (kxinc5_sim.cpp, sim_work_files.cpp).  MMSBT, the
  // largest number of subtotals, and DMSTSL, the number of multi-step
  // calculations, must be set before MSTSOL, LSTSOL, SHENV and CUMCOL are
  // allocated, and keep their values while those are allocated.  The T-counts
  // are the used lengths, set by the simulation routines.
  int32_t mmsbt = 0, nsubto = 0, dmstsl = 0;
  // Euler steps of each multi-step calculation.
  vx::FixArr1<int32_t, 3> mstsl;
  int32_t newterr_dim = 0;
  vx::Arr1<float> newterr;
  // Right-hand side and iterative-refinement work of the linear solve.
  int32_t dkeep1 = 0;
  vx::Arr1<float> rhs, itrefy, itrefr, itrfar, itrefaccwarnvalues;
  vx::Arr1<double> itrfdr;
  vx::Arr1<int32_t> iww, ikeep1;
  // Row and column scaling factors.
  int32_t dscal = 0;
  vx::Arr1<float> rscal, cscal;
  // MSTSOL(i, s, m): column i, subtotal s (1..MMSBT+1), calculation m
  // (1..DMSTSL), held as a 2-D array whose second index is mstsol_col(s, m).
  // After a page-out its first extent is 1.
  int32_t dim1_mstsol = 0;
  vx::Arr2<float> mstsol;
  // LSTSOL(i, s), column i and subtotal s; first extent 1 after a page-out.
  int32_t dim1_lstsol = 0;
  vx::Arr2<float> lstsol;
  vx::Arr1<float> fulsol, cpmsol;
  int32_t dlevres = 0;
  vx::Arr1<float> levres;
  // Max and mean changes (percentage and ordinary) of the variables.
  int32_t dimmv = 0, tnummv = 0;
  vx::Arr1<float> mvmaxp, mvmaxc, mvmeap, mvmeac;
  vx::Arr1<int32_t> mvsint;
  vx::TextArr mvxtpc;
  // Six-character names.
  int32_t dvnfga = 0, tvnfga = 0;
  vx::TextArr vnfga;
  // Levels values before and after the simulation.
  int32_t mmlval = 0, tlval = 0;
  vx::Arr1<float> prelev, pstlev, prelvi, pstlvi;
  int32_t dsimrw = 0;
  vx::Arr1<float> simrw;
  // Per column: COLPTR has MMNCOL+1 entries; SHENV(i, s) is at shenv_at(i, s).
  int32_t mmncol = 0, zpcol = 0, mmcomp = 0;
  vx::Arr1<int32_t> colptr, lhsmap;
  vx::Arr1<float> xshock, xshoc2, xshoc3, cpfsol;
  vx::TextArr env, bgset1, sbset1, cpxnap, cpshap, shenv;
  // Per row and subtotal.
  int32_t mmnrow = 0, totrow = 0;
  vx::Arr2<float> cumcol;
  // Solution values per column.
  int32_t mbncol = 0, tbcol = 0;
  vx::Arr1<float> endsol, pndsol;
  // Lists of exogenous, endogenous, shocked and subtotal components.
  int32_t mmlist = 0, texlst = 0, tndlst = 0, tshlst = 0, tsubli = 0, tcnlst = 0, tsxlst = 0;
  vx::Arr1<int32_t> exlst, endlst, shlst, sblist;
  int32_t mmshk = 0, tshock = 0;
  vx::Arr1<float> shock;
};
inline vx::module_state<state> st{"kxinc5"};
inline void reset() { st.reset(); }

// Set number S names a set of the model (1..NUMST, within the set tables);
// numbers taken from files are checked with it before they index a table.
inline bool known_set(int64_t s) { return s >= 1 && s <= st.numst && s <= st.ssz.size(); }
// Position in AFN and AFS of version V (1..9) of logical file F.
inline int64_t afv(int32_t f, int32_t v) { return f + static_cast<int64_t>(v - 1) * st.mmnfl; }
// The second index of MSTSOL(i, s, m).
inline int64_t mstsol_col(int32_t s, int32_t m) { return s + static_cast<int64_t>(m - 1) * (int64_t{st.mmsbt} + 1); }
// The position of SHENV(i, s).
inline int64_t shenv_at(int32_t i, int32_t s) { return i + static_cast<int64_t>(s - 1) * st.mmncol; }

}  // namespace kxinc5

namespace kxinc5 {
// The statement tables for N statements (raised to 1).
void allig(int32_t n, vx::fstr errmes);
// INNAM for N index names (raised to 1).
void allin(int32_t n, vx::fstr errmes);
// FMHASRAS for N formulas (raised to 1).
void allfm(int32_t n, vx::fstr errmes);
// The transfer tables for N transfers (raised to 1).
void alltr(int32_t n, vx::fstr errmes);
// The write tables for N writes (raised to 1).
void allwr(int32_t n, vx::fstr errmes);
// The logical-file tables for N files (raised to 1); every FLRLS 0.
void allfl(int32_t n, vx::fstr errmes);
// CSRIG for N entries (raised to 1).
void allrig(int32_t n, vx::fstr errmes);
// The set tables: "p" allocates, "d" frees and allocates anew; N raised
// to 1; every SSZ -1.
void allst(std::string_view action, int32_t n, vx::fstr errmes);
// The subset tables, like allst; SSIOS and SSMPST(1..N) -9653.
void allss(std::string_view action, int32_t n, vx::fstr errmes);
}  // namespace kxinc5

namespace kxinc5 {
// Allocators of the simulation arrays.  Each stores N in its capacity
// variable and allocates its group; sizes are formed in 64 bits and a size
// that cannot be held is refused like a failed allocation, before anything
// is allocated.  all_sim1, all_scal, alllva and allsrw free their group
// first when it is allocated; the others expect it not to be.
void all_newterr(int32_t n, vx::fstr errmes);
void all_sim1(int32_t n, vx::fstr errmes);
void all_scal(int32_t n, vx::fstr errmes);
void all_mstsol(int32_t n, vx::fstr errmes);  // zeroed
void all_lstsol(int32_t n, vx::fstr errmes);  // every value -167.123
void all_sol1(int32_t n, vx::fstr errmes);    // zeroed
void all_levres(int32_t n, vx::fstr errmes);
void allmv(int32_t n, vx::fstr errmes);  // zeroed, MVXTPC blank
void allfga(int32_t n, vx::fstr errmes);
void alllva(int32_t n, int32_t zero, vx::fstr errmes);
void allsrw(int32_t n, vx::fstr errmes);
void allmnc(int32_t n, vx::fstr errmes);
void allmnr(int32_t n, vx::fstr errmes);
void allbnc(int32_t n, vx::fstr errmes);  // zeroed
void allmli(int32_t n, vx::fstr errmes);
void allsh(int32_t n, vx::fstr errmes);

// Deallocators: an array that is not allocated is no error, except where
// one of a pair (or of the max/mean six) is missing beside the first.
void dall_newterr(vx::fstr errmes);
void dall_mstsol(vx::fstr errmes);
void dall_lstsol(vx::fstr errmes);
void dall_levres(vx::fstr errmes);
void dalfga(vx::fstr errmes);
void dall_sol1(vx::fstr errmes);
void dallmv(vx::fstr errmes);
void dallbnc(vx::fstr errmes);

// Page-out and page-in of the five groups through their work files
// (zgmemwf).  A page-out rewinds the work file and writes the group as
// chained records, one array after another; a page-in with READ rewinds and
// reads them back in the same order.
void zgwdmstsol(int32_t ncol, int32_t debug, vx::fstr errmes);
void zgarmstsol(int32_t read, int32_t& ncol, int32_t debug, vx::fstr errmes);
// Column THISSUBTO, THISMSTSL of MSTSOL into WORKARRAY(1..TBCOL).
void readpartmstsol(int32_t thissubto, int32_t thismstsl, int32_t dimworkarray, std::span<float> workarray,
                    vx::fstr errmes);
void zgwdsol1(int32_t ncol, std::string_view method, vx::fstr errmes);
void zgarsol1(int32_t read, int32_t& ncol, std::string_view method, vx::fstr errmes);
void zgwmvk(vx::fstr errmes);
void zgrmvk(vx::fstr errmes);
void zgwdmv(vx::fstr errmes);
void zgarmv(int32_t read, vx::fstr errmes);
void zgwfga(vx::fstr errmes);
void zgrfga(vx::fstr errmes);
void zgarfga(int32_t read, vx::fstr errmes);
void zgwdsimwk(int32_t ncol, int32_t full, vx::fstr errmes);
void zgarsimwk(int32_t ncol, vx::fstr errmes);
}  // namespace kxinc5
