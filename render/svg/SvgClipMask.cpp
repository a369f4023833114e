// Clip paths and masks. Both come down to a geometric clip built from the
// outlines of the referenced element's children (each through its own
// transform) and ended by ClipToPath, except for a mask that holds an image,
// which masks with that image. Luminance and opacity of mask content are not
// evaluated.
#include <algorithm>

#include "render/foundation/Limits.h"
#include "render/svg/SvgRendererBase.h"
#include "render/svg/SvgShapes.h"
#include "render/svg/SvgStyle.h"
#include "render/svg/SvgTransform.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

constexpr auto kX = TLumoraSvgLengthAxis::X;
constexpr auto kY = TLumoraSvgLengthAxis::Y;
constexpr auto kOther = TLumoraSvgLengthAxis::Other;

const TDOMElement* AsElement(const TDOMNode* node) {
  return node->NodeKind == TDOMNode::ElementNode ? static_cast<const TDOMElement*>(node) : nullptr;
}

TLumoraSvgMatrix OwnTransform(const TDOMElement* element) {
  const std::string text = element->GetAttribute("transform");
  return text.empty() ? MatrixIdentity() : ParseTransform(text);
}

}  // namespace

void TLumoraSvgRendererBase::ApplyClipPath(const TDOMElement* element) {
  // The attribute only: a clip-path declaration in CSS is not read.
  const std::string reference = element->GetAttribute("clip-path");
  if (reference.empty()) return;
  const std::string id = ExtractUrlId(reference);
  if (id.empty()) return;
  const auto found = Ids.find(id);
  if (found == Ids.end()) return;
  // In bounding-box units the clip's unit square covers the element's
  // geometry; an element without geometry to measure keeps user space.
  TLumoraSvgMatrix units;
  float x = 0, y = 0, w = 0, h = 0;
  if (TrimSvgBlanks(found->second->GetAttribute("clipPathUnits")) == "objectBoundingBox" &&
      ObjectBounds(element, x, y, w, h))
    units = TLumoraSvgMatrix::Create(w, 0, 0, h, x, y);
  // The clip path's own transform lies outside its units. Also with no
  // outline at all: a clip path without usable children hides the element,
  // as one whose transform flattens it does.
  ClipToPath(
      EmitClipChildren(found->second, false, MatrixMultiply(OwnTransform(found->second), units)));
}

bool TLumoraSvgRendererBase::ObjectBounds(const TDOMElement* element, float& x, float& y, float& w,
                                          float& h) {
  TLumoraSvgBoundsSink bounds;
  const float font = State.FontSize;
  if (ClassifySvgTag(element->TagName) == TLumoraSvgTag::Group) {
    for (const TDOMNode* node = element->FirstChild.get(); node; node = node->NextSibling.get())
      if (const TDOMElement* child = AsElement(node))
        EmitClipGeometry(child, OwnTransform(child), font, &bounds);
  } else {
    EmitClipGeometry(element, MatrixIdentity(), font, &bounds);
  }
  if (!bounds.Any || !(bounds.MaxX > bounds.MinX) || !(bounds.MaxY > bounds.MinY)) return false;
  x = bounds.MinX;
  y = bounds.MinY;
  w = bounds.MaxX - bounds.MinX;
  h = bounds.MaxY - bounds.MinY;
  return true;
}

bool TLumoraSvgRendererBase::EmitClipChildren(const TDOMElement* clip, bool asMask,
                                              const TLumoraSvgMatrix& units) {
  TLumoraSvgState clipState;
  ComputeState(clipState, clip, State);
  bool anyNonZero = false, anyEvenOdd = false;
  for (const TDOMNode* node = clip->FirstChild.get(); node; node = node->NextSibling.get()) {
    const TDOMElement* child = AsElement(node);
    if (child == nullptr) continue;
    TLumoraSvgState childState;
    ComputeState(childState, child, clipState);
    if (!ContributesToClip(child, childState, asMask)) continue;
    // clip-rule plays the part fill-rule plays for painting.
    std::string rule = GetStyleProperty(Styles.CollectStyleText(child), "clip-rule");
    if (rule.empty()) rule = TrimSvgBlanks(child->GetAttribute("clip-rule"));
    if (rule.empty()) rule = GetStyleProperty(Styles.CollectStyleText(clip), "clip-rule");
    if (rule.empty()) rule = TrimSvgBlanks(clip->GetAttribute("clip-rule"));
    (rule == "evenodd" ? anyEvenOdd : anyNonZero) = true;
    EmitClipGeometry(child, MatrixMultiply(units, OwnTransform(child)), childState.FontSize);
  }
  return anyEvenOdd && !anyNonZero;
}

bool TLumoraSvgRendererBase::ContributesToClip(const TDOMElement* child,
                                               const TLumoraSvgState& state, bool asMask) {
  if (!state.Visible || IsDisplayNone(child)) return false;
  if (!asMask) return true;
  // Mask content counts by its geometry, but content that would leave no
  // luminance (no paint, fully transparent, black) masks everything away.
  if (!(state.Opacity > 0)) return false;
  const auto shows = [](bool has, const std::string& url, const TLumoraWebColor& color,
                        float opacity) {
    if (!has || !(opacity > 0)) return false;
    return !url.empty() || (color.Alpha != 0 && (color.Red | color.Green | color.Blue) != 0);
  };
  return shows(state.HasFill, state.FillUrl, state.Fill, state.FillOpacity) ||
         shows(state.HasStroke, state.StrokeUrl, state.Stroke, state.StrokeOpacity);
}

bool TLumoraSvgRendererBase::ApplyMask(const TDOMElement* element) {
  std::string reference = element->GetAttribute("mask");
  if (reference.empty()) reference = GetStyleProperty(Styles.CollectStyleText(element), "mask");
  if (reference.empty()) return false;
  const std::string id = ExtractUrlId(reference);
  if (id.empty()) return false;
  const auto found = Ids.find(id);
  if (found == Ids.end() || ClassifySvgTag(found->second->TagName) != TLumoraSvgTag::Mask)
    return false;
  const TDOMElement* mask = found->second;

  // The first image child, or use of an image, decides.
  const TDOMElement* image = nullptr;
  for (const TDOMNode* node = mask->FirstChild.get(); node && !image;
       node = node->NextSibling.get()) {
    const TDOMElement* child = AsElement(node);
    if (child == nullptr) continue;
    const TLumoraSvgTag tag = ClassifySvgTag(child->TagName);
    if (tag == TLumoraSvgTag::Image) {
      image = child;
    } else if (tag == TLumoraSvgTag::Use) {
      const TDOMElement* target = FindHrefTarget(Ids, GetHref(child));
      if (target && ClassifySvgTag(target->TagName) == TLumoraSvgTag::Image) image = target;
    }
  }
  const std::string href = image ? GetHref(image) : std::string();
  if (!href.empty()) {
    // An image that may not be read masks nothing, as one that fails to load.
    const std::string& resolved = ResolveImageHref(href);
    TLumoraSvgImagePlacement at;
    if (resolved.empty() || !PlaceImage(image, resolved, State.FontSize, at)) return false;
    // Where the picture leaves the box uncovered there is nothing to show
    // through; with slice the box cuts the picture.
    if (at.Sized) {
      if (at.Slice)
        EmitRectOutline(*this, at.X, at.Y, at.Width, at.Height, 0, 0);
      else
        EmitRectOutline(*this, at.PictureX, at.PictureY, at.PictureWidth, at.PictureHeight, 0, 0);
      ClipToPath();
    }
    BeginMask(resolved, at.PictureX, at.PictureY, at.PictureWidth, at.PictureHeight);
    return true;
  }

  // A mask without visible content hides the element, as an empty clip does.
  ClipToPath(EmitClipChildren(mask, true, MatrixIdentity()));
  return false;
}

void TLumoraSvgRendererBase::EmitClipGeometry(const TDOMElement* element, const TLumoraSvgMatrix& m,
                                              float font, TLumoraSvgPathSink* target) {
  // Clip outlines are emitted afresh for every element that uses them, so
  // they draw on the render's budget like drawn elements do.
  if (!SpendVisits(1)) return;
  TLumoraSvgMappedSink sink(target ? *target : *this, m);
  auto emitPathData = [&](std::string_view d) {
    const TLumoraSvgPathCmdList commands = ParsePathData(d);
    SpendPathVisits(CountPathNumbers(commands));
    EmitPath(commands, sink);
  };
  switch (ClassifySvgTag(element->TagName)) {
    case TLumoraSvgTag::Path: {
      const std::string d = element->GetAttribute("d");
      if (!d.empty()) emitPathData(d);
      break;
    }
    case TLumoraSvgTag::Rect: {
      const float w = LengthAttr(element, "width", kX, font);
      const float h = LengthAttr(element, "height", kY, font);
      float rx = LengthAttr(element, "rx", kX, font);
      float ry = LengthAttr(element, "ry", kY, font);
      // Unlike a drawn rect, an explicit 0 follows the other radius too.
      if (rx > 0 && ry == 0) ry = rx;
      if (ry > 0 && rx == 0) rx = ry;
      if (w > 0 && h > 0)
        EmitRectOutline(sink, LengthAttr(element, "x", kX, font),
                        LengthAttr(element, "y", kY, font), w, h, rx, ry);
      break;
    }
    case TLumoraSvgTag::Circle: {
      const float r = LengthAttr(element, "r", kOther, font);
      if (r > 0) {
        EmitEllipse(sink, LengthAttr(element, "cx", kX, font), LengthAttr(element, "cy", kY, font),
                    r, r);
        sink.ClosePath();
      }
      break;
    }
    case TLumoraSvgTag::Ellipse: {
      float rx = 0, ry = 0;
      if (EllipseRadii(element, font, rx, ry)) {
        EmitEllipse(sink, LengthAttr(element, "cx", kX, font), LengthAttr(element, "cy", kY, font),
                    rx, ry);
        sink.ClosePath();
      }
      break;
    }
    case TLumoraSvgTag::Polygon: {
      const std::string points = element->GetAttribute("points");
      if (!points.empty()) emitPathData("M" + points + "Z");
      break;
    }
    case TLumoraSvgTag::Use: {
      // Neither the use's x and y nor the target's own transform apply.
      const TDOMElement* used = FindHrefTarget(Ids, GetHref(element));
      if (used == nullptr || UseDepth >= kMaxSvgUseDepth) break;
      TLumoraSvgDepthLevel level(UseDepth);
      EmitClipGeometry(used, m, font, target);
      break;
    }
    default:
      // Lines, polylines, text and groups give no clip outline.
      break;
  }
}

}  // namespace lumora
