#!/bin/sh
# Runs every test program of a build once with all its tests in one process,
# in an order shuffled by a seed, so that state one test leaves behind for
# the next is found.  Fails when any test fails.
#   scripts/shuffled_tests.sh <build dir> [seed]
# The seed (default 1, or VX_SHUFFLE_SEED) is printed; the same seed gives
# the same order again.
set -e
if [ $# -lt 1 ]; then
  echo "usage: $0 <build dir> [seed]" >&2
  exit 2
fi
dir=$(cd "$1" && pwd)
seed=${2:-${VX_SHUFFLE_SEED:-1}}
# The GoogleTest programs are those of CTest's list that it runs with a
# --gtest_filter, each once.
programs=$(ctest --test-dir "$dir" -N -V | sed -n 's/^[0-9]*: Test command: \([^ ]*\) "--gtest_filter=.*/\1/p' | sort -u)
found=0
failed=""
for t in $programs; do
  [ -f "$t" ] && [ -x "$t" ] || continue
  found=1
  echo "== $(basename "$t") --gtest_shuffle --gtest_random_seed=$seed"
  # As CTest runs them: from the directory of the program.
  if ! (cd "$(dirname "$t")" && "$t" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1); then
    failed="$failed $(basename "$t")"
  fi
done
if [ "$found" = 0 ]; then
  echo "no test programs in the CTest list of $dir" >&2
  exit 1
fi
if [ -n "$failed" ]; then
  echo "shuffled with seed $seed, failed:$failed" >&2
  exit 1
fi
echo "every test program passed shuffled with seed $seed"
