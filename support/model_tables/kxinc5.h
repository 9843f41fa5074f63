// Module kxinc5, statement tables: the statement list, sets and subsets of
// the loaded model, with their allocators.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace kxinc5 {

// Statements.
inline int32_t mmnig = 0, numig = 0;
inline vx::Arr1<int32_t> ncsrig, iglno, igtbn;
inline vx::TextArr igtp, doig, igpostsim;
inline int32_t dcsrig = 0;
inline vx::Arr1<int32_t> csrig;

// Sets.
inline int32_t mmnst = 0, numst = 0;
inline vx::Arr1<int32_t> ssz, szub, stist, elad, stiscn, stiecn, stisin, stiein, stelfn;
inline vx::TextArr sttp, stelst, stnm, stlb, stistm, stelhd, stpostsim;

// Subsets.
inline int32_t mmnss = 0, numss = 0;
inline vx::Arr1<int32_t> ssios, ssltsn, ssbgsn, ssmpst, ssenfn;
inline vx::TextArr ssenhd, sspostsim;

// Index names.
inline int32_t mmnin = 0, numin = 0;
inline vx::TextArr innam;

// Formulas.
inline int32_t mmnfm = 0, numfm = 0;
inline vx::TextArr fmhasras;

// Transfers.
inline int32_t mmntr = 0, numtr = 0;
inline vx::Arr1<int32_t> trfln1, trfln2;
inline vx::TextArr trhd, trifheaderexists;

// Writes.
inline int32_t mmnwr = 0, numwr = 0;
inline vx::Arr1<int32_t> wrfln;
inline vx::TextArr wrhd, wrvltp;

// Logical files. AFN and AFS hold 9 versions per file: see afv().
inline int32_t mmnfl = 0;
inline vx::TextArr afn, afs, fltyp, flfm, fludst, flstat, flspsp, fllnam, flanam, fltoo, fludh1, fltempcopy;
inline vx::Arr1<int32_t> flrls, flsm, flntru;
// Position in AFN and AFS of version V (1..9) of logical file F.
inline int64_t afv(int32_t f, int32_t v) { return f + static_cast<int64_t>(v - 1) * mmnfl; }

void reset();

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
