// Where the element tree hands over to layout: the box made for an element
// of a display type, and the render tree of a styled document.
#pragma once

#include <memory>

#include "render/layout/RenderItem.h"

namespace lumora {

class TLumoraDocument;
class TLumoraElement;

// The box of the kind for the element, without children.
std::unique_ptr<TLumoraRenderItem> NewRenderItem(TLumoraRenderItemKind kind,
                                                 TLumoraElement* element);

// Builds the render tree of a styled document into its RootRenderItem. Boxes
// are not laid out yet, so a document has no render tree so far.
void BuildRenderTree(TLumoraDocument& document);

}  // namespace lumora
