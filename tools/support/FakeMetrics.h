// The exact font metrics of the test doubles: for a font of size S the
// height is 1.25 S, the ascent S, the descent 0.25 S, the x-height 0.5 S, and
// every code point is 0.5 S wide, so layout positions come out as exact
// numbers.
#pragma once

#include <string_view>

#include "render/foundation/Types.h"
#include "render/foundation/Utf8.h"

namespace lumora::testing {

inline TLumoraFontMetrics FakeFontMetrics(float size) {
  TLumoraFontMetrics metrics;
  metrics.FontSize = size;
  metrics.Height = 1.25f * size;
  metrics.Ascent = size;
  metrics.Descent = 0.25f * size;
  metrics.XHeight = 0.5f * size;
  metrics.ChWidth = 0.5f * size;
  metrics.DeriveScriptShifts();
  return metrics;
}

inline int32_t CountCodePoints(std::string_view text) {
  int32_t count = 0;
  for (size_t position = 0; position < text.size(); ++count)
    Utf8NextCodePoint(text, position);
  return count;
}

inline float FakeTextWidth(std::string_view text, float size) {
  return 0.5f * size * float(CountCodePoints(text));
}

}  // namespace lumora::testing
