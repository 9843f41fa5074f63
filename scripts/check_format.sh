#!/bin/sh
# Fails when a C++ file of the tree differs from the style of .clang-format.
# With the argument "fix" the files are formatted in place instead.  The
# files are checked in parallel, a batch of them per processor.
set -e
cd "$(dirname "$0")/.."
jobs=$(nproc)
if [ "$1" = "fix" ]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$jobs" -n 40 clang-format -i
  exit 0
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$jobs" -n 40 clang-format --dry-run --Werror
