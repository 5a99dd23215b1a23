#!/usr/bin/env bash
# Makes the panic sound "alert.mp3": a short spoken "Alert! Alert!" as a small MP3.
# Usage: make-alert-sound.sh OUTPUT.mp3
set -euo pipefail
out=${1:?usage: make-alert-sound.sh OUTPUT.mp3}
mkdir -p "$(dirname "$out")"
wav=$(mktemp --suffix=.wav)
trap 'rm -f "$wav"' EXIT
espeak-ng -s 150 -w "$wav" "Alert! Alert!"
lame --quiet -b 64 "$wav" "$out.tmp"
mv -f "$out.tmp" "$out"
