#!/bin/sh
# Makes the expected pictures of the reference pages with Debian's chromium,
# headless, at the viewport the picture test renders them at. Run by hand
# when a page is added or changed (apt install chromium); never from CI or a
# test. The pictures are checked in beside the pages. A page is taken at
# 240 x 160 unless its first line reads <!-- picture: WIDTHxHEIGHT -->; the
# test renders it at its picture's size. Where the browser is known to draw a
# page wrong, a page of the same name in the stand-ins folder beside it draws
# what the page should paint, and the browser takes that one instead.
#
#   tools/make_reference_pictures.sh [PAGE.html...]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
pages="$here/tests/render/drawing/pages"
default_width=240
default_height=160
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "make_reference_pictures: chromium is not installed" >&2
  exit 1
fi
if [ $# -eq 0 ]; then set -- "$pages"/*.html; fi
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
for page in "$@"; do
  out="${page%.html}.png"
  stand_in="$(dirname "$page")/stand-ins/$(basename "$page")"
  if [ -f "$stand_in" ]; then page=$stand_in; fi
  size=$(sed -n '1s/^<!-- picture: \([0-9]*\)x\([0-9]*\) -->.*/\1 \2/p' "$page")
  width=${size% *}
  height=${size#* }
  if [ -z "$size" ]; then width=$default_width height=$default_height; fi
  "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --force-device-scale-factor=1 --user-data-dir="$profile" \
    --default-background-color=ffffffff --window-size=$width,$height \
    --screenshot="$out" "file://$(realpath "$page")" >/dev/null 2>&1
  echo "$out"
done
