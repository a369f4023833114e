#!/bin/sh
# Makes the expected pictures of the SVG reference tests with an independent
# renderer, Debian's rsvg-convert (package librsvg2-bin) or its library. Run
# by hand after adding or changing a fixture, check the pictures by eye and
# commit them; tests and CI never run it.
#
#   tools/make-svg-references.sh [FIXTURE.svg ...]
#
# Without arguments every fixture is redone.
set -eu
folder=$(dirname "$0")/../tests/render/drawing/svg-reference
# Without rsvg-convert, the same library through tools/rsvg_picture.py.
if command -v rsvg-convert >/dev/null; then draw=rsvg-convert; else draw=library; fi
if [ $# -eq 0 ]; then set -- "$folder"/*.svg; fi
for svg in "$@"; do
  png=${svg%.svg}.png
  # The document's own size on a transparent background, as svg2png draws it.
  if [ $draw = rsvg-convert ]; then
    rsvg-convert --format=png --output="$png" "$svg"
  else
    python3 "$(dirname "$0")/rsvg_picture.py" "$svg" "$png"
  fi
  echo "$png"
done
