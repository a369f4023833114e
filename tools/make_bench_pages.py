#!/usr/bin/env python3
"""Writes the generated pages of the whole-tool memory and time figures in
bench/README.md.

    tools/make_bench_pages.py article MIB OUT.html    articles of MIB MiB
    tools/make_bench_pages.py justified MIB OUT.html  short words, justified
    tools/make_bench_pages.py floats N OUT.html       N pairs of floats
    tools/make_bench_pages.py svg N OUT.html          one inline svg of N paths
    tools/make_bench_pages.py blobs S OUT.svg         10,000 blobs spread S px
    tools/make_bench_pages.py crossing N OUT.svg [--paint fill|both|stroke] [--nonzero] [--width W]
                                                      one path of N long segments
    tools/make_bench_pages.py comb N OUT.svg [--nonzero]
                                                      a comb of N teeth, 2,000 to a row
    tools/make_bench_pages.py lines N OUT.svg [--across]
                                                      N 1 px lines over 800 x 600
    tools/make_bench_pages.py svgtext N OUT.svg [--long]
                                                      N texts of one or two words
    tools/make_bench_pages.py shapes N OUT.svg        a 48 px icon of N rectangles
    tools/make_bench_pages.py badge N OUT.svg         a 48 px icon with N words of text
    tools/make_bench_pages.py rules N OUT.html [--divs D] [--depth K] [--classes C] [--matching]
                                                      N rules of each of two shapes over D divs
    tools/make_bench_pages.py nested SHAPE LEVELS OUT.html [--floats F] [--words W]
                                                      boxes beside floats nested LEVELS deep

article: sections with a heading, paragraphs with inline markup and links,
a list and now and then a small table, as long articles have.
justified: a few long paragraphs of two- to five-letter words under
text-align: justify.
floats: a left and a right float with text between them, N times in a
600 px body, so the floats stack down the page.
svg: one inline svg of N small curved paths over 1000 x 1000, in turn filled,
stroked, and filled and stroked, each in its own colour; the same page as
bench_svg::MixedPathPage in bench/PathDrawing.h (BM_Html2PngInlineSvgPaths).
blobs: 10,000 closed paths of four cubic curves whose points lie within S px
of a random centre in a 1000 x 1000 drawing, each filled at fill-opacity 0.6
in its own colour and stroked 0.5 to 2 px wide; the same drawing as
bench_svg::BlobDrawing in bench/PathDrawing.h (BM_Svg2PngBlobs).
crossing: one closed path of N straight segments between random points of a
2000 x 2000 drawing, so that it crosses itself about N * N / 10 times;
filled even-odd in olive (--nonzero: nonzero), stroked 1 px in navy, or
both (the default paint is fill); --width W strokes W px wide instead of 1.
The same drawing as bench_svg::CrossingPathDrawing in bench/PathDrawing.h
(BM_Svg2PngCrossingPath, BM_Svg2PngCrossingStroke).
comb: N teeth 1 px wide and 16 px tall, 2,000 to a row of a 2000 px wide
drawing, rows 20 px apart, one closed figure a row, filled even-odd
(--nonzero: nonzero); the same drawing as bench_svg::CombDrawing in
bench/PathDrawing.h (BM_Svg2PngCrossingComb).
lines: N paths of one straight segment each, stroked 1 px black, from a
random point of an 800 x 600 drawing to one at most 40 px away in each
direction, as charts and maps draw them (--across: between two random
points of the whole drawing); the same drawing as
bench_svg::LineDrawing in bench/PathDrawing.h (BM_Svg2PngLines).
svgtext: N text elements over 1000 x 1000, each one or two words in one of
four sizes (10, 14, 20 and 28 px) and its own colour, at a random place;
--long draws the words of 9 to 13 letters instead of 3 to 5.
shapes: a 48 x 48 drawing of N rectangles in a row of colours (1: one
rectangle), the start-up cost of svg2png on a drawing of shapes alone.
badge: a 48 x 48 icon, a rounded square with N short words of 9 px text
under it, the start-up cost of a drawing that needs fonts.
rules: N rules ".cI div:nth-last-child(odd) :is(p,span,div) *:not(:first-child)"
and N rules "div.cI > span:nth-child(3n+1) ~ p:not(.xI)" over D (10,000)
divs of class cI, each holding a span and a p of class xI: the right end of
the first shape matches every element, and only the ancestor filter tells
the rules apart. --depth K wraps each div's span and p in K - 1 more divs;
--classes C gives every element C - 1 more classes; --matching names the ps
yI instead, so that the second shape matches them, and adds to each div two
nested divs around a span and a p, which the first shape matches. The same page as bench_style::RulesPage in
bench/RulesPage.h (BM_StyleRightmostUniversalRules).
nested: LEVELS boxes that avoid floats (overflow:hidden, auto width), each
inside the one before, each after F floats of its own, in a 600 px body:
stairs (F 48, W 8), a staircase of 2 px high floats each 13 px wider than
the one above, past the body's width, so the room beside them ends before
any box does and every box tries each float edge before it goes below them;
widths (F 70, W 20), floats of 5 to 64 px and 3 to 11 px high, one in three
on the right, beside a paragraph of W words; minwidth (F 60, W 8), a
staircase 3 px narrower each 2 px down beside a box of min-width 590px,
which fits only at the bottom. Each box holds W words before the next box.
The same pages as lumora::testing::NestedFloatAvoidersPage in
tools/support/HostileShapes.h (BM_LayoutNestedFloatAvoiders).
"""

import sys

WORDS = ("lorem ipsum dolor sit amet tint hue red blue grey pale deep warm cool "
         "ink dye wash glow dusk dawn jade ruby onyx teal plum rust sage").split()


def words(seed, count):
    return " ".join(WORDS[(seed * 7 + i * 13 + i // 5) % len(WORDS)] for i in range(count))


def article_section(n):
    s = str(n)
    t = '<section id="s' + s + '">\n<h2>Section ' + s + ": " + words(n, 4) + "</h2>\n"
    for p in range(3):
        t += ("<p>" + words(n + p, 12) + " <b>" + words(n + 1, 2) + "</b> " + words(n + 2, 9) +
              ' <a href="#s' + str(max(0, n - p - 1)) + '">see ' + words(n + p, 2) + "</a>, <em>" +
              words(n + 3, 3) + "</em> " + words(n + 4, 10) + " <code>hue-" + s + "</code> " +
              words(n + 5, 8) + ".</p>\n")
    t += "<ul>\n"
    for i in range(4):
        t += "<li>" + words(n + i, 5) + ' <a href="/c/' + s + "/" + str(i) + '">link</a></li>\n'
    t += "</ul>\n"
    if n % 4 == 0:
        t += '<table border="1"><tr><th>Name</th><th>Hex</th><th>Note</th></tr>\n'
        for r in range(3):
            t += ("<tr><td>" + words(n + r, 1) + "</td><td>#" + format((n * 37 + r) % 4096, "03x") +
                  "</td><td>" + words(n + r, 3) + "</td></tr>\n")
        t += "</table>\n"
    return t + "</section>\n"


def article(size):
    parts = ["<!DOCTYPE html><html><head><title>Articles</title><style>\n"
             "body { font: 16px sans-serif; margin: 1em } h2 { color: #246 }\n"
             "code { background: #eee } table { border-collapse: collapse }\n"
             "</style></head><body>\n"]
    total = len(parts[0])
    n = 0
    while total < size:
        parts.append(article_section(n))
        total += len(parts[-1])
        n += 1
    return "".join(parts) + "</body></html>\n"


def justified(size):
    head = ('<!DOCTYPE html><html><body style="width:600px">'
            '<div style="text-align:justify">\n')
    parts = [head]
    total = len(head)
    n = 0
    # A paragraph every 100 KB or so: "one or a few long paragraphs".
    while total < size:
        p = "<p>" + words(n, 20000) + "</p>\n"
        parts.append(p)
        total += len(p)
        n += 1
    return "".join(parts) + "</div></body></html>\n"


def floats(count):
    unit = ('<div style="float:left;width:50px;height:20px"></div>text text '
            '<div style="float:right;width:50px;height:20px"></div>more text\n')
    return '<body style="width:600px;margin:0">' + unit * count + "\n"


SVG_PAINTS = ("fill='#{0}'",
              "fill='none' stroke='#{0}' stroke-width='1.5'",
              "fill='#{0}' stroke='#203040' stroke-width='0.5'")


def svg(count):
    parts = ["<!DOCTYPE html><html><body>"
             "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' "
             "viewBox='0 0 1000 1000'>\n"]
    for i in range(count):
        x, y = (i * 37) % 980, (i * 91) % 980
        colour = str(100000 + i % 899999)[:6]
        parts.append("<path d='M%d %d l12 0 c4 4 4 8 0 12 q-6 6 -12 0 z' %s/>\n" %
                     (x, y, SVG_PAINTS[i % 3].format(colour)))
    return "".join(parts) + "</svg>\n</body></html>\n"


class Lcg:
    """The pseudo-random numbers of bench_svg::BlobDrawing."""

    def __init__(self):
        self.state = 12345

    def below(self, bound):
        self.state = (self.state * 1103515245 + 12345) & 0xFFFFFFFF
        return (self.state >> 8) % bound


def blobs(spread, count=10000):
    rnd = Lcg()
    parts = ["<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' "
             "viewBox='0 0 1000 1000'>\n"]
    for _ in range(count):
        cx, cy = rnd.below(1000), rnd.below(1000)

        def point():
            x = cx + rnd.below(2 * spread + 1) - spread
            y = cy + rnd.below(2 * spread + 1) - spread
            return "%d %d" % (x, y)

        d = "M" + point()
        for _ in range(4):
            d += " C" + point() + " " + point() + " " + point()
        fill, stroke = rnd.below(1 << 24), rnd.below(1 << 24)
        width = 0.5 + 0.5 * rnd.below(4)
        parts.append("<path d='%s Z' fill='#%06x' fill-opacity='0.6' stroke='#%06x' "
                     "stroke-width='%g'/>\n" % (d, fill, stroke, width))
    return "".join(parts) + "</svg>\n"


CROSSING_PAINTS = {"fill": "fill='olive' stroke='none'",
                   "both": "fill='olive' stroke='navy' stroke-width='%s'",
                   "stroke": "fill='none' stroke='navy' stroke-width='%s'"}


def crossing(count, paint="fill", nonzero=False, width="1"):
    rnd = Lcg()
    d = ["M%d %d" % (rnd.below(2000), rnd.below(2000))]
    for _ in range(count - 1):
        d.append("L%d %d" % (rnd.below(2000), rnd.below(2000)))
    return ("<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='2000' "
            "viewBox='0 0 2000 2000'>\n<path d='%s Z' fill-rule='%s' %s/>\n</svg>\n" %
            (" ".join(d), "nonzero" if nonzero else "evenodd",
             CROSSING_PAINTS[paint].replace("%s", width)))


def crossing_command(args):
    count, out = int(args[0]), args[1]
    paint, nonzero, width = "fill", False, "1"
    rest = args[2:]
    while rest:
        if rest[0] == "--nonzero":
            nonzero = True
            rest = rest[1:]
        elif rest[0] == "--paint" and len(rest) > 1 and rest[1] in CROSSING_PAINTS:
            paint = rest[1]
            rest = rest[2:]
        elif rest[0] == "--width" and len(rest) > 1 and float(rest[1]) > 0:
            width = rest[1]
            rest = rest[2:]
        else:
            sys.exit(__doc__)
    return out, crossing(count, paint, nonzero, width)


def comb(count, nonzero=False):
    per_row = min(count, 2000)
    rows = (count + per_row - 1) // per_row
    d = []
    for k in range(rows):
        base, tip = 40 * k + 36, 40 * k + 4
        d.append("M0 %d" % base)
        for i in range(min(per_row, count - k * per_row)):
            d.append(" L%d %d L%d %d" % (2 * i + 1, tip, 2 * i + 2, base))
        d.append(" Z ")
    return ("<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='%d' "
            "viewBox='0 0 4000 %d'>\n<path d='%s' fill-rule='%s' fill='olive'/>\n</svg>\n" %
            (20 * rows, 40 * rows, "".join(d), "nonzero" if nonzero else "evenodd"))


def comb_command(args):
    if len(args) > 3 or (len(args) == 3 and args[2] != "--nonzero"):
        sys.exit(__doc__)
    return args[1], comb(int(args[0]), len(args) == 3)


def lines(count, across=False):
    rnd = Lcg()
    parts = ["<svg xmlns='http://www.w3.org/2000/svg' width='800' height='600' "
             "viewBox='0 0 800 600'>\n"]
    for _ in range(count):
        x, y = rnd.below(800), rnd.below(600)
        if across:
            x2, y2 = rnd.below(800), rnd.below(600)
        else:
            x2, y2 = x + rnd.below(81) - 40, y + rnd.below(81) - 40
        parts.append("<path d='M %d %d L %d %d' stroke='black'/>\n" % (x, y, x2, y2))
    return "".join(parts) + "</svg>\n"


def lines_command(args):
    count, out = int(args[0]), args[1]
    if args[2:] not in ([], ["--across"]):
        sys.exit(__doc__)
    return out, lines(count, args[2:] == ["--across"])


LONG_WORDS = ("translucent saturation complementary luminosity desaturated "
              "chromaticity transparency monochromatic iridescence pigmentation "
              "highlighting background foreground gradients").split()


def svgtext(count, long_words=False):
    rnd = Lcg()
    vocabulary = LONG_WORDS if long_words else WORDS
    parts = ["<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' "
             "viewBox='0 0 1000 1000'>\n"]
    for _ in range(count):
        x, y = rnd.below(950), 10 + rnd.below(990)
        size = (10, 14, 20, 28)[rnd.below(4)]
        text = " ".join(vocabulary[rnd.below(len(vocabulary))] for _ in range(1 + rnd.below(2)))
        parts.append("<text x='%d' y='%d' font-size='%d' fill='#%06x'>%s</text>\n" %
                     (x, y, size, rnd.below(1 << 24), text))
    return "".join(parts) + "</svg>\n"


def shapes(count):
    parts = ["<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'>\n"]
    for i in range(count):
        parts.append("<rect x='%d' y='%d' width='8' height='8' fill='#%06x'/>\n" %
                     (i * 5 % 40, i * 11 % 40, (i * 2654435761) & 0xFFFFFF))
    return "".join(parts) + "</svg>\n"


def badge(count):
    return ("<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'>\n"
            "<rect x='4' y='2' width='40' height='30' rx='6' fill='#3465a4'/>\n"
            "<text x='24' y='44' font-family='sans-serif' font-size='9' text-anchor='middle'>"
            + " ".join(WORDS[i % len(WORDS)] for i in range(count)) + "</text>\n</svg>\n")


def rules(count, divs=10000, depth=1, classes=1, matching=False):
    parts = ["<!DOCTYPE html><html><head><style>\n"]
    for i in range(count):
        parts.append(".c%d div:nth-last-child(odd) :is(p,span,div) *:not(:first-child) "
                     "{ color: #%06x }\n" % (i, (i * 2654435761) & 0xFFFFFF))
        parts.append("div.c%d > span:nth-child(3n+1) ~ p:not(.x%d) { background: #%06x }\n" %
                     (i, i, (i * 40503) & 0xFFFFFF))
    parts.append("</style></head><body>\n")
    for i in range(divs):
        extra = "".join(" e%d" % ((i + k) % 97) for k in range(1, classes))
        inner = "<span class='s%s'>s</span><p class='%s%d%s'>p</p>" % (
            extra, "y" if matching else "x", i, extra)
        for _ in range(depth - 1):
            inner = "<div class='n%s'>%s</div>" % (extra, inner)
        if matching:
            inner += "<div class='n%s'><div class='m'><span>s</span><p>p</p></div></div>" % extra
        parts.append("<div class='c%d%s'>%s</div>\n" % (i, extra, inner))
    return "".join(parts) + "</body></html>\n"


NESTED_HEAD = ("<!DOCTYPE html><html><head><style>body{margin:0;width:600px} .l{float:left} "
               ".r{float:right} .b{overflow:hidden}</style></head><body>\n")

NESTED_SHAPES = {
    # name: (floats, words, one float, the box's start tag, its text)
    "stairs": (48, 8,
               lambda i, d, f: '<div class=l style="clear:left;width:%dpx;height:2px"></div>' %
               (13 * (i + 1)),
               "<div class=b>", lambda text: text + "\n"),
    "widths": (70, 20,
               lambda i, d, f: '<div class=%s style="width:%dpx;height:%dpx"></div>' %
               ("r" if i % 3 == 0 else "l", (i * 37 + d * 11) % 60 + 5, (i * 13) % 9 + 3),
               "<div class=b>", lambda text: "<p>" + text + "</p>\n"),
    "minwidth": (60, 8,
                 lambda i, d, f: '<div class=l style="clear:left;width:%dpx;height:2px"></div>' %
                 (3 * (f - i)),
                 '<div class=b style="min-width:590px">', lambda text: text + "\n"),
}


def nested(shape, levels, floats=None, count=None):
    default_floats, default_words, one_float, box, text = NESTED_SHAPES[shape]
    floats = default_floats if floats is None else floats
    count = default_words if count is None else count
    parts = [NESTED_HEAD]
    for d in range(levels):
        parts.extend(one_float(i, d, floats) for i in range(floats))
        parts.append(box + text(words(d, count)))
    parts.append(text(words(levels, count)))
    return "".join(parts) + "</div>" * levels + "\n</body></html>\n"


def nested_command(args):
    if len(args) < 3 or args[0] not in NESTED_SHAPES:
        sys.exit(__doc__)
    shape, levels, out = args[0], int(args[1]), args[2]
    options = {"--floats": None, "--words": None}
    rest = args[3:]
    while rest:
        if rest[0] in options and len(rest) > 1:
            options[rest[0]] = int(rest[1])
            rest = rest[2:]
        else:
            sys.exit(__doc__)
    return out, nested(shape, levels, options["--floats"], options["--words"])


def rules_command(args):
    count, out = int(args[0]), args[1]
    options = {"--divs": 10000, "--depth": 1, "--classes": 1}
    matching = False
    rest = args[2:]
    while rest:
        if rest[0] == "--matching":
            matching = True
            rest = rest[1:]
        elif rest[0] in options and len(rest) > 1:
            options[rest[0]] = int(rest[1])
            rest = rest[2:]
        else:
            sys.exit(__doc__)
    return out, rules(count, options["--divs"], options["--depth"], options["--classes"], matching)


def main():
    commands = {"rules": rules_command, "crossing": crossing_command, "comb": comb_command,
                "lines": lines_command,
                "nested": nested_command}
    if len(sys.argv) >= 4 and sys.argv[1] in commands:
        out, text = commands[sys.argv[1]](sys.argv[2:])
        with open(out, "w") as f:
            f.write(text)
        return
    if len(sys.argv) in (4, 5) and sys.argv[1] == "svgtext":
        if len(sys.argv) == 5 and sys.argv[4] != "--long":
            sys.exit(__doc__)
        with open(sys.argv[3], "w") as f:
            f.write(svgtext(int(sys.argv[2]), len(sys.argv) == 5))
        return
    if len(sys.argv) != 4 or sys.argv[1] not in ("article", "justified", "floats", "svg", "blobs",
                                                 "shapes", "badge"):
        sys.exit(__doc__)
    kind, amount, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    mib = 1024 * 1024
    text = {"article": lambda: article(amount * mib),
            "justified": lambda: justified(amount * mib),
            "floats": lambda: floats(amount),
            "svg": lambda: svg(amount),
            "blobs": lambda: blobs(amount),
            "shapes": lambda: shapes(amount),
            "badge": lambda: badge(amount)}[kind]()
    with open(out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
