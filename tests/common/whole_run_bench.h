// Timing of whole program runs against the plain input and output they
// cannot avoid, for the programs' benchmarks.  Each iteration times one
// whole run of the program as a process and, in the same iteration, a plain
// read of every file the run reads and a plain write of as many bytes as
// the run wrote.  The counter vs_plain is the run's median time over the
// plain work's median time.
//
// Both write new files: the run's outputs of the previous iteration are
// removed before the run, and the plain write makes a file of a new name
// each time, removed after its clock stops.  (Writing over a file of that
// size, by truncating it or by deleting it first, waits on the file system
// to release its blocks: for a few hundred megabytes several times the cost
// of the write itself.)
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "processes.h"
#include "run_frame/fixed_text.h"
#include "run_frame/terminal.h"
#include "run_frame/vxrun.h"

namespace vxbench {

// Reads the files whole, as a program that only had to read them would.
inline void plain_read(const std::string& dir, const std::vector<std::string>& files, std::vector<char>& buffer) {
  for (const std::string& f : files) {
    std::FILE* fp = std::fopen((dir + "/" + f).c_str(), "rb");
    if (fp == nullptr) continue;
    while (std::fread(buffer.data(), 1, buffer.size(), fp) == buffer.size()) {
    }
    std::fclose(fp);
  }
}

// Writes BYTES bytes to the new file NAME in DIR.
inline void plain_write(const std::string& dir, const std::string& name, std::uintmax_t bytes,
                        const std::vector<char>& buffer) {
  std::FILE* fp = std::fopen((dir + "/" + name).c_str(), "wbx");
  if (fp == nullptr) return;
  while (bytes > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uintmax_t>(bytes, buffer.size()));
    std::fwrite(buffer.data(), 1, n, fp);
    bytes -= n;
  }
  std::fclose(fp);
}

inline double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Runs PROGRAM (a file in DIR) with ARGS in DIR once per iteration, its
// terminal output going to terminal.txt.  INPUTS are the files the run
// reads, OUTPUTS those it writes (a missing one counts 0 bytes).
inline void time_whole_runs(benchmark::State& state, const std::string& dir, const std::string& program,
                            const std::vector<std::string>& args, const std::vector<std::string>& inputs,
                            const std::vector<std::string>& outputs) {
  namespace fs = std::filesystem;
  if (dir.empty()) {
    state.SkipWithError("cannot prepare the scaled inputs");
    return;
  }
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  std::vector<char> buffer(std::size_t{1} << 20, 'x');
  std::vector<double> runs, plains;
  std::uintmax_t written = 0, read = 0;
  for (const std::string& f : inputs) read += fs::file_size(f);
  int32_t k = 0;
  for (auto _ : state) {
    std::error_code ec;
    for (const std::string& f : outputs) fs::remove(f, ec);
    const auto t0 = std::chrono::steady_clock::now();
    const int status = vxtest::spawn_and_wait(dir + "/" + program, args, "/dev/null", "terminal.txt");
    const double run = seconds_since(t0);
    if (status != 0) {
      const std::string message = program + " failed: see terminal.txt in the work directory";
      state.SkipWithError(message.c_str());
      break;
    }
    written = 0;
    for (const std::string& f : outputs) written += fs::exists(f) ? fs::file_size(f) : 0;
    state.PauseTiming();
    const std::string plain = "plain" + std::to_string(++k) + ".out";
    fs::remove(plain, ec);
    const auto t1 = std::chrono::steady_clock::now();
    plain_read(dir, inputs, buffer);
    plain_write(dir, plain, written, buffer);
    plains.push_back(seconds_since(t1));
    fs::remove(plain, ec);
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

// A fresh working directory for PROGRAM's runs: the program, copied from
// PROGRAM_PATH (it finds its auxiliary files by its own path), beside the
// auxiliary files that "axgen MODEL" writes, then what WRITE_INPUTS writes
// there with the library started (false when it fails).  Empty when the
// directory cannot be made.  With VX_BENCH_WORKDIR set in the environment
// the directory is that one and it stays after the run (scripts/
// reference_outputs.sh runs the programs there on the scaled inputs).
inline std::string make_workdir(const std::string& program, const char* program_path, const char* axgen_path,
                                const std::string& model,
                                const std::function<bool(const std::filesystem::path&)>& write_inputs) {
  namespace fs = std::filesystem;
  const char* kept = std::getenv("VX_BENCH_WORKDIR");
  const fs::path d = kept != nullptr && *kept != '\0'
                         ? fs::path(kept)
                         : fs::temp_directory_path() / ("vx_" + program + "_bench_" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(d, ec);
  fs::create_directories(d, ec);
  fs::copy_file(program_path, d / program, ec);
  if (ec) return "";
  if (vxtest::spawn_and_wait(axgen_path, {model, (d / program).string()}, "/dev/null", (d / "axgen.txt").string()) != 0)
    return "";
  vx::ftext e(70);
  vxterm::reset();
  vxrun::start_defaults(1, "ZGPROG", e);
  if (!write_inputs(d)) return "";
  return d.string();
}

// The benchmark program's main: runs the registered benchmarks, then
// removes the working directory DIR gives (when it was made).
inline int run_benchmarks(int argc, char** argv, const std::function<const std::string&()>& dir) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const char* kept = std::getenv("VX_BENCH_WORKDIR");
  if (!dir().empty() && (kept == nullptr || *kept == '\0')) {
    std::error_code ec;
    std::filesystem::remove_all(dir(), ec);
  }
  return 0;
}

}  // namespace vxbench
