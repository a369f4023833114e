// A renderer that writes one line per render hook call, so tests compare
// what the walk emits as text.
#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "render/svg/SvgRendererBase.h"

namespace svgtest {

// Shortest text that reads back as the same float.
inline std::string Num(float value) {
  if (value == 0) value = 0;  // no "-0"
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

inline std::string Hex(const lumora::TLumoraWebColor& c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", c.Red, c.Green, c.Blue, c.Alpha);
  return buffer;
}

inline std::string Paint(bool has, const lumora::TLumoraWebColor& color, const std::string& url) {
  if (!has) return "none";
  return url.empty() ? Hex(color) : "url(#" + url + ")";
}

// One line for a resolved gradient: kind, geometry, units, spread,
// transform and stops; "null" when it does not resolve.
inline std::string DescribeGradient(const lumora::TLumoraSvgGradient* g) {
  if (g == nullptr) return "null";
  std::string text =
      g->IsRadial ? "radial " + Num(g->CX) + " " + Num(g->CY) + " " + Num(g->R) + " f " +
                        Num(g->FX) + " " + Num(g->FY) + (g->FR != 0 ? " r " + Num(g->FR) : "")
                  : "linear " + Num(g->X1) + " " + Num(g->Y1) + " " + Num(g->X2) + " " + Num(g->Y2);
  text += g->UserSpaceOnUse ? " user" : " bbox";
  text += " spread " + std::to_string(static_cast<int>(g->Spread));
  if (!g->GradientTransform.empty()) text += " [" + g->GradientTransform + "]";
  text += " stops";
  for (const auto& stop : g->Stops) text += " " + Num(stop.Offset) + Hex(stop.Color);
  return text;
}

// One line for a pattern record, after whether it is usable.
inline std::string DescribePattern(bool usable, const lumora::TLumoraSvgPatternInfo& info) {
  std::string text = usable ? "usable" : "unusable";
  text +=
      " tile " + Num(info.X) + " " + Num(info.Y) + " " + Num(info.Width) + " " + Num(info.Height);
  if (info.HasViewBox)
    text += " viewBox " + Num(info.ViewBoxX) + " " + Num(info.ViewBoxY) + " " +
            Num(info.ViewBoxWidth) + " " + Num(info.ViewBoxHeight);
  if (info.UserSpaceUnits) text += " user";
  if (info.ContentBoundingBoxUnits) text += " content-bbox";
  if (info.HasTransform)
    text += " transform " + Num(info.Transform.A) + " " + Num(info.Transform.E);
  if (info.HasContent) text += " content " + info.Content->GetAttribute("id");
  if (!info.ImageHref.empty())
    text += " image " + info.ImageHref + " " + Num(info.ImageX) + " " + Num(info.ImageY) + " " +
            Num(info.ImageWidth) + " " + Num(info.ImageHeight);
  return text;
}

class TRecordingSvgRenderer : public lumora::TLumoraSvgRendererBase {
 public:
  ~TRecordingSvgRenderer() override { Clear(); }

  // Loads `text`; the size goes to Width and Height.
  bool LoadText(std::string_view text) { return Load(text, Width, Height); }
  // The lines of one RenderDocument, joined by line feeds.
  std::string Render() {
    Log.clear();
    RenderDocument();
    return Text();
  }
  std::string Text() const {
    std::string text;
    for (const std::string& line : Log) text += line + "\n";
    return text;
  }

  void MoveTo(float x, float y) override { Add("MoveTo " + Num(x) + " " + Num(y)); }
  void LineTo(float x, float y) override { Add("LineTo " + Num(x) + " " + Num(y)); }
  void CubicTo(float x1, float y1, float x2, float y2, float x, float y) override {
    Add("CubicTo " + Num(x1) + " " + Num(y1) + " " + Num(x2) + " " + Num(y2) + " " + Num(x) + " " +
        Num(y));
  }
  void ClosePath() override { Add("ClosePath"); }
  void SaveState() override { Add("SaveState"); }
  void RestoreState() override { Add("RestoreState"); }
  void ConcatTransform(const lumora::TLumoraSvgMatrix& m) override {
    Add("ConcatTransform " + Num(m.A) + " " + Num(m.B) + " " + Num(m.C) + " " + Num(m.D) + " " +
        Num(m.E) + " " + Num(m.F));
  }
  void PaintPath(const lumora::TLumoraSvgState& s) override {
    Add("PaintPath fill=" + Paint(s.HasFill, s.Fill, s.FillUrl) +
        " stroke=" + Paint(s.HasStroke, s.Stroke, s.StrokeUrl) + " width=" + Num(s.StrokeWidth));
  }
  void BeginLayer(float opacity) override { Add("BeginLayer " + Num(opacity)); }
  void EndLayer() override { Add("EndLayer"); }
  void ClipToPath(bool evenOdd = false) override {
    Add(evenOdd ? "ClipToPath evenodd" : "ClipToPath");
  }
  void BeginMask(const std::string& href, float x, float y, float w, float h) override {
    Add("BeginMask " + href + " " + Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h));
  }
  void EndMask() override { Add("EndMask"); }
  void DrawTextRun(const std::string& text, float x, float y,
                   const lumora::TLumoraSvgState& s) override {
    Add("DrawTextRun \"" + text + "\" " + Num(x) + " " + Num(y) +
        " fill=" + Paint(s.HasFill, s.Fill, s.FillUrl));
  }
  // Every character advances half the font size, as in the fake container.
  float MeasureText(const std::string& text, const lumora::TLumoraSvgState& s) override {
    Add("MeasureText \"" + text + "\"");
    return 0.5f * s.FontSize * static_cast<float>(text.size());
  }
  void DrawImage(const std::string& href, float x, float y, float w, float h) override {
    Add("DrawImage " + href + " " + Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h));
  }

  // With InterceptText, a text element logs its id and fill in place of
  // being laid out.
  void RenderTextElement(const lumora::TDOMElement* element,
                         const lumora::TLumoraSvgState& s) override {
    if (!InterceptText) return TLumoraSvgRendererBase::RenderTextElement(element, s);
    Add("Text " + element->GetAttribute("id") + " fill=" + Paint(s.HasFill, s.Fill, s.FillUrl));
  }

  std::vector<std::string> Log;
  bool InterceptText = false;
  float Width = 0;
  float Height = 0;

 private:
  void Add(std::string line) { Log.push_back(std::move(line)); }
};

// The hook log of an svg root (with the xlink prefix declared) holding
// `content`; with interceptText, text elements log their id and fill.
inline std::string DrawSvgContent(const std::string& content, bool interceptText = false) {
  TRecordingSvgRenderer r;
  r.InterceptText = interceptText;
  if (!r.LoadText("<svg xmlns='http://www.w3.org/2000/svg' "
                  "xmlns:xlink='http://www.w3.org/1999/xlink'>" +
                  content + "</svg>"))
    return "not loaded";
  return r.Render();
}

}  // namespace svgtest
