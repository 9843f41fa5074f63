// The coefficient store of a model layer, driven by the model's coefficient
// table: per coefficient its type ("r" real, "i" integer) and, for each of
// its dimensions, the set that runs over it and, where the program fixes it,
// a constant extent.  The store allocates each coefficient's array with the
// sizes of its sets at that moment, fills it, hands out views of it by
// coefficient number and frees all arrays at once.  A model layer writes
// only its table; every model shares this code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "statements/coefficient_store.h"

namespace vx {

// One dimension of a coefficient: SET runs over it; FIXED, when not 0, is
// the extent built into the program (the set must then have that size).
struct coef_dim {
  int32_t set = 0;
  int32_t fixed = 0;
  constexpr coef_dim() = default;
  constexpr coef_dim(int32_t s, int32_t f = 0) : set(s), fixed(f) {}  // NOLINT: {5, 1} lists sets
};

// One row of a coefficient table.
struct coef_shape {
  char type = 'r';  // 'r' real, 'i' integer
  int32_t rank = 0;
  std::array<coef_dim, 7> dims{};
};

// A real (integer) coefficient over the given dimensions, outer to inner as
// the declaration lists them: real({19, {16, 2}, 15, 1}).
constexpr coef_shape real(std::initializer_list<coef_dim> d) {
  coef_shape s{'r', static_cast<int32_t>(d.size()), {}};
  std::size_t k = 0;
  for (const coef_dim& x : d) s.dims[k++] = x;
  return s;
}
constexpr coef_shape integer(std::initializer_list<coef_dim> d) {
  coef_shape s = real(d);
  s.type = 'i';
  return s;
}

class table_store final : public coefficient_store {
 public:
  // How the store names itself in the error trace: "SSAL1C" and "SSCTP"
  // as they are, or as 10-character fields ("SSAL1C    ", "SSCTP     ");
  // "SSALAC" is the same either way.
  enum class trace_names : uint8_t { short_names, fields_of_10 };

  // TABLE(k) describes coefficient k; it must outlive the store.
  explicit table_store(std::span<const coef_shape> table = {}, trace_names names = trace_names::short_names)
      : table_(table), arrays_(table.size()), names_(names) {}

  // Allocates coefficient CSNO with the sizes SSZ of its sets (MMNST the
  // capacity of the set tables), filled with the fill value of zgincf when
  // its flag is set and with zeros otherwise.  Trace "SSAL1C".  A
  // coefficient already allocated is refused as a failed allocation (status
  // 5014) and keeps its array and values.
  void ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) override;
  // Allocates, in number order, coefficients 1..NUMCS whose element of
  // CSPOSTSIM is "n" (blanks appended); the first failure keeps those done.
  // Trace "SSALAC".
  void ssalac(int32_t numcs, const vx::TextArr& cspostsim, int32_t mmnst, const vx::Arr1<int32_t>& ssz,
              vx::fstr errmes) override;
  // Frees every allocated coefficient, the first one first.
  void ssdaac(vx::fstr errmes) override;
  // The view of coefficient CSNO's array (none while it is not allocated);
  // a number outside the table gives "E-Unexpected CSNO", trace "SSCTP".
  void ssctp(int32_t csno, vx::store_outputs& out, vx::fstr errmes) override;
  // No variables and no updated values: nothing is changed.
  void ssutp(int32_t, vx::real_outputs&, vx::fstr) override {}
  void ssvtp(int32_t, vx::real_outputs&, vx::fstr) override {}

  // For the formula routines.
  int32_t count() const { return static_cast<int32_t>(table_.size()); }
  const coef_shape& shape(int32_t csno) const { return at1(table_, csno); }
  bool allocated(int32_t csno) const { return at1(arrays_, csno).allocated; }
  // The extent of dimension D (1..rank) given at allocation.
  int32_t extent(int32_t csno, int32_t d) const { return at1(at1(arrays_, csno).extents, static_cast<int64_t>(d)); }
  float* real_data(int32_t csno) { return at1(arrays_, csno).r.data(); }
  int32_t* integer_data(int32_t csno) { return at1(arrays_, csno).i.data(); }

 private:
  struct array {
    bool allocated = false;
    std::array<int32_t, 7> extents{};
    vx::Arr1<float> r;
    vx::Arr1<int32_t> i;
  };
  // The trace name NAME ("SSAL1C", "SSCTP") in this store's form.
  std::string_view trace(std::string_view name) const;

  std::span<const coef_shape> table_;
  std::vector<array> arrays_;
  trace_names names_;
};

}  // namespace vx
