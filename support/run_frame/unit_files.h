// The connection of units to open files.
//
// A unit is a handle from the unit pool; this table records which file, if
// any, is open on it.  The open and close routines are the only ones that
// connect and disconnect; the message engine writes lines to connected units
// through write_line.
//
// Forms of file:
//   sequential formatted    lines ending in LF (a CR before the LF is dropped
//                           on reading, so files made on Windows read alike);
//   sequential unformatted  records framed by their 4-byte little-endian
//                           length before and after the bytes;
//   direct access           records of one fixed length, read and written by
//                           record number (1, 2, ...);
//   stream                  plain bytes without any framing.
//
// Every operation answers an I/O status: 0, ios_eof (-1) at the end of the
// file, ios_eor (-2) at the end of a record, a positive value for an error
// (an operating-system error number, or one of the ios_* codes below).
// vxtios explains each (ios_text).
//
// open, close, disconnect and every read and write are fault points
// (run_frame/fault_points.h; write_records passes one for each record): a
// failure made there answers ios_io_error without touching the file
// (disconnect still closes and forgets it).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxfiles {

// I/O statuses of this file layer.
constexpr int32_t ios_ok = 0;
constexpr int32_t ios_eof = -1;
constexpr int32_t ios_eor = -2;
constexpr int32_t ios_io_error = 5;       // an input/output error without an error number
constexpr int32_t ios_wrong_form = 5001;  // formatted/unformatted read from the other kind of file
constexpr int32_t ios_bad_option =
    5002;  // an open asked for something impossible (direct access without a record length)
constexpr int32_t ios_wrong_access = 5003;     // a sequential operation on a direct-access file, or the reverse
constexpr int32_t ios_already_open = 5004;     // the file is connected to another unit
constexpr int32_t ios_not_connected = 5005;    // no file is connected to the unit
constexpr int32_t ios_read_only = 5007;        // writing to a file opened for reading only
constexpr int32_t ios_past_eof = 5008;         // read past the end-of-file record
constexpr int32_t ios_bad_record = 5009;       // a record number below 1
constexpr int32_t ios_bad_frame = 5010;        // a record whose trailing length differs from its leading one
constexpr int32_t ios_no_record = 5015;        // a direct-access record that is not in the file
constexpr int32_t ios_record_short = 5016;     // read more data than the record holds
constexpr int32_t ios_record_overflow = 5017;  // wrote more data than a direct-access record holds
constexpr int32_t ios_not_a_file = 5018;  // a new file's name is taken by a directory, a device, a pipe or a socket
constexpr int32_t ios_guarded = 5019;     // a new file's name is that of a file this run reads or writes

// What a layer above keeps about what an open binary file holds (where the
// headers of a Header Array file begin), so that it need not read the file
// again to find out.  The file layer keeps it with the file (also while the
// file is closed, until it is opened again: see keep_notes) and drops it
// when anything but a sequential record is written to the file and when an
// operation on the unit fails (what the file holds is then not known for
// sure); it tells it of every sequential record written or read.
class file_notes {
 public:
  virtual ~file_notes() = default;
  // The first bytes of a record that record_written passes on.
  static constexpr std::size_t head_bytes = 4;
  // A sequential binary record was written from POS to END (its length
  // words included), and the file now ends there; HEAD holds its first
  // bytes (head_bytes, or all of a shorter record).
  virtual void record_written(int64_t pos, int64_t end, std::string_view head) = 0;
  // A sequential binary record from POS to END was read, HEAD its first
  // bytes as above (told only when the read took them).
  virtual void record_read(int64_t pos, int64_t end, std::string_view head) = 0;
};

struct unitfile {
  std::string name;  // the name the file was opened with
  std::FILE* fp = nullptr;
  char form = 'f';     // 'f' formatted, 'u' unformatted
  char access = 's';   // 's' sequential, 'd' direct, 't' stream
  int32_t recl = 0;    // record length of a direct-access file, line length asked of a text file
  char last_op = ' ';  // 'r' read, 'w' write: a switch needs a seek
  int64_t size = 0;    // bytes in the file as this layer knows it
  bool read_only = false;
  std::string path;  // absolute name, for deleting at close (empty: the name)
  // The name it was opened under, as given (the temporary file of a staged
  // output): relative to the current directory, it still reaches the file
  // after that directory was renamed, where the absolute name does not.
  std::string opened;
  // The stream's buffer when the layer gives it one; it is shared by the
  // copies of this record and outlives the stream.
  std::shared_ptr<char[]> buffer;
  // Made in the place of a name that the run had taken (see reserve).
  bool reserved = false;
};

// How a file is opened.
struct open_options {
  char status = 'o';       // 'o' old: must exist; 'n' new: must not exist, created exclusively
  char access = 's';       // 's' sequential, 'd' direct, 't' stream
  char form = 'f';         // 'f' formatted, 'u' unformatted
  int32_t recl = 0;        // record length (required for direct access)
  bool read_only = false;  // open for reading only
};

// The file on the unit, or null.
unitfile* find(int32_t unit);
// Is a file open on the unit?
bool connected(int32_t unit);
// Records the file opened on the unit.  A file still open on the unit is
// closed first.
void connect(int32_t unit, unitfile f);
// Opens the named file on the unit.  A file still connected to the unit is
// closed (kept) first; a file connected to another unit is not opened again.
// Returns an I/O status; on failure nothing is connected.
int32_t open(int32_t unit, std::string_view name, const open_options& opts);
// Connects the unit to the file NAME that the run already has open on the
// descriptor FD (a work file that it holds, run_frame/held_files.h), as a
// file made by the run (status 'n', sequential), at its start, for reading
// and writing.  The unit gets a copy of the descriptor: closing the unit
// leaves FD open.  It is a working file (removed if the run is
// interrupted).  Returns an I/O status; on failure nothing is connected.
int32_t open_held(int32_t unit, std::string_view name, int fd, const open_options& opts);
// Closes the file on the unit, keeping it or (del) deleting it, and forgets
// it.  A unit with no file is no error.  When the data cannot be written out
// or the file cannot be deleted the unit stays connected, so that the close
// can be tried again.  Returns an I/O status.
int32_t close(int32_t unit, bool del);
// Closes the file on the unit (kept) and forgets it, whatever happens.
// Returns an I/O status.
int32_t disconnect(int32_t unit);

// Does a file or directory of this name exist?  Returns an I/O status
// (an error when the question itself fails, such as a name too long).
// For a staged output (see stage), whether its temporary file exists.
int32_t inquire_exists(std::string_view name, int32_t& exists);
// Is the named file open on some unit?  unit is that unit, else 0.
int32_t inquire_opened(std::string_view name, int32_t& opened, int32_t& unit);
// The name of the file on the unit; false when none is connected.
bool name_of(int32_t unit, std::string& name);

// Writes one line of a formatted file.  Returns an I/O status.
int32_t write_line(int32_t unit, std::string_view line);
// The status of the first write_line to the file on the unit that failed
// since it was opened (0: none), for files whose lines are written without
// a look at each status (the log).
int32_t lost_line(int32_t unit);
// Reads one line of a formatted file without its line end (a CR before the
// LF is dropped).  Returns 0, ios_eof at the end of the file, or an error.
int32_t read_line(int32_t unit, std::string& line);

// Sequential unformatted records: a 4-byte little-endian length N, the N
// bytes, and N again.  Writing a record makes it the last of the file.
int32_t write_record(int32_t unit, std::string_view bytes);
// Reads the next record whole.  Returns 0, ios_eof at the end of the file,
// or an error (a damaged frame is an error, never a huge allocation).
int32_t read_record(int32_t unit, std::string& bytes);
// Reads at most n bytes from the front of the next record and moves past the
// whole record (bytes.size() tells how many the record gave).
int32_t read_record_head(int32_t unit, std::size_t n, std::string& bytes);
// Reads the next record in two steps: its first min(n, length) bytes into
// head, then asks room(rest) for a place for the remaining rest bytes (only
// when rest > 0).  When room gives one, the rest is read straight there and
// direct is set; otherwise the rest follows the first part in head, as
// read_record would give it.  A frame that does not fit the file is found
// before anything is read.  This spares large records a copy.
int32_t read_record_split(int32_t unit, std::size_t n, std::string& head,
                          const std::function<char*(std::size_t rest)>& room, bool& direct);
// Moves past the next record (a line of a formatted file).
int32_t skip_record(int32_t unit);

// Several sequential unformatted records written at once, each given in
// pieces: record k is the next counts[k] pieces, written one after the
// other between its two length words.  The bytes and the status are those
// of write_record called for each record in turn: every record passes its
// own fault point, and the first record refused leaves those before it
// written.  A batch of at least st.direct_write_from bytes goes from the
// pieces to the file in a few system calls, without being copied into the
// stream's buffer (which is written out first, so that the order of the
// writes on the unit is kept); a smaller one goes through the stream.
int32_t write_records(int32_t unit, std::span<const std::string_view> pieces, std::span<const std::size_t> counts);

// Direct access: record recno (from 1) of recl bytes.  A shorter record
// written is padded (blanks in a formatted file, zero bytes otherwise).
int32_t write_direct(int32_t unit, int32_t recno, std::string_view bytes);
int32_t read_direct(int32_t unit, int32_t recno, std::string& bytes);

// Streams: bytes at the current position.  read_bytes gives ios_eof when
// fewer than n bytes were left (bytes holds those).
int32_t write_bytes(int32_t unit, std::string_view bytes);
int32_t read_bytes(int32_t unit, std::size_t n, std::string& bytes);

// Is the file on the unit read through a mapping?  With mappings on
// (st.map_inputs), binary sequential files opened for reading only are,
// when they are regular files that are not empty and the system maps them;
// every other file is read through its stream.  Both give the same records and statuses.
bool mapped(int32_t unit);
// The position in the file on the unit, in bytes from its start (-1 with no
// file).
int64_t position(int32_t unit);
// The bytes of the file on the unit after its position (-1 with no file):
// the most that a count read there can still announce.
int64_t bytes_left(int32_t unit);
// The number of the line of the text file on the unit that was read last
// (the lines that end before the position, and one more for a last line
// without its line end); 0 when it is not known.  For the report of a
// wrong line: it reads the file from its start.
int64_t line_number(int32_t unit);

// Positioning of sequential files (both forms); rewind also suits streams.
int32_t rewind(int32_t unit);
int32_t backspace(int32_t unit);
// Moves a sequential file to POS, the start or the end of one of its
// records (a position that position gave on this connection).  A position
// outside the file is refused (ios_bad_option).
int32_t seek(int32_t unit, int64_t pos);
// Makes the current position the end of the file.
int32_t endfile(int32_t unit);

// Keeps NOTES with the file on the unit, in place of those it had (null:
// none).  Nothing is kept on a unit with no file.  The notes of a file
// closed and kept are given back when the same file is opened again (old,
// for sequential binary records) unchanged: the same device and inode,
// size and times of modification and change.
void keep_notes(int32_t unit, std::unique_ptr<file_notes> notes);
// The notes kept with the file on the unit, or null.  They are valid until
// the next operation on the unit.
file_notes* notes(int32_t unit);

// Have all the records of the sequential binary file on the unit been read
// or written whole through this layer, their frames sound, the file not
// changed since (also while it was closed, when it was opened again)?
bool records_sound(int32_t unit);

// The explanation of an I/O status ("" when there is none).
std::string ios_text(int32_t iostat);

// Was the file on the unit made by this run (created as a new file)?  What
// such a file holds is the program's own doing.
bool made_by_run(int32_t unit);
// The file on the unit, made by this run, holds a copy of data from outside
// (a converted copy of an input): it no longer counts as made by the run.
void holds_outside_data(int32_t unit);

// Makes the data written to the file on the unit reach the system, so that
// a failure to write it (a full disk) is found now.  Returns an I/O status.
int32_t flush(int32_t unit);

// Files that no new file of the run may replace: the run's Command file,
// its log file, its auxiliary files, every file it reads.  Each is known by
// its device and inode, so that another name of the same file (a link, a
// path through another directory) is caught too.  WHAT says which file it
// is, in the words of a message ("the Command file").  A name that does not
// name an existing file guards nothing.
void guard(std::string_view name, std::string_view what);
// The same for the file open on the unit.
void guard_unit(int32_t unit, std::string_view what);
// May a new file of this name be made, replacing what has the name now?
// 0 when nothing has it, or a regular file or a symbolic link (the link
// itself is what is replaced, never the file it points to) that is not
// guarded; ios_guarded, with WHAT, when the name reaches a guarded file,
// a file that the run has made and has open for writing (by device and
// inode), or a staged output that has been created (by its name, however
// spelt: "./x", "sub/../x", the full path, a link to its directory; by a
// symbolic link to that name, even while no file has it; by another name,
// a hard or symbolic link, of the existing file that it replaces);
// another name of a file that the run has made under its own name and
// that still has it (a symbolic link that led to that name when the file
// was made, before the file replaced the link, also to a file not made
// yet; a hard or symbolic link of the file that had that name before, or
// of the new file); ios_not_a_file when a directory, a device, a pipe or
// a socket has it; or the error of the question.
// A file open on UNIT (the unit that the new file is to be opened on,
// which is closed first) does not count.
int32_t check_new(std::string_view name, std::string& what, int32_t unit = 0);

// Do the names A and B, two names that are not one spelling of one name,
// reach one file: where they lead with their symbolic links followed
// (also to a file not made yet), or the existing file of each (device and
// inode)?
bool linked_names(std::string_view a, std::string_view b);

// Outputs written under a temporary name.  After stage(NAME), creating NAME
// (open with status 'n') creates a file of a temporary name in NAME's
// directory instead, and every later open, inquiry and delete of NAME
// reaches that file (messages still show NAME), until commit_staged renames
// it over NAME (at the normal end of a run) or discard_staged removes it.
// Whatever NAME is meanwhile stays as it was.
void stage(std::string_view name);
// Is NAME a staged output?
bool staged(std::string_view name);
// The temporary file of a staged output that has been created, else "".
std::string staged_file(std::string_view name);
// The staged outputs in the order they were staged (their names as given).
std::vector<std::string> staged_names();
// Renames the temporary file of staged output NAME over NAME (a file or a
// link of that name is replaced, never followed) and forgets the output;
// data still buffered for the file on a unit is written out first.  A
// staged output that was never created is forgotten.  REPLACED tells
// whether something had the name before.  Returns an I/O status; on
// failure the temporary file is left.
int32_t commit_staged(std::string_view name, bool& replaced);
// Gives staged output NAME its name now, while the run goes on writing it
// (a file that the run writes before it knows every file it reads, once it
// does): refused with ios_guarded, WHAT saying which, when the name reaches
// a file that the run guards or another file that it has made, and then
// nothing is renamed.  Otherwise as commit_staged.
int32_t settle_staged(std::string_view name, std::string& what);
// The run only writes staged output NAME (a Stored-input file being
// stored): an open of NAME for reading, and an inquiry, reach the file that
// has the name (a user's input of that name, which settle_staged then
// refuses to replace), never the temporary file.
void write_only(std::string_view name);
// Removes the temporary file of staged output NAME and forgets the output.
// An output to be kept (keep_staged) that holds more than its heading is
// kept instead, under retained_name(NAME) (replacing what an earlier run
// kept there; under its temporary name when that name reaches a file that
// may not be replaced), and KEPT_AS, when given, receives the name it is
// kept under ("" when it was removed); st.retained lists it.  Returns an
// I/O status.
int32_t discard_staged(std::string_view name, std::string* kept_as = nullptr);
// Keeps the temporary file of staged output NAME when it is discarded, if
// it holds any of the run's data: a file that the run keeps after an error.
void keep_staged(std::string_view name);
// The one name under which an output NAME that a failed run keeps is kept:
// "NAME.incomplete".
std::string retained_name(std::string_view name);
// What the temporary file of staged output NAME holds now is its heading
// only (the creation records of a Header Array file, the banner of a text
// file), none of the run's data.
void mark_bare(std::string_view name);
// Does the temporary file of staged output NAME hold more than what it held
// when marked (anything at all, when never marked)?
bool holds_data(std::string_view name);
// Is the temporary file of staged output NAME open on a unit?
bool staged_open(std::string_view name);

// The file on the unit is a working file of the run, removed if the run is
// interrupted (run_frame/interrupts.h).
void working(int32_t unit);

// Takes NAME for a new file of the run by making it, empty, exclusively
// (O_CREAT|O_EXCL): a file that has the name already (another run's, a
// user's) is never touched, and no other run can take the name while this
// one holds it.  The layer then takes the name as free (inquire_exists
// answers no, an open of an existing file ENOENT) until a new file is
// opened under it (open, status 'n'), which is made in its place.  It is
// a working file of the run from the moment it exists.  Returns 0, EEXIST
// when the name is taken, or the system's error.
int32_t reserve(std::string_view name);
// Removes the file NAME while that name still reaches the file of device
// DEV and inode INO (a regular file), never another that has taken it
// since; whether it was removed.
bool remove_if_still(const std::string& name, uint64_t dev, uint64_t ino);
// Was the file on the unit made where the run had taken its name?
bool from_reserved(int32_t unit);
// Closes such a file emptied, keeping its name taken for a new file that
// the run makes there next (a trial file that is deleted at once would
// give the name to any other run meanwhile); another file is closed and
// deleted.  Returns an I/O status.
int32_t close_keeping_name(int32_t unit);
// Removes the file of the name NAME taken and not used (while its name
// still reaches it), and lets the name go.
void release_reserved(std::string_view name);
// The same for every name taken and not used (at the end of the run).
void release_reserved();
// Makes the new file NAME beginning with the bytes HEAD and opens it on the
// unit (read and write, at the end of HEAD): the file appears under its
// name only with HEAD in it, made exclusively under a temporary name beside
// it, written and linked to NAME (which fails, EEXIST, when a file has the
// name).  It is a working file of the run.  Returns an I/O status; on
// failure nothing is connected and nothing is left.
int32_t open_new_with(int32_t unit, std::string_view name, std::string_view head, const open_options& opts);
// The file of open_new_with made the same way, open for reading and
// writing on the descriptor returned (-1 with STATUS on failure; EEXIST
// when a file has the name); the caller notes it where it must
// (run_frame/interrupts.h), with signals held.  PREPARE, where given, is
// done to the file before it has its name (a lock), and a failure of it
// (false, with its error) is a failure of the whole.
int create_with(std::string_view name, std::string_view head, int32_t& status,
                bool (*prepare)(int fd, int& error) = nullptr);

// Closes every file and empties the table.
void close_all();

struct state {
  // For tests of the retry paths: the next n closes fail with ios_io_error
  // without touching the file.
  int32_t failing_closes = 0;
  // Binary input files are read through mappings (off: through their
  // streams, as every other file).  Off by default: a read into arrays
  // backed by huge pages costs less than mapping the file's pages one by
  // one (about a quarter of a whole run on the virtual machines measured).
  bool map_inputs = false;
  // write_records sends a batch of at least this many bytes past the
  // stream's buffer (of 256 KiB), which it would otherwise pass through
  // whole; tests lower it to take that way with small batches.
  int64_t direct_write_from = int64_t{1} << 18;

  // The guarded files (see guard).
  struct guarded_file {
    uint64_t dev = 0, ino = 0;
    std::string what;
  };
  std::vector<guarded_file> guarded;
  // The files this run has created (device and inode).
  std::vector<std::pair<uint64_t, uint64_t>> made;
  // Where a name that check_new allowed led when it was checked, before
  // anything replaced what had it: the absolute name, the place (its
  // symbolic links followed, also to a file not made yet) and the file it
  // reached (device and inode), if any.
  struct checked_name {
    std::string key, place;
    bool had_old = false;
    uint64_t old_dev = 0, old_ino = 0;
  };
  std::vector<checked_name> checked;
  // The files this run has made under their own names (created as new
  // files, or staged outputs given their names): the absolute name, the
  // name as given, the place and the file that the name reached before
  // (as checked), and the new file (device and inode).  check_new refuses
  // another name of one of them while it still has its name.
  struct written_file {
    std::string key, name, place;
    bool had_old = false;
    uint64_t old_dev = 0, old_ino = 0, dev = 0, ino = 0;
  };
  std::vector<written_file> written;
  // The staged outputs (see stage), in the order staged: the absolute name,
  // the name as given, the temporary file ("" until created), whether it
  // is kept when discarded and the size of its heading.
  struct staged_output {
    std::string key, name, temp;
    bool kept = false;
    // Opens for reading reach the file of the name (see write_only).
    bool write_only = false;
    // The size of the temporary file when it held its heading only (-1:
    // not known).
    int64_t bare = -1;
    // The directory the temporary file was made in, held open, and the
    // file (device and inode): it is removed there also after its
    // directory was renamed or replaced while the run went on.
    std::shared_ptr<const int> dir;
    uint64_t dev = 0, ino = 0;
  };
  std::vector<staged_output> outputs;
  // The names taken for new files of the run (see reserve): the absolute
  // name, the name as given, and the file made (device and inode).
  struct reserved_name {
    std::string key, name;
    uint64_t dev = 0, ino = 0;
  };
  std::vector<reserved_name> reserved;
  // The files that a failed run has kept (see discard_staged), by the
  // names they are kept under.
  std::vector<std::string> retained;
  // The current directory's name when the file layer first took a
  // relative name to an absolute one (its keys of staged outputs).
  std::string start_directory;
};
inline vx::module_state<state> st{"vxfiles", close_all};
// Closes every file and empties the table.
inline void reset() { st.reset(); }

}  // namespace vxfiles

// Is a file connected to the unit?  With the report flag set, a unit without
// a file is reported (an internal error unless the kind word is "fatal").
void vxflatun(int32_t unit, int32_t report, std::string_view kind, int32_t& connected, vx::fstr errmes);
// Writes the unit's description and file name to the terminal.
void vxtun(int32_t unit);
// The same for a text file, after the number of the line read last.
void vxtunl(int32_t unit);
