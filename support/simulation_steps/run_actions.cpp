#include "simulation_steps/run_actions.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/messages.h"

using vx::fstr;

namespace {

// The count grows by the statements entered since the prelude was read;
// the kind is carried out when the count is above 0.  Switched off, both
// are 0.
int32_t adjust(int32_t off, int32_t now, int32_t atreading, int32_t& count) {
  if (off) {
    count = 0;
    return 0;
  }
  count += now - atreading;
  return count > 0 ? 1 : 0;
}

}  // namespace

void zgpop(int32_t& doeq, int32_t& dods, int32_t& dowr, int32_t& pgdsim, int32_t& doupd, int32_t& doassert,
           int32_t hascp, int32_t neq, int32_t nds, int32_t nwr, int32_t nosim, int32_t nud, char eaa,
           int32_t& dofinalupd, int32_t& echoall, int32_t& eqnosim, int32_t nas, int32_t ndsnow, int32_t ndsread,
           int32_t& dscount, int32_t numwr, int32_t nwrread, int32_t& wrcount, int32_t nasnow, int32_t nasread,
           int32_t& ascount, int32_t numtr, fstr errmes) {
  dods = adjust(nds, ndsnow, ndsread, dscount);
  dowr = adjust(nwr, numwr, nwrread, wrcount);
  if (!nwr && numtr > 0) dowr = 1;
  // Without assertions to check the flag is cleared: it has no value of its
  // own before this call.
  doassert = adjust(nas, nasnow, nasread, ascount);

  doeq = (doeq && !neq) ? 1 : 0;
  pgdsim = (pgdsim && doeq && !nosim) ? 1 : 0;
  doupd = (doupd && doeq && !nosim) ? 1 : 0;
  dofinalupd = (doupd && !nud) ? 1 : 0;
  // All activity is echoed by default only in runs without a simulation.
  echoall = pgdsim ? (eaa == 'y' ? 1 : 0) : (eaa == 'n' ? 0 : 1);
  if (doeq && !pgdsim) eqnosim = 1;

  if (pgdsim && hascp && !dofinalupd) {
    vxto2("\\n \\%\\% You must do final updates for models containing %t.", "\\n   [Remove \"nud = yes ;\" from %t.]",
          "Complementarity statements", "your Command file if it is there", 0, 0, errmes);
    if (vx::passup(errmes, "ZGPOP")) return;
    vx::fail(errmes, "E-Must do final updates when are complementarities", "ZGPOP");
  }
}

void zglssw(int32_t numig, const vx::TextArr& igtp, const vx::TextArr& igpostsim, int32_t nig0,
            const vx::Arr1<int32_t>& wrfln, const vx::TextArr& fltyp, int32_t euflag, fstr code, int32_t& pos,
            int32_t& notafter) {
  // Which statements qualify, k counting the WRITE statements so far.  A
  // WRITE without an entry in WRFLN, or whose file number has no entry in
  // FLTYP, writes to no new file.
  std::vector<char> writes_new(static_cast<std::size_t>(numig > 0 ? numig : 0) + 1, 0);
  int64_t k = 0;
  for (int32_t i = 1; i <= numig; ++i) {
    if (!vx::same(igtp(i), "wr")) continue;
    ++k;
    if (!vx::same(igpostsim(i), "n") || k > wrfln.size()) continue;
    const int32_t f = wrfln(k);
    writes_new[static_cast<std::size_t>(i)] = f >= 1 && f <= fltyp.size() && vx::same(fltyp(f), "new");
  }
  auto last_from = [&](int32_t low) {
    for (int32_t i = numig; i >= low; --i)
      if (writes_new[static_cast<std::size_t>(i)]) return i;
    return 0;
  };

  const int32_t whole = last_from(1);
  code.set(whole ? "wr" : "1");
  pos = whole;
  const int32_t extra = last_from(std::max(nig0 + 1, 1));
  if (extra) {
    notafter = 0;
    code.set("wr");
    pos = extra;
    return;
  }
  notafter = 1;
  if (euflag) {
    code.set("eu");
    pos = numig + 1;
  }
}
