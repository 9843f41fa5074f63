/*
 * Allocates the statement, set, subset and file tables of the model. Each allocator raises its
 * size to at least 1, stores it as the capacity and passes that same value to vxfam::group, so a
 * model with no objects of a kind still gets one entry. Start values are filled in only after the
 * group succeeded, since the arrays may be missing otherwise.
 */
#include "model_tables/kxinc5.h"

#include "model_tables/family_alloc.h"

using vx::fstr;
using namespace vxfam;

namespace kxinc5 {

void allin(int32_t n, fstr errmes) {
  st.mmnin = atleast1(n);
  group(false, st.mmnin, {T(st.innam, 12)}, "ALLIN", errmes);
}

void allig(int32_t n, fstr errmes) {
  st.mmnig = atleast1(n);
  group(false, st.mmnig, {I(st.ncsrig), T(st.igtp, 2), T(st.doig, 1), T(st.igpostsim, 1), I(st.iglno), I(st.igtbn)},
        "ALLIG", errmes);
}

void allrig(int32_t n, fstr errmes) {
  st.dcsrig = atleast1(n);
  group(false, st.dcsrig, {I(st.csrig)}, "ALLRIG", errmes);
}

void allfm(int32_t n, fstr errmes) {
  st.mmnfm = atleast1(n);
  group(false, st.mmnfm, {T(st.fmhasras, 1)}, "ALLFM", errmes);
}

void alltr(int32_t n, fstr errmes) {
  st.mmntr = atleast1(n);
  group(false, st.mmntr, {I(st.trfln1), I(st.trfln2), T(st.trhd, 4), T(st.trifheaderexists, 1)}, "ALLTR", errmes);
}

void allwr(int32_t n, fstr errmes) {
  st.mmnwr = atleast1(n);
  group(false, st.mmnwr, {I(st.wrfln), T(st.wrhd, 4), T(st.wrvltp, 1)}, "ALLWR", errmes);
}

// AFN and AFS hold 9 texts per file, and afv() uses MMNFL as its stride, so MMNFL must stay the
// allocated size: with 4 files there are 36 texts, and version 3 of file 2 is at 2 + 2 * 4 = 10.
void allfl(int32_t n, fstr errmes) {
  st.mmnfl = atleast1(n);
  if (!group(false, st.mmnfl,
             {T(st.afn, 512, 9), T(st.afs, 1, 9), T(st.fltyp, 3), T(st.flfm, 1), T(st.fludst, 1), T(st.flstat, 1),
              T(st.flspsp, 1), T(st.fllnam, 20), T(st.flanam, 40), T(st.fltoo, 3), I(st.flrls), I(st.flsm),
              T(st.fludh1, 4), I(st.flntru), T(st.fltempcopy, 1)},
             "ALLFL", errmes))
    return;
  st.flrls.fill(0);
}

// Only "d" frees the old tables first; a rejected letter returns before MMNST changes.
void allst(std::string_view action, int32_t n, fstr errmes) {
  if (!known_letter(action, "ALLST", errmes)) return;
  st.mmnst = atleast1(n);
  if (!group(letter(action) == "d", st.mmnst,
             {I(st.ssz), I(st.szub), I(st.stist), I(st.elad), I(st.stiscn), I(st.stiecn), I(st.stisin), I(st.stiein),
              T(st.sttp, 1), T(st.stelst, 1), T(st.stnm, 12), T(st.stlb, 80), T(st.stistm, 6), T(st.stelhd, 4),
              I(st.stelfn), T(st.stpostsim, 1)},
             "ALLST", errmes))
    return;
  st.ssz.fill(-1);
}

void allss(std::string_view action, int32_t n, fstr errmes) {
  if (!known_letter(action, "ALLSS", errmes)) return;
  st.mmnss = atleast1(n);
  if (!group(
          letter(action) == "d", st.mmnss,
          {I(st.ssios), I(st.ssltsn), I(st.ssbgsn), I(st.ssmpst, 1), I(st.ssenfn), T(st.ssenhd, 4), T(st.sspostsim, 1)},
          "ALLSS", errmes))
    return;
  // SSMPST has MMNSS + 1 elements, and this loop leaves the last one unset.
  for (int32_t k = 1; k <= st.mmnss; ++k) st.ssios(k) = st.ssmpst(k) = -9653;
}

}  // namespace kxinc5
