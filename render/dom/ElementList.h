// The list type of a document's elements. Child lists above all, one per
// parent, are stored beside the elements (AllocateElementCell).
#pragma once

#include "render/css/CssObjectPool.h"
#include "render/foundation/CompactVector.h"

namespace lumora {

class TLumoraElement;

using TLumoraElementList =
    TLumoraCompactVector<TLumoraElement*, TLumoraElementCellAllocator<TLumoraElement*>>;

}  // namespace lumora
