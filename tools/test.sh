#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then fuzzes the four readers of
# outside input (tools/fuzz.sh) unless TORVA_SKIP_FUZZ=1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TORVA_BUILD_DIR:-$root/build}
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600
# TORVA_SKIP_FUZZ=1 leaves out the fuzz run (a quick local check); .ci/run does not set it.
if [ "${TORVA_SKIP_FUZZ:-0}" = 1 ]; then
  echo "test.sh: TORVA_SKIP_FUZZ=1, the fuzz run is skipped"
elif [ -x "$root/tools/fuzz.sh" ]; then
  bash "$root/tools/fuzz.sh"
fi
