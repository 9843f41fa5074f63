#include "run_frame/held_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "run_frame/interrupts.h"
#include "run_frame/unit_files.h"

namespace {

// Locks the open file FD for this open file (not for the process, so that
// closing another descriptor of the file does not let it go); false, with
// ERROR, when it cannot be locked (EAGAIN or EACCES: another holds it).
bool lock(int fd, int& error) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
  // A system without locks of open files: the same kind of lock by flock.
  if (errno == EINVAL && ::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  error = errno == EWOULDBLOCK ? EAGAIN : errno;
  return false;
}

bool begins_with(int fd, std::string_view mark) {
  std::string head(mark.size(), '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = ::pread(fd, head.data() + got, head.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got == mark.size() && head == mark;
}

// Does NAME still name the open file FD?
bool still_named(const std::string& name, int fd, struct stat& sb) {
  struct stat nb;
  return ::fstat(fd, &sb) == 0 && ::lstat(name.c_str(), &nb) == 0 && nb.st_dev == sb.st_dev && nb.st_ino == sb.st_ino;
}

vx::hold_answer keep(const std::string& name, int fd, const struct stat& sb) {
  auto& s = vxheld::st;
  s.fd = fd;
  s.name = name;
  s.dev = static_cast<uint64_t>(sb.st_dev);
  s.ino = static_cast<uint64_t>(sb.st_ino);
  vxintr::note(name, true);
  return vx::hold_answer::held;
}

// A new file of NAME, locked and marked before it has the name: made under
// a temporary name beside it and linked to NAME, which fails (EEXIST, and
// AGAIN) when another run has taken NAME meanwhile.
vx::hold_answer make_new(const std::string& name, std::string_view mark, int& error, bool& again) {
  int32_t status = 0;
  const int fd = vxfiles::create_with(name, mark, status, lock);
  again = status == EEXIST;
  if (fd < 0) {
    error = status;
    return vx::hold_answer::failed;
  }
  struct stat sb;
  if (::fstat(fd, &sb) != 0) {
    error = errno;
    ::unlink(name.c_str());
    ::close(fd);
    return vx::hold_answer::failed;
  }
  return keep(name, fd, sb);
}

}  // namespace

namespace vxheld {

void release() {
  state& s = st;
  if (s.fd < 0) return;
  struct stat sb;
  if (::lstat(s.name.c_str(), &sb) == 0 && static_cast<uint64_t>(sb.st_dev) == s.dev &&
      static_cast<uint64_t>(sb.st_ino) == s.ino)
    ::unlink(s.name.c_str());
  vxintr::forget(s.name);
  ::close(s.fd);
  s.fd = -1;
}

}  // namespace vxheld

namespace vx {

hold_answer hold_work_file(std::string_view name, std::string_view mark, int& error) {
  error = 0;
  const std::string n(name);
  auto& s = vxheld::st;
  if (s.fd >= 0) {
    if (s.name == n) return hold_answer::held;
    error = EBUSY;
    return hold_answer::failed;
  }
  if (n.empty() || n.find('\0') != std::string::npos) {
    error = ENOENT;
    return hold_answer::failed;
  }
  // The files made here are noted for the interrupt handler before a
  // signal can reach the run.
  const vxintr::signals_held held;
  // A few rounds: a file removed or made by another run between two steps
  // here is looked at again.
  for (int round = 0; round < 20; ++round) {
    const int fd = ::open(n.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      const int e = errno;
      if (e == ENOENT) {
        bool again = false;
        const hold_answer a = make_new(n, mark, error, again);
        if (again) continue;
        return a;
      }
      // A symbolic link, a directory, a device without a driver: not a
      // work file of a run.
      if (e == ELOOP || e == EISDIR || e == ENXIO || e == ENODEV || e == ETXTBSY) return hold_answer::not_ours;
      error = e;
      return hold_answer::failed;
    }
    struct stat sb;
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode) || !begins_with(fd, mark)) {
      ::close(fd);
      return hold_answer::not_ours;
    }
    int e = 0;
    if (!lock(fd, e)) {
      ::close(fd);
      if (e == EAGAIN || e == EACCES) return hold_answer::in_use;
      error = e;
      return hold_answer::failed;
    }
    // Locked: a run that held it has ended.  Taken over while the name
    // still reaches it (the run that held it may have removed it just
    // before it ended).
    if (still_named(n, fd, sb)) return keep(n, fd, sb);
    ::close(fd);
  }
  error = EAGAIN;
  return hold_answer::failed;
}

bool holds_work_file(std::string_view name) { return vxheld::st.fd >= 0 && vxheld::st.name == name; }

int held_descriptor() { return vxheld::st.fd; }

void release_work_file() { vxheld::release(); }

void let_go_work_file() {
  auto& s = vxheld::st;
  if (s.fd < 0) return;
  vxintr::forget(s.name);
  ::close(s.fd);
  s.fd = -1;
}

void refused_for_another_run() { vxheld::st.refused = true; }
bool refused_for_another_run_seen() { return vxheld::st.refused; }

bool lock_held_way(int fd, int& error) { return lock(fd, error); }

}  // namespace vx
