#!/usr/bin/env bash
# Registers Corvandel with the desktop as the handler of "zvmarker://" and "zvserver://"
# links: installs corvandel.desktop into the user's applications folder and makes it the
# default for both schemes. The desktop then starts the program with the link as its one
# argument.
# Usage: install-desktop-entry.sh [PATH-TO-CORVANDEL]   (default: build/bin/corvandel)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$here/build/bin/corvandel}")
[ -x "$program" ] || { echo "No program at $program; build it first (make build)." >&2; exit 1; }

data=${XDG_DATA_HOME:-$HOME/.local/share}
config=${XDG_CONFIG_HOME:-$HOME/.config}
applications="$data/applications"
mkdir -p "$applications" "$config"

# Exec takes the link as one argument (%u); the path is quoted for blanks in it.
entry="$applications/corvandel.desktop"
cat >"$entry.tmp" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Corvandel
Comment=Shows where your characters and friends are
Exec="$program" %u
Terminal=false
NoDisplay=false
Categories=Game;
MimeType=x-scheme-handler/zvmarker;x-scheme-handler/zvserver;
DESKTOP
mv -f "$entry.tmp" "$entry"

schemes=(x-scheme-handler/zvmarker x-scheme-handler/zvserver)
if command -v xdg-mime >/dev/null 2>&1; then
  for scheme in "${schemes[@]}"; do xdg-mime default corvandel.desktop "$scheme"; done
else
  # Without xdg-utils, write the defaults into mimeapps.list ourselves.
  list="$config/mimeapps.list"
  touch "$list"
  for scheme in "${schemes[@]}"; do
    awk -v key="$scheme" -v value="corvandel.desktop" '
      BEGIN { done = 0 }
      /^\[/ { if (section == "[Default Applications]" && !done) { print key "=" value; done = 1 } section = $0 }
      section == "[Default Applications]" && index($0, key "=") == 1 { if (!done) { print key "=" value; done = 1 } next }
      { print }
      END { if (!done) { if (section != "[Default Applications]") print "[Default Applications]"; print key "=" value } }
    ' "$list" >"$list.tmp"
    mv -f "$list.tmp" "$list"
  done
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database "$applications" >/dev/null 2>&1 || true
fi
echo "Corvandel now opens zvmarker:// and zvserver:// links ($entry)."
