/*
 * Allocates and frees the shared scratch arrays, finds repeated names through a hash table, and
 * copies blocks of seven-dimensional integer arrays. In the name search vxcda makes the table with
 * allhst, vxhashpr probes from the slot vxelfhsh gives, and vxcda writes the position of a new
 * name into the free slot it gets back. The table and the place reached stay in module state
 * between calls, so "allcontinue" needs an earlier "allfirst" and the same unchanged list.
 * Failures travel in errmes, with routine names added on the way up.
 */
#include "run_frame/work_arrays.h"

#include <algorithm>
#include <limits>
#include <string>

#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/zgdebg.h"

using vx::fstr;

namespace {

// The status of a failed ALLOCATE, and of a DEALLOCATE of something not
// allocated, as this program's run-time library gives them.
constexpr int32_t stat_alloc = 5014;
constexpr int32_t stat_not_allocated = 1;

void alloc_failed(std::string_view name, fstr errmes) {
  vxaerr(stat_alloc, errmes);
  if (vx::isE(errmes)) peretm(name, errmes);
}

void not_allocated(std::string_view name, fstr errmes) {
  vxderr(stat_not_allocated, errmes);
  vx::passup(errmes, name);
}

// The allocation steps shared by the three work arrays.
template <class Array, class Alloc>
void allocate_work(Array& a, int32_t& dsize, int32_t size, std::string_view name, Alloc alloc, fstr errmes) {
  // dsize takes SIZE as given, while the array gets at least 0 entries: SIZE -3 leaves dsize -3
  // and an empty array.
  dsize = size;
  const bool was = a.allocated();
  if (was) a.deallocate();
  // alloc stands first in the condition so that it runs even when the array was already allocated.
  // The caller then gets the error and also an array of the new size.
  if (alloc(std::max(size, 0)) != 0 || was) alloc_failed(name, errmes);
}

}  // namespace

namespace vxiwk {
void vxaiw(int32_t size, fstr errmes) {
  allocate_work(
      st.iwork, st.diwork, size, "VXAIW ", [](int32_t n) { return st.iwork.allocate(n); }, errmes);
}
void vxdiw(fstr errmes) {
  if (!st.iwork.allocated()) return not_allocated("VXDIW ", errmes);
  // diwork keeps its last value after the release, so iwork.allocated() is what tells whether the
  // array exists.
  st.iwork.deallocate();
}
}  // namespace vxiwk

namespace vxrwk {
void vxarw(int32_t size, fstr errmes) {
  allocate_work(
      st.rwork, st.drwork, size, "VXARW ", [](int32_t n) { return st.rwork.allocate(n); }, errmes);
}
void vxdrw(fstr errmes) {
  if (!st.rwork.allocated()) return not_allocated("VXDRW ", errmes);
  st.rwork.deallocate();
}
}  // namespace vxrwk

namespace vxcwk {
void vxacw(int32_t size, fstr errmes) {
  allocate_work(
      st.cwork, st.dcwork, size, "VXACW ", [](int32_t n) { return st.cwork.allocate(n, 1024); }, errmes);
}
void vxdcw(fstr errmes) {
  if (!st.cwork.allocated()) return not_allocated("VXDCW ", errmes);
  st.cwork.deallocate();
}
}  // namespace vxcwk

namespace vxdup1 {

// Works from the last character to the first, so "AB" gives 66 * 16 + 65 = 1121, which in a table
// of 1000 is slot 122.
void vxelfhsh(std::string_view name, int32_t tablelen, int32_t& hash, fstr) {
  uint32_t h = 0;
  const int32_t len = std::max(zpsll(name), 0);
  for (int32_t k = len; k >= 1; --k) {
    h = (h << 4) + static_cast<unsigned char>(vx::at1(name, k));
    // The top four bits are folded into bits 4 to 7 and then cleared. That keeps h below 2^28, so
    // the next shift by four pushes nothing out of the 32 bits; the addition may wrap, which
    // unsigned arithmetic allows.
    const uint32_t g = h & 0xF0000000u;
    if (g != 0) h ^= g >> 24;
    h &= ~g;
  }
  // A table without slots gets no slot (the caller reports it).
  hash = tablelen >= 1 ? static_cast<int32_t>(h % static_cast<uint32_t>(tablelen)) + 1 : 0;
}

void vxhashpr(std::string_view name, const vx::TextArr& names, int32_t, int32_t namelen, int32_t upper,
              const vx::Arr1<int32_t>& table, int32_t tablelen, int32_t& pos, int32_t& found, int32_t& probes,
              fstr errmes) {
  constexpr std::string_view trace = "VXHASHPR";
  const std::size_t l = static_cast<std::size_t>(std::max(namelen, 0));
  auto held = [&](std::string_view s) {
    std::string w = vx::padded(s, l);
    if (upper)
      for (char& c : w) c = vx::to_upper(c);
    return w;
  };
  // The key is padded and, if asked, put in upper case before it is hashed as well as before it is
  // compared. Otherwise "COM" and "com" could start at different slots and never meet.
  const std::string key = held(name);
  found = 0;
  int32_t slot = 0;
  vxelfhsh(key, tablelen, slot, errmes);
  if (slot < 1 || slot > tablelen || slot > table.size()) return vx::interr(errmes, "E-Inx out of range", trace);
  const int32_t first = slot;
  for (;;) {
    const int32_t q = table(slot);
    // A free slot ends the search, because an equal name would have been put here or earlier on
    // the same path. This holds as long as entries are not removed one by one.
    if (q == -1) {
      pos = slot;
      return;
    }
    if (q < 1 || q > tablelen || q > names.size()) return vx::interr(errmes, "E-Q out of range", trace);
    if (held(names(q)) == key) {
      pos = q;
      found = 1;
      return;
    }
    // Past the last slot the probe goes on at slot 1. Being back at the first slot means that
    // every slot holds some other name.
    slot = slot == tablelen ? 1 : slot + 1;
    if (slot == first) return vx::interr(errmes, "E-Hash table full", trace);
    // The count is added to, not restarted, so the caller can total it over many names.
    ++probes;
  }
}

void allhst(std::string_view action, int32_t size, fstr errmes) {
  constexpr std::string_view trace = "ALLHST";
  const bool d = vx::same(action, "d"), p = vx::same(action, "p");
  if (!d && !p) return vx::interr(errmes, "E-Unexpected ACTION", trace);
  if (d) {
    if (!st.hashtable.allocated()) return not_allocated(trace, errmes);
    // Action "d" goes on from here to the same allocation that "p" uses.
    st.hashtable.deallocate();
  }
  if (p && st.hashtable.allocated()) return alloc_failed(trace, errmes);
  st.lenhashtable = std::max(size, 1);
  if (st.hashtable.allocate(st.lenhashtable, -1) != 0) alloc_failed(trace, errmes);
}

// A missing table is no error here, so clean-up can run whether or not a search left one.
void dallhst(fstr) {
  if (st.hashtable.allocated()) st.hashtable.deallocate();
}

void alldup1(std::string_view action, int32_t size, fstr errmes) {
  constexpr std::string_view trace = "ALLDUP1";
  const bool d = vx::same(action, "d"), p = vx::same(action, "p");
  if (!d && !p) return vx::interr(errmes, "E-Unexpected ACTION", trace);
  const int32_t n = std::max(size, 0);
  if (p) {
    if (st.dupteststrings.allocated()) return alloc_failed(trace, errmes);
    if (st.dupteststrings.allocate(n, 12) != 0) return alloc_failed(trace, errmes);
    st.dimdupteststrings = size;
    return;
  }
  if (!st.dupteststrings.allocated()) return not_allocated(trace, errmes);
  const int64_t old = st.dupteststrings.size();
  // The entries wait in dupteststrings2 because dupteststrings must be released before it can take
  // its new size.
  if (st.dupteststrings2.allocate(old, 12) != 0) return alloc_failed(trace, errmes);
  st.dimdupteststrings2 = static_cast<int32_t>(old);
  for (int64_t k = 1; k <= old; ++k) st.dupteststrings2(k).set(st.dupteststrings(k));
  st.dupteststrings.deallocate();
  if (st.dupteststrings.allocate(n, 12) != 0) return alloc_failed(trace, errmes);
  st.dimdupteststrings = size;
  // Going from 2 entries to 1 keeps the first only; going from 2 to 5 copies 2.
  for (int64_t k = 1; k <= std::min<int64_t>(old, n); ++k) st.dupteststrings(k).set(st.dupteststrings2(k));
  st.dupteststrings2.deallocate();
  st.dimdupteststrings2 = 0;
}

void dalldup1(fstr) {
  if (st.dupteststrings.allocated()) st.dupteststrings.deallocate();
}

void vxedp1(fstr errmes) {
  dallhst(errmes);
  dalldup1(errmes);
}

}  // namespace vxdup1

// Enters names into the table until one is already there. For A B A B A, "allfirst" stops at 3
// (equal to 1), and "allcontinue" then gives 4 (equal to 2) and 5 (equal to 1).
void vxcda(std::string_view action, int32_t n, const vx::TextArr& names, int32_t upper, int32_t& found,
           int32_t& firstpos, int32_t& duppos, fstr errmes) {
  constexpr std::string_view trace = "VXCDA ";
  using namespace vxdup1;
  const bool first = vx::same(action, "first"), allfirst = vx::same(action, "allfirst"),
             allcontinue = vx::same(action, "allcontinue");
  if (!first && !allfirst && !allcontinue)
    return vx::interr(errmes, "E-Unexpected Action: " + std::string(action), trace);
  if (allcontinue && !vx::same(st.previousaction, "allfirst") && !vx::same(st.previousaction, "allcontinue"))
    return vx::interr(errmes, "E-PreviousAction problem", trace);
  found = 0;
  firstpos = 0;
  duppos = 0;
  int32_t probes = 0, i = 0;
  const int32_t last = static_cast<int32_t>(std::min<int64_t>(n, names.size()));
  // An "allcontinue" after the call that released the table has nothing
  // more to find.
  const bool searching = last > 0 && (!allcontinue || st.hashtable.allocated());
  if (searching) {
    int32_t from = 1;
    if (allcontinue) {
      probes = st.previousskips;
      from = st.previousendpos + 1;
    } else {
      // A table kept by an earlier "allfirst" is given up.
      dallhst(errmes);
      // Three slots per name leave the table at most a third full unless the limit applies. The
      // product is formed in 64 bits so that a long list cannot overflow it.
      allhst("p", static_cast<int32_t>(std::min<int64_t>(3 * int64_t{last}, std::numeric_limits<int32_t>::max())),
             errmes);
      if (vx::passup(errmes, trace)) return;
    }
    const int32_t namelen = static_cast<int32_t>(names.elem_len());
    for (i = from; i <= last; ++i) {
      int32_t pos = 0, fnd = 0;
      vxhashpr(names(i), names, last, namelen, upper, st.hashtable, st.lenhashtable, pos, fnd, probes, errmes);
      if (vx::passup(errmes, trace)) return;
      if (fnd) {
        found = 1;
        firstpos = pos;
        duppos = i;
        // The repeat itself is not entered, so a third equal name is again matched with the
        // earliest one.
        break;
      }
      st.hashtable(pos) = i;
    }
    if (zgdebg::st.debg(185)) {
      vxto1(" [%t. SKIPS=%i]", trace, probes, errmes);
      if (vx::passup(errmes, trace)) return;
    }
    // The table outlives the call only when a duplicate was found before the end of the list and
    // more may be asked for.
    if (!found || duppos == last || first) dallhst(errmes);
  }
  st.previousaction = action;
  if (allfirst || allcontinue) {
    st.previousskips = found ? probes : 0;
    st.previousendpos = found ? duppos : 0;
  }
}

namespace {
// All starts are checked, then all amounts, then all ends, before anything is written, so a
// refused block leaves b unchanged.
template <class T>
void work_copy_block(std::string_view trace, const vx::FixArr1<int32_t, 7>& d, std::span<const T> a, std::span<T> b,
                     const vx::FixArr1<int32_t, 7>& s, const vx::FixArr1<int32_t, 7>& n, fstr errmes) {
  static constexpr std::string_view starts[7] = {"E 1 110", "E 1 120", "E 1 130", "E 1 140",
                                                 "E 1 150", "E 1 160", "E 1 170"};
  static constexpr std::string_view amounts[7] = {"E 1 210", "E 1 220", "E 1 230", "E 1 240",
                                                  "E 1 250", "E 1 260", "E 1 270"};
  static constexpr std::string_view ends[7] = {"E 1 310", "E 1 320", "E 1 330", "E 1 340",
                                               "E 1 350", "E 1 360", "E 1 370"};
  for (int k = 0; k < 7; ++k) {
    tstlei(1, s(k + 1), starts[k], errmes);
    if (vx::passup(errmes, trace)) return;
  }
  for (int k = 0; k < 7; ++k) {
    tstlei(0, n(k + 1), amounts[k], errmes);
    if (vx::passup(errmes, trace)) return;
  }
  for (int k = 0; k < 7; ++k) {
    // The sum is formed in 64 bits, since start plus amount can pass the 32-bit range. With amount
    // 0 a start one beyond the extent is accepted.
    const int64_t end = int64_t{s(k + 1)} + n(k + 1) - 1;
    if (end > d(k + 1)) {
      // Reported with the end held within 32 bits, as the helper takes it.
      tstlei(static_cast<int32_t>(std::min<int64_t>(end, std::numeric_limits<int32_t>::max())), d(k + 1), ends[k],
             errmes);
      vx::passup(errmes, trace);
      return;
    }
  }
  // The loop below copies before it tests for the end, so an empty block has to leave here.
  for (int k = 1; k <= 7; ++k)
    if (n(k) == 0) return;
  int64_t stride[7], st = 1;
  for (int k = 0; k < 7; ++k) {
    stride[k] = st;
    st *= d(k + 1);
  }
  int64_t idx[7];
  for (int k = 0; k < 7; ++k) idx[k] = s(k + 1);
  for (;;) {
    int64_t base = 0;
    for (int k = 0; k < 7; ++k) base += (idx[k] - 1) * stride[k];
    // With extents 3 by 2, start (3, 1) and amounts (1, 2), base is 2 and then 5, so elements 3
    // and 6 are copied.
    for (int64_t i = 1; i <= n(1); ++i) vx::at1(b, base + i) = vx::at1(a, base + i);
    int k = 1;
    // Dimensions 2 to 7 step like an odometer: one that passes its end returns to its start and
    // carries into the next. A carry out of the seventh ends the copy.
    for (; k < 7; ++k) {
      if (++idx[k] < int64_t{s(k + 1)} + n(k + 1)) break;
      idx[k] = s(k + 1);
    }
    if (k == 7) return;
  }
}
}  // namespace

void vxeqai(const vx::FixArr1<int32_t, 7>& d, std::span<const int32_t> a, std::span<int32_t> b,
            const vx::FixArr1<int32_t, 7>& s, const vx::FixArr1<int32_t, 7>& n, fstr errmes) {
  work_copy_block<int32_t>("VXEQAI", d, a, b, s, n, errmes);
}

void vxeqi7(const vx::FixArr1<int32_t, 7>& d, std::span<const int32_t> a, std::span<int32_t> b, fstr errmes) {
  vx::FixArr1<int32_t, 7> s;
  s.fill(1);
  // The extents serve as amounts too, so an extent of 0 copies nothing.
  vxeqai(d, a, b, s, d, errmes);
  vx::passup(errmes, "VXEQI7");
}
