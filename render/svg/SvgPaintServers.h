// Gradients and patterns: read from the document when it is collected,
// merged with their href templates on first use, and handed to the painter.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/foundation/WebColor.h"
#include "render/svg/SvgElementWalk.h"
#include "render/svg/SvgState.h"
#include "render/svg/SvgValues.h"

namespace lumora {

class TDOMElement;

struct TLumoraSvgGradientStop {
  float Offset = 0;  // 0 to 1
  // The stop's opacity is already multiplied into the alpha.
  TLumoraWebColor Color;
};

enum class TLumoraSvgSpread : uint8_t { Pad = 0, Repeat = 1, Reflect = 2 };

// The geometry attributes of gradients, as bits of TLumoraSvgGradient's
// masks.
enum TLumoraSvgGradientCoord : uint16_t {
  svgCoordX1 = 1 << 0,
  svgCoordY1 = 1 << 1,
  svgCoordX2 = 1 << 2,
  svgCoordY2 = 1 << 3,
  svgCoordCX = 1 << 4,
  svgCoordCY = 1 << 5,
  svgCoordR = 1 << 6,
  svgCoordFX = 1 << 7,
  svgCoordFY = 1 << 8,
  svgCoordFR = 1 << 9,
};

class TLumoraSvgGradient {
 public:
  std::string Id;
  bool IsRadial = false;
  float X1 = 0, Y1 = 0, X2 = 1, Y2 = 0;
  float CX = 0.5f, CY = 0.5f, R = 0.5f;
  // The focal point; -1 when not given.
  float FX = -1, FY = -1;
  // The focal radius.
  float FR = 0;
  // In document order; offsets are not made increasing.
  std::vector<TLumoraSvgGradientStop> Stops;
  bool UserSpaceOnUse = false;
  // Id of the template gradient.
  std::string Href;
  // Unparsed: the painter reads it with ParseTransform.
  std::string GradientTransform;
  // Which values the element gave itself; the others come from templates.
  bool HasUnits = false;
  // Each geometry attribute on its own (TLumoraSvgGradientCoord bits).
  uint16_t GivenCoords = 0;
  // The geometry values written as percentages, defaults included (x2 is
  // 100%, cx, cy and r 50%): in user space they are shares of the viewport.
  uint16_t PercentCoords = svgCoordX2 | svgCoordCX | svgCoordCY | svgCoordR;
  bool HasTransform = false;
  TLumoraSvgSpread Spread = TLumoraSvgSpread::Pad;
  bool HasSpread = false;
};

// How a pattern tile's x, y, width or height was written: a percentage is
// kept as a fraction, em and ex lengths as their number.
enum class TLumoraSvgTileUnit : uint8_t { Plain, Percent, Em, Ex };

struct TLumoraSvgPatternInfo {
  // The image element found in the pattern; empty when none.
  std::string ImageHref;
  float X = 0, Y = 0, Width = 0, Height = 0;
  // The units of X, Y, Width and Height, in that order.
  std::array<TLumoraSvgTileUnit, 4> TileUnits{};
  // A viewBox with positive width and height was given.
  bool HasViewBox = false;
  float ViewBoxX = 0, ViewBoxY = 0, ViewBoxWidth = 0, ViewBoxHeight = 0;
  float ImageX = 0, ImageY = 0, ImageWidth = 0, ImageHeight = 0;
  // patternUnits is userSpaceOnUse (default objectBoundingBox).
  bool UserSpaceUnits = false;
  // patternContentUnits is objectBoundingBox (default userSpaceOnUse).
  bool ContentBoundingBoxUnits = false;
  // The pattern element whose children are the tile; not owned.
  const TDOMElement* Content = nullptr;
  bool HasContent = false;
  bool HasTransform = false;
  TLumoraSvgMatrix Transform;

  // A positive tile with content or an image.
  bool IsUsable() const { return Width > 0 && Height > 0 && (HasContent || !ImageHref.empty()); }
  // The tile in the units patternUnits names: em and ex scale with the font,
  // and in user space a percentage is a share of the viewport.
  void ResolveTile(const TLumoraSvgLengthBasis& basis, float& x, float& y, float& width,
                   float& height) const;
};

// The paint servers of one loaded document.
class TLumoraSvgPaintServers {
 public:
  // Registers the gradient an element defines; the first definition of an id
  // wins and elements without an id are not kept.
  void ReadGradient(const TDOMElement* element, bool isRadial);
  // ReadGradient for every gradient among the element's children.
  void CollectGradients(const TDOMElement* element);
  // The gradient with its templates merged in (done once, in place), or null
  // when there is no such gradient or it has no stops. Template chains stop
  // at a cycle.
  TLumoraSvgGradient* ResolveGradient(const std::string& id);

  // Whether `id` names a pattern element.
  static bool IsPatternRef(const TLumoraSvgIdMap& ids, const std::string& id);
  // The pattern resolved with its templates, kept after the first request
  // (unusable ones too); returns whether it is usable.
  bool GetPatternInfo(const TLumoraSvgIdMap& ids, const std::string& id,
                      TLumoraSvgPatternInfo& info);

  void Clear();

  std::unordered_map<std::string, std::unique_ptr<TLumoraSvgGradient>> Gradients;
  std::unordered_map<std::string, TLumoraSvgPatternInfo> Patterns;

 private:
  void ReadPatternAttributes(const TLumoraSvgIdMap& ids, TLumoraSvgPatternInfo& info,
                             const TDOMElement* pattern);
  const TDOMElement* FindImageElement(const TLumoraSvgIdMap& ids, const TDOMElement* element,
                                      int32_t depth);

  // Elements the image searches of this document may still visit: use
  // elements inside patterns can fan out, so the searches share one budget.
  int64_t ImageSearchSteps = kMaxSvgImageSearchSteps;
};

}  // namespace lumora
