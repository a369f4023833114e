/*
 * Builds element trees, either node by node or from parsed HTML, and runs selectors over them. New
 * elements are handed over to the document and come back as raw pointers, which then go into a
 * parent's child list; a null parent leaves the element registered but attached to nothing.
 * BuildPage walks the parser's tree with an explicit stack and makes its nodes through the same
 * helpers. The selector helpers parse their text into a temporary sheet and return a marker value
 * when it yields no selector.
 */
#include "DomTestSupport.h"

#include "render/html/HtmlParser.h"

namespace lumora::testing {

namespace {

// Takes an element already made, so that a factory can supply a subclass; the steps after that are
// those of AddTag.
TLumoraHtmlTag* AddMadeTag(TLumoraDocument& document, TLumoraElement* parent,
                           std::unique_ptr<TLumoraHtmlTag> element, std::string_view tag,
                           const std::vector<std::pair<std::string, std::string>>& attributes) {
  element->SetTagName(tag);
  for (const auto& [name, value] : attributes) element->SetAttribute(name, value);
  // The unique_ptr is empty after the move, so the pointer for the caller has to come from what
  // AddElement returns.
  auto* raw = static_cast<TLumoraHtmlTag*>(document.AddElement(std::move(element)));
  if (parent) parent->AppendChild(raw);
  return raw;
}

}  // namespace

TLumoraHtmlTag* AddTag(TLumoraDocument& document, TLumoraElement* parent, std::string_view tag,
                       const std::vector<std::pair<std::string, std::string>>& attributes) {
  auto element = std::make_unique<TLumoraHtmlTag>(&document);
  element->SetTagName(tag);
  for (const auto& [name, value] : attributes) element->SetAttribute(name, value);
  auto* raw = static_cast<TLumoraHtmlTag*>(document.AddElement(std::move(element)));
  if (parent) parent->AppendChild(raw);
  return raw;
}

TTestTextRun* AddText(TLumoraDocument& document, TLumoraElement* parent, std::string_view text) {
  auto* run = static_cast<TTestTextRun*>(
      document.AddElement(std::make_unique<TTestTextRun>(&document, text)));
  if (parent) parent->AppendChild(run);
  return run;
}

// Returns the first top-level element, or null when the HTML holds none.
TLumoraHtmlTag* BuildPage(TLumoraDocument& document, const std::string& html,
                          TTestTagFactory factory) {
  std::unique_ptr<TLumoraHtmlNode> tree = ParseHtml(html);
  document.SetQuirksMode(tree->QuirksMode);
  TLumoraHtmlTag* root = nullptr;
  struct TPending {
    const TLumoraHtmlNode* Node;
    TLumoraElement* Parent;
  };
  std::vector<TPending> pending;
  // Pushed last to first, so that popping yields document order: for a holding b, followed by c,
  // the elements are registered as a, b, c. ById relies on this order for its first match.
  for (auto it = tree->Children.rbegin(); it != tree->Children.rend(); ++it)
    pending.push_back({it->get(), nullptr});
  while (!pending.empty()) {
    TPending next = pending.back();
    pending.pop_back();
    const TLumoraHtmlNode& node = *next.Node;
    if (node.Kind == hnText || node.Kind == hnWhitespace) {
      AddText(document, next.Parent, node.Text);
      continue;
    }
    // Other kinds, comments among them, are dropped together with anything below them.
    if (node.Kind != hnElement) continue;
    std::vector<std::pair<std::string, std::string>> attributes;
    for (const auto& attribute : node.Attributes)
      attributes.emplace_back(attribute.Name, attribute.Value);
    TLumoraHtmlTag* element =
        factory ? AddMadeTag(document, next.Parent, factory(&document, node.TagName), node.TagName,
                             attributes)
                : AddTag(document, next.Parent, node.TagName, attributes);
    // Later top-level elements are registered too, but do not replace the root or get :root.
    if (!next.Parent && !root) {
      root = element;
      root->SetPseudoClass(psid_root, true);
    }
    for (auto it = node.Children.rbegin(); it != node.Children.rend(); ++it)
      pending.push_back({it->get(), element});
  }
  return root;
}

// The fallback is a control byte instead of an empty string, so a search for an empty id does not
// match elements without the attribute.
TLumoraElement* ById(TLumoraDocument& document, std::string_view id) {
  for (TLumoraElement* element : document.GetElements())
    if (element->GetAttribute("id", "\x01") == id) return element;
  return nullptr;
}

// The empty braces turn the selector into a whole rule for the sheet parser. Check Empty before
// calling First, which takes the front of the list.
TSelectors::TSelectors(const std::string& selectorText, uint8_t quirks) {
  FSheet.Parse(selectorText + " {}", "", quirks, nullptr, true);
}

// Tests the first selector of a comma list. The -1 for text that gave no selector has every bit
// set, so compare with it before testing single flags.
int32_t MatchFlags(TLumoraElement& element, const std::string& selectorText, bool apply) {
  TSelectors selectors(selectorText);
  if (selectors.Empty()) return -1;
  return element.Select(selectors.First(), apply);
}

// An empty result means that nothing matched, which differs from the marker for text that gave no
// selector. Like MatchFlags, it uses the first selector of a list.
std::string SelectIds(TLumoraElement& root, const std::string& selectorText) {
  TSelectors selectors(selectorText);
  if (selectors.Empty()) return "<invalid>";
  TLumoraElementList found;
  root.SelectAll(selectors.First(), found);
  std::string text;
  for (TLumoraElement* element : found) {
    if (!text.empty()) text += ' ';
    std::string id = element->GetAttribute("id", "");
    text += id.empty() ? element->GetTagName() : id;
  }
  return text;
}

}  // namespace lumora::testing
