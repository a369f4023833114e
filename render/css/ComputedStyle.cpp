#include "render/css/ComputedStyle.h"

#include <algorithm>
#include <cmath>

#include "render/css/ComputeStyle.h"

namespace lumora {

namespace {

float Points(float points, const TLumoraComputeContext& context, float pxPerPoint) {
  return context.Container ? context.Container->PtToPx(points) : points * pxPerPoint;
}

// The smaller (larger) side of the viewport; the height when both are equal.
float ViewportMin(const TLumoraMediaFeatures& media) {
  return media.Width < media.Height ? media.Width : media.Height;
}
float ViewportMax(const TLumoraMediaFeatures& media) {
  return media.Width > media.Height ? media.Width : media.Height;
}

}  // namespace

void TLumoraComputeContext::Init(TLumoraStyledElement& element, TLumoraComputeContext& context) {
  context.Container = element.GetStyleEnvironment();
  context.Media.Clear();
  if (context.Container) {
    context.Container->GetMediaFeatures(context.Media);
    context.RootFontSize = context.Container->GetDefaultFontSize();
  } else {
    context.RootFontSize = 16;
  }
  const TLumoraCssProperties* root = element.GetRootCss();
  if (root && root->GetFontSize() > 0) context.RootFontSize = root->GetFontSize();
}

float CssLengthToPx(const TLumoraCssLength& length, const TLumoraFontMetrics& metrics,
                    const TLumoraComputeContext& context) {
  if (length.IsPredefined()) return 0;
  const float v = length.Value();
  const TLumoraMediaFeatures& media = context.Media;
  switch (length.Units()) {
    case cssUnitsIn:
      return Points(v * 72, context, 96.0f / 72.0f);
    case cssUnitsCm:
      return context.Container ? context.Container->PtToPx(static_cast<float>(v * 72 / 2.54))
                               : static_cast<float>(v * 96 / 2.54);
    case cssUnitsMm:
      return context.Container ? context.Container->PtToPx(static_cast<float>(v * 72 / 25.4))
                               : static_cast<float>(v * 96 / 25.4);
    case cssUnitsPt:
      return context.Container ? context.Container->PtToPx(v) : v * 96 / 72;
    case cssUnitsPc:
      return context.Container ? context.Container->PtToPx(v * 12) : v * 96 / 6;
    case cssUnitsEm:
      return v * metrics.FontSize;
    case cssUnitsEx:
      return v * metrics.XHeight;
    case cssUnitsCh:
      return v * metrics.ChWidth;
    case cssUnitsRem:
      return v * context.RootFontSize;
    case cssUnitsVw:
    case cssUnitsCqw:
    case cssUnitsCqi:
      return v * media.Width / 100;
    case cssUnitsVh:
    case cssUnitsCqh:
    case cssUnitsCqb:
      return v * media.Height / 100;
    case cssUnitsVmin:
    case cssUnitsCqmin:
      return v * ViewportMin(media) / 100;
    case cssUnitsVmax:
    case cssUnitsCqmax:
      return v * ViewportMax(media) / 100;
    default:
      return v;
  }
}

void ResolveCssLengthToPx(TLumoraCssLength& length, const TLumoraFontMetrics& metrics,
                          const TLumoraComputeContext& context) {
  if (length.IsPredefined()) return;
  switch (length.Units()) {
    case cssUnitsNone:
    case cssUnitsPercentage:
    case cssUnitsPx:
    case cssUnitsFr:
    case cssUnitsCalc:
      return;
    default:
      length.SetValue(CssLengthToPx(length, metrics, context), cssUnitsPx);
  }
}

TLumoraCssProperties::TLumoraCssProperties() : Background(std::make_unique<TLumoraBackground>()) {}

TLumoraCssProperties::~TLumoraCssProperties() = default;

float TLumoraCssProperties::GetLineHeight() const {
  const float height = FontMetrics.Height;
  if (std::isnan(height) || std::isnan(LineHeightPx)) return height;
  return LineHeightPx > height ? LineHeightPx : height;
}

int32_t TLumoraCssProperties::GetZIndex() const {
  const double z = ZIndex.Value();
  if (std::isnan(z)) return 0;
  if (z >= 2147483648.0) return 2147483647;
  if (z <= -2147483648.0) return -2147483647;
  return ClampToInt32(std::nearbyint(z));
}

}  // namespace lumora
