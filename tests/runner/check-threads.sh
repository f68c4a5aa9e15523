#!/usr/bin/env bash
# Any number of threads gives the files of one, byte for byte: the shipped
# examples through orbitelle-run with --threads 1, 2 and 3 (more than most
# test machines' cores), the collapsing cloud and the colliding clusters also
# with their camera tracking the centre of mass. The updates reach the first
# merges of both.
#   check-threads.sh ORBITELLE_RUN EXAMPLES_DIR
set -euo pipefail
program="$1"
examples="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

worlds=("$examples"/*.txt)
for name in 07-collapsing-cloud 08-colliding-clusters; do
  sed 's/^TRACK 0$/TRACK 1/' "$examples/$name.txt" > "$work/$name-tracking.txt"
  worlds+=("$work/$name-tracking.txt")
done

for world in "${worlds[@]}"; do
  name="$(basename "$world" .txt)"
  case "$name" in
    08-*) updates=260 ;;
    *) updates=400 ;;
  esac
  for threads in 1 2 3; do
    "$program" "$world" --updates "$updates" --threads "$threads" \
      --out "$work/$name.$threads.orbitelle" --csv "$work/$name.$threads.csv"
  done
  for threads in 2 3; do
    for kind in orbitelle csv; do
      if ! cmp -s "$work/$name.1.$kind" "$work/$name.$threads.$kind"; then
        echo "FAIL: $name: --threads $threads writes another .$kind than --threads 1" >&2
        failures=$((failures + 1))
      fi
    done
  done
  # Merges must have happened where the test counts on them.
  case "$name" in
    07-*|08-*)
      merges="$(tail -n 1 "$work/$name.1.csv" | awk -F, '{ print $NF }')"
      if [ "$merges" -eq 0 ]; then
        echo "FAIL: $name: no merge within $updates updates" >&2
        failures=$((failures + 1))
      fi
      ;;
  esac
done

if [ "$failures" -eq 0 ]; then
  echo "${#worlds[@]} worlds: the same files on 1, 2 and 3 threads"
fi
exit $((failures > 0))
