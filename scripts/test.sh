#!/bin/sh
# Builds everything and runs the whole test suite.
# With the argument "sanitize" the build goes to build-san/ with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
dir=build
flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo"
if [ "$1" = "sanitize" ]; then
  dir=build-san
  flags="-DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON"
fi
cmake -S . -B "$dir" -G Ninja $flags >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
