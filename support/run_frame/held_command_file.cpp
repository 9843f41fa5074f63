#include "run_frame/held_command_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace vxheldcmf {

void release() {
  state& s = st;
  if (s.fd < 0) return;
  ::close(s.fd);
  s.fd = -1;
}

}  // namespace vxheldcmf

namespace vx {

hold_answer hold_command_file(std::string_view name, int& error) {
  error = 0;
  const std::string n(name);
  if (n.empty() || n.find('\0') != std::string::npos) {
    error = ENOENT;
    return hold_answer::failed;
  }
  // Read only: the lock below needs no more, and the file may allow no more.
  const int fd = ::open(n.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return hold_answer::failed;
  }
  struct stat sb;
  if (::fstat(fd, &sb) != 0) {
    error = errno;
    ::close(fd);
    return hold_answer::failed;
  }
  auto& s = vxheldcmf::st;
  if (s.fd >= 0) {
    if (s.dev == static_cast<uint64_t>(sb.st_dev) && s.ino == static_cast<uint64_t>(sb.st_ino)) {
      ::close(fd);
      return hold_answer::held;
    }
    vxheldcmf::release();
  }
  // A lock of the open file (flock), which a descriptor open for reading
  // may take, and which every open file of the same file meets.
  int r = 0;
  do r = ::flock(fd, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return hold_answer::in_use;
    error = e;
    return hold_answer::failed;
  }
  s.fd = fd;
  s.dev = static_cast<uint64_t>(sb.st_dev);
  s.ino = static_cast<uint64_t>(sb.st_ino);
  return hold_answer::held;
}

std::string linked_file(std::string_view name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p{std::string(name)};
  if (!fs::is_symlink(fs::symlink_status(p, ec))) return {};
  const fs::path target = fs::canonical(p, ec);
  if (ec) return {};
  const fs::path here = fs::current_path(ec);
  if (!ec) {
    const fs::path below = target.lexically_relative(here);
    if (!below.empty() && *below.begin() != "..") return below.string();
  }
  return target.string();
}

}  // namespace vx
