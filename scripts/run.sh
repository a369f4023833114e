#!/usr/bin/env bash
# Installs what is missing, builds an optimised program and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build-release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTINTWELL_TESTS=OFF -DTINTWELL_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target tintwell
# Picking outside our own windows needs X11; on Wayland use XWayland.
if [[ "${XDG_SESSION_TYPE:-}" == wayland && -z "${QT_QPA_PLATFORM:-}" ]]; then
  export QT_QPA_PLATFORM=xcb
fi
exec "$build/tintwell" "$@"
