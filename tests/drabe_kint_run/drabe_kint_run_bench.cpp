// Whole runs of drabe_kint on scaled inputs, against the plain input and
// output they cannot avoid.  The model has 120 commodities and 120 regions
// (its sets are fixed by the auxiliary files, written here by "axgen
// drabe_kint-large"), so that the input, computed and written arrays hold
// about 10^7 values in all.  Each iteration times one whole run of the
// program as a process and, in the same iteration, a plain read of every
// file the run reads (the auxiliary files, the Command file and the two
// data files) and a plain write of as many bytes as the run writes.  The
// counter vs_plain is the run's median time over the plain work's median
// time: the goal is at most 2.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCHMARKS=ON
//   ninja -C build-bench drabe_kint_run_bench && ./build-bench/tests/drabe_kint_run/drabe_kint_run_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "examples/drabe_kint/inputs.h"
#include "processes.h"
#include "run_frame/fixed_text.h"
#include "run_frame/terminal.h"
#include "run_frame/vxrun.h"

namespace {

namespace fs = std::filesystem;
constexpr drabe_kint_inputs::scale scale{120, 120};

const char* const inputs[] = {"drabe_kint.axs", "drabe_kint.axt", "basedata.har", "extra.har", "drabe_kint.cmf"};
const char* const outputs[] = {"output.har", "copies.har", "terminal.txt", "drabe_kint.dis", "drabe_kint.log"};

int spawn(const std::string& program, const std::vector<std::string>& args, const std::string& out) {
  return vxtest::spawn_and_wait(program, args, "/dev/null", out);
}

// The working directory: the program beside its scaled auxiliary files,
// and the scaled inputs.  Empty when it cannot be made.
const std::string& workdir() {
  static const std::string dir = []() -> std::string {
    const fs::path d = fs::temp_directory_path() / ("vx_drabe_kint_bench_" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    fs::copy_file(VX_DRABE_KINT_PROGRAM, d / "drabe_kint");
    if (spawn(VX_AXGEN, {"drabe_kint-large", (d / "drabe_kint").string()}, (d / "axgen.txt").string()) != 0) return "";
    vx::ftext e(70);
    vxterm::reset();
    vxrun::start_defaults(1, "ZGPROG", e);
    if (!drabe_kint_inputs::write(d.string(), drabe_kint_inputs::example_value, scale).empty()) return "";
    std::ofstream(d / "drabe_kint.cmf") << drabe_kint_inputs::command_file();
    return d.string();
  }();
  return dir;
}

// Reads the files whole, as a program that only had to read them would.
void plain_read(const std::string& dir, std::vector<char>& buffer) {
  for (const char* f : inputs) {
    std::FILE* fp = std::fopen((dir + "/" + f).c_str(), "rb");
    if (fp == nullptr) continue;
    while (std::fread(buffer.data(), 1, buffer.size(), fp) == buffer.size()) {
    }
    std::fclose(fp);
  }
}

void plain_write(const std::string& dir, std::uintmax_t bytes, const std::vector<char>& buffer) {
  std::FILE* fp = std::fopen((dir + "/plain.out").c_str(), "wb");
  if (fp == nullptr) return;
  while (bytes > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uintmax_t>(bytes, buffer.size()));
    std::fwrite(buffer.data(), 1, n, fp);
    bytes -= n;
  }
  std::fclose(fp);
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_whole_run(benchmark::State& state) {
  const std::string& dir = workdir();
  if (dir.empty()) {
    state.SkipWithError("cannot prepare the scaled inputs");
    return;
  }
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  std::vector<char> buffer(std::size_t{1} << 20, 'x');
  std::vector<double> runs, plains;
  std::uintmax_t written = 0, read = 0;
  for (const char* f : inputs) read += fs::file_size(f);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const int status = spawn(dir + "/drabe_kint", {"-cmf", "drabe_kint.cmf"}, "terminal.txt");
    const double run = seconds_since(t0);
    if (status != 0) {
      state.SkipWithError("drabe_kint failed: see terminal.txt in the work directory");
      break;
    }
    written = 0;
    for (const char* f : outputs) written += fs::exists(f) ? fs::file_size(f) : 0;
    state.PauseTiming();
    const auto t1 = std::chrono::steady_clock::now();
    plain_read(dir, buffer);
    plain_write(dir, written, buffer);
    plains.push_back(seconds_since(t1));
    state.ResumeTiming();
    runs.push_back(run);
    state.SetIterationTime(run);
  }
  fs::current_path(old);
  const double p = median(plains);
  state.counters["vs_plain"] = p > 0 ? median(runs) / p : 0.0;
  state.counters["plain_s"] = p;
  state.counters["read_MB"] = static_cast<double>(read) / 1e6;
  state.counters["written_MB"] = static_cast<double>(written) / 1e6;
}

BENCHMARK(BM_whole_run)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!workdir().empty()) fs::remove_all(workdir());
  return 0;
}
