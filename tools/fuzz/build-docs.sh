#!/usr/bin/env bash
# Builds the libFuzzer harnesses for the document readers (HTML, Markdown,
# XML, URL, data: URI, UTF-8) straight from the engine sources, with clang and
# the address and undefined-behaviour sanitizers.
#
#   tools/fuzz/build-docs.sh [out-dir] [harness...]
#
# The default out-dir is build-fuzz-docs/ under the project root; with no
# harness named, all of them are built. Run one with, for example,
#   build-fuzz-docs/html_fuzz -max_total_time=300 -timeout=10 \
#       -rss_limit_mb=2048 -max_len=65536 -dict=tools/fuzz/html.dict \
#       build-fuzz-docs/corpus-html
# (markdown.dict serves markdown_fuzz and markdown_html_fuzz).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build-fuzz-docs}"
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  harnesses=(html_fuzz markdown_fuzz markdown_html_fuzz xml_fuzz url_fuzz datauri_fuzz utf8_fuzz)
fi

cxx="${CXX:-clang++-14}"
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -I"$root"
       -fsanitize=address,undefined -fno-sanitize-recover=undefined)

mkdir -p "$out/obj"
objects=()
for src in "$root"/render/foundation/*.cpp "$root"/render/dom/*.cpp "$root"/render/markdown/*.cpp; do
  rel="${src#"$root"/render/}"
  obj="$out/obj/${rel//\//_}.o"
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ -n "$(find "$root/render" -name '*.h' -newer "$obj" -print -quit)" ]; then
    "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -c "$src" -o "$obj" &
    while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n; done
  fi
  objects+=("$obj")
done
wait

for name in "${harnesses[@]}"; do
  "$cxx" "${flags[@]}" -fsanitize=fuzzer "$root/tools/fuzz/$name.cpp" "${objects[@]}" -o "$out/$name"
  echo "built $out/$name"
done
