#!/usr/bin/env python3
"""Builds the golden Header Array files of this directory field by field.

Each file is laid out here by hand from the record layouts of the format,
independently of the library's writers; the tests compare what the writers
produce with these bytes.  Run it from this directory to rebuild them:

    python3 make_golden.py
"""
import struct

LEAD = b"    "


def i(*v):
    return b"".join(struct.pack("<i", x) for x in v)


def r(*v):
    return b"".join(struct.pack("<f", x) for x in v)


def t(s, n):
    b = s.encode("ascii")[:n]
    return b + b" " * (n - len(b))


def frame(*payloads):
    out = b""
    for p in payloads:
        out += struct.pack("<i", len(p)) + p + struct.pack("<i", len(p))
    return out


def v1_description(dtype, storage, longname, dims):
    return LEAD + t(dtype, 2) + t(storage, 4) + t(longname, 70) + i(len(dims), *dims)


def v2_description(header, dtype, storage, longname, dims, snl, enl, cnl, nsetel=0, nelt=0):
    hl = len(header.rstrip()) or 1
    lnl = len(longname.rstrip()) or 1
    nbytes = 1 if dtype == "1C" else 4
    return [
        LEAD + b"02" + t(storage, 4) + t(longname, 70) + i(1, 2),   # R1
        LEAD + i(5, hl, lnl, snl, enl, cnl),                        # R2
        LEAD + i(1, 2, nsetel, nelt),                               # R3
        LEAD + i(0, 1),                                             # R4
        LEAD + t(header, hl),                                       # R5
        LEAD + t(dtype, 2) + t(storage, 4) + i(len(dims), *dims),   # R6
        LEAD + t(longname, lnl),                                    # R7
        LEAD + i(nbytes),                                           # R8
    ]


def full_records(dims7, values):
    # One block: the dimension record, one extent record, one value record.
    ext = []
    for d in dims7:
        ext += [1, d]
    return [LEAD + i(3, 7, *dims7), LEAD + i(2, *ext), LEAD + i(1) + r(*values)]


files = {}

# "1C" header NAME, long name Names, the strings AB and CD: 140 bytes.
files["name_1c_v1.har"] = frame(
    t("NAME", 4),
    v1_description("1C", "FULL", "Names", [2, 2]),
    LEAD + i(1, 2, 2) + b"ABCD",
)

# "2I" header ABCDE (version 2 because of its length), 2 x 3 integers.
files["abcde_2i_v2.har"] = frame(
    t("ABCDE", 4),
    *v2_description("ABCDE", "2I", "FULL", "Small integers", [2, 3], 12, 12, 12),
    LEAD + i(1, 2, 3, 1, 2, 1, 3) + i(1, 2, 3, 4, 5, 6),
)

# "RL" header RLF, 2 x 3 reals written "FULL" (all nonzero).
files["rlf_full_v1.har"] = frame(
    t("RLF", 4),
    v1_description("RL", "FULL", "Real full", [2, 3, 1, 1, 1, 1, 1]),
    *full_records([2, 3, 1, 1, 1, 1, 1], [1.5, -2.0, 3.25, 4.0, 0.5, 6.0]),
)

# "RL" header SPR, 3 x 2 reals with 2 nonzero values (positions 2 and 6)
# written "SPSE".
files["spr_spse_v1.har"] = frame(
    t("SPR", 4),
    v1_description("RL", "SPSE", "Sparse reals", [3, 2, 1, 1, 1, 1, 1]),
    LEAD + i(2, 4, 4) + b" " * 80,
    LEAD + i(1, 2, 2, 2, 6) + r(7.5, -1.0),
)

# "RE" header REK, version 1: V(COM, com, REG) over sets COM (known, c1 and
# c2), com (the same set in another case: no second element block) and REG
# (the fixed element r2), 2 x 2 x 1 values.
setrec = (LEAD + i(1, 1, 3) + t("V", 12) + i(1)
          + t("COM", 12) + t("com", 12) + t("REG", 12)
          + b"kke" + i(11, 12, 13)
          + i(1) + t("r2", 12))
files["rek_re_v1.har"] = frame(
    t("REK", 4),
    v1_description("RE", "FULL", "Known sets", [2, 2, 1, 1, 1, 1, 1]),
    setrec,
    LEAD + i(1, 2, 2) + t("c1", 12) + t("c2", 12),
    *full_records([2, 2, 1, 1, 1, 1, 1], [1.0, 2.0, 3.0, 4.0]),
)

# "RE" header REGIONAL, version 2: REGVAL(REG) over the known set REG with the
# elements north and south.  SNL 3, ENL 5, CNL 6; one element block of 2
# names.
files["regional_re_v2.har"] = frame(
    t("REGIONAL", 4),
    *v2_description("REGIONAL", "RE", "FULL", "Regional values", [2, 1, 1, 1, 1, 1, 1], 3, 5, 6, 1, 2),
    LEAD + i(1, 0, 1) + t("REGVAL", 6) + i(1) + t("REG", 3) + b"k" + i(0) + i(0),
    LEAD + i(1, 2, 2) + t("north", 5) + t("south", 5),
    *full_records([2, 1, 1, 1, 1, 1, 1], [10.0, 20.0]),
)

if __name__ == "__main__":
    for name, data in files.items():
        with open(name, "wb") as f:
            f.write(data)
        print(f"{name}: {len(data)} bytes")
