#!/bin/sh
# Prints the border boxes of a page's elements that carry an id, as Debian's
# chromium lays them out headless at a viewport WIDTH pixels wide: one line
# "id x=.. y=.. w=.. h=.." each, in document order. For checking html-layout
# dumps by hand against a browser; never run from CI or a test. With --text,
# each such element whose own text (not its children's) shows is followed by
# a line "id/text x=.. y=.. w=.. h=..": the box around that text without the
# white space at its ends, from the top of its first line's glyphs to the
# bottom of its last's.
#
#   tools/chromium-boxes.sh [--width WIDTH] [--text] PAGE.html
set -eu
width=800
text=false
while [ $# -gt 1 ]; do
  case $1 in
    --width) width=$2; shift 2 ;;
    --text) text=true; shift ;;
    *) break ;;
  esac
done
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
echo "<script>const withText = $text;</script>" >>"$copy"
cat >>"$copy" <<'SCRIPT'
<script>
addEventListener('load', () => {
  const round = v => Math.round(v * 100) / 100;
  const lines = [];
  for (const e of document.querySelectorAll('[id]')) {
    const r = e.getBoundingClientRect();
    lines.push(e.id + ' x=' + round(r.x + scrollX) + ' y=' + round(r.y + scrollY) +
               ' w=' + round(r.width) + ' h=' + round(r.height));
    if (!withText) continue;
    let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
    for (const node of e.childNodes) {
      const first = node.nodeType === Node.TEXT_NODE ? node.data.search(/\S/) : -1;
      if (first < 0) continue;
      const range = document.createRange();
      range.setStart(node, first);
      range.setEnd(node, node.data.trimEnd().length);
      for (const t of range.getClientRects()) {
        if (t.width === 0) continue;
        left = Math.min(left, t.left), top = Math.min(top, t.top);
        right = Math.max(right, t.right), bottom = Math.max(bottom, t.bottom);
      }
    }
    if (left < right)
      lines.push(e.id + '/text x=' + round(left + scrollX) + ' y=' + round(top + scrollY) +
                 ' w=' + round(right - left) + ' h=' + round(bottom - top));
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
