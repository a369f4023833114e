#!/usr/bin/env python3
"""Writes the photograph drawings of the svg2png file-size and memory figures
in bench/README.md: one photograph-like picture as a PNG and as a JPEG, each
in a drawing of its own size, linked and embedded.

    tools/make_photo_drawings.py OUT_FOLDER [--width W] [--height H]

writes photo.png and photo.jpg (W x H, 2000 x 1500 by default) and the
drawings png-linked.svg, png-embedded.svg, jpeg-linked.svg and
jpeg-embedded.svg, each the picture at 1:1 filling the drawing ("embedded"
holds the file as a base64 data: URI).

The picture is a sky over hills with a fine texture and sensor-like noise,
the same on every run. The PNG is 8-bit RGB with the Sub filter at zlib's
default level, about the size of a photograph's; the JPEG is a baseline
4:2:0 file written with the encoder of make_startup_shapes.py (flat
Huffman tables), about what a decoder does for a camera's file.
"""

import argparse
import base64
import math
import os
import random
import struct
import zlib

import make_startup_shapes as shapes

# Noise of +-NOISE levels per sample: with it, rsvg-convert's RGB file of the
# 2000 x 1500 picture is about 2.3 bytes a pixel, as photographs are.
NOISE = 16


def photo_rows(width, height):
    """Yields the picture's rows, bytes of R, G, B."""
    noise = random.Random(20240917)
    hills = [height * (0.55 + 0.08 * math.sin(x / 173.0) + 0.04 * math.sin(x / 41.0 + 1.3))
             for x in range(width)]
    grain = [int(18 * math.sin(x / 3.1) * math.sin(x / 57.0)) for x in range(width)]
    for y in range(height):
        jitter = noise.randbytes(3 * width)
        row = bytearray(3 * width)
        wave = 10 * math.sin(y / 5.3)
        for x in range(width):
            if y < hills[x]:
                t = y / hills[x]
                r, g, b = 90 + 80 * t, 140 + 60 * t, 230 - 20 * t
            else:
                t = (y - hills[x]) / max(1.0, height - hills[x])
                shade = grain[x] + wave
                r, g, b = 70 + 60 * t + shade, 110 - 30 * t + shade, 40 + 20 * t + shade / 2
            i = 3 * x
            row[i] = min(255, max(0, int(r) + jitter[i] % (2 * NOISE + 1) - NOISE))
            row[i + 1] = min(255, max(0, int(g) + jitter[i + 1] % (2 * NOISE + 1) - NOISE))
            row[i + 2] = min(255, max(0, int(b) + jitter[i + 2] % (2 * NOISE + 1) - NOISE))
        yield bytes(row)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, rows):
    packed = zlib.compressobj()
    parts = []
    for row in rows:
        # The Sub filter: each byte less the one a pixel before it.
        filtered = bytearray(row)
        for i in range(len(row) - 1, 2, -1):
            filtered[i] = (row[i] - row[i - 3]) & 0xFF
        parts.append(packed.compress(b"\x01" + bytes(filtered)))
    parts.append(packed.flush())
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", b"".join(parts)) + chunk(b"IEND", b""))


def jpeg(width, height, rows):
    """rows: a list of the picture's rows. Baseline 4:2:0: a 16 x 16 unit is four luma blocks and one of each
    chroma, the chroma the mean of each 2 x 2 pixels."""
    head = b"\xFF\xD8" + shapes.segment(0xE0, b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0")
    head += shapes.segment(0xDB, bytes([0]) + bytes([shapes.QUANT] * 64))
    head += shapes.segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) +
                           bytes([1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0]))
    head += shapes.segment(0xC4, shapes.huffman_table(0, shapes.DC_SIZES, 4) +
                           shapes.huffman_table(1, shapes.AC_SYMBOLS, 8))
    head += shapes.segment(0xDA, bytes([3, 1, 0, 2, 0, 3, 0, 0, 63, 0]))
    bits = shapes.Bits()
    previous = [0, 0, 0]
    units = (width + 15) // 16
    for top in range(0, height, 16):
        band = rows[top:top + 16]
        band += [band[-1]] * (16 - len(band))
        planes = []
        for line in band:
            ys, cbs, crs = [], [], []
            for x in range(units * 16):
                i = 3 * min(x, width - 1)
                r, g, b = line[i], line[i + 1], line[i + 2]
                ys.append(0.299 * r + 0.587 * g + 0.114 * b - 128)
                cbs.append(-0.1687 * r - 0.3313 * g + 0.5 * b)
                crs.append(0.5 * r - 0.4187 * g - 0.0813 * b)
            planes.append((ys, cbs, crs))
        for unit in range(units):
            left = 16 * unit
            for by, bx in ((0, 0), (0, 8), (8, 0), (8, 8)):
                block = [v for y in range(by, by + 8)
                         for v in planes[y][0][left + bx:left + bx + 8]]
                previous[0] = shapes.encode_block(bits, block, previous[0])
            for c in (1, 2):
                block = [(planes[2 * y][c][left + 2 * x] + planes[2 * y][c][left + 2 * x + 1] +
                          planes[2 * y + 1][c][left + 2 * x] +
                          planes[2 * y + 1][c][left + 2 * x + 1]) / 4
                         for y in range(8) for x in range(8)]
                previous[c] = shapes.encode_block(bits, block, previous[c])
    bits.flush()
    return head + bytes(bits.out) + b"\xFF\xD9"


def drawing(width, height, href):
    return ("<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d'>\n"
            "<image width='%d' height='%d' href='%s'/>\n"
            "</svg>\n" % (width, height, width, height, href))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--width", type=int, default=2000)
    parser.add_argument("--height", type=int, default=1500)
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    rows = list(photo_rows(args.width, args.height))
    files = {
        "png": ("photo.png", "image/png", png(args.width, args.height, rows)),
        "jpeg": ("photo.jpg", "image/jpeg", jpeg(args.width, args.height, rows)),
    }
    for kind, (name, mime, data) in files.items():
        with open(os.path.join(args.folder, name), "wb") as f:
            f.write(data)
        inline = "data:%s;base64,%s" % (mime, base64.b64encode(data).decode("ascii"))
        for shape, href in (("linked", name), ("embedded", inline)):
            with open(os.path.join(args.folder, "%s-%s.svg" % (kind, shape)), "w") as f:
                f.write(drawing(args.width, args.height, href))


if __name__ == "__main__":
    main()
