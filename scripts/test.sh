#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole
# suite (GUI tests on a virtual display with software OpenGL), then a debug
# build of it again with Qt's own assertions on, under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the thread tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs="$(nproc)"
display=(xvfb-run -a -s "-screen 0 1600x1200x24")

cmake -S . -B build/main -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/main -j"$jobs"
LIBGL_ALWAYS_SOFTWARE=1 "${display[@]}" \
  ctest --test-dir build/main --output-on-failure -j"$jobs"

# Qt checks, among others, that a slot's object is still whole when it runs;
# release builds compile those checks out. The long simulations (label "slow")
# ran above; under the sanitizers they would only repeat them slowly.
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DORBITELLE_BENCH=OFF \
  -DORBITELLE_SLOW_TESTS=OFF -DORBITELLE_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs" -LE gui
# The system's libraries under the window (fontconfig, Mesa, D-Bus) keep memory
# until exit on purpose, so leaks are looked for in our own code only, above.
ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 "${display[@]}" \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs" -L gui

# The threads that share the pair passes, under ThreadSanitizer, which cannot
# run beside AddressSanitizer: their own tests only. It exits with an error
# when it reports anything.
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DORBITELLE_GUI=OFF -DORBITELLE_BENCH=OFF \
  -DORBITELLE_SLOW_TESTS=OFF -DORBITELLE_TSAN=ON >/dev/null
cmake --build build/tsan -j"$jobs" --target thread_tests
build/tsan/tests/core/thread_tests
