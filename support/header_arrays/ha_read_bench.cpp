// Throughput of the real-array readers against a plain fread of the same
// bytes, in one run.  The array is 10,485,760 reals (40 MiB) of which 40 %
// are nonzero, written once as one "RL" header in storage "FULL" and once in
// storage "SPSE"; each is read back whole by the reader of the read
// statements (fgr7cess), straight into the target (fgr7ce) and into a work
// array (grvade).  The file is opened read-only before the clock starts, as
// the programs open their input files, and read from its start in every
// iteration.
//
// The plain read goes into page-aligned memory: the kernel copies into a
// destination a few bytes past a page boundary (where a large std::vector's
// data begin) several times slower, which would make the baseline look slow.
// The machine's speed drifts while other work runs, so each iteration of a
// reader also times one plain read, outside the reader's own time: the
// reader reports vs_plain, the median time of its plain reads over its own
// median time, so that a reader at 0.9 takes 1/0.9 of the plain read's time.
// The sparse file is smaller than the array (its pairs take 8 bytes for each
// nonzero value): its readers also time a plain read of the sparse file's
// own bytes and report vs_plain_own against it.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCHMARKS=ON
//   ninja -C build-bench ha_read_bench && ./build-bench/support/ha_read_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "header_arrays/header_writers.h"
#include "header_arrays/real_arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"

namespace {

constexpr int64_t nvalues = 10 * 1024 * 1024;
int32_t full_unit = 0, sparse_unit = 0;
const ha::dims7 extents = ha::seven({1024, 1024, 10});

std::string file(const char* kind) {
  return (std::filesystem::temp_directory_path() / (std::string("vx_read_bench_") + kind + ".har")).string();
}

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

// Writes both files once and leaves them open on their units.
bool prepared() {
  static const bool ok = [] {
    vx::ftext e(70);
    vxunit("new", full_unit, e);
    vxunit("new", sparse_unit, e);
    for (const auto& [unit, sparse, kind] : {std::tuple{full_unit, 0, "full"}, std::tuple{sparse_unit, 1, "sparse"}}) {
      std::filesystem::remove(file(kind));
      vxfiles::open_options opts;
      opts.status = 'n';
      opts.form = 'u';
      if (vxfiles::open(unit, file(kind), opts) != 0) return false;
      vxbas1::setvxishafile(unit, 1, e);
      vxbas1::st.writesparseha = sparse;
      put7r(unit, "BIG", values(), extents, ha::seven({}), extents, "A large array", 0, e);
      if (e.view() != std::string(70, ' ')) return false;
      // Read back as the programs read their input files: opened old and
      // read-only.
      vxfiles::open_options old;
      old.status = 'o';
      old.form = 'u';
      old.read_only = true;
      if (vxfiles::open(unit, file(kind), old) != 0) return false;
    }
    return true;
  }();
  return ok;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// A page-aligned buffer for the whole array, its pages mapped before any
// clock starts, as the readers' targets are.
std::unique_ptr<float, decltype(&std::free)> aligned_buffer() {
  constexpr std::size_t page = 4096;
  const std::size_t bytes = static_cast<std::size_t>(nvalues) * sizeof(float);
  std::unique_ptr<float, decltype(&std::free)> buf(
      static_cast<float*>(std::aligned_alloc(page, (bytes + page - 1) / page * page)), &std::free);
  if (buf) std::memset(buf.get(), 0, bytes);
  return buf;
}

// One plain read of the full file (or of the file of the given kind, whole)
// into BUF: its seconds, or a negative value when it failed.
double plain_read(float* buf, const char* kind = "full") {
  const std::size_t room = static_cast<std::size_t>(nvalues) * sizeof(float);
  std::error_code ec;
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(file(kind), ec));
  const std::size_t bytes = std::string_view(kind) == "full" ? room : size;
  if (ec || bytes > room) return -1.0;
  const auto t0 = std::chrono::steady_clock::now();
  std::FILE* f = std::fopen(file(kind).c_str(), "rb");
  const bool ok = f && std::fread(buf, 1, bytes, f) == bytes;
  if (f) std::fclose(f);
  benchmark::DoNotOptimize(buf);
  const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
  return ok ? d.count() : -1.0;
}

void plain(benchmark::State& state) {
  if (!prepared()) return state.SkipWithError("no file");
  const auto buf = aligned_buffer();
  if (!buf) return state.SkipWithError("no memory");
  for (auto _ : state)
    if (plain_read(buf.get()) < 0) return state.SkipWithError("fread failed");
  state.SetBytesProcessed(state.iterations() * nvalues * 4);
}

void plain_fread(benchmark::State& state) { plain(state); }
// The plain read once more after the readers: how far the machine drifted.
void plain_fread_again(benchmark::State& state) { plain(state); }

enum class reader { statements, straight, work };

void read(benchmark::State& state, bool sparse, reader how) {
  if (!prepared()) return state.SkipWithError("no file");
  const int32_t unit = sparse ? sparse_unit : full_unit;
  std::vector<float> target(static_cast<std::size_t>(nvalues) + 1);
  ha::setbuffers b;
  vx::ftext e(70), longname(70);
  const auto buf = aligned_buffer();
  if (!buf) return state.SkipWithError("no memory");
  std::vector<double> base, own, mine;
  for (auto _ : state) {
    state.PauseTiming();
    base.push_back(plain_read(buf.get()));
    if (sparse) own.push_back(plain_read(buf.get(), "sparse"));
    if (base.back() < 0 || (sparse && own.back() < 0)) return state.SkipWithError("fread failed");
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    vxfiles::rewind(unit);
    ha::readsetinfo si = b.args(0);
    switch (how) {
      case reader::statements:
        fgr7cess(unit, "BIG ", target, extents, ha::seven({}), extents, ha::dims7{}, {}, {}, {}, {}, 0, longname, si,
                 e);
        break;
      case reader::straight:
        fgr7ce(unit, "BIG ", target, extents, ha::seven({}), extents, 0, longname, si, 0, {}, 1, e);
        break;
      case reader::work: {
        ha::dims7 ext;
        int32_t nb = 0, nf = 0, bc = 0, ne = 0;
        vx::TextArr fixnames(7, 12);
        std::array<int32_t, 7> bs{};
        grvade(unit, "BIG", target, static_cast<int32_t>(target.size()), 0, 1, ext, 7, longname, si, nb, nf, fixnames,
               bc, bs, ne, 0, e);
        break;
      }
    }
    if (e.view() != std::string(70, ' ')) return state.SkipWithError(e.str().c_str());
    benchmark::DoNotOptimize(target.data());
    mine.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  if (!mine.empty()) state.counters["vs_plain"] = median(base) / median(mine);
  if (!mine.empty() && sparse) state.counters["vs_plain_own"] = median(own) / median(mine);
  state.SetBytesProcessed(state.iterations() * nvalues * 4);
}

void full_statements(benchmark::State& s) { read(s, false, reader::statements); }
void full_straight(benchmark::State& s) { read(s, false, reader::straight); }
void full_work(benchmark::State& s) { read(s, false, reader::work); }
void sparse_statements(benchmark::State& s) { read(s, true, reader::statements); }
void sparse_straight(benchmark::State& s) { read(s, true, reader::straight); }
void sparse_work(benchmark::State& s) { read(s, true, reader::work); }

}  // namespace

BENCHMARK(plain_fread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(full_statements)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(full_straight)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(full_work)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sparse_statements)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sparse_straight)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sparse_work)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(plain_fread_again)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vxfiles::reset();
  std::filesystem::remove(file("full"));
  std::filesystem::remove(file("sparse"));
}
