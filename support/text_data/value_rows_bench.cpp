// Speed of the Display file's value rows: lines of a label and eight reals
// in fields of 12 characters with 6 decimals, written to a new text file
// (opened as the programs open their Display files, and closed before the
// clock stops).  value_rows writes the lines one by one through the line
// writer wr2d1r; table writes the same values as one matrix through the
// table writer wr2dmt, with its page headings, column headings and row
// labels.  The values are of every magnitude that the fixed form shows,
// with exact zeros among them, and no two rows alike.  bytes_per_second is
// the speed of the file written; the goal is at least 100 MB/s.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCHMARKS=ON
//   ninja -C build-bench value_rows_bench && ./build-bench/support/value_rows_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "run_frame/fixed_text.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "text_data/matrix_print.h"

namespace {

constexpr int32_t per_line = 8, width = 12, decimals = 6;
constexpr int32_t rows = 100000;

std::string target() {
  static const std::string p = (std::filesystem::temp_directory_path() / "vx_value_rows_bench.txt").string();
  return p;
}

// ROWS x 8 values, column by column: magnitudes from 10^-3 to 10^4, signs
// mixed, one in nine an exact zero.
const std::vector<float>& values() {
  static const std::vector<float> v = [] {
    std::vector<float> a(static_cast<std::size_t>(rows) * per_line);
    uint32_t s = 2024;
    for (float& x : a) {
      s = s * 1664525u + 1013904223u;
      const float m = static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
      const int32_t k = static_cast<int32_t>(s % 8) - 3;
      x = s % 9 == 0 ? 0.0f : (s & 0x80u ? -m : m) * std::pow(10.0f, static_cast<float>(k));
    }
    return a;
  }();
  return v;
}

// A new text file on a unit of the pool, 200 columns wide; 0 when it
// cannot be made.
int32_t open_target() {
  std::filesystem::remove(target());
  vx::ftext e(70);
  int32_t unit = 0;
  vxunit("new", unit, e);
  vxfiles::open_options opts;
  opts.status = 'n';
  if (vxfiles::open(unit, target(), opts) != 0) return 0;
  int32_t w = unit;
  vxunit("w200", w, e);
  return unit;
}

// Closes the file and gives the unit back; the bytes written, or -1 when
// something failed.
int64_t close_target(int32_t unit, const vx::ftext& e) {
  vx::ftext e2(70);
  const bool closed = vxfiles::close(unit, false) == 0;
  vxunit("end", unit, e2);
  std::error_code ec;
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(target(), ec));
  return closed && !ec && e.view() == std::string(70, ' ') ? bytes : -1;
}

void value_rows(benchmark::State& state) {
  const std::vector<float>& v = values();
  std::vector<float> line(per_line);
  int64_t bytes = 0;
  for (auto _ : state) {
    const int32_t unit = open_target();
    if (unit == 0) return state.SkipWithError("cannot open the file");
    vx::ftext e(70);
    for (int32_t i = 0; i < rows; ++i) {
      for (int32_t j = 0; j < per_line; ++j)
        line[static_cast<std::size_t>(j)] = v[static_cast<std::size_t>(i) + static_cast<std::size_t>(rows) * j];
      wr2d1r('r', unit, decimals, width, "     row", line, {}, per_line, e);
    }
    const int64_t n = close_target(unit, e);
    if (n < 0) return state.SkipWithError("the lines were not written");
    bytes += n;
  }
  state.SetBytesProcessed(bytes);
  std::filesystem::remove(target());
}

void table(benchmark::State& state) {
  const std::vector<float>& v = values();
  int64_t bytes = 0;
  for (auto _ : state) {
    const int32_t unit = open_target();
    if (unit == 0) return state.SkipWithError("cannot open the file");
    vx::heading_block head1, head2, head3;
    for (vx::heading_block* h : {&head1, &head2, &head3}) h->lines.allocate(4, 200);
    head1.lines(1).set("Page %1 of this Display file");
    head1.n = 1;
    head3.lines(1).set("The values of V");
    head3.n = 1;
    vx::page_state page;
    vx::table_layout layout;
    vx::number_format fmt;
    page(1) = 60;
    page(2) = 17 + (width + 1) * (per_line + 1);
    page(6) = 9;
    layout.fill(1);
    layout(1) = 2;  // no totals
    fmt(1) = width;
    fmt(2) = decimals;
    fmt(4) = 1;
    vx::TextArr stnm(1, 12), stelst(1, 1), stel(1, 12);
    vx::Arr1<int32_t> elad(1), ssz(1);
    const vx::set_labels labels{stnm, stelst, elad, ssz, stel};
    vx::ftext msg(70), e(70);
    int32_t pause = 0, first = 1;
    char reply = ' ';
    wr2dmt('r', v, {}, rows, per_line, 1, 1, rows, per_line, 1, 1, page, layout, fmt, head1, head2, head3, unit, msg,
           pause, reply, first, 0, 0, 0, 0, 0, 0, labels, e);
    const int64_t n = close_target(unit, e);
    if (n < 0) return state.SkipWithError("the table was not written");
    bytes += n;
  }
  state.SetBytesProcessed(bytes);
  std::filesystem::remove(target());
}

}  // namespace

BENCHMARK(value_rows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(table)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
