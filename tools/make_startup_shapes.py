#!/usr/bin/env python3
"""Writes the inputs of the start-up figures in bench/README.md: small files
whose cost is mostly the tool's own start.

    tools/make_startup_shapes.py markdown OUT.txt [--max-kib K]
        the installed Markdown files under /usr/share/doc, one path a line,
        sorted, regular files of at most K KiB (64)
    tools/make_startup_shapes.py devanagari OUT.svg
        a 240 x 60 label whose text is in Devanagari, so the font comes from
        fallback
    tools/make_startup_shapes.py jpeg SIDE OUT.svg
        a drawing with a SIDE x SIDE JPEG photo-like gradient as a data: URI

The JPEG is written here rather than by an imaging package: a baseline
encoder with 4:4:4 YCbCr, one flat quantiser and flat Huffman tables (every
DC size a 4-bit code, every AC symbol an 8-bit code), valid for any decoder
and close enough to a camera's file in decoding work.
"""

import base64
import math
import os
import struct
import sys


def markdown_files(max_kib):
    found = []
    for root, _, names in os.walk("/usr/share/doc"):
        for name in names:
            path = os.path.join(root, name)
            if (name.endswith(".md") and os.path.isfile(path) and not os.path.islink(path)
                    and os.path.getsize(path) <= max_kib * 1024):
                found.append(path)
    return "".join(p + "\n" for p in sorted(found))


def devanagari():
    return ("<svg xmlns='http://www.w3.org/2000/svg' width='240' height='60'>\n"
            "<rect x='2' y='2' width='236' height='56' rx='8' fill='#fce94f'/>\n"
            "<text x='120' y='38' font-family='sans-serif' font-size='20' "
            "text-anchor='middle'>\u0930\u0902\u0917 \u091a\u0941\u0928\u0947\u0902</text>\n"
            "</svg>\n")


QUANT = 12
DC_SIZES = list(range(12))
# Run/size pairs of the AC table: end of block, sixteen zeros, then every run
# 0 to 15 with sizes 1 to 10.
AC_SYMBOLS = [0x00, 0xF0] + [(run << 4) | size for run in range(16) for size in range(1, 11)]
ZIGZAG = sorted(range(64), key=lambda i: (i // 8 + i % 8,
                                          (i % 8) if (i // 8 + i % 8) % 2 == 0 else (i // 8)))
COS = [[math.cos((2 * x + 1) * u * math.pi / 16) * (math.sqrt(0.5) if u == 0 else 1.0)
        for x in range(8)] for u in range(8)]


def magnitude(value):
    size = abs(value).bit_length()
    return size, value if value >= 0 else value + (1 << size) - 1


class Bits:
    """Huffman output a byte at a time, with 0xFF stuffed."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def put(self, value, length):
        self.acc = (self.acc << length) | (value & ((1 << length) - 1))
        self.count += length
        while self.count >= 8:
            self.count -= 8
            byte = (self.acc >> self.count) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0)
        self.acc &= (1 << self.count) - 1

    def flush(self):
        if self.count:
            self.put((1 << (8 - self.count)) - 1, 8 - self.count)


AC_CODE = {symbol: code for code, symbol in enumerate(AC_SYMBOLS)}
# The two passes of the 8 x 8 cosine transform, each with its 1/2.
DCT = [[c / 2 for c in row] for row in COS]


def encode_block(bits, block, previous_dc):
    """block: 64 samples, row by row, less 128; returns its DC value."""
    rows = [block[8 * y:8 * y + 8] for y in range(8)]
    across = [[sum(c * s for c, s in zip(basis, line)) for basis in DCT] for line in rows]
    zz = [0] * 64
    for v, basis in enumerate(DCT):
        for u in range(8):
            value = sum(basis[y] * across[y][u] for y in range(8))
            zz[v * 8 + u] = int(round(value / QUANT))
    zz = [zz[i] for i in ZIGZAG]
    size, extra = magnitude(zz[0] - previous_dc)
    bits.put(size, 4)
    bits.put(extra, size)
    run = 0
    for value in zz[1:]:
        if value == 0:
            run += 1
            continue
        while run > 15:
            bits.put(AC_CODE[0xF0], 8)
            run -= 16
        size, extra = magnitude(max(-1023, min(1023, value)))
        bits.put(AC_CODE[(run << 4) | size], 8)
        bits.put(extra, size)
        run = 0
    if run:
        bits.put(AC_CODE[0x00], 8)
    return zz[0]


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def huffman_table(table_class, symbols, length):
    counts = [0] * 16
    counts[length - 1] = len(symbols)
    return bytes([table_class << 4]) + bytes(counts) + bytes(symbols)


def jpeg(side):
    head = b"\xFF\xD8" + segment(0xE0, b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0")
    head += segment(0xDB, bytes([0]) + bytes([QUANT] * 64))
    head += segment(0xC0, struct.pack(">BHHB", 8, side, side, 3) +
                    bytes([1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0]))
    head += segment(0xC4, huffman_table(0, DC_SIZES, 4) + huffman_table(1, AC_SYMBOLS, 8))
    head += segment(0xDA, bytes([3, 1, 0, 2, 0, 3, 0, 0, 63, 0]))
    bits = Bits()
    previous = [0, 0, 0]
    for by in range(0, side, 8):
        for bx in range(0, side, 8):
            planes = [[0.0] * 64 for _ in range(3)]
            for y in range(8):
                for x in range(8):
                    px, py = min(bx + x, side - 1), min(by + y, side - 1)
                    r = 128 + 127 * math.sin(px * 0.05) * math.cos(py * 0.03)
                    g = 255 * py / side
                    b = 128 + 100 * math.sin((px + py) * 0.02)
                    planes[0][8 * y + x] = 0.299 * r + 0.587 * g + 0.114 * b - 128
                    planes[1][8 * y + x] = -0.1687 * r - 0.3313 * g + 0.5 * b
                    planes[2][8 * y + x] = 0.5 * r - 0.4187 * g - 0.0813 * b
            for c in range(3):
                previous[c] = encode_block(bits, planes[c], previous[c])
    bits.flush()
    return head + bytes(bits.out) + b"\xFF\xD9"


def jpeg_drawing(side):
    data = base64.b64encode(jpeg(side)).decode("ascii")
    return ("<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d'>\n"
            "<rect width='100%%' height='100%%' fill='#eeeeec'/>\n"
            "<image x='8' y='8' width='%d' height='%d' href='data:image/jpeg;base64,%s'/>\n"
            "</svg>\n" % (side + 16, side + 16, side, side, data))


def main():
    args = sys.argv[1:]
    if len(args) in (2, 4) and args[0] == "markdown":
        max_kib = 64
        if len(args) == 4:
            if args[2] != "--max-kib":
                sys.exit(__doc__)
            max_kib = int(args[3])
        out, text = args[1], markdown_files(max_kib)
    elif len(args) == 2 and args[0] == "devanagari":
        out, text = args[1], devanagari()
    elif len(args) == 3 and args[0] == "jpeg":
        out, text = args[2], jpeg_drawing(int(args[1]))
    else:
        sys.exit(__doc__)
    with open(out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
