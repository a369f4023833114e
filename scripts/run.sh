#!/usr/bin/env bash
# Installs what is missing, builds an optimised program and its command-line
# tools, and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build-release"
if [ ! -x "$build/tintwell" ]; then
  echo "First build of Tintwell and its tools into $build: this compiles everything once" \
    "and may take a long while (tens of minutes on a slow or busy machine); later runs" \
    "rebuild only what changed."
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTINTWELL_TESTS=OFF -DTINTWELL_BENCH=OFF
# The program and every tool under tools/ (mdview, htmlview, html2png, svg2png, md2html, ...).
cmake --build "$build" -j "$(nproc)"
exec "$build/tintwell" "$@"
