// Fuzz target: a settings byte and arbitrary bytes as a binary file, through
// the readers of model-file records, text blocks, variable and pointer
// lists, set elements, chained and counted records, the header listing and
// creation texts, and the direct-access reads (records_exercise.h describes
// the input).  Any crash, hang, sanitizer report or internal error is a
// finding; errors in ERRMES are the readers' answers to bad data.
//
//   FUZZ_BUILD_DIR=build-fuzz scripts/fuzz.sh ha_records_fuzz 600
//
// The seeds in fuzz_seeds/ha_records_fuzz/ are written by the library's own
// writers (tools/fuzz_seeds/fuzz_seed_writer.cpp).  An input that once
// failed goes to tests/data/header_arrays/records/, where a test replays it.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "header_arrays/records_exercise.h"
#include "run_frame/module_state.h"
#include "run_frame/open_files.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/work_arrays.h"
#include "run_frame/zgdebg.h"

#include "fuzz_harness.h"

namespace {

// The files live in memory where the system offers it.
std::string path(const char* what) {
  std::error_code ec;
  const std::filesystem::path dir =
      std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
  return (dir / ("vx_ha_records_fuzz_" + std::string(what) + "_" + std::to_string(getpid()))).string();
}

// The state of the modules, put back at the start of every input and again
// at its end, so that an input frees what it allocated (else every input
// looks like a leak to libFuzzer, which then checks it again).
void reset() { vx::reset_modules(); }

struct run {
  run() {
    reset();
    vxfuzz::quiet_terminal();
    vx::ftext e(70);
    vxrun::start_defaults(1, "HAFUZZ", e);
    vxssil(0);
  }
  ~run() { reset(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string in = path("in"), out = path("out"), text = path("text"), direct = path("direct");
  const run r;
  ha::read_records(std::string_view(reinterpret_cast<const char*>(data), size), in, out, text, direct);
  vxfuzz::check("read_records");
  return 0;
}

// Mutations try the extreme integers in the fields (the settings byte is kept).
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  return vxfuzz::mutate_with_extremes(data, size, max_size, seed, 1);
}
