// Pieces every fuzz target shares: a terminal that swallows output and has no
// input, the report of a finding, and a private working directory.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "run_frame/binary_fields.h"
#include "run_frame/fixed_text.h"
#include "run_frame/terminal.h"
#include "run_frame/vxbas1.h"

// libFuzzer's own mutation, for a target's custom mutator (absent where
// the inputs are only replayed).
extern "C" __attribute__((weak)) size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace vxfuzz {

[[noreturn]] inline void finding(const char* what, std::string_view errmes);

// Is an internal error a finding?  It is while the program reads what came
// from outside (every target's input); a target that feeds its bytes to a
// reader of the program's own files turns it off for that part.
inline bool internal_is_finding = true;

// The terminal's output goes nowhere, but the internal-error box is a
// finding right where it is shown (its first line follows the flag that it
// sets), so that the report's stack names the check that failed.
class null_sink final : public vxterm::sink {
 public:
  int32_t write_line(std::string_view line) override {
    if (internal_is_finding && vxbas1::st.vxinternalerroroccurred) finding("internal error on outside input", line);
    return 0;
  }
};

class no_input final : public vxterm::source {
 public:
  int32_t read_line(std::string&) override { return -1; }
};

// Output to the terminal goes nowhere; its input comes from IN, or there is
// none.
inline void quiet_terminal(vxterm::source* in = nullptr) {
  static null_sink sink;
  static no_input none;
  vxterm::st.out = &sink;
  vxterm::st.err = &sink;
  vxterm::st.in = in ? in : &none;
}

[[noreturn]] inline void finding(const char* what, std::string_view errmes) {
  std::fprintf(stderr, "FINDING: %s: %.*s\n", what, static_cast<int>(errmes.size()), errmes.data());
  std::abort();
}

// An internal error is a fault of the program, never of its input.
inline void check(const char* stage, const vx::ftext& e) {
  if (internal_is_finding && vxbas1::st.vxinternalerroroccurred) finding(stage, e.view());
}
// The same without an ERRMES at hand (the internal-error flag stays set
// until the modules are reset).
inline void check(const char* stage) {
  if (internal_is_finding && vxbas1::st.vxinternalerroroccurred) finding(stage, "(internal error)");
}

// The integers that a damaged file's counts and extents most often hold
// and that random mutation rarely makes.
inline constexpr int32_t extreme_integers[] = {0, -1, INT32_MIN, int32_t{1} << 30, INT32_MAX};

// A mutation for the targets that read binary files: one time in four one
// of the extreme integers written as a little-endian field at a random
// place of the input from byte FROM on (a field of a record, whatever its
// alignment), else libFuzzer's own mutation.
inline size_t mutate_with_extremes(uint8_t* data, size_t size, size_t max_size, unsigned seed, size_t from) {
  std::minstd_rand rng(seed);
  if (size >= from + 4 && rng() % 4 == 0) {
    const size_t at = from + rng() % (size - from - 3);
    const int32_t v = extreme_integers[rng() % std::size(extreme_integers)];
    vx::put_le_i32(reinterpret_cast<char*>(data + at), v);
    return size;
  }
  return LLVMFuzzerMutate ? LLVMFuzzerMutate(data, size, max_size) : size;
}

// The private working directory, once enter_workdir has made it.
inline std::string workdir;

// Makes a directory of its own under /tmp (named from PREFIX), works in it
// and removes it with what it holds when the process ends.
inline void enter_workdir(const char* prefix) {
  workdir = std::string("/tmp/") + prefix + "XXXXXX";
  if (!mkdtemp(workdir.data()) || chdir(workdir.c_str()) != 0) std::abort();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(workdir, ec);
  });
}

}  // namespace vxfuzz
