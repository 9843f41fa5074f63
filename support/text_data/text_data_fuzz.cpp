// Fuzz target: arbitrary bytes as a text data file, read array by array as
// the callers read it: the how-much-data line of each array, then its
// values by the order found (real arrays of up to seven dimensions, integer
// matrices).  Each file is read twice with recovery on and twice with it
// off: once with the sizes found on the file, once with known sizes that
// the line is compared with.  The first byte chooses the type expected and
// the known sizes; the rest is the file.  Any crash, hang, sanitizer report
// or internal error is a finding; a refused line, a failed read and, with
// recovery off, the error "E-Unexpected input in non-recovery mode" are
// the readers' answers to bad input.  Real and integer files are also read
// as whole arrays of the known sizes.
//
//   FUZZ_BUILD_DIR=build-fuzz scripts/fuzz.sh text_data_fuzz 600
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/module_state.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "text_data/array_input.h"
#include "text_data/array_output.h"
#include "text_data/data_lines.h"

#include "fuzz_harness.h"

namespace {

// Arrays read from one file at most, and values of one array at most (a
// caller allocates the array before it reads the values).
constexpr int max_arrays = 20;
constexpr int64_t max_values = 20000;

const std::string& path() {
  static const std::string p = [] {
    std::error_code ec;
    const std::filesystem::path d =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    return (d / ("vx_text_data_fuzz_" + std::to_string(getpid()) + ".txt")).string();
  }();
  return p;
}

void start() {
  vx::reset_modules();
  vxfuzz::quiet_terminal();
  vx::ftext e(70);
  vxrun::start_defaults(1, "TXFUZZ", e);
  vxssil(0);
}

// The values of the array whose line has just been read.
void read_values(int32_t unit, char type, vx::fstr dftopt, const vx::FixArr1<int32_t, 7>& sizes, int32_t nsizes,
                 int32_t& ok, vx::fstr e) {
  int64_t count = 1;
  for (int32_t k = 1; k <= nsizes; ++k) count = std::min<int64_t>(count * sizes(k), max_values + 1);
  if (count > max_values) {
    ok = 0;
    return;
  }
  const auto dim = static_cast<int32_t>(std::max<int64_t>(count, 1));
  if (type == 'r') {
    std::vector<float> a(static_cast<std::size_t>(dim));
    r7rvtx(unit, dftopt, sizes, nsizes, a, dim, 1, ok, e);
  } else if (type == 'i') {
    const int32_t d1 = sizes(1), d2 = nsizes == 2 ? sizes(2) : 1;
    std::vector<int32_t> m(static_cast<std::size_t>(dim));
    if (d1 > 0 && d2 > 0) r2iatx(unit, d1, d2, m, 1, 1, d1, d2, nsizes, d1, d2, dftopt, ok, e);
  }
}

// Reads the arrays of the file one after the other until one fails.
void read_file(char type, int32_t knowsz, const vx::FixArr1<int32_t, 7>& known) {
  vx::ftext e(70);
  int32_t unit = 0;
  vxunit("new", unit, e);
  vxfiles::open_options old;
  old.read_only = true;
  if (vxfiles::open(unit, path(), old) != 0) std::abort();
  for (int n = 0; n < max_arrays; ++n) {
    vx::FixArr1<int32_t, 7> filesizes(1), positions(0);
    vx::ftext dftopt(3, "row");
    int32_t reading = 0, writing = 0, terminal = 0, nsizes = 0, exact = 0, ok = 0;
    txphmd("r", unit, std::string_view(&type, 1), knowsz, 0, dftopt, ",", 0, 0, known, reading, writing, terminal,
           filesizes, nsizes, positions, 0, exact, ok, 0, "", "", e);
    vxfuzz::check("txphmd", e);
    if (vx::isE(e) || !ok) break;
    read_values(unit, type, dftopt, filesizes, nsizes, ok, e);
    vxfuzz::check("array values", e);
    if (vx::isE(e) || !ok) break;
    e.fill();  // a warning about control characters
  }
  vxfiles::close(unit, false);
  vxunit("end", unit, e);
}

// Reads the arrays of the file one after the other as whole arrays of the
// known sizes (a real array of three dimensions, or an integer matrix of the
// first two), until one fails.
void read_whole(char type, const vx::FixArr1<int32_t, 7>& known) {
  static const vx::TextArr no_texts;
  static const vx::Arr1<int32_t> no_ints;
  const vx::set_labels labels{no_texts, no_texts, no_ints, no_ints, no_texts};
  const vx::FixArr1<int32_t, 7> ones(1), zeros(0);
  vx::ftext e(70);
  int32_t unit = 0;
  vxunit("new", unit, e);
  vxfiles::open_options old;
  old.read_only = true;
  if (vxfiles::open(unit, path(), old) != 0) std::abort();
  for (int n = 0; n < max_arrays; ++n) {
    vx::ftext dftopt(3, "row");
    int32_t ok = 0;
    if (type == 'r') {
      vx::FixArr1<int32_t, 7> sizes = known;
      std::vector<float> v(8);
      rwr7tx('r', unit, 'v', 1, 0, 3, ones, {}, ones, 8, "MMVEC", v, 1, sizes, dftopt, ",", 0, 0, 0, 1, "F", zeros,
             zeros, labels, 0, ok, 0, "", "", e);
    } else {
      std::vector<int32_t> m(static_cast<std::size_t>(known(1) * known(2)));
      rwi2tx('r', unit, dftopt, 2, m, ",", 0, known(1), known(2), 1, 1, known(1), known(2), 0, 1, "F", 0, 0, labels, 0,
             ok, 0, "", "", e);
    }
    vxfuzz::check("whole array", e);
    if (vx::isE(e) || !ok) break;
    e.fill();
  }
  vxfiles::close(unit, false);
  vxunit("end", unit, e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  start();
  if (std::FILE* f = std::fopen(path().c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  } else {
    return 0;
  }
  const char type = "ric"[data[0] % 3];
  // Known sizes: a vector, a matrix, a matrix with an extent of 1 between,
  // or three dimensions.
  static const int32_t shapes[4][3] = {{5, 1, 1}, {2, 3, 1}, {2, 1, 3}, {2, 2, 2}};
  const auto& shape = shapes[(data[0] / 3) % 4];
  vx::FixArr1<int32_t, 7> known(1);
  for (int k = 0; k < 3; ++k) known(k + 1) = shape[k];
  for (int32_t recover : {1, 0}) {
    vxsrec(recover);
    read_file(type, 0, known);
    read_file(type, 1, known);
    if (type != 'c') read_whole(type, known);
  }
  std::remove(path().c_str());
  return 0;
}
