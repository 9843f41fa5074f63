#!/bin/sh
# Builds the five programs and their auxiliary files into build/ (installing
# missing Debian packages first); the tests are built by scripts/test.sh.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target pilvastu drabe_kint weskahalbin morlak tunderal
