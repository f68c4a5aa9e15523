#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program and the tests
# still lack. Runs apt-get only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-qpa-plugins
  libgl-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libgtest-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  locales poppler-utils
  desktop-file-utils shared-mime-info dpkg-dev
  # The package and its documents, checked as Debian checks them.
  lintian appstream groff-base man-db
  # Labels in Chinese and Japanese need a face that has them; this one is small.
  fonts-wqy-microhei
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Some tests run again on a German desktop, whose numbers have a decimal comma.
has_german_locale() { locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; }
[ ${#missing[@]} -eq 0 ] && has_german_locale && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Missing, and neither root nor sudo is available: ${missing[*]} (or the de_DE.UTF-8 locale)" >&2
  exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ! has_german_locale; then
  echo "Generating the de_DE.UTF-8 locale"
  "${as_root[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
