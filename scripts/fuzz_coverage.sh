#!/bin/sh
# What the fuzz corpora reach: builds the fuzz targets with clang's
# source-based coverage, runs every input of each target's corpus and seeds
# once, and prints for each reader file the share of its lines executed.
# Not part of the test suite.
#
#   scripts/fuzz_coverage.sh [TARGET...]
#
# The targets default to every *_fuzz.cpp of support/.  Corpora are taken
# from $FUZZ_BUILD_DIR/corpus/TARGET (default build-fuzz/, where
# scripts/fuzz.sh grows them) and seeds as fuzz.sh takes them.  The build
# goes to $COV_BUILD_DIR (default build-cov/); FUZZ_JOBS limits the compile
# jobs.  With COV_FUNCTIONS=1 the functions of the reader files that no
# input executed are listed as well.
set -e
cd "$(dirname "$0")/.."
top=$(pwd)
fuzzdir=$(cd "${FUZZ_BUILD_DIR:-build-fuzz}" 2>/dev/null && pwd || echo "$top/build-fuzz")
dir=${COV_BUILD_DIR:-build-cov}
jobs=${FUZZ_JOBS:+-j $FUZZ_JOBS}

profdata=$(command -v llvm-profdata || command -v llvm-profdata-14)
llvmcov=$(command -v llvm-cov || command -v llvm-cov-14)

cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVX_FUZZ=ON -DVX_TESTS=OFF -DVX_WERROR=OFF \
  "-DCMAKE_CXX_FLAGS=-fprofile-instr-generate -fcoverage-mapping" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate" >/dev/null

targets="$*"
[ -z "$targets" ] && targets=$(for f in support/*/*_fuzz.cpp; do basename "$f" .cpp; done)
# shellcheck disable=SC2086 # the job option and target names are words
cmake --build "$dir" $jobs --target $targets
dir=$(cd "$dir" && pwd)

profiles="$dir/profiles"
rm -rf "$profiles"
mkdir -p "$profiles"
objects=""
for t in $targets; do
  src=$(ls support/*/"$t".cpp | head -n 1)
  seeds="$top/$(dirname "$src")/fuzz_seeds"
  [ -d "$seeds/$t" ] && seeds="$seeds/$t"
  inputs=""
  [ -d "$fuzzdir/corpus/$t" ] && inputs="$fuzzdir/corpus/$t"
  [ -d "$seeds" ] && inputs="$inputs $seeds"
  if [ -z "$inputs" ]; then
    echo "$t: no corpus and no seeds" >&2
    continue
  fi
  # shellcheck disable=SC2086
  LLVM_PROFILE_FILE="$profiles/$t.%p.profraw" ASAN_OPTIONS=detect_leaks=0 \
    "$dir/support/$t" -runs=0 $(scripts/fuzz.sh options "$t") $inputs >"$profiles/$t.log" 2>&1 ||
    echo "$t: the run of its corpus failed (see $profiles/$t.log)" >&2
  n=$(ls $inputs | wc -l)
  echo "$t: $n inputs" >&2
  # llvm-cov takes the first binary as is and the others after -object.
  if [ -z "$objects" ]; then objects="$dir/support/$t"; else objects="$objects -object=$dir/support/$t"; fi
done
"$profdata" merge -sparse "$profiles"/*.profraw -o "$profiles/all.profdata"

# The files that read outside input.
readers=$(ls support/header_arrays/*.cpp support/command_file/*.cpp support/model_tables/aux_*.cpp \
  support/model_tables/record_groups.cpp support/run_frame/record_format.cpp support/run_frame/command_line.cpp \
  support/run_frame/terminal_input.cpp support/run_frame/startup.cpp support/run_frame/basic_options.cpp \
  support/manual_refs/local_manual.cpp | grep -v -E '_(test|bench|fuzz)\.cpp$')
abs=""
for f in $readers; do abs="$abs $top/$f"; done

echo
printf '%-52s %7s %7s %7s\n' "file" "lines" "missed" "cover"
# shellcheck disable=SC2086
"$llvmcov" report -instr-profile="$profiles/all.profdata" $objects $abs 2>/dev/null |
  awk -v top="$top/" '
    $1 ~ /\.cpp$/ {
      # Filename Regions Missed Cover Functions Missed Executed Lines Missed Cover ...
      f = $1; sub(top, "", f);
      printf "%-52s %7s %7s %7s\n", f, $8, $9, $10
    }'

if [ "${COV_FUNCTIONS:-0}" = "1" ]; then
  echo
  echo "Functions no input executed:"
  # shellcheck disable=SC2086
  "$llvmcov" report -show-functions -instr-profile="$profiles/all.profdata" $objects $abs 2>/dev/null |
    awk -v top="$top/" '
      /^File / { file = $2; gsub(/^\047|\047:$/, "", file); sub(top, "", file) }
      NF == 10 && $2 ~ /^[0-9]+$/ && $2 > 0 && $2 == $3 { print "  " file ": " $1 }' | c++filt
fi
