/*
 * Prepares and checks parts of a run: clears the run-file flags, lists the actions a simulation
 * can carry out, refuses a Display file name that clashes with another file, and gives the warning
 * counters and the closure and subtotal tables their starting values. The routines do not call one
 * another, except that zgntds looks up an option and hands over to vx::check_display_name. Results
 * go into the shared blocks or the caller's arguments. Errors travel in errmes, which is tested
 * with vx::passup after a call that may set it, so that the first failure ends the routine.
 */
#include "driver/run_checks.h"

#include <algorithm>
#include <string>

#include "command_file/zgbas1.h"
#include "driver/run_blocks.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/messages.h"

namespace {

using vx::fstr;

// One line of the list on UNIT, with the count N for its %i.
bool list_line(int32_t unit, std::string_view text, int32_t n, fstr errmes) {
  // True means that the line went out; on false errmes already holds the error, so the caller only
  // has to return.
  vxtog("u", unit, text, "\\x", "\\x", " ", " ", " ", n, 0, 0.0f, 0.0f, errmes);
  return !vx::passup(errmes, "ZPCDPD");
}

}  // namespace

// Clears the complete flags and oldslc as well as the open flags. It closes nothing: a file still
// open here would no longer be found by the closing that goes by these flags.
void zgipfl() {
  for (int32_t k = 1; k <= zglg1::nflags; ++k) zglg1::st.w(k) = 0;
}

void zpcdpd(int32_t unit, int32_t eqcount, int32_t eqcond, int32_t numeq, int32_t dscount, int32_t wrcount,
            int32_t ascount, int32_t numtr, int32_t eqflag, int32_t pgdsim, int32_t stopflag, fstr errmes) {
  bool listed = false;
  if (eqcount > 0) {
    if (!eqflag) {
      vx::interr(errmes, "E-SKPSMD problem", "ZPCDPD");
      return;
    }
    // Equal counts mean that nothing was condensed out; with numeq 100 and eqcond 40 the line
    // speaks of the condensed system.
    if (!list_line(unit,
                   eqcond == numeq ? "     o can create the Equations file"
                                   : "     o can create the Equations file (for the condensed system)",
                   0, errmes))
      return;
    listed = true;
  }
  const struct {
    int32_t count;
    std::string_view text;
  } counts[] = {{dscount, "     o can produce %i DISPLAYs"},
                {wrcount, "     o can carry out %i WRITEs"},
                {ascount, "     o can check %i ASSERTIONs"},
                {numtr, "     o can carry out %i TRANSFERs"}};
  for (const auto& c : counts) {
    if (c.count <= 0) continue;
    if (!list_line(unit, c.text, c.count, errmes)) return;
    listed = true;
  }
  // Multi-step simulation counts as an action, so this return must come before the test for an
  // empty list.
  if (pgdsim) {
    list_line(unit, "     o can carry out multi-step simulations", 0, errmes);
    return;
  }
  if (listed) return;
  // Reached only with nothing listed; this is an error only if stopflag is set.
  if (!list_line(unit, "     o can carry out no actions (as yet)", 0, errmes)) return;
  if (!stopflag) return;
  if (!list_line(unit, "\\n \\%\\% Stopping because are no actions to carry out.", 0, errmes)) return;
  vx::fail(errmes, "E-No actions to carry out", "ZPCDPD");
}

void zgntds(int32_t mmnfl, int32_t numfl, const vx::TextArr& afn, const vx::TextArr& fllnam, const vx::TextArr& fltyp,
            int32_t dspflag, std::string_view dspname, int32_t ldspf, fstr errmes) {
  if (!dspflag) return;
  int32_t caseflag = 0;
  vxbnf1("case-sensitive file names", caseflag, errmes);
  if (vx::passup(errmes, "ZGNTDS")) return;
  vx::check_display_name(caseflag, mmnfl, numfl, afn, fllnam, fltyp, dspflag, dspname, ldspf, errmes);
}

// Stops at the first clash, going through the files and, within each, its 9 versions. The versions
// lie in afn in blocks of mmnfl names: with mmnfl 5, version 3 of file 2 is entry 2 + 2*5 = 12.
void vx::check_display_name(int32_t caseflag, int32_t mmnfl, int32_t numfl, const vx::TextArr& afn,
                            const vx::TextArr& fllnam, const vx::TextArr& fltyp, int32_t dspflag,
                            std::string_view dspname, int32_t ldspf, fstr errmes) {
  constexpr std::string_view name = "ZGNTDS";
  if (!dspflag) return;
  // The Display file's name as far as LDSPF (never beyond the text).
  const std::string_view display =
      dspname.substr(0, static_cast<std::size_t>(std::clamp<int64_t>(ldspf, 0, dspname.size())));
  int32_t lclash = 0, jclash = 0;
  for (int32_t l = 1; l <= mmnfl && !lclash; ++l) {
    for (int32_t j = 1; j <= 9; ++j) {
      const std::string_view version = afn(l + static_cast<int64_t>(j - 1) * mmnfl);
      if (vx::rtrim(version).empty()) continue;
      const int32_t flen = nlfnam(version, 0, errmes);
      if (vx::passup(errmes, name)) return;
      // A blank version was skipped above, so a length below 1 here is an internal error.
      if (flen < 1 || ldspf < 1) {
        vx::interr(errmes, "E-FLEN/LDSPF problem", name);
        return;
      }
      if (vx::same_file(version.substr(0, static_cast<std::size_t>(flen)), display, caseflag)) {
        lclash = l;
        jclash = j;
        break;
      }
    }
  }
  if (!lclash) return;

  // Only the first numfl entries have a logical name and a type to show; the two after them are
  // described in words alone.
  if (lclash <= numfl) {
    const std::string_view kind = jclash == 1   ? (vx::rtrim(fltyp(lclash)) == "new" ? "output" : "original")
                                  : jclash == 2 ? "updated"
                                                : "intermediate";
    vxto2("\\n \\%\\% The name of the %t file with logical name '%t'", "\\x", kind, fllnam(lclash), 0, 0, errmes);
  } else if (lclash <= numfl + 2) {
    if (jclash == 1) {
      vx::interr(errmes, "E-Unexpected FSNO", name);
      return;
    }
    const std::string_view kind = jclash == 2 ? "updated terminal or formula initial" : "intermediate extra";
    vxto1("\\n \\%\\% The name of the %t file", kind, 0, errmes);
  } else {
    vx::interr(errmes, "E-Unexpected LFNO", name);
    return;
  }
  if (vx::passup(errmes, name)) return;
  // Continues the sentence begun by either message above, so both must end where this text picks
  // up.
  vxto2("  must be different from the name \\b'%t'", "\\b of the Display file.", display, " ", 0, 0, errmes);
  if (vx::passup(errmes, name)) return;
  vxto(" You must change one of these names and rerun this.", errmes);
  if (vx::passup(errmes, name)) return;
  vx::fail(errmes, "E-Display file is same as for another file", name);
}

// Leaves autoacc, the other word of zgrcw1, as it is.
void zgirwa() {
  auto& r = zgrcw1::st;
  r.initcount() = r.updcount() = r.extcount() = 0;
  r.initlimit() = r.updlimit() = r.extlimit() = 5;
  zgbas1::st.naswn = 0;
  zgbas1::st.mxaswn = 5;
  zgbas1::st.mxassfailpos = 20;
}

void zgbpre(int32_t& tprcm, int32_t& tpicm, int32_t numcs, const vx::TextArr& cssmch, vx::Arr1<int32_t>& cswkst,
            const vx::Arr1<int32_t>& csnind, vx::Arr2<int32_t>& csdim, int32_t& nssmp, int32_t numss,
            vx::Arr1<int32_t>& ssmpst, fstr errmes) {
  (void)errmes;
  tprcm = 0;
  tpicm = 0;
  for (int32_t c = 1; c <= numcs; ++c) {
    // With csnind 2 the row becomes -1, -1, 1, 1, 1, 1, 1.
    cswkst(c) = vx::rtrim(cssmch(c)) == "y" ? 0 : -1;
    // Every one of the 7 places is set, so that a count outside 0 to 7
    // cannot reach past the row.
    for (int32_t k = 1; k <= 7; ++k) csdim(c, k) = k <= csnind(c) ? -1 : 1;
  }
  nssmp = 0;
  for (int32_t s = 1; s <= numss; ++s) ssmpst(s) = 0;
}
