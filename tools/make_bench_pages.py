#!/usr/bin/env python3
"""Writes the generated pages of the whole-tool memory and time figures in
bench/README.md.

    tools/make_bench_pages.py article MIB OUT.html    articles of MIB MiB
    tools/make_bench_pages.py justified MIB OUT.html  short words, justified
    tools/make_bench_pages.py floats N OUT.html       N pairs of floats
    tools/make_bench_pages.py svg N OUT.html          one inline svg of N paths

article: sections with a heading, paragraphs with inline markup and links,
a list and now and then a small table, as long articles have.
justified: a few long paragraphs of two- to five-letter words under
text-align: justify.
floats: a left and a right float with text between them, N times in a
600 px body, so the floats stack down the page.
svg: one inline svg of N small curved paths over 1000 x 1000, in turn filled,
stroked, and filled and stroked, each in its own colour; the same page as
bench_svg::MixedPathPage in bench/PathDrawing.h (BM_Html2PngInlineSvgPaths).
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


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("article", "justified", "floats", "svg"):
        sys.exit(__doc__)
    kind, amount, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    mib = 1024 * 1024
    text = {"article": lambda: article(amount * mib),
            "justified": lambda: justified(amount * mib),
            "floats": lambda: floats(amount),
            "svg": lambda: svg(amount)}[kind]()
    with open(out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
