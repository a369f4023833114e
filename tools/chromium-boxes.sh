#!/bin/sh
# Prints the border boxes of a page's elements that carry an id, as Debian's
# chromium lays them out headless at a viewport WIDTH pixels wide: one line
# "id x=.. y=.. w=.. h=.." each, in document order. For checking html-layout
# dumps by hand against a browser; never run from CI or a test.
#
#   tools/chromium-boxes.sh [--width WIDTH] PAGE.html
set -eu
width=800
if [ "${1:-}" = "--width" ]; then width=$2; shift 2; fi
page=$1
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "chromium-boxes: chromium is not installed" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy="$work/$(basename "$page")"
cp "$page" "$copy"
# A copy beside the page would be needed for relative URLs; the boxes of
# tests pages do not depend on them.
cat >>"$copy" <<'SCRIPT'
<script>
addEventListener('load', () => {
  const round = v => Math.round(v * 100) / 100;
  const lines = [];
  for (const e of document.querySelectorAll('[id]')) {
    const r = e.getBoundingClientRect();
    lines.push(e.id + ' x=' + round(r.x + scrollX) + ' y=' + round(r.y + scrollY) +
               ' w=' + round(r.width) + ' h=' + round(r.height));
  }
  const out = document.createElement('pre');
  out.id = '__boxes';
  out.textContent = '\n' + lines.join('\n') + '\n';
  document.documentElement.appendChild(out);
});
</script>
SCRIPT
"$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars \
  --force-device-scale-factor=1 --user-data-dir="$work/profile" \
  --window-size="$width",600 --dump-dom "file://$copy" 2>/dev/null |
  sed -n '/<pre id="__boxes">/,/<\/pre>/p' | sed '1d;$d'
