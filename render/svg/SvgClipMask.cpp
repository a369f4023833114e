// Clip paths and masks. Both come down to a geometric clip built from the
// outlines of the referenced element's children (each through its own
// transform) and ended by ClipToPath, except for a mask that holds an image,
// which masks with that image. Luminance and opacity of mask content are not
// evaluated.
#include "render/foundation/Limits.h"
#include "render/svg/SvgRendererBase.h"
#include "render/svg/SvgShapes.h"
#include "render/svg/SvgStyle.h"
#include "render/svg/SvgTransform.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

float LengthAttr(const TDOMElement* element, std::string_view name) {
  return ParseLength(GetAttr(element, name, "0"));
}

const TDOMElement* AsElement(const TDOMNode* node) {
  return node->NodeKind == TDOMNode::ElementNode ? static_cast<const TDOMElement*>(node) : nullptr;
}

TLumoraSvgMatrix OwnTransform(const TDOMElement* element) {
  const std::string text = element->GetAttribute("transform");
  return text.empty() ? MatrixIdentity() : ParseTransform(text);
}

class TUseDepthLevel {
 public:
  explicit TUseDepthLevel(int32_t& depth) : Depth(depth) { ++Depth; }
  ~TUseDepthLevel() { --Depth; }
  TUseDepthLevel(const TUseDepthLevel&) = delete;
  TUseDepthLevel& operator=(const TUseDepthLevel&) = delete;

 private:
  int32_t& Depth;
};

}  // namespace

void TLumoraSvgRendererBase::ApplyClipPath(const TDOMElement* element) {
  // The attribute only: a clip-path declaration in CSS is not read.
  const std::string reference = element->GetAttribute("clip-path");
  if (reference.empty()) return;
  const std::string id = ExtractUrlId(reference);
  if (id.empty()) return;
  const auto found = Ids.find(id);
  if (found == Ids.end()) return;
  for (const TDOMNode* node = found->second->FirstChild.get(); node; node = node->NextSibling.get())
    if (const TDOMElement* child = AsElement(node)) EmitClipGeometry(child, OwnTransform(child));
  // Also with no outline at all: a clip path without usable children hides
  // the element.
  ClipToPath();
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
  for (const TDOMNode* node = mask->FirstChild.get(); node && !image; node = node->NextSibling.get()) {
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
    const float w = LengthAttr(image, "width");
    const float h = LengthAttr(image, "height");
    if (!(w > 0 && h > 0)) return false;
    // An image that may not be read masks nothing, as one that fails to load.
    const std::string resolved = ResolveImageHref(href);
    if (resolved.empty()) return false;
    BeginMask(resolved, LengthAttr(image, "x"), LengthAttr(image, "y"), w, h);
    return true;
  }

  for (const TDOMNode* node = mask->FirstChild.get(); node; node = node->NextSibling.get())
    if (const TDOMElement* child = AsElement(node)) EmitClipGeometry(child, OwnTransform(child));
  ClipToPath();
  return false;
}

void TLumoraSvgRendererBase::EmitClipGeometry(const TDOMElement* element,
                                              const TLumoraSvgMatrix& m) {
  // Clip outlines are emitted afresh for every element that uses them, so
  // they draw on the render's budget like drawn elements do.
  if (!SpendVisits(1)) return;
  TLumoraSvgMappedSink sink(*this, m);
  auto emitPathData = [&](std::string_view d) {
    const TLumoraSvgPathCmdList commands = ParsePathData(d);
    SpendVisits(static_cast<int64_t>(commands.size() / kSvgPathCommandsPerVisit));
    EmitPath(commands, sink);
  };
  switch (ClassifySvgTag(element->TagName)) {
    case TLumoraSvgTag::Path: {
      const std::string d = element->GetAttribute("d");
      if (!d.empty()) emitPathData(d);
      break;
    }
    case TLumoraSvgTag::Rect: {
      const float w = LengthAttr(element, "width");
      const float h = LengthAttr(element, "height");
      float rx = LengthAttr(element, "rx");
      float ry = LengthAttr(element, "ry");
      // Unlike a drawn rect, an explicit 0 follows the other radius too.
      if (rx > 0 && ry == 0) ry = rx;
      if (ry > 0 && rx == 0) rx = ry;
      if (w > 0 && h > 0)
        EmitRectOutline(sink, LengthAttr(element, "x"), LengthAttr(element, "y"), w, h, rx, ry);
      break;
    }
    case TLumoraSvgTag::Circle: {
      const float r = LengthAttr(element, "r");
      if (r > 0) {
        EmitEllipse(sink, LengthAttr(element, "cx"), LengthAttr(element, "cy"), r, r);
        sink.ClosePath();
      }
      break;
    }
    case TLumoraSvgTag::Ellipse: {
      const float rx = LengthAttr(element, "rx");
      const float ry = LengthAttr(element, "ry");
      if (rx > 0 && ry > 0) {
        EmitEllipse(sink, LengthAttr(element, "cx"), LengthAttr(element, "cy"), rx, ry);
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
      const TDOMElement* target = FindHrefTarget(Ids, GetHref(element));
      if (target == nullptr || UseDepth >= kMaxSvgUseDepth) break;
      TUseDepthLevel level(UseDepth);
      EmitClipGeometry(target, m);
      break;
    }
    default:
      // Lines, polylines, text and groups give no clip outline.
      break;
  }
}

}  // namespace lumora
