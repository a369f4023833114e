#!/usr/bin/env python3
"""Times html2png, svg2png and md2html of two builds over sets of files and
prints, per set, the CPU and output size of the new build against the old.
Run by hand before landing a change that touches a tool's path; never from
CI or a test.

    tools/cost_net.py OLD_DIR NEW_DIR [--sets NAME,...] [--runs N] [--quick]
                      [--jobs J] [--svg-dir PATH ...] [--csv FILE] [--cache DIR]

OLD_DIR and NEW_DIR hold the tools (for example /work/base/build-release and
build-release). Every file is run OLD, NEW, NEW, OLD, ... (the order swaps
each round), N times each (3); a file's figure is its minimum CPU (user +
sys of the whole process, from the kernel's accounting of the reaped child)
and its output size. A set's ratio is the sum of its new figures over the
sum of its old ones, over the files both builds converted; a set whose CPU
ratio passes 1.05 is flagged. Below the table stand, per set, the files of
0.1 s or more whose own ratio passes 1.05, those that added most first.

Sets (all by default):
  doc-html      HTML pages under /usr/share/doc, html2png --width 1024
  doc-md        Markdown pages under /usr/share/doc (.md.gz unpacked), md2html
  doc-md-png    the same pages through md2html, then html2png --width 1024
  svg-reftests  the SVGs of /work/shared/reftests/*.tar.gz, svg2png
  svg-installed SVGs under /usr/share, svg2png
  svg-NAME      each --svg-dir PATH: the SVGs under PATH (NAME its base name)
  generated     the pages of tools/make_bench_pages.py and bench/make_samples.py
  hostile       dense dashes, an ordinary drawing of 150,000 dashes (300
                lines, alone and as an <img>), rounded dashed and dotted
                borders, tall pages of bordered inline blocks, code-span
                openers of every length, nested layouts

A set of many files is sampled evenly by size, smallest and largest kept;
--quick takes a few files of each set and the lighter generated shapes.
"""

import argparse
import concurrent.futures
import gzip
import os
import shutil
import signal
import subprocess
import sys
import tarfile
import tempfile
import threading

TOOLS = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(TOOLS)
FLAG_ABOVE = 1.05
NOTICED_CPU = 0.1  # seconds: files below are listed by no flag of their own
RUN_TIMEOUT = 300.0  # seconds of wall time for one process
HTML_HEAD = '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>\n'

# --quick keeps to files up to this size, so no single page dominates it.
QUICK_LARGEST = 256 * 1024

# Files per set: (full run, --quick).
SET_FILES = {
    "doc-html": (48, 6),
    "doc-md": (300, 12),
    "doc-md-png": (24, 4),
    "svg-reftests": (200, 20),
    "svg-installed": (300, 20),
    "svg-dir": (400, 20),
}


# ---- one process, timed ----

class Step:
    """One process of a file's conversion: the tool, its arguments (IN and OUT
    stand for the input and output paths), and whether its standard output
    is the output, written after HTML_HEAD."""

    def __init__(self, tool, args, stdout_out=False, head=""):
        self.tool = tool
        self.args = args
        self.stdout_out = stdout_out
        self.head = head


class Conversion:
    """A file and the steps that convert it; the last step's output is the
    one measured. With two steps the first one's output is the second's input."""

    def __init__(self, path, steps, name=None):
        self.path = path
        self.steps = steps
        self.name = name or path


def run_process(argv, stdout_path, append):
    """Runs argv to its end; returns (cpu seconds, exit status), status None
    when it had to be killed."""
    flags = os.O_WRONLY | os.O_CREAT | (os.O_APPEND if append else os.O_TRUNC)
    actions = [(os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, stdout_path or os.devnull, flags, 0o644),
               (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    killed = threading.Event()

    def kill():
        killed.set()
        os.kill(pid, signal.SIGKILL)

    timer = threading.Timer(RUN_TIMEOUT, kill)
    timer.start()
    try:
        _, status, usage = os.wait4(pid, 0)
    finally:
        timer.cancel()
    cpu = usage.ru_utime + usage.ru_stime
    return cpu, None if killed.is_set() else os.waitstatus_to_exitcode(status)


def convert_once(conversion, build, work):
    """One conversion by the build's tools in the folder work: (cpu seconds,
    output bytes, exit status of the first step that failed or 0)."""
    total = 0.0
    source = conversion.path
    for index, step in enumerate(conversion.steps):
        out = os.path.join(work, "out%d%s" % (index, ".html" if step.stdout_out else ".png"))
        argv = [os.path.join(build, step.tool)]
        argv += [source if a == "IN" else out if a == "OUT" else a for a in step.args]
        if step.stdout_out:
            with open(out, "w") as f:
                f.write(step.head)
        elif os.path.exists(out):
            os.remove(out)
        cpu, status = run_process(argv, out if step.stdout_out else None, step.stdout_out)
        total += cpu
        if status != 0:
            return total, 0, "killed" if status is None else status
        source = out
    return total, os.path.getsize(source) if os.path.exists(source) else 0, 0


class Figures:
    def __init__(self, conversion):
        self.name = conversion.name
        self.cpu = {"old": float("inf"), "new": float("inf")}
        self.size = {"old": 0, "new": 0}
        self.status = {"old": 0, "new": 0}

    def both_ran(self):
        return self.status["old"] == 0 and self.status["new"] == 0


def measure(conversion, builds, runs):
    """The file's minimum CPU and output size for each build, runs alternated."""
    figures = Figures(conversion)
    with tempfile.TemporaryDirectory(prefix="cost-net-") as work:
        for round_ in range(runs):
            order = ("old", "new") if round_ % 2 == 0 else ("new", "old")
            for which in order:
                cpu, size, status = convert_once(conversion, builds[which], work)
                figures.cpu[which] = min(figures.cpu[which], cpu)
                figures.size[which] = size
                if status != 0:
                    figures.status[which] = status
            if not figures.both_ran():
                break
    return figures


# ---- the sets ----

def files_under(root, suffixes):
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if not name.lower().endswith(suffixes):
                continue
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                continue
            real = os.path.realpath(path)
            if real not in found and os.path.getsize(real) > 0:
                found[real] = path
    return sorted(found.values())


def spread_by_size(paths, count):
    """count of paths, evenly over their sizes, the smallest and largest kept."""
    paths = sorted(paths, key=lambda p: (os.path.getsize(p), p))
    if len(paths) <= count:
        return paths
    if count == 1:
        return paths[-1:]
    step = (len(paths) - 1) / (count - 1)
    return [paths[round(i * step)] for i in range(count)]


def fresh(path, *makers):
    """Whether path exists and is newer than every file that makes it."""
    if not os.path.exists(path):
        return False
    made = os.path.getmtime(path)
    return all(os.path.getmtime(m) <= made for m in makers)


def unpacked_markdown(cache):
    """The Markdown pages of /usr/share/doc, gzipped ones unpacked into cache."""
    out = []
    folder = os.path.join(cache, "doc-md")
    os.makedirs(folder, exist_ok=True)
    for path in files_under("/usr/share/doc", (".md", ".markdown", ".md.gz", ".markdown.gz")):
        if not path.endswith(".gz"):
            out.append(path)
            continue
        target = os.path.join(folder, path.strip("/").replace("/", "__")[:-3])
        if not fresh(target, path):
            with gzip.open(path, "rb") as f, open(target, "wb") as g:
                shutil.copyfileobj(f, g)
        out.append(target)
    return out


def reftest_svgs(cache):
    folder = os.path.join(cache, "reftests-svg")
    for archive in sorted(os.listdir("/work/shared/reftests")):
        if not archive.endswith(".tar.gz"):
            continue
        path = os.path.join("/work/shared/reftests", archive)
        target = os.path.join(folder, archive[:-7])
        stamp = os.path.join(target, ".unpacked")
        if fresh(stamp, path):
            continue
        shutil.rmtree(target, ignore_errors=True)
        os.makedirs(target)
        with tarfile.open(path) as tar:
            members = [m for m in tar.getmembers() if m.isfile() and m.name.endswith(".svg")]
            tar.extractall(target, members=members, filter="data")
        open(stamp, "w").close()
    return files_under(folder, (".svg",))


def html2png(path, width="1024", name=None):
    return Conversion(path, [Step("html2png", ["--width", width, "IN", "OUT"])], name)


def svg2png(path, name=None):
    return Conversion(path, [Step("svg2png", ["IN", "OUT"])], name)


def md2html(path, name=None):
    return Conversion(path, [Step("md2html", ["IN"], stdout_out=True)], name)


def md2png(path):
    return Conversion(path, [Step("md2html", ["IN"], stdout_out=True, head=HTML_HEAD),
                             Step("html2png", ["--width", "1024", "IN", "OUT"])])


def dense_circle(cx=300, cy=300, r=250):
    return ('<circle cx="%d" cy="%d" r="%d" fill="none" stroke="black" stroke-width="2" '
            'stroke-dasharray="0.003 0.003"/>' % (cx, cy, r))


def dense_circle_svg():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="600" height="600">' + dense_circle() +
            "</svg>\n")


def dense_circles_svg(count=100):
    circles = "\n".join(dense_circle(300 + (i % 10) * 40, 300 + (i // 10) * 40)
                        for i in range(count))
    return '<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">\n%s\n</svg>\n' % (
        circles)


def dense_circle_images_page(count=2000):
    images = "".join('<img src="dense-circle.svg" width="40" height="40">' for _ in range(count))
    return "<!DOCTYPE html><html><body>%s</body></html>\n" % images


def dashed_lines_svg(count=300):
    lines = "\n".join('<line x1="0" y1="%d.5" x2="2000" y2="%d.5" stroke="black" '
                      'stroke-dasharray="2 2"/>' % (2 * i, 2 * i) for i in range(count))
    return '<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="%d">\n%s\n</svg>\n' % (
        2 * count, lines)


def dashed_lines_image_page():
    return ('<!DOCTYPE html><html><body style="margin:0">'
            '<img src="dashed-lines.svg" width="1000" height="300"></body></html>\n')


def rounded_borders_page(count=3000):
    styles = ("dashed", "dotted", "double", "groove")
    boxes = []
    for i in range(count):
        width = 0.3 + (i * 7 % 28) / 10
        boxes.append('<div style="border:%.1fpx %s hsl(%d,60%%,40%%);border-radius:%d%%"></div>' %
                     (width, styles[i % 4], i * 37 % 360, i * 13 % 50 + 1))
    return ("<!DOCTYPE html><html><head><style>div{display:inline-block;width:40px;height:24px;"
            "margin:2px}</style></head><body>%s</body></html>\n" % "".join(boxes))


def bordered_blocks_page(height):
    """Rows of 12 x 12 inline blocks with a 1 px border at a 14 px pitch, to
    the height given, for a 1600 px viewport: each band the tool paints
    should cost what it shows."""
    count = (1600 // 14) * (height // 14)
    return ("<!DOCTYPE html><html><head><style>body{margin:0;line-height:0}i{display:inline-block;"
            "vertical-align:top;width:10px;height:10px;border:1px solid #345;margin:1px}</style>"
            "</head><body>%s</body></html>\n" % ("<i></i>" * count))


def blank_tall_page():
    return ('<!DOCTYPE html><html><body style="margin:0"><div style="height:16384px"></div>'
            "</body></html>\n")


# name, file, generator (argument list for make_bench_pages.py, or a function), tool (svg;
# html at 1024 px wide, htmlW at W px), in --quick
GENERATED = [
    ("article-1mib", "article1.html", ["article", "1"], "html", True),
    ("justified-1mib", "justified1.html", ["justified", "1"], "html", False),
    ("floats-10000", "floats.html", ["floats", "10000"], "html", False),
    ("inline-svg-10000", "svg.html", ["svg", "10000"], "html", False),
    ("rules-10000", "rules.html", ["rules", "10000"], "html", False),
    ("blank-16384", "blank.html", blank_tall_page, "html800", True),
    ("blobs-40", "blobs40.svg", ["blobs", "40"], "svg", True),
    ("crossing-5000", "cross.svg", ["crossing", "5000", "--paint", "both"], "svg", False),
    ("star-100000", "star.svg", ["crossing", "100000"], "svg", False),
    ("comb-20000", "comb.svg", ["comb", "20000"], "svg", False),
    ("lines-100000", "lines.svg", ["lines", "100000"], "svg", False),
    ("svgtext-10000", "text10k.svg", ["svgtext", "10000"], "svg", False),
    ("rect", "rect.svg", ["shapes", "1"], "svg", True),
    ("badge", "badge.svg", ["badge", "1"], "svg", True),
]
SAMPLES = ["sample.md", "hostile-emphasis.md", "hostile-refdef.md", "hostile-setext.md",
           "hostile-underscore.md", "deeper-quotes.md", "deeper-list.md", "backtick-runs.md"]
QUICK_SAMPLES = ["sample.md"]

HOSTILE = [
    ("dense-dash-circle", "dense-circle.svg", dense_circle_svg, "svg", True),
    ("dense-dash-circles-100", "dense-circles.svg", dense_circles_svg, "svg", False),
    ("dense-dash-images-2000", "dense-images.html", dense_circle_images_page, "html800", False),
    ("rounded-dashed-borders", "borders.html", rounded_borders_page, "html800", True),
    ("bordered-blocks-2048", "blocks2048.html", lambda: bordered_blocks_page(2048), "html1600",
     True),
    ("bordered-blocks-8192", "blocks8192.html", lambda: bordered_blocks_page(8192), "html1600",
     False),
    ("dashed-lines-300", "dashed-lines.svg", dashed_lines_svg, "svg", True),
    ("dashed-lines-image", "dashed-lines.html", dashed_lines_image_page, "html", True),
    ("nested-stairs-6", "stairs.html", ["nested", "stairs", "6"], "html", True),
    ("nested-widths-7", "widths.html", ["nested", "widths", "7"], "html", False),
    ("nested-minwidth-5", "minwidth.html", ["nested", "minwidth", "5"], "html", False),
    ("nested-large", "large.html", ["nested", "widths", "3", "--floats", "490", "--words", "2350"],
     "html", False),
]
HOSTILE_SAMPLES = ["openers-1m.md", "openers-4m.md"]
QUICK_HOSTILE_SAMPLES = ["openers-1m.md"]


def make_page(folder, file_name, generator):
    path = os.path.join(folder, file_name)
    maker = os.path.join(TOOLS, "make_bench_pages.py")
    if callable(generator):
        if not fresh(path, os.path.abspath(__file__)):
            with open(path, "w") as f:
                f.write(generator())
    elif not fresh(path, maker):
        # The output path follows the generator's positional arguments.
        options = next((i for i, a in enumerate(generator) if a.startswith("--")), len(generator))
        argv = [sys.executable, maker] + generator[:options] + [path] + generator[options:]
        subprocess.run(argv, check=True, stdout=subprocess.DEVNULL)
    return path


def samples(cache):
    folder = os.path.join(cache, "samples")
    maker = os.path.join(REPO, "bench", "make_samples.py")
    if not fresh(os.path.join(folder, "openers-4m.md"), maker):
        subprocess.run([sys.executable, maker, folder], check=True)
    return folder


def shape_conversions(cache, shapes, sample_names, quick):
    folder = os.path.join(cache, "generated")
    os.makedirs(folder, exist_ok=True)
    out = []
    for name, file_name, generator, tool, light in shapes:
        if quick and not light:
            continue
        path = make_page(folder, file_name, generator)
        if tool == "svg":
            out.append(svg2png(path, name))
        else:
            out.append(html2png(path, tool[4:] or "1024", name))
    sample_folder = samples(cache)
    for file_name in sample_names:
        out.append(md2html(os.path.join(sample_folder, file_name), file_name))
    return out


def build_sets(names, args):
    quick = args.quick
    cache = args.cache

    def pick(kind, paths):
        if quick:
            paths = [p for p in paths if os.path.getsize(p) <= QUICK_LARGEST]
        return spread_by_size(paths, args.max_files or SET_FILES[kind][quick])

    sets = {}
    for name in names:
        if name == "doc-html":
            paths = files_under("/usr/share/doc", (".html", ".htm"))
            sets[name] = [html2png(p) for p in pick(name, paths)]
        elif name == "doc-md":
            sets[name] = [md2html(p) for p in pick(name, unpacked_markdown(cache))]
        elif name == "doc-md-png":
            sets[name] = [md2png(p) for p in pick(name, unpacked_markdown(cache))]
        elif name == "svg-reftests":
            sets[name] = [svg2png(p) for p in pick(name, reftest_svgs(cache))]
        elif name == "svg-installed":
            paths = [p for p in files_under("/usr/share", (".svg",))
                     if not p.startswith("/usr/share/doc/")]
            sets[name] = [svg2png(p) for p in pick(name, paths)]
        elif name == "generated":
            sets[name] = shape_conversions(cache, GENERATED,
                                           QUICK_SAMPLES if quick else SAMPLES, quick)
        elif name == "hostile":
            sets[name] = shape_conversions(
                cache, HOSTILE, QUICK_HOSTILE_SAMPLES if quick else HOSTILE_SAMPLES, quick)
        elif name in args.svg_dirs:
            sets[name] = [svg2png(p) for p in pick("svg-dir", files_under(args.svg_dirs[name],
                                                                          (".svg",)))]
    return sets


# ---- the table ----

class SetTotals:
    def __init__(self, figures):
        ran = [f for f in figures if f.both_ran()]
        self.files = len(ran)
        self.failed = [f for f in figures if not f.both_ran()]
        self.cpu_old = sum(f.cpu["old"] for f in ran)
        self.cpu_new = sum(f.cpu["new"] for f in ran)
        self.size_old = sum(f.size["old"] for f in ran)
        self.size_new = sum(f.size["new"] for f in ran)
        self.ran = ran

    def cpu_ratio(self):
        return self.cpu_new / self.cpu_old if self.cpu_old > 0 else float("nan")

    def size_ratio(self):
        return self.size_new / self.size_old if self.size_old > 0 else float("nan")

    def flagged(self):
        return self.cpu_old > 0 and self.cpu_ratio() > FLAG_ABOVE

    def files_above(self, count=5):
        """The files above the flag whose old run took at least NOTICED_CPU,
        those that added the most CPU first."""
        above = [f for f in self.ran
                 if f.cpu["old"] >= NOTICED_CPU and f.cpu["new"] > FLAG_ABOVE * f.cpu["old"]]
        return sorted(above, key=lambda f: f.cpu["new"] - f.cpu["old"], reverse=True)[:count]


def print_table(results):
    print("%-24s %6s %10s %10s %7s %10s" % ("set", "files", "CPU old", "CPU new", "ratio",
                                            "size ratio"))
    for name, totals in results:
        mark = "  above %.2fx" % FLAG_ABOVE if totals.flagged() else ""
        print("%-24s %6d %9.2fs %9.2fs %7.3f %10.4f%s" % (
            name, totals.files, totals.cpu_old, totals.cpu_new, totals.cpu_ratio(),
            totals.size_ratio(), mark))
    for name, totals in results:
        for f in totals.files_above():
            print("  %s: %s %.3fs -> %.3fs, %.2fx" % (name, f.name, f.cpu["old"], f.cpu["new"],
                                                     f.cpu["new"] / f.cpu["old"]))
        for f in totals.failed:
            print("  %s: %s failed: old %s, new %s" % (name, f.name, f.status["old"],
                                                      f.status["new"]))


def write_csv(path, results):
    with open(path, "w") as out:
        out.write("set,file,cpu_old,cpu_new,size_old,size_new,status_old,status_new\n")
        for name, totals in results:
            for f in totals.ran + totals.failed:
                out.write("%s,%s,%.4f,%.4f,%d,%d,%s,%s\n" % (
                    name, f.name.replace(",", "%2C"), f.cpu["old"], f.cpu["new"], f.size["old"],
                    f.size["new"], f.status["old"], f.status["new"]))


# ---- main ----

ALL_SETS = ["doc-html", "doc-md", "doc-md-png", "svg-reftests", "svg-installed", "generated",
            "hostile"]


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     epilog=__doc__.split("\n\n", 1)[1])
    parser.add_argument("old", help="folder of the old build's tools")
    parser.add_argument("new", help="folder of the new build's tools")
    parser.add_argument("--sets", help="comma-separated set names (default: all)")
    parser.add_argument("--runs", type=int, default=3, help="runs of each build per file (3)")
    parser.add_argument("--quick", action="store_true", help="a few files per set")
    parser.add_argument("--jobs", type=int, default=2, help="files converted at once (2)")
    parser.add_argument("--max-files", type=int, help="files per set, instead of its default")
    parser.add_argument("--svg-dir", action="append", default=[], metavar="PATH",
                        help="an SVG set (repeatable): set svg-NAME, NAME the folder's base name")
    parser.add_argument("--csv", help="also write every file's figures to this file")
    parser.add_argument("--cache", default=os.path.join(
        os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")), "tintwell-cost-net"),
        help="folder for unpacked and generated inputs")
    args = parser.parse_args(argv)
    args.svg_dirs = {"svg-" + os.path.basename(os.path.normpath(p)): p for p in args.svg_dir}
    known = ALL_SETS + list(args.svg_dirs)
    args.set_names = args.sets.split(",") if args.sets else known
    unknown = [n for n in args.set_names if n not in known]
    if unknown:
        parser.error("unknown set %s (known: %s)" % (", ".join(unknown), ", ".join(known)))
    for folder in (args.old, args.new):
        for tool in ("html2png", "svg2png", "md2html"):
            if not os.access(os.path.join(folder, tool), os.X_OK):
                parser.error("%s has no %s" % (folder, tool))
    if args.runs < 1 or args.jobs < 1:
        parser.error("--runs and --jobs must be at least 1")
    return args


def main(argv):
    args = parse_args(argv)
    os.makedirs(args.cache, exist_ok=True)
    builds = {"old": os.path.abspath(args.old), "new": os.path.abspath(args.new)}
    sets = build_sets(args.set_names, args)
    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for name in args.set_names:
            conversions = sets[name]
            print("%s: %d files" % (name, len(conversions)), file=sys.stderr, flush=True)
            figures = list(pool.map(lambda c: measure(c, builds, args.runs), conversions))
            results.append((name, SetTotals(figures)))
    print_table(results)
    if args.csv:
        write_csv(args.csv, results)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
