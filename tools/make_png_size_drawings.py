#!/usr/bin/env python3
"""Writes the drawings of the PNG file-size figures in bench/README.md: one
of each kind of picture whose file the writer packs differently, all 2000 x
1500 unless sizes are given.

    tools/make_png_size_drawings.py OUT_FOLDER [--width W] [--height H]

writes
    grain.svg      a photograph-like gradient with fine grain, grain.png,
                   linked and drawn at 1:1
    grainy.svg     the same with sensor-like noise of +-1 level on top
    noise.svg      the gradient with noise of +-3 levels and no grain
    shapes.svg     300 rounded rectangles and 200 stroked circles on a flat
                   background
    text.svg       90 lines of 14 px text, nothing behind them
    gradients.svg  overlapping linear and radial gradients, no noise
    screen.svg     a screenshot-like window: bars, panels, buttons, labels
    mixed.svg      grain.png in one part of a page of shapes and text

Every file is the same on every run. The pictures are a smooth two-way
gradient with a vignette; the grain is a film-like texture tile of 96 x 96
pixels of +-6 levels (+-4 under the noise) repeated, the way a designer
lays grain over a picture; the noise is drawn anew for each sample.
"""

import argparse
import math
import os
import random

from make_photo_drawings import png

WORDS = ("colour picker palette swatch hue saturation lightness contrast "
         "gamut sample eyedropper screen channel value harmony shade tint tone "
         "the of a and to in is for with by").split()


def grain_rows(width, height, grain, noise):
    """Yields the picture's rows, bytes of R, G, B: grain of +-grain levels,
    noise of +-noise."""
    pick = random.Random(20261217)
    tile = [pick.randrange(-grain, grain + 1) for _ in range(96 * 96)]
    for y in range(height):
        jitter = pick.randbytes(3 * width)
        row = bytearray(3 * width)
        v = y / max(1, height - 1)
        tile_row = tile[(y % 96) * 96:(y % 96) * 96 + 96]
        for x in range(width):
            u = x / max(1, width - 1)
            fade = 1.0 - 0.35 * ((u - 0.5) ** 2 + (v - 0.45) ** 2)
            base = (fade * (60 + 150 * u + 20 * v), fade * (90 + 90 * v + 40 * u),
                    fade * (170 - 90 * u + 40 * v))
            i = 3 * x
            for c in range(3):
                sample = int(base[c]) + tile_row[x % 96]
                if noise:
                    sample += jitter[i + c] % (2 * noise + 1) - noise
                row[i + c] = min(255, max(0, sample))
        yield bytes(row)


def svg(width, height, body):
    return ("<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d'>\n%s</svg>\n" %
            (width, height, body))


def shapes(width, height, seed=7, rects=300, circles=200):
    pick = random.Random(seed)
    colour = lambda: "#%02x%02x%02x" % tuple(pick.randrange(256) for _ in range(3))
    body = ["<rect width='%d' height='%d' fill='#f4f1ea'/>\n" % (width, height)]
    for _ in range(rects):
        w, h = pick.randrange(40, 260), pick.randrange(30, 200)
        body.append("<rect x='%d' y='%d' width='%d' height='%d' rx='%d' fill='%s'/>\n" %
                    (pick.randrange(-20, width - 20), pick.randrange(-20, height - 20), w, h,
                     pick.randrange(4, 24), colour()))
    for _ in range(circles):
        body.append("<circle cx='%d' cy='%d' r='%d' fill='none' stroke='%s' stroke-width='%g'/>\n"
                    % (pick.randrange(width), pick.randrange(height), pick.randrange(10, 150),
                       colour(), pick.choice((1, 2.5, 4, 7))))
    return "".join(body)


def text_lines(width, height, lines=90, top=16, step=16.5, seed=11):
    pick = random.Random(seed)
    body = []
    for line in range(lines):
        words = " ".join(pick.choice(WORDS) for _ in range(45))
        body.append("<text x='10' y='%.1f' font-family='DejaVu Sans' font-size='14' "
                    "fill='#202020'>%s</text>\n" % (top + line * step, words))
    return "".join(body)


def gradients(width, height):
    return ("<defs><linearGradient id='l' x2='1' y2='1'><stop offset='0' stop-color='#1d3557'/>"
            "<stop offset='0.5' stop-color='#a8dadc'/><stop offset='1' stop-color='#e63946'/>"
            "</linearGradient><radialGradient id='r'><stop offset='0' stop-color='#ffdd00' "
            "stop-opacity='0.9'/><stop offset='1' stop-color='#ff00aa' stop-opacity='0'/>"
            "</radialGradient></defs>\n"
            "<rect width='%d' height='%d' fill='url(#l)'/>\n"
            "<circle cx='%d' cy='%d' r='%d' fill='url(#r)'/>\n"
            "<ellipse cx='%d' cy='%d' rx='%d' ry='%d' fill='url(#r)'/>\n" %
            (width, height, width // 3, height // 2, height // 2, width * 3 // 4, height // 3,
             width // 4, height // 5))


def screen(width, height):
    pick = random.Random(5)
    body = ["<rect width='%d' height='%d' fill='#ffffff'/>\n" % (width, height),
            "<rect width='%d' height='36' fill='#2b2b2b'/>\n" % width,
            "<rect y='36' width='260' height='%d' fill='#eef0f3'/>\n" % (height - 36)]
    for i in range(40):
        y = 60 + i * 34
        if y > height - 30:
            break
        body.append("<rect x='12' y='%d' width='18' height='18' rx='3' fill='#%02x%02x%02x'/>\n"
                    "<text x='40' y='%d' font-family='DejaVu Sans' font-size='13' "
                    "fill='#333'>%s</text>\n" % (y - 13, pick.randrange(256), pick.randrange(256),
                                                 pick.randrange(256), y,
                                                 " ".join(pick.choice(WORDS) for _ in range(3))))
    for row in range((height - 80) // 120):
        for col in range((width - 300) // 220):
            x, y = 290 + col * 220, 60 + row * 120
            body.append("<rect x='%d' y='%d' width='200' height='100' rx='6' fill='#f8f9fb' "
                        "stroke='#d0d4da'/>\n<text x='%d' y='%d' font-family='DejaVu Sans' "
                        "font-size='12' fill='#555'>%s</text>\n"
                        "<rect x='%d' y='%d' width='70' height='24' rx='4' fill='#3d7eff'/>\n" %
                        (x, y, x + 10, y + 24, " ".join(pick.choice(WORDS) for _ in range(3)),
                         x + 120, y + 66))
    return "".join(body)


def mixed(width, height):
    return (shapes(width, height, seed=3, rects=80, circles=60) +
            "<image x='%d' y='%d' width='%d' height='%d' href='grain.png' "
            "preserveAspectRatio='none'/>\n" % (width // 8, height // 6, width // 2, height // 2) +
            text_lines(width, height, lines=30, top=height * 2 // 3 + 30, step=16.5, seed=4))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--width", type=int, default=2000)
    parser.add_argument("--height", type=int, default=1500)
    args = parser.parse_args()
    w, h = args.width, args.height
    os.makedirs(args.folder, exist_ok=True)
    photos = {"grain": (6, 0), "grainy": (4, 1), "noise": (0, 3)}
    drawings = {}
    for name, (grain, noise) in photos.items():
        with open(os.path.join(args.folder, name + ".png"), "wb") as f:
            f.write(png(w, h, grain_rows(w, h, grain, noise)))
        drawings[name] = "<image width='%d' height='%d' href='%s.png'/>\n" % (w, h, name)
    drawings.update({
        "shapes": shapes(w, h),
        "text": text_lines(w, h),
        "gradients": gradients(w, h),
        "screen": screen(w, h),
        "mixed": mixed(w, h),
    })
    for name, body in drawings.items():
        with open(os.path.join(args.folder, name + ".svg"), "w") as f:
            f.write(svg(w, h, body))


if __name__ == "__main__":
    main()
