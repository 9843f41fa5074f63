/*
 * Keeps the memory of set expressions stored as integer items, converts operators to codes and
 * back, and moves the expressions to and from header arrays. The expressions lie end to end in
 * setexparray and their quoted elements in setsingletonarray; the per-set counts in ntermssetexp
 * and numsetsingleton say where one set's share stops. The two count arrays must be allocated
 * before zgrdsetexpinfo runs, which then sizes the other two from the totals. Allocation and
 * growth go through two shared helpers that change a capacity as their last step.
 */
#include "model_tables/set_expressions.h"

#include <span>
#include <string>

#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/matrix_writers.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/outside_input.h"
#include "run_frame/unit_files.h"

using vx::fstr;

namespace zgbas1 {

namespace {

constexpr int32_t stackdim = 100, eltstackdim = 20000, opstackdim = 100, smallstackdim = 2;

// One array of a growth or allocation step: integers or texts.
struct part {
  vx::Arr1<int32_t>* i = nullptr;
  vx::TextArr* t = nullptr;
  std::size_t len = 0;
  bool allocated() const { return i ? i->allocated() : t->allocated(); }
  // A negative n is taken as 0, in step with the capacity that allocate records.
  int alloc(int32_t n) {
    if (allocated()) return 1;
    return i ? i->allocate(n < 0 ? 0 : n, 0) : t->allocate(n < 0 ? 0 : n, len);
  }
  // Grows to n keeping the contents; new integer positions are 0.
  int grow(int32_t n) { return i ? i->resize(n, 0) : t->resize(n); }
  void free() { i ? i->deallocate() : t->deallocate(); }
};

part I(vx::Arr1<int32_t>& a) { return part{&a, nullptr, 0}; }
part T(vx::TextArr& a, std::size_t len) { return part{nullptr, &a, len}; }

// Allocates every array with N elements and then sets the capacity.  An
// array already allocated is a failed allocation.
void allocate(std::initializer_list<part> parts, int32_t n, int32_t& dim, std::string_view name, fstr errmes) {
  // Arrays are taken in list order, and the first failure stops the loop with the capacity
  // unchanged.
  for (part p : parts)
    if (p.alloc(n) != 0) {
      vxaerr(5014, errmes);
      peretm(name, errmes);
      return;
    }
  dim = n < 0 ? 0 : n;
}

// Grows every array to NEWDIM, keeping positions 1 to the capacity, and then
// sets the capacity.  CHECKED refuses a NEWDIM that is not above the
// capacity; otherwise such a NEWDIM leaves everything as it is.
void grow(std::initializer_list<part> parts, int32_t newdim, int32_t& dim, bool checked, std::string_view missing,
          std::string_view name, fstr errmes) {
  // The whole list is checked before the first resize, so a missing array leaves the others at
  // their old size.
  for (part p : parts)
    if (!p.allocated()) {
      vx::interr(errmes, missing, name);
      return;
    }
  if (dim >= newdim) {
    if (checked) vx::interr(errmes, "E-Expect to be increasing size", name);
    return;
  }
  for (part p : parts)
    if (p.grow(newdim) != 0) {
      p.free();
      vxaerr(5014, errmes);
      peretm(name, errmes);
      return;
    }
  dim = newdim;
}

// The span covers the allocated size; callers give the range in use separately.
std::span<int32_t> whole(vx::Arr1<int32_t>& a) { return {a.data(), static_cast<std::size_t>(a.size())}; }

// The sum of A(1..N) in 64 bits.
int64_t expressions_total(const vx::Arr1<int32_t>& a, int32_t n) {
  // Two counts of 2,000,000,000 already pass the 32-bit limit, so the sum is kept wide for the
  // callers to test.
  int64_t s = 0;
  for (int32_t k = 1; k <= n; ++k) s += a(k);
  return s;
}

// Set expressions on the file on UNIT that cannot be used: the line FMT
// (with the text WHAT and the integers I1, I2), the file named as damaged
// in HEADER, and the error.
void expressions_incompatible(std::string_view fmt, std::string_view what, int32_t i1, int32_t i2, int32_t unit,
                              std::string_view header, std::string_view name, fstr errmes) {
  vxtog("t", 0, fmt, "\\x", "\\x", what, " ", " ", i1, i2, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, name)) return;
  vx::damaged_file(unit, "header '" + std::string(header) + "'", errmes, "E-Incompatible Auxiliary files", name);
}

// Every count of A(1..NUMST) 0 or more, and their total a 32-bit size of
// items of WIDTH bytes that the file on UNIT can hold (checked before memory
// is asked for them).
bool counts_ok(const vx::Arr1<int32_t>& a, int32_t numst, std::string_view header, int32_t unit, int64_t width,
               int32_t& tot, std::string_view name, fstr errmes) {
  // Signs are tested before the total is taken, because counts of 5 and -5 would add up to a
  // harmless-looking 0.
  for (int32_t s = 1; s <= numst; ++s)
    if (a(s) < 0) {
      expressions_incompatible("\\n \\%\\% A negative count in header %t of the Auxiliary Table file.", header, 0, 0,
                               unit, header, name, errmes);
      return false;
    }
  const int64_t t = expressions_total(a, numst);
  const vxfiles::unitfile* f = vxfiles::find(unit);
  // Dividing the file size avoids a product that could overflow: with a width of 4, a file of 400
  // bytes allows a total of 100 and refuses 101. Without an entry for the unit, the 32-bit limit
  // alone applies.
  if (t > INT32_MAX || (f && t > f->size / width)) {
    expressions_incompatible("\\n \\%\\% The counts of header %t of the Auxiliary Table file add up to too many.",
                             header, 0, 0, unit, header, name, errmes);
    return false;
  }
  tot = static_cast<int32_t>(t);
  return true;
}

// Every item of every expression is a set number up to NUMST, an operator
// code or one of its own set's quoted elements.
bool items_ok(int32_t numst, int32_t unit, std::string_view name, fstr errmes) {
  // The position runs on from set to set: with counts of 3 and 2, the items of set 2 are at 4 and
  // 5. The counts must have passed counts_ok, and setexparray must be filled, before this walk.
  int32_t pos = 0;
  for (int32_t s = 1; s <= numst; ++s) {
    for (int32_t k = 1; k <= st.ntermssetexp(s); ++k) {
      const int32_t item = st.setexparray(++pos);
      // Quoted elements are numbered within their own set: -(singletonbase + 2) means the second
      // one of set s, and needs a count of at least 2 there. An item of 0 is refused.
      const bool ok =
          (item >= 1 && item <= numst) || (item <= -1 && item >= -7) ||
          (item <= -(singletonbase + 1) && static_cast<int64_t>(-item) - singletonbase <= st.numsetsingleton(s));
      if (!ok) {
        expressions_incompatible("\\n \\%\\% Item %i of the set expression of set %i is out of range.", "", k, s, unit,
                                 "SXPA", name, errmes);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

void zgantermssetexp(int32_t n, fstr errmes) {
  allocate({I(st.ntermssetexp)}, n, st.dimntermssetexp, "ZGANTermsSetExp", errmes);
}

void zganumsetsingleton(int32_t n, fstr errmes) {
  allocate({I(st.numsetsingleton)}, n, st.dimnumsetsingleton, "ZGANumSetSingleton", errmes);
}

// The count arrays are allocated as a pair, and a failure on the first leaves the second
// untouched.
void zgantermnsing(int32_t n, fstr errmes) {
  zgantermssetexp(n, errmes);
  if (vx::passup(errmes, "ZGANTermNSing")) return;
  zganumsetsingleton(n, errmes);
  if (vx::passup(errmes, "ZGANTermNSing")) return;
}

void zgasetexparray(int32_t n, fstr errmes) {
  allocate({I(st.setexparray)}, n, st.dimsetexparray, "ZGASetExpArray", errmes);
}

void zgasetsingletonarray(int32_t n, fstr errmes) {
  allocate({T(st.setsingletonarray, setsingletonlen)}, n, st.dimsetsingletonarray, "ZGASetSingletonArray", errmes);
}

// A nonzero SMALL gives the three groups of stacks a capacity of 2 instead of their normal sizes.
// The groups have separate capacities, so they can later grow independently.
void zgasetexpstack(int32_t small, fstr errmes) {
  constexpr std::string_view name = "ZGASetExpStack";
  const int32_t n1 = small ? smallstackdim : stackdim;
  const int32_t n2 = small ? smallstackdim : eltstackdim;
  const int32_t n3 = small ? smallstackdim : opstackdim;
  allocate({I(st.setexpstartstack), I(st.setexpsizestack), I(st.setexpstposstack), I(st.setexpendposstack)}, n1,
           st.dimsetexpstack, name, errmes);
  // allocate has already reported under this routine's name, so errmes is tested without passing
  // it up again.
  if (vx::isE(errmes)) return;
  allocate({T(st.setexpeltstack, setsingletonlen)}, n2, st.dimsetexpeltstack, name, errmes);
  if (vx::isE(errmes)) return;
  allocate({T(st.setexpopstack, 1), I(st.setexpopposstack)}, n3, st.dimsetexpopstack, name, errmes);
}

void zgrasetexpstack(int32_t newdim, fstr errmes) {
  grow({I(st.setexpstartstack), I(st.setexpsizestack), I(st.setexpstposstack), I(st.setexpendposstack)}, newdim,
       st.dimsetexpstack, true, "E-Expect already allocated", "ZGRASetExpStack", errmes);
}

void zgrasetexpeltstack(int32_t newdim, fstr errmes) {
  grow({T(st.setexpeltstack, setsingletonlen)}, newdim, st.dimsetexpeltstack, true, "E-Expect already allocated",
       "ZGRASetExpEltStack", errmes);
}

void zgrasetexpopstack(int32_t newdim, fstr errmes) {
  grow({T(st.setexpopstack, 1), I(st.setexpopposstack)}, newdim, st.dimsetexpopstack, true,
       "E-Expect already allocated", "ZGRASetExpOpStack", errmes);
}

void zgrasetexparray(int32_t newdim, fstr errmes) {
  grow({I(st.setexparray)}, newdim, st.dimsetexparray, true, "E-Expect SetExpArray to be allocated", "ZGRASetExpArray",
       errmes);
}

void zgrantermssetexp(int32_t newdim, fstr errmes) {
  grow({I(st.ntermssetexp)}, newdim, st.dimntermssetexp, true, "E-Expect NTermsSetExp to be allocated",
       "ZGRANTermsSetExp", errmes);
}

// Unlike zgrantermssetexp, this accepts a NEWDIM at or below the capacity and does nothing.
void zgranumsetsingleton(int32_t newdim, fstr errmes) {
  grow({I(st.numsetsingleton)}, newdim, st.dimnumsetsingleton, false, "E-Expect NumSetSingleton to be allocated",
       "ZGRANumSetSingleton", errmes);
}

void zgrasetsingletonarray(int32_t newdim, fstr errmes) {
  grow({T(st.setsingletonarray, setsingletonlen)}, newdim, st.dimsetsingletonarray, false,
       "E-Expect SetSingletonArray to be allocated", "ZGRASetSingletonArray", errmes);
}

// The stricter array goes first: if NTermsSetExp has a capacity of 10, a NEWDIM of 10 is an error
// and NumSetSingleton is not reached. With a NEWDIM of 11 and NumSetSingleton already at 12, the
// first grows and the second stays at 12.
void zgrantermnsing(int32_t newdim, fstr errmes) {
  zgrantermssetexp(newdim, errmes);
  if (vx::passup(errmes, "ZGRANTermNSing")) return;
  zgranumsetsingleton(newdim, errmes);
  if (vx::passup(errmes, "ZGRANTermNSing")) return;
}

namespace {
// The order fixes the codes: 'u' at index 2 is -3. The codes are written out within SetExpArray,
// so reordering this list would change the meaning of existing files.
constexpr char opchars[] = {'(', ')', 'u', 'i', '+', '-', '\\'};
}

// An unknown character returns 0, which is not an operator code, with the error in errmes.
int32_t zgsetopasint(char c, fstr errmes) {
  for (int32_t k = 0; k < 7; ++k)
    if (opchars[k] == c) return -(k + 1);
  vx::interr(errmes, std::string("E-Unexpected ThisOp:") + c, "ZGSetOpAsInt");
  return 0;
}

void zgsetopaschar(int32_t code, char& c, fstr errmes) {
  // Code -5 picks index 4, which is '+'. For a code outside the range, c keeps its old value.
  if (code <= -1 && code >= -7) {
    c = opchars[-code - 1];
    return;
  }
  vx::interr(errmes, "E-Unexpected ThisOpInt", "ZGSetOpAsChar");
}

// Set numbers and quoted elements give false and a blank c. A negative item above -singletonbase
// gives true even if its code is unknown, so callers must look at errmes before using c.
bool zgintissetop(int32_t item, char& c, fstr errmes) {
  if (item >= 0 || item <= -singletonbase) {
    c = ' ';
    return false;
  }
  zgsetopaschar(item, c, errmes);
  vx::passup(errmes, "ZGIntIsSetOp");
  return true;
}

// SetExpArray and SetSingletonArray must not be allocated on entry, because they are allocated
// here and a second allocation counts as a failure. tablesetexps is set to numst as the last step
// of either successful path, so a failed read leaves it as it was.
void zgrdsetexpinfo(int32_t axtunit, int32_t numst, fstr errmes) {
  constexpr std::string_view name = "ZGRDSetExpInfo";
  // Both the recorded capacity and the real size are checked, since the reads below are given
  // both.
  if (numst < 0 || !st.ntermssetexp.allocated() || !st.numsetsingleton.allocated() || st.dimntermssetexp < numst ||
      st.dimnumsetsingleton < numst || st.ntermssetexp.size() < numst || st.numsetsingleton.size() < numst) {
    vx::interr(errmes, "E-NTermsSetExp or NumSetSingleton has no room for the sets", name);
    return;
  }
  vx::ftext lead(4);
  int32_t found = 0;
  psfils(axtunit, "NTSE", lead, found, errmes);
  if (vx::passup(errmes, name)) return;
  if (!found) {
    // A file without the NTSE header is accepted as having no expressions: the counts become 0 and
    // the two data arrays get one element, so they are allocated for later use.
    for (int32_t s = 1; s <= numst; ++s) st.ntermssetexp(s) = st.numsetsingleton(s) = 0;
    zgasetexparray(1, errmes);
    if (vx::passup(errmes, name)) return;
    zgasetsingletonarray(1, errmes);
    if (!vx::passup(errmes, name)) st.tablesetexps = numst;
    return;
  }
  vx::ftext ln(70);
  getimc(axtunit, "NTSE", whole(st.ntermssetexp), st.dimntermssetexp, 1, numst, 1, ln, errmes);
  if (vx::passup(errmes, name)) return;
  int32_t t = 0;
  if (!counts_ok(st.ntermssetexp, numst, "NTSE", axtunit, 4, t, name, errmes)) return;
  // A total of 0 still allocates one element, while the read below is given the true total.
  zgasetexparray(t < 1 ? 1 : t, errmes);
  if (vx::passup(errmes, name)) return;
  getimc(axtunit, "SXPA", whole(st.setexparray), st.dimsetexparray, 1, t, 1, ln, errmes);
  if (vx::passup(errmes, name)) return;

  getimc(axtunit, "NSSG", whole(st.numsetsingleton), st.dimnumsetsingleton, 1, numst, 1, ln, errmes);
  if (vx::passup(errmes, name)) return;
  int32_t s = 0;
  if (!counts_ok(st.numsetsingleton, numst, "NSSG", axtunit, setsingletonlen, s, name, errmes)) return;
  zgasetsingletonarray(s < 1 ? 1 : s, errmes);
  if (vx::passup(errmes, name)) return;
  getcvc(axtunit, "SSGA", st.setsingletonarray, st.dimsetsingletonarray, 1, s, setsingletonlen, ln, errmes);
  if (vx::passup(errmes, name)) return;
  // The item check comes last because it needs the items as well as the quoted element counts,
  // which are read after them.
  if (items_ok(numst, axtunit, name, errmes)) st.tablesetexps = numst;
}

// The checks come before the first header is written, so data refused by them adds nothing to the
// file. The headers go out in the order in which zgrdsetexpinfo asks for them.
void zgwrsetexpinfo(int32_t unit, int32_t numst, fstr errmes) {
  constexpr std::string_view name = "ZGWRSetExpInfo";
  if (numst < 0 || !st.ntermssetexp.allocated() || !st.numsetsingleton.allocated() || st.ntermssetexp.size() < numst ||
      st.numsetsingleton.size() < numst) {
    vx::interr(errmes, "E-NTermsSetExp or NumSetSingleton has no room for the sets", name);
    return;
  }
  const int64_t t = expressions_total(st.ntermssetexp, numst), s = expressions_total(st.numsetsingleton, numst);
  // The totals mean something only if no count is negative: 5 and -5 would total 0 and pass the
  // length test below.
  for (int32_t k = 1; k <= numst; ++k)
    if (st.ntermssetexp(k) < 0 || st.numsetsingleton(k) < 0) {
      vx::interr(errmes, "E-Negative count in NTermsSetExp or NumSetSingleton", name);
      return;
    }
  // The arrays may be longer than their totals, as after growth; only the leading part in use is
  // written.
  if (t > st.setexparray.size() || s > st.setsingletonarray.size()) {
    vx::interr(errmes, "E-SetExpArray or SetSingletonArray shorter than its counts", name);
    return;
  }
  const int32_t t32 = static_cast<int32_t>(t), s32 = static_cast<int32_t>(s);
  putim(unit, "NTSE", whole(st.ntermssetexp), static_cast<int32_t>(st.ntermssetexp.size()), 1, numst, 1, "NTermsSetExp",
        errmes);
  if (vx::passup(errmes, name)) return;
  putim(unit, "SXPA", whole(st.setexparray), static_cast<int32_t>(st.setexparray.size()), 1, t32, 1, "SetExpArray",
        errmes);
  if (vx::passup(errmes, name)) return;
  putim(unit, "NSSG", whole(st.numsetsingleton), static_cast<int32_t>(st.numsetsingleton.size()), 1, numst, 1,
        "NumSetSingleton", errmes);
  if (vx::passup(errmes, name)) return;
  putcv(unit, "SSGA", st.setsingletonarray, static_cast<int32_t>(st.setsingletonarray.size()), 1, s32, setsingletonlen,
        "SetSingletonArray", errmes);
  vx::passup(errmes, name);
}

}  // namespace zgbas1
