#include "model_tables/family_alloc.h"

#include "run_frame/errors.h"

namespace vxfam {

bool slot::allocated() const {
  if (i) return i->allocated();
  if (r) return r->allocated();
  if (i2) return i2->allocated();
  return t->allocated();
}

void slot::free() {
  if (i) i->deallocate();
  if (r) r->deallocate();
  if (i2) i2->deallocate();
  if (t) t->deallocate();
}

int slot::alloc(int64_t n) {
  if (allocated()) return 1;
  if (n < 0) n = 0;
  if (i2) return rows_fixed ? i2->allocate(per, n) : i2->allocate(n, per);
  const int64_t k = n * per + extra;
  if (i) return i->allocate(k);
  if (r) return r->allocate(k);
  return t->allocate(k, len);
}

std::string_view letter(std::string_view a) {
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  return a;
}

bool known_letter(std::string_view action, std::string_view name, vx::fstr errmes) {
  const std::string_view a = letter(action);
  if (a == "p" || a == "d") return true;
  vx::interr(errmes, "E-Unexpected ACTION", name);
  return false;
}

bool group(bool replace, int64_t n, const std::vector<slot>& g, std::string_view name, vx::fstr errmes) {
  std::vector<slot> s = g;
  if (replace) {
    int32_t missing = 0;
    for (const slot& x : s)
      if (!x.allocated()) ++missing;
    if (missing != 0) {
      vxderr(missing, errmes);
      peretm(name, errmes);
      return false;
    }
    for (slot& x : s) x.free();
  }
  for (slot& x : s)
    if (x.alloc(n) != 0) {
      vxaerr(5014, errmes);
      peretm(name, errmes);
      return false;
    }
  return true;
}

}  // namespace vxfam
