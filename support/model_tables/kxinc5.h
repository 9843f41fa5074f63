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

void reset();

}  // namespace kxinc5

namespace kxinc5 {
// The statement tables for N statements (raised to 1).
void allig(int32_t n, vx::fstr errmes);
// CSRIG for N entries (raised to 1).
void allrig(int32_t n, vx::fstr errmes);
// The set tables: "p" allocates, "d" frees and allocates anew; N raised
// to 1; every SSZ -1.
void allst(std::string_view action, int32_t n, vx::fstr errmes);
// The subset tables, like allst; SSIOS and SSMPST(1..N) -9653.
void allss(std::string_view action, int32_t n, vx::fstr errmes);
}  // namespace kxinc5
