#!/usr/bin/env python3
"""Writes the seed inputs of page_paint_fuzz and svg_raster_fuzz: the pages and
drawings of the tests behind the harnesses' leading bytes, and small pages and
drawings that show an image of each format (PNG, APNG, JPEG, GIF, WebP, SVG),
both as data: URIs of their own and as image bytes the harness puts in for
"data:fuzz". The images are encoded here, a few pixels each.
Usage (from the source root): paint_seed.py PAGE_FOLDER SVG_FOLDER"""
import base64
import glob
import os
import struct
import sys
import zlib

# --- Images ---


def png_chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def png_rows(rows):
    """Filter type 0 before every row of RGBA pixels."""
    return zlib.compress(b''.join(b'\0' + bytes(sum(row, ())) for row in rows))


def png(rows, frames=None):
    """An RGBA PNG; with frames (more lists of rows), an animated one whose
    first frame is the default image."""
    height, width = len(rows), len(rows[0])
    out = b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    if frames is None:
        return out + png_chunk(b'IDAT', png_rows(rows)) + png_chunk(b'IEND', b'')
    sequence = 0

    def control():
        nonlocal sequence
        body = struct.pack('>IIIIIHHBB', sequence, width, height, 0, 0, 1, 10, 0, 0)
        sequence += 1
        return png_chunk(b'fcTL', body)

    out += png_chunk(b'acTL', struct.pack('>II', 1 + len(frames), 0))
    out += control() + png_chunk(b'IDAT', png_rows(rows))
    for frame in frames:
        out += control()
        out += png_chunk(b'fdAT', struct.pack('>I', sequence) + png_rows(frame))
        sequence += 1
    return out + png_chunk(b'IEND', b'')


class Bits:
    """Bits packed from the least significant end of each byte, as GIF and
    lossless WebP read them."""

    def __init__(self):
        self.value, self.count = 0, 0

    def put(self, value, width):
        self.value |= value << self.count
        self.count += width

    def bytes(self):
        return self.value.to_bytes((self.count + 7) // 8, 'little')


def gif_frame_data(indices):
    """LZW data of a frame of a four-colour table, as clear and literal codes
    only: a clear code before every second literal keeps every code 3 bits."""
    clear, end = 4, 5
    bits = Bits()
    for i, index in enumerate(indices):
        if i % 2 == 0:
            bits.put(clear, 3)
        bits.put(index, 3)
    bits.put(end, 3)
    data = bits.bytes()
    return b'\x02' + bytes([len(data)]) + data + b'\0'


def gif(width, height, frames, colours):
    out = b'GIF89a' + struct.pack('<HHBBB', width, height, 0x91, 0, 0) + bytes(sum(colours, ()))
    out += b'\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00'
    for indices in frames:
        out += b'\x21\xf9\x04\x04' + struct.pack('<H', 10) + b'\x00\x00'
        out += b'\x2c' + struct.pack('<HHHHB', 0, 0, width, height, 0) + gif_frame_data(indices)
    return out + b'\x3b'


def jpeg():
    """An 8 x 8 baseline JFIF picture, one block per component, drawn by its
    DC terms alone: Y and Cb at the middle, Cr raised (red)."""
    def segment(marker, body):
        return b'\xff' + bytes([marker]) + struct.pack('>H', len(body) + 2) + body

    out = b'\xff\xd8' + segment(0xE0, b'JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00')
    out += segment(0xDB, b'\x00' + bytes([16] + [1] * 63))
    out += segment(0xC0, b'\x08' + struct.pack('>HH', 8, 8) + b'\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00')
    # DC: category 0 is code 0, category 5 is code 10; AC: end of block is 0.
    out += segment(0xC4, b'\x00' + bytes([1, 1] + [0] * 14) + b'\x00\x05')
    out += segment(0xC4, b'\x10' + bytes([1] + [0] * 15) + b'\x00')
    out += segment(0xDA, b'\x03\x01\x00\x02\x00\x03\x00\x00\x3f\x00')
    # Y: 0 0; Cb: 0 0; Cr: 10 11111 (a difference of +31) 0; then ones.
    return out + bytes([0b00001011, 0b11101111]) + b'\xff\xd9'


def webp(width, height, greens, reds, blue, alpha, pixels):
    """A lossless WebP of at most two greens and two reds, with one blue and
    alpha: each channel's prefix code is a simple one, so a pixel costs a bit
    for each channel of two values. pixels holds (green bit, red bit)."""
    bits = Bits()
    bits.put(width - 1, 14)
    bits.put(height - 1, 14)
    bits.put(1, 1)  # alpha used
    bits.put(0, 3)  # version
    bits.put(0, 1)  # no transform
    bits.put(0, 1)  # no colour cache
    bits.put(0, 1)  # no meta prefix codes

    def simple(symbols):
        bits.put(1, 1)
        bits.put(len(symbols) - 1, 1)
        bits.put(1, 1)  # 8-bit first symbol
        for symbol in symbols:
            bits.put(symbol, 8)

    for symbols in (greens, reds, [blue], [alpha], [0]):
        simple(sorted(symbols))
    for green, red in pixels:
        if len(greens) > 1:
            bits.put(green, 1)
        if len(reds) > 1:
            bits.put(red, 1)
    data = b'\x2f' + bits.bytes()
    chunk = b'VP8L' + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
    return b'RIFF' + struct.pack('<I', 4 + len(chunk)) + b'WEBP' + chunk


RED, TEAL, CLEAR, GOLD = (220, 30, 30, 255), (0, 128, 128, 255), (0, 0, 0, 0), (250, 200, 0, 128)
IMAGES = {
    'png': png([[RED, TEAL], [CLEAR, GOLD]]),
    'apng': png([[RED, TEAL], [TEAL, RED]], frames=[[[GOLD, CLEAR], [CLEAR, GOLD]]]),
    'gif': gif(2, 2, [[0, 1, 2, 3], [3, 2, 1, 0]], [(255, 0, 0), (0, 0, 255), (0, 160, 0), (255, 255, 255)]),
    'jpeg': jpeg(),
    'webp': webp(2, 2, [40, 200], [10, 250], 90, 255, [(0, 0), (1, 1), (1, 0), (0, 1)]),
    'svg': b'<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">'
           b'<rect width="4" height="2" fill="teal"/><circle cx="2" cy="3" r="1" fill="red"/></svg>',
}
MEDIA = {'png': 'image/png', 'apng': 'image/apng', 'gif': 'image/gif', 'jpeg': 'image/jpeg',
         'webp': 'image/webp', 'svg': 'image/svg+xml'}


def data_uri(kind):
    return 'data:%s;base64,%s' % (MEDIA[kind], base64.b64encode(IMAGES[kind]).decode())


# --- Seeds ---

# Leading bytes of page_paint_fuzz, in turn: (width, flags, bands).
PAGE_HEADS = [bytes([150, 0xF0, 0x0F]), bytes([99, 0x74, 0x07]), bytes([255, 0x3D, 0x4A]),
              bytes([40, 0xF6, 0x20])]

# Boxes reaching far round the picture (lengths past 2^25 px are held
# there): clips of their overflow, rounded and not, rounded borders of each
# style, dotted and double sides, and a rounded background.
FAR_PAGE = ('<!DOCTYPE html><style>div{position:absolute;left:-16777216px;width:3e10px}'
            '.c{overflow:hidden;padding-left:16777216px;background:#def}</style>'
            '<div class=c style="top:-16777216px;height:3e10px;padding-top:16777216px">'
            '<p style="position:static;margin:4px 0 0 40px">clipped</div>'
            '<div class=c style="top:20px;height:24px;border-radius:10px">'
            '<p style="position:static;margin:2px 0 0 20px">clipped too</div>'
            '<div style="top:52px;height:18px;border:4px dashed #c42;border-radius:1e10px"></div>'
            '<div style="top:80px;height:18px;border:3px dotted #c42;border-radius:1e10px"></div>'
            '<div style="top:106px;height:16px;border:6px solid #284;border-radius:1e10px;'
            'background:#fc0"></div>'
            '<div style="top:134px;height:10px;border-top:4px dotted;border-bottom:4px double"></div>')

IMAGE_PAGE = ('<!DOCTYPE html><style>img{width:24px;height:16px;border:1px solid}'
              '.b{height:20px;background:url(%(png)s) 0 0/6px repeat,url(%(gif)s) center/10px no-repeat}'
              'ul{list-style-image:url(%(webp)s)}</style>'
              '<p><img src="%(png)s"><img src="%(apng)s"><img src="%(jpeg)s" style="object-fit:cover">'
              '<img src="%(gif)s"><img src="%(webp)s"><img src="%(svg)s" style="width:auto">'
              '<div class=b></div><ul><li>one<li>two</ul>'
              '<div style="border:6px solid;border-image:url(%(svg)s) 1 round;height:10px"></div>')

MARKER_PAGE = (b'<!DOCTYPE html><img src="data:fuzz" width=30><img src="data:fuzz">'
               b'<div class=b>text</div>\0'
               b'.b{background:url(data:fuzz) 2px 2px/7px 5px repeat-x;height:24px;opacity:.8}'
               b'img{border-radius:4px;transform:rotate(10deg)}\0')

IMAGE_SVG = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             'width="96" height="48">'
             '<image href="%(png)s" width="16" height="16"/>'
             '<image href="%(apng)s" x="16" width="16" height="16"/>'
             '<image xlink:href="%(jpeg)s" x="32" width="16" height="8" preserveAspectRatio="xMidYMid slice"/>'
             '<image href="%(gif)s" x="48" width="16" height="16" opacity=".5"/>'
             '<image href="%(webp)s" x="64" width="16" height="16" transform="rotate(20 72 8)"/>'
             '<image href="%(svg)s" x="80" width="16" height="16"/>'
             '<pattern id="p" width="8" height="8" patternUnits="userSpaceOnUse">'
             '<image href="%(png)s" width="8" height="8"/></pattern>'
             '<rect y="24" width="96" height="24" fill="url(#p)"/></svg>')

MARKER_SVG = (b'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20">'
              b'<mask id="m"><image href="data:fuzz" width="40" height="20"/></mask>'
              b'<image href="data:fuzz" width="20" height="20" preserveAspectRatio="none"/>'
              b'<rect x="20" width="20" height="20" fill="navy" mask="url(#m)"/></svg>\0')


def write(folder, name, data):
    with open(os.path.join(folder, name), 'wb') as out:
        out.write(data)


def main():
    page_folder, svg_folder = sys.argv[1], sys.argv[2]
    os.makedirs(page_folder, exist_ok=True)
    os.makedirs(svg_folder, exist_ok=True)
    uris = {kind: data_uri(kind) for kind in IMAGES}

    pages = sorted(glob.glob('tests/render/dom/pages/*.html') +
                   glob.glob('tests/render/layout/pages/*.html') +
                   glob.glob('tests/render/drawing/pages/*.html'))
    for i, path in enumerate(pages):
        name = os.path.basename(os.path.dirname(path)) + '-' + os.path.basename(path)
        write(page_folder, name, PAGE_HEADS[i % len(PAGE_HEADS)] + open(path, 'rb').read())
    for i, head in enumerate(PAGE_HEADS):
        write(page_folder, 'images-%d' % i, head + (IMAGE_PAGE % uris).encode())
    for i, kind in enumerate(IMAGES):
        write(page_folder, 'marker-' + kind, PAGE_HEADS[i % len(PAGE_HEADS)] + MARKER_PAGE + IMAGES[kind])

    for i, head in enumerate(PAGE_HEADS):
        write(page_folder, 'far-boxes-%d' % i, head + FAR_PAGE.encode())

    drawings = sorted(glob.glob('tests/render/svg/fixtures/*.svg') +
                      glob.glob('tests/render/svg/bombs/*.svg') +
                      glob.glob('tests/render/drawing/svg-reference/*.svg'))
    for i, path in enumerate(drawings):
        name = os.path.basename(os.path.dirname(path)) + '-' + os.path.basename(path)
        write(svg_folder, name, bytes([0, 0, i % 4]) + open(path, 'rb').read())
    write(svg_folder, 'images', bytes([0, 0, 3]) + (IMAGE_SVG % uris).encode())
    write(svg_folder, 'images-wide', bytes([200, 0, 0]) + (IMAGE_SVG % uris).encode())
    for i, kind in enumerate(IMAGES):
        write(svg_folder, 'marker-' + kind, bytes([64 + i, 0, i % 4]) + MARKER_SVG + IMAGES[kind])


if __name__ == '__main__':
    main()
