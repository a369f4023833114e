// The list type of a document's elements. Child lists above all, one per
// parent, are stored beside the elements (AllocateElementCell).
#pragma once

#include <vector>

#include "render/css/CssObjectPool.h"

namespace lumora {

class TLumoraElement;

using TLumoraElementList =
    std::vector<TLumoraElement*, TLumoraElementCellAllocator<TLumoraElement*>>;

}  // namespace lumora
