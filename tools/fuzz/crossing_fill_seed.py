#!/usr/bin/env python3
"""Writes seeds for crossing_fill_fuzz: long random polylines filled under
both rules, and stroked with each cap and join, dashed or not, plain and
turned, the input layout the harness reads (see the top of
crossing_fill_fuzz.cpp).

    tools/fuzz/crossing_fill_seed.py build-fuzz/corpus-crossing
"""
import os
import random
import sys


def coordinate(rnd):
    """A byte of a point on the 1/4 px grid; never 0x80, which reads a float."""
    value = rnd.randrange(255)
    return value + 1 if value >= 0x80 else value


def seed(rnd, flags, turned, width, segments):
    out = bytearray([flags])
    # The transform: scales and turns on a 1/32 grid, offsets in pixels.
    out += bytes([30, 9, 247, 28] if turned else [32, 0, 0, 32])
    out += bytes([24, 20])
    out.append(width)  # 1/16 px
    if flags & 64:
        out += bytes([12, 6])  # dashes, 1/4 px
    out += bytes([0, coordinate(rnd), coordinate(rnd)])
    for _ in range(segments):
        out += bytes([1, coordinate(rnd), coordinate(rnd)])
    out.append(5)
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rnd = random.Random(5)
    seeds = {"fill-nonzero": seed(rnd, 0, False, 0, 300),
             "fill-evenodd-turned": seed(rnd, 1, True, 0, 300)}
    for cap in range(3):
        for join in range(3):
            for dashed in (0, 64):
                flags = 2 | cap << 2 | join << 4 | dashed
                seeds["stroke-%d-%d-%d" % (cap, join, dashed)] = seed(
                    rnd, flags, join == 1, 40, 150)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
