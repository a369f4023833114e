#!/usr/bin/env python3
"""Writes tests/render/drawing/flex-sizing/cases.html and chromium's boxes of
it (cases.txt): how flex containers size their items and how boxes around
them size themselves.

- Items of a percentage (or calc) width whose content is wider: the width
  caps the automatic minimum wherever it resolves, in rows and columns, in
  flex and inline-flex containers; where the container's width is not known
  the percentage is cyclic and the content's width counts.
- Column containers that wrap: every line is as wide as its widest item, and
  stretched items take their line's width, not the container's; items that
  are not stretched fit their content.
- Items of display table-cell or table-caption: a cell stands in an
  anonymous table of its own, a caption is a block item.
- Tables in a column container narrowed or widened by their own limits:
  their height is the one at the width they are laid out at.
- Tables with captions stretched to their line (or grid area): the height
  they are stretched to holds the captions, and the rows get the rest.
- Row items given a width of their own wider than the row: the automatic
  minimum is their content's narrowest, so they shrink below that width;
  the row's own min-content width (in a box that shrinks to it) still asks
  for the width.
- Tables of padding and borders stretched or grown by their line or area:
  their padding and borders come on top of the size given once.
- Tables of percentage columns measured for a flex or grid container's
  content sizes: as wide as their columns' content.
- Containers that go below a float beside which no room holds them: laid
  out again there, their items' percentage outlines take the new width.
- Column items of a percentage width laid out again at their line's
  height: the width is a share of the container's.
- Table items whose own min-width or max-width lies below their content:
  the row shares its room out beside the table as wide as its content.
- Items of a percentage min-width in rows that shrink to their content:
  the row's min-content width asks for the item's content's narrowest.
- Shrink-to-fit boxes (absolutely positioned, floats, inline-blocks, table
  cells) around flex containers: their width is the container's max-content
  width, its items' max-content widths with their margins and gaps.

Each case is a block "NAME" (600 px wide) that holds the boxes; they carry
the ids "NAME-1" (outermost) onwards, and the words each holds itself are
compared too ("NAME-1/text"). Text is DejaVu Sans 16px/20px, which the
README's set-up installs. The boxes come from tools/chromium-boxes.sh;
tests/render/drawing/FlexSizingCasesTest.cpp compares each with its case's
corner. Run it by hand from the repository root; never from CI or a test.
"""

import pathlib

from chromium_case_pages import case_page, write_cases

FOLDER = pathlib.Path("tests/render/drawing/flex-sizing")

# Flex containers: name, the container's style.
CONTAINERS = [
    ("row", "display:flex"),
    ("irow", "display:inline-flex"),
    ("col", "display:flex;flex-direction:column"),
    ("icol", "display:inline-flex;flex-direction:column"),
]


def percent_cases():
    """An item whose width is a percentage or another length, holding a box
    wider than that; the container's width given or not."""
    cases = []
    for kind, style in CONTAINERS:
        for width_name, width in [("pct", "25%"), ("px", "37px"), ("calc", "calc(20% + 5px)"),
                                  ("em", "2em")]:
            for room_name, room in [("w", "width:184px;"), ("auto", "")]:
                name = f"pct_{kind}_{width_name}_{room_name}"
                content = (f'<div id=@-1 style="{style};{room}border:1px solid">'
                           f'<div id=@-2 style="width:{width}"><div id=@-3 '
                           f'style="width:159px;height:5px"></div></div>'
                           f'<div id=@-4 style="width:30px;height:5px"></div></div>')
                cases.append((name, "width:600px", content.replace("@", name)))
        # Words instead of a box; a max-width and a box-sizing of their own.
        name = f"pctword_{kind}"
        cases.append((name, "width:600px",
                      (f'<div id=@-1 style="{style};width:184px"><div id=@-2 style="width:20%">'
                       'antidisestablishmentarianism</div><div id=@-3>ab cd</div></div>')
                      .replace("@", name)))
        name = f"pctpad_{kind}"
        cases.append((name, "width:600px",
                      (f'<div id=@-1 style="{style};width:184px"><div id=@-2 style="width:25%;'
                       'padding:0 4px;box-sizing:border-box"><div id=@-3 style="width:159px;'
                       'height:5px"></div></div></div>').replace("@", name)))
        name = f"pctmax_{kind}"
        cases.append((name, "width:600px",
                      (f'<div id=@-1 style="{style};width:184px"><div id=@-2 style="width:50%;'
                       'max-width:30px"><div id=@-3 style="width:159px;height:5px"></div></div>'
                       "</div>").replace("@", name)))
    # Items that are flex containers themselves, of a percentage width.
    for kind, style in CONTAINERS:
        name = f"pctnest_{kind}"
        cases.append((name, "width:600px",
                      (f'<div id=@-1 style="display:flex;width:184px"><div id=@-2 style="{style};'
                       'width:20%"><div id=@-3 style="width:159px;height:5px"></div></div></div>')
                      .replace("@", name)))
    # Items of a fixed size larger than their content, in a container that
    # shrinks them: their content, not their size, is the floor.
    name = "fixed_row"
    cases.append((name, "width:600px",
                  ('<div id=@-1 style="display:flex;width:50px"><div id=@-2 style="width:100px">'
                   'ab</div><div id=@-3 style="width:100px"><div id=@-4 style="width:40px;'
                   'height:5px"></div></div></div>').replace("@", name)))
    name = "fixed_col"
    cases.append((name, "width:600px",
                  ('<div id=@-1 style="display:flex;flex-direction:column;height:50px">'
                   '<div id=@-2 style="height:100px">ab</div><div id=@-3 style="height:100px">'
                   '<div id=@-4 style="width:40px;height:15px"></div></div></div>')
                  .replace("@", name)))
    return cases


def column_wrap_cases():
    """Columns that wrap into lines of items of different widths."""
    items = ('<div id=@-2 style="height:30px">ab</div>'
             '<div id=@-3 style="height:30px;width:80px"></div>'
             '<div id=@-4 style="height:30px">longer words</div>'
             '<div id=@-5 style="height:30px">x</div>'
             '<div id=@-6 style="height:30px">the widest item here</div>')
    cases = []
    for display in ["flex", "inline-flex"]:
        for align in ["stretch", "flex-start", "center"]:
            for size_name, size in [("w", "width:500px;"), ("auto", "")]:
                name = f"colwrap_{display.replace('-', '')}_{align.replace('-', '')}_{size_name}"
                cases.append((name, "width:600px",
                              (f'<div id=@-1 style="display:{display};flex-flow:column wrap;'
                               f'height:70px;{size}align-items:{align}">{items}</div>')
                              .replace("@", name)))
    # A gap between the lines, and lines stretched by align-content.
    for extra_name, extra in [("gap", "column-gap:10px;"),
                              ("content", "align-content:stretch;width:500px;"),
                              ("start", "align-content:flex-start;width:500px;")]:
        name = f"colwrap_{extra_name}"
        cases.append((name, "width:600px",
                      (f'<div id=@-1 style="display:flex;flex-flow:column wrap;height:70px;'
                       f'{extra}">{items}</div>').replace("@", name)))
    # A single column line takes the container's width.
    name = "colnowrap"
    cases.append((name, "width:600px",
                  (f'<div id=@-1 style="display:flex;flex-direction:column;height:70px;'
                   f'width:300px">{items}</div>').replace("@", name)))
    # An inline-grid item stays inline-level, held by a block of its own: a
    # percentage of its width, limits or sides takes the container's width.
    for style_name, style in [("width", "width:25%"), ("maxw", "width:300px;max-width:40%"),
                              ("pad", "padding:0 5%"), ("fixed", "width:120px")]:
        name = f"colgrid_{style_name}"
        cases.append((name, "width:600px",
                      (f'<div id=@-1 style="display:flex;flex-direction:column;'
                       f'align-items:flex-start"><div id=@-2 style="display:inline-grid;'
                       f'{style}">ab cd</div></div>').replace("@", name)))
    return cases


# Shrink-to-fit boxes around a flex container; "@" is the case's name.
WRAPPERS = {
    "abs": ('<div id=@-1 style="position:absolute">', "</div>"),
    "float": ('<div id=@-1 style="float:left">', "</div>"),
    "ib": ('<span id=@-1 style="display:inline-block">', "</span>"),
    "cell": ("<table><tr><td id=@-1>", "</td></tr></table>"),
    "fit": ('<div id=@-1 style="width:fit-content">', "</div>"),
}

# Flex containers of a few text items: name, container style, items.
FLEX_ROWS = [
    ("words", "display:flex",
     "<div id=@-3>flex row</div><div id=@-4>of some</div><div id=@-5>text items</div>"),
    ("gap", "display:flex;column-gap:12px",
     "<div id=@-3>flex row</div><div id=@-4>of some</div><div id=@-5>text items</div>"),
    ("margins", "display:flex",
     '<div id=@-3 style="margin:0 7px">flex row</div><div id=@-4 style="padding:0 5px">'
     'of some</div><div id=@-5 style="margin-left:9px">text items</div>'),
    ("inline", "display:inline-flex",
     "<div id=@-3>flex row</div><div id=@-4>of some</div><div id=@-5>text items</div>"),
    ("wrap", "display:flex;flex-wrap:wrap",
     "<div id=@-3>flex row</div><div id=@-4>of some</div><div id=@-5>text items</div>"),
    ("grow", "display:flex",
     '<div id=@-3 style="flex:1">flex row</div><div id=@-4 style="flex:2 1 10px">of some</div>'
     '<div id=@-5 style="flex:0 1 30px">text items</div>'),
    ("column", "display:flex;flex-direction:column",
     "<div id=@-3>flex row</div><div id=@-4>of some</div><div id=@-5>text items</div>"),
]


def around_cases():
    cases = []
    for wrapper, (open_tag, close_tag) in WRAPPERS.items():
        for flex_name, style, items in FLEX_ROWS:
            name = f"around_{wrapper}_{flex_name}"
            content = open_tag + f'<div id=@-2 style="{style}">{items}</div>' + close_tag
            cases.append((name, "width:600px", content.replace("@", name)))
    # A narrow block: the flex row still does not wrap inside the box.
    name = "around_abs_narrow"
    cases.append((name, "width:100px",
                  ('<div id=@-1 style="position:absolute"><div id=@-2 style="display:flex">'
                   "<div id=@-3>flex row</div><div id=@-4>of some</div><div id=@-5>text items"
                   "</div></div></div>").replace("@", name)))
    return cases


def given_width_cases():
    """Row items of a width of their own whose box takes its padding out of
    that width (tables), in boxes that shrink to the row: the row asks for
    the width with the outlines on top, as the item's base size has them.
    The tables carry no id and stand last: their own width takes the padding
    out as a table's width does here, where chromium adds it."""
    cases = []
    for wrapper in ["ib", "abs"]:
        open_tag, close_tag = WRAPPERS[wrapper]
        for table_name, table in [("pad", "padding:0 19px 0 0"),
                                  ("outlines", "padding:0 6px;border:3px solid;margin:0 5px")]:
            name = f"given_{wrapper}_{table_name}"
            content = (open_tag + '<div id=@-2 style="display:flex"><div id=@-3>ab</div>'
                       f'<span style="display:inline-table;width:138px;{table}">sit a</span>'
                       "</div>" + close_tag)
            cases.append((name, "width:600px", content.replace("@", name)))
    return cases


def shrunk_width_cases():
    """Row items of a width of their own, in rows too narrow for it: in a
    row of a given width or of a max-width, beside an item that does not
    shrink, holding words, a box, a block of a given width or a table (which
    shrinks to its content's narrowest as any item does, never below it); and
    rows whose own width is their min-content (a table cell in a 1 px table,
    a float in no room), where the width counts."""
    cases = []
    items = [("words", '<div id=@-3 style="width:250px">box dolor sit</div>'),
             ("box", '<div id=@-3 style="width:250px;padding:0 3px"><div id=@-4 '
                     'style="width:41px;height:5px"></div></div>'),
             ("em", '<div id=@-3 style="width:20em;border:2px solid">lorem ipsum</div>'),
             ("float", '<div id=@-3 style="width:230px"><div id=@-4 style="float:left;'
                       'width:70px">zz</div> y brown</div>'),
             ("grid", '<div id=@-3 style="display:grid;width:250px">dolor sit amet</div>'),
             ("table", '<div id=@-3 style="display:table;width:250px">box dolor sit</div>'),
             ("htable", '<table id=@-3 style="width:250px;padding:0 4px"><tr><td id=@-4>'
                        'box dolor sit</td></tr></table>'),
             ("widetable", '<div id=@-3 style="display:table;width:100px">'
                           'antidisestablishmentarianism</div>')]
    for room_name, room in [("w", "display:flex;width:184px"),
                            ("max", "display:inline-flex;max-width:184px")]:
        for item_name, item in items:
            name = f"shrunk_{room_name}_{item_name}"
            content = (f'<div id=@-1 style="{room}"><div id=@-2 style="width:60px;flex:none">'
                       f"a</div>{item}</div>")
            cases.append((name, "width:600px", content.replace("@", name)))
    for outer_name, (open_tag, close_tag) in [
            ("cell", ('<table id=@-1 style="width:1px"><tr><td>', "</td></tr></table>")),
            ("float", ('<div id=@-1 style="float:left;width:0"><div id=@-0 style="float:left">',
                       "</div></div>"))]:
        name = f"shrunk_min_{outer_name}"
        content = (open_tag + '<div id=@-2 style="display:flex"><div id=@-3 style="width:90px">'
                   'sit amet</div><div id=@-4 style="width:50px">y</div></div>' + close_tag)
        cases.append((name, "width:600px", content.replace("@", name)))
    return cases


def tabular_item_cases():
    """Items of display table-cell and table-caption in a row of a given
    width: they keep their display as flex items; a cell stands in an
    anonymous table of its own, which is the flex item, and a caption, which
    no table holds, is a block item."""
    cases = []
    for display in ["table-cell", "table-caption"]:
        for width_name, width in [("pct", "width:calc(75% - 14px)"), ("auto", "")]:
            name = f"tabular_{display.replace('table-', '')}_{width_name}"
            content = ('<div id=@-1 style="display:flex;flex-wrap:wrap;width:200px">'
                       f'<div id=@-2 style="display:{display};{width}">sit amet dolor</div>'
                       '<div id=@-3 style="width:100px">x</div></div>')
            cases.append((name, "width:600px", content.replace("@", name)))
    return cases


def item_cell_width_cases():
    """An item of display table-cell with a width of its own, in its
    anonymous table: the width holds as the item's, in a column container
    narrower than it, in a grid column that measures the item or a column
    container around it at its min-content, and in a fixed grid column; a
    row narrower than the width shrinks the item, the width its basis."""
    cell = ('<div id=@-3 style="display:table-cell;width:145px;padding:4px 12px">'
            "quick quick quick</div>")
    shapes = [
        ("col", '<div id=@-1 style="display:flex;flex-direction:column;width:100px">'
                '<div id=@-2>x</div>' + cell + "</div>"),
        ("row", '<div id=@-1 style="display:flex;width:100px"><div id=@-2>x</div>' + cell +
                "</div>"),
        ("mingrid", '<div id=@-1 style="display:grid;grid-template-columns:min-content">'
                    '<div id=@-2 style="display:flex;flex-direction:column">' + cell +
                    "</div></div>"),
        ("fixedgrid", '<div id=@-1 style="display:grid;grid-template-columns:100px">'
                      '<div id=@-2>x</div>' + cell + "</div>"),
    ]
    return [(f"itemcell_{name}", "width:600px", content.replace("@", f"itemcell_{name}"))
            for name, content in shapes]


def narrow_table_cases():
    """A one-column table of a given width narrower or wider than the row it
    holds: the table takes the given width, or the row's min-content width
    where that is wider."""
    cases = []
    for row_name, width, row, items in [
            ("nowrap", 14, "display:flex", "<div id=@-3>box zz</div>"),
            ("wrap", 14, "display:flex;flex-wrap:wrap",
             "<div id=@-3>box zz</div><div id=@-4>ab</div>"),
            ("base", 14, "display:flex",
             '<div id=@-3 style="flex:0 1 0">box zz</div><div id=@-4>ab</div>'),
            ("words", 80, "display:flex", "brown sit amet lorem"),
            ("pct", 80, "display:flex;width:20%", "brown sit <div id=@-3>text sit</div>"),
            ("grow", 200, "display:flex",
             '<div id=@-3 style="flex:1">ab</div><div id=@-4>zz</div>')]:
        name = f"narrowtable_{row_name}"
        content = (f'<div id=@-1 style="display:table;width:{width}px"><div id=@-2 style="{row}">'
                   f"{items}</div></div>")
        cases.append((name, "width:600px", content.replace("@", name)))
    return cases


def below_content_table_cases():
    """A one-column table of a given width asked below what its cell holds:
    by a flex row in the room its max-width leaves, and as a table of a
    fixed width. The table is as wide as the room or as the cell's
    narrowest content, whichever is wider: a percentage margin or padding
    inside, or a max-width the word overflows, widens nothing; a cell's
    fixed min-width does, its max-width below the room takes nothing."""
    cases = []
    for name, inner in [
            ("word", "wordwordword"),
            ("margin", '<div id=@-3 style="margin-left:20%">wordwordword</div>'),
            ("padding", '<div id=@-3 style="padding-left:10%">wordwordword</div>'),
            ("igrid", '<div id=@-3 style="display:inline-grid;max-width:10%">wordwordword</div>'),
            ("float", '<div id=@-3 style="float:left;margin-left:10%">wordwordword</div>')]:
        content = (f'<div style="display:flex;width:60px"><div id=@-1 style="display:table;'
                   f'max-width:50%">{inner}</div></div>')
        cases.append((f"belowtable_{name}", "width:600px", content.replace("@", f"belowtable_{name}")))
    for name, cell in [("tdmaxw", 'style="max-width:50px">wordwordword'),
                       ("tdminw", 'style="min-width:200px">x'),
                       ("tdminpct", 'style="min-width:150%">x'),
                       ("tdmargin", '><div style="margin-left:20%">wordwordword</div>')]:
        content = (f'<table id=@-1 style="width:100px"><tr><td id=@-2 {cell}</td></tr></table>')
        cases.append((f"belowtable_{name}", "width:600px", content.replace("@", f"belowtable_{name}")))
    return cases


def narrowed_table_cases():
    """A table item of a column container, stretched and then narrowed or
    widened by its own max- or min-width: the height the column gives it is
    its height at the width it is laid out at, not at the line's, and the
    item after it stands below that."""
    cases = []
    for box_name, box in [("col", "display:flex;flex-direction:column;width:200px"),
                          ("icol", "display:inline-flex;flex-direction:column;width:200px")]:
        for limit_name, limit in [("pct", "max-width:45%"), ("px", "max-width:90px"),
                                  ("min", "min-width:150%")]:
            for table_name, table in [
                    ("div", '<div id=@-2 style="display:table;@LIMIT">lorem ipsum dolor sit amet</div>'),
                    ("table", '<table id=@-2 style="@LIMIT"><tr><td id=@-3>lorem ipsum dolor sit amet'
                              '</td></tr></table>')]:
                name = f"narrowedtable_{box_name}_{limit_name}_{table_name}"
                content = (f'<div id=@-1 style="{box}">{table}<div id=@-4>after</div></div>'
                           ).replace("@LIMIT", limit)
                cases.append((name, "width:600px", content.replace("@", name)))
    return cases


def kept_space_cases():
    """Text straight inside a flex or grid container stands in an anonymous
    item that keeps its parent's white-space: spaces at the ends of pre and
    pre-wrap text are measured, nowrap ones collapse; a run of nothing but
    white space makes no item under any. A float around the container takes
    the same width (its max-content), and a block in pre the same."""
    cases = []
    boxes = [("irow", "display:inline-flex"), ("icol", "display:inline-flex;flex-direction:column"),
             ("igrid", "display:inline-grid"), ("ib", "display:inline-block")]
    for white_space in ["pre", "pre-wrap", "nowrap"]:
        for kind, style in boxes:
            name = f"keptspace_{kind}_{white_space}"
            content = (f'<span id=@-1 style="{style};white-space:{white_space}"> lorem </span>'
                       f'<div id=@-2 style="float:left;{style.replace("inline-", "")};'
                       f'white-space:{white_space}"> lorem <b id=@-3>x</b>  ipsum  </div>')
            cases.append((name, "width:600px", content.replace("@", name)))
    # At its min-content a pre-wrap item's kept spaces hang at every line's
    # end, its last line's too.
    name = "keptspace_grid_min"
    cases.append((name, "width:600px",
                  (f'<table id=@-1 style="width:1px"><tr><td id=@-2><div id=@-3 style="display:grid;'
                   f'white-space:pre-wrap"> lorem </div></td></tr></table>').replace("@", name)))
    name = "keptspace_grid_gap"
    cases.append((name, "width:600px",
                  (f'<div id=@-1 style="display:inline-grid;grid-template-columns:auto auto;'
                   f'white-space:pre"><b id=@-2>a</b> <b id=@-3>b</b> </div>').replace("@", name)))
    return cases


def stretched_caption_cases():
    """Tables with captions stretched in a flex row or a grid row: the
    stretched height is the whole box's, the captions' included, so the
    rows share what the captions leave; a caption taller than the line
    leaves the rows their content's height."""
    top = '<caption id=@-3><div style="height:@TOPpx">top</div></caption>'
    bottom = '<caption id=@-4 style="caption-side:bottom">bottom</caption>'
    rows = "<tr><td id=@-5>ab</td></tr><tr><td id=@-6>cd ef</td></tr>"
    cases = []
    for box_name, box in [("row", "display:flex;height:200px"),
                          ("grid", "display:grid;height:200px"),
                          ("low", "display:flex;height:50px")]:
        for captions_name, captions in [("top", top), ("bottom", bottom),
                                        ("both", top + bottom)]:
            name = f"stretchcap_{box_name}_{captions_name}"
            content = (f'<div id=@-1 style="{box}"><table id=@-2 style="width:150px">'
                       f"{captions}{rows}</table></div>").replace("@TOP", "80")
            cases.append((name, "width:600px", content.replace("@", name)))
    return cases


def stretched_outline_cases():
    """Tables of padding and borders sized by the line or area they stand
    in: stretched across a flex row, a grid row or a column's width, or
    grown along a row or a column. The size the table is given is its
    content box's, and its padding and borders come on top once."""
    table = ('<div id=@-2 style="display:table;padding:4px 5px;border:3px solid">'
             '<div id=@-3 style="display:table-cell">ab</div></div>')
    cases = []
    for box_name, box in [("row", "display:flex;height:150px"),
                          ("grid", "display:grid;grid-template-rows:150px"),
                          ("col", "display:flex;flex-direction:column;width:300px"),
                          ("grow", "display:flex;width:300px"),
                          ("colgrow", "display:flex;flex-direction:column;height:150px")]:
        item = table.replace("border:3px solid", "border:3px solid;flex:1") if "grow" in box_name \
            else table
        name = f"stretchoutline_{box_name}"
        content = f'<div id=@-1 style="{box}">{item}</div>'
        cases.append((name, "width:600px", content.replace("@", name)))
    return cases


def percent_column_cases():
    """A table of a column of width:100% beside one of content, measured for
    the content sizes of a flex or grid container (as its item, or inside
    one): no room stands behind the measure, so the table is as wide as its
    columns' content. An inline-block around it alone, for contrast, is as
    wide as the percentage asks, all the room there is."""
    table = ('<table id=@-3><tr><td id=@-4>aa</td><td id=@-5 style="width:100%">bb</td>'
             "</tr></table>")
    cases = []
    for box_name, open_tag, close_tag in [
            ("irow", '<div id=@-1 style="display:inline-flex"><div id=@-2>', "</div></div>"),
            ("icol", '<div id=@-1 style="display:inline-flex;flex-direction:column">'
             '<div id=@-2>', "</div></div>"),
            ("igrid", '<div id=@-1 style="display:inline-grid"><div id=@-2>', "</div></div>"),
            ("ibrow", '<div id=@-1 style="display:inline-block"><div id=@-2 style="display:flex">',
             "</div></div>"),
            ("row", '<div id=@-1 style="display:flex;width:300px"><div id=@-2>', "</div></div>"),
            ("ib", '<div id=@-1 style="display:inline-block"><div id=@-2>', "</div></div>")]:
        name = f"pctcolumn_{box_name}"
        cases.append((name, "width:600px", (open_tag + table + close_tag).replace("@", name)))
    return cases


def below_float_cases():
    """A container that no room beside a float holds goes below it and is
    laid out again there, wider: its items' percentage margins and padding
    resolve against that width, not the none it was first laid out in."""
    cases = []
    for kind, style in [("rowwrap", "display:flex;flex-wrap:wrap"),
                        ("colwrap", "display:flex;flex-direction:column;flex-wrap:wrap"),
                        ("col", "display:flex;flex-direction:column")]:
        name = f"belowfloat_{kind}"
        content = ('<div id=@-1 style="width:100px"><div style="float:right;width:100px;'
                   f'height:20px"></div><div id=@-2 style="{style};padding:0 1px">'
                   '<span id=@-3 style="display:inline-flex;margin:0 10%;padding:10%;'
                   'border:2px solid">x</span></div></div>')
        cases.append((name, "width:600px", content.replace("@", name)))
    return cases


def column_given_width_cases():
    """Items of a percentage width in a column container that the line lays
    out again at its height (their height is not free of it): the width
    resolves against the container's, not the line less the item's
    outlines."""
    cases = []
    for kind, style in [("colwrap", "display:flex;flex-direction:column;flex-wrap:wrap"),
                        ("row", "display:flex"), ("grid", "display:grid"),
                        ("block", "display:block")]:
        name = f"colgiven_{kind}"
        # An out-of-flow box inside holds the block's height to its line.
        inner = 'x<span style="position:absolute"></span>' if kind == "block" else "x"
        content = ('<div id=@-1 style="display:flex;flex-direction:column;width:400px">'
                   f'<div id=@-2 style="{style};width:50%;margin:0 10px;padding:0 5px;'
                   f'border:1px solid">{inner}</div></div>')
        cases.append((name, "width:600px", content.replace("@", name)))
    return cases


def limited_table_cases():
    """A table item whose own min-width or max-width lies below its content,
    beside an item of a percentage width in a row that must shrink (of a
    given width, or an inline-flex that shrinks to its content): the table
    is never narrower than its content, so the row shares out what is left
    beside the table it lays out, not beside the limits."""
    table = ('<table id=@-2 style="@LIMITS"><tr><td>dolor a dolor</td><td>ipsum a</td></tr>'
             '</table>')
    item = ('<div id=@-3 style="width:65%;height:30px"><div id=@-4 style="float:right;'
            'width:87px;padding:2px 5%">box dolor ipsum</div></div>')
    cases = []
    for box_name, box in [("row", "display:flex;width:224px"),
                          ("irow", "display:inline-flex;max-width:381px")]:
        for limit_name, limits in [("max", "max-width:56px"), ("min", "min-width:64px"),
                                   ("both", "min-width:64px;max-width:56px")]:
            name = f"limitedtable_{box_name}_{limit_name}"
            content = (f'<div id=@-1 style="{box}">{table.replace("@LIMITS", limits)}{item}'
                       '<div style="width:36px;flex:none"></div></div>')
            cases.append((name, "width:600px", content.replace("@", name)))
    return cases


def percent_minimum_cases():
    """An item of a percentage min-width in a row that shrinks to its
    content: the percentage leaves the row no minimum while the row is
    measured, but the row's min-content width still asks for the item's
    content's narrowest, capped by a width of the item's own or, where the
    item does not grow, by its base size."""
    cases = []
    for box_name, open_tag, close_tag in [
            ("narrow", '<div style="width:1px"><div id=@-1 style="display:inline-flex">',
             "</div></div>"),
            ("wide", '<div id=@-1 style="display:inline-flex">', "</div>")]:
        for item_name, item in [("auto", "min-width:50%"), ("width", "min-width:50%;width:10px"),
                                ("basis", "min-width:5%;flex:0 1 50px")]:
            name = f"pctminimum_{box_name}_{item_name}"
            content = (f'{open_tag}<div id=@-2 style="{item}">box ipsum sit dolor</div>'
                       f'<div id=@-3 style="width:100px">zz text</div>{close_tag}')
            cases.append((name, "width:600px", content.replace("@", name)))
    return cases


def main():
    cases = (percent_cases() + column_wrap_cases() + around_cases() + given_width_cases() +
             shrunk_width_cases() +
             tabular_item_cases() + item_cell_width_cases() + narrow_table_cases() + below_content_table_cases() +
             narrowed_table_cases() +
             kept_space_cases() + stretched_caption_cases() + stretched_outline_cases() +
             percent_column_cases() + below_float_cases() + column_given_width_cases() +
             limited_table_cases() + percent_minimum_cases())
    page = case_page(pathlib.Path(__file__).name, cases)
    print(write_cases(FOLDER, page, ("--text",)))


if __name__ == "__main__":
    main()
