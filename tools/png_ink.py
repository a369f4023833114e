#!/usr/bin/env python3
"""Prints the ink of PNG pictures: the sum of their alpha over 255, or, for
a picture without alpha (grey, indexed or RGB), of their darkness (255 minus the mean of the
three channels) over 255, and each picture's ratio to the first's. Used
by hand to hold the dense-dash drawings of tools/make_dash_pages.py to
another renderer's ink.

    tools/png_ink.py FIRST.png [OTHER.png ...]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_with_chromium import read_png_samples  # noqa: E402


def ink(path):
    width, height, colour, raw, palette, alpha = read_png_samples(path)
    if colour == 3:
        # Indexed: each pixel's entry, with its alpha where the file gives one.
        entries = [(palette[3 * i:3 * i + 3], alpha[i] if alpha and i < len(alpha) else 255)
                   for i in range(len(palette) // 3)]
        if any(a < 255 for _, a in entries):
            return sum(entries[i][1] for i in raw) / 255
        return sum(255 - sum(entries[i][0]) / 3 for i in raw) / 255
    if colour == 0:
        return (width * height * 255 - sum(raw)) / 255
    if colour == 6:
        return sum(raw[3::4]) / 255
    if colour != 2:
        raise ValueError("%s: only grey, indexed, RGB or RGBA pictures" % path)
    total = sum(raw[0::3]) + sum(raw[1::3]) + sum(raw[2::3])
    return (width * height * 255 - total / 3) / 255


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    first = None
    for path in sys.argv[1:]:
        value = ink(path)
        first = first if first is not None else value
        print("%-40s %14.1f %8.4f" % (path, value, value / first if first else 0))


if __name__ == "__main__":
    main()
