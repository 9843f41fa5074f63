#!/bin/sh
# Builds a fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs it.  Not part of the test suite.
#
#   scripts/fuzz.sh [TARGET] [SECONDS] [libFuzzer options...]
#
# TARGET is the name of a support/<subsystem>/<name>_fuzz.cpp file without
# ".cpp" (default command_file_fuzz); SECONDS the running time (default 600).
# The build goes to $FUZZ_BUILD_DIR (default build-fuzz/); the corpus grows in
# its corpus/TARGET/, and inputs that failed are written to its
# artifacts/TARGET/.  Seeds are taken from support/<subsystem>/fuzz_seeds/
# when that directory exists.  Clang is installed from Debian when missing.
set -e
cd "$(dirname "$0")/.."
target=${1:-command_file_fuzz}
seconds=${2:-600}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift
dir=${FUZZ_BUILD_DIR:-build-fuzz}

if ! command -v clang++ >/dev/null 2>&1 || ! dpkg -s libclang-rt-14-dev >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-14-dev
fi

werror=OFF
[ "${VX_WERROR:-0}" = "1" ] && werror=ON
cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVX_FUZZ=ON -DVX_TESTS=OFF -DVX_WERROR=$werror >/dev/null
if [ "$target" = "build" ]; then
  cmake --build "$dir"
  exit 0
fi
cmake --build "$dir" --target "$target"

# Absolute names: a target may change its working directory.
dir=$(cd "$dir" && pwd)
src=$(ls support/*/"$target".cpp | head -n 1)
seeds="$(pwd)/$(dirname "$src")/fuzz_seeds"
corpus="$dir/corpus/$target"
artifacts="$dir/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
set -- -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$@" "$corpus"
[ -d "$seeds" ] && set -- "$@" "$seeds"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 exec "$dir/support/$target" "$@"
