#!/usr/bin/env python3
"""Fails when an #include goes against the order of the subsystems.

The order and its exceptions are read from the section "Dependencies between
subsystems" of docs/conventions.md, so that the rule is written down once:
  - the numbered list of subsystems, lowest first ("1. `run_frame` ...");
  - the table of exceptions ("| `including file` | `included header` | why |").

Rules:
  - a file of support/<subsystem>/, driver/ or models/<program>/ includes its
    own subsystem's headers and those of the subsystems below it;
  - tests of a subsystem (*_test.cpp, *_bench.cpp, *_fuzz.cpp and the headers
    that only they include) follow the same order, and may also include the
    test helpers of tests/common and the description API of tools/axgen;
    library code never includes those;
  - tests/common and the test programs under tests/ may include any header;
  - tools/axgen includes no library code: only its own headers and the
    identity headers of the models (models/<program>/identity.h), which
    include standard headers only; its tests (*_test.cpp) may include the
    test helpers and the library, to read back what it writes;
  - a model includes no other model, only the engine that the models share
    (models/common), which includes no model.
It also checks VX_SUBSYSTEMS in support/CMakeLists.txt against the order and
the directories under support/.

Given a build directory (check_deps.py BUILD), it checks the same order at
link level too, from the symbols of the compiled objects (nm): no object of
a subsystem refers to a symbol that only later subsystems define (a call
that no include shows, through a declaration of its own), a model to none
that only another model defines, and the engine of the models to none that
only a model defines.  The exceptions of the include table allow the same
between their two subsystems.  Each subsystem of support/ is compiled as
its own library of objects (vx_<name>), the driver as vxdriver and the
models as vxmodels and <program>_model; the objects of their test programs
are checked as referrers too, when they have been built.

Prints every offence and exits 1 when there is one; exits 0 otherwise.
"""

import glob
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DOC = "docs/conventions.md"
SECTION = "## Dependencies between subsystems"

# Includes allowed for the time being, outside the written order.  Each is
# removed together with the include it allows; the check fails on one that
# is no longer needed.
TEMPORARY = set()

SOURCE_SUFFIXES = (".cpp", ".h")
TEST_SOURCE = re.compile(r"_(test|bench|fuzz)\.cpp$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_doc():
    """The order (list of names, lowest first) and the exceptions (set of pairs)."""
    path = os.path.join(ROOT, DOC)
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    try:
        start = lines.index(SECTION)
    except ValueError:
        sys.exit(f"{DOC}: no section '{SECTION}'")
    order, exceptions = [], set()
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        m = re.match(r"^\d+\. `([a-z_]+)`", line)
        if m:
            order.append(m.group(1))
            continue
        m = re.match(r"^\| `([^`]+)` \| `([^`]+)` \|", line)
        if m:
            exceptions.add((m.group(1), m.group(2)))
    if not order:
        sys.exit(f"{DOC}: the section '{SECTION}' lists no subsystems")
    return order, exceptions


def files_under(top):
    out = []
    base = os.path.join(ROOT, top)
    for d, dirs, names in os.walk(base):
        dirs[:] = sorted(x for x in dirs if x not in ("fuzz_seeds",))
        for n in sorted(names):
            if n.endswith(SOURCE_SUFFIXES):
                out.append(os.path.relpath(os.path.join(d, n), ROOT))
    return out


def includes(path):
    """(line number, kind '"' or '<', text) of every #include of the file."""
    found = []
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        for no, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                found.append((no, m.group(1), m.group(2)))
    return found


def layer_of_path(path):
    """The layer of a file of the tree (models/common and models/<program> apart), or None."""
    parts = path.split("/")
    if parts[0] == "support" and len(parts) > 2:
        return parts[1]
    if parts[0] == "driver":
        return "driver"
    if parts[0] == "models" and len(parts) > 2:
        return "models/" + parts[1]
    return None


def object_layers(build, order):
    """Per layer: the object files of its library and those of its tests."""
    libs, tests = {}, {}

    def objects(pattern):
        return sorted(glob.glob(os.path.join(build, pattern, "**", "*.o"), recursive=True))

    for name in order:
        if name == "driver":
            libs[name] = objects("driver/CMakeFiles/vxdriver.dir")
            tests[name] = objects("driver/CMakeFiles/driver_tests.dir")
        elif name == "models":
            libs["models/common"] = objects("models/CMakeFiles/vxmodels.dir")
            tests["models/common"] = objects("models/CMakeFiles/vxmodels_tests.dir")
            for d in sorted(glob.glob(os.path.join(build, "models/CMakeFiles/*_model.dir"))):
                prog = os.path.basename(d)[:-len("_model.dir")]
                libs["models/" + prog] = objects(f"models/CMakeFiles/{prog}_model.dir") + objects(
                    f"models/CMakeFiles/{prog}.dir")
                tests["models/" + prog] = objects(f"models/CMakeFiles/{prog}_model_tests.dir")
        elif os.path.isdir(os.path.join(ROOT, "support", name)):
            libs[name] = objects(f"support/CMakeFiles/vx_{name}.dir")
            tests[name] = objects(f"support/CMakeFiles/{name}_tests.dir")
    return libs, tests


def symbols(files):
    """Per object file: (the global symbols it defines, those it refers to)."""
    out = {f: (set(), set()) for f in files}
    for k in range(0, len(files), 200):
        chunk = files[k:k + 200]
        text = subprocess.run(["nm", "-A", "-P", "--no-sort"] + chunk, check=True, capture_output=True,
                              text=True).stdout
        for line in text.splitlines():
            head, _, rest = line.partition(": ")
            fields = rest.split()
            if len(fields) < 2 or head not in out:
                continue
            name, kind = fields[0], fields[1]
            if kind == "U":
                out[head][1].add(name)
            elif kind in "TDBRWVGSCui":
                out[head][0].add(name)
    return out


def check_symbols(build, order, exceptions):
    """The offences against the order at link level, from the objects of BUILD."""
    problems = []
    libs, tests = object_layers(build, order)
    missing = [name for name, files in libs.items() if not files]
    if missing:
        return [f"{build}: no objects of {', '.join(missing)}: build first (each subsystem as its library)"]
    rank = {name: k for k, name in enumerate(order)}

    def rank_of(layer):
        return rank["models"] if layer.startswith("models/") else rank[layer]

    # What each layer may refer to besides itself: the layers below it, and
    # the higher ones that an exception of the include table names.
    allowed_pairs = {"library": set(), "tests": set()}
    for f, h in exceptions:
        here, there = layer_of_path(f), h.split("/")[0]
        if here is None or there not in rank:
            continue
        allowed_pairs["tests"].add((here, there))
        if not TEST_SOURCE.search(f):
            allowed_pairs["library"].add((here, there))

    def may_use(layer, other, kind):
        if layer == other or (layer, other) in allowed_pairs[kind]:
            return True
        if layer.startswith("models/") and other.startswith("models/"):
            return other == "models/common"  # a model uses the engine, the engine no model
        return rank_of(other) < rank_of(layer)

    table = symbols([f for files in list(libs.values()) + list(tests.values()) for f in files])
    defined_in = {}
    for layer, files in libs.items():
        for f in files:
            for name in table[f][0]:
                defined_in.setdefault(name, set()).add(layer)

    found = []
    for kind, groups in (("library", libs), ("tests", tests)):
        for layer, files in groups.items():
            for f in files:
                for name in sorted(table[f][1]):
                    owners = defined_in.get(name)
                    if not owners or any(may_use(layer, o, kind) for o in owners):
                        continue
                    found.append((f"{os.path.relpath(f, build)} ({layer})", name, sorted(owners)))
    if found:
        names = subprocess.run(["c++filt"], input="\n".join(n for _, n, _ in found), check=True, capture_output=True,
                               text=True).stdout.splitlines()
        for (f, _, owners), shown in zip(found, names):
            problems.append(f"{f}: refers to {shown}, defined only by {', '.join(owners)} (order and exceptions in "
                            f"{DOC})")
    return problems


def main():
    order, exceptions = read_doc()
    rank = {name: k for k, name in enumerate(order)}
    problems = []

    def place(path):
        """The layer a file of the tree belongs to, and what kind of file it is."""
        parts = path.split("/")
        if parts[0] == "support" and len(parts) > 2:
            return parts[1], "library"
        if parts[0] in ("driver",):
            return "driver", "library"
        if parts[0] == "models":
            return "models", "library"
        if parts[0] == "tests":
            return None, "tests"
        if parts[:2] == ["tools", "axgen"]:
            return None, "axgen"
        return None, "other"

    def layer_of_include(text):
        """The layer named by the first component of an include path, if any."""
        first = text.split("/")[0]
        if first in rank and "/" in text:
            return first
        return None

    def resolve(path, text):
        """The file a quoted include names (relative to the root), or None."""
        here = os.path.dirname(path)
        for base in (here, "support", ".", "tests/common", "tools/axgen"):
            cand = os.path.normpath(os.path.join(base, text))
            if os.path.isfile(os.path.join(ROOT, cand)):
                return cand
        return None

    # Every directory under support/ is a subsystem of the order.
    support_dirs = sorted(
        d for d in os.listdir(os.path.join(ROOT, "support")) if os.path.isdir(os.path.join(ROOT, "support", d)))
    for d in support_dirs:
        if d not in rank:
            problems.append(f"support/{d}/: a subsystem that {DOC} does not place in the order")

    # VX_SUBSYSTEMS lists the subsystems of support/ in the written order.
    with open(os.path.join(ROOT, "support/CMakeLists.txt"), encoding="utf-8") as f:
        m = re.search(r"set\(VX_SUBSYSTEMS([^)]*)\)", f.read())
    listed = m.group(1).split() if m else []
    wanted = [n for n in order if n not in ("driver", "models")]
    if listed != wanted:
        problems.append("support/CMakeLists.txt: VX_SUBSYSTEMS is " + " ".join(listed) + "; the order of " + DOC +
                        " gives " + " ".join(wanted))

    tree = files_under("support") + files_under("driver") + files_under("models") + files_under(
        "tests") + files_under("tools/axgen")

    def reach(starts):
        """The files of the subsystems that the given files include, they included."""
        seen = set()
        todo = list(starts)
        while todo:
            p = todo.pop()
            if p in seen:
                continue
            seen.add(p)
            for _, kind, text in includes(p):
                if kind == '"':
                    r = resolve(p, text)
                    if r and place(r)[1] == "library":
                        todo.append(r)
        return seen

    # Test code: the test sources and the headers that only they reach.
    sources = [p for p in tree if place(p)[1] == "library" and p.endswith(".cpp")]
    library = reach(p for p in sources if not TEST_SOURCE.search(p))
    tests = reach(p for p in sources if TEST_SOURCE.search(p)) - library

    used_exceptions = set()
    used_temporary = set()
    for path in tree:
        layer, kind = place(path)
        is_test = path in tests
        for no, quote, text in includes(path):
            where = f"{path}:{no}: #include {quote}{text}{'>' if quote == '<' else quote}"
            named = layer_of_include(text)
            if quote == "<":
                if named:
                    problems.append(f"{where}: a header of the tree is included with \"\", not <>")
                continue
            target = resolve(path, text)
            if target is None:
                problems.append(f"{where}: names no file of the tree")
                continue
            tlayer, tkind = place(target)
            if kind == "tests":
                continue  # tests/common and the test programs include anything
            if kind == "axgen":
                # The generator's own tests may check its files with the test
                # helpers (an independent view of the records) and the library.
                ok = (tkind == "axgen" or re.fullmatch(r"models/[a-z_]+/identity\.h", target) or
                      path.endswith("_test.cpp"))
                if not ok:
                    problems.append(f"{where}: the generator of auxiliary files includes no library code")
                continue
            if kind != "library":
                continue
            if tkind in ("tests", "axgen"):
                if not is_test:
                    problems.append(f"{where}: library code includes a test helper")
                continue
            if tkind != "library":
                problems.append(f"{where}: includes a file outside the subsystems")
                continue
            if layer == "models" and tlayer == "models":
                here, there = path.split("/")[1], target.split("/")[1]
                if here != there and there != "common":
                    problems.append(f"{where}: a model includes another model" if here != "common" else
                                    f"{where}: the engine of the model layers includes a model")
                    continue
            if rank[tlayer] <= rank[layer]:
                continue
            key = (path, text)
            if key in exceptions:
                used_exceptions.add(key)
                continue
            if key in TEMPORARY:
                used_temporary.add(key)
                continue
            problems.append(f"{where}: {layer} is below {tlayer} (order and exceptions in {DOC})")

    # The identity headers of the models stay constants only.
    for path in tree:
        if re.fullmatch(r"models/[a-z_]+/identity\.h", path):
            for no, quote, text in includes(path):
                if quote != "<":
                    problems.append(f"{path}:{no}: an identity header includes standard headers only")

    for f, h in sorted(exceptions - used_exceptions):
        problems.append(f"{DOC}: the exception {f} -> {h} is not used any more; remove it")
    for f, h in sorted(TEMPORARY - used_temporary):
        problems.append(f"scripts/check_deps.py: the temporary allowance {f} -> {h} is not needed any more; remove it")

    if len(sys.argv) > 1:
        problems += check_symbols(os.path.abspath(sys.argv[1]), order, exceptions)

    for p in problems:
        print(p)
    if problems:
        print(f"check_deps: {len(problems)} problem(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
