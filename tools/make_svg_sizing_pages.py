#!/usr/bin/env python3
"""Writes the pages that measure how SVG images are sized, as backgrounds
and as img elements, into tools/chromium-comparison/pages/.

    tools/make_svg_sizing_pages.py
    tools/compare_with_chromium.py references tools/chromium-comparison/pages/svg-sizing-*.html

Every image is a lime top half over an aqua bottom half, so the painted
area shows the size the image got. One page per background-size, box shape
and preserveAspectRatio (none: stretched; the default: fitted) holds one box
per SVG root: width and height each absolute, a percentage or missing, under
each viewBox (none, wide, tall, extremely tall or wide, a side of 0). The img
pages hold the same images at their default size and with only a width
given.

The viewBox gives an image its ratio whether or not it is stretched, but the
browser drops that ratio for stretched backgrounds (not for img elements).
So each stretched background page gets a stand-in (stand-ins/, which
make_reference_pictures.sh draws in its place) where every image that does
not give both sides is fitted instead: sized by the viewBox's ratio, it
fills its area either way, and the browser sizes it by that ratio.
"""

import os
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
PAGES = os.path.join(HERE, "chromium-comparison", "pages")
STAND_INS = os.path.join(PAGES, "stand-ins")

WIDTHS = [("w40", "40px"), ("w25pc", "25%"), ("wnone", None)]
HEIGHTS = [("h20", "20px"), ("h50pc", "50%"), ("hnone", None)]
VIEW_BOXES = [
    ("none", None),
    ("4to1", "0 0 4 1"),
    ("1to4", "0 0 1 4"),
    ("tallest", "0 0 1 2147483647"),
    ("widest", "0 0 2147483647 1"),
    ("zerowidth", "0 0 0 4"),
]
SIZES = [
    ("auto", "auto"),
    ("cover", "cover"),
    ("contain", "contain"),
    ("width12", "12px auto"),
    ("height32", "auto 32px"),
]
# Box shapes of 1:3 and 3:1, cell size with margins, and the picture's grid.
SHAPES = {"tall": (48, 144), "wide": (144, 48)}
MARGIN = 4


ASPECTS = [("stretch", "none"), ("meet", None)]


def svg_root(width, height, view_box, aspect):
    attributes = ['xmlns="http://www.w3.org/2000/svg"']
    if aspect is not None:
        attributes.append('preserveAspectRatio="%s"' % aspect)
    if width is not None:
        attributes.append('width="%s"' % width)
    if height is not None:
        attributes.append('height="%s"' % height)
    if view_box is not None:
        attributes.append('viewBox="%s"' % view_box)
    # Percentages of the viewBox, or of the viewport without one.
    return ("<svg %s><rect width=\"100%%\" height=\"50%%\" fill=\"lime\"/>"
            "<rect y=\"50%%\" width=\"100%%\" height=\"50%%\" fill=\"aqua\"/></svg>"
            % " ".join(attributes))


def data_uri(svg):
    return "data:image/svg+xml," + urllib.parse.quote(svg, safe=" =/:")


def gives_both_sides(width, height):
    return all(side is not None and not side.endswith("%") for side in (width, height))


def images(aspect, stand_in=False):
    """(name, data URI) of every SVG root, viewBox by viewBox; a stand-in
    fits the stretched images whose ratio is the viewBox's."""
    for box_name, view_box in VIEW_BOXES:
        for width_name, width in WIDTHS:
            for height_name, height in HEIGHTS:
                name = "%s %s %s" % (width_name, height_name, box_name)
                fitted = stand_in and not gives_both_sides(width, height)
                yield name, data_uri(svg_root(width, height, view_box, None if fitted else aspect))


def background_page(size, shape, aspect, stand_in=False):
    box_width, box_height = SHAPES[shape]
    columns = len(WIDTHS) * len(HEIGHTS) if shape == "tall" else len(VIEW_BOXES)
    rows = (len(WIDTHS) * len(HEIGHTS) * len(VIEW_BOXES)) // columns
    cell_width, cell_height = box_width + 2 * MARGIN, box_height + 2 * MARGIN
    lines = [
        "<!-- picture: %dx%d -->" % (columns * cell_width, rows * cell_height),
        "<!DOCTYPE html>",
        "<html><head><meta charset=\"utf-8\"><style>",
        "body { margin: 0; width: %dpx }" % (columns * cell_width),
        "div { float: left; width: %dpx; height: %dpx; margin: %dpx; background: #ddd no-repeat;"
        " background-size: %s }" % (box_width, box_height, MARGIN, size),
        "</style></head><body>",
    ]
    cells = list(images(aspect, stand_in))
    if shape == "wide":
        # A column per viewBox, so the page is as wide as the tall one is high.
        per_box = len(WIDTHS) * len(HEIGHTS)
        cells = [cells[b * per_box + i] for i in range(per_box) for b in range(len(VIEW_BOXES))]
    for name, uri in cells:
        lines.append("<div title=\"%s\" style=\"background-image: url('%s')\"></div>" % (name, uri))
    lines.append("</body></html>")
    return "\n".join(lines) + "\n"


def img_page(attributes, aspect):
    columns = len(WIDTHS) * len(HEIGHTS)
    lines = [
        "<!-- picture: 960x720 -->",
        "<!DOCTYPE html>",
        "<html><head><meta charset=\"utf-8\"><style>",
        "body { margin: 0 }",
        "p { margin: 0; height: 120px; overflow: hidden; white-space: nowrap; line-height: 0 }",
        "img { vertical-align: top; margin-right: 4px; background: #ddd }",
        "</style></head><body>",
    ]
    cells = list(images(aspect))
    for row in range(len(VIEW_BOXES)):
        lines.append("<p>")
        for name, uri in cells[row * columns:(row + 1) * columns]:
            lines.append("<img title=\"%s\"%s src=\"%s\">" % (name, attributes, uri))
        lines.append("</p>")
    lines.append("</body></html>")
    return "\n".join(lines) + "\n"


def write(name, text, folder=PAGES):
    with open(os.path.join(folder, name + ".html"), "w", encoding="utf-8") as out:
        out.write(text)


def main():
    os.makedirs(STAND_INS, exist_ok=True)
    for aspect_name, aspect in ASPECTS:
        for size_name, size in SIZES:
            for shape in SHAPES:
                name = "svg-sizing-bg-%s-%s-%s" % (size_name, shape, aspect_name)
                write(name, background_page(size, shape, aspect))
                if aspect == "none":
                    write(name, background_page(size, shape, aspect, stand_in=True), STAND_INS)
        write("svg-sizing-img-default-%s" % aspect_name, img_page("", aspect))
        write("svg-sizing-img-width-%s" % aspect_name, img_page(" width=\"30\"", aspect))


if __name__ == "__main__":
    main()
