// The formulas of block 1: the split positions SplitPos (coefficient 1)
// and SplitPos1 (coefficient 2), each the integer sum of the positions in
// its big set of the elements of set 9 (through the maps σ1 and σ2), and
// the four sets on either side of them, as 0/1 flags over set 3 (OLDCOMA,
// OLDCOMB) and set 8 (OLDCOMA1, OLDCOMB1) at the map starts of subsets 3,
// 4, 13 and 14.  The comparisons are strict: the element at the split
// position belongs to neither side.
#include <limits>

#include "models/common/formula_kit.h"
#include "models/drabe_kint/blocks.h"
#include "models/drabe_kint/coefficients.h"

namespace drabe_kint {

namespace {

using vx::kit::size;

// SPLIT(1) = Σ_{k ∈ set 9} σS(k), an integer sum with the guard on every
// addition.  The positions are summed, not used as indices, so they are
// bounded only by the map itself.
template <int32_t SPLIT, int32_t S>
void split_position(vx::kit::scope& k) {
  vx::kit::int_array<1> split;
  if (!k.open(SPLIT, split)) return;
  const int32_t n9 = size(9);
  vx::kit::subset_map m;
  if (!k.map(S, n9, std::numeric_limits<int32_t>::max(), m)) return;
  split(1) = vx::kit::int_sum(n9, [&](int32_t i) { return m(i); });
}

// flag(k) = 1 if k < SPLIT(1) (BELOW) or k > SPLIT(1) (otherwise), else
// 0, for k over the formula's big set.
template <int32_t SPLIT, int32_t BIG, bool BELOW>
void side_of_split(vx::kit::scope& k) {
  vx::kit::int_array<1> split;
  vx::kit::set_flags flag;
  if (!k.open(SPLIT, split) || !k.flags(flag)) return;
  const int32_t at = split(1);
  const int32_t n = size(BIG);
  for (int32_t i = 1; i <= n; ++i) flag(i) = (BELOW ? i < at : i > at) ? 1 : 0;
}

}  // namespace

void s00001(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00001", 22, 52, "SplitPos"}, doflag, split_position<coef::splitpos, 1>, errmes);
}
void s00002(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_set_formula(cx, {"S00002", 24, 54, "OLDCOMA", 3, 3}, doflag, side_of_split<coef::splitpos, 3, true>, errmes);
}
void s00003(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_set_formula(cx, {"S00003", 27, 56, "OLDCOMB", 4, 3}, doflag, side_of_split<coef::splitpos, 3, false>, errmes);
}
void s00004(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00004", 43, 75, "SplitPos1"}, doflag, split_position<coef::splitpos1, 2>, errmes);
}
void s00005(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_set_formula(cx, {"S00005", 45, 77, "OLDCOMA1", 13, 8}, doflag, side_of_split<coef::splitpos1, 8, true>,
                      errmes);
}
void s00006(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_set_formula(cx, {"S00006", 48, 79, "OLDCOMB1", 14, 8}, doflag, side_of_split<coef::splitpos1, 8, false>,
                      errmes);
}

}  // namespace drabe_kint
