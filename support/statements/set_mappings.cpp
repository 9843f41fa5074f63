/*
 * Checks the set mappings of a generated program and stores their values. One routine turns an
 * element of the right-hand set into its position in the codomain by matching names, one tests a
 * mapping's computed values for range and, on request, for being onto, and one appends a
 * coefficient's values to the shared store in zgsmvl. They do not call one another. Each tests its
 * set numbers against the real table sizes before reading a table, and returns as soon as a callee
 * leaves an error in ERRMES, adding its own name to the trace.
 */
#include "statements/set_mappings.h"

#include <algorithm>
#include <climits>
#include <string>

#include "command_file/zgbas1.h"
#include "model_tables/zgsmvl.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "statements/coefficient_values.h"

namespace {

// Set number S indexes tables of N sets.
bool within(int32_t s, int64_t n) { return s >= 1 && s <= n; }

// The element names of a set are known ("k", letter case counting).
bool names_known(std::string_view status) { return !status.empty() && status[0] == 'k'; }

}  // namespace

int32_t zgepos(std::string_view mapname, int32_t value, int32_t rhsset, int32_t codset, int32_t mmnst,
               const vx::Arr1<int32_t>& ssz, const vx::Arr1<int32_t>& elad, const vx::TextArr& stnm,
               const vx::TextArr& stelst, int32_t mmel, const vx::TextArr& stel, vx::fstr errmes) {
  constexpr std::string_view name = "ZGEPOS";
  // The smallest table bounds the set number, so one test covers every lookup by set below.
  const int64_t nsets = std::min({int64_t{mmnst}, ssz.size(), elad.size(), stnm.size(), stelst.size()});
  if (!within(rhsset, nsets) || !within(codset, nsets)) {
    vx::interr(errmes, "E-Unexpected set number", name);
    return 0;
  }
  // The tests run in a fixed order, address, name status, value, then entry, which decides the
  // error reported when several things are wrong.
  const int32_t rhsfirst = elad(rhsset), codfirst = elad(codset);
  if (rhsfirst <= 0 || codfirst <= 0) {
    vx::interr(errmes, "E-ELAD problem", name);
    return 0;
  }
  if (!names_known(stelst(rhsset)) || !names_known(stelst(codset))) {
    vx::interr(errmes, "E-STELST problem", name);
    return 0;
  }
  const int32_t rhssize = ssz(rhsset);
  if (value <= 0 || value > rhssize) {
    vxtog("t", 0, "\\n \\%\\% Formula for mapping \"%t\":", "\\n  Value %i is out of range. It is expected to be",
          "\\n   between 1 and %i (the size of the set \"%t\").", mapname, stnm(rhsset), " ", value, rhssize, 0.0f,
          0.0f, errmes);
    if (vx::passup(errmes, name)) return 0;
    vx::fail(errmes, "E-Value out of range", name);
    return 0;
  }
  // The names the list really holds, never more than MMEL.
  const int64_t names = std::min<int64_t>(mmel, stel.size());
  // Computed in 64 bits so that a large value plus a large address cannot overflow. With the set's
  // first name at entry 4, value 2 gives entry 5.
  const int64_t entry = int64_t{value} + rhsfirst - 1;
  if (entry < 1 || entry > names) {
    vx::interr(errmes, "E-POS1 problem", name);
    return 0;
  }
  const std::string element = vx::padded(stel(entry), 12);
  // The search must start inside the list. A codomain that starts inside but runs past the end is
  // left for gicfd to report.
  if (codfirst > names) {
    vx::interr(errmes, "E-POS2 problem", name);
    return 0;
  }
  int32_t found = 0, position = 0;
  gicfd(element, mmel, stel, codfirst, ssz(codset), found, position, errmes);
  if (vx::passup(errmes, name)) return 0;
  // The search gives an entry of STEL, which is turned into a place within the set: a match at
  // entry 5 with the codomain's first name at 4 returns 2.
  if (found != 0) return position - codfirst + 1;
  vxtog("t", 0, "\\n \\%\\% Formula for mapping \"%t\":", "\\n  element \"%t\" on RHS is not in required set \"%t\"",
        "\\n   which is the codomain set of this mapping.", mapname, element, stnm(codset), 0, 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, name)) return 0;
  vx::fail(errmes, "E-Element not in codomain", name);
  return 0;
}

void zgchmr(int32_t doit, std::string_view mapname, int32_t domset, int32_t codset, int32_t mmnst,
            const vx::Arr1<int32_t>& ssz, int32_t, std::span<const int32_t> values, int32_t start,
            std::string_view ontoch, std::string_view domname, std::string_view codname, int32_t mmel,
            const vx::TextArr& stel, int32_t offset, vx::fstr errmes) {
  constexpr std::string_view name = "ZGCHMR";
  if (doit == 0) return;
  const int64_t nsets = std::min<int64_t>(mmnst, ssz.size());
  if (!within(domset, nsets) || !within(codset, nsets)) return vx::interr(errmes, "E-Unexpected set number", name);
  const int32_t domsize = ssz(domset), codsize = ssz(codset);
  // Everything the check reads lies within what the caller passed: the
  // domain's values within VALUES, the codomain's names within STEL.
  if (domsize > 0 && (start < 1 || int64_t{start} + domsize - 1 > static_cast<int64_t>(values.size())))
    return vx::interr(errmes, "E-Mapping values outside their array", name);
  // The last name read is entry OFFSET + codsize, so offset 2 with 3 elements needs 5 entries. A
  // negative offset reads no names and skips the test.
  if (offset >= 0 && codsize > 0 && int64_t{offset} + codsize > std::min<int64_t>(mmel, stel.size()))
    return vx::interr(errmes, "E-Codomain names outside the element list", name);
  // An empty domain gets an empty span without using START, which was not tested in that case.
  const std::span<const int32_t> mapped =
      domsize > 0 ? values.subspan(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(domsize))
                  : std::span<const int32_t>{};

  bool bad = false;
  for (int32_t k = 1; k <= domsize; ++k) {
    const int32_t v = vx::at1(mapped, k);
    if (v >= 1 && v <= codsize) continue;
    bad = true;
    vxto2("\\n \\%\\% The value %i in position %i of set mapping '%t'", "\\n     is out of range.", mapname, " ", v, k,
          errmes);
    if (vx::passup(errmes, name)) return;
    vxto1(" (This value should be between 1 and %i.)", " ", codsize, errmes);
    if (vx::passup(errmes, name)) return;
  }
  // The onto check runs only on values that are all in range. An unexpected flag is therefore
  // reported only after the range check passes.
  if (bad) return vx::fail(errmes, "E-Set mapping goes out of range", name);

  const std::string_view flag = vx::rtrim(ontoch);
  if (flag == "?") return;
  if (flag != "o") return vx::interr(errmes, "E-Unexpected ONTOCH: " + std::string(ontoch), name);
  bool missed = false;
  // Duplicate values are allowed, since only absence counts: values 2, 2 over 3 elements miss 1
  // and 3. An empty domain misses every element, while an empty codomain has none to miss.
  for (int32_t e = 1; e <= codsize; ++e) {
    if (std::ranges::find(mapped, e) != mapped.end()) continue;
    if (!missed) {
      vxto(" ", errmes);
      if (vx::passup(errmes, name)) return;
    }
    missed = true;
    if (offset < 0) {
      vxtog("t", 0, " \\%\\% Set mapping \"%t\" is not onto since nothing from",
            "\\n  set \"%t\" maps onto element number %i of set \"%t\".", "\\x", mapname, domname, codname, e, 0, 0.0f,
            0.0f, errmes);
    } else {
      // This form inserts four texts, one more than the vxtog calls here take, so the message is
      // written in two parts.
      vxto1(" \\%\\% Set mapping \"%t\" is not onto since nothing from", mapname, 0, errmes);
      if (vx::passup(errmes, name)) return;
      vxtog("t", 0, "  set \"%t\" maps onto element \"%t\" of set \"%t\".", "\\x", "\\x", domname,
            stel(int64_t{offset} + e), codname, 0, 0, 0.0f, 0.0f, errmes);
    }
    if (vx::passup(errmes, name)) return;
  }
  if (missed) vx::fail(errmes, "E-Mapping " + std::string(mapname) + " is not onto", name);
}

void zgrsmv(int32_t csno, int32_t domset, int32_t mmnst, const vx::Arr1<int32_t>& ssz, int32_t mmncs,
            vx::Arr1<int32_t>& smvlst, vx::fstr errmes) {
  constexpr std::string_view name = "ZGRSMV";
  if (zgbas1::st.iszgprog == 0) return;
  if (!within(domset, std::min<int64_t>(mmnst, ssz.size()))) return vx::interr(errmes, "E-Unexpected set number", name);
  if (!within(csno, std::min<int64_t>(mmncs, smvlst.size()))) return vx::interr(errmes, "E - csno out of range", name);
  using zgsmvl::st;
  if (st.tpsmvl < 0) return vx::interr(errmes, "E-Unexpected TPSMVL", name);
  // An empty domain still reserves one entry, so the next mapping stored gets a different start.
  const int32_t n = std::max(1, ssz(domset));
  const int64_t needed = int64_t{st.tpsmvl} + n;
  // Tested before the narrowing cast below, which could not hold a larger total.
  if (needed > INT32_MAX) {
    vxaerr(5014, errmes);
    return peretm(name, errmes);
  }
  zgsmvl::allsmv("d", static_cast<int32_t>(needed), errmes);
  if (vx::passup(errmes, name)) return;
  // The copy writes through a raw pointer, so the store's real size is confirmed first. The
  // pointer is taken only after allsmv, which may have replaced the storage.
  if (st.stmval.size() < needed) return vx::interr(errmes, "E-Set-mapping store smaller than its capacity", name);
  // The n reserved entries are all the room the copy has: a coefficient
  // with more values than its domain's size is refused, not written past
  // the reservation.
  float reals[1] = {0.0f};
  ssctri(mmnst, ssz, csno, 1, reals, n, std::span<int32_t>(st.stmval.data() + st.tpsmvl, static_cast<std::size_t>(n)),
         errmes);
  if (vx::passup(errmes, name)) return;
  // The start and the used length change only once the copy has succeeded, so a failure leaves
  // both as they were. With 1 entry used and 3 to add, the start recorded is 2 and the used length
  // becomes 4.
  smvlst(csno) = st.tpsmvl + 1;
  st.tpsmvl += n;
}
