/*
 * Forwards questions about lengths and layout passes to the element's document, with a fixed
 * fallback for each when there is none.
 */
#include "render/layout/LayoutSupport.h"

#include "render/dom/Document.h"
#include "render/dom/Element.h"

namespace lumora {

float LengthToPx(const TLumoraElement& element, const TLumoraCssLength& length, float base) {
  if (const TLumoraDocument* document = element.GetDocument())
    return document->ToPixels(length, element.GetCss().FontMetrics, base);
  if (length.IsPredefined()) return 0;
  // Without a document, 50% of a base of 200 gives 100; other units give their bare number.
  return length.Units() == cssUnitsPercentage ? length.ResolvePercent(base) : length.Value();
}

uint64_t NewLayoutPass(const TLumoraElement* element) {
  TLumoraDocument* document = element ? element->GetDocument() : nullptr;
  // ContentWidthsInPass never reuses widths under pass 0, so it measures again on each call.
  return document ? document->NewLayoutPass() : 0;
}

TLumoraRelayoutBudget* RelayoutBudgetOf(const TLumoraElement* element) {
  TLumoraDocument* document = element ? element->GetDocument() : nullptr;
  return document ? &document->GetRelayoutBudget() : nullptr;
}

}  // namespace lumora
