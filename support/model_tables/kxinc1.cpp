#include "model_tables/kxinc1.h"

#include "model_tables/family_alloc.h"

using vx::fstr;
using namespace vxfam;

namespace kxinc1 {

void reset() {
  for (int32_t* c :
       {&numcs,  &numvc,        &numeq,        &numrd,        &numud,  &numcvc, &numbvc, &ncsstn, &nvcstn,   &neqstn,
        &ncvcsn, &nbvcsn,       &topeqoccinfo, &topvcoccinfo, &tpcsvr, &mxkxrs, &mxkxis, &mxkxlg, &mxkxop,   &mxkxin,
        &mxkxrc, &mxkxic,       &mxkxns,       &mmncs,        &dcsstn, &dcsvrs, &dcsmvc, &mmnvc,  &dvcstn,   &mmneq,
        &deqstn, &dimeqoccinfo, &dimvcoccinfo, &mmncvc,       &mmnbvc, &dcvcsn, &dbvcsn, &mmnud,  &dimudcvi, &mmnrd})
    *c = 0;
  for (auto* a : {&csnind, &csstnp, &cswkst, &ucwkst, &dwkpos, &csdif,     &csow,   &csmpdm,    &csmpcd,    &csvrp,
                  &cspos,  &csstn,  &csmvc,  &vcnind, &vcstnp, &ncp,       &vcwkst, &colbf,     &ncsmvc,    &vclev,
                  &vcstn,  &eqnind, &eqstnp, &neq,    &rowbf,  &eqnsubmat, &eqstn,  &eqoccinfo, &vcoccinfo, &vcoccsinfo,
                  &cvcncp, &cvcnin, &excmp,  &endcmp, &shcomp, &oncomp,    &colbfc, &bvcncp,    &bvcnin,    &sbcomp,
                  &cvcstn, &bvcstn, &udlscn, &udncvi, &udcvip, &udcvi,     &rdfln,  &rddrls,    &rdcsn})
    a->deallocate();
  for (auto* a : {&csdim, &vcdim, &rdarg}) a->deallocate();
  for (auto* t :
       {&cstp,   &csas,   &csnam,  &csiufm, &cssmch, &cscalc, &csnud,  &cslb,   &cspostsim, &csmptp, &csvrst, &vcnam,
        &vcpgch, &vcstat, &smnd,   &vctp,   &vclb,   &vclevc, &eqpgch, &eqstat, &eqlb,      &eqnam,  &cvcnam, &ovname,
        &cvctp,  &cvclvn, &bvcnam, &bvctp,  &vclvc1, &bvclvn, &rdlnm,  &rdtxor, &rdinit,    &rdhd})
    t->deallocate();
}

void allcs(int32_t n, fstr errmes) {
  mmncs = n;
  group(false, n, {I(csnind),    I(csstnp),    I(cswkst),   I2(csdim, 7), I(ucwkst, 1), I(dwkpos),       I(csdif),
                   I(csow),      I(csmpdm),    I(csmpcd),   T(cstp, 1),   T(csas, 1),   T(csnam, 12),    T(csiufm, 1),
                   T(cssmch, 1), T(cscalc, 1), T(csnud, 1), T(cslb, 80),  I(csvrp),     T(cspostsim, 1), T(csmptp, 2)},
        "ALLCS", errmes);
}

void allcss(int32_t n, fstr errmes) {
  dcsstn = n;
  group(false, n, {I(csstn)}, "ALLCSS", errmes);
}

void alcsvr(int32_t n, fstr errmes) {
  dcsvrs = n;
  group(false, n, {T(csvrst, 1)}, "ALCSVR", errmes);
}

void allcmv(int32_t n, fstr errmes) {
  dcsmvc = n;
  group(false, n, {I(csmvc)}, "ALLCMV", errmes);
}

void allvc(int32_t n, fstr errmes) {
  mmnvc = n;
  group(false, n,
        {I(vcnind, 1), I(vcstnp), I(ncp), I(vcwkst, 1), I(colbf), I(ncsmvc), I2(vcdim, 7), T(vcnam, 15), T(vcpgch, 1),
         T(vcstat, 1), T(smnd, 1), T(vctp, 1), T(vclb, 80), I(vclev), T(vclevc, 16)},
        "ALLVC", errmes);
}

void allvcs(int32_t n, fstr errmes) {
  dvcstn = n;
  group(false, n, {I(vcstn)}, "ALLVCS", errmes);
}

void alleq(int32_t n, fstr errmes) {
  mmneq = n;
  group(false, n,
        {I(eqnind), I(eqstnp), I(neq), I(rowbf), T(eqpgch, 1), T(eqstat, 1), T(eqlb, 80), T(eqnam, 20), I(eqnsubmat)},
        "ALLEQ", errmes);
}

void alleqs(int32_t n, fstr errmes) {
  deqstn = n;
  group(false, n, {I(eqstn)}, "ALLEQS", errmes);
}

void alloccinfo(int32_t neqsize, int32_t nvcsize, fstr errmes) {
  dimeqoccinfo = atleast1(neqsize);
  dimvcoccinfo = atleast1(nvcsize);
  if (!group(false, dimeqoccinfo, {I(eqoccinfo)}, "AllOccInfo", errmes)) return;
  group(false, dimvcoccinfo, {I(vcoccinfo), I(vcoccsinfo)}, "AllOccInfo", errmes);
}

void allcvc(int32_t n, fstr errmes) {
  mmncvc = n;
  group(false, n,
        {I(cvcncp), I(cvcnin), I(excmp), I(endcmp), I(shcomp), I(oncomp), I(colbfc), T(cvcnam, 15), T(ovname, 15),
         T(cvctp, 1), T(cvclvn, 12)},
        "ALLCVC", errmes);
}

void allbvc(int32_t n, fstr errmes) {
  mmnbvc = n;
  group(false, n, {I(bvcncp), I(bvcnin), T(bvcnam, 15), T(bvctp, 1), T(vclvc1, 1), I(sbcomp), T(bvclvn, 12)}, "ALLBVC",
        errmes);
}

void allcvs(int32_t n, fstr errmes) {
  dcvcsn = n;
  group(false, n, {I(cvcstn)}, "ALLCVS", errmes);
}

void allbvs(int32_t n, fstr errmes) {
  dbvcsn = n;
  group(false, n, {I(bvcstn)}, "ALLBVS", errmes);
}

void allud(int32_t n, fstr errmes) {
  mmnud = n;
  group(false, n, {I(udlscn), I(udncvi), I(udcvip)}, "ALLUD", errmes);
}

void alludcvi(int32_t n, fstr errmes) {
  dimudcvi = n;
  group(false, n, {I(udcvi)}, "ALLUDCVI", errmes);
}

void allrd(int32_t n, fstr errmes) {
  mmnrd = n;
  group(false, n, {I(rdfln), I(rddrls), I(rdcsn), T(rdlnm, 70), T(rdtxor, 1), I2(rdarg, 7), T(rdinit, 1), T(rdhd, 4)},
        "ALLRD", errmes);
}

}  // namespace kxinc1
