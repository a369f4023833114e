#include "tools/support/FakeContainer.h"

namespace lumora::testing {

TLumoraFontHandle TFakeContainer::CreateFont(const TLumoraFontDescription& description,
                                             TLumoraFontSource*, TLumoraFontMetrics& metrics) {
  metrics = TLumoraFontMetrics();
  if (!(description.Size > 0)) return 0;
  metrics = FakeFontMetrics(description.Size);
  metrics.DrawSpaces = DrawSpaces;
  FontSizes[++LastFont] = description.Size;
  return LastFont;
}

void TFakeContainer::GetImageSizeEx(const std::string& src, const std::string& baseUrl,
                                    TLumoraSize& size, bool& hasRatio, float& ratio) {
  TLumoraContainer::GetImageSizeEx(src, baseUrl, size, hasRatio, ratio);
  auto found = Images.find(src);
  if (found != Images.end() && found->second.Ratio > 0) {
    hasRatio = true;
    ratio = found->second.Ratio;
  }
}

void TFakeContainer::GetImageExtent(const std::string& src, const std::string& baseUrl,
                                    TLumoraImageExtent& extent) {
  const auto found = Extents.find(src);
  if (found == Extents.end()) return TLumoraContainer::GetImageExtent(src, baseUrl, extent);
  extent = found->second;
}

void TFakeContainer::TransformText(std::string& text, TLumoraTextTransform transform) {
  bool wordStart = true;
  for (char& c : text) {
    const bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z';
    if ((transform == TLumoraTextTransform::Uppercase ||
         (transform == TLumoraTextTransform::Capitalize && wordStart)) &&
        lower)
      c = char(c - 'a' + 'A');
    else if (transform == TLumoraTextTransform::Lowercase && upper)
      c = char(c - 'A' + 'a');
    wordStart = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
  }
}

void TFakeContainer::GetMediaFeatures(TLumoraMediaFeatures& media) {
  media.Clear();
  media.MediaType = MediaTypeScreen;
  media.Width = media.DeviceWidth = ViewportWidth;
  media.Height = media.DeviceHeight = ViewportHeight;
  media.Color = 8;
  media.Resolution = 96;
}

}  // namespace lumora::testing
