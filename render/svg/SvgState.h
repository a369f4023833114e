// The computed drawing state of one SVG element, which the render hooks
// receive, and the 2x3 affine matrix of the SVG renderer with its operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/foundation/WebColor.h"

namespace lumora {

using TLumoraSingleArray = std::vector<float>;

// A point (x, y) maps to (A*x + C*y + E, B*x + D*y + F). A default-made
// matrix is the identity.
struct TLumoraSvgMatrix {
  float A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;

  static TLumoraSvgMatrix Create(float a, float b, float c, float d, float e, float f) {
    return {a, b, c, d, e, f};
  }
  float MapX(float x, float y) const { return A * x + C * y + E; }
  float MapY(float x, float y) const { return B * x + D * y + F; }
  bool operator==(const TLumoraSvgMatrix&) const = default;
};

TLumoraSvgMatrix MatrixIdentity();
// M x N: applies N first, then M.
TLumoraSvgMatrix MatrixMultiply(const TLumoraSvgMatrix& m, const TLumoraSvgMatrix& n);
TLumoraSvgMatrix MatrixTranslate(float tx, float ty);
TLumoraSvgMatrix MatrixScale(float sx, float sy);
// Sine and cosine are taken in double precision and stored as Singles.
TLumoraSvgMatrix MatrixRotate(float degrees);
// Translate(cx, cy) x Rotate(degrees) x Translate(-cx, -cy).
TLumoraSvgMatrix MatrixRotateAt(float degrees, float cx, float cy);

// Values match the keyword order of the attribute texts' tables.
enum class TLumoraSvgLineCap : uint8_t { Butt = 0, Round = 1, Square = 2 };
enum class TLumoraSvgLineJoin : uint8_t { Miter = 0, Round = 1, Bevel = 2 };
enum class TLumoraSvgTextAnchor : uint8_t { Start = 0, End = 1, Middle = 2 };
enum class TLumoraSvgDominantBaseline : uint8_t {
  Auto = 0,
  Hanging = 1,
  Middle = 2,
  Central = 3,
  Mathematical = 4,
  Ideographic = 5,
  TextBeforeEdge = 6,
  TextAfterEdge = 7,
};
enum class TLumoraSvgBlendMode : uint8_t {
  Normal = 0,
  Multiply = 1,
  Screen = 2,
  Overlay = 3,
  Darken = 4,
  Lighten = 5,
  ColorDodge = 6,
  ColorBurn = 7,
  HardLight = 8,
  SoftLight = 9,
  Difference = 10,
  Exclusion = 11,
  Hue = 12,
  Saturation = 13,
  Color = 14,
  Luminosity = 15,
};

// Bits of TLumoraSvgState::TextDecoration.
inline constexpr int32_t kSvgDecorationUnderline = 1;
inline constexpr int32_t kSvgDecorationOverline = 2;
inline constexpr int32_t kSvgDecorationLineThrough = 4;

// A value: copying copies the strings and the dash array. Every element starts
// from a copy of its parent's state; only Opacity and BlendMode are reset per
// element. The member defaults are the state before the root's own
// properties apply.
struct TLumoraSvgState {
  TLumoraWebColor Fill = TLumoraWebColor::Black();
  TLumoraWebColor Stroke = TLumoraWebColor::Black();
  // What "currentColor" stands for.
  TLumoraWebColor Color = TLumoraWebColor::Black();
  float StrokeWidth = 1;
  TLumoraSvgLineCap LineCap = TLumoraSvgLineCap::Butt;
  TLumoraSvgLineJoin LineJoin = TLumoraSvgLineJoin::Miter;
  // Empty for a solid line; never an odd count.
  TLumoraSingleArray DashArray;
  float DashOffset = 0;
  // Group opacity of this element alone.
  float Opacity = 1;
  float FillOpacity = 1;
  float StrokeOpacity = 1;
  bool HasFill = true;
  bool HasStroke = false;
  // True for evenodd, false for nonzero.
  bool FillRule = false;
  // One family name, without quotes.
  std::string FontFamily = "sans-serif";
  float FontSize = 16;
  int32_t FontWeight = 400;
  bool Italic = false;
  float LetterSpacing = 0;
  TLumoraSvgTextAnchor TextAnchor = TLumoraSvgTextAnchor::Start;
  // kSvgDecoration* bits.
  int32_t TextDecoration = 0;
  // Ids of the paint servers; empty for a solid paint.
  std::string FillUrl;
  std::string StrokeUrl;
  TLumoraSvgBlendMode BlendMode = TLumoraSvgBlendMode::Normal;
  bool PreserveSpace = false;
  // visibility: hidden and collapse draw nothing, while descendants may
  // show themselves again.
  bool Visible = true;
  bool PaintOrderStrokeFirst = false;
  // Added to y while a tspan's text is drawn; negative moves up.
  float BaselineShift = 0;
  TLumoraSvgDominantBaseline DominantBaseline = TLumoraSvgDominantBaseline::Auto;
  // Marker references as written, "url(" wrapper included; empty for none.
  std::string MarkerStart;
  std::string MarkerMid;
  std::string MarkerEnd;
};

}  // namespace lumora
