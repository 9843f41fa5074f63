#!/usr/bin/env python3
"""Header Array files as text, and text as Header Array files.

    har_text.py show FILE.har            prints every header of the file as text
    har_text.py make TEXTFILE FILE.har   writes a Header Array file from text

The text is the layout of docs/data_files.md: set lines, then arrays, each
introduced by a how-much-data line that names its header.  What "show"
prints, "make" reads back into the same file.  "make" writes the form that
the programs write themselves: version-1 headers (header at most 4
characters, long name at most 70, set and element names at most 12) with
full storage; "show" also reads version-2 headers and sparse storage.

"show" checks the file as the programs do when they read it: on a damaged
file it prints the headers before the damage, names the header and the byte
where the damage lies and ends with exit status 1.  A second header of a
name that an earlier one has, and a header name that holds a character that
is not printable ASCII, are damage too: the programs find only the first of
two headers of one name, and no header by a damaged name.  "make" reads
the numbers that the programs read from a text data file, and no others
(but for the integer -2147483648, which a 2I header may hold), and rounds
them as the programs do; it refuses, as they do, a line of values of more
than 500 characters before its comment and a carriage return that does
not end a line (outside double quotes).  It refuses the set names that the
programs refuse, the element names that no program can hold, and an array
whose values are more or fewer than its sizes call for, at the array's own
line.  It writes, with a warning, an element name that a program reads into
a set only in the flexible style and a strings header that holds one name
twice.  Its messages show every byte of a name or a text that is not
printable ASCII as \\xNN.
"""

import os
import signal
import struct
import sys

MAX_VALUES = 7996  # reals in one value record
MAX_STRINGS_BYTES = 29996  # characters of strings in one counted record
NAME = 12  # width of set, element and coefficient names (version 1)
MAX_ARRAY = 10**7  # values of the largest sparse array shown


class Failure(Exception):
    """A fault that ends the tool with exit status 1.  Its message is
    printable ASCII: every other character of a name or a text is shown
    as \\xNN (see printable), so that a name of non-ASCII letters or a
    control byte reads the same on every terminal."""

    def __init__(self, text):
        super().__init__(printable(text))


def shown_path(name):
    """The name of a file as printable ASCII: its bytes, those that are not
    printable ASCII as \\xNN."""
    return printable(os.fsencode(name).decode("latin-1"))


def warn(text):
    print(f"har_text.py: {printable(text)}", file=sys.stderr)


# ---------------------------------------------------------------- reading
#
# The reader holds the file to what the programs' reader checks: the framing
# of every record, the lead field of four blanks on every record of a
# header's body, the description's type, storage and sizes, the set record
# and its element blocks against the sizes, and the data records' counts,
# sizes and blocks against the description.  What fails a check is damage:
# it is reported with the header being read and the byte where it lies, and
# nothing after it is read.


class Damage(Exception):
    """A check of the file that failed at byte AT.  DAMAGED is false for a
    file that is sound but that this tool cannot show."""

    def __init__(self, at, what, damaged=True):
        super().__init__(what)
        self.at, self.what, self.damaged = at, what, damaged


BLANKS = "    "


class Records:
    """The records of a sequential binary file: a 4-byte little-endian length
    before and after each payload."""

    def __init__(self, data, name):
        self.data, self.pos, self.name = data, 0, name

    def more(self):
        return self.pos < len(self.data)

    def peek_lead(self):
        if self.pos + 8 > len(self.data):
            return None
        return self.data[self.pos + 4 : self.pos + 8]

    def next(self):
        """The next record's fields."""
        d, p = self.data, self.pos
        if p + 4 > len(d):
            raise Damage(p, "a record runs past the end of the file")
        (n,) = struct.unpack_from("<i", d, p)
        if n < 0:
            raise Damage(p, f"bad record (its length is {n})")
        if p + 8 + n > len(d):
            raise Damage(p, "a record runs past the end of the file")
        if struct.unpack_from("<i", d, p + 4 + n)[0] != n:
            raise Damage(p, f"bad record (its length {n} is not repeated after it)")
        self.pos = p + 8 + n
        return Fields(d[p + 4 : p + 4 + n], p)

    def body(self):
        """The next record of a header's body, whose lead field must be four
        blanks."""
        f = self.next()
        if f.text(4) != BLANKS:
            raise Damage(f.start, "a record of the header does not begin with four blanks")
        return f


class Fields:
    """Reads the fields of one record in order; START is the byte of the
    record in the file."""

    def __init__(self, payload, start):
        self.b, self.p, self.start = payload, 0, start

    def at(self):
        """The byte in the file of the next field."""
        return self.start + 4 + self.p

    def left(self):
        return len(self.b) - self.p

    def take(self, n):
        if n < 0 or self.p + n > len(self.b):
            raise Damage(self.start, "a record is too short for its fields")
        self.p += n
        return self.p - n

    def text(self, n):
        k = self.take(n)
        return self.b[k : k + n].decode("latin-1")

    def int(self):
        return self.ints(1)[0]

    def ints(self, n):
        k = self.take(4 * n)
        return list(struct.unpack_from(f"<{n}i", self.b, k))

    def reals(self, n):
        k = self.take(4 * n)
        return list(struct.unpack_from(f"<{n}f", self.b, k))


def counted_strings(recs, width, what):
    """A run of counted records: lead, records left, total, in this record,
    the strings."""
    out, total, prev = [], None, None
    while True:
        f = recs.body()
        left, tot, here = f.ints(3)
        if here < 0 or here > tot:
            raise Damage(f.start, f"a record of {what} holds {here} of {tot} strings")
        if total is None:
            total = tot
        elif left != prev - 1 or tot != total:
            raise Damage(f.start, f"the records of {what} are out of step")
        if here * width > f.left():
            raise Damage(f.start, "a record is too short for its fields")
        out += [f.text(width).rstrip(" ") for _ in range(here)]
        if left <= 1:
            if len(out) != total:
                raise Damage(f.start, f"the records of {what} hold {len(out)} of {total} strings")
            return out, f.start
        prev = left


def sizes_text(dims):
    return " ".join(map(str, dims))


def read_header(recs, now):
    """One header; NOW["header"] names it as soon as it is known."""
    f = recs.next()
    if f.left() < 4:
        raise Damage(f.start, "a header record shorter than 4 bytes")
    head = f.text(4)
    now["header"] = head.rstrip(" ")
    f = recs.body()
    desc = f.start
    dtype, storage, longname = f.text(2), f.text(4), f.text(70).rstrip(" ")
    ndim_at = f.at()
    ndim = f.int()
    dims = f.ints(min(max(ndim, 0), 7))
    snl = enl = cnl = NAME
    if all(c in "0123456789" for c in dtype):
        if int(dtype) >= 3:
            raise Damage(desc, f"description version {dtype} is not known", damaged=False)
        if dtype != "02":
            raise Damage(desc, f"description version {dtype} is not known")
        f = recs.body()  # R2: the lengths
        if f.int() < 5:
            raise Damage(f.start, "the description gives too few lengths")
        hl, lnl, snl, enl, cnl = f.ints(5)
        if hl > 40:
            raise Damage(f.start, f"the description gives a header of {hl} characters (at most 40)")
        if lnl > 1024:
            raise Damage(f.start, f"the description gives a long name of {lnl} characters (at most 1024)")
        f = recs.body()  # R3: the set and element counts
        known, n = f.ints(2)
        if known == 0:
            raise Damage(f.start, "the description does not mark its set and element counts known")
        if n < 2:
            raise Damage(f.start, "the description gives too few set and element counts")
        f = recs.body()  # R4 and the reserved records
        for _ in range(max(f.int(), 0)):
            recs.body()
        f = recs.body()  # R5
        head = f.text(max(hl, 0))
        now["header"] = head.rstrip(" ") or now["header"]
        f = recs.body()  # R6
        dtype, storage = f.text(2), f.text(4)
        ndim_at = f.at()
        ndim = f.int()
        dims = f.ints(min(max(ndim, 0), 7))
        desc = f.start
        f = recs.body()  # R7
        longname = f.text(max(lnl, 0)).rstrip(" ")
        recs.body().int()  # R8
    h = {"header": head.rstrip(" "), "type": dtype, "storage": storage, "longname": longname, "dims": dims}
    if not 1 <= ndim <= 7:
        raise Damage(ndim_at, f"the description gives {ndim} dimensions")
    if dtype not in ("1C", "2R", "2I", "RE", "RL"):
        raise Damage(desc, f"data type {dtype} is not known")
    if storage != "FULL" and (storage != "SPSE" or dtype not in ("RE", "RL")):
        raise Damage(desc, f"storage method {storage} is not known for data type {dtype}")
    if dtype in ("1C", "2R", "2I") and ndim != 2:
        raise Damage(ndim_at, f"the description gives {ndim} dimensions to data type {dtype} (2)")
    if dtype in ("RE", "RL") and ndim != 7:
        raise Damage(ndim_at, f"the description gives {ndim} dimensions to data type {dtype} (7)")
    if min(dims) < 0 or (dtype == "1C" and dims[1] < 1):
        raise Damage(ndim_at, f"the description gives the sizes {sizes_text(dims)}")
    if dtype == "1C":
        h["strings"], last = counted_strings(recs, dims[1], "the strings")
        if len(h["strings"]) != dims[0]:
            raise Damage(last, f"the header holds {len(h['strings'])} strings, the description says {dims[0]}")
        return h
    size = 1
    for d in dims:
        size *= d
    # Full storage holds every value in the file; sparse storage is kept
    # to arrays of a size that the text can show.
    if storage == "SPSE" and size > MAX_ARRAY:
        raise Damage(ndim_at, f"an array of {size} values is too large to show", damaged=False)
    if storage == "FULL" and size > len(recs.data) // 4:
        raise Damage(ndim_at, f"the sizes {sizes_text(dims)} call for more values than the file holds")
    if dtype in ("2R", "2I"):
        h["values"] = matrix_blocks(recs, dims, dtype)
        return h
    if dtype == "RE":
        h.update(set_information(recs, dims, snl, enl, cnl))
    h["values"] = sparse_data(recs, dims, size) if storage == "SPSE" else full_data(recs, dims, size)
    return h


def same_name(name):
    """What two names share when they are the same without regard to case
    (letters A to Z) and trailing blanks."""
    return name.rstrip(" ").translate(UPPER_TO_LOWER)


UPPER_TO_LOWER = str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz")


def set_information(recs, dims, snl, enl, cnl):
    """The set record of an RE header and its element blocks, checked
    against the sizes."""
    f = recs.body()
    nsetel, _dimflag = f.ints(2)
    acdim_at = f.at()
    acdim = f.int()
    if not 0 <= acdim <= 7:
        raise Damage(acdim_at, f"the set record gives {acdim} sets (at most 7)")
    coef = f.text(cnl).rstrip(" ")
    eltflag = f.int()
    raw = [f.text(snl) for _ in range(acdim)]
    sets = [x.rstrip(" ") for x in raw]
    status = f.text(acdim)
    f.ints(acdim)
    nfix_at = f.at()
    nfix = f.int()
    if not 0 <= nfix <= 7:
        raise Damage(nfix_at, f"the set record gives {nfix} fixed elements (at most 7)")
    fixed = [f.text(enl).rstrip(" ") for _ in range(nfix)]
    elements, first, nblocks, nfixed = [], {}, 0, 0
    at = f.start
    for j in range(acdim):
        st, key = (status[j] if eltflag else "u"), same_name(raw[j])
        if eltflag and st not in "keu":
            raise Damage(f.start, f"set {sets[j]} has the status {st!r} (k, e or u)")
        if st == "k":
            if key in first:
                k = first[key]
                if dims[j] != dims[k]:
                    raise Damage(f.start, f"set {sets[j]} has {dims[k]} elements in dimension {k + 1}"
                                 f" but {dims[j]} in dimension {j + 1}")
                elements.append(elements[k])
                continue
            first[key] = j
            names, at = counted_strings(recs, enl, f"the elements of set {sets[j]}")
            nblocks += 1
            if len(names) != dims[j]:
                raise Damage(at, f"set {sets[j]} has {len(names)} elements, the size is {dims[j]}")
            elements.append(names)
        elif st == "e":
            elements.append([fixed[nfixed]] if nfixed < nfix else None)
            nfixed += 1
        else:
            if eltflag:
                for k in range(acdim):
                    if k != j and same_name(raw[k]) == key and status[k] in "ku" and dims[k] != dims[j]:
                        raise Damage(f.start, f"set {sets[j]} has {dims[k]} elements in dimension {k + 1}"
                                     f" but {dims[j]} in dimension {j + 1}")
            elements.append(None)
    if nblocks != nsetel:
        raise Damage(at, f"the set record gives {nsetel} element blocks, the header has {nblocks}")
    if nfixed != nfix:
        raise Damage(f.start, f"the set record gives {nfix} fixed elements, the header has {nfixed}")
    return {"coefficient": coef, "sets": sets, "elements": elements}


def full_data(recs, dims, size):
    """Full storage: the dimension record, then pairs of an extent record
    and a values record, the blocks one after another in the order of the
    array."""
    f = recs.body()
    prev = f.int()
    ndim_at = f.at()
    ndim = f.int()
    if ndim != 7:
        raise Damage(ndim_at, f"the dimension record gives {ndim} dimensions (7)")
    sizes_at = f.at()
    got = f.ints(7)
    if got != dims:
        k = next(i for i in range(7) if got[i] != dims[i])
        raise Damage(sizes_at + 4 * k, f"the dimension record gives the sizes {sizes_text(got)},"
                     f" the description {sizes_text(dims)}")
    stride = [1] * 7
    for i in range(1, 7):
        stride[i] = stride[i - 1] * dims[i - 1]
    v, end = [0.0] * size, 0
    while True:
        f = recs.body()
        left = f.int()
        if left != prev - 1 or left < 2:
            raise Damage(f.start, "the records-left counts of the data records are out of step")
        ext = f.ints(14)
        lo, hi = ext[0::2], ext[1::2]
        if any(lo[i] < 1 or hi[i] > dims[i] or hi[i] < lo[i] - 1 for i in range(7)):
            raise Damage(f.start, "a block's extents lie outside the array")
        count = 1
        for i in range(7):
            count *= hi[i] - lo[i] + 1
        if count > 0:
            first = 1 + sum((lo[i] - 1) * stride[i] for i in range(7))
            last = 1 + sum((hi[i] - 1) * stride[i] for i in range(7))
            if first != end + 1 or last - first + 1 != count:
                raise Damage(f.start, "the blocks of the array overlap, leave a gap or are out of order")
        g = recs.body()
        vleft = g.int()
        if vleft != left - 1:
            raise Damage(g.start, "the records-left counts of the data records are out of step")
        if g.left() != 4 * count:
            raise Damage(g.start, f"a values record holds {g.left()} bytes, its block {count} values")
        if count > 0:
            v[end : end + count] = g.reals(count)
            end += count
        if vleft == 1:
            if end != size:
                raise Damage(g.start, f"the blocks give values to {end} of the {size} positions of the array")
            return v
        prev = vleft


def sparse_data(recs, dims, size):
    """Sparse storage: the head record, then the records of positions and
    values."""
    f = recs.body()
    nnz = f.int()
    kinds_at = f.at()
    kinds = f.ints(2)
    f.text(80)
    if kinds != [4, 4]:
        raise Damage(kinds_at, f"the sparse data give integers of {kinds[0]} bytes and reals of {kinds[1]} (4)")
    v, last, total, prev = [0.0] * size, 0, 0, None
    while True:
        f = recs.body()
        left, tot, here = f.ints(3)
        if 8 * here > f.left() and here >= 0:
            raise Damage(f.start, "a record is too short for its fields")
        if here < 0 or here > tot or (prev is not None and left != prev - 1):
            raise Damage(f.start, "the records of the sparse data are out of step")
        if tot != nnz:
            raise Damage(f.start, f"a record of the sparse data gives {tot} values, the head record {nnz}")
        pos_at = f.at()
        pos = f.ints(here)
        for k, (p, x) in enumerate(zip(pos, f.reals(here))):
            if p < 1 or p > size:
                raise Damage(pos_at + 4 * k, f"the position {p} lies outside the array of {size} values")
            if p <= last:
                raise Damage(pos_at + 4 * k, f"the position {p} does not come after the position {last}")
            v[p - 1] = x
            last = p
        total += here
        if left <= 1:
            if total != nnz:
                raise Damage(f.start, f"the sparse data hold {total} of their {nnz} values")
            return v
        prev = left


def matrix_blocks(recs, dims, dtype):
    """The block records of a 2R or 2I matrix: blocks in any order that
    cover every position once."""
    rows, cols = dims
    v, covered, seen = [0] * (rows * cols), 0, bytearray(rows * cols)
    fmt = "f" if dtype == "2R" else "i"
    prev = None
    while True:
        f = recs.body()
        left, nr, nc, r1, r2, c1, c2 = f.ints(7)
        nrow, ncol = max(0, r2 - r1 + 1), max(0, c2 - c1 + 1)
        n = nrow * ncol
        if 4 * n > f.left():
            raise Damage(f.start, "a record is too short for its fields")
        if prev is not None and left != prev - 1:
            raise Damage(f.start, "the records-left counts of the block records are out of step")
        if r1 < 1 or c1 < 1 or (nr > 0 and r2 < r1) or (nc > 0 and c2 < c1) or r2 > nr or c2 > nc:
            raise Damage(f.start, "a block lies outside its matrix")
        if [nr, nc] != dims:
            raise Damage(f.start, f"the block records give a matrix of {nr} by {nc}, the description {rows} by {cols}")
        vals = struct.unpack_from(f"<{n}{fmt}", f.b, f.take(4 * n))
        k = 0
        for c in range(c1, c1 + ncol):
            for r in range(r1, r1 + nrow):
                p = (c - 1) * rows + (r - 1)
                if seen[p]:
                    raise Damage(f.start, "the blocks of the matrix overlap")
                seen[p] = 1
                v[p] = vals[k]
                k += 1
        covered += n
        if left <= 1:
            if covered != rows * cols:
                raise Damage(f.start, f"the blocks give values to {covered} of the {rows * cols}"
                             " positions of the matrix")
            return v
        prev = left


def read_headers(name):
    """The headers of a Header Array file up to any damage, and the Failure
    that stopped the reading (None when the whole file is sound)."""
    try:
        with open(name, "rb") as f:
            data = f.read()
    except OSError as e:
        raise Failure(f"cannot read {shown_path(name)}: {e.strerror}")
    if not data:
        return [], Failure(f"{shown_path(name)}: not a Header Array file (the file is empty)")
    recs, headers, first = Records(data, name), [], {}
    while recs.more():
        start = recs.pos
        lead = recs.peek_lead()
        now = {"header": None}
        try:
            if lead == b"    ":
                raise Damage(start, "a record that does not start a header")
            h = read_header(recs, now)
            check_header_name(h["header"], start, first)
            headers.append(h)
        except Damage as e:
            if not headers and now["header"] is None:
                kind = "no header" if lead == b"    " else "bad record"
                return headers, Failure(f"{shown_path(name)}: not a Header Array file ({kind} at byte {start})")
            if now["header"] is None:
                where = f"damaged after header '{printable(headers[-1]['header'])}' at byte {e.at}"
            elif e.damaged:
                where = f"damaged in header '{printable(now['header'])}' at byte {e.at}"
            else:
                where = f"header '{printable(now['header'])}' at byte {e.at}"
            return headers, Failure(f"{shown_path(name)}: {where}: {e.what}")
    return headers, None


def printable(name):
    """NAME with every character that is not printable ASCII as \\xNN."""
    return "".join(c if " " <= c <= "~" else f"\\x{ord(c):02x}" for c in name)


def check_header_name(head, start, first):
    """A header read from byte START: its name holds printable ASCII
    characters only, and no header before it has the same name (FIRST maps
    the names met so far to their bytes).  A reader that looks a header up
    by its name finds the first of two, so a second one is damage (one
    byte changed in a header record makes one)."""
    for k, c in enumerate(head):
        if not " " <= c <= "~":
            at = start + 4 + k if k < 4 else start
            raise Damage(at, f"the header name holds the byte 0x{ord(c):02x}, not a printable character")
    key = same_name(head)
    if key in first:
        raise Damage(start, f"a second header {head} (the first is at byte {first[key]})")
    first[key] = start


def read_file(name):
    """Every header of a Header Array file; Failure at any damage."""
    headers, failure = read_headers(name)
    if failure:
        raise failure
    return headers


# ---------------------------------------------------------------- showing


def number(x, integer=False):
    if integer:
        return str(x)
    for p in range(6, 10):
        s = "%.*g" % (p, x)
        if struct.unpack("<f", struct.pack("<f", float(s)))[0] == x:
            return s
    return repr(x)


def used_dims(h):
    d = h["dims"]
    if h["type"] == "RE":
        return d[: len(h["sets"])]
    n = 7 if h["type"] in ("RE", "RL") else 2
    last = max([i + 1 for i in range(n) if d[i] != 1] or [1])
    return d[:last]


def show(headers, out, failure=None):
    """The headers as text; after FAILURE, the headers read before it."""
    defined = {}
    if failure is None:
        out.write(f"! {len(headers)} headers\n")
    elif headers:
        out.write(f"! {len(headers)} headers, then {failure}\n")
    for h in headers:
        out.write("\n")
        head = f'header {quote(h["header"])}'
        lname = f' longname {quote(h["longname"])}' if h["longname"] else ""
        if h["type"] == "1C":
            out.write(f'{h["dims"][0]} strings length {h["dims"][1]} {head}{lname} ;\n')
            for s in h["strings"]:
                out.write(shown_string(s) + "\n")
            continue
        dims = used_dims(h)
        labels = [None] * len(dims)
        coef = ""
        if h["type"] == "RE" and None in h["elements"]:
            # Sets whose elements the file does not hold: the values alone.
            out.write(f'! {h["header"]} is over {", ".join(h["sets"])}, without their elements\n')
        elif h["type"] == "RE":
            for j, (s, el) in enumerate(zip(h["sets"], h["elements"])):
                labels[j] = el
                if defined.get(s.lower()) != el:
                    defined[s.lower()] = el
                    out.write(f"set {s} ({', '.join(map(shown_name, el))}) ;\n")
            args = f'({",".join(h["sets"])})' if h["sets"] else ""
            coef = f' coefficient {h["coefficient"]}{args}'
        kind = "integer" if h["type"] == "2I" else "real"
        order = " row_order" if len(dims) > 1 else ""
        sizes = " ".join(map(str, dims or [1]))
        out.write(f"{sizes} {kind}{order} {head}{lname}{coef} ;\n")
        write_values(h["values"], dims or [1], labels or [None], h["type"] == "2I", out)


# A name in a set line is a plain word unless it holds a character that
# ends or separates words; a string stands alone on its line unless "make"
# would cut it there.  Either is then a text in double quotes.
NOT_IN_WORDS = ' \t,\r;()="!'


def shown_name(e):
    if e and all(c not in NOT_IN_WORDS and " " < c != "\x7f" for c in e):
        return e
    return quote(e)


def shown_string(s):
    if s and s[0] not in ' \t"' and s[-1] not in "\t" and "!" not in s and "\r" not in s:
        return s
    return quote(s)


def write_values(v, dims, labels, integer, out):
    """Row order: matrix after matrix (third index fastest), each row of a
    matrix on its own line(s); the elements as comments."""

    def line(vals, note=None):
        for k in range(0, max(len(vals), 1), 8):
            text = " ".join(number(x, integer) for x in vals[k : k + 8])
            out.write(text + (f"  ! {note}" if note and k == 0 else "") + "\n")

    if len(dims) == 1:
        for k in range(0, len(v), 8):
            if labels[0]:
                out.write(f"! {' '.join(labels[0][k : k + 8])}\n")
            line(v[k : k + 8])
        return
    d1, d2 = dims[0], dims[1]
    if labels[1]:
        out.write(f"! columns: {' '.join(labels[1])}\n")
    rest = dims[2:]
    nmat = 1
    for d in rest:
        nmat *= d
    for m in range(nmat):
        if rest:
            idx, r = [], m
            for d in rest:
                idx.append(r % d)
                r //= d
            names = [labels[2 + i][k] if labels[2 + i] else str(k + 1) for i, k in enumerate(idx)]
            out.write(f"! matrix ({', '.join(names)})\n")
        base = m * d1 * d2
        for i in range(d1):
            line([v[base + j * d1 + i] for j in range(d2)], labels[0][i] if labels[0] else None)


# ---------------------------------------------------------------- the text


class Text:
    """The words of the text with the line of each.  A text in double quotes
    is one word, in which two double quotes stand for one; ";", "(", ")",
    "=" and "," are words of their own; blanks and tabs separate words; "!"
    outside double quotes starts a comment.  Commas separate words too:
    only the values of an array see them (word() passes over them)."""

    def __init__(self, name):
        try:
            with open(name, encoding="latin-1", newline="") as f:
                # A carriage return that ends a line (a file written with
                # CR LF line ends) is no part of it, as for the programs.
                self.lines = [line[:-1] if line.endswith("\r") else line for line in f.read().split("\n")]
        except OSError as e:
            raise Failure(f"cannot read {shown_path(name)}: {e.strerror}")
        self.name, self.row, self.words = name, 0, []

    def where(self):
        return f"{shown_path(self.name)}:{self.row}"

    def quoted_end(self, text, k):
        """The position after the text in double quotes that starts at K."""
        j = k + 1
        while True:
            end = text.find('"', j)
            if end < 0:
                raise Failure(f"{self.where()}: a text in double quotes must end on its line")
            if text[end + 1 : end + 2] != '"':
                return end + 1
            j = end + 2

    def split(self, text):
        words, k = [], 0
        while k < len(text):
            ch = text[k]
            if ch == "!":
                break
            if ch in " \t":
                k += 1
            elif ch == "\r":
                # The programs take a carriage return inside a line into
                # the word it stands in, which is then no number.
                raise Failure(f"{self.where()}: a carriage return inside the line (one may only end a line)")
            elif ch in ";()=,":
                words.append(ch)
                k += 1
            elif ch == '"':
                end = self.quoted_end(text, k)
                words.append(text[k:end])
                k = end
            else:
                j = k
                while j < len(text) and text[j] not in ' \t,\r;()="!':
                    j += 1
                words.append(text[k:j])
                k = j
        return words

    def fill(self):
        while not self.words and self.row < len(self.lines):
            self.row += 1
            self.words = self.split(self.lines[self.row - 1])
        return bool(self.words)

    def word(self):
        while True:
            if not self.fill():
                raise Failure(f"{self.where()}: the text ends too early")
            w = self.words.pop(0)
            if w != ",":
                return w

    def quoted(self):
        w = self.word()
        if len(w) < 2 or not w.startswith('"'):
            raise Failure(f"{self.where()}: expected a text in double quotes, found {w}")
        return unquote(w)

    def end_of_line(self):
        """What follows on the line is not read."""
        self.words = []

    def string_line(self):
        """The next line that is not blank or a comment, without its
        surrounding blanks, or the text in double quotes that it holds (one
        string)."""
        self.words = []
        while self.row < len(self.lines):
            line = self.lines[self.row]
            self.row += 1
            start = line.lstrip(" \t")
            if start.startswith('"'):
                end = self.quoted_end(start, 0)
                rest = start[end:].strip(" \t")
                if rest and not rest.startswith("!"):
                    raise Failure(f"{self.where()}: {rest} follows the string in double quotes")
                return unquote(start[:end])
            text = line.split("!", 1)[0].strip(" \t")
            if "\r" in text:
                raise Failure(f"{self.where()}: a carriage return inside the line (one may only end a line;"
                              " a string that holds one is given in double quotes)")
            if text:
                return text
        raise Failure(f"{self.where()}: the text ends before all strings were given")


def unquote(w):
    """The text of the word W in double quotes."""
    return w[1:-1].replace('""', '"')


def quote(s):
    return '"' + s.replace('"', '""') + '"'


# ---------------------------------------------------------------- numbers
#
# The words of numbers are read as the programs read a text data file: a
# word is a number, or a repeat count, "*" and a number ("3*1.5" is three
# values 1.5).  The count is digits only (0 and up to 2147483647).
#
# A real is an optional sign, digits with at most one ".", then optionally
# an exponent: one of the letters E, e, D, d, an optional sign and digits.
# The part before the exponent and the exponent must each hold a digit
# ("1.", ".5", "1.5d0" and "-2E+3" are reals; "1_000", "1.5.", "e5", "1e",
# "inf" and "0x10" are not).  The decimal is rounded once, to the nearest
# single-precision real (to the even one at a tie); a decimal of 10**39 or
# more, or one that rounds beyond the largest real, is refused; one below
# 10**-47 is zero (with its sign).
#
# An integer is an optional "-" and digits, from -2147483648 to 2147483647:
# every value of a 4-byte integer of a file, so that what "show" prints of a
# 2I header "make" reads back.  (The programs' own reader of integers in a
# text data file stops at -2147483647; no model of theirs reads integers
# from a text data file.)

DIGITS = "0123456789"
EXPONENT_LETTERS = "EeDd"
MAX_INT = 2**31 - 1
MIN_INT = -(2**31)  # an integer of a file is 4 bytes, two's complement
MAX_VALUES_LINE = 500  # characters of a line of values before its comment

# A word of many digits is read whole, as the programs read it.
if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)


def digits_only(w):
    return w != "" and all(c in DIGITS for c in w)


def real_value(w):
    """The single-precision value of the real word W, or None when the
    programs refuse it."""
    n = len(w)
    if n == 0 or (n == 1 and w in "+-"):
        return None
    npoint = nexp = ppoint = pexp = 0
    for i, c in enumerate(w, 1):
        if i == 1 and c in "+-":
            continue
        if c == ".":
            npoint, ppoint = npoint + 1, i
        elif c in EXPONENT_LETTERS:
            nexp, pexp = nexp + 1, i
        elif c in "+-" and pexp > 0 and i == pexp + 1:
            continue
        elif c not in DIGITS:
            return None
    if npoint > 1 or nexp > 1 or (npoint and nexp and ppoint > pexp) or (nexp and pexp == n):
        return None
    mantissa, exponent = (w[: pexp - 1], w[pexp:]) if nexp else (w, "")
    if not any(c in DIGITS for c in mantissa) or (nexp and not any(c in DIGITS for c in exponent)):
        return None
    negative = w[0] == "-"
    if mantissa[0] in "+-":
        mantissa = mantissa[1:]
    whole, _, fraction = mantissa.partition(".")
    digits = (whole + fraction).lstrip("0")
    if not digits:
        return -0.0 if negative else 0.0
    # The decimal order of magnitude (value = 0.d... x 10**order), from an
    # exponent held at most 1000000 in size, decides overflow and underflow
    # before the value is worked out.
    expo, e = 0, exponent.lstrip("+-")
    for c in e:
        expo = min(expo * 10 + int(c), 1000000)
    if exponent.startswith("-"):
        expo = -expo
    intdigits = len(whole.lstrip("0"))
    leadzeros = len(fraction) - len(fraction.lstrip("0"))
    order = (intdigits if intdigits > 0 else -leadzeros) + expo
    if order > 39:
        return None
    if order < -46:
        return -0.0 if negative else 0.0
    bits = binary32(int(digits), int(e or "0") * (-1 if exponent.startswith("-") else 1) - len(fraction))
    if bits is None:
        return None
    if negative:
        bits |= 1 << 31
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def binary32(m, k):
    """The bits of the single-precision real nearest to m * 10**k (m > 0),
    the even one at a tie, or None beyond the largest real."""
    num, den = (m * 10**k, 1) if k >= 0 else (m, 10**-k)
    # e: 2**e <= num/den < 2**(e+1)
    e = num.bit_length() - den.bit_length()
    if (num < den << e) if e >= 0 else (num << -e < den):
        e -= 1
    # The unit in the last place: 2**-149 for the subnormals, else 2**(e-23).
    ulp = max(e, -126) - 23
    if ulp < 0:
        num <<= -ulp
    else:
        den <<= ulp
    q, r = divmod(num, den)
    if 2 * r > den or (2 * r == den and q & 1):
        q += 1
    if e < -126:
        return q  # a subnormal, or the smallest normal when q is 2**23
    if q == 1 << 24:
        q, e = 1 << 23, e + 1
    if e > 127:
        return None
    return ((e + 127) << 23) | (q - (1 << 23))


def integer_value(w):
    """The value of the integer word W, or None when it is none: an
    optional "-" and digits, a value that a 4-byte integer holds."""
    body = w[1:] if w.startswith("-") else w
    if not digits_only(body):
        return None
    x = -int(body) if w.startswith("-") else int(body)
    return x if MIN_INT <= x <= MAX_INT else None


def number_word(w, integer):
    """The repeat count and value of the word W, or None."""
    count = 1
    star = w.find("*")
    if star >= 0:
        if not digits_only(w[:star]) or int(w[:star]) > MAX_INT:
            return None
        count, w = int(w[:star]), w[star + 1 :]
    x = integer_value(w) if integer else real_value(w)
    return None if x is None else (count, x)


def parse(name):
    t, sets, headers, seen = Text(name), {}, [], set()
    while t.fill():
        w = t.word()
        if w.lower() == "set":
            s = t.word()
            if t.word() != "(":
                raise Failure(f"{t.where()}: expected ( after set {s}")
            el = []
            while (e := t.word()) != ")":
                el.append(e)
            if t.word() != ";":
                raise Failure(f"{t.where()}: expected ; after the elements of set {s}")
            check_name(t, "set", s)
            el = element_names(t, s, el)
            sets[s.lower()] = (s, el)
            continue
        sizes = []
        while digits_only(w):
            sizes.append(int(w))
            w = t.word()
        if not sizes:
            raise Failure(f"{t.where()}: expected a set line or the sizes of an array, found {w}")
        h = {"header": None, "longname": "", "coefficient": None}
        kind, order = "real", "row"
        while w != ";":
            lw = w.lower()
            if lw in ("real", "integer"):
                kind = lw
            elif lw in ("string", "strings"):
                kind = "strings"
                if t.word().lower() != "length":
                    raise Failure(f"{t.where()}: expected the word length after strings")
                n = t.word()
                if not digits_only(n):
                    raise Failure(f"{t.where()}: expected the length of the strings")
                sizes.append(int(n))
            elif lw in ("row_order", "col_order"):
                order = lw[:3]
            elif lw == "header":
                h["header"] = t.quoted()
            elif lw == "longname":
                h["longname"] = t.quoted()
            elif lw == "coefficient":
                c = t.word()
                check_name(t, "coefficient", c)
                args = []
                if t.fill() and t.words[0] == "(":
                    t.word()
                    while (a := t.word()) != ")":
                        args.append(a)
                h["coefficient"] = (c, args)
            else:
                raise Failure(f"{t.where()}: unexpected word {w}")
            w = t.word()
        t.end_of_line()
        head = h["header"]
        if not head or not head.strip() or len(head) > 4:
            raise Failure(f"{t.where()}: every array needs a header of 1 to 4 characters")
        if printable(head) != head:
            raise Failure(f"{t.where()}: the header {printable(head)} holds a character that is not printable ASCII")
        if head.lower() in seen:
            raise Failure(f"{t.where()}: header {head} is given twice")
        seen.add(head.lower())
        if len(h["longname"]) > 70:
            raise Failure(f"{t.where()}: the long name of {head} has more than 70 characters")
        if kind == "strings":
            if len(sizes) != 2:
                raise Failure(f"{t.where()}: strings take one size: the number of strings")
            where = t.where()
            strings = [t.string_line() for _ in range(sizes[0])]
            for s in strings:
                if len(s) > sizes[1]:
                    raise Failure(f"{t.where()}: string {s} is longer than {sizes[1]}")
            # A strings header need not be a set, so a name given twice is
            # written; but a program that reads the header as a set stops.
            met = set()
            for s in strings:
                if same_name(s) in met:
                    warn(f"{where}: warning: {head} holds the name {s} twice"
                         ' (a program that reads it as a set stops: "E-Duplicate names")')
                    break
                met.add(same_name(s))
            headers.append({"header": head, "type": "1C", "longname": h["longname"], "dims": sizes,
                            "strings": strings})
            continue
        if len(sizes) > 7 or (kind == "integer" and len(sizes) > 2):
            raise Failure(f"{t.where()}: {head}: too many sizes")
        dims = sizes + [1] * (7 - len(sizes))
        total = 1
        for d in dims:
            total *= d
        # The sets are checked against the sizes and the values counted at
        # the how-much-data line, where the sizes stand.
        where = t.where()
        rec = {"header": head, "longname": h["longname"], "dims": dims}
        if kind == "integer":
            rec.update(type="2I", dims=dims[:2])
        elif h["coefficient"]:
            c, args = h["coefficient"]
            # A single value over no set has the size 1 and no sets.
            if (args or sizes != [1]) and len(args) != len(sizes):
                raise Failure(f"{where}: {head}: {len(sizes)} sizes but {len(args)} sets")
            elements = []
            for a, n in zip(args, sizes):
                if a.lower() not in sets:
                    raise Failure(f"{where}: {head}: set {a} has no set line before it")
                sname, el = sets[a.lower()]
                if len(el) != n:
                    raise Failure(f"{where}: {head}: set {sname} has {len(el)} elements, the size is {n}")
                elements.append((sname, el))
            rec.update(type="RE", coefficient=c, sets=elements)
        else:
            rec["type"] = "RL"
        vals, count = take_values(t, kind == "integer", total)
        if count != total:
            raise Failure(f"{where}: {head}: expected {total} values, found {count}")
        if order == "row" and len(sizes) > 1:
            vals = from_row_order(vals, sizes)
        rec["values"] = vals
        headers.append(rec)
    return headers


# The words that only the set lines and the how-much-data lines hold.
KEYWORDS = {"set", "real", "integer", "string", "strings", "length", "row_order", "col_order", "header",
            "longname", "coefficient", ";", "(", ")", "="}


def take_values(t, integer, total):
    """The values of an array: the numbers of the lines up to the next set
    line or how-much-data line, or the end of the text; their count and,
    when it is TOTAL, the values.  A comma may follow a number (blanks
    between them allowed), once; any other comma is refused, as by the
    programs.  A line of values holds at most 500 characters before its
    comment (blanks at its end not counted), as the programs read it.
    Values past TOTAL are only counted."""
    vals, count = [], 0
    while t.fill():
        if any(w.lower() in KEYWORDS or w.startswith('"') for w in t.words):
            break
        length = len(t.lines[t.row - 1].split("!", 1)[0].rstrip(" "))
        if length > MAX_VALUES_LINE:
            raise Failure(f"{t.where()}: the line has {length} characters before its comment"
                          f" (the programs read at most {MAX_VALUES_LINE})")
        after_number = False
        while t.words:
            w = t.words.pop(0)
            if w == "," and after_number:
                after_number = False
                continue
            if w == ",":
                raise Failure(f"{t.where()}: a comma that does not follow a number")
            got = number_word(w, integer)
            if got is None:
                what = f"an integer ({MIN_INT} to {MAX_INT})" if integer else "a number (reals are at most about 3.4e38)"
                raise Failure(f"{t.where()}: {w} is not {what}")
            n, x = got
            if count + n <= total:
                vals += [x] * n
            count += n
            after_number = True
    return vals, count



LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
NAME_CHARACTERS = set(LETTERS + "0123456789_@")


def strict_fault(what, name):
    """Why the WHAT name NAME breaks the rule of the model's names (a letter
    first, then only letters, digits, "_" and "@"), or None."""
    if name[0] not in LETTERS:
        return f"the {what} name {name} does not begin with a letter"
    bad = [c for c in name if c not in NAME_CHARACTERS]
    if bad:
        return f'the {what} name {name} holds "{bad[0]}"'
    return None


def check_name(t, what, name):
    """Set names keep the rule of the model's names, at most 12 characters;
    a coefficient name is at most 12 characters."""
    if len(name) > NAME:
        raise Failure(f"{t.where()}: the {what} name {name} has more than {NAME} characters")
    fault = strict_fault(what, name) if what == "set" else None
    if fault and " holds " in fault:
        fault += ' (only letters, digits, "_" and "@" are allowed)'
    if fault:
        raise Failure(f"{t.where()}: {fault}")


def element_names(t, s, words):
    """The element names of the set line of set S: plain words or texts in
    double quotes.  The programs hold every name that is not blank, at most
    12 characters, no two alike (letter case apart): with "set elements
    read style = flexible ;" they read such names into their sets and write
    them.  A name that the default style refuses is written with a
    warning (the first of the line)."""
    names = [(unquote(w) if w.startswith('"') else w).rstrip(" ") for w in words]
    warned = False
    for e in names:
        if e.strip(" ") == "":
            raise Failure(f"{t.where()}: set {s} has an element name that is blank")
        if len(e) > NAME:
            raise Failure(f"{t.where()}: the element name {e} has more than {NAME} characters")
        fault = strict_fault("element", e)
        if fault and not warned:
            warned = True
            warn(f"{t.where()}: warning: {fault}"
                 ' (a program reads it into a set only with "set elements read style = flexible ;")')
    if len({same_name(e) for e in names}) != len(names):
        raise Failure(f"{t.where()}: set {s} names an element twice")
    return names


def from_row_order(vals, sizes):
    """Values given matrix by matrix, row by row, into column order."""
    d1, d2 = sizes[0], sizes[1]
    out = [0] * len(vals)
    for m in range(len(vals) // max(d1 * d2, 1)):
        base = m * d1 * d2
        for i in range(d1):
            for j in range(d2):
                out[base + j * d1 + i] = vals[base + i * d2 + j]
    return out


# ---------------------------------------------------------------- writing


def record(*parts):
    payload = b"".join(parts)
    n = struct.pack("<i", len(payload))
    return n + payload + n


def txt(s, width):
    return s.encode("latin-1")[:width].ljust(width, b" ")


def i32(*v):
    return struct.pack(f"<{len(v)}i", *v)


BLANK = b"    "


def description(h, dtype, dims):
    return record(BLANK, dtype.encode(), b"FULL", txt(h["longname"], 70), i32(len(dims), *dims))


def strings_run(strings, width):
    per = max(1, MAX_STRINGS_BYTES // max(width, NAME))
    if not strings:
        return record(BLANK, i32(1, 0, 0))
    chunks = [strings[k : k + per] for k in range(0, len(strings), per)]
    return b"".join(
        record(BLANK, i32(len(chunks) - k, len(strings), len(c)), b"".join(txt(s, width) for s in c))
        for k, c in enumerate(chunks)
    )


def full_records(dims, v):
    """The dimension record and the pairs of extent and value records."""
    size = len(v)
    c = min(MAX_VALUES, size) or 1
    pairs = []
    if 0 in dims or size <= c:
        pairs.append(([(1, d) for d in dims], v))
    else:
        s, p = 0, 1
        while p * dims[s] <= c:
            p *= dims[s]
            s += 1
        n = min(c // p, dims[s])
        upper = dims[s + 1 :]
        combos = 1
        for d in upper:
            combos *= d
        stride = [1] * 7
        for i in range(1, 7):
            stride[i] = stride[i - 1] * dims[i - 1]
        for k in range(combos):
            pos, r = [], k
            for d in upper:
                pos.append(r % d + 1)
                r //= d
            for a in range(1, dims[s] + 1, n):
                b = min(a + n - 1, dims[s])
                ext = [(1, dims[i]) for i in range(s)] + [(a, b)] + [(x, x) for x in pos]
                start = (a - 1) * stride[s] + sum((x - 1) * stride[s + 1 + i] for i, x in enumerate(pos))
                pairs.append((ext, v[start : start + (b - a + 1) * p]))
    nrec = 1 + 2 * len(pairs)
    out = [record(BLANK, i32(nrec, 7, *dims))]
    left = nrec - 1
    for ext, vals in pairs:
        out.append(record(BLANK, i32(left, *[x for e in ext for x in e])))
        out.append(record(BLANK, i32(left - 1), struct.pack(f"<{len(vals)}f", *vals)))
        left -= 2
    return b"".join(out)


def write_header(h):
    head = record(txt(h["header"], 4))
    t = h["type"]
    if t == "1C":
        return head + description(h, "1C", h["dims"]) + strings_run(h["strings"], h["dims"][1])
    if t == "2I":
        rows, cols = h["dims"]
        v = h["values"]
        per = max(1, (8000 - 9) // max(rows, 1))
        body = []
        starts = list(range(1, cols + 1, per)) or [1]
        for k, c1 in enumerate(starts):
            c2 = min(c1 + per - 1, cols)
            vals = v[(c1 - 1) * rows : c2 * rows]
            body.append(record(BLANK, i32(len(starts) - k, rows, cols, 1, rows, c1, c2, *vals)))
        return head + description(h, "2I", [rows, cols]) + b"".join(body)
    out = head + description(h, t, h["dims"])
    if t == "RE":
        sets = h["sets"]
        distinct = []
        for name, el in sets:
            if name.lower() not in [d[0].lower() for d in distinct]:
                distinct.append((name, el))
        out += record(
            BLANK,
            i32(len(distinct), 1, len(sets)),
            txt(h["coefficient"], NAME),
            i32(1),
            b"".join(txt(name, NAME) for name, _ in sets),
            b"k" * len(sets),
            i32(*([0] * len(sets))),
            i32(0),
        )
        for _, el in distinct:
            out += strings_run(el, NAME)
    return out + full_records(h["dims"], h["values"])


# ---------------------------------------------------------------- main


def main(argv):
    try:
        if len(argv) == 3 and argv[1] == "show":
            headers, failure = read_headers(argv[2])
            # The bytes of the file's texts, as they are: "make" reads
            # the text as Latin-1 too.
            sys.stdout.reconfigure(encoding="latin-1")
            show(headers, sys.stdout, failure)
            if failure:
                raise failure
            return 0
        if len(argv) == 4 and argv[1] == "make":
            headers = parse(argv[2])
            data = b"".join(write_header(h) for h in headers)
            try:
                with open(argv[3], "wb") as f:
                    f.write(data)
            except OSError as e:
                raise Failure(f"cannot write {shown_path(argv[3])}: {e.strerror}")
            print(f"Wrote {shown_path(argv[3])}: {len(headers)} headers.")
            return 0
    except Failure as e:
        print(f"har_text.py: {e}", file=sys.stderr)
        return 1
    print(__doc__.split("\n\n")[1], file=sys.stderr)
    return 2


if __name__ == "__main__":
    # When the reader of the output goes away ("show FILE | head -1") the
    # tool ends quietly by SIGPIPE, as other programs of a pipe do.
    if hasattr(signal, "SIGPIPE"):
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main(sys.argv))
