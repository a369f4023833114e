// The font request that travels from an element's computed style to the
// document's font cache and the canvas, and the mapping of CSS family lists
// onto installed font families.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "render/foundation/CssLength.h"
#include "render/foundation/WebColor.h"

namespace lumora {

// text-decoration-style: "solid;double;dotted;dashed;wavy"; also the style of
// the canvas's DrawLine.
enum class TLumoraTextDecorationStyle : uint8_t { Solid, Double, Dotted, Dashed, Wavy };

struct TLumoraFontDescription {
  // Bits of DecorationLine.
  static constexpr int32_t DecorationUnderline = 1;
  static constexpr int32_t DecorationOverline = 2;
  static constexpr int32_t DecorationLineThrough = 4;

  std::string Family;   // the CSS font-family list as declared, unresolved
  float Size = 0;       // CSS px; 0 means no font
  uint8_t Style = 0;    // 0 normal, 1 italic
  uint8_t Variant = 0;  // 0 normal, 1 small caps
  int32_t Weight = 400;
  int32_t DecorationLine = 0;
  TLumoraCssLength DecorationThickness;
  TLumoraTextDecorationStyle DecorationStyle = TLumoraTextDecorationStyle::Solid;
  TLumoraWebColor DecorationColor = TLumoraWebColor::CurrentColor();
  std::string EmphasisStyle;
  TLumoraWebColor EmphasisColor = TLumoraWebColor::CurrentColor();
  int32_t EmphasisPosition = 0;

  // Back to the defaults; DecorationThickness keeps what it holds.
  void Init();
  // The font cache key. The decoration fields are left out: descriptions
  // that differ only there share one font.
  std::string CacheKey() const;
};

// Answers whether the system has a font family of that name.
using TLumoraFontExists = std::function<bool(const std::string& family)>;

// The font for a CSS generic family, else the name unchanged.
std::string MapGenericFontFamily(std::string_view name);
// The font for an old font name, else the empty string.
std::string MapLegacyFontFamily(std::string_view name);
// The first family of the list that exists, after mapping; never empty.
std::string ResolveFontFamily(std::string_view familyList, const TLumoraFontExists& fontExists);
// Whether the first family of the list is "monospace".
bool IsMonospaceFamily(std::string_view familyList);

}  // namespace lumora
