#!/bin/sh
# What the fuzz corpora reach: builds the fuzz targets with clang's
# source-based coverage, runs every input of each target's corpus and seeds
# once, and prints every source file of the library that some input
# reached, with the share of its lines executed.  The readers of outside
# input (the files that take apart what a user's file or typed text holds)
# are marked "*", and those below 70% are listed again at the end.  Not part
# of the test suite.
#
#   scripts/fuzz_coverage.sh [TARGET...]
#
# The targets default to every *_fuzz.cpp of support/.  Corpora are taken
# from $FUZZ_BUILD_DIR/corpus/TARGET (default build-fuzz/, where
# scripts/fuzz.sh grows them) and seeds as fuzz.sh takes them.  The build
# goes to $COV_BUILD_DIR (default build-cov/); FUZZ_JOBS limits the compile
# jobs.  With COV_FUNCTIONS=1 the functions of the reader files that no
# input executed are listed as well.
#
# The readers are named below by patterns, so that a new file of a reader's
# kind is marked without a change here; a pattern that names no file stops
# the script, so that the list cannot go stale.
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

# The files that read outside input, by pattern (see the head).
reader_patterns="
support/header_arrays/*_read*.cpp support/header_arrays/header_search.cpp support/header_arrays/*_records.cpp
support/header_arrays/set_element_info.cpp support/header_arrays/matrices_read.cpp
support/header_arrays/matrix_readers.cpp support/header_arrays/model_file_support.cpp
support/header_arrays/text_blocks.cpp support/header_arrays/variable_lists.cpp
support/header_arrays/header_listing.cpp support/header_arrays/copy_close.cpp support/header_arrays/data_type_check.cpp
support/command_file/*.cpp
support/model_tables/aux_*.cpp support/model_tables/set_expressions.cpp support/model_tables/zpzgcom1.cpp
support/text_data/data_lines.cpp support/text_data/*_input.cpp support/run_frame/number_input.cpp
support/statement_parser/*.cpp
support/statements/statement_records.cpp support/statements/set_executor.cpp support/statements/element_names.cpp
support/statements/set_evaluation.cpp support/statements/subsets.cpp support/statements/transfers.cpp
support/statements/data_actions.cpp support/statements/record_cursor.cpp
support/statement_records/*.cpp
support/simulation_setup/list_parsers.cpp
support/run_frame/record_format.cpp support/run_frame/command_line.cpp support/run_frame/terminal_input.cpp
support/run_frame/startup.cpp support/run_frame/basic_options.cpp support/run_frame/mapped_input.cpp
support/run_frame/unit_files.cpp
support/manual_refs/local_manual.cpp"
readers=""
# The patterns are taken as they are written, and expanded one by one.
set -f
for p in $reader_patterns; do
  set +f
  # shellcheck disable=SC2086 # the pattern is expanded here
  matched=$(ls $p 2>/dev/null | grep -v -E '_(test|bench|fuzz)\.cpp$' || true)
  set -f
  if [ -z "$matched" ]; then
    echo "fuzz_coverage.sh: the reader pattern $p names no file: bring the list up to date" >&2
    exit 1
  fi
  readers="$readers $matched"
done
set +f
sources=$(ls support/*/*.cpp | grep -v -E '_(test|bench|fuzz)\.cpp$')
abs=""
for f in $sources; do abs="$abs $top/$f"; done

echo
printf '%-1s %-52s %7s %7s %7s\n' "" "file (* reads outside input)" "lines" "missed" "cover"
# shellcheck disable=SC2086
"$llvmcov" report -instr-profile="$profiles/all.profdata" $objects $abs 2>/dev/null |
  awk -v top="$top/" -v readers="$readers" '
    # llvm-cov leaves out the directories common to all files (support/).
    BEGIN { n = split(readers, r, " "); for (i = 1; i <= n; ++i) { sub(/^support\//, "", r[i]); reader[r[i]] = 1 } }
    $1 ~ /\.cpp$/ {
      # Filename Regions Missed Cover Functions Missed Executed Lines Missed Cover ...
      f = $1; sub(top, "", f); sub(/^support\//, "", f);
      if ($8 == $9) next;  # no line reached
      mark = (f in reader) ? "*" : " ";
      printf "%-1s %-52s %7s %7s %7s\n", mark, f, $8, $9, $10;
      if (mark == "*" && $10 + 0 < 70) low[f] = $10
    }
    END {
      first = 1
      for (f in low) {
        if (first) { print ""; print "Readers below 70% of their lines:"; first = 0 }
        printf "  %-52s %7s\n", f, low[f]
      }
    }'
# Readers that no input reached at all.
"$llvmcov" report -instr-profile="$profiles/all.profdata" $objects $abs 2>/dev/null |
  awk -v top="$top/" -v readers="$readers" '
    BEGIN { n = split(readers, r, " "); for (i = 1; i <= n; ++i) { sub(/^support\//, "", r[i]); reader[r[i]] = 1 } }
    $1 ~ /\.cpp$/ { f = $1; sub(top, "", f); sub(/^support\//, "", f); if ((f in reader) && $8 == $9) none[f] = 1 }
    END { first = 1; for (f in none) { if (first) { print ""; print "Readers no input reached:"; first = 0 } print "  " f } }'

if [ "${COV_FUNCTIONS:-0}" = "1" ]; then
  rabs=""
  for f in $readers; do rabs="$rabs $top/$f"; done
  echo
  echo "Functions of the readers that no input executed:"
  # shellcheck disable=SC2086
  "$llvmcov" report -show-functions -instr-profile="$profiles/all.profdata" $objects $rabs 2>/dev/null |
    awk -v top="$top/" '
      /^File / { file = $2; gsub(/^\047|\047:$/, "", file); sub(top, "", file) }
      NF == 10 && $2 ~ /^[0-9]+$/ && $2 > 0 && $2 == $3 { print "  " file ": " $1 }' | c++filt
fi
