#!/usr/bin/env python3
"""Compares html2png's pictures of the pages in tools/chromium-comparison/pages
with chromium's. Run by hand, never from CI or a test.

  compare_with_chromium.py references [PAGE.html...]
      Makes chromium's picture of each page (all by default) beside it, with
      tools/make_reference_pictures.sh: 240 x 160 unless the page's first
      line reads <!-- picture: WIDTHxHEIGHT -->.
  compare_with_chromium.py run HTML2PNG [--out DIR] [PAGE.html...]
      Renders each page with that html2png at its picture's size and prints,
      per page, the share of pixels that differ from chromium's and the
      largest channel difference, then a summary. The pictures and a
      figures.tsv go to DIR (a fresh temporary folder by default).
  compare_with_chromium.py compare BEFORE AFTER [--out DIR]
      BEFORE and AFTER are each an html2png binary or the figures.tsv of an
      earlier run. Prints the pages whose share of differing pixels grew
      (worse), shrank (better), and, when both pictures are at hand, those
      whose picture changed at all. Exits 1 when a page got worse.

A pixel differs when one of its channels, on white, is more than --tolerance
(24) away from chromium's; edges and glyphs are anti-aliased differently, so
no page reaches 0 % with text on it.
"""

import argparse
import concurrent.futures
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PAGES = os.path.join(HERE, "chromium-comparison", "pages")
MAKE_REFERENCES = os.path.join(HERE, "make_reference_pictures.sh")
FIGURES = "figures.tsv"
# A share must move by more than this many percentage points to count as
# worse or better; the same binary gives the same pictures, so this only
# keeps rounding in a figures file from counting.
SHARE_STEP = 0.005
# Jobs at once: the machine is shared.
JOBS = 3


class Picture:
    """An 8-bit RGB picture, composited on white, as rows of bytes."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb


def _unfilter(data, width, height, bpp):
    stride = width * bpp
    out = bytearray(stride * height)
    prior = bytearray(stride)
    at = 0
    for y in range(height):
        kind = data[at]
        row = bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                row[i] = (row[i] + prior[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + ((left + prior[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = row[i - bpp] if i >= bpp else 0
                b = prior[i]
                c = prior[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                row[i] = (row[i] + pred) & 255
        elif kind != 0:
            raise ValueError("bad PNG filter %d" % kind)
        out[y * stride:(y + 1) * stride] = row
        prior = row
    return out


def read_png(path):
    """Reads a non-interlaced 8-bit PNG of any colour type."""
    width, height, colour, raw, palette, alpha = read_png_samples(path)
    if colour == 2:
        return Picture(width, height, bytes(raw))
    return _on_white(width, height, colour, raw, palette, alpha)


def read_png_samples(path):
    """(width, height, colour type, unfiltered samples, palette, tRNS) of a
    non-interlaced 8-bit PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        raise ValueError("%s is not a PNG" % path)
    at, idat, palette, alpha = 8, [], None, None
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if depth != 8 or interlace:
        raise ValueError("%s: only 8-bit, non-interlaced PNGs are read" % path)
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw = _unfilter(zlib.decompress(b"".join(idat)), width, height, channels)
    return width, height, colour, raw, palette, alpha


def _on_white(width, height, colour, raw, palette, alpha):
    rgb = bytearray(width * height * 3)
    for i in range(width * height):
        if colour == 6:
            r, g, b, a = raw[4 * i:4 * i + 4]
        elif colour == 4:
            r = g = b = raw[2 * i]
            a = raw[2 * i + 1]
        elif colour == 0:
            r = g = b = raw[i]
            a = 255
        else:
            index = raw[i]
            r, g, b = palette[3 * index:3 * index + 3]
            a = alpha[index] if alpha and index < len(alpha) else 255
        # On white, as the pictures are shown.
        rgb[3 * i] = (r * a + 255 * (255 - a) + 127) // 255
        rgb[3 * i + 1] = (g * a + 255 * (255 - a) + 127) // 255
        rgb[3 * i + 2] = (b * a + 255 * (255 - a) + 127) // 255
    return Picture(width, height, bytes(rgb))


def difference(a, b, tolerance):
    """(pixels that differ, all pixels, largest channel difference). Pixels
    that only one picture has differ by 255."""
    width, height = max(a.width, b.width), max(a.height, b.height)
    common_w, common_h = min(a.width, b.width), min(a.height, b.height)
    differing = width * height - common_w * common_h
    largest = 255 if differing else 0
    for y in range(common_h):
        ra = a.rgb[3 * y * a.width:3 * (y * a.width + common_w)]
        rb = b.rgb[3 * y * b.width:3 * (y * b.width + common_w)]
        if ra == rb:
            continue
        for x in range(0, 3 * common_w, 3):
            d = max(abs(ra[x] - rb[x]), abs(ra[x + 1] - rb[x + 1]), abs(ra[x + 2] - rb[x + 2]))
            if d > largest:
                largest = d
            if d > tolerance:
                differing += 1
    return differing, width * height, largest


def page_paths(names):
    if names:
        return [os.path.abspath(n) for n in names]
    return sorted(os.path.join(PAGES, n) for n in os.listdir(PAGES) if n.endswith(".html"))


def page_name(path):
    return os.path.splitext(os.path.basename(path))[0]


def render_and_measure(html2png, page, out, tolerance):
    name = page_name(page)
    reference = read_png(os.path.splitext(page)[0] + ".png")
    picture = os.path.join(out, name + ".png")
    run = subprocess.run([html2png, "--width", str(reference.width), "--height",
                          str(reference.height), page, picture], capture_output=True, text=True)
    if run.returncode != 0:
        return name, None, None, run.stderr.strip()
    differing, total, largest = difference(reference, read_png(picture), tolerance)
    return name, 100.0 * differing / total, largest, ""


def run_pages(html2png, out, pages, tolerance):
    """Renders and measures every page; returns {name: (share, largest)} and
    prints the figures as they are written to out/figures.tsv."""
    os.makedirs(out, exist_ok=True)
    html2png = os.path.abspath(html2png)
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        results = list(pool.map(lambda p: render_and_measure(html2png, p, out, tolerance), pages))
    figures = {}
    print("%-28s %8s %5s" % ("page", "differ %", "max"))
    with open(os.path.join(out, FIGURES), "w") as tsv:
        for name, share, largest, failure in results:
            if share is None:
                print("%-28s   failed: %s" % (name, failure))
                continue
            figures[name] = (share, largest)
            print("%-28s %8.2f %5d" % (name, share, largest))
            tsv.write("%s\t%.4f\t%d\n" % (name, share, largest))
    shares = [s for s, _ in figures.values()]
    if shares:
        print("summary: %d pages (%d failed), differing pixels mean %.2f %%, median %.2f %%, "
              "under 1 %%: %d, over 10 %%: %d" %
              (len(shares), len(results) - len(shares), statistics.mean(shares),
               statistics.median(shares), sum(s < 1 for s in shares),
               sum(s > 10 for s in shares)))
    print("pictures and %s in %s" % (FIGURES, out))
    return figures


def read_figures(path):
    figures = {}
    with open(path) as tsv:
        for line in tsv:
            name, share, largest = line.rstrip("\n").split("\t")
            figures[name] = (float(share), int(largest))
    return figures


def figures_of(side, out, pages, tolerance):
    """The figures of one side of a comparison and the folder of its pictures."""
    if side.endswith(".tsv"):
        return read_figures(side), os.path.dirname(os.path.abspath(side))
    print("== %s" % side)
    run_pages(side, out, pages, tolerance)
    return read_figures(os.path.join(out, FIGURES)), out


def compare(before, after, out, pages, tolerance):
    old, old_dir = figures_of(before, os.path.join(out, "before"), pages, tolerance)
    new, new_dir = figures_of(after, os.path.join(out, "after"), pages, tolerance)
    worse, better, changed = [], [], []
    for name in sorted(set(old) | set(new)):
        if name not in new or name not in old:
            print("%s: only %s has it" % (name, "before" if name in old else "after"))
            continue
        delta = new[name][0] - old[name][0]
        if delta > SHARE_STEP:
            worse.append((name, delta))
        elif delta < -SHARE_STEP:
            better.append((name, delta))
        else:
            a, b = os.path.join(old_dir, name + ".png"), os.path.join(new_dir, name + ".png")
            if os.path.exists(a) and os.path.exists(b) and difference(read_png(a), read_png(b), 0)[0]:
                changed.append(name)
    for title, rows in (("worse", worse), ("better", better)):
        print("%s: %d" % (title, len(rows)))
        for name, delta in rows:
            print("  %-28s %8.2f -> %6.2f %%  (%+.2f)" % (name, old[name][0], new[name][0], delta))
    print("changed, same share: %d%s" % (len(changed), "".join("\n  " + n for n in changed)))
    return 1 if worse else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tolerance", type=int, default=24,
                        help="channel difference a pixel may have and still match (24)")
    parser.add_argument("--out", help="folder for the pictures and figures")
    parser.add_argument("command", choices=["references", "run", "compare"])
    parser.add_argument("operands", nargs="*")
    args = parser.parse_intermixed_args()
    if args.command == "references":
        return subprocess.call([MAKE_REFERENCES] + page_paths(args.operands))
    out = args.out or tempfile.mkdtemp(prefix="chromium-comparison-")
    if args.command == "run":
        if not args.operands:
            parser.error("run needs an html2png binary")
        run_pages(args.operands[0], out, page_paths(args.operands[1:]), args.tolerance)
        return 0
    if len(args.operands) < 2:
        parser.error("compare needs BEFORE and AFTER")
    return compare(args.operands[0], args.operands[1], out, page_paths(args.operands[2:]),
                   args.tolerance)


if __name__ == "__main__":
    sys.exit(main())
