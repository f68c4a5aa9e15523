#!/usr/bin/env bash
# Installs what is missing, builds the program and the runner for /usr with
# Debian's hardening flags and makes the Debian package
# BUILD_DIR/orbitelle_VERSION_ARCH.deb.
#   package.sh [BUILD_DIR]     (default build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/package}"

scripts/install-deps.sh
# What Debian's own builds use: fortify, the stack protector, relro and
# bindnow, PIE. Without -g: the package carries no debug symbols. The core
# adds its own optimisation and floating-point flags after these, so it
# computes bit for bit as in every other build.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Only the two programs and their documents are built: the package holds
# nothing else.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DORBITELLE_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" --target orbitelle orbitelle-run orbitelle_docs -j"$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/*.deb
