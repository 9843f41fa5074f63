#include "command_file/statement_queries.h"

#include "run_frame/strings.h"

void icceq2(std::string_view a, std::string_view b, int32_t& equal, vx::fstr) {
  const int32_t la = zpsll(a);
  const int32_t lb = zpsll(b);
  equal =
      la == lb && iccheq(a.substr(0, static_cast<std::size_t>(la)), b.substr(0, static_cast<std::size_t>(lb))) ? 1 : 0;
}
