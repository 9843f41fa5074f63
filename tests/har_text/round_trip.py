#!/usr/bin/env python3
"""What tools/har_text.py show prints of a sound file, make reads back
into the same file, byte for byte: random files of the headers that make
writes (1C, RE, RL, 2I in full storage), their values and names drawn
with the extremes (the least and the largest 4-byte integer, the largest
and the least real, signed zeros) and the characters that need care in
the text (double quotes, "!", carriage returns, tabs, bytes that are not
ASCII).

    round_trip.py REPO"""

import contextlib
import io
import os
import random
import struct
import sys
import tempfile

INTEGERS = [-(2**31), 2**31 - 1, -(2**31) + 1, 0, -1, 1]
REAL_BITS = [0x7F7FFFFF, 0xFF7FFFFF, 0x00000001, 0x80000001, 0x00800000, 0x80000000, 0x00000000, 0x3F800000]
# Characters of long names, strings and element names: besides letters,
# the ones that the text gives in double quotes.
AWKWARD = ['"', "!", "\r", "\t", " ", ",", ";", "(", ")", "=", "\xe9", "\xcf", "\x01", "\x7f"]
LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"


def real(rng):
    if rng.random() < 0.3:
        bits = rng.choice(REAL_BITS)
    else:
        while True:
            bits = rng.getrandbits(32)
            if bits & 0x7F800000 != 0x7F800000:  # no infinity or NaN
                break
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def integer(rng):
    return rng.choice(INTEGERS) if rng.random() < 0.4 else rng.randrange(-(2**31), 2**31)


def text(rng, n):
    """Up to N characters; no trailing blank (the file pads with blanks)."""
    s = "".join(rng.choice(AWKWARD) if rng.random() < 0.3 else rng.choice(LETTERS) for _ in range(rng.randint(0, n)))
    return s.rstrip(" ")


def strict_name(rng, n):
    return rng.choice(LETTERS) + "".join(rng.choice(LETTERS + "0123456789_@") for _ in range(rng.randint(0, n - 1)))


def element_names(rng, n):
    names, keys = [], set()
    while len(names) < n:
        e = text(rng, 12) if rng.random() < 0.3 else strict_name(rng, 12)
        key = e.lower()
        if e.strip(" ") and key not in keys:
            names.append(e)
            keys.add(key)
    return names


def sizes(rng, ndim):
    big = rng.random() < 0.05  # more values than one record holds
    return [rng.randint(1, 4) for _ in range(ndim - 1)] + [rng.randint(2000, 3000) if big else rng.randint(1, 4)]


def header(rng, name):
    h = {"header": name, "longname": text(rng, 70)}
    kind = rng.choice(["1C", "RE", "RL", "2I"])
    if kind == "1C":
        width = rng.randint(1, 20)
        h.update(type="1C", dims=[0, width], strings=[text(rng, width) for _ in range(rng.randint(0, 6))])
        h["dims"][0] = len(h["strings"])
    elif kind == "2I":
        dims = [1, rng.randint(8000, 9000)] if rng.random() < 0.05 else [rng.randint(1, 5), rng.randint(1, 5)]
        h.update(type="2I", dims=dims, values=[integer(rng) for _ in range(dims[0] * dims[1])])
    else:
        used = sizes(rng, rng.randint(1, 7)) if kind == "RL" else sizes(rng, rng.randint(0, 4)) if rng.random() < 0.9 else []
        dims = used + [1] * (7 - len(used))
        n = 1
        for d in dims:
            n *= d
        h.update(type=kind, dims=dims, values=[real(rng) for _ in range(n)])
        if kind == "RE":
            h["coefficient"] = strict_name(rng, 12)
            h["sets"] = [(f"S{k}{strict_name(rng, 8)}", element_names(rng, d)) for k, d in enumerate(used)]
    return h


def main(argv):
    sys.path.insert(0, os.path.join(os.path.abspath(argv[1]), "tools"))
    import har_text as tool

    rng, failures = random.Random(110), 0
    with tempfile.TemporaryDirectory(prefix="round_trip.") as work:
        har, txt = os.path.join(work, "file.har"), os.path.join(work, "file.txt")
        for case in range(300):
            names = rng.sample(["A", "B1", "XY", "Q123", "I001", "z", "K@", "ab-c", 'x"y', "R!"], rng.randint(1, 6))
            data = b"".join(tool.write_header(header(rng, n)) for n in names)
            with open(har, "wb") as f:
                f.write(data)
            try:
                headers, failure = tool.read_headers(har)
                if failure:
                    raise failure
                shown = io.StringIO()
                tool.show(headers, shown)
                with open(txt, "w", encoding="latin-1", newline="") as f:
                    f.write(shown.getvalue())
                with contextlib.redirect_stderr(io.StringIO()):  # the warnings of flexible names
                    again = b"".join(tool.write_header(h) for h in tool.parse(txt))
            except tool.Failure as e:
                failures += 1
                print(f"FAIL: case {case}: {e}", file=sys.stderr)
                continue
            if again != data:
                failures += 1
                print(f"FAIL: case {case}: show then make does not give the file back", file=sys.stderr)
    if failures:
        print(f"{failures} round-trip failures", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
