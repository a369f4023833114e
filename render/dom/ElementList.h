// The list type of a document's elements. Child lists above all, one per
// parent, are stored beside the elements (AllocateElementCell).
#pragma once

#include "render/css/CssObjectPool.h"
#include "render/foundation/CompactVector.h"

namespace lumora {

class TLumoraElement;

// A list of one child (a table cell's text) keeps it in the list's word.
using TLumoraElementList =
    TLumoraCompactVector<TLumoraElement*, TLumoraElementCellAllocator<TLumoraElement*>,
                         TLumoraCompactForm::OneInWord>;

}  // namespace lumora
