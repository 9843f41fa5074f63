#!/bin/sh
# Installs the Debian packages the build needs, when any is missing.
# The sparse LU library (libsuitesparse-dev, with the LAPACK of
# liblapack-dev that the tests compare with) comes without its recommended
# packages, so that the reference BLAS of libblas-dev stays the only BLAS.
set -e
pkgs="g++ lld cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev libblas-dev clang-format"
bare="liblapack-dev libsuitesparse-dev"
missing_of() {
  m=""
  for p in $1; do
    dpkg -s "$p" >/dev/null 2>&1 || m="$m $p"
  done
  echo "$m"
}
missing=$(missing_of "$pkgs")
missing_bare=$(missing_of "$bare")
if [ -n "$missing$missing_bare" ]; then
  echo "Installing:$missing$missing_bare"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  [ -z "$missing" ] || $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
  [ -z "$missing_bare" ] || $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing_bare
fi
