/*
 * Opens existing and new sequential files on units and tells the user why an open failed. Control
 * runs from the name dialogue in opsfl_with, through the opening by type in opsfpn_with, down to
 * opseq2, which makes up to four tries with one seq_opener. The reason for a failed try goes into
 * the shared record vxopen::st.oseq; opseq2 clears it at its start and explain_failure turns it
 * into text, so the text has to be written before another file is opened. A failed open normally
 * comes back as ok 0, while errmes carries errors and is checked after the calls that can set it.
 * The unit must already be allocated from the pool, because opsfpn_with marks its slot once the
 * file is open.
 */
#include "run_frame/open_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "run_frame/close_files.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/platform.h"
#include "run_frame/record_format.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace vxbas1 {

namespace {
// The handed-out slot of the unit, or 0.
int32_t slot_of(int32_t unit) {
  // Slots count from 1 and units from first_unit, so slot 1 holds unit first_unit and slot 3 holds
  // first_unit + 2. A slot counts only while its unitalloc entry is not 0.
  for (int32_t i = 1; i <= npool; ++i)
    if (st.unitalloc(i) != 0 && first_unit - 1 + i == unit) return i;
  // 0 can stand for "not found" because no slot has that number; callers must test for it before
  // indexing.
  return 0;
}
}  // namespace

// Stores the mark in the slot of the unit, so it fails with an internal error, changing nothing,
// when the unit is not allocated.
void setvxishafile(int32_t unit, int32_t value, fstr errmes) {
  const int32_t i = slot_of(unit);
  if (i == 0) {
    vx::interr(errmes, "E-Unit not allocated", "SetVXIsHAFile");
    return;
  }
  st.vxishafile(i) = value;
}

// Sets value to 0 before the lookup, so a caller that gets an error still reads a defined value.
void getvxishafile(int32_t unit, int32_t& value, fstr errmes) {
  value = 0;
  const int32_t i = slot_of(unit);
  if (i == 0) {
    vx::interr(errmes, "E-Unit not allocated", "GetVXISHAFile");
    return;
  }
  value = st.vxishafile(i);
}

}  // namespace vxbas1

namespace {

// The status once decoded: "new" and "nwk" both become fresh, and none marks a word that is not
// accepted.
enum class status_word { none, old, wro, fresh };

// Callers must reject none themselves: seq_opener would treat it like an existing file, since it
// only tells fresh from the rest.
status_word status_of(std::string_view status) {
  if (iccheq(status, "old")) return status_word::old;
  if (iccheq(status, "wro")) return status_word::wro;
  if (iccheq(status, "new") || iccheq(status, "nwk")) return status_word::fresh;
  return status_word::none;
}

// How one pass of a try ended (refused: the name may not be given to a new
// file, which no other try changes).
enum class pass_end { done, failed_try, failed_open, inquiry_failed, error, refused };

// The opening of one sequential file on UNIT under NAME, pass by pass and
// try by try.
struct seq_opener {
  int32_t unit;
  // Held by reference, so the string has to outlive the opener; opseq2 keeps it as a local beside
  // it.
  const std::string& name;
  status_word sw;
  bool formatted;
  int32_t reclused;
  fstr errmes;
  // The initializer reads formatted, which must therefore stay declared above this field; passes
  // depends on sw in the same way.
  char fm = formatted ? 'f' : 'u';
  // An old file needs one pass. A "wro" file is opened, closed and opened again, and a new file is
  // made on trial before it is made for good, so both take two.
  int passes = sw == status_word::old ? 1 : 2;
  // Status of the latest open, rewind or close in old_pass, the latest open in new_pass, or a
  // failed inquiry; opseq2 reports it when it gives up.
  int32_t last_status = 0;
  // A new file made here and not deleted since: a failed open removes it,
  // so that no empty file is left under the name.
  bool created = false;

  // Cleans up after an open that is given up: first the unit, then the reserved name, then a file
  // made here. opseq2 calls it on each way out of its loop except success, where the unit must
  // stay connected.
  void let_go() {
    vxfiles::disconnect(unit);
    // A name that the run had taken for the file is let go.
    vxfiles::release_reserved(name);
    // Without this test a failed open of an existing file would go on to delete that file.
    if (!created) return;
    // A staged output's temporary file, never the file of its name.
    const bool staged = vxfiles::staged(name);
    const std::string made = staged ? vxfiles::staged_file(name) : name;
    std::error_code ec;
    // The overload with an error code does not throw, and its result is ignored: a file that
    // cannot be removed does not hide the reason for the failed open.
    if (!made.empty()) std::filesystem::remove(made, ec);
    created = false;
  }
  // The return value says whether the inquiry worked, and the answer itself goes to ex. A failed
  // inquiry is thus kept apart from a file that is not there.
  bool exists(int32_t& ex) {
    const int32_t s = vxfiles::inquire_exists(name, ex);
    if (s != 0) last_status = s;
    return s == 0;
  }
  bool opened_here(int32_t& op) {
    int32_t u = 0;
    const int32_t s = vxfiles::inquire_opened(name, op, u);
    if (s != 0) last_status = s;
    // A file connected to some other unit does not count as opened by this opener, so op is
    // cleared.
    if (op && u != unit) op = 0;
    return s == 0;
  }
  pass_end old_pass(int pass);
  pass_end new_pass(int pass);
  pass_end clear_name(int pass);
  pass_end delete_existing();
  // Every pass of one try.
  pass_end one_try() {
    // The loop goes on only while passes end in done, so the result is that of the first pass that
    // failed, or done when all of them succeeded.
    pass_end end = pass_end::done;
    for (int pass = 1; pass <= passes && end == pass_end::done; ++pass)
      end = sw == status_word::fresh ? new_pass(pass) : old_pass(pass);
    return end;
  }
};

// What the existing name is when it is not a regular file (its link
// followed): "a directory", "a FIFO (named pipe)", ...; empty for a regular
// file or a name that does not exist.  FIFOS_ONLY asks only for what
// reading could wait on for ever: a FIFO or a socket.
std::string not_regular(const std::string& name, bool fifos_only) {
  // stat follows links, so a link to a directory is reported as a directory. When stat fails the
  // result is empty, and the caller's own existence test deals with a missing name.
  struct stat sb;
  if (::stat(name.c_str(), &sb) != 0 || S_ISREG(sb.st_mode)) return {};
  if (S_ISFIFO(sb.st_mode)) return "a FIFO (named pipe)";
  if (S_ISSOCK(sb.st_mode)) return "a socket";
  if (fifos_only) return {};
  if (S_ISDIR(sb.st_mode)) return "a directory";
  if (S_ISCHR(sb.st_mode)) return "a character device";
  if (S_ISBLK(sb.st_mode)) return "a block device";
  return "a special file";
}

// An existing file opened (read only for "old").  A file to read that is
// not a regular file is refused before anything looks into it: a FIFO
// would keep the run waiting for a writer, a directory or a device holds
// no data of a file.  (A file opened to be written, "wro", may be a
// device, but not a FIFO.)
pass_end seq_opener::old_pass(int pass) {
  int32_t ex = 0, op = 0;
  // Checked once per try and before the open, because opening a FIFO can block. The answer is
  // refused rather than failed_try, since waiting and trying again would not change what the name
  // is.
  if (pass == 1) {
    std::string kind = not_regular(name, sw == status_word::wro);
    if (!kind.empty()) {
      vxopen::st.oseq.omess = 7;
      vxopen::st.oseq.kind = std::move(kind);
      return pass_end::refused;
    }
  }
  if (!exists(ex)) return pass_end::inquiry_failed;
  if (!ex) {
    vxopen::st.oseq.omess = 4;
    return pass_end::failed_try;
  }
  // vxlahtbf looks into a binary file before it is opened and leaves its finding in omess. A value
  // other than 0 ends the try; explain_failure words 21 and 22 as the other record format.
  if (sw == status_word::old && !formatted) {
    vxlahtbf(name, vxopen::st.oseq.omess, errmes);
    if (vx::isE(errmes)) return pass_end::error;
    if (vxopen::st.oseq.omess != 0) return pass_end::failed_try;
  }
  vxfiles::open_options opts;
  opts.status = 'o';
  opts.form = fm;
  opts.read_only = sw == status_word::old;
  // A record length is passed on only for files to be written; an old file is opened with the
  // length left at its default.
  if (sw == status_word::wro && reclused > 0) opts.recl = reclused;
  last_status = vxfiles::open(unit, name, opts);
  // omess is still 0 here, so the user gets the general explanation together with the status of
  // the open.
  if (last_status != 0) return pass_end::failed_open;
  if (!opened_here(op)) return pass_end::inquiry_failed;
  // The open reported success, yet the file is not connected to this unit, which is explained as a
  // file in use elsewhere.
  if (!op) {
    vxopen::st.oseq.omess = 1;
    return pass_end::failed_try;
  }
  // Only the last pass leaves the file open for the run, so only there is it put at its beginning.
  if (pass == passes && (last_status = vxfiles::rewind(unit)) != 0) {
    vxopen::st.oseq.omess = 1;
    return pass_end::failed_open;
  }
  // The first "wro" pass closes the file and keeps it, so the second pass can open it afresh. An
  // old file has a single pass and must not be closed here.
  if (sw == status_word::wro && pass == 1 && (last_status = vxfiles::close(unit, false)) != 0) {
    vxopen::st.oseq.omess = 1;
    return pass_end::failed_open;
  }
  return pass_end::done;
}

// What has the name before a new file takes it: on the first pass a file
// that the run guards, or something that is not a file, is never replaced;
// a link is replaced itself.
pass_end seq_opener::clear_name(int pass) {
  // The check belongs to the first pass: by the second, the name has been cleared and perhaps
  // staged.
  if (pass == 1) {
    std::string what;
    const int32_t s = vxfiles::check_new(name, what, unit);
    if (s == vxfiles::ios_not_a_file || s == vxfiles::ios_guarded) {
      vxopen::st.oseq.omess = s == vxfiles::ios_not_a_file ? 5 : 6;
      vxopen::st.oseq.guarded = what;
      return pass_end::refused;
    }
    if (s != 0) {
      last_status = s;
      return pass_end::inquiry_failed;
    }
    // Staging comes after the check, so a refused name is not staged. From here on
    // vxfiles::staged(name) tells let_go to remove the temporary file and not the one of this
    // name.
    if (vxopen::st.stage_new) vxfiles::stage(name);
  }
  // The link of a staged name is left alone here, because the new file is first made under a
  // temporary name.
  if (!vxfiles::staged(name)) {
    std::error_code ec;
    if (std::filesystem::is_symlink(name, ec)) {
      // A false result means that nothing was removed, and it counts as a failure just like an
      // error code does.
      if (!std::filesystem::remove(name, ec) || ec) {
        vxopen::st.oseq.omess = 2;
        return pass_end::failed_try;
      }
      vxto1("\\n  (Existing file \\b'%s'\\b has been deleted.)", name, 0, errmes);
      if (vx::isE(errmes)) return pass_end::error;
    }
  }
  return pass_end::done;
}

// Deletes the existing file of the name: opens it and closes it with delete
// (a file that may not be written is not replaced).
pass_end seq_opener::delete_existing() {
  int32_t ex = 0, op = 0;
  vxfiles::open_options old;
  old.status = 'o';
  // The existing file may have been written in the other form. The form of the new file is tried
  // first and the opposite one below, so a text file can give way to a binary one and the reverse.
  old.form = fm;
  bool is_open = vxfiles::open(unit, name, old) == 0;
  if (is_open) {
    if (!opened_here(op)) return pass_end::inquiry_failed;
    // An open that succeeded without connecting this unit is treated like a failed one, which
    // leads to the attempt with the other form.
    is_open = op != 0;
  }
  if (!is_open) {
    old.form = formatted ? 'u' : 'f';
    if (vxfiles::open(unit, name, old) != 0) {
      vxopen::st.oseq.omess = 2;
      return pass_end::failed_try;
    }
    if (!opened_here(op)) return pass_end::inquiry_failed;
    if (!op) {
      vxopen::st.oseq.omess = 2;
      return pass_end::failed_try;
    }
  }
  if (vxfiles::close(unit, true) != 0) {
    vxopen::st.oseq.omess = 2;
    return pass_end::failed_try;
  }
  // The file just deleted may be one that an earlier try made here. Clearing the mark keeps let_go
  // from removing whatever takes the name later.
  created = false;
  // The close alone is not taken as proof: the message to the user is written only once an inquiry
  // finds the name gone.
  if (!exists(ex)) return pass_end::inquiry_failed;
  if (ex) {
    vxopen::st.oseq.omess = 2;
    return pass_end::failed_try;
  }
  vxto1("\\n  (Existing file \\b'%s'\\b has been deleted.)", name, 0, errmes);
  if (vx::isE(errmes)) return pass_end::error;
  return pass_end::done;
}

// A new file: the first pass writes a line and deletes the file again, to
// see that it can be made; the second makes it for the run.
pass_end seq_opener::new_pass(int pass) {
  int32_t ex = 0, op = 0;
  // Runs on both passes, since a link could have appeared under the name between them; only its
  // guard check and staging are limited to the first.
  if (const pass_end end = clear_name(pass); end != pass_end::done) return end;
  if (!exists(ex)) return pass_end::inquiry_failed;
  if (ex) {
    if (const pass_end end = delete_existing(); end != pass_end::done) return end;
  }
  vxfiles::open_options opts;
  opts.status = 'n';
  opts.form = fm;
  opts.recl = reclused > 0 ? reclused : 0;
  last_status = vxfiles::open(unit, name, opts);
  if (last_status != 0) return pass_end::failed_open;
  // Set directly after the open, before any step that can fail, so let_go removes the empty file
  // whichever later check ends the attempt.
  created = true;
  if (!exists(ex) || !opened_here(op)) return pass_end::inquiry_failed;
  if (!ex || !op) return pass_end::failed_try;
  if (pass == 1) {
    // The trial file is removed if the run is interrupted before it is
    // deleted here, also once it holds its line.
    vxfiles::working(unit);
    // The trial line has to match the form of the unit: a text line for formatted, a record for
    // unformatted.
    const int32_t w = formatted ? vxfiles::write_line(unit, "OPSEQ2") : vxfiles::write_record(unit, "OPSEQ2");
    // A name that the run had taken stays taken for the file made next.
    const int32_t c = w != 0                         ? 0
                      : vxfiles::from_reserved(unit) ? vxfiles::close_keeping_name(unit)
                                                     : vxfiles::close(unit, true);
    if (w != 0 || c != 0) {
      // The system's reason goes with the explanation (a full disk).
      vxopen::st.oseq.omess = 3;
      // The status of the write comes first. The close is skipped when the write fails, so c is
      // then 0 and would report no reason.
      vxopen::st.oseq.iostat = w != 0 ? w : c;
      vxopen::st.oseq.iostat_known = 1;
      return pass_end::failed_try;
    }
    // The trial file is gone, so a failure before the second pass makes its own file must not
    // delete anything. That pass sets the mark again.
    created = false;
    if (!exists(ex)) return pass_end::inquiry_failed;
    if (ex) {
      vxopen::st.oseq.omess = 3;
      return pass_end::failed_try;
    }
  }
  return pass_end::done;
}

}  // namespace

// The caller tells the outcomes apart by ok and errmes together: ok 0 without an error is an
// ordinary failure, with its reason in vxopen::st.oseq.
void opseq2(int32_t unit, std::string_view fname, std::string_view status, std::string_view form, int32_t reclask,
            int32_t& reclused, int32_t& ok, int32_t, fstr errmes) {
  // Starts from an empty record, so no reason, kind or status of an earlier file can show up in
  // the explanation of this one.
  vxopen::st.oseq = vxopen::oseqrec{};
  ok = 0;
  reclused = 0;
  const status_word sw = status_of(status);
  const bool formatted = iccheq(form, "formatted");
  if (sw == status_word::none || (!formatted && !iccheq(form, "unformatted"))) {
    vx::interr(errmes, "E-Unexpected STATUS or FORM", "OPSEQ2");
    return;
  }
  const int32_t n = nlfnam(fname, 0, errmes);
  if (vx::passup(errmes, "OPSEQ2")) return;
  // A negative length would turn into a huge count when cast to size_t, so it is raised to 0 and
  // gives an empty name.
  const std::string name(fname.substr(0, static_cast<std::size_t>(std::max(0, n))));
  if (vx::rtrim(name).empty()) {
    // No name: nothing can be opened (a file named by blanks is never made).
    vxopen::st.oseq.iostat = ENOENT;
    vxopen::st.oseq.iostat_known = 1;
    return;
  }

  if (formatted && reclask > 0) {
    int32_t mx = 0;
    vxbnf1("mxrecl", mx, errmes);
    if (vx::passup(errmes, "OPSEQ2")) return;
    // The line length is kept between 80 and mx. With mx at 500, a request of 40 gives 80, 132
    // stays 132 and 1000 gives 500. For unformatted files, or when nothing is asked, reclused
    // stays 0.
    reclused = std::max(80, std::min(reclask, mx));
    int32_t u = unit;
    // The width in the code handed to vxunit is held to three digits: 132 gives "w132", and 2000
    // gives "w999" while reclused itself stays 2000.
    vxunit("w" + vx::itoa(std::min(reclused, 999)), u, errmes);
    if (vx::passup(errmes, "OPSEQ2")) return;
  }

  // One opener serves all four tries, so it still knows about a file that an earlier try made and
  // did not delete.
  seq_opener o{unit, name, sw, formatted, reclused, errmes};
  for (int32_t thistry = 1; thistry <= 4; ++thistry) {
    // Cleared for each try, so the explanation describes the last try and not a reason that a
    // later one got past.
    vxopen::st.oseq.omess = 0;
    vxopen::st.oseq.iostat_known = 0;
    switch (o.one_try()) {
      case pass_end::done:
        ok = 1;
        if (thistry > 1) {
          vxto2(" [OPSEQ2. Success with ThisTry=%i. File=", "\"%t\"]", name, " ", thistry, 0, errmes);
          vx::passup(errmes, "OPSEQ2");
        }
        return;
      // errmes already holds the error, so the opener only cleans up and returns without another
      // try.
      case pass_end::error:
        peret("OPSEQ2");
        o.let_go();
        return;
      case pass_end::refused:
        o.let_go();
        return;
      // A failed inquiry ends the open at once, whichever try it is. inquiry_failed makes
      // explain_failure call the status an Inquire error.
      case pass_end::inquiry_failed:
        vxopen::st.oseq.inquiry_failed = 1;
        vxopen::st.oseq.iostat = o.last_status;
        vxopen::st.oseq.iostat_known = 1;
        o.let_go();
        opnofh(name, n, o.last_status, errmes);
        vx::passup(errmes, "OPSEQ2");
        return;
      case pass_end::failed_open:
        // The first three tries fall through to the pause below; only the fourth records the
        // status, cleans up and reports.
        if (thistry == 4) {
          vxopen::st.oseq.iostat = o.last_status;
          vxopen::st.oseq.iostat_known = 1;
          o.let_go();
          opnofh(name, n, o.last_status, errmes);
          vx::passup(errmes, "OPSEQ2");
          return;
        }
        break;
      // Unlike a failed open, this leaves iostat as it is: new_pass fills it in when the trial
      // write or close fails, and otherwise iostat_known stays 0.
      case pass_end::failed_try:
        if (thistry == 4) {
          o.let_go();
          return;
        }
        break;
    }
    // Reached after tries 1 to 3 only, which gives a file held for a moment by another program
    // time to come free.
    vxjobs::vxsleep(20);
  }
}

void opseq(int32_t unit, std::string_view fname, std::string_view status, std::string_view form, int32_t reclask,
           int32_t& reclused, int32_t& ok, fstr errmes) {
  opseq2(unit, fname, status, form, reclask, reclused, ok, 0, errmes);
  vx::passup(errmes, "OPSEQ");
}

namespace {

// The lines of a failed open, by what opseq2 found.
void explain_failure(status_word sw, std::string_view name, fstr errmes) {
  const int32_t omess = vxopen::st.oseq.omess;
  // Both helpers return false once errmes holds an error, so a chain of them joined with && or ||
  // stops at the first line that cannot be written.
  auto say = [&](std::string_view fmt) {
    vxto(fmt, errmes);
    return !vx::isE(errmes);
  };
  auto say1 = [&](std::string_view fmt, std::string_view t) {
    vxto1(fmt, t, 0, errmes);
    return !vx::isE(errmes);
  };
  auto closing = [&] {
    return say1(" [If so, you will need to close the file in \\n%s.]", "  that application before proceeding here") &&
           say1(" Alternatively, perhaps the file is owned by another \\n%s.", "  user, or is read only");
  };
  // Used for omess 0, where the open itself failed and no particular cause was found.
  auto general = [&] {
    if (!say(" This may be because this file does not exist, or ")) return false;
    vxto2("\\n  because this is not a legal file name,\\n%s\\n%s", "\\x",
          "  or an existing version of this file may be in use", "  in another application. [If so, you will need to",
          0, 0, errmes);
    if (vx::isE(errmes)) return false;
    return say1("  close the file in that application before\\n%s]", "  proceeding here.") &&
           say1(" Alternatively, perhaps the file is owned by another \\n%s.", "  user, or is read only");
  };

  if (sw == status_word::fresh) {
    if (!say1("\\n \\%\\% UNABLE TO CREATE NEW FILE \\b'%t'.", name)) return;
    if (omess == 2) {
      if (!say1(" It seems that the file already exists but cannot %s.", "be deleted") ||
          !say1(" Maybe the existing version of this file is\\n%s", "   in use in another application.") || !closing())
        return;
    } else if (omess == 3) {
      if (!say1(" Unable to write to new file \\n%s", name) ||
          !say1(" Is this file open in another application or\\n%s", " is writing not permitted in this directory?"))
        return;
    } else if (omess == 5) {
      if (!say(" The name is that of a directory, a device, a pipe or a socket,") ||
          !say("  which is never replaced by a new file."))
        return;
    } else if (omess == 6) {
      if (!say1(" This is %t of this run,", vxopen::st.oseq.guarded) ||
          !say("  which the run must not write over: give the new file another name."))
        return;
    } else if (omess == 0) {
      if (!general()) return;
    } else {
      // Only the reasons that a new file can leave are handled above, so a new omess value set in
      // new_pass or its helpers needs its own branch here.
      vx::interr(errmes, "E-Expect OMESS=0. new/nwk cases", "OPSFPN");
      return;
    }
  } else {
    if (!say1("\\n \\%\\% UNABLE TO OPEN EXISTING FILE \\b'%t'.", name)) return;
    if (omess == 1) {
      if (!say1(" It seems that the file may be in use in %s.", "another application") || !closing()) return;
    } else if (omess == 4) {
      if (!say("  It seems that the file does not exist.")) return;
    } else if (omess == 7) {
      if (!say1(" It is %t, not a regular file,", vxopen::st.oseq.kind) || !say("  and only regular files are read."))
        return;
    } else if (omess == 21 || omess == 22) {
      if (!say(" This file is a binary file in the other record format.") ||
          !say("  It must be converted to this program's format before this program can read it."))
        return;
    } else if (omess == 0) {
      if (!general()) return;
    } else {
      vxto1(" [OMESS=%i]", " ", omess, errmes);
      if (vx::isE(errmes)) return;
      vx::interr(errmes, "E-Expect OMESS=0. old/wro cases", "OPSFPN");
      return;
    }
  }
  // The status is shown only when the last attempt stored one; otherwise iostat may be a leftover
  // from an earlier try.
  if (vxopen::st.oseq.iostat_known) {
    vxtios(vxopen::st.oseq.iostat);
    vxto1(
        vxopen::st.oseq.inquiry_failed ? "     [IOSTAT value is %i, an Inquire error.]" : "     [IOSTAT value is %i.]",
        " ", vxopen::st.oseq.iostat, errmes);
  }
}

}  // namespace

namespace vx {

// The order matters: a binary file is converted first, then opened, then its unit is marked, and
// only then is the creation information read through that unit.
void opsfpn_with(creation_reader read_creation, int32_t unit, std::string_view fname, std::string_view status,
                 std::string_view type, int32_t reclask, int32_t& reclused, int32_t& ok, fstr errmes) {
  vxopen::st.oseq.omess = 0;
  ok = 0;
  const status_word sw = status_of(status);
  const bool header = iccheq(type, "header"), unformatted = iccheq(type, "unformatted");
  const bool formatted = iccheq(type, "formatted"), print = iccheq(type, "print");
  if (sw == status_word::none || !(header || unformatted || formatted || print)) {
    vx::interr(errmes, "E-UNEXPECTED STATUS: " + std::string(status) + " OR TYPE: " + std::string(type), "OPSFPN");
    return;
  }
  if (print && sw != status_word::fresh) {
    vx::interr(errmes, "E-PRINT FILES CANNOT BE OLD FILES", "OPSFPN");
    return;
  }
  // 512 is the size of the texts that hold the name below, here and in the vxcvnm record.
  if (fname.size() > 512) {
    vx::interr(errmes, "E-CONVNM not long enough", "OPSFPN");
    return;
  }
  const bool binary = header || unformatted;
  vx::ftext toopen(512);
  int32_t converted = 0;
  // Only an old binary file can be replaced by a converted copy. toopen then names the file that
  // is really opened, while fname stays the name that was asked for.
  if (binary && sw == status_word::old) {
    vxcvbf(fname, converted, toopen, errmes);
    if (vx::passup(errmes, "OPSFPN")) return;
  } else {
    toopen = fname;
  }
  vxopen::st.vxcvnm.converted = converted ? 'y' : 'n';
  vxopen::st.vxcvnm.opened = toopen.view();
  vxopen::st.vxcvnm.asked = fname;

  opseq(unit, toopen, status, binary ? "unformatted" : "formatted", reclask, reclused, ok, errmes);
  if (vx::passup(errmes, "OPSFPN")) return;

  // Messages show the name the caller gave, even when a converted copy was the file being opened.
  const std::string shown(fname.substr(0, static_cast<std::size_t>(zpsll(fname))));
  if (!ok) {
    explain_failure(sw, shown, errmes);
    vx::passup(errmes, "OPSFPN");
    return;
  }

  if (converted) {
    // Marks the unit as holding a temporary copy, then asks for the mark back; an answer other
    // than y is an internal error.
    int32_t u = unit;
    vx::ftext answer(6);
    vxuni2("tempcopy", u, answer, errmes);
    if (vx::passup(errmes, "OPSFPN")) return;
    vxuni2("tempc?", u, answer, errmes);
    if (vx::passup(errmes, "OPSFPN")) return;
    if (answer[0] != 'y') {
      vx::interr(errmes, "E-Expect UNDESC=y but found UNDESC=" + answer.str(), "OPSFPN");
      return;
    }
  }
  // The mark is cleared first, because a unit from the pool may still carry the one of an earlier
  // file. For a type other than header this is also where an unallocated unit is noticed.
  vxbas1::setvxishafile(unit, 0, errmes);
  if (!vx::isE(errmes) && header) vxbas1::setvxishafile(unit, 1, errmes);
  if (vx::passup(errmes, "OPSFPN")) return;

  const int32_t echo = vxefo(errmes);
  if (vx::passup(errmes, "OPSFPN")) return;
  if (echo) {
    const std::string w = header ? "header" : unformatted ? "binary" : formatted ? "text" : "print";
    const std::string label = sw == status_word::fresh ? "Opened new " + w + " file"
                              : sw == status_word::old ? "Opened, as " + w + ", existing file"
                                                       : "Opened, for writing, " + w + " file";
    vxiefn(0, unit, label, errmes);
    if (vx::passup(errmes, "OPSFPN")) return;
  }

  if (sw == status_word::old) {
    const int32_t eci = vxeci(errmes);
    if (vx::passup(errmes, "OPSFPN")) return;
    // The information is read in any case; it is shown only when both the echo and the eci setting
    // are on.
    read_creation(unit, type, echo && eci ? 1 : 0, 0, errmes);
    if (vx::isE(errmes)) {
      // Trouble with the creation information does not stop the run: the error text gives way to a
      // W- text and the user is warned instead.
      errmes.set("W-Problem reading Creation Information");
      int32_t one = 1;
      vxwrn("in", one);
      ok = 0;
      vxto1("\\n  \\%\\% WARNING. Problem in reading the %s.", "Creation Information from this file.", 0, errmes);
      if (vx::passup(errmes, "OPSFPN")) return;
      if (header) {
        vxto("    (Is this file really a Header Array file?)", errmes);
        if (vx::passup(errmes, "OPSFPN")) return;
      }
      vxto(" Despite that, continue executing the program.", errmes);
      if (vx::passup(errmes, "OPSFPN")) return;
    }
    // Reading the creation information moves the file on, so a Header Array file is put back to
    // its beginning. The other types stay where the reader stopped.
    if (header) {
      vxrew(unit, errmes);
      if (vx::passup(errmes, "OPSFPN")) return;
    }
  } else if (sw == status_word::wro && header) {
    vxrew(unit, errmes);
    if (vx::passup(errmes, "OPSFPN")) return;
  }
}

// Asks for a line length of 0, which means no particular length, and drops the length that comes
// back.
void opflpn_with(creation_reader read_creation, int32_t unit, std::string_view fname, std::string_view status,
                 std::string_view type, int32_t& ok, fstr errmes) {
  int32_t used = 0;
  opsfpn_with(read_creation, unit, fname, status, type, 0, used, ok, errmes);
  vx::passup(errmes, "OPFLPN");
}

// Each round gets a name, completes it and opens it. The loop ends on success, on an error, when
// an essential file fails, after one failure of a given name, or when the user gives up.
void opsfl_with(creation_reader read_creation, int32_t unit, int32_t usegiven, std::string_view givenname,
                std::string_view status, std::string_view type, int32_t addsuffix, std::string_view suffix,
                int32_t usedefault, std::string_view defnm, int32_t reclask, int32_t& reclused, fstr nameused,
                int32_t& lusnam, int32_t essential, int32_t& ok, fstr errmes) {
  nameused.fill();
  lusnam = 1;
  ok = 0;
  std::string suf;
  if (addsuffix) suf = std::string(suffix.substr(0, static_cast<std::size_t>(zpsll(suffix))));
  bool offer_default = usedefault != 0;
  const std::size_t room = nameused.size();

  while (true) {
    std::string name;
    bool typed = false, took_default = false, failed = false;
    if (usegiven) {
      // A blank given name is kept as one character, so it goes through the ordinary open and,
      // without a suffix, fails there as no name.
      const std::size_t n = static_cast<std::size_t>(std::max(1, zpsll(givenname)));
      if (n > 512) {
        vx::interr(errmes, "E-NAMEXS too short", "OPSFL");
        return;
      }
      name = std::string(givenname.substr(0, n));
    } else {
      typed = true;
      if (addsuffix) {
        vxto("\\n Input the full name (excluding suffix) of this file.", errmes);
        if (vx::passup(errmes, "OPSFL")) return;
        vxto2("  (The suffix '%s' will be ", "appended automatically to your input.)", suf, " ", 0, 0, errmes);
      } else {
        vxto("\\n Input the full name (INCLUDING suffix) of this file.", errmes);
      }
      if (vx::passup(errmes, "OPSFL")) return;
      if (offer_default) {
        // Tested before the default is offered, so the user is not invited to choose a name that
        // could not be stored. With room for 80, a default of 78 and a suffix of 4 is an error.
        if (addsuffix && static_cast<std::size_t>(zpsll(defnm)) + suf.size() > room) {
          vx::interr(errmes, "E-DEFNM plus SUFFIX too long", "OPSFL");
          return;
        }
        vxto1("   Enter a CARRIAGE-RETURN to use the name \\b   '%t'.", defnm, 0, errmes);
        if (vx::passup(errmes, "OPSFL")) return;
      }
      vx::ftext line(512);
      vxincs(line, errmes);
      if (vx::passup(errmes, "OPSFL")) return;
      if (offer_default && vx::rtrim(line).empty()) {
        name = std::string(defnm.substr(0, static_cast<std::size_t>(zpsll(defnm))));
        took_default = true;
      } else if (!offer_default && line[0] == ' ') {
        vxto(" Filenames should not begin with a blank character.", errmes);
        if (vx::passup(errmes, "OPSFL")) return;
        vx::name_stored_input_line();
        failed = true;
      } else {
        name = std::string(line.view().substr(0, static_cast<std::size_t>(zpsll(line))));
      }
    }

    if (!failed) {
      std::string built;
      if (addsuffix) {
        // The ending is compared ignoring letter case, so the suffix is not doubled: with ".har",
        // DATA.HAR stays as it is and data becomes data.har.
        const bool has_suffix =
            name.size() >= suf.size() && iccheq(std::string_view(name).substr(name.size() - suf.size()), suf);
        if (has_suffix) {
          built = name;
        } else if (!typed) {
          // A given name that is too long is the caller's mistake and an error; a typed one is
          // shortened below instead.
          if (name.size() + suf.size() > room) {
            vx::interr(errmes, "E-NAME plus SUFFIX too long", "OPSFL");
            return;
          }
          built = name + suf;
        } else {
          // The name is cut rather than the suffix. With room for 20 and a suffix of 4, a typed
          // name of 18 keeps its first 16 characters. A suffix that fills the room leaves 0.
          const std::size_t keep = room > suf.size() ? std::min(name.size(), room - suf.size()) : 0;
          built = name.substr(0, keep) + suf;
        }
      } else {
        if (!typed && name.size() > room) {
          vx::interr(errmes, "E-NAME too long", "OPSFL");
          return;
        }
        built = name;
      }
      if (built.size() > room) built.resize(room);
      nameused.set(built);
      lusnam = static_cast<int32_t>(built.size());
      const int32_t nl = nlfnam(nameused, 0, errmes);
      if (vx::passup(errmes, "OPSFL")) return;
      if (nl != lusnam) {
        vx::interr(errmes, "E-Unexpected NLFNAM value", "OPSFL");
        return;
      }
      // Only the first lusnam characters are passed, so the padding of the fixed text does not
      // become part of the name.
      opsfpn_with(read_creation, unit, nameused.view().substr(0, static_cast<std::size_t>(lusnam)), status, type,
                  reclask, reclused, ok, errmes);
      if (vx::passup(errmes, "OPSFL")) return;
      if (ok) return;
    }

    // A failed open.
    if (essential) {
      vx::fail(errmes, "E-Unable to open an essential file", "OPSFL");
      return;
    }
    // Applies to given names too: outside recovery mode a failed open is an error even when the
    // file is not essential, not just ok 0.
    const int32_t recover = vxrec(errmes);
    if (vx::passup(errmes, "OPSFL")) return;
    if (!recover) {
      vx::fail(errmes, "E-Unexpected input in non-recovery mode", "OPSFL");
      return;
    }
    // The same given name would only fail again, so the caller gets ok 0 and decides.
    if (usegiven) return;
    int32_t again = 0;
    vxdfnm(again, errmes);
    if (vx::passup(errmes, "OPSFL")) return;
    if (!again) return;
    // A default that failed is not offered again, and from then on a blank reply is refused.
    if (took_default) offer_default = false;
  }
}

// Opens a given name with a suffix added, so nothing is typed. The file is not essential and no
// line length is asked.
void opflps_with(creation_reader read_creation, int32_t unit, std::string_view status, std::string_view type,
                 std::string_view givenname, std::string_view suffix, fstr nameused, int32_t& ok, fstr errmes) {
  int32_t used = 0, lusnam = 0;
  opsfl_with(read_creation, unit, 1, givenname, status, type, 1, suffix, 0, " ", 0, used, nameused, lusnam, 0, ok,
             errmes);
  vx::passup(errmes, "OPFLPS");
}

// Asks the user for the full name, with neither suffix nor default; the name finally used comes
// back in nameused.
void opfile_with(creation_reader read_creation, int32_t unit, std::string_view status, std::string_view type,
                 fstr nameused, int32_t& ok, fstr errmes) {
  int32_t used = 0, lusnam = 0;
  opsfl_with(read_creation, unit, 0, " ", status, type, 0, " ", 0, " ", 0, used, nameused, lusnam, 0, ok, errmes);
  vx::passup(errmes, "OPFILE");
}

}  // namespace vx

// Outside recovery mode there is nobody to correct the name, so this is an error and not a
// question.
void vxdfnm(int32_t& answer, fstr errmes) {
  answer = 0;
  const int32_t recover = vxrec(errmes);
  if (vx::passup(errmes, "VXDFNM")) return;
  if (!recover) {
    vx::fail(errmes, "E-Unexpected input in non-recovery mode", "VXDFNM");
    return;
  }
  vxto("\\n Do you wish to enter a different file name?    [Y/n]", errmes);
  if (vx::passup(errmes, "VXDFNM")) return;
  vx::ftext a(1);
  ansck(a, " yn", errmes);
  if (vx::passup(errmes, "VXDFNM")) return;
  // Only n gives up. A blank reply counts as yes, in keeping with the capital Y in the prompt.
  if (a[0] == 'n') {
    vxto("  (Not attempting again to open the file.)", errmes);
    if (vx::passup(errmes, "VXDFNM")) return;
    answer = 0;
  } else {
    answer = 1;
  }
}
