#!/usr/bin/env python3
"""Writes tests/render/drawing/shrink-to-fit/cases.html and chromium's boxes
of it (cases.txt): shrink-to-fit boxes (inline-blocks, floats, absolutely
positioned boxes of auto width, table cells, and nests mixing the four) nested
1 to 8 deep, each level with percentage padding, margins, widths, min-widths
or max-widths, around a short text or around words at every level that wrap
in a narrow block. A percentage inside a box being measured resolves as CSS
resolves cyclic percentages while the box's content widths are measured, and
against the width the box ends up with when it is laid out; these pages show
both. Then pages of the same kind that earlier layouts got wrong: floats with
percentage margins inside table cells inside shrink-to-fit boxes, and
relatively positioned shrink-to-fit boxes with their text.

Each case is a block "NAME" (600 px wide, 250 or 30 px where the text
wraps) that holds the nest; its boxes carry the ids "NAME-1" (outermost) to
"NAME-8", and the words each holds itself are compared too ("NAME-1/text").
Text is DejaVu Sans 16px/20px, which the README's set-up installs. The boxes
come from tools/chromium-boxes.sh; tests/render/drawing/ShrinkToFitCasesTest.cpp
compares each with its case's corner. Run it by hand from the repository
root; never from CI or a test.
"""

import pathlib

from chromium_case_pages import write_cases

FOLDER = pathlib.Path("tests/render/drawing/shrink-to-fit")

KINDS = ["ib", "float", "abs", "cell"]
# name, style of every level of the nest
PROPERTIES = [
    # Fixed lengths only: what the nest does without any percentage.
    ("fixed", "padding:0 3px"),
    ("pad", "padding-left:5%;padding-right:3%"),
    ("padall", "padding:5%"),
    ("margin", "margin:5%"),
    ("width", "width:50%"),
    ("minw", "min-width:30%"),
    ("maxw", "max-width:60%"),
    ("mixed", "padding-left:4%;margin-right:3%;min-width:20%;max-width:90%"),
]
DEPTHS = [1, 2, 3, 5, 8]
# name, case width, words before the next level, words of the innermost level:
# a short text that fits, words that wrap (each box's width comes from the
# room it has), and the same words in a block narrower than any of them (each
# box's width comes from its narrowest, the longest word).
TEXTS = [
    ("short", 600, "", "text here"),
    ("wrap", 250, "lorem ipsum ", "text that wraps over lines"),
    ("narrow", 30, "lorem ipsum ", "text that wraps over lines"),
]


def level(kind, ident, style, content):
    """One box of the nest. A table cell's margins go on its table, where
    margins apply."""
    if kind == "ib":
        return f'<span id={ident} style="display:inline-block;{style}">{content}</span>'
    if kind == "float":
        return f'<div id={ident} style="float:left;{style}">{content}</div>'
    if kind == "abs":
        return f'<div id={ident} style="position:absolute;{style}">{content}</div>'
    table_style = style if style.startswith("margin") else ""
    cell_style = "" if table_style else style
    return (f'<table style="{table_style}"><tr><td id={ident} style="{cell_style}">'
            f"{content}</td></tr></table>")


def nest_cases():
    cases = []
    for kind in KINDS + ["mix"]:
        kinds = KINDS if kind == "mix" else [kind]
        for prop, style in PROPERTIES:
            for depth in DEPTHS:
                for text, width, words, inner in TEXTS:
                    name = f"{kind}_{prop}_{depth}_{text}"
                    content = inner
                    for index in range(depth, 0, -1):
                        box_kind = kinds[(index - 1) % len(kinds)]
                        content = level(box_kind, f"{name}-{index}", style, words + content)
                    cases.append((name, f"width:{width}px", content))
    return cases


def float_in_cell(name, wrapper, inner_style):
    """A float with percentage margins or padding among the words of a table
    cell, the table inside a shrink-to-fit wrapper: the float's percentages
    resolve against the cell's width, which the wrapper's measure decides."""
    open_tag, close_tag = {
        "float": ('<div id=@-1 style="float:left">', "</div>"),
        "ib": ('<span id=@-1 style="display:inline-block">', "</span>"),
        "abs": ('<div id=@-1 style="position:absolute">', "</div>"),
        "cell": ('<table><tr><td id=@-1>', "</td></tr></table>"),
    }[wrapper]
    content = (open_tag + '<table id=@-2><tr><td id=@-3>text <span id=@-4 style="float:left;'
               + inner_style + '">x</span> more text</td></tr></table>' + close_tag)
    return (name, "width:600px", content.replace("@", name))


def relative_case(name, outer, content):
    return (name, "width:600px", outer.replace("@", name) + content.replace("@", name) + "</div>")


def earlier_cases():
    cases = []
    for wrapper in ["float", "ib", "abs", "cell"]:
        cases.append(float_in_cell(f"cellfloat_{wrapper}_margin", wrapper, "margin:5%"))
        cases.append(float_in_cell(f"cellfloat_{wrapper}_padding", wrapper, "padding:5%"))
    cases.append(float_in_cell("cellfloat_float_both", "float", "margin:5%;padding:5%"))
    # The same box as an inline-block among the cell's words.
    cases.append(float_in_cell("cellfloat_float_inline_margin", "float",
                               "float:none;display:inline-block;margin:5%"))
    # A relatively positioned shrink-to-fit box wider than its block: the box
    # and its text move together, once.
    for name, style in [
        ("rel_ib", "display:inline-block;position:relative;top:4px;width:300px"),
        ("rel_ib_left", "display:inline-block;position:relative;top:4px;left:6px"),
        ("rel_ib_pct", "display:inline-block;position:relative;top:4px;padding:5%"),
        ("rel_float", "float:left;position:relative;top:4px;left:3px"),
        ("rel_float_pct", "float:left;position:relative;top:4px;margin:5%"),
        ("rel_float_wide", "float:left;position:relative;top:4px;width:300px"),
        ("rel_span", "position:relative;top:4px;left:2px"),
    ]:
        cases.append(relative_case(
            name, '<div style="width:200px">',
            f'<span id=@-1 style="{style}">oscar</span>'))
    # Nested relative offsets add up once each.
    cases.append(relative_case(
        "rel_nested", '<div style="width:200px">',
        '<span id=@-1 style="display:inline-block;position:relative;top:4px">'
        '<span id=@-2 style="display:inline-block;position:relative;left:5px;top:3px">'
        'oscar</span></span>'))
    cases.append(relative_case(
        "rel_span_in_ib", '<div style="width:200px">',
        '<span id=@-1 style="display:inline-block;width:300px">ab <span id=@-2 '
        'style="position:relative;top:4px">oscar</span></span>'))
    cases.append(relative_case(
        "rel_ib_in_float", '<div style="width:200px">',
        '<div id=@-1 style="float:left">ab <span id=@-2 style="display:inline-block;'
        'position:relative;top:4px;width:300px">oscar</span></div>'))
    cases.append(relative_case(
        "rel_in_float", '<div style="width:200px">',
        '<div id=@-1 style="float:left;padding:5%"><span id=@-2 style="display:inline-block;'
        'position:relative;top:4px;margin:5%">oscar</span></div>'))
    # The nests the percentages first went wrong in: three inline-blocks, and
    # six, with percentage padding around two words.
    for depth in (3, 6):
        name = f"ibpads_{depth}"
        content = "text here"
        for index in range(depth, 0, -1):
            content = (f'<span id=@-{index} style="display:inline-block;padding-left:5%;'
                       f'padding-right:3%">{content}</span>')
        cases.append((name, "width:600px", content.replace("@", name)))
    return cases


def page():
    rows = [
        "<!DOCTYPE html>",
        "<!-- Written by tools/chromium_shrink_to_fit.py; expected boxes in cases.txt. -->",
        "<html><head><style>body { margin: 8px; font: 16px/20px 'DejaVu Sans' }"
        " .case { position: relative; display: flow-root; margin-bottom: 40px }"
        "</style></head><body>",
    ]
    for name, style, content in nest_cases() + earlier_cases():
        rows.append(f'<div id={name} class=case style="{style}">{content}</div>')
    rows.append("</body></html>")
    return "\n".join(rows) + "\n"


def main():
    print(write_cases(FOLDER, page(), ("--text",)))


if __name__ == "__main__":
    main()
