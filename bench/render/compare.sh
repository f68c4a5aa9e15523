#!/usr/bin/env bash
# Whole-frame times of this tree and of another commit of the program, measured
# in one run (alternating, three rounds each), so that a shared machine's load
# falls on both alike. Needs a display; from the repository root, e.g.
#   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" bench/render/compare.sh 1ba4eb9 --cpu
set -euo pipefail
cd "$(dirname "$0")/../.."
base="${1:?usage: bench/render/compare.sh COMMIT [--cpu]}"
shift
dir="build/compare-$(git rev-parse --short "$base")"
if [ ! -d "$dir/src" ]; then
  mkdir -p "$dir/src"
  git archive "$base" | tar -x -C "$dir/src"
fi
# The other version gets this tree's frame benchmark, which needs nothing newer.
cp bench/render/FrameBench.cpp bench/render/BenchWorlds.h "$dir/src/bench/render/"
grep -q bench_frame "$dir/src/bench/render/CMakeLists.txt" ||
  printf 'add_executable(bench_frame FrameBench.cpp)\ntarget_link_libraries(bench_frame PRIVATE orbitelle_gui)\n' \
    >> "$dir/src/bench/render/CMakeLists.txt"
cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir/build" --target bench_frame -j2 >/dev/null
cmake -S . -B build/main -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/main --target bench_frame -j2 >/dev/null
for round in 1 2 3; do
  echo "== round $round: $base"
  "$dir/build/bench/render/bench_frame" "$@" 2>/dev/null
  echo "== round $round: $(git rev-parse --short HEAD) (this tree)"
  build/main/bench/render/bench_frame "$@" 2>/dev/null
done
