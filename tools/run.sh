#!/usr/bin/env bash
# Installs what is missing, builds the program with the files it opens beside it (the manual, the
# shipped tables), registers it with the desktop and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TORVA_BUILD_DIR:-$root/build}
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" torva
bash "$root/tools/install-desktop.sh" "$build/torva"
exec "$build/torva" "$@"
