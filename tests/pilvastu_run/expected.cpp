/*
 * Works out the arrays that a run of the model is expected to write. The numbered element lists
 * come first; from them the model type derives extents and subset positions, and each array is
 * held in a store with checked, 1-based indexes. compute fills all coefficients with one value,
 * reads the inputs over it through the callback, and then runs loop nests that build the other
 * arrays, often slice by slice. The order of the nests matters, because later ones read what
 * earlier ones stored. At the end the finished arrays are copied into the outputs in writing
 * order.
 */
#include "expected.h"

#include "examples/pilvastu/inputs.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <stdexcept>

namespace pilvastu_expected {

namespace {

using names = std::vector<std::string>;

// Set operations on element lists, as the model's set expressions use them:
// UNION appends the names of B not in A; "+" appends all of B (the two are
// disjoint); "-" keeps the names of A not in B.
names set_union(names a, const names& b) {
  // The search also covers names appended by this loop, so a name that occurs twice in B is added
  // once.
  for (const std::string& x : b)
    if (std::find(a.begin(), a.end(), x) == a.end()) a.push_back(x);
  return a;
}
// There is no search for duplicates: a name in both lists would stand twice, and sigma would find
// only its first position.
names set_plus(names a, const names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
names set_minus(const names& a, const names& b) {
  names r;
  for (const std::string& x : a)
    if (std::find(b.begin(), b.end(), x) == b.end()) r.push_back(x);
  return r;
}

// Sets 1 to 29 of the model, in the order of their SET statements.
std::array<names, 30> model_sets(int32_t nreg) {
  // Place 0 stays empty so that a set's number is its index.
  std::array<names, 30> s;
  // With NREG 3 this gives REG1, REG2, REG3; with zero or less, set 1 is empty and so is every
  // array with a region dimension.
  for (int32_t k = 1; k <= nreg; ++k) s[1].push_back("REG" + std::to_string(k));
  s[2] = {"food", "mnfcs", "svces", "trans"};
  s[3] = {"trans"};
  s[4] = {"land", "labor", "capital"};
  s[5] = {"cgds"};
  s[6] = set_union(s[2], s[4]);
  // The order of the operands decides positions, and so the layout of the arrays: cgds is first
  // here but last in set 10, which has the same names.
  s[7] = set_plus(s[5], s[2]);
  // Gives cgds, food, mnfcs, svces, trans, land, labor, capital: set 7 first, then the three names
  // of set 6 that it lacks.
  s[8] = set_union(s[7], s[6]);
  // Sets 3 and 9 split set 2 between them, so the two VOM nests that use them cover each element
  // of set 2 once.
  s[9] = set_minus(s[2], s[3]);
  s[10] = set_union(s[2], s[5]);
  s[11] = set_union(s[2], {"cgds"});
  s[12] = set_union(s[5], s[4]);
  s[13] = set_union(s[3], s[4]);
  s[14] = {"hhold", "govt", "invest"};
  s[15] = set_plus(s[2], s[14]);
  s[16] = {"dom", "imp"};
  s[17] = {"margins"};
  s[18] = set_union(s[5], s[17]);
  // Gives food, mnfcs, svces, trans, cgds, margins, so cgds is row 5 and margins row 6 of BAS, PUR
  // and TAX.
  s[19] = set_union(s[2], s[18]);
  s[20] = {"hhold"};
  s[21] = {"govt"};
  s[22] = {"invest"};
  s[23] = {"subsidy"};
  s[24] = {"trans", "fob", "cif", "tariff", "subsidy"};
  s[25] = {"fob"};
  s[26] = {"cif"};
  s[27] = {"tariff"};
  s[28] = {"basic", "tax"};
  s[29] = {"first", "second", "diff"};
  return s;
}

// Subsets 1 to 31: small set, big set.
constexpr std::array<std::array<int32_t, 2>, 32> subsets = {{
    {0, 0},  {2, 6},   {4, 6},   {5, 7},   {2, 7},   {7, 8},   {4, 8},  {6, 8},   {3, 2},   {9, 2},   {2, 10},
    {10, 8}, {2, 11},  {11, 8},  {5, 12},  {12, 8},  {3, 13},  {13, 8}, {2, 15},  {14, 15}, {5, 18},  {17, 18},
    {2, 19}, {18, 19}, {20, 15}, {21, 15}, {22, 15}, {23, 24}, {3, 24}, {25, 24}, {26, 24}, {27, 24},
}};

// A coefficient: its sets, its extents and its values, indexed from 1 with
// the first index fastest.
struct coef {
  std::vector<int32_t> sets, ext;
  std::vector<float> v;

  // The offset adds (index - 1) times the product of the extents before it. With extents 6, 2, 7,
  // 3 the element (5, 1, 2, 1) is at 4 + 0 + 1 * 12 + 0 = 16.
  float& operator()(std::initializer_list<int32_t> at) {
    if (at.size() != ext.size()) throw std::out_of_range("wrong number of indexes");
    std::size_t off = 0, stride = 1, d = 0;
    for (int32_t i : at) {
      // Each index is checked by itself, because a bad one can still give an offset inside the
      // array: with extents 6 and 2, (7, 1) would land on (1, 2).
      if (i < 1 || i > ext[d]) throw std::out_of_range("index outside its set");
      off += static_cast<std::size_t>(i - 1) * stride;
      stride *= static_cast<std::size_t>(ext[d++]);
    }
    return v[off];
  }
};

// Ties the set lists to the arrays: extents and subset positions are both taken from the same
// lists, so they cannot disagree.
struct model {
  std::array<names, 30> set;

  int32_t size(int32_t s) const { return static_cast<int32_t>(set[static_cast<std::size_t>(s)].size()); }

  // σk(x): the position in subset K's big set of element X of its small set.
  int32_t sigma(int32_t k, int32_t x) const {
    const auto& ss = subsets[static_cast<std::size_t>(k)];
    const names& small = set[static_cast<std::size_t>(ss[0])];
    const names& big = set[static_cast<std::size_t>(ss[1])];
    // An x of 0 becomes a huge unsigned number, so at() throws for it just as for an x beyond the
    // small set.
    const std::string& name = small.at(static_cast<std::size_t>(x - 1));
    // Matching is by name because places differ between sets: land is 1 in set 4, 5 in set 6 and 6
    // in set 8.
    const auto it = std::find(big.begin(), big.end(), name);
    if (it == big.end()) throw std::out_of_range("element outside the big set");
    return static_cast<int32_t>(it - big.begin()) + 1;
  }

  coef make(std::vector<int32_t> sets, float fill) const {
    coef c;
    c.sets = std::move(sets);
    // Starts at 1 as the neutral value of the product; a set of size 0 makes the whole array
    // empty.
    std::size_t n = 1;
    for (int32_t s : c.sets) {
      c.ext.push_back(size(s));
      n *= static_cast<std::size_t>(size(s));
    }
    c.v.assign(n, fill);
    return c;
  }
};

// The sets of the dimensions of every coefficient, by number: the input
// coefficients as the input writer has them, the computed ones here.
std::vector<int32_t> coefficient_sets(int32_t c) {
  switch (c) {
    case 24:
    case 25:
    case 26:
      return {19, 16, 15, 1};
    case 27:
      return {24, 11, 1, 1};
    case 28:
      return {2, 1, 1};
    case 29:
      return {7, 6, 1};
    case 30:
    case 32:
    case 33:
      return {8, 1};
    case 34:
      return {19, 16, 15, 1, 28};
    case 38:
    case 41:
      return {2, 1, 29};
    case 31:
    case 37:
    case 39:
    case 40:
      return {2, 1};
    default:
      return pilvastu_inputs::coefficient_sets(c);  // 1 to 23, 35, 36
  }
}

}  // namespace

std::vector<std::string> set_elements(int32_t s, int32_t nreg) {
  // A number outside 0 to 29, negative ones included, throws std::out_of_range; 0 gives an empty
  // list.
  return model_sets(nreg).at(static_cast<std::size_t>(s));
}

outputs compute(int32_t nreg, const value_fn& value, float fill) {
  model m{model_sets(nreg)};
  // Every coefficient allocated and filled; the inputs read over the fill.
  std::array<coef, 42> C;
  for (int32_t c = 1; c <= 41; ++c) C[static_cast<std::size_t>(c)] = m.make(coefficient_sets(c), fill);
  // These are the input coefficients. Each of their elements is replaced, so the fill can survive
  // only in computed arrays.
  for (int32_t c : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 35, 36}) {
    coef& x = C[static_cast<std::size_t>(c)];
    for (std::size_t k = 0; k < x.v.size(); ++k) x.v[k] = value(c, static_cast<int64_t>(k));
  }
  coef &BAS = C[24], &PUR = C[25], &TAX = C[26], &TRADE = C[27], &TRADECHK = C[28], &VFA = C[29], &VOA = C[30],
       &VDM = C[31], &VOM = C[32], &PTAX = C[33], &NATIONAL = C[34], &VOM2 = C[37], &VOMREP = C[38], &VOMDIF = C[39],
       &VOA2 = C[40], &VOAREP = C[41];
  const int32_t n1 = m.size(1), n2 = m.size(2), n3 = m.size(3), n4 = m.size(4), n5 = m.size(5), n6 = m.size(6),
                n7 = m.size(7), n8 = m.size(8), n9 = m.size(9), n15 = m.size(15), n16 = m.size(16), n19 = m.size(19),
                n24 = m.size(24), n29 = m.size(29);
  // Calls are chained where no single subset is used for the step: s(7, s(1, 4)) takes trans from
  // place 4 of set 2 to place 4 of set 6, then to place 5 of set 8.
  auto s = [&](int32_t k, int32_t x) { return m.sigma(k, x); };

  // BAS and PUR: zero, then slice by slice from coefficients 3 to 16.
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t u = 1; u <= n15; ++u)
      for (int32_t so = 1; so <= n16; ++so)
        for (int32_t c = 1; c <= n19; ++c) BAS({c, so, u, r}) = 0.0F;
  // The slices below leave gaps, such as the imported half of the cgds and margins rows. Those
  // must hold 0, not the fill, because TAX and the column sums read them.
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t u = 1; u <= n15; ++u)
      for (int32_t so = 1; so <= n16; ++so)
        for (int32_t c = 1; c <= n19; ++c) PUR({c, so, u, r}) = 0.0F;
  // The two groups of ten formulas: BAS from 16, 15, 14, 4, 6, 8, 10 and
  // PUR from 12, 13, 11, 3, 5, 7, 9, in the same places.
  for (const std::array<int32_t, 8>& g :
       {std::array<int32_t, 8>{24, 16, 15, 14, 4, 6, 8, 10}, std::array<int32_t, 8>{25, 12, 13, 11, 3, 5, 7, 9}}) {
    // Each g lists the target, its domestic, imported and cgds sources, and then the four sources
    // of the government and investment columns.
    coef& L = C[static_cast<std::size_t>(g[0])];
    coef &dom = C[static_cast<std::size_t>(g[1])], &imp = C[static_cast<std::size_t>(g[2])],
         &cap = C[static_cast<std::size_t>(g[3])];
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t j = 1; j <= n2; ++j)
        for (int32_t c = 1; c <= n2; ++c) L({s(22, c), 1, s(18, j), r}) = dom({c, s(1, j), r});
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t j = 1; j <= n2; ++j)
        for (int32_t c = 1; c <= n2; ++c) L({s(22, c), 2, s(18, j), r}) = imp({c, s(1, j), r});
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t j = 1; j <= n2; ++j)
        for (int32_t mm = 1; mm <= n5; ++mm) L({s(23, s(20, mm)), 1, s(18, j), r}) = cap({mm, s(1, j), r});
    // The hhold column (5 of set 15) is a sum: the sources have columns for land, labor and
    // capital, places 5 to 7 of set 6, and these are added together.
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c) {
        float t = 0.0F;
        for (int32_t i = 1; i <= n4; ++i) t += dom({c, s(2, i), r});
        L({s(22, c), 1, s(24, 1), r}) = t;
      }
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c) {
        float t = 0.0F;
        for (int32_t i = 1; i <= n4; ++i) t += imp({c, s(2, i), r});
        L({s(22, c), 2, s(24, 1), r}) = t;
      }
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t mm = 1; mm <= n5; ++mm) {
        float t = 0.0F;
        for (int32_t i = 1; i <= n4; ++i) t += cap({mm, s(2, i), r});
        L({s(23, s(20, mm)), 1, s(24, 1), r}) = t;
      }
    // The government's (set 21) and the investors' (set 22) columns, from
    // each source.
    const std::array<std::array<int32_t, 3>, 4> copies = {{
        {25, 1, g[4]},
        {25, 2, g[5]},
        {26, 1, g[6]},
        {26, 2, g[7]},
    }};
    // The 25 and 26 in the first place are subset numbers, not coefficients; they lead to columns
    // 6 (govt) and 7 (invest) of set 15.
    for (const auto& cp : copies)
      for (int32_t r = 1; r <= n1; ++r)
        for (int32_t c = 1; c <= n2; ++c)
          L({s(22, c), cp[1], s(cp[0], 1), r}) = C[static_cast<std::size_t>(cp[2])]({c, r});
  }

  // TRADE, zero where its second place is in set 2, then slice by slice.
  for (int32_t d = 1; d <= n1; ++d)
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c)
        for (int32_t n = 1; n <= n24; ++n) TRADE({n, s(12, c), r, d}) = 0.0F;
  // In set 24, trans is place 1, fob 2, cif 3 and tariff 4; subsidy, place 5, gets no slice and
  // stays 0. The zeroing above reaches only set 2, so the cgds places of TRADE keep the fill and
  // are written with it.
  for (int32_t d = 1; d <= n1; ++d)
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c) TRADE({s(29, 1), s(12, c), r, d}) = C[21]({c, r, d});
  for (int32_t d = 1; d <= n1; ++d)
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c) TRADE({s(30, 1), s(12, c), r, d}) = C[20]({c, r, d}) - C[21]({c, r, d});
  for (int32_t d = 1; d <= n1; ++d)
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c)
        for (int32_t g = 1; g <= n3; ++g) TRADE({s(28, g), s(12, c), r, d}) = C[23]({g, c, r, d});
  for (int32_t d = 1; d <= n1; ++d)
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c) TRADE({s(31, 1), s(12, c), r, d}) = C[18]({c, r, d}) - C[19]({c, r, d});
  for (int32_t d = 1; d <= n1; ++d)
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c) {
        float t = 0.0F;
        for (int32_t n = 1; n <= n24; ++n) t += TRADE({n, s(12, c), r, d});
        // The slices largely cancel: apart from rounding, what is left is C[23] + C[20] - C[19],
        // with C[23] taken for trans.
        TRADECHK({c, r, d}) = t - C[18]({c, r, d});
      }

  // VFA, VOA, VDM, VOM and PTAX.
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t k = 1; k <= n6; ++k)
      for (int32_t mm = 1; mm <= n5; ++mm) VFA({s(3, mm), k, r}) = C[11]({mm, k, r});
  // With the cgds row from the nest above, these rows complete set 7, so no fill is left for the
  // column sums of VFA that go into VOA.
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t k = 1; k <= n6; ++k)
      for (int32_t c = 1; c <= n2; ++c) VFA({s(4, c), k, r}) = C[12]({c, k, r}) + C[13]({c, k, r});
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t mm = 1; mm <= n5; ++mm) VOA({s(5, s(3, mm)), r}) = C[1]({mm, r});
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t k = 1; k <= n6; ++k) {
      float t = 0.0F;
      for (int32_t f = 1; f <= n7; ++f) t += VFA({f, k, r});
      VOA({s(7, k), r}) = t;
    }
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) {
      float t = 0.0F;
      for (int32_t k = 1; k <= n6; ++k) t += C[16]({c, k, r});
      // The brackets are part of the result: single-precision addition rounds at each step, so
      // another grouping could change the last bits.
      VDM({c, r}) = t + (C[8]({c, r}) + C[4]({c, r}));
    }
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t mm = 1; mm <= n5; ++mm) {
      float t = 0.0F;
      for (int32_t k = 1; k <= n6; ++k) t += C[14]({mm, k, r});
      VOM({s(5, s(3, mm)), r}) = t;
    }
  // Needs VDM complete. Only the trans row takes the extra term C[22]; the nest for set 9 below
  // has none.
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t g = 1; g <= n3; ++g) {
      float t = 0.0F;
      for (int32_t d = 1; d <= n1; ++d) t += C[21]({s(8, g), r, d});
      t = t + VDM({s(8, g), r});
      VOM({s(7, s(1, s(8, g))), r}) = t + C[22]({g, r});
    }
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t h = 1; h <= n9; ++h) {
      float t = 0.0F;
      for (int32_t d = 1; d <= n1; ++d) t += C[21]({s(9, h), r, d});
      VOM({s(7, s(1, s(9, h))), r}) = t + VDM({s(9, h), r});
    }
  // Land, labor and capital take their VOA value, so their PTAX below is 0 for finite values. This
  // also fills the last rows of VOM, after cgds and the two parts of set 2.
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t i = 1; i <= n4; ++i) VOM({s(7, s(2, i)), r}) = VOA({s(7, s(2, i)), r});
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t e = 1; e <= n8; ++e) PTAX({e, r}) = VOM({e, r}) - VOA({e, r});

  // PUR's margins row of domestic sources from PTAX; TAX; NATIONAL; VOM2.
  const int32_t margins = s(23, s(21, 1));
  // Must come before TAX. BAS is 0 in the margins row, so TAX there equals PTAX.
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) PUR({margins, 1, s(18, c), r}) = PTAX({s(7, s(1, c)), r});
  // Adds the PTAX of land, labor and capital into the hhold column; with finite values that is 0,
  // as VOM copies VOA for them.
  for (int32_t r = 1; r <= n1; ++r) {
    float t = 0.0F;
    for (int32_t i = 1; i <= n4; ++i) t += PTAX({s(7, s(2, i)), r});
    PUR({margins, 1, s(24, 1), r}) = t;
  }
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t u = 1; u <= n15; ++u)
      for (int32_t so = 1; so <= n16; ++so)
        for (int32_t a = 1; a <= n19; ++a) TAX({a, so, u, r}) = PUR({a, so, u, r}) - BAS({a, so, u, r});
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t u = 1; u <= n15; ++u)
      for (int32_t so = 1; so <= n16; ++so)
        for (int32_t a = 1; a <= n19; ++a) NATIONAL({a, so, u, r, 1}) = BAS({a, so, u, r});
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t u = 1; u <= n15; ++u)
      for (int32_t so = 1; so <= n16; ++so)
        for (int32_t a = 1; a <= n19; ++a) NATIONAL({a, so, u, r, 2}) = TAX({a, so, u, r});
  // Sums the domestic row over all seven users, then adds the fob values over all destinations.
  // For food, mnfcs and svces these are the terms of VOM in another order, so the two differ only
  // by rounding; for trans, VOM also holds C[22].
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) {
      float bas = 0.0F;
      for (int32_t u = 1; u <= n15; ++u) bas += BAS({s(22, c), 1, u, r});
      float fob = 0.0F;
      for (int32_t d = 1; d <= n1; ++d) fob += TRADE({s(29, 1), s(12, c), r, d});
      VOM2({c, r}) = bas + fob;
    }

  // The reports on VOM and VOA: 42 everywhere, then the first value, the
  // second value and the second less the first.
  for (int32_t t = 1; t <= n29; ++t)
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c) VOMREP({c, r, t}) = 42.0F;
  // The three assignments cover all of set 29 (first, second, diff), so no 42 is left in the
  // report.
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) VOMREP({c, r, 1}) = VOM({s(7, s(1, c)), r});
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) VOMREP({c, r, 2}) = VOM2({c, r});
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) VOMREP({c, r, 3}) = VOM2({c, r}) - VOM({s(7, s(1, c)), r});
  // Holds the same difference as place 3 of VOMREP, as an array of its own without the set 29
  // dimension.
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) VOMDIF({c, r}) = VOM2({c, r}) - VOM({s(7, s(1, c)), r});
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) {
      // One subtotal for each source, then their sum: a single running total would round
      // differently.
      float outer = 0.0F;
      for (int32_t so = 1; so <= n16; ++so) {
        float inner = 0.0F;
        for (int32_t a = 1; a <= n19; ++a) inner += PUR({a, so, s(18, c), r});
        outer += inner;
      }
      // The column total includes the margins row, which holds this same PTAX, so it is taken off
      // again. What remains are the terms of VOA, added in another order.
      VOA2({c, r}) = outer - PTAX({s(7, s(1, c)), r});
    }
  for (int32_t t = 1; t <= n29; ++t)
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c) VOAREP({c, r, t}) = 42.0F;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) VOAREP({c, r, 1}) = VOA({s(7, s(1, c)), r});
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) VOAREP({c, r, 2}) = VOA2({c, r});
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) VOAREP({c, r, 3}) = VOA2({c, r}) - VOA({s(7, s(1, c)), r});

  // What the write statements write, in their order.
  outputs o;
  // Copies the values at the time of the call, so it may run only once the array is final; the
  // order of the calls is the order of the headers.
  auto out = [&](const char* header, int32_t c, bool last) {
    const coef& x = C[static_cast<std::size_t>(c)];
    o.har.push_back({header, x.sets, x.ext, x.v, last});
  };
  out("TCHK", 28, false);
  out("BAS", 24, false);
  out("PUR", 25, false);
  out("TAX", 26, false);
  out("NATL", 34, false);
  out("TRAD", 27, false);
  out("VFA", 29, false);
  out("VOA", 30, false);
  out("VDM", 31, false);
  out("VOM", 32, false);
  // The three reports are marked as the last statement block.
  out("VMRP", 38, true);
  out("VMDF", 39, true);
  out("VARP", 41, true);
  // Both are inputs that no nest changes, so they go out as they were read.
  o.a035 = C[35].v;
  o.a036 = C[36].v;
  return o;
}

}  // namespace pilvastu_expected
