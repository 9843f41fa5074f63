// Throughput of the real-array writers against a plain fwrite of the same
// bytes, in one run.  The array is 10,485,760 reals (40 MiB) of which 40 %
// are nonzero; it is written as one "RL" header in storage "FULL" and in
// storage "SPSE" (the count pass included), each to a new file that is
// closed before the clock stops.
//
// The baseline, plain_fresh, writes the bytes with one fwrite to a new file:
// the file of the previous iteration is removed inside the timed loop, as
// the writers' cases remove theirs.  (plain_fwrite, kept for comparison with
// earlier runs, opens the old file again and truncates it, and then waits
// on the file system to release the old blocks: it is much slower and is
// no fair baseline.)  The machine's speed drifts while other work runs, so
// each iteration of a writer's case also times one baseline write, outside
// the case's own time: the case reports vs_plain, the median time of its
// baseline writes over its own median time, and the program ends with a
// line of these ratios over all repetitions (1.0 is as fast as the plain
// write).  The sparse file is smaller than the array (8 bytes for each
// nonzero value): its case also times a plain write of as many bytes as
// the file it wrote, to a new file, and reports vs_plain_own against it.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCHMARKS=ON
//   ninja -C build-bench header_writers_bench && ./build-bench/support/header_writers_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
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

// The wall time of every iteration of every case, in seconds.
std::map<std::string, std::vector<double>>& times() {
  static std::map<std::string, std::vector<double>> t;
  return t;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Writes the first BYTES bytes of the array (all of it by default).
bool plain_write(const char* mode, std::size_t bytes = static_cast<std::size_t>(nvalues) * sizeof(float)) {
  const auto& v = values();
  std::FILE* f = std::fopen(target().c_str(), mode);
  const bool ok = f && std::fwrite(v.data(), 1, bytes, f) == bytes;
  return f && std::fclose(f) == 0 && ok;
}

// The fair baseline: a new file, the old one removed first.
bool plain_fresh_write() {
  std::remove(target().c_str());
  return plain_write("wb");
}

double seconds_of(const std::function<bool()>& body, bool& ok) {
  const auto t0 = std::chrono::steady_clock::now();
  ok = body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs body in the timed loop, keeping the time of every iteration under
// the name; with paired, a baseline write before each iteration, outside
// the case's time, is kept under the name with " baseline" added.  With
// own, a plain write of as many bytes as the file the body wrote, to a new
// file after each iteration, is kept under the name with " own baseline".
void timed(benchmark::State& state, const std::string& name, bool paired, const std::function<bool()>& body,
           bool own = false) {
  std::vector<double> mine, base, own_base;
  bool ok = true;
  for (auto _ : state) {
    if (paired) {
      state.PauseTiming();
      base.push_back(seconds_of(plain_fresh_write, ok));
      state.ResumeTiming();
    }
    if (ok) mine.push_back(seconds_of(body, ok));
    if (ok && own) {
      state.PauseTiming();
      std::error_code ec;
      const auto bytes = static_cast<std::size_t>(std::filesystem::file_size(target(), ec));
      std::remove(target().c_str());
      ok = !ec && bytes <= static_cast<std::size_t>(nvalues) * sizeof(float);
      if (ok) own_base.push_back(seconds_of([&] { return plain_write("wb", bytes); }, ok));
      state.ResumeTiming();
    }
    if (!ok) {
      state.SkipWithError("write failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * nvalues * 4);
  auto& all = times()[name];
  all.insert(all.end(), mine.begin(), mine.end());
  if (!paired || mine.empty()) return;
  auto& all_base = times()[name + " baseline"];
  all_base.insert(all_base.end(), base.begin(), base.end());
  state.counters["vs_plain"] = median(base) / median(mine);
  if (!own) return;
  auto& all_own = times()[name + " own baseline"];
  all_own.insert(all_own.end(), own_base.begin(), own_base.end());
  state.counters["vs_plain_own"] = median(own_base) / median(mine);
}

void plain_fresh(benchmark::State& state) {
  timed(state, "plain_fresh", false, plain_fresh_write);
  std::remove(target().c_str());
}

// The same file opened again and truncated.
void plain_fwrite(benchmark::State& state) {
  timed(state, "plain_fwrite", false, [] { return plain_write("wb"); });
  std::remove(target().c_str());
}

void header(benchmark::State& state, const std::string& name, int32_t sparse) {
  const auto& v = values();
  vxbas1::st.writesparseha = sparse;
  const ha::dims7 d = ha::seven({1024, 1024, 10});
  vx::ftext e(70);
  timed(
      state, name, true,
      [&] {
        std::remove(target().c_str());
        vxfiles::open_options opts;
        opts.status = 'n';
        opts.form = 'u';
        if (vxfiles::open(unit, target(), opts) != 0) return false;
        put7r(unit, "BIG", v, d, ha::seven({}), d, "A large array", 0, e);
        return vxfiles::close(unit, false) == 0 && e.view() == std::string(70, ' ');
      },
      sparse != 0);
  std::remove(target().c_str());
}

void full_storage(benchmark::State& state) { header(state, "full_storage", 0); }
void sparse_storage(benchmark::State& state) { header(state, "sparse_storage", 1); }

}  // namespace

BENCHMARK(plain_fresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(plain_fwrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(full_storage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sparse_storage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(plain_fwrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Name("plain_fwrite_again");
BENCHMARK(plain_fresh)->Unit(benchmark::kMillisecond)->UseRealTime()->Name("plain_fresh_again");

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Over every iteration of every repetition.
  std::printf("\nSpeed as a share of the fresh-file plain write timed beside it:");
  for (const char* name : {"full_storage", "sparse_storage"}) {
    const auto t = times().find(name);
    const auto b = times().find(std::string(name) + " baseline");
    if (t != times().end() && b != times().end() && !t->second.empty())
      std::printf("  %s %.2f (%.2f ms against %.2f ms)", name, median(b->second) / median(t->second),
                  median(t->second) * 1e3, median(b->second) * 1e3);
  }
  std::printf("\n");
  const auto t = times().find("sparse_storage");
  const auto o = times().find("sparse_storage own baseline");
  if (t != times().end() && o != times().end() && !t->second.empty() && !o->second.empty())
    std::printf(
        "Sparse storage as a share of a plain write of the sparse file's own bytes: %.2f (%.2f ms against %.2f ms)\n",
        median(o->second) / median(t->second), median(t->second) * 1e3, median(o->second) * 1e3);
  return 0;
}
