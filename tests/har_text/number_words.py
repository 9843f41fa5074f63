#!/usr/bin/env python3
"""The numbers of a text: what tools/har_text.py make reads from a line of
values against what pilvastu reads from the same line in its text data
file "weights" (its regional weights, three regions).

    number_words.py BUILD_DIR REPO

Each line of the table is three values (or a line that is refused): make
and pilvastu must both read it as the table says.  Then decimals at and
beside the midpoints of neighbouring reals, normal and subnormal: the
midpoint itself goes to the even neighbour, a decimal just above it to the
upper one and just below it to the lower one, in make and in pilvastu.
No program reads integers from a text data file: the integer lines are
checked against make alone."""

import contextlib
import io
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
from decimal import Decimal, getcontext

REFUSED = None

# A line of values, and the bits of the three reals read from it (REFUSED:
# the line is refused).
REAL_LINES = [
    ("269538320.0000000149 1.5d0 3.4028235677973365e38", ["4d8086a1", "3fc00000", "7f7fffff"]),
    ("1.5D0 1.5e0 1.5E+0", ["3fc00000"] * 3),
    ("-0 0 +0", ["80000000", "00000000", "00000000"]),
    (".5 5. -5e-1", ["3f000000", "40a00000", "bf000000"]),
    ("0.000 00012 1.e1", ["00000000", "41400000", "41200000"]),
    ("3*2", ["40000000"] * 3),
    ("0*9 1 2*2", ["3f800000", "40000000", "40000000"]),
    ("1, 2 ,3,", ["3f800000", "40000000", "40400000"]),
    ("1e-50 -1e-50 1e-40", ["00000000", "80000000", "000116c2"]),
    # 2**-150, half the least real: to the even neighbour, zero; just above
    # it, the least real.
    ("7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625e-46"
     " 7.0064923216240854e-46 1.4e-45", ["00000000", "00000001", "00000001"]),
    # The largest real, and the midpoint between it and 2**128.
    ("3.4028235677973366e38 340282346638528859811704183484516925440 -3.4028234663852886e+38",
     ["7f7fffff", "7f7fffff", "ff7fffff"]),
    ("340282356779733661637539395458142568448 1 1", REFUSED),
    ("3.4028235677973367e38 1 1", REFUSED),
    ("1e39 1 1", REFUSED),
    ("1_000 1 1", REFUSED),
    ("1 1 1e", REFUSED),
    ("1 1 e5", REFUSED),
    ("1 1 1e+", REFUSED),
    ("1 1 1.5.0", REFUSED),
    ("1 1 1e5.0", REFUSED),
    ("1 1 1e5e5", REFUSED),
    ("1 1 1+5", REFUSED),
    ("1 1 +-5", REFUSED),
    ("1 1 -", REFUSED),
    ("1 1 .", REFUSED),
    ("1 1 inf", REFUSED),
    ("1 1 nan", REFUSED),
    ("1 1 0x10", REFUSED),
    ("1 1 1f", REFUSED),
    ("1 1 *2", REFUSED),
    ("1 1 2*", REFUSED),
    ("1 +2*1", REFUSED),
    ("1 2*3*4", REFUSED),
    ("1 1 2147483648*1", REFUSED),
    ("1 1 2147483647*1", REFUSED),  # too many values
    ("1,,2 3", REFUSED),
    (", 1 2 3", REFUSED),
    # A carriage return ends a line (CR LF), and is a character of a word
    # anywhere else; a line holds at most 500 characters before its
    # comment, blanks at its end apart, a tab counting as one.
    ("1 2 3\r", ["3f800000", "40000000", "40400000"]),
    ("1 2 3 ! a\rb", ["3f800000", "40000000", "40400000"]),
    ("1\r2 3", REFUSED),
    ("1 2 3 \r\r", REFUSED),
    ("1 2 " + "0" * 495 + "3", ["3f800000", "40000000", "40400000"]),
    ("1\t2\t" + "0" * 495 + "3      ! c", ["3f800000", "40000000", "40400000"]),
    ("1 2 " + "0" * 495 + "3\r", ["3f800000", "40000000", "40400000"]),
    ("1 2 " + "0" * 496 + "3", REFUSED),
]

# A line of three integers and the values read (make only).
INTEGER_LINES = [
    ("-0 2147483647 -2147483647", [0, 2147483647, -2147483647]),
    ("0003 2*-4", [3, -4, -4]),
    ("1, 2, 3,", [1, 2, 3]),
    # Every value of a 4-byte integer, the least one too, and none beyond.
    ("-2147483648 2*-2147483648", [-2147483648] * 3),
    ("1 2 -2147483649", REFUSED),
    ("1 2 2147483648", REFUSED),
    ("1 2 +3", REFUSED),
    ("1 2 1_0", REFUSED),
    ("1 2 1.0", REFUSED),
    ("1 2 1e1", REFUSED),
    ("1 2 -", REFUSED),
    ("1 2 --3", REFUSED),
    ("1 -2*3", REFUSED),
]


def bits(x):
    return struct.pack(">f", x).hex()


def make(tool, work, line, integer):
    """What har_text.py make reads from LINE: the values, or REFUSED."""
    text, har = os.path.join(work, "values.txt"), os.path.join(work, "values.har")
    with open(text, "w", encoding="latin-1") as f:
        f.write(f'3 {"integer" if integer else "real"} header "W" ;\n{line}\n')
    said = io.StringIO()
    with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(said):
        status = tool.main(["har_text.py", "make", text, har])
    if status != 0:
        assert status == 1 and said.getvalue().startswith("har_text.py: "), said.getvalue()
        return REFUSED
    values = tool.read_file(har)[0]["values"]
    return values if integer else [bits(x) for x in values]


def pilvastu(tool, build, run, lines):
    """What pilvastu reads from each of LINES as its regional weights."""
    out = []
    for line in lines:
        with open(os.path.join(run, "weights.txt"), "w") as f:
            f.write(f"3 real ;\n{line}\n3 real ;\n1 1 1\n")
        probe = os.path.join(run, "probe.har")
        if os.path.exists(probe):
            os.remove(probe)
        r = subprocess.run([os.path.join(build, "pilvastu"), "-cmf", "probe.cmf"], cwd=run, capture_output=True,
                           text=True, errors="replace")
        if r.returncode != 0:
            assert r.returncode == 1 and ("Expecting" in r.stdout or "Line is too long" in r.stdout), r.stdout[-2000:]
            out.append(REFUSED)
            continue
        h = next(h for h in tool.read_file(probe) if h["header"] == "W")
        out.append([bits(x) for x in h["values"]])
    return out


def midpoint_words(rng):
    """Decimals at and beside the midpoints of neighbouring reals, with the
    bits of the real that each is to be read as."""
    getcontext().prec = 400
    cases = []
    picks = [rng.randrange(0x00000001, 0x007fffff) for _ in range(8)]  # subnormal
    picks += [0x007fffff, 0x00800000, 0x7f7ffffe, 0x4d8086a0]
    picks += [rng.randrange(0x00800000, 0x7f7fffff) for _ in range(24)]
    for lo in picks:
        a = struct.unpack(">f", struct.pack(">I", lo))[0]
        b = struct.unpack(">f", struct.pack(">I", lo + 1))[0]
        mid = (Decimal(a) + Decimal(b)) / 2  # exact
        step = Decimal(10) ** (mid.adjusted() - 30)
        even = lo if lo % 2 == 0 else lo + 1
        letter = rng.choice("eEdD")
        for word, want in ((mid, even), (mid + step, lo + 1), (mid - step, lo)):
            text = f"{word:e}".replace("e", letter)
            cases.append((text, f"{want:08x}"))
    return cases


def main(argv):
    build, repo = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    sys.path.insert(0, os.path.join(repo, "tools"))
    import har_text as tool

    failures = 0

    def fail(text):
        nonlocal failures
        failures += 1
        print(f"FAIL: {text}", file=sys.stderr)

    work = tempfile.mkdtemp(prefix="number_words.")
    try:
        run = os.path.join(work, "run")
        shutil.copytree(os.path.join(repo, "examples", "pilvastu"), run)
        with open(os.path.join(run, "pilvastu.cmf")) as f:
            cmf = f.read()
        with open(os.path.join(run, "probe.cmf"), "w") as f:
            # In full storage, so that a zero keeps its sign.
            f.write(cmf + 'WHS = no ;\nxfile (new) probe "probe.har" ;\nxwrite AUX35 to file probe header "W" ;\n')

        lines = [line for line, _ in REAL_LINES]
        wants = [want for _, want in REAL_LINES]
        mids = midpoint_words(random.Random(106))
        for k in range(0, len(mids), 3):
            group = mids[k : k + 3]
            lines.append(" ".join(w for w, _ in group))
            wants.append([b for _, b in group])
        for line, want, program in zip(lines, wants, pilvastu(tool, build, run, lines)):
            if program != want:
                fail(f"pilvastu read '{line}' as {program}, not {want}")
            got = make(tool, work, line, False)
            if got != want:
                fail(f"make read '{line}' as {got}, not {want}")
        for line, want in INTEGER_LINES:
            got = make(tool, work, line, True)
            if got != want:
                fail(f"make read the integers '{line}' as {got}, not {want}")
    finally:
        shutil.rmtree(work)
    if failures:
        print(f"{failures} number failures", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
