#!/bin/sh
# Builds the five programs and runs each on its bundled example
# (examples/PROGRAM/) in build/example-PROGRAM/ (pilvastu's in
# build/example/), where the runs' files stay.  Fails when a program ends
# with an error or does not leave every file that its list names.
set -e
cd "$(dirname "$0")/.."
./scripts/build.sh

# run PROGRAM DIR FILE... : copies the example's files into DIR and runs
# PROGRAM there on its Command file.
run() {
  program=$1
  out=$2
  shift 2
  rm -rf "$out"
  mkdir -p "$out"
  for f in "$@"; do cp "examples/$program/$f" "$out"/; done
  status=0
  (cd "$out" && "../$program" -cmf "$program.cmf" >terminal.txt 2>&1) || status=$?
  tail -n 8 "$out/terminal.txt"
  echo
  if [ "$status" -ne 0 ]; then
    echo "$program ended with exit status $status; its terminal output is in $out/terminal.txt."
    exit "$status"
  fi
}

# made DIR FILE... : fails unless the run left each FILE in DIR, not empty.
made() {
  out=$1
  shift
  for f in "$@"; do
    if [ ! -s "$out/$f" ]; then
      echo "the run did not write $out/$f; its terminal output is in $out/terminal.txt." >&2
      exit 1
    fi
  done
}

run pilvastu build/example basedata.har weights.txt pilvastu.cmf
made build/example output.har summary.txt pilvastu.dis pilvastu.log terminal.txt
cat <<END
pilvastu ran on the bundled example. Its files are in build/example/:
  output.har    Header Array file of the computed arrays (TCHK, BAS, PUR, TAX,
                NATL, TRAD, VFA, VOA, VDM, VOM, VMRP, VMDF, VARP)
  summary.txt   text file with the regional weights and shares (AUX35, AUX36)
  pilvastu.dis  Display file: the inputs and results the model displays
  pilvastu.log  log of the run
  terminal.txt  what the program wrote to the terminal
END
echo
run drabe_kint build/example-drabe_kint basedata.har extra.har drabe_kint.cmf
made build/example-drabe_kint output.har copies.har drabe_kint.dis drabe_kint.log terminal.txt
cat <<END
drabe_kint ran on the bundled example. Its files are in build/example-drabe_kint/:
  output.har      Header Array file of the rebuilt arrays and shares (N009 sNATd,
                  N011 sGWH, N013 EDF, N015 EDG, N017 EDP, N019 EXI, N020 sGWHi,
                  N022 EIF, N024 EIG, N026 EIP, N028 MDF, N030 MIF)
  copies.har      the headers T001 to T010 of extra.har, copied unchanged
  drabe_kint.dis  Display file: GWH
  drabe_kint.log  log of the run
  terminal.txt    what the program wrote to the terminal
END
echo
run morlak build/example-morlak morlak.cmf
made build/example-morlak output.har morlak.dis morlak.log terminal.txt
cat <<END
morlak ran on the bundled example. Its files are in build/example-morlak/:
  output.har    Header Array file of every coefficient: UMAP (the mapping of
                the regions onto the world regions, as the names of their
                images), W002 to W022 (DEFSHR, WGT0, TOT, TEXP, TIMP, the
                trade weights TRADEFOB and TRADEWGT, the row, column and
                cross weights, TRADESCAL)
  morlak.dis    Display file: TEXP, TIMP and TRADEFOB to TRADESCAL
  morlak.log    log of the run
  terminal.txt  what the program wrote to the terminal
END
echo
run weskahalbin build/example-weskahalbin input.har weskahalbin.cmf
made build/example-weskahalbin output.har weskahalbin.dis weskahalbin.log terminal.txt
cat <<END
weskahalbin ran on the bundled example. Its files are in build/example-weskahalbin/:
  output.har       Header Array file of what it computes: W001 VERNUM, W003
                   NATIONAL, W004 PUR, W005 BAS, W007 TRADE, the 19 arrays split
                   from them (W014 to W032), and four of the arrays read
                   (W008, W009, W010, W013)
  weskahalbin.dis  Display file: VERNUM, BAS, PUR and EVOA
  weskahalbin.log  log of the run
  terminal.txt     what the program wrote to the terminal
END
echo
run tunderal build/example-tunderal basedata.har extra.har tunderal.cmf
made build/example-tunderal output.har copies.har tunderal.dis tunderal.log terminal.txt
cat <<END
tunderal ran on the bundled example. Its files are in build/example-tunderal/:
  output.har    Header Array file of the split trade and national flows (N006
                TRADE1, N008 NEWTRADE, N012 NATIONAL1, N013 ORGROW, N014 ORGCOL,
                N015 ORGCROSS, N016 ROWTOT, N017 COLTOT, N018 CROSSTOT,
                N019 NEWROW, N020 NEWCOL, N021 NEWCROSS)
  copies.har    the headers T001 and T002 of extra.har, copied unchanged
  tunderal.dis  Display file: DEFSHR and TRADETOT
  tunderal.log  log of the run
  terminal.txt  what the program wrote to the terminal
END
