// The formulas of block 2, which split PUR (c4), BAS (c5) and TRADE (c7)
// into 19 arrays.  σS is the map of subset S; σS(1) is the place of the
// first element of S's small set, which must then not be empty.  Each
// family is a table of its formulas over one body; loops are written
// outermost first.
//   A  left(i, r) = source(σ9(i), p, σu(1), r)               r ∈ 1 › i ∈ 2
//   B  left(i, σa(j), r) = source(σ9(i), p, U(j), r)     r ∈ 1 › j ∈ J › i ∈ 2
//   C  left(e, σa(j), r) = source(σ10(σ7(e)), 1, U(j), r) r ∈ 1 › j ∈ J › e ∈ 5
//      with U(j) = σ5(j) for J = 2 (a = 2), σ16(1) for J = 4 (a = 3)
//   D  from TRADE, d ∈ 1 › s ∈ 1 › i ∈ 2 (› m ∈ 3 in s00026):
//      s00024 VXMD(i, s, d) = TRADE(σ17(1), i, s, d)
//      s00025 VXWD(i, s, d) = TRADE(σ18(1), i, s, d) + TRADE(σ17(1), i, s, d)
//      s00026 VTMFSD(m, i, s, d) = TRADE(σ12(m), i, s, d)
//      s00027 VIMS(i, s, d) = Σ_{t ∈ 16} TRADE(t, i, s, d)
//      s00028 VIWS(i, s, d) = VIMS(i, s, d) − TRADE(σ19(1), i, s, d)
// Picked values are copied unchanged; the sum, the addition and the
// difference are in single precision, the sum from 0 in ascending t.  A
// formula whose loops store nothing refuses no empty set.
#include <array>
#include <stdexcept>

#include "models/common/formula_kit.h"
#include "models/weskahalbin/blocks.h"
#include "models/weskahalbin/coefficients.h"

namespace weskahalbin {

namespace {

using vx::kit::size;

// A formula of family A: its left side, source (PUR 4 or BAS 5), the
// element p of set 10 and the subset u whose first element gives the set-9
// position.
struct family_a {
  int32_t formula;
  const char* trace;
  int32_t statement, line;
  const char* name;
  int32_t left, source, p, u;
};
constexpr std::array<family_a, 8> table_a = {{
    {6, "S00006", 95, 151, "VDGA", coef::vdga, coef::pur, 1, 14},
    {7, "S00007", 96, 153, "VDGM", coef::vdgm, coef::bas, 1, 14},
    {8, "S00008", 97, 154, "VIGA", coef::viga, coef::pur, 2, 14},
    {9, "S00009", 98, 155, "VIGM", coef::vigm, coef::bas, 2, 14},
    {10, "S00010", 101, 157, "VDPA", coef::vdpa, coef::pur, 1, 15},
    {11, "S00011", 102, 158, "VDPM", coef::vdpm, coef::bas, 1, 15},
    {12, "S00012", 103, 159, "VIPA", coef::vipa, coef::pur, 2, 15},
    {13, "S00013", 104, 160, "VIPM", coef::vipm, coef::bas, 2, 15},
}};

// A formula of family B or C: its left side and source, the element p of
// set 10 (C takes 1), the set J of j, the subset a that places j in set 7,
// and U(j): σ5(j) when J is set 2, σ16(1) when J is set 4.
struct family_bc {
  int32_t formula;
  const char* trace;
  int32_t statement, line;
  const char* name;
  int32_t left, source, p, J, a;
};
constexpr std::array<family_bc, 8> table_b = {{
    {14, "S00014", 105, 162, "VDFA", coef::vdfa, coef::pur, 1, 2, 2},
    {15, "S00015", 106, 164, "VIFA", coef::vifa, coef::pur, 2, 2, 2},
    {16, "S00016", 107, 166, "VIFM", coef::vifm, coef::bas, 2, 2, 2},
    {17, "S00017", 108, 168, "VDFM", coef::vdfm, coef::bas, 1, 2, 2},
    {18, "S00018", 111, 171, "VDFA", coef::vdfa, coef::pur, 1, 4, 3},
    {19, "S00019", 112, 173, "VIFA", coef::vifa, coef::pur, 2, 4, 3},
    {20, "S00020", 113, 175, "VIFM", coef::vifm, coef::bas, 2, 4, 3},
    {21, "S00021", 114, 177, "VDFM", coef::vdfm, coef::bas, 1, 4, 3},
}};
constexpr std::array<family_bc, 4> table_c = {{
    {22, "S00022", 115, 180, "VFM", coef::vfm, coef::bas, 1, 2, 2},
    {23, "S00023", 116, 181, "VFM", coef::vfm, coef::bas, 1, 4, 3},
    {29, "S00029", 128, 194, "EVFA", coef::evfa, coef::pur, 1, 2, 2},
    {30, "S00030", 129, 195, "EVFA", coef::evfa, coef::pur, 1, 4, 3},
}};

// A formula of family D: what it computes from TRADE.
enum class trade_split { pick17, sum18_17, by_subset12, total, less19 };
struct family_d {
  int32_t formula;
  const char* trace;
  int32_t statement, line;
  const char* name;
  int32_t left;
  trade_split what;
};
constexpr std::array<family_d, 5> table_d = {{
    {24, "S00024", 119, 183, "VXMD", coef::vxmd, trade_split::pick17},
    {25, "S00025", 122, 185, "VXWD", coef::vxwd, trade_split::sum18_17},
    {26, "S00026", 123, 187, "VTMFSD", coef::vtmfsd, trade_split::by_subset12},
    {27, "S00027", 124, 189, "VIMS", coef::vims, trade_split::total},
    {28, "S00028", 127, 191, "VIWS", coef::viws, trade_split::less19},
}};

// The row of FORMULA in its family's table; a formula missing from it
// stops the compilation of its body.
template <std::size_t N, class Row>
constexpr const Row& row_of(const std::array<Row, N>& t, int32_t formula) {
  for (const Row& x : t)
    if (x.formula == formula) return x;
  throw std::logic_error("formula not in its family's table");
}

// The subset u's first element: the small set of subset 14 is set 18, of
// subset 15 set 19, ... of subset 19 set 23.
constexpr int32_t small_of(int32_t subset) { return subset + 4; }

template <int32_t F>
void body_a(vx::kit::scope& k) {
  constexpr family_a x = row_of(table_a, F);
  vx::kit::real_array<4> src;
  vx::kit::real_array<2> left;
  if (!k.open(x.source, src) || !k.open(x.left, left)) return;
  const int32_t n1 = size(1), n2 = size(2);
  if (n1 == 0 || n2 == 0) return;
  vx::kit::subset_map s9, su;
  if (!k.first_of(small_of(x.u)) || !k.map(9, n2, size(13), s9) || !k.map(x.u, 1, size(9), su)) return;
  const int32_t c = su(1);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t i = 1; i <= n2; ++i) left(i, r) = src(s9(i), x.p, c, r);
}

// U(j) for family B or C: σ5(j), or σ16(1) for every j; the maps checked
// first.  False on an error.
struct u_of_j {
  vx::kit::subset_map s5, s16;
  bool by_j = true;
  bool open(vx::kit::scope& k, int32_t J, int32_t nj) {
    by_j = J == 2;
    if (by_j) return k.map(5, nj, size(9), s5);
    return k.first_of(20) && k.map(16, 1, size(9), s16);
  }
  int32_t operator()(int32_t j) const { return by_j ? s5(j) : s16(1); }
};

template <int32_t F>
void body_b(vx::kit::scope& k) {
  constexpr family_bc x = row_of(table_b, F);
  vx::kit::real_array<4> src;
  vx::kit::real_array<3> left;
  if (!k.open(x.source, src) || !k.open(x.left, left)) return;
  const int32_t n1 = size(1), nj = size(x.J), n2 = size(2);
  if (n1 == 0 || nj == 0 || n2 == 0) return;
  vx::kit::subset_map s9, sa;
  u_of_j u;
  if (!u.open(k, x.J, nj) || !k.map(9, n2, size(13), s9) || !k.map(x.a, nj, size(7), sa)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= nj; ++j)
      for (int32_t i = 1; i <= n2; ++i) left(i, sa(j), r) = src(s9(i), x.p, u(j), r);
}

template <int32_t F>
void body_c(vx::kit::scope& k) {
  constexpr family_bc x = row_of(table_c, F);
  vx::kit::real_array<4> src;
  vx::kit::real_array<3> left;
  if (!k.open(x.source, src) || !k.open(x.left, left)) return;
  const int32_t n1 = size(1), nj = size(x.J), n5 = size(5);
  if (n1 == 0 || nj == 0 || n5 == 0) return;
  vx::kit::subset_map s7, s10, sa;
  u_of_j u;
  if (!u.open(k, x.J, nj) || !k.map(7, n5, size(12), s7) || !k.map(10, size(12), size(13), s10) ||
      !k.map(x.a, nj, size(7), sa))
    return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= nj; ++j)
      for (int32_t e = 1; e <= n5; ++e) left(e, sa(j), r) = src(s10(s7(e)), x.p, u(j), r);
}

// The first element of subset S's small set as a position in set 16.
bool first_in_16(vx::kit::scope& k, int32_t subset, int32_t& at) {
  vx::kit::subset_map m;
  if (!k.first_of(small_of(subset)) || !k.map(subset, 1, size(16), m)) return false;
  at = m(1);
  return true;
}

template <int32_t F>
void body_d(vx::kit::scope& k) {
  constexpr family_d x = row_of(table_d, F);
  const int32_t n1 = size(1), n2 = size(2), n16 = size(16);
  if constexpr (x.what == trade_split::by_subset12) {
    vx::kit::real_array<4> tr, left;
    if (!k.open(coef::trade, tr) || !k.open(x.left, left)) return;
    const int32_t n3 = size(3);
    vx::kit::subset_map s12;
    if (!k.map(12, n3, n16, s12)) return;
    for (int32_t d = 1; d <= n1; ++d)
      for (int32_t s = 1; s <= n1; ++s)
        for (int32_t i = 1; i <= n2; ++i)
          for (int32_t m = 1; m <= n3; ++m) left(m, i, s, d) = tr(s12(m), i, s, d);
  } else if constexpr (x.what == trade_split::total) {
    // The total opens TRADE itself.
    vx::kit::total(k, coef::trade, x.left, {1});
  } else {
    vx::kit::real_array<4> tr;
    vx::kit::real_array<3> left, vims;
    if (!k.open(coef::trade, tr) || !k.open(x.left, left)) return;
    if constexpr (x.what == trade_split::less19)
      if (!k.open(coef::vims, vims)) return;
    if (n1 == 0 || n2 == 0) return;
    int32_t p = 0, q = 0;
    if constexpr (x.what == trade_split::less19) {
      if (!first_in_16(k, 19, p)) return;
    } else {
      if (x.what == trade_split::sum18_17 && !first_in_16(k, 18, q)) return;
      if (!first_in_16(k, 17, p)) return;
    }
    for (int32_t d = 1; d <= n1; ++d)
      for (int32_t s = 1; s <= n1; ++s)
        for (int32_t i = 1; i <= n2; ++i) {
          if constexpr (x.what == trade_split::pick17)
            left(i, s, d) = tr(p, i, s, d);
          else if constexpr (x.what == trade_split::sum18_17)
            left(i, s, d) = tr(q, i, s, d) + tr(p, i, s, d);
          else
            left(i, s, d) = vims(i, s, d) - tr(p, i, s, d);
        }
  }
}

// The frame's particulars of formula F from its family's table.
template <int32_t F, std::size_t N, class Row>
vx::formula_info info(const std::array<Row, N>& t) {
  const Row& x = row_of(t, F);
  return {x.trace, x.statement, x.line, x.name};
}

}  // namespace

void s00006(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<6>(table_a), doflag, body_a<6>, errmes);
}
void s00007(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<7>(table_a), doflag, body_a<7>, errmes);
}
void s00008(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<8>(table_a), doflag, body_a<8>, errmes);
}
void s00009(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<9>(table_a), doflag, body_a<9>, errmes);
}
void s00010(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<10>(table_a), doflag, body_a<10>, errmes);
}
void s00011(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<11>(table_a), doflag, body_a<11>, errmes);
}
void s00012(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<12>(table_a), doflag, body_a<12>, errmes);
}
void s00013(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<13>(table_a), doflag, body_a<13>, errmes);
}
void s00014(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<14>(table_b), doflag, body_b<14>, errmes);
}
void s00015(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<15>(table_b), doflag, body_b<15>, errmes);
}
void s00016(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<16>(table_b), doflag, body_b<16>, errmes);
}
void s00017(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<17>(table_b), doflag, body_b<17>, errmes);
}
void s00018(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<18>(table_b), doflag, body_b<18>, errmes);
}
void s00019(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<19>(table_b), doflag, body_b<19>, errmes);
}
void s00020(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<20>(table_b), doflag, body_b<20>, errmes);
}
void s00021(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<21>(table_b), doflag, body_b<21>, errmes);
}
void s00022(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<22>(table_c), doflag, body_c<22>, errmes);
}
void s00023(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<23>(table_c), doflag, body_c<23>, errmes);
}
void s00024(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<24>(table_d), doflag, body_d<24>, errmes);
}
void s00025(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<25>(table_d), doflag, body_d<25>, errmes);
}
void s00026(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<26>(table_d), doflag, body_d<26>, errmes);
}
void s00027(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<27>(table_d), doflag, body_d<27>, errmes);
}
void s00028(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<28>(table_d), doflag, body_d<28>, errmes);
}
void s00029(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<29>(table_c), doflag, body_c<29>, errmes);
}
void s00030(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, info<30>(table_c), doflag, body_c<30>, errmes);
}

}  // namespace weskahalbin
