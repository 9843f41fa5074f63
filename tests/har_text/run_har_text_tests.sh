#!/bin/sh
# Checks tools/har_text.py against the programs of a build: "show" reads
# every file that the programs write and every bundled Header Array file,
# refuses the damaged copies that the programs refuse, naming the header
# and the byte of the damage, and shows the headers before the damage;
# "make" refuses the names and the counts of values that the programs
# refuse, at the array they belong to.
#
#   tests/har_text/run_har_text_tests.sh BUILD_DIR
set -eu
if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
for p in pilvastu drabe_kint weskahalbin morlak tunderal; do
  for f in "$build/$p" "$build/$p.axs" "$build/$p.axt"; do
    [ -f "$f" ] || { echo "missing $f: build the programs first" >&2; exit 2; }
  done
done
work=$(mktemp -d "${TMPDIR:-/tmp}/har_text.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
har="python3 $repo/tools/har_text.py"
records="python3 $here/records.py"

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# show FILE STATUS: har_text.py show FILE, its output to shown.txt and its
# messages to said.txt, must end with STATUS.
show() {
  set +e
  $har show "$1" > shown.txt 2> said.txt
  status=$?
  set -e
  [ "$status" -eq "$2" ] || fail "show $1 ended with $status, not $2: $(cat said.txt)"
}

# said TEXT: the one message of the last show is TEXT.
said() {
  [ "$(cat said.txt)" = "har_text.py: $1" ] || fail "show said '$(cat said.txt)', not 'har_text.py: $1'"
}

# ---------------------------------------------------------------------------
# Sound files: what the programs write on their bundled examples and every
# bundled Header Array file are shown whole, with exit status 0.
for p in pilvastu drabe_kint weskahalbin morlak tunderal; do
  cp -R "$repo/examples/$p" "$work/run-$p"
  cd "$work/run-$p"
  "$build/$p" -cmf "$p.cmf" > terminal.txt 2>&1 || fail "$p did not run on its example"
done
cd "$work"
for f in "$repo"/examples/*/*.har "$work"/run-*/*.har "$repo"/tests/data/header_arrays/*.har; do
  show "$f" 0
  [ ! -s said.txt ] || fail "show $f said: $(cat said.txt)"
  n=$($records headers "$f" | wc -l)
  [ "$(head -1 shown.txt)" = "! $n headers" ] || fail "show $f begins '$(head -1 shown.txt)', not '! $n headers'"
done

# ---------------------------------------------------------------------------
# Damaged copies.  Each is refused by har_text.py with the header and the
# byte of the damage, and by pilvastu, which copies every header of the
# file as an extra Command-file statement.
base=$repo/examples/pilvastu/basedata.har
$har show "$base" > intact.txt
mkdir "$work/program"
cp "$base" "$repo/examples/pilvastu/weights.txt" "$work/program/"
cp "$repo/examples/pilvastu/pilvastu.cmf" "$work/program/copy.cmf"
printf 'xfile (old) damaged "damaged.har" ;\nxfile (new) copy "copy.har" ;\nxtransfer unread from file damaged to file copy ;\n' \
  >> "$work/program/copy.cmf"

# damaged FILE MESSAGE: show refuses FILE with MESSAGE (its name put in
# for FILE), and pilvastu refuses it with exit status 1.
damaged() {
  show "$1" 1
  said "$1: $2"
  cp "$1" "$work/program/damaged.har"
  set +e
  (cd "$work/program" && "$build/pilvastu" -cmf copy.cmf > terminal.txt 2>&1)
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "pilvastu ended with $status, not 1, on $1 ($2)"
}

# A byte flipped in a dimensions record: the sizes of I004 on its data
# records are not those of its description.  The headers before it are
# shown as they are in the intact file.
$records flip "$base" flip.har I004 5 12
at=$($records byte "$base" I004 5 12)
damaged flip.har "damaged in header 'I004' at byte $at: the dimension record gives the sizes 5 3 1 1 1 1 1, the description 4 3 1 1 1 1 1"
[ "$(head -1 shown.txt)" = "! 4 headers, then $(cat said.txt | sed 's/^har_text.py: //')" ] ||
  fail "show flip.har begins '$(head -1 shown.txt)'"
tail -n +2 shown.txt > after.txt
tail -n +2 intact.txt | head -n "$(wc -l < after.txt)" | cmp -s - after.txt || fail "show flip.har: the sound headers differ"
grep -qF 'header "I003"' after.txt || fail "show flip.har does not show I003"
! grep -qF 'header "I004"' after.txt || fail "show flip.har shows I004"
# pilvastu reading it as its base data names the header too.
cp flip.har "$work/program/flip.har"
sed 's/basedata.har/flip.har/' "$repo/examples/pilvastu/pilvastu.cmf" > "$work/program/flip.cmf"
(cd "$work/program" && "$build/pilvastu" -cmf flip.cmf > terminal.txt 2>&1) && fail "pilvastu read flip.har"
grep -qF "File 'flip.har' is damaged" "$work/program/terminal.txt" || fail "pilvastu does not call flip.har damaged"
grep -qF "(found in header 'I004')" "$work/program/terminal.txt" || fail "pilvastu does not name I004"

# One fault of each kind that the reader checks, with the header, the
# record (0 = the header record), the byte in its payload and the change.
cp "$repo/tests/data/header_arrays/spr_spse_v1.har" "$repo/tests/data/header_arrays/rek_re_v1.har" \
  "$repo/tests/data/header_arrays/regional_re_v2.har" "$repo/support/header_arrays/fuzz_seeds/ha_read_fuzz/matrices_short.har" \
  "$base" .
while IFS='|' read -r file head k offset change message; do
  [ -n "$file" ] || continue
  cp "$file" copy.har
  for c in $change; do
    # int=V sets an integer, text=T writes characters (_ for a blank).
    case $c in
      int=*) $records int copy.har copy.har "$head" "$k" "$offset" "${c#int=}" ;;
      text=*) $records text copy.har copy.har "$head" "$k" "$offset" "$(printf '%s' "${c#text=}" | tr _ ' ')" ;;
      @*) offset=${c#@} ;;
    esac
  done
  # @ in the message is the byte changed, # the first byte of its record.
  at=$($records byte "$file" "$head" "$k" "$offset")
  record=$($records byte "$file" "$head" "$k" -4)
  damaged copy.har "$(printf '%s' "$message" | sed -e "s/@/$at/" -e "s/#/$record/")"
done << 'EOF'
basedata.har|I004|6|4|int=5|damaged in header 'I004' at byte #: the records-left counts of the data records are out of step
basedata.har|I004|6|12|int=3|damaged in header 'I004' at byte #: the blocks of the array overlap, leave a gap or are out of order
basedata.har|I004|3|8|int=3 @12 int=3|damaged in header 'I004' at byte #: set COM has 3 elements, the size is 4
basedata.har|I004|2|56|text=x|damaged in header 'I004' at byte #: set COM has the status 'x' (k, e or u)
basedata.har|I004|1|80|int=6|damaged in header 'I004' at byte @: the description gives 6 dimensions to data type RE (7)
basedata.har|I004|1|4|text=RX|damaged in header 'I004' at byte #: data type RX is not known
basedata.har|REG|2|8|int=2 @12 int=2|damaged in header 'REG' at byte #: the header holds 2 strings, the description says 3
rek_re_v1.har|REK|1|88|int=3|damaged in header 'REK' at byte 132: set com has 2 elements in dimension 1 but 3 in dimension 2
spr_spse_v1.har|SPR|3|20|int=7|damaged in header 'SPR' at byte @: the position 7 lies outside the array of 6 values
spr_spse_v1.har|SPR|2|8|int=8|damaged in header 'SPR' at byte @: the sparse data give integers of 8 bytes and reals of 4 (4)
matrices_short.har|IMAT|2|8|int=1|damaged in header 'IMAT' at byte #: a block lies outside its matrix
matrices_short.har|IMAT|2|28|int=1|damaged in header 'IMAT' at byte #: the blocks give values to 3 of the 6 positions of the matrix
matrices_short.har|RMAT|2|8|int=3|damaged in header 'RMAT' at byte #: the block records give a matrix of 3 by 3, the description 2 by 3
regional_re_v2.har|REGI|3|4|int=0|damaged in header 'REGI' at byte #: the description does not mark its set and element counts known
EOF

# Faults that pilvastu's copy does not meet (it steps over records of four
# blanks where a header is expected, and copies sparse positions as they
# stand), which its reader of an array refuses all the same.
$records text "$base" copy.har I001 0 0 '    '
show copy.har 1
said "copy.har: damaged after header 'REG' at byte $($records byte "$base" I001 0 -4): a record that does not start a header"
$records int spr_spse_v1.har copy.har SPR 3 20 2
show copy.har 1
said "copy.har: damaged in header 'SPR' at byte $($records byte spr_spse_v1.har SPR 3 20): the position 2 does not come after the position 2"

# The header record of I004 changed so that the programs cannot find I004:
# a name that an earlier or a later header has (letter case apart), of
# which a program reads only the first, or a byte that is no printable
# character.  Each is reported at the header where it shows, with the
# headers before it, and pilvastu, reading the file as its base data, finds
# no header I004.
i003=$($records byte "$base" I003 0 -4)
i004=$($records byte "$base" I004 0 -4)
i005=$($records byte "$base" I005 0 -4)
while IFS='|' read -r how offset value before message; do
  [ -n "$how" ] || continue
  $records "$how" "$base" copy.har I004 0 "$offset" $value
  show copy.har 1
  said "copy.har: $(printf '%s' "$message" | sed -e "s/@/$((i004 + 4 + offset))/" -e "s/#3/$i003/" -e "s/#4/$i004/" -e "s/#5/$i005/")"
  [ "$(head -1 shown.txt)" = "! $before headers, then $(sed 's/^har_text.py: //' said.txt)" ] ||
    fail "show copy.har ($message) begins '$(head -1 shown.txt)'"
  cp copy.har "$work/program/flip.har"
  (cd "$work/program" && "$build/pilvastu" -cmf flip.cmf > terminal.txt 2>&1) && fail "pilvastu read copy.har ($message)"
  grep -qF "There is no header 'I004' on the file." "$work/program/terminal.txt" ||
    fail "pilvastu finds I004 in copy.har ($message)"
done << 'EOF'
flip|3||5|damaged in header 'I005' at byte #5: a second header I005 (the first is at byte #4)
text|0|i003|4|damaged in header 'i003' at byte #4: a second header i003 (the first is at byte #3)
set|2|207|4|damaged in header 'I0\xcf4' at byte @: the header name holds the byte 0xcf, not a printable character
set|3|9|4|damaged in header 'I00\x09' at byte @: the header name holds the byte 0x09, not a printable character
EOF

# Cut short: at the end of a header the file is sound and shows the headers
# before the cut; inside a header it is damaged in that header, at the
# record that the cut falls in, and the headers before it are shown.
$records headers "$base" > layout.txt
total=$(wc -l < layout.txt)
n=0
while read -r name first end; do
  n=$((n + 1))
  for cut in $((first + 6)) $(((first + end) / 2)) "$end"; do
    head -c "$cut" "$base" > cut.har
    if [ "$cut" -eq "$end" ]; then
      show cut.har 0
      [ "$(head -1 shown.txt)" = "! $n headers" ] || fail "cut at $cut: '$(head -1 shown.txt)', not '! $n headers'"
      [ "$n" -ne "$total" ] || cmp -s shown.txt intact.txt || fail "the whole file differs from the intact one"
      continue
    fi
    show cut.har 1
    before=$((n - 1))
    if [ "$cut" -eq $((first + 6)) ]; then
      if [ "$n" -eq 1 ]; then
        said "cut.har: not a Header Array file (bad record at byte 0)"
        [ ! -s shown.txt ] || fail "cut at $cut shows something"
        continue
      fi
      said "cut.har: damaged after header '$prev' at byte $first: a record runs past the end of the file"
    else
      # The record that the cut falls in.
      at=$(python3 - "$base" "$cut" << 'EOF'
import struct, sys
data, cut, p = open(sys.argv[1], "rb").read(), int(sys.argv[2]), 0
while p + 8 + struct.unpack_from("<i", data, p)[0] <= cut:
    p += 8 + struct.unpack_from("<i", data, p)[0]
print(p)
EOF
      )
      said "cut.har: damaged in header '$name' at byte $at: a record runs past the end of the file"
    fi
    [ "$(grep -c '^[0-9].* header "' shown.txt || true)" -eq "$before" ] || fail "cut at $cut does not show $before headers"
    tail -n +2 shown.txt > after.txt
    tail -n +2 intact.txt | head -n "$(wc -l < after.txt)" | cmp -s - after.txt || fail "cut at $cut: the sound headers differ"
  done
  prev=$name
done < layout.txt

# An empty file, a file that is no Header Array file.
: > empty.har
show empty.har 1
said "empty.har: not a Header Array file (the file is empty)"
[ ! -s shown.txt ] || fail "show empty.har printed something"
cp "$repo/examples/pilvastu/weights.txt" .
show weights.txt 1
said "weights.txt: not a Header Array file (bad record at byte 0)"

# ---------------------------------------------------------------------------
# make: the numbers that the programs read, and no others, rounded as they
# round them (a table of lines of values against pilvastu).
python3 "$here/number_words.py" "$build" "$repo" || fail "make reads numbers that pilvastu does not read alike"

# show then make gives a sound file back byte for byte: random files with
# the extremes of their values and the awkward characters of their names,
# and, through the command line, a 2I header of the least and the largest
# 4-byte integer.
python3 "$here/round_trip.py" "$repo" || fail "show then make does not give random files back"
printf '2 2 integer header "INT" ;\n-2147483648 2147483647\n0 -1\n' > int.txt
$har make int.txt int.har > /dev/null
$har show int.har > int-shown.txt
grep -qx -- '-2147483648 2147483647' int-shown.txt || fail "show int.har: $(cat int-shown.txt)"
$har make int-shown.txt int-again.har > said.txt 2>&1 && cmp -s int.har int-again.har ||
  fail "int.har does not come back through show and make: $(cat said.txt)"

# make: the names of sets and elements as the programs allow them, and
# the values of each array counted at its own how-much-data line.  An
# element name that only "set elements read style = flexible ;" lets a
# program read is written with a warning.
cat > sound.txt << 'EOF'
set REG (north, south, east, west) ;
4 strings length 12 header "REG" longname "Regions" ;
north
south
east
west
4 real header "I002" longname "Population" coefficient I002(REG) ;
4 7 10 2
set COM (food, mnfcs) ;
2 4 real row_order header "I003" coefficient I003(COM,REG) ;
11 1 2 3  ! food
3 4 5 6  ! mnfcs
EOF
$har make sound.txt sound.har > said.txt 2>&1 || fail "make sound.txt: $(cat said.txt)"
while IFS='|' read -r edit message; do
  [ -n "$edit" ] || continue
  sed "$edit" sound.txt > edited.txt
  set +e
  $har make edited.txt edited.har > said.txt 2>&1
  status=$?
  set -e
  if [ -z "$message" ]; then
    [ "$status" -eq 0 ] || fail "make refused '$edit': $(cat said.txt)"
    [ -z "$(grep -v '^Wrote ' said.txt)" ] || fail "make on '$edit' said '$(cat said.txt)'"
  elif [ "${message#*: warning: }" != "$message" ]; then
    [ "$status" -eq 0 ] || fail "make refused '$edit': $(cat said.txt)"
    [ "$(grep -v '^Wrote ' said.txt)" = "har_text.py: edited.txt:$message" ] ||
      fail "make on '$edit' said '$(cat said.txt)', not 'edited.txt:$message'"
  else
    [ "$status" -eq 1 ] || fail "make ended with $status on '$edit'"
    [ "$(cat said.txt)" = "har_text.py: edited.txt:$message" ] || fail "make on '$edit' said '$(cat said.txt)', not 'edited.txt:$message'"
  fi
done << 'EOF'
1s/east/north-east/|1: warning: the element name north-east holds "-" (a program reads it into a set only with "set elements read style = flexible ;")
1s/east/1north/|1: warning: the element name 1north does not begin with a letter (a program reads it into a set only with "set elements read style = flexible ;")
1s/east/_east/|1: warning: the element name _east does not begin with a letter (a program reads it into a set only with "set elements read style = flexible ;")
1s/east, west/"ea.st", "we st"/|1: warning: the element name ea.st holds "." (a program reads it into a set only with "set elements read style = flexible ;")
1s/east/"e ""a"" !"/|1: warning: the element name e "a" ! holds " " (a program reads it into a set only with "set elements read style = flexible ;")
1s/east/" "/|1: set REG has an element name that is blank
1s/east/""/|1: set REG has an element name that is blank
1s/east/"north"/|1: set REG names an element twice
1s/east/NORTH/|1: set REG names an element twice
1s/east/east678901234/|1: the element name east678901234 has more than 12 characters
1s/east/"east  "/|
9s/COM/C-M/|9: the set name C-M holds "-" (only letters, digits, "_" and "@" are allowed)
9s/COM/2COM/|9: the set name 2COM does not begin with a letter
1s/east/North_E@st1/|
7s/^4 real/3 real/|7: I002: set REG has 4 elements, the size is 3
8s/4 7 10 2/4 7 10/|7: I002: expected 4 values, found 3
8s/4 7 10 2/4 7 10 2 5/|7: I002: expected 4 values, found 5
8s/4 7 10 2/4 7 10 2\n5 6/|7: I002: expected 4 values, found 6
8s/4 7 10 2/2*4 2*10/|
11s/11 1 2 3/11 1 2/|10: I003: expected 8 values, found 7
12s/3 4 5 6/3 4 5 6 7/|10: I003: expected 8 values, found 9
12s/3 4 5 6/3 4 5/|10: I003: expected 8 values, found 7
7s/"I002"/"I0\xcf2"/|7: the header I0\xcf2 holds a character that is not printable ASCII
1s/east/caf\xe9/|1: warning: the element name caf\xe9 holds "\xe9" (a program reads it into a set only with "set elements read style = flexible ;")
9s/COM/C\x01M/|9: the set name C\x01M holds "\x01" (only letters, digits, "_" and "@" are allowed)
8s/4 7 10 2/4 7 10 2 \x1b/|8: \x1b is not a number (reals are at most about 3.4e38)
8s/4 7 10 2/4 7\r10 2/|8: a carriage return inside the line (one may only end a line)
1s/east/ea\rst/|1: a carriage return inside the line (one may only end a line)
4s/south/so\ruth/|4: a carriage return inside the line (one may only end a line; a string that holds one is given in double quotes)
s/$/\r/|
8s/4 7 10 2/4 7 10 2\r\r/|8: a carriage return inside the line (one may only end a line)
EOF

# A strings header that holds one name twice (letter case apart) is
# written, with a warning on the error output that names the header and the
# name: a strings header need not be a set.
while IFS='|' read -r edit message; do
  [ -n "$edit" ] || continue
  sed "$edit" sound.txt > edited.txt
  rm -f edited.har
  $har make edited.txt edited.har > wrote.txt 2> said.txt || fail "make refused '$edit': $(cat said.txt)"
  [ "$(cat said.txt)" = "har_text.py: edited.txt:$message" ] || fail "make on '$edit' said '$(cat said.txt)'"
  [ "$(cat wrote.txt)" = "Wrote edited.har: 3 headers." ] || fail "make on '$edit' answered '$(cat wrote.txt)'"
  $har show edited.har | sed -n '/header "REG"/,/^$/p' | sed '1d;/^$/d' > strings.txt
  sed -n '3,6p' edited.txt | cmp -s - strings.txt || fail "make on '$edit' did not write the strings as given"
done << 'EOF'
4s/south/north/|2: warning: REG holds the name north twice (a program that reads it as a set stops: "E-Duplicate names")
6s/west/EAST/|2: warning: REG holds the name EAST twice (a program that reads it as a set stops: "E-Duplicate names")
EOF
# weskahalbin reads its header S18 as a set, and stops at such a file.
cp -R "$repo/examples/weskahalbin" "$work/s18"
cd "$work/s18"
$har show input.har | awk 'index($0, "header \"S18\"") { print "2 strings length 12 header \"S18\" ;"; print "c2"; print "c2"; skip = 1; next }
  skip && /^$/ { skip = 0 } !skip' > s18.txt
$har make s18.txt input.har > /dev/null 2> said.txt
grep -qF 'warning: S18 holds the name c2 twice' said.txt || fail "make did not warn of S18 = {c2, c2}: $(cat said.txt)"
"$build/weskahalbin" -cmf weskahalbin.cmf > terminal.txt 2>&1 && fail "weskahalbin ran on S18 = {c2, c2}"
grep -qF '(E-Duplicate names)' terminal.txt || fail "weskahalbin did not stop with E-Duplicate names on S18 = {c2, c2}"
cd "$work"

# Names and texts that only a text in double quotes can give: pilvastu,
# reading its regions in the flexible style, holds the names nort-east and
# a "b" !, and copies a strings header of texts that a plain line cannot
# give; show prints its output file so that make writes it back.
cp -R "$repo/examples/pilvastu" "$work/flexible"
cd "$work/flexible"
$har show basedata.har | sed -e 's/^REG2$/nort-east/' -e 's/^REG3$/"a ""b"" !"/' \
  -e 's/^set REG (REG1, REG2, REG3) ;$/set REG (REG1, nort-east, "a ""b"" !") ;/' > flexible.txt
cat >> flexible.txt << 'EOF'
4 strings length 20 header "NOTE" longname "a ""note"" ! here" ;
""
"  lead"  ! a comment
"a ! b"
"""q"""
EOF
$har make flexible.txt basedata.har > /dev/null 2> said.txt || fail "make refused flexible.txt: $(cat said.txt)"
grep -qF 'flexible.txt:9: warning: the element name nort-east holds "-"' said.txt || fail "make did not warn of nort-east: $(cat said.txt)"
printf 'set elements read style = flexible ;\nxtransfer unread from file basedata to file output ;\n' >> pilvastu.cmf
"$build/pilvastu" -cmf pilvastu.cmf > terminal.txt 2>&1 || fail "pilvastu did not run on nort-east"
$har show output.har > shown.txt
grep -qxF 'set REG (REG1, nort-east, "a ""b"" !") ;' shown.txt || fail "show does not print REG of output.har as given"
sed -n '/header "NOTE"/,/^$/p' shown.txt > note.txt
printf '%s\n' '4 strings length 20 header "NOTE" longname "a ""note"" ! here" ;' '""' '"  lead"' '"a ! b"' '"""q"""' |
  cmp -s - note.txt || fail "show prints NOTE as $(cat note.txt)"
$har make shown.txt again.har > /dev/null 2>&1 || fail "make refused what show printed of output.har"
$har show again.har | cmp -s - shown.txt || fail "output.har with nort-east does not come back through make"
cd "$work"

# Bytes that are no ASCII come back as they were: show writes the file's
# texts byte for byte, as make reads them (the e with an accent of
# Latin-1 in an element name, a long name and a string).
printf 'set S (caf\351, b) ;\n2 real header "A" coefficient A(S) ;\n1 2\n1 strings length 8 header "T" longname "na\357ve" ;\ncaf\351\n' > latin.txt
$har make latin.txt latin.har > /dev/null 2>&1 || fail "make refused latin.txt"
$har show latin.har > latin-shown.txt
for l in 'set S (caf\351, b) ;' 'caf\351' '1 strings length 8 header "T" longname "na\357ve" ;'; do
  LC_ALL=C grep -qxF "$(printf "$l")" latin-shown.txt || fail "show does not print the bytes of latin.har: $l"
done
$har make latin-shown.txt again.har > /dev/null 2>&1 && cmp -s latin.har again.har || fail "latin.har does not come back through show and make"

# show ends quietly when the reader of its output goes away: no traceback,
# only the line that the reader took (the text of the file is many times
# what a pipe holds).
python3 -c 'print("200000 real header \"BIG\" ;"); print(("1.5 " * 100 + "\n") * 2000)' > big.txt
$har make big.txt big.har > /dev/null
$har show big.har 2> said.txt | head -1 > first.txt
[ "$(cat first.txt)" = "! 1 headers" ] || fail "show | head -1 gave '$(cat first.txt)'"
[ ! -s said.txt ] || fail "show | head -1 said: $(cat said.txt)"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "har_text.py reads and refuses what the programs do."
