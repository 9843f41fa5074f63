#!/bin/sh
# Runs every program on its bundled example and on its benchmark's scaled
# inputs (with and without displays) and keeps what each run wrote, so that
# two builds can be compared byte for byte:
#   scripts/reference_outputs.sh <build dir> <output dir>
#   diff -r <output dir of one build> <output dir of the other>
# The build must hold the programs and the benchmarks (-DVX_BENCHMARKS=ON).
# Times, dates, elapsed times and the path of the work directory are blanked
# in every file (Header Array files carry the time they were written), since
# they change from run to run.
set -e
if [ $# -ne 2 ]; then
  echo "usage: $0 <build dir> <output dir>" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# keep DIR DEST: copies the files of DIR but the programs to DEST (inputs
# too: the auxiliary files and the inputs come from the build's writers),
# with what changes from run to run blanked.
keep() {
  mkdir -p "$2"
  for f in "$1"/*; do
    [ -f "$f" ] && [ ! -x "$f" ] || continue
    perl -0777 -pe "s{\Q$work\E}{WORK}g; s/\d\d:\d\d:\d\d/hh:mm:ss/g; s/\d\d-[A-Z]{3}-\d{4}/dd-MON-yyyy/g;" \
      -e 's/[ \t]*(less than one second|\d+(\.\d+)? seconds?)\./ n seconds./g' "$f" >"$2/$(basename "$f")"
  done
}

# run DIR PROGRAM CMF: runs PROGRAM in DIR on CMF; the exit status is kept.
run() {
  status=0
  (cd "$1" && "./$2" -cmf "$3" >terminal.txt 2>&1) || status=$?
  echo "$status" >"$1/status.txt"
}

for p in pilvastu drabe_kint weskahalbin morlak tunderal; do
  d="$work/$p-example"
  mkdir -p "$d"
  cp "$top/examples/$p/"* "$d"/
  rm -f "$d"/*.cpp "$d"/*.h
  cp "$build/$p" "$build/$p.axs" "$build/$p.axt" "$d"/
  run "$d" "$p" "$p.cmf"
  keep "$d" "$out/$p/example"

  bench=$(find "$build/tests" -name "${p}_run_bench" -type f | head -n 1)
  if [ -z "$bench" ]; then
    echo "no ${p}_run_bench in $build: configure with -DVX_BENCHMARKS=ON" >&2
    exit 1
  fi
  b="$work/$p-large"
  VX_BENCH_WORKDIR="$b" "$bench" --benchmark_filter='^$' >/dev/null
  for cmf in "$b"/*.cmf; do
    c=$(basename "$cmf" .cmf)
    r="$work/$p-large-$c"
    cp -r "$b" "$r"
    run "$r" "$p" "$c.cmf"
    keep "$r" "$out/$p/large-$c"
    rm -rf "$r"
  done
  rm -rf "$b" "$d"
  echo "$p: kept in $out/$p"
done
