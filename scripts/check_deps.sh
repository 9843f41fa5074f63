#!/bin/sh
# Fails when an #include goes against the order of the subsystems written in
# docs/conventions.md; given a build directory (scripts/check_deps.sh build),
# also when a compiled object refers to a symbol that only a later subsystem
# defines (the check itself is check_deps.py).
exec python3 "$(dirname "$0")/check_deps.py" "$@"
