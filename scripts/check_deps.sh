#!/bin/sh
# Fails when an #include goes against the order of the subsystems written in
# docs/conventions.md (the check itself is check_deps.py).
exec python3 "$(dirname "$0")/check_deps.py" "$@"
