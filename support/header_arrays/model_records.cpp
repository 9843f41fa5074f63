/*
 * Writes and reads the records that describe a model file: its write type, lead-field length,
 * model identification, creation data, history, and the set, element and variable arrays. Most
 * routines work on two layouts: "4b" files hold label records followed by counted records, "ha"
 * files hold headers with a long name. The write type is therefore settled first, from the caller
 * or from the file. The size readers rely on the position a search has just left, and several
 * readers step back one record so that the next reader meets the header at once. Errors pass
 * through the last argument and end a routine at the first failure.
 */
#include "header_arrays/model_records.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "header_arrays/counted_records.h"
#include "header_arrays/damaged_headers.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/header_search.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/record_runs.h"
#include "run_frame/arrays.h"
#include "run_frame/binary_fields.h"
#include "run_frame/close_files.h"
#include "run_frame/constants.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/outside_input.h"
#include "run_frame/strings.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;
using vx::runs::read_report;

namespace ha {

// Trailing blanks of the first text are ignored, so "4b  " matches "4b"; upper and lower case are
// told apart.
bool is_wt(std::string_view wtype, std::string_view w) { return vx::rtrim(wtype) == w; }

// A given type is cut to two characters and taken without a check, so each caller must deal with a
// type that is neither "4b" nor "ha". A type read from the file is checked there, and the file is
// left rewound.
bool write_type(int32_t unit, int32_t given, std::string_view wtype, vx::ftext& wt, std::string_view name,
                fstr errmes) {
  if (given) {
    wt = wtype.substr(0, std::min<std::size_t>(2, wtype.size()));
    return true;
  }
  vxflwt("rd", unit, wt, errmes);
  return !vx::passup(errmes, name);
}

// Compares a count with the size of the whole file, before the count is used to allocate anything.
// Dividing the size avoids an overflow of N times WIDTH: 100 bytes at a width of 12 allow 8 items
// and refuse 9. A negative count is reported as an unexpected end of file, while an unknown unit
// lets a count of zero or more pass.
bool file_holds(int32_t unit, int64_t n, int64_t width, std::string_view name, fstr errmes) {
  const vxfiles::unitfile* f = vxfiles::find(unit);
  if (n >= 0 && (!f || width <= 0 || n <= f->size / width)) return true;
  return vx::runs::read_failed(unit, vxfiles::ios_eof, read_report::common, name, errmes);
}

bool element_header(int32_t set, std::string& label, std::string_view name, fstr errmes) {
  // The label has room for three digits only.
  if (set > 999) {
    vxto1("Unable to write header Eddd for set %i", " ", set, errmes);
    if (vx::passup(errmes, name)) return false;
    vx::interr(errmes, "E - too many sets", name);
    return false;
  }
  label = "E000";
  // Digits are filled in from the right over the zeros: set 12 puts 2 in the last place and 1
  // before it, giving E012. A set of zero or less leaves E000.
  for (std::size_t k = 3; k >= 1 && set > 0; --k, set /= 10) label[k] = static_cast<char>('0' + set % 10);
  return true;
}

// Stricter than the test on the whole file, as it counts only the bytes from the present position
// on, and it reports nothing itself. An unknown or closed unit passes, because there is no size to
// compare with.
bool file_can_hold(int32_t unit, int64_t n, int64_t width) {
  if (n < 0) return false;
  if (n == 0 || width <= 0) return true;
  const vxfiles::unitfile* f = vxfiles::find(unit);
  if (!f || !f->fp) return true;
  const int64_t pos = vxfiles::position(unit);
  // A position that is unknown or past the end leaves no bytes, so only a count of 0 can pass.
  const int64_t left = pos < 0 || pos > f->size ? 0 : f->size - pos;
  return n <= left / width;
}

}  // namespace ha

namespace {

// The lead field of four characters that stands before the data of a "4b" record.
constexpr std::string_view records_blanks4 = "    ";

bool is_wtype(std::string_view wt) { return wt == "4b" || wt == "ha"; }

// A text array of one text.
vx::TextArr one(std::string_view s, std::size_t len) {
  vx::TextArr a(1, len);
  a(1).set(s);
  return a;
}

// The record limit of the key, or false after a failure.
bool records_limit(std::string_view key, int32_t& value, std::string_view name, fstr errmes) {
  // The limit is looked up by its name on each call and nothing is kept between calls.
  vxbnf1(key, value, errmes);
  return !vx::passup(errmes, name);
}

// The description of the variables of a kind, or false for another kind.
bool variables_description(std::string_view kind, std::string& desc) {
  const std::string_view k = vx::rtrim(kind);
  if (k == "c")
    desc = "(condensed only)";
  else if (k == "b")
    desc = "(condensed+backsolved)";
  else if (k == "?")
    desc = "";
  else
    return false;
  desc = vx::padded(desc, 32);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Write type, lead-field length and model identification.

void vxflwt(std::string_view action, int32_t unit, fstr wtype, fstr errmes) {
  // Writing puts the type in the header XXWT. Reading rewinds the file, looks for that header near
  // the start, and rewinds again, so a caller loses its position and has to search afresh. The
  // type is checked at the end for both actions.
  constexpr std::string_view name = "VXFLWT";
  const std::string_view act = vx::rtrim(action);
  if (act == "wr") {
    putcv(unit, "XXWT", one(wtype, 2), 1, 1, 1, 2, "How this file is written - ha or 4b", errmes);
    if (vx::passup(errmes, name)) return;
  } else if (act == "rd") {
    vxrew(unit, errmes);
    if (vx::passup(errmes, name)) return;
    // The result for a file that has no XXWT header.
    wtype.set("4b");
    int32_t counted = 0;
    std::string head;
    // Only the first six records with a nonblank start are looked at, so a long file without XXWT
    // is not read to its end. Records that start with blanks are passed over without being
    // counted.
    while (counted < 6) {
      const int32_t ios = vxfiles::read_record_head(unit, 4, head);
      // A file of fewer records is no error; the preset type stands.
      if (ios == vxfiles::ios_eof) break;
      if (ios != 0) return (void)vx::runs::read_failed(unit, ios, read_report::common, name, errmes);
      vxbas1::st.tfilpb = head;
      if (vx::rtrim(head).empty()) continue;
      ++counted;
      if (vxbas1::st.tfilpb.view() != "XXWT") continue;
      // Back over the header record, so that the reader finds it at once.
      vxbsp(unit, 1, errmes);
      if (vx::passup(errmes, name)) return;
      vx::TextArr s(1, 2);
      vx::ftext longname(70);
      getcvc(unit, "XXWT", s, 1, 1, 1, 2, longname, errmes);
      if (vx::passup(errmes, name)) return;
      wtype.set(s(1));
      break;
    }
    vxrew(unit, errmes);
    if (vx::passup(errmes, name)) return;
  } else {
    return vx::interr(errmes, "E-Unexpected ACTION:" + std::string(action), name);
  }
  if (is_wtype(vx::rtrim(wtype))) return;
  // A write type read from the file that is neither is damage of the file;
  // one given to write is a fault of the caller.
  if (act == "rd") return ha::damaged(unit, errmes, "E-Unexpected WriteType:" + wtype.str(), name);
  vx::interr(errmes, "E-Unexpected WriteType:" + wtype.str(), name);
}

// The value is the number of blanks before each record that is not a header. Reading leaves the
// file just after the XXNB header when there is one, without a rewind.
void vxflnb(std::string_view action, int32_t unit, int32_t& value, fstr errmes) {
  constexpr std::string_view name = "VXFLNB";
  const std::string_view act = vx::rtrim(action);
  if (act == "wr") {
    const std::vector<int32_t> v{value};
    putiv(unit, "XXNB", v, 1, 1, 1, 1, "How many blanks before each non-header record on this file", errmes);
    vx::passup(errmes, name);
    return;
  }
  if (act != "rd") return vx::interr(errmes, "E-Unexpected ACTION:" + std::string(action), name);
  int32_t found = 0;
  psfils(unit, "XXNB", vxbas1::st.tfilpb, found, errmes);
  if (vx::passup(errmes, name)) return;
  if (!found) {
    // A file without the header counts as having four, the width of the lead field written here.
    value = 4;
    return;
  }
  vxbsp(unit, 1, errmes);
  if (vx::passup(errmes, name)) return;
  std::vector<int32_t> v(1, 0);
  vx::ftext longname(70);
  getimc(unit, "XXNB", v, 1, 1, 1, 1, longname, errmes);
  if (vx::passup(errmes, name)) return;
  value = v[0];
}

// A "4b" file gets a label record and one binary record with the lead field, name, version as an
// integer and identifier. An "ha" file gets three strings of 60 characters with the version as
// digits in the second. Any other write type writes nothing and gives no error.
void wmodel(int32_t unit, std::string_view wtype, std::string_view mname, int32_t version, std::string_view ident,
            fstr errmes) {
  constexpr std::string_view name = "WMODEL";
  if (ha::is_wt(wtype, "4b")) {
    if (!vx::runs::write(unit, "MODL", name, errmes)) return;
    vx::recbuf r;
    r.text(records_blanks4);
    r.text(mname);
    r.i32(version);
    r.text(ident);
    vx::runs::write(unit, r.bytes(), name, errmes);
    return;
  }
  if (!ha::is_wt(wtype, "ha")) return;
  vx::TextArr s(3, 60);
  s(1).set(mname);
  int32_t count = 0;
  vxpitc(version, s(2), count, errmes);
  if (vx::passup(errmes, name)) return;
  s(3).set(ident);
  putcv(unit, "MODL", s, 3, 1, 3, 60, "Model name, version number and model identifier", errmes);
  vx::passup(errmes, name);
}

void vxwpri(int32_t unit, fstr errmes) {
  vx::ftext release(70);
  relinf(release, errmes);  // makes the release integer known
  if (vx::passup(errmes, "VXWPRI")) return;
  const std::array<int32_t, 2> v = {vxpvi(), vxrun::st.vxruni(14)};
  putiv(unit, "XXPR", v, 2, 1, 1, 2, "Program and VORANEX Release version integers", errmes);
  vx::passup(errmes, "VXWPRI");
}

// Takes apart what the model writer puts on the file. An unexpected write type given by the caller
// returns with the outputs unchanged.
void rmodel(int32_t unit, int32_t known, std::string_view wtype, fstr mname, int32_t& version, fstr ident,
            fstr errmes) {
  constexpr std::string_view name = "RMODEL";
  vx::ftext wt(2);
  if (!ha::write_type(unit, known, wtype, wt, name, errmes)) return;
  if (wt.view() == "4b") {
    posfil(unit, "MODL", vxbas1::st.tfilpb, errmes);
    if (vx::passup(errmes, name)) return;
    std::string rec;
    if (!vx::runs::read(unit, rec, read_report::common, name, errmes)) return;
    vx::recreader rd(rec);
    vxbas1::st.tfilpb = rd.text(4);
    // The record carries no field lengths, so the widths come from the caller's variables. They
    // must equal the lengths used for writing, or the version is taken from the wrong bytes.
    const std::string_view n = rd.text(mname.size());
    const int32_t v = rd.i32();
    const std::string_view i = rd.text(ident.size());
    // The fields are copied out only after this test, so a record that is too short leaves all
    // three outputs as they were.
    if (rd.short_read()) return vx::runs::short_record(unit, read_report::common, name, errmes);
    mname.set(n);
    version = v;
    ident.set(i);
    return;
  }
  if (wt.view() != "ha") return;
  vx::TextArr s(3, 60);
  vx::ftext longname(70);
  getcvc(unit, "MODL", s, 3, 1, 3, 60, longname, errmes);
  if (vx::passup(errmes, name)) return;
  mname.set(s(1));
  ident.set(s(3));
  int32_t valid = 0, v = 0;
  vxctai(s(2), valid, v, errmes);
  if (vx::passup(errmes, name)) return;
  // The version is stored as text in this layout, so a string that is not a number means damage of
  // the file. The name and identifier have been set by then.
  if (!valid) return ha::damaged(unit, errmes, "E-Problem getting model version number", name);
  version = v;
}

// ---------------------------------------------------------------------------
// Creation information and time/date texts.

void wrcref(int32_t unit, std::string_view program, std::string_view filetype, fstr errmes) {
  // The file type chooses one of four forms: three headers, text lines, one binary record behind a
  // label, or a printed notice. The type is checked before the release and the time are fetched,
  // so a wrong one writes nothing.
  constexpr std::string_view name = "WRCREF";
  const bool header = iccheq(filetype, "header"), formatted = iccheq(filetype, "formatted");
  const bool unformatted = iccheq(filetype, "unformatted"), print = iccheq(filetype, "print");
  if (!header && !formatted && !unformatted && !print) return vx::interr(errmes, "E-UNEXPECTED FILE TYPE", name);

  vx::ftext prog(70, program), release(70), stamp(70);
  relinf(release, errmes);
  if (vx::passup(errmes, name)) return;
  vxtdc(stamp, errmes);
  if (vx::passup(errmes, name)) return;

  if (header) {
    vx::TextArr cr(2, 70);
    cr(1).set(prog);
    cr(2).set(release);
    putcv(unit, "XXCR", cr, 2, 1, 2, 70, "CREATION INFORMATION", errmes);
    if (vx::passup(errmes, name)) return;
    putcv(unit, "XXCD", one(stamp, 70), 1, 1, 1, 70, "CREATION INFORMATION", errmes);
    if (vx::passup(errmes, name)) return;
    vx::ftext code(6);
    vxccmp(code, errmes);
    if (vx::passup(errmes, name)) return;
    putcv(unit, "XXCP", one(code, 6), 1, 1, 1, 6, "C++ compiler used to make EXE which created this file", errmes);
    vx::passup(errmes, name);
  } else if (formatted) {
    // This form carries the program and the release but not the time.
    if (!vx::runs::write_line(unit, "CREI", name, errmes) || !vx::runs::write_line(unit, prog, name, errmes)) return;
    vx::runs::write_line(unit, release, name, errmes);
  } else if (unformatted) {
    if (!vx::runs::write(unit, "CREI", name, errmes)) return;
    vx::runs::write(unit, std::string(records_blanks4) + prog.str() + release.str() + stamp.str(), name, errmes);
  } else {
    vxtog("f", unit, "\\n ! This file was created %t by the program",
          "\\n !  %t\\n ! which accesses some of the routines in", " the VORANEX software release\\n !  %t\\n", stamp,
          prog, release, 0, 0, 0.0f, 0.0f, errmes);
    vx::passup(errmes, name);
  }
}

// The time text must have exactly 40 characters, the length its reader insists on. "unformatted"
// makes it a header, "formatted" a line with the header name followed by a line with the text.
void wrtmdt(int32_t unit, std::string_view filetype, std::string_view tmdate, std::string_view header,
            std::string_view longname, fstr errmes) {
  constexpr std::string_view name = "WRTMDT";
  if (tmdate.size() != 40) return vx::interr(errmes, "E-Unexpected TMDATE length", name);
  const std::string_view ft = vx::rtrim(filetype);
  if (ft == "unformatted") {
    putcv(unit, header, one(tmdate, 40), 1, 1, 1, 40, longname, errmes);
    vx::passup(errmes, name);
  } else if (ft == "formatted") {
    if (vx::runs::write_line(unit, header, name, errmes)) vx::runs::write_line(unit, tmdate, name, errmes);
  } else {
    vx::interr(errmes, "E-Unexpected FILTYP", name);
  }
}

void rdtmdt(int32_t unit, std::string_view filetype, std::string_view header, int32_t& found, fstr tmdate,
            fstr longname, fstr errmes) {
  constexpr std::string_view name = "RDTMDT";
  found = 0;
  if (tmdate.size() != 40) return vx::interr(errmes, "E-Unexpected TMDATE length", name);
  tmdate.set("??");
  longname.set("?");
  const std::string_view ft = vx::rtrim(filetype);
  if (ft == "unformatted") {
    vx::ftext buf(4);
    psfils(unit, header, buf, found, errmes);
    if (vx::passup(errmes, name) || !found) return;
    // The search has read past the header record, so one step back lets the reader find it at
    // once.
    vxbsp(unit, 1, errmes);
    if (vx::passup(errmes, name)) return;
    vx::TextArr s(1, 40);
    getcvc(unit, header, s, 1, 1, 1, 40, longname, errmes);
    if (vx::passup(errmes, name)) return;
    tmdate.set(s(1));
  } else if (ft == "formatted") {
    vxrew(unit, errmes);
    if (vx::passup(errmes, name)) return;
    // Lines are compared after padding to 80 characters, so a header name has to be shorter than
    // that.
    if (header.size() >= 80) return vx::interr(errmes, "E-TEMPLN too short", name);
    std::string line;
    for (;;) {
      const int32_t ios = vxfiles::read_line(unit, line);
      // The end of the file before the name is the ordinary case of no time text, and FOUND stays
      // 0.
      if (ios == vxfiles::ios_eof) return;
      if (ios != 0) return (void)vx::runs::read_failed(unit, ios, read_report::common, name, errmes);
      if (vx::same(vx::padded(line, 80), header)) break;
    }
    found = 1;
    const int32_t ios = vxfiles::read_line(unit, line);
    if (ios != 0) return (void)vx::runs::read_failed(unit, ios, read_report::common, name, errmes);
    tmdate.set(std::string_view(line).substr(0, std::min<std::size_t>(40, line.size())));
  } else {
    vx::interr(errmes, "E-Unexpected FILTYP", name);
  }
}

// ---------------------------------------------------------------------------
// Arrays of model files.

void rdste2(int32_t unit, int32_t given, std::string_view wtype, int32_t mmnst, std::string_view mmnstname,
            int32_t& numst, std::span<const int32_t> stsz, std::span<int32_t> elad, int32_t& eladfound,
            int32_t& eltread, vx::TextArr& stelst, int32_t mmel, std::string_view mmelname, vx::TextArr& stel,
            int32_t& nstel, fstr errmes) {
  // Works in three stages that build on each other: status letters, element addresses, element
  // names. The letters decide which sets have names, and the addresses say where each set's names
  // begin in the list. ELADFOUND tells whether the addresses came from the file, ELTREAD whether
  // the names were read to the end.
  constexpr std::string_view name = "RDSTE2";
  vx::ftext wt(2);
  if (!ha::write_type(unit, given, wtype, wt, name, errmes)) return;
  // Cleared first, because a "4b" file may lack ELST or a block of names and then returns early
  // without an error.
  eladfound = 0;
  eltread = 0;
  nstel = 0;
  const bool b4 = wt.view() == "4b";
  if (!b4 && wt.view() != "ha") return vx::interr(errmes, "E-Unexpected WriteType:" + wt.str(), name);
  // The caller's arrays hold MMNST sets.
  const auto cap = static_cast<int64_t>(mmnst);
  if (cap > static_cast<int64_t>(stsz.size()) || cap > static_cast<int64_t>(elad.size()) || cap > stelst.size())
    return vx::interr(errmes, "E-Arrays shorter than MMNST", name);

  // Status letters.
  int32_t found = 0;
  if (b4) {
    ps4bfs(unit, "ELST", found, errmes);
    if (vx::passup(errmes, name) || !found) return;
    int32_t total = 0;
    r1c1bd(unit, mmnst, mmnstname, stelst, 1, total, records_blanks4, vxbas1::st.tfilpb, errmes);
    if (vx::passup(errmes, name)) return;
    // In a "4b" file NUMST is an input that the number of letters must match; in an "ha" file it
    // is set from the header instead.
    tsteqi(total, numst, "E 1 110", errmes);
    if (vx::passup(errmes, name)) return;
  } else {
    int32_t n = 0, l = 0;
    vx::ftext longname(70);
    getcvn(unit, "ELST", stelst, mmnst, 1, n, l, longname, errmes);
    if (vx::passup(errmes, name)) return;
    numst = n;
    if (l != 1) return vx::damaged_file(unit, "header 'ELST'", errmes, "E-NCRead problem", name);
  }
  const auto size = [&](int32_t s) { return vx::at1(stsz, s); };
  const auto status = [&](int32_t s) { return stelst(s).first(); };

  // Element addresses.
  ps4bfs(unit, "ELAD", found, errmes);
  if (vx::passup(errmes, name)) return;
  if (found) {
    vx::ftext longname(70);
    getimc(unit, "ELAD", elad, mmnst, 1, numst, 1, longname, errmes);
    if (vx::passup(errmes, name)) return;
    eladfound = 1;
  } else {
    // Without ELAD the addresses are laid out one set after the other, counted from 1. Sizes 2, 3,
    // 4 with the letters k, u, k give 1, 0, 3, where 0 marks a set without names.
    int32_t pos = 1;
    for (int32_t s = 1; s <= numst; ++s) {
      int32_t& a = vx::at1(elad, s);
      if (size(s) < 0) return vx::interr(errmes, "E-Expect STSZ at least zero", name);
      if (status(s) == 'k') {
        a = pos;
        pos += size(s);
      } else if (status(s) == 'u') {
        a = 0;
      } else {
        return vx::damaged_file(unit, "header 'ELST'", errmes, "E-Unexpected STELST:" + std::string(1, status(s)),
                                name);
      }
    }
  }

  // Element names from STEL.
  int32_t stelfound = 1;
  if (b4) {
    ps4bfs(unit, "STEL", stelfound, errmes);
    if (vx::passup(errmes, name)) return;
  }
  if (stelfound) {
    int32_t n = 0;
    hahmd1(unit, "STEL", n, errmes);
    if (vx::passup(errmes, name)) return;
    nstel = n;
    // Summed in 64 bits, since sizes from a file can add up to more than 32 bits hold.
    int64_t expect = 0;
    for (int32_t s = 1; s <= numst; ++s)
      if (status(s) == 'k' && size(s) >= 0) expect += size(s);
    // More names than the sets need are accepted, fewer are not, because the addresses would then
    // point past the names read.
    if (n < expect) {
      vxto2("NEltExpect=%i, NEltFound=%i", "\\x", " ", " ",
            static_cast<int32_t>(std::min<int64_t>(expect, ha::int32_max)), n, errmes);
      if (vx::passup(errmes, name)) return;
      return vx::damaged_file(unit, "header 'STEL'", errmes, "E-NEltExpect too large", name);
    }
    // Tested before the names are read, so that the list is never filled beyond MMEL.
    if (n > mmel) {
      vxto2("MMEL=%i, NEltFound=%i", "\\x", " ", " ", mmel, n, errmes);
      if (vx::passup(errmes, name)) return;
      return vx::damaged_file(unit, "header 'STEL'", errmes, "E-MMEL not large enough", name);
    }
    vx::ftext longname(70);
    getcvc(unit, "STEL", stel, mmel, 1, n, 12, longname, errmes);
    if (vx::passup(errmes, name)) return;
    eltread = 1;
    return;
  }

  // Element names from the per-set blocks of a "4b" file.
  for (int32_t s = 1; s <= numst; ++s) {
    // Sets without names have no block, so no label is looked for.
    if (status(s) != 'k' || size(s) < 0) continue;
    std::string label;
    if (!ha::element_header(s, label, name, errmes)) return;
    ps4bfs(unit, label, found, errmes);
    // A block that is not there ends the reading without an error. ELTREAD stays 0, while NSTEL
    // counts the names of the sets read so far.
    if (vx::passup(errmes, name) || !found) return;
    const int32_t a = vx::at1(elad, s);
    // An address read from the file must lie in the list.
    tstlei(1, a, "E 1 205", errmes);
    if (vx::passup(errmes, name)) return;
    // The last entry of the set must fit in the list: address 3 with size 4 ends at 6. The sum is
    // formed in 64 bits and cut to the largest 32-bit integer, so a huge address cannot wrap round
    // and pass.
    incpar(static_cast<int32_t>(std::min<int64_t>(int64_t{a} + size(s) - 1, ha::int32_max)), mmel, mmelname, errmes);
    if (vx::passup(errmes, name)) return;
    int32_t total = 0;
    r1c1bd(unit, mmel, mmelname, stel, a, total, records_blanks4, vxbas1::st.tfilpb, errmes);
    if (vx::passup(errmes, name)) return;
    // A block must hold exactly as many names as the set has elements, or the next set's part of
    // the list would no longer agree with its address.
    tsteqi(total, size(s), "E 1 210", errmes);
    if (vx::passup(errmes, name)) return;
    nstel += size(s);
  }
  eltread = 1;
}

// For callers that do not know the dimensions beforehand: they are taken from the header and then
// handed to the reader as the ones to expect. The caller still has to compare L with the length it
// needs.
void getcvn(int32_t unit, std::string_view header, vx::TextArr& strings, int32_t dim, int32_t start, int32_t& n,
            int32_t& l, fstr longname, fstr errmes) {
  constexpr std::string_view name = "GETCVN";
  vx::ftext dtype(2);
  int32_t d1 = 0, d2 = 0, found = 0;
  fndarr(unit, header, dtype, d1, d2, longname, found, errmes);
  if (vx::passup(errmes, name)) return;
  if (!found) return (void)ha::header_not_found(unit, header, name, errmes);
  // Set before the strings are read, so they describe the header even when the read fails.
  n = d1;
  l = d2;
  // Back before the header record, where the reader finds it at once.
  vxbsp(unit, 1, errmes);
  if (vx::passup(errmes, name)) return;
  getcvc(unit, header, strings, dim, start, d1, d2, longname, errmes);
  vx::passup(errmes, name);
}

// Finds a header or label and returns the size of its array without reading the data. When it is
// absent the size is -1, and only MUSTEXIST makes that an error.
void rhmdv2(int32_t unit, std::string_view style, std::string_view header, int32_t mustexist, int32_t& found,
            int32_t& size, fstr errmes) {
  constexpr std::string_view name = "RHMDV2";
  found = 0;
  ps4bfs(unit, header, found, errmes);
  if (vx::passup(errmes, name)) return;
  if (!found) {
    size = -1;
    if (!mustexist) return;
    vxto1("Header \"%t\" not found.", header, 0, errmes);
    if (vx::passup(errmes, name)) return;
    return ha::damaged(unit, errmes, "E-Header not found", name);
  }
  const std::string_view st = vx::rtrim(style);
  if (st == "ha") {
    // Neither size reader is given the name of the header; both go on from the position the search
    // has just left.
    hahmd0(unit, size, errmes);
  } else if (st == "4b") {
    rhmd1(unit, 1, size, errmes);
  } else {
    return vx::interr(errmes, "E-Unexpected ReadStyle:" + std::string(style), name);
  }
  vx::passup(errmes, name);
}

// Reads the write type from the file first, so the caller needs to know only the header, which
// must exist.
void rhmd1h(int32_t unit, std::string_view header, int32_t& size, fstr errmes) {
  constexpr std::string_view name = "RHMD1H";
  vx::ftext wt(2);
  vxflwt("rd", unit, wt, errmes);
  if (!vx::isE(errmes)) {
    int32_t found = 0;
    rhmdv2(unit, wt, header, 1, found, size, errmes);
  }
  // A failure of either step arrives here, and the header's name is printed because the error text
  // does not carry it.
  if (!vx::isE(errmes)) return;
  vxterm::terminal_out().write_line(" Header is " + std::string(header));
  peret(name);
}

// Reads the first record of a counted array, which holds the lead field if there is one, the
// number of records left and the total size. The file must stand exactly at that record.
void rhmd1v2(int32_t unit, int32_t leads, int32_t backspace, int32_t& size, fstr errmes) {
  constexpr std::string_view name = "RHMD1V2";
  std::string rec;
  if (!vx::runs::read(unit, rec, read_report::common, name, errmes)) return;
  vx::recreader rd(rec);
  if (leads) vxbas1::st.tfilpb = rd.text(4);
  const int32_t left = rd.i32();
  const int32_t total = rd.i32();
  // The size is handed out only when both integers were really there.
  if (rd.short_read()) return vx::runs::short_record(unit, read_report::common, name, errmes);
  size = total;
  if (backspace) {
    // Back before the record just read, so that the array itself can be read next.
    vxbsp(unit, 1, errmes);
  } else if (left >= 2) {
    if (leads)
      skarb(unit, 1, records_blanks4, vxbas1::st.tfilpb, errmes);
    else
      skar(unit, 1, errmes);
  }
  vx::passup(errmes, name);
}

void rhmd1(int32_t unit, int32_t leads, int32_t& size, fstr errmes) {
  // With no step back the file ends up after the whole array, ready for the next label.
  rhmd1v2(unit, leads, 0, size, errmes);
  vx::passup(errmes, "RHMD1");
}

void wrhist(int32_t unit, int32_t dim, const vx::TextArr& hist, int32_t n, fstr errmes) {
  constexpr std::string_view name = "WRHIST";
  // The length is given to the writer as a fixed 60, so the strings must really have it.
  if (hist.elem_len() != 60) return vx::fail(errmes, "E-UNEXPECTED LENGTH OF HISTORY RECORDS", name);
  putcv(unit, "XXHS", hist, dim, 1, n, 60, "HISTORY OF THIS HEADER ARRAY FILE", errmes);
  vx::passup(errmes, name);
}

// Writes the number of arguments of each variable, the arguments in one list and the labels, in
// that order. Everything that can be checked beforehand is checked before the first record, so a
// refused call leaves no part of the group on the file.
void wrvcal(int32_t unit, std::string_view wtype, std::string_view kind, int32_t nv, std::span<const int32_t> narg,
            int32_t mmarg, std::span<const int32_t> args, const vx::TextArr& labels, fstr errmes) {
  constexpr std::string_view name = "WRVCAL";
  const bool b4 = ha::is_wt(wtype, "4b");
  int32_t mmrli = 0, mmrlch = 0;
  std::string desc;
  // The record limits matter only for counted records and the description only for the long names
  // of headers, so a kind is not checked for a "4b" file.
  if (b4) {
    if (!records_limit("mmrli", mmrli, name, errmes) || !records_limit("mmrlch", mmrlch, name, errmes)) return;
  } else if (ha::is_wt(wtype, "ha")) {
    if (!variables_description(kind, desc))
      return vx::interr(errmes, "E-Unexpected WhichVar:" + std::string(kind), name);
  } else {
    return vx::interr(errmes, "E-Unexpected WriteType:" + std::string(wtype), name);
  }
  const auto dim = static_cast<int32_t>(std::min<std::size_t>(narg.size(), ha::int32_max));
  int32_t total = 0;
  inttot(dim, nv, narg, total, errmes);
  if (vx::passup(errmes, name)) return;
  // The counts of all variables add up to the length of the argument list: 2, 0 and 3 need 5
  // entries, which must lie within MMARG.
  tstlei(total, mmarg, "E 1 110", errmes);
  if (vx::passup(errmes, name)) return;

  if (b4) {
    // Each label is written just before its records, because a reader searches for the label and
    // takes what follows it.
    if (!vx::runs::write(unit, "VCNA", name, errmes)) return;
    wr1i1b(unit, dim, narg, 1, nv, mmrli, records_blanks4, errmes);
    if (vx::passup(errmes, name) || !vx::runs::write(unit, "VCAR", name, errmes)) return;
    wr1i1b(unit, mmarg, args, 1, total, mmrli, records_blanks4, errmes);
    if (vx::passup(errmes, name) || !vx::runs::write(unit, "VCLB", name, errmes)) return;
    wr1c1b(unit, static_cast<int32_t>(labels.size()), labels, 1, nv, mmrlch, records_blanks4, errmes);
    vx::passup(errmes, name);
    return;
  }
  putiv(unit, "VCNA", narg, dim, 1, nv, 1, vx::padded("VCNIND - number of arguments for variables " + desc, 70),
        errmes);
  if (vx::passup(errmes, name)) return;
  putiv(unit, "VCAR", args, mmarg, 1, total, 1, vx::padded("VCSTN - arguments for variables " + desc, 70), errmes);
  if (vx::passup(errmes, name)) return;
  // The labels go out with a fixed length of 80 characters.
  putcv(unit, "VCLB", labels, static_cast<int32_t>(labels.size()), 1, nv, 80,
        vx::padded("VCLB - labelling information for variables " + desc, 70), errmes);
  vx::passup(errmes, name);
}

// Writes one status letter for each of the NV variables, as counted records or as a header.
void wrvcst(int32_t unit, std::string_view wtype, int32_t nv, const vx::TextArr& status, fstr errmes) {
  constexpr std::string_view name = "WRVCST";
  const auto dim = static_cast<int32_t>(status.size());
  if (ha::is_wt(wtype, "4b")) {
    int32_t mmrlch = 0;
    // The limit is fetched before the label is written, so a failed lookup leaves no label without
    // records behind it.
    if (!records_limit("mmrlch", mmrlch, name, errmes) || !vx::runs::write(unit, "VCST", name, errmes)) return;
    wr1c1b(unit, dim, status, 1, nv, mmrlch, records_blanks4, errmes);
  } else if (ha::is_wt(wtype, "ha")) {
    putcv(unit, "VCST", status, dim, 1, nv, 1, "VCSTAT(NUMBVC) c=condensed b=backsolved [condensed+backsolve var only]",
          errmes);
  } else {
    return vx::interr(errmes, "E-Unexpected WriteType:" + std::string(wtype), name);
  }
  vx::passup(errmes, name);
}
