// Fuzz target: arbitrary text given to the two parsers of what a user
// writes after a variable's name: the set-argument list (clas) and the
// component-number list (clcmp2), in one piece or in several.  The first
// byte chooses the options (element names, the element:set form, the
// number of arguments allowed, the ending rule, duplicates); the rest is
// split at line ends into pieces of at most 200 characters (a marker line
// reaches no further).  Any crash, hang, sanitizer report or internal error
// is a finding, as is a result outside the lists: more than one argument
// past the allowed number, a set number that names no set, a count beyond
// the list.
//
//   FUZZ_BUILD_DIR=build-fuzz scripts/fuzz.sh list_parsers_fuzz 600
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"
#include "run_frame/vxrun.h"
#include "simulation_setup/list_parsers.h"

#include "fuzz_harness.h"

namespace {

constexpr int32_t numst = 4;
constexpr int32_t limit = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::reset_modules();
  vxfuzz::quiet_terminal();
  vx::ftext e(70);
  vxrun::start_defaults(1, "ZGFUZZ", e);
  vxssil(0);
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string_view> pieces;
  for (std::size_t at = 0; at <= rest.size() && pieces.size() < 6;) {
    const std::size_t end = std::min(rest.find('\n', at), rest.size());
    pieces.push_back(rest.substr(at, std::min<std::size_t>(end - at, 200)));
    at = end + 1;
  }
  const bool whole = pieces.size() == 1;

  vx::TextArr names(numst, 12);
  const char* set_names[] = {"REG", "COM", "a_long_name", "T"};
  for (int32_t s = 1; s <= numst; ++s) names(s).set(set_names[s - 1]);
  const int32_t maxarg = 1 + (flags >> 4) % 7;
  std::vector<int32_t> argset(7, 0);
  vx::TextArr argtxt(7, 12);
  int32_t narg = 0, ok1 = 0, ok2 = 0, finished = 0, endpos = 0;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    clas(whole    ? "w"
         : k == 0 ? "s"
                  : "c",
         pieces[k], numst, numst, names, flags & 1, maxarg, narg, argset, argtxt, ok1, ok2, finished, endpos, flags & 2,
         e);
    vxfuzz::check("clas", e);
    if (finished || !ok1) break;
  }
  if (narg < 0 || narg > maxarg + 1) vxfuzz::finding("clas: NARG", e.view());
  for (int32_t i = 1; i <= std::min(narg, maxarg); ++i)
    if (argset[static_cast<std::size_t>(i - 1)] < -numst || argset[static_cast<std::size_t>(i - 1)] > numst)
      vxfuzz::finding("clas: ARGSET", e.view());

  // The component numbers: one ending rule; with the check against the
  // variable's components as long as the list, too many numbers are the
  // user's error, never a capacity problem.
  e.fill();
  const int32_t rule = (flags >> 2) % 3;
  std::vector<int32_t> list(limit, 0);
  int32_t count = 0, ok = 0, sorted = 0;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const char* action = whole ? "w" : k == 0 ? "s" : k + 1 == pieces.size() ? "e" : "c";
    clcmp2(action, pieces[k], 1, "v", limit, limit, "MMCOMP", list, 0, rule == 0 ? 3 : 0, count, ok, sorted, finished,
           endpos, rule == 1, rule == 2, flags & 0x80, e);
    vxfuzz::check("clcmp2", e);
    if (vx::isE(e) || !ok) break;
  }
  if (count < 0 || count > limit + 1) vxfuzz::finding("clcmp2: COUNT", e.view());
  return 0;
}
