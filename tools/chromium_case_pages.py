"""Writes a page of cases and chromium's boxes of it: FOLDER/cases.html and
FOLDER/cases.txt, the boxes of the page's elements that carry an id, from
tools/chromium-boxes.sh run with the options given. For the tools/chromium_*.py
scripts, run by hand from the repository root; never from CI or a test.
"""

import pathlib
import subprocess


def write_cases(folder: pathlib.Path, page: str, options: tuple = ()) -> pathlib.Path:
    folder.mkdir(parents=True, exist_ok=True)
    source = folder / "cases.html"
    source.write_text(page, encoding="ascii")
    command = ["tools/chromium-boxes.sh", *options, str(source)]
    boxes = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    (folder / "cases.txt").write_text(boxes, encoding="ascii")
    return source


def case_blocks_page(script: str, cases: list) -> str:
    """A page of cases (name, style of the case's block, content), each in a
    block of class "case" whose id is its name, in DejaVu Sans 16px/20px."""
    rows = [
        "<!DOCTYPE html>",
        f"<!-- Written by tools/{script}; expected boxes in cases.txt. -->",
        "<html><head><style>body { margin: 8px; font: 16px/20px 'DejaVu Sans' }"
        " .case { position: relative; display: flow-root; margin-bottom: 40px }"
        "</style></head><body>",
    ]
    for name, style, content in cases:
        rows.append(f'<div id={name} class=case style="{style}">{content}</div>')
    rows.append("</body></html>")
    return "\n".join(rows) + "\n"
