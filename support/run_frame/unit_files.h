// The connection of units to open files.
//
// A unit is a handle from the unit pool; this table records which file, if
// any, is open on it.  The open and close routines are the only ones that
// connect and disconnect; the message engine writes lines to connected units
// through write_line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "run_frame/fixed_text.h"

namespace vxfiles {

// I/O statuses of this file layer.
constexpr int32_t ios_ok = 0;
constexpr int32_t ios_eof = -1;
constexpr int32_t ios_eor = -2;
constexpr int32_t ios_wrong_form = 5001;     // formatted/unformatted read from the other kind of file
constexpr int32_t ios_past_eof = 5008;       // read past the end-of-file record
constexpr int32_t ios_record_short = 5016;   // read more data than the record holds

struct unitfile {
  std::string name;      // the name the file was opened with
  std::FILE* fp = nullptr;
  char form = 'f';       // 'f' formatted, 'u' unformatted
  char access = 's';     // 's' sequential, 'd' direct
  int32_t recl = 0;      // record length of a direct-access file
  char last_op = ' ';    // 'r' read, 'w' write: a switch needs a seek
  int64_t size = 0;      // bytes in the file as this layer knows it
};

// The file on the unit, or null.
unitfile* find(int32_t unit);
// Records the file opened on the unit (replacing any earlier entry).
void connect(int32_t unit, unitfile f);
// Closes the file on the unit and forgets it.  Returns an I/O status.
int32_t disconnect(int32_t unit);
// Writes one line of a formatted file.  Returns an I/O status.
int32_t write_line(int32_t unit, std::string_view line);
// Reads one line of a formatted file without its line end (a CR before the
// LF is dropped).  Returns 0, ios_eof at the end of the file, or an error.
int32_t read_line(int32_t unit, std::string& line);

// Sequential unformatted records: a 4-byte little-endian length N, the N
// bytes, and N again.  Writing a record makes it the last of the file.
int32_t write_record(int32_t unit, std::string_view bytes);
// Reads the next record whole.  Returns 0, ios_eof at the end of the file,
// or an error (a damaged frame is an error, never a huge allocation).
int32_t read_record(int32_t unit, std::string& bytes);

// Positioning of sequential files (both forms).
int32_t rewind(int32_t unit);
int32_t backspace(int32_t unit);
// Makes the current position the end of the file.
int32_t endfile(int32_t unit);
// The name of the file on the unit; false when none is connected.
bool name_of(int32_t unit, std::string& name);
// Closes every file and empties the table.
void reset();

}  // namespace vxfiles

// Is a file connected to the unit?  With the report flag set, a unit without
// a file is reported (an internal error unless the kind word is "fatal").
void vxflatun(int32_t unit, int32_t report, std::string_view kind, int32_t& connected, vx::fstr errmes);
// Writes the unit's description and file name to the terminal.
void vxtun(int32_t unit);
