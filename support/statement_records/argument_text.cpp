/*
 * Builds the argument text piece by piece in a fixed-width field, with OUTLEN as both the running
 * length and the write position. One lambda does the appending, so a piece goes in whole or not at
 * all, and the first one that does not fit ends the call. The limits are tested before OUT is
 * filled, and each set number and name address is tested before it is used as an index. Names usa
 * and food with a comma give (usa,food) and OUTLEN 10.
 */
#include "statement_records/argument_text.h"

#include <string>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

void vxatc2(int32_t narg, int32_t maxarg, std::span<const int32_t> argpos, std::span<const int32_t> setno,
            const vx::TextArr& stelst, const vx::Arr1<int32_t>& elad, const vx::TextArr& stel, std::string_view sep,
            int32_t quote, vx::fstr out, int32_t& outlen, vx::fstr errmes) {
  constexpr std::string_view name = "VXATC2";
  outlen = 0;
  tstlei(narg, maxarg, "E 1 110", errmes);
  if (!vx::isE(errmes)) tstlei(12, static_cast<int32_t>(stel.elem_len()), "E 1 120", errmes);
  if (vx::isE(errmes)) return peretm(name, errmes);
  out.fill();
  // Appends a piece, or fails when OUT has no room for all of it.
  const auto add = [&](std::string_view piece) {
    // Adding in 64 bits keeps the sum from wrapping. On failure OUT and OUTLEN keep the pieces
    // already written.
    if (static_cast<int64_t>(outlen) + static_cast<int64_t>(piece.size()) > static_cast<int64_t>(out.size())) {
      vx::fail(errmes, "E-CHAR too short", name);
      return false;
    }
    for (char c : piece) out.at1(++outlen) = c;
    return true;
  };
  if (narg == 0) {
    add("1");
    return;
  }
  if (narg >= 2 && !add("(")) return;
  if (narg > static_cast<int64_t>(argpos.size()) || narg > static_cast<int64_t>(setno.size()))
    return vx::interr(errmes, "E-ARGPOS or SETNO too short", name);
  for (int32_t i = 1; i <= narg; ++i) {
    if (i > 1 && !add(sep)) return;
    const int32_t s = vx::at1(setno, i), p = vx::at1(argpos, i);
    if (s < 1 || s > stelst.size() || s > elad.size()) {
      vxto2i("SETNO(%i)=%i", "\\x", i, s, errmes);
      if (vx::passup(errmes, name)) return;
      return vx::interr(errmes, "E-Unexpected set number", name);
    }
    if (stelst(s).substr(0, 1) == "k") {
      // The names of a set lie in a row from ELAD(s), so with ELAD(s)=14 position 3 is entry
      // 14+3-1=16.
      const int64_t at = static_cast<int64_t>(elad(s)) + p - 1;
      if (at < 1 || at > stel.size()) {
        vxto2i("Element address=%i, set=%i", "\\x", static_cast<int32_t>(at), s, errmes);
        if (vx::passup(errmes, name)) return;
        return vx::interr(errmes, "E-Unexpected element position", name);
      }
      // The length test at entry guarantees that these 12 characters exist.
      const std::string_view el = stel(at).substr(0, 12);
      const std::string_view cut = el.substr(0, static_cast<std::size_t>(zpsll(el)));
      if (quote != 0) {
        if (!add("\"") || !add(cut) || !add("\"")) return;
      } else if (!add(cut)) {
        return;
      }
    } else {
      vx::ftext digits(12);
      int32_t n = 0;
      vxpitc(p, digits, n, errmes);
      if (vx::passup(errmes, name)) return;
      if (!add(digits.view().substr(0, static_cast<std::size_t>(n)))) return;
    }
  }
  if (narg >= 2) add(")");
}
