#!/usr/bin/env python3
"""The manuals' differential: installed HTML manuals laid out by two builds
and by chromium, every element's border box set against chromium's, to see
which real pages a change of the layout moved and whether nearer the browser
or further.

    tools/manuals_differential.py [--count 48] [--width 1024] [--jobs 3]
                                  [--work /tmp/manuals-differential] OLD NEW

OLD and NEW are build folders that hold layout-boxes. The manuals are the
HTML files under /usr/share/doc, taken in turn from each package so that no
package's many pages crowd out the others, spread evenly within a package.
Each is copied, with every element of its body given an id (an element that
has one keeps it; only the ids this script gives are compared, since a
page's own may repeat), into a mirror of its package's folder made of
symbolic links, so that its style sheets and images resolve as they do where
it is installed. Chromium lays each out in an iframe WIDTH pixels wide,
with a <base> naming that folder.

Per page: the elements compared, how many moved between the builds (by more
than 0.01 px), of those how many came nearer chromium and how many went
further, and how many lie more than a pixel off in each build; then the
furthest moves. Chromium's boxes are kept under WORK/chromium. Run by hand
from the repository root; never from CI or a test. Python's standard library
only.
"""

import argparse
import math
import os
import pathlib
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout_differential as differential  # noqa: E402

DOCS = pathlib.Path("/usr/share/doc")
PREFIX = "md"  # ids this script gives: md<number>
LARGEST = 400 * 1024  # bytes: bigger manuals slow chromium's batches for little
START_TAG = re.compile(r"<([a-zA-Z][a-zA-Z0-9-]*)(\s[^<>]*?)?(/?)>")
RAW_TEXT = re.compile(r"<(script|style|textarea|title)\b.*?</\1\s*>", re.I | re.S)
COMMENT = re.compile(r"<!--.*?-->", re.S)
HAS_ID = re.compile(r"""\sid\s*=""", re.I)
NO_BOX = {"br", "wbr", "script", "style", "head", "meta", "link", "title", "base", "html",
          "col", "colgroup", "param", "source", "track", "option", "optgroup", "area", "map"}


def manuals(count):
    """Up to COUNT manuals, one package at a time in turn."""
    by_package = {}
    for path in sorted(DOCS.rglob("*")):
        if path.suffix.lower() in (".html", ".htm") and path.is_file() \
                and not path.is_symlink() and 0 < path.stat().st_size <= LARGEST:
            by_package.setdefault(path.relative_to(DOCS).parts[0], []).append(path)
    quota = dict.fromkeys(by_package, 0)
    taken = 0
    while taken < count and any(quota[p] < len(by_package[p]) for p in by_package):
        for package in sorted(by_package):
            if taken < count and quota[package] < len(by_package[package]):
                quota[package] += 1
                taken += 1
    chosen = []
    for package, files in sorted(by_package.items()):
        q = quota[package]
        chosen += [files[i * len(files) // q] for i in range(q)]
    return chosen


def with_ids(text):
    """The page with an id on each element of its body that has none."""
    body = re.search(r"<body\b", text, re.I)
    start = body.start() if body else 0
    # Spans that hold no tags of their own: raw text and comments.
    skip = [(m.start(), m.end()) for m in RAW_TEXT.finditer(text)]
    skip += [(m.start(), m.end()) for m in COMMENT.finditer(text)]
    skip.sort()
    out, at, number, hole = [], 0, 0, 0

    def inside_skip(position):
        nonlocal hole
        while hole < len(skip) and skip[hole][1] <= position:
            hole += 1
        return hole < len(skip) and skip[hole][0] < position

    for match in START_TAG.finditer(text, start):
        name = match.group(1).lower()
        if inside_skip(match.start()) or name in NO_BOX or name == "body":
            continue
        if match.group(2) and HAS_ID.search(match.group(2)):
            continue
        number += 1
        out.append(text[at:match.end(1)])
        out.append(f' id="{PREFIX}{number}"')
        at = match.end(1)
    out.append(text[at:])
    return "".join(out)


def mirror(manual, work):
    """A folder of links mirroring the manual's package folder, where the
    page with ids may be written beside what it names."""
    package = manual.relative_to(DOCS).parts[0]
    target = work / "mirror" / package
    if not target.exists():
        target.parent.mkdir(parents=True, exist_ok=True)
        for folder, dirs, files in os.walk(DOCS / package):
            here = target / pathlib.Path(folder).relative_to(DOCS / package)
            here.mkdir(parents=True, exist_ok=True)
            for name in files:
                (here / name).symlink_to(pathlib.Path(folder) / name)
    return target / manual.relative_to(DOCS / package)


def read_text(path):
    data = path.read_bytes()
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("latin-1")


def with_base(page, folder):
    """The page with a <base> naming its folder, for chromium's srcdoc frames."""
    base = f'<base href="{folder.as_uri()}/">'
    head = re.search(r"<head\b[^>]*>", page, re.I)
    if head:
        return page[:head.end()] + base + page[head.end():]
    return base + page


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--count", type=int, default=48)
    parser.add_argument("--width", type=int, default=1024)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--worst", type=int, default=25, help="lines of the list of moves")
    parser.add_argument("--work", default="/tmp/manuals-differential")
    args = parser.parse_args()
    work = pathlib.Path(args.work)
    shutil.rmtree(work / "mirror", ignore_errors=True)
    differential.VIEWPORT = (args.width, 768)
    chosen = manuals(args.count)
    files, ours_pages, chromium_pages = {}, {}, {}
    for number, manual in enumerate(chosen):
        page = with_ids(read_text(manual))
        copy = mirror(manual, work)
        copy.unlink()
        copy.write_text(page, encoding="utf-8")
        files[number] = copy
        ours_pages[number] = page
        chromium_pages[number] = with_base(page, copy.parent)
    chromium = differential.chromium_boxes(chromium_pages, work / "chromium", args.jobs)

    def ours(build):
        tool = str(pathlib.Path(build) / "layout-boxes")
        found = {}
        for number, path in files.items():
            found.update({number: differential.our_batch(
                tool, ["--width", str(args.width), path]).get(str(path), {})})
        return found

    old, new = ours(args.old), ours(args.new)
    totals = dict(compared=0, moved=0, nearer=0, further=0, off_old=0, off_new=0)
    moves, lines = [], []
    for number, manual in enumerate(chosen):
        counts = dict.fromkeys(totals, 0)
        for ident, theirs in chromium[number].items():
            a, b = old[number].get(ident), new[number].get(ident)
            if not ident.startswith(PREFIX) or theirs is None or a is None or b is None:
                continue
            counts["compared"] += 1
            da, db = differential.distance(a, theirs), differential.distance(b, theirs)
            counts["off_old"] += da > differential.OFF
            counts["off_new"] += db > differential.OFF
            if differential.distance(a, b) > differential.SAME:
                counts["moved"] += 1
                if db < da - differential.SAME:
                    counts["nearer"] += 1
                elif db > da + differential.SAME:
                    counts["further"] += 1
                    moves.append((db - da, manual, ident, a, b, theirs))
        for key in totals:
            totals[key] += counts[key]
        name = str(manual.relative_to(DOCS))
        lines.append(f"{counts['compared']:6d} {counts['moved']:6d} {counts['nearer']:6d} "
                     f"{counts['further']:6d} {counts['off_old']:6d} {counts['off_new']:6d}  {name}")
    moved_pages = sum(1 for line in lines if int(line.split()[1]) > 0)
    print(f"{len(chosen)} manuals at {args.width} px; {moved_pages} with elements that moved")
    print(" elems  moved nearer further  off-old off-new  manual")
    print("\n".join(lines))
    print(f"{totals['compared']:6d} {totals['moved']:6d} {totals['nearer']:6d} "
          f"{totals['further']:6d} {totals['off_old']:6d} {totals['off_new']:6d}  in all")
    if moves:
        print("\nthe furthest moves (+px: old | new | chromium):")
        for gain, manual, ident, a, b, theirs in sorted(moves, key=lambda m: -m[0])[:args.worst]:
            print(f"  +{gain:.2f} {manual.relative_to(DOCS)} {ident}: {differential.text_box(a)} | "
                  f"{differential.text_box(b)} | {differential.text_box(theirs)}")
    return 0 if all(math.isfinite(v) for boxes in new.values() for box in boxes.values()
                    if box for v in box) else 1


if __name__ == "__main__":
    sys.exit(main())
