// Element trees for tests: a stand-in text run, a tree built from the HTML
// parser's output and selectors parsed through a style sheet.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/css/Stylesheet.h"
#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/dom/HtmlTag.h"

namespace lumora::testing {

// A text run as the tree sees one: display inline-text, its text appended
// by GetText.
class TTestTextRun : public TLumoraElement {
 public:
  TTestTextRun(TLumoraDocument* document, std::string_view text)
      : TLumoraElement(document), Text(text) {
    GetCssForWrite().Display = TLumoraDisplay::InlineText;
  }
  bool IsText() const override { return true; }
  void GetText(std::string& text) const override { text += Text; }

  std::string Text;
};

// A tagged element registered with the document, appended to parent when
// one is given; attributes as name, value pairs.
TLumoraHtmlTag* AddTag(TLumoraDocument& document, TLumoraElement* parent, std::string_view tag,
                       const std::vector<std::pair<std::string, std::string>>& attributes = {});
TTestTextRun* AddText(TLumoraDocument& document, TLumoraElement* parent, std::string_view text);

// Makes the tagged element for a tag name, as the document's factory will.
using TTestTagFactory = std::unique_ptr<TLumoraHtmlTag> (*)(TLumoraDocument* document,
                                                            std::string_view tag);

// Parses the HTML and builds its element tree: tagged elements for element
// nodes (from the factory when one is given), text runs for text, nothing
// for comments. The root carries :root.
TLumoraHtmlTag* BuildPage(TLumoraDocument& document, const std::string& html,
                          TTestTagFactory factory = nullptr);

// The first element (registration order) with the id attribute.
TLumoraElement* ById(TLumoraDocument& document, std::string_view id);

// A sheet holding "text {}"; the selectors are the sheet's, in source order.
class TSelectors {
 public:
  explicit TSelectors(const std::string& selectorText, uint8_t quirks = 0);
  TLumoraCssSelector& First() { return *FSheet.Selectors.front(); }
  bool Empty() const { return FSheet.Selectors.empty(); }
  const TLumoraCssSelectorList& All() const { return FSheet.Selectors; }

 private:
  TLumoraStylesheet FSheet;
};

// Select with pseudo-classes applied, as match flags.
int32_t MatchFlags(TLumoraElement& element, const std::string& selectorText, bool apply = true);

// The ids (or tag names where there is no id) of the elements of the subtree
// that SelectAll finds, joined by spaces.
std::string SelectIds(TLumoraElement& root, const std::string& selectorText);

}  // namespace lumora::testing
