// Module state and the registry of the modules of a program.
//
// A module keeps all its variables in one struct whose default member
// initialisers are the module's state at load.  The module's namespace holds
// one instance of it, st, in a module_state holder, and the module's reset()
// restores it:
//
//   namespace kxinc8 {
//   struct state {
//     int32_t drcow = 0;
//     vx::Arr1<float> rcow;
//   };
//   inline vx::module_state<state> st{"kxinc8"};
//   inline void reset() { st.reset(); }
//   }  // namespace kxinc8
//
// Users write kxinc8::st.drcow.  The holder registers the module when the
// program starts, so that reset_modules() reaches every module whose state
// is in the program: declaring the state registers it, and a module cannot
// be left out.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Puts every module of the program back to its state at load.
void reset_modules();
// The names of the registered modules, sorted.
std::vector<std::string> module_names();

namespace detail {
void register_module(std::string_view name, std::function<void()> reset);
}  // namespace detail

// Marks a module whose state is large tables of a fixed size: its reset
// copies the state at load over the tables in place, so that they keep their
// storage instead of being made again at every reset.
struct keep_storage_t {};
inline constexpr keep_storage_t keep_storage{};

// The state S of the module named name.  release, when given, runs first at
// every reset, for what S does not hold as values (open files, processor
// flags).
template <class S>
class module_state : public S {
 public:
  explicit module_state(std::string_view name, void (*release)() = nullptr) : release_(release) {
    detail::register_module(name, [this] { reset(); });
  }
  module_state(std::string_view name, keep_storage_t) : keep_(true) {
    detail::register_module(name, [this] { reset(); });
  }
  module_state(const module_state&) = delete;
  module_state& operator=(const module_state&) = delete;

  // Back to the state at load.
  void reset() {
    if (release_) release_();
    if (keep_) {
      static const S at_load{};
      static_cast<S&>(*this) = at_load;
    } else {
      static_cast<S&>(*this) = S{};
    }
  }

 private:
  void (*release_)() = nullptr;
  bool keep_ = false;
};

}  // namespace vx
