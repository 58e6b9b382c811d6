#!/usr/bin/env bash
# Registers the "*.torv" document type and the program in the user's own folders (never the
# system's): a MIME type for "*.torv" and a desktop entry that opens such files with the program.
# Usage: install-desktop.sh /absolute/path/of/torva
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:?the program path}
data=${XDG_DATA_HOME:-$HOME/.local/share}

mkdir -p "$data/mime/packages" "$data/applications"
cp "$root/res/torva-mime.xml" "$data/mime/packages/torva.xml"
# Inside the quoted Exec value a backslash, a double quote, a backquote and a dollar sign are escaped.
escaped=$(printf '%s' "$program" | sed -e 's/[\\"`$]/\\\\&/g')
sed -e "s|@PROGRAM@|$(printf '%s' "$escaped" | sed -e 's/[|&\\]/\\&/g')|" "$root/res/torva.desktop.in" \
  > "$data/applications/torva.desktop"

command -v update-mime-database >/dev/null && update-mime-database "$data/mime" >/dev/null 2>&1 || true
command -v update-desktop-database >/dev/null && update-desktop-database "$data/applications" >/dev/null 2>&1 || true
command -v xdg-mime >/dev/null && xdg-mime default torva.desktop application/x-torva-project >/dev/null 2>&1 || true
exit 0
