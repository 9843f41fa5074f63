#include "text_data/string_lists.h"

#include <algorithm>
#include <string>

#include "run_frame/errors.h"
#include "run_frame/messages.h"

void txwcar(int32_t unit, const vx::TextArr& carray, int32_t dim, int32_t first, int32_t num, int32_t l, int32_t hdr,
            std::string_view header, std::string_view longname, vx::fstr errmes) {
  constexpr std::string_view name = "TXWCAR";
  tstlei(1, l, "E 1 110", errmes);
  if (!vx::isE(errmes)) tstlei(l, static_cast<int32_t>(carray.elem_len()), "E 1 120", errmes);
  if (!vx::isE(errmes)) tstlei(l, 2048, "E 1 130", errmes);
  if (!vx::isE(errmes)) tstlei(1, first, "E 1 140", errmes);
  if (!vx::isE(errmes)) tstlei(0, num, "E 1 150", errmes);
  if (!vx::isE(errmes))
    tstlei(first + num - 1, std::min<int32_t>(dim, static_cast<int32_t>(carray.size())), "E 1 160", errmes);
  if (vx::isE(errmes)) return peretm(name, errmes);

  if (hdr == 0)
    vxtog("u", unit, " %i strings length %i ;", "\\x", "\\x", " ", " ", " ", num, l, 0.0f, 0.0f, errmes);
  else
    vxtog("u", unit, " %i strings length %i header \"%s\"  longname", "\\n  \"%t\" ;", "\\x", header, longname, " ",
          num, l, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, name)) return;
  for (int32_t k = first; k < first + num; ++k) {
    vxtog("u", unit, "%s", "\\x", "\\x", carray(k).substr(0, static_cast<std::size_t>(l)), " ", " ", 0, 0, 0.0f, 0.0f,
          errmes);
    if (vx::passup(errmes, name)) return;
  }
}
