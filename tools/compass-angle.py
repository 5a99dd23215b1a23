#!/usr/bin/env python3
"""Which way the map's compass points in a screenshot: prints the angle in whole degrees,
clockwise from straight up, of the red of its north needle and letter (0 for the flat map, 45
for the rotated one), or nothing when no compass is found.

    compass-angle.py SHOT.png MAP_X MAP_Y MAP_WIDTH

MAP_X, MAP_Y and MAP_WIDTH place the map in the screenshot. The compass sits in the map's top
right corner, its centre 8 points plus its radius (22, 18 or 14, as the controls' level has
it) in from both edges; the radius with the most red inside its disc is taken.
"""
import math
import subprocess
import sys

NORTH_RED = (226, 75, 74)
TOLERANCE = 24


def pixels(shot, left, top, size):
    """The colours of a size x size square of the screenshot, keyed by (x, y) within it."""
    text = subprocess.run(["convert", shot, "-crop", f"{size}x{size}+{left}+{top}", "+repage", "txt:-"],
                          check=True, capture_output=True, text=True).stdout
    found = {}
    for line in text.splitlines():
        if line.startswith("#"):
            continue
        place, _, rest = line.partition(":")
        try:
            x, y = (int(v) for v in place.split(","))
            colour = rest.split("(")[1].split(")")[0].split(",")[:3]
            found[(x, y)] = tuple(int(float(c)) for c in colour)
        except (IndexError, ValueError):
            continue
    return found


def red(colour):
    return all(abs(c - n) <= TOLERANCE for c, n in zip(colour, NORTH_RED))


def main():
    shot, map_x, map_y, map_width = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    size = 8 + 2 * 22 + 8
    left, top = map_x + map_width - size, map_y
    square = pixels(shot, left, top, size)
    best = None
    for radius in (22, 18, 14):
        cx, cy = size - 8 - radius, 8 + radius
        inside = [(x - cx, y - cy) for (x, y), colour in square.items()
                  if red(colour) and (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius]
        if inside and (best is None or len(inside) > len(best)):
            best = inside
    if not best:
        return
    dx = sum(p[0] for p in best) / len(best)
    dy = sum(p[1] for p in best) / len(best)
    print(round(math.degrees(math.atan2(dx, -dy))))


if __name__ == "__main__":
    main()
