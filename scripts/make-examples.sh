#!/usr/bin/env bash
# Builds the generator and writes the example worlds into resources/examples.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/main -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/main --target make_examples -j"$(nproc)"
build/main/tools/make_examples resources/examples
