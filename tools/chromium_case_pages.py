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
