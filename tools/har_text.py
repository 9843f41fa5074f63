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
"""

import struct
import sys

MAX_VALUES = 7996  # reals in one value record
MAX_STRINGS_BYTES = 29996  # characters of strings in one counted record
NAME = 12  # width of set, element and coefficient names (version 1)
MAX_ARRAY = 10**7  # values of the largest sparse array shown


class Failure(Exception):
    pass


# ---------------------------------------------------------------- reading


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
        d, p = self.data, self.pos
        if p + 4 > len(d):
            raise Failure(f"{self.name}: the file ends inside a record")
        (n,) = struct.unpack_from("<i", d, p)
        if n < 0 or p + 8 + n > len(d) or struct.unpack_from("<i", d, p + 4 + n)[0] != n:
            raise Failure(f"{self.name}: not a Header Array file (bad record at byte {p})")
        self.pos = p + 8 + n
        return d[p + 4 : p + 4 + n]


class Fields:
    """Reads the fields of one record in order."""

    def __init__(self, payload):
        self.b, self.p = payload, 0

    def text(self, n):
        if n < 0 or self.p + n > len(self.b):
            raise ValueError("a record is too short")
        s = self.b[self.p : self.p + n].decode("latin-1")
        self.p += n
        return s

    def int(self):
        (v,) = struct.unpack_from("<i", self.b, self.p)
        self.p += 4
        return v

    def ints(self, n):
        v = list(struct.unpack_from(f"<{n}i", self.b, self.p))
        self.p += 4 * n
        return v

    def reals(self, n):
        v = list(struct.unpack_from(f"<{n}f", self.b, self.p))
        self.p += 4 * n
        return v


def counted_strings(recs, width):
    """A run of counted records: lead, records left, total, in this record,
    the strings."""
    out, total = [], None
    while True:
        f = Fields(recs.next())
        f.text(4)
        left, tot, here = f.int(), f.int(), f.int()
        total = tot if total is None else total
        out += [f.text(width).rstrip() for _ in range(here)]
        if left <= 1:
            break
    if len(out) != total:
        raise Failure(f"{recs.name}: a run of strings holds {len(out)} of {total}")
    return out


def read_header(recs):
    f = Fields(recs.next())
    head = f.text(4)
    f = Fields(recs.next())
    f.text(4)
    dtype, storage, longname = f.text(2), f.text(4), f.text(70).rstrip()
    snl = enl = cnl = NAME
    if dtype.isdigit():
        if dtype != "02":
            raise Failure(f"{recs.name}: header {head.strip()}: description version {dtype} is not known")
        f = Fields(recs.next())  # R2
        f.text(4)
        f.int()
        hl, lnl, snl, enl, cnl = f.ints(5)
        recs.next()  # R3
        f = Fields(recs.next())  # R4
        f.text(4)
        for _ in range(f.int()):
            recs.next()
        f = Fields(recs.next())  # R5
        f.text(4)
        head = f.text(hl)
        f = Fields(recs.next())  # R6
        f.text(4)
        dtype, storage = f.text(2), f.text(4)
        dims = f.ints(f.int())
        f = Fields(recs.next())  # R7
        f.text(4)
        longname = f.text(lnl).rstrip()
        recs.next()  # R8
    else:
        dims = f.ints(f.int())
    h = {"header": head.rstrip(), "type": dtype, "storage": storage, "longname": longname, "dims": dims}
    if dtype == "1C":
        if len(dims) != 2 or not 0 <= dims[1] <= 100000:
            raise ValueError(f"dimensions {dims}")
        h["strings"] = counted_strings(recs, dims[1])
        return h
    if dtype in ("2R", "2I"):
        rows, cols = dims[0], dims[1]
        if rows < 0 or cols < 0 or rows * cols > len(recs.data) // 4:
            raise ValueError(f"dimensions {dims}")
        v = [0] * (rows * cols)
        fmt = "<{}f" if dtype == "2R" else "<{}i"
        while True:
            f = Fields(recs.next())
            f.text(4)
            left, _, _, r1, r2, c1, c2 = f.ints(7)
            n = (r2 - r1 + 1) * (c2 - c1 + 1) if rows and cols else 0
            vals = struct.unpack_from(fmt.format(n), f.b, f.p)
            k = 0
            for c in range(c1, c2 + 1):
                for r in range(r1, r2 + 1):
                    if k < n:
                        v[(c - 1) * rows + (r - 1)] = vals[k]
                        k += 1
            if left <= 1:
                break
        h["values"] = v
        return h
    if dtype not in ("RE", "RL"):
        raise Failure(f"{recs.name}: header {head.strip()}: data type {dtype} is not known")
    if dtype == "RE":
        f = Fields(recs.next())
        f.text(4)
        nsetel, _dimflag, acdim = f.ints(3)
        coef = f.text(cnl).rstrip()
        eltflag = f.int()
        sets = [f.text(snl).rstrip() for _ in range(acdim)]
        status = f.text(acdim)
        f.ints(acdim)
        fixed = [f.text(enl).rstrip() for _ in range(f.int())] if eltflag else []
        blocks = [counted_strings(recs, enl) for _ in range(nsetel)] if eltflag else []
        elements, known, b, fx = [], {}, 0, 0
        for j in range(acdim):
            st = status[j] if eltflag else "u"
            if st == "k":
                key = sets[j].lower()
                if key not in known:
                    known[key] = blocks[b]
                    b += 1
                elements.append(known[key])
            elif st == "e":
                elements.append([fixed[fx]])
                fx += 1
            else:
                elements.append(None)
        h.update(coefficient=coef, sets=sets, elements=elements)
    size = 1
    for d in dims:
        size *= d
    # Full storage holds every value in the file; sparse storage is kept
    # to arrays of a size that the text can show.
    limit = len(recs.data) // 4 if storage != "SPSE" else MAX_ARRAY
    if len(dims) != 7 or min(dims) < 0 or size > limit:
        raise ValueError(f"dimensions {dims}")
    v = [0.0] * size
    stride = [1] * 7
    for i in range(1, 7):
        stride[i] = stride[i - 1] * dims[i - 1]
    if storage == "SPSE":
        f = Fields(recs.next())
        f.text(4)
        while True:
            f = Fields(recs.next())
            f.text(4)
            left, _nnz, here = f.ints(3)
            pos = f.ints(here)
            for p, x in zip(pos, f.reals(here)):
                v[p - 1] = x
            if left <= 1:
                break
    else:
        f = Fields(recs.next())
        f.text(4)
        nrec = f.int()
        for _ in range((nrec - 1) // 2):
            f = Fields(recs.next())
            f.text(4)
            f.int()
            ext = f.ints(14)
            lo = [ext[2 * i] for i in range(7)]
            hi = [ext[2 * i + 1] for i in range(7)]
            f = Fields(recs.next())
            f.text(4)
            f.int()
            n = 1
            for i in range(7):
                n *= max(0, hi[i] - lo[i] + 1)
            vals = f.reals(n)
            idx = lo[:]
            for x in vals:
                v[sum((idx[i] - 1) * stride[i] for i in range(7))] = x
                for i in range(7):
                    if idx[i] < hi[i]:
                        idx[i] += 1
                        break
                    idx[i] = lo[i]
    h["values"] = v
    return h


def read_file(name):
    try:
        with open(name, "rb") as f:
            data = f.read()
    except OSError as e:
        raise Failure(f"cannot read {name}: {e.strerror}")
    recs, headers = Records(data, name), []
    while recs.more():
        start = recs.pos
        lead = recs.peek_lead()
        if lead is None or lead == b"    ":
            raise Failure(f"{name}: not a Header Array file (no header at byte {start})")
        try:
            headers.append(read_header(recs))
        except (struct.error, IndexError, ValueError, KeyError) as e:
            raise Failure(f"{name}: the header at byte {start} is damaged ({e})")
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


def show(headers, out):
    defined = {}
    out.write(f"! {len(headers)} headers\n")
    for h in headers:
        out.write("\n")
        head = f'header "{h["header"]}"'
        lname = f' longname "{h["longname"]}"' if h["longname"] else ""
        if h["type"] == "1C":
            out.write(f'{h["dims"][0]} strings length {h["dims"][1]} {head}{lname} ;\n')
            for s in h["strings"]:
                out.write(s + "\n")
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
                    out.write(f"set {s} ({', '.join(el)}) ;\n")
            args = f'({",".join(h["sets"])})' if h["sets"] else ""
            coef = f' coefficient {h["coefficient"]}{args}'
        kind = "integer" if h["type"] == "2I" else "real"
        order = " row_order" if len(dims) > 1 else ""
        sizes = " ".join(map(str, dims or [1]))
        out.write(f"{sizes} {kind}{order} {head}{lname}{coef} ;\n")
        write_values(h["values"], dims or [1], labels or [None], h["type"] == "2I", out)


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
    is one word; ";", "(", ")" and "=" are words of their own; blanks, tabs
    and commas separate words; "!" outside double quotes starts a comment."""

    def __init__(self, name):
        try:
            with open(name, encoding="latin-1") as f:
                self.lines = f.read().split("\n")
        except OSError as e:
            raise Failure(f"cannot read {name}: {e.strerror}")
        self.name, self.row, self.words = name, 0, []

    def where(self):
        return f"{self.name}:{self.row}"

    def split(self, text):
        words, k = [], 0
        while k < len(text):
            ch = text[k]
            if ch == "!":
                break
            if ch in " \t,\r":
                k += 1
            elif ch in ";()=":
                words.append(ch)
                k += 1
            elif ch == '"':
                end = text.find('"', k + 1)
                if end < 0:
                    raise Failure(f"{self.where()}: a text in double quotes must end on its line")
                words.append(text[k : end + 1])
                k = end + 1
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
        if not self.fill():
            raise Failure(f"{self.where()}: the text ends too early")
        return self.words.pop(0)

    def quoted(self):
        w = self.word()
        if len(w) < 2 or not w.startswith('"'):
            raise Failure(f"{self.where()}: expected a text in double quotes, found {w}")
        return w[1:-1]

    def end_of_line(self):
        """What follows on the line is not read."""
        self.words = []

    def string_line(self):
        """The next line that is not blank or a comment, without its
        surrounding blanks (one string)."""
        self.words = []
        while self.row < len(self.lines):
            text = self.lines[self.row].split("!", 1)[0].strip()
            self.row += 1
            if text:
                return text
        raise Failure(f"{self.where()}: the text ends before all strings were given")


def take_number(t, integer):
    w = t.word()
    count = 1
    if "*" in w:
        c, w = w.split("*", 1)
        if not c.isdigit():
            raise Failure(f"{t.where()}: bad repeat count {c}")
        count = int(c)
    try:
        x = int(w) if integer else struct.unpack("<f", struct.pack("<f", float(w)))[0]
    except (ValueError, OverflowError):
        x = None
    if x is None or x != x or x in (float("inf"), float("-inf")):
        raise Failure(f"{t.where()}: {w} is not a number (reals are at most about 3.4e38)")
    return [x] * count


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
            for e in el:
                check_name(t, "element", e)
            if len({e.lower() for e in el}) != len(el):
                raise Failure(f"{t.where()}: set {s} names an element twice")
            sets[s.lower()] = (s, el)
            continue
        sizes = []
        while w.isdigit():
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
                if not n.isdigit():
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
        if head.lower() in seen:
            raise Failure(f"{t.where()}: header {head} is given twice")
        seen.add(head.lower())
        if len(h["longname"]) > 70:
            raise Failure(f"{t.where()}: the long name of {head} has more than 70 characters")
        if kind == "strings":
            if len(sizes) != 2:
                raise Failure(f"{t.where()}: strings take one size: the number of strings")
            strings = [t.string_line() for _ in range(sizes[0])]
            for s in strings:
                if len(s) > sizes[1]:
                    raise Failure(f"{t.where()}: string {s} is longer than {sizes[1]}")
            headers.append({"header": head, "type": "1C", "longname": h["longname"], "dims": sizes,
                            "strings": strings})
            continue
        if len(sizes) > 7 or (kind == "integer" and len(sizes) > 2):
            raise Failure(f"{t.where()}: {head}: too many sizes")
        dims = sizes + [1] * (7 - len(sizes))
        total = 1
        for d in dims:
            total *= d
        vals = []
        while len(vals) < total:
            vals += take_number(t, kind == "integer")
        if len(vals) > total:
            raise Failure(f"{t.where()}: {head}: more values than the sizes say")
        if order == "row" and len(sizes) > 1:
            vals = from_row_order(vals, sizes)
        rec = {"header": head, "longname": h["longname"], "dims": dims, "values": vals}
        if kind == "integer":
            rec.update(type="2I", dims=dims[:2])
        elif h["coefficient"]:
            c, args = h["coefficient"]
            # A single value over no set has the size 1 and no sets.
            if (args or sizes != [1]) and len(args) != len(sizes):
                raise Failure(f"{t.where()}: {head}: {len(sizes)} sizes but {len(args)} sets")
            elements = []
            for a, n in zip(args, sizes):
                if a.lower() not in sets:
                    raise Failure(f"{t.where()}: {head}: set {a} has no set line before it")
                sname, el = sets[a.lower()]
                if len(el) != n:
                    raise Failure(f"{t.where()}: {head}: set {sname} has {len(el)} elements, the size is {n}")
                elements.append((sname, el))
            rec.update(type="RE", coefficient=c, sets=elements)
        else:
            rec["type"] = "RL"
        headers.append(rec)
    return headers


def check_name(t, what, name):
    if len(name) > NAME:
        raise Failure(f"{t.where()}: the {what} name {name} has more than {NAME} characters")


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
            show(read_file(argv[2]), sys.stdout)
            return 0
        if len(argv) == 4 and argv[1] == "make":
            headers = parse(argv[2])
            data = b"".join(write_header(h) for h in headers)
            try:
                with open(argv[3], "wb") as f:
                    f.write(data)
            except OSError as e:
                raise Failure(f"cannot write {argv[3]}: {e.strerror}")
            print(f"Wrote {argv[3]}: {len(headers)} headers.")
            return 0
    except Failure as e:
        print(f"har_text.py: {e}", file=sys.stderr)
        return 1
    print(__doc__.split("\n\n")[1], file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
