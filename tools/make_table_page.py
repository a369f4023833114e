#!/usr/bin/env python3
"""Writes a page holding one large table, the shape the table benchmarks and
the whole-tool figures in bench/README.md measure.

    tools/make_table_page.py [ROWS [COLUMNS]] > table.html

ROWS (10000) rows of COLUMNS (50) cells, each holding a short text.
"""

import sys


def table_page(rows, columns):
    parts = ["<!DOCTYPE html><html><body><table id=t border=1>\n"]
    for r in range(rows):
        parts.append("<tr>" + "".join("<td>r%dc%d</td>" % (r, c) for c in range(columns)) +
                     "</tr>\n")
    parts.append("</table></body></html>\n")
    return "".join(parts)


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    columns = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    sys.stdout.write(table_page(rows, columns))


if __name__ == "__main__":
    main()
