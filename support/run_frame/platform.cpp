/*
 * Answers questions about the host through POSIX calls and /proc, and turns the results into
 * blank-padded texts, lengths and flags. Names come in as fixed-length texts and lose their
 * padding before the C library sees them. mem_stat feeds both memory_limit and vxgetphysicalram,
 * and vxlaunchjob runs its command through vxsyst. getvxdir builds on vxgetenv and keeps its
 * answer in vxbas1::st, so the first successful call decides what later calls return until that
 * state is reset.
 */
#include "run_frame/platform.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/vxbas1.h"

namespace {
constexpr std::size_t env_buffer = 5120;
constexpr std::size_t path_buffer = 512;
constexpr std::size_t win32_buffer = 513;

// The name up to its significant length, as the operating system sees it.
std::string os_name(std::string_view name) {
  // The copy also supplies the terminating null that getenv, stat and mkdir need and a string_view
  // does not promise.
  return std::string(name.substr(0, static_cast<std::size_t>(zpsll(name))));
}

// Reads a decimal number at s[i], moving i past it; -1 when there is none.
int32_t take_number(const std::string& s, std::size_t& i) {
  if (i >= s.size() || !vx::is_digit(s[i])) return -1;
  int64_t v = 0;
  while (i < s.size() && vx::is_digit(s[i])) {
    // Once v has nine significant digits, further digits are passed over but not added, so the
    // result is at most 999999999 and fits the cast: "1234567890" gives 123456789.
    if (v < 100000000) v = v * 10 + (s[i] - '0');
    ++i;
  }
  return static_cast<int32_t>(v);
}
}  // namespace

namespace vxjobs {

void vxosversion(int32_t& platform, int32_t& major, int32_t& minor, int32_t& build, int32_t& success) {
  // Every early return leaves these values, so the four numbers are set together at the end or not
  // at all.
  platform = major = minor = build = -1;
  success = 0;
  struct utsname u;
  if (uname(&u) != 0) return;
  const std::string rel(u.release);
  std::size_t i = 0;
  const int32_t a = take_number(rel, i);
  if (a < 0) return;
  int32_t b = 0, c = 0;
  // Missing parts count as 0 and the rest of the text is ignored: "6.8.0-45-generic" gives 6, 8, 0
  // and "5.10" gives 5, 10, 0.
  if (i < rel.size() && rel[i] == '.') {
    ++i;
    b = take_number(rel, i);
    if (b < 0) b = 0;
    if (i < rel.size() && rel[i] == '.') {
      ++i;
      c = take_number(rel, i);
      if (c < 0) c = 0;
    }
  }
  platform = 0;
  major = a;
  minor = b;
  build = c;
  success = 1;
}

void mem_stat(memstatus& m) {
  m = memstatus{};
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long avail = sysconf(_SC_AVPHYS_PAGES);
  const long page = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 for a figure it does not know, hence the tests. The cast comes before the
  // product so that it is formed in 64 bits even where long has 32.
  if (pages > 0 && page > 0) m.total_physical = static_cast<int64_t>(pages) * page;
  if (avail > 0 && page > 0) m.available_physical = static_cast<int64_t>(avail) * page;
  if (m.total_physical > 0) return;
  // Without the page counts: the kernel's own report.
  std::ifstream in("/proc/meminfo");
  std::string key;
  int64_t kb = 0;
  std::string unit;
  // Each line is read as a key, a number and a rest that getline drops, so "MemTotal: 16384 kB"
  // gives 16777216 bytes. A file that did not open ends the loop at once and leaves the zeros.
  while (in >> key >> kb) {
    std::getline(in, unit);
    if (key == "MemTotal:") m.total_physical = kb * 1024;
    if (key == "MemAvailable:") m.available_physical = kb * 1024;
  }
}

int64_t memory_limit() {
  memstatus m;
  mem_stat(m);
  // A negative limit means that none is known yet; the loop then takes the first process limit as
  // it is and later ones only if smaller.
  int64_t limit = m.total_physical > 0 ? m.total_physical : -1;
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit r{};
    if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) continue;
    // rlim_t is unsigned, so it is capped first; a huge limit would otherwise turn negative and
    // read as unknown.
    const auto cur = static_cast<int64_t>(std::min<rlim_t>(r.rlim_cur, static_cast<rlim_t>(INT64_MAX)));
    limit = limit < 0 ? cur : std::min(limit, cur);
  }
  return limit;
}

void vxgetphysicalram(int32_t& bytes) {
  memstatus m;
  mem_stat(m);
  bytes = m.total_physical > 2147483647 ? 2147483647 : static_cast<int32_t>(m.total_physical);
}

// Callers must go by success, not length: an unset or overlong variable gives "?" with length 1
// and success 0, while one set to nothing gives blanks with length 1 and success 1.
void vxgetenvwin32(std::string_view name, vx::fstr value, int32_t& length, int32_t& success) {
  // This local text hides the namespace's st within the function.
  vx::ftext st(70);
  vxto("Calling VXGetEnvWin32", st);
  success = 0;
  const std::string n = os_name(name);
  if (n.size() + 1 > win32_buffer) {
    value.set("?");
    length = 1;
    return;
  }
  const char* v = std::getenv(n.c_str());
  if (!v) {
    value.set("?");
    length = 1;
    return;
  }
  const std::string_view got(v);
  if (got.empty()) {
    value.fill();
    length = 1;
    success = 1;
    return;
  }
  // A value too long for either limit is refused whole, where vxgetenv would cut it.
  if (got.size() > value.size() || got.size() > win32_buffer) {
    value.set("?");
    length = 1;
    return;
  }
  value.set(got);
  length = static_cast<int32_t>(got.size());
  success = 1;
}

void vxsleep(int32_t milliseconds) {
  if (st.sleep_hook) {
    st.sleep_hook(milliseconds);
    return;
  }
  const int32_t seconds = milliseconds > 0 ? milliseconds / 1000 : 0;
  if (seconds == 0) {
    // A pause under one second, such as 999, still gives up the processor for a moment, as does a
    // zero or negative one.
    sched_yield();
    return;
  }
  struct timespec left {
    seconds, 0
  };
  // When a signal interrupts it, nanosleep stores the time remaining in left, so the retry sleeps
  // only the rest and not the full time again.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

int32_t winexecwait() { return 0; }

// vxlaunchjob hands out zeros as identifiers, so there is nothing to look up and the answer
// ignores the arguments.
void vxisjobdone(int32_t, int32_t, int32_t, int32_t& done) { done = 0; }

int32_t vxlaunchjob(std::string_view command, int32_t, int32_t, int32_t& id1, int32_t& id2) {
  id1 = id2 = 0;
  std::string c = os_name(command) + " &";
  if (c.size() > 1024) c.resize(1024);
  vx::ftext st(70);
  vxsyst(c, st);
  return 0;
}

void vxgetprogrampathname(vx::fstr path, int32_t& success, int32_t& status) {
  success = 0;
  status = 0;
  char buf[path_buffer + 1];
  // readlink cuts silently and adds no null. Asking for one byte more than is accepted makes a cut
  // path show itself as a count of 513, which the next test rejects.
  const ssize_t n = readlink("/proc/self/exe", buf, path_buffer + 1);
  if (n > 0 && static_cast<std::size_t>(n) <= path_buffer && static_cast<std::size_t>(n) <= path.size()) {
    std::string p(buf, static_cast<std::size_t>(n));
    for (auto& ch : p)
      if (ch == '\0') ch = ' ';
    path.set(p);
    success = 1;
  }
  if (!success) path.fill();
}

void vxgetcurrentdirectory(vx::fstr directory, int32_t& success) {
  success = 0;
  // The extra byte is for getcwd's terminating null, so a path that exactly fills the argument
  // still succeeds.
  std::string buf(directory.size() + 1, '\0');
  if (getcwd(buf.data(), buf.size()) != nullptr) {
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    directory.set(buf);
    success = 1;
  } else {
    directory.fill();
  }
}

void vxdirexists(std::string_view name, int32_t& success, int32_t& exists) {
  success = 1;
  struct stat st;
  // stat follows symbolic links, so a link to a directory counts as one. A failed stat gives
  // exists 0 with success still 1.
  exists = stat(os_name(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

void vxfileexists(std::string_view name, int32_t& success, int32_t& exists, vx::fstr) {
  success = 1;
  struct stat st;
  // Anything stat finds that is not a directory counts, including devices and pipes.
  exists = stat(os_name(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode) ? 1 : 0;
}

int32_t getnumlogicalproc() {
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int32_t>(n) : 1;
}

}  // namespace vxjobs

void vxgetenv(std::string_view name, vx::fstr value, int32_t& length, vx::fstr errmes) {
  const char* v = std::getenv(os_name(name).c_str());
  std::string_view buf = v ? std::string_view(v) : std::string_view();
  if (buf.size() > env_buffer) buf = buf.substr(0, env_buffer);
  buf = vx::rtrim(buf);
  if (buf.empty()) {
    value.fill();
    length = 1;
    return;
  }
  // The value between quotes, cut to the argument, must fit the buffer.
  if (std::min(buf.size() + 2, value.size()) > env_buffer) {
    vx::interr(errmes, "E-ENV2 too short", "VXGETENV");
    return;
  }
  // Room for the value between two quotes: the value argument less 2.
  const std::size_t room = value.size() >= 2 ? value.size() - 2 : 0;
  // Trimmed again because the cut can end on a blank: "ab cd" in a 5-character value has room for
  // "ab ", which becomes "ab" with length 2.
  const std::string_view kept = vx::rtrim(buf.substr(0, room));
  value.set(kept);
  length = static_cast<int32_t>(kept.size());
  if (kept.empty()) length = 1;
}

void getvxdir(vx::fstr directory, int32_t& length, vx::fstr errmes) {
  // Tested before the kept value is used, so a short argument is an error even when the directory
  // is already known.
  if (directory.size() < 512) {
    vx::interr(errmes, "E-ENV too short", "GETVXDIR");
    return;
  }
  if (vxbas1::st.envvaluevxdirknown == 1) {
    directory.set(vxbas1::st.envvaluevxdirasstring);
    length = zpsll(directory);
    return;
  }
  vxgetenv("VXDIR", directory, length, errmes);
  // Leaving here keeps nothing, so the next call looks again.
  if (vx::passup(errmes, "GETVXDIR")) return;
  if (vx::rtrim(directory).empty()) {
    vx::ftext os(7);
    vxwopsys(os);
    if (vx::same(os, "windows")) {
      directory.set("C:\\VX");
      length = 5;
    } else {
      directory.fill();
      length = 1;
    }
  }
  vxbas1::st.envvaluevxdirasstring = directory.view().substr(0, static_cast<std::size_t>(length));
  // A blank result is marked known too, so setting VXDIR after the first call has no effect.
  vxbas1::st.envvaluevxdirknown = 1;
}

void vxmkdir(std::string_view directory, vx::fstr) {
  const std::string d = os_name(directory);
  if (vx::rtrim(d).empty()) return;
  // The process's umask reduces the mode, and only the last part of the path is made: its parent
  // must exist.
  mkdir(d.c_str(), 0777);
}

int32_t vxsyst(std::string_view command, vx::fstr) {
  // Without this, text still buffered here could appear after the command's own output.
  std::fflush(nullptr);
  const std::string c(command);
  const int rc = std::system(c.c_str());
  if (rc == -1) return -1;
  // system returns a wait status, not the exit code: a command ending with "exit 3" gives 3 only
  // after this unpacking. A status that is not a normal exit is returned raw.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : rc;
}

void vxadqn1(std::string_view name, vx::fstr quoted, vx::fstr errmes) {
  const std::string_view n = name.substr(0, static_cast<std::size_t>(zpsll(name)));
  const std::string result = n.find(' ') != std::string_view::npos ? "\"" + std::string(n) + "\"" : std::string(n);
  quoted.set(result);
  // The cut text is stored before the error is raised: "ab c" needs 6 characters with its quotes,
  // so a width of 5 receives the opening quote and ab c.
  if (quoted.size() < result.size()) vx::interr(errmes, "E-OutputString too short", "VXADQN1");
}
