#include "run_frame/terminal.h"

#include <cerrno>
#include <cstdio>

#include "run_frame/interrupts.h"

namespace vxterm {
namespace {

class file_sink final : public sink {
 public:
  explicit file_sink(std::FILE* f) : f_(f) {}
  int32_t write_line(std::string_view line) override {
    if (closed_) return 0;
    if (!line.empty() && std::fwrite(line.data(), 1, line.size(), f_) != line.size()) return failed();
    if (std::fputc('\n', f_) == EOF) return failed();
    if (f_ == stderr && std::fflush(f_) == EOF && errno == EPIPE) return failed();
    return 0;
  }

 private:
  // A pipe that nothing reads any more (the process ignores SIGPIPE, which
  // would otherwise have ended it) ends the run as an interrupt does; once
  // the run is naming its outputs, the lines that follow are dropped.
  int32_t failed() {
    if (errno == EPIPE) {
      if (!vxintr::past_outputs()) vxintr::output_closed();
      closed_ = true;
      return 0;
    }
    return errno ? errno : 5;
  }
  std::FILE* f_;
  bool closed_ = false;
};

class stdin_reader final : public source {
 public:
  int32_t read_line(std::string& line) override {
    line.clear();
    // Flush what has been shown before waiting for an answer.
    std::fflush(stdout);
    int c;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
      any = true;
      if (c == '\n') return 0;
      line.push_back(static_cast<char>(c));
    }
    if (std::ferror(stdin)) return errno ? errno : 5;
    return any ? 0 : -1;
  }
};

}  // namespace

sink& stdout_sink() {
  static file_sink s(stdout);
  return s;
}
sink& stderr_sink() {
  static file_sink s(stderr);
  return s;
}
source& stdin_source() {
  static stdin_reader s;
  return s;
}

void flush_before_naming() {
  errno = 0;
  if (std::fflush(stdout) == EOF && errno == EPIPE) vxintr::output_closed();
  vxintr::outputs_named();
}

sink& terminal_out() { return st.out ? *st.out : stdout_sink(); }
sink& terminal_err() { return st.err ? *st.err : stderr_sink(); }
source& terminal_in() { return st.in ? *st.in : stdin_source(); }

}  // namespace vxterm
