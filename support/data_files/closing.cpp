/*
 * Closes the model's data files as each pass ends, and settles at the end of the run which files
 * stay. The table in kxinc5 holds a name and a status letter for version j of file l, and both
 * entry points work from it. zgcdf closes the units of a pass, records the new letters and deletes
 * versions the phase no longer needs. zgcdfe later goes by those letters: an ordinary end gives
 * the staged new files their own names, while a fatal one closes, keeps or deletes whatever the
 * letters show as left over.
 */
#include "data_files/closing.h"

#include <algorithm>
#include <string>

#include "data_files/current_files.h"
#include "header_arrays/copy_close.h"
#include "header_arrays/file_opening.h"
#include "model_tables/kxinc5.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"

namespace {

using vx::fstr;

// The result refers to the table's own entry, so calling set on it changes the recorded status.
// Neither this nor name_of checks its indices; in_table is the test for that.
vx::fstr letter(int32_t l, int32_t j) { return kxinc5::st.afs(kxinc5::afv(l, j)); }
std::string_view name_of(int32_t l, int32_t j) { return vx::rtrim(kxinc5::st.afn(kxinc5::afv(l, j))); }
bool closing_is(std::string_view field, std::string_view v) { return vx::rtrim(field) == v; }
// Besides the ranges of l and j, the combined index must fall inside afs. Callers rely on the
// short circuit to test a pair before they read its letter.
bool in_table(int32_t l, int32_t j) {
  return l >= 1 && l <= kxinc5::st.mmnfl && j >= 1 && j <= 9 && kxinc5::afv(l, j) <= kxinc5::st.afs.size();
}

// Cuts the final updated Header Array file open on UNIT back to what
// precedes its first "XXCR" record (the creation information).
void truncate_at_creation(int32_t unit, std::string_view name, fstr errmes) {
  std::string lead;
  // This trial read only finds out whether there is a first record. It uses that record up, so the
  // file is rewound again before the search starts.
  if (vxfiles::rewind(unit) != 0 || vxfiles::read_record_head(unit, 4, lead) != 0) {
    // No first record: the file stays as it is.
    clseq(unit, "keep", errmes);
    vx::passup(errmes, name);
    return;
  }
  vxrew(unit, errmes);
  if (vx::passup(errmes, name)) return;
  for (;;) {
    const int32_t ios = vxfiles::read_record_head(unit, 4, lead);
    // Reaching the end without meeting "XXCR" is an error, unlike the file with no first record
    // above.
    if (ios == vxfiles::ios_eof) {
      vxeofe(unit, errmes);
      peretm(name, errmes);
      return;
    }
    if (ios != 0) {
      vxrerr(unit, ios, errmes);
      peretm(name, errmes);
      return;
    }
    // A record shorter than four characters is padded, so that the comparison has four to work on;
    // blank ones are passed over.
    lead.resize(4, ' ');
    if (vx::rtrim(lead).empty()) continue;
    if (iccheq(lead, "XXCR")) break;
  }
  // The search has just read the "XXCR" record. Stepping back one record puts the end of file
  // before it, so it goes together with everything after it.
  vxbsp(unit, 1, errmes);
  if (vx::passup(errmes, name)) return;
  vxwndf(unit, errmes);
  if (vx::passup(errmes, name)) return;
  clseq(unit, "keep", errmes);
  vx::passup(errmes, name);
}

// The normal end of a run: every new data file, written under a temporary
// name, takes its own name (replacing what had it; the message of a
// replaced file is the one of the run's other new files).
void commit_outputs(fstr errmes) {
  vxterm::flush_before_naming();
  for (const std::string& n : vxfiles::staged_names()) {
    bool replaced = false;
    // The first failure ends the loop: files handled earlier already have their own names, and the
    // later ones have not been tried.
    const int32_t status = vxfiles::commit_staged(n, replaced);
    if (status != 0) {
      vxto1("\\n \\%\\% UNABLE TO GIVE NEW FILE ITS NAME \\b'%t'.", n, 0, errmes);
      if (vx::passup(errmes, "ZGCDFE")) return;
      vxtios(status);
      return vx::fail(errmes, "E-New file not written", "ZGCDFE");
    }
    if (replaced) {
      vxto1("\\n  (Existing file \\b'%s'\\b has been deleted.)", n, 0, errmes);
      if (vx::passup(errmes, "ZGCDFE")) return;
    }
  }
}

}  // namespace

// Works in two stages. First it closes the units named by lfnord and lfnowr, setting those numbers
// to 0 so that the caller sees nothing open. Then PHASE ("c", "u" or "e") decides which version of
// each updated Header Array file is deleted. The order matters because the deletions reuse wrun,
// which must be free by then.
void zgcdf(std::string_view phase, int32_t numfl, int32_t rdun, int32_t& lfnord, int32_t wrun, int32_t& lfnowr,
           char& lffowr, int32_t rdfsno, int32_t wrfsno, int32_t extif, int32_t ucs, int32_t autoacc, int32_t vswap,
           int32_t ksint, int32_t nsubint, fstr errmes) {
  constexpr std::string_view name = "ZGCDF";
  using kxinc5::st;
  // A file number of 0 means nothing is open on that side, so its version number is not examined.
  if ((lfnord > 0 && !in_table(lfnord, rdfsno)) || (lfnowr > 0 && !in_table(lfnowr, wrfsno)))
    return vx::interr(errmes, "E-Logical file out of range", name);

  if (lfnord > 0) {
    clseq(rdun, "keep", errmes);
    if (vx::passup(errmes, name)) return;
    if (zgpostsim1::st.postsimpass1() == 0) {
      // Versions 3 to 7 get "d" and the others "k". After a fatal error zgcdfe looks for "d" and
      // deletes such versions.
      letter(lfnord, rdfsno).set(rdfsno >= 3 && rdfsno <= 7 ? "d" : "k");
    } else {
      // In this pass only version 3 may be read. Its "r" turns into "k", and a "k" already there
      // is accepted, so the file is not marked for deletion.
      if (rdfsno != 3) return vx::interr(errmes, "E-Expect RDFSNO=3 during PostsimPass1", name);
      const char c = letter(lfnord, 3)[0];
      if (c == 'r')
        letter(lfnord, 3).set("k");
      else if (c != 'k')
        return vx::interr(errmes, "E-Unexpected AFS(,3) value", name);
    }
    lfnord = 0;
  }
  if (lfnowr > 0) {
    if (lffowr == 'h')
      clnwhf(wrun, "keep", errmes);
    else
      clseq(wrun, "keep", errmes);
    // The error check waits until the letter and the file number are updated, so a failed close
    // does not leave the unit recorded as open. A slave marks versions 3 to 7 "k" too.
    letter(lfnowr, wrfsno).set(wrfsno >= 3 && wrfsno <= 7 && mslave::st.isslave == 0 ? "d" : "k");
    lfnowr = 0;
    lffowr = ' ';
    if (vx::passup(errmes, name)) return;
  }

  const std::string_view p = vx::rtrim(phase);
  // Without autoacc, phase "e" has nothing to delete; the units are already closed at this point.
  if (p == "e" && !autoacc) return;
  if (p != "c" && p != "u" && p != "e") return vx::interr(errmes, "E-Unexpected PHASE", name);
  const bool u = p == "u", c = p == "c", e = p == "e";
  const bool intermediate = u && ucs && (rdfsno == 3 || rdfsno == 4);
  const bool subinterval = c && (rdfsno == 8 || rdfsno == 9);

  const auto old_or_wuv = [&](int32_t l) { return closing_is(st.fltyp(l), "old") || closing_is(st.fltyp(l), "wuv"); };
  // A text file that is updated brings in one extra table entry, just after the numfl files: with
  // numfl = 4 it is entry 5. EXTIF brings it in as well. The entry must fit within mmnfl before
  // the loop below may index it.
  bool text_update = false;
  for (int32_t l = 1; l <= std::min(numfl, st.mmnfl); ++l)
    if (st.flsm(l) != 0 && closing_is(st.flfm(l), "t") && old_or_wuv(l)) text_update = true;
  int32_t last = std::min(numfl, st.mmnfl);
  if ((extif || text_update) && (intermediate || subinterval || e)) {
    tstlei(numfl + 1, st.mmnfl, "E 1 430", errmes);
    if (vx::passup(errmes, name)) return;
    last = numfl + 1;
  }

  // The version of phase "e": by the parity of the subinterval, VSWAP, and
  // the final updated version 2 at the last subinterval.
  int32_t ve = 0;
  // With four subintervals and no VSWAP, subinterval 3 gives version 8 and subinterval 4, the
  // last, gives version 2. With VSWAP they give 9 and 8.
  if (e) {
    const bool odd = ksint % 2 != 0;
    if (vswap)
      ve = odd ? 9 : 8;
    else
      ve = ksint == nsubint ? 2 : odd ? 8 : 9;
  }

  for (int32_t l = 1; l <= last; ++l) {
    const bool extra = l == numfl + 1;
    if (!extra && !(st.flsm(l) != 0 && old_or_wuv(l) && closing_is(st.flfm(l), "h"))) continue;
    const bool updated = extra || closing_is(st.fludst(l), "y") || closing_is(st.fltyp(l), "wuv");
    bool chosen = false;
    int32_t v = 0;
    if (intermediate) {
      chosen = updated;
      v = rdfsno;
    } else if (subinterval || e) {
      // Phase "c" deletes only without autoacc. Phase "e" passes over the first subinterval when
      // VSWAP is set.
      chosen =
          zgdebg::st.debg(6) == 0 && cplog1::st.approxrun() == 0 && updated && (c ? !autoacc : !(ksint == 1 && vswap));
      v = c ? rdfsno : ve;
    }
    if (!chosen) continue;
    if (v == 2 && extra && name_of(l, 2).empty()) continue;
    zgcfn(st.mmnfl, st.afn, l, v, errmes);
    if (vx::passup(errmes, name)) return;
    int32_t ok = 0;
    opflpn(wrun, name_of(l, v), "wro", "unformatted", ok, errmes);
    if (vx::passup(errmes, name)) return;
    if (!ok) continue;
    // The final updated version is the run's result, so it is only cut back before its creation
    // records, not deleted, and its letter stays as it is.
    if (e && autoacc && v == 2 && !vswap && closing_is(st.flfm(l), "h")) {
      truncate_at_creation(wrun, name, errmes);
      if (vx::isE(errmes)) return;
      continue;
    }
    clseq(wrun, "delete", errmes);
    if (vx::passup(errmes, name)) return;
    letter(l, v).set("n");
    vx::ftext e2(70);
    if (vxefo(e2)) {
      vxto("      ... and has now been deleted.", errmes);
      if (vx::passup(errmes, name)) return;
    }
  }
}

// ERRMES on entry tells how the run ended: a text starting with "E" means a fatal error. It is
// saved, blanked for use by the calls here, and put back later. Temporary copies are deleted in
// both cases; after that an ordinary end only commits the new files, and a fatal one goes on to
// clean up by status letter.
void zgcdfe(int32_t numfl, int32_t rdun, int32_t& lfnord, int32_t wrun, int32_t lfnowr, int32_t rdfsno, int32_t wrfsno,
            int32_t extif, int32_t isextp, const std::array<int32_t, 4>& extp, fstr errmes) {
  constexpr std::string_view name = "ZGCDFE";
  using kxinc5::st;
  const std::string saved(errmes.view());
  const bool fatal = !saved.empty() && saved[0] == 'E';
  errmes.fill(' ');
  // In a fatal-error situation every failure is passed over.
  const auto failed = [&]() {
    if (!vx::isE(errmes)) return false;
    if (fatal) {
      errmes.fill(' ');
      return false;
    }
    peretm(name, errmes);
    return true;
  };
  const auto line = [&](std::string_view text) { vxtowe("t", 0, "x", text); };

  vx::ftext um(70);
  int32_t u = 0;
  // The unit request has its own message, so when no unit is free the temporary copies are simply
  // left and ERRMES is unaffected.
  vxunit("new", u, um);
  if (!vx::isE(um)) {
    // A flag is used instead of an immediate return so that the unit is given back before leaving.
    bool stop = false;
    for (int32_t l = 1; l <= st.mmnfl && !stop; ++l) {
      if (st.fltempcopy(l)[0] != 'y') continue;
      // A copy that is still open for reading must be closed before it can be opened again for
      // deletion. The message starts out as the saved text, so only an error that differs from it
      // counts as new.
      if (rdfsno == 1 && lfnord == l) {
        vx::ftext during(70, saved);
        clseq(rdun, "keep", during);
        if (vx::isE(during) && during.view() != saved) errmes.set(during.view());
        lfnord = 0;
        if ((stop = failed())) break;
      }
      int32_t ok = 0, used = 0;
      const std::string copy(name_of(l, 1));
      opsfpn(u, copy, "old", "unformatted", 0, used, ok, errmes);
      if ((stop = failed())) break;
      if (!ok) continue;
      clseq(u, "delete", errmes);
      if ((stop = failed())) break;
      st.fltempcopy(l).set("n");
      if (zgdebg::st.debg(201) != 0) {
        line("Deleted following file - it is a temporary copy of an original file:");
        line(copy);
      }
    }
    vxunit("end", u, um);
    if (stop) return;
  }
  errmes.set(saved);
  if (!fatal) {
    commit_outputs(errmes);
    return;
  }

  vxsefo(0);
  const int32_t last = std::min(st.mmnfl, numfl + 1);
  // A new file retained: the file of its own name stays as it was, and the
  // file is kept under the output's name for an incomplete file when it
  // holds any of the run's data (vx::drop_unwritten_outputs says so).
  const auto info = [&](int32_t unit) {
    vx::ftext e2(70);
    std::string given;
    if (vxfiles::name_of(unit, given) && vxfiles::staged(given)) {
      vxfiles::keep_staged(given);
      return;
    }
    vxiefn(0, unit, "%%Information. Retained (possibly incomplete) file", e2);
  };
  // Opens version V of file L in form F on RDUN and keeps (with the
  // information line) or deletes it; a failure to open is silent.
  const auto settle = [&](int32_t l, int32_t v, char f, bool keep) {
    vx::ftext e2(70);
    int32_t ok = 0, used = 0;
    opseq(rdun, name_of(l, v), "wro", f == 't' ? "formatted" : "unformatted", 0, used, ok, e2);
    if (!ok || vx::isE(e2)) return;
    if (keep) info(rdun);
    clseq(rdun, keep ? "keep" : "delete", e2);
  };
  vx::ftext e2(70);
  if (!isextp) {
    if (lfnord > 0 && in_table(lfnord, rdfsno)) {
      if (letter(lfnord, rdfsno)[0] == 'r') {
        // Versions 1 and 3 are kept, and 8 or 9 only if the file is not an updated one. Anything
        // else is deleted, for instance version 5.
        bool keep = false;
        if (rdfsno == 1) {
          keep = true;
        } else if (rdfsno == 3) {
          if (zgpostsim1::st.postsimpass1() == 0) line("?? [Expected PostsimPass1 true when RDFSNO=3]");
          keep = true;
        } else if (rdfsno == 8 || rdfsno == 9) {
          keep = !(closing_is(st.fludst(lfnord), "y") || closing_is(st.fltyp(lfnord), "wuv"));
        }
        clseq(rdun, keep ? "keep" : "delete", e2);
      } else {
        line("[Inconsistent LFNORD]");
      }
    }
    if (lfnowr > 0 && in_table(lfnowr, wrfsno)) {
      if (letter(lfnowr, wrfsno)[0] == 'w') {
        // The information line is written before closing because it finds the file's name through
        // the open unit.
        const bool keep = wrfsno == 1 || wrfsno == 2;
        if (keep) info(wrun);
        e2.fill(' ');
        clseq(wrun, keep ? "keep" : "delete", e2);
      } else {
        line("[Inconsistent LFNOWR]");
      }
    }
    for (int32_t l = 1; l <= last; ++l) {
      for (int32_t v = 1; v <= 9; ++v) {
        if (!in_table(l, v) || letter(l, v)[0] != 'd') continue;
        // The form in the table serves the ordinary files. For the extra entry it is replaced:
        // version 2 is text and the others are Header Array files.
        char f = st.flfm(l)[0];
        if (l == numfl + 1) {
          if (!extif) {
            line("[EXTIF problem]");
            continue;
          }
          f = v == 2 ? 't' : 'h';
        }
        // Versions 1 and 2 are retained as possibly incomplete; 3 to 9 are deleted.
        settle(l, v, f, v <= 2);
      }
    }
  } else {
    for (int32_t l = 1; l <= last; ++l) {
      for (const int32_t v : {2, 5, 6, 7, 8, 9}) {
        if (!in_table(l, v)) continue;
        const char c = letter(l, v)[0];
        if (c == 'r' || c == 'w') {
          // Each of versions 5, 6 and 7 has a unit of its own, and 2, 8 and 9 share the fourth, so
          // version 6 is closed on extp[1]. An open file is deleted here even when it is version
          // 2; a version 2 already closed with "d" is retained.
          const int32_t unit = v == 5 ? extp[0] : v == 6 ? extp[1] : v == 7 ? extp[2] : extp[3];
          e2.fill(' ');
          clseq(unit, "delete", e2);
        } else if (c == 'd') {
          const char f = v == 2 ? (l == numfl + 1 ? 't' : st.flfm(l)[0]) : 'h';
          settle(l, v, f, v == 2);
        }
      }
    }
  }
  // The new files that did not take their names (the Display file, still
  // open, goes at the stop).
  vx::drop_unwritten_outputs(false);
  // The caller gets back the error that ended the run, whatever went wrong during the clean-up.
  errmes.set(saved);
}
