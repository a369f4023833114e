/*
 * Answers layout's questions about fonts, images, text case and media from numbers held in memory.
 * CreateFont stores each size under the handle that TextWidth later looks up. GetImageExtent reads
 * what AddImage and AddImageExtent registered, so register before layout asks.
 */
#include "tools/support/FakeContainer.h"

namespace lumora::testing {

TLumoraFontHandle TFakeContainer::CreateFont(const TLumoraFontDescription& description,
                                             TLumoraFontSource*, TLumoraFontMetrics& metrics) {
  metrics = TLumoraFontMetrics();
  // Negated so that a NaN size is refused too; 0 is never a font's handle.
  if (!(description.Size > 0)) return 0;
  metrics = FakeFontMetrics(description.Size);
  metrics.DrawSpaces = DrawSpaces;
  // LastFont only grows, so deleting a font never frees its handle for another.
  FontSizes[++LastFont] = description.Size;
  return LastFont;
}

void TFakeContainer::GetImageExtent(const std::string& src, const std::string&,
                                    TLumoraImageExtent& extent) {
  extent = TLumoraImageExtent();
  // An extent registered for the same src wins over AddImage.
  if (const auto found = Extents.find(src); found != Extents.end()) {
    extent = found->second;
    return;
  }
  const auto found = Images.find(src);
  if (found == Images.end()) return;
  const TImage& image = found->second;
  extent.Width = image.Width;
  extent.Height = image.Height;
  // A ratio alone is a vector image that fixes no side.
  extent.Ratio = image.Ratio;
  if (image.Ratio > 0) return;
  extent.HasWidth = extent.HasHeight = true;
  // A zero side leaves the ratio unset, avoiding division by zero; 200 x 100 gives 2.
  if (image.Width > 0 && image.Height > 0) extent.Ratio = image.Width / image.Height;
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
    // Only white space starts a word: "a-b 1c d" capitalizes to "A-b 1c D".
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
