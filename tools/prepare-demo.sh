#!/usr/bin/env bash
# Lays out the demo profile: a home of its own with a Documents folder, so that the program's
# preferences, resource folder and application data all live under build/demo/.
#
#   tools/prepare-demo.sh BUILD_DIR DEMO_DIR [GROUP_SERVER_PORT]
#
# With a port, the demo's network "Demo" (no password) on the loopback interface at that port
# is put into the network list and selected, so the program joins the demo's group server.
set -euo pipefail
build_dir=$1
mkdir -p "$2"
demo=$(cd "$2" && pwd) # the settings keep its folders whole, wherever the program starts
port=${3:-}
mkdir -p "$demo/home/Documents" "$demo/home/.config" "$demo/home/.local/share" "$demo/home/.cache"

# The demo draws its maps from the sample game installation the build makes. Its folders and
# what the demo shows go into the demo's settings file, which is made when missing; a file the
# user already has keeps every value and only gains the keys it lacks. The own character
# (the position feeder's walker) is centred on and leaves a trail; the default resource set's
# marker packs and overlay are shown from the first start (a new user's first start shows no
# pack: every pack present then counts as known, and the user picks what to show); the user has
# a name of their own in the group.
settings="$demo/home/.config/Corvandel Client.xml"
sample="$build_dir/samplegame"
# The demo's own Enhanced Client folder: links to what the sample installation holds, and a
# "logs" folder of its own, where the position feeder and the demo checks write the client's
# position log. What a demo writes stays in its folder; demos run at once write apart.
ec_folder="$demo/Enhanced Client"
mkdir -p "$ec_folder/logs"
if [ -d "$sample/Enhanced Client" ]; then
  for item in "$sample/Enhanced Client"/*; do
    [ -e "$item" ] || continue
    [ "$(basename "$item")" = logs ] && continue
    ln -sfn "$item" "$ec_folder/$(basename "$item")"
  done
fi
entries=(
  "UOClassicPath|$sample/Classic Client"
  "ECPath|$ec_folder"
  "CenterOnPlayer|True"
  "TrailEnabled|True"
  "DisplayName|Wanderer"
  "SelectedNetwork|Demo"
  "VisibleMarkers|Dungeons|Towns"
  "overlay_Regions.xml_enabled|True"
)
xml_text() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' <<<"$1"; }
setting() { printf '<setting namestring="%s" valuestring="%s"/>' "$1" "$(xml_text "$2")"; }
if [ ! -f "$settings" ]; then
  elements=""
  for entry in "${entries[@]}"; do elements+=$(setting "${entry%%|*}" "${entry#*|}"); done
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<settings>%s</settings>\n' "$elements" >"$settings"
else
  for entry in "${entries[@]}"; do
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

# A profile laid out before the demo had its own Enhanced Client folder names the build's: it
# is moved to the demo's. A folder the user chose stays.
if python3 - "$settings" "$sample/Enhanced Client" "$ec_folder" <<'PY'
import os, sys
import xml.etree.ElementTree as tree
path, old, new = sys.argv[1:4]
document = tree.parse(path)
moved = False
for setting in document.getroot():
    if setting.get("namestring", "").lower() == "ecpath" and setting.get("valuestring") == old:
        setting.set("valuestring", new)
        moved = True
if moved:
    document.write(path + ".tmp", encoding="UTF-8", xml_declaration=True)
    os.replace(path + ".tmp", path)
PY
then :; else echo "prepare-demo: $settings could not be read; ECPath left as it is" >&2; fi

# A new user's resource folder: the default resource set, copied once; what the demo changed
# since is kept.
resources="$demo/home/Documents/Corvandel"
if [ ! -e "$resources" ] && [ -d "$build_dir/resources/Corvandel" ]; then
  cp -R "$build_dir/resources/Corvandel" "$resources"
fi

# The network "Demo" at the group server's port of this run: written when the list is missing,
# its address and port brought up to date when it is there, added when the list lacks it. Other
# networks of the list stay as they are.
[ -n "$port" ] || exit 0
mkdir -p "$resources"
networks="$resources/networks.xml"
demo_network="<network name=\"Demo\" alias=\"Demo\" address=\"127.0.0.1\" port=\"$port\" password=\"\"/>"
if [ ! -s "$networks" ]; then
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<networks>%s</networks>\n' "$demo_network" >"$networks.tmp"
  mv "$networks.tmp" "$networks"
elif grep -q '<network [^>]*name="Demo"' "$networks"; then
  sed -e "s|\(<network [^>]*name=\"Demo\"[^>]*address=\"\)[^\"]*\"|\1127.0.0.1\"|" \
      -e "s|\(<network [^>]*name=\"Demo\"[^>]*port=\"\)[^\"]*\"|\1$port\"|" "$networks" >"$networks.tmp"
  mv "$networks.tmp" "$networks"
elif grep -q '</networks>' "$networks"; then
  sed -e "s|</networks>|$demo_network</networks>|" "$networks" >"$networks.tmp"
  mv "$networks.tmp" "$networks"
elif grep -q '<networks */>' "$networks"; then
  sed -e "s|<networks */>|<networks>$demo_network</networks>|" "$networks" >"$networks.tmp"
  mv "$networks.tmp" "$networks"
else
  echo "prepare-demo: $networks is not a network list; the demo's network left out" >&2
fi
