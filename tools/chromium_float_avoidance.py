#!/usr/bin/env python3
"""Writes tests/render/layout/float-avoidance/cases.html and chromium's boxes
of it (cases.txt): boxes that avoid floats (new formatting contexts, fixed
and auto width) and lines beside floats, over float arrangements where a
float that starts below the box's top narrows the room along its height.

Each case is a 400 px wide flow-root "cN" holding the floats, an optional
block above the avoiding box, and the box "cN-b" (a line's is an
inline-block "cN-b" alone on its line: font-size 0 makes the line exactly
as tall as the inline-block). The boxes come from tools/chromium-boxes.sh;
the test compares every box with its case's corner. Run it by hand from the
repository root; never from CI or a test.
"""

import pathlib

from chromium_case_pages import write_cases

FOLDER = pathlib.Path("tests/render/layout/float-avoidance")

# (name, floats as (side, width, height, clear))
ARRANGEMENTS = [
    ("left then right below", [("left", 150, 75, None), ("right", 300, 75, None)]),
    ("left then wider left below", [("left", 100, 30, None), ("left", 250, 50, "left")]),
    ("right then wider right below", [("right", 100, 30, None), ("right", 250, 50, "right")]),
    ("left then narrower left below", [("left", 250, 30, None), ("left", 100, 50, "left")]),
    ("one left", [("left", 100, 30, None)]),
    ("both sides then wide left below",
     [("left", 100, 20, None), ("right", 100, 40, None), ("left", 260, 30, "left")]),
]
HEIGHTS = [20, 40, 80]
ABOVE = [0, 20]
KINDS = ["fixed", "auto", "line"]


def case(index, floats, height, above, kind):
    parts = [f'<div id=c{index} class=case>']
    for side, width, tall, clear in floats:
        style = f"float:{side}; width:{width}px; height:{tall}px"
        if clear:
            style += f"; clear:{clear}"
        parts.append(f'<div style="{style}"></div>')
    if above:
        parts.append(f'<div style="height:{above}px"></div>')
    if kind == "fixed":
        parts.append(f'<div id=c{index}-b style="overflow:hidden; width:200px; height:{height}px">'
                     "</div>")
    elif kind == "auto":
        # Room for at least 120 px: the box goes where that much is free.
        parts.append(f'<div id=c{index}-b style="overflow:hidden; height:{height}px">'
                     '<div style="width:120px; height:1px"></div></div>')
    else:
        parts.append(f'<div style="font-size:0"><span id=c{index}-b style="display:inline-block;'
                     f' width:200px; height:{height}px"></span></div>')
    parts.append("</div>")
    return "".join(parts)


# Boxes and lines wider than the block that holds them, beside floats of the
# flow root: (what the case shows, block width, box width, floats as (side,
# width, height)). Only a float that reaches into the block's own room moves
# the box, the line or the float down.
WIDE = [
    ("a right float past the block's edge", 150, 250, [("right", 100, 50)]),
    ("a right float that reaches into the block", 150, 250, [("right", 300, 50)]),
    ("a left float before the block", 150, 250, [("left", 100, 50)]),
]


def wide_case(index, width, box, floats, kind):
    parts = [f'<div id=c{index} class=case>']
    for side, float_width, tall in floats:
        parts.append(f'<div style="float:{side}; width:{float_width}px; height:{tall}px"></div>')
    if kind == "fixed":
        parts.append(f'<div style="width:{width}px"><div id=c{index}-b style="overflow:hidden;'
                     f' width:{box}px; height:20px"></div></div></div>')
    elif kind == "float":
        parts.append(f'<div style="width:{width}px"><div id=c{index}-b style="float:left;'
                     f' width:{box}px; height:20px"></div></div></div>')
    else:
        parts.append(f'<div style="width:{width}px; font-size:0"><span id=c{index}-b style='
                     f'"display:inline-block; width:{box}px; height:20px"></span></div></div>')
    return "".join(parts)


def page():
    rows = [
        "<!DOCTYPE html>",
        "<!-- Written by tools/chromium_float_avoidance.py; expected boxes in cases.txt. -->",
        "<html><head><style>body { margin: 0 } .case { display: flow-root; width: 400px;"
        " margin-bottom: 10px }</style></head><body>",
    ]
    index = 0
    for name, floats in ARRANGEMENTS:
        rows.append(f"<!-- {name} -->")
        for height in HEIGHTS:
            for above in ABOVE:
                for kind in KINDS:
                    rows.append(case(index, floats, height, above, kind))
                    index += 1
    for name, width, box, floats in WIDE:
        rows.append(f"<!-- {name} -->")
        for kind in ["fixed", "line", "float"]:
            rows.append(wide_case(index, width, box, floats, kind))
            index += 1
    rows.append("</body></html>")
    return "\n".join(rows) + "\n"


def main():
    print(write_cases(FOLDER, page()))


if __name__ == "__main__":
    main()
