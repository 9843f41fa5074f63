#!/bin/sh
# Regenerates the inputs of the bundled example (examples/pilvastu/): the
# base data (a Header Array file), the regional weights and shares (a text
# data file) and the Command file, written by build/pilvastu_inputs with the library's
# writers.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target pilvastu_inputs
build/pilvastu_inputs examples/pilvastu >/dev/null
echo "Regenerated examples/pilvastu/basedata.har, weights.txt and pilvastu.cmf."
