// Text on the canvas renderer: where a dominant baseline puts the alphabetic
// one in a font's metrics. The renderer's text hooks are in SvgCanvasText.cpp.
#pragma once

#include "render/foundation/Types.h"
#include "render/svg/SvgState.h"

namespace lumora {

// What to add to an alphabetic baseline's y to draw with this baseline.
float SvgDominantBaselineShift(TLumoraSvgDominantBaseline baseline,
                               const TLumoraFontMetrics& metrics);

}  // namespace lumora
