#!/bin/sh
# Installs the Debian packages the build needs, when any is missing.
set -e
pkgs="g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev libblas-dev clang-format"
missing=""
for p in $pkgs; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
fi
