// Module kxinc1: the coefficient, variable, equation, condensed and
// backsolved variable, update and read tables of the loaded model, with
// their allocators. Each allocator takes the size only; a size of 0 or less
// gives empty tables (AllOccInfo raises its sizes to 1).
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace kxinc1 {

struct state {
  // Counts, set by the prelude reader and the statements.
  int32_t numcs = 0, numvc = 0, numeq = 0, numrd = 0, numud = 0, numcvc = 0, numbvc = 0;
  int32_t ncsstn = 0, nvcstn = 0, neqstn = 0, ncvcsn = 0, nbvcsn = 0;
  int32_t topeqoccinfo = 0, topvcoccinfo = 0, tpcsvr = 0;
  int32_t mxkxrs = 0, mxkxis = 0, mxkxlg = 0, mxkxop = 0, mxkxin = 0, mxkxrc = 0, mxkxic = 0, mxkxns = 0;
  // Progress lines of the statements ("Reading", "Transferring", ...) are shown.
  int32_t echo1 = 0;
  // Required figures of accuracy (options screen, "RQF =" statement), and
  // the figures a real holds (the basic constant "machf").
  int32_t reqf = 0, machf = 6;
  // Pass flags the driver sets: the run does a simulation, this is the
  // extrapolation pass, the right-hand sides of the equations are formed,
  // the statements are carried out, zero coefficients are kept.
  int32_t pgdsim = 0, isextp = 0, fmrhsc = 0, docbc = 0, kzc = 0;
  // The values that a zero-divide default puts in place of a zero divided
  // by zero and of a nonzero divided by zero (the driver sets both to 0; a
  // model's zero-divide step sets zdzval).
  float zdzval = 0.0f, ndzval = 0.0f;
  // The solution method ("gragg", "euler", "midpt", ...).
  vx::ftext method{6};
  // The model's identification on the Equations and Solution files: name,
  // version number and identifier.
  vx::ftext mname{8};
  int32_t versn = 1;
  vx::ftext ident{60};

  // Coefficients.
  int32_t mmncs = 0;
  vx::Arr1<int32_t> csnind, csstnp, cswkst, ucwkst, dwkpos, csdif, csow, csmpdm, csmpcd, csvrp;
  vx::Arr2<int32_t> csdim;
  vx::TextArr cstp, csas, csnam, csiufm, cssmch, cscalc, csnud, cslb, cspostsim, csmptp;
  // Positions of the coefficients in a translator-generated program; the
  // driver's own array.
  vx::Arr1<int32_t> cspos;
  int32_t dcsstn = 0;
  vx::Arr1<int32_t> csstn;
  int32_t dcsvrs = 0;
  vx::TextArr csvrst;
  int32_t dcsmvc = 0;
  vx::Arr1<int32_t> csmvc;

  // Variables.
  int32_t mmnvc = 0;
  vx::Arr1<int32_t> vcnind, vcstnp, ncp, vcwkst, colbf, ncsmvc, vclev;
  vx::Arr2<int32_t> vcdim;
  vx::TextArr vcnam, vcpgch, vcstat, smnd, vctp, vclb, vclevc;
  int32_t dvcstn = 0;
  vx::Arr1<int32_t> vcstn;

  // Equations.
  int32_t mmneq = 0;
  vx::Arr1<int32_t> eqnind, eqstnp, neq, rowbf, eqnsubmat;
  vx::TextArr eqpgch, eqstat, eqlb, eqnam;
  int32_t deqstn = 0;
  vx::Arr1<int32_t> eqstn;

  // Occurrence information.
  int32_t dimeqoccinfo = 0, dimvcoccinfo = 0;
  vx::Arr1<int32_t> eqoccinfo, vcoccinfo, vcoccsinfo;

  // Condensed and backsolved variables.
  int32_t mmncvc = 0;
  vx::Arr1<int32_t> cvcncp, cvcnin, excmp, endcmp, shcomp, oncomp, colbfc;
  vx::TextArr cvcnam, ovname, cvctp, cvclvn;
  int32_t mmnbvc = 0;
  vx::Arr1<int32_t> bvcncp, bvcnin, sbcomp;
  vx::TextArr bvcnam, bvctp, vclvc1, bvclvn;
  int32_t dcvcsn = 0, dbvcsn = 0;
  vx::Arr1<int32_t> cvcstn, bvcstn;
  // The total number of endogenous components of the condensed and
  // backsolved variables, set once the simulation is set up.
  int32_t tcndr = 0;
  // The closure's condensed variables share memory with the statements;
  // never the case when the simulation is set up.
  int32_t scshm = 0;

  // Updates.
  int32_t mmnud = 0;
  vx::Arr1<int32_t> udlscn, udncvi, udcvip;
  vx::TextArr udtp;  // kind letter of each UPDATE statement
  int32_t dimudcvi = 0;
  vx::Arr1<int32_t> udcvi;

  // Reads.
  int32_t mmnrd = 0;
  vx::Arr1<int32_t> rdfln, rddrls, rdcsn;
  vx::Arr2<int32_t> rdarg;
  vx::TextArr rdlnm, rdtxor, rdinit, rdhd;
};
inline vx::module_state<state> st{"kxinc1"};
inline void reset() { st.reset(); }

void allcs(int32_t n, vx::fstr errmes);
void allcss(int32_t n, vx::fstr errmes);
void alcsvr(int32_t n, vx::fstr errmes);
void allcmv(int32_t n, vx::fstr errmes);
void allvc(int32_t n, vx::fstr errmes);
void allvcs(int32_t n, vx::fstr errmes);
void alleq(int32_t n, vx::fstr errmes);
void alleqs(int32_t n, vx::fstr errmes);
void alloccinfo(int32_t neq, int32_t nvc, vx::fstr errmes);
void allcvc(int32_t n, vx::fstr errmes);
void allbvc(int32_t n, vx::fstr errmes);
void allcvs(int32_t n, vx::fstr errmes);
void allbvs(int32_t n, vx::fstr errmes);
void allud(int32_t n, vx::fstr errmes);
void alludcvi(int32_t n, vx::fstr errmes);
void allrd(int32_t n, vx::fstr errmes);

}  // namespace kxinc1
