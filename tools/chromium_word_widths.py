#!/usr/bin/env python3
"""Writes tests/render/drawing/word-widths.txt: how wide chromium sets short
words and one long sentence in the faces the project's set-up installs.

Each row is a span "<span style='font:SIZEpx FACE; white-space:pre'>TEXT</span>",
alone on its line; its width is the advance of its text, white space at its
end included. Words that end in a glyph reaching past its advance (f, t, m,
k in many faces) are among them: that reach is ink, not width. The boxes come
from tools/chromium-boxes.sh. Run it by hand from the repository root; never
from CI or a test.
"""

import html
import pathlib
import re
import subprocess
import sys
import tempfile

OUTPUT = pathlib.Path("tests/render/drawing/word-widths.txt")

FACES = ["Liberation Serif", "Liberation Sans", "DejaVu Serif", "DejaVu Sans"]
SIZES = [12, 16, 24.5, 40]
WORDS = ["of", "it", "out", "system", "Many", "left", "Staff", "milk", "fit", "AVA", "it ", "of  "]
SENTENCE = (
    "Of it, out of the system: many a soft fact left at the market with milk, kept from the "
    "staff; the draft of it then went out to Frank at night."
)


def rows():
    for face in FACES:
        for size in SIZES:
            for word in WORDS:
                yield face, size, word
        yield face, 16, SENTENCE


def page(cases) -> str:
    lines = [
        '<!DOCTYPE html><html><head><meta charset="utf-8"></head>'
        '<body style="margin:0">'
    ]
    for i, (face, size, text) in enumerate(cases):
        lines.append(
            f"<div><span id=r{i} style=\"font:{size}px '{face}'; white-space:pre\">"
            f"{html.escape(text)}</span></div>"
        )
    lines.append("</body></html>")
    return "\n".join(lines)


def main() -> int:
    cases = list(rows())
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work) / "words.html"
        source.write_text(page(cases), encoding="utf-8")
        boxes = subprocess.run(
            ["tools/chromium-boxes.sh", "--width", "1600", str(source)],
            check=True,
            capture_output=True,
            text=True,
        ).stdout
    width = {}
    for line in boxes.splitlines():
        match = re.match(r"r(\d+) x=\S+ y=\S+ w=(\S+)", line)
        if match:
            width[int(match.group(1))] = match.group(2)
    out = [
        "# How wide chromium sets each text, written by tools/chromium_word_widths.py:",
        "# face, size in px, chromium's width in px (to 0.01), and the text in quotes",
        "# (white space at its end is part of it), separated by '|'.",
    ]
    for i, (face, size, text) in enumerate(cases):
        out.append(f'{face}|{size:g}|{width[i]}|"{text}"')
    OUTPUT.write_text("\n".join(out) + "\n", encoding="utf-8")
    print(OUTPUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
