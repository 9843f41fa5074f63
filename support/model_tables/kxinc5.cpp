#include "model_tables/kxinc5.h"

#include "model_tables/family_alloc.h"

using vx::fstr;
using namespace vxfam;

namespace kxinc5 {

void reset() {
  mmnig = numig = dcsrig = mmnst = numst = mmnss = numss = 0;
  mmnin = numin = mmnfm = numfm = mmntr = numtr = mmnwr = numwr = mmnfl = 0;
  for (auto* a :
       {&ncsrig, &iglno, &igtbn,  &csrig,  &ssz,    &szub,   &stist,  &elad,   &stiscn, &stiecn, &stisin, &stiein,
        &stelfn, &ssios, &ssltsn, &ssbgsn, &ssmpst, &ssenfn, &trfln1, &trfln2, &wrfln,  &flrls,  &flsm,   &flntru})
    a->deallocate();
  for (auto* t : {&igtp,   &doig,      &igpostsim, &sttp,      &stelst, &stnm,      &stlb,   &stistm,
                  &stelhd, &stpostsim, &ssenhd,    &sspostsim, &innam,  &fmhasras,  &trhd,   &trifheaderexists,
                  &wrhd,   &wrvltp,    &afn,       &afs,       &fltyp,  &flfm,      &fludst, &flstat,
                  &flspsp, &fllnam,    &flanam,    &fltoo,     &fludh1, &fltempcopy})
    t->deallocate();
  reset_sim();
}

void allin(int32_t n, fstr errmes) {
  mmnin = atleast1(n);
  group(false, mmnin, {T(innam, 12)}, "ALLIN", errmes);
}

void allig(int32_t n, fstr errmes) {
  mmnig = atleast1(n);
  group(false, mmnig, {I(ncsrig), T(igtp, 2), T(doig, 1), T(igpostsim, 1), I(iglno), I(igtbn)}, "ALLIG", errmes);
}

void allrig(int32_t n, fstr errmes) {
  dcsrig = atleast1(n);
  group(false, dcsrig, {I(csrig)}, "ALLRIG", errmes);
}

void allfm(int32_t n, fstr errmes) {
  mmnfm = atleast1(n);
  group(false, mmnfm, {T(fmhasras, 1)}, "ALLFM", errmes);
}

void alltr(int32_t n, fstr errmes) {
  mmntr = atleast1(n);
  group(false, mmntr, {I(trfln1), I(trfln2), T(trhd, 4), T(trifheaderexists, 1)}, "ALLTR", errmes);
}

void allwr(int32_t n, fstr errmes) {
  mmnwr = atleast1(n);
  group(false, mmnwr, {I(wrfln), T(wrhd, 4), T(wrvltp, 1)}, "ALLWR", errmes);
}

void allfl(int32_t n, fstr errmes) {
  mmnfl = atleast1(n);
  if (!group(false, mmnfl,
             {T(afn, 512, 9), T(afs, 1, 9), T(fltyp, 3), T(flfm, 1), T(fludst, 1), T(flstat, 1), T(flspsp, 1),
              T(fllnam, 20), T(flanam, 40), T(fltoo, 3), I(flrls), I(flsm), T(fludh1, 4), I(flntru), T(fltempcopy, 1)},
             "ALLFL", errmes))
    return;
  flrls.fill(0);
}

void allst(std::string_view action, int32_t n, fstr errmes) {
  if (!known_letter(action, "ALLST", errmes)) return;
  mmnst = atleast1(n);
  if (!group(letter(action) == "d", mmnst,
             {I(ssz), I(szub), I(stist), I(elad), I(stiscn), I(stiecn), I(stisin), I(stiein), T(sttp, 1), T(stelst, 1),
              T(stnm, 12), T(stlb, 80), T(stistm, 6), T(stelhd, 4), I(stelfn), T(stpostsim, 1)},
             "ALLST", errmes))
    return;
  ssz.fill(-1);
}

void allss(std::string_view action, int32_t n, fstr errmes) {
  if (!known_letter(action, "ALLSS", errmes)) return;
  mmnss = atleast1(n);
  if (!group(letter(action) == "d", mmnss,
             {I(ssios), I(ssltsn), I(ssbgsn), I(ssmpst, 1), I(ssenfn), T(ssenhd, 4), T(sspostsim, 1)}, "ALLSS", errmes))
    return;
  for (int32_t k = 1; k <= mmnss; ++k) ssios(k) = ssmpst(k) = -9653;
}

}  // namespace kxinc5
