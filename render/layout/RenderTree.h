// Where the element tree hands over to layout: the box made for an element
// of a display type, the render tree of a styled document and its layout.
#pragma once

#include <memory>

#include "render/layout/RenderItem.h"

namespace lumora {

class TLumoraDocument;
class TLumoraElement;

// The box of the kind for the element, without children.
std::unique_ptr<TLumoraRenderItem> NewRenderItem(TLumoraRenderItemKind kind,
                                                 TLumoraElement* element);

// The render tree of the document's root element, initialised: what the
// document keeps as its root box. Null without a root element or box.
std::unique_ptr<TLumoraRenderItem> BuildRenderTree(TLumoraDocument& document);

// The box of a text run (display InlineText).
std::unique_ptr<TLumoraRenderItem> NewTextRunBox(TLumoraElement* element);

// Lays the root box out at (0, 0) for a width and the viewport height, both
// exact; returns the width layout reports.
float LayoutRenderTree(TLumoraRenderItem& root, float width, float viewportHeight);

}  // namespace lumora
