#!/usr/bin/env bash
# Installs the Debian packages that the program, its tests and its benchmarks need, and those that
# let the desktop open "*.torv" files with it (xdg-open, gio open, the MIME and desktop caches).
# Quiet and quick when everything is present already; works as root without a terminal.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfftw3-dev qt6-base-dev qt6-translations-l10n libproj-dev proj-data
  libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev zlib1g-dev
  fonts-noto-cjk xvfb poppler-utils
  xdg-utils libfile-mimeinfo-perl desktop-file-utils shared-mime-info libglib2.0-bin hicolor-icon-theme
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
