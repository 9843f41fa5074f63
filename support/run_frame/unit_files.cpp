#include "run_frame/unit_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "run_frame/binary_fields.h"
#include "run_frame/errors.h"
#include "run_frame/fault_points.h"
#include "run_frame/interrupts.h"
#include "run_frame/mapped_input.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxrun.h"

namespace vxfiles {
namespace {

// What the layer keeps beside the caller-visible record: the identity of the
// file opened, so that a delete at close removes that file and no other that
// has taken its name meanwhile, and whether the last line read had no line
// end (a line written next must not join it).
struct entry {
  unitfile f;
  bool have_id = false;
  dev_t dev = 0;
  ino_t ino = 0;
  bool open_line = false;
  // A binary input file read through a mapping: the records are read from
  // there, at mpos, and the stream is not moved.
  vx::mapped_input map;
  int64_t mpos = 0;
  // What a layer above keeps about the file's contents (see file_notes).
  std::unique_ptr<file_notes> notes;
  // The last operation on the stream wrote a line, which left it at the
  // end of the file (every other operation on a text file that moves the
  // stream leaves last_op other than 'w'; a failure clears this).
  bool lines_at_end = false;
  // The records from the start of the file up to here have been read or
  // written whole through this layer, their frames sound, and the file has
  // not changed there since.
  int64_t sound_to = 0;
  // The status of the first write of a line that failed (0: none).
  int32_t lost_line = 0;
};

// What was known of files that were closed and kept (their notes and how
// far their records are sound), given back when the same file is opened
// again unchanged: the same device and inode, size, and times of the last
// modification and change.  (A file read and written in turn is closed and
// opened again each time.)
struct closed_file {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};
  int64_t sound_to = 0;
  std::unique_ptr<file_notes> notes;
};
constexpr std::size_t closed_files_kept = 32;
std::vector<closed_file>& closed_files() {
  static std::vector<closed_file> c;
  return c;
}
bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::map<int32_t, entry>& table() {
  static std::map<int32_t, entry> t;
  return t;
}

// The entry found last: a file written line by line (a Display file) is
// looked up several times a line.  Forgotten whenever the table changes.
struct last_found {
  int32_t unit = 0;
  entry* e = nullptr;
};
last_found& last_lookup() {
  static last_found l;
  return l;
}
void forget_last() { last_lookup().e = nullptr; }

entry* find_entry(int32_t unit) {
  last_found& l = last_lookup();
  if (l.e != nullptr && l.unit == unit) return l.e;
  auto it = table().find(unit);
  if (it == table().end()) return nullptr;
  l = {unit, &it->second};
  return l.e;
}

// What the file of E holds is no longer known for sure: the notes kept
// about it are dropped, none of its records counts as sound, and the stream
// is not taken to be at its end.
void forget(entry& e) {
  e.notes.reset();
  e.sound_to = 0;
  e.lines_at_end = false;
}

// Something else than a sequential record is written to the file: the notes
// kept about it are dropped.
void forget_notes(int32_t unit) {
  if (entry* e = find_entry(unit)) forget(*e);
}

// What an operation on the unit answered.  After a failure what the file
// holds is not known for sure: the notes kept about it are dropped.
int32_t watched(int32_t unit, int32_t status) {
  if (status > 0) forget_notes(unit);
  return status;
}

// What is known of the file of E (its data written out) when it is closed,
// to be kept for when it is opened again: false when nothing is known.
bool known_at_close(entry& e, closed_file& c) {
  struct stat sb;
  if ((!e.notes && e.sound_to == 0) || fstat(fileno(e.f.fp), &sb) != 0) return false;
  c = {sb.st_dev, sb.st_ino, sb.st_size, sb.st_mtim, sb.st_ctim, e.sound_to, std::move(e.notes)};
  return true;
}
void keep_closed(closed_file c) {
  auto& kept = closed_files();
  std::erase_if(kept, [&](const closed_file& k) { return k.dev == c.dev && k.ino == c.ino; });
  if (kept.size() >= closed_files_kept) kept.erase(kept.begin());
  kept.push_back(std::move(c));
}

// Removes the entry of the table at IT.
void erase_entry(std::map<int32_t, entry>::iterator it) {
  forget_last();
  table().erase(it);
}

int32_t err_status() { return errno ? errno : ios_io_error; }

// What a failed fault point of this layer answers: an input/output error,
// or the status the tests ask for (a full disk).
int32_t fault_status() { return vxfault::st.io_status != 0 ? vxfault::st.io_status : ios_io_error; }

// The name as the staged outputs are known by: absolute, without "." and
// "..".
// The absolute name of NAME, a relative name taken from the current
// directory as it was named when the file layer first looked (the run
// never changes its current directory): the same key for a file before and
// after its directory is renamed while the run goes on.
std::string key_of(std::string_view name) {
  const std::filesystem::path given{std::string(name)};
  if (given.is_absolute()) return given.lexically_normal().string();
  std::string& here = vxfiles::st.start_directory;
  if (here.empty()) {
    std::error_code ec;
    here = std::filesystem::current_path(ec).string();
    if (ec) {
      here.clear();
      return std::string(name);
    }
  }
  return (std::filesystem::path(here) / given).lexically_normal().string();
}

state::staged_output* find_output(std::string_view name) {
  auto& outputs = vxfiles::st.outputs;
  if (outputs.empty()) [[likely]]
    return nullptr;
  const std::string k = key_of(name);
  for (auto& o : outputs)
    if (o.key == k) return &o;
  return nullptr;
}

// The name taken for a new file of the run (see reserve) that NAME is,
// while the name still reaches the file made there; a taken name that no
// longer does (removed or replaced by another) is dropped.
state::reserved_name* find_reserved(const std::string& name) {
  auto& taken = vxfiles::st.reserved;
  if (taken.empty()) [[likely]]
    return nullptr;
  const std::string k = key_of(name);
  for (auto it = taken.begin(); it != taken.end(); ++it) {
    if (it->key != k) continue;
    struct stat sb;
    if (::lstat(it->name.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) && static_cast<uint64_t>(sb.st_dev) == it->dev &&
        static_cast<uint64_t>(sb.st_ino) == it->ino)
      return &*it;
    taken.erase(it);
    return nullptr;
  }
  return nullptr;
}

// The directory that the file NAME is in, held open (null when it cannot
// be opened).
std::shared_ptr<const int> hold_directory(const std::string& name) {
  const std::filesystem::path parent = std::filesystem::path(name).parent_path();
  const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::shared_ptr<const int>(new int(fd), [](const int* p) {
    ::close(*p);
    delete p;
  });
}

// Removes the temporary file of a staged output: by its name while that
// reaches it, else in the directory it was made in (renamed or replaced
// since), never another file that has taken its name.  Returns 0 or the
// system's error; a file found nowhere is no error.
int32_t remove_temp(const state::staged_output& o) {
  struct stat sb;
  const auto same = [&] {
    return static_cast<uint64_t>(sb.st_dev) == o.dev && static_cast<uint64_t>(sb.st_ino) == o.ino;
  };
  if (o.ino == 0 || (::lstat(o.temp.c_str(), &sb) == 0 && same())) {
    std::error_code ec;
    std::filesystem::remove(o.temp, ec);
    return ec ? (ec.value() > 0 ? ec.value() : ios_io_error) : 0;
  }
  if (!o.dir) return 0;
  const std::string base = std::filesystem::path(o.temp).filename().string();
  if (::fstatat(*o.dir, base.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0 || !same()) return 0;
  return ::unlinkat(*o.dir, base.c_str(), 0) == 0 ? 0 : err_status();
}

// Creates a new file of a temporary name beside NAME ("NAME.xxxxxx.tmp",
// six letters or digits), exclusively; the descriptor, or -1 with errno.
int create_beside(const std::string& name, int flags, std::string& temp) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937_64 pick(std::random_device{}() ^ (static_cast<uint64_t>(getpid()) << 20));
  for (int tries = 0; tries < 100; ++tries) {
    std::string t = name + ".";
    for (int k = 0; k < 6; ++k) t += letters[pick() % (sizeof letters - 1)];
    t += ".tmp";
    errno = 0;
    const int fd = ::open(t.c_str(), flags, 0666);
    if (fd >= 0) {
      temp = std::move(t);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// Reading and writing the same stream need a seek in between.
bool switch_to(unitfile& f, char op) {
  if (f.last_op != ' ' && f.last_op != op) {
    const int64_t pos = ftello(f.fp);
    if (pos < 0 || fseeko(f.fp, pos, SEEK_SET) != 0) return false;
  }
  f.last_op = op;
  return true;
}

// Once a stream has been flushed, the C library no longer knows where it
// stands and asks the system at every ftello (a system call for each line
// of a Display file written after a flush); seeking to where it stands
// tells it again.
bool resync(std::FILE* fp) { return fseeko(fp, 0, SEEK_CUR) == 0; }

// After a write at pos: everything behind it is gone, as in a sequential
// file the record written is the last.
int32_t cut_after_write(unitfile& f) {
  const int64_t pos = ftello(f.fp);
  if (pos < 0) return err_status();
  if (pos < f.size) {
    if (std::fflush(f.fp) != 0) return err_status();
    if (ftruncate(fileno(f.fp), pos) != 0 || !resync(f.fp)) return err_status();
  }
  f.size = pos;
  return 0;
}

// The length words around a record: 32 bits, little-endian.
uint32_t get_u32(const char* b) { return static_cast<uint32_t>(vx::le_i32(b)); }

// The file on the unit, open; status ios_not_connected otherwise.
unitfile* open_file(int32_t unit, int32_t& status) {
  entry* e = find_entry(unit);
  if (!e || !e->f.fp) {
    status = ios_not_connected;
    return nullptr;
  }
  status = 0;
  return &e->f;
}

// Checks for an operation of a sequential file of the given form ('f', 'u',
// or ' ' for either).
int32_t check_sequential(const unitfile& f, char form) {
  if (f.access == 'd' || f.access == 't') return ios_wrong_access;
  if (form != ' ' && f.form != form) return ios_wrong_form;
  return 0;
}

// Where the records of a sequential binary file are read from: its stream.
class stream_source {
 public:
  explicit stream_source(unitfile& f) : f_(f) {}
  bool start(int64_t& pos) {
    if (!switch_to(f_, 'r')) return false;
    pos = ftello(f_.fp);
    return pos >= 0;
  }
  std::size_t read(void* dst, std::size_t n) { return std::fread(dst, 1, n, f_.fp); }
  bool at_end() const { return std::feof(f_.fp); }
  bool seek(int64_t pos) { return fseeko(f_.fp, pos, SEEK_SET) == 0; }
  // Moves on to POS, ahead of the position.  A short step is read past,
  // mostly out of the stream's buffer: every seek of the C library also
  // sets the system's file position, a system call for each record passed
  // over when headers are looked through.
  bool skip_to(int64_t pos) {
    constexpr int64_t short_step = int64_t{1} << 16;
    const int64_t here = ftello(f_.fp);
    if (here >= 0 && pos >= here && pos - here <= short_step) {
      char scratch[4096];
      int64_t left = pos - here;
      while (left > 0) {
        const auto n = static_cast<std::size_t>(std::min<int64_t>(left, sizeof scratch));
        if (std::fread(scratch, 1, n, f_.fp) != n) break;
        left -= static_cast<int64_t>(n);
      }
      if (left == 0) return true;
      std::clearerr(f_.fp);
    }
    return seek(pos);
  }
  void clear() { std::clearerr(f_.fp); }

 private:
  unitfile& f_;
};

// ... or its mapping, from the entry's position on.  A copy that fails
// because the file was shortened meanwhile reads nothing and is not the end
// of the file, so that the frame counts as damaged.
class mapped_source {
 public:
  explicit mapped_source(entry& e) : e_(e) {}
  bool start(int64_t& pos) {
    pos = e_.mpos;
    return true;
  }
  std::size_t read(void* dst, std::size_t n) {
    const int64_t left = e_.map.size() - e_.mpos;
    const std::size_t k = left <= 0 ? 0 : static_cast<uint64_t>(left) < n ? static_cast<std::size_t>(left) : n;
    if (!e_.map.copy_from(e_.mpos, dst, k)) {
      lost_ = true;
      return 0;
    }
    e_.mpos += static_cast<int64_t>(k);
    return k;
  }
  bool at_end() const { return !lost_ && e_.mpos >= e_.map.size(); }
  bool seek(int64_t pos) {
    if (pos < 0 || pos > e_.map.size()) return false;
    e_.mpos = pos;
    return true;
  }
  bool skip_to(int64_t pos) { return seek(pos); }
  void clear() {}

 private:
  entry& e_;
  bool lost_ = false;
};

// Reads the next framed record: at most n bytes of it into bytes, then past
// its end; with a room function, the bytes after the first n go where it
// says (see read_record_split).  A frame that does not fit the file leaves
// the position where it was.  The buffer is resized without being cleared
// first, so that a buffer reused for records of one size is not filled with
// zeros on every read.
template <class Source>
int32_t read_framed_from(Source& src, int64_t size, std::size_t n, std::string& bytes,
                         const std::function<char*(std::size_t)>* room, bool* direct, int64_t& begin, int64_t& end) {
  if (direct) *direct = false;
  if (vxfault::hit()) return bytes.clear(), fault_status();
  int64_t start = 0;
  if (!src.start(start)) return bytes.clear(), err_status();
  char len[4];
  const std::size_t got = src.read(len, 4);
  if (got == 0 && src.at_end()) {
    src.clear();
    bytes.clear();
    return ios_eof;
  }
  auto damaged = [&] {
    src.clear();
    src.seek(start);
    bytes.clear();
    return ios_past_eof;
  };
  if (got != 4) return damaged();
  const uint32_t len_n = get_u32(len);
  // A length that runs past the end of the file is a damaged frame.
  if (len_n > 0x7fffffffu || start + 8 + static_cast<int64_t>(len_n) > size) return damaged();
  std::size_t k = n < len_n ? n : len_n;
  bytes.resize(k);
  if (k && src.read(bytes.data(), k) != k) return damaged();
  if (room && k < len_n) {
    const std::size_t rest = len_n - k;
    if (char* place = (*room)(rest)) {
      if (src.read(place, rest) != rest) return damaged();
      *direct = true;
    } else {
      bytes.resize(len_n);
      if (src.read(bytes.data() + k, rest) != rest) return damaged();
    }
    k = len_n;
  }
  if (k < len_n && !src.skip_to(start + 4 + static_cast<int64_t>(len_n))) return damaged();
  char tail[4];
  if (src.read(tail, 4) != 4) return damaged();
  if (get_u32(tail) != len_n) {
    // The whole frame is in the file, but its two length words disagree: a
    // damaged record rather than a short file.
    damaged();
    return ios_bad_frame;
  }
  begin = start;
  end = start + 8 + static_cast<int64_t>(len_n);
  return 0;
}

int32_t read_framed(entry& e, std::size_t n, std::string& bytes,
                    const std::function<char*(std::size_t)>* room = nullptr, bool* direct = nullptr) {
  int64_t begin = -1, end = 0;
  int32_t status = 0;
  if (e.map.mapped()) {
    mapped_source src(e);
    status = read_framed_from(src, e.map.size(), n, bytes, room, direct, begin, end);
  } else {
    stream_source src(e.f);
    status = read_framed_from(src, e.f.size, n, bytes, room, direct, begin, end);
  }
  if (status != 0) return status;
  if (begin == e.sound_to) e.sound_to = end;
  const std::size_t head = std::min<int64_t>(end - begin - 8, file_notes::head_bytes);
  if (e.notes && bytes.size() >= head) e.notes->record_read(begin, end, std::string_view(bytes).substr(0, head));
  return 0;
}

}  // namespace

unitfile* find(int32_t unit) {
  entry* e = find_entry(unit);
  return e ? &e->f : nullptr;
}

bool connected(int32_t unit) {
  entry* e = find_entry(unit);
  return e && e->f.fp;
}

void connect(int32_t unit, unitfile f) {
  entry e;
  if (f.fp) {
    const int64_t here = ftello(f.fp);
    if (fseeko(f.fp, 0, SEEK_END) == 0) f.size = ftello(f.fp);
    fseeko(f.fp, here < 0 ? 0 : here, SEEK_SET);
    struct stat st;
    if (fstat(fileno(f.fp), &st) == 0) {
      e.have_id = true;
      e.dev = st.st_dev;
      e.ino = st.st_ino;
    }
  }
  auto it = table().find(unit);
  if (it != table().end() && it->second.f.fp && it->second.f.fp != f.fp) std::fclose(it->second.f.fp);
  // The same stream keeps its buffer, its mapping and the position there.
  if (it != table().end() && it->second.f.fp == f.fp) {
    if (!f.buffer) f.buffer = it->second.f.buffer;
    e.map = std::move(it->second.map);
    e.mpos = it->second.mpos;
    e.notes = std::move(it->second.notes);
  }
  e.f = std::move(f);
  forget_last();
  table()[unit] = std::move(e);
}

namespace {
// Records the new file of the device and inode given, made under NAME (see
// state::written).
void note_written(const std::string& name, uint64_t dev, uint64_t ino);
}  // namespace

int32_t open(int32_t unit, std::string_view name, const open_options& opts) {
  if (opts.status != 'o' && opts.status != 'n') return ios_bad_option;
  if (opts.access != 's' && opts.access != 'd' && opts.access != 't') return ios_bad_option;
  if (opts.form != 'f' && opts.form != 'u') return ios_bad_option;
  if (opts.access == 'd' && opts.recl <= 0) return ios_bad_option;
  if (find_entry(unit)) {
    const int32_t s = disconnect(unit);
    if (s != 0) return s;
  }
  const std::string n(name);
  if (n.empty() || n.find('\0') != std::string::npos) return ENOENT;
  // A staged output is its temporary file: made now, or made before.
  state::staged_output* out = find_output(n);
  if (out && out->write_only && opts.status == 'o') out = nullptr;
  std::string actual = n;
  if (out && opts.status == 'o') {
    if (out->temp.empty()) return ENOENT;
    actual = out->temp;
  }
  // A name that the run has taken holds no file yet.
  const state::reserved_name* taken = out ? nullptr : find_reserved(n);
  if (taken && opts.status == 'o') return ENOENT;
  const bool read_only = opts.status == 'o' && opts.read_only;
  int flags = O_CLOEXEC;
  if (opts.status == 'n')
    flags |= O_RDWR | O_CREAT | O_EXCL;
  else
    flags |= read_only ? O_RDONLY : O_RDWR;
  if (vxfault::hit()) return fault_status();
  errno = 0;
  int fd = -1;
  bool made_temp = false, from_reserved = false;
  // A new file is noted for the interrupt handler before a signal can
  // reach the run.
  std::optional<vxintr::signals_held> held;
  if (opts.status == 'n') held.emplace();
  if (out && opts.status == 'n') {
    struct stat sb;
    if (!out->temp.empty() && ::stat(out->temp.c_str(), &sb) == 0) return EEXIST;
    out->temp.clear();
    fd = create_beside(n, flags, actual);
    made_temp = fd >= 0;
  } else if (taken && opts.status == 'n') {
    // Made in the place of the empty file that took the name.
    fd = ::open(n.c_str(), (flags & ~(O_CREAT | O_EXCL)) | O_NOFOLLOW);
    struct stat sb;
    if (fd >= 0 && (::fstat(fd, &sb) != 0 || static_cast<uint64_t>(sb.st_dev) != taken->dev ||
                    static_cast<uint64_t>(sb.st_ino) != taken->ino || ::ftruncate(fd, 0) != 0)) {
      ::close(fd);
      fd = -1;
      errno = EEXIST;
    }
    if (fd >= 0) {
      auto& all = vxfiles::st.reserved;
      all.erase(all.begin() + (taken - all.data()));
      from_reserved = true;
    }
  } else {
    // An existing FIFO without a writer is opened without waiting for one
    // (the openers above refuse a FIFO to read before they open it).
    fd = ::open(actual.c_str(), flags | (opts.status == 'o' ? O_NONBLOCK : 0), 0666);
    if (fd >= 0 && opts.status == 'o') ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  if (fd < 0) return err_status();
  // A new file is noted (and listed, run_frame/left_files.h) at once.
  if (opts.status == 'n') vxintr::note(actual, made_temp);
  // Closes the descriptor after a failure here (and removes the file just
  // made), keeping the status.
  const auto give_up = [&](int32_t status) {
    ::close(fd);
    if (made_temp || from_reserved) ::unlink(actual.c_str());
    if (opts.status == 'n') vxintr::forget(actual);
    return status;
  };
  struct stat st;
  if (fstat(fd, &st) != 0) return give_up(err_status());
  if (S_ISDIR(st.st_mode)) return give_up(EISDIR);
  for (auto& [u, e] : table())
    if (u != unit && e.f.fp && e.have_id && e.dev == st.st_dev && e.ino == st.st_ino) return give_up(ios_already_open);
  std::FILE* fp = fdopen(fd, read_only ? "rb" : "r+b");
  if (!fp) return give_up(err_status());
  if (made_temp) {
    out->temp = actual;
    out->bare = -1;
    out->dir = hold_directory(actual);
    out->dev = static_cast<uint64_t>(st.st_dev);
    out->ino = static_cast<uint64_t>(st.st_ino);
  }
  if (opts.status == 'n') {
    vxfiles::st.made.emplace_back(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
    if (!out) note_written(n, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
  }
  // Sequential binary files move records of up to tens of kilobytes: a
  // buffer of our own of 256 KiB keeps the number of system calls well below
  // one per record, and files written in large pieces are also read back
  // faster.  Text files get one too: a Display file of a few hundred
  // megabytes is written in short lines, each otherwise a share of a system
  // call every 4 KiB.  (Without a buffer given, the C library keeps its
  // small one whatever size is asked for.)
  unitfile f;
  if (opts.access != 'd') {
    constexpr std::size_t bufsize = std::size_t{1} << 18;
    f.buffer.reset(new (std::nothrow) char[bufsize]);
    if (f.buffer) std::setvbuf(fp, f.buffer.get(), _IOFBF, bufsize);
  }
  f.name = n;
  f.fp = fp;
  f.form = opts.form;
  f.access = opts.access;
  f.recl = opts.recl > 0 ? opts.recl : 0;
  f.read_only = read_only;
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(actual, ec);
  if (!ec) f.path = abs.string();
  f.opened = actual;
  f.reserved = from_reserved;
  const bool mappable = read_only && opts.form == 'u' && opts.access == 's' && S_ISREG(st.st_mode) && st.st_size > 0;
  connect(unit, std::move(f));
  // A file opened again for its records, unchanged since it was closed, is
  // known as it was.  (Opened otherwise, as when its first bytes are looked
  // at, it stays known for later.)
  auto& kept = closed_files();
  for (auto k = kept.begin(); k != kept.end() && opts.status == 'o' && opts.form == 'u' && opts.access == 's'; ++k) {
    if (k->dev != st.st_dev || k->ino != st.st_ino) continue;
    if (k->size == st.st_size && same_time(k->mtime, st.st_mtim) && same_time(k->ctime, st.st_ctim)) {
      entry& e = *find_entry(unit);
      e.notes = std::move(k->notes);
      e.sound_to = k->sound_to;
    }
    kept.erase(k);
    break;
  }
  // With mappings on, binary input files are read through a mapping where
  // the system gives one; the stream stays for everything else.
  if (mappable && vxfiles::st.map_inputs) {
    entry& e = *find_entry(unit);
    if (e.f.size == st.st_size && e.map.map(fd, st.st_size)) e.mpos = 0;
  }
  return 0;
}

int32_t open_held(int32_t unit, std::string_view name, int fd, const open_options& opts) {
  if (opts.status != 'n' || opts.access != 's' || fd < 0) return ios_bad_option;
  if (find_entry(unit)) {
    const int32_t s = disconnect(unit);
    if (s != 0) return s;
  }
  if (vxfault::hit()) return fault_status();
  struct stat st;
  if (fstat(fd, &st) != 0) return err_status();
  for (auto& [u, e] : table())
    if (u != unit && e.f.fp && e.have_id && e.dev == st.st_dev && e.ino == st.st_ino) return ios_already_open;
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return err_status();
  if (::lseek(copy, 0, SEEK_SET) != 0) {
    const int32_t s = err_status();
    ::close(copy);
    return s;
  }
  std::FILE* fp = fdopen(copy, "r+b");
  if (!fp) {
    const int32_t s = err_status();
    ::close(copy);
    return s;
  }
  const std::string n(name);
  vxfiles::st.made.emplace_back(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
  unitfile f;
  constexpr std::size_t bufsize = std::size_t{1} << 18;
  f.buffer.reset(new (std::nothrow) char[bufsize]);
  if (f.buffer) std::setvbuf(fp, f.buffer.get(), _IOFBF, bufsize);
  f.name = n;
  f.fp = fp;
  f.form = opts.form;
  f.access = opts.access;
  f.opened = n;
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(n, ec);
  if (!ec) f.path = abs.string();
  connect(unit, std::move(f));
  vxintr::note(n, true);
  return 0;
}

bool mapped(int32_t unit) {
  entry* e = find_entry(unit);
  return e && e->map.mapped();
}

int64_t position(int32_t unit) {
  entry* e = find_entry(unit);
  if (!e || !e->f.fp) return -1;
  if (e->map.mapped()) return e->mpos;
  return ftello(e->f.fp);
}

int64_t bytes_left(int32_t unit) {
  entry* e = find_entry(unit);
  if (!e || !e->f.fp) return -1;
  const int64_t pos = position(unit);
  return pos < 0 || pos > e->f.size ? 0 : e->f.size - pos;
}

int64_t line_number(int32_t unit) {
  entry* e = find_entry(unit);
  if (!e || !e->f.fp || e->map.mapped()) return 0;
  const int64_t end = ftello(e->f.fp);
  if (end <= 0) return 0;
  const int fd = fileno(e->f.fp);
  int64_t lines = 0, at = 0;
  char last = '\n';
  std::vector<char> buf(65536);
  while (at < end) {
    const ssize_t n = pread(fd, buf.data(), static_cast<std::size_t>(std::min<int64_t>(end - at, 65536)), at);
    if (n <= 0) return 0;
    lines += std::count(buf.data(), buf.data() + n, '\n');
    last = buf[static_cast<std::size_t>(n - 1)];
    at += n;
  }
  return last == '\n' ? lines : lines + 1;
}

namespace {
int32_t close_now(int32_t unit, bool del) {
  auto it = table().find(unit);
  if (it == table().end()) return 0;
  if (st.failing_closes > 0) {
    --st.failing_closes;
    return ios_io_error;
  }
  if (vxfault::hit()) return fault_status();
  entry& e = it->second;
  if (e.f.fp) {
    errno = 0;
    if (std::fflush(e.f.fp) != 0) return err_status();
    closed_file c;
    const bool keep = !del && known_at_close(e, c);
    errno = 0;
    const int rc = std::fclose(e.f.fp);
    e.f.fp = nullptr;
    if (rc != 0 && !del) {
      const int32_t s = err_status();
      erase_entry(it);
      return s;
    }
    if (keep) keep_closed(std::move(c));
  }
  if (del) {
    std::string p = e.f.path.empty() ? e.f.name : e.f.path;
    struct stat st;
    // Only the file that was opened is removed; another that has taken its
    // name since is left alone.
    const auto reaches = [&](const std::string& n) {
      return !n.empty() && lstat(n.c_str(), &st) == 0 && (!e.have_id || (st.st_dev == e.dev && st.st_ino == e.ino));
    };
    // The name it was opened under, when the absolute name no longer
    // reaches it (its directory renamed while the run went on).
    if (!reaches(p) && !e.f.opened.empty() && e.f.opened != p && reaches(e.f.opened)) p = e.f.opened;
    if (reaches(p)) {
      std::error_code ec;
      std::filesystem::remove(p, ec);
      if (ec) return ec.value() > 0 ? ec.value() : ios_io_error;
      vxintr::forget(p);
      // A staged output's temporary file deleted: the output is not made.
      for (auto& o : vxfiles::st.outputs)
        if (!o.temp.empty() && key_of(o.temp) == key_of(p)) o.temp.clear();
    }
  }
  erase_entry(it);
  return 0;
}
}  // namespace

int32_t close(int32_t unit, bool del) { return watched(unit, close_now(unit, del)); }

int32_t disconnect(int32_t unit) {
  auto it = table().find(unit);
  if (it == table().end()) return 0;
  int32_t status = vxfault::hit() ? fault_status() : 0;
  entry& e = it->second;
  closed_file c;
  bool keep = false;
  if (status == 0 && e.f.fp && (e.notes || e.sound_to > 0)) {
    errno = 0;
    if (std::fflush(e.f.fp) != 0)
      status = err_status();
    else
      keep = known_at_close(e, c);
  }
  errno = 0;
  if (e.f.fp && std::fclose(e.f.fp) != 0 && status == 0) status = err_status();
  erase_entry(it);
  if (keep && status == 0) keep_closed(std::move(c));
  return status;
}

int32_t inquire_exists(std::string_view name, int32_t& exists) {
  exists = 0;
  std::string n(name);
  if (n.empty()) return 0;
  if (n.find('\0') != std::string::npos) return ENOENT;
  if (const state::staged_output* out = find_output(n); out && !out->write_only) {
    if (out->temp.empty()) return 0;
    n = out->temp;
  } else if (find_reserved(n)) {
    return 0;
  }
  struct stat st;
  errno = 0;
  if (stat(n.c_str(), &st) == 0) {
    exists = 1;
    return 0;
  }
  if (errno == ENOENT || errno == ENOTDIR) return 0;
  return err_status();
}

int32_t inquire_opened(std::string_view name, int32_t& opened, int32_t& unit) {
  opened = 0;
  unit = 0;
  std::string n(name);
  if (n.empty() || n.find('\0') != std::string::npos) return 0;
  if (const state::staged_output* out = find_output(n); out && !out->write_only) {
    if (out->temp.empty()) return 0;
    n = out->temp;
  }
  struct stat st;
  if (stat(n.c_str(), &st) != 0) return 0;
  for (auto& [u, e] : table())
    if (e.f.fp && e.have_id && e.dev == st.st_dev && e.ino == st.st_ino) {
      opened = 1;
      unit = u;
      return 0;
    }
  return 0;
}

bool name_of(int32_t unit, std::string& name) {
  unitfile* f = find(unit);
  if (!f) return false;
  name = f->name;
  return true;
}

// Each operation on a unit is done by its function ..._now; the operation
// itself passes the status on through watched.
namespace {
int32_t write_line_now(int32_t unit, std::string_view line) {
  entry* e = find_entry(unit);
  if (!e || !e->f.fp) return ios_not_connected;
  unitfile* f = &e->f;
  int32_t s = 0;
  if ((s = check_sequential(*f, 'f')) != 0) return s;
  if (f->read_only) return ios_read_only;
  if (vxfault::hit()) return fault_status();
  e->notes.reset();
  if (e->lines_at_end && f->last_op == 'w') {
    // Right after a line written: the stream stands at the end of the file,
    // which grows by this line (asking the stream where it stands costs
    // more than the write of a short line).
    if (!line.empty() && std::fwrite(line.data(), 1, line.size(), f->fp) != line.size()) return err_status();
    if (std::fputc('\n', f->fp) == EOF) return err_status();
    f->size += static_cast<int64_t>(line.size()) + 1;
    return 0;
  }
  if (!switch_to(*f, 'w')) return err_status();
  if (e->open_line) {
    // The last line of the file, just read, had no line end: end it first.
    e->open_line = false;
    const int64_t pos = ftello(f->fp);
    if (pos >= 0 && pos == f->size && std::fputc('\n', f->fp) == EOF) return err_status();
  }
  if (!line.empty() && std::fwrite(line.data(), 1, line.size(), f->fp) != line.size()) return err_status();
  if (std::fputc('\n', f->fp) == EOF) return err_status();
  if ((s = cut_after_write(*f)) != 0) return s;
  e->lines_at_end = true;
  return 0;
}
}  // namespace

int32_t write_line(int32_t unit, std::string_view line) {
  const int32_t status = write_line_now(unit, line);
  if (status > 0)
    if (entry* e = find_entry(unit); e && e->lost_line == 0) e->lost_line = status;
  return watched(unit, status);
}

int32_t lost_line(int32_t unit) {
  const entry* e = find_entry(unit);
  return e ? e->lost_line : 0;
}

namespace {
constexpr std::string_view bom = "\xEF\xBB\xBF";

int32_t read_line_now(int32_t unit, std::string& line) {
  line.clear();
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return s;
  if ((s = check_sequential(*f, 'f')) != 0) return s;
  if (vxfault::hit()) return fault_status();
  entry* e = find_entry(unit);
  if (!switch_to(*f, 'r')) return err_status();
  int c;
  bool any = false;
  while ((c = std::fgetc(f->fp)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (c == EOF && std::ferror(f->fp)) {
    std::clearerr(f->fp);
    return err_status();
  }
  if (c == EOF) std::clearerr(f->fp);
  if (!any) return ios_eof;
  e->open_line = c == EOF;
  // A UTF-8 byte-order mark that an editor put at the very start of the
  // file is no part of its first line.  (Where the line began is asked
  // only of a line that begins with the mark.)
  if (line.size() >= bom.size() && line.compare(0, bom.size(), bom) == 0) {
    const int64_t end = ftello(f->fp);
    if (end >= 0 && end - static_cast<int64_t>(line.size()) - (c == EOF ? 0 : 1) == 0) line.erase(0, bom.size());
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return 0;
}
}  // namespace

int32_t read_line(int32_t unit, std::string& line) { return watched(unit, read_line_now(unit, line)); }

namespace {
int32_t write_record_now(int32_t unit, std::string_view bytes) {
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return s;
  if ((s = check_sequential(*f, 'u')) != 0) return s;
  if (f->read_only) return ios_read_only;
  if (bytes.size() > 0x7fffffffu) return ios_bad_option;
  if (vxfault::hit()) return fault_status();
  if (!switch_to(*f, 'w')) return err_status();
  char len[4];
  vx::put_le_i32(len, static_cast<int32_t>(bytes.size()));
  if (std::fwrite(len, 1, 4, f->fp) != 4) return err_status();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f->fp) != bytes.size()) return err_status();
  if (std::fwrite(len, 1, 4, f->fp) != 4) return err_status();
  if ((s = cut_after_write(*f)) != 0) return s;
  entry* e = find_entry(unit);
  const int64_t end = f->size, pos = end - 8 - static_cast<int64_t>(bytes.size());
  if (pos <= e->sound_to) e->sound_to = end;
  if (e->notes) e->notes->record_written(pos, end, bytes.substr(0, std::min(bytes.size(), file_notes::head_bytes)));
  return 0;
}
}  // namespace

int32_t write_record(int32_t unit, std::string_view bytes) { return watched(unit, write_record_now(unit, bytes)); }

int32_t read_record(int32_t unit, std::string& bytes) {
  return read_record_head(unit, static_cast<std::size_t>(-1), bytes);
}

namespace {
int32_t read_record_head_now(int32_t unit, std::size_t n, std::string& bytes) {
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return bytes.clear(), s;
  if ((s = check_sequential(*f, 'u')) != 0) return bytes.clear(), s;
  return read_framed(*find_entry(unit), n, bytes);
}
}  // namespace

int32_t read_record_head(int32_t unit, std::size_t n, std::string& bytes) {
  return watched(unit, read_record_head_now(unit, n, bytes));
}

namespace {
int32_t read_record_split_now(int32_t unit, std::size_t n, std::string& head,
                              const std::function<char*(std::size_t)>& room, bool& direct) {
  direct = false;
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return head.clear(), s;
  if ((s = check_sequential(*f, 'u')) != 0) return head.clear(), s;
  return read_framed(*find_entry(unit), n, head, &room, &direct);
}
}  // namespace

int32_t read_record_split(int32_t unit, std::size_t n, std::string& head, const std::function<char*(std::size_t)>& room,
                          bool& direct) {
  return watched(unit, read_record_split_now(unit, n, head, room, direct));
}

int32_t skip_record(int32_t unit) {
  unitfile* f = find(unit);
  std::string dummy;
  if (f && f->form == 'f') return read_line(unit, dummy);
  return read_record_head(unit, 0, dummy);
}

namespace {
int32_t write_direct_now(int32_t unit, int32_t recno, std::string_view bytes) {
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return s;
  if (f->access != 'd') return ios_wrong_access;
  if (f->read_only) return ios_read_only;
  if (recno < 1) return ios_bad_record;
  if (bytes.size() > static_cast<std::size_t>(f->recl)) return ios_record_overflow;
  const int64_t off = static_cast<int64_t>(recno - 1) * f->recl;
  if (vxfault::hit()) return fault_status();
  forget_notes(unit);
  errno = 0;
  if (fseeko(f->fp, off, SEEK_SET) != 0) return err_status();
  f->last_op = 'w';
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f->fp) != bytes.size()) return err_status();
  const std::string pad(static_cast<std::size_t>(f->recl) - bytes.size(), f->form == 'f' ? ' ' : '\0');
  if (!pad.empty() && std::fwrite(pad.data(), 1, pad.size(), f->fp) != pad.size()) return err_status();
  if (off + f->recl > f->size) f->size = off + f->recl;
  return 0;
}
}  // namespace

int32_t write_direct(int32_t unit, int32_t recno, std::string_view bytes) {
  return watched(unit, write_direct_now(unit, recno, bytes));
}

namespace {
int32_t read_direct_now(int32_t unit, int32_t recno, std::string& bytes) {
  bytes.clear();
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return s;
  if (f->access != 'd') return ios_wrong_access;
  if (recno < 1) return ios_bad_record;
  const int64_t off = static_cast<int64_t>(recno - 1) * f->recl;
  if (off + f->recl > f->size) return ios_no_record;
  if (vxfault::hit()) return fault_status();
  errno = 0;
  if (fseeko(f->fp, off, SEEK_SET) != 0) return err_status();
  f->last_op = 'r';
  bytes.resize(static_cast<std::size_t>(f->recl));
  if (std::fread(bytes.data(), 1, bytes.size(), f->fp) != bytes.size()) {
    std::clearerr(f->fp);
    bytes.clear();
    return ios_no_record;
  }
  return 0;
}
}  // namespace

int32_t read_direct(int32_t unit, int32_t recno, std::string& bytes) {
  return watched(unit, read_direct_now(unit, recno, bytes));
}

namespace {
int32_t write_bytes_now(int32_t unit, std::string_view bytes) {
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return s;
  if (f->access != 't') return ios_wrong_access;
  if (f->read_only) return ios_read_only;
  if (vxfault::hit()) return fault_status();
  forget_notes(unit);
  if (!switch_to(*f, 'w')) return err_status();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f->fp) != bytes.size()) return err_status();
  const int64_t pos = ftello(f->fp);
  if (pos > f->size) f->size = pos;
  return 0;
}
}  // namespace

int32_t write_bytes(int32_t unit, std::string_view bytes) { return watched(unit, write_bytes_now(unit, bytes)); }

namespace {
int32_t read_bytes_now(int32_t unit, std::size_t n, std::string& bytes) {
  bytes.clear();
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return s;
  if (f->access != 't') return ios_wrong_access;
  if (vxfault::hit()) return fault_status();
  if (!switch_to(*f, 'r')) return err_status();
  // Never more than the file holds, whatever is asked.
  const int64_t pos = ftello(f->fp);
  const int64_t left = pos < 0 || pos > f->size ? 0 : f->size - pos;
  const std::size_t k =
      static_cast<int64_t>(n) > left || static_cast<int64_t>(n) < 0 ? static_cast<std::size_t>(left) : n;
  bytes.resize(k);
  const std::size_t got = k ? std::fread(bytes.data(), 1, k, f->fp) : 0;
  bytes.resize(got);
  if (std::ferror(f->fp)) {
    std::clearerr(f->fp);
    return err_status();
  }
  std::clearerr(f->fp);
  return got < n ? ios_eof : 0;
}
}  // namespace

int32_t read_bytes(int32_t unit, std::size_t n, std::string& bytes) {
  return watched(unit, read_bytes_now(unit, n, bytes));
}

namespace {
int32_t rewind_now(int32_t unit) {
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return s;
  errno = 0;
  if (std::fflush(f->fp) != 0 || fseeko(f->fp, 0, SEEK_SET) != 0) return err_status();
  std::clearerr(f->fp);
  f->last_op = ' ';
  entry* e = find_entry(unit);
  e->open_line = false;
  e->mpos = 0;
  return 0;
}
}  // namespace

int32_t rewind(int32_t unit) { return watched(unit, rewind_now(unit)); }

namespace {
int32_t backspace_now(int32_t unit) {
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return s;
  if ((s = check_sequential(*f, ' ')) != 0) return s;
  entry* e = find_entry(unit);
  if (e->map.mapped()) {
    // Back over the record that ends at the position, by its trailing
    // length word.
    const int64_t pos = e->mpos;
    if (pos <= 0) return 0;
    char tail[4];
    if (pos < 8 || !e->map.copy_from(pos - 4, tail, 4)) return ios_io_error;
    const int64_t back = pos - 8 - static_cast<int64_t>(get_u32(tail));
    if (back < 0) return ios_io_error;
    e->mpos = back;
    return 0;
  }
  errno = 0;
  if (f->form == 'u') {
    // Data written go out first.  The trailing length word is read beside
    // the stream, and a stream that was read keeps its buffer: stepping
    // back over records just read (as the header search does) then costs
    // no read of the file.
    if (f->last_op == 'w' && std::fflush(f->fp) != 0) return err_status();
    f->last_op = ' ';
    const int64_t pos = ftello(f->fp);
    if (pos <= 0) return 0;  // at the start: nothing to do
    if (pos < 8) return ios_io_error;
    char tail[4];
    const ssize_t got = pread(fileno(f->fp), tail, 4, static_cast<off_t>(pos - 4));
    if (got < 0) return err_status();
    if (got != 4) return ios_io_error;
    const int64_t back = pos - 8 - static_cast<int64_t>(get_u32(tail));
    if (back < 0) return ios_io_error;
    if (fseeko(f->fp, back, SEEK_SET) != 0) return err_status();
    return 0;
  }
  if (std::fflush(f->fp) != 0) return err_status();
  f->last_op = ' ';
  e->open_line = false;
  const int64_t pos = ftello(f->fp);
  if (pos <= 0) return 0;  // at the start: nothing to do
  // Formatted: back to the start of the line that ends just before pos.
  int64_t p = pos - 1;  // the line end of the previous line
  while (p > 0) {
    if (fseeko(f->fp, p - 1, SEEK_SET) != 0) return err_status();
    const int c = std::fgetc(f->fp);
    if (c == '\n') break;
    --p;
  }
  if (fseeko(f->fp, p, SEEK_SET) != 0) return err_status();
  return 0;
}
}  // namespace

int32_t backspace(int32_t unit) { return watched(unit, backspace_now(unit)); }

namespace {
int32_t seek_now(int32_t unit, int64_t pos) {
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return s;
  if ((s = check_sequential(*f, ' ')) != 0) return s;
  entry* e = find_entry(unit);
  if (e->map.mapped()) {
    if (pos < 0 || pos > e->map.size()) return ios_bad_option;
    e->mpos = pos;
    return 0;
  }
  if (pos < 0 || pos > f->size) return ios_bad_option;
  e->open_line = false;
  errno = 0;
  // A short step forward in a stream that is being read is read past.
  if (f->last_op == 'r') {
    stream_source src(*f);
    if (!src.skip_to(pos)) return err_status();
    return 0;
  }
  if (f->last_op == 'w' && std::fflush(f->fp) != 0) return err_status();
  if (fseeko(f->fp, pos, SEEK_SET) != 0) return err_status();
  f->last_op = ' ';
  return 0;
}
}  // namespace

int32_t seek(int32_t unit, int64_t pos) { return watched(unit, seek_now(unit, pos)); }

namespace {
int32_t endfile_now(int32_t unit) {
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return s;
  if ((s = check_sequential(*f, ' ')) != 0) return s;
  if (f->read_only) return ios_read_only;
  forget_notes(unit);
  errno = 0;
  if (std::fflush(f->fp) != 0) return err_status();
  const int64_t pos = ftello(f->fp);
  if (pos < 0 || ftruncate(fileno(f->fp), pos) != 0 || !resync(f->fp)) return err_status();
  f->size = pos;
  f->last_op = ' ';
  return 0;
}
}  // namespace

int32_t endfile(int32_t unit) { return watched(unit, endfile_now(unit)); }

namespace {

// Writes the pieces at offset pos of the file, past the stream, in as few
// system calls as the system takes; done counts the bytes written, also on
// failure.  The pieces are used up.
int32_t write_pieces_at(int fd, std::vector<iovec>& iov, int64_t pos, int64_t& done) {
  done = 0;
  std::size_t i = 0;
  while (i < iov.size()) {
    if (iov[i].iov_len == 0) {
      ++i;
      continue;
    }
    const int n = static_cast<int>(std::min<std::size_t>(iov.size() - i, IOV_MAX));
    errno = 0;
    const ssize_t w = pwritev(fd, &iov[i], n, static_cast<off_t>(pos + done));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return err_status();
    if (w == 0) return ios_io_error;
    done += w;
    auto left = static_cast<std::size_t>(w);
    while (left > 0 && left >= iov[i].iov_len) left -= iov[i++].iov_len;
    if (left > 0) {
      iov[i].iov_base = static_cast<char*>(iov[i].iov_base) + left;
      iov[i].iov_len -= left;
    }
  }
  return 0;
}

}  // namespace

namespace {
// Tells the notes kept with the file on the unit of the first NREC records
// of a batch, TOTAL bytes with their length words, which the file now ends
// with.
void tell_written(int32_t unit, std::span<const std::string_view> pieces, std::span<const std::size_t> counts,
                  std::size_t nrec, int64_t total) {
  entry* e = find_entry(unit);
  if (!e) return;
  int64_t pos = e->f.size - total;
  if (pos <= e->sound_to) e->sound_to = e->f.size;
  if (!e->notes) return;
  std::size_t at = 0;
  for (std::size_t r = 0; r < nrec; ++r) {
    char head[file_notes::head_bytes];
    std::size_t h = 0;
    int64_t len = 0;
    for (std::size_t k = 0; k < counts[r]; ++k, ++at) {
      const std::string_view p = pieces[at];
      len += static_cast<int64_t>(p.size());
      const std::size_t take = std::min(p.size(), sizeof head - h);
      if (take > 0) std::memcpy(head + h, p.data(), take);
      h += take;
    }
    e->notes->record_written(pos, pos + 8 + len, std::string_view(head, h));
    pos += 8 + len;
  }
}

int32_t write_records_now(int32_t unit, std::span<const std::string_view> pieces, std::span<const std::size_t> counts) {
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return s;
  if ((s = check_sequential(*f, 'u')) != 0) return s;
  if (f->read_only) return ios_read_only;
  // The records that pass their checks and their fault points, in order:
  // the first that does not ends the batch, with its status.
  std::size_t nrec = 0, npieces = 0;
  int64_t total = 0;
  int32_t refused = 0;
  for (; nrec < counts.size(); ++nrec) {
    if (counts[nrec] > pieces.size() - npieces) {
      refused = ios_bad_option;
      break;
    }
    uint64_t len = 0;
    for (std::size_t k = 0; k < counts[nrec]; ++k) len += pieces[npieces + k].size();
    if (len > 0x7fffffffu) {
      refused = ios_bad_option;
      break;
    }
    if (vxfault::hit()) {
      refused = fault_status();
      break;
    }
    npieces += counts[nrec];
    total += 8 + static_cast<int64_t>(len);
  }
  if (nrec == 0) return refused;
  if (!switch_to(*f, 'w')) return err_status();

  // The length words: that before record k at 8k, that after it at 8k + 4.
  std::vector<char> words;
  std::vector<iovec> iov;
  bool direct = total >= st.direct_write_from;
  if (direct) {
    try {
      words.resize(8 * nrec);
      iov.reserve(npieces + 2 * nrec);
    } catch (const std::bad_alloc&) {
      direct = false;  // the stream needs no room of its own
    }
  }
  std::size_t at = 0;
  for (std::size_t r = 0; r < nrec; ++r) {
    int64_t len = 0;
    for (std::size_t k = 0; k < counts[r]; ++k) len += static_cast<int64_t>(pieces[at + k].size());
    char word[4];
    vx::put_le_i32(word, static_cast<int32_t>(len));
    if (!direct) {
      // As write_record writes it.
      if (std::fwrite(word, 1, 4, f->fp) != 4) return err_status();
      for (std::size_t k = 0; k < counts[r]; ++k, ++at) {
        const std::string_view p = pieces[at];
        if (!p.empty() && std::fwrite(p.data(), 1, p.size(), f->fp) != p.size()) return err_status();
      }
      if (std::fwrite(word, 1, 4, f->fp) != 4) return err_status();
      if ((s = cut_after_write(*f)) != 0) return s;
      continue;
    }
    char* w = words.data() + 8 * r;
    std::memcpy(w, word, 4);
    std::memcpy(w + 4, word, 4);
    iov.push_back({w, 4});
    for (std::size_t k = 0; k < counts[r]; ++k, ++at)
      iov.push_back({const_cast<char*>(pieces[at].data()), pieces[at].size()});
    iov.push_back({w + 4, 4});
  }
  if (!direct) return tell_written(unit, pieces, counts, nrec, total), refused;

  // Past the stream: its buffer written out first, and the stream then put
  // after the bytes written, where the next write through it goes on.
  errno = 0;
  if (std::fflush(f->fp) != 0) return err_status();
  const int64_t pos = ftello(f->fp);
  if (pos < 0) return err_status();
  int64_t done = 0;
  s = write_pieces_at(fileno(f->fp), iov, pos, done);
  errno = 0;
  if (fseeko(f->fp, pos + done, SEEK_SET) != 0 && s == 0) s = err_status();
  if (s != 0) return s;
  if ((s = cut_after_write(*f)) != 0) return s;
  tell_written(unit, pieces, counts, nrec, total);
  return refused;
}
}  // namespace

int32_t write_records(int32_t unit, std::span<const std::string_view> pieces, std::span<const std::size_t> counts) {
  return watched(unit, write_records_now(unit, pieces, counts));
}

void keep_notes(int32_t unit, std::unique_ptr<file_notes> notes) {
  entry* e = find_entry(unit);
  if (e && e->f.fp) e->notes = std::move(notes);
}

file_notes* notes(int32_t unit) {
  entry* e = find_entry(unit);
  return e ? e->notes.get() : nullptr;
}

bool records_sound(int32_t unit) {
  entry* e = find_entry(unit);
  return e && e->f.fp && e->f.form == 'u' && e->f.access == 's' && e->sound_to == e->f.size;
}

std::string ios_text(int32_t iostat) {
  switch (iostat) {
    case ios_eof:
      return "end-of-file condition occurred";
    case ios_eor:
      return "end-of-record condition occurred (?nonadvancing read?)";
    case ios_wrong_form:
      return "Tried formatted or unf read from opposite file type";
    case ios_bad_option:
      return "Impossible combination of options in opening a file";
    case ios_wrong_access:
      return "Operation not allowed with the access mode of the file";
    case ios_already_open:
      return "File is already connected to another unit";
    case ios_not_connected:
      return "No file is connected to the unit";
    case ios_read_only:
      return "Tried to write to a file opened for reading only";
    case ios_past_eof:
      return "Tried to read past end-of-file record";
    case ios_bad_frame:
      return "Record length markers do not match (damaged record)";
    case ios_bad_record:
      return "Record number of a direct-access read or write is not positive";
    case ios_no_record:
      return "Tried to read a record that is not in the direct-access file";
    case ios_record_short:
      return "Attempted to read more data than exists in a record";
    case ios_record_overflow:
      return "Tried to write more data than a direct-access record holds";
    case ios_not_a_file:
      return "The name is taken by a directory, a device, a pipe or a socket";
    case ios_guarded:
      return "The file is one that this run reads or writes";
    default:
      break;
  }
  if (iostat > 1 && iostat < 5000) {
    // An operating-system error number; numbers the system does not know
    // have no explanation.  Status 1 is left out: it is also the status of a
    // failed allocation, which is explained where it is reported.
    std::string t = std::strerror(iostat);
    if (t.rfind("Unknown error", 0) != 0) return t;
  }
  return {};
}

bool made_by_run(int32_t unit) {
  const entry* e = find_entry(unit);
  if (!e || !e->have_id) return false;
  for (const auto& [dev, ino] : vxfiles::st.made)
    if (dev == static_cast<uint64_t>(e->dev) && ino == static_cast<uint64_t>(e->ino)) return true;
  return false;
}

void holds_outside_data(int32_t unit) {
  const entry* e = find_entry(unit);
  if (!e || !e->have_id) return;
  auto& made = vxfiles::st.made;
  std::erase_if(made, [&](const std::pair<uint64_t, uint64_t>& m) {
    return m.first == static_cast<uint64_t>(e->dev) && m.second == static_cast<uint64_t>(e->ino);
  });
}

namespace {
int32_t flush_now(int32_t unit) {
  int32_t s = 0;
  unitfile* f = open_file(unit, s);
  if (!f) return s;
  if (f->read_only) return 0;
  if (vxfault::hit()) return fault_status();
  errno = 0;
  if (std::fflush(f->fp) != 0 || !resync(f->fp)) return err_status();
  return 0;
}
}  // namespace

int32_t flush(int32_t unit) { return watched(unit, flush_now(unit)); }

void guard(std::string_view name, std::string_view what) {
  const std::string n(name);
  struct stat sb;
  if (n.empty() || n.find('\0') != std::string::npos || ::stat(n.c_str(), &sb) != 0) return;
  vxfiles::st.guarded.push_back(
      {static_cast<uint64_t>(sb.st_dev), static_cast<uint64_t>(sb.st_ino), std::string(what)});
}

void guard_unit(int32_t unit, std::string_view what) {
  const entry* e = find_entry(unit);
  if (!e || !e->f.fp || !e->have_id) return;
  vxfiles::st.guarded.push_back({static_cast<uint64_t>(e->dev), static_cast<uint64_t>(e->ino), std::string(what)});
}

namespace {
// Do the names A and B (neither need exist) name one place: the same
// absolute name without "." and "..", or the same last part in one
// directory reached by two paths (a link to it).
bool same_place(const std::string& a, const std::string& b) {
  if (key_of(a) == key_of(b)) return true;
  const std::filesystem::path pa(key_of(a)), pb(key_of(b));
  if (pa.filename() != pb.filename()) return false;
  struct stat da, db;
  return ::stat(pa.parent_path().c_str(), &da) == 0 && ::stat(pb.parent_path().c_str(), &db) == 0 &&
         da.st_dev == db.st_dev && da.st_ino == db.st_ino;
}

// Where NAME leads: its absolute name with the directories on the way and
// every symbolic link followed, to a file not made yet too (a link that
// leads nowhere yet leads to the name it holds, which a file may take).
std::string place_of(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(name, ec), ec);
  if (ec) return key_of(name);
  // The system gives up on a chain of links longer than 40; so does this.
  for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
    const fs::path t = fs::read_symlink(p, ec);
    if (ec) break;
    const fs::path next = fs::weakly_canonical(t.is_absolute() ? t : p.parent_path() / t, ec);
    if (ec) break;
    p = next;
  }
  return p.string();
}

// Do NAME and the staged output O, both written by the run, reach one file:
// by place (however spelt, a symbolic link followed, also to a file not
// made yet), or by identity where both names have an existing file (a hard
// link, a symbolic link)?
bool one_file(const std::string& name, const state::staged_output& o) {
  if (same_place(name, o.name) || place_of(name) == place_of(o.name)) return true;
  struct stat a, b;
  return ::stat(name.c_str(), &a) == 0 && ::stat(o.name.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// Where NAME leads now and the file it reaches (its links followed).
state::checked_name look(const std::string& name) {
  state::checked_name c;
  c.key = key_of(name);
  c.place = place_of(name);
  // The file that has the name is kept only where it outlives the new
  // file's taking the name: behind a symbolic link, or with another hard
  // link.  A file that the new one replaces is deleted, and the file
  // system gives its inode to the next file made, which is not this one.
  struct stat sb, lb;
  if (::stat(name.c_str(), &sb) == 0 && ::lstat(name.c_str(), &lb) == 0 && (S_ISLNK(lb.st_mode) || sb.st_nlink > 1)) {
    c.had_old = true;
    c.old_dev = static_cast<uint64_t>(sb.st_dev);
    c.old_ino = static_cast<uint64_t>(sb.st_ino);
  }
  return c;
}

// Keeps what a name that check_new allows leads to before anything
// replaces it: a symbolic link of the name is removed before the new file
// is made, and the file that had the name is deleted.
void note_checked(const std::string& name) {
  state::checked_name c = look(name);
  auto& checked = vxfiles::st.checked;
  std::erase_if(checked, [&](const state::checked_name& k) { return k.key == c.key; });
  checked.push_back(std::move(c));
}

void note_written(const std::string& name, uint64_t dev, uint64_t ino) {
  const std::string key = key_of(name);
  state::written_file w;
  w.key = key;
  w.name = name;
  w.place = place_of(name);
  for (const auto& c : vxfiles::st.checked)
    if (c.key == key) {
      w.place = c.place;
      w.had_old = c.had_old;
      w.old_dev = c.old_dev;
      w.old_ino = c.old_ino;
    }
  w.dev = dev;
  w.ino = ino;
  auto& written = vxfiles::st.written;
  std::erase_if(written, [&](const state::written_file& k) { return k.key == key; });
  written.push_back(std::move(w));
}

// Does NAME reach a file that the run has made under another name, which
// still has it: the place that name led to when the file was made (a
// symbolic link that the new file replaced), the file that had that name
// before (a hard link of it), or the new file itself?  WHAT names it.  A
// file open on UNIT does not count.
bool written_clash(const std::string& name, std::string& what, int32_t unit = 0) {
  auto& written = vxfiles::st.written;
  if (written.empty()) [[likely]]
    return false;
  const std::string key = key_of(name), place = place_of(name);
  struct stat sb;
  const bool exists = ::stat(name.c_str(), &sb) == 0;
  const entry* on_unit = unit != 0 ? find_entry(unit) : nullptr;
  for (const auto& w : written) {
    if (w.key == key) continue;
    struct stat wb;
    if (::lstat(w.name.c_str(), &wb) != 0 || !S_ISREG(wb.st_mode) || static_cast<uint64_t>(wb.st_dev) != w.dev ||
        static_cast<uint64_t>(wb.st_ino) != w.ino)
      continue;
    if (on_unit && on_unit->f.fp && on_unit->have_id && static_cast<uint64_t>(on_unit->dev) == w.dev &&
        static_cast<uint64_t>(on_unit->ino) == w.ino)
      continue;
    const auto is = [&](uint64_t dev, uint64_t ino) {
      return exists && static_cast<uint64_t>(sb.st_dev) == dev && static_cast<uint64_t>(sb.st_ino) == ino;
    };
    if (place == w.place || (w.had_old && is(w.old_dev, w.old_ino)) || is(w.dev, w.ino)) {
      what = "the new file '" + w.name + "'";
      return true;
    }
  }
  return false;
}

// Is the file of SB one that this run made and has open for writing (on a
// unit other than EXCEPT)?
bool writing(const struct stat& sb, int32_t except = 0) {
  bool open = false;
  for (const auto& [u, e] : table())
    if (u != except && e.f.fp && !e.f.read_only && e.have_id && e.dev == sb.st_dev && e.ino == sb.st_ino) open = true;
  if (!open) return false;
  for (const auto& [dev, ino] : vxfiles::st.made)
    if (dev == static_cast<uint64_t>(sb.st_dev) && ino == static_cast<uint64_t>(sb.st_ino)) return true;
  return false;
}

// The name that the file of SB, made by this run, is known by: that of the
// unit it is open on, or of the staged output it is, else its path.
std::string made_name(const struct stat& sb) {
  for (const auto& [u, e] : table())
    if (e.f.fp && e.have_id && e.dev == sb.st_dev && e.ino == sb.st_ino) return e.f.name;
  for (const auto& o : vxfiles::st.outputs) {
    struct stat tb;
    if (!o.temp.empty() && ::stat(o.temp.c_str(), &tb) == 0 && tb.st_dev == sb.st_dev && tb.st_ino == sb.st_ino)
      return o.name;
  }
  return "(a file of this run)";
}
}  // namespace

bool linked_names(std::string_view a, std::string_view b) {
  const std::string na(a), nb(b);
  if (na.empty() || nb.empty() || key_of(na) == key_of(nb)) return false;
  if (place_of(na) == place_of(nb)) return true;
  struct stat sa, sb;
  return ::stat(na.c_str(), &sa) == 0 && ::stat(nb.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

namespace {
// The last test of check_new on NAME, which nothing else refuses: another
// name of a file that the run has made (see written_clash).  A name that
// passes is noted (note_checked).
int32_t allowed(const std::string& name, std::string& what, int32_t unit) {
  if (written_clash(name, what, unit)) return ios_guarded;
  note_checked(name);
  return 0;
}
}  // namespace

int32_t check_new(std::string_view name, std::string& what, int32_t unit) {
  what.clear();
  const std::string n(name);
  if (n.empty() || n.find('\0') != std::string::npos) return 0;
  // The name of an output that the run writes under a temporary name (and
  // has begun to write), however it is spelt: two new files in one.
  for (const auto& o : vxfiles::st.outputs) {
    struct stat tb;
    if (o.temp.empty() || ::stat(o.temp.c_str(), &tb) != 0 || !one_file(n, o)) continue;
    what = "the new file '" + o.name + "'";
    return ios_guarded;
  }
  struct stat sb;
  errno = 0;
  if (::lstat(n.c_str(), &sb) != 0) return errno == ENOENT || errno == ENOTDIR ? allowed(n, what, unit) : err_status();
  if (!S_ISREG(sb.st_mode) && !S_ISLNK(sb.st_mode)) return ios_not_a_file;
  // A link that leads nowhere: only the link would be replaced.
  if (S_ISLNK(sb.st_mode) && ::stat(n.c_str(), &sb) != 0) return allowed(n, what, unit);
  for (const auto& g : vxfiles::st.guarded)
    if (g.dev == static_cast<uint64_t>(sb.st_dev) && g.ino == static_cast<uint64_t>(sb.st_ino)) {
      what = g.what;
      return ios_guarded;
    }
  // A file that this run has made and is writing: another name for it is
  // another new file of the run in the same file.
  if (writing(sb, unit)) {
    what = "the new file '" + made_name(sb) + "'";
    return ios_guarded;
  }
  return allowed(n, what, unit);
}

void stage(std::string_view name) {
  if (find_output(name)) return;
  vxfiles::state::staged_output o;
  o.key = key_of(name);
  o.name = std::string(name);
  vxfiles::st.outputs.push_back(std::move(o));
}

bool staged(std::string_view name) { return find_output(name) != nullptr; }

std::string staged_file(std::string_view name) {
  const state::staged_output* out = find_output(name);
  return out ? out->temp : std::string();
}

std::vector<std::string> staged_names() {
  std::vector<std::string> names;
  for (const auto& o : vxfiles::st.outputs) names.push_back(o.name);
  return names;
}

int32_t commit_staged(std::string_view name, bool& replaced) {
  replaced = false;
  auto& outputs = vxfiles::st.outputs;
  const state::staged_output* out = find_output(name);
  if (!out) return 0;
  const auto it = outputs.begin() + (out - outputs.data());
  if (it->temp.empty()) {
    outputs.erase(it);
    return 0;
  }
  // What a unit still holds of the file goes out first.
  const std::string temp_key = key_of(it->temp);
  for (auto& [u, e] : table()) {
    if (!e.f.fp || e.f.read_only || key_of(e.f.path.empty() ? e.f.name : e.f.path) != temp_key) continue;
    int32_t status = vxfault::hit() ? fault_status() : 0;
    errno = 0;
    if (status == 0 && (std::fflush(e.f.fp) != 0 || !resync(e.f.fp))) status = err_status();
    if (status != 0) {
      forget(e);
      return status;
    }
  }
  struct stat sb;
  replaced = ::lstat(it->name.c_str(), &sb) == 0;
  if (vxfault::hit()) return fault_status();
  const state::checked_name before = look(it->name);
  errno = 0;
  if (std::rename(it->temp.c_str(), it->name.c_str()) != 0) return err_status();
  vxintr::forget(it->temp);
  if (::lstat(it->name.c_str(), &sb) == 0) {
    auto& checked = vxfiles::st.checked;
    std::erase_if(checked, [&](const state::checked_name& k) { return k.key == before.key; });
    checked.push_back(before);
    note_written(it->name, static_cast<uint64_t>(sb.st_dev), static_cast<uint64_t>(sb.st_ino));
  }
  // A unit that goes on writing it (an output committed while the run goes
  // on) has it under its name now.
  for (auto& [u, e] : table())
    if (e.f.fp && !e.f.path.empty() && key_of(e.f.path) == temp_key) e.f.path = key_of(it->name);
  outputs.erase(it);
  return 0;
}

void write_only(std::string_view name) {
  if (state::staged_output* out = find_output(name)) out->write_only = true;
}

int32_t settle_staged(std::string_view name, std::string& what) {
  what.clear();
  const state::staged_output* out = find_output(name);
  if (!out) return 0;
  struct stat sb, tb;
  const bool have_temp = !out->temp.empty() && ::stat(out->temp.c_str(), &tb) == 0;
  if (::stat(std::string(name).c_str(), &sb) == 0) {
    for (const auto& g : vxfiles::st.guarded)
      if (g.dev == static_cast<uint64_t>(sb.st_dev) && g.ino == static_cast<uint64_t>(sb.st_ino)) {
        what = g.what;
        return ios_guarded;
      }
    const bool itself = have_temp && tb.st_dev == sb.st_dev && tb.st_ino == sb.st_ino;
    if (!itself && writing(sb)) {
      what = "the new file '" + made_name(sb) + "'";
      return ios_guarded;
    }
  }
  for (const auto& o : vxfiles::st.outputs) {
    struct stat ob;
    if (&o == out || o.temp.empty() || ::stat(o.temp.c_str(), &ob) != 0 || !one_file(std::string(name), o)) continue;
    what = "the new file '" + o.name + "'";
    return ios_guarded;
  }
  if (written_clash(std::string(name), what)) return ios_guarded;
  bool replaced = false;
  return commit_staged(name, replaced);
}

namespace {
// The entry of the unit that has a staged output's temporary file open
// (nullptr when none has).
const entry* unit_with(const state::staged_output& out) {
  if (out.temp.empty()) return nullptr;
  const std::string k = key_of(out.temp);
  for (auto& [u, e] : table())
    if (e.f.fp && key_of(e.f.path.empty() ? e.f.name : e.f.path) == k) return &e;
  return nullptr;
}

// The size of a staged output's temporary file: as the unit that has it
// open for writing knows it (what is still buffered included), else as the
// system does; -1 when there is none.
int64_t temp_size(const state::staged_output& out) {
  if (out.temp.empty()) return -1;
  if (const entry* e = unit_with(out); e && !e->f.read_only) return e->f.size;
  struct stat sb;
  if (::lstat(out.temp.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return -1;
  return sb.st_size;
}
}  // namespace

std::string retained_name(std::string_view name) { return std::string(name) + ".incomplete"; }

void mark_bare(std::string_view name) {
  if (state::staged_output* out = find_output(name)) out->bare = temp_size(*out);
}

bool holds_data(std::string_view name) {
  const state::staged_output* out = find_output(name);
  return out && temp_size(*out) > std::max<int64_t>(out->bare, 0);
}

bool staged_open(std::string_view name) {
  const state::staged_output* out = find_output(name);
  return out && unit_with(*out) != nullptr;
}

int32_t discard_staged(std::string_view name, std::string* kept_as) {
  if (kept_as) kept_as->clear();
  auto& outputs = vxfiles::st.outputs;
  const state::staged_output* out = find_output(name);
  if (!out) return 0;
  const auto it = outputs.begin() + (out - outputs.data());
  int32_t status = 0;
  if (!it->temp.empty() && it->kept && holds_data(it->name)) {
    // Kept under the one name of the output's incomplete file, in place of
    // the one an earlier run kept there; under its temporary name when
    // that name may not be replaced.
    std::string kept = it->temp;
    const std::string r = retained_name(it->name);
    std::string what;
    if (check_new(r, what) == 0 && !vxfault::hit() && std::rename(it->temp.c_str(), r.c_str()) == 0) kept = r;
    vxintr::forget(it->temp);
    vxfiles::st.retained.push_back(kept);
    if (kept_as) *kept_as = kept;
  } else if (!it->temp.empty()) {
    status = remove_temp(*it);
    vxintr::forget(it->temp);
  }
  outputs.erase(it);
  return status;
}

void keep_staged(std::string_view name) {
  if (state::staged_output* out = find_output(name)) out->kept = true;
}

void working(int32_t unit) {
  if (const entry* e = find_entry(unit); e && e->f.fp)
    vxintr::note(e->f.opened.empty() ? e->f.name : e->f.opened, true);
}

int32_t reserve(std::string_view name) {
  const std::string n(name);
  if (n.empty() || n.find('\0') != std::string::npos) return ENOENT;
  // Noted for the interrupt handler before a signal can reach the run.
  const vxintr::signals_held held;
  errno = 0;
  const int fd = ::open(n.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return err_status();
  vxintr::note(n, true);
  struct stat sb;
  if (::fstat(fd, &sb) != 0) {
    const int32_t s = err_status();
    ::close(fd);
    ::unlink(n.c_str());
    vxintr::forget(n);
    return s;
  }
  ::close(fd);
  st.reserved.push_back({key_of(n), n, static_cast<uint64_t>(sb.st_dev), static_cast<uint64_t>(sb.st_ino)});
  return 0;
}

bool from_reserved(int32_t unit) {
  const entry* e = find_entry(unit);
  return e && e->f.reserved;
}

int32_t close_keeping_name(int32_t unit) {
  auto it = table().find(unit);
  if (it == table().end() || !it->second.f.reserved || !it->second.f.fp || !it->second.have_id)
    return close(unit, true);
  entry& e = it->second;
  if (vxfault::hit()) return fault_status();
  errno = 0;
  if (std::fflush(e.f.fp) != 0) return err_status();
  struct stat sb;
  if (::lstat(e.f.name.c_str(), &sb) != 0 || sb.st_dev != e.dev || sb.st_ino != e.ino) return close(unit, true);
  if (::ftruncate(fileno(e.f.fp), 0) != 0) return err_status();
  std::fclose(e.f.fp);
  e.f.fp = nullptr;
  st.reserved.push_back({key_of(e.f.name), e.f.name, static_cast<uint64_t>(e.dev), static_cast<uint64_t>(e.ino)});
  vxintr::note(e.f.name, true);
  erase_entry(it);
  return 0;
}

bool remove_if_still(const std::string& name, uint64_t dev, uint64_t ino) {
  struct stat sb;
  return ::lstat(name.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) && static_cast<uint64_t>(sb.st_dev) == dev &&
         static_cast<uint64_t>(sb.st_ino) == ino && ::unlink(name.c_str()) == 0;
}

void release_reserved(std::string_view name) {
  const state::reserved_name* r = find_reserved(std::string(name));
  if (!r) return;
  remove_if_still(r->name, r->dev, r->ino);
  vxintr::forget(r->name);
  st.reserved.erase(st.reserved.begin() + (r - st.reserved.data()));
}

void release_reserved() {
  auto& taken = st.reserved;
  for (const auto& r : taken)
    if (remove_if_still(r.name, r.dev, r.ino)) vxintr::forget(r.name);
  taken.clear();
}

int create_with(std::string_view name, std::string_view head, int32_t& status, bool (*prepare)(int fd, int& error)) {
  status = 0;
  const std::string n(name);
  if (n.empty() || n.find('\0') != std::string::npos) {
    status = ENOENT;
    return -1;
  }
  const auto write_all = [](int fd, std::string_view rest) {
    while (!rest.empty()) {
      const ssize_t w = ::write(fd, rest.data(), rest.size());
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return w < 0 ? err_status() : ios_io_error;
      rest.remove_prefix(static_cast<std::size_t>(w));
    }
    return 0;
  };
  const auto prepared = [&](int fd) {
    int error = 0;
    if (!prepare || prepare(fd, error)) return 0;
    return error != 0 ? error : ios_io_error;
  };
  std::string temp;
  int fd = create_beside(n, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, temp);
  if (fd < 0) {
    status = err_status();
    return -1;
  }
  vxintr::note(temp, true);
  status = prepared(fd);
  if (status == 0) status = write_all(fd, head);
  if (status == 0 && ::link(temp.c_str(), n.c_str()) != 0) status = err_status();
  ::unlink(temp.c_str());
  vxintr::forget(temp);
  if (status == EPERM || status == EOPNOTSUPP || status == ENOSYS) {
    // A file system without hard links: made under its name at once.
    ::close(fd);
    fd = ::open(n.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      status = err_status();
      return -1;
    }
    status = prepared(fd);
    if (status == 0) status = write_all(fd, head);
    if (status != 0) ::unlink(n.c_str());
  }
  if (status != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int32_t open_new_with(int32_t unit, std::string_view name, std::string_view head, const open_options& opts) {
  if (opts.status != 'n' || opts.access != 's') return ios_bad_option;
  const std::string n(name);
  if (find_entry(unit)) {
    const int32_t s = disconnect(unit);
    if (s != 0) return s;
  }
  if (vxfault::hit()) return fault_status();
  // No signal reaches the run until the file is noted as a working file.
  const vxintr::signals_held held;
  int32_t status = 0;
  const int fd = create_with(n, head, status);
  if (fd < 0) return status;
  ::close(fd);
  open_options again = opts;
  again.status = 'o';
  again.read_only = false;
  status = open(unit, n, again);
  entry* e = status == 0 ? find_entry(unit) : nullptr;
  if (!e || ::fseeko(e->f.fp, 0, SEEK_END) != 0) {
    if (e) disconnect(unit);
    ::unlink(n.c_str());
    return status != 0 ? status : err_status();
  }
  e->f.last_op = ' ';
  st.made.emplace_back(static_cast<uint64_t>(e->dev), static_cast<uint64_t>(e->ino));
  working(unit);
  return 0;
}

void close_all() {
  release_reserved();
  closed_files().clear();
  for (auto& [u, e] : table())
    if (e.f.fp) std::fclose(e.f.fp);
  forget_last();
  table().clear();
}

}  // namespace vxfiles

void vxflatun(int32_t unit, int32_t report, std::string_view kind, int32_t& connected, vx::fstr errmes) {
  connected = 0;
  if (vxfiles::connected(unit)) {
    connected = 1;
    return;
  }
  if (!report) return;
  if (vx::isE(errmes) || vxistp()) {
    vxtowe("t", 0, "x", " [VXFLATUN. %% There is no file connected to unit " + vx::rjust(unit, 6) + "]");
    vxtun(unit);
    return;
  }
  vxtowe("t", 0, "x", " ");
  vxtowe("t", 0, "x", " [ %% There is no file connected to unit " + vx::rjust(unit, 6) + "]");
  vxtun(unit);
  if (vx::same(kind, "fatal"))
    vx::fail(errmes, "E-No file connected to unit", "VXFLATUN");
  else
    vx::interr(errmes, "E-No file connected to unit", "VXFLATUN");
}

void vxtun(int32_t unit) {
  vx::ftext desc(6), status(70);
  int32_t lunit = unit;
  vxuni2("desc", lunit, desc, status);
  if (!vx::isE(status) && !vx::rtrim(desc).empty()) vxtowe("t", 0, "x", "  [Unit is " + desc.str() + "]");
  std::string name;
  if (!vxfiles::name_of(unit, name)) return;
  vxtowe("t", 0, "x", "  File is: " + vx::padded(name, 512));
  vxtowe("t", 0, "x", " ");
}

void vxtunl(int32_t unit) {
  if (const int64_t line = vxfiles::line_number(unit); line > 0)
    vxtowe("t", 0, "x", " (Line " + vx::itoa(line) + " of the file.)");
  vxtun(unit);
}
