#!/usr/bin/env python3
"""Writes tests/render/drawing/relative-offsets/cases.html and chromium's boxes
of it (cases.txt): relatively positioned boxes in every kind of container
(blocks, lines, flex rows and columns, inline-flex, grid and inline-grid
items, table cells), with offsets in pixels and in percentages of a containing
block whose height is given or comes from the content; relative boxes in a
line beside blocks, whose anonymous block percentages pass by; and
absolutely positioned children of narrow blocks, flex and grid containers
whose containing block lies further out, with percentage widths and padding
around words that wrap; relative boxes in the items of column flex
containers; absolutely positioned boxes at their static place in cells
aligned to the middle or the bottom; relative blocks in such cells; relative
spans beside blocks in stretched grid and flex items.

Each case is a block "NAME" (600 px wide) that holds the boxes; they carry
the ids "NAME-1", "NAME-2", ... and the words each holds itself are compared
too ("NAME-1/text"). Text is DejaVu Sans 16px/20px, which the README's set-up
installs. The boxes come from tools/chromium-boxes.sh;
tests/render/drawing/ShrinkToFitCasesTest.cpp compares each with its case's
corner. Run it by hand from the repository root; never from CI or a test.
"""

import pathlib

from chromium_case_pages import case_page, write_cases

FOLDER = pathlib.Path("tests/render/drawing/relative-offsets")

# name, style of the container (empty: a block)
CONTAINERS = [
    ("block", ""),
    ("flex", "display:flex"),
    ("flexcol", "display:flex;flex-direction:column"),
    ("iflex", "display:inline-flex"),
    ("grid", "display:grid;grid-template-columns:100px 1fr"),
    ("igrid", "display:inline-grid;grid-template-columns:100px 150px"),
]
# name, offsets of the relative box
OFFSETS = [
    ("px", "left:7px;top:3px"),
    ("neg", "right:-5px;bottom:4px"),
    ("pct", "left:10%;top:10%"),
    ("pctend", "right:5%;bottom:20%"),
]
# name, height of the container: given, or from its content
HEIGHTS = [("auto", ""), ("tall", "height:100px")]


def relative_cases():
    cases = []
    for kind, style in CONTAINERS:
        for offset, offsets in OFFSETS:
            for height, height_style in HEIGHTS:
                name = f"{kind}_{offset}_{height}"
                content = (
                    f'<div id={name}-1 style="{style};{height_style}">more '
                    f'<span id={name}-2 style="position:relative;{offsets}">y</span>'
                    f'<div id={name}-3 style="position:relative;{offsets};width:40px">z</div>'
                    f'<span id={name}-4 style="display:inline-block;position:relative;{offsets}">'
                    "ib</span></div>")
                cases.append((name, "width:600px", content))
    return cases


def cell_cases():
    """Relative cells of a table and of display:table boxes: a percentage of
    the width takes the columns' span; one of the height counts as auto."""
    cases = []
    for offset, offsets in OFFSETS:
        name = f"cell_{offset}"
        content = (
            f'<table id={name}-1 style="width:400px;height:100px"><tr><td id={name}-2>a</td>'
            f'<td id={name}-3 style="position:relative;{offsets};width:100px">b</td></tr></table>'
            f'<div id={name}-4 style="display:table;width:300px"><div id={name}-5 '
            f'style="display:table-cell;position:relative;{offsets}">c</div></div>')
        cases.append((name, "width:600px", content))
    return cases


def anonymous_cases():
    """A relative inline-block in a line beside a block: the line's anonymous
    block has no height of its own, and percentages pass it by."""
    cases = []
    for outer, outer_style in [
        ("abs", "position:absolute;top:20px;bottom:30px;left:100px;width:100px"),
        ("tall", "height:150px;width:100px"),
        ("auto", "width:100px"),
    ]:
        for offset, offsets in [("bottom", "bottom:5%"), ("top", "top:10%"),
                                ("both", "top:10%;bottom:7px")]:
            name = f"anon_{outer}_{offset}"
            content = (
                f'<div style="position:relative;height:300px"><div id={name}-1 '
                f'style="{outer_style}"><span id={name}-2 style="display:inline-block;'
                f'position:relative;{offsets}">x</span><div id={name}-3>block</div></div></div>')
            cases.append((name, "width:600px", content))
    return cases


def positioned_cases():
    """Absolutely positioned children of narrow containers whose containing
    block is the case's 600 px block: percentages take its width and the
    words wrap at the box's own width."""
    cases = []
    words = "flex brown more item an a antidisestablishmentarianism"
    for kind, style in [("block", ""), ("flex", "display:flex"), ("grid", "display:grid"),
                        ("igrid", "display:inline-grid"), ("cell", "display:table-cell")]:
        for size, size_style in [("width", "width:80%"), ("pad", "padding:0 10%"),
                                 ("offsets", "left:5%;right:30%"),
                                 ("both", "width:40%;padding:2% 10%")]:
            name = f"abs_{kind}_{size}"
            content = (
                f'<div style="position:relative;height:200px"><div id={name}-1 '
                f'style="{style};width:70px"><div id={name}-2 '
                f'style="position:absolute;top:0;{size_style}">{words}</div></div></div>')
            cases.append((name, "width:600px", content))
    return cases


def inline_owner_cases():
    """Absolutely positioned boxes whose containing block is a relative
    span, on one line and over several: it runs from the first piece's top
    left padding corner to the last piece's bottom right one, none wide
    where the last ends left of the first's start. The span is shifted,
    framed and given margins in some; the positioned box sits in a plain
    span inside it in one."""
    cases = []
    owner_words = {"one": "owner", "wrap": "owner words that wrap over lines",
                   "back": "owner wraps"}
    for lines, words in owner_words.items():
        lead = "before text here " if lines == "back" else "before "
        for frame, frame_style in [("pad", "padding:3px 6px"),
                                   ("frame", "border:2px solid;margin:0 5px;left:10px;top:5px")]:
            for where, offsets in [("fill", "left:0;right:0;top:0;bottom:0"),
                                   ("pct", "width:50%;top:100%"),
                                   ("end", "left:10%;bottom:0"),
                                   ("static", "")]:
                name = f"inl_{lines}_{frame}_{where}"
                inner = f'<span id={name}-2 style="position:absolute;{offsets}">abs words</span>'
                if where == "static":
                    inner = f"<span>{inner}</span>"
                content = (
                    f'<div style="width:200px">{lead}<span id={name}-1 '
                    f'style="position:relative;{frame_style}">{words}{inner}</span> after</div>')
                cases.append((name, "width:600px", content))
    return cases


def column_item_cases():
    """Relative boxes inside the items of a column flex container whose
    height comes from its content, and of one of a given height: an item
    that flexes from its content's height has no height a percentage can
    take, one with a height or a length basis of its own has. The items are
    blocks, inline column containers, column containers in turn and rows."""
    cases = []
    items = [("auto", ""), ("zero", "flex:1 0 0"), ("basis", "flex-basis:50px"),
             ("height", "height:60px"), ("grow", "flex:1 0 auto")]
    for outer, outer_style in [("auto", ""), ("tall", "height:200px")]:
        column = f"display:flex;flex-direction:column;{outer_style}"
        for item, item_style in items:
            name = f"col_{outer}_{item}"
            content = (
                f'<div id={name}-1 style="{column}"><div id={name}-2 style="{item_style}">a'
                f'<div id={name}-3 style="position:relative;top:50%">b</div>'
                f'<span id={name}-4 style="display:inline-flex;flex-direction:column">'
                f'<span id={name}-5 style="position:relative;top:50%">c</span>d</span></div>'
                f'<div id={name}-6>e</div></div>')
            cases.append((name, "width:600px", content))
        name = f"col_{outer}_nest"
        content = (
            f'<div id={name}-1 style="{column}"><div id={name}-2 style="display:flex;'
            f'flex-direction:column"><div id={name}-3>x<div id={name}-4 '
            f'style="position:relative;top:50%">b</div></div></div></div>')
        cases.append((name, "width:600px", content))
        name = f"col_{outer}_row"
        content = (
            f'<div id={name}-1 style="{column}"><div id={name}-2 style="display:flex;flex:1 0 0">'
            f'x<div id={name}-3 style="position:relative;top:50%">b</div></div>'
            f'<div id={name}-4>y<br>y</div></div>')
        cases.append((name, "width:600px", content))
    return cases


def cell_static_cases():
    """Absolutely positioned boxes at their static place in a table cell
    aligned to its middle or bottom: they move with the content the cell
    aligns and take no room in it (alone, they stand where content of no
    height would), in a table alone and in one that is a flex or grid item."""
    cases = []
    contents = [
        ("block", '<div id={}-2 style="position:absolute;width:50px">a</div> text'),
        ("inline", 'text <span id={}-2 style="position:absolute;width:50px">a</span> more'),
        ("nested", 'text <span>in <span id={}-2 style="position:absolute;width:50px">a</span>'
                   '</span> more'),
        ("after", 'text<div id={}-2 style="position:absolute;width:50px">a</div>'),
        ("top", '<div id={}-2 style="position:absolute;width:50px;top:5px">a</div> text'),
        ("alone", '<div id={}-2 style="position:absolute;width:50px">a</div>'),
        ("beside", '<div id={}-2 style="position:absolute;width:50px">a</div><div>block</div>'),
    ]
    # A table that is a flex or grid item is laid out more than once; the
    # boxes' static places stay from the first layout.
    for outer, outer_style in [("table", ""), ("flex", "display:flex"), ("grid", "display:grid")]:
        for align in ["middle", "bottom"]:
            for kind, content in contents:
                name = f"cellabs_{outer}_{align}_{kind}"
                cases.append((name, "width:600px",
                              f'<div style="{outer_style}"><table id={name}-1><tr>'
                              f'<td style="height:200px">x</td><td style="vertical-align:{align}">'
                              f'{content.format(name)}</td></tr></table></div>'))
    return cases


def cell_relative_cases():
    """Relative blocks in table cells aligned to the middle or the bottom:
    the cell aligns its content by where the block stands unshifted, so the
    offset moves the block alone, neither the block before it nor the
    absolutely positioned box after it."""
    cases = []
    for align in ["middle", "bottom"]:
        for offset, offsets in [("up", "top:-19px"), ("down", "top:28px"),
                                ("end", "bottom:12px"), ("pct", "top:10%")]:
            name = f"cellrel_{align}_{offset}"
            content = (
                f'<table id={name}-1><tr><td style="height:150px;vertical-align:{align}">'
                f'<div id={name}-2 style="height:30px;width:60px"></div>'
                f'<div id={name}-3 style="position:relative;{offsets};padding:8px 4px">'
                f'dolor box amet</div><div id={name}-4 style="position:absolute;left:59px">'
                f'abs</div></td></tr></table>')
            cases.append((name, "width:600px", content))
    return cases


def cell_float_cases():
    """Cells aligned to the middle or the bottom whose floats reach below
    their lines, placed by the lines of a block inside the cell: the floats
    are content the cell aligns, as its height holds them."""
    floated = '<div id={0}-2 style="float:left;width:50px;height:{1}px"></div>'
    contents = [
        ("block", '<div id={0}-3>words ' + floated + '</div><div id={0}-4>after</div>'),
        ("span", '<div id={0}-3><span>words ' + floated + '</span></div>'),
        ("nested", '<div id={0}-3><div>words ' + floated + '</div></div>'),
    ]
    cases = []
    for align in ["middle", "bottom"]:
        for height in [60, 150]:
            for kind, content in contents:
                name = f"cellfloat_{align}_{height}_{kind}"
                cases.append((name, "width:600px",
                              f'<table id={name}-1><tr><td style="height:120px">x</td>'
                              f'<td style="vertical-align:{align}">'
                              f'{content.format(name, height)}</td></tr></table>'))
    return cases


def stretched_item_cases():
    """A relative span in the lines of a stretched grid or flex item that
    holds a block too: the anonymous block around the lines passes the
    item's stretched height on to the span's percentage offsets."""
    cases = []
    for kind, style in [("grid", "display:grid;grid-template-columns:80px 80px"),
                        ("flex", "display:flex")]:
        for offset, offsets in [("top", "top:20%;bottom:30px"), ("bottom", "bottom:10%")]:
            name = f"stretched_{kind}_{offset}"
            cases.append((name, "width:600px",
                          f'<div id={name}-1 style="{style}"><div id={name}-2>'
                          f'<span id={name}-3 style="position:relative;{offsets}">text</span>'
                          f'<div id={name}-4>block</div></div>'
                          f'<div id={name}-5 style="height:100px">tall</div></div>'))
    return cases


def page():
    return case_page("chromium_relative_offsets.py",
                     relative_cases() + cell_cases() + anonymous_cases() + positioned_cases()
                     + inline_owner_cases() + column_item_cases() + cell_static_cases()
                     + cell_relative_cases() + cell_float_cases() + stretched_item_cases())


def main():
    print(write_cases(FOLDER, page(), ("--text",)))


if __name__ == "__main__":
    main()
