#!/usr/bin/env bash
# Screenshots of the control kit's gallery under Xvfb, in the light and the dark palette, and of
# its menus' page (the menu bar strip and the map button in each of their states).
#   tools/kit-gallery.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:-build}
out=${2:-/work/screens/29}
mkdir -p "$out"
for look in light dark; do
  flag=""
  [ "$look" = dark ] && flag="--dark"
  xvfb-run -a -s "-screen 0 1600x1000x24" "$build/tools/kit_gallery" $flag --shot "$out/gallery-$look.png"
  # The property list at scale factors 1 and 2 (its buttons take their large art at 2).
  for scale in 1 2; do
    QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 1920x1400x24" "$build/tools/kit_gallery" $flag \
      --propertylist --shot "$out/propertylist-$look-s$scale.png"
    # The date and time picker on each of its pages.
    QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 1920x1400x24" "$build/tools/kit_gallery" $flag \
      --picker --shot "$out/picker-$look-s$scale.png"
  done
done
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/tools/kit_gallery" --menus --shot "$out/gallery-menus.png"
echo "Screenshots in $out"
