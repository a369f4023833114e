#!/usr/bin/env python3
"""Writes tests/render/layout/inline-break-cases.txt: how chromium lays out
short lines of monospace text where a <wbr>, an empty box or a preserved tab
stands next to the edges of inline elements.

Each case is a block "<div style='font:20px/30px monospace; STYLE'>CONTENT</div>"
in which "<m>" stands for the marker "<span id=m>M</span>". The table keeps
the number of lines the block holds and the line and column (in character
widths from the block's content edge) where the marker starts. Lengths in the
cases are in ch, so the answers hold for any monospace font: html-layout's
fixed metrics and chromium's DejaVu Sans Mono alike. The boxes come from
tools/chromium-boxes.sh. Run it by hand from the repository root; never from
CI or a test.
"""

import pathlib
import re
import subprocess
import sys
import tempfile

OUTPUT = pathlib.Path("tests/render/layout/inline-break-cases.txt")
LINE_HEIGHT = 30
MARKER = "<span id=m>M</span>"

NARROW = "width:1px"
WORD = "width:5.5ch"
ABS = '<span style="position:absolute"></span>'

# Left out: chromium gives a <wbr> that opens a block a line of its own when
# the word after it does not fit ("<wbr>Donau" in a 1 px box is two lines
# tall); we keep that word on the first line, as an empty span would.
#
# name, block style, content ("\t" and "\n" are the characters themselves).
CASES = [
    # A <wbr> is a break opportunity wherever it stands among inline edges.
    ("wbr-words", WORD, "Donau<wbr>dampf<wbr>schiff<wbr>fahrt"),
    ("wbr-end-of-element", WORD, "<b>Donau<wbr></b>dampf"),
    ("wbr-between-elements", WORD, "<b>Donau</b><wbr><i>dampf</i>"),
    ("wbr-start-of-element", WORD, "Donau<b><wbr>dampf</b>"),
    ("wbr-nested", WORD, "Donau<span><span><wbr></span></span>dampf"),
    ("wbr-then-empty-span", WORD, "Donau<wbr><span></span>dampf"),
    ("wbr-twice", NARROW, "ab<wbr><wbr>cd"),
    ("wbr-after-space", NARROW, "aa <wbr>bb"),
    ("wbr-last", NARROW, "Donau<wbr>"),
    ("wbr-after-bracket", NARROW, "a(<wbr>b"),
    ("wbr-before-comma", NARROW, "ab<wbr>,cd"),
    ("wbr-nowrap", NARROW + ";white-space:nowrap", "Donau<wbr>dampf"),
    ("wbr-pre", NARROW + ";white-space:pre", "Donau<wbr>dampf"),
    ("wbr-pre-wrap", NARROW + ";white-space:pre-wrap", "Donau<wbr>dampf"),
    ("wbr-then-absolute", NARROW, "ab" + ABS + "<wbr>cd"),
    # Boxes that take no room on the line are no break opportunity.
    ("empty-span", NARROW, "ab<span></span>cd"),
    ("absolute", NARROW, "ab" + ABS + "cd"),
    ("fixed", NARROW, 'ab<span style="position:fixed"></span>cd'),
    ("absolute-with-text", NARROW, 'ab<span style="position:absolute">zz</span>cd'),
    ("absolute-in-span", NARROW, "ab<b>" + ABS + "</b>cd"),
    ("absolute-between-elements", NARROW, "<b>ab</b>" + ABS + "<i>cd</i>"),
    ("absolute-after-space", NARROW, "ab " + ABS + "cd"),
    ("relative", NARROW, 'ab<span style="position:relative"></span>cd'),
    ("display-none", NARROW, 'ab<span style="display:none">x</span>cd'),
    ("float", NARROW, 'ab<span style="float:left"></span>cd'),
    # A preserved tab advances to the next multiple of eight spaces of the
    # block's font from the block's content edge.
    ("tab", "white-space:pre", "x\t<m>"),
    ("tab-after-nine", "white-space:pre", "abcdefghi\t<m>"),
    ("tab-after-seven", "white-space:pre", "abcdefg\t<m>"),
    ("tab-at-a-stop", "white-space:pre", "abcdefgh\t<m>"),
    ("tab-twice", "white-space:pre", "\t\t<m>"),
    ("tab-in-span", "white-space:pre", "a<span>b\t</span><m>"),
    ("tab-between-elements", "white-space:pre", "<b>abc</b>\t<i>de\t</i><m>"),
    ("tab-after-padding", "white-space:pre", '<span style="padding-left:7ch">a</span>\t<m>'),
    ("tab-on-second-line", "white-space:pre", "abc\nd\t<m>"),
    ("tab-with-indent", "white-space:pre;text-indent:3ch", "a\t<m>"),
    ("tab-with-indent-to-stop", "white-space:pre;text-indent:7ch", "a\t<m>"),
    # Stops lie left of the content edge too.
    ("tab-with-negative-indent", "white-space:pre;text-indent:-2ch", "\t<m>"),
    ("tab-with-indent-past-a-stop", "white-space:pre;text-indent:-10ch", "\t<m>"),
    ("tab-under-half-a-space-before-a-stop", "white-space:pre;text-indent:-8.25ch", "\t<m>"),
    ("tab-in-smaller-font", "white-space:pre", '<span style="font-size:10px">a\t</span><m>'),
    (
        "tab-under-half-a-space",
        "white-space:pre",
        'abcdefg<span style="font-size:16px">h</span>\t<m>',
    ),
    (
        "tab-after-inline-block",
        "white-space:pre",
        '<span style="display:inline-block;width:10ch"></span>\t<m>',
    ),
    (
        "tab-inside-inline-block",
        "white-space:pre",
        'xyz<span style="display:inline-block">ab\t<m></span>',
    ),
    (
        "tab-beside-float",
        "white-space:pre",
        '<span style="float:left;width:3ch;height:1px"></span>a\t<m>',
    ),
    (
        "tab-after-wrap",
        "white-space:pre-wrap;width:16.5ch",
        "<span>aaaa bbbb cccc</span> <span>ddd</span> <span>e</span>\t<m>",
    ),
    ("tab-pre-wrap", "white-space:pre-wrap", "a\t<m>"),
    ("tab-pre-line", "white-space:pre-line", "a\t<m>"),
    ("tab-normal", "", "a\t<m>"),
    ("tab-nowrap", "white-space:nowrap", "a\t<m>"),
]


def block(index: int, style: str, content: str) -> str:
    body = content.replace("<m>", MARKER.replace("id=m", f"id=m{index}"))
    return f'<div id=c{index} style="font:20px/30px monospace;{style}">{body}</div>'


def page() -> str:
    rows = ['<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="margin:0">']
    rows.append('<span id=ref style="font:20px monospace">MMMMMMMMMM</span>')
    rows += [block(i, style, content) for i, (_, style, content) in enumerate(CASES)]
    rows.append("</body></html>")
    return "\n".join(rows)


def escaped(text: str) -> str:
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def main() -> int:
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work) / "cases.html"
        source.write_text(page(), encoding="utf-8")
        boxes = subprocess.run(
            ["tools/chromium-boxes.sh", str(source)], check=True, capture_output=True, text=True
        ).stdout
    box = {}
    for line in boxes.splitlines():
        match = re.match(r"(\w+) x=(\S+) y=(\S+) w=(\S+) h=(\S+)", line)
        if match:
            box[match.group(1)] = tuple(float(v) for v in match.groups()[1:])
    advance = box["ref"][2] / 10
    out = [
        "# How chromium lays out a <wbr>, an empty box or a preserved tab among the",
        "# edges of inline elements, written by tools/chromium_inline_cases.py. One",
        "# case a line, fields parted by tabs: name, style, content, lines, marker.",
        "# The content goes in <div style='font:20px/30px monospace;STYLE'>, with \\t",
        "# and \\n for a tab and a line feed, and <m> for <span id=m>M</span>. Lines",
        "# is the block's height in 30 px lines; marker is LINE:COLUMN where the",
        "# marker starts, in lines and character widths from the block's content",
        "# corner, or - when the case has none.",
    ]
    failed = False
    for i, (name, style, content) in enumerate(CASES):
        x, y, _, height = box[f"c{i}"]
        lines = round(height / LINE_HEIGHT)
        marker = "-"
        if f"m{i}" in box:
            mx, my, _, _ = box[f"m{i}"]
            column = (mx - x) / advance
            if abs(column - round(column)) > 0.05:
                print(f"{name}: the marker stands between columns ({column:.2f})", file=sys.stderr)
                failed = True
            marker = f"{int((my - y) // LINE_HEIGHT)}:{round(column)}"
        out.append("\t".join([name, style, escaped(content), str(lines), marker]))
    OUTPUT.write_text("\n".join(out) + "\n", encoding="utf-8")
    print(OUTPUT)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
