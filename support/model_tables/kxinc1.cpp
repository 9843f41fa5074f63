/*
 * Gives the coefficient, variable, equation, update and read tables their memory. Each allocator
 * first stores the size in the group's own capacity variable, then hands its arrays to
 * vxfam::group with REPLACE false, so nothing is freed beforehand. A failure is reported through
 * ERRMES, and the capacity already holds the new size by then. No allocator reads the capacity or
 * arrays of another, so they do not depend on an order among themselves.
 */
#include "model_tables/kxinc1.h"

#include "model_tables/family_alloc.h"

using vx::fstr;
using namespace vxfam;

namespace kxinc1 {

// CSDIM gets N rows of 7 columns, and UCWKST one element more than the other integer arrays: N =
// 10 gives 10 by 7, and 11 against 10.
void allcs(int32_t n, fstr errmes) {
  st.mmncs = n;
  group(false, n,
        {I(st.csnind),    I(st.csstnp),       I(st.cswkst),    I2(st.csdim, 7), I(st.ucwkst, 1), I(st.dwkpos),
         I(st.csdif),     I(st.csow),         I(st.csmpdm),    I(st.csmpcd),    T(st.cstp, 1),   T(st.csas, 1),
         T(st.csnam, 12), T(st.csiufm, 1),    T(st.cssmch, 1), T(st.cscalc, 1), T(st.csnud, 1),  T(st.cslb, 80),
         I(st.csvrp),     T(st.cspostsim, 1), T(st.csmptp, 2)},
        "ALLCS", errmes);
}

// CSSTN has a capacity of its own, DCSSTN, so its length is independent of MMNCS.
void allcss(int32_t n, fstr errmes) {
  st.dcsstn = n;
  group(false, n, {I(st.csstn)}, "ALLCSS", errmes);
}

void alcsvr(int32_t n, fstr errmes) {
  st.dcsvrs = n;
  group(false, n, {T(st.csvrst, 1)}, "ALCSVR", errmes);
}

void allcmv(int32_t n, fstr errmes) {
  st.dcsmvc = n;
  group(false, n, {I(st.csmvc)}, "ALLCMV", errmes);
}

// VCNIND and VCWKST have N + 1 elements, so index N + 1 is valid in these two but out of range in
// the other one-dimensional arrays.
void allvc(int32_t n, fstr errmes) {
  st.mmnvc = n;
  group(false, n,
        {I(st.vcnind, 1), I(st.vcstnp), I(st.ncp), I(st.vcwkst, 1), I(st.colbf), I(st.ncsmvc), I2(st.vcdim, 7),
         T(st.vcnam, 15), T(st.vcpgch, 1), T(st.vcstat, 1), T(st.smnd, 1), T(st.vctp, 1), T(st.vclb, 80), I(st.vclev),
         T(st.vclevc, 16)},
        "ALLVC", errmes);
}

void allvcs(int32_t n, fstr errmes) {
  st.dvcstn = n;
  group(false, n, {I(st.vcstn)}, "ALLVCS", errmes);
}

void alleq(int32_t n, fstr errmes) {
  st.mmneq = n;
  group(false, n,
        {I(st.eqnind), I(st.eqstnp), I(st.neq), I(st.rowbf), T(st.eqpgch, 1), T(st.eqstat, 1), T(st.eqlb, 80),
         T(st.eqnam, 20), I(st.eqnsubmat)},
        "ALLEQ", errmes);
}

void alleqs(int32_t n, fstr errmes) {
  st.deqstn = n;
  group(false, n, {I(st.eqstn)}, "ALLEQS", errmes);
}

// Both capacities are raised to at least 1 and stored before either allocation: sizes 0 and 5 give
// one element in EQOCCINFO and five in each of the other two arrays.
void alloccinfo(int32_t neqsize, int32_t nvcsize, fstr errmes) {
  st.dimeqoccinfo = atleast1(neqsize);
  st.dimvcoccinfo = atleast1(nvcsize);
  // After a failure here the second group is not tried, so ERRMES keeps the first error.
  if (!group(false, st.dimeqoccinfo, {I(st.eqoccinfo)}, "AllOccInfo", errmes)) return;
  group(false, st.dimvcoccinfo, {I(st.vcoccinfo), I(st.vcoccsinfo)}, "AllOccInfo", errmes);
}

void allcvc(int32_t n, fstr errmes) {
  st.mmncvc = n;
  group(false, n,
        {I(st.cvcncp), I(st.cvcnin), I(st.excmp), I(st.endcmp), I(st.shcomp), I(st.oncomp), I(st.colbfc),
         T(st.cvcnam, 15), T(st.ovname, 15), T(st.cvctp, 1), T(st.cvclvn, 12)},
        "ALLCVC", errmes);
}

void allbvc(int32_t n, fstr errmes) {
  st.mmnbvc = n;
  group(false, n,
        {I(st.bvcncp), I(st.bvcnin), T(st.bvcnam, 15), T(st.bvctp, 1), T(st.vclvc1, 1), I(st.sbcomp), T(st.bvclvn, 12)},
        "ALLBVC", errmes);
}

void allcvs(int32_t n, fstr errmes) {
  st.dcvcsn = n;
  group(false, n, {I(st.cvcstn)}, "ALLCVS", errmes);
}

void allbvs(int32_t n, fstr errmes) {
  st.dbvcsn = n;
  group(false, n, {I(st.bvcstn)}, "ALLBVS", errmes);
}

void allud(int32_t n, fstr errmes) {
  st.mmnud = n;
  group(false, n, {I(st.udlscn), I(st.udncvi), I(st.udcvip), T(st.udtp, 1)}, "ALLUD", errmes);
}

void alludcvi(int32_t n, fstr errmes) {
  st.dimudcvi = n;
  group(false, n, {I(st.udcvi)}, "ALLUDCVI", errmes);
}

void allrd(int32_t n, fstr errmes) {
  st.mmnrd = n;
  group(false, n,
        {I(st.rdfln), I(st.rddrls), I(st.rdcsn), T(st.rdlnm, 70), T(st.rdtxor, 1), I2(st.rdarg, 7), T(st.rdinit, 1),
         T(st.rdhd, 4)},
        "ALLRD", errmes);
}

}  // namespace kxinc1
