// Whole runs of weskahalbin on scaled inputs, against the plain input and
// output they cannot avoid.  The model has 70 commodities and 70 regions
// (its sets are fixed by the auxiliary files, written here by "axgen
// weskahalbin-large"), so that the input, computed and written arrays hold
// about 10^7 values in all.  Each iteration times one whole run of the
// program as a process and, in the same iteration, a plain read of every
// file the run reads (the auxiliary files, the Command file and the input
// file) and a plain write of as many bytes as the run writes.  The counter
// vs_plain is the run's median time over the plain work's median time: the
// goal is at most 8 (at most 4 without displays).  The model displays PUR
// and BAS, which at this size fill a Display file of about 50 MB;
// BM_whole_run_no_displays runs the same with "NDS = yes" in its Command
// file, to show what the displays cost.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCHMARKS=ON
//   ninja -C build-bench weskahalbin_run_bench && ./build-bench/tests/weskahalbin_run/weskahalbin_run_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "examples/weskahalbin/inputs.h"
#include "whole_run_bench.h"

namespace {

namespace fs = std::filesystem;
constexpr weskahalbin_inputs::scale scale{70, 70};

const char* const inputs[] = {"weskahalbin.axs", "weskahalbin.axt", "input.har", "weskahalbin.cmf"};
const char* const outputs[] = {"output.har", "terminal.txt", "weskahalbin.dis", "weskahalbin.log"};

// The working directory: the program beside its scaled auxiliary files,
// and the scaled inputs.  Empty when it cannot be made.
const std::string& workdir() {
  static const std::string dir = vxbench::make_workdir(
      "weskahalbin", VX_WESKAHALBIN_PROGRAM, VX_AXGEN, "weskahalbin-large", [](const std::filesystem::path& d) {
        if (!weskahalbin_inputs::write(d.string(), weskahalbin_inputs::example_value, scale).empty()) return false;
        std::ofstream(d / "weskahalbin.cmf") << weskahalbin_inputs::command_file();
        std::ofstream(d / "nodisplays.cmf") << weskahalbin_inputs::command_file() << "NDS = yes ;\n";
        return true;
      });
  return dir;
}

void BM_whole_run(benchmark::State& state) {
  vxbench::time_whole_runs(state, workdir(), "weskahalbin", {"-cmf", "weskahalbin.cmf"},
                           {std::begin(inputs), std::end(inputs)}, {std::begin(outputs), std::end(outputs)});
}

void BM_whole_run_no_displays(benchmark::State& state) {
  vxbench::time_whole_runs(state, workdir(), "weskahalbin", {"-cmf", "nodisplays.cmf"},
                           {"weskahalbin.axs", "weskahalbin.axt", "input.har", "nodisplays.cmf"},
                           {"output.har", "terminal.txt", "nodisplays.log"});
}

BENCHMARK(BM_whole_run)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_whole_run_no_displays)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return vxbench::run_benchmarks(argc, argv, workdir); }
