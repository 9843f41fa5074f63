#!/bin/sh
# Builds everything (the benchmarks included, so that they cannot rot) and
# runs the whole test suite.
# With the argument "sanitize" the build goes to build-san/ with
# AddressSanitizer and UndefinedBehaviorSanitizer.
# VX_WERROR=1 in the environment turns warnings into errors (CI does so).
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
dir=build
flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_BENCHMARKS=ON"
if [ "$1" = "sanitize" ]; then
  dir=build-san
  # Line tables are enough for the sanitizers' reports.
  flags="-DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1"
fi
werror=OFF
[ "${VX_WERROR:-0}" = "1" ] && werror=ON
cmake -S . -B "$dir" -G Ninja $flags -DVX_WERROR=$werror >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
