// Whole runs of tunderal on scaled inputs, against the plain input and
// output they cannot avoid.  The model has 100 elements in each of N, C, W
// and U and 25 in R (its sets are fixed by the auxiliary files, written
// here by "axgen tunderal-large"), so that the input, computed and written
// arrays hold about 10^7 values in all.  Each iteration times one whole run
// of the program as a process and, in the same iteration, a plain read of
// every file the run reads (the auxiliary files, the Command file and the
// two data files) and a plain write of as many bytes as the run writes.
// The counter vs_plain is the run's median time over the plain work's
// median time: the goal is at most 8, and at most 4 for the second run,
// which does no displays ("NDS = yes ;").
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCHMARKS=ON
//   ninja -C build-bench tunderal_run_bench && ./build-bench/tests/tunderal_run/tunderal_run_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "examples/tunderal/inputs.h"
#include "whole_run_bench.h"

namespace {

namespace fs = std::filesystem;
constexpr tunderal_inputs::scale scale{100, 100, 100, 100, 25};

const char* const inputs[] = {"tunderal.axs", "tunderal.axt", "basedata.har", "extra.har", "tunderal.cmf"};
const char* const outputs[] = {"output.har", "copies.har", "terminal.txt", "tunderal.dis", "tunderal.log"};

// The working directory: the program beside its scaled auxiliary files,
// and the scaled inputs.  Empty when it cannot be made.
const std::string& workdir() {
  static const std::string dir = vxbench::make_workdir(
      "tunderal", VX_TUNDERAL_PROGRAM, VX_AXGEN, "tunderal-large", [](const std::filesystem::path& d) {
        if (!tunderal_inputs::write(d.string(), tunderal_inputs::example_value, scale).empty()) return false;
        std::ofstream(d / "tunderal.cmf") << tunderal_inputs::command_file();
        std::ofstream(d / "nodisplays.cmf") << tunderal_inputs::command_file() << "NDS = yes ;\n";
        return true;
      });
  return dir;
}

void BM_whole_run(benchmark::State& state) {
  vxbench::time_whole_runs(state, workdir(), "tunderal", {"-cmf", "tunderal.cmf"},
                           {std::begin(inputs), std::end(inputs)}, {std::begin(outputs), std::end(outputs)});
}

// The same run without displays ("NDS = yes ;").
void BM_whole_run_without_displays(benchmark::State& state) {
  std::vector<std::string> read(std::begin(inputs), std::end(inputs) - 1);
  read.push_back("nodisplays.cmf");
  vxbench::time_whole_runs(state, workdir(), "tunderal", {"-cmf", "nodisplays.cmf"}, read,
                           {"output.har", "copies.har", "terminal.txt", "nodisplays.log"});
}

BENCHMARK(BM_whole_run)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_whole_run_without_displays)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return vxbench::run_benchmarks(argc, argv, workdir); }
