#!/usr/bin/env bash
# Makes the panic sound "alert.mp3" of the default resource set: a spoken "Alert! Alert!" over
# a rising two-tone chime, with espeak-ng and lame. Falls back to the chime alone when
# espeak-ng is missing. Usage: make-alert-sound.sh output.mp3
set -euo pipefail
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two tones, 880 Hz then 1175 Hz, 0.25 s each, 16-bit mono at 22050 Hz, as raw samples.
python3 - "$work/chime.raw" <<'PY'
import math, struct, sys
rate = 22050
samples = []
for freq in (880.0, 1175.0, 880.0, 1175.0):
    n = int(rate * 0.25)
    for i in range(n):
        fade = min(1.0, i / 400.0, (n - i) / 400.0)
        samples.append(int(12000 * fade * math.sin(2 * math.pi * freq * i / rate)))
with open(sys.argv[1], "wb") as f:
    f.write(struct.pack("<%dh" % len(samples), *samples))
PY

raw="$work/chime.raw"
if command -v espeak-ng >/dev/null 2>&1; then
  espeak-ng -v en -s 150 -a 180 -w "$work/voice.wav" "Alert! Alert!"
  # The voice's samples without the 44-byte header, resampled by lame to one rate below.
  tail -c +45 "$work/voice.wav" >"$work/voice.raw"
  voice_rate=$(python3 -c "import wave,sys; print(wave.open(sys.argv[1]).getframerate())" "$work/voice.wav")
  if [ "$voice_rate" = 22050 ]; then
    cat "$work/chime.raw" "$work/voice.raw" >"$work/all.raw"
    raw="$work/all.raw"
  fi
fi
lame --quiet -r -s 22.05 --bitwidth 16 --signed --little-endian -m m -b 64 "$raw" "$out"
