// TFakeContainer: the one document container with exact numbers, for layout
// and style tests, the tools, benchmarks and fuzz harnesses: the fake font
// metrics of FakeMetrics.h, 1pt = 4/3 px, a default font "serif" of 16px and
// a viewport of 800 x 600 unless set otherwise, and the media type screen. It
// logs every drawing and host call in Log.Calls the way the recording canvas
// does; images and imported style sheets exist once registered with
// AddImage and AddStyleSheet.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "render/paint/Container.h"
#include "tools/support/CallLog.h"
#include "tools/support/FakeMetrics.h"

namespace lumora::testing {

class TFakeContainer : public TLumoraContainer {
 public:
  static constexpr uint8_t MediaTypeScreen = 3;

  TFakeContainer() = default;
  TFakeContainer(float viewportWidth, float viewportHeight)
      : ViewportWidth(viewportWidth), ViewportHeight(viewportHeight) {}

  // An image that src names (the base URL is not looked at). A ratio above 0
  // makes it a vector image that has only that ratio.
  void AddImage(const std::string& src, float width, float height, float ratio = 0) {
    Images[src] = TImage{width, height, ratio};
  }
  // An image that fixes only what the extent says of its size.
  void AddImageExtent(const std::string& src, const TLumoraImageExtent& extent) {
    Extents[src] = extent;
  }
  void AddStyleSheet(const std::string& url, const std::string& text) { Sheets[url] = text; }
  float FontSize(TLumoraFontHandle font) const {
    auto found = FontSizes.find(font);
    return found == FontSizes.end() ? 0 : found->second;
  }

  // Handles count up from 1; a size that is not positive makes no font.
  TLumoraFontHandle CreateFont(const TLumoraFontDescription& description, TLumoraFontSource*,
                               TLumoraFontMetrics& metrics) override;
  void DeleteFont(TLumoraFontHandle font) override { FontSizes.erase(font); }
  float TextWidth(std::string_view text, TLumoraFontHandle font) override {
    return FakeTextWidth(text, FontSize(font));
  }
  void DrawText(uint64_t, std::string_view text, TLumoraFontHandle font,
                const TLumoraWebColor& color, const TLumoraPosition& box) override {
    Log.Add({"DrawText", text, "#" + std::to_string(font), LogColor(color), LogRect(box)});
  }
  float PtToPx(float points) override { return points * 96 / 72; }
  float GetDefaultFontSize() override { return DefaultFontSize; }
  std::string GetDefaultFontName() override { return "serif"; }
  void DrawListMarker(uint64_t, const TLumoraListMarker& marker) override {
    Log.Add({"DrawListMarker", std::to_string(marker.MarkerType), std::to_string(marker.Index),
             LogColor(marker.Color), LogRect(marker.Pos), marker.Image});
  }

  void LoadImage(const std::string& src, const std::string& baseUrl, bool) override {
    Log.Add({"LoadImage", src, baseUrl});
  }
  void GetImageExtent(const std::string& src, const std::string& baseUrl,
                      TLumoraImageExtent& extent) override;
  void DrawImage(uint64_t, const TLumoraBackgroundLayer& layer, const std::string& url,
                 const std::string& baseUrl, TLumoraImageHandle image) override {
    Log.Add({"DrawImage", url, baseUrl, "#" + std::to_string(image), LogLayer(layer)});
  }

  void DrawSolidFill(uint64_t, const TLumoraBackgroundLayer& layer,
                     const TLumoraWebColor& color) override {
    Log.Add({"DrawSolidFill", LogColor(color), LogLayer(layer)});
  }
  void DrawLinearGradient(uint64_t, const TLumoraBackgroundLayer& layer,
                          const TLumoraLinearGradientLayer* gradient) override {
    Log.Add({"DrawLinearGradient", LogLayer(layer), LogGradient(gradient)});
  }
  void DrawRadialGradient(uint64_t, const TLumoraBackgroundLayer& layer,
                          const TLumoraRadialGradientLayer* gradient) override {
    Log.Add({"DrawRadialGradient", LogLayer(layer), LogGradient(gradient)});
  }
  void DrawConicGradient(uint64_t, const TLumoraBackgroundLayer& layer,
                         const TLumoraConicGradientLayer* gradient) override {
    Log.Add({"DrawConicGradient", LogLayer(layer), LogGradient(gradient)});
  }
  void DrawBorders(uint64_t, const TLumoraBorders& borders, const TLumoraPosition& box,
                   bool isRoot) override {
    Log.Add({"DrawBorders", LogBorders(borders), LogRect(box)});
    if (isRoot) Log.Calls.back() += " root";
  }

  void SetCaption(const std::string& caption) override { Log.Add({"SetCaption", caption}); }
  void SetBaseUrl(const std::string& url) override { Log.Add({"SetBaseUrl", url}); }
  void Link(TLumoraDocument*, TLumoraElement*) override { Log.Add({"Link"}); }
  void OnAnchorClick(const std::string& url, TLumoraElement*) override {
    Log.Add({"OnAnchorClick", url});
  }
  void OnMouseEvent(TLumoraElement*, uint8_t event) override {
    Log.Add({"OnMouseEvent", std::to_string(event)});
  }
  void SetCursor(const std::string& cursor) override { Log.Add({"SetCursor", cursor}); }
  // ASCII letters only; capitalize raises the first letter after white space.
  void TransformText(std::string& text, TLumoraTextTransform transform) override;
  void ImportCss(std::string& text, const std::string& url, std::string& baseUrl) override {
    auto found = Sheets.find(url);
    text = found == Sheets.end() ? std::string() : found->second;
    baseUrl = url;
  }

  void BeginOpacity(float opacity) override { Log.Add({"BeginOpacity", LogNumber(opacity)}); }
  void EndOpacity() override { Log.Add({"EndOpacity"}); }
  void SetClip(const TLumoraPosition& box, const TLumoraBorderRadii& radii) override {
    Log.Add({"SetClip", LogRect(box), LogRadii(radii)});
  }
  void DelClip() override { Log.Add({"DelClip"}); }

  void GetViewport(TLumoraPosition& viewport) override {
    viewport.Create(0, 0, ViewportWidth, ViewportHeight);
  }
  void GetMediaFeatures(TLumoraMediaFeatures& media) override;
  void GetLanguage(std::string& language, std::string& culture) override {
    language = "en";
    culture = "en-US";
  }
  TLumoraElement* CreateElement(std::string_view, std::span<const TLumoraHtmlAttribute>,
                                TLumoraDocument*) override {
    return nullptr;
  }
  void FillRect(uint64_t, const TLumoraPosition& box, const TLumoraWebColor& color) override {
    Log.Add({"FillRect", LogRect(box), LogColor(color)});
  }
  void DrawLine(uint64_t, float x1, float y1, float x2, float y2, const TLumoraWebColor& color,
                float lineWidth, TLumoraTextDecorationStyle style) override {
    Log.Add({"DrawLine", LogNumber(x1), LogNumber(y1), LogNumber(x2), LogNumber(y2),
             LogColor(color), LogNumber(lineWidth), std::to_string(KeywordIndex(style))});
  }

  // Serves Clipboard and logs each text put there.
  std::string GetClipboardText() override { return Clipboard; }
  void SetClipboardText(const std::string& text) override {
    Log.Add({"SetClipboardText", text});
    Clipboard = text;
  }

  // The screen the page is laid out for; a change shows at the next restyle.
  float ViewportWidth = 800;
  float ViewportHeight = 600;
  float DefaultFontSize = 16;
  // Fonts made from now on ask for collapsible spaces to be painted.
  bool DrawSpaces = false;
  std::string Clipboard;
  TCallLog Log;

 private:
  struct TImage {
    float Width = 0, Height = 0, Ratio = 0;
  };

  TLumoraFontHandle LastFont = 0;
  std::map<TLumoraFontHandle, float> FontSizes;
  std::map<std::string, TImage> Images;
  std::map<std::string, TLumoraImageExtent> Extents;
  std::map<std::string, std::string> Sheets;
};

}  // namespace lumora::testing
