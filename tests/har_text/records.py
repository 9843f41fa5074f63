#!/usr/bin/env python3
"""Where the headers and records of a Header Array file lie, and damaged
copies of it, for the checks of tools/har_text.py.

    records.py headers FILE                  one line per header: name, first byte, byte after it
    records.py byte FILE HEADER K OFFSET     the byte of OFFSET in the payload of record K of HEADER
    records.py flip FILE OUT HEADER K OFFSET the copy with that byte's lowest bit flipped
    records.py int FILE OUT HEADER K OFFSET VALUE
                                             the copy with the integer there set to VALUE
    records.py text FILE OUT HEADER K OFFSET TEXT
                                             the copy with TEXT written there
    records.py set FILE OUT HEADER K OFFSET VALUE
                                             the copy with that byte set to VALUE (0 to 255)

Record 0 of a header is its header record, record 1 its first description
record, and so on.  The file is taken as sound: a record whose lead field is
not four blanks starts a header.
"""

import struct
import sys


def records(data):
    p = 0
    while p < len(data):
        (n,) = struct.unpack_from("<i", data, p)
        yield p, data[p + 4 : p + 4 + n]
        p += 8 + n


def headers(data):
    """(name, first byte, byte after it, starts of its records)."""
    out = []
    for p, payload in records(data):
        if payload[:4] != b"    ":
            out.append([payload[:4].decode("latin-1").rstrip(), p, None, []])
        out[-1][3].append(p)
    for k, h in enumerate(out):
        h[2] = out[k + 1][1] if k + 1 < len(out) else len(data)
    return out


def byte(data, header, k, offset):
    for name, _, _, starts in headers(data):
        if name == header:
            return starts[k] + 4 + offset
    sys.exit(f"records.py: no header {header}")


def main(argv):
    data = bytearray(open(argv[2], "rb").read())
    if argv[1] == "headers":
        for name, first, end, _ in headers(data):
            print(name, first, end)
        return
    if argv[1] == "byte":
        print(byte(data, argv[3], int(argv[4]), int(argv[5])))
        return
    at = byte(data, argv[4], int(argv[5]), int(argv[6]))
    if argv[1] == "flip":
        data[at] ^= 1
    elif argv[1] == "int":
        data[at : at + 4] = struct.pack("<i", int(argv[7]))
    elif argv[1] == "text":
        data[at : at + len(argv[7])] = argv[7].encode("latin-1")
    elif argv[1] == "set":
        data[at] = int(argv[7])
    open(argv[3], "wb").write(data)


if __name__ == "__main__":
    main(sys.argv)
