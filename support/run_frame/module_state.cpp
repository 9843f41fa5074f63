#include "run_frame/module_state.h"

#include <algorithm>
#include <utility>

namespace vx {
namespace {
struct module {
  std::string name;
  std::function<void()> reset;
};

// Filled while the program's static objects are made, so it is made on first
// use.
std::vector<module>& modules() {
  static std::vector<module> m;
  return m;
}
}  // namespace

void detail::register_module(std::string_view name, std::function<void()> reset) {
  modules().push_back({std::string(name), std::move(reset)});
}

void reset_modules() {
  for (auto& m : modules()) m.reset();
}

std::vector<std::string> module_names() {
  std::vector<std::string> names;
  for (const auto& m : modules()) names.push_back(m.name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vx
