#!/usr/bin/env bash
# Screenshots of the colour selector's pages of the kit gallery under Xvfb, in the light and
# the dark palette.
#   tools/colour-gallery.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:-build}
out=${2:-/work/screens/30}
mkdir -p "$out"
pages=(recent named system wheel spectrum)
for look in light dark; do
  flag=""
  [ "$look" = dark ] && flag="--dark"
  for page in 0 1 2 3 4; do
    xvfb-run -a -s "-screen 0 1600x1000x24" "$build/tools/kit_gallery" $flag --colors "$page" \
      --shot "$out/selector-${pages[$page]}-$look.png"
  done
done
echo "Screenshots in $out"
