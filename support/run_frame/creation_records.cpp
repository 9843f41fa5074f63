/*
 * Reads the creation information at the front of a file and prints it to an output unit on
 * request. read_creation_records rewinds the unit, picks the binary or text reader by file type
 * and returns a one-letter kind; end_creation then settles the file position and writes the lines,
 * and plain_creation runs both. After success the unit stands behind the creation records if they
 * were found, and otherwise at the start, so that the caller can read data from there.
 */
#include "run_frame/creation_records.h"

#include <algorithm>
#include <string>

#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"

using vx::fstr;

namespace {

constexpr std::string_view creation_name = "RCREPW";

// The three lines are printed one after another as long as none fails. A printing failure is
// passed up in place of the reading error.
void creation_read_error(std::string_view filetype, int32_t ios, fstr errmes) {
  vxto("\\n **ERROR reading Creation Information from this file.", errmes);
  if (!vx::isE(errmes)) vxto1("    (FILE TYPE IS '%t'.)", filetype, 0, errmes);
  if (!vx::isE(errmes)) vxto1(" (IOSTAT value is %i.)", " ", ios, errmes);
  if (vx::passup(errmes, creation_name)) return;
  vx::fail(errmes, "E--ERROR READING CREATION INFORMATION", creation_name);
}

// Padding gives a lead of four characters even for a shorter record: "AB" becomes "AB" and two
// blanks, which cannot match a label.
std::string record_lead(const std::string& rec) {
  return vx::padded(rec.substr(0, std::min<std::size_t>(rec.size(), 4)), 4);
}

// A binary file: a record labelled "CREI" and the record of the three texts
// after it (or of two, without the date).  Answers true when the file turns
// out to be a Header Array file.
bool binary_creation(int32_t unit, std::string_view filetype, vx::creation& c, fstr errmes) {
  std::string rec;
  // An unreadable first record, or one with another label, is no error; it means that the file has
  // no creation information, and c.found stays as it was.
  if (vxfiles::read_record(unit, rec) != 0) return false;
  const std::string lead = record_lead(rec);
  if (lead == "XXCR") return true;
  if (lead != "CREI") return false;
  int32_t ios = vxfiles::read_record(unit, rec);
  int32_t texts = 3;
  // Three texts of 70 characters behind the 4-character lead need 214 characters. A record of 144
  // to 213 is read again as the two-text form.
  if (ios != 0 || rec.size() < 4 + 3 * 70) {
    // Files written before the date was added hold only two texts.
    texts = 2;
    // The failed attempt has moved past the record, so the file is rewound and the label record
    // read once more before the texts.
    vxrew(unit, errmes);
    if (vx::passup(errmes, creation_name)) return false;
    ios = vxfiles::read_record(unit, rec);
    if (ios == 0 && record_lead(rec) != "CREI") {
      vx::interr(errmes, "E-Expected CREI", creation_name);
      return false;
    }
    if (ios == 0) ios = vxfiles::read_record(unit, rec);
    // A record below 144 characters is turned into a read status, so that it is reported like any
    // other read failure and the substr calls below stay within the record.
    if (ios == 0 && rec.size() < 4 + 2 * 70) ios = vxfiles::ios_record_short;
    if (ios != 0) {
      creation_read_error(filetype, ios, errmes);
      return false;
    }
  }
  // The lead field of a record that is no header or label record.
  tsteqc(rec.substr(0, 4), "    ", "E 3 210", errmes);
  if (vx::passup(errmes, creation_name)) return false;
  c.found = true;
  c.program = std::string_view(rec).substr(4, 70);
  c.release = std::string_view(rec).substr(74, 70);
  // The texts start at 4, 74 and 144. In the two-text form c.date keeps the value the caller gave
  // it.
  if (texts == 3) c.date = std::string_view(rec).substr(144, 70);
  return false;
}

// A text file: a first line "CREI", then the program and release lines.
void text_creation(int32_t unit, std::string_view filetype, vx::creation& c, fstr errmes) {
  std::string line;
  if (vxfiles::read_line(unit, line) != 0 || line.substr(0, std::min<std::size_t>(line.size(), 4)) != "CREI") return;
  // The order of this list is the order of the lines in the file; this form carries no date.
  for (vx::ftext* t : {&c.program, &c.release}) {
    const int32_t ios = vxfiles::read_line(unit, line);
    if (ios != 0) return creation_read_error(filetype, ios, errmes);
    *t = line;
  }
  // Set after both lines are read, so a failure on the second leaves a program name but not
  // c.found.
  c.found = true;
}

}  // namespace

namespace vx {

// A blank is returned when the type is refused or the rewind fails. An error inside a reader still
// returns a kind, so callers must test errmes first.
char read_creation_records(int32_t unit, std::string_view filetype, creation& c, fstr errmes) {
  char kind = ' ';
  if (iccheq(filetype, "header"))
    kind = 'h';
  else if (iccheq(filetype, "formatted"))
    kind = 'f';
  else if (iccheq(filetype, "unformatted"))
    kind = 'u';
  else if (iccheq(filetype, "print"))
    return vx::interr(errmes, "E-Print file creation read error", creation_name), ' ';
  else
    return vx::fail(errmes, "E-UNEXPECTED FILE TYPE", creation_name), ' ';

  vxrew(unit, errmes);
  if (vx::passup(errmes, creation_name)) return ' ';
  // The readers of the creation records start the trace themselves.
  if (kind == 'u' && binary_creation(unit, filetype, c, errmes)) kind = 'h';
  if (kind == 'f') text_creation(unit, filetype, c, errmes);
  return kind;
}

void end_creation(int32_t unit, char kind, const creation& c, int32_t writeflag, int32_t outunit,
                  std::optional<std::string_view> code, fstr errmes) {
  // Without creation records the reader may have consumed data, and a header file has to be read
  // from its first record, so both go back to the start.
  if (!c.found || kind == 'h') {
    vxrew(unit, errmes);
    if (vx::passup(errmes, creation_name)) return;
  }
  if (!writeflag) return;

  if (!c.found) {
    vxtog("u", outunit, "\\n !  (There is no CREATION information on this file.)\\n", "\\x", "\\x", " ", " ", " ", 0, 0,
          0.0f, 0.0f, errmes);
    vx::passup(errmes, creation_name);
    return;
  }
  vxtog("u", outunit, "\\n !  This file was created %t by the program\\n !    %t",
        "\\n !  which accesses some of the routines in the ", "VORANEX software release\\n !    %t", c.date, c.program,
        c.release, 0, 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, creation_name)) return;
  // An empty optional leaves out the "compiled with" line, as plain_creation does.
  if (code)
    vxtog("u", outunit, " !  [The program which created this file was %t %t.]\\n", "\\x", "\\x", "compiled with", *code,
          " ", 0, 0, 0.0f, 0.0f, errmes);
  else
    vxtog("u", outunit, " \\x", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  vx::passup(errmes, creation_name);
}

void plain_creation(int32_t unit, std::string_view filetype, int32_t writeflag, int32_t outunit, fstr errmes) {
  creation c;
  const char kind = read_creation_records(unit, filetype, c, errmes);
  if (vx::isE(errmes)) return;
  // A header file is refused only when the lines are to be written; otherwise end_creation just
  // rewinds it.
  if (kind == 'h' && writeflag)
    return vx::interr(errmes, "E-Header Array file opened without its creation headers", creation_name);
  end_creation(unit, kind, c, writeflag, outunit, std::nullopt, errmes);
}

}  // namespace vx
