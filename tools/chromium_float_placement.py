#!/usr/bin/env python3
"""Writes tests/render/layout/float-placement/cases.html and chromium's boxes
of it (cases.txt): floats and inline-blocks that come after content on a line
in a room too narrow to hold them beside it.

Each case is a flow root "cN" of the width given. Words are inline-blocks
10 px high ("cN-wK"), floats 10 px high unless said ("cN-fK"), other
inline-blocks "cN-bK"; font-size 0 leaves no text and no white space wide,
so the boxes do not depend on the fonts a machine has. The boxes come from
tools/chromium-boxes.sh; the test compares every box with its case's corner.
Run it by hand from the repository root; never from CI or a test.
"""

import pathlib

from chromium_case_pages import write_cases

FOLDER = pathlib.Path("tests/render/layout/float-placement")

# (what the case shows, width of the room, content). Content items:
# ("w", width) a word; ("f", side, width[, height]) a float;
# ("b", width, height) an inline-block; ("ib", content[, style]) an inline-block
# holding content; ("s", style, content[, after]) an inline box holding content
# and the text after (a space by default).
CASES = [
    ("a float that fits beside the word before it", 100, [("w", 40), ("f", "left", 56)]),
    ("a float too wide beside the word goes below the line, the word after stays",
     100, [("w", 50), ("f", "left", 56), ("w", 30)]),
    ("the same on the right", 100, [("w", 50), ("f", "right", 56), ("w", 30)]),
    ("a float after one that went below goes below too, though it would fit",
     100, [("w", 50), ("f", "left", 100), ("f", "left", 40), ("w", 20)]),
    ("a float that fits narrows the line; the next one does not fit beside",
     100, [("w", 40), ("f", "left", 30), ("f", "left", 40), ("w", 20)]),
    ("a float below the line goes below a float beside it too",
     100, [("f", "left", 60, 30), ("w", 30), ("f", "left", 50), ("w", 30)]),
    ("in a room narrower than a word, each float goes below the word before it",
     30, [("w", 40), ("f", "left", 20, 50), ("w", 40), ("f", "left", 60), ("w", 10)]),
    ("an inline-block wider than the room after a word wider than the room",
     30, [("w", 40), ("b", 50, 30), ("w", 10)]),
    ("an inline-block wider than the room below a float beside the line",
     100, [("f", "left", 60, 30), ("w", 30), ("b", 70, 20)]),
    ("an inline-block of a percentage width, its word wider than the room, after such a word",
     30, [("w", 40), ("ib", [("w", 40)], "width:50%"), ("w", 10)]),
    ("a float inside an inline-block after words in a narrow room",
     30, [("w", 10), ("ib", [("w", 40), ("f", "left", 20), ("w", 40)])]),
    ("a float that fits beside the line but not with the end margin of the inline box it closes",
     100, [("w", 50), ("s", "margin:0 20px 0 10px", [("f", "left", 35)]), ("w", 10)]),
    ("the same with white space that collapses between the float and the box's end",
     100, [("w", 50), ("s", "margin-right:20px", [("f", "left", 35), ("t", " ")], ""), ("w", 10)]),
    ("the ends of two inline boxes closing after the float add up, too wide",
     100, [("w", 50), ("s", "padding-right:8px; border-right:4px solid",
                       [("s", "margin-right:5px", [("f", "left", 35)], "")]), ("w", 10)]),
    ("the ends of two inline boxes closing after the float add up, narrow enough",
     100, [("w", 50), ("s", "padding-right:4px; border-right:4px solid",
                       [("s", "margin-right:5px", [("f", "left", 35)], "")]), ("w", 10)]),
]


def items(index, content, counter):
    parts = []
    for item in content:
        counter[0] += 1
        name = f"c{index}-{item[0]}{counter[0]}"
        if item[0] == "w":
            parts.append(f'<span id={name} style="display:inline-block; width:{item[1]}px;'
                         ' height:10px"></span> ')
        elif item[0] == "f":
            height = item[3] if len(item) > 3 else 10
            parts.append(f'<span id={name} style="float:{item[1]}; width:{item[2]}px;'
                         f' height:{height}px"></span>')
        elif item[0] == "b":
            parts.append(f'<span id={name} style="display:inline-block; width:{item[1]}px;'
                         f' height:{item[2]}px; background:gray"></span> ')
        elif item[0] == "s":
            after = item[3] if len(item) > 3 else " "
            # No id: the test compares boxes, and an inline box has none of its own.
            parts.append(f'<span style="{item[1]}">' + items(index, item[2], counter) +
                         "</span>" + after)
        elif item[0] == "t":
            counter[0] -= 1
            parts.append(item[1])
        else:
            style = "display:inline-block" + ("; " + item[2] if len(item) > 2 else "")
            parts.append(f'<span id={name} style="{style}">' + items(index, item[1], counter) +
                         "</span> ")
    return "".join(parts)


def page():
    rows = [
        "<!DOCTYPE html>",
        "<!-- Written by tools/chromium_float_placement.py; expected boxes in cases.txt. -->",
        "<html><head><style>body { margin: 0 } .case { display: flow-root; font-size: 0;"
        " margin-bottom: 10px }</style></head><body>",
    ]
    for index, (what, width, content) in enumerate(CASES):
        rows.append(f"<!-- {what} -->")
        rows.append(f'<div id=c{index} class=case style="width:{width}px">' +
                    items(index, content, [0]) + "</div>")
    rows.append("</body></html>")
    return "\n".join(rows) + "\n"


def main():
    print(write_cases(FOLDER, page()))


if __name__ == "__main__":
    main()
