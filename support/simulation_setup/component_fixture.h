// A small model for the tests of the component lists, texts and parsers:
// its set and subset tables filled directly, and a group of variables.
//
// Sets: 1 REG (usa, eu) and 2 COM (food, mfg, svc) with known elements; 3
// POS (4 elements, names not known); 4 SVF (svc, food), a subset of COM in
// another order; 5 TIME (t0..t4) intertemporal; 6 FWD (t2..t4), an
// intertemporal subset of TIME at offset 2; 7 ONE (food), a subset of SVF.
// Subset relations: 1 SVF in COM, 2 FWD in TIME, 3 ONE in SVF.  The map of
// relation 2 holds 9s: an intertemporal subset maps by its offset, never
// through the map.
//
// The group: 1 p(REG), 2 q(COM), 3 m, 4 x(REG,COM), 5 z(REG,COM,POS), 6
// k(TIME), 7 w(POS), with levels names P_L, Q_L, ...  The model's tables
// (kxinc1) hold the same variables, coefficients 1 PRICE(COM), 2
// VAL(REG,COM), 3 SCALE, backsolved variables x and p, and condensed
// variable q.
#pragma once

#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/pass_state.h"
#include "vxtest.h"

namespace comp {

enum set_no : int32_t { REG = 1, COM, POS, SVF, TIME, FWD, ONE };

class model : public vxtest::fresh {
 protected:
  void SetUp() override {
    vxtest::fresh::SetUp();
    layout::sets({2, 3, 4, 2, 5, 3, 1}, 3);
    auto& t = kxinc5::st;
    const char* names[] = {"REG", "COM", "POS", "SVF", "TIME", "FWD", "ONE"};
    const char* status[] = {"k", "k", "u", "k", "k", "k", "k"};
    const char* type[] = {"n", "n", "n", "n", "i", "i", "n"};
    const std::vector<std::vector<std::string>> elements = {
        {"usa", "eu"},   {"food", "mfg", "svc"},         {"", "", "", ""},
        {"svc", "food"}, {"t0", "t1", "t2", "t3", "t4"}, {"t2", "t3", "t4"},
        {"food"}};
    vx::ftext e2(70);
    kxinc3::allel("p", 20, e2);
    int32_t at = 1;
    for (int32_t s = 1; s <= 7; ++s) {
      t.stnm(s).set(names[s - 1]);
      t.stelst(s).set(status[s - 1]);
      t.sttp(s).set(type[s - 1]);
      t.elad(s) = at;
      for (const std::string& el : elements[static_cast<std::size_t>(s - 1)]) kxinc3::st.stel(at++).set(el);
    }
    kxinc3::st.mmel = 20;
    const int32_t small[] = {SVF, FWD, ONE}, big[] = {COM, TIME, SVF}, ios[] = {0, 2, 0}, mapst[] = {1, 3, 6};
    for (int32_t r = 1; r <= 3; ++r) {
      t.ssltsn(r) = small[r - 1];
      t.ssbgsn(r) = big[r - 1];
      t.ssios(r) = ios[r - 1];
      t.ssmpst(r) = mapst[r - 1];
      t.sspostsim(r).set("n");
    }
    kxinc6::allssm("p", 6, e2);
    const int32_t map[] = {3, 1, 9, 9, 9, 2};
    for (int32_t j = 1; j <= 6; ++j) kxinc6::st.ssmp(j) = map[j - 1];
    zgtpsi::st.nssmp() = 6;

    layout::variables({{"p", "c", {REG}},
                       {"q", "c", {COM}},
                       {"m", "c", {}},
                       {"x", "c", {REG, COM}},
                       {"z", "c", {REG, COM, POS}},
                       {"k", "c", {TIME}},
                       {"w", "c", {POS}}});
    layout::coefficients({{"PRICE", "r", {COM}}, {"VAL", "r", {REG, COM}}, {"SCALE", "r", {}}});
    auto& c = kxinc1::st;
    kxinc1::allbvc(2, e2);
    kxinc1::allbvs(3, e2);
    c.numbvc = 2;
    c.bvcnam(1).set("x");
    c.bvcnin(1) = 2;
    c.bvcnam(2).set("p");
    c.bvcnin(2) = 1;
    c.bvcstn(1) = REG;
    c.bvcstn(2) = COM;
    c.bvcstn(3) = REG;
    kxinc1::allcvc(1, e2);
    kxinc1::allcvs(1, e2);
    c.numcvc = 1;
    c.cvcnam(1).set("q");
    c.cvcnin(1) = 1;
    c.cvcstn(1) = COM;
    layout::expect_clean(e2);

    vnames.allocate(7, 15);
    levnames.allocate(7, 15);
    const char* levels[] = {"P_L", "Q_L", "M_L", "X_L", "Z_L", "K_L", "W_L"};
    for (int32_t v = 1; v <= 7; ++v) {
      vnames(v).set(c.vcnam(v));
      levnames(v).set(levels[v - 1]);
    }
  }

  // The group as argument tables.
  vx::TextArr vnames, levnames;
  std::vector<int32_t> vnarg{1, 1, 0, 2, 3, 1, 1};
  std::vector<int32_t> vargsets{REG, COM, REG, COM, REG, COM, POS, TIME, POS};
};

}  // namespace comp
