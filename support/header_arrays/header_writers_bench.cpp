// Throughput of the real-array writers against a plain fwrite of the same
// bytes, in one run.  The array is 10,485,760 reals (40 MiB) of which 40 %
// are nonzero; it is written as one "RL" header in storage "FULL" and in
// storage "SPSE" (the count pass included), each to a new file that is
// closed before the clock stops.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCHMARKS=ON
//   ninja -C build-bench header_writers_bench && ./build-bench/support/header_writers_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "header_arrays/header_writers.h"
#include "run_frame/fixed_text.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

namespace {

constexpr int64_t nvalues = 10 * 1024 * 1024;
constexpr int32_t unit = 51;

// 40 % nonzero, spread evenly: positions with k mod 5 in {0, 2}.
const std::vector<float>& values() {
  static const std::vector<float> v = [] {
    std::vector<float> a(static_cast<std::size_t>(nvalues), 0.0f);
    for (int64_t k = 0; k < nvalues; ++k)
      if (k % 5 == 0 || k % 5 == 2) a[static_cast<std::size_t>(k)] = 1.0f + static_cast<float>(k % 1000) * 0.25f;
    return a;
  }();
  return v;
}

std::string target() {
  static const std::string p = (std::filesystem::temp_directory_path() / "vx_writers_bench.har").string();
  return p;
}

void plain_fwrite(benchmark::State& state) {
  const auto& v = values();
  for (auto _ : state) {
    std::FILE* f = std::fopen(target().c_str(), "wb");
    if (!f || std::fwrite(v.data(), sizeof(float), v.size(), f) != v.size()) state.SkipWithError("fwrite failed");
    if (f) std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * nvalues * 4);
  std::remove(target().c_str());
}

void header(benchmark::State& state, int32_t sparse) {
  const auto& v = values();
  vxbas1::st.writesparseha = sparse;
  const ha::dims7 d = ha::seven({1024, 1024, 10});
  vx::ftext e(70);
  for (auto _ : state) {
    std::remove(target().c_str());
    vxfiles::open_options opts;
    opts.status = 'n';
    opts.form = 'u';
    if (vxfiles::open(unit, target(), opts) != 0) {
      state.SkipWithError("open failed");
      break;
    }
    put7r(unit, "BIG", v, d, ha::seven({}), d, "A large array", 0, e);
    if (vxfiles::close(unit, false) != 0 || e.view() != std::string(70, ' ')) {
      state.SkipWithError("write failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * nvalues * 4);
  std::remove(target().c_str());
}

void full_storage(benchmark::State& state) { header(state, 0); }
void sparse_storage(benchmark::State& state) { header(state, 1); }

}  // namespace

BENCHMARK(plain_fwrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(full_storage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sparse_storage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(plain_fwrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Name("plain_fwrite_again");

BENCHMARK_MAIN();
