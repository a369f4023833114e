#!/usr/bin/env python3
"""Writes tests/render/drawing/line-cases/cases.html and chromium's boxes of
it (cases.txt): lines and the widths measured from them where white space
hangs at a line's end, an atomic box overflows an aligned line, floats come
after text in a box measured for its widths, and percentages of pictures and
inline-blocks meet a box that shrinks to fit or the room beside a float, and
margins and padding in percent of inline boxes meet a line, a float and a
box measured for its widths, and floats meet lines that hold only the
opening edges of inline boxes, and tables sit on a line by their first
row but, as floats, give an inline-block around them no baseline (a flex
container's item still takes its baseline from a table's first row).

The page has the form of tools/chromium_shrink_to_fit.py's: each case is a
block "NAME" of the width given that holds the boxes "NAME-1" (outermost),
"NAME-2", ..., and the words each holds itself are compared too
("NAME-1/text"). Text is DejaVu Sans 16px/20px, which the README's set-up
installs. tests/render/drawing/ShrinkToFitCasesTest.cpp compares each box
with its case's corner. Run it by hand from the repository root; never from
CI or a test.
"""

import pathlib

from chromium_case_pages import case_page, write_cases

FOLDER = pathlib.Path("tests/render/drawing/line-cases")

# A picture of 100 x 100 px.
PICTURE = ("data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='100' "
           "height='100'/%3E")

# Shrink-to-fit boxes around a case's content; "@" stands for the case's
# name, and the wrapper is box 1.
WRAPPERS = {
    "ib": ('<span id=@-1 style="display:inline-block">', "</span>"),
    "float": ('<div id=@-1 style="float:left">', "</div>"),
    "abs": ('<div id=@-1 style="position:absolute">', "</div>"),
    "cell": ("<table><tr><td id=@-1>", "</td></tr></table>"),
    "iflex": ('<div id=@-1 style="display:inline-flex">', "</div>"),
    "narrowcell": ('<table style="width:1px"><tr><td id=@-1>', "</td></tr></table>"),
}


def wrapped(name, width, wrapper, content):
    open_tag, close_tag = WRAPPERS[wrapper]
    return (name, f"width:{width}px", (open_tag + content + close_tag).replace("@", name))


def plain(name, width, content):
    return (name, f"width:{width}px", content.replace("@", name))


def picture_cases():
    """A picture of percentage width counts as of auto width in the widest
    line of the box around, and as nothing in its narrowest."""
    cases = []
    for wrapper in ["ib", "float", "abs", "cell", "narrowcell"]:
        cases.append(wrapped(f"picture_{wrapper}", 700, wrapper,
                             f'<img id=@-2 style="width:50%" src="{PICTURE}">text text text'))
    cases.append(wrapped("picture_height_float", 700, "float",
                         f'<img id=@-2 style="width:50%;height:20px" src="{PICTURE}">'))
    cases.append(wrapped("picture_calc_ib", 700, "ib",
                         f'<img id=@-2 style="width:calc(50% + 10px)" src="{PICTURE}">text'))
    cases.append(wrapped("picture_block_float", 700, "float",
                         f'<div id=@-2><img id=@-3 style="width:25%" src="{PICTURE}"></div>'
                         "text text"))
    return cases


def pre_wrap_cases():
    """Preserved white space that ends a line under pre-wrap hangs: the
    narrowest line is the longest word."""
    cases = []
    for wrapper in ["narrowcell", "ib", "float"]:
        width = 600 if wrapper == "narrowcell" else 30
        cases.append(wrapped(f"prewrap_{wrapper}", width, wrapper,
                             '<div id=@-2 style="white-space:pre-wrap">word xx</div>'))
    cases.append(wrapped("prewrap_spaces_narrowcell", 600, "narrowcell",
                         '<div id=@-2 style="white-space:pre-wrap">word   xx   yyyyy</div>'))
    cases.append(wrapped("prewrap_span_narrowcell", 600, "narrowcell",
                         '<div id=@-2 style="white-space:pre-wrap">word<span id=@-3> </span>xx'
                         "</div>"))
    cases.append(plain("prewrap_wraps", 60,
                       '<div id=@-1 style="white-space:pre-wrap">aaaa bbbb cc</div>'))
    return cases


def percent_beside_float_cases():
    """An inline-block of percentage width beside a float takes its share of
    the box's width, not of the room the float leaves."""
    cases = []
    for side in ["left", "right"]:
        for wrapper in ["ib", "float", "abs", "cell"]:
            cases.append(wrapped(
                f"pctfloat_{side}_{wrapper}", 600, wrapper,
                f'<div id=@-2 style="float:{side}">float box</div>'
                '<span id=@-3 style="display:inline-block;width:75%">text here</span>'))
        cases.append(plain(
            f"pctfloat_{side}_wide", 300,
            f'<div id=@-1 style="float:{side};width:280px;height:10px"></div>'
            '<span id=@-2 style="display:inline-block;width:75%">text</span>'))
        cases.append(wrapped(
            f"pctfloat_{side}_after", 600, "ib",
            'lorem <span id=@-2 style="display:inline-block;width:75%">text here</span>'
            f'<div id=@-3 style="float:{side}">float box more</div>'))
    return cases


def overflow_cases():
    """A line wider than its room starts at its start edge, whatever its
    alignment."""
    cases = []
    for align in ["right", "center", "left"]:
        cases.append(plain(f"overflow_{align}_box", 100,
                           f'<div id=@-1 style="text-align:{align}"><span id=@-2 style="display:'
                           'inline-block;width:236px">x</span></div>'))
        cases.append(plain(f"overflow_{align}_word", 60,
                           f'<div id=@-1 style="text-align:{align}">antidisestablishment</div>'))
        cases.append(plain(f"overflow_{align}_lines", 100,
                           f'<div id=@-1 style="text-align:{align}">ab <span id=@-2 style='
                           '"display:inline-block;width:150px">x</span> cd</div>'))
    return cases


def below_float_cases():
    """A box that shrinks to fit, laid out in the room beside a float and
    carried to the line below it, takes that line's room."""
    cases = []
    for name, style in [("ib", "display:inline-block"),
                        ("iflexcol", "display:inline-flex;flex-direction:column")]:
        cases.append(plain(f"belowfloat_{name}", 300,
                           '<div id=@-1><div id=@-2 style="float:right;width:240px;height:20px">'
                           'f</div><span id=@-3 style="display:inline-block;width:50px">a</span>'
                           f'<span id=@-4 style="{style}">dolor zz</span></div>'))
    return cases


def break_cases():
    """White space before a forced break hangs and adds no line."""
    cases = []
    for name, content in [
        ("space", "aaaa bbbb <br>cccc"),
        ("spaces", "aaaa bbbb   <br>cccc"),
        ("inspan", "aaaa <span id=@-2>bbbb </span><br>cccc"),
        ("beforespan", "aaaa bbbb <span id=@-2><br>cccc</span>"),
        ("nobreak", "aaaa bbbb cccc"),
    ]:
        cases.append(plain(f"brspace_{name}", 600,
                           f'<p id=@-1 style="width:86px;margin:0">{content}</p>'))
    cases.append(plain("brspace_preline", 600,
                       '<p id=@-1 style="width:86px;margin:0;white-space:pre-line">'
                       "aaaa bbbb \ncccc</p>"))
    cases.append(plain("brspace_right", 600,
                       '<p id=@-1 style="width:86px;margin:0;text-align:right">aaaa bbbb <br>'
                       "cccc</p>"))
    return cases


def float_after_text_cases():
    """Floats that come after text count in both widths of the box around; floats
    of the block around do not count with the text of a block beside them."""
    cases = []
    for side in ["left", "right"]:
        for wrapper in ["ib", "float", "abs", "cell", "iflex"]:
            cases.append(wrapped(
                f"textfloat_{side}_{wrapper}", 600, wrapper,
                f'text text <div id=@-2 style="float:{side}">float box</div> more words'))
        cases.append(wrapped(
            f"textfloat_{side}_narrowcell", 600, "narrowcell",
            f'text <div id=@-2 style="float:{side}">floating</div> more'))
        cases.append(wrapped(
            f"textfloat_{side}_two", 600, "ib",
            f'text <div id=@-2 style="float:{side}">one</div> more <div id=@-3 style="float:'
            f'{side}">two</div> words'))
    cases.append(wrapped(
        "textfloat_both_ib", 600, "ib",
        'text <div id=@-2 style="float:left">left</div> more <div id=@-3 style="float:right">'
        "right</div> words"))
    # A right float of the block around only narrows the lines of a block
    # after it: the block's words and the float are not summed.
    for wrapper in ["ib", "float", "cell"]:
        cases.append(wrapped(
            f"outerfloat_right_{wrapper}", 600, wrapper,
            '<div id=@-2 style="float:right">float box</div>'
            '<div id=@-3 style="margin:0 10%">some words here</div>'))
    return cases


def unwrapped_beside_float_cases():
    """A line that may not wrap stays beside the floats before it and
    overflows; one that may wrap moves below them when its first box does
    not fit beside them. A float after content on such a line goes below."""
    cases = []
    for white_space in ["normal", "nowrap", "pre", "pre-wrap"]:
        name = white_space.replace("-", "")
        cases.append(plain(
            f"unwrapped_{name}_box", 100,
            f'<div id=@-1 style="white-space:{white_space}"><div style="float:right;width:80px;'
            'height:50px"></div><span id=@-2 style="display:inline-block;width:30px;'
            'height:10px"></span> x</div>'))
    cases.append(plain(
        "unwrapped_pre_word", 100,
        '<div id=@-1 style="white-space:pre"><div style="float:right;width:80px;height:50px">'
        "</div>xxxxxxx</div>"))
    cases.append(plain(
        "unwrapped_nowrap_second_line", 100,
        '<div id=@-1 style="white-space:nowrap">a<br><div style="float:left;width:80px;'
        'height:50px"></div><span id=@-2 style="display:inline-block;width:30px;height:10px">'
        "</span></div>"))
    cases.append(plain(
        "unwrapped_pre_percent_box", 600,
        '<table><tr><td id=@-1 style="white-space:pre"><div style="float:right;width:139px;'
        'height:90px"></div><div id=@-2 style="width:100%;max-width:86px">'
        '<span id=@-3 style="display:inline-block;width:calc(50% - 11px);white-space:normal">'
        "text brown</span> sit</div></td></tr></table>"))
    cases.append(plain(
        "unwrapped_pre_float_after", 200,
        '<div id=@-1 style="white-space:pre"><span id=@-2 style="display:inline-block;'
        'width:150px;height:10px"></span><div id=@-3 style="float:left;width:120px;'
        'height:20px"></div> box a</div>'))
    cases.append(wrapped(
        "unwrapped_pre_narrowcell", 600, "narrowcell",
        '<div id=@-2 style="white-space:pre"><div style="float:left;width:80px;height:20px">'
        "</div>xxxxxxx</div>"))
    # A float wider than the block leaves a line less than no room; the
    # line that holds only an inline box's opening edge stays beside it all
    # the same when it may not wrap, and what follows overflows there.
    box = '<span id=@-2 style="display:inline-block;width:30px;height:10px"></span>'
    wide_float = '<div style="float:left;width:130px;height:50px"></div>'
    for white_space in ["normal", "nowrap"]:
        cases.append(plain(
            f"unwrapped_{white_space}_wide_float_in_span", 100,
            f'<div id=@-1 style="white-space:{white_space}"><span>{wide_float}{box} x</span></div>'))
    cases.append(plain(
        "unwrapped_nowrap_span_after_wide_float", 100,
        f'<div id=@-1 style="white-space:nowrap">{wide_float}<span>{box}</span></div>'))
    return cases


def percent_outline_cases():
    """Margins and padding of an inline box in percent take the block's
    content width, whatever room floats leave the line; in a box measured
    for its widths they count as none, and take the box's width once it is
    laid out. A box that goes on to a later line holds its left side on its
    first line only."""
    span = ('<span id=@-2 style="margin-left:10%;padding-right:5%;border:1px solid">'
            "xx yy</span>z")
    cases = [plain("outline_pct_line", 200, span),
             plain("outline_pct_relative", 200,
                   '<span id=@-2 style="position:relative;left:5%;padding-left:10%;'
                   'margin-right:-5%">xx</span><span id=@-3 style="padding:10% 0">yy</span>'),
             plain("outline_pct_beside_float", 300,
                   '<div style="float:left;width:100px;height:50px"></div>' + span),
             plain("outline_pct_wraps", 200,
                   '<span id=@-2 style="margin:0 10%;border:2px solid">xxxxxx xxxxxx '
                   'xxxxxx xxxxxx</span>')]
    for wrapper in ["float", "cell", "ib"]:
        cases.append(wrapped(f"outline_pct_{wrapper}", 400, wrapper, span))
    return cases


def span_end_at_break_cases():
    """A word that may not break from the one before it takes that word's
    line only from the last break: the white space before the break and the
    ends of the inline boxes that close after it stay on the line."""
    after = '<span id=@-3 style="white-space:nowrap"> yyyyyyyy </span>'
    return [
        plain("spanend_margin", 150,
              '<span id=@-2 style="margin:0 20px"> ipsum y sit </span>' + after),
        plain("spanend_plain", 150, "<span id=@-2> ipsum y sit </span>" + after),
        plain("spanend_nested", 150,
              '<span id=@-2 style="margin-right:10px"><span style="border-right:3px solid">'
              "ipsum y sit </span></span>" + after),
        wrapped("spanend_pct_cell", 600, "cell",
                '<span id=@-2 style="margin:10%"> ipsum y sit </span><span id=@-3 style='
                '"padding:5px 5px 8%;white-space:nowrap"> y </span>'),
    ]


def negative_margin_cases():
    """A block that negative margins move past the left of the box it stands
    in (a float, an inline-block, a positioned box, a cell) lays its lines
    out over its whole width: only a float narrows a line from the left, a
    float inside it included."""
    text = " text box text zz "
    child = f'<div id=@-2 style="margin:0 -10px">{text}</div>'
    cases = [
        plain("negmargin_float", 300, f'<div id=@-1 style="float:left;width:42.8px">{child}</div>'),
        plain("negmargin_ib", 300,
              f'<span id=@-1 style="display:inline-block;width:42.8px">{child}</span>'),
        plain("negmargin_abs", 300,
              f'<div id=@-1 style="position:absolute;width:42.8px">{child}</div>'),
        plain("negmargin_cell", 300,
              f'<table><tr><td id=@-1 style="width:42.8px;padding:0">{child}</td></tr></table>'),
        plain("negmargin_left_only", 300,
              '<div id=@-1 style="float:left;width:42.8px"><div id=@-2 style="margin-left:-20px">'
              f"{text}</div></div>"),
        plain("negmargin_inner_float", 300,
              '<div id=@-1 style="float:left;width:52.8px"><div id=@-2 style="margin-left:-20px">'
              '<div id=@-3 style="float:left;width:10px;height:30px"></div>'
              f"{text}</div></div>"),
    ]
    return cases


def float_beside_edges_cases():
    """A float met where a line holds only the opening edge of an inline
    box: an edge that takes room is content, so the float goes up beside it
    when it fits there (else below the line) and the box after it, too wide
    for what is left, overflows the line rather than going below the float;
    a float kept for the next line after such an edge goes up beside it on
    that line. An edge of no width leaves the line empty: it goes below."""
    floated = '<div id=@-2 style="float:left;width:{0}px;height:50px"></div>'
    wide = '<span id=@-3 style="display:inline-block;width:250px;height:20px"></span>'
    cases = []
    for edge, style in [("margin", "margin-left:-9px"), ("padding", "padding-left:6px"),
                        ("border", "border-left:5px solid"), ("none", "")]:
        for width in [200, 298]:
            cases.append(plain(f"floatedge_{edge}_{width}", 300,
                               f'<span id=@-1 style="{style}">{floated.format(width)}{wide}'
                               " after</span>"))
        cases.append(plain(f"floatedge_{edge}_next", 300,
                           '<span id=@-4 style="display:inline-block;width:150px;height:30px">'
                           f'</span><span id=@-1 style="{style}">{floated.format(200)}{wide}'
                           "</span>"))
    cases.append(plain("floatedge_before", 300,
                       '<div id=@-4 style="float:left;width:200px;height:50px"></div>'
                       f'<span id=@-1 style="padding-left:6px">{floated.format(100)}{wide}'
                       "</span>"))
    # Words too wide for the room beside the float go below it, with the
    # boxes still open before it; one opened and closed around the float
    # stays behind.
    cases.append(plain("floatedge_none_words", 300,
                       f'<span id=@-1>{floated.format(260)}words words</span>'))
    cases.append(plain("floatedge_closed_words", 300,
                       f'<span id=@-1><span>{floated.format(260)}</span>words words</span>'))
    # A float kept for the next line goes up beside what came before it on
    # that line, whatever follows it there.
    box = '<span id=@-3 style="display:inline-block;width:30px;height:20px"></span>'
    after = '<span id=@-5 style="display:inline-block;width:{0}px;height:20px"></span>'
    for space, last in [("nowrap", 200), ("normal", 120)]:
        cases.append(plain(f"floatedge_{space}_after", 185,
                           f'<div style="white-space:{space}"><span id=@-1 '
                           'style="white-space:normal">lorem </span><span id=@-2 '
                           f'style="padding-left:7px">{box}<div id=@-4 style="float:left;'
                           f'width:100px;height:60px"></div>brown {after.format(last)}</span>'
                           "</div>"))
    return cases


def unbroken_run_cases():
    """Content that may not break, wider than the room beside the floats its
    line opened beside, goes below them whole, to where it fits or no float
    is left, as one word would: a nowrap span starting a line or following
    words, and a pre span ending in a space with the box that follows it.
    A line whose opening edge alone met the float holds what follows."""
    floated = '<div id=@-4 style="float:left;width:150px;height:50px"></div>'
    run = '<span id=@-2 style="white-space:nowrap">ab cd ef gh ij kl</span>'
    box = '<span id=@-3 style="display:inline-block;width:{0}px;height:10px"></span>'
    return [
        plain("unbroken_nowrap_first", 250, f"{floated}{run} x"),
        plain("unbroken_nowrap_after_words", 250, f"{floated}ab cd {run} x"),
        plain("unbroken_nowrap_fits", 250,
              f'{floated}<span id=@-2 style="white-space:nowrap">ab cd</span> x'),
        plain("unbroken_pre_box", 250,
              f'{floated}<span id=@-2 style="white-space:pre">ab </span>{box.format(90)}'),
        plain("unbroken_pre_box_wider", 250,
              f'{floated}<span id=@-2 style="white-space:pre">ab </span>{box.format(260)}'),
        plain("unbroken_edge_beside_float", 250,
              f'<span id=@-1 style="margin-left:4px">{floated}{run}</span> x'),
    ]


def table_baseline_cases():
    """A table on a line sits by its first row's baseline: that of the row's
    cells aligned on their baselines, or, where none is (a cell in a table
    body aligns middle), the lowest bottom content edge of its cells. A tall
    inline-block before it sets the line's baseline well below its top."""
    tall = '<span id=@-4 style="display:inline-block"><div style="height:60px"></div>x</span>'
    cell = '<span style="display:inline-block;height:40px;padding-top:7px">a</span>'
    cases = []
    for align in ["", "top", "bottom", "baseline", "10px"]:
        style = f' style="vertical-align:{align}"' if align else ""
        name = f"tablebase_{align.replace('px', '') or 'middle'}"
        cases.append(plain(name, 400, f'{tall}<table id=@-1 style="display:inline-table"><tr>'
                                      f"<td id=@-2{style}>{cell}</td></tr></table>"))
    cases.append(plain("tablebase_mixed", 400,
                       f'{tall}<table id=@-1 style="display:inline-table"><tr><td id=@-2>{cell}'
                       '</td><td id=@-3 style="vertical-align:baseline">b</td></tr></table>'))
    cases.append(plain("tablebase_iflex", 400,
                       f'{tall}<span id=@-1 style="display:inline-flex"><table><tr><td id=@-2>'
                       f"{cell}</td></tr></table></span>"))
    # An inline-block ending in a table, or in a block of nothing but one, or
    # in a float, sits by its last line before it; with none, by its bottom,
    # its own height short of the table's.
    table = "<table id=@-2><tr><td>b<br>c<br>d</td></tr></table>"
    for name, content in [("text", f"a ipsum{table}"), ("nested", f"a ipsum<div>{table}</div>"),
                          ("alone", table), ("short", table),
                          ("caption", 'a ipsum<div style="display:table-caption">e</div>'),
                          ("float", 'a ipsum<div>b</div><div id=@-2 style="float:left">f<br>g<br>h'
                                    "</div>")]:
        height = ";height:24px" if name == "short" else ""
        cases.append(plain(f"tablelast_{name}", 400,
                           f'x <span id=@-1 style="display:inline-block{height}">{content}</span>'
                           " <span id=@-3>y</span>"))
    # An inline-flex sits on its line by its first item, whose last baseline
    # still counts a table's first row as a line (only an inline-block's own
    # line passes tables over; a table of a caption alone has no row), and
    # so does a flex row's item inside an inline-block.
    for name, direction, item in [
            ("alone", "row", '<div><div id=@-2 style="display:table;padding-bottom:30px">'
                             " dolor </div></div>"),
            ("cell", "row", '<div><div style="display:table"><div id=@-2 style="display:'
                            'table-cell;padding:5px">dolor ipsum</div></div></div>'),
            ("nested", "row", '<div style="border:3px solid"><div><div id=@-2 style="display:'
                              'table"> dolor </div></div></div>'),
            ("column", "column", '<div><div style="display:table-cell;padding-bottom:30px">'
                                 ' quick </div><div id=@-2 style="display:table"> brown </div>'
                                 "</div>"),
            ("float", "column", '<div style="float:left"><table id=@-2><tr><td> zz </td></tr>'
                                "</table></div> y"),
            ("caption", "row", '<div style="padding-bottom:20px"><div id=@-2 style="display:'
                               'table-caption">amet</div></div>')]:
        cases.append(plain(f"tableitem_{name}", 400,
                           f'x <span id=@-1 style="display:inline-flex;flex-direction:{direction}">'
                           f"{item}</span> <span id=@-3>y</span>"))
    cases.append(plain("tableitem_ib", 400,
                       'x <span id=@-1 style="display:inline-block"><div style="display:flex">'
                       '<div><div id=@-2 style="display:table-cell;border:4px solid">amet</div>'
                       '</div></div></span> <span id=@-3>y</span>'))
    return cases


def page():
    return case_page("chromium_line_cases.py",
                            picture_cases() + pre_wrap_cases() + percent_beside_float_cases() +
                            overflow_cases() + below_float_cases() + break_cases() +
                            float_after_text_cases() + unwrapped_beside_float_cases() +
                            percent_outline_cases() + span_end_at_break_cases() +
                            negative_margin_cases() + float_beside_edges_cases() +
                            table_baseline_cases() + unbroken_run_cases())


def main():
    print(write_cases(FOLDER, page(), ("--text",)))


if __name__ == "__main__":
    main()
