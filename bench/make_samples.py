#!/usr/bin/env python3
"""Writes the sample inputs of the whole-process figures in bench/README.md.

    bench/make_samples.py OUTDIR

sample.md and sample.html are the documents the Markdown and HTML benchmarks
generate (about 5 MB and 6 MB); the hostile-*.md and hostile-*.html files are
the shapes that bench/parse_memory.cpp measures; deeper-quotes.md,
deeper-list.md and backtick-runs.md are the shapes of BM_HostileShape in
bench/markdown.cpp, timed whole against cmark, and openers-1m.md and
openers-4m.md those of BM_CodeSpanOpenersOfEveryLength.
"""

import os
import sys


def section(n):
    s = str(n)
    t = "## Section " + s + ": Getting *started* with `tool-" + s + "`\n\n"
    t += ("This paragraph has **strong text**, _emphasis_, a [link](https://example.com/p/" + s +
          " \"Title " + s + "\") and an inline `code span`. It goes on for a while so that\n"
          "line wrapping, soft breaks and plain text runs dominate, as they do in real notes.\n"
          "See www.example.org/docs/" + s + " or <https://example.net/" + s +
          ">; &copy; 2024 &amp; &#8212; friends.  \nA hard break precedes this line.\n\n")
    t += ("- First item with ~~struck~~ text\n- Second item\n  - Nested [ref link][ref" + s +
          "]\n  - Nested two\n- [x] Done task\n- [ ] Open task\n\n")
    t += ("1. Step one\n2. Step two with an image ![logo](img/logo-" + s +
          ".png)\n3. Step three\n\n")
    t += "> A quoted remark with *emphasis*\n> spanning two lines.\n>\n> > And a nested quote.\n\n"
    t += "```cpp\nint main() {\n  return " + s + ";\n}\n```\n\n"
    t += "    indented code line one\n    indented code line two\n\n"
    t += ("| Name | Value | Note |\n|:-----|------:|:----:|\n| alpha | " + s +
          " | *fine* |\n| beta | 2.5 | `x \\| y` |\n| gamma | 42 | [a](b) |\n\n")
    t += "<div class=\"note\">\nRaw <b>HTML</b> block\n</div>\n\n"
    t += "Text with <span>inline html</span> and a trailing rule.\n\n---\n\n"
    t += "[ref" + s + "]: https://example.com/ref/" + s + " \"Reference " + s + "\"\n\n"
    return t


def markdown(minimum):
    parts = ["---\ntitle: Benchmark\n---\n\n# Benchmark document\n\n"]
    size = len(parts[0])
    n = 0
    while size < minimum:
        parts.append(section(n))
        size += len(parts[-1])
        n += 1
    return "".join(parts)


def paragraph(i):
    return ("<p class=\"text\" id=\"p" + str(i) +
            "\">Some <b>bold</b>, <i>italic <em>and emphasised</em></i> text &amp; "
            "entities &copy; &hellip; &#8364; &#x2603; with a <a href=\"#x\">link</a> and "
            "<span style=\"color:red\">colour</span>.\n")


def html(minimum):
    parts = ["<!DOCTYPE html><html><head><title>Bench &amp; page</title>"
             "<style>td { padding: 2px }</style></head><body>\n"]
    size = len(parts[0])
    block = 0
    while size < minimum:
        b = "<div class=\"block\"><h2>Block " + str(block) + "</h2>\n"
        b += "<table border=1><tr><th>Name<th>Value</tr>\n"
        for row in range(8):
            b += ("<tr><td>" + str(row) + "<td><table><tr><td><b>inner</b> &lt;" + str(row) +
                  "&gt;</td><td><ul><li>a<li>b &nbsp;c</ul></td></tr></table></td></tr>\n")
        b += "</table>\n<ul>\n"
        for item in range(6):
            b += "<li>Item <strong>" + str(item) + "</strong><ol><li>one<li>two</ol>\n"
        b += "</ul>\n"
        for p in range(4):
            b += paragraph(block * 4 + p)
        b += "<p>Misnested <b>bold <i>both</b> italic</i> text\n</div>\n"
        parts.append(b)
        size += len(b)
        block += 1
    return "".join(parts) + "</body></html>\n"


def repeat(unit, total):
    return unit * (total // len(unit))


HOSTILE_MD = {
    "underscore": "_a",
    "emphasis": "*a **b ",
    "setext": "a\n=\n",
    "refdef": "[a]: b\n",
}


# The same texts as DeeperQuotes, DeeperList and BacktickRuns in
# bench/markdown.cpp.
def deeper_quotes():
    return "".join(">" * depth + " a\n" for depth in range(1, 2001))


def deeper_list():
    return "".join(" " * (2 * depth) + "- a\n" for depth in range(2000))


def backtick_runs():
    parts, size, length = [], 0, 1
    while size < 1000000:
        parts.append("`" * length + "a ")
        size += length + 2
        length = length % 200 + 1
    return "".join(parts)


def openers_of_every_length(minimum):
    parts, size, length = [], 0, 1
    while size < minimum:
        parts.append("`" * length + " ")
        size += length + 1
        length += 1
    return "".join(parts)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    mib = 1024 * 1024
    with open(os.path.join(out, "sample.md"), "w") as f:
        f.write(markdown(5 * mib))
    with open(os.path.join(out, "sample.html"), "w") as f:
        f.write(html(6 * mib))
    for name, unit in HOSTILE_MD.items():
        with open(os.path.join(out, "hostile-" + name + ".md"), "w") as f:
            f.write(repeat(unit, 5 * mib))
    for name, make in (("deeper-quotes", deeper_quotes), ("deeper-list", deeper_list),
                       ("backtick-runs", backtick_runs)):
        with open(os.path.join(out, name + ".md"), "w") as f:
            f.write(make())
    for name, size in (("openers-1m", mib), ("openers-4m", 4 * mib)):
        with open(os.path.join(out, name + ".md"), "w") as f:
            f.write(openers_of_every_length(size))
    with open(os.path.join(out, "hostile-tables.html"), "w") as f:
        f.write(repeat("<table><tr><td>", 5 * mib))


if __name__ == "__main__":
    main()
