// The element walk of TLumoraSvgRendererBase: which elements are drawn,
// inside which transforms, clips, masks and layers, and the structural
// elements (groups, use, nested svg, switch); also the collection pass that
// loading runs once.
#include "render/svg/SvgElementWalk.h"

#include <cmath>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/svg/SvgRendererBase.h"
#include "render/svg/SvgStyle.h"
#include "render/svg/SvgTransform.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

// Serves as the tolerance for matrix entries and offsets, and as the size a viewport or view box
// must exceed to be mapped.
constexpr float kNegligible = 0.0001f;

bool IsNegligible(float value) { return std::fabs(value) <= kNegligible; }

struct TagName {
  std::string_view Name;
  TLumoraSvgTag Tag;
};

// The names are in lower case because ClassifySvgTag lowers the tag before it compares; an entry
// with a capital would never match.
constexpr TagName kTags[] = {
    {"g", TLumoraSvgTag::Group},
    {"a", TLumoraSvgTag::Group},
    {"symbol", TLumoraSvgTag::Symbol},
    {"svg", TLumoraSvgTag::Svg},
    {"use", TLumoraSvgTag::Use},
    {"switch", TLumoraSvgTag::Switch},
    {"rect", TLumoraSvgTag::Rect},
    {"circle", TLumoraSvgTag::Circle},
    {"ellipse", TLumoraSvgTag::Ellipse},
    {"line", TLumoraSvgTag::Line},
    {"polyline", TLumoraSvgTag::Polyline},
    {"polygon", TLumoraSvgTag::Polygon},
    {"path", TLumoraSvgTag::Path},
    {"image", TLumoraSvgTag::Image},
    {"text", TLumoraSvgTag::Text},
    {"defs", TLumoraSvgTag::Defs},
    {"lineargradient", TLumoraSvgTag::LinearGradient},
    {"radialgradient", TLumoraSvgTag::RadialGradient},
    {"style", TLumoraSvgTag::Style},
    {"pattern", TLumoraSvgTag::Pattern},
    {"marker", TLumoraSvgTag::Marker},
    {"clippath", TLumoraSvgTag::ClipPath},
    {"mask", TLumoraSvgTag::Mask},
    {"stop", TLumoraSvgTag::Stop},
};

const TDOMElement* AsElement(const TDOMNode* node) {
  return node->NodeKind == TDOMNode::ElementNode ? static_cast<const TDOMElement*>(node) : nullptr;
}

// Restores a counter and a stack on every way out, hooks may throw.
class TUseLevel {
 public:
  // Holds references, so the counter and the stack must outlive the object. Levels have to nest
  // like blocks, since the destructor pops whatever use is on top.
  TUseLevel(int32_t& depth, std::vector<const TDOMElement*>& open, const TDOMElement* use)
      : Depth(depth), Open(open) {
    ++Depth;
    Open.push_back(use);
  }
  ~TUseLevel() {
    --Depth;
    Open.pop_back();
  }
  // A copy would count down and pop a second time for one use.
  TUseLevel(const TUseLevel&) = delete;
  TUseLevel& operator=(const TUseLevel&) = delete;

 private:
  int32_t& Depth;
  std::vector<const TDOMElement*>& Open;
};

}  // namespace

TLumoraSvgTag ClassifySvgTag(std::string_view tagName) {
  // The longest names in kTags, "lineargradient" and "radialgradient", have 14 characters. A
  // longer entry needs this limit raised, or it is never found.
  if (tagName.size() > 14) return TLumoraSvgTag::Other;
  const std::string lower = LowerCaseAscii(tagName);
  for (const TagName& entry : kTags)
    if (entry.Name == lower) return entry.Tag;
  return TLumoraSvgTag::Other;
}

namespace {

// The renderer decodes a data: URI of any media type but SVG into pixels,
// which draw no text.
bool IsPixelData(std::string_view href) {
  if (!href.starts_with("data:")) return false;
  // Cuts off parameters and payload, so that a "svg" within the data cannot decide:
  // "data:image/png;base64,..." is judged by "data:image/png", while "data:image/svg+xml,..."
  // counts as a drawing.
  std::string type(href.substr(0, href.find_first_of(";,")));
  for (char& c : type)
    if (c >= 'A' && c <= 'Z') c = char(c + ('a' - 'A'));
  return type.find("svg") == std::string::npos;
}

}  // namespace

// Answers on the side of true: text counts wherever it stands in the tree, even in defs or under
// display none, and without a callback an image that is not pixel data counts as well. A null root
// gives false.
bool SvgTreeMayDrawText(const TDOMElement* root,
                        const std::function<bool(const std::string& href)>& mayBeDrawing) {
  // An explicit stack, so a deep tree costs no call stack.
  std::vector<const TDOMElement*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    const TDOMElement* element = pending.back();
    pending.pop_back();
    const TLumoraSvgTag tag = ClassifySvgTag(element->TagName);
    if (tag == TLumoraSvgTag::Text) return true;
    if (tag == TLumoraSvgTag::Image) {
      const std::string& href = GetHref(element);
      if (!IsPixelData(href) && (!mayBeDrawing || mayBeDrawing(href))) return true;
    }
    // Children come off the stack last to first, which does no harm as only the existence of a
    // match matters.
    for (const TDOMNode* node = element->FirstChild.get(); node; node = node->NextSibling.get())
      if (const TDOMElement* child = AsElement(node)) pending.push_back(child);
  }
  return false;
}

const TDOMElement* FindHrefTarget(const TLumoraSvgIdMap& ids, std::string_view href) {
  // Only references into the same document resolve: "#a" looks up "a", while "a" or "file.svg#a"
  // gives null. Callers must expect null for an unknown id too.
  if (href.empty() || href.front() != '#') return nullptr;
  const auto found = ids.find(std::string(href.substr(1)));
  return found == ids.end() ? nullptr : found->second;
}

// Tells an attribute that is present but empty from one that is absent, which the empty text of
// GetAttribute does not. RenderSwitch relies on it: a child with systemLanguage="" is a language
// candidate that matches nothing, not a default. The name is compared with its case.
bool HasSvgAttribute(const TDOMElement* element, std::string_view name) {
  if (element == nullptr) return false;
  for (const std::string& attribute : element->AttrNames)
    if (attribute == name) return true;
  return false;
}

bool IsNearIdentity(const TLumoraSvgMatrix& m) {
  return IsNegligible(m.A - 1) && IsNegligible(m.B) && IsNegligible(m.C) && IsNegligible(m.D - 1) &&
         IsNegligible(m.E) && IsNegligible(m.F);
}

// The language has to come in lower case, since only the list's tokens are lowered. A token also
// matches as a prefix that ends at a hyphen: for "en-us" the list "fr, EN" matches through "en",
// but for "en" the token "en-us" does not match.
bool MatchesSystemLanguage(std::string_view list, std::string_view language) {
  size_t pos = 0;
  while (pos < list.size()) {
    while (pos < list.size() && (list[pos] == ' ' || list[pos] == ',')) ++pos;
    const size_t start = pos;
    while (pos < list.size() && list[pos] != ' ' && list[pos] != ',') ++pos;
    // Happens only when separators end the list; the outer condition then stops the loop.
    if (pos == start) continue;
    const std::string token = LowerCaseAscii(list.substr(start, pos - start));
    if (token == language) return true;
    if (token.size() < language.size() && language.substr(0, token.size()) == token &&
        language[token.size()] == '-')
      return true;
  }
  return false;
}

void TLumoraSvgRendererBase::RenderChildren(const TDOMElement* element,
                                            const TLumoraSvgState& parentState) {
  for (const TDOMNode* node = element->FirstChild.get(); node; node = node->NextSibling.get()) {
    const TDOMElement* child = AsElement(node);
    if (child == nullptr) continue;
    // Tested before ComputeState, so that a spent budget also ends the style work for the
    // remaining siblings.
    if (VisitBudget <= 0) return;
    TLumoraSvgState state;
    ComputeState(state, child, parentState);
    RenderElement(child, state);
  }
}

void TLumoraSvgRendererBase::RenderElement(const TDOMElement* element,
                                           const TLumoraSvgState& state) {
  // The order matters: a null element or one too deep returns before the budget is charged. With a
  // budget of 1 this element is still drawn and the next one is refused.
  if (element == nullptr || WalkDepth >= kMaxSvgWalkDepth || --VisitBudget < 0) return;
  TLumoraSvgDepthLevel level(WalkDepth);

  // Comes after the charge, so hidden elements cost a visit too, but their whole subtree is left
  // out.
  if (IsDisplayNone(element)) return;

  const TLumoraSvgTag tag = ClassifySvgTag(element->TagName);
  switch (tag) {
    case TLumoraSvgTag::Group:
    case TLumoraSvgTag::Symbol: {
      const TLumoraSvgWrappers wrappers = BeginWrappers(element, state, true);
      RenderChildren(element, state);
      EndWrappers(wrappers);
      break;
    }
    case TLumoraSvgTag::Svg:
      RenderNestedSvg(element, state);
      break;
    case TLumoraSvgTag::Use:
      RenderUse(element, state);
      break;
    case TLumoraSvgTag::Switch:
      RenderSwitch(element, state);
      break;
    case TLumoraSvgTag::Rect:
    case TLumoraSvgTag::Circle:
    case TLumoraSvgTag::Ellipse:
    case TLumoraSvgTag::Line:
    case TLumoraSvgTag::Polyline:
    case TLumoraSvgTag::Polygon:
    case TLumoraSvgTag::Path:
    case TLumoraSvgTag::Image:
      RenderLeaf(element, tag, state);
      break;
    case TLumoraSvgTag::Text:
      RenderTextElement(element, state);
      break;
    // Nothing under defs is drawn from here; its content shows only through references such as a
    // use or a paint.
    case TLumoraSvgTag::Defs:
      PaintServers.CollectGradients(element);
      break;
    case TLumoraSvgTag::LinearGradient:
    case TLumoraSvgTag::RadialGradient:
      PaintServers.ReadGradient(element, tag == TLumoraSvgTag::RadialGradient);
      break;
    // Clip paths, masks, patterns, markers, styles, stops and unknown elements draw nothing here,
    // and the walk does not enter their children.
    default:
      break;
  }
}

bool TLumoraSvgRendererBase::IsDisplayNone(const TDOMElement* element) const {
  std::string display = element->GetAttribute("display");
  // Each further source is asked only while the ones before it gave an empty value.
  if (display.empty()) display = GetStyleProperty(element->GetAttribute("style"), "display");
  if (display.empty()) display = GetStyleProperty(Styles.CollectStyleText(element), "display");
  return display == "none";
}

// Each call needs one EndWrappers with the returned value, after the content is drawn. The
// transform goes first, so that the clip and the mask are laid out in the element's own
// coordinates, and the layer goes last, so that it closes before the mask does. Groups and uses
// ask for a mask; nested svg and switch do not.
TLumoraSvgRendererBase::TLumoraSvgWrappers TLumoraSvgRendererBase::BeginWrappers(
    const TDOMElement* element, const TLumoraSvgState& state, bool withMask, bool withLayer) {
  TLumoraSvgWrappers wrappers;
  SaveState();
  ApplyTransformAttr(element);
  ApplyClipPath(element);
  // True only for an image mask. A mask made of shapes has become a clip, which needs no EndMask
  // and goes with RestoreState.
  if (withMask) wrappers.MaskBegun = ApplyMask(element);
  if (withLayer) wrappers.LayerBegun = BeginOpacityLayer(state);
  return wrappers;
}

// Closes in the reverse order of BeginWrappers. RestoreState must come last, as it drops the
// transform and clip under which the layer and the mask were begun.
void TLumoraSvgRendererBase::EndWrappers(const TLumoraSvgWrappers& wrappers) {
  if (wrappers.LayerBegun) EndLayer();
  if (wrappers.MaskBegun) EndMask();
  RestoreState();
}

void TLumoraSvgRendererBase::ApplyTransformAttr(const TDOMElement* element) {
  const std::string text = element->GetAttribute("transform");
  if (text.empty()) return;
  const TLumoraSvgMatrix m = ParseTransform(text);
  if (!IsNearIdentity(m)) ConcatTransform(m);
}

bool TLumoraSvgRendererBase::BeginOpacityLayer(const TLumoraSvgState& state) {
  if (state.Opacity >= 1) return false;
  BeginLayer(state.Opacity);
  return true;
}

bool TLumoraSvgRendererBase::BeginShapeLayer(const TLumoraSvgState& state,
                                             const TLumoraSvgShapeExtent&) {
  // The extent plays no part here; opacity alone decides whether a layer is begun.
  return BeginOpacityLayer(state);
}

// Returns in viewportWidth and viewportHeight the size the content sees, which the callers hand to
// TViewportScope: the view box size when it is mapped, otherwise w and h. For w = 200, h = 100 and
// a viewBox of "0 0 50 50" that is 50 by 50.
void TLumoraSvgRendererBase::ApplyViewBoxMapping(const TDOMElement* viewBoxElement, float w,
                                                 float h, float& viewportWidth,
                                                 float& viewportHeight) {
  viewportWidth = w;
  viewportHeight = h;
  float x = 0, y = 0, width = 0, height = 0;
  ParseViewBox(viewBoxElement->GetAttribute("viewBox"), x, y, width, height);
  // Written as a negated conjunction so that a NaN size returns here as well, as do zero and
  // negative ones. No transform is added then.
  if (!(width > kNegligible && height > kNegligible && w > kNegligible && h > kNegligible)) return;
  viewportWidth = width;
  viewportHeight = height;
  // The target box starts at 0, 0 because both callers have already translated by the element's x
  // and y.
  const TLumoraSvgMatrix m = ViewBoxTransform(
      x, y, width, height, ParseAspectRatio(viewBoxElement->GetAttribute("preserveAspectRatio")), 0,
      0, w, h);
  if (!IsNearIdentity(m)) ConcatTransform(m);
}

void TLumoraSvgRendererBase::RenderUse(const TDOMElement* element, const TLumoraSvgState& state) {
  // The depth is shared with EmitClipGeometry, which counts the uses inside clip paths and masks
  // on the same counter.
  if (UseDepth >= kMaxSvgUseDepth) return;
  const TDOMElement* target = FindHrefTarget(Ids, GetHref(element));
  if (target == nullptr) return;
  // A use met again inside its own content would draw that content for ever.
  for (const TDOMElement* open : OpenUses)
    if (open == element) return;

  const float x = LengthAttr(element, "x", TLumoraSvgLengthAxis::X, state.FontSize);
  const float y = LengthAttr(element, "y", TLumoraSvgLengthAxis::Y, state.FontSize);
  const TLumoraSvgWrappers wrappers = BeginWrappers(element, state, true);
  // Follows BeginWrappers, so x and y move the referenced content but not the use's own clip or
  // mask.
  if (!IsNegligible(x) || !IsNegligible(y)) ConcatTransform(MatrixTranslate(x, y));

  // The referenced content inherits from the use element, not from its own
  // ancestors.
  TLumoraSvgState targetState;
  ComputeState(targetState, target, state);
  {
    // The inner block ends the level before EndWrappers. While it is open, the check against
    // OpenUses stops a cycle such as use A showing a group that holds A; the depth limit alone
    // would let it repeat up to that limit.
    TUseLevel level(UseDepth, OpenUses, element);
    // A symbol bypasses RenderElement, whose Symbol case knows no viewport size; only the use has
    // the width and height to fit the viewBox into.
    if (ClassifySvgTag(target->TagName) != TLumoraSvgTag::Symbol) {
      RenderElement(target, targetState);
    } else {
      // A symbol's viewport is the use's size, all of the current one when
      // not given.
      const float w = LengthAttr(element, "width", TLumoraSvgLengthAxis::X, state.FontSize, "100%");
      const float h =
          LengthAttr(element, "height", TLumoraSvgLengthAxis::Y, state.FontSize, "100%");
      float viewportWidth = 0, viewportHeight = 0;
      ApplyViewBoxMapping(target, w, h, viewportWidth, viewportHeight);
      // Begun after w and h were read, since those are lengths in the surrounding viewport, and
      // ended before the wrappers are closed.
      const TViewportScope viewport(Styles, viewportWidth, viewportHeight);
      RenderChildren(target, targetState);
    }
  }
  EndWrappers(wrappers);
}

void TLumoraSvgRendererBase::RenderNestedSvg(const TDOMElement* element,
                                             const TLumoraSvgState& state) {
  // Without a size a nested viewport takes all of the current one.
  const float font = state.FontSize;
  const float x = LengthAttr(element, "x", TLumoraSvgLengthAxis::X, font);
  const float y = LengthAttr(element, "y", TLumoraSvgLengthAxis::Y, font);
  const float w = LengthAttr(element, "width", TLumoraSvgLengthAxis::X, font, "100%");
  const float h = LengthAttr(element, "height", TLumoraSvgLengthAxis::Y, font, "100%");
  std::string overflow = LowerCaseAscii(TrimSvgBlanks(element->GetAttribute("overflow")));
  if (overflow.empty()) overflow = GetStyleProperty(Styles.CollectStyleText(element), "overflow");
  // Clipping is the default: an overflow that is missing or has a value other than "visible"
  // clips.
  const bool clipped = overflow != "visible" && w > 0 && h > 0;

  const TLumoraSvgWrappers wrappers = BeginWrappers(element, state, false);
  if (!IsNegligible(x) || !IsNegligible(y)) ConcatTransform(MatrixTranslate(x, y));
  if (clipped) {
    // The rectangle has to be laid down between the translation and the viewBox mapping, because w
    // and h are in the units outside the viewBox. After a mapping from 50 to 200 units, a width of
    // 200 would reach four times too far.
    MoveTo(0, 0);
    LineTo(w, 0);
    LineTo(w, h);
    LineTo(0, h);
    ClosePath();
    ClipToPath();
  }
  float viewportWidth = 0, viewportHeight = 0;
  ApplyViewBoxMapping(element, w, h, viewportWidth, viewportHeight);
  {
    const TViewportScope viewport(Styles, viewportWidth, viewportHeight);
    RenderChildren(element, state);
  }
  EndWrappers(wrappers);
}

void TLumoraSvgRendererBase::RenderSwitch(const TDOMElement* element,
                                          const TLumoraSvgState& state) {
  const TLumoraSvgWrappers wrappers = BeginWrappers(element, state, false);
  const TDOMElement* chosen = nullptr;
  for (const TDOMNode* node = element->FirstChild.get(); node; node = node->NextSibling.get()) {
    const TDOMElement* child = AsElement(node);
    if (child == nullptr) continue;
    // The first language match ends the search and replaces a default found earlier; the default
    // is the first child with none of the three attributes. For "en-us", children marked "fr",
    // unmarked and "en" lead to the third one, and without that third to the unmarked one.
    if (HasSvgAttribute(child, "systemLanguage")) {
      if (MatchesSystemLanguage(child->GetAttribute("systemLanguage"), SystemLanguage)) {
        chosen = child;
        break;
      }
    } else if (chosen == nullptr && !HasSvgAttribute(child, "requiredFeatures") &&
               !HasSvgAttribute(child, "requiredExtensions")) {
      chosen = child;
    }
  }
  if (chosen != nullptr) {
    TLumoraSvgState childState;
    ComputeState(childState, chosen, state);
    // Goes through RenderElement, so the chosen child's own display, transform and clip still
    // apply. Its siblings are not tried if it turns out hidden.
    RenderElement(chosen, childState);
  }
  EndWrappers(wrappers);
}

void TLumoraSvgRendererBase::CollectDefinitions(const TDOMElement* root) {
  struct Pending {
    const TDOMElement* Element;
    bool InsideStyle;
  };
  // Preorder without recursion; children are pushed last to first.
  std::vector<Pending> stack{{root, false}};
  // Kept outside the loop to reuse its memory. It is needed because siblings are linked forwards
  // only, while the stack wants them in reverse.
  std::vector<const TDOMElement*> children;
  while (!stack.empty()) {
    const Pending item = stack.back();
    stack.pop_back();
    const TDOMElement* element = item.Element;
    ++ElementCount;
    bool insideStyle = item.InsideStyle;
    // The root's tag is not looked at, but the root is still counted and its id recorded.
    if (element != root) {
      switch (ClassifySvgTag(element->TagName)) {
        case TLumoraSvgTag::Defs:
          PaintServers.CollectGradients(element);
          break;
        case TLumoraSvgTag::LinearGradient:
        case TLumoraSvgTag::RadialGradient:
          PaintServers.ReadGradient(
              element, ClassifySvgTag(element->TagName) == TLumoraSvgTag::RadialGradient);
          break;
        case TLumoraSvgTag::Style:
          // A style inside a style is already part of the outer one's text;
          // reading it again would make nesting cost its depth squared.
          if (!insideStyle) {
            const std::string sheet = GetTextContent(element);
            if (!sheet.empty()) Styles.ParseStyleSheet(sheet);
          }
          // Travels with the stack entries to the descendants only, so a later sibling style is
          // read as usual.
          insideStyle = true;
          break;
        default:
          break;
      }
    }
    const std::string id = element->GetAttribute("id");
    // With duplicate ids the last one in document order wins. The map holds plain pointers into
    // the tree, which must therefore stay alive and unchanged as long as Ids is used.
    if (!id.empty()) Ids[id] = element;

    children.clear();
    for (const TDOMNode* node = element->FirstChild.get(); node; node = node->NextSibling.get())
      if (const TDOMElement* child = AsElement(node)) children.push_back(child);
    // For children A, B, C this leaves A on top, so A and its subtree are handled before B. Style
    // sheets are thereby parsed in document order, and the rule for duplicate ids depends on the
    // same order.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back({*it, insideStyle});
  }
}

}  // namespace lumora
