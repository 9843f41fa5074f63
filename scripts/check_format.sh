#!/bin/sh
# Fails when a C++ file of the tree differs from the style of .clang-format.
# With the argument "fix" the files are formatted in place instead.
set -e
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
if [ "$1" = "fix" ]; then
  echo "$files" | xargs clang-format -i
  exit 0
fi
echo "$files" | xargs clang-format --dry-run --Werror
