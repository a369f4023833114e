#!/usr/bin/env python3
"""Writes the dense-dash drawings and dashed-border pages whose whole-tool
figures bench/README.md quotes.

    tools/make_dash_pages.py circles N OUT.svg [--dash D]
                                          N dashed circles of radius 250
    tools/make_dash_pages.py images N SVG OUT.html
                                          N <img> of the drawing SVG
    tools/make_dash_pages.py borders N OUT.html
                                          N inline-blocks with patterned borders
    tools/make_dash_pages.py lines N OUT.svg
                                          N lines 2,000 px long dashed 2 px

circles: N circles of radius 250, stroke-width 2, stroke-dasharray "D D"
(0.003: a period far below a device pixel, whose true ink is half the
stroke's), spread over a 1000 x 1000 drawing; the same drawing as
bench_svg::DashedCircleDrawing in bench/PathDrawing.h.
images: a page of N 20 x 20 <img> of the drawing at SVG, 50 to a row
of floats, so each draws every dash of the drawing again.
borders: N inline-blocks of 40 x 24 px in turn dashed, dotted, double and
groove, 0.3 to 3 px wide, with radii of 10 to 50 % of the box.
lines: an ordinary drawing of many dashes, N lines 2,000 px long and a
pixel wide, 2 px apart, stroke-dasharray "2 2" (500 dashes a line), every
dash of which is drawn; DashedLinesDrawing in tools/support/HostileShapes.h.
"""

import sys


def circles(count, dash="0.003"):
    parts = ["<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>\n"]
    for i in range(count):
        x, y = 260 + (i * 37) % 480, 260 + (i * 53) % 480
        parts.append("<circle cx='%d' cy='%d' r='250' fill='none' stroke='#%06x' "
                     "stroke-width='2' stroke-dasharray='%s %s'/>\n" %
                     (x, y, (i * 2654435761) & 0xFFFFFF, dash, dash))
    return "".join(parts) + "</svg>\n"


def images(count, svg):
    img = "<img src='%s' width='20' height='20' style='float:left'>\n" % svg
    return ("<!DOCTYPE html><html><body style='margin:0;width:1000px'>\n" + img * count +
            "</body></html>\n")


def lines(count):
    parts = ["<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='%d'>\n" % (2 * count)]
    for i in range(count):
        parts.append("<line x1='0' y1='%d.5' x2='2000' y2='%d.5' stroke='#000' "
                     "stroke-dasharray='2 2'/>\n" % (2 * i, 2 * i))
    return "".join(parts) + "</svg>\n"


BORDER_STYLES = ("dashed", "dotted", "double", "groove")


def borders(count):
    parts = ["<!DOCTYPE html><html><head><style>\n"
             "span { display: inline-block; width: 40px; height: 24px; margin: 2px; }\n"
             "</style></head><body>\n"]
    for i in range(count):
        width = 0.3 + (i * 11 % 28) / 10
        radius = 10 + (i * 13 % 41)
        parts.append("<span style='border: %.1fpx %s #%06x; border-radius: %d%%'></span>\n" %
                     (width, BORDER_STYLES[i % 4], (i * 2654435761) & 0xFFFFFF, radius))
    return "".join(parts) + "</body></html>\n"


def main():
    args = sys.argv[1:]
    if len(args) in (3, 5) and args[0] == "circles":
        dash = "0.003"
        if len(args) == 5:
            if args[3] != "--dash" or not float(args[4]) > 0:
                sys.exit(__doc__)
            dash = args[4]
        text, out = circles(int(args[1]), dash), args[2]
    elif len(args) == 4 and args[0] == "images":
        text, out = images(int(args[1]), args[2]), args[3]
    elif len(args) == 3 and args[0] == "borders":
        text, out = borders(int(args[1])), args[2]
    elif len(args) == 3 and args[0] == "lines":
        text, out = lines(int(args[1])), args[2]
    else:
        sys.exit(__doc__)
    with open(out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
