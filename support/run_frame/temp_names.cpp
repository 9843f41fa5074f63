/*
 * Finds file names that are free for temporary and work files, opens direct-access files and tests
 * whether a file exists. vxtmn2 and vx::work_file_name claim a name by creating the file, while
 * vxlahtmn tries a name out with a unit and deletes the trial file again. opdpfn wraps opdir and
 * adds the messages for the user. Internal failures travel in errmes, and callers add their own
 * routine name through vx::passup and return at once; a file that merely cannot be opened is
 * reported by ok being 0.
 */
#include "run_frame/temp_names.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/platform.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {

// Is there any directory entry of this name (a dangling link included)?
// false with failed set when the question cannot be answered.
bool entry_exists(const std::string& name, bool& failed) {
  // A false result means "free" only while failed is also false, so callers have to test both.
  failed = false;
  struct stat st;
  errno = 0;
  // lstat looks at the link itself and does not follow it, so a link to a missing target still
  // counts as a name in use.
  if (lstat(name.c_str(), &st) == 0) return true;
  // ENOENT is the one clear "no". Other errors, such as a directory that may not be searched,
  // leave the question open.
  if (errno != ENOENT) failed = true;
  return false;
}

// Pads on the left up to width and never shortens: 7 with width 3 gives 007, while 12345 with
// width 4 stays 12345.
std::string zero_padded(int32_t v, std::size_t width) {
  std::string s = vx::itoa(v);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

}  // namespace

void vxtmpn(std::string_view suffix, fstr name, fstr errmes) {
  // The blank text means there is nothing to avoid, since every generated name begins with a
  // letter.
  vxtmn2(suffix, " ", name, errmes);
  vx::passup(errmes, "VXTMPN");
}

void vxtmn2(std::string_view suffix, std::string_view avoid, fstr name, fstr errmes) {
  const std::string stem = "vxxxx";
  for (int32_t i = 1; i <= 99; ++i) {
    std::string s = stem;
    const std::string digits = vx::itoa(i);
    // The digits overwrite the end of the stem, so its length stays 5: 7 gives vxxx7 and 42 gives
    // vxx42, each followed by the suffix.
    s.replace(s.size() - digits.size(), digits.size(), digits);
    name.set(s + std::string(suffix));
    // iccheq needs equal declared lengths, so avoid has an effect only when it is passed as wide
    // as name, trailing blanks included.
    if (iccheq(name, avoid)) continue;
    // Taken by making the file exclusively: a file that has the name (of
    // another run, of the user's) is never replaced.  Where no file can be
    // made, the name is given all the same, and the open that follows says
    // why it fails.
    const std::string candidate(vx::rtrim(name));
    const int32_t made = vxfiles::reserve(candidate);
    if (made == 0) return;
    if (made == EEXIST) continue;
    bool failed = false;
    // Reached when the file could not be made for a reason other than EEXIST. The name is given
    // out only if it is certain that nothing has it; otherwise the next number is tried.
    if (!entry_exists(candidate, failed) && !failed) return;
  }
  // Every name is taken: a name in use is never handed out.
  name.fill();
  vx::fail(errmes, "E-Cannot find new temporary file name", "VXTMN2");
}

// Takes the preferred name if it is not blank, fits into name and is free; otherwise it falls back
// on a numbered name with the suffix. The tests run from left to right, so the file is created
// only after the others have passed.
void vx::work_file_name(std::string_view preferred, std::string_view suffix, fstr name, fstr errmes) {
  const std::string p(vx::rtrim(preferred));
  bool failed = false;
  // Taken as vxtmn2 takes a name; where no file can be made it is given
  // all the same, and the open that follows says why it fails.
  if (!p.empty() && p.size() <= name.size() && !entry_exists(p, failed) && !failed && vxfiles::reserve(p) != EEXIST) {
    name.set(p);
    return;
  }
  vxtmpn(suffix, name, errmes);
}

void vxlahtmn(std::string_view suffix, fstr name, fstr errmes) {
  // The environment is read once and the answer kept for the run, even when neither TEMP nor
  // TMPDIR has a value. A later change of either variable is therefore not noticed.
  if (vxbas1::st.envvaluetempknown != 1) {
    vx::ftext value(512);
    int32_t length = 0;
    vxgetenv("TEMP", value, length, errmes);
    if (vx::passup(errmes, "VXLAHTMN")) return;
    if (vx::rtrim(value).empty()) {
      vxgetenv("TMPDIR", value, length, errmes);
      if (vx::passup(errmes, "VXLAHTMN")) return;
    }
    vxbas1::st.envvaluetempasstring = value.view();
    vxbas1::st.envvaluetempknown = 1;
  }
  const std::string_view temp = vx::rtrim(vxbas1::st.envvaluetempasstring);
  const std::string dir = temp.empty() ? std::string(".") : std::string(temp);

  const int32_t day = vxrun::st.vxruni(49);
  if (day < 1 || day > 366) {
    vx::interr(errmes, "E-Unexpected DAYNO", "VXLAHTMN");
    return;
  }
  // The slash is the value used if vxbnf1 leaves sep unchanged.
  int32_t sep = '/';
  vxbnf1("dirsep", sep, errmes);
  if (vx::passup(errmes, "VXLAHTMN")) return;
  const std::string suf(suffix.substr(0, static_cast<std::size_t>(zpsll(suffix))));
  // For day 7 the names begin with g007 in the chosen directory. The counter adds at least four
  // digits, so the twelfth try is g0070012 plus the suffix.
  const std::string lead = dir + static_cast<char>(sep) + "g" + zero_padded(day, 3);

  int32_t unit = 0;
  vxunit("new", unit, errmes);
  if (vx::passup(errmes, "VXLAHTMN")) return;
  bool found = false;
  std::string candidate;
  for (int32_t k = 1; k <= 999999 && !found; ++k) {
    candidate = lead + zero_padded(k, 4) + suf;
    if (candidate.size() > 512) candidate.resize(512);
    bool failed = false;
    // A name whose state cannot be determined is passed over like one in use.
    if (entry_exists(candidate, failed) || failed) continue;
    vxfiles::open_options opts;
    opts.status = 'n';
    const int32_t s = vxfiles::open(unit, candidate, opts);
    if (s == 0) {
      // Closing with true deletes the trial file, so the caller receives a name that was free a
      // moment ago and is not held by a file. If the close fails, the unit is disconnected so that
      // the next try can use it.
      found = vxfiles::close(unit, true) == 0;
      if (!found) vxfiles::disconnect(unit);
      continue;
    }
    // No file can be made there at all: no later name would do better.
    if (s == ENOENT || s == ENOTDIR || s == EACCES || s == EROFS || s == EPERM) break;
  }
  // The unit is given back on success and failure alike, with a separate text so that a problem
  // here does not reach errmes.
  vx::ftext st(70);
  vxunit("end", unit, st);
  if (found) {
    name.set(candidate);
    return;
  }
  vxto1(" \\n \\%\\% Unable to find a suitable name to use when\\n%t",
        "    converting binary file - see section 15.2.1 of VXK-4.", 0, errmes);
  if (vx::passup(errmes, "VXLAHTMN")) return;
  vxto1(" Please set Environment variable TEMP to point to a\\n%t", "   simple place such as C:\\TEMP and try again.",
        0, errmes);
  if (vx::passup(errmes, "VXLAHTMN")) return;
  if (!temp.empty())
    vxto1(" [At present, it seems that TEMP points to\\n   %t]\\n", temp, 0, errmes);
  else
    vxto(" [At present, it seems that TEMP is not set.]\\n", errmes);
  if (vx::passup(errmes, "VXLAHTMN")) return;
  vx::fail(errmes, "E-Cannot find new temporary file name", "VXLAHTMN");
}

void opdir(int32_t unit, std::string_view fname, std::string_view status, std::string_view form, int32_t nchars,
           int32_t nints, int32_t nreals, int32_t& ok, fstr errmes) {
  ok = 0;
  const bool old = iccheq(status, "old"), fresh = iccheq(status, "new");
  const bool formatted = iccheq(form, "formatted");
  if (!(old || fresh) || !(formatted || iccheq(form, "unformatted"))) {
    vx::fail(errmes, "E-Unexpected STATUS or FORM", "OPDIR");
    return;
  }
  // Integers and reals take 4 bytes each: 12 characters, 3 integers and 5 reals give 12 + 4 * 8 =
  // 44. The 64-bit sum cannot overflow, and a length outside 1 to 2147483647 is passed on as 0.
  const int64_t recl = formatted ? static_cast<int64_t>(nchars)
                                 : static_cast<int64_t>(nchars) + 4 * (static_cast<int64_t>(nints) + nreals);
  const int32_t n = nlfnam(fname, 0, errmes);
  if (vx::passup(errmes, "OPDIR")) return;
  const std::string name(fname.substr(0, static_cast<std::size_t>(n)));

  vxfiles::open_options opts;
  opts.access = 'd';
  opts.form = formatted ? 'f' : 'u';
  opts.recl = recl > 0 && recl <= 2147483647 ? static_cast<int32_t>(recl) : 0;
  int32_t s = 0;
  if (vx::rtrim(name).empty()) {
    // A blank name is treated as a missing file without trying to open anything.
    s = ENOENT;
  } else if (old) {
    opts.status = 'o';
    opts.read_only = true;
    s = vxfiles::open(unit, name, opts);
  } else {
    vxfiles::open_options existing = opts;
    existing.status = 'o';
    existing.read_only = false;
    std::string what;
    // This check has to come before the deletion below, because it can refuse the name, for
    // instance when it belongs to a file of this run.
    s = vxfiles::check_new(name, what, unit);
    if (s != 0) {
      opnofh(name, n, s, errmes);
      if (vx::passup(errmes, "OPDIR")) return;
      if (!what.empty()) vxto1("     (This is %t of this run.)", what, 0, errmes);
      if (vx::passup(errmes, "OPDIR")) return;
      vxto1("     (IOSTAT value is %i.)", " ", s, errmes);
      vx::passup(errmes, "OPDIR");
      return;
    }
    // An existing file is opened for writing and closed with deletion, and the user is told. If it
    // cannot be opened, the open as new below decides the outcome and supplies the status that is
    // reported.
    if (vxfiles::open(unit, name, existing) == 0) {
      vxfiles::close(unit, true);
      vxto1("\\n  (Existing file \\b'%s'\\b has been deleted.)", name, 0, errmes);
      if (vx::passup(errmes, "OPDIR")) return;
    }
    opts.status = 'n';
    s = vxfiles::open(unit, name, opts);
  }
  if (s == 0) {
    ok = 1;
    return;
  }
  opnofh(name, n, s, errmes);
  if (vx::passup(errmes, "OPDIR")) return;
  vxto1("     (IOSTAT value is %i.)", " ", s, errmes);
  vx::passup(errmes, "OPDIR");
}

void opdpfn(int32_t unit, std::string_view fname, std::string_view status, std::string_view form, int32_t nchars,
            int32_t nints, int32_t nreals, int32_t& ok, fstr errmes) {
  ok = 0;
  // The same test is made in opdir; making it here first lets the error carry this routine's own
  // text and name.
  const bool old = iccheq(status, "old"), fresh = iccheq(status, "new");
  if (!(old || fresh) || !(iccheq(form, "formatted") || iccheq(form, "unformatted"))) {
    vx::fail(errmes, "E-UNEXPECTED STATUS OR TYPE", "OPDPFN");
    return;
  }
  opdir(unit, fname, status, form, nchars, nints, nreals, ok, errmes);
  if (vx::passup(errmes, "OPDPFN")) return;
  if (ok) {
    const int32_t echo = vxefo(errmes);
    if (vx::passup(errmes, "OPDPFN")) return;
    if (echo) {
      vxiefn(0, unit, old ? "Opened existing file" : "Opened new file", errmes);
      vx::passup(errmes, "OPDPFN");
    }
    // From here on the open has failed without an internal error: the user gets an explanation, ok
    // stays 0 and errmes reports nothing.
    return;
  }
  const std::string_view shown = fname.substr(0, static_cast<std::size_t>(zpsll(fname)));
  vxto1("\\n **UNABLE TO OPEN FILE \\b'%t'. ", shown, 0, errmes);
  if (vx::passup(errmes, "OPDPFN")) return;
  vxto2("\\n This may be because this file does not exist, or", "\\n  because this is not a legal file name, or\\n%s",
        "   for one of several other reasons.", " ", 0, 0, errmes);
  vx::passup(errmes, "OPDPFN");
}

void vxflexst(std::string_view fname, int32_t& exists, fstr errmes) {
  int32_t success = 0;
  exists = 0;
  vxjobs::vxfileexists(fname, success, exists, errmes);
  // success says whether the question could be answered at all, and exists holds the answer. A
  // missing file therefore returns here with exists 0 and is no error.
  if (success) return;
  vxto(
      "\\n  Non-portable routine VXFileExists does not know how to test for file\\n existence in this "
      "implementation.\\n",
      errmes);
  if (vx::passup(errmes, "VXFLEXST")) return;
  vx::interr(errmes, "E-VXFileExists not implemented", "VXFLEXST");
}
