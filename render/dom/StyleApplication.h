// Style application: how a tagged element's declaration block is filled
// from the style sheets, its presentational attributes and its style
// attribute, and how the CSS engine reads it back with inheritance. The
// operations are TLumoraHtmlTag's (StyleApplication.cpp); this header holds
// the free helpers.
#pragma once

#include <vector>

#include "render/css/CssSelector.h"

namespace lumora {

class TLumoraHtmlTag;

// Whether the element, about to compute its style, would compute the style
// of its previous sibling: both plain leaves of an inline svg, equal in
// every input but attributes other than the style text (StyleSharing.cpp).
bool SvgLeafComputesLike(const TLumoraHtmlTag& element, const TLumoraHtmlTag& previous);

}  // namespace lumora
