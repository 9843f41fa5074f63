#include "model_tables/kxinc5.h"

#include <vector>

#include "run_frame/errors.h"

using vx::fstr;

namespace {

// One array of a group, allocated with n elements (or n strings).
struct slot {
  vx::Arr1<int32_t>* i = nullptr;
  vx::TextArr* t = nullptr;
  std::size_t len = 0;
  int64_t extra = 0;  // elements beyond n (SSMPST has n+1)
  bool allocated() const { return i ? i->allocated() : t->allocated(); }
  void free() { i ? i->deallocate() : t->deallocate(); }
  int alloc(int64_t n) {
    if (allocated()) return 1;
    return i ? i->allocate(n + extra) : t->allocate(n + extra, len);
  }
};

// Trailing blanks of an ACTION letter are ignored.
std::string_view letter(std::string_view a) {
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  return a;
}

// The steps common to the allocators: the ACTION check, the freeing of "d",
// and the allocation of every array in order.
bool group(std::string_view action, int32_t n, std::vector<slot> g, std::string_view name, fstr errmes) {
  const std::string_view a = letter(action);
  if (!action.empty() && a != "p" && a != "d") {
    vx::interr(errmes, "E-Unexpected ACTION", name);
    return false;
  }
  if (a == "d") {
    int32_t missing = 0;
    for (const slot& s : g)
      if (!s.allocated()) ++missing;
    if (missing != 0) {
      vxderr(missing, errmes);
      peretm(name, errmes);
      return false;
    }
    for (slot& s : g) s.free();
  }
  for (slot& s : g)
    if (s.alloc(n) != 0) {
      vxaerr(5014, errmes);
      peretm(name, errmes);
      return false;
    }
  return true;
}

slot I(vx::Arr1<int32_t>& a, int64_t extra = 0) { return slot{&a, nullptr, 0, extra}; }
slot T(vx::TextArr& a, std::size_t len) { return slot{nullptr, &a, len, 0}; }

int32_t atleast1(int32_t n) { return n < 1 ? 1 : n; }

}  // namespace

namespace kxinc5 {

void reset() {
  mmnig = numig = dcsrig = mmnst = numst = mmnss = numss = 0;
  for (auto* a : {&ncsrig, &iglno, &igtbn, &csrig, &ssz, &szub, &stist, &elad, &stiscn, &stiecn, &stisin, &stiein,
                  &stelfn, &ssios, &ssltsn, &ssbgsn, &ssmpst, &ssenfn})
    a->deallocate();
  for (auto* t : {&igtp, &doig, &igpostsim, &sttp, &stelst, &stnm, &stlb, &stistm, &stelhd, &stpostsim, &ssenhd,
                  &sspostsim})
    t->deallocate();
}

void allig(int32_t n, fstr errmes) {
  mmnig = atleast1(n);
  group("", mmnig, {I(ncsrig), T(igtp, 2), T(doig, 1), T(igpostsim, 1), I(iglno), I(igtbn)}, "ALLIG", errmes);
}

void allrig(int32_t n, fstr errmes) {
  dcsrig = atleast1(n);
  group("", dcsrig, {I(csrig)}, "ALLRIG", errmes);
}

void allst(std::string_view action, int32_t n, fstr errmes) {
  if (letter(action) != "p" && letter(action) != "d") return (void)vx::interr(errmes, "E-Unexpected ACTION", "ALLST");
  mmnst = atleast1(n);
  if (!group(action, mmnst,
             {I(ssz), I(szub), I(stist), I(elad), I(stiscn), I(stiecn), I(stisin), I(stiein), T(sttp, 1),
              T(stelst, 1), T(stnm, 12), T(stlb, 80), T(stistm, 6), T(stelhd, 4), I(stelfn), T(stpostsim, 1)},
             "ALLST", errmes))
    return;
  ssz.fill(-1);
}

void allss(std::string_view action, int32_t n, fstr errmes) {
  if (letter(action) != "p" && letter(action) != "d") return (void)vx::interr(errmes, "E-Unexpected ACTION", "ALLSS");
  mmnss = atleast1(n);
  if (!group(action, mmnss,
             {I(ssios), I(ssltsn), I(ssbgsn), I(ssmpst, 1), I(ssenfn), T(ssenhd, 4), T(sspostsim, 1)}, "ALLSS",
             errmes))
    return;
  for (int32_t k = 1; k <= mmnss; ++k) ssios(k) = ssmpst(k) = -9653;
}

}  // namespace kxinc5
