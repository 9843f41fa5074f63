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
# TARGET/, or from fuzz_seeds/ itself when it has no such subdirectory.
# FUZZ_JOBS limits the parallel compile jobs.  "scripts/fuzz.sh options
# TARGET" prints the libFuzzer options of a target (see options below);
# "scripts/fuzz.sh build" builds every target without running one.
# Clang is installed from Debian when missing.
set -e
cd "$(dirname "$0")/.."
target=${1:-command_file_fuzz}
seconds=${2:-600}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift
dir=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:+-j $FUZZ_JOBS}

# The options of each target, in one place: the longest input (files that
# hold a few thousand values, Command files of a few hundred statements) and
# the time one input may take.  Command files may reach the longest length
# at once (libFuzzer otherwise keeps them near the longest seed for a long
# time).
options() {
  case "$1" in
    ha_read_fuzz | ha_records_fuzz | record_format_fuzz | aux_files_fuzz) echo "-max_len=65536 -timeout=10" ;;
    command_file_fuzz | extra_statements_fuzz) echo "-max_len=8192 -len_control=0 -timeout=10" ;;
    startup_fuzz | local_manual_fuzz) echo "-max_len=16384 -timeout=10" ;;
    *) echo "-timeout=10" ;;
  esac
}

# The sanitizer options of each target.  The statement executors allocate
# work arrays of sizes read from the file: there an allocation beyond what
# the fuzzer's memory limit allows answers null (the array types ask for
# memory without throwing), so that the run ends in "E-Insufficient memory"
# as on a machine without that memory, and libFuzzer's own limit on one
# allocation lies above it.
asan_options() {
  case "$1" in
    statement_records_fuzz) echo "detect_leaks=1:allocator_may_return_null=1:max_allocation_size_mb=1024" ;;
    *) echo "detect_leaks=1" ;;
  esac
}
malloc_limit() {
  case "$1" in
    statement_records_fuzz) echo "-malloc_limit_mb=4096" ;;
  esac
}

if [ "$target" = "options" ]; then
  options "$seconds"
  exit 0
fi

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
  # Every fuzz target (the rest of the tree is not built for the fuzzer).
  # shellcheck disable=SC2046 # the target names are words
  cmake --build "$dir" $jobs --target $(ls support/*/*_fuzz.cpp | sed 's|.*/||; s|\.cpp$||')
  exit 0
fi
cmake --build "$dir" $jobs --target "$target"

# Absolute names: a target may change its working directory.
dir=$(cd "$dir" && pwd)
src=$(ls support/*/"$target".cpp | head -n 1)
seeds="$(pwd)/$(dirname "$src")/fuzz_seeds"
[ -d "$seeds/$target" ] && seeds="$seeds/$target"
corpus="$dir/corpus/$target"
artifacts="$dir/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
# shellcheck disable=SC2046 # the options are words
set -- -max_total_time="$seconds" $(options "$target") $(malloc_limit "$target") -rss_limit_mb=2048 \
  -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$@" "$corpus"
[ -d "$seeds" ] && set -- "$@" "$seeds"
ASAN_OPTIONS=$(asan_options "$target") UBSAN_OPTIONS=print_stacktrace=1 exec "$dir/support/$target" "$@"
