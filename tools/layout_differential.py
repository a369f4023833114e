#!/usr/bin/env python3
"""The layout differential: random pages of nested boxes (tools/layout-nests,
made from seeds by tools/support/LayoutNestPages.cpp) laid out by two builds
and by chromium, each element's border box set against chromium's.

    tools/layout_differential.py [--first 1] [--last 4000] [--jobs 3]
                                 [--work /tmp/layout-differential] OLD NEW

OLD and NEW are build folders that hold layout-boxes (build it with
`cmake --build BUILD --target layout-boxes layout-nests`); the pages come
from NEW's layout-nests, and are laid out at a viewport of 800 x 600 with the
real fonts. An element's distance is the largest of the differences of x, y,
width and height between its border box and chromium's. The report gives,
for the elements both builds and chromium place, how many came nearer
chromium in NEW, went further or stayed; how many lie more than a pixel off
in each; how many boxes of NEW are not finite. Of those that went further,
the ones that went further within their parent too (the distance of their
box placed in their nearest ancestor with an id, so that a parent's move is
not counted again), by the kinds of their parent and their own (the ids say
the kinds), and the furthest of them with their seed, id and the kinds on
their path.

Chromium's boxes are kept per seed and page under WORK/chromium, since the
browser does not change between runs: many pages are laid out in one launch,
each in an iframe of 800 x 600 as its own viewport. Run by hand from the
repository root; never from CI or a test. Python's standard library only.
"""

import argparse
import concurrent.futures
import hashlib
import html
import html.parser
import math
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

VIEWPORT = (800, 600)
CHROMIUM_BATCH = 100  # pages per browser launch
OURS_BATCH = 250  # pages per layout-boxes run
SAME = 0.01  # distances closer than this count as the same
OFF = 1.0  # an element further than this from chromium is off
BOX = re.compile(r"^(\S+) x=(\S+) y=(\S+) w=(\S+) h=(\S+)$")

CHROMIUM_SCRIPT = """<script>
addEventListener('load', () => {
  const round = v => Math.round(v * 100) / 100;
  const lines = [];
  for (const frame of document.querySelectorAll('iframe')) {
    lines.push('page ' + frame.id.slice(1));
    const view = frame.contentWindow;
    for (const e of frame.contentDocument.querySelectorAll('[id]')) {
      const r = e.getBoundingClientRect();
      lines.push(e.id + ' x=' + round(r.x + view.scrollX) + ' y=' + round(r.y + view.scrollY) +
                 ' w=' + round(r.width) + ' h=' + round(r.height));
    }
  }
  const out = document.createElement('pre');
  out.id = '__boxes';
  out.textContent = '\\n' + lines.join('\\n') + '\\n';
  document.documentElement.appendChild(out);
});
</script>"""


def parse_boxes(text):
    """{page name: {id: (x, y, w, h) or None}} from lines "page NAME" and
    "ID x=.. y=.. w=.. h=.." or "ID missing"."""
    pages, boxes = {}, None
    for line in text.splitlines():
        if line.startswith("page "):
            boxes = pages.setdefault(line[5:], {})
            continue
        match = BOX.match(line)
        if boxes is None:
            continue
        if match:
            boxes[match[1]] = tuple(float(v) for v in match.groups()[1:])
        elif line.endswith(" missing"):
            boxes[line[:-8]] = None
    return pages


def page_key(seed, page):
    return f"{seed}-{hashlib.sha1(page.encode()).hexdigest()[:12]}"


def chromium_batch(pages):
    """Chromium's boxes of [(key, page)], laid out in one launch."""
    frames = "".join(f'<iframe id=f{key} srcdoc="{html.escape(page, quote=True)}"></iframe>\n'
                     for key, page in pages)
    batch = ("<!DOCTYPE html><html><head><style>body { margin: 0 } iframe { display: block; "
             f"width: {VIEWPORT[0]}px; height: {VIEWPORT[1]}px; border: 0 }}</style></head><body>\n"
             + frames + CHROMIUM_SCRIPT + "</body></html>\n")
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work) / "batch.html"
        source.write_text(batch, encoding="utf-8")
        dom = subprocess.run(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--hide-scrollbars", "--force-device-scale-factor=1",
             f"--user-data-dir={work}/profile", f"--window-size={VIEWPORT[0]},{VIEWPORT[1]}",
             "--dump-dom", source.as_uri()],
            capture_output=True, text=True, timeout=600).stdout
    start, end = dom.find('<pre id="__boxes">'), dom.rfind("</pre>")
    if start < 0 or end < start:
        raise RuntimeError("chromium gave no boxes for a batch")
    return parse_boxes(html.unescape(dom[start:end].split(">", 1)[1]))


def chromium_boxes(pages, cache, jobs):
    """Chromium's boxes of {seed: page}, from the cache or the browser."""
    cache.mkdir(parents=True, exist_ok=True)
    keys = {seed: page_key(seed, page) for seed, page in pages.items()}
    wanted = [(keys[s], pages[s]) for s in sorted(pages) if not (cache / f"{keys[s]}.txt").exists()]
    batches = [wanted[i:i + CHROMIUM_BATCH] for i in range(0, len(wanted), CHROMIUM_BATCH)]
    if batches:
        print(f"chromium: {len(wanted)} pages in {len(batches)} launches", file=sys.stderr)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for batch, found in zip(batches, pool.map(chromium_batch, batches)):
            for key, _ in batch:
                if key not in found:
                    raise RuntimeError(f"chromium gave no boxes for page {key}")
                lines = [f"{i} x={b[0]:g} y={b[1]:g} w={b[2]:g} h={b[3]:g}"
                         for i, b in found[key].items()]
                (cache / f"{key}.txt").write_text("page x\n" + "\n".join(lines) + "\n")
    return {seed: parse_boxes((cache / f"{keys[seed]}.txt").read_text())["x"] for seed in pages}


def our_batch(tool, files):
    out = subprocess.run([tool, *map(str, files)], capture_output=True, text=True, timeout=1200,
                         check=True).stdout
    return parse_boxes(out)


def our_boxes(build, folder, seeds, jobs):
    """{seed: {id: box}} from BUILD/layout-boxes."""
    tool = str(pathlib.Path(build) / "layout-boxes")
    files = [folder / f"{seed}.html" for seed in seeds]
    batches = [files[i:i + OURS_BATCH] for i in range(0, len(files), OURS_BATCH)]
    found = {}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for part in pool.map(lambda batch: our_batch(tool, batch), batches):
            found.update(part)
    return {seed: found[str(folder / f"{seed}.html")] for seed in seeds}


class KindPaths(html.parser.HTMLParser):
    """The kinds of the boxes from the page's top down to each id, and the id
    of each one's nearest ancestor with an id."""

    def __init__(self):
        super().__init__()
        self.stack, self.paths, self.parents = [], {}, {}

    def handle_starttag(self, tag, attrs):
        ident = dict(attrs).get("id") or ""
        if ident:
            self.parents[ident] = next((i for i in reversed(self.stack) if i), "")
        self.stack.append(ident)
        if ident:
            self.paths[ident] = ">".join(i.split("_", 1)[-1] for i in self.stack if i)

    def handle_endtag(self, tag):
        if self.stack:
            self.stack.pop()


def kind_paths(page):
    parser = KindPaths()
    parser.feed(page)
    return parser.paths, parser.parents


def distance(ours, theirs):
    if not all(math.isfinite(v) for v in ours):
        return math.inf
    return max(abs(a - b) for a, b in zip(ours, theirs))


def own_distance(boxes, theirs, ident, parent):
    """The distance of an element's box placed in its parent's, so that a
    parent's move does not count again."""
    a, b = boxes[ident], theirs[ident]
    pa, pb = boxes.get(parent), theirs.get(parent)
    if pa is None or pb is None:
        pa = pb = (0, 0)
    return distance((a[0] - pa[0], a[1] - pa[1], a[2], a[3]), (b[0] - pb[0], b[1] - pb[1], b[2], b[3]))


def text_box(box):
    return "missing" if box is None else "(%g, %g) %g x %g" % box


def report(pages, chromium, old, new, worst):
    nearer = further = same = off_old = off_new = missing = infinite = total = 0
    moved = []  # (how much further, own part of it, seed, id, path, old, new, chromium)
    for seed in sorted(pages):
        paths, parents = kind_paths(pages[seed])
        theirs_all = chromium[seed]
        for ident, theirs in theirs_all.items():
            a, b = old[seed].get(ident), new[seed].get(ident)
            if theirs is None or a is None or b is None:
                missing += 1
                continue
            total += 1
            da, db = distance(a, theirs), distance(b, theirs)
            infinite += not math.isfinite(db)
            off_old += da > OFF
            off_new += db > OFF
            if db < da - SAME:
                nearer += 1
            elif db > da + SAME:
                further += 1
                parent = parents.get(ident, "")
                own = (own_distance(new[seed], theirs_all, ident, parent) -
                       own_distance(old[seed], theirs_all, ident, parent))
                moved.append((db - da, own, seed, ident, paths.get(ident, "?"), a, b, theirs))
            else:
                same += 1
    lines = [
        f"pages {len(pages)}, elements compared {total} (not placed by one of the three: {missing})",
        f"nearer chromium {nearer}, further {further}, the same {same}",
        f"more than {OFF:g} px off: old {off_old}, new {off_new}",
        f"boxes not finite in new: {infinite}",
    ]
    if not moved:
        return "\n".join(lines) + "\n"
    # An element that only follows its parent further off adds nothing of
    # its own: the lists below count those that moved within their parents.
    own_moved = [entry for entry in moved if entry[1] > SAME]
    groups = {}
    for entry in own_moved:
        groups.setdefault(">".join(entry[4].split(">")[-2:]), []).append(entry)
    lines.append(f"further within their parents too: {len(own_moved)}")
    lines.append("")
    lines.append("those, by their parent's kind and their own (count, worst):")
    ordered = sorted(groups.items(), key=lambda g: (-len(g[1]), -max(e[1] for e in g[1])))
    for path, entries in ordered[:worst]:
        top = max(entries, key=lambda e: e[1])
        lines.append(f"  {len(entries):5d}  {path}  (seed {top[2]} {top[3]}, +{top[1]:.2f} px)")
    lines.append("")
    lines.append("the furthest within their parents (seed id [path] +own/+all: old | new | chromium):")
    for gain, own, seed, ident, path, a, b, theirs in sorted(
            own_moved, key=lambda e: -e[1])[:worst]:
        lines.append(f"  {seed} {ident} [{path}] +{own:.2f}/+{gain:.2f}: {text_box(a)} | "
                     f"{text_box(b)} | {text_box(theirs)}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--last", type=int, default=4000)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--worst", type=int, default=25, help="lines of each list")
    parser.add_argument("--work", default="/tmp/layout-differential")
    args = parser.parse_args()
    work = pathlib.Path(args.work)
    folder = work / "pages"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    subprocess.run([str(pathlib.Path(args.new) / "layout-nests"), "--to", str(folder),
                    str(args.first), str(args.last)], check=True)
    seeds = range(args.first, args.last + 1)
    pages = {seed: (folder / f"{seed}.html").read_text() for seed in seeds}
    chromium = chromium_boxes(pages, work / "chromium", args.jobs)
    old = our_boxes(args.old, folder, seeds, args.jobs)
    new = our_boxes(args.new, folder, seeds, args.jobs)
    sys.stdout.write(report(pages, chromium, old, new, args.worst))


if __name__ == "__main__":
    main()
