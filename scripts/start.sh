#!/usr/bin/env bash
# Installs what is missing, builds Orbitelle and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/main -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/main --target orbitelle -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: start Orbitelle on a virtual one with  xvfb-run -a -s '-screen 0 1600x1000x24' build/main/app/orbitelle" >&2
  exit 1
fi
exec build/main/app/orbitelle "$@"
