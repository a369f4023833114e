// Element kinds of the SVG walk and the id table of a loaded document. The
// walk itself is a part of TLumoraSvgRendererBase (SvgElementWalk.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/svg/SvgState.h"

namespace lumora {

class TDOMElement;

// Elements by id, the last of equal ids winning. The elements belong to the
// loaded document.
using TLumoraSvgIdMap = std::unordered_map<std::string, const TDOMElement*>;

// What the walk does with an element, by its tag in ASCII lower case.
enum class TLumoraSvgTag : uint8_t {
  Group,  // g and a
  Symbol,
  Svg,
  Use,
  Switch,
  Rect,
  Circle,
  Ellipse,
  Line,
  Polyline,
  Polygon,
  Path,
  Image,
  Text,
  Defs,
  LinearGradient,
  RadialGradient,
  Style,
  Pattern,
  Marker,
  ClipPath,
  Mask,
  Stop,
  Other,
};

TLumoraSvgTag ClassifySvgTag(std::string_view tagName);
inline TLumoraSvgTag ClassifySvgTag(const std::string& tagName) {
  return ClassifySvgTag(std::string_view(tagName));
}

// Whether drawing the tree below `root` may lay out text: it holds a text
// element, or an image that is not pixel data, which may be a drawing with
// text. mayBeDrawing, when given, tells of such an image's href whether it
// may be a drawing after all (a linked file the canvas reads as pixels is
// not). Elements are kinds as ClassifySvgTag reads them, so this test and
// the walk never disagree.
bool SvgTreeMayDrawText(const TDOMElement* root,
                        const std::function<bool(const std::string& href)>& mayBeDrawing = {});

// The element `href` names with a leading '#' in `ids`, or null.
const TDOMElement* FindHrefTarget(const TLumoraSvgIdMap& ids, std::string_view href);

// Raises a nesting counter for one scope and lowers it on every way out:
// hooks may throw.
class TLumoraSvgDepthLevel {
 public:
  explicit TLumoraSvgDepthLevel(int32_t& depth) : Depth(depth) { ++Depth; }
  ~TLumoraSvgDepthLevel() { --Depth; }
  TLumoraSvgDepthLevel(const TLumoraSvgDepthLevel&) = delete;
  TLumoraSvgDepthLevel& operator=(const TLumoraSvgDepthLevel&) = delete;

 private:
  int32_t& Depth;
};

// Whether the element has the attribute, even with an empty value.
bool HasSvgAttribute(const TDOMElement* element, std::string_view name);

// Whether every entry lies within 0.0001 of the identity's: such transforms
// are not applied.
bool IsNearIdentity(const TLumoraSvgMatrix& m);

// Whether a systemLanguage list (tokens split at spaces and commas) names
// `language`, or a prefix of it followed by '-'; tokens compare in ASCII
// lower case.
bool MatchesSystemLanguage(std::string_view list, std::string_view language);

}  // namespace lumora
