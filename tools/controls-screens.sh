#!/usr/bin/env bash
# Screenshots of the on-map controls under Xvfb: each layout level, the search box, the
# category filter, quick add, the faded controls and the category chooser.
#   tools/controls-screens.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:-build}
out=${2:-/work/screens/27}
mkdir -p "$out"
CORVANDEL_SCREENS="$out" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
  "$build/tests/test_mapview_tools" --gtest_filter='MapControlsPicturesTest.*'
echo "Screenshots in $out"
