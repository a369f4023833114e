// A text run paints its selected part, its text and, unless an inline
// parent paints them over its line fragments, its decorations. Every value
// comes from the parent's style: the run's own holds only copies.

#include <algorithm>
#include <string>

#include "render/dom/Document.h"
#include "render/dom/ElText.h"
#include "render/dom/ElementPainting.h"
#include "render/paint/Container.h"

namespace lumora {

namespace {

const TLumoraWebColor SelectionFill{51, 153, 255, 102};

}  // namespace

void TLumoraElText::Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item) {
  if (!item || !Document || !Document->GetContainer()) return;
  if (IsWhiteSpace() && !DrawSpaces) return;
  TLumoraPosition box = ContentBoxAt(*item, x, y);
  box.RoundToPixels();
  if (clip && !box.Intersects(*clip)) return;
  if (!Parent || Parent->GetCss().FontHandle == 0) return;
  const TLumoraCssProperties& css = Parent->GetCss();
  TLumoraContainer& container = *Document->GetContainer();
  const std::string text = GetDisplayText();

  int32_t from = 0, to = 0;
  if (!IsSpace() && Document->GetSelectionRange(this, from, to)) {
    const size_t length = text.size();
    TLumoraPosition fill = box;
    if (from != 0 || static_cast<size_t>(to) < length) {
      auto widthOf = [&](int32_t bytes) {
        if (bytes < 1) return 0.0f;
        return container.TextWidth(std::string_view(text).substr(0, static_cast<size_t>(bytes)),
                                   css.FontHandle);
      };
      const float start = widthOf(from), end = widthOf(to);
      fill.X = box.X + start;
      fill.Width = end - start;
    }
    container.FillRect(0, fill, SelectionFill);
  }

  container.DrawText(0, text, css.FontHandle, css.Color, box);
  if (css.Display != TLumoraDisplay::Inline && css.Decoration().Line != 0)
    DrawDecorationLines(container, css, box.X, box.Right(), box.Y);
}

}  // namespace lumora
