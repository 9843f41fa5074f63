/*
 * Closes, rewinds, positions and deletes the files attached to units, and turns failing status
 * values into messages and an "E-" text in errmes. Most of the closing goes through clfile, which
 * clseq calls after a rewind and which the file-layer deletion reaches through clseq. An error
 * already in errmes on entry marks a close made on the way out of a failed run: the clean-up goes
 * on and the first error is kept where possible. Positioning works by reading records forward from
 * a rewound or current place. Deletions by name check or ignore failures depending on the routine,
 * so callers have to know which one they use.
 */
#include "run_frame/close_files.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "run_frame/creation_records.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/open_files.h"
#include "run_frame/platform.h"
#include "run_frame/strings.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {
void close_say(std::string_view line) { vxtowe("t", 0, "x", line); }

// Cuts the name to the length zpsll gives, so a blank-padded fixed text can be passed; the file
// system would take trailing blanks as part of the name.
std::string close_trimmed(std::string_view name) {
  return std::string(name.substr(0, static_cast<std::size_t>(zpsll(name))));
}

// The method word of vxtd1fl that opens the file and closes it with delete.
constexpr std::string_view file_layer_method = "filelayer";
}  // namespace

// Checks the unit, settles whether to delete, closes with retries and then updates the unit's
// record. With an error in errmes on entry (fatal), later failures do not end the work early
// except a failed close, which returns without a message of its own.
void clfile(int32_t unit, std::string_view status, fstr errmes) {
  const bool stopping = vxistp() != 0;
  bool fatal = vx::isE(errmes);

  int32_t connected = 0;
  vxflatun(unit, 1, "internal", connected, errmes);
  // A new error from the check returns at once in a normal run. While the run is stopping it is
  // treated like an error on entry, so that the file still gets closed.
  if (!fatal && vx::isE(errmes)) {
    if (!stopping) {
      peret("CLFILE");
      return;
    }
    fatal = true;
  }

  bool del = false, do_close = true;
  if (vx::same(status, "delete")) {
    del = true;
  } else if (!vx::same(status, "keep")) {
    // In a run that has already failed, an unknown status is taken as 'keep': the file is closed
    // and no second error is raised.
    if (fatal) {
      close_say(" (In subroutine CLFILE,");
      close_say("  status set to 'keep' for file in fatal error situation.) ");
    } else {
      vxpger(0);
      close_say(" Status must be lowercase 'keep' or 'delete'");
      errmes.set("E-Unexpected status");
      peretm("CLFILE", errmes);
      if (!stopping) return;
      fatal = true;
      // Here the wrong status is the first error of a stopping run. It is not known whether the
      // file should survive, so it is not closed, but the unit's record below is still updated.
      do_close = false;
    }
  }

  int32_t success_try = 0;
  if (do_close) {
    if (!del) {
      // A temporary converted copy is deleted whatever the close asks.
      int32_t u = unit;
      // The query gets its own error text, so that its failure does not overwrite what errmes
      // holds. It also gets a copy of the unit, because vxuni2 can write to that argument, as its
      // "new" call in vxtd1fl does.
      vx::ftext answer(6), st(70);
      vxuni2("tempc?", u, answer, st);
      if (vx::isE(st)) {
        if (!fatal) {
          errmes.set(st.view());
          peret("CLFILE");
          return;
        }
        // If the query fails during a failed run, the file counts as an ordinary one and is kept,
        // the choice that loses nothing.
        answer = "n";
      }
      del = answer[0] == 'y';
    }
    int32_t ios = 0;
    // Up to four tries with a pause after the first three. A close that works the third time
    // leaves success_try at 3; after the fourth failure there is no further wait and ios keeps the
    // last status.
    for (int32_t attempt = 1; attempt <= 4; ++attempt) {
      ios = vxfiles::close(unit, del);
      if (ios == 0) {
        success_try = attempt;
        break;
      }
      if (attempt < 4) vxjobs::vxsleep(15);
    }
    if (ios != 0) {
      if (fatal) return;
      close_say(" ");
      close_say("   ** ERROR closing file attached to unit number " + vx::rjust(unit, 6) + ".");
      close_say("      (IOSTAT value is " + vx::rjust(ios, 6) + ".)");
      vxtios(ios);
      errmes.set("E-Error closing unit");
      peretm("CLFILE", errmes);
      return;
    }
  }

  {
    // Withdraws the mark that "tempc?" asks about. A later file on the same unit number would
    // otherwise be deleted although its close asks for 'keep'.
    int32_t u = unit;
    vx::ftext d(6), st(70);
    vxuni2("nottempc", u, d, st);
    if (vx::isE(st) && !fatal) {
      errmes.set(st.view());
      peret("CLFILE");
      return;
    }
  }

  // Reports a close that needed more than one try; the value is 1 after an immediate success and 0
  // when no close was made. The scratch text takes the place of errmes when that already holds an
  // error.
  if (success_try >= 2) {
    vx::ftext st(70);
    vxto2(" [CLFILE. Success with ThisTry=%i. UNIT=%i.]", "\\x", " ", " ", success_try, unit,
          vx::isE(errmes) ? st.f() : errmes);
  }
}

// Rewinds the unit, closes it through clfile and then clears its Header Array mark, so that the
// next file on this unit does not inherit it.
void clseq(int32_t unit, std::string_view status, fstr errmes) {
  const bool stopping = vxistp() != 0;
  // After each step: a new error returns, unless the run is stopping.
  auto carry_on = [&](bool was_error) {
    if (was_error || !vx::isE(errmes)) return true;
    if (stopping) return true;
    peret("CLSEQ");
    return false;
  };
  // Taken afresh before each step, so that carry_on can tell a new error from an old one. With an
  // error on entry it stays true and all steps run. If the rewind fails while the run is stopping,
  // clfile sees that error on entry and closes as in a failed run.
  bool was = vx::isE(errmes);
  int32_t connected = 0;
  vxflatun(unit, 1, "internal", connected, errmes);
  if (!carry_on(was)) return;
  was = vx::isE(errmes);
  vxrew(unit, errmes);
  if (!carry_on(was)) return;
  was = vx::isE(errmes);
  clfile(unit, status, errmes);
  if (!carry_on(was)) return;
  if (vx::isE(errmes)) {
    vx::ftext st(70);
    vxbas1::setvxishafile(unit, 0, st);
  } else {
    vxbas1::setvxishafile(unit, 0, errmes);
    if (vx::isE(errmes) && !stopping) peret("CLSEQ");
  }
}

// The rewind is made in any case, but a failure is reported only when errmes holds no error yet,
// so that the first one stays.
void vxrew(int32_t unit, fstr errmes) {
  const int32_t ios = vxfiles::rewind(unit);
  if (ios == 0 || vx::isE(errmes)) return;
  close_say(" ");
  close_say("   ** ERROR rewinding file attached to unit number " + vx::rjust(unit, 6) + ".");
  vxtun(unit);
  close_say("      (IOSTAT value is " + vx::rjust(ios, 6) + ".)");
  vxtios(ios);
  errmes.set("E-ERROR REWINDING FILE");
  peretm("VXREW ", errmes);
}

// Steps back n records and stops at the first failure; the steps made before it are not undone.
// With n at 0 or below nothing happens.
void vxbsp(int32_t unit, int32_t n, fstr errmes) {
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t ios = vxfiles::backspace(unit);
    if (ios == 0) continue;
    vx::ftext st(70);
    vxto2("\\n  ** ERROR backspacing file attached to unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ", unit,
          ios, st);
    vxtun(unit);
    vxtios(ios);
    errmes.set("E-ERROR backspacing file");
    peretm("VXBSP ", errmes);
    return;
  }
}

void vxwndf(int32_t unit, fstr errmes) {
  const int32_t ios = vxfiles::endfile(unit);
  if (ios == 0) return;
  vxefer(unit, ios, errmes);
  peretm("VXWNDF", errmes);
}

// Leaves the unit just behind its last record, ready for more to be written. It counts the records
// up to the end of the file, rewinds and reads that many again, so the end itself is not run into
// the second time. With three records the first pass makes four reads and the second three; an
// empty file just ends up rewound. The flag positioned becomes 1 only on success.
void endseq(int32_t unit, std::string_view filetype, int32_t& positioned, fstr errmes) {
  positioned = 0;
  const bool binary = iccheq(filetype, "header") || iccheq(filetype, "unformatted");
  if (!binary && !iccheq(filetype, "formatted")) {
    vx::fail(errmes, "E-UNEXPECTED FILE TYPE", "ENDSEQ");
    return;
  }
  auto read_one = [&] {
    if (binary) {
      std::string head;
      // Asks for 0 bytes of the record, since passing over it is enough for counting.
      return vxfiles::read_record_head(unit, 0, head);
    }
    std::string line;
    return vxfiles::read_line(unit, line);
  };
  auto read_error = [&](int32_t ios) {
    vxto2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ", unit,
          ios, errmes);
    if (vx::passup(errmes, "ENDSEQ")) return;
    vx::fail(errmes, "E-Read error", "ENDSEQ");
  };

  vxrew(unit, errmes);
  if (vx::passup(errmes, "ENDSEQ")) return;
  // Records all read or written whole before, the file unchanged since:
  // both passes would read them without fault.
  if (binary && vxfiles::records_sound(unit)) {
    const vxfiles::unitfile* f = vxfiles::find(unit);
    // If the unit is not found or the seek fails, the two passes below still do the work.
    if (f && vxfiles::seek(unit, f->size) == 0) {
      positioned = 1;
      return;
    }
  }
  int64_t count = 0;
  while (true) {
    const int32_t ios = read_one();
    if (ios == vxfiles::ios_eof) break;
    if (ios != 0) return read_error(ios);
    ++count;
  }
  vxrew(unit, errmes);
  if (vx::passup(errmes, "ENDSEQ")) return;
  for (int64_t k = 1; k <= count; ++k) {
    const int32_t ios = read_one();
    // The first pass found this many records, so an end reached here means that the file no longer
    // gives the same ones.
    if (ios == vxfiles::ios_eof) {
      vxto("\\n Premature end-of-file on second pass", errmes);
      if (vx::passup(errmes, "ENDSEQ")) return;
      vxto2("  (Unit number is %i, IOSTAT value is %i.)", "\\x", " ", " ", unit, ios, errmes);
      if (vx::passup(errmes, "ENDSEQ")) return;
      vx::fail(errmes, "E-Premature EOF", "ENDSEQ");
      return;
    }
    if (ios != 0) return read_error(ios);
  }
  positioned = 1;
}

// Looks for a record that begins with label, first from the current place to the end, then once
// more from the start. Standing behind record 5 of 8, the first round reads 6 to 8 and the second
// 1 to 8. On a match the unit stands behind that record and leadfield holds the label; without
// one, found is 0, errmes stays free of an error and the unit is rewound.
void psfils(int32_t unit, std::string_view label, fstr leadfield, int32_t& found, fstr errmes) {
  found = 0;
  // The lengths have to agree because the comparison below covers the whole of leadfield; a
  // shorter label could not match.
  tsteqi(static_cast<int32_t>(label.size()), leadfield.len(), "E 1 110", errmes);
  if (vx::passup(errmes, "PSFILS")) return;
  const std::size_t n = leadfield.size();
  for (int round = 1; round <= 2; ++round) {
    while (true) {
      std::string head;
      int32_t ios = vxfiles::read_record_head(unit, n, head);
      if (ios == vxfiles::ios_eof) break;
      // A record too short to hold the label is reported as a read error and not passed over as a
      // different header.
      if (ios == 0 && head.size() < n) ios = vxfiles::ios_record_short;
      if (ios != 0) {
        close_say("Header is: " + std::string(label));
        vxrerr(unit, ios, errmes);
        peretm("PSFILS", errmes);
        return;
      }
      leadfield.set(head);
      if (leadfield.view() == label) {
        found = 1;
        return;
      }
    }
    vxrew(unit, errmes);
    if (vx::passup(errmes, "PSFILS")) return;
  }
}

// The strict form of psfils: a label that is not found becomes an error here, so a caller that can
// do without the header should use psfils.
void posfil(int32_t unit, std::string_view label, fstr leadfield, fstr errmes) {
  int32_t found = 0;
  psfils(unit, label, leadfield, found, errmes);
  if (vx::passup(errmes, "POSFIL")) return;
  if (found) return;
  vxto2(" \\%\\% While searching unit number %i,", "\\n  unable to find header '%s'.", label, " ", unit, 0, errmes);
  if (vx::passup(errmes, "POSFIL")) return;
  vxtun(unit);
  errmes.set("E-Header \"" + std::string(label) + "\" not found");
  peretm("POSFIL", errmes);
}

// Tries up to six times, the odd attempts by the operating system and the even ones by the file
// layer, and looks after each whether the name is gone. That check decides, because the operating
// system method does not report its failures. A file that was missing from the start counts as
// deleted after the first attempt.
void vxd1fl(std::string_view fname, int32_t report, fstr errmes) {
  const std::string name = close_trimmed(fname);
  for (int32_t attempt = 1; attempt <= 6; ++attempt) {
    // The pauses add up when the file stays: five of 28 and six of 12 make 212 in the units of
    // vxsleep.
    if (attempt >= 2) vxjobs::vxsleep(28);
    vxtd1fl(name, attempt % 2 == 1 ? std::string_view("opsys") : file_layer_method, errmes);
    if (vx::passup(errmes, "VXD1FL ")) return;
    vxjobs::vxsleep(12);
    int32_t exists = 0;
    vxflexst(name, exists, errmes);
    if (vx::passup(errmes, "VXD1FL ")) return;
    if (!exists) return;
  }
  // With report 0 a file that could not be deleted leaves no message and no error, so the caller
  // has to check for itself if it matters.
  if (!report) return;
  vxto1("\\n Unable to delete file \"%t\"", name, 0, errmes);
  if (vx::passup(errmes, "VXD1FL ")) return;
  vx::fail(errmes, "E-Unable to delete file", "VXD1FL ");
}

void vxtd1fl(std::string_view fname, std::string_view method, fstr errmes) {
  const std::string name = close_trimmed(fname);
  if (vx::same(method, "opsys")) {
    vx::ftext os(7);
    vxwopsys(os);
    if (!vx::same(os, "windows") && !vx::same(os, "unix")) {
      vx::interr(errmes, "E-Unexpected operating system: " + os.str(), "VXTD1FL");
      return;
    }
    // Removes the entry itself (a link, not what it points to); directories
    // are left alone.  The name never passes through a shell.
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(name, ec);
    // A failure to remove is left in ec and not passed on; vxd1fl finds out by asking whether the
    // file still exists.
    if (!ec && st.type() != std::filesystem::file_type::not_found && st.type() != std::filesystem::file_type::directory)
      std::filesystem::remove(name, ec);
    return;
  }
  if (vx::same(method, file_layer_method)) {
    const int32_t echo = vxefo(errmes);
    if (vx::passup(errmes, "VXTD1FL")) return;
    // Echoing is turned off for this internal opening and closing. The saved setting is put back
    // below whether or not an error came up in between.
    vxsefo(0);
    int32_t unit = 0;
    vx::ftext desc(6, "DELFIL");
    vxuni2("new", unit, desc, errmes);
    if (!vx::isE(errmes)) {
      int32_t ok = 0;
      vx::opflpn_with(vx::plain_creation, unit, name, "old", "formatted", ok, errmes);
      // A file that does not open without giving an error leaves ok at 0: nothing is deleted and
      // nothing reported.
      if (!vx::isE(errmes) && ok) clseq(unit, "delete", errmes);
      vx::ftext st(70);
      // The unit is handed back even when the opening or the deletion failed, as it would
      // otherwise stay taken. The scratch text keeps an earlier error from being overwritten.
      vxunit("end", unit, vx::isE(errmes) ? st.f() : errmes);
    }
    vxsefo(echo);
    vx::passup(errmes, "VXTD1FL");
    return;
  }
  vx::interr(errmes, "E-Unexpected MethodToUse " + std::string(method), "VXTD1FL");
}

void vxdfld(std::string_view directory, fstr errmes) {
  const int32_t echo = vxefo(errmes);
  if (vx::passup(errmes, "VXDFLD")) return;
  vxsefo(0);
  vx::ftext os(7);
  vxwopsys(os);
  if (!vx::same(os, "windows") && !vx::same(os, "unix")) {
    // The echo setting has to be restored on this early return too.
    vxsefo(echo);
    vx::interr(errmes, "E-Unexpected operating system: " + os.str(), "VXDFLD");
    return;
  }
  // Every entry of the directory that is not itself a directory; the names
  // never pass through a shell.
  namespace fs = std::filesystem;
  std::vector<fs::path> doomed;
  std::error_code ec;
  // A directory that cannot be opened gives no entries and no error. If the listing breaks off
  // midway, the entries gathered so far are still removed.
  for (fs::directory_iterator it(close_trimmed(directory), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    const auto st = it->symlink_status(e2);
    // The status is that of the entry itself, so a link to a directory is removed as a link while
    // real directories stay.
    if (!e2 && st.type() != fs::file_type::directory) doomed.push_back(it->path());
  }
  // Removal waits until the listing is finished, because whether a running directory iterator
  // notices changes is left open by the standard. One entry that cannot be removed does not keep
  // the others from being tried.
  for (const auto& p : doomed) {
    std::error_code e2;
    fs::remove(p, e2);
  }
  vxsefo(echo);
}

// Discards the new files still held under temporary names after an error and tells the user about
// each. With open_too false, files still open are passed over and stay staged.
void vx::drop_unwritten_outputs(bool open_too) {
  for (const std::string& name : vxfiles::staged_names()) {
    if (!open_too && vxfiles::staged_open(name)) continue;
    vx::ftext e(70);
    vx::label_file(0, name, "%%Information. Because of the error, not written: new file", e);
    // Filled by discard_staged when something was left on disk, in which case a second notice
    // gives the name under which it can be found.
    std::string kept;
    vxfiles::discard_staged(name, &kept);
    if (!kept.empty()) vx::label_file(0, kept, "%%Information. Retained (possibly incomplete) file", e);
  }
}
