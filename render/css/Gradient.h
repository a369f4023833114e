// CSS image values: none, a url() or one of the six gradient functions,
// parsed from one folded token of a background-image value. Nothing here
// resolves lengths against a box or draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/css/CssToken.h"
#include "render/foundation/CssLength.h"
#include "render/foundation/WebColor.h"

namespace lumora {

// Interpolation colour spaces, numbered from 1 in this order; hsl and
// later are the polar spaces, the only ones that take a hue method.
inline constexpr std::string_view GradientColorSpaces =
    "srgb;srgb-linear;display-p3;a98-rgb;prophoto-rgb;rec2020;lab;oklab;xyz;xyz-d50;xyz-d65;"
    "hsl;hwb;lch;oklch";
inline constexpr uint8_t GradientSpaceOklab = 8;
inline constexpr uint8_t GradientFirstPolarSpace = 12;
inline constexpr std::string_view GradientHueMethods = "shorter;longer;increasing;decreasing";

// PositionFlags bits. A linear "to" corner sets one horizontal and one
// vertical side bit; radial and conic centres set one x and one y bit, and
// a missing x or y bit means the centre.
inline constexpr int32_t gpLeft = 1;
inline constexpr int32_t gpRight = 2;
inline constexpr int32_t gpTop = 4;
inline constexpr int32_t gpBottom = 8;
inline constexpr int32_t gpCenterX = 16;
inline constexpr int32_t gpCenterY = 32;
inline constexpr int32_t gpLengthX = 64;
inline constexpr int32_t gpLengthY = 128;

// A colour stop, or a hint (the midpoint of the transition between two
// stops). Positions are stored as written; the painter places the rest.
struct TLumoraGradientColorStop {
  bool IsHint = false;
  TLumoraWebColor Color;
  TLumoraCssLength Length;
  bool HasLength = false;
  float Angle = 0;  // degrees, for conic gradients
  bool HasAngle = false;

  static TLumoraGradientColorStop Create(const TLumoraWebColor& color);
  static TLumoraGradientColorStop Create(const TLumoraWebColor& color,
                                         const TLumoraCssLength& length);
  static TLumoraGradientColorStop Create(const TLumoraWebColor& color, float angle);
  static TLumoraGradientColorStop CreateHint(const TLumoraCssLength& length);
  static TLumoraGradientColorStop CreateHint(float angle);
};

using TLumoraGradientColorStopList = std::vector<TLumoraGradientColorStop>;

class TLumoraGradient {
 public:
  // functionId: the string id of the function name; repeating forms are
  // told apart by it alone.
  explicit TLumoraGradient(int32_t functionId) : FunctionId(functionId) {}

  bool IsLinear() const;
  bool IsRadial() const;
  bool IsConic() const;
  bool IsEmpty() const { return FunctionId == 0 || ColorStops.empty(); }

  int32_t FunctionId;
  int32_t PositionFlags = 0;
  float Angle = 180;  // linear: degrees, 0 towards the top, 90 towards the right
  TLumoraGradientColorStopList ColorStops;
  TLumoraCssLength PositionX = TLumoraCssLength::CreatePredef(0);
  TLumoraCssLength PositionY = TLumoraCssLength::CreatePredef(0);
  uint8_t Shape = 2;   // radial: 1 circle, 2 ellipse
  uint8_t Extent = 3;  // radial: 0 radii given, then closest-corner, closest-side,
                       // farthest-corner, farthest-side
  TLumoraCssLength RadiusX = TLumoraCssLength::CreatePredef(0);
  TLumoraCssLength RadiusY = TLumoraCssLength::CreatePredef(0);
  float FromAngle = 0;  // conic, degrees
  uint8_t ColorSpace = GradientSpaceOklab;
  uint8_t HueMethod = 1;  // 1 shorter, 2 longer, 3 increasing, 4 decreasing
};

inline constexpr uint8_t imageKindNone = 0;
inline constexpr uint8_t imageKindUrl = 1;
inline constexpr uint8_t imageKindGradient = 2;

class TLumoraImage {
 public:
  // Nothing to paint: none, an empty URL, or no gradient or an empty one.
  bool IsNone() const;

  uint8_t Kind = imageKindNone;
  std::string Url;
  std::unique_ptr<TLumoraGradient> Gradient;
};

// One image value, or null for a token that is none of the image forms.
std::unique_ptr<TLumoraImage> ParseCssImage(const TLumoraCssToken* token);
// A gradient function; gradient is left null on failure.
bool ParseCssGradient(const TLumoraCssToken* token, std::unique_ptr<TLumoraGradient>& gradient);

}  // namespace lumora
