// Whole runs of morlak on scaled sets, against the plain input and output
// they cannot avoid.  The model has 100 commodities and 100 regions (its
// sets are fixed by the auxiliary files, written here by "axgen
// morlak-large"), so that the computed and written arrays hold about 10^7
// values in all.  Each iteration times one whole run of the program as a
// process and, in the same iteration, a plain read of every file the run
// reads (the auxiliary files and the Command file) and a plain write of as
// many bytes as the run writes.  The counter vs_plain is the run's median
// time over the plain work's median time: the goal is at most 8 (at most 4
// without displays).  The run with displays writes every array displayed to
// the Display file too; the one without ("NDS = yes ;") writes only the
// Header Array file and the log.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCHMARKS=ON
//   ninja -C build-bench morlak_run_bench && ./build-bench/tests/morlak_run/morlak_run_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "examples/morlak/inputs.h"
#include "whole_run_bench.h"

namespace {

namespace fs = std::filesystem;

const char* const inputs[] = {"morlak.axs", "morlak.axt", "morlak.cmf"};
const char* const outputs[] = {"output.har", "terminal.txt", "morlak.dis", "morlak.log"};

// The working directory: the program beside its scaled auxiliary files,
// and the Command files with and without displays.  Empty when it cannot
// be made.
const std::string& workdir() {
  static const std::string dir =
      vxbench::make_workdir("morlak", VX_MORLAK_PROGRAM, VX_AXGEN, "morlak-large", [](const std::filesystem::path& d) {
        std::ofstream(d / "morlak.cmf") << morlak_inputs::command_file();
        std::ofstream(d / "nodisplay.cmf") << morlak_inputs::command_file() << "NDS = yes ;\n";
        return true;
      });
  return dir;
}

void BM_whole_run(benchmark::State& state) {
  fs::remove(workdir() + "/morlak.dis");
  vxbench::time_whole_runs(state, workdir(), "morlak", {"-cmf", "morlak.cmf"}, {std::begin(inputs), std::end(inputs)},
                           {std::begin(outputs), std::end(outputs)});
}

void BM_whole_run_without_displays(benchmark::State& state) {
  fs::remove(workdir() + "/morlak.dis");
  vxbench::time_whole_runs(state, workdir(), "morlak", {"-cmf", "nodisplay.cmf"},
                           {"morlak.axs", "morlak.axt", "nodisplay.cmf"}, {std::begin(outputs), std::end(outputs)});
}

BENCHMARK(BM_whole_run)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_whole_run_without_displays)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return vxbench::run_benchmarks(argc, argv, workdir); }
