#!/usr/bin/env python3
"""Writes tests/render/layout/static-position/cases.html and chromium's boxes
of it (cases.txt): absolutely positioned boxes among inline content, where
their static position and their shrink-to-fit width come from.

Each case is a relatively positioned block "cN" (400 px wide unless the case
says otherwise) whose content is inline-blocks of fixed sizes under
font-size 0, so that lines are exactly as tall as their boxes whatever the
font; the boxes compared are those whose id starts with "cN-". The boxes
come from tools/chromium-boxes.sh; the test compares every such box with
its case's corner. Run it by hand from the repository root; never from CI
or a test.
"""

import pathlib

from chromium_case_pages import write_cases

FOLDER = pathlib.Path("tests/render/layout/static-position")

IB = '<span class=ib></span>'  # 50 x 20
TALL = '<span class=tall></span>'  # 30 x 40
FLOAT = '<span style="float:left;width:60px;height:60px"></span>'
WIDE = IB * 3  # 150 px of content that may wrap between its boxes
WIDE_IB = '<span style="display:inline-block;width:380px;height:20px"></span>'
CONTAINED = "display:flow-root;"  # a case whose floats stay inside it
SPAN_BOX = '<span id=@-b style="position:absolute;width:10px;height:10px"></span>'


def float_box(side, ident="@-f", width=60):
    """A float "f" of the given side, 60 px high."""
    return f'<span id={ident} style="float:{side};width:{width}px;height:60px"></span>'


def box(display, extra="", content="", ident="id=@-b "):
    """A positioned box "b" of the given display; 10 x 10 unless extra sizes it.
    A box with padding goes without an id: chromium gives its border box, the
    layout dump its content box."""
    size = "" if "width" in extra or content else "width:10px;height:10px;"
    return (f'<div {ident}style="position:absolute;display:{display};{size}{extra}">'
            f"{content}</div>")


# name, case style, content ("@" stands for the case's id)
CASES = [
    # A box that was block-level starts a new line below the content before
    # it; one that was inline-level stays where the line has come to.
    ("block after inline", "", IB + box("block") + IB),
    ("list-item after inline", "", IB + box("list-item") + IB),
    ("table after inline", "", IB + box("table") + IB),
    ("row group after inline", "", IB + box("table-row-group") + IB),
    ("cell after inline", "", IB + box("table-cell") + IB),
    ("flex after inline", "", IB + box("flex") + IB),
    ("grid after inline", "", IB + box("grid") + IB),
    ("flow-root after inline", "", IB + box("flow-root") + IB),
    ("inline after inline", "", IB + box("inline") + IB),
    ("inline-block after inline", "", IB + box("inline-block") + IB),
    ("inline-table after inline", "", IB + box("inline-table") + IB),
    ("inline-flex after inline", "", IB + box("inline-flex") + IB),
    ("inline-grid after inline", "", IB + box("inline-grid") + IB),
    ("block below a tall line", "", IB + TALL + box("block") + IB),
    ("block first", "", box("block") + IB),
    ("block after white space", "", IB + " " + box("block") + " "),
    ("block inside a span", "", IB + "<span>" + box("block") + "</span>" + IB),
    ("block in a centred line", "text-align:center", IB + box("block") + IB),
    ("block after a break", "", IB + "<br>" + box("block") + IB),
    ("block before a wrap", "width:100px", IB + IB + box("block") + IB),
    ("block after a wrap", "width:100px", IB + IB + IB + box("block") + IB),
    ("block beside a float", "", FLOAT + IB + box("block") + IB),
    # The box covers what comes before it once its offsets place it.
    ("block at top covers the line", "",
     '<span style="display:inline-block;width:200px;height:50px"></span>'
     + box("block", "top:0;width:300px;height:60px")),
    # A table part inside a table: the box is out of the table's flow.
    ("row group in a table at the bottom", "height:300px",
     '<div style="display:table"><div id=@-b style="position:absolute;bottom:0;'
     'display:table-row-group"><div style="display:table-row"><div id=@-c '
     'style="display:table-cell;width:100px;height:100px"></div></div></div></div>'),
    # Auto widths shrink to fit the containing block, less the static
    # position or the offsets, whatever box the positioned one sits in.
    ("shrink in a narrow parent", "",
     '<div style="width:30px">' + IB + box("block", "height:10px", WIDE) + "</div>"),
    ("shrink after inline content", "width:100px", IB + box("inline", "height:10px", WIDE)),
    ("shrink with left", "width:100px", IB + box("inline", "height:10px;left:20px", WIDE)),
    ("shrink with right", "width:100px", IB + box("inline", "height:10px;right:20px", WIDE)),
    ("shrink after a margin", "width:100px",
     '<div style="margin-left:40px;width:30px">' + box("block", "height:10px", WIDE) + "</div>"),
    ("shrink with min-width", "", IB + box("block", "height:10px;min-width:120px", IB)),
    ("shrink with percent padding", "width:200px",
     '<div style="width:30px">' + IB
     + box("block", "padding-left:10%", '<div id=@-c style="height:5px"></div>' + IB, "")
     + "</div>"),
    ("table shrinks in a narrow parent", "",
     '<div style="width:30px">' + IB + box("table", "", WIDE) + "</div>"),
    ("table with borders shrinks", "",
     '<div style="width:30px">' + IB
     + box("table", "border:3px solid", '<div id=@-c style="height:5px"></div>' + IB + IB, "")
     + "</div>"),
    ("nested shrink", "",
     '<div style="width:30px">' + IB + box("block", "", '<div id=@-c style="position:absolute;'
                                                     'left:0">' + WIDE + "</div>") + "</div>"),
    # One that was inline-level stands where its line puts it once aligned:
    # it follows the content before it, or the content after it at the
    # line's start and after white space, which justification widens.
    ("inline in a centred line", "text-align:center", IB + box("inline") + IB),
    ("inline in a right-aligned line", "text-align:right", IB + box("inline") + IB),
    ("inline-block in a -webkit-center line", "text-align:-webkit-center",
     IB + box("inline-block") + IB),
    ("inline first in a centred line", "text-align:center", box("inline") + IB + IB),
    ("inline last in a right-aligned line", "text-align:right", IB + IB + box("inline")),
    ("two inline boxes in a centred line", "text-align:center",
     box("inline") + IB + box("inline", "", "", "id=@-c ") + IB),
    ("inline in a padded span, centred", "text-align:center",
     IB + '<span style="padding-left:20px">' + box("inline") + "</span>" + IB),
    ("inline with a margin, centred", "text-align:center",
     IB + box("inline", "margin-left:7px") + IB),
    ("inline after a tall box, centred", "text-align:center", IB + TALL + box("inline") + IB),
    ("inline beside a float, centred", "text-align:center", FLOAT + IB + box("inline") + IB),
    ("inline before a float, centred", "text-align:center", box("inline") + FLOAT + IB),
    ("inline in a right-aligned inline-block", "",
     '<span style="display:inline-block;width:100px;text-align:right">' + IB + box("inline")
     + "</span>"),
    ("inline with text-indent, centred", "text-indent:30px;text-align:center",
     IB + box("inline") + IB),
    ("inline first with a negative text-indent", "text-indent:-20px", box("inline") + IB),
    # A line holding nothing else is aligned all the same.
    ("inline alone in a centred line", "text-align:center", box("inline")),
    ("inline alone in a right-aligned line", "text-align:right", box("inline")),
    # Forced breaks and wraps: the box stays at the end of a line it fits,
    # and opens the next line after a break or past a full line.
    ("inline before a break, centred", "text-align:center",
     IB + box("inline") + "<br>" + IB + IB),
    ("inline after a break, centred", "text-align:center", IB + "<br>" + box("inline") + IB),
    ("inline after the last break, right-aligned", "text-align:right",
     IB + "<br>" + box("inline")),
    ("inline at a full line's end, right-aligned", "text-align:right;width:120px",
     IB + IB + box("inline") + IB),
    ("inline after a space at a wrap, centred", "text-align:center;width:100px",
     IB + IB + " " + box("inline") + IB),
    ("inline opening a wrapped span, right-aligned", "text-align:right;width:120px",
     IB + IB + "<span>" + box("inline") + IB + "</span>"),
    ("inline past an overflowing box, centred", "text-align:center;width:40px",
     IB + box("inline")),
    ("inline in an overflowing line that may not wrap", "text-align:center;width:100px;"
     "white-space:nowrap", IB + IB + IB + box("inline") + IB),
    ("inline after a space in a justified line", "text-align:justify;width:180px",
     IB + " " + IB + " " + box("inline") + IB + " " + IB + " " + IB),
    ("inline before a space in a justified line", "text-align:justify;width:180px",
     IB + " " + IB + box("inline") + " " + IB + " " + IB + " " + IB),
    ("inline at a justified line's end", "text-align:justify;width:180px",
     IB + " " + IB + " " + IB + " " + box("inline") + IB + " " + IB),
    # A float after a box moves it only along with content that follows on
    # its line. Alone on its line, the box keeps the room the line had when
    # it came, aligned there; when the content after it goes below the
    # floats, it stays on a line of its own beside them. (Each case is its
    # own block formatting context, so its floats stay inside it.)
    ("inline before a left float", CONTAINED, box("inline") + " " + float_box("left")),
    ("inline before a right float", CONTAINED, box("inline") + " " + float_box("right")),
    ("span before a left float of text", CONTAINED,
     SPAN_BOX + ' <div style="float:left;font-size:16px">a quiz</div>'),
    ("span before a right float of text", CONTAINED,
     SPAN_BOX + ' <div style="float:right;font-size:16px">a quiz</div>'),
    ("inline before a left float, content after", CONTAINED,
     box("inline") + float_box("left") + IB),
    ("inline before a right float, content after", CONTAINED,
     box("inline") + float_box("right") + IB),
    ("inline between white space and a float", CONTAINED,
     " " + box("inline") + " " + float_box("left") + " "),
    ("inline before a float, white space and content after", CONTAINED,
     box("inline") + " " + float_box("left") + " " + IB),
    ("inline before and after a float", CONTAINED,
     box("inline") + float_box("left") + box("inline", "", "", "id=@-c ")),
    ("two inline boxes before two floats", CONTAINED,
     box("inline") + box("inline", "", "", "id=@-c ") + float_box("left") + float_box("left", "@-g")),
    ("inline around a float, centred", CONTAINED + "text-align:center",
     box("inline") + float_box("left") + box("inline", "", "", "id=@-c ")),
    ("inline around a right float, right-aligned", CONTAINED + "text-align:right",
     box("inline") + float_box("right") + box("inline", "", "", "id=@-c ")),
    ("inline before a float, indented", CONTAINED + "text-indent:30px",
     box("inline") + float_box("left")),
    ("inline before a float that content does not fit beside", CONTAINED,
     box("inline") + float_box("left") + WIDE_IB),
    ("inline before a full-width right float, content below", CONTAINED,
     box("inline") + float_box("right", width=400) + IB),
    ("inline before a full-width left float, content below", CONTAINED,
     box("inline") + float_box("left", width=400) + IB),
    ("inline around a float, content below, centred", CONTAINED + "text-align:center",
     box("inline") + float_box("left") + box("inline", "", "", "id=@-c ") + WIDE_IB),
    ("inline before a float, content below that may not wrap", CONTAINED + "white-space:nowrap",
     box("inline") + float_box("left") + WIDE_IB),
    ("inline before a float and a second one below it", CONTAINED + "width:100px",
     box("inline") + float_box("left") + box("inline", "", "", "id=@-c ")
     + float_box("left", "@-g")),
    ("inline before a float in a span", CONTAINED,
     "<span>" + box("inline") + float_box("left") + "</span>"),
    ("inline before a float and kept white space", CONTAINED + "white-space:pre-wrap",
     box("inline") + " " + float_box("left")),
    ("inline before a float and a break", CONTAINED, box("inline") + float_box("left") + "<br>" + IB),
    ("inline after a float", CONTAINED, float_box("left") + box("inline")),
    # Clear means nothing to an inline-block: opening the first line, it
    # stays beside the float, and so does the box after it.
    ("inline after an inline-block with clear", CONTAINED,
     float_box("left") + '<span id=@-i class=ib style="clear:both"></span>' + box("inline")),
    ("inline after white space and an inline-block with clear", CONTAINED,
     float_box("left") + ' <span id=@-i class=ib style="clear:both"></span>' + box("inline")),
    ("block before a float", CONTAINED, box("block") + float_box("left")),
    ("block before a float, content after", CONTAINED, box("block") + float_box("left") + IB),
    # A float after a forced break starts the next line, and the boxes
    # waiting for that line stand beside it.
    ("float after a break", CONTAINED, IB + "<br>" + float_box("left") + IB),
    ("inline after a break, before a float", CONTAINED, IB + "<br>" + box("inline") + float_box("left")),
    ("inline after a break, before a float, centred", CONTAINED + "text-align:center",
     IB + "<br>" + box("inline") + float_box("left")),
    ("inline after a break, before a float and content", CONTAINED,
     IB + "<br>" + box("inline") + float_box("left") + IB),
    ("inline after a newline, before a float", CONTAINED + "white-space:pre-line",
     IB + "\n" + box("inline") + float_box("left")),
    # A cell is laid out last at its column's width, after the measures of
    # its narrowest and widest content: a box in it stands where that last
    # layout puts the content before it.
    ("block in a cell after percentage padding", "",
     '<table style="width:300px;border-spacing:0"><tr><td id=@-c style="padding:0">'
     '<div style="padding-top:10%">' + IB + "</div>" + box("block") + "</td></tr></table>"),
    ("block in a middle-aligned cell after percentage padding", "",
     '<table style="width:300px;height:150px;border-spacing:0"><tr><td id=@-c '
     'style="padding:0;vertical-align:middle"><div style="padding-top:10%">' + IB + "</div>"
     + box("block") + "</td></tr></table>"),
    ("block in a table-cell after wrapping content", "width:100px",
     '<div id=@-c style="display:table-cell"><div>' + WIDE + "</div>" + box("block") + "</div>"),
    # A box that was block-level opening a line stands at that line's top,
    # wherever floats moved it; after content on its line, below that line.
    ("block first, its line below a float around", CONTAINED,
     float_box("left") + "<div>" + box("block") + WIDE_IB + "</div>"),
    ("block first, its line below a float", CONTAINED, float_box("left") + box("block") + WIDE_IB),
    ("block after a break, its line below a float", CONTAINED,
     float_box("left") + IB + "<br>" + box("block") + WIDE_IB),
    ("block after inline, the next line below a float", CONTAINED,
     float_box("left") + IB + box("block") + WIDE_IB),
    # Opening edges and collapsed white space are no content before it.
    ("block after a padded span's start", "",
     '<span style="padding-left:20px">' + box("block") + IB + "</span>"),
    ("block after white space and spans' starts", "",
     ' <span style="margin-left:6px"> <span>' + box("block") + IB + "</span></span>"),
]


def case(index, style, content):
    name = f"c{index}"
    return f'<div id={name} class=case style="{style}">{content.replace("@", name)}</div>'


def page():
    rows = [
        "<!DOCTYPE html>",
        "<!-- Written by tools/chromium_static_position.py; expected boxes in cases.txt. -->",
        "<html><head><style>body { margin: 0 } .case { position: relative; width: 400px;"
        " font-size: 0; margin-bottom: 80px } .ib { display: inline-block; width: 50px;"
        " height: 20px } .tall { display: inline-block; width: 30px; height: 40px }"
        "</style></head><body>",
    ]
    for index, (name, style, content) in enumerate(CASES):
        rows.append(f"<!-- {name} -->")
        rows.append(case(index, style, content))
    rows.append("</body></html>")
    return "\n".join(rows) + "\n"


def main():
    print(write_cases(FOLDER, page()))


if __name__ == "__main__":
    main()
