#!/usr/bin/env python3
"""Writes tests/render/drawing/grid-cases/cases.html and chromium's boxes of
it (cases.txt): grid containers where what an item is, where it sits or how
large it is depends on a rule the track sizing alone does not settle.

- White space among a grid's children under white-space pre and pre-wrap:
  preserved, a run of it alone makes an anonymous item and takes a cell;
  under normal it makes none.
- Percentage margins and padding of items: cyclic while the columns are
  sized, then resolved against the width of the item's area, vertical ones
  too; an item of its own percentage width resolves that against the area.
- Percentages of a width that would leave nothing: no box comes out of
  negative size.
- Inline-grids in a line: aligned by the first baseline set, the first row's
  item first in grid order.
- A plain fr column held at its item's min-content width: the other
  flexible columns, minmax ones with an fr maximum too, share what is left,
  each at least its minimum.
- How far an item lets a flexible column shrink: a minimum it is given, its
  own width, its content; an item over several columns, one of them
  flexible, widens the flexible ones alone, also while the grid's own
  width is measured; over a percentage column, that column counts at its
  size.
- An item over content-sized columns shares what its widths need beyond
  them: its min-content width to the columns that may pass their
  min-content size, each up to its own items' max-content, its max-content
  width to a max-content column before an auto one.
- A grid measured for its own width: one fr is enough for each flexible
  column's least size and its items' max-content width, by its factor,
  a factor below one counting as one.
- A minimum given to an item whose width is left to its area stands for
  its content in a column of an open least size while the grid's width is
  measured, a table's too; not in a min-content column.
- A grid sized for a float's width, its item in a plain fr column: a
  minimum of 0 lets the column shrink to nothing; a table-cell item, kept a
  cell in an anonymous table, holds the column at its content's narrowest.
- Items that are not stretched shrink to their content within their area,
  its margins, borders and padding taken out of it once, and what stands at
  their right edge (a right float, a float's right float) stands at theirs.

Each case is a block "NAME" 600 px wide that holds the case; its boxes carry
the ids "NAME-1" (the grid) and on, and "NAME-0" is the block whose line
holds an inline-grid, its words compared too. Text is DejaVu Sans 16px/20px, which the
README's set-up installs. The boxes come from tools/chromium-boxes.sh;
tests/render/drawing/ShrinkToFitCasesTest.cpp compares each with its case's
corner. Run it by hand from the repository root; never from CI or a test.
"""

import pathlib

from chromium_case_pages import case_page, write_cases

FOLDER = pathlib.Path("tests/render/drawing/grid-cases")


def case(name, content, style="width:600px"):
    return (name, style, content.replace("@", name))


def white_space_cases():
    cases = []
    children = ('<div id=@-2></div> fox <div id=@-3 style="position:absolute"></div> '
                '<span id=@-4>s</span>')
    for space in ["pre", "pre-wrap", "normal"]:
        for kind in ["inline-grid", "grid"]:
            cases.append(case(
                f"space_{space.replace('-', '')}_{kind.replace('-', '')}",
                f'<div id=@-1 style="display:{kind};grid-template-columns:1fr 1fr;'
                f'white-space:{space}">{children}</div>'))
    # Runs of white space alone between items, and text ending in spaces.
    cases.append(case(
        "space_pre_between",
        '<div id=@-1 style="display:inline-grid;grid-template-columns:auto auto auto;'
        'white-space:pre"><span id=@-2>a</span>  <span id=@-3>b</span><span id=@-4>c</span>'
        ' d  <span id=@-5>e</span></div>'))
    return cases


def margin_cases():
    cases = []
    for columns in ["min-content max-content", "200px", "1fr 1fr", "auto", "30% 100px"]:
        slug = columns.replace("%", "pct").replace(" ", "_").replace("-content", "")
        for kind in ["grid", "inline-grid"]:
            for prop in ["margin:10%", "padding:5% 10%", "margin:5%;width:50%"]:
                pslug = prop.replace("%", "").replace(":", "").replace(";", "_").replace(" ", "")
                cases.append(case(
                    f"pct_{slug}_{kind.replace('-', '')}_{pslug}",
                    f'<div id=@-1 style="display:{kind};grid-template-columns:{columns}">'
                    f'<div id=@-2 style="{prop}">ab cd</div><div id=@-3>efg</div></div>'))
    # Not stretched: an item that keeps its content's width in its area.
    cases.append(case(
        "pct_start_margin",
        '<div id=@-1 style="display:grid;grid-template-columns:300px;justify-items:start">'
        '<div id=@-2 style="margin:10%">ab cd</div></div>'))
    return cases


def negative_cases():
    cases = []
    for columns in ["minmax(50px, 1fr)", "minmax(0px, 1fr)", "10px"]:
        slug = columns.replace("(", "").replace(")", "").replace(", ", "_").replace("px", "")
        for wrap in ["", "width:0"]:
            cases.append(case(
                f"neg_{slug}{'_zero' if wrap else ''}",
                f'<div style="{wrap}"><div id=@-1 style="display:inline-grid;'
                f'grid-template-columns:{columns}"><div id=@-2 style="width:calc(20% + 24px);'
                'padding:10%;margin:17px"><div id=@-3 style="padding:5%"></div></div></div></div>'))
    cases.append(case(
        "neg_calc_padding",
        '<div id=@-1 style="display:grid;grid-template-columns:100px">'
        '<div id=@-2 style="padding:calc(10% - 20px)">ab</div></div>'))
    return cases


def baseline_cases():
    cases = []
    items = {
        "one": "<div id=@-2>x</div>",
        "padded": '<div id=@-2 style="padding-top:13px">x</div><div id=@-3>y z</div>',
        "tworows": ('<div id=@-2 style="grid-row:2">x</div>'
                    '<div id=@-3 style="font-size:30px;line-height:40px">y</div>'),
        "spans": ('<div id=@-2 style="grid-column:2">x</div>'
                  '<div id=@-3 style="grid-column:1;grid-row:1;font-size:8px">y</div>'),
        "empty": '<div id=@-2 style="height:30px"></div><div id=@-3>x</div>',
        "lines": '<div id=@-2>ab cd ef</div>',
        "none": "",
    }
    for name, content in items.items():
        cases.append(case(
            f"base_{name}",
            f'<div id=@-0>ab <div id=@-1 style="display:inline-grid;'
            f'grid-template-columns:auto auto;border:2px solid;padding:3px;width:40px">'
            f"{content}</div> cd</div>"))
    # An inline-block holding a grid last: its own last baseline stands.
    cases.append(case(
        "base_in_ib",
        '<div id=@-0>ab <span id=@-1 style="display:inline-block">'
        '<div id=@-2 style="display:grid"><div id=@-3>x</div><div id=@-4>y</div></div></span>'
        " cd</div>"))
    return cases


def floored_fr_cases():
    cases = []
    # The 50% width of the spanning item shows the area it was given.
    cases.append(case(
        "fr_floor_minmax",
        '<div id=@-1 style="display:grid;grid-template-columns:1fr minmax(69px, 1fr) '
        'max-content;width:352px"><div id=@-2 style="width:235px">a</div>'
        '<div id=@-3 style="grid-column:span 2;width:50%">b</div></div>'))
    cases.append(case(
        "fr_floor_gap",
        '<div id=@-1 style="display:grid;grid-template-columns:1fr minmax(20px, 2fr);'
        'column-gap:10px;width:300px"><div id=@-2 style="width:200px">a</div>'
        "<div id=@-3>b</div></div>"))
    # What is left is below the minmax minimum: that holds, the grid overflows.
    cases.append(case(
        "fr_floor_below_min",
        '<div id=@-1 style="display:grid;grid-template-columns:1fr minmax(80px, 1fr);'
        'width:250px"><div id=@-2 style="width:200px">a</div><div id=@-3>b</div></div>'))
    return cases


def item_floor_cases():
    # How far an item lets the flexible columns it spans shrink: a minimum it
    # is given (a percentage of the unknown area counting as 0), else a width
    # of its own, else its content's narrowest; over several columns, one
    # flexible, only a minimum or a width, and the others stay as their own
    # items make them. The second item shows where the columns end.
    word = "abcdefghijklmnopqr"
    items = {
        "pct_min": f'<div id=@-2 style="min-width:10%;width:50%">{word}</div>',
        "px_min_below": f'<div id=@-2 style="min-width:20px">{word}</div>',
        "px_min_above": '<div id=@-2 style="min-width:150px">a</div>',
        "calc_min_border": (f'<div id=@-2 style="min-width:calc(40% - 10px);'
                            f'width:calc(55% - 36px);border:3px solid">{word}</div>'),
        "own_width": f'<div id=@-2 style="width:30px">{word}</div>',
        "pct_max": f'<div id=@-2 style="max-width:20%">{word}</div>',
    }
    cases = [case(f"floor_{name}",
                  '<div id=@-1 style="display:grid;grid-template-columns:1fr 1fr;width:200px">'
                  f'{item}<div id=@-3>b</div></div>') for name, item in items.items()]
    spans = {
        "content": ("1fr", '<div id=@-2 style="grid-column:span 2">aaaa bbbb cccc dddd eeee '
                    'ffff gggg hhhh</div><div id=@-3>x</div><div id=@-4 style="width:50px">y</div>'),
        "min": ("1fr 50px", '<div id=@-2 style="grid-column:span 2;min-width:200px">a</div>'
                '<div id=@-3>x</div><div id=@-4>y</div>'),
        "width_pct_track": ("1fr 25%", '<div id=@-2 style="grid-column:span 2;width:300px">a</div>'
                            '<div id=@-3>x</div><div id=@-4>y</div>'),
        "table": ("1fr", f'<table id=@-2 style="grid-column:span 2;min-width:10px">'
                  f'<tr><td>{word}</td></tr></table><div id=@-3>x</div>'
                  '<div id=@-4 style="width:50px">y</div>'),
    }
    for name, (columns, items_) in spans.items():
        cases.append(case(f"floor_span_{name}",
                          f'<div id=@-1 style="display:grid;grid-template-columns:{columns};'
                          f'width:300px">{items_}</div>'))
    # A grid measured for its own width keeps its items' content whole.
    cases.append(case(
        "floor_measured",
        '<div id=@-1 style="display:inline-grid;grid-template-columns:1fr">'
        '<div id=@-2 style="min-width:calc(85% - 40px)">abc defgh</div></div>'))
    return cases


def measured_span_cases():
    # A grid measured for its own width, in a float: an item over several
    # columns, one flexible, counts at its floor in the min-content width
    # (here in a 50 px block) and fills the flexible ones alone up to its
    # max-content width beside the others at their largest (in a wide one).
    spans = {
        "min_nowrap": ("50px", "1fr", "white-space:nowrap",
                       '<div id=@-3 style="grid-column:span 2">ipsum box dolor amet</div>'
                       '<div id=@-4>zz dolor</div>'),
        "min_given": ("50px", "1fr minmax(65px, auto)", "column-gap:11px",
                      '<div id=@-3>lorem</div>'
                      '<div id=@-4 style="grid-column:span 2;min-width:200px">a</div>'),
        "min_keyword": ("50px", "minmax(0, 1fr) min-content", "white-space:pre",
                        '<div id=@-3>ab</div><div id=@-4>cd</div>'
                        '<div id=@-5 style="grid-column:span 2">lorem text lorem a</div>'),
        "max_beside": ("600px", "35% 1fr minmax(57px, auto)", "",
                       '<div id=@-3>ipsum lorem</div>'
                       '<div id=@-4 style="grid-column:span 2">dolor text quick brown fox</div>'),
    }
    return [case(f"measured_span_{name}",
                 f'<div id=@-1 style="float:left"><div id=@-2 style="display:grid;'
                 f'grid-template-columns:{columns};{style}">{items}</div></div>',
                 f"width:{width}")
            for name, (width, columns, style, items) in spans.items()]


def measured_fr_cases():
    # A grid measured for its own width, in a float: every flexible column
    # takes its factor's share of one fr, which is at least each one's given
    # least size and its own items' max-content width, by its factor.
    shapes = {
        "least": ("125px 2fr minmax(46px, 1fr);column-gap:12px", "box quick brown"),
        "least_beside_zero": ("minmax(min-content, max-content) minmax(36px, 1fr) "
                              "minmax(0, 1fr)", "sit text"),
        "items_and_least": ("1fr 2fr minmax(30px, 3fr)", "quick"),
        "factor_below_one": ("minmax(60px, 0.5fr) 1fr", "quick"),
    }
    return [case(f"measured_fr_{name}",
                 f'<div style="float:left"><div id=@-1 style="display:grid;'
                 f'grid-template-columns:{columns}"><div id=@-2>{text}</div>'
                 '<div id=@-3></div><div id=@-4></div></div></div>')
            for name, (columns, text) in shapes.items()]


def percent_span_cases():
    # An item over a percentage column and a content-sized one widens the
    # content-sized one only by what the percentage of the grid's width
    # leaves it short.
    return [case(f"pct_span_{name}",
                 f'<div id=@-1 style="display:grid;grid-template-columns:{columns};width:66px">'
                 '<div id=@-2 style="grid-column:span 2">lorem amet</div><div id=@-3>x</div>'
                 '<div id=@-4>y</div></div>')
            for name, columns in {"min_content": "45% min-content 2fr",
                                  "auto": "40% auto 10px"}.items()]


def content_span_cases():
    # An item over content-sized columns: what its min-content width needs
    # beyond them goes to the columns that may pass their min-content size
    # (an implicit auto one, say), each up to the widest max-content of its
    # own items, the rest shared by all; what its max-content width needs,
    # to a max-content column before an auto one; a column whose least size
    # is max-content takes it even where the others stay at their least;
    # one whose least size is a length holds that length of the span,
    # however wide its own items. In a float measured for its width, and in
    # a block of a given width.
    spans = {
        "min_content_auto": ("float:left", "min-content",
                             '<div id=@-3 style="white-space:pre">quick ipsum</div>'
                             '<div id=@-4 style="grid-column:span 2">amet sit quick dolor ipsum '
                             'quick</div><div id=@-5>x</div>'),
        "max_content_auto": ("float:left", "max-content",
                             '<div id=@-3>box dolor</div><div id=@-4 style="grid-column:span 2">'
                             'quick text y box brown amet</div><div id=@-5>x</div>'),
        "given_least": ("float:left", "minmax(63px, auto) minmax(min-content, max-content);"
                        "column-gap:2px",
                        '<div id=@-3 style="grid-column:span 2">box text dolor quick</div>'
                        '<div id=@-4>a</div><div id=@-5>b</div>'),
        "pct_column": ("float:left", "minmax(59px, auto) 35%;column-gap:11px",
                       '<div id=@-3 style="grid-column:span 2">ipsum lorem dolor text</div>'
                       '<div id=@-4>a</div><div id=@-5>b</div>'),
        "beyond_items": ("width:150px", "min-content auto",
                         '<div id=@-3 style="white-space:pre">quick ipsum</div><div>x</div>'
                         '<div id=@-4 style="grid-column:span 2;white-space:pre">amet sit quick '
                         'dolor</div><div id=@-5>x</div>'),
        "length_least_own_item": ("width:40px", "minmax(14px, auto)",
                                  '<div id=@-3 style="grid-column:span 2;width:131px;height:10px">'
                                  '</div><div id=@-4 style="width:70px">a</div>'
                                  '<div id=@-5 style="grid-row:3;grid-column:1">b</div>'
                                  '<div id=@-6 style="grid-row:3;grid-column:2">c</div>'),
        "max_content_least": ("width:150px", "minmax(min-content, max-content) max-content;"
                              "column-gap:9px",
                              '<div id=@-3 style="grid-column:span 2">quick text y box brown'
                              '</div><div id=@-4>x</div>'),
    }
    return [case(f"content_span_{name}",
                 f'<div id=@-1 style="{outer}"><div id=@-2 style="display:grid;'
                 f'grid-template-columns:{columns}">{items}</div></div>')
            for name, (outer, columns, items) in spans.items()]


def item_minimum_cases():
    # A grid measured for its own width in a narrow flex item: an item whose
    # width is left to its area and given a minimum lends a column of an open
    # least size (auto, or a percentage of the unknown width) that minimum
    # alone, a percentage of it counting as 0, a table's too; a min-content
    # column still takes the content's narrowest.
    word = "abcdefghijklmnopqr"
    shapes = {
        "pct_column_pct_min": ("25%", f'<div id=@-3 style="min-width:85%">{word}</div>'),
        "auto_px_min": ("auto", f'<div id=@-3 style="min-width:10px">{word}</div>'),
        "auto_zero_min": ("minmax(auto, 300px)", f'<div id=@-3 style="min-width:0">{word}</div>'),
        "min_content_column": ("min-content",
                               f'<div id=@-3 style="min-width:10px">{word}</div>'),
        "table": ("auto", f'<div id=@-3 style="display:table;min-width:10px">{word}</div>'),
    }
    return [case(f"item_minimum_{name}",
                 '<div style="display:inline-flex;width:20px"><div id=@-1 style="flex:1 1 30%">'
                 f'<div id=@-2 style="display:grid;grid-template-columns:{columns}"> lorem '
                 f'{item}</div></div></div>')
            for name, (columns, item) in shapes.items()]


def shrunk_item_cases():
    right_float = '<div id=@-3 style="float:right">zz</div>'
    shapes = {
        # Margins of a column flex item in a max-content column, in a float.
        "margins": ('<div style="float:left"><div id=@-1 style="display:grid;'
                    'grid-template-columns:max-content"><div id=@-2 style="display:flex;'
                    'flex-direction:column;justify-self:start;margin:0 13px"> box y ipsum '
                    '</div></div></div>'),
        # Borders of a span in a column narrower than its text on one line.
        "borders": ('<div id=@-1 style="display:grid;grid-template-columns:40.7px;width:50px">'
                    '<span id=@-2 style="justify-self:start;border:1px solid"> zz zz </span>'
                    '</div>'),
        "center_right_float": ('<div id=@-1 style="display:grid"><div id=@-2 style="'
                               f'justify-self:center;border:4px solid">{right_float} a</div>'
                               '</div>'),
        "end_right_float": ('<div id=@-1 style="display:grid;grid-template-columns:300px">'
                            f'<div id=@-2 style="justify-self:end;padding:0 9px">{right_float}'
                            ' lorem ipsum</div></div>'),
        # A float inside the item holds a right float and a wider block.
        "float_right_float": ('<div id=@-1 style="display:grid;grid-template-columns:324px">'
                              '<span id=@-2 style="justify-self:center;padding:17px 19px">'
                              '<div id=@-4 style="float:left"><div id=@-3 style="float:right;'
                              'padding:18px">x</div><div id=@-5 style="width:200px">a</div>'
                              '</div></span></div>'),
        # A grid measured as a shrunk item of another: the centred item's
        # padding and borders come off its area once, so its text wraps as it
        # does when the grid is laid out.
        "measured_padding": ('<div id=@-1 style="display:grid;justify-items:start"><div '
                             'id=@-2 style="display:grid;grid-template-columns:137px;'
                             'width:110px"><div id=@-3 style="justify-self:center;padding:20px;'
                             'border:3px solid"> quick brown ipsum text lorem </div></div>'
                             '</div>'),
        # A shrunk grid of a percentage column: its row in the grid around
        # holds its layout at its width, the column resolved, not the measure
        # of its widest, where the column stood at its content.
        "percent_column": ('<div id=@-1 style="display:grid;justify-items:start"><div '
                           'id=@-2 style="display:grid;grid-template-columns:30%"><div '
                           'style="width:50px;height:10px"></div><div id=@-3 style="'
                           'justify-self:end"> zz y zz box </div></div></div>'),
        # The same grid measured for the row of the grid around its own: its
        # column takes its share of the grid's shrunk width there too, not
        # of its area's, so the row holds all four lines.
        "percent_column_measured": ('<div id=@-1 style="display:grid;justify-items:start"><div '
                                    'id=@-2 style="display:grid;grid-template-columns:300px;'
                                    'width:300px"><div id=@-3 style="display:grid;'
                                    'grid-template-columns:30%;justify-self:start"><div id=@-4>'
                                    ' sit amet zz dolor </div></div></div></div>'),
    }
    return [case(f"shrunk_{name}", content) for name, content in shapes.items()]


def float_room_cases():
    # A grid of one fr column sized for a float's width, the float narrower
    # than the item's text on one line, the item given a percentage minimum.
    # A block item given no minimum lets the column, whose least size is
    # auto, shrink to nothing for the grid's narrowest; a table-cell item
    # stays a cell, in an anonymous table whose narrowest is the cell's
    # content, so the float takes the grid's widest; with that table written
    # out the result is the same.
    text = "dolor dolor y ipsum brown"
    minimum = "min-width:calc(100% - 22px);white-space:pre"
    items = {
        "zero_min": f'<div id=@-3 style="justify-self:start;min-width:0;white-space:pre">{text}</div>',
        "block": f'<div id=@-3 style="justify-self:start;{minimum}">{text}</div>',
        "cell": f'<div id=@-3 style="display:table-cell;justify-self:start;{minimum}">{text}</div>',
        "table": (f'<div style="display:table;justify-self:start"><div id=@-3 style="'
                  f'display:table-cell;{minimum}">{text}</div></div>'),
    }
    return [case(f"float_room_{name}",
                 '<div style="float:left;width:220px"><div id=@-1 style="float:left;'
                 'padding-left:8%"><div id=@-2 style="display:grid;grid-template-columns:2fr;'
                 f'padding:13px">{item}</div></div></div>')
            for name, item in items.items()]


def page():
    cases = (white_space_cases() + margin_cases() + negative_cases() + baseline_cases() +
             floored_fr_cases() + item_floor_cases() + measured_span_cases() +
             measured_fr_cases() + percent_span_cases() + content_span_cases() + item_minimum_cases() +
             shrunk_item_cases() + float_room_cases())
    return case_page("chromium_grid_cases.py", cases)


def main():
    print(write_cases(FOLDER, page(), ("--text",)))


if __name__ == "__main__":
    main()
