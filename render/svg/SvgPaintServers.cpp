/*
 * Turns the gradient and pattern elements of an SVG document into records for painting and caches
 * both by id. Gradients are read ahead by CollectGradients, and ResolveGradient later fills their
 * gaps in place from the gradients their href leads to, so templates must have been collected by
 * then to be found. Patterns are read on demand: GetPatternInfo follows the template chain through
 * the id table and overlays the attributes, the farthest template first. Pattern reading also
 * looks for an image, on a step budget shared by all patterns until Clear.
 */
#include "render/svg/SvgPaintServers.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "render/foundation/SimpleXml.h"
#include "render/foundation/StrUtils.h"
#include "render/svg/SvgColors.h"
#include "render/svg/SvgStyle.h"
#include "render/svg/SvgTransform.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

// NaN counts as 0.
float ClampUnit(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// Ties an attribute name to its bit in GivenCoords and PercentCoords and to the field holding its
// value, so ReadGeometry and MergeTemplate can loop over the same tables.
struct TGeometryAttribute {
  std::string_view Name;
  TLumoraSvgGradientCoord Bit;
  float TLumoraSvgGradient::*Value;
};

constexpr TGeometryAttribute kLinearGeometry[] = {
    {"x1", svgCoordX1, &TLumoraSvgGradient::X1},
    {"y1", svgCoordY1, &TLumoraSvgGradient::Y1},
    {"x2", svgCoordX2, &TLumoraSvgGradient::X2},
    {"y2", svgCoordY2, &TLumoraSvgGradient::Y2},
};
constexpr TGeometryAttribute kRadialGeometry[] = {
    {"cx", svgCoordCX, &TLumoraSvgGradient::CX}, {"cy", svgCoordCY, &TLumoraSvgGradient::CY},
    {"r", svgCoordR, &TLumoraSvgGradient::R},    {"fx", svgCoordFX, &TLumoraSvgGradient::FX},
    {"fy", svgCoordFY, &TLumoraSvgGradient::FY}, {"fr", svgCoordFR, &TLumoraSvgGradient::FR},
};

// A lone "%" has no number and does not count as a percentage.
bool IsPercentage(std::string_view text) {
  text = TrimSvgBlanks(text);
  return text.size() > 1 && text.back() == '%';
}

using TGeometrySpan = std::span<const TGeometryAttribute>;

// Font and viewport units are kept apart, to be resolved where the pattern
// paints.
void ReadTileLength(std::string_view text, float& value, TLumoraSvgTileUnit& unit) {
  text = TrimSvgBlanks(text);
  const std::string_view number = text.size() > 2 ? text.substr(0, text.size() - 2) : text;
  unit = TLumoraSvgTileUnit::Plain;
  if (IsPercentage(text)) {
    unit = TLumoraSvgTileUnit::Percent;
  } else if (text.size() > 2 && text.ends_with("em") && !text.ends_with("rem")) {
    // "rem" also ends in "em" and has to be kept out: "2rem" would otherwise be cut to "2r" and
    // scaled by the element's font size. It goes to ParseLength as a plain length instead.
    unit = TLumoraSvgTileUnit::Em;
  } else if (text.size() > 2 && text.ends_with("ex")) {
    unit = TLumoraSvgTileUnit::Ex;
  }
  // For em and ex only the bare number is kept: "1.5em" gives 1.5 with the unit Em, and
  // ResolveTile multiplies it by the font size later.
  value = unit == TLumoraSvgTileUnit::Em || unit == TLumoraSvgTileUnit::Ex ? SvgStrToFloat(number)
                                                                           : ParseLength(text);
}

// The attributes the element gives; the others keep their defaults.
void ReadGeometry(const TDOMElement* element, TGeometrySpan attributes,
                  TLumoraSvgGradient& gradient) {
  for (const TGeometryAttribute& attribute : attributes) {
    // Presence decides, not content: an attribute with an empty value still counts as given and
    // blocks the template's value.
    if (!HasSvgAttribute(element, attribute.Name)) continue;
    const std::string text = element->GetAttribute(attribute.Name);
    gradient.*attribute.Value = ParseLength(text);
    gradient.GivenCoords |= attribute.Bit;
    // The bit is cleared as well as set, so it describes the value just read and not what the
    // record held before.
    if (IsPercentage(text))
      gradient.PercentCoords |= attribute.Bit;
    else
      gradient.PercentCoords &= uint16_t(~attribute.Bit);
  }
}

// A stop property from the attribute, else from the stop's own style
// attribute; document style sheets do not reach stops.
std::string ReadStopProperty(const TDOMElement* stop, std::string_view name) {
  std::string value = stop->GetAttribute(name);
  if (value.empty()) value = GetStyleProperty(stop->GetAttribute("style"), name);
  return value;
}

TLumoraSvgGradientStop ReadStop(const TDOMElement* stop) {
  TLumoraSvgGradientStop result;
  result.Offset = ClampUnit(ParseLength(stop->GetAttribute("offset")));
  std::string colorText = ReadStopProperty(stop, "stop-color");
  if (colorText.empty()) colorText = "black";
  result.Color = TLumoraWebColor::Black();
  // Black is set again on failure, so the result does not depend on what ParseColor leaves in its
  // output then.
  if (!ParseColor(colorText, result.Color)) result.Color = TLumoraWebColor::Black();
  const std::string opacityText = ReadStopProperty(stop, "stop-opacity");
  const float opacity = opacityText.empty() ? 1.0f : ClampUnit(ParseLength(opacityText));
  // The opacity scales the alpha the colour already has and does not replace it, so a
  // half-transparent colour with stop-opacity 0.5 ends up near a quarter.
  result.Color.Alpha = SvgScaleAlpha(result.Color.Alpha, opacity);
  return result;
}

// Compares without regard to ASCII case; an empty or unknown value gives Pad.
TLumoraSvgSpread ReadSpread(std::string_view text) {
  const std::string lower = LowerCaseAscii(text);
  if (lower == "repeat") return TLumoraSvgSpread::Repeat;
  if (lower == "reflect") return TLumoraSvgSpread::Reflect;
  return TLumoraSvgSpread::Pad;
}

// Fills in what `gradient` did not give itself from its template.
void MergeTemplate(TLumoraSvgGradient& gradient, const TLumoraSvgGradient& from) {
  // The flag is copied with the value. If the template lacks the attribute too, the flag stays
  // false and the next template in the chain can still supply it. Transform and spread below work
  // the same way.
  if (!gradient.HasUnits) {
    gradient.UserSpaceOnUse = from.UserSpaceOnUse;
    gradient.HasUnits = from.HasUnits;
  }
  // Each geometry attribute is taken on its own, whatever the template's kind.
  for (TGeometrySpan attributes : {TGeometrySpan(kLinearGeometry), TGeometrySpan(kRadialGeometry)}) {
    for (const TGeometryAttribute& attribute : attributes) {
      // A value the template does not give is skipped rather than copied, so the template's
      // default is not marked as given and a later template can still fill the gap.
      if ((gradient.GivenCoords & attribute.Bit) || !(from.GivenCoords & attribute.Bit)) continue;
      gradient.*attribute.Value = from.*attribute.Value;
      gradient.GivenCoords |= attribute.Bit;
      // The percent bit has to move with the value, or a template's percentage would pass for a
      // plain number.
      gradient.PercentCoords = uint16_t((gradient.PercentCoords & ~attribute.Bit) |
                                        (from.PercentCoords & attribute.Bit));
    }
  }
  if (!gradient.HasTransform) {
    gradient.GradientTransform = from.GradientTransform;
    gradient.HasTransform = from.HasTransform;
  }
  if (!gradient.HasSpread) {
    gradient.Spread = from.Spread;
    gradient.HasSpread = from.HasSpread;
  }
  // Stops are taken as a whole list; a gradient with even one stop of its own takes none from its
  // templates.
  if (gradient.Stops.empty()) gradient.Stops = from.Stops;
}

bool IsComplete(const TLumoraSvgGradient& gradient) {
  // Sets every bit up to and including svgCoordFR, which therefore has to be the highest
  // coordinate bit. Linear and radial coordinates are both required, so a linear gradient with x1,
  // y1, x2 and y2 is not complete until templates have given the radial ones too.
  constexpr uint16_t kAllCoords = (svgCoordFR << 1) - 1;
  return gradient.HasUnits && gradient.GivenCoords == kAllCoords && gradient.HasTransform &&
         gradient.HasSpread && !gradient.Stops.empty();
}

bool IsPatternElement(const TDOMElement* element) {
  return element != nullptr && ClassifySvgTag(element->TagName) == TLumoraSvgTag::Pattern;
}

const TDOMElement* FindId(const TLumoraSvgIdMap& ids, const std::string& id) {
  const auto found = ids.find(id);
  return found == ids.end() ? nullptr : found->second;
}

}  // namespace

void TLumoraSvgPaintServers::ReadGradient(const TDOMElement* element, bool isRadial) {
  const std::string id = element->GetAttribute("id");
  // A gradient without an id cannot be referenced. Of several gradients with the same id, the
  // first one read stays.
  if (id.empty() || Gradients.count(id) != 0) return;
  auto gradient = std::make_unique<TLumoraSvgGradient>();
  gradient->Id = id;
  gradient->IsRadial = isRadial;
  gradient->HasUnits = HasSvgAttribute(element, "gradientUnits");
  gradient->UserSpaceOnUse =
      LowerCaseAscii(element->GetAttribute("gradientUnits")) == "userspaceonuse";
  const std::string href = GetHref(element);
  // Only references within the document are followed; any other href leaves Href empty and ends
  // the template chain here.
  if (!href.empty() && href.front() == '#') gradient->Href = href.substr(1);
  gradient->GradientTransform = element->GetAttribute("gradientTransform");
  // Unlike the units and the spread method, an empty gradientTransform counts as not given, so the
  // template's transform is used.
  gradient->HasTransform = !gradient->GradientTransform.empty();
  gradient->HasSpread = HasSvgAttribute(element, "spreadMethod");
  gradient->Spread = ReadSpread(element->GetAttribute("spreadMethod"));

  if (isRadial)
    ReadGeometry(element, kRadialGeometry, *gradient);
  else
    ReadGeometry(element, kLinearGeometry, *gradient);

  for (const TDOMNode* node = element->FirstChild.get(); node; node = node->NextSibling.get()) {
    if (node->NodeKind != TDOMNode::ElementNode) continue;
    const auto* child = static_cast<const TDOMElement*>(node);
    if (ClassifySvgTag(child->TagName) == TLumoraSvgTag::Stop)
      gradient->Stops.push_back(ReadStop(child));
  }
  Gradients.emplace(id, std::move(gradient));
}

// Looks at direct children only. Gradients nested deeper are found when this is called for their
// own parent.
void TLumoraSvgPaintServers::CollectGradients(const TDOMElement* element) {
  for (const TDOMNode* node = element->FirstChild.get(); node; node = node->NextSibling.get()) {
    if (node->NodeKind != TDOMNode::ElementNode) continue;
    const auto* child = static_cast<const TDOMElement*>(node);
    const TLumoraSvgTag tag = ClassifySvgTag(child->TagName);
    if (tag == TLumoraSvgTag::LinearGradient || tag == TLumoraSvgTag::RadialGradient)
      ReadGradient(child, tag == TLumoraSvgTag::RadialGradient);
  }
}

// Merges into the stored gradient itself, so a later call starts from the values already filled
// in. The result belongs to Gradients and must not be used after Clear. An unknown id, or a
// gradient left without stops by its whole chain, gives null.
TLumoraSvgGradient* TLumoraSvgPaintServers::ResolveGradient(const std::string& id) {
  const auto found = Gradients.find(id);
  if (found == Gradients.end()) return nullptr;
  TLumoraSvgGradient& gradient = *found->second;
  std::vector<const TLumoraSvgGradient*> chain{&gradient};
  const TLumoraSvgGradient* current = &gradient;
  for (int32_t step = 0; step < kMaxSvgTemplateChain && !current->Href.empty(); ++step) {
    const auto templateFound = Gradients.find(current->Href);
    if (templateFound == Gradients.end()) break;
    const TLumoraSvgGradient* from = templateFound->second.get();
    // Ends reference loops: with a naming b and b naming a, the chain holds both when a comes up
    // again. A gradient naming itself stops at the first step.
    if (std::find(chain.begin(), chain.end(), from) != chain.end()) break;
    // Nearer templates merge first and only gaps are filled, so where a names b and b names c, a
    // value given by b wins over the one from c.
    MergeTemplate(gradient, *from);
    // Only a shortcut: once nothing is missing, further templates would change nothing.
    if (IsComplete(gradient)) break;
    chain.push_back(from);
    current = from;
  }
  return gradient.Stops.empty() ? nullptr : &gradient;
}

bool TLumoraSvgPaintServers::IsPatternRef(const TLumoraSvgIdMap& ids, const std::string& id) {
  return !id.empty() && IsPatternElement(FindId(ids, id));
}

bool TLumoraSvgPaintServers::GetPatternInfo(const TLumoraSvgIdMap& ids, const std::string& id,
                                            TLumoraSvgPatternInfo& info) {
  info = TLumoraSvgPatternInfo();
  // Unusable patterns are stored as well, so the return value is worked out again from the stored
  // record.
  if (const auto stored = Patterns.find(id); stored != Patterns.end()) {
    info = stored->second;
    return info.IsUsable();
  }
  const TDOMElement* pattern = id.empty() ? nullptr : FindId(ids, id);
  if (!IsPatternElement(pattern)) return false;

  std::vector<const TDOMElement*> chain{pattern};
  // The limit counts the pattern itself, so one template fewer than kMaxSvgTemplateChain is read
  // at most.
  while (static_cast<int32_t>(chain.size()) < kMaxSvgTemplateChain) {
    const TDOMElement* next = FindHrefTarget(ids, GetHref(chain.back()));
    if (!IsPatternElement(next) || std::find(chain.begin(), chain.end(), next) != chain.end())
      break;
    chain.push_back(next);
  }
  // Templates first, so the pattern's own attributes override theirs.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) ReadPatternAttributes(ids, info, *it);
  // Storing the result even when it is unusable keeps repeated references from spending image
  // search steps again.
  Patterns[id] = info;
  return info.IsUsable();
}

void TLumoraSvgPaintServers::ReadPatternAttributes(const TLumoraSvgIdMap& ids,
                                                   TLumoraSvgPatternInfo& info,
                                                   const TDOMElement* pattern) {
  // The order x, y, width, height is that of TileUnits, and ResolveTile relies on it: even indices
  // are horizontal, odd ones vertical.
  const std::pair<std::string_view, float*> tile[] = {
      {"x", &info.X}, {"y", &info.Y}, {"width", &info.Width}, {"height", &info.Height}};
  for (size_t i = 0; i < std::size(tile); ++i)
    if (HasSvgAttribute(pattern, tile[i].first))
      ReadTileLength(pattern->GetAttribute(tile[i].first), *tile[i].second, info.TileUnits[i]);
  if (HasSvgAttribute(pattern, "viewBox")) {
    ParseViewBox(pattern->GetAttribute("viewBox"), info.ViewBoxX, info.ViewBoxY, info.ViewBoxWidth,
                 info.ViewBoxHeight);
    // Decided anew by each pattern that has the attribute, so a viewBox without area switches off
    // one taken from a template.
    info.HasViewBox = info.ViewBoxWidth > 0 && info.ViewBoxHeight > 0;
  }
  // When the attribute is present, any value other than userSpaceOnUse selects bounding-box units,
  // even if a template chose user space.
  if (HasSvgAttribute(pattern, "patternUnits"))
    info.UserSpaceUnits = SameTextAscii(pattern->GetAttribute("patternUnits"), "userSpaceOnUse");
  if (HasSvgAttribute(pattern, "patternContentUnits"))
    info.ContentBoundingBoxUnits =
        SameTextAscii(pattern->GetAttribute("patternContentUnits"), "objectBoundingBox");
  if (HasSvgAttribute(pattern, "patternTransform")) {
    info.HasTransform = true;
    info.Transform = ParseTransform(pattern->GetAttribute("patternTransform"));
  }
  // One element child is enough to replace the template's content as a whole. A pattern holding
  // only text or comments keeps the content of its template.
  for (const TDOMNode* node = pattern->FirstChild.get(); node; node = node->NextSibling.get()) {
    if (node->NodeKind == TDOMNode::ElementNode) {
      info.Content = pattern;
      info.HasContent = true;
      break;
    }
  }
  if (const TDOMElement* image = FindImageElement(ids, pattern, 0)) {
    info.ImageHref = GetHref(image);
    info.ImageX = ParseLength(GetAttr(image, "x", "0"));
    info.ImageY = ParseLength(GetAttr(image, "y", "0"));
    info.ImageWidth = ParseLength(GetAttr(image, "width", "0"));
    info.ImageHeight = ParseLength(GetAttr(image, "height", "0"));
  }
}

// Searches depth first in document order and returns the first image, following a use element to
// its target instead of looking at its children.
const TDOMElement* TLumoraSvgPaintServers::FindImageElement(const TLumoraSvgIdMap& ids,
                                                            const TDOMElement* element,
                                                            int32_t depth) {
  // The depth limit ends loops of use elements that lead back to themselves, while the step count
  // bounds the work on wide trees. Null and too deep elements are turned away before a step is
  // spent. Once the steps run out, each further search finds nothing until Clear.
  if (element == nullptr || depth >= kMaxSvgImageSearchDepth || --ImageSearchSteps < 0)
    return nullptr;
  switch (ClassifySvgTag(element->TagName)) {
    case TLumoraSvgTag::Image:
      return element;
    case TLumoraSvgTag::Use:
      return FindImageElement(ids, FindHrefTarget(ids, GetHref(element)), depth + 1);
    default:
      break;
  }
  for (const TDOMNode* node = element->FirstChild.get(); node; node = node->NextSibling.get()) {
    if (node->NodeKind != TDOMNode::ElementNode) continue;
    if (const TDOMElement* found =
            FindImageElement(ids, static_cast<const TDOMElement*>(node), depth + 1))
      return found;
  }
  return nullptr;
}

// Stored patterns point at elements of the document through Content, so this has to run before a
// record is asked for again once that document is gone.
void TLumoraSvgPaintServers::Clear() {
  Gradients.clear();
  Patterns.clear();
  ImageSearchSteps = kMaxSvgImageSearchSteps;
}

void TLumoraSvgPatternInfo::ResolveTile(const TLumoraSvgLengthBasis& basis, float& x, float& y,
                                        float& width, float& height) const {
  float* values[] = {&x, &y, &width, &height};
  const float given[] = {X, Y, Width, Height};
  for (size_t i = 0; i < std::size(values); ++i) {
    float value = given[i];
    switch (TileUnits[i]) {
      case TLumoraSvgTileUnit::Em:
        value *= basis.FontSize;
        break;
      case TLumoraSvgTileUnit::Ex:
        // An ex is taken as half the font size: 3ex at a font size of 16 gives 24.
        value *= basis.FontSize / 2;
        break;
      // A percentage is held as a fraction: a width of "25%" is 0.25, which in user space with a
      // viewport 800 wide becomes 200.
      case TLumoraSvgTileUnit::Percent:
        // In bounding-box units the fraction already is the share.
        if (UserSpaceUnits) value *= i % 2 == 0 ? basis.ViewportWidth : basis.ViewportHeight;
        break;
      case TLumoraSvgTileUnit::Plain:
        break;
    }
    *values[i] = value;
  }
}

}  // namespace lumora
