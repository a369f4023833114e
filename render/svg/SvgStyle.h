// The SVG renderer's own small style system: rules of style elements keyed by
// class and element name, style attributes, presentation attributes, and the
// computed drawing state of an element. It matches only element and class
// selectors and compares property names as text; the CSS engine is not used.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/foundation/Types.h"
#include "render/foundation/WebColor.h"
#include "render/svg/SvgState.h"

namespace lumora {

class TDOMElement;

// Fill and stroke of the element whose marker is being drawn, for the
// context-fill and context-stroke paints.
struct TLumoraSvgContextPaint {
  TLumoraWebColor ContextFill;
  TLumoraWebColor ContextStroke;
  bool HasContextFill = false;
  bool HasContextStroke = false;
};

// A rule whose selector ends in an attribute test, [name], [name=value] or
// [name OP= value] with OP one of ~ ^ $ * |, optionally after a tag name.
struct TLumoraSvgAttributeRule {
  std::string Tag;  // lower case; empty for any element
  std::string Name;
  char Operator = 0;  // 0 for a bare presence test
  std::string Value;
  std::string Body;
  bool Matches(const TDOMElement& element, const std::string& lowerTag) const;
};

class TLumoraSvgStyles {
 public:
  // Adds the rules of one style sheet. Braces do not nest and comments are
  // dropped only between rules.
  void ParseStyleSheet(std::string_view text);
  // Keys by the selector's last compound: "*" gives "*", "rect" gives
  // "@rect", ".warn" gives ".warn", "rect.warn" gives "@rect.warn", "#a"
  // gives "#a" and "rect#a" gives "@rect#a"; attribute selectors go to
  // AttributeRules, and compounds of other shapes add nothing.
  void AddStyleRule(std::string_view selector, std::string_view body);
  // The attribute test at `open` of a selector's last part; false when it
  // is not one this style system reads.
  static bool ReadAttributeSelector(std::string_view part, size_t open,
                                    TLumoraSvgAttributeRule& rule);
  // Appends to an existing rule's text after ";", so later declarations win.
  void MergeStyleRule(const std::string& key, std::string_view body);
  // The element's declaration text, lowest precedence first: the universal
  // and element rules, attribute rules, for each class its class rule and
  // element-qualified rule, its id rules, then its style attribute, with
  // their !important marks for the reader to rank. Rule texts stop being
  // added past kMaxSvgElementStyleBytes.
  std::string CollectStyleText(const TDOMElement* element) const;
  // Adds a declaration text's declarations; a later one of a name wins
  // unless the earlier is !important and the later not.
  void ParseDeclarations(std::string_view text);
  // Empty when absent.
  std::string LookupDeclaration(const std::string& name) const;

  // The element's state from its parent's: declarations over presentation
  // attributes over the inherited values. `state` and `parent` may be the
  // same object. A null element only resets the per-element fields.
  void ComputeState(TLumoraSvgState& state, const TDOMElement* element,
                    const TLumoraSvgState& parent, const TLumoraSvgContextPaint& context = {});

  // Drops every rule (the declarations are scratch and stay).
  void Clear() {
    CssRules.clear();
    AttributeRules.clear();
  }

  // The user-space size of the viewport being drawn into: what percentages
  // of lengths, stroke-width among them, are shares of.
  float ViewportWidth = 0;
  float ViewportHeight = 0;

  // Rule key -> declaration text, from the document's style elements.
  TLumoraStringMap CssRules;
  // Rules ending in an attribute test, in sheet order.
  std::vector<TLumoraSvgAttributeRule> AttributeRules;
  struct TDeclaration {
    std::string Value;
    bool Important = false;
  };
  // Lower-case property name -> declaration of the element being computed;
  // valid during one ComputeState only.
  std::unordered_map<std::string, TDeclaration> Declarations;
};

// The text of every text node below the element in document order, without
// the subtrees of desc, title and metadata.
std::string GetTextContent(const TDOMElement* element);
// The trimmed value of the last declaration of `name` (any case) in a
// declaration text, the last !important one where there is one; empty when
// there is none.
std::string GetStyleProperty(std::string_view text, std::string_view name);
// The font shorthand's style, weight, size (px, pt and em only) and family.
void ParseFontShorthand(std::string_view value, TLumoraSvgState& state);
// Quotes removed; the first family of a list, trimmed.
std::string NormalizeFontFamily(std::string_view value);

}  // namespace lumora
