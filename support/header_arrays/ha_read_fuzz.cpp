// Fuzz target: arbitrary bytes as a Header Array file, through the header
// search and every reader that suits each header found (and the copy of each
// header to a second file).  Any crash, hang, sanitizer report or internal
// error is a finding (a damaged file is the user's error, never the
// program's); errors in ERRMES are the readers' answers to bad data.
//
//   FUZZ_BUILD_DIR=build-fuzz scripts/fuzz.sh ha_read_fuzz 600
//
// An input that once failed goes to tests/data/header_arrays/read/, where
// the reader tests replay it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "header_arrays/read_exercise.h"
#include "run_frame/module_state.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

#include "fuzz_harness.h"

namespace {

// The files live in memory where the system offers it.
std::filesystem::path dir() {
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

const std::string& path(const char* what) {
  static const std::string in = (dir() / ("vx_ha_read_fuzz_in_" + std::to_string(getpid()) + ".har")).string();
  static const std::string out = (dir() / ("vx_ha_read_fuzz_out_" + std::to_string(getpid()) + ".har")).string();
  return std::string_view(what) == "in" ? in : out;
}

// Removes the run's two files however the run ends, so that nothing is
// left in the directory after an input (nor after the last).
struct files_removed {
  ~files_removed() {
    std::error_code ec;
    std::filesystem::remove(path("in"), ec);
    std::filesystem::remove(path("out"), ec);
  }
};

void start() {
  vx::reset_modules();
  vxfuzz::quiet_terminal();
  vx::ftext e(70);
  vxrun::start_defaults(1, "HAFUZZ", e);
  vxssil(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  start();
  const files_removed removed;
  if (std::FILE* f = std::fopen(path("in").c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  std::filesystem::remove(path("out"));
  vx::ftext e(70);
  int32_t in = 0, out = 0;
  vxunit("new", in, e);
  vxunit("new", out, e);
  vxfiles::open_options old;
  old.form = 'u';
  old.read_only = true;
  vxfiles::open_options fresh;
  fresh.status = 'n';
  fresh.form = 'u';
  if (vxfiles::open(in, path("in"), old) != 0 || vxfiles::open(out, path("out"), fresh) != 0) return 0;
  vxbas1::setvxishafile(in, 1, e);
  vxbas1::setvxishafile(out, 1, e);
  ha::read_everything(in, out);
  vxfuzz::check("read_everything");
  vxfiles::close(in, false);
  vxfiles::close(out, true);
  return 0;
}

// Mutations try the extreme integers in the fields (anywhere in the file).
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  return vxfuzz::mutate_with_extremes(data, size, max_size, seed, 0);
}
