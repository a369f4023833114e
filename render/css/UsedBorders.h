// Borders and corner radii: the computed CSS values an element keeps, and
// the used values in CSS pixels of one box that the painting code receives
// once the computed values are resolved against the box.
#pragma once

#include <cstdint>

#include "render/foundation/CssLength.h"
#include "render/foundation/Types.h"
#include "render/foundation/WebColor.h"

namespace lumora {

// "none;hidden;dotted;dashed;solid;double;groove;ridge;inset;outset"
enum class TLumoraBorderStyle : uint8_t {
  None,
  Hidden,
  Dotted,
  Dashed,
  Solid,
  Double,
  Groove,
  Ridge,
  Inset,
  Outset,
};

// Each corner's horizontal, then vertical radius.
struct TLumoraBorderRadii {
  float TopLeftX = 0, TopLeftY = 0;
  float TopRightX = 0, TopRightY = 0;
  float BottomRightX = 0, BottomRightY = 0;
  float BottomLeftX = 0, BottomLeftY = 0;

  void Clear() { *this = TLumoraBorderRadii(); }
  // A radius that is not a number is left as it is.
  void ClampNegative();
  // Limits each corner on its own to half the box in each direction,
  // keeping the corner's x : y ratio; neighbouring corners are not balanced
  // against each other.
  void FitToBox(float width, float height);
  bool HasRadius() const;
  // The radii of the padding edge inside borders of these widths.
  void Shrink(const TLumoraMargins& borderWidths);
};

// The corner radii as computed: percentages stay (x of the box width, y of
// its height), other lengths are px.
struct TLumoraCssBorderRadii {
  TLumoraCssLength TopLeftX, TopLeftY;
  TLumoraCssLength TopRightX, TopRightY;
  TLumoraCssLength BottomRightX, BottomRightY;
  TLumoraCssLength BottomLeftX, BottomLeftY;

  // The used radii of a box of that size, fitted into it.
  void Calc(TLumoraBorderRadii& radii, float width, float height) const;
};

struct TLumoraCssBorder {
  TLumoraCssLength Width;
  TLumoraBorderStyle Style = TLumoraBorderStyle::None;
  TLumoraWebColor Color;
};

struct TLumoraCssBorders {
  TLumoraCssBorder Left, Top, Right, Bottom;

  bool HasWidth() const;
};

struct TLumoraBorder {
  float Width = 0;
  TLumoraBorderStyle Style = TLumoraBorderStyle::None;
  TLumoraWebColor Color;

  void Clear() { *this = TLumoraBorder(); }
  // A keyword width gives 0.
  void Assign(const TLumoraCssBorder& border);
};

struct TLumoraBorders {
  TLumoraBorder Left, Top, Right, Bottom;
  TLumoraBorderRadii Radii;

  void Clear() { *this = TLumoraBorders(); }
  void Init(float width, TLumoraBorderStyle style, const TLumoraWebColor& color);
  // The four sides; the radii stay as they are.
  void Assign(const TLumoraCssBorders& borders);
  bool HasWidth() const;
  // Inset and outset sides become solid with a darker or lighter colour:
  // top and left darker for inset, bottom and right darker for outset.
  void ResolveInsetOutset();
};

}  // namespace lumora
