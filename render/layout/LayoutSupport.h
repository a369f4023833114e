// What the layout units ask of the document around a box: lengths in pixels
// and the number and budget of the layout pass.
#pragma once

#include <cstdint>

#include "render/foundation/CssLength.h"

namespace lumora {

class TLumoraElement;
class TLumoraRelayoutBudget;

// The length in px with the element's font metrics: percentages of base,
// keywords 0. Without a document, absolute lengths are taken as px already.
float LengthToPx(const TLumoraElement& element, const TLumoraCssLength& length, float base);

// A new number for a layout pass over the element's document; 0 without a
// document, which keeps no measures.
uint64_t NewLayoutPass(const TLumoraElement* element);

// The budget for laying boxes beside floats out again of the layout of the
// element's document under way; null without a document.
TLumoraRelayoutBudget* RelayoutBudgetOf(const TLumoraElement* element);

}  // namespace lumora
