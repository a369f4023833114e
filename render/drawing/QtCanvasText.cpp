// Text on the Qt canvas, reduced for now: no font can be made, so text
// measures 0 and draws nothing.
#include <cmath>

#include "render/drawing/QtCanvas.h"

namespace lumora {

float TLumoraQtCanvas::MeasureText(std::string_view, TLumoraFontHandle) { return 0; }

TLumoraFontHandle TLumoraQtCanvas::CreateFont(const TLumoraFontDescription&,
                                              TLumoraFontMetrics& metrics) {
  metrics = TLumoraFontMetrics();
  return 0;
}

void TLumoraQtCanvas::FreeFont(TLumoraFontHandle) {}

void TLumoraQtCanvas::DrawText(std::string_view, TLumoraFontHandle, const TLumoraWebColor&, float,
                               float, float, float) {}

// Whole CSS pixels, cut toward zero.
float TLumoraQtCanvas::PtToPx(float points) {
  const float pixels = points * 96 / 72;
  return std::isfinite(pixels) ? std::trunc(pixels) : 0;
}

}  // namespace lumora
