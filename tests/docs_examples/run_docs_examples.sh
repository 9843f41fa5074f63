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

# Page DOC holds TEXT, its lines joined and its blanks squeezed (for a
# sentence that the page wraps).
says() {
  tr '\n' ' ' < "$repo/$1" | tr -s ' ' | grep -qF -- "$2" || fail "$1 does not say '$2'"
}

# FILE without the array of header NAME (its how-much-data line and
# values, up to the next blank line), as har_text.py shows it.
without_header() {
  awk -v h="header \"$2\"" 'index($0, h) && $0 !~ /^!/ { skip = 1; next } skip && /^$/ { skip = 0 } !skip' "$1"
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
# docs/data_files.md, the bytes of a sparse header: VMDF read by the page's
# description alone (records, description, set record and element blocks,
# the count record, the position and value records), against what
# har_text.py shows of it.
python3 - output.har output.txt << 'EOF' || fail "data_files.md: VMDF read by the description of a sparse header differs"
import struct, sys
data = open(sys.argv[1], "rb").read()
recs, p = [], 0
while p < len(data):
    n = struct.unpack_from("<i", data, p)[0]
    recs.append(data[p + 4:p + 4 + n])
    assert struct.unpack_from("<i", data, p + 4 + n)[0] == n
    p += n + 8
k = recs.index(b"VMDF")
d = recs[k + 1]
assert d[4:10] == b"RESPSE", d[4:10]
assert struct.unpack_from("<i", d, 80)[0] == 7
dims = struct.unpack_from("<7i", d, 84)
blocks = struct.unpack_from("<i", recs[k + 2], 4)[0]
j = k + 3
for _ in range(blocks):  # each block counts its records down to 1
    while struct.unpack_from("<i", recs[j], 4)[0] > 1:
        j += 1
    j += 1
head = recs[j]
nnz, ik, rk = struct.unpack_from("<3i", head, 4)
assert head[:4] == b"    " and (ik, rk) == (4, 4) and head[16:] == b" " * 80, head
j += 1
size = 1
for x in dims:
    size *= x
values, left, last, seen = [0.0] * size, 2, 0, 0
while left > 1:
    r = recs[j]
    j += 1
    left, total, n = struct.unpack_from("<3i", r, 4)
    assert r[:4] == b"    " and total == nnz and len(r) == 16 + 8 * n
    for q, v in zip(struct.unpack_from("<%di" % n, r, 16), struct.unpack_from("<%df" % n, r, 16 + 4 * n)):
        assert last < q <= size
        values[q - 1], last, seen = v, q, seen + 1
assert seen == nnz > 0
# The rows that har_text.py shows: element i1 of the first set, the second
# set along the row.
shown = open(sys.argv[2]).read().split('header "VMDF"')[1].split("\n")[2:2 + dims[0]]
assert len(shown) == dims[0]
for i, line in enumerate(shown):
    row = [float(x) for x in line.split("!")[0].split()]
    assert row == [values[i + c * dims[0]] for c in range(dims[1])], (row, i)
EOF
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

# docs/data_files.md, the bytes of a Header Array file in both versions of
# the description: every header of a CVL file (16 of them 2I) and of the
# output, written with version-1 descriptions and with "WriteHAV2 =
# Always ;", read by the page's description alone, against what
# har_text.py reads.
for v in 1 2; do
  cp -R "$repo/examples/pilvastu" "$work/bytes-v$v"
  cd "$work/bytes-v$v"
  echo 'CVL file = yes ;' >> pilvastu.cmf
  [ "$v" = 1 ] || echo 'WriteHAV2 = Always ;' >> pilvastu.cmf
  run 0 "$build/pilvastu -cmf pilvastu.cmf"
  python3 - "$repo/tools" "$v" pilvastu.cvl output.har << 'EOF' || fail "data_files.md: a file of version-$v descriptions read by the page's description differs"
import struct, sys
sys.path.insert(0, sys.argv[1])
import har_text


def ints(r, at, n):
    return list(struct.unpack_from("<%di" % n, r, at))


def records(data):
    p = 0
    while p < len(data):
        n = struct.unpack_from("<i", data, p)[0]
        assert struct.unpack_from("<i", data, p + 4 + n)[0] == n
        yield data[p + 4:p + 4 + n]
        p += n + 8


def body(recs):
    r = next(recs)
    assert r[:4] == b"    "
    return r


def strings(recs, width):
    out = []
    while True:
        r = body(recs)
        left, total, here = ints(r, 4, 3)
        out += [r[16 + width * k:16 + width * (k + 1)].decode("latin-1").rstrip(" ") for k in range(here)]
        if left == 1:
            assert len(out) == total
            return out


def read(name, version):
    recs, heads, twoi = records(open(name, "rb").read()), {}, 0
    for r in recs:
        head, d = r[:4].decode().rstrip(" "), body(recs)
        snl = enl = cnl = 12
        if version == "2":
            assert d[4:6] == b"02" and ints(d, 80, 2) == [1, 2]
            r2 = body(recs)
            assert ints(r2, 4, 1) == [5]
            hl, lnl, snl, enl, cnl = ints(r2, 8, 5)
            assert ints(body(recs), 4, 2) == [1, 2]
            nskip, one = ints(body(recs), 4, 2)
            assert one == 1
            for _ in range(nskip):
                body(recs)
            assert body(recs)[4:4 + hl].decode() == head[:hl]
            d = body(recs)
            dtype, storage, ndim = d[4:6].decode(), d[6:10].decode(), ints(d, 10, 1)[0]
            dims = ints(d, 14, ndim)
            body(recs)  # the long name
            assert ints(body(recs), 4, 1) == [1 if dtype == "1C" else 4]
        else:
            assert d[4:6] != b"02"
            dtype, storage, ndim = d[4:6].decode(), d[6:10].decode(), ints(d, 80, 1)[0]
            dims = ints(d, 84, ndim)
        if dtype == "1C":
            heads[head] = strings(recs, dims[1])
            continue
        if dtype in ("2I", "2R"):
            twoi += dtype == "2I"
            rows, cols = dims
            v = [None] * (rows * cols)
            while True:
                b = body(recs)
                left, nr, nc, r1, r2, c1, c2 = ints(b, 4, 7)
                assert (nr, nc) == (rows, cols)
                n = (r2 - r1 + 1) * (c2 - c1 + 1)
                vals = iter(struct.unpack_from("<%d%s" % (n, "i" if dtype == "2I" else "f"), b, 32))
                for c in range(c1, c2 + 1):
                    for i in range(r1, r2 + 1):
                        v[(c - 1) * rows + i - 1] = next(vals)
                if left == 1:
                    break
            assert None not in v
            heads[head] = v
            continue
        size = 1
        for x in dims:
            size *= x
        if dtype == "RE":
            nblocks = ints(body(recs), 4, 1)[0]
            for _ in range(nblocks):
                strings(recs, enl)
        v = [0.0] * size
        if storage == "FULL":
            c = body(recs)
            left, pos = ints(c, 4, 1)[0], 0
            assert ints(c, 8, 8) == [7] + dims
            while left > 1:
                body(recs)  # the extents
                w = body(recs)
                left, n = ints(w, 4, 1)[0], (len(w) - 8) // 4
                v[pos:pos + n] = struct.unpack_from("<%df" % n, w, 8)
                pos += n
            assert pos == size
        else:
            body(recs)  # the count record
            left = 2
            while left > 1:
                r = body(recs)
                left, total, n = ints(r, 4, 3)
                for q, x in zip(ints(r, 16, n), struct.unpack_from("<%df" % n, r, 16 + 4 * n)):
                    v[q - 1] = x
        heads[head] = v
    return heads, twoi


for name in sys.argv[3:]:
    mine, twoi = read(name, sys.argv[2])
    theirs = {h["header"]: h.get("strings", h.get("values")) for h in har_text.read_file(name)}
    assert mine == theirs, name
    assert name != "pilvastu.cvl" or twoi == 16, twoi
EOF
done
says docs/data_files.md 'two digits, `02`, starts the version-2 description, which the programs write for every header with `WriteHAV2 = Always ;`'
says docs/data_files.md 'For `2R` and `2I` (the integer headers of a CVL file, for instance) block records:'
cd "$work/four"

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

# docs/command_file.md: a display of a part with a fixed element over a
# whole set, in pilvastu's example: the table of the part, its row the food
# row of the whole display; a part with the fixed element in the middle;
# and a display width out of range, named with its line and the file.
cp -R "$repo/examples/pilvastu" "$work/parts"
cd "$work/parts"
cp pilvastu.cmf parts.cmf
printf 'xdisplay (all,r,REG) VDM("food",r) ;\nxdisplay VDM ;\n' >> parts.cmf
printf 'xdisplay (all,a,ALLCOM)(all,u,USERS)(all,r,REG) BAS(a,"imp",u,r) ;\n' >> parts.cmf
run 0 "$build/pilvastu -cmf parts.cmf"
for l in 'Display of the VDM("food",REG) part of' "'VDM(COM,REG)'. This part is of size 1x3." \
  'Next submatrix contains numbers from VDM("food",REG) part, which are' 'positions (1, 1-3) of VDM(COM,REG).' \
  'No.                 REG1         REG2         REG3' \
  '1          51.000000    47.000000    65.000000   163.000000'; do
  has_line parts.dis "$l"
  has_line "$repo/docs/command_file.md" "$l"
done
has_line parts.dis '1 food           51.000000    47.000000    65.000000   163.000000'
for r in 1 2 3; do
  has_line parts.dis "positions (1-6, 2, 1-7, $r) of BAS(ALLCOM,SOURCE,USERS,REG)."
done
says docs/command_file.md '`xdisplay (all,a,ALLCOM)(all,u,USERS)(all,r,REG) BAS(a,"imp",u,r) ;` a table of the imported flows for each region'
cp pilvastu.cmf wide.cmf
echo 'display width = 69 ;' >> wide.cmf
run 1 "$build/pilvastu -cmf wide.cmf"
for l in 'display width = 69 ;' '?' '%% Semantic error in Command file statement number 6 near' 'character number 17.' \
  '(Line 8 of the file.)' '%% Display width must be between 70 and 200.'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/command_file.md" "$l"
done
has_line terminal.txt 'File is: wide.cmf'
has_line "$repo/docs/command_file.md" 'File is: pilvastu.cmf'
says docs/command_file.md '`display width = 69 ;` after the seven lines of pilvastu'"'"'s example Command file'
cd "$work/four"

# docs/command_file.md: the separator of a spreadsheet file is a text in
# double quotes; "tab" is the tab character, and tab without quotes is
# refused.
has "$repo/docs/command_file.md" '`separator = "tab"`'
has "$repo/docs/command_file.md" 'Expecting "<ch>" - SEPARATOR character.'
for sep in '"tab"' 'tab'; do
  cp pilvastu.cmf sep.cmf
  echo "xfile (new, text, spreadsheet, separator = $sep) sheet \"sheet.csv\" ;" >> sep.cmf
  echo 'xwrite VDM to file sheet ;' >> sep.cmf
  if [ "$sep" = tab ]; then
    run 1 "$build/pilvastu -cmf sep.cmf"
    has_line terminal.txt 'Expecting "<ch>" - SEPARATOR character.'
  else
    run 0 "$build/pilvastu -cmf sep.cmf"
    grep -q "$(printf '51.000000 *\t')" sheet.csv || fail "separator = \"tab\" wrote no tab"
  fi
done

# docs/command_file.md: the files for a spreadsheet, as the page shows
# them (their lines of creation apart, which hold the time).
cp "$four/sheets.cmf" .
shown_in sheets.cmf docs/command_file.md
run 0 "$(command_in docs/command_file.md '/path/to/build/pilvastu -cmf sheets.cmf')"
has_line terminal.txt "$completed"
for f in sse.csv sheet.csv; do
  grep -v 'This file was created at' "$f" > shown.csv
  shown_in shown.csv docs/command_file.md
done
grep -q "^ INP23(\"trans\":COM:REG:\"west\")  *,north  *,south  *,east  *,west  *,\$" sse.csv || fail "sse.csv: no label row of INP23(...,\"west\")"
# The same with the separator ";", and a tab typed between the quotes.
sed -e 's/separator = ","/separator = ";"/' -e 's/"sse.csv"/"semi.csv"/' -e 's/"sheet.csv"/"blank.csv"/' sheets.cmf > semi.cmf
sed -i '/(new, text, spreadsheet/s/separator = ";"/separator = "\t"/' semi.cmf
run 0 "$build/pilvastu -cmf semi.cmf"
grep -q '^ VDM(COM,REG)  *;north  *;south  *;east  *;west  *;$' semi.csv || fail "separator \";\": no label VDM(COM,REG)"
says docs/command_file.md '(`VDM(COM,REG)` with `separator = ";"`)'
grep -q '^ *51\.000000 *47\.000000 *65\.000000 *50\.000000 *$' blank.csv || fail "a tab typed between the quotes does not give blanks"
grep -q "$(printf '\t')" blank.csv && fail "a tab typed between the quotes wrote a tab"
has "$repo/docs/command_file.md" "$(printf '(`separator = "\t"`) does not')"
# A spreadsheet file is read back as a text data file, with "," and ";".
says docs/command_file.md 'with each separator that `xfile` takes (`;` as well as `,`, a blank or a tab)'
for sep in ',' ';'; do
  cp pilvastu.cmf back.cmf
  printf 'xfile (new, text, spreadsheet, separator = "%s") w2 "w2.txt" ;\nxwrite AUX35 to file w2 ;\nxwrite AUX36 to file w2 ;\n' "$sep" >> back.cmf
  run 0 "$build/pilvastu -cmf back.cmf"
  grep -q "^ *4\.0000000 *$sep\$" w2.txt || fail "separator \"$sep\": w2.txt holds no value 4 followed by it"
  sed -e 's/weights.txt/w2.txt/' -e 's/summary.txt/summary2.txt/' -e 's/output.har/output2.har/' -e '/log file/d' pilvastu.cmf > back2.cmf
  run 0 "$build/pilvastu -cmf back2.cmf"
  grep -v 'created at' summary.txt > s1.txt
  grep -v 'created at' summary2.txt | cmp -s - s1.txt || fail "the weights read back from a spreadsheet file with \"$sep\" differ"
done
# A separator that is not read back is refused.
for sep in D '|'; do
  cp pilvastu.cmf sep.cmf
  printf 'xfile (new, text, spreadsheet, separator = "%s") sheet "sheet.csv" ;\nxwrite VDM to file sheet ;\n' "$sep" >> sep.cmf
  run 1 "$build/pilvastu -cmf sep.cmf"
  if [ "$sep" = D ]; then l='SEPARATOR "D" can stand in a written number.'; else l='SEPARATOR "|" would not be read back: use ",", ";", " " or "tab".'; fi
  has_line terminal.txt "$l"
  has "$repo/docs/command_file.md" "\"$l\""
done
# A label longer than its field, with a region named northeastern.
mkdir "$work/longlabel"
cd "$work/longlabel"
sed 's/north/northeastern/g' "$four/basedata.txt" > basedata.txt
python3 "$repo/tools/har_text.py" make basedata.txt basedata.har > /dev/null
cp "$four/weights.txt" "$four/pilvastu.cmf" .
cp pilvastu.cmf long.cmf
printf 'xfile (new, text, sse) sse "long.csv" ;\nxwrite NATIONAL to file sse ;\n' >> long.cmf
run 0 "$build/pilvastu -cmf long.cmf"
grep -q '^ NATIONAL(ALLCOM:SOURCE:"food":"northeastern":"b\.\. ,dom  *,imp  *,$' long.csv || fail "long.csv: no cut label"
has_line long.csv '! The matrix NATIONAL(%1:%2:"food":"northeastern":"basic")'
has_line long.csv '!  with %1 in ALLCOM and %2 in SOURCE. ++++++++++++++++++++++++++++++++++++++'
for t in '`NATIONAL(ALLCOM:SOURCE:"food":"northeastern":"b..`' '`! The matrix NATIONAL(%1:%2:"food":"northeastern":"basic")`'; do
  says docs/command_file.md "$t"
done
has "$repo/docs/command_file.md" '`!  with %1 in ALLCOM and %2 in SOURCE.`'
cd "$work/four"
# Odd values: -0, large and small ones, an infinite value and a NaN.
mkdir "$work/odd"
cd "$work/odd"
cp "$four/weights.txt" "$four/pilvastu.cmf" .
awk '/header "I002"/ { i2 = NR } /header "I004"/ { i4 = NR } /header "I008"/ { i8 = NR }
  i2 && NR == i2 + 2 { $0 = "-0 123456789 0.000012345 -2.5" }
  (i4 && NR == i4 + 2) || (i8 && NR == i8 + 2) { sub(/^[0-9]+/, "3e38") } { print }' "$four/basedata.txt" > basedata.txt
python3 "$repo/tools/har_text.py" make basedata.txt basedata.har > /dev/null
cp pilvastu.cmf odd.cmf
printf 'arithmetic problems = warn ;\nxfile (new, text, sse, separator = ",") sse "odd.csv" ;\nxwrite INP02 to file sse ;\nxwrite VDM to file sse ;\nxwrite VOMDIF to file sse ;\n' >> odd.cmf
run 0 "$build/pilvastu -cmf odd.cmf"
for l in ' north       ,  0.0000000    ,' ' south       , 1.23456792E+08,' ' east        , 1.23450000E-05,' \
  ' west        , -2.5000000    ,' ' food        ,       Infinity,  47.000000    ,  65.000000    ,  50.000000    ,' \
  ' food        ,            NaN,  0.0000000    ,  0.0000000    ,  0.0000000    ,'; do
  has_line odd.csv "$l"
  has_line "$repo/docs/command_file.md" "$l"
done
cd "$work/four"

# docs/command_file.md: "+" joins sets without a common element, letter
# case apart; "union" joins any two.
cd "$work"
cp -R "$repo/examples/morlak" "$work/sets"
cd "$work/sets"
for op in + union; do
  cp morlak.cmf sets.cmf
  printf 'xset ALLR = REG %s WORLD ;\nxfile (new, text) sets "allr.txt" ;\nxwrite (set) ALLR to file sets ;\n' "$op" >> sets.cmf
  if [ "$op" = + ]; then
    run 1 "$build/morlak -cmf sets.cmf"
    for l in 'Problem forming disjoint union of sets "REG" and "WORLD"' 'since element "USA" is in both sets.' \
      'Maybe use operator "UNION" here instead of "+"?'; do
      has_line terminal.txt "$l"
    done
    says docs/command_file.md "morlak's \`xset ALLR = REG + WORLD ;\` stops with \"Problem forming disjoint union of sets \"REG\" and \"WORLD\" since element \"USA\" is in both sets.\" and \"Maybe use operator \"UNION\" here instead of \"+\"?\")"
  else
    run 0 "$build/morlak -cmf sets.cmf"
    [ "$(grep -v '^ *!' allr.txt | grep -v '^ *$' | tr '\n' ' ')" = ' 4 strings length 12 ; usa eu jpn ROW ' ] ||
      fail "REG union WORLD is not usa, eu, jpn, ROW: $(cat allr.txt)"
    says docs/command_file.md '(`REG union WORLD` is usa, eu, jpn, ROW)'
  fi
done

# docs/command_file.md: duplicate headers.  An input that holds I002 twice
# is read without a word, the first I002 being read, whatever the
# statement says; a new file that copies it stops the run with delete and
# keep, and warns with warn and ignore.
cp -R "$repo/examples/pilvastu" "$work/dup"
cd "$work/dup"
python3 "$repo/tools/har_text.py" show basedata.har | awk 'index($0, "header \"I002\"") { print "3 real header \"I002\" coefficient I002(REG) ;"; print "100 200 300"; exit } { print }' > second.txt
python3 "$repo/tools/har_text.py" make second.txt second.har > /dev/null
python3 - << 'EOF'
import struct
data = open("second.har", "rb").read()
# The records of the last header of second.har (I002 with other values).
p, last = 0, 0
while p < len(data):
    n = struct.unpack_from("<i", data, p)[0]
    if data[p + 4 : p + 8] != b"    ":
        last = p
    p += 8 + n
open("dup.har", "wb").write(open("basedata.har", "rb").read() + data[last:])
EOF
for policy in '' delete keep warn ignore; do
  sed 's/basedata.har/dup.har/' pilvastu.cmf > in.cmf
  [ -z "$policy" ] || echo "duplicate headers = $policy ;" >> in.cmf
  run 0 "$build/pilvastu -cmf in.cmf"
  grep -q 'This Header Array file contains two or more\|There have been duplicate headers' terminal.txt &&
    fail "duplicate headers = $policy: a word on the input's duplicate"
  has in.dis '4.000000     7.000000    10.000000'
  cp pilvastu.cmf out.cmf
  [ -z "$policy" ] || echo "duplicate headers = $policy ;" >> out.cmf
  printf 'xfile (old) two "dup.har" ;\nxfile (new) cop "copy.har" ;\nxtransfer unread from file two to file cop ;\n' >> out.cmf
  rm -f copy.har*
  case ${policy:-delete} in
    delete | keep)
      run 1 "$build/pilvastu -cmf out.cmf"
      has_line terminal.txt '(E-Duplicate headers)'
      has_line terminal.txt "(%%Information. Because of the error, not written: new file 'copy.har'.)"
      [ ! -e copy.har ] && [ ! -e copy.har.incomplete ] || fail "duplicate headers = $policy: copy.har kept"
      if [ "$policy" = keep ]; then
        ! grep -q 'kept despite' terminal.txt || fail "duplicate headers = keep: said to be kept"
      else
        has_line terminal.txt 'This new Header Array file deleted because of the above errors.'
      fi
      ;;
    *)
      run 0 "$build/pilvastu -cmf out.cmf"
      has_line terminal.txt '%%WARNING. There have been duplicate headers on at least one file.'
      [ -s copy.har ] || fail "duplicate headers = $policy: no copy.har"
      ;;
  esac
done
has_line terminal.txt '%%WARNING. There have been duplicate headers on at least one file.'
says docs/command_file.md '"%%WARNING. There have been duplicate headers on at least one file."'
says docs/command_file.md 'with `delete` the run says "This new Header Array file deleted because of the above errors.", with `keep` it says nothing of it there'
cd "$work/four"

# docs/running.md: run from the parent of the inputs' directory, the
# Display and log files go beside the Command file, but the data files
# are looked for in the current directory.
rm -f pilvastu.dis pilvastu.log
cd "$work"
run 1 "$(command_in docs/running.md '/path/to/build/pilvastu -cmf four/pilvastu.cmf')"
has_line terminal.txt "%% UNABLE TO OPEN EXISTING FILE 'basedata.har'."
has_line "$repo/docs/running.md" "%% UNABLE TO OPEN EXISTING FILE 'basedata.har'."
has_line terminal.txt "(Display file is 'four/pilvastu.dis'.)"
[ -s four/pilvastu.log ] || fail "run from the parent: no four/pilvastu.log"
[ ! -e pilvastu.dis ] || fail "run from the parent: a Display file in the current directory"
[ ! -e four/pilvastu.dis ] || fail "run from the parent: a failed run wrote four/pilvastu.dis"
cd "$work/four"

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
# docs/data_files.md: a report of a file's fault names the file.
awk 'index($0, "header \"I023\"") { exit } { print }' "$four/basedata.txt" > basedata.txt
python3 "$repo/tools/har_text.py" make basedata.txt basedata.har > /dev/null
run 1 "$build/pilvastu -cmf pilvastu.cmf"
for l in "There is no header 'I023' on the file." '[Unit is RDUN  ]' 'File is: basedata.har'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/data_files.md" "$l"
done
# docs/data_files.md: a set header whose sizes announce more names than
# the rest of the file holds is damage, found before memory is taken.
python3 "$repo/tools/har_text.py" make "$four/basedata.txt" basedata.har > /dev/null
python3 - basedata.har <<'PY'
import struct, sys
b = bytearray(open(sys.argv[1], 'rb').read())
at = b.index(b'    1CFULLRegions')
struct.pack_into('<i', b, at + 84, 0x60000000)
open(sys.argv[1], 'wb').write(b)
PY
run 1 "$build/pilvastu -cmf pilvastu.cmf"
for l in "%% File 'basedata.har' is damaged" "(found in header 'REG')." '(E--END OF FILE DURING READ)'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/data_files.md" "$l"
done
# docs/data_files.md: an array whose set has another name only warns,
# and its elements are not compared; "check-on-read sets = yes ;" stops
# the run.
regx='set REGX (north, south, east, wst) ;'
i003=$(grep -F 'header "I003"' "$four/basedata.txt" | sed 's/I003(COM,REG)/I003(COM,REGX)/')
has_line "$repo/docs/data_files.md" "$regx"
has_line "$repo/docs/data_files.md" "$i003"
awk -v a="$regx" -v b="$i003" 'index($0, "header \"I003\"") { print a; print b; next } { print }' \
  "$four/basedata.txt" > basedata.txt
python3 "$repo/tools/har_text.py" make basedata.txt basedata.har > /dev/null
run 0 "$build/pilvastu -cmf pilvastu.cmf"
has_line terminal.txt "(%%WARNING. Set info mismatch reading from header 'I003')"
has_line "$repo/docs/data_files.md" "(%%WARNING. Set info mismatch reading from header 'I003')"
has_line terminal.txt '(There were        1 warnings.)'
cp pilvastu.cmf strict.cmf
echo 'check-on-read sets = yes ;' >> strict.cmf
has "$repo/docs/data_files.md" '`check-on-read sets = yes ;`'
run 1 "$build/pilvastu -cmf strict.cmf"
for l in '%% Unexpected set "REGX" on the file.' 'Unexpected since this set is not in the ZEP file.' \
  "(Set information mismatch reading from header 'I003')"; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/data_files.md" "$l"
done
has_line terminal.txt '(E:Check-on-read fatal error)'
has "$repo/docs/data_files.md" '"(E:Check-on-read fatal error)"'
# docs/running.md: the reference to the manual as the page shows it.
for l in '[See Section 22.4 of the VORANEX Manual, "Checking set and element' \
  'information when reading data".][TopicID:vxk3.4.4]' \
  'The reference given above is for the version of VXMANUAL.HTM dated' \
  '02 June 2013. A local copy of VXMANUAL.HTM was not found. Download' 'https://example.org/vxmanual-archive.htm.'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/running.md" "$l"
done

# A weights file of three values for four regions.
printf '3 real ;\n1 2 3\n4 real ;\n1 2 3 4\n' > weights.txt
cp "$work/four/basedata.har" .
run 1 "$build/pilvastu -cmf pilvastu.cmf"
has_line terminal.txt 'Expecting data of size 4 but found'
has_line terminal.txt '(E-Stop because of RWR7TX error)'

# docs/data_files.md: a spreadsheet row with more values than the matrix
# has columns, a word that is no number and a file that ends inside a row
# name the line and the file.
cp -R "$repo/examples/pilvastu" "$work/sheetread"
cd "$work/sheetread"
printf ' 3 1 real spreadsheet ;\n1 2\n3 4\n5 6\n 3 real ;\n 11 3 6\n' > weights.txt
says docs/data_files.md 'as `3 1 real spreadsheet ;` with the rows `1 2`, `3 4` and `5 6` give'
run 1 "$build/pilvastu -cmf pilvastu.cmf"
for l in 'There was an error reading data from a text file.' '1 2' 'Expecting 1 real numbers but found (at least) 2.' \
  '(Line 2 of the file.)' '[Unit is RDUN  ]' 'File is: weights.txt' '(E-Stop because of RWR7TX error)'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/data_files.md" "$l"
done
printf ' 3 real spreadsheet ;\n1 2 3x\n 3 real ;\n 11 3 6\n' > weights.txt
run 1 "$build/pilvastu -cmf pilvastu.cmf"
has_line terminal.txt '(Expected 3 real numbers; found 0 before line 2 and 2 on it.)'
says docs/data_files.md '"(Expected 3 real numbers; found 0 before line 2 and 2 on it.)"'
printf ' 3 real spreadsheet ;\n1 2\n' > weights.txt
run 1 "$build/pilvastu -cmf pilvastu.cmf"
has_line terminal.txt 'End of file reached unexpectedly while reading data from a text file.'
has_line terminal.txt '(Expected 3 real numbers; found 2 before the end of the file.)'
has_line terminal.txt 'File is: weights.txt'
says docs/data_files.md '"End of file reached unexpectedly while reading data from a text file." and "(Expected 3 real numbers; found 2 before the end of the file.)"'
# docs/data_files.md: the empty cells that end a spreadsheet row are read;
# one before the row's last value and a value after them are refused; a
# list in row order that the file ends in says what it lacked.
for rows in '1 ;\n2 ;\n3 ;;' '1\n2\n3 ,,' '1\n2\n3 , ;'; do
  printf " 3 1 real spreadsheet ;\n$rows\n 3 real ;\n 11 3 6\n" > weights.txt
  run 0 "$build/pilvastu -cmf pilvastu.cmf"
  has_line summary.txt '1.0000000       2.0000000       3.0000000'
done
says docs/data_files.md 'the empty cells with which spreadsheet programs end their rows (`3 ;;`, `3 ,,`, `3 , ;`) are read'
printf ' 3 real spreadsheet ;\n1 ;; 2 ; 3\n 3 real ;\n 11 3 6\n' > weights.txt
run 1 "$build/pilvastu -cmf pilvastu.cmf"
for l in 'There was an error reading data from a text file.' '1 ;; 2 ; 3' '?' 'Expecting one or more real numbers.' \
  '(Expected 3 real numbers; found 0 before line 2 and 1 on it.)' 'File is: weights.txt' '(E-Stop because of RWR7TX error)'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/data_files.md" "$l"
done
says docs/data_files.md 'the weights as `3 real spreadsheet ;` with the row `1 ;; 2 ; 3` stop the run with'
printf ' 3 1 real spreadsheet ;\n1\n2\n3 ;; 4\n 3 real ;\n 11 3 6\n' > weights.txt
run 1 "$build/pilvastu -cmf pilvastu.cmf"
has_line terminal.txt 'Expecting 1 real numbers but found (at least) 2.'
says docs/data_files.md 'a value or a word after the separators that end a row (`3 ;; 4` in a row of 1)'
printf ' 3 real ;\n1 2\n' > weights.txt
run 1 "$build/pilvastu -cmf pilvastu.cmf"
has_line terminal.txt 'End of file reached unexpectedly while reading data from a text file.'
has_line terminal.txt '(Expected 3 real numbers; found 2 before the end of the file.)'
has_line terminal.txt 'File is: weights.txt'
grep -qF 'Error reading from file.' terminal.txt && fail "a row-order list cut short still says 'Error reading from file.'"
says docs/data_files.md '`3 real ;` with the line `1 2` and no more give "End of file reached unexpectedly while reading data from a text file." and "(Expected 3 real numbers; found 2 before the end of the file.)"'

# docs/data_files.md: the layouts of values that the programs read from a
# text data file, line by line (pilvastu's weights, three regions), each
# of which har_text.py make takes; a line of 500 characters and one of
# 501; a carriage return at a line's end and inside a line.
long=$(printf '%0496d' 3)
while IFS='|' read -r status first values; do
  [ -n "$first" ] || continue
  printf ' %s\n%b\n 3 real ;\n 11 3 6\n' "$first" "$values" > weights.txt
  run "$status" "$build/pilvastu -cmf pilvastu.cmf"
  printf '%s header "W" ;\n%b\n' "${first% ;}" "$values" > made.txt
  python3 "$repo/tools/har_text.py" make made.txt made.har > /dev/null 2> said.txt ||
    [ "$status" = 1 ] || fail "make refused '$first' '$values': $(cat said.txt)"
done << EOF
0|3 real ;|1 2 3
0|3 real ;|1\n2\n\n! a comment\n3
0|3 1 real ;|1\n2\n3
1|3 1 real ;|1 2 3
1|3 1 real ;|1\n2 3
0|1 3 real ;|1 2\n3
0|3 1 real col_order ;|1 2 3
1|1 3 real col_order ;|1 2 3
0|3 real ;|1 2 $long
1|3 real ;|1 2 0$long
0|3 real ;|1 2 $long   ! a comment
0|3 real ;|1 2 3\r
1|3 real ;|1\r2 3
EOF
printf ' 3 1 real ;\n1 2 3\n 3 real ;\n 11 3 6\n' > weights.txt
run 1 "$build/pilvastu -cmf pilvastu.cmf"
has_line terminal.txt 'Expecting 1 real numbers but found (at least) 3.'
says docs/data_files.md 'So `3 1 real ;` (three rows of one value) is read from three lines, `1`, `2` and `3`, and refused on one line `1 2 3` ("Expecting 1 real numbers but found (at least) 3."), which `3 real ;`, `1 3 real ;` and `3 1 real col_order ;` take;'
printf '3 1 real header "W" ;\n1 2 3\n' > made.txt
python3 "$repo/tools/har_text.py" make made.txt made.har > /dev/null || fail "make refused '3 1 real' on one line"
printf '3 real header "W" ;\n1 2 0%s\n' "$long" > made.txt
run 1 "python3 '$repo/tools/har_text.py' make made.txt made.har"
has_line terminal.txt 'har_text.py: made.txt:2: the line has 501 characters before its comment (the programs read at most 500)'
printf '3 real header "W" ;\n1\r2 3\n' > made.txt
run 1 "python3 '$repo/tools/har_text.py' make made.txt made.har"
has_line terminal.txt 'har_text.py: made.txt:2: a carriage return inside the line (one may only end a line)'
says docs/data_files.md '(`the line has 501 characters before its comment (the programs read at most 500)`)'
says docs/data_files.md '(`a carriage return inside the line (one may only end a line)`)'
printf 'set R\351 (a, b) ;\n' > made.txt
run 1 "python3 '$repo/tools/har_text.py' make made.txt made.har"
has terminal.txt 'the set name R\xe9 holds "\xe9"'
says docs/data_files.md '(`the set name R\xe9 holds "\xe9"`)'
# A 2I header of the least and the largest integer comes back.
printf '1 2 integer header "INT" ;\n-2147483648 2147483647\n' > made.txt
python3 "$repo/tools/har_text.py" make made.txt made.har > /dev/null || fail "make refused -2147483648"
python3 "$repo/tools/har_text.py" show made.har > shown.txt
python3 "$repo/tools/har_text.py" make shown.txt again.har > /dev/null && cmp -s made.har again.har ||
  fail "a 2I header of -2147483648 does not come back through show and make"
cp "$repo/examples/pilvastu/weights.txt" .
# docs/data_files.md and command_file.md: NEL = yes leaves the labels
# out of the summary, which reads back as the weights alike.
cp "$repo/examples/pilvastu/weights.txt" .
run 0 "$build/pilvastu -cmf pilvastu.cmf"
grep -v 'created at' summary.txt > labelled.txt
grep -q 'REG2' labelled.txt || fail "summary.txt without NEL has no element labels"
cp pilvastu.cmf nel.cmf
echo 'NEL = yes ;' >> nel.cmf
run 0 "$build/pilvastu -cmf nel.cmf"
has_line terminal.txt '(No element labels will be written on text files.)'
grep -q 'REG2' summary.txt && fail "NEL = yes: summary.txt still has element labels"
has_line summary.txt '4.0000000       7.0000000       10.000000'
says docs/data_files.md '`NEL = yes ;` leaves these labels out of the files written in row or column order'
sed -e 's/weights.txt/nolabels.txt/' -e 's/summary.txt/summary2.txt/' pilvastu.cmf > back.cmf
mv summary.txt nolabels.txt
run 0 "$build/pilvastu -cmf back.cmf"
grep -v 'created at' summary2.txt | cmp -s - labelled.txt || fail "the summary written with NEL = yes does not read back"
cd "$work/four"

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

# docs/running.md: what a failed run keeps.  Only the Display file, as
# NAME.incomplete; no data output, neither one written in full before the
# error nor one that the run was writing; and after an arithmetic error the
# values of the formula's arrays beside the Command file.
# pilvastu: an overflow in the formula of VDM, after TCHK was written.
cp -R "$repo/examples/pilvastu" "$work/fail-pilvastu"
cd "$work/fail-pilvastu"
python3 "$repo/tools/har_text.py" show basedata.har |
  awk '/header "I004"/ { i4 = NR } /header "I008"/ { i8 = NR }
    (i4 && NR == i4 + 2) || (i8 && NR == i8 + 2) { sub(/^[0-9]+/, "3e38") } { print }' > big.txt
python3 "$repo/tools/har_text.py" make big.txt basedata.har > /dev/null
run 1 "$build/pilvastu -cmf pilvastu.cmf"
has_line terminal.txt '(Written real array, size 4x3x3, header "TCHK".)'
has_line terminal.txt '(E-Arithmetic error)'
for l in '[Have written Coefficient values to headers "0001" to "0003"' 'of file "pilvastu-assert-arith-fail.har".]' \
  "(%%Information. Retained (possibly incomplete) file 'pilvastu.dis.incomplete'.)"; do
  has "$repo/docs/running.md" "$l"
done
has terminal.txt 'of file "pilvastu-assert-arith-fail.har".]'
has_line terminal.txt "(%%Information. Because of the error, not written: new file 'output.har'.)"
has_line "$repo/docs/running.md" "(%%Information. Because of the error, not written: new file 'output.har'.)"
[ "$(ls | grep -v '\.cpp$\|\.h$' | tr '\n' ' ')" = 'basedata.har big.txt pilvastu-assert-arith-fail.har pilvastu.cmf pilvastu.dis.incomplete pilvastu.log terminal.txt weights.txt ' ] ||
  fail "pilvastu's arithmetic error left: $(ls | tr '\n' ' ')"
python3 "$repo/tools/har_text.py" show pilvastu-assert-arith-fail.har > values.txt
for l in '4 3 real row_order header "0001" longname "Values of INP04" coefficient INP04(COM,REG) ;' \
  '4 3 real row_order header "0002" longname "Values of INP08" coefficient INP08(COM,REG) ;' \
  '4 7 3 real row_order header "0003" longname "Values of INP16" coefficient INP16(COM,DEMD,REG) ;' '3e+38 8 9  ! food'; do
  has_line values.txt "$l"
done
says docs/running.md '`0002`, ..., with the long names "Values of INP04" and so on'
# drabe_kint: a division by zero in sGWHi after N009 to N019, copies.har
# complete.
cp -R "$repo/examples/drabe_kint" "$work/fail-drabe_kint"
cd "$work/fail-drabe_kint"
python3 "$repo/tools/har_text.py" show basedata.har |
  awk 'index($0, "header \"D018\"") { print; zero = 1; next } zero && /^$/ { zero = 0 } zero && !/^!/ { gsub(/[0-9.]+/, "0") } { print }' > zero.txt
python3 "$repo/tools/har_text.py" make zero.txt basedata.har > /dev/null
run 1 "$build/drabe_kint -cmf drabe_kint.cmf"
has_line terminal.txt '(Written real array, size 3, header "T010".)'
has_line terminal.txt '(Written real array, size 5x3x3, header "N019".)'
has_line terminal.txt '(E-Division by zero)'
has_line terminal.txt "(%%Information. Because of the error, not written: new file 'copies.har'.)"
[ ! -e copies.har ] && [ ! -e copies.har.incomplete ] && [ ! -e output.har ] && [ ! -e output.har.incomplete ] ||
  fail "drabe_kint's division by zero kept a data output"
[ -s drabe_kint.dis.incomplete ] && [ -s drabe_kint-assert-arith-fail.har ] || fail "drabe_kint's division by zero: $(ls | tr '\n' ' ')"
says docs/running.md "(drabe_kint's \`copies.har\` when a division by zero stops it after N009 to N019)"
# weskahalbin: R002 missing, after W001; no arithmetic error, no file of
# values.
cp -R "$repo/examples/weskahalbin" "$work/fail-weskahalbin"
cd "$work/fail-weskahalbin"
python3 "$repo/tools/har_text.py" show input.har > in.txt
without_header in.txt R002 > cut.txt
python3 "$repo/tools/har_text.py" make cut.txt input.har > /dev/null
run 1 "$build/weskahalbin -cmf weskahalbin.cmf"
has_line terminal.txt '(Written real array, size 1, header "W001".)'
has_line terminal.txt '(E-HEADER NOT FOUND)'
[ "$(ls | grep -v '\.cpp$\|\.h$\|\.txt$' | tr '\n' ' ')" = 'input.har weskahalbin.cmf weskahalbin.dis.incomplete weskahalbin.log ' ] ||
  fail "weskahalbin's missing header left: $(ls | tr '\n' ' ')"

# docs/running.md: "(Existing file ... has been deleted.)".  A second run
# names each file that it replaces: the log as it opens it, the Display
# file and the outputs at its end.  A failed run replaces its log, and
# no output: they stay as the earlier run left them.
cp -R "$repo/examples/pilvastu" "$work/replace"
cd "$work/replace"
run 0 "$build/pilvastu -cmf pilvastu.cmf"
run 0 "$build/pilvastu -cmf pilvastu.cmf"
cp output.har first.har
for f in pilvastu.log pilvastu.dis output.har summary.txt; do
  has_line terminal.txt "(Existing file '$f' has been deleted.)"
done
[ "$(grep -n "has been deleted" terminal.txt | head -1 | cut -d: -f2-)" = "   (Existing file 'pilvastu.log' has been deleted.)" ] ||
  fail "the second run does not replace its log first"
[ "$(grep -A1 "(Existing file 'summary.txt' has been deleted.)" terminal.txt | tail -1 | sed 's/^ *//')" = "(Display file is 'pilvastu.dis'.)" ] ||
  fail "the second run does not name the replaced outputs at its end"
cp pilvastu.log second.log
cp summary.txt second.txt
sed -i '0,/4\.0000000/s//x4/' weights.txt
run 1 "$build/pilvastu -cmf pilvastu.cmf"
! grep -q "(Existing file '\(output.har\|summary.txt\|pilvastu.dis\)' has been deleted.)" terminal.txt ||
  fail "a failed run says it replaced an output"
has_line terminal.txt "(Existing file 'pilvastu.log' has been deleted.)"
cmp -s output.har first.har && cmp -s summary.txt second.txt || fail "a failed run replaced an output"
cmp -s pilvastu.log second.log && fail "a failed run kept the earlier log"
says docs/running.md 'temporary names and replace the earlier files only when the run ends without error'

# docs/running.md: the range test of initial values, said in every run,
# changes nothing in these programs; docs/command_file.md: "initialise
# coefficients = no" gives the results of yes, and a number is the start
# of every array.
has_line "$work/replace/second.log" '(Range test of initial values will produce warnings.)'
cp -R "$repo/examples/drabe_kint" "$work/initial"
cd "$work/initial"
run 0 "$build/drabe_kint -cmf drabe_kint.cmf"
python3 "$repo/tools/har_text.py" show output.har | grep -v '^at ' > default.txt
for s in 'range test initial values = no' 'initialise coefficients = no' 'initialise coefficients = 7' \
  'initialise coefficients = 3e10'; do
  { cat drabe_kint.cmf; echo "$s ;"; } > other.cmf
  case $s in
    *3e10) run 1 "$build/drabe_kint -cmf other.cmf"; has_line terminal.txt '(E-Initial value outside the range of integers)'; continue ;;
    range*) run 0 "$build/drabe_kint -cmf other.cmf"; has_line terminal.txt '(Will not range test initial values.)' ;;
    *'= no') run 0 "$build/drabe_kint -cmf other.cmf"; has_line terminal.txt '(Will not initialise coefficients.)' ;;
    *) run 0 "$build/drabe_kint -cmf other.cmf"; has_line terminal.txt '(Will initialise all coefficients to 7.)' ;;
  esac
  python3 "$repo/tools/har_text.py" show output.har | grep -v '^at ' > other.txt
  if [ "${s%= 7}" = "$s" ]; then
    cmp -s default.txt other.txt || fail "'$s ;' changes drabe_kint's output"
  else
    cmp -s default.txt other.txt && fail "'$s ;' leaves drabe_kint's output as it was"
  fi
done
says docs/command_file.md 'which in these programs is zero too, so that `no` gives the results of `yes`'

# docs/command_file.md: DPN = yes is the default; weskahalbin's example
# has 32 page breaks, 34 with DPN = no.
says docs/command_file.md '| `DPN = yes|no ;` | yes |'
cp -R "$repo/examples/weskahalbin" "$work/pages"
cd "$work/pages"
run 0 "$build/weskahalbin -cmf weskahalbin.cmf"
[ "$(tr -cd '\f' < weskahalbin.dis | wc -c)" -eq 32 ] || fail "weskahalbin.dis: not 32 page breaks"
has_line weskahalbin.dis 'Page 2 of this Display file'
{ cat weskahalbin.cmf; echo 'DPN = no ;'; } > pages.cmf
run 0 "$build/weskahalbin -cmf pages.cmf"
[ "$(tr -cd '\f' < pages.dis | wc -c)" -eq 34 ] || fail "pages.dis: not 34 page breaks"
has_line pages.dis "Page 1 of Display of (all of) 'VERNUM'."
says docs/command_file.md "weskahalbin's example has 32 page breaks, 34 with \`DPN = no ;\`"

# docs/running.md and docs/programs.md: tunderal with a nonzero weight of
# D009 over a zero total stops with "(E-Unexpected division of nonzero by
# zero)" and leaves the values of ROWWGT and ROWTOT; with -newcmf=other
# the file, the Display file and the log are named after other.
# docs/programs.md: the weights that an extra statement writes are the
# divided ones, under the input header's long name.
cp -R "$repo/examples/tunderal" "$work/weights"
cd "$work/weights"
cat >> tunderal.cmf << 'EOF'
xfile (new) wgt "wgt.har" ;
xwrite TRADEWGT to file wgt header "TW" ;
EOF
run 0 "$build/tunderal -cmf tunderal.cmf"
python3 - "$repo/tools" << 'EOF' || fail "TW is not D004 divided by its totals, under D004's long name"
import struct, sys
sys.path.insert(0, sys.argv[1])
import har_text
tw = {h["header"]: h for h in har_text.read_file("wgt.har")}["TW"]
# TRADEWGT("x1",n,"r1","r2"): first index fastest over X(2), N(3), R(3), R(3)
got = [tw["values"][2 * n + 18] for n in range(3)]
want = [struct.unpack("<f", struct.pack("<f", x))[0] for x in (6 / 14, 1 / 14, 7 / 14)]
sys.exit(0 if tw["longname"] == "Trade weights" and got == want else 1)
EOF
says docs/programs.md '(0.42857143, 0.071428575, 0.5) for n1, n2 and n3, under D004'"'"'s long name "Trade weights"'
says docs/programs.md 'With `xfile (new) wgt "wgt.har" ;` and `xwrite TRADEWGT to file wgt header "TW" ;` in the Command file'
python3 "$repo/tools/har_text.py" show basedata.har > base.txt
sed 's/longname "Trade weights"/longname "My own weights"/' base.txt > renamed.txt
python3 "$repo/tools/har_text.py" make renamed.txt basedata.har > /dev/null
run 0 "$build/tunderal -cmf tunderal.cmf"
python3 "$repo/tools/har_text.py" show wgt.har | grep -qF 'header "TW" longname "My own weights"' ||
  fail "TW does not carry the long name of D004"
awk 'index($0, "header \"D009\"") { d9 = NR } d9 && NR == d9 + 3 { $1 = 1; $2 = 7 } d9 && NR == d9 + 4 { $1 = -1 }
  d9 && NR == d9 + 5 { $1 = 0 } { print }' base.txt > zero.txt
python3 "$repo/tools/har_text.py" make zero.txt basedata.har > /dev/null
run 1 "$build/tunderal -cmf tunderal.cmf"
has_line terminal.txt '(E-Unexpected division of nonzero by zero)'
has terminal.txt 'of file "tunderal-assert-arith-fail.har".]'
python3 "$repo/tools/har_text.py" show tunderal-assert-arith-fail.har > values.txt
has values.txt 'header "0001" longname "Values of ROWWGT"'
has values.txt 'header "0002" longname "Values of ROWTOT"'
says docs/running.md '"(E-Unexpected division of nonzero by zero)" when a weight of ROWWGT,'
run 1 "$build/tunderal -cmf tunderal.cmf -newcmf=other"
has terminal.txt 'of file "other-assert-arith-fail.har".]'
[ -s other-assert-arith-fail.har ] && [ -s other.log ] && [ -s other.dis.incomplete ] && [ -s other.cmf ] ||
  fail "-newcmf=other: $(ls | tr '\n' ' ')"
says docs/running.md '`-newcmf=NAME` every file named after the Command file is named after NAME instead'

# docs/running.md: a run interrupted while it waits for an answer has
# written out what it showed to its redirected terminal, and its log,
# nothing of which was written yet, is removed.
cp -R "$repo/examples/pilvastu" "$work/interrupted"
cd "$work/interrupted"
rm pilvastu.cmf
mkfifo answers
exec 3<> answers
"$build/pilvastu" -log run.log < answers > terminal.txt 2>&1 &
pid=$!
printf '\npilvastu.dis\nbasedata.har\n' >&3
n=0
until grep -qF "ORIGINAL DATA FILE WITH LOGICAL NAME 'weights'" terminal.txt || [ "$n" -ge 600 ]; do
  sleep 0.1
  n=$((n + 1))
done
kill -TERM "$pid"
set +e
wait "$pid"
status=$?
set -e
exec 3>&-
[ "$status" -eq 143 ] || fail "the interrupted run ended with $status, not 143"
has_line terminal.txt "(Opened, as header, existing file 'basedata.har'.)"
[ "$(tail -1 terminal.txt)" = ' (The program was interrupted.)' ] || fail "the interrupted run's terminal ends '$(tail -1 terminal.txt)'"
[ "$(ls | grep -v '\.cpp$\|\.h$' | tr '\n' ' ')" = 'answers basedata.har terminal.txt weights.txt ' ] ||
  fail "the interrupted run left: $(ls | tr '\n' ' ')"
says docs/running.md 'A run interrupted while it waits at the options screen or at a question has written out everything it showed before it.'

# docs/running.md: a second run of a running Command file is refused and
# changes no file; the work file of a run killed with kill -9 stops no
# later run; a user's file of its name stays.  The first run is held by
# its standard output, a pipe of one page that is read only after the
# second run.
cp -R "$repo/examples/pilvastu" "$work/meet"
cd "$work/meet"
cat > held.py << 'END'
import fcntl, os, signal, subprocess, sys, termios, time
# held.py PROGRAM HOW [FIRST SECOND]: the Command files of the two runs
# (pilvastu.cmf for both by default).
program, how = sys.argv[1], sys.argv[2]
first_cmf, second_cmf = sys.argv[3:5] if len(sys.argv) == 5 else ("pilvastu.cmf", "pilvastu.cmf")
r, w = os.pipe()
fcntl.fcntl(r, 1031, 4096)  # F_SETPIPE_SZ
first = subprocess.Popen([program, "-cmf", first_cmf], stdout=w, stderr=w)
os.close(w)
for _ in range(6000):
    if os.path.exists(first_cmf[:-4] + ".exs"):
        break
    time.sleep(0.01)
if how == "kill":
    first.send_signal(signal.SIGKILL)
    print("killed", first.wait())
    sys.exit(0)
# Until the first run waits to write to its full pipe (at most a minute),
# where what it has made stays as it is: a pipe full for a second will do
# where the system does not say what a process waits for.
full = 0
for _ in range(6000):
    queued = bytearray(4)
    fcntl.ioctl(r, termios.FIONREAD, queued)
    try:
        wchan = open("/proc/%d/wchan" % first.pid).read()
    except OSError:
        wchan = ""
    is_full = int.from_bytes(queued, sys.byteorder) >= fcntl.fcntl(r, 1032)  # F_GETPIPE_SZ
    if is_full and "pipe_write" in wchan:
        break
    full = full + 1 if is_full and wchan in ("", "0") else 0
    if full >= 100:
        break
    time.sleep(0.01)
def files():
    return {n: open(n, "rb").read() for n in os.listdir(".") if os.path.isfile(n) and n != "terminal.txt"}
before = files()
second = subprocess.run([program, "-cmf", second_cmf], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
open("terminal.txt", "wb").write(second.stdout)
after = files()
while os.read(r, 65536):
    pass
print("second", second.returncode, "first", first.wait(), "same" if after == before else "changed")
END
said=$(python3 held.py "$build/pilvastu" second)
[ "$said" = 'second 1 first 0 same' ] || fail "a second run of a running Command file: $said"
has_line terminal.txt "%% File 'pilvastu.exs' already exists."
has_line "$repo/docs/running.md" "%% File 'run.exs' already exists."
for l in 'Another run of this Command file is using it, and two runs of one Command' \
  'file cannot go on at once in one directory: run this one when it has ended.' '(E-Unable to open EXS file)'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/running.md" "$l"
done
grep -q 'Output has also been written' terminal.txt && fail "the refused run named a log"
has_line pilvastu.log '(The program has completed without error.)'
grep -q 'already exists' pilvastu.log && fail "the first run's log is the refused run's"
[ ! -e pilvastu.exs ] && [ ! -e pilvastu-stopped.log ] || fail "the runs that met left: $(ls | tr '\n' ' ')"
says docs/running.md 'stops at once with status 1 and changes no file at all'
[ "$(python3 held.py "$build/pilvastu" kill)" = "killed -9" ] || fail "the run to be killed was not killed"
[ -e pilvastu.exs ] || fail "a run killed with kill -9 left no pilvastu.exs"
run 0 "$build/pilvastu -cmf pilvastu.cmf"
[ ! -e pilvastu.exs ] || fail "the run after a killed one left pilvastu.exs"
says docs/running.md 'machine that lost power, stops no later run'
echo "the user's" > pilvastu.exs
cp pilvastu.log log.before
run 1 "$build/pilvastu -cmf pilvastu.cmf"
for l in 'It is not a work file of a run of these programs, so the run leaves it' \
  'as it is: give the Command file or this file another name.'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/running.md" "$l"
done
[ "$(cat pilvastu.exs)" = "the user's" ] || fail "the user's pilvastu.exs was changed"
cmp -s pilvastu.log log.before || fail "a run refused for a user's pilvastu.exs wrote pilvastu.log"
echo "the user's" > again.exs
run 1 "$build/pilvastu -cmf pilvastu.cmf -newcmf=again"
has_line terminal.txt "%% File 'again.exs' already exists."
cmp -s pilvastu.log log.before && [ ! -e again.cmf ] && [ ! -e again.log ] ||
  fail "a run refused for a user's work-file name wrote: $(ls | tr '\n' ' ')"
[ -e pilvastu-stopped.log ] || fail "the refused run kept no pilvastu-stopped.log"
says docs/running.md 'before it writes a file of its own (no log of `log file =`, no new Command file of `-newcmf=`; it keeps only `PROGRAM-stopped.log`)'
sed 's/= weights.txt/= named.exs/' pilvastu.cmf > named.cmf
cp weights.txt named.exs
run 1 "$build/pilvastu -cmf named.cmf"
has_line terminal.txt "This is the data file with logical name 'weights' of this run,"
says docs/running.md "the run says which of its files it is (\"This is the data file with logical name 'basedata' of this run,\")"
cmp -s named.exs weights.txt && [ ! -e named.log ] || fail "the run over named.exs changed a file"
rm pilvastu.exs again.exs named.exs named.cmf log.before pilvastu-stopped.log
# docs/running.md: what runs killed with kill -9 leave does not pile up
# and stops no later run, also one killed the moment its pilvastu.inx
# appears; a user's vxxx1.log stays; runs of eight Command files started
# at one moment delete none of each other's temporary files.
cp -R "$repo/examples/pilvastu" "$work/killed"
cd "$work/killed"
rm -f ./*.cpp ./*.h
cat > kill9.py << 'END'
import os, signal, subprocess, sys
program, name = sys.argv[1], sys.argv[2]
first = subprocess.Popen([program, "-cmf", "pilvastu.cmf"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
# Killed as soon as the file appears (or when the run has ended).
while not os.path.exists(name) and first.poll() is None:
    pass
first.send_signal(signal.SIGKILL)
first.wait()
END
echo "the user's" > vxxx1.log
run 0 "$build/pilvastu -cmf pilvastu.cmf"
ls > sound.txt
for k in 1 2 3 4 5 6 7 8 9 10 11 12; do
  case $k in 1 | 2 | 3) at=pilvastu.inx ;; *) at=pilvastu.exs ;; esac
  python3 kill9.py "$build/pilvastu" $at
  run 0 "$build/pilvastu -cmf pilvastu.cmf"
  grep -q 'already exists' terminal.txt && fail "the run after one killed at $at was refused"
done
left=$(ls | grep -vxF -f sound.txt | grep -vx 'terminal.txt' || true)
[ "$(printf '%s' "$left" | grep -c .)" -lt 4 ] || fail "12 killed runs left: $left"
[ "$(cat vxxx1.log)" = "the user's" ] || fail "a run changed the user's vxxx1.log"
says docs/running.md 'None of them stops a later run, and they do not pile up'
says docs/running.md 'a file `vxxx1.log` of yours stays as it is'
for k in 0 1 2 3 4 5 6 7; do
  sed -e "s/output.har/o$k.har/" -e "s/summary.txt/s$k.txt/" pilvastu.cmf > c$k.cmf
done
for k in 0 1 2 3 4 5 6 7; do
  "$build/pilvastu" -cmf c$k.cmf > c$k.txt 2>&1 &
done
wait
for k in 0 1 2 3 4 5 6 7; do
  has_line c$k.txt '(The program has completed without error.)'
  grep -q "Existing file 'vxxx" c$k.txt && fail "a run of c$k.cmf deleted a temporary file of another run"
done
[ "$(cat vxxx1.log)" = "the user's" ] || fail "eight runs at once changed the user's vxxx1.log"
says docs/running.md 'so that runs started at one moment never delete each other'"'"'s temporary files'
echo "the user's" > pilvastu.exl
run 0 "$build/pilvastu -cmf pilvastu.cmf"
[ "$(cat pilvastu.exl)" = "the user's" ] || fail "a run changed the user's pilvastu.exl"
says docs/running.md 'A file of that name that is not such a list (a file of yours) is left as it is, and the runs then keep no list.'
cd "$work/meet"
# docs/running.md: the new Command file and the log are refused before
# they are made when they are another name of a file the run writes.
ln -s new.dis new.cmf
run 1 "$build/pilvastu -cmf pilvastu.cmf -newcmf=new"
has_line terminal.txt "%% UNABLE TO CREATE NEW FILE 'new.cmf'."
has_line terminal.txt "This is another name of 'new.dis', a file that this run writes,"
[ -L new.cmf ] && [ ! -e new.dis ] && [ ! -e new.log ] || fail "-newcmf= through a link wrote: $(ls | tr '\n' ' ')"
says docs/running.md 'With `ln -s new.dis new.cmf`, `-newcmf=new` stops before it writes `new.cmf`'
rm new.cmf pilvastu-stopped.log
sed 's/^log file = yes ;/log file = a.log ;\ndisplay file = b.dis ;/' pilvastu.cmf > hard.cmf
echo "an earlier log" > a.log
ln a.log b.dis
run 1 "$build/pilvastu -cmf hard.cmf"
for l in "%% UNABLE TO CREATE NEW FILE 'a.log'." "This is another name of 'b.dis', a file that this run writes," \
  'which the run must not write over: give the log file another name.'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/running.md" "$l"
done
[ "$(cat a.log)" = "an earlier log" ] && [ "$(cat b.dis)" = "an earlier log" ] || fail "the log through a hard link wrote a.log"
says docs/running.md 'the run stops before it writes `a.log`, and both names keep the earlier file'
rm hard.cmf a.log b.dis pilvastu-stopped.log
# docs/running.md: dro and dre at the options screen.
cp basedata.har basedata.before
printf 'dre\nbasedata.har\n\npilvastu.dis\nbasedata.har\nweights.txt\noutput.har\nsummary.txt\n' > answers
run 1 "$build/pilvastu < answers"
for l in "%% FILE TO DELETE 'basedata.har' IS NOT DELETED." \
  "This is the original file with logical name 'basedata' of this run," \
  'which the run must not delete: name another file to delete.'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/running.md" "$l"
done
cmp -s basedata.har basedata.before || fail "dre basedata.har changed basedata.har"
echo flag > flag.txt
printf 'dro\nflag.txt\n\npilvastu.dis\nbasedata.har\nweights.txt\noutput.har\nsummary.txt\n' > answers
run 0 "$build/pilvastu < answers"
has_line terminal.txt '(Ran ok so deleting specified file)'
[ ! -e flag.txt ] || fail "dro did not delete flag.txt after a sound run"
echo flag > flag.txt
printf 'dre\nflag.txt\n\npilvastu.dis\nbasedata.har\nweights.txt\noutput.har\nweights.txt\n' > answers
run 1 "$build/pilvastu < answers"
has_line terminal.txt '(The file is kept: the run ended before it knew every file it reads.)'
has_line "$repo/docs/running.md" '("(The file is kept: the run ended before it knew every file it'
[ -e flag.txt ] || fail "dre deleted flag.txt after a run that ended before it knew its files"
rm flag.txt answers basedata.before pilvastu-stopped.log
# A closed pipe at the options screen leaves no file.
rm pilvastu.cmf
before=$(ls | tr '\n' ' ')
# As `sleep 3 | pilvastu | head -c 100`, but with the standard input ended
# only once head has read its 100 bytes and ended, however slowly each
# of them starts.
mkfifo "$work/in.fifo" "$work/out.fifo"
set +e
"$build/pilvastu" < "$work/in.fifo" > "$work/out.fifo" 2> said.txt &
pid=$!
exec 4> "$work/in.fifo"
head -c 100 < "$work/out.fifo" > /dev/null
exec 4>&-
wait "$pid"
set -e
rm "$work/in.fifo" "$work/out.fifo"
has_line said.txt '(The program was interrupted: its standard output was closed.)'
rm said.txt
[ "$(ls | tr '\n' ' ')" = "$before" ] || fail "a closed pipe at the options screen left: $(ls | tr '\n' ' ')"
says docs/running.md 'as `sleep 3 | pilvastu | head -c 100` does at the options screen, keeps no `PROGRAM-stopped.log`'
# docs/command_file.md: a closed pipe leaves no extra.exs.
cd "$work/four"
set +e
sh -c "'$build/pilvastu' -cmf extra.cmf | head -1 > /dev/null" 2> /dev/null
set -e
[ ! -e extra.exs ] || fail "pilvastu -cmf extra.cmf | head -1 left extra.exs"
says docs/command_file.md '(`pilvastu -cmf extra.cmf | head -1` leaves no `extra.exs`)'

# -h is not an option.
cd "$work/run-pilvastu"
rm -f vxxx*.log pilvastu-stopped.log
run 1 "$build/pilvastu -h"
has_line terminal.txt '(E-Options on command line allowed only if also have "-cmf")'
# docs/running.md: the run keeps what it showed in a temporary log under
# one name, which the next such run replaces.
has_line terminal.txt "(Output has also been written to log file 'pilvastu-stopped.log'.)"
has_line "$repo/docs/running.md" "(Output has also been written to log file 'pilvastu-stopped.log'.)"
[ -s pilvastu-stopped.log ] || fail "pilvastu -h: no pilvastu-stopped.log"
run 1 "$build/pilvastu -h"
[ "$(ls vxxx*.log pilvastu-stopped*.log 2>/dev/null | wc -l)" -eq 1 ] || fail "pilvastu -h twice: more than one log left"
has_line "$repo/docs/running.md" '(E-Options on command line allowed only if also have "-cmf")'
run 1 "$build/pilvastu -cmf pilvastu.cmf -h"
has_line terminal.txt '(E-Unexpected option on command line: h)'

# docs/command_file.md: "log file = yse ;" names a log file "yse".
grep -v 'log file' pilvastu.cmf > yse.cmf
echo 'log file = yse ;' >> yse.cmf
run 0 "$build/pilvastu -cmf yse.cmf"
[ -s yse ] || fail "log file = yse ; wrote no file yse"

# README: a run that asks for a simulation is told that there is none,
# and a master run starts no servant.
cd "$work/run-pilvastu"
for asks in 'simulation = yes ;' 'method = euler ;'; do
  cp pilvastu.cmf sim.cmf
  echo "$asks" >> sim.cmf
  run 0 "$build/pilvastu -cmf sim.cmf"
  has_line terminal.txt '%%WARNING. This program has no equations, so no simulation is done'
  has_line terminal.txt 'and the statements asking for one are ignored.'
  has_line terminal.txt '(There were        1 warnings.)'
done
says README.md '"%%WARNING. This program has no equations, so no simulation is done and the statements asking for one are ignored."'
run 0 "$build/pilvastu -cmf pilvastu.cmf -serv2"
has terminal.txt '[Will not be a master.]'
says README.md '("[Will not be a master.]")'

# ---------------------------------------------------------------------------
# docs/programs.md: the arrays by their names, the headers read only for a
# display, weskahalbin's S18, and one value of each program by hand.
cd "$work/run-pilvastu"
cp pilvastu.cmf names.cmf
echo 'xfile (new, text) csv "i2.csv" ;' >> names.cmf
echo 'xwrite I002 to file csv ;' >> names.cmf
run 1 "$build/pilvastu -cmf names.cmf"
has_line terminal.txt 'Unknown coefficient.'
says docs/programs.md '(`xwrite I002 to file csv ;` stops the run with "Unknown coefficient.")'
cp pilvastu.cmf coef.cmf
echo 'check-on-read coefficients = yes ;' >> coef.cmf
run 1 "$build/pilvastu -cmf coef.cmf"
has_line terminal.txt "%% Coefficient name on file is 'I001' but expected 'INP01'."
says docs/programs.md "with \`check-on-read coefficients = yes ;\` the bundled example stops with \"Coefficient name on file is 'I001' but expected 'INP01'.\""
# Every array that the page names can be written by an extra statement.
for p in pilvastu drabe_kint weskahalbin morlak tunderal; do
  cd "$work/run-$p"
  cp "$p.cmf" all.cmf
  echo 'xfile (new, text) every "every.txt" ;' >> all.cmf
  # The array column of the tables, and the arrays named in the text as
  # `NAME` (SETS) or in a list as - `NAME`.
  sed -n "/^## $p\$/,/^## [a-z]/p" "$repo/docs/programs.md" |
    grep -o '^| `[A-Z0-9]*` | `[A-Za-z0-9]*`\|^- `[A-Za-z0-9]*`\|`[A-Za-z0-9]*` (' |
    sed -e 's/^| `[A-Z0-9]*` | //' -e 's/^- //' -e 's/ (//' -e 's/`//g' |
    grep -v '^[A-Z][0-9][0-9][0-9]$\|^[a-z]*$' | sort -u > names.txt
  [ -s names.txt ] || fail "programs.md: no arrays found for $p"
  while read -r n; do echo "xwrite $n to file every ;" >> all.cmf; done < names.txt
  run 0 "$build/$p -cmf all.cmf"
done
# pilvastu: I002 and I017 are read only for the Display file.
cd "$work/run-pilvastu"
python3 "$repo/tools/har_text.py" show basedata.har > base.txt
for h in I002 I017 I003; do
  without_header base.txt "$h" > cut.txt
  python3 "$repo/tools/har_text.py" make cut.txt cut.har > /dev/null
  sed 's/basedata.har/cut.har/' pilvastu.cmf > cut.cmf
  run 1 "$build/pilvastu -cmf cut.cmf"
  has_line terminal.txt '(E-HEADER NOT FOUND)'
  echo 'NDS = yes ;' >> cut.cmf
  if [ "$h" = I003 ]; then
    run 1 "$build/pilvastu -cmf cut.cmf"
  else
    run 0 "$build/pilvastu -cmf cut.cmf"
  fi
done
says docs/programs.md 'A run with `NDS = yes ;` does not read them (it reads REG and the other 21 headers, INP01 to INP23 but INP02 and INP17), so a file without them runs to the end'
# ... and "xtransfer unread" copies neither of them.
cp pilvastu.cmf unread.cmf
printf '%s\n' 'NDS = yes ;' 'xfile (new) copies "copies.har" ;' 'xtransfer unread from file basedata to file copies ;' >> unread.cmf
run 0 "$build/pilvastu -cmf unread.cmf"
[ "$(grep -c "^ Reading 'INP" terminal.txt)" = 21 ] || fail "programs.md: a run with NDS = yes does not read 21 arrays"
grep -q "Reading 'INP02'\|Reading 'INP17'" terminal.txt && fail "programs.md: a run with NDS = yes reads INP02 or INP17"
python3 "$repo/tools/har_text.py" show copies.har > copies.txt
grep 'header "' copies.txt | grep -qv 'header "XX' && fail "programs.md: xtransfer unread with NDS = yes copied a header"
says docs/programs.md 'in a run with `NDS = yes ;` it copies neither I002 nor I017 (from the bundled `basedata.har`, no header at all).'
# weskahalbin reads neither R011 nor R012.
cd "$work/run-weskahalbin"
python3 "$repo/tools/har_text.py" show input.har > in.txt
without_header in.txt R011 | without_header /dev/stdin R012 > cut.txt
python3 "$repo/tools/har_text.py" make cut.txt cut.har > /dev/null
sed 's/input.har/cut.har/' weskahalbin.cmf > cut.cmf
run 0 "$build/weskahalbin -cmf cut.cmf"
# S18: only its first element counts.
for els in 'c2' 'c2 c5 x1'; do
  awk -v els="$els" 'index($0, "header \"S18\"") { n = split(els, e, " "); sub(/^[0-9]+/, n); print; for (i = 1; i <= n; i++) print e[i]; skip = 1; next }
    skip && /^$/ { skip = 0 } !skip' in.txt > s18.txt
  python3 "$repo/tools/har_text.py" make s18.txt s18.har > /dev/null
  sed -e 's/input.har/s18.har/' -e 's/output.har/out-s18.har/' weskahalbin.cmf > s18.cmf
  run 0 "$build/weskahalbin -cmf s18.cmf"
  python3 "$repo/tools/har_text.py" show out-s18.har | grep -v '^at ' > "out-$(echo "$els" | tr ' ' _).txt"
done
cmp -s out-c2.txt out-c2_c5_x1.txt || fail "weskahalbin: S18 = {c2, c5, x1} differs from S18 = {c2}"
grep -v '^at ' shown.txt | cmp -s - out-c2.txt && fail "weskahalbin: S18 = {c2} gives the output of {c1}"
says docs/programs.md 'S18 = {c2, c5, x1} gives the same output as S18 = {c2}'
# The values worked out by hand.
python3 - "$repo/tools" "$work" << 'EOF' || fail "programs.md: a value worked out by hand is not in the output"
import sys
sys.path.insert(0, sys.argv[1])
import har_text
work = sys.argv[2]
def load(f):
    return {h["header"]: h for h in har_text.read_file(f)}
def at(h, *el):
    pos, stride = 0, 1
    for d, e in enumerate(el):
        pos += h["elements"][d].index(e) * stride
        stride *= len(h["elements"][d])
    return h["values"][pos]
def near(got, want, what):
    if abs(got - want) > 1e-6 * max(1.0, abs(want)):
        sys.exit(f"{what} is {got}, the page says {want}")
b, o = load(work + "/run-pilvastu/basedata.har"), load(work + "/run-pilvastu/output.har")
assert [at(b["I021"], "food", "REG1", d) for d in ("REG1", "REG2", "REG3")] == [5, 8, 11]
assert [at(b["I016"], "food", k, "REG1") for k in b["I016"]["elements"][1]] == [3, 4, 5, 6, 7, 8, 9]
assert (at(b["I008"], "food", "REG1"), at(b["I004"], "food", "REG1")) == (2, 7)
near(at(o["VDM"], "food", "REG1"), 51, "VDM(food,REG1)")
near(at(o["VOM"], "food", "REG1"), 75, "VOM(food,REG1)")
b, o = load(work + "/run-drabe_kint/basedata.har"), load(work + "/run-drabe_kint/output.har")
assert [at(b["D005"], "c1", "v1", n, "r2", "t1") for n in ("n1", "n2")] == [3, 11]
assert at(b["D012"], "c1", "c3", "r2") == 3
near(at(o["N009"], "c1", "n1", "r2"), 0.21428573, "sNATd(c1,n1,r2)")
near(at(o["N013"], "c1", "n1", "r2"), 0.6428572, "EDF(c1,n1,r2)")
b, o = load(work + "/run-weskahalbin/input.har"), load(work + "/run-weskahalbin/output.har")
assert [at(b["R002"], "c1", "p1", "c1", "r1", t) for t in ("t1", "t2")] == [4, 8]
near(at(o["W004"], "c1", "p1", "c1", "r1"), 12, "PUR(c1,p1,c1,r1)")
near(at(o["W014"], "c1", "r1"), 12, "VDGA(c1,r1)")
o = load(work + "/run-morlak/output.har")
near(o["W002"]["values"][0], 0.33333334, "DEFSHR")
near(o["W004"]["values"][0], 1, "TOT")
assert set(o["W007"]["values"]) == {o["W007"]["values"][0]}
near(o["W007"]["values"][0], 0.11111112, "TRADEFOB")
b, o = load(work + "/run-tunderal/basedata.har"), load(work + "/run-tunderal/output.har")
assert [at(b["D001"], i, "s1", "g1", "r1", "t1") for i in ("a1", "a2")] == [8, 11]
assert [at(b["D004"], "x1", n, "r1", "r2") for n in ("n1", "n2", "n3")] == [6, 1, 7]
assert sum(at(b["D002"], "x1", i, "r1", "r2") for i in ("a1", "a2")) == 15
near(at(o["N013"], "s1", "g1", "r1", "t1"), 19, "ORGROW(s1,g1,r1,t1)")
near(at(o["N006"], "x1", "n1", "r1", "r2"), 6.4285717, "TRADE1(x1,n1,r1,r2)")
EOF
for l in 'VDM("food","REG1") = 42 + 2 + 7 = 51 and VOM("food","REG1") = 24 + 51 =' \
  'n1 and 11 for n2, so sNATd("c1","n1","r2") = 3 / 14 = 0.21428573 (N009);' \
  't1 and 8 for t2, so PUR("c1","p1","c1","r1") = 12 (W004), and with S18 =' \
  'TIMP is 0.33333334 and every TRADEFOB 0.33333334 × 0.33333334 =' \
  'so TRADE1("x1","n1","r1","r2") = 6 / 14 × 15 = 6.4285717 (N006).'; do
  has_line "$repo/docs/programs.md" "$l"
done

# docs/programs.md: the long name of every header written, as the tables
# give it; the headers of arrays as read carry the input header's long
# name, and so do the copies.
python3 - "$repo/tools" "$repo/docs/programs.md" "$work" << 'EOF' || fail "programs.md: a long name is not the one written"
import re, sys
sys.path.insert(0, sys.argv[1])
import har_text
page, work = open(sys.argv[2]).read(), sys.argv[3]
sections = re.split(r"(?m)^## ([a-z_]+)$", page)
for prog, body in zip(sections[1::2], sections[2::2]):
    out = {h["header"]: h["longname"] for h in har_text.read_file(f"{work}/run-{prog}/output.har")}
    rows = re.findall(r'(?m)^\| `([A-Z0-9]+)` \|.* \| (?:"([^"|]*)"|the long name of ([A-Z0-9]+)[^|]*) \|$', body)
    written = [h for h in out if not h.startswith("XX")]
    if [r[0] for r in rows] != written:
        sys.exit(f"{prog}: the page lists {[r[0] for r in rows]}, the file holds {written}")
    inp = {}
    if any(r[2] for r in rows):
        inp = {h["header"]: h["longname"] for h in har_text.read_file(f"{work}/run-{prog}/input.har")}
    for head, text, source in rows:
        want = inp[source] if source else text
        if out[head] != want:
            sys.exit(f"{prog}: {head} has the long name {out[head]!r}, the page says {want!r}")
EOF
# A long name of one's own on an input header read as it is, and on one
# copied.
cd "$work/run-weskahalbin"
python3 "$repo/tools/har_text.py" show input.har | sed 's/header "R008" longname "[^"]*"/header "R008" longname "My endowments"/' > own.txt
python3 "$repo/tools/har_text.py" make own.txt own.har > /dev/null
sed -e 's/input.har/own.har/' -e 's/output.har/own-out.har/' weskahalbin.cmf > own.cmf
run 0 "$build/weskahalbin -cmf own.cmf"
python3 "$repo/tools/har_text.py" show own-out.har | grep -qF 'header "W008" longname "My endowments"' || fail "W008 does not carry R008's long name"
cd "$work/run-tunderal"
python3 "$repo/tools/har_text.py" show extra.har | sed 's/header "T002" longname "[^"]*"/header "T002" longname "Mine"/' > own.txt
python3 "$repo/tools/har_text.py" make own.txt own.har > /dev/null
sed -e 's/extra.har/own.har/' -e 's/copies.har/own-copies.har/' -e 's/output.har/own-out.har/' tunderal.cmf > own.cmf
run 0 "$build/tunderal -cmf own.cmf"
python3 "$repo/tools/har_text.py" show own-copies.har | grep -qF 'header "T002" longname "Mine"' || fail "the copy of T002 does not carry its long name"

# docs/programs.md: the elements that no formula sets keep the value of
# "initialise coefficients".
for p in pilvastu drabe_kint; do
  cd "$work/run-$p"
  sed 's/output.har/out7.har/' "$p.cmf" > seven.cmf
  echo 'initialise coefficients = 7 ;' >> seven.cmf
  run 0 "$build/$p -cmf seven.cmf"
done
python3 - "$repo/tools" "$work" << 'EOF' || fail "programs.md: initialise coefficients = 7 does not give what the page says"
import sys
sys.path.insert(0, sys.argv[1])
import har_text
work = sys.argv[2]
def at(h, *el):
    pos, stride = 0, 1
    for d, e in enumerate(el):
        pos += h["elements"][d].index(e) * stride
        stride *= len(h["elements"][d])
    return h["values"][pos]
def load(f):
    return {h["header"]: h for h in har_text.read_file(f)}
for name, cgds in (("output.har", 0), ("out7.har", 7)):
    t = load(f"{work}/run-pilvastu/{name}")["TRAD"]
    for n in t["elements"][0]:
        assert at(t, n, "cgds", "REG1", "REG2") == cgds, (name, n)
    assert at(t, "subsidy", "food", "REG1", "REG2") == 0, name
o0, o7 = load(f"{work}/run-drabe_kint/output.har"), load(f"{work}/run-drabe_kint/out7.har")
for r in ("r1", "r3"):
    assert at(o0["N009"], "c1", "n1", r) == 0 and at(o7["N009"], "c1", "n2", r) == 0.5, r
    assert at(o0["N011"], "n1", "r2") == 0 and at(o7["N011"], "n1", "r2") == 1 and at(o7["N011"], "n1", "r3") == 1
for h in ("N013", "N015", "N017", "N019", "N022", "N028", "N030"):
    assert o0[h]["values"] != o7[h]["values"], h
for h in ("N020", "N024", "N026"):
    assert o0[h]["values"] == o7[h]["values"], h
EOF
says docs/programs.md '(EDF, EDG, EDP, EXI, EIF, MDF, MIF) change with them'

# docs/programs.md: an extra statement that names VKB or POP reads R011 or
# R012, which the file must then hold.
cd "$work/run-weskahalbin"
python3 "$repo/tools/har_text.py" show input.har > in.txt
for st in 'xwrite VKB to file vk ;|R011' 'xdisplay VKB ;|R011' 'xwrite POP to file vk ;|R012'; do
  h=${st#*|}
  without_header in.txt "$h" > cut.txt
  python3 "$repo/tools/har_text.py" make cut.txt cut.har > /dev/null
  for f in input.har cut.har; do
    sed -e "s/input.har/$f/" -e 's/output.har/vk-out.har/' weskahalbin.cmf > vk.cmf
    printf 'xfile (new, text) vk "vk.txt" ;\n%s\n' "${st%|*}" >> vk.cmf
    if [ "$f" = input.har ]; then
      run 0 "$build/weskahalbin -cmf vk.cmf"
    else
      run 1 "$build/weskahalbin -cmf vk.cmf"
      has_line terminal.txt "There is no header '$h' on the file."
      has_line terminal.txt '(E-HEADER NOT FOUND)'
    fi
  done
done
says docs/programs.md "reads R011 or R012, and on a file without that header the run stops with \"There is no header 'R011' on the file.\" and \"E-HEADER NOT FOUND\"."

# docs/command_file.md: what "xtransfer unread" and "unwritten" copy.
# weskahalbin's input with two more headers, ZZ01 and XXAB: unread copies
# ZZ01 alone (not R011 and R012, which the model's reads name, nor S18,
# its set, nor XXAB), and not even ZZ01 when the run writes ZZ01 to the
# new file or another xtransfer copies it there; unwritten copies every
# header of the input but XXAB.
mkdir "$work/unread"
cd "$work/unread"
cp "$repo/examples/weskahalbin/weskahalbin.cmf" .
python3 "$repo/tools/har_text.py" show "$repo/examples/weskahalbin/input.har" > in.txt
printf '\n1 real header "ZZ01" ;\n5\n\n1 real header "XXAB" ;\n6\n' >> in.txt
python3 "$repo/tools/har_text.py" make in.txt input.har > /dev/null
while IFS='|' read -r extra copied; do
  [ -n "$copied" ] || continue
  cp weskahalbin.cmf copy.cmf
  printf 'xfile (new) copies "copies.har" ;\n%b\n' "$extra" >> copy.cmf
  run 0 "$build/weskahalbin -cmf copy.cmf"
  got=$(python3 "$repo/tools/har_text.py" show copies.har | sed -n 's/.* header "\([^"]*\)".*/\1/p' | grep -v '^XXC' | tr '\n' ' ')
  [ "$got" = "$copied " ] || fail "command_file.md: '$extra' copied '$got', not '$copied '"
done << 'EOF'
xtransfer unread from file input to file copies ;|ZZ01
xtransfer unread from file input to file copies ;\nxwrite VERNUM to file copies header "ZZ01" ;|ZZ01
xtransfer "ZZ01" from file input to file copies ;\nxtransfer unread from file input to file copies ;|ZZ01
xtransfer unwritten from file input to file copies ;|S18 R002 R006 R008 R009 R010 R011 R012 R013 ZZ01
EOF
says docs/command_file.md 'whether the run carries the read out or not (weskahalbin copies neither R011 nor R012, which it reads only for an extra statement that names VKB or POP)'
says docs/command_file.md 'the headers whose names begin with `XX` (the new file has creation headers of its own), those that the run writes to the new file and those that another `xtransfer` copies to it; `unwritten` copies every header but the last three kinds'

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
: > empty.har
run 1 "python3 '$repo/tools/har_text.py' show empty.har"
has_line terminal.txt 'har_text.py: empty.har: not a Header Array file (the file is empty)'

# make's reports of data_files.md: the set line of four regions over
# arrays of three, one value of I002 left out, a word that is no number,
# a set name the programs refuse, and element names that a program reads
# only in the flexible style (written, with a warning).
python3 "$repo/tools/har_text.py" show "$repo/examples/pilvastu/basedata.har" > basedata.txt
sed 's/^set REG (REG1, REG2, REG3) ;$/set REG (north, south, east, west) ;/' basedata.txt > four.txt
run 1 "python3 '$repo/tools/har_text.py' make four.txt four.har"
has_line terminal.txt 'har_text.py: four.txt:10: I001: set REG has 4 elements, the size is 3'
sed '16s/^4 7 10$/4 7/' basedata.txt > short.txt
run 1 "python3 '$repo/tools/har_text.py' make short.txt short.har"
has_line terminal.txt 'har_text.py: short.txt:14: I002: expected 3 values, found 2'
sed '16s/^4 /1_000 /' basedata.txt > word.txt
run 1 "python3 '$repo/tools/har_text.py' make word.txt word.har"
has_line terminal.txt 'har_text.py: word.txt:16: 1_000 is not a number (reals are at most about 3.4e38)'
says docs/data_files.md '`har_text.py: basedata.txt:16: 1_000 is not a number (reals are at most about 3.4e38)`'
sed 's/^set COM (/set C-M (/; s/coefficient \(I0[0-9]*\)(COM/coefficient \1(C-M/' basedata.txt > set.txt
run 1 "python3 '$repo/tools/har_text.py' make set.txt set.har"
has terminal.txt 'the set name C-M holds "-" (only letters, digits, "_" and "@" are allowed)'
says docs/data_files.md '(`the set name C-M holds "-" (only letters, digits, "_" and "@" are allowed)`)'
for f in four short word set; do [ ! -e $f.har ] || fail "make left $f.har after an error"; done
for n in north-east 1north; do
  sed "0,/^set REG (REG1, REG2, REG3) ;\$/s//set REG ($n, south, east) ;/" basedata.txt > name.txt
  run 0 "python3 '$repo/tools/har_text.py' make name.txt name.har"
  has terminal.txt "har_text.py: name.txt:9: warning: the element name $n "
  has terminal.txt '(a program reads it into a set only with "set elements read style = flexible ;")'
done
says docs/data_files.md 'warning: the element name north-east holds "-" (a program reads it into a set only with "set elements read style = flexible ;")`'

# docs/data_files.md: the words of the table of numbers.  The reals that
# it shows are read by pilvastu from its weights and by make, the others
# refused by both; and the two values that the page works out.
cp -R "$repo/examples/pilvastu" "$work/numbers"
cd "$work/numbers"
printf 'WHS = no ;\nxfile (new) probe "probe.har" ;\nxwrite AUX35 to file probe header "W" ;\n' >> pilvastu.cmf
python3 - "$repo" "$build" << 'EOF' || fail "docs/data_files.md: a word of the table of numbers is not read as it says"
import os, re, struct, subprocess, sys
repo, build = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(repo, "tools"))
import har_text
row = next(l for l in open(os.path.join(repo, "docs", "data_files.md")) if l.startswith("| a real |"))
shown, refused = row.split("|")[3].split("; not ")
cases = [(w, True) for w in re.findall(r"`([^`]+)`", shown)] + [(w, False) for w in re.findall(r"`([^`]+)`", refused)]
cases += [("269538320.0000000149", 269538336.0), ("3.4028235677973365e38", struct.unpack("<f", bytes.fromhex("ffff7f7f"))[0])]
bad = 0
for word, want in cases:
    with open("weights.txt", "w") as f:
        f.write(f"3 real ;\n{word} 1 1\n3 real ;\n1 1 1\n")
    with open("word.txt", "w") as f:
        f.write(f'3 real header "W" ;\n{word} 1 1\n')
    ran = subprocess.run([os.path.join(build, "pilvastu"), "-cmf", "pilvastu.cmf"], capture_output=True).returncode == 0
    made = subprocess.run([sys.executable, os.path.join(repo, "tools", "har_text.py"), "make", "word.txt", "word.har"],
                          capture_output=True).returncode == 0
    if ran != bool(want) or made != bool(want):
        print(f"FAIL: '{word}': pilvastu {'read' if ran else 'refused'} it, make {'read' if made else 'refused'} it",
              file=sys.stderr)
        bad += 1
    elif want is not True and want is not False:
        got = [h for h in har_text.read_file("probe.har") if h["header"] == "W"][0]["values"][0]
        mine = har_text.read_file("word.har")[0]["values"][0]
        if got != want or mine != want:
            print(f"FAIL: '{word}' is read as {got} by pilvastu, {mine} by make, not {want}", file=sys.stderr)
            bad += 1
sys.exit(1 if bad else 0)
EOF

# docs/data_files.md: what show says of a second header of one name and of
# a name with a byte that is not printable, and what pilvastu says of them.
cd "$work"
for change in '3 1 twice' '2 255 odd'; do
  set -- $change
  python3 - "$repo/examples/pilvastu/basedata.har" "$1" "$2" "$3.har" << 'EOF'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.index(b"I004") + int(sys.argv[2])
data[at] = data[at] ^ 1 if sys.argv[3] == "1" else 0xCF
open(sys.argv[4], "wb").write(data)
EOF
  run 1 "python3 '$repo/tools/har_text.py' show $3.har"
  if [ "$3" = twice ]; then
    has_line terminal.txt "har_text.py: twice.har: damaged in header 'I005' at byte 2079: a second header I005 (the first is at byte 1553)"
    has_line "$repo/docs/data_files.md" "har_text.py: twice.har: damaged in header 'I005' at byte 2079: a second header I005 (the first is at byte 1553)"
  else
    has terminal.txt "damaged in header 'I0\xcf4' at byte 1559: the header name holds the byte 0xcf, not a printable character"
    says docs/data_files.md "\`damaged in header 'I0\\xcf4' at byte 1559: the header name holds the byte 0xcf, not a printable character\`"
  fi
  mkdir "$work/hdr-$3"
  cp "$3.har" "$work/hdr-$3/basedata.har"
  cp "$repo/examples/pilvastu/weights.txt" "$repo/examples/pilvastu/pilvastu.cmf" "$work/hdr-$3/"
  cd "$work/hdr-$3"
  run 1 "$build/pilvastu -cmf pilvastu.cmf"
  has_line terminal.txt "There is no header 'I004' on the file."
  cd "$work"
done
python3 "$repo/tools/har_text.py" show "$repo/examples/weskahalbin/input.har" 2> said.txt | head -1 > first.txt
[ "$(cat first.txt)" = '! 9 headers' ] && [ ! -s said.txt ] || fail "show | head -1: '$(cat first.txt)', '$(cat said.txt)'"
# make warns of a strings header that holds one name twice, and writes it.
cp -R "$repo/examples/weskahalbin" "$work/twice"
cd "$work/twice"
python3 "$repo/tools/har_text.py" show input.har |
  awk 'index($0, "header \"S18\"") { print "2 strings length 12 header \"S18\" longname \"Elements of set 18\" ;"; print "c2"; print "c2"; skip = 1; next }
    skip && /^$/ { skip = 0 } !skip' > input.txt
python3 "$repo/tools/har_text.py" make input.txt input.har > wrote.txt 2> said.txt || fail "make refused S18 = {c2, c2}"
has_line wrote.txt 'Wrote input.har: 9 headers.'
has_line said.txt 'har_text.py: input.txt:3: warning: S18 holds the name c2 twice (a program that reads it as a set stops: "E-Duplicate names")'
has_line "$repo/docs/data_files.md" 'har_text.py: input.txt:3: warning: S18 holds the name c2 twice (a program that reads it as a set stops: "E-Duplicate names")'
run 1 "$build/weskahalbin -cmf weskahalbin.cmf"
has_line terminal.txt "Element numbers 1 and 2 are the same 'c2' (ignoring case)."
has_line terminal.txt '(E-Duplicate names)'
# docs/data_files.md: a Header Array file cut short.
for cut in half end record; do
  mkdir "$work/cut-$cut"
  cd "$work/cut-$cut"
  cp "$repo/examples/pilvastu/weights.txt" "$repo/examples/pilvastu/pilvastu.cmf" .
  size=$(wc -c < "$repo/examples/pilvastu/basedata.har")
  case $cut in
    half) keep=$((size / 2)) ;;
    end) keep=$((size * 95 / 100)) ;;
    *) keep=719 ;;
  esac
  head -c "$keep" "$repo/examples/pilvastu/basedata.har" > basedata.har
  run 1 "$build/pilvastu -cmf pilvastu.cmf"
  has_line terminal.txt '(The program terminated with an error.)'
  if [ "$cut" = half ]; then
    for l in "%% File 'basedata.har' is damaged" "(found in header 'I013')." '(E--END OF FILE DURING READ)' \
      '%% WARNING. Problem in reading the Creation Information from this file..' \
      '(Is this file really a Header Array file?)' 'Despite that, continue executing the program.'; do
      has_line terminal.txt "$l"
      has_line "$repo/docs/data_files.md" "$l"
    done
    has_line terminal.txt '(E-File not opened)'
    grep -q '^ Reading ' terminal.txt && fail "a file cut in half was read"
  elif [ "$cut" = end ]; then
    has_line terminal.txt 'File is: basedata.har'
    has terminal.txt 'STOP since end of file reached during'
    has_line terminal.txt '(E--END OF FILE DURING READ)'
    has_line terminal.txt "Reading 'INP22'"
  else
    for l in '**STOP since error during read from unit number 82.' 'File is: basedata.har' \
      'Tried to read past end-of-file record' '(E-Read error)' '(E-File not opened)'; do
      has_line terminal.txt "$l"
    done
    grep -q 'found in header' terminal.txt && fail "a file cut inside a record names a header"
  fi
done
says docs/data_files.md 'the opening stops with "STOP since error during read from unit number 82.", the file'"'"'s name (`File is: basedata.har`), "Tried to read past end-of-file record" and "(E-Read error)", without a header, then "(E-File not opened)"'

says docs/data_files.md 'and then "(E-File not opened)" and "(The program terminated with an error.)".'
says docs/data_files.md '"(E--END OF FILE DURING READ)", and the line above them names the array: `Reading '"'INP13'"'`'

# docs/data_files.md: what pilvastu says of its base data cut at each kind
# of place: after a whole description whose values the rest cannot hold
# (inside a record and between two), inside a record otherwise, right
# after a header record, between two records of a header's data, and at
# the end of a header.
mkdir "$work/cuts"
cd "$work/cuts"
cp "$repo/examples/pilvastu/weights.txt" "$repo/examples/pilvastu/pilvastu.cmf" .
while IFS='|' read -r keep said; do
  [ -n "$keep" ] || continue
  head -c "$keep" "$repo/examples/pilvastu/basedata.har" > basedata.har
  run 1 "$build/pilvastu -cmf pilvastu.cmf"
  case $said in
    header=*)
      has_line terminal.txt "(found in header '${said#header=}')."
      has_line terminal.txt '(E--END OF FILE DURING READ)'
      has_line terminal.txt '(E-File not opened)' ;;
    record)
      has_line terminal.txt 'Tried to read past end-of-file record'
      has_line terminal.txt '(E-Read error)'
      has_line terminal.txt '(E-File not opened)' ;;
    name)
      has terminal.txt 'STOP since end of file reached during'
      has_line terminal.txt '(E-File not opened)' ;;
    read=*)
      has terminal.txt 'STOP since end of file reached during'
      has_line terminal.txt "Reading '${said#read=}'"
      grep -q '(E-File not opened)' terminal.txt && fail "cut at $keep: the file was not opened" ;;
    missing=*)
      has_line terminal.txt "There is no header '${said#missing=}' on the file."
      has_line terminal.txt '(E-HEADER NOT FOUND)' ;;
  esac
  case $said in
    header=*) has_line terminal.txt "%% File 'basedata.har' is damaged" ;;
    *)
      grep -q 'found in header' terminal.txt && fail "cut at $keep names a header"
      has_line terminal.txt 'File is: basedata.har' ;;
  esac
done << 'EOF'
7198|header=I013
7052|header=I013
306|header=I001
719|record
244|record
13982|record
184|name
7340|read=INP13
382|read=INP01
626|missing=I002
EOF
says docs/data_files.md 'With pilvastu'"'"'s `basedata.har` cut in half (7198 bytes: the description of I013 announces 336 bytes of values, and 241 follow it),'
says docs/data_files.md '"(E-File not opened)": so with the file cut to its first 719 bytes, inside the description of I002.'
says docs/data_files.md '`Reading '"'INP13'"'` with the file cut to 7340 bytes, before the values of I013, and `Reading '"'INP22'"'` with 95 % of it kept.'
says docs/data_files.md '"There is no header '"'I002'"' on the file." and "(E-HEADER NOT FOUND)" with the file cut after I001.'

# docs/command_file.md and running.md: the messages of a Command file or a
# Stored-input file that stops the run name the file and the line, and the
# log that the list of errors points at is there.
cp -R "$repo/examples/pilvastu" "$work/messages"
cd "$work/messages"
sed 's/^file output = output.har ;$/file output = "output.har ;/' pilvastu.cmf > run.cmf
run 1 "$build/pilvastu -cmf run.cmf"
for l in 'file output = "output.har ;' '%% No matching quote for quote in position 15.' '(Line 5 of the file.)' \
  'File is: run.cmf' "(To see the error(s), look at the LOG file 'pilvastu-stopped.log'.)"; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/command_file.md" "$l"
done
[ "$(grep -c '%% No matching quote for quote in position 15.' terminal.txt)" = 2 ] ||
  fail "the unmatched quote is not shown in both passes"
has pilvastu-stopped.log '%% No matching quote for quote in position 15.'
says docs/command_file.md 'which is shown while the lines are counted and again while they are read'
: > run.cmf
run 1 "$build/pilvastu -cmf run.cmf"
for l in "%% No name has been given to data file with logical name 'basedata'." '(The Command file is empty.)' \
  'File is: run.cmf'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/command_file.md" "$l"
done
printf '! nothing yet\n\n' > run.cmf
run 1 "$build/pilvastu -cmf run.cmf"
has_line terminal.txt '(The Command file holds no statements.)'
says docs/command_file.md '("(The Command file holds no statements.)" when it has lines)'
cp pilvastu.cmf run.cmf
printf 'xset XX (nowhere) ;\nxsubset XX is subset of REG ;\n' >> run.cmf
run 1 "$build/pilvastu -cmf run.cmf"
for l in "(Elements of set 'REG' read from header 'REG'.)" 'File is: basedata.har' '(E-Subset declaration not satisfied)'; do
  has_line terminal.txt "$l"
done
says docs/command_file.md "\"(Elements of set 'REG' read from header 'REG'.)\" and \"File is: basedata.har\""
printf 'nds\nzzz\n' > pilvastu.sti
run 1 "$build/pilvastu -sti pilvastu.sti"
for l in 'Invalid option code' '(Line 2 of the file.)' 'File is: pilvastu.sti' '(E-Unexpected input in non-recovery mode)'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/running.md" "$l"
done
printf 'nds\n \nbasedata.har\n' > pilvastu.sti
run 1 "$build/pilvastu -sti pilvastu.sti"
has_line terminal.txt '** END OF FILE reached during a read from'
has_line terminal.txt 'the Stored-input file on unit number 52.'
has_line terminal.txt 'File is: pilvastu.sti'
says docs/running.md 'stops it with "** END OF FILE reached during a read from the Stored-input file on unit number 52." and the file'"'"'s name ("File is: pilvastu.sti")'

# docs/data_files.md: a sparse header of 1000x1000x2000 values, 10 of them
# not zero, written by the page's description of the bytes, is copied
# sparse by a run of less than 1 GB of address space; with 2000x1000x2000
# values it is damage of its file.
for cells in 1000 2000; do
  mkdir "$work/sparse-$cells"
  cd "$work/sparse-$cells"
  cp "$repo/examples/pilvastu/basedata.har" "$repo/examples/pilvastu/weights.txt" "$repo/examples/pilvastu/pilvastu.cmf" .
  python3 - "$cells" << 'EOF'
import struct, sys
def rec(b):
    return struct.pack("<i", len(b)) + b + struct.pack("<i", len(b))
pos = [1 + k * 199999999 for k in range(10)]
val = [k + 0.5 for k in range(10)]
out = rec(b"ZBR ") + rec(b"    RLSPSE" + b"Ten values".ljust(70) + struct.pack("<8i", 7, int(sys.argv[1]), 1000, 2000, 1, 1, 1, 1))
out += rec(b"    " + struct.pack("<3i", 10, 4, 4) + b" " * 80)
out += rec(b"    " + struct.pack("<3i", 1, 10, 10) + struct.pack("<10i", *pos) + struct.pack("<10f", *val))
open("extra.har", "wb").write(out)
EOF
  printf '%s\n' 'xfile extra "extra.har" ;' 'xfile (new) copies "copies.har" ;' \
    'xtransfer "ZBR" from file extra to file copies ;' >> pilvastu.cmf
  if [ "$cells" = 1000 ]; then
    # AddressSanitizer reserves more address space than the limit allows:
    # its build runs the copy without the limit.
    limit="ulimit -v 1048576 && "
    grep -q '^VX_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null && limit=""
    run 0 "$limit$build/pilvastu -cmf pilvastu.cmf"
    python3 - << 'EOF' || fail "data_files.md: the sparse header is not copied unchanged"
def records(path):
    import struct
    b, r, p = open(path, "rb").read(), [], 0
    while p < len(b):
        n = struct.unpack_from("<i", b, p)[0]
        r.append(b[p + 4:p + 4 + n])
        p += n + 8
    return r[r.index(b"ZBR "):][:4]
assert records("copies.har") == records("extra.har")
EOF
  else
    run 1 "$build/pilvastu -cmf pilvastu.cmf"
    for l in 'Sparse data of 4000000000 values: 32-bit positions reach at most 2147483647.' \
      "%% File 'extra.har' is damaged" "(found in header 'ZBR')." '(E-Sparse array too large for its positions)'; do
      has_line terminal.txt "$l"
    done
    says docs/data_files.md '"Sparse data of 4000000000 values: 32-bit positions reach at most 2147483647.", the file and the header named, and "(E-Sparse array too large for its positions)".'
  fi
done
says docs/data_files.md 'one of 1000x1000x2000 values of which 10 are not zero is copied by a run of a few megabytes.'

# docs/command_file.md: NWR = yes makes no new data file in any program:
# the outputs of an earlier run, its copies, xfiles and text files among
# them, stay as they were, bytes and time alike (with an xtransfer, which
# alone made pilvastu and weskahalbin write); where they are not, none is
# made.
for p in pilvastu drabe_kint weskahalbin morlak tunderal; do
  cp -R "$repo/examples/$p" "$work/nwr-$p"
  cd "$work/nwr-$p"
  input=$(sed -n 's/^file \([a-z]*\) = \([a-z_]*\.har\) ;$/\1 \2/p' "$p.cmf" | while read -r l f; do
    [ -f "$f" ] && echo "$l"
  done | head -n 1)
  if [ -z "$input" ]; then
    cp "$repo/examples/pilvastu/basedata.har" xin.har
    echo 'xfile xin "xin.har" ;' >> "$p.cmf"
    input=xin
  fi
  printf '%s\n' 'xfile (new) xcopies "xcopies.har" ;' "xtransfer unread from file $input to file xcopies ;" >> "$p.cmf"
  ls > "$work/nwr-before.txt"
  run 0 "$build/$p -cmf $p.cmf"
  ls | grep -v -x -F -f "$work/nwr-before.txt" | grep -v -x -e terminal.txt -e "$p.log" -e "$p.dis" > "$work/nwr-outputs.txt" || true
  grep -q -x xcopies.har "$work/nwr-outputs.txt" || fail "NWR, $p: the sound run wrote no xcopies.har"
  # An old time, so that a file written again would show it.
  while read -r f; do touch -d '2020-01-01 00:00' "$f"; done < "$work/nwr-outputs.txt"
  snapshot() { while read -r f; do printf '%s %s\n' "$(cksum < "$f")" "$(stat -c %Y "$f")"; done < "$work/nwr-outputs.txt"; }
  snapshot > "$work/nwr-sound.txt"
  echo 'NWR = yes ;' >> "$p.cmf"
  run 0 "$build/$p -cmf $p.cmf"
  has_line terminal.txt '(Doing no writes.)'
  snapshot | cmp -s - "$work/nwr-sound.txt" || fail "NWR, $p: an earlier output changed: $(tr '\n' ' ' < "$work/nwr-outputs.txt")"
  while read -r f; do
    if grep -qF "'$f' has been deleted" terminal.txt; then fail "NWR, $p: '$f' has been deleted"; fi
    rm -f "$f"
  done < "$work/nwr-outputs.txt"
  run 0 "$build/$p -cmf $p.cmf"
  while read -r f; do
    if [ -e "$f" ]; then fail "NWR, $p: $f made"; fi
  done < "$work/nwr-outputs.txt"
done
says docs/command_file.md 'no writes: no new data file is made, neither the outputs nor the copies of `TRANSFER` statements and `xtransfer`, xfiles or text files, and an earlier file of such a name stays as it was'

# docs/data_files.md: with WHS = no an xtransfer writes a sparse header in
# full, with its values; one whose full form is more than the run can
# have is refused; positions that do not rise are damage of the file.
# The headers are written by the page's description of the bytes.
sparse_zbr() {  # FILE, DIMENSIONS (AxB...), POSITIONS, VALUES (comma-separated)
  python3 - "$@" << 'EOF'
import struct, sys
def rec(b):
    return struct.pack("<i", len(b)) + b + struct.pack("<i", len(b))
dims = [int(x) for x in sys.argv[2].split("x")]
dims += [1] * (7 - len(dims))
pos = [int(x) for x in sys.argv[3].split(",")]
val = [float(x) for x in sys.argv[4].split(",")]
n = len(pos)
out = rec(b"ZBR ") + rec(b"    RLSPSE" + b"Sparse values".ljust(70) + struct.pack("<8i", 7, *dims))
out += rec(b"    " + struct.pack("<3i", n, 4, 4) + b" " * 80)
out += rec(b"    " + struct.pack("<3i", 1, n, n) + struct.pack("<%di" % n, *pos) + struct.pack("<%df" % n, *val))
open(sys.argv[1], "wb").write(out)
EOF
}
mkdir "$work/whs"
cd "$work/whs"
cp "$repo/examples/pilvastu/basedata.har" "$repo/examples/pilvastu/weights.txt" "$repo/examples/pilvastu/pilvastu.cmf" .
printf '%s\n' 'WHS = no ;' 'xfile extra "extra.har" ;' 'xfile (new) copies "copies.har" ;' \
  'xtransfer "ZBR" from file extra to file copies ;' >> pilvastu.cmf
sparse_zbr extra.har 2x5 2,5,9 1.5,-2,4
run 0 "$build/pilvastu -cmf pilvastu.cmf"
python3 - << 'EOF' || fail "data_files.md: with WHS = no the copy of a sparse header is not written in full"
d = open("copies.har", "rb").read()
at = d.index(b"ZBR ")
assert d[at + 16:at + 22] == b"RLFULL", d[at + 16:at + 22]
EOF
python3 "$repo/tools/har_text.py" show copies.har > copies.txt || fail "har_text.py show copies.har"
for l in '2 5 real row_order header "ZBR" longname "Sparse values" ;' '0 0 -2 0 4' '1.5 0 0 0 0'; do
  has_line copies.txt "$l"
done
says docs/data_files.md 'With `WHS = no ;` every copy is written in full, a sparse header too, with the same values,'
# (The sanitizer's build, without the limit, could have the memory.)
if ! grep -q '^VX_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  sparse_zbr extra.har 1000x1000x2000 1,199999999 1.5,2.5
  run 1 "ulimit -v 1048576 && $build/pilvastu -cmf pilvastu.cmf"
  for l in "%% Header 'ZBR' of file 'extra.har' is stored sparsely." \
    'With WHS = no it is copied in full: its 2000000000 values take' \
    '8000000000 bytes, more memory than this run can have.' '(E-Full form of a sparse header too large)'; do
    has_line terminal.txt "$l"
  done
  [ -e copies.har ] || fail "data_files.md: the refused copy removed the earlier copies.har"
  says docs/data_files.md "refused before that memory is asked for, with \"%% Header 'ZBR' of file 'extra.har' is stored sparsely.\", \"With WHS = no it is copied in full: its 2000000000 values take 8000000000 bytes, more memory than this run can have.\" and \"(E-Full form of a sparse header too large)\"."
fi
rm -f copies.har
sparse_zbr extra.har 2x5 2,5,5,9 1,2,3,4
run 1 "$build/pilvastu -cmf pilvastu.cmf"
for l in 'Sparse position 5 follows position 5: the positions of a sparse header rise.' \
  "%% File 'extra.har' is damaged" "(found in header 'ZBR')." '(E-k_NZ/NumNZThisHA problem - sparse case)'; do
  has_line terminal.txt "$l"
done
[ -e copies.har ] && fail "data_files.md: a copy of a damaged sparse header left copies.har"
says docs/data_files.md 'positions 2, 5, 5, 9, "Sparse position 5 follows position 5: the positions of a sparse header rise."'

# docs/command_file.md: a CVL file named as a file that the run reads is
# refused before anything is written, in every program: the first input
# that the Command file names (morlak, which reads none, an old xfile).
for p in pilvastu drabe_kint weskahalbin morlak tunderal; do
  cp -R "$repo/examples/$p" "$work/cvl-$p"
  cd "$work/cvl-$p"
  input=$(sed -n 's/^file [a-z]* = \([a-z_]*\.har\) ;$/\1/p' "$p.cmf" | while read -r f; do
    [ -f "$f" ] && echo "$f"
  done | head -n 1)
  if [ -n "$input" ]; then
    cp "$input" w.cvl
    sed "s/= $input ;/= w.cvl ;/" "$p.cmf" > run.cmf
    says="This is the data file with logical name"
  else
    cp "$p.cmf" w.cvl
    { cat "$p.cmf"; echo 'xfile (old) prev "w.cvl" ;'; } > run.cmf
    says="This is the xfile with logical name 'prev' of this run,"
  fi
  echo 'CVL file = w ;' >> run.cmf
  cp w.cvl w.cvl.before
  run 1 "$build/$p -cmf run.cmf"
  has_line terminal.txt "%% UNABLE TO CREATE NEW FILE 'w.cvl'."
  has terminal.txt "$says"
  has_line terminal.txt '(E-Unable to open CVL file)'
  cmp -s w.cvl w.cvl.before || fail "$p: CVL file = w ; changed the input w.cvl"
  grep -q 'has been deleted' terminal.txt && fail "$p: CVL file = w ; deleted a file"
done
cd "$work/cvl-pilvastu"
sed 's/= weights.txt ;/= w.cvl ;/' pilvastu.cmf > w.cmf
cp weights.txt w.cvl
echo 'CVL file = w ;' >> w.cmf
run 1 "$build/pilvastu -cmf w.cmf"
has_line terminal.txt "%% UNABLE TO CREATE NEW FILE 'w.cvl'."
has_line terminal.txt "This is the data file with logical name 'weights' of this run,"
cmp -s w.cvl weights.txt || fail "CVL file = w ; changed the input w.cvl"
says docs/command_file.md "with \`file weights = w.cvl ;\`, \`CVL file = w ;\` stops the run with status 1 (\"%% UNABLE TO CREATE NEW FILE 'w.cvl'. This is the data file with logical name 'weights' of this run,\") and \`w.cvl\` is left as it was."
# A sound run with "CVL file = yes ;" names it after the Command file.
cp pilvastu.cmf yes.cmf
echo 'CVL file = yes ;' >> yes.cmf
run 0 "$build/pilvastu -cmf yes.cmf"
[ -s yes.cvl ] || fail "CVL file = yes ; in yes.cmf wrote no yes.cvl"
says docs/command_file.md '`CVL file = yes ;` names it `<cmf>.cvl`'

# docs/running.md: a new Command file that is a link to the log named on
# the command line is refused before either is written.
cd "$work/cvl-pilvastu"
grep -v 'log file' pilvastu.cmf > run.cmf
ln -s same.cmf lnk.cmf
run 1 "$build/pilvastu -cmf run.cmf -log same.cmf -newcmf=lnk"
for l in "%% UNABLE TO CREATE NEW FILE 'lnk.cmf'." "This is the log file 'same.cmf' of this run,"; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/running.md" "$l"
done
[ "$(readlink lnk.cmf)" = same.cmf ] || fail "-newcmf=lnk replaced the link lnk.cmf"
says docs/running.md 'With `ln -s same.cmf lnk.cmf`, `pilvastu -cmf run.cmf -log same.cmf -newcmf=lnk` stops with status 1 before it writes `lnk.cmf`:'

# docs/data_files.md: a flag of the Auxiliary Statement file outside its
# set (the preliminary-pass flag of the READ of INP01, 19 bytes after its
# object name) is damage of that file.
# aux_copy DIR SUFFIX: a new work directory DIR with pilvastu's example
# inputs, the program and its auxiliary file of the other suffix than
# SUFFIX (axs or axt), which the case then writes damaged.
aux_copy() {
  mkdir "$work/$1"
  cd "$work/$1"
  cp "$repo/examples/pilvastu/basedata.har" "$repo/examples/pilvastu/weights.txt" "$repo/examples/pilvastu/pilvastu.cmf" .
  if [ "$2" = axs ]; then cp "$build/pilvastu" "$build/pilvastu.axt" .; else cp "$build/pilvastu" "$build/pilvastu.axs" .; fi
}
aux_copy aux-flag axs
python3 - "$build/pilvastu.axs" pilvastu.axs << 'EOF' || fail "no READ of INP01 in pilvastu.axs"
import sys
b = bytearray(open(sys.argv[1], "rb").read())
at = b.find(b"INP01          \0\0\0\0yrow")
assert at > 0
b[at + 19] = ord("q")
open(sys.argv[2], "wb").write(b)
EOF
run 1 "./pilvastu -cmf pilvastu.cmf"
has terminal.txt "pilvastu.axs' is damaged"
has "$repo/docs/data_files.md" "%% File '/path/to/work/pilvastu.axs' is damaged"
for l in '(found in the statement records).' '(E-Unexpected PRELRD)'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/data_files.md" "$l"
done
[ -e output.har ] && fail "a run on a damaged statement file wrote output.har"
grep -q "Reading 'INP01'" terminal.txt && fail "the READ with a damaged flag was carried out"

# docs/data_files.md: a count of the Auxiliary Table file that sizes a
# table (NOMF, the number of set mappings) held to the header of the table
# before memory is taken: the run stops within 256 MB of address space
# (the damaged count asks for about 800 MB).
aux_copy aux-count axt
python3 - "$build/pilvastu.axt" pilvastu.axt << 'EOF' || fail "no header NOMF in pilvastu.axt"
import struct, sys
b = bytearray(open(sys.argv[1], "rb").read())
at = b.find(b"NOMF")
assert at > 0
p = at + 4 + 4  # the header record's trailing length
p += 4 + struct.unpack_from("<i", b, p)[0] + 4  # the description record
struct.pack_into("<i", b, p + 4 + 32, 100000000)  # the value, 32 bytes into the values record
open(sys.argv[2], "wb").write(b)
EOF
limit="ulimit -v 262144 && "
grep -q '^VX_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null && limit=""
run 1 "$limit./pilvastu -cmf pilvastu.cmf"
has terminal.txt "pilvastu.axt' is damaged"
has "$repo/docs/data_files.md" "%% File '/path/to/work/pilvastu.axt' is damaged"
for l in '%% The count NOMF of the AXT file is 100000000,' "but the file has no header 'MFDM'." \
  "(found in header 'NOMF')." '(E-Incompatible Auxiliary files)'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/data_files.md" "$l"
done
[ -e output.har ] && fail "a run on a damaged Table file wrote output.har"

# docs/running.md: a run of another name of a running Command file (a
# symbolic or a hard link) is refused, whichever of the two starts first,
# and changes no file; a Command file in a read-only directory stops the
# run where its work file cannot be made, with the system's reason.
cp -R "$repo/examples/pilvastu" "$work/links"
cd "$work/links"
cp "$work/meet/held.py" .
mv pilvastu.cmf run.cmf
ln -s run.cmf lnk.cmf
ln run.cmf hard.cmf
for pair in 'run.cmf lnk.cmf' 'lnk.cmf run.cmf' 'run.cmf hard.cmf' 'hard.cmf run.cmf'; do
  set -- $pair
  said=$(python3 held.py "$build/pilvastu" second "$1" "$2")
  [ "$said" = 'second 1 first 0 same' ] || fail "a run of $2 while one of $1 goes on: $said"
  has terminal.txt "%% Command file '$2'"
  has_line terminal.txt '(E-Unable to open EXS file)'
  [ ! -e run.exs ] && [ ! -e lnk.exs ] && [ ! -e hard.exs ] || fail "the runs of $pair left: $(ls | tr '\n' ' ')"
done
has_line terminal.txt "%% Command file 'run.cmf' is in use."
python3 held.py "$build/pilvastu" second run.cmf lnk.cmf > /dev/null
for l in "%% Command file 'lnk.cmf' (a link to 'run.cmf') is in use." \
  'Another run is using this file as its Command file by another name (a' \
  'symbolic or hard link), and two runs of one Command file cannot go on at' \
  'once: run this one when it has ended.'; do
  has_line terminal.txt "$l"
  has_line "$repo/docs/running.md" "$l"
done
says docs/running.md 'is refused the same way, whichever of the two starts first, and changes no file either'
mkdir ro
cp run.cmf ro/run.cmf
chmod a-w ro
before=$(ls | tr '\n' ' ')
reason=
if [ "$(id -u)" -ne 0 ]; then
  run 1 "$build/pilvastu -cmf ro/run.cmf"
  reason='Permission denied'
elif unshare -m true 2> /dev/null; then
  # No mode stops root: ro made read-only by a mount of its own, seen only
  # by the run.
  run 1 "unshare -m sh -c 'mount --bind -o ro \"$PWD/ro\" \"$PWD/ro\" && $build/pilvastu -cmf ro/run.cmf'"
  reason='Read-only file system'
else
  echo "docs_examples: no read-only directory for root here: the run from ro/run.cmf is not tried" >&2
fi
if [ -n "$reason" ]; then
  has_line terminal.txt "%% UNABLE TO CREATE NEW FILE 'ro/run.exs'."
  has_line terminal.txt "$reason"
  for l in 'This is the work file that a run keeps beside its Command file while it' \
    'goes on: copy the Command file to a directory where files can be made.' '(E-Unable to open EXS file)'; do
    has_line terminal.txt "$l"
    has_line "$repo/docs/running.md" "$l"
  done
  grep -q 'IOSTAT' terminal.txt && fail "the run from a read-only directory stopped later: $(grep IOSTAT terminal.txt)"
  [ "$(ls ro)" = run.cmf ] || fail "the run from a read-only directory left there: $(ls ro | tr '\n' ' ')"
  [ "$(ls | grep -vx pilvastu-stopped.log | tr '\n' ' ')" = "$before" ] && [ -e pilvastu-stopped.log ] ||
    fail "the run from a read-only directory left: $(ls | tr '\n' ' ')"
  says docs/running.md 'the run stops at once with status 1, naming it and the system'"'"'s reason'
fi
chmod u+w ro

# README: the number of compiler processes reaches the build of both
# set-up scripts, which give cmake --build no number of their own.
has "$repo/README.md" '`CMAKE_BUILD_PARALLEL_LEVEL=2 ./scripts/example.sh`'
for f in build.sh test.sh; do
  grep -q 'cmake --build' "$repo/scripts/$f" || fail "scripts/$f does not build with cmake --build"
  grep 'cmake --build' "$repo/scripts/$f" | grep -q -- ' -j\| --parallel' && fail "scripts/$f gives cmake --build a number of jobs"
done
grep -q 'scripts/build.sh' "$repo/scripts/example.sh" || fail "scripts/example.sh does not build with scripts/build.sh"

# docs/running.md: the lines "ZGRWCMF. Translated line=..." of a line with
# <pN> (given or not, in a comment too) and none for <cmf> alone; the
# elapsed time of the calculation in a run without error, and the total
# alone in a failed run.
mkdir "$work/translated"
cd "$work/translated"
cp "$repo/examples/pilvastu/basedata.har" "$repo/examples/pilvastu/weights.txt" .
sed -e 's/^file output = output.har ;$/file output = out-<p1>.har ; ! <p2>/' \
  -e 's/^file summary = summary.txt ;$/file summary = <cmf>-summary.txt ;/' "$repo/examples/pilvastu/pilvastu.cmf" > param.cmf
run 0 "$build/pilvastu -cmf param.cmf -p1=first"
has_line terminal.txt 'ZGRWCMF. Translated line="file output = out-first.har ; !"'
[ "$(grep -c 'ZGRWCMF' terminal.txt)" = 1 ] || fail "running.md: not one ZGRWCMF line for one line with <pN>"
has_line terminal.txt '[Have translated parameters <px> occurring in the original Command file'
[ "$(grep -n 'ZGRWCMF' terminal.txt | cut -d: -f1)" -lt "$(grep -n -- '--> Reading the Command file.' terminal.txt | cut -d: -f1)" ] ||
  fail "running.md: the ZGRWCMF line comes after the reading of the Command file"
has_line terminal.txt 'Elapsed time to do after-first-LU-decomp part of this 1-pass calculation is:'
[ -s out-first.har ] && [ -s param-summary.txt ] || fail "running.md: <p1> and <cmf> did not name the outputs"
sed 's/<p[12]>//g' param.cmf > plain.cmf
run 0 "$build/pilvastu -cmf plain.cmf"
grep -q 'ZGRWCMF\|Have translated' terminal.txt && fail "running.md: a Command file without <pN> gives a ZGRWCMF line"
grep -n -A1 'Elapsed time to do after-first-LU-decomp part' terminal.txt | grep -q "less than one second\|seconds\|minutes" ||
  fail "running.md: no time below the elapsed-time line"
printf 'file basedata = nothere.har ;\n' > failed.cmf
run 1 "$build/pilvastu -cmf failed.cmf"
grep -q 'LU-decomp' terminal.txt && fail "running.md: a failed run prints the calculation's elapsed time"
has terminal.txt 'Total elapsed time is:'
says docs/running.md '"ZGRWCMF. Translated line="..."" shows a line of the Command file that holds `<p0>` to `<p9>`, with them replaced'
says docs/running.md 'the line "Total elapsed time is:" at the very end (a failed run prints only that one).'

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "The documentation's examples ran as documented."
