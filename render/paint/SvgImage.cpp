/*
 * Defines one global loader pointer, which starts out null.
 */
#include "render/paint/SvgImage.h"

namespace lumora {

TLumoraSvgImageLoader SvgImageLoader = nullptr;

}  // namespace lumora
