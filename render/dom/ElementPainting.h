// Pieces of element painting that tagged elements, text runs and the
// element classes with content of their own share.
#pragma once

#include "render/css/ComputedStyle.h"
#include "render/foundation/Types.h"
#include "render/paint/Background.h"

namespace lumora {

class TLumoraContainer;
class TLumoraElement;
class TLumoraRenderItem;

// The item's content box moved by the parent's content origin.
TLumoraPosition ContentBoxAt(const TLumoraRenderItem& item, float x, float y);
// The content box grown by the item's padding and border widths.
TLumoraPosition BorderBoxOf(const TLumoraPosition& contentBox, const TLumoraRenderItem& item);

// What background geometry needs of an element's box: its padding and
// borders, and its own corner radii.
TLumoraBackgroundBox BackgroundBoxOf(const TLumoraElement& element, const TLumoraRenderItem& item);

// Underline, overline and line-through, as the style's decoration bits ask,
// across x1..x2 of a box whose top is at top; always 1 px wide.
void DrawDecorationLines(TLumoraContainer& container, const TLumoraCssProperties& css, float x1,
                         float x2, float top);

}  // namespace lumora
