// Small value records passed between the parts of the rendering library.
// Lengths are single-precision CSS pixels unless a field says otherwise.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace lumora {

class TLumoraRenderItem;

// float: "none;left;right"
enum class TLumoraElementFloat : uint8_t { None, Left, Right };

// clear: "none;left;right;both"
enum class TLumoraElementClear : uint8_t { None, Left, Right, Both };

// The position of a keyword in its property's list.
template <class TKeyword>
requires std::is_enum_v<TKeyword>
constexpr int32_t KeywordIndex(TKeyword keyword) { return static_cast<int32_t>(keyword); }

// The unit byte of a CSS length; the ordinals are stored and compared.
enum TLumoraCssUnits : uint8_t {
  cssUnitsNone,
  cssUnitsPercentage,
  cssUnitsIn,
  cssUnitsCm,
  cssUnitsMm,
  cssUnitsEm,
  cssUnitsEx,
  cssUnitsPt,
  cssUnitsPc,
  cssUnitsPx,
  cssUnitsVw,
  cssUnitsVh,
  cssUnitsVmin,
  cssUnitsVmax,
  cssUnitsRem,
  cssUnitsCh,
  cssUnitsFr,
  cssUnitsCqw,
  cssUnitsCqh,
  cssUnitsCqi,
  cssUnitsCqb,
  cssUnitsCqmin,
  cssUnitsCqmax,
  cssUnitsCalc
};

struct TLumoraMargins {
  float Left = 0, Right = 0, Top = 0, Bottom = 0;

  float Width() const { return Left + Right; }
  float Height() const { return Top + Bottom; }
  void Clear() { *this = TLumoraMargins(); }
};

struct TLumoraPosition {
  float X = 0, Y = 0, Width = 0, Height = 0;

  void Create(float x, float y, float width, float height);
  float Right() const { return X + Width; }
  float Bottom() const { return Y + Height; }
  // Touching edges count; a NaN anywhere gives false.
  bool Intersects(const TLumoraPosition& other) const;
  // Left and top edges belong to the rectangle, right and bottom do not.
  bool ContainsPoint(float px, float py) const;
  void MoveTo(float x, float y);
  void Clear() { *this = TLumoraPosition(); }
  // Snaps to whole pixels, keeping the far edges where rounding puts them.
  void RoundToPixels();
  void Inflate(const TLumoraMargins& m);
  void Deflate(const TLumoraMargins& m);
};

struct TLumoraPoint {
  float X = 0, Y = 0;
  static TLumoraPoint Create(float x, float y) { return {x, y}; }
};

struct TLumoraSize {
  float Width = 0, Height = 0;
  static TLumoraSize Create(float width, float height) { return {width, height}; }
};

struct TLumoraFontMetrics {
  float FontSize = 0;
  float Height = 0;  // ascent + descent + line gap
  float Ascent = 0;
  float Descent = 0;
  float XHeight = 0;
  float ChWidth = 0;
  float SubShift = 0;
  float SuperShift = 0;
  bool DrawSpaces = false;

  // Distance of the baseline from the bottom of the font's height.
  float Baseline() const { return Descent; }
  void DeriveScriptShifts();
};

struct TLumoraFloatedBox {
  TLumoraPosition Pos;  // the float's margin box
  TLumoraElementFloat FloatSide = TLumoraElementFloat::None;
  TLumoraElementClear Clear = TLumoraElementClear::None;
  TLumoraRenderItem* Item = nullptr;  // not owned
  // The block container whose content placed the float (not owned): the
  // lines it stands beside as their own are that block's.
  const TLumoraRenderItem* Placer = nullptr;
  // Depth of the formatting context that placed the float; clearing a
  // context drops the entries at or below its depth.
  int32_t ContextIndex = 0;
  float MinWidth = 0;
};

struct TLumoraMediaFeatures {
  uint8_t MediaType = 0;
  float Width = 0, Height = 0;              // viewport, CSS px
  float DeviceWidth = 0, DeviceHeight = 0;  // device, CSS px
  int32_t Color = 0;                        // bits per colour component
  int32_t ColorIndex = 0;                   // colour lookup table entries
  int32_t Monochrome = 0;                   // bits per monochrome pixel
  float Resolution = 0;                     // dots per inch

  void Clear() { *this = TLumoraMediaFeatures(); }
};

// One dimension of a containing block. Kind: 0 definite, 2 auto, 3 none.
struct TLumoraCbValue {
  float Value = 0;
  uint8_t Kind = 0;
  static TLumoraCbValue Create(float value, uint8_t kind) { return {value, kind}; }
};

struct TLumoraContainingBlock {
  // SizeMode bits: the width, the height is imposed; a mode every derived
  // containing block keeps.
  static constexpr uint32_t ImposedWidth = 1;
  static constexpr uint32_t ImposedHeight = 2;
  static constexpr uint32_t InheritedMode = 4;
  // Only the sizes of what is laid out are read, and it is laid out again
  // before anything else is: kept by every block derived from this one too.
  static constexpr uint32_t SizesOnlyMode = 8;
  // Kept with InheritedMode while the width is not known: the room stands
  // for none at all (a min-content measure) or for all a page has (a
  // max-content one).
  static constexpr uint32_t MinContentMode = 16;
  static constexpr uint32_t MaxContentMode = 32;
  // Kept with a content measure: the box is measured for the content sizes
  // of a flex or grid container around it, whose room is not known.
  static constexpr uint32_t ItemContentMode = 64;
  // Kept with InheritedMode where a box is laid out as a measure for good:
  // nothing inside is laid out again afterwards.
  static constexpr uint32_t FinalMeasureMode = 128;
  static constexpr uint32_t InheritedModes =
      InheritedMode | MinContentMode | MaxContentMode | ItemContentMode | FinalMeasureMode;

  TLumoraCbValue Width, RenderWidth, MinWidth, MaxWidth, Height, MinHeight, MaxHeight;
  int32_t ContextIndex = 0;
  uint32_t SizeMode = 0;

  void Init();
  // Out gets this block with a new width; RenderWidth keeps its distance to it.
  void WithWidth(TLumoraContainingBlock& out, float width, uint32_t mode) const;
  void WithWidthHeight(TLumoraContainingBlock& out, float width, float height, uint32_t mode) const;
  // Every field a layout reads is the same; a limit that is not set carries
  // a value nothing reads.
  bool SameAs(const TLumoraContainingBlock& other) const;
};

// A one-entry cache of a line edge at one vertical position.
struct TLumoraLineEdgeCache {
  float Key = 0;
  float Value = 0;
  bool IsValid = false;
  // No float narrowed the line at Key: the caller's own default edge applies.
  bool IsDefault = false;

  void Init() { *this = TLumoraLineEdgeCache(); }
  void Invalidate() { IsValid = IsDefault = false; }
  void SetValue(float key, float value);
};

// Kind: 0 none, 1 Value measured down from the top, 2 up from the bottom.
struct TLumoraBaseline {
  float Value = 0;
  uint8_t Kind = 0;

  void Clear() { *this = TLumoraBaseline(); }
  void SetValue(float value, uint8_t kind);
  float OffsetFromTop(float height) const;
  void ApplyLineExtents(float top, float bottom);
};

// A size that may still hold its default.
struct TLumoraDefValue {
  float FValue = 0;
  bool FIsDefault = false;

  void Reset(float value);
  void Assign(float value);
  bool IsDefault() const { return FIsDefault; }
  float Value() const { return FValue; }
  // Caps x at an assigned value; NaN on either side leaves x alone.
  void LimitMax(float& x) const;
};

// Base of the library's own exceptions.
class ELumoraException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by the view for text that fails IsBinaryContent.
class ELumoraBinaryContent : public ELumoraException {
 public:
  using ELumoraException::ELumoraException;
};

// Whether the first 4096 bytes hold a control byte other than tab to CR.
bool IsBinaryContent(std::string_view text);

using TLumoraStringList = std::vector<std::string>;
using TLumoraIntegerList = std::vector<int32_t>;
using TLumoraSingleList = std::vector<float>;
using TLumoraPositionList = std::vector<TLumoraPosition>;
using TLumoraStringMap = std::unordered_map<std::string, std::string>;

// Rounds to the nearest integer, ties to even (the default rounding mode).
float RoundHalfEven(float value);

// Float to integer with NaN giving 0 and out-of-range values clamped, since
// the plain conversion is undefined there.
int32_t ClampToInt32(double value);

}  // namespace lumora
