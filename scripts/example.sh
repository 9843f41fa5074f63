#!/bin/sh
# Builds everything and runs pilvastu on the bundled example
# (examples/pilvastu/) in build/example/, where the run's files stay.
set -e
cd "$(dirname "$0")/.."
./scripts/build.sh
out=build/example
rm -rf "$out"
mkdir -p "$out"
for f in basedata.har weights.txt pilvastu.cmf; do cp "examples/pilvastu/$f" "$out"/; done
cd "$out"
status=0
../pilvastu -cmf pilvastu.cmf >terminal.txt 2>&1 || status=$?
tail -n 8 terminal.txt
echo
if [ "$status" -ne 0 ]; then
  echo "pilvastu ended with exit status $status; its terminal output is in $out/terminal.txt."
  exit "$status"
fi
cat <<END
pilvastu ran on the bundled example. Its files are in $out/:
  output.har    Header Array file of the computed arrays (TCHK, BAS, PUR, TAX,
                NATL, TRAD, VFA, VOA, VDM, VOM, VMRP, VMDF, VARP)
  summary.txt   text file with the regional weights and shares (A035, A036)
  pilvastu.dis  Display file: the inputs and results the model displays
  pilvastu.log  log of the run
  terminal.txt  what the program wrote to the terminal
END
