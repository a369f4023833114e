#!/bin/bash
# Builds the CSS engine and colour-text fuzz harnesses with clang and
# libFuzzer: css_fuzz, stylesheet_fuzz, fontface_fuzz, notation_fuzz,
# helpers_fuzz. Usage: tools/fuzz/build-css.sh [harness...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${FUZZ_OUT:-$root/build-fuzz-fuzz-b}
mkdir -p "$out/obj"
cxx=${CXX:-clang++-14}
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -ffp-contract=off -I"$root"
       -fsanitize=address,undefined -fno-sanitize-recover=undefined)
read -r -a qtc <<<"$(pkg-config --cflags Qt6Core)"
read -r -a qtl <<<"$(pkg-config --libs Qt6Core)"

# Compiles each source once into obj/, again only when it changed.
objects() {
  local extra=("$@") list=() src obj
  while read -r src; do
    obj="$out/obj/$(echo "${src#$root/}" | tr / _).o"
    if [[ ! -f $obj || $src -nt $obj ]]; then
      "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link "${extra[@]}" -c "$src" -o "$obj"
    fi
    list+=("$obj")
  done
  echo "${list[@]}"
}

engine() {
  ls "$root"/render/foundation/*.cpp "$root"/render/css/*.cpp | objects
}
program() {
  { ls "$root"/colour/*.cpp
    ls "$root"/main_window/Notation*.cpp "$root"/main_window/ColorListFiles.cpp
  } | objects -fPIC "${qtc[@]}"
}

harnesses=("$@")
[[ ${#harnesses[@]} -gt 0 ]] || harnesses=(css stylesheet fontface notation helpers)
for name in "${harnesses[@]}"; do
  case $name in
    css|stylesheet|fontface)
      read -r -a objs <<<"$(engine)"
      "$cxx" "${flags[@]}" -fsanitize=fuzzer "$root/tools/fuzz/${name}_fuzz.cpp" "${objs[@]}" \
        -o "$out/${name}_fuzz" ;;
    notation|helpers)
      read -r -a objs <<<"$(program)"
      "$cxx" "${flags[@]}" -fsanitize=fuzzer -fPIC "$root/tools/fuzz/${name}_fuzz.cpp" \
        "${qtc[@]}" "${objs[@]}" "${qtl[@]}" -o "$out/${name}_fuzz" ;;
    *) echo "unknown harness $name" >&2; exit 1 ;;
  esac
  echo "built $out/${name}_fuzz"
done
