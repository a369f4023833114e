#!/usr/bin/env python3
"""Writes animated PNGs that are small on disk and huge decoded: every frame
one flat colour, so deflate packs a frame of millions of pixels into a few
kilobytes. They show what a page of such files costs the image budget.

    tools/make_flat_apngs.py OUTDIR
        OUTDIR/flat-1.png .. flat-4.png (2,900^2 x 15 frames, 2,048^2 x 32,
        1,400^2 x 68, 1,390^2 x 69; about 525 KB together), OUTDIR/first.html
        showing the first and OUTDIR/four.html showing all four
    tools/make_flat_apngs.py OUTDIR WIDTH HEIGHT FRAMES
        OUTDIR/flat.png of that shape and OUTDIR/flat.html showing it

Each frame is one index of an 8-bit palette (a byte a pixel, the least
deflate can be given short of fewer bits) with filter 0 on every row, and
each takes another index than the last, so no decoder can take one frame for
the one before.
"""

import os
import struct
import sys
import zlib

FOUR = [(2900, 2900, 15), (2048, 2048, 32), (1400, 1400, 68), (1390, 1390, 69)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def flat_apng(width, height, frames):
    out = [b"\x89PNG\r\n\x1a\n"]
    out.append(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)))
    palette = b"".join(bytes(((i * 37) % 256, (i * 91 + 60) % 256, (200 - i * 13) % 256))
                       for i in range(256))
    out.append(chunk(b"PLTE", palette))
    out.append(chunk(b"acTL", struct.pack(">II", frames, 0)))
    sequence = 0
    for frame in range(frames):
        row = b"\x00" + bytes((frame % 256,)) * width
        packed = zlib.compress(row * height, 9)
        out.append(chunk(b"fcTL", struct.pack(">IIIIIHHBB", sequence, width, height, 0, 0,
                                              1, 10, 0, 0)))
        sequence += 1
        if frame == 0:
            out.append(chunk(b"IDAT", packed))
        else:
            out.append(chunk(b"fdAT", struct.pack(">I", sequence) + packed))
            sequence += 1
    out.append(chunk(b"IEND", b""))
    return b"".join(out)


def page(names):
    images = "".join('<img src="%s" width="200" height="200">\n' % name for name in names)
    return "<!DOCTYPE html><html><body>\n%s</body></html>\n" % images


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) not in (2, 5):
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    if len(sys.argv) == 5:
        width, height, frames = (int(value) for value in sys.argv[2:])
        write(os.path.join(out, "flat.png"), flat_apng(width, height, frames))
        write(os.path.join(out, "flat.html"), page(["flat.png"]).encode())
        return
    names = []
    for number, shape in enumerate(FOUR, 1):
        names.append("flat-%d.png" % number)
        write(os.path.join(out, names[-1]), flat_apng(*shape))
    write(os.path.join(out, "first.html"), page(names[:1]).encode())
    write(os.path.join(out, "four.html"), page(names).encode())


if __name__ == "__main__":
    main()
