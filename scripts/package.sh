#!/usr/bin/env bash
# Installs what is missing, builds the program and the runner for /usr and
# makes the Debian package build/package/orbitelle_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# Only the two programs are built: the package holds nothing else.
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DORBITELLE_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build build/package --target orbitelle orbitelle-run -j"$(nproc)"
(cd build/package && cpack -G DEB >/dev/null)
ls build/package/*.deb
