/*
 * Moves the fixed element names of the sets from the Auxiliary Table file to STEL by way of a
 * temporary direct-access file. zgrfe creates that file, checks the table's sizes and names before
 * the first record is written, and leaves the file open. zgtem follows with the same unit: it
 * allocates STEL, loads the records and deletes the file. The two share the count TPSTEL, which
 * may be raised in between when names are appended. The unit also stands in zgtemf, where
 * drop_element_file finds it if the run stops before zgtem.
 */
#include "statements/element_file.h"

#include <algorithm>
#include <span>
#include <string>

#include "command_file/parameters.h"
#include "header_arrays/header_search.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "model_tables/aux_open.h"
#include "model_tables/kxinc3.h"
#include "model_tables/pass_state.h"
#include "run_frame/close_files.h"
#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/outside_input.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxrun.h"

using vx::fstr;

void zgrfe(int32_t axtunit, int32_t mmnst, int32_t numst, const vx::TextArr& stelst, vx::Arr1<int32_t>& elad,
           const vx::Arr1<int32_t>& szub, int32_t& el2un, fstr errmes) {
  constexpr std::string_view name = "ZGRFE";
  vx::ftext desc(6, "EL2UN");
  vxuni2("new", el2un, desc, errmes);
  if (vx::passup(errmes, name)) return;

  vx::ftext file(512), root(512);
  int32_t endscmf = 0, rootlen = 0;
  zgcmrt(endscmf, root, rootlen, errmes);
  if (vx::passup(errmes, name)) return;
  // Named after the Command file unless a file has that name.
  const std::string preferred =
      endscmf ? std::string(root.view().substr(0, static_cast<std::size_t>(rootlen))) + ".el2" : std::string();
  vx::work_file_name(preferred, ".el2", file, errmes);
  if (vx::passup(errmes, name)) return;

  // The setting 0 covers the open alone; 1 is set ahead of the error tests, so that no return
  // leaves it at 0.
  vxsefo(0);
  int32_t ok = 0;
  opdpfn(el2un, vx::rtrim(file), "new", "unformatted", 12, 0, 0, ok, errmes);
  vxsefo(1);
  if (vx::passup(errmes, name)) return;
  if (!ok) return vx::fail(errmes, "E-EL2UN not open", name);
  // Removed, like the run's other work files, if the run is interrupted.
  vxfiles::working(el2un);
  // Recorded only once the file is open. A later error returns with the file still there, and
  // drop_element_file finds it by this unit.
  zgtemf::st.unit = el2un;

  // N equals NUMST only if NUMST is not negative and fits the capacity and all three arrays: NUMST
  // 5 with four rows in SZUB gives N 4 and is refused.
  const int32_t n = std::clamp<int32_t>(
      numst, 0, static_cast<int32_t>(std::min<int64_t>({int64_t{mmnst}, elad.size(), szub.size(), stelst.size()})));
  if (n != numst) return vx::interr(errmes, "E-Unexpected NUMST", name);
  vx::ftext longname(70);
  getimc(axtunit, "ELAD", std::span<int32_t>(elad.data(), static_cast<std::size_t>(elad.size())), mmnst, 1, numst, 1,
         longname, errmes);
  if (vx::passup(errmes, name)) return;

  // Summed in 64 bits so that damaged sizes cannot wrap round to a fitting total. Status letters
  // f, k, f with sizes 3, 4, 2 give 5.
  int64_t total = 0;
  for (int32_t s = 1; s <= numst; ++s)
    if (stelst(s).front() == 'f') total += std::max(szub(s), 0);
  // The fixed sets' sizes must add up to the element names of header STEL,
  // which the names are read from: a sum that does not is damage of the
  // Table file, found before memory is taken for the names.
  int32_t held = 0, found = 0;
  ps4bfs(axtunit, "STEL", found, errmes);
  if (!vx::isE(errmes) && found) hahmd1(axtunit, "STEL", held, errmes);
  if (vx::passup(errmes, name)) return;
  if (total != held) {
    vxto2("\\n \\%\\% The sizes of the fixed sets in header SZUB of the AXT file add up to", " %t names, but %t.",
          std::to_string(total),
          found ? "header 'STEL' holds " + std::to_string(held) : std::string("the file has no header 'STEL'"), 0, 0,
          errmes);
    if (vx::passup(errmes, name)) return;
    return vx::damaged_file(axtunit, "header 'SZUB'", errmes, "E-UNEXPECTED NUMBER OF STRINGS", name);
  }
  // The names of the fixed sets lie one set after another in set order:
  // each set's first name follows the sizes of the fixed sets before it.
  // Sizes changed with their sum kept put the names of one set into
  // another: damage of the Table file too.
  int64_t next = 1;
  for (int32_t s = 1; s <= numst; ++s) {
    if (stelst(s).front() != 'f') continue;
    // A first name outside the table is reported below.
    const bool inside = elad(s) <= 0 || int64_t{elad(s)} + szub(s) - 1 <= total;
    // An address of 0 or less counts as inside, so a fixed set without a place is refused here.
    // For f, k, f with sizes 3, 4, 2 the addresses must be 1 and 4.
    if (inside && elad(s) != next) {
      vxto2("\\n \\%\\% Auxiliary Table file header ELAD: entry %i is %i,",
            " but the sizes of the fixed sets in header SZUB place it at %t.", std::to_string(next), " ", s, elad(s),
            errmes);
      if (vx::passup(errmes, name)) return;
      return vx::damaged_file(axtunit, "headers 'SZUB' and 'ELAD'", errmes, "E-Bad index in AXT header ELAD", name);
    }
    next += std::max(szub(s), 0);
  }
  const auto ntotal = static_cast<int32_t>(total);
  vx::TextArr buffer;
  if (const int status = buffer.allocate(std::max(ntotal, 1), 12); status != 0) {
    vxaerr(5014, errmes);
    return peretm(name, errmes);
  }
  buffer.fill();
  getcvc(axtunit, "STEL", buffer, std::max(ntotal, 1), 1, ntotal, 12, longname, errmes);
  if (vx::passup(errmes, name)) return;
  // Every name is tested before any is written, so a bad one leaves the element file without
  // records.
  for (int32_t k = 1; k <= ntotal; ++k)
    if (!vx::aux_name_ok(buffer(k)))
      return vx::damaged_file(axtunit, "header 'STEL'", errmes, "E-Unexpected element name", name);
  zgtpei::st.tpstel() = ntotal;

  // The address decides here, not the status letter. ELAD 4 with size 2 writes records 4 and 5.
  for (int32_t s = 1; s <= numst; ++s) {
    if (elad(s) <= 0) continue;
    if (int64_t{elad(s)} + szub(s) - 1 > ntotal) {
      vxto2i("\\n \\%\\% Auxiliary Table file header ELAD: entry %i", " is %i, outside the table.", s, elad(s), errmes);
      if (vx::passup(errmes, name)) return;
      return vx::damaged_file(axtunit, "header 'ELAD'", errmes, "E-Bad index in AXT header ELAD", name);
    }
    for (int32_t j = 1; j <= szub(s); ++j) {
      const int32_t at = elad(s) + j - 1;
      zpptrc(el2un, at, buffer(at), errmes);
      if (vx::passup(errmes, name)) return;
    }
  }
}

void zgtem(int32_t, int32_t numst, const vx::TextArr& stelst, const vx::Arr1<int32_t>& elad,
           const vx::Arr1<int32_t>& szub, int32_t el2un, fstr errmes) {
  constexpr std::string_view name = "ZGTEM";
  const int32_t tpstel = zgtpei::st.tpstel();
  kxinc3::allel("p", std::max(tpstel, 1), errmes);
  if (vx::passup(errmes, name)) return;
  vx::TextArr& stel = kxinc3::st.stel;
  if (zgtpei::st.elfile()) {
    for (int32_t n = 1; n <= tpstel; ++n) {
      zpgtrc(el2un, n, stel(n), errmes);
      if (vx::passup(errmes, name)) return;
    }
  } else {
    const int64_t sets = std::min<int64_t>({int64_t{numst}, stelst.size(), elad.size(), szub.size()});
    for (int32_t s = 1; s <= sets; ++s) {
      if (stelst(s).front() != 'f' || szub(s) <= 0) continue;
      if (elad(s) < 1) return vx::interr(errmes, "E-Unexpected ELAD", name);
      // The last position comes from ELAD and SZUB here, not from TPSTEL, so the capacity is seen
      // to for each set before its names are loaded.
      incpar(static_cast<int32_t>(std::min<int64_t>(int64_t{elad(s)} + szub(s) - 1, INT32_MAX)), kxinc3::st.mmel,
             "MMEL", errmes);
      if (vx::passup(errmes, name)) return;
      for (int32_t n = elad(s); n <= elad(s) + szub(s) - 1; ++n) {
        zpgtrc(el2un, n, stel(n), errmes);
        if (vx::passup(errmes, name)) return;
      }
    }
  }
  clfile(el2un, "delete", errmes);
  if (vx::passup(errmes, name)) return;
  // Cleared only after the close succeeded; until then drop_element_file can still find the file.
  zgtemf::st.unit = 0;
}

namespace vx {

void drop_element_file(fstr errmes) {
  const int32_t unit = zgtemf::st.unit;
  // Cleared before the close, so a second call does nothing even if this close fails.
  zgtemf::st.unit = 0;
  if (unit == 0 || !vxfiles::connected(unit)) return;
  clfile(unit, "delete", errmes);
}

}  // namespace vx
