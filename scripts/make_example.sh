#!/bin/sh
# Regenerates the inputs of the bundled examples.  examples/pilvastu/: the
# base data (a Header Array file), the regional weights and shares (a text
# data file) and the Command file, written by build/pilvastu_inputs with the library's
# writers.  examples/drabe_kint/: the old arrays and the headers to copy
# (Header Array files) and the Command file, by build/drabe_kint_inputs.
# examples/weskahalbin/: the combined arrays and set 18's elements (a Header
# Array file) and the Command file, by build/weskahalbin_inputs.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target pilvastu_inputs drabe_kint_inputs weskahalbin_inputs
build/pilvastu_inputs examples/pilvastu >/dev/null
build/drabe_kint_inputs examples/drabe_kint >/dev/null
build/weskahalbin_inputs examples/weskahalbin >/dev/null
echo "Regenerated examples/pilvastu/basedata.har, weights.txt and pilvastu.cmf."
echo "Regenerated examples/drabe_kint/basedata.har, extra.har and drabe_kint.cmf."
# examples/morlak/: the Command file (its sets are fixed in the program's
# auxiliary files), by build/morlak_inputs.
cmake --build build --target morlak_inputs
build/morlak_inputs examples/morlak
echo "Regenerated examples/morlak/morlak.cmf."
echo "Regenerated examples/weskahalbin/input.har and weskahalbin.cmf."
# examples/tunderal/: the flows, trade data and weights and the headers to
# copy (Header Array files) and the Command file, by build/tunderal_inputs.
cmake --build build --target tunderal_inputs
build/tunderal_inputs examples/tunderal >/dev/null
echo "Regenerated examples/tunderal/basedata.har, extra.har and tunderal.cmf."
