// The subset-chain search on a dense graph: N sets, each declared a subset
// of every later one (N (N - 1) / 2 declarations), and one more set N + 1
// declared a subset of set 1 only.  From set 1:
//   - to set N + 1, which nothing leads to (the whole graph to search);
//   - to set N (the first chain runs through every set);
// and, for the cost of walking every chain, the steps alone run from set 1
// to the end of the search (Steps), which is what a search for an
// unreachable set did before the sets that cannot reach the target were
// passed over: 2^(N - 2) chains.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCHMARKS=ON
//   ninja -C build-bench subset_chain_bench && ./build-bench/support/subset_chain_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "statements/subset_chain.h"

namespace {

struct graph {
  vx::Arr1<int32_t> small, big;
  int32_t numss = 0;
  explicit graph(int32_t n) {
    numss = n * (n - 1) / 2 + 1;
    small.allocate(numss);
    big.allocate(numss);
    int32_t d = 0;
    for (int32_t a = 1; a <= n; ++a)
      for (int32_t b = a + 1; b <= n; ++b) {
        ++d;
        small(d) = a;
        big(d) = b;
      }
    small(numss) = n + 1;
    big(numss) = 1;
  }
};

void search(benchmark::State& state, int32_t target_offset) {
  const auto n = static_cast<int32_t>(state.range(0));
  const graph g(n);
  std::vector<int32_t> path(static_cast<std::size_t>(g.numss));
  vx::ftext e(70);
  int32_t found = 0, depth = 0;
  for (auto _ : state) {
    zpsmis(1, n + target_offset, 0, g.numss, g.numss, g.small, g.big, found, depth, g.numss, "PATH", 0, path, e);
    benchmark::DoNotOptimize(found);
  }
  if (vx::isE(e) || found != (target_offset == 0 ? 1 : 0)) state.SkipWithError("wrong answer");
}

void Unreachable(benchmark::State& state) { search(state, 1); }
void Reachable(benchmark::State& state) { search(state, 0); }

// Every step of the search from set 1 to its end.
void Steps(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const graph g(n);
  std::vector<int32_t> path(static_cast<std::size_t>(g.numss));
  vx::ftext e(70);
  int64_t steps = 0;
  for (auto _ : state) {
    int32_t level = 0, more = 0;
    do {
      zpsmns(1, level, 0, g.numss, g.numss, g.small, g.big, g.numss, "PATH", 0, path, more, e);
      ++steps;
    } while (more && !vx::isE(e));
  }
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(Unreachable)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(Reachable)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(Steps)->Arg(12)->Arg(16)->Arg(20);

BENCHMARK_MAIN();
