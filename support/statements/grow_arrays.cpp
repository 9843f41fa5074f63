/*
 * Enlarges a shared work array chosen by the name of its capacity. zgincp looks up that capacity,
 * checks it against the caller's figure, works out a new size and passes the array with its
 * allocator to grow, which reallocates and copies; the IINS values stack goes to its own routine
 * instead.
 */
#include "statements/grow_arrays.h"

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "model_tables/kxinc3.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc6.h"
#include "model_tables/psimmod2.h"
#include "run_frame/errors.h"

namespace {

constexpr std::string_view zgincp_name = "ZGINCP";
constexpr int64_t int32_max = std::numeric_limits<int32_t>::max();

// Grows ARRAY (capacity CAP) to NEWCAP through its family's allocator ALLOC,
// called with "p" on an empty array so that the new array gets the
// allocator's start contents; the first CURVAL elements come back.  When
// the allocator fails the old array and capacity are put back.
template <class A, class Alloc>
void grow(A& array, int32_t& cap, int32_t curval, int32_t newcap, Alloc alloc, vx::fstr errmes) {
  A old;
  std::swap(old, array);
  const int32_t oldcap = cap;
  alloc("p", newcap, errmes);
  if (vx::passup(errmes, zgincp_name)) {
    array = std::move(old);
    cap = oldcap;
    return;
  }
  // The copy stays within the caller's count and the bounds of both arrays; elements beyond it
  // keep the allocator's start contents.
  const int64_t kept = std::min<int64_t>({curval, old.size(), array.size()});
  for (int64_t j = 1; j <= kept; ++j) {
    if constexpr (std::is_same_v<A, vx::TextArr>)
      array(j).set(old(j));
    else
      array(j) = old(j);
  }
  cap = newcap;
}

}  // namespace

void zgincp(int32_t needed, int32_t curval, std::string_view dname, vx::fstr errmes) {
  // Enough room ends the call before the name is looked at, so an unknown name is reported only
  // when growth is needed.
  if (curval >= needed) return;
  const std::string_view dn = vx::rtrim(dname);
  struct entry {
    std::string_view name;
    int32_t* cap;
  };
  const entry table[] = {
      {"MMEL", &kxinc3::st.mmel},
      {"DRCMEM", &kxinc4::st.drcmem},
      {"DICMEM", &kxinc4::st.dicmem},
      {"DRCMEMPS", &psimmod2::st.drcmemps},
      {"DICMEMPS", &psimmod2::st.dicmemps},
      {"DSSMP", &kxinc6::st.dssmp},
      {"Dim_IINS_Values_Stack", &kxinc3::st.dim_iins_values_stack},
  };
  const entry* e = std::find_if(std::begin(table), std::end(table), [&](const entry& x) { return x.name == dn; });
  if (e == std::end(table)) return vx::interr(errmes, "E-Unexpected DNAME '" + std::string(dn) + "'", zgincp_name);
  // A caller holding an outdated capacity is stopped here, before anything is reallocated.
  if (curval != *e->cap) return vx::interr(errmes, "E-curval/" + std::string(e->name) + " problem", zgincp_name);

  if (e->name == "Dim_IINS_Values_Stack") {
    // Doubled in 64 bits and capped, so a very large need cannot overflow.
    const auto twice = static_cast<int32_t>(std::min<int64_t>(2 * int64_t{needed}, int32_max));
    kxinc3::zgaiinsvsk("d", twice, needed, errmes);
    vx::passup(errmes, zgincp_name);
    return;
  }
  // Growth is by half, or straight to the need if that is more: from 100, a need of 120 gives 150
  // and a need of 200 gives 200. The 64-bit product keeps 3 * curval from overflowing before the
  // cap applies.
  const auto newcap =
      static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(needed, 3 * int64_t{curval} / 2), int32_max));
  if (e->name == "MMEL") return grow(kxinc3::st.stel, kxinc3::st.mmel, curval, newcap, kxinc3::allel, errmes);
  if (e->name == "DSSMP") return grow(kxinc6::st.ssmp, kxinc6::st.dssmp, curval, newcap, kxinc6::allssm, errmes);
  if (e->name == "DRCMEM") return grow(kxinc4::st.rcmem, kxinc4::st.drcmem, curval, newcap, kxinc4::allrcm, errmes);
  if (e->name == "DICMEM") return grow(kxinc4::st.icmem, kxinc4::st.dicmem, curval, newcap, kxinc4::allicm, errmes);
  if (e->name == "DRCMEMPS")
    return grow(psimmod2::st.rcmemps, psimmod2::st.drcmemps, curval, newcap, psimmod2::allrcmps, errmes);
  grow(psimmod2::st.icmemps, psimmod2::st.dicmemps, curval, newcap, psimmod2::allicmps, errmes);
}
