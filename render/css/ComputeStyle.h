// Computing an element's style: the element and document as the CSS engine
// sees them, and the steps of TLumoraCssProperties::Compute. The document
// model implements both views.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "render/css/ComputedStyle.h"
#include "render/css/CssToken.h"
#include "render/css/Style.h"
#include "render/foundation/FontDescription.h"

namespace lumora {

class TLumoraCustomPropertyTable;
class TLumoraFontFaceRegistry;

// The document's fonts: its font cache, and the @font-face rules the
// container substitutes web fonts from when it makes a font.
class TLumoraFontSource {
 public:
  virtual ~TLumoraFontSource() = default;
  // A size of 0 gives no font (0) and zeroed metrics.
  virtual uint64_t GetFont(const TLumoraFontDescription& description,
                           TLumoraFontMetrics& metrics) = 0;
  virtual TLumoraFontFaceRegistry* GetFontFaces() = 0;
};

// The element whose style is computed: its own declaration block, read
// through the typed getters with CSS inheritance, and its place in the tree.
class TLumoraStyledElement {
 public:
  // The field of the parent's computed style that an inherited value comes
  // from.
  using TEnumField = int32_t (*)(const TLumoraCssProperties&);
  using TLengthField = const TLumoraCssLength& (*)(const TLumoraCssProperties&);
  using TColorField = const TLumoraWebColor& (*)(const TLumoraCssProperties&);
  using TStringField = const std::string& (*)(const TLumoraCssProperties&);
  using TNumberField = float (*)(const TLumoraCssProperties&);

  // The declared value when it has the getter's kind; else the parent's
  // field when the property is inherited or declared inherit (the default
  // without a parent); else the default.
  virtual int32_t GetStyleEnum(int32_t id, bool inherited, int32_t defaultValue,
                               TEnumField field) = 0;
  virtual TLumoraCssLength GetStyleLength(int32_t id, bool inherited,
                                          const TLumoraCssLength& defaultValue,
                                          TLengthField field) = 0;
  // A declared currentcolor comes back as the marker.
  virtual TLumoraWebColor GetStyleColor(int32_t id, bool inherited,
                                        const TLumoraWebColor& defaultValue, TColorField field) = 0;
  virtual std::string GetStyleString(int32_t id, bool inherited, const std::string& defaultValue,
                                     TStringField field) = 0;
  virtual float GetStyleNumber(int32_t id, bool inherited, float defaultValue,
                               TNumberField field) = 0;
  // The declared list, owned by the block; never inherited.
  virtual const TLumoraCssLengthList* GetStyleLengthList(
      int32_t id, bool inherited, const TLumoraCssLengthList* defaultValue) = 0;
  // The tokens of the nearest definition of the custom property, on this
  // element or an ancestor; owned by that element's block.
  virtual bool GetCustomProperty(int32_t id, const TLumoraCssTokenList*& tokens) = 0;
  // What this element's custom properties compute to, filled in as they are
  // read (CustomProperties.h); made on first use.
  virtual TLumoraCustomPropertyTable& GetCustomPropertyTable() = 0;
  // The element custom properties inherit from; null at the top.
  virtual TLumoraStyledElement* GetStyledParent() = 0;

  // The element's own declaration block.
  virtual TLumoraStyle& GetStyle() = 0;
  // Null at the root.
  virtual const TLumoraCssProperties* GetParentCss() const = 0;
  // The root's computed style; null when this element is the root.
  virtual const TLumoraCssProperties* GetRootCss() const = 0;
  // Visits the computed styles of the ancestors from the parent up until
  // visit answers true; true when it did.
  virtual bool VisitAncestorCss(
      const std::function<bool(const TLumoraCssProperties&)>& visit) const = 0;
  virtual bool IsReplacedContent() const = 0;
  // The document container; null without a document.
  virtual TLumoraStyleEnvironment* GetStyleEnvironment() const = 0;

 protected:
  ~TLumoraStyledElement() = default;
};

// The steps of Compute, for callers that need one alone.
void ComputeFont(TLumoraCssProperties& css, TLumoraStyledElement& element,
                 TLumoraFontSource* document);
void ComputeBackground(TLumoraCssProperties& css, TLumoraStyledElement& element);
void ComputeFlex(TLumoraCssProperties& css, TLumoraStyledElement& element);
void ComputeGrid(TLumoraCssProperties& css, TLumoraStyledElement& element);
// A currentcolor result becomes the element's Color.
TLumoraWebColor ComputeColor(const TLumoraCssProperties& css, TLumoraStyledElement& element,
                             int32_t id, bool inherited, const TLumoraWebColor& defaultValue,
                             TLumoraStyledElement::TColorField field);
// Keyword and percentage widths stay; others become whole px, a width
// between 0 and 1 px becoming 1.
void ResolveBorderWidth(const TLumoraCssProperties& css, TLumoraCssLength& width);

}  // namespace lumora
