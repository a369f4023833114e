#!/bin/sh
# Makes the expected pictures of the SVG reference tests with an independent
# renderer, Debian's rsvg-convert (package librsvg2-bin). Run by hand after
# adding or changing a fixture, check the pictures by eye and commit them;
# tests and CI never run it.
#
#   tools/make-svg-references.sh [FIXTURE.svg ...]
#
# Without arguments every fixture is redone.
set -eu
folder=$(dirname "$0")/../tests/render/drawing/svg-reference
command -v rsvg-convert >/dev/null || {
  echo "make-svg-references: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
  exit 1
}
if [ $# -eq 0 ]; then set -- "$folder"/*.svg; fi
for svg in "$@"; do
  png=${svg%.svg}.png
  # The document's own size on a transparent background, as svg2png draws it.
  rsvg-convert --format=png --output="$png" "$svg"
  echo "$png"
done
