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
relatively positioned shrink-to-fit boxes with their text. Last, boxes whose
min- and max-content widths are measured around children whose width limits
clamp what they give, grid columns that fill the room (fr, percentages, auto)
under content-sized ones, positioned children, and tables whose cells take a
calc() width, captions in tables of no columns, captions of padded tables,
and cells whose padding is wider than their column.

Each case is a block "NAME" (600 px wide, 250 or 30 px where the text
wraps) that holds the nest; its boxes carry the ids "NAME-1" (outermost) to
"NAME-8", and the words each holds itself are compared too ("NAME-1/text").
Text is DejaVu Sans 16px/20px, which the README's set-up installs. The boxes
come from tools/chromium-boxes.sh; tests/render/drawing/ShrinkToFitCasesTest.cpp
compares each with its case's corner. Run it by hand from the repository
root; never from CI or a test.
"""

import pathlib

from chromium_case_pages import case_page, write_cases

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


# Shrink-to-fit wrappers of the measured cases below; "@" stands for the case's
# name, and the wrapper is box 1.
WRAPPERS = {
    "ib": ('<span id=@-1 style="display:inline-block">', "</span>"),
    "float": ('<div id=@-1 style="float:left">', "</div>"),
    "abs": ('<div id=@-1 style="position:absolute">', "</div>"),
    "cell": ('<table><tr><td id=@-1>', "</td></tr></table>"),
    "iflex": ('<div id=@-1 style="display:inline-flex">', "</div>"),
    "igrid": ('<div id=@-1 style="display:inline-grid">', "</div>"),
}


def wrapped(name, wrapper, content):
    open_tag, close_tag = WRAPPERS[wrapper]
    return (name, "width:600px", (open_tag + content + close_tag).replace("@", name))


def measured_cases():
    """Boxes measured for their min-content and max-content widths, where a
    rule that fills the room, clamps a child or leaves a child out must act as
    in a measure, not as at a width standing for no room or for all of it."""
    cases = []
    # A child's width limits clamp what it gives the box around.
    for wrapper in ["float", "ib", "abs", "cell"]:
        cases.append(wrapped(f"contrib_{wrapper}_maxw", wrapper,
                             '<div id=@-2 style="max-width:63px">text amet quick zz zz y a box'
                             "</div>"))
        cases.append(wrapped(f"contrib_{wrapper}_minw", wrapper,
                             '<div id=@-2 style="min-width:140px">ab</div>'))
        cases.append(wrapped(f"contrib_{wrapper}_width", wrapper,
                             '<div id=@-2 style="width:90px;max-width:70px">text amet quick'
                             "</div>"))
    # Tracks that fill the room, inside a column sized to its content.
    for tracks in ["1fr", "50% auto", "auto 1fr"]:
        slug = tracks.replace("%", "pct").replace(" ", "")
        for column in ["min-content", "max-content"]:
            for wrapper in ["ib", "float", "iflex", "igrid", "cell"]:
                inner = ('<div id=@-3 style="display:grid;grid-template-columns:' + tracks
                         + '"><div id=@-4>ab cd</div><div id=@-5>efg</div></div>')
                cases.append(wrapped(
                    f"tracks_{slug}_{column.split('-')[0]}_{wrapper}", wrapper,
                    '<div id=@-2 style="display:grid;grid-template-columns:' + column + '">'
                    + inner + "</div>"))
    cases.append(wrapped("tracks_empty_iflex", "iflex",
                         '<div id=@-2 style="display:grid;grid-template-columns:max-content">'
                         '<div id=@-3 style="display:grid;grid-template-columns:1fr"></div>'
                         "</div>"))
    # Stretched items, auto margins and auto-width blocks take their content.
    cases.append(wrapped("stretch_flex_ib", "ib",
                         '<div id=@-2 style="display:flex;flex-direction:column">'
                         '<div id=@-3>ab cd</div><div id=@-4 style="margin:0 auto">e</div>'
                         "</div>"))
    cases.append(wrapped("automargin_float", "float",
                         '<div id=@-2 style="margin:0 auto;width:30px">ab</div>'
                         '<div id=@-3 style="margin-left:auto">cd ef</div>'))
    # Grid content in a measure.
    for wrapper in ["ib", "float"]:
        cases.append(wrapped(f"gridmin_{wrapper}", wrapper,
                             '<div id=@-2 style="display:grid;grid-template-columns:min-content">'
                             '<div id=@-3>text amet quick zz zz y a box words</div></div>'))
        cases.append(wrapped(f"gridmin_fr_{wrapper}", wrapper,
                             '<div id=@-2 style="display:grid;grid-template-columns:min-content'
                             ' 1fr"><div id=@-3 style="display:flex">text amet quick zz zz y a'
                             " box words</div><div id=@-4>zz</div></div>"))
    for wrapper in ["ib", "float", "cell", "iflex"]:
        cases.append(wrapped(f"posgrid_{wrapper}", wrapper,
                             '<div id=@-2 style="display:grid;position:relative">'
                             '<div id=@-3 style="position:absolute;top:0">text amet quick zz zz'
                             " y a box words</div></div>"))
        cases.append(wrapped(f"posblock_{wrapper}", wrapper,
                             '<div id=@-2 style="position:relative">'
                             '<div id=@-3 style="position:absolute;top:0">text amet quick zz zz'
                             " y a box words</div></div>"))
    # Other sizes in a measure.
    cases.append(wrapped("minw_nowrap_ib", "ib",
                         '<span id=@-2 style="display:inline-block;min-width:270px">'
                         '<span id=@-3 style="display:inline-block;width:75%;max-width:179px;'
                         'white-space:nowrap">text amet quick zz zz y a box words more</span>'
                         "</span>"))
    for wrapper in ["ib", "float"]:
        cases.append(wrapped(f"colflex_pct_{wrapper}", wrapper,
                             '<div id=@-2 style="display:flex;flex-direction:column">'
                             '<div id=@-3 style="width:20%">text amet quick zz</div></div>'))
    # A float of the box around stands beside the whole box: the lines of a
    # block beside it do not count it in their measure, while the lines among
    # which a box's own float stands do; one inside a block before them stands
    # beside that block's lines alone. Right floats, then left ones.
    for side, tag in [("right", "float"), ("left", "left")]:
        float_box = 'style="float:' + side + ';width:{}px;height:60px"'
        for wrapper in ["float", "ib", "cell"]:
            cases.append(wrapped(f"inner{tag}_{wrapper}", wrapper,
                                 f'<div id=@-2><div id=@-3 {float_box.format(150)}></div>ab</div>'
                                 '<span id=@-4 style="display:inline-block;width:100px;'
                                 'height:10px"></span>'))
            outer_lines = ('<table id=@-4><tr><td>text lorem box box</td></tr></table><span '
                           'id=@-5 style="display:inline-block;width:100px;height:10px"></span>'
                           if side == "right" else "text lorem")
            cases.append(wrapped(f"outer{tag}_{wrapper}", wrapper,
                                 f'<div id=@-2 {float_box.format(80)}></div>'
                                 f"<div id=@-3>{outer_lines}</div>"))
            cases.append(wrapped(f"own{tag}_{wrapper}", wrapper,
                                 f'<div id=@-2 {float_box.format(80)}></div>'
                                 '<span id=@-3>text lorem</span><div id=@-4>box</div>'))
        # The same, the float inside a span of the block.
        cases.append(wrapped(f"inner{tag}_span_ib", "ib",
                             f'<div id=@-2><span><span id=@-3 {float_box.format(150)}></span>'
                             '</span></div>cd <span id=@-4 style="display:inline-block;'
                             'width:100px;height:10px"></span>'))
    # Floats before a box that avoids floats (its own formatting context): at
    # its widest the box stands beside the floats it does not clear, so the
    # shrink-to-fit box around is as wide as both, the box's margins lying
    # over the floats where they are wider.
    left = '<div id=@-{} style="float:left;width:{}px;height:20px"></div>'
    right = '<div id=@-{} style="float:right;width:{}px;height:20px"></div>'
    beside = '<div id=@-{} style="overflow:hidden{}">text lorem</div>'
    for slug, content in [
        ("left", left.format(2, 60) + left.format(3, 40) + beside.format(4, "")),
        ("right", right.format(2, 60) + right.format(3, 40) + beside.format(4, "")),
        ("both", left.format(2, 60) + right.format(3, 40) + beside.format(4, "")),
        ("clear", left.format(2, 80) + left.format(3, 40).replace("float:left", "float:left;"
                                                                  "clear:left")
         + beside.format(4, "")),
        ("margins", left.format(2, 30) + right.format(3, 20)
         + beside.format(4, ";margin:0 45px 0 50px")),
        ("inflow", left.format(2, 60) + '<div id=@-3>ab</div>' + beside.format(4, "")),
    ]:
        for wrapper in ["float", "ib", "cell"]:
            cases.append(wrapped(f"beside_{slug}_{wrapper}", wrapper, content))
    cases.append(("nestcalc", "width:600px",
                  '<table id=nestcalc-1><tr><td id=nestcalc-2><table id=nestcalc-3><tr>'
                  '<td id=nestcalc-4 style="width:calc(100% - 8px)">text amet quick zz zz y a'
                  " box</td></tr></table></td></tr></table>"))
    return cases


def caption_cases():
    """Captions in tables of no columns, as a caption that stands alone gets:
    the table is as wide as the captions' min-content widths, their outlines
    with them, and a caption's percentages resolve against that width."""
    caption = '<div id=@-2 style="display:table-caption;{}">{}</div>'
    words = "lorem ipsum dolor sit amet quick brown box text"
    cases = []
    for slug, style, content in [
        ("words", "", words),
        ("outlines", "padding:10px;border:2px solid", words),
        ("width", "width:200px", "brown a"),
        ("pctwidth", "width:50%", words),
        ("pctmargin", "margin:10px 20%", words),
        ("wideblock", "", '<div id=@-3 style="width:300px">x</div> a'),
    ]:
        cases.append(("lonecap_" + slug, "width:400px",
                      caption.format(style, content)
                      .replace("@", "lonecap_" + slug)))
    cases.append(("lonecap_two", "width:400px",
                  '<div id=lonecap_two-2 style="display:table-caption">brown lorem</div>'
                  '<div id=lonecap_two-3 style="display:table-caption">quickquickquick</div>'))
    cases.append(("lonecap_inline", "width:400px",
                  'text <span id=lonecap_inline-2>in <div id=lonecap_inline-3 '
                  'style="display:table-caption">cap tion</div> more</span> end'))
    cases.append(("lonecap_itable", "width:300px",
                  '<span id=lonecap_itable-2 style="display:inline-table;border:2px solid">'
                  '<span id=lonecap_itable-3 style="display:table-caption">brown lorem</span>'
                  "</span> after"))
    cases.append(("lonecap_table", "width:300px",
                  '<div id=lonecap_table-2 style="display:table">'
                  '<div id=lonecap_table-3 style="display:table-caption;padding:10%">brown</div>'
                  "</div>"))
    return cases


def padded_caption_cases():
    """Captions of a table of padding and borders, above and below its rows:
    chromium places them outside the padding and borders, as wide as the box
    those enclose; here they stand inside the padding (known apart)."""
    cases = []
    for side in ["top", "bottom"]:
        for slug, style in [("px", "border:3px solid;padding:4px 6px 5px 7px"),
                            ("pct", "border:2px solid;padding:5%")]:
            name = f"padcap_{side}_{slug}"
            cases.append((name, "width:300px",
                          (f'<table id=@-1 style="{style}"><caption id=@-2 '
                           f'style="caption-side:{side}">cap tion</caption>'
                           "<tr><td id=@-3>a</td></tr></table>").replace("@", name)))
    return cases


def overfull_cell_cases():
    """Cells whose percentage padding, resolved against the table's width,
    passes the column their content sized: the cell stays as wide as its
    column and its content overflows it, still after its left padding, and
    the next cell starts where the column ends."""
    wide = '<td id=@-3><div id=@-4 style="width:150px;height:5px"></div></td>'
    cases = []
    for slug, style in [("right", "padding:0 30% 0 4px"),
                        ("left", "padding:0 0 0 30%"),
                        ("both", "padding:0 20%;white-space:nowrap"),
                        ("border", "padding:0 0 0 30%;border:3px solid")]:
        name = "overfull_" + slug
        cases.append((name, "width:600px",
                      (f'<table id=@-1 style="border-spacing:0"><tr>'
                       f'<td id=@-2 style="{style}">aa</td>{wide}</tr></table>')
                      .replace("@", name)))
    cases.append(("overfull_itable", "width:600px",
                  '<span id=overfull_itable-1 style="display:inline-table">'
                  '<span id=overfull_itable-2 style="display:table-cell;padding:0 9%;'
                  'white-space:nowrap"> box </span><span id=overfull_itable-3 '
                  'style="display:inline-block;width:400px">x</span></span>'))
    # A flex item is laid out twice: the second layout sizes the fixed
    # columns as the first did.
    cases.append(("overfull_fixed", "width:600px",
                  '<div style="display:flex"><table id=overfull_fixed-1 style="table-layout:fixed;'
                  'width:200px"><tr><td id=overfull_fixed-2 style="width:10px;padding:0 5px 0 40%">'
                  'aa</td><td id=overfull_fixed-3>c</td></tr></table></div>'))
    return cases


def main():
    cases = (nest_cases() + earlier_cases() + measured_cases() + caption_cases() +
             padded_caption_cases() + overfull_cell_cases())
    page = case_page(pathlib.Path(__file__).name, cases)
    print(write_cases(FOLDER, page, ("--text",)))


if __name__ == "__main__":
    main()
