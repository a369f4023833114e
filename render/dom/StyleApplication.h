// Style application: how a tagged element's declaration block is filled
// from the style sheets, its presentational attributes and its style
// attribute, and how the CSS engine reads it back with inheritance. The
// operations are TLumoraHtmlTag's (StyleApplication.cpp); this header holds
// the free helpers.
#pragma once

#include <vector>

#include "render/css/CssSelector.h"

namespace lumora {

// Stable, ascending by specificity, then by source order.
void SortSelectorsBySpecificity(std::vector<TLumoraCssSelector*>& selectors);

}  // namespace lumora
