// The coefficient store of a program: the model layer keeps each
// coefficient's values in an array of its own and hands out a view of it by
// coefficient number.  The library reaches the store only through this
// interface; the driver registers the model's store at start-up
// (vxstore::use), and the free functions below call the registered one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vx {

// A view of the array of one coefficient or variable in the store: RANK
// dimensions with the bounds LOWER(i)..UPPER(i), dimension 1 varying
// fastest, the values at DATA.  A view with rank 0 has no storage
// associated (a cleared output).  An associated view of a set of size 0 has
// no values and may have no data.
template <class T>
struct store_view {
  T* data = nullptr;
  int32_t rank = 0;
  std::array<int32_t, 7> lower{}, upper{};

  bool associated() const { return rank != 0; }
  // The extent of dimension I (1..7): upper - lower + 1, at least 0; 1
  // beyond the rank.
  int64_t extent(int i) const {
    if (i > rank) return 1;
    const int64_t e = int64_t{upper[static_cast<std::size_t>(i - 1)]} - lower[static_cast<std::size_t>(i - 1)] + 1;
    return e < 0 ? 0 : e;
  }
  // The number of values, the product of the extents.
  int64_t count() const {
    int64_t n = 1;
    for (int i = 1; i <= rank; ++i) n *= extent(i);
    return n;
  }
  std::span<T> values() const { return {data, static_cast<std::size_t>(data ? count() : 0)}; }
  // Associates the view with the array of RANK dimensions of the given
  // extents (bounds 1..extent) at P.
  void associate(T* p, int32_t r, std::span<const int32_t> extents) {
    *this = store_view{};
    data = p;
    rank = r;
    for (int i = 0; i < r; ++i) {
      lower[static_cast<std::size_t>(i)] = 1;
      upper[static_cast<std::size_t>(i)] = extents[static_cast<std::size_t>(i)];
    }
  }
  void clear() { *this = store_view{}; }
};

// The seven real outputs of the store's procedures: real(k) has rank k.
struct real_outputs {
  vx::FixArr1<store_view<float>, 7> real;
  void clear() {
    for (auto& v : real) v.clear();
  }
};

// The fourteen outputs of ssctp: seven real, then seven integer views.
struct store_outputs : real_outputs {
  vx::FixArr1<store_view<int32_t>, 7> integer;
  void clear() {
    real_outputs::clear();
    for (auto& v : integer) v.clear();
  }
};

// What a model layer implements.  ssctp associates the output of the
// coefficient's type and number of arguments (rank 1 for a coefficient
// without arguments) with its array, bounds 1..set size per dimension; a
// number outside its table gives "E-Unexpected CSNO".  ssutp and ssvtp do
// the same for updated values and variables (a store without them leaves
// every output cleared).  ssal1c allocates one coefficient, ssalac every
// coefficient that is not post-simulation, ssdaac frees them all.
class coefficient_store {
 public:
  virtual ~coefficient_store() = default;
  virtual void ssctp(int32_t csno, store_outputs& out, vx::fstr errmes) = 0;
  virtual void ssutp(int32_t csno, real_outputs& out, vx::fstr errmes) = 0;
  virtual void ssvtp(int32_t vcno, real_outputs& out, vx::fstr errmes) = 0;
  virtual void ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) = 0;
  virtual void ssalac(int32_t numcs, const vx::TextArr& cspostsim, int32_t mmnst, const vx::Arr1<int32_t>& ssz,
                      vx::fstr errmes) = 0;
  virtual void ssdaac(vx::fstr errmes) = 0;
};

}  // namespace vx

namespace vxstore {

struct state {
  vx::coefficient_store* store = nullptr;  // not owned
};
inline vx::module_state<state> st{"vxstore"};
inline void reset() { st.reset(); }

// Makes S the program's coefficient store (it must outlive its use).
inline void use(vx::coefficient_store* s) { st.store = s; }

}  // namespace vxstore

// The registered store's procedures.  Every output is cleared before the
// store is asked, so that an output the store does not associate reads as
// having no storage.  Without a registered store each is the internal
// error "E-No coefficient store" (trace with the routine's name).
void ssctp(int32_t csno, vx::store_outputs& out, vx::fstr errmes);
void ssutp(int32_t csno, vx::real_outputs& out, vx::fstr errmes);
void ssvtp(int32_t vcno, vx::real_outputs& out, vx::fstr errmes);
void ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes);
void ssalac(int32_t numcs, const vx::TextArr& cspostsim, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes);
void ssdaac(vx::fstr errmes);

// Hooks of the generated-program interface that have nothing to do in these
// programs (there are no updated coefficients and no variables in the
// store): they leave ERRMES as it is.
void ssdauc(vx::fstr errmes);
void ssalvc(int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes);
