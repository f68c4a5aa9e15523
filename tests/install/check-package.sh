#!/usr/bin/env bash
# Builds the Debian package as scripts/package.sh does and checks it as a
# Debian maintainer would: lintian finds no error, no warning and, among its
# notes, no missing hardening or leftover sections; the copyright file, the
# changelog, the manual pages and the AppStream metadata are in place; and
# the package, the changelog, the metadata and the runner name one version.
# The packaged runner, built with Debian's flags, computes bit for bit what
# the tested one computes.
#   check-package.sh SOURCE_DIR BUILD_DIR PROJECT_VERSION TESTED_RUNNER
# Exits 77 (skipped) without dpkg-deb, lintian or appstreamcli.
set -euo pipefail
source_dir="$1"
build="$2"
version="$3"
tested_runner="$4"
for tool in dpkg-deb lintian appstreamcli; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "no $tool: the package is not checked"
    exit 77
  fi
done
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$source_dir/scripts/package.sh" "$build" >/dev/null
deb="$(ls "$build"/orbitelle_*.deb)"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# Fails on errors and warnings, and when lintian itself cannot run.
if report="$(lintian --tag-display-limit 0 -I --fail-on error,warning "$deb" 2>/dev/null)"; then :; else
  fail "lintian reports errors or warnings, or cannot run"
fi
echo "$report"
grep -E '^I: .*(hardening-|binary-has-unneeded-section)' <<<"$report" >/dev/null \
  && fail "lintian finds the programs not hardened or not stripped as Debian strips"

doc="$root/usr/share/doc/orbitelle"
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file is not machine-readable"
grep -qx 'License: GPL-3.0+' "$doc/copyright" || fail "the copyright file does not name the licence"
for page in orbitelle orbitelle-run; do
  man -l "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q '^NAME' || fail "man shows no page for $page"
done
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[0]}" >/dev/null || fail "appstreamcli rejects ${metainfo[0]}"

# One version, the project's.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version), not $version"
[ "$(zcat "$doc/changelog.gz" | sed -n '1s/^orbitelle (\([^)]*\)).*/\1/p')" = "$version" ] \
  || fail "the changelog's latest entry is not version $version"
grep -o '<release version="[^"]*"' "${metainfo[0]}" | head -1 | grep -qF "\"$version\"" \
  || fail "the metadata's latest release is not $version"
for page in orbitelle orbitelle-run; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"Orbitelle $version\"" \
    || fail "the manual page of $page does not name version $version"
done
[ "$("$root/usr/bin/orbitelle-run" --version)" = "orbitelle-run $version" ] \
  || fail "the packaged runner says $("$root/usr/bin/orbitelle-run" --version)"

# A merging world of many bodies, so that the pair kernels and collisions run.
run_cloud() { "$1" :/examples/07-collapsing-cloud.txt --updates 200 --csv "$2.csv" --every 10 >"$2.orbitelle"; }
run_cloud "$root/usr/bin/orbitelle-run" "$root/packaged"
run_cloud "$tested_runner" "$root/tested"
cmp -s "$root/packaged.csv" "$root/tested.csv" && cmp -s "$root/packaged.orbitelle" "$root/tested.orbitelle" \
  || fail "the packaged runner computes otherwise than the tested one"

if [ "$failures" -eq 0 ]; then
  echo "package $deb checked"
fi
exit $((failures > 0))
