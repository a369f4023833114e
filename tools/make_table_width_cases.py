#!/usr/bin/env python3
"""Writes the page of table width cases that tools/chromium-comparison holds
with chromium's boxes beside it: small tables sized to their content, whose
cells hold boxes of fractional widths or one line of text, over several
column counts, with and without border spacing, padding and borders, and
tables of a declared width that share out the room left.

    tools/make_table_width_cases.py > tools/chromium-comparison/pages/table-width-cases.html
    tools/chromium-boxes.sh --width 800 tools/chromium-comparison/pages/table-width-cases.html \\
        > tools/chromium-comparison/table-width-cases.boxes

Every table and cell carries an id naming its case, so the boxes of two
layouts can be set side by side (tests/render/drawing/TableWidthCasesTest.cpp
does that for ours).
"""

import sys

# Content widths between whole pixels and between 64ths of a pixel (a
# browser lays out in 64ths): tenths, a 64th, just under a whole and a half,
# thirds.
WIDTHS = [10.3, 7.01, 12.5, 15.99, 20.33, 0.7, 45.678, 9.015625, 11.995, 33.333]
COLUMN_COUNTS = [1, 2, 3, 5, 10]
# (name, table style, cell style)
FRAMES = [
    ("bare", "border-spacing:0", "padding:0"),
    ("spaced", "border-spacing:2px", "padding:0"),
    ("padded", "border-spacing:0", "padding:0 1.3px"),
    ("bordered", "border-spacing:3px", "padding:0.5px; border:1px solid"),
    ("framed", "border-spacing:1px; border:2px solid; padding:1.5px", "padding:0 2px"),
    ("collapsed", "border-collapse:collapse", "padding:0; border:1px solid"),
]
TEXTS = ["Row 22, Col 1", "Row 22, Col 2", "ab cd", "W"]
FAMILIES = ["DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"]
FONT_SIZES = [13, 13.5, 19, 24, 31]
# Declared table widths: the room beyond the content is shared out.
TABLE_WIDTHS = ["100px", "333.3px", "41.7%"]


def box_cells(case, widths, cell_style):
    return "".join('<td id=%s-c%d style="%s"><div class=b style="width:%gpx"></div></td>' %
                   (case, i, cell_style, w) for i, w in enumerate(widths))


def box_tables():
    parts = []
    for frame, table_style, cell_style in FRAMES:
        for count in COLUMN_COUNTS:
            for start in (0, 3):
                widths = [WIDTHS[(start + i) % len(WIDTHS)] for i in range(count)]
                case = "%s-%d-%d" % (frame, count, start)
                parts.append('<table id=%s style="%s"><tr>%s</tr></table>\n' %
                             (case, table_style, box_cells(case, widths, cell_style)))
    # Ten equal cells: each column keeps its fractional width, so the table
    # is ten times it.
    for width in WIDTHS:
        case = "ten-%g" % width
        parts.append('<table id=%s style="border-spacing:0"><tr>%s</tr></table>\n' %
                     (case, box_cells(case, [width] * 10, "padding:0")))
    for table_width in TABLE_WIDTHS:
        for count in (2, 3, 7):
            case = "wide-%s-%d" % (table_width.replace("%", "pc"), count)
            widths = WIDTHS[:count]
            parts.append('<table id=%s style="border-spacing:1px; width:%s"><tr>%s</tr></table>\n' %
                         (case, table_width, box_cells(case, widths, "padding:0")))
    return parts


def text_tables():
    parts = []
    for f, family in enumerate(FAMILIES):
        for size in FONT_SIZES:
            case = "text-%d-%g" % (f, size)
            cells = "".join("<td id=%s-c%d>%s</td>" % (case, i, text) for i, text in enumerate(TEXTS))
            line = "".join("<span id=%s-s%d>%s</span>" % (case, i, text)
                           for i, text in enumerate(TEXTS))
            style = "font-family:'%s'; font-size:%gpx; line-height:20px" % (family, size)
            # The cells side by side line up with the same texts written in a
            # line.
            parts.append('<div style="%s"><table id=%s style="border-spacing:0"><tr>%s</tr></table>'
                         '<div style="white-space:nowrap">%s</div></div>\n' %
                         (style, case, cells.replace("<td ", '<td style="padding:0" '), line))
    return parts


def page():
    head = ("<!-- picture: 800x1850 -->\n<!DOCTYPE html>\n"
            "<!-- Made by tools/make_table_width_cases.py; chromium's boxes are in "
            "../table-width-cases.boxes. -->\n"
            "<html><head><style>.b { height: 10px; background: #36c } "
            "table { margin-bottom: 2px; background: #f80 } td { background: #fff }"
            "</style></head><body style=\"margin:0\">\n")
    return head + "".join(box_tables()) + "".join(text_tables()) + "</body></html>\n"


def main():
    sys.stdout.write(page())


if __name__ == "__main__":
    main()
