#!/usr/bin/env bash
# Registers the "*.torv" document type and the program in the user's own folders (never the
# system's): a MIME type for "*.torv" with its icon, the program's icon, and a desktop entry that
# opens such files with the program. The MIME and desktop caches are rebuilt when their tools exist.
# Usage: install-desktop.sh /absolute/path/of/torva
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:?the program path}
data=${XDG_DATA_HOME:-$HOME/.local/share}

case $program in
  /*) ;;
  *) echo "install-desktop.sh: the program path must be absolute: $program" >&2; exit 2 ;;
esac
if [[ $program == *$'\n'* || $program == *$'\r'* ]]; then
  echo "install-desktop.sh: a program path with a line break cannot stand in a desktop entry" >&2
  exit 2
fi

# The program path as the first word of the Exec key. It stands bare unless it holds a character the
# desktop entry format reserves; then it is double-quoted, with ", `, $ and \ escaped inside the
# quotes. Some launchers do not strip the quotes, so a bare path is the one that opens everywhere.
# "%" is doubled in either form (it introduces the field codes); last, the key-file string escape
# doubles every backslash.
exec_word() {
  local word=$1
  word=${word//%/%%}
  local reserved=$' \t"\'\\><~|&;$*?#()`'
  if [[ $word == *["$reserved"]* ]]; then
    word=$(printf '%s' "$word" | sed -e 's/[\\"`$]/\\&/g')
    word="\"$word\""
  fi
  printf '%s' "${word//\\/\\\\}"
}

mkdir -p "$data/mime/packages" "$data/applications"
cp "$root/res/torva-mime.xml" "$data/mime/packages/torva.xml"

# Some launchers split the Exec key at blanks whatever the quotes; a program path that needs quoting
# is therefore reached through a link in the user's data folder (the program finds its own folder
# through the link).
launch=$program
if [ "$(exec_word "$program")" != "$program" ]; then
  mkdir -p "$data/torva"
  ln -sfn "$program" "$data/torva/torva"
  launch=$data/torva/torva
elif [ -L "$data/torva/torva" ]; then
  rm -f "$data/torva/torva"
fi

entry=$(<"$root/res/torva.desktop.in")
word=$(exec_word "$launch")
printf '%s\n' "${entry//@EXEC@/"$word"}" > "$data/applications/torva.desktop"

# The program's icon and the document type's icon, at every size that was painted.
for size_dir in "$root"/res/icons/*x*; do
  size=$(basename "$size_dir")
  mkdir -p "$data/icons/hicolor/$size/apps" "$data/icons/hicolor/$size/mimetypes"
  cp "$size_dir/torva.png" "$data/icons/hicolor/$size/apps/torva.png"
  cp "$size_dir/application-x-torva-project.png" "$data/icons/hicolor/$size/mimetypes/application-x-torva-project.png"
done
# A theme cache that exists already would hide the new icons until it is rebuilt.
if [ -f "$data/icons/hicolor/icon-theme.cache" ] && command -v gtk-update-icon-cache >/dev/null; then
  gtk-update-icon-cache -q -f -t "$data/icons/hicolor" || true
fi

missing=()
if command -v update-mime-database >/dev/null; then
  update-mime-database "$data/mime" >/dev/null 2>&1 || missing+=("update-mime-database failed")
else
  missing+=(update-mime-database)
fi
if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$data/applications" >/dev/null 2>&1 || missing+=("update-desktop-database failed")
else
  missing+=(update-desktop-database)
fi
if command -v xdg-mime >/dev/null; then
  xdg-mime default torva.desktop application/x-torva-project >/dev/null 2>&1 || missing+=("xdg-mime failed")
else
  missing+=(xdg-mime)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-desktop.sh: the desktop may not open *.torv files yet (${missing[*]}); tools/setup.sh installs the tools" >&2
fi
exit 0
