// Module kxinc1: the coefficient, variable, equation, condensed and
// backsolved variable, update and read tables of the loaded model, with
// their allocators. Each allocator takes the size only; a size of 0 or less
// gives empty tables (AllOccInfo raises its sizes to 1).
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace kxinc1 {

// Counts, set by the prelude reader and the statements.
inline int32_t numcs = 0, numvc = 0, numeq = 0, numrd = 0, numud = 0, numcvc = 0, numbvc = 0;
inline int32_t ncsstn = 0, nvcstn = 0, neqstn = 0, ncvcsn = 0, nbvcsn = 0;
inline int32_t topeqoccinfo = 0, topvcoccinfo = 0, tpcsvr = 0;
inline int32_t mxkxrs = 0, mxkxis = 0, mxkxlg = 0, mxkxop = 0, mxkxin = 0, mxkxrc = 0, mxkxic = 0, mxkxns = 0;

// Coefficients.
inline int32_t mmncs = 0;
inline vx::Arr1<int32_t> csnind, csstnp, cswkst, ucwkst, dwkpos, csdif, csow, csmpdm, csmpcd, csvrp;
inline vx::Arr2<int32_t> csdim;
inline vx::TextArr cstp, csas, csnam, csiufm, cssmch, cscalc, csnud, cslb, cspostsim, csmptp;
// Positions of the coefficients in a translator-generated program; the
// driver's own array.
inline vx::Arr1<int32_t> cspos;
inline int32_t dcsstn = 0;
inline vx::Arr1<int32_t> csstn;
inline int32_t dcsvrs = 0;
inline vx::TextArr csvrst;
inline int32_t dcsmvc = 0;
inline vx::Arr1<int32_t> csmvc;

// Variables.
inline int32_t mmnvc = 0;
inline vx::Arr1<int32_t> vcnind, vcstnp, ncp, vcwkst, colbf, ncsmvc, vclev;
inline vx::Arr2<int32_t> vcdim;
inline vx::TextArr vcnam, vcpgch, vcstat, smnd, vctp, vclb, vclevc;
inline int32_t dvcstn = 0;
inline vx::Arr1<int32_t> vcstn;

// Equations.
inline int32_t mmneq = 0;
inline vx::Arr1<int32_t> eqnind, eqstnp, neq, rowbf, eqnsubmat;
inline vx::TextArr eqpgch, eqstat, eqlb, eqnam;
inline int32_t deqstn = 0;
inline vx::Arr1<int32_t> eqstn;

// Occurrence information.
inline int32_t dimeqoccinfo = 0, dimvcoccinfo = 0;
inline vx::Arr1<int32_t> eqoccinfo, vcoccinfo, vcoccsinfo;

// Condensed and backsolved variables.
inline int32_t mmncvc = 0;
inline vx::Arr1<int32_t> cvcncp, cvcnin, excmp, endcmp, shcomp, oncomp, colbfc;
inline vx::TextArr cvcnam, ovname, cvctp, cvclvn;
inline int32_t mmnbvc = 0;
inline vx::Arr1<int32_t> bvcncp, bvcnin, sbcomp;
inline vx::TextArr bvcnam, bvctp, vclvc1, bvclvn;
inline int32_t dcvcsn = 0, dbvcsn = 0;
inline vx::Arr1<int32_t> cvcstn, bvcstn;

// Updates.
inline int32_t mmnud = 0;
inline vx::Arr1<int32_t> udlscn, udncvi, udcvip;
inline int32_t dimudcvi = 0;
inline vx::Arr1<int32_t> udcvi;

// Reads.
inline int32_t mmnrd = 0;
inline vx::Arr1<int32_t> rdfln, rddrls, rdcsn;
inline vx::Arr2<int32_t> rdarg;
inline vx::TextArr rdlnm, rdtxor, rdinit, rdhd;

void reset();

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
