#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop finds
# there: both programs, the menu entry, the icons, the world file type, the
# software centre's metadata, the manual pages, the licence and the example
# worlds, which the installed runner runs.
#   check-install.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in orbitelle orbitelle-run; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done

desktop="$prefix/share/applications/orbitelle.desktop"
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
  exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
  [ -x "$prefix/bin/$exec_program" ] || fail "Exec=$exec_program is not among the installed programs"
  # World files only: a text/plain here would offer Orbitelle for every text file.
  grep -qx 'MimeType=application/x-orbitelle-world;' "$desktop" || fail "the entry opens more than world files, or not them"
  icon="$(sed -n 's/^Icon=//p' "$desktop")"
else
  fail "no desktop entry"
  icon=orbitelle
fi

# One square PNG per size, under the name the entry asks for.
for size in 16 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  if [ ! -f "$png" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "$png is no PNG"
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w $h" = "$size $size" ] || fail "$png is ${w}x${h}"
done

# The type database built from the installed package knows the type, its
# pattern and that it is text.
mime="$prefix/share/mime"
if update-mime-database "$mime" 2>/dev/null; then
  grep -q 'application/x-orbitelle-world:\*\.orbitelle' "$mime/globs2" || fail "*.orbitelle is not the world type"
  grep -q '^application/x-orbitelle-world text/plain$' "$mime/subclasses" || fail "the world type is not text"
else
  fail "update-mime-database rejects the type"
fi

# What software centres read, the manual pages and the licence.
metainfo="$prefix/share/metainfo/org.example.orbitelle.metainfo.xml"
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli rejects $metainfo"
  grep -q '<launchable type="desktop-id">orbitelle.desktop</launchable>' "$metainfo" \
    || fail "the metadata does not launch the desktop entry"
else
  fail "no AppStream metadata"
fi
for page in orbitelle orbitelle-run; do
  [ -f "$prefix/share/man/man1/$page.1.gz" ] || fail "no manual page for $page"
done
for file in copyright changelog.gz; do
  [ -f "$prefix/share/doc/orbitelle/$file" ] || fail "no $file among the documents"
done

# Every example is installed as a world file and runs through the installed runner.
shopt -s nullglob
examples=("$prefix"/share/orbitelle/examples/*.orbitelle)
sources=("$(dirname "$0")"/../../resources/examples/*.txt)
[ "${#examples[@]}" -eq "${#sources[@]}" ] || fail "not every example world is installed"
for example in "${examples[@]}"; do
  [ -e "$example" ] || continue
  "$prefix/bin/orbitelle-run" "$example" --updates 1 --out "$prefix/end.orbitelle" \
    || fail "the installed runner cannot run $example"
done

if [ "$failures" -eq 0 ]; then
  echo "installation checked in $prefix"
fi
exit $((failures > 0))
