// Whole runs of pilvastu on scaled inputs, against the plain input and
// output they cannot avoid.  The inputs have 450 regions (the set read from
// the base data), so that the input, computed and written arrays hold about
// 10^7 values in all; the program runs beside auxiliary files written for
// room for 1000 regions.  Each iteration times one whole run of the program
// as a process and, in the same iteration, a plain read of every file the
// run reads (the auxiliary files, the Command file and the two data files)
// and a plain write of as many bytes as the run writes.  The counter
// vs_plain is the run's median time over the plain work's median time: the
// goal is at most 8, and at most 4 for the second run, which does no
// displays ("NDS = yes ;"), to show what the Display file costs.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCHMARKS=ON
//   ninja -C build-bench pilvastu_run_bench && ./build-bench/tests/pilvastu_run/pilvastu_run_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "examples/pilvastu/inputs.h"
#include "whole_run_bench.h"

namespace {

namespace fs = std::filesystem;
constexpr int32_t regions = 450;

const char* const inputs[] = {"pilvastu.axs", "pilvastu.axt", "basedata.har", "weights.txt"};
const char* const outputs[] = {"output.har", "summary.txt", "terminal.txt"};

// The working directory: the program beside auxiliary files with room for
// the regions, and the scaled inputs.  Empty when it cannot be made.
const std::string& workdir() {
  static const std::string dir = vxbench::make_workdir(
      "pilvastu", VX_PILVASTU_PROGRAM, VX_AXGEN, "pilvastu-large", [](const std::filesystem::path& d) {
        if (!pilvastu_inputs::write(d.string(), regions).empty()) return false;
        std::ofstream(d / "pilvastu.cmf") << pilvastu_inputs::command_file();
        std::ofstream(d / "nodisplays.cmf") << pilvastu_inputs::command_file() << "NDS = yes ;\n";
        return true;
      });
  return dir;
}

// With range(0) 1 the run does no displays ("NDS = yes ;").
void BM_whole_run(benchmark::State& state) {
  const bool displays = state.range(0) == 0;
  const std::string cmf = displays ? "pilvastu.cmf" : "nodisplays.cmf";
  const std::string stem = displays ? "pilvastu" : "nodisplays";
  std::vector<std::string> read(std::begin(inputs), std::end(inputs));
  read.push_back(cmf);
  std::vector<std::string> written(std::begin(outputs), std::end(outputs));
  for (const char* suffix : {".dis", ".log"}) written.push_back(stem + suffix);
  vxbench::time_whole_runs(state, workdir(), "pilvastu", {"-cmf", cmf}, read, written);
}

BENCHMARK(BM_whole_run)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return vxbench::run_benchmarks(argc, argv, workdir); }
