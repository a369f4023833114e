// Text runs of the canvas renderer: a canvas font kept per description, letter
// spacing drawn code point by code point, and decorations as lines. Text
// never paints with a gradient or pattern: a gradient gives its first stop's
// colour.
#include "render/svg/SvgCanvasText.h"

#include <algorithm>
#include <string_view>

#include "render/foundation/FontDescription.h"
#include "render/foundation/Limits.h"
#include "render/foundation/Utf8.h"
#include "render/svg/SvgCanvasRenderer.h"
#include "render/svg/SvgColors.h"

namespace lumora {

namespace {

constexpr float kHangingAscent = 0.8f;
constexpr float kUnderlineOffset = 0.15f;      // of the font size, below the baseline
constexpr float kDecorationThickness = 0.05f;  // of the font size

size_t CountCodePoints(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); ++count) Utf8NextCodePoint(text, at);
  return count;
}

}  // namespace

float SvgDominantBaselineShift(TLumoraSvgDominantBaseline baseline,
                               const TLumoraFontMetrics& metrics) {
  switch (baseline) {
    case TLumoraSvgDominantBaseline::Hanging:
      return metrics.Ascent * kHangingAscent;
    case TLumoraSvgDominantBaseline::Middle:
      return metrics.XHeight * 0.5f;
    case TLumoraSvgDominantBaseline::Central:
      return metrics.Ascent - metrics.Height * 0.5f;
    case TLumoraSvgDominantBaseline::Mathematical:
      return metrics.Ascent * 0.5f;
    case TLumoraSvgDominantBaseline::Ideographic:
    case TLumoraSvgDominantBaseline::TextAfterEdge:
      return -metrics.Descent;
    case TLumoraSvgDominantBaseline::TextBeforeEdge:
      return metrics.Ascent;
    default:
      return 0;
  }
}

void TLumoraSvgCanvasRenderer::EnsureFont(const TLumoraSvgState& state) {
  if (!Canvas) return;
  // A text's font follows from its description alone, never from the texts
  // before it: a kept font serves only the exact family, size, weight and
  // style it was made for.
  auto sameDescription = [&](const TSvgFont& font) {
    return font.Size == state.FontSize && font.Weight == state.FontWeight &&
           font.Italic == state.Italic && font.Family == state.FontFamily;
  };
  if (Font != 0 && sameDescription(Fonts.back())) return;
  for (auto font = Fonts.begin(); font != Fonts.end(); ++font) {
    if (!sameDescription(*font)) continue;
    // Moved to the back, so the oldest is the least recently used.
    std::rotate(font, font + 1, Fonts.end());
    Font = Fonts.back().Handle;
    FontMetrics = Fonts.back().Metrics;
    return;
  }
  TLumoraFontDescription description;
  description.Init();
  description.Family = state.FontFamily;
  description.Size = state.FontSize;
  description.Weight = state.FontWeight;
  if (state.Italic) description.Style = 1;
  Font = Canvas->CreateFont(description, FontMetrics);
  // A font that could not be made is asked for again at the next run.
  if (Font == 0) return;
  if (Fonts.size() == kMaxSvgFonts) {
    Canvas->DeleteFont(Fonts.front().Handle);
    Fonts.erase(Fonts.begin());
  }
  Fonts.push_back(
      {state.FontFamily, state.FontSize, state.FontWeight, state.Italic, Font, FontMetrics});
}

void TLumoraSvgCanvasRenderer::DeleteFonts() {
  if (Canvas)
    for (const TSvgFont& font : Fonts) Canvas->DeleteFont(font.Handle);
  Fonts.clear();
  Font = 0;
}

TLumoraWebColor TLumoraSvgCanvasRenderer::TextFillFromGradient(const std::string& url) {
  const TLumoraSvgGradient* gradient = ResolveGradient(url);
  if (!gradient || gradient->Stops.empty()) return TLumoraWebColor::Transparent();
  return gradient->Stops.front().Color;
}

float TLumoraSvgCanvasRenderer::MeasureText(const std::string& text, const TLumoraSvgState& state) {
  EnsureFont(state);
  if (Font == 0) return 0;
  float width = Canvas->TextWidth(text, Font);
  if (state.LetterSpacing != 0) {
    const size_t count = CountCodePoints(text);
    if (count > 1) width += float(count - 1) * state.LetterSpacing;
  }
  return width;
}

void TLumoraSvgCanvasRenderer::DrawTextRun(const std::string& text, float x, float y,
                                           const TLumoraSvgState& state) {
  EnsureFont(state);
  if (Font == 0) return;
  y += SvgDominantBaselineShift(state.DominantBaseline, FontMetrics);
  const bool doFill = state.HasFill;
  const bool doStroke = state.HasStroke && state.StrokeWidth > 0;
  if (!doFill && !doStroke) return;

  TLumoraWebColor fill = state.Fill;
  if (!state.FillUrl.empty()) {
    fill = TextFillFromGradient(state.FillUrl);
    if (fill.Alpha == 0) fill = state.Fill;
  }
  fill = SvgColorWithOpacity(fill, state.FillOpacity);
  const TLumoraWebColor stroke = SvgColorWithOpacity(state.Stroke, state.StrokeOpacity);

  auto drawGlyphs = [&](std::string_view piece, float at) {
    auto paintFill = [&] { Canvas->DrawTextAtBaseline(piece, Font, FontMetrics, fill, at, y); };
    auto paintStroke = [&] {
      Canvas->StrokeText(piece, Font, FontMetrics, stroke, state.StrokeWidth, at, y);
    };
    if (doFill && doStroke && state.PaintOrderStrokeFirst) {
      paintStroke();
      paintFill();
      return;
    }
    if (doFill) paintFill();
    if (doStroke) paintStroke();
  };

  float runWidth = 0;  // wanted for decorations only
  if (state.LetterSpacing != 0) {
    const std::string_view all(text);
    float advance = 0;
    for (size_t at = 0; at < all.size();) {
      const size_t start = at;
      Utf8NextCodePoint(all, at);
      const std::string_view piece = all.substr(start, at - start);
      drawGlyphs(piece, x + advance);
      advance += Canvas->TextWidth(piece, Font) + state.LetterSpacing;
    }
    runWidth = advance > 0 ? advance - state.LetterSpacing : 0;
  } else {
    drawGlyphs(text, x);
    if (state.TextDecoration != 0) runWidth = Canvas->TextWidth(text, Font);
  }

  if (state.TextDecoration == 0) return;
  const TLumoraWebColor line = doFill ? fill : stroke;
  const float thickness = state.FontSize * kDecorationThickness;
  auto decorate = [&](int32_t bit, float lineY) {
    if (state.TextDecoration & bit)
      Canvas->DrawLine(x, lineY, x + runWidth, lineY, line, thickness,
                       TLumoraTextDecorationStyle::Solid);
  };
  decorate(kSvgDecorationUnderline, y + state.FontSize * kUnderlineOffset);
  decorate(kSvgDecorationOverline, y - FontMetrics.Ascent);
  decorate(kSvgDecorationLineThrough, y - FontMetrics.XHeight * 0.5f);
}

}  // namespace lumora
