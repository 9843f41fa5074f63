#include "run_frame/left_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

#include "run_frame/held_files.h"
#include "run_frame/interrupts.h"
#include "run_frame/unit_files.h"

namespace {

// The first line of the list.
constexpr std::string_view list_mark = " VORANEX work file: the files of a run of this Command file\n";

// What the list keeps of a file: its device and inode, and its time of
// birth when the file system tells it (0 0 otherwise).
struct identity {
  uint64_t dev = 0, ino = 0;
  int64_t born_s = 0;
  uint32_t born_ns = 0;
  bool regular = false;
  uint64_t size = 0;
};

bool identify(const std::string& name, identity& id) {
  struct statx sx {};
  if (::statx(AT_FDCWD, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_SIZE | STATX_BTIME, &sx) != 0)
    return false;
  id.dev = static_cast<uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor));
  id.ino = sx.stx_ino;
  id.regular = S_ISREG(sx.stx_mode);
  id.size = sx.stx_size;
  if (sx.stx_mask & STATX_BTIME) {
    id.born_s = sx.stx_btime.tv_sec;
    id.born_ns = sx.stx_btime.tv_nsec;
  }
  return true;
}

std::string absolute_name(std::string_view name) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(std::string(name), ec);
  return ec ? std::string() : p.lexically_normal().string();
}

void append(const std::string& line) {
  const int fd = vxleft::st.fd;
  std::string_view rest = line;
  while (fd >= 0 && !rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A name the list can hold on one line, and not the list itself.
bool listable(const std::string& key) {
  return !key.empty() && key.find('\n') == std::string::npos && key != vxleft::st.key;
}

// One entry of a list: "+ T|K DEV INO BORN_S BORN_NS NAME" for a file the
// run made (T: one that it removes itself), "- NAME" for one no longer
// its own.
struct listed {
  bool temporary = false;
  identity id;
};

std::map<std::string, listed> read_list(const std::string& text) {
  std::map<std::string, listed> files;
  std::istringstream in(text.substr(list_mark.size()));
  for (std::string line; std::getline(in, line);) {
    if (line.size() > 2 && line.compare(0, 2, "- ") == 0) {
      files.erase(line.substr(2));
      continue;
    }
    if (line.size() < 4 || line[0] != '+' || line[1] != ' ') continue;
    std::istringstream fields(line.substr(2));
    char kind = 0;
    listed f;
    if (!(fields >> kind >> f.id.dev >> f.id.ino >> f.id.born_s >> f.id.born_ns) || fields.get() != ' ') continue;
    std::string name;
    std::getline(fields, name);
    if (name.empty() || (kind != 'T' && kind != 'K')) continue;
    f.temporary = kind == 'T';
    files[name] = f;
  }
  return files;
}

// Removes what a killed run's list TEXT names, as its interrupt handler
// would have: a temporary file, or another that is still empty, while its
// name reaches the very file listed.  Never the work file HELD, which the
// run takes over next (its own rules tell whether it may).
void remove_left(const std::string& text, const std::string& held) {
  for (const auto& [name, f] : read_list(text)) {
    identity now;
    if (name == held || !identify(name, now) || !now.regular || now.dev != f.id.dev || now.ino != f.id.ino) continue;
    if ((f.id.born_s != 0 || f.id.born_ns != 0) && (now.born_s != f.id.born_s || now.born_ns != f.id.born_ns)) continue;
    if (f.temporary || now.size == 0) ::unlink(name.c_str());
  }
}

// The whole of the open file FD, from its start.
std::string contents(int fd) {
  std::string text;
  char buf[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  return text;
}

}  // namespace

namespace vxleft {

void release() {
  state& s = st;
  if (s.fd < 0) return;
  vxfiles::remove_if_still(s.name, s.dev, s.ino);
  const int fd = s.fd;
  s.fd = -1;
  vxintr::forget(s.name);
  ::close(fd);
}

void noted(std::string_view name, bool temporary) {
  if (st.fd < 0) return;
  const std::string key = absolute_name(name);
  identity id;
  if (!listable(key) || !identify(std::string(name), id)) return;
  append("+ " + std::string(temporary ? "T " : "K ") + std::to_string(id.dev) + " " + std::to_string(id.ino) + " " +
         std::to_string(id.born_s) + " " + std::to_string(id.born_ns) + " " + key + "\n");
}

void forgotten(std::string_view name) {
  if (st.fd < 0) return;
  const std::string key = absolute_name(name);
  if (listable(key)) append("- " + key + "\n");
}

}  // namespace vxleft

namespace vx {

std::string file_list_name(std::string_view held) {
  std::string n(held);
  if (n.size() >= 4 && n[n.size() - 4] == '.') n.resize(n.size() - 4);
  return n + ".exl";
}

void keep_file_list(std::string_view held) {
  auto& s = vxleft::st;
  if (s.fd >= 0 || held.empty()) return;
  const std::string name = file_list_name(held);
  // Noted for the interrupt handler before a signal can reach the run.
  const vxintr::signals_held hold;
  int fd = ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    struct stat sb, nb;
    int error = 0;
    // Locked while the name still reaches it: a run that held it may have
    // removed it at its end just before.
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode) || !lock_held_way(fd, error) || ::lstat(name.c_str(), &nb) != 0 ||
        nb.st_dev != sb.st_dev || nb.st_ino != sb.st_ino) {
      ::close(fd);
      return;
    }
    const std::string text = contents(fd);
    if (text.compare(0, list_mark.size(), list_mark) != 0) {
      // Not a list of these programs: the user's.
      ::close(fd);
      return;
    }
    remove_left(text, absolute_name(held));
    if (::ftruncate(fd, static_cast<off_t>(list_mark.size())) != 0) {
      ::close(fd);
      return;
    }
  } else {
    if (errno != ENOENT) return;
    int32_t status = 0;
    // Locked before it has its name: no other run finds it unlocked.
    fd = vxfiles::create_with(name, list_mark, status, lock_held_way);
    if (fd < 0) return;
  }
  struct stat sb;
  if (::fstat(fd, &sb) != 0 || ::fcntl(fd, F_SETFL, O_APPEND) != 0) {
    ::close(fd);
    return;
  }
  s.name = name;
  s.key = absolute_name(name);
  s.dev = static_cast<uint64_t>(sb.st_dev);
  s.ino = static_cast<uint64_t>(sb.st_ino);
  vxintr::note(name, true);
  s.fd = fd;
  // The files the run has made before (the temporary log).
  for (const auto& slot : vxintr::st.files)
    if (slot.used) vxleft::noted(slot.name, slot.temporary != 0);
}

}  // namespace vx
