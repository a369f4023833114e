#!/usr/bin/env python3
"""Writes tests/render/foundation/line-break-pairs.txt: where chromium breaks a
line between two characters that touch across an inline element's edge.

For every pair (A, B) of the characters below, a block 120 px wide holds
"xxxx yy<span>A</span><b><span style='padding-right:150px'>B</span>zz</b>":
the line cannot hold B, so A stays on the first line exactly when a break may
come between A and B. The boxes come from tools/chromium-boxes.sh. Run it by
hand from the repository root; never from CI or a test.
"""

import html
import pathlib
import re
import subprocess
import sys
import tempfile

OUTPUT = pathlib.Path("tests/render/foundation/line-break-pairs.txt")

# Printable ASCII, then brackets, quotes, dashes, spaces and joiners,
# punctuation and signs of other scripts, letters, ideographs and kana.
CHARACTERS = [chr(c) for c in range(0x21, 0x7F)] + [
    chr(c)
    for c in (
        0xA0, 0xA1, 0xA2, 0xA3, 0xA5, 0xA7, 0xA9, 0xAB, 0xAD, 0xAE, 0xB0, 0xB1, 0xB6, 0xB7,
        0xBA, 0xBB, 0xBF, 0xD7, 0xDF, 0xE9, 0xF7, 0xF8, 0x3A9, 0x3B1, 0x416, 0x451, 0x5D0,
        0x628, 0x663, 0x915, 0xE01, 0x200B, 0x2010, 0x2011, 0x2013, 0x2014, 0x2018, 0x2019,
        0x201A, 0x201C, 0x201D, 0x201E, 0x2020, 0x2022, 0x2026, 0x2030, 0x2032, 0x2039,
        0x203A, 0x2060, 0x20AC, 0x20B9, 0x2122, 0x2212, 0x3001, 0x3002, 0x3008, 0x3009,
        0x300C, 0x300D, 0x3010, 0x3011, 0x3041, 0x3042, 0x30A2, 0x30FB, 0x30FC, 0x6F22,
        0xAC00, 0xFF01, 0xFF08, 0xFF09, 0xFF0C, 0xFF1A, 0xFF1F, 0x1F600,
    )
]


def page() -> str:
    rows = [
        '<!DOCTYPE html><html><head><meta charset="utf-8"></head>'
        '<body style="margin:0; font:16px DejaVu Sans">'
    ]
    for i, before in enumerate(CHARACTERS):
        for j, after in enumerate(CHARACTERS):
            rows.append(
                f'<div style="width:120px">xxxx yy<span id=a{i}_{j}>{html.escape(before)}</span>'
                f'<b><span id=b{i}_{j} style="padding-right:150px">{html.escape(after)}</span>'
                "zz</b></div>"
            )
    rows.append("</body></html>")
    return "\n".join(rows)


def main() -> int:
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work) / "pairs.html"
        source.write_text(page(), encoding="utf-8")
        boxes = subprocess.run(
            ["tools/chromium-boxes.sh", str(source)], check=True, capture_output=True, text=True
        ).stdout
    top = {}
    for line in boxes.splitlines():
        match = re.match(r"(\w+) x=\S+ y=(\S+)", line)
        if match:
            top[match.group(1)] = float(match.group(2))
    out = [
        "# Where chromium breaks a line between two characters that touch across an",
        "# inline element's edge, written by tools/chromium_break_pairs.py. The next",
        "# line lists the characters as hexadecimal code points; then one row per",
        "# character before the edge, one column per character after it: '|' where",
        "# the line may break, '.' where it may not.",
        " ".join(f"{ord(c):X}" for c in CHARACTERS),
    ]
    count = len(CHARACTERS)
    for i in range(count):
        out.append(
            "".join("|" if top[f"a{i}_{j}"] != top[f"b{i}_{j}"] else "." for j in range(count))
        )
    OUTPUT.write_text("\n".join(out) + "\n", encoding="ascii")
    print(OUTPUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
