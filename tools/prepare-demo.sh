#!/usr/bin/env bash
# Lays out the demo profile: a home of its own with a Documents folder, so that the program's
# preferences, resource folder and application data all live under build/demo/.
set -euo pipefail
build_dir=$1
demo=$2
mkdir -p "$demo/home/Documents" "$demo/home/.config" "$demo/home/.local/share" "$demo/home/.cache"

# The demo draws its maps from the sample game installation the build makes. Its folders go
# into the demo's settings file, which is made when missing; a file the user already has keeps
# every value and only gains the keys it lacks. No game client runs beside the demo, so there is
# no own character to centre on: the map keeps the view the user leaves it at. The demo shows the
# default resource set's marker packs from its first start (a new user's first start shows none:
# every pack present then counts as known, and the user picks what to show).
settings="$demo/home/.config/Corvandel Client.xml"
sample="$build_dir/samplegame"
xml_text() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' <<<"$1"; }
setting() { printf '<setting namestring="%s" valuestring="%s"/>' "$1" "$(xml_text "$2")"; }
if [ ! -f "$settings" ]; then
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<settings>%s%s%s</settings>\n' \
    "$(setting UOClassicPath "$sample/Classic Client")" "$(setting ECPath "$sample/Enhanced Client")" \
    "$(setting CenterOnPlayer False)$(setting VisibleMarkers "Towns|Dungeons")" >"$settings"
else
  for entry in "UOClassicPath|$sample/Classic Client" "ECPath|$sample/Enhanced Client" "CenterOnPlayer|False" \
    "VisibleMarkers|Towns|Dungeons"; do
    key=${entry%%|*}
    grep -qi "namestring=\"$key\"" "$settings" && continue
    element=$(setting "$key" "${entry#*|}" | sed -e 's/[\\&|]/\\&/g')
    if grep -q '<settings */>' "$settings"; then
      sed -i "s|<settings */>|<settings>$element</settings>|" "$settings"
    elif grep -q '</settings>' "$settings"; then
      sed -i "s|</settings>|$element</settings>|" "$settings"
    else
      echo "prepare-demo: $settings is not a settings file; $key left unset" >&2
    fi
  done
fi

# A new user's resource folder: the default resource set, copied once; what the demo changed
# since is kept.
if [ ! -e "$demo/home/Documents/Corvandel" ] && [ -d "$build_dir/resources/Corvandel" ]; then
  cp -R "$build_dir/resources/Corvandel" "$demo/home/Documents/Corvandel"
fi
