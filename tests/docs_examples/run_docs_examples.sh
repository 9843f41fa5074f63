#!/bin/sh
# Runs the examples of the user's documentation (README.md and docs/*.md)
# with the programs of a build and checks their exit statuses and what
# they write.  The commands are taken from the pages themselves, with
# /path/to/repo and /path/to/build put in; the example files that the
# pages show in full must stand there line for line.
#
#   tests/docs_examples/run_docs_examples.sh BUILD_DIR
set -eu
if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
for p in pilvastu drabe_kint weskahalbin morlak tunderal; do
  for f in "$build/$p" "$build/$p.axs" "$build/$p.axt"; do
    [ -f "$f" ] || { echo "missing $f: build the programs first" >&2; exit 2; }
  done
done
work=$(mktemp -d "${TMPDIR:-/tmp}/docs_examples.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs a command line in the current directory, its output to
# terminal.txt, and checks its exit status.
run() {
  expected=$1
  line=$2
  set +e
  sh -c "$line" > terminal.txt 2>&1
  status=$?
  set -e
  if [ "$status" -ne "$expected" ]; then
    fail "$(pwd): '$line' ended with $status, not $expected"
    tail -20 terminal.txt >&2
  fi
}

# The first line of page DOC that holds TEXT, as a command to run.
command_in() {
  line=$(grep -F -m 1 -- "$2" "$repo/$1" || true)
  if [ -z "$line" ]; then
    fail "$1: no line with '$2'"
    echo false
    return
  fi
  printf '%s\n' "$line" | sed -e 's/^ *//' -e "s#/path/to/repo#$repo#g" -e "s#/path/to/build#$build#g"
}

# FILE holds TEXT as a whole line (leading blanks apart).
has_line() {
  sed 's/^ *//' "$1" | grep -qxF -- "$(printf '%s' "$2" | sed 's/^ *//')" || fail "$1 lacks the line '$2'"
}

# FILE holds TEXT.
has() {
  grep -qF -- "$2" "$1" || fail "$1 lacks '$2'"
}

# Every line of FILE stands in page DOC (leading blanks apart).
shown_in() {
  sed 's/^ *//' "$repo/$2" > "$work/page.txt"
  while IFS= read -r l || [ -n "$l" ]; do
    [ -z "$l" ] && continue
    printf '%s\n' "$l" | sed 's/^ *//' > "$work/line.txt"
    grep -qxF -f "$work/line.txt" "$work/page.txt" || fail "$2 does not show the line '$l' of $1"
  done < "$1"
}

completed='(The program has completed without error.)'

# ---------------------------------------------------------------------------
# README: pilvastu with four regions.
four=$repo/docs/examples/pilvastu_four_regions
mkdir "$work/four"
cd "$work/four"
run 0 "$(command_in README.md 'har_text.py show /path/to/repo/examples/pilvastu/basedata.har')"
has_line basedata.txt '3 strings length 12 header "REG" longname "Regions" ;'
has_line basedata.txt 'set REG (REG1, REG2, REG3) ;'
run 0 "$(command_in README.md 'cp /path/to/repo/docs/examples/pilvastu_four_regions/basedata.txt .' |
  sed -e 's/^.*`cp /cp /' -e 's/`$//')"
cmp -s basedata.txt "$four/basedata.txt" || fail "the copied basedata.txt differs"
run 0 "$(command_in README.md 'har_text.py make basedata.txt basedata.har')"
has_line terminal.txt 'Wrote basedata.har: 24 headers.'
for f in weights.txt pilvastu.cmf; do
  cp "$four/$f" .
  shown_in "$four/$f" README.md
done
shown_in "$four/weights.txt" docs/data_files.md
run 0 "$(command_in README.md '/path/to/build/pilvastu -cmf pilvastu.cmf')"
has_line terminal.txt "$completed"
for f in output.har summary.txt pilvastu.dis pilvastu.log; do
  [ -s "$f" ] || fail "four regions: no $f"
done
python3 "$repo/tools/har_text.py" show output.har > output.txt || fail "har_text.py show output.har"
for l in '4 4 real row_order header "VDM" longname "Domestic sales" coefficient VDM(COM,REG) ;' \
  '! columns: north south east west' '51 47 65 50  ! food' '67 52 48 66  ! mnfcs'; do
  has_line output.txt "$l"
  has_line "$repo/README.md" "$l"
done
has_line output.txt 'set REG (north, south, east, west) ;'
# The domestic sales as the program's formula makes them from the inputs:
# VDM(c,r) = sum(k,DEMD,INP16(c,k,r)) + INP08(c,r) + INP04(c,r).
python3 - "$repo/tools" << 'EOF' || fail "four regions: VDM is not what the inputs give"
import sys
sys.path.insert(0, sys.argv[1])
import har_text
inp = {h["header"]: h.get("values") for h in har_text.parse("basedata.txt")}
out = {h["header"]: h for h in har_text.read_file("output.har")}
vdm = out["VDM"]["values"]
for r in range(4):
    for c in range(4):
        want = sum(inp["I016"][c + 4 * k + 28 * r] for k in range(7)) + inp["I008"][c + 4 * r] + inp["I004"][c + 4 * r]
        if abs(vdm[c + 4 * r] - want) > 1e-3 * max(1.0, abs(want)):
            sys.exit(f"VDM({c + 1},{r + 1}) is {vdm[c + 4 * r]}, expected {want}")
EOF
has summary.txt '!    north          south           east            west'

# docs/command_file.md: the extra statements, in the same directory.
cp "$four/extra.cmf" .
shown_in extra.cmf docs/command_file.md
run 0 "$(command_in docs/command_file.md '/path/to/build/pilvastu -cmf extra.cmf')"
has_line terminal.txt "$completed"
has_line terminal.txt "'Postsim actions will be ignored (no Eq etc)')"
has_line terminal.txt '(There were        1 warnings.)'
has_line vom.txt '8 4  real row_order;'
has_line vom.txt '41.000000       45.000000       38.000000       42.000000     !%1=cgds'
has_line "$repo/docs/command_file.md" '8 4  real row_order;'
has_line "$repo/docs/command_file.md" '41.000000       45.000000       38.000000       42.000000     !%1=cgds'
has extra.dis 'Display of the VDM("food",COAST) part of'
python3 - "$repo/tools" << 'EOF' || fail "extra statements: copies.har is not as expected"
import sys
sys.path.insert(0, sys.argv[1])
import har_text
inp = {h["header"]: h for h in har_text.read_file("basedata.har")}
out = {h["header"]: h for h in har_text.read_file("output.har")}
cop = {h["header"]: h for h in har_text.read_file("copies.har")}
assert cop["I002"]["values"] == inp["I002"]["values"], "I002 not copied unchanged"
vdmc, vdm = cop["VDMC"], out["VDM"]["values"]
assert vdmc["sets"] == ["COM", "COAST"] and vdmc["elements"][1] == ["north", "west"], "VDMC's sets"
for c in range(4):
    assert vdmc["values"][c] == vdm[c] and vdmc["values"][4 + c] == vdm[12 + c], "VDMC's values"
EOF

# README and docs/data_files.md: a region name that differs between REG
# and an array stops the run and names both.
mkdir "$work/mismatch"
cd "$work/mismatch"
cp "$four/weights.txt" "$four/pilvastu.cmf" .
sed '0,/^west$/s//wst/' "$four/basedata.txt" > basedata.txt
python3 "$repo/tools/har_text.py" make basedata.txt basedata.har > /dev/null
run 1 "$build/pilvastu -cmf pilvastu.cmf"
has_line terminal.txt "is 'west' but expected 'wst'."
has_line "$repo/docs/data_files.md" "is 'west' but expected 'wst'."
has_line terminal.txt '(The program terminated with an error.)'
# A weights file of three values for four regions.
printf '3 real ;\n1 2 3\n4 real ;\n1 2 3 4\n' > weights.txt
cp "$work/four/basedata.har" .
run 1 "$build/pilvastu -cmf pilvastu.cmf"
has_line terminal.txt 'Expecting data of size 4 but found'
has_line terminal.txt '(E-Stop because of RWR7TX error)'

# ---------------------------------------------------------------------------
# docs/running.md: the bundled examples by hand, from their folders.
for p in pilvastu drabe_kint weskahalbin morlak tunderal; do
  cp -R "$repo/examples/$p" "$work/run-$p"
  cd "$work/run-$p"
  run 0 "$(command_in docs/running.md "/path/to/build/$p -cmf $p.cmf")"
  has_line terminal.txt "$completed"
  [ -s output.har ] || fail "$p: no output.har"
  [ -s "$p.dis" ] || fail "$p: no $p.dis"
  # har_text.py reads what the program wrote and writes it back.
  if python3 "$repo/tools/har_text.py" show output.har > shown.txt &&
    python3 "$repo/tools/har_text.py" make shown.txt again.har > /dev/null &&
    python3 "$repo/tools/har_text.py" show again.har > again.txt; then
    cmp -s shown.txt again.txt || fail "$p: output.har does not come back through har_text.py"
  else
    fail "$p: har_text.py cannot show and make output.har"
  fi
done

# The options screen answered on standard input.
cp -R "$repo/examples/pilvastu" "$work/screen"
cd "$work/screen"
rm pilvastu.cmf
run 0 "$(command_in docs/running.md "printf '\\npilvastu.dis")"
has_line terminal.txt "$completed"
for l in 'ZEPLA-GENERATED PROGRAM OPTIONS' 'NDS Do no displays            SSI Several subintervals; extrap after each' \
  'Your selection >' 'Name of the Display file' "ORIGINAL DATA FILE WITH LOGICAL NAME 'basedata'" \
  'Input the full name (INCLUDING suffix) of this file.' "(Opened, as header, existing file 'basedata.har'.)"; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/running.md" "$l"
done
for f in output.har summary.txt pilvastu.dis; do
  [ -s "$f" ] || fail "options screen: no $f"
done

# A Stored-input file.
cp -R "$repo/examples/pilvastu" "$work/sti"
cd "$work/sti"
cp "$repo/docs/examples/running/pilvastu.sti" .
shown_in pilvastu.sti docs/running.md
run 0 "$(command_in docs/running.md '/path/to/build/pilvastu -sti pilvastu.sti -log %sti')"
has_line terminal.txt "$completed"
[ -s pilvastu.log ] || fail "Stored-input file: no pilvastu.log"
[ -s output.har ] || fail "Stored-input file: no output.har"
[ ! -e pilvastu.dis ] || fail "Stored-input file: a Display file despite nds"

# -h is not an option.
cd "$work/run-pilvastu"
run 1 "$build/pilvastu -h"
has_line terminal.txt '(E-Options on command line allowed only if also have "-cmf")'
has_line "$repo/docs/running.md" '(E-Options on command line allowed only if also have "-cmf")'
run 1 "$build/pilvastu -cmf pilvastu.cmf -h"
has_line terminal.txt '(E-Unexpected option on command line: h)'

# docs/command_file.md: "log file = yse ;" names a log file "yse".
grep -v 'log file' pilvastu.cmf > yse.cmf
echo 'log file = yse ;' >> yse.cmf
run 0 "$build/pilvastu -cmf yse.cmf"
[ -s yse ] || fail "log file = yse ; wrote no file yse"

# ---------------------------------------------------------------------------
# docs/data_files.md: har_text.py gives every bundled Header Array file
# back byte for byte.
cd "$work"
for f in "$repo"/examples/*/*.har; do
  python3 "$repo/tools/har_text.py" show "$f" > roundtrip.txt || fail "har_text.py show $f"
  python3 "$repo/tools/har_text.py" make roundtrip.txt roundtrip.har > /dev/null || fail "har_text.py make ($f)"
  cmp -s "$f" roundtrip.har || fail "har_text.py does not give $f back"
done

# A file that is not a Header Array file, or a damaged one, is refused
# with a message and exit status 1.
cp "$repo/docs/examples/pilvastu_four_regions/weights.txt" .
run 1 "python3 '$repo/tools/har_text.py' show weights.txt"
has_line terminal.txt 'har_text.py: weights.txt: not a Header Array file (bad record at byte 0)'
head -c 500 "$repo/examples/pilvastu/basedata.har" > cut.har
run 1 "python3 '$repo/tools/har_text.py' show cut.har"
has terminal.txt "har_text.py: cut.har: damaged in header 'I001' at byte"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "The documentation's examples ran as documented."
