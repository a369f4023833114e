#include "render/dom/Element.h"

#include <utility>

#include "render/css/MediaQuery.h"
#include "render/dom/Document.h"
#include "render/dom/ElementCounters.h"
#include "render/dom/SelectorMatching.h"
#include "render/html/HtmlNode.h"
#include "render/layout/RenderItem.h"

namespace lumora {

TLumoraRenderItemFactory RenderItemFactory = nullptr;
TLumoraRenderGridFactory RenderGridClass = nullptr;

namespace {

// Nesting of CreateRenderItem calls: a tree built by hand may be deeper than
// the parser allows, and each level is a call of its own.
thread_local int BoxDepth = 0;

struct TBoxDepthGuard {
  TBoxDepthGuard() { ++BoxDepth; }
  ~TBoxDepthGuard() { --BoxDepth; }
};

bool IsTabularDisplay(uint8_t display) {
  return display == cdInlineTable || (display >= cdTable && display <= cdTableRowGroup);
}

bool IsFlexOrGrid(uint8_t display) {
  return display == cdFlex || display == cdInlineFlex || display == cdGrid ||
         display == cdInlineGrid;
}

}  // namespace

TLumoraElement::TLumoraElement(TLumoraDocument* document)
    : Document(document), Css(std::make_unique<TLumoraCssProperties>()) {}

TLumoraElement::~TLumoraElement() = default;

bool TLumoraElement::InNormalFlow() const {
  return Css->Display != cdNone && Css->Position != cpAbsolute && Css->Position != cpFixed;
}

bool TLumoraElement::IsInline() const {
  switch (Css->Display) {
    case cdInline:
    case cdInlineBlock:
    case cdInlineTable:
    case cdInlineText:
    case cdInlineFlex:
    case cdInlineGrid:
      return true;
    default:
      return false;
  }
}

bool TLumoraElement::IsInlineBox() const {
  uint8_t d = Css->Display;
  return d == cdInlineBlock || d == cdInlineTable || d == cdInlineFlex || d == cdInlineGrid;
}

bool TLumoraElement::IsBlockBox() const {
  uint8_t d = Css->Display;
  return d == cdBlock || d == cdListItem || d == cdTable || d == cdFlex || d == cdGrid ||
         d == cdFlowRoot;
}

bool TLumoraElement::IsBlockFormattingContext() const {
  uint8_t d = Css->Display;
  if (d == cdBlock && Parent && IsFlexOrGrid(Parent->Css->Display)) return true;
  if (d == cdInlineBlock || d == cdTableCell || d == cdTableCaption || IsFlexOrGrid(d) ||
      d == cdFlowRoot)
    return true;
  if (!Parent) return true;
  return Css->Float != efNone || Css->Position == cpAbsolute || Css->Position == cpFixed ||
         Css->Overflow != coVisible;
}

bool TLumoraElement::IsInsignificant() const {
  return IsSpace() || IsComment() || Css->Display == cdNone;
}

bool TLumoraElement::IsAncestor(const TLumoraElement* element) const {
  for (const TLumoraElement* e = Parent; e; e = e->Parent)
    if (e == element) return true;
  return false;
}

TLumoraRenderItem* TLumoraElement::GetRenderItem() const {
  return RenderItems.empty() ? nullptr : RenderItems.front();
}

void TLumoraElement::ClearUsedSelectors() {
  UsedSelectors.clear();
  UsedSelectors.shrink_to_fit();
}

bool TLumoraElement::PseudoStateChanged() {
  for (const TLumoraUsedSelector& used : UsedSelectors) {
    const TLumoraCssSelector& selector = *used.Selector;
    if (selector.MediaList && !selector.MediaList->Matches()) continue;
    int32_t flags = Select(selector, true);
    if ((flags == 0 && used.Used) || (flags == mrMatch && !used.Used)) return true;
  }
  return false;
}

bool TLumoraElement::RefreshStyles() {
  // Pre-order over an explicit stack, the same order as the recursive
  // definition; text runs end their branch.
  bool changed = false;
  TLumoraMatchSession matching(Document);
  std::vector<TLumoraElement*> pending{this};
  while (!pending.empty()) {
    TLumoraElement* element = pending.back();
    pending.pop_back();
    if (element->Css->Display == cdInlineText) continue;
    if (element->PseudoStateChanged()) {
      // A rebuild replays the matched rules; their counter properties
      // already ran when the page was styled.
      TLumoraCounterFreeze freeze;
      element->ReapplyStyles();
      element->ComputeStyles(true);
      changed = true;
    }
    const TLumoraElementList& children = element->Children;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending.push_back(*child);
  }
  return changed;
}

std::unique_ptr<TLumoraRenderItem> TLumoraElement::MakeBox(uint8_t display) {
  if (display == cdGrid || display == cdInlineGrid)
    return RenderGridClass ? RenderGridClass(this) : nullptr;
  if (!RenderItemFactory) return nullptr;
  switch (display) {
    case cdInline:
    case cdInlineText:
      return RenderItemFactory(rikInline, this);
    case cdInlineTable:
    case cdTable:
      return RenderItemFactory(rikTable, this);
    case cdTableColumn:
    case cdTableColumnGroup:
    case cdTableFooterGroup:
    case cdTableHeaderGroup:
    case cdTableRowGroup:
      return RenderItemFactory(rikTablePart, this);
    case cdTableRow:
      return RenderItemFactory(rikTableRow, this);
    case cdFlex:
    case cdInlineFlex:
      return RenderItemFactory(rikFlex, this);
    case cdBlock:
    case cdInlineBlock:
    case cdListItem:
    case cdTableCaption:
    case cdTableCell:
    case cdFlowRoot:
      return RenderItemFactory(rikBlock, this);
    default:
      return nullptr;
  }
}

std::unique_ptr<TLumoraRenderItem> TLumoraElement::CreateRenderItem(TLumoraRenderItem* parent) {
  uint8_t display = Css->Display;
  std::unique_ptr<TLumoraRenderItem> item = MakeBox(display);
  if (!item) return nullptr;
  if (IsTabularDisplay(display) && Document) Document->AddTabular(item.get());
  item->Parent = parent;
  // Past the nesting bound the subtree stays without boxes.
  if (BoxDepth >= kMaxHtmlNesting) return item;
  TBoxDepthGuard guard;
  for (TLumoraElement* child : Children) {
    std::unique_ptr<TLumoraRenderItem> box = child->CreateRenderItem(item.get());
    if (box) item->AddChild(std::move(box));
  }
  return item;
}

// --- Inert defaults ---

void TLumoraElement::SelectAll(const TLumoraCssSelector&, TLumoraElementList&) {}
bool TLumoraElement::AppendChild(TLumoraElement*) { return false; }
bool TLumoraElement::InsertChildBefore(TLumoraElement*, TLumoraElement*) { return false; }
bool TLumoraElement::RemoveChild(TLumoraElement*) { return false; }
void TLumoraElement::ClearChildren() {}
int32_t TLumoraElement::GetId() const { return -1; }
int32_t TLumoraElement::GetTag() const { return -1; }
std::string TLumoraElement::GetTagName() const { return std::string(); }
void TLumoraElement::SetTagName(std::string_view) {}
void TLumoraElement::SetData(std::string_view) {}
void TLumoraElement::SetAttribute(std::string_view, std::string_view) {}
std::string TLumoraElement::GetAttribute(std::string_view, std::string_view defaultValue) const {
  return std::string(defaultValue);
}
void TLumoraElement::ApplyStylesheet(TLumoraStylesheet&) {}
void TLumoraElement::ReapplyStyles() {}
void TLumoraElement::ComputeStyles(bool) {}
int32_t TLumoraElement::SelectList(const TLumoraCssSelectorList&, bool) { return 0; }
int32_t TLumoraElement::Select(const TLumoraCssSelector&, bool) { return 0; }
int32_t TLumoraElement::SelectCompound(const TLumoraCompoundSelector&, bool) { return 0; }
TLumoraElement* TLumoraElement::FindAncestor(const TLumoraCssSelector&, bool, bool& pseudoClass) {
  pseudoClass = false;
  return nullptr;
}
TLumoraElement* TLumoraElement::FindAdjacentSibling(const TLumoraElement*,
                                                    const TLumoraCssSelector&, bool,
                                                    bool& pseudoClass) {
  pseudoClass = false;
  return nullptr;
}
TLumoraElement* TLumoraElement::FindSibling(const TLumoraElement*, const TLumoraCssSelector&, bool,
                                            bool& pseudoClass) {
  pseudoClass = false;
  return nullptr;
}
bool TLumoraElement::SetPseudoClass(int32_t, bool) { return false; }
bool TLumoraElement::IsWhiteSpace() const { return false; }
bool TLumoraElement::IsSpace() const { return false; }
bool TLumoraElement::IsComment() const { return false; }
bool TLumoraElement::IsBody() const { return false; }
bool TLumoraElement::IsBreak() const { return false; }
bool TLumoraElement::IsText() const { return false; }
bool TLumoraElement::IsReplaced() const { return false; }
bool TLumoraElement::OnMouseOver() { return false; }
bool TLumoraElement::OnMouseLeave() { return false; }
bool TLumoraElement::OnLButtonDown() { return false; }
bool TLumoraElement::OnLButtonUp(bool) { return false; }
bool TLumoraElement::OnDoubleClick() { return false; }
void TLumoraElement::OnClick() {}
void TLumoraElement::OnFocus() {}
void TLumoraElement::OnBlur() {}
bool TLumoraElement::OnKeyDown(int32_t, int32_t) { return false; }
bool TLumoraElement::OnKeyPress(const std::string&) { return false; }
bool TLumoraElement::IsFocusable() const { return false; }
bool TLumoraElement::OnMouseMove(float, float) { return false; }
bool TLumoraElement::OnMouseWheel(int32_t) { return false; }
void TLumoraElement::GetText(std::string&) const {}
std::string TLumoraElement::GetDisplayText() const { return std::string(); }

std::string TLumoraElement::GetInnerText() const {
  std::string text;
  GetText(text);
  return text;
}

void TLumoraElement::SetInnerText(std::string_view) {}
void TLumoraElement::ParseAttributes() {}
TLumoraSize TLumoraElement::GetContentSize(float) { return TLumoraSize(); }
void TLumoraElement::AddStyle(const TLumoraStyle&) {}
void TLumoraElement::Draw(float, float, const TLumoraPosition*, TLumoraRenderItem*) {}
void TLumoraElement::DrawBackground(float, float, const TLumoraPosition*, TLumoraRenderItem*) {}
bool TLumoraElement::IsNthChild(const TLumoraElement*, int32_t, int32_t, bool,
                                const TLumoraCssSelectorList*) {
  return false;
}
bool TLumoraElement::IsNthLastChild(const TLumoraElement*, int32_t, int32_t, bool,
                                    const TLumoraCssSelectorList*) {
  return false;
}
bool TLumoraElement::IsOnlyChild(const TLumoraElement*, bool) { return false; }
TLumoraBackground* TLumoraElement::GetBackground(bool) { return nullptr; }
void TLumoraElement::ResetStyle() {}
std::string TLumoraElement::DumpGetName() const { return "element"; }

}  // namespace lumora
