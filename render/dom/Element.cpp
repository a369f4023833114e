/*
 * Answers layout questions from an element's computed style, finds and restyles elements after a
 * pseudo-class change, and builds the tree of render items. The display value drives much of it:
 * small predicates classify it, MakeBox turns it into a kind of box, and CreateRenderItem recurses
 * through the children to nest those boxes. RefreshStyles walks a subtree and restyles the
 * elements for which PseudoStateChanged finds a remembered selector with a new result. Computed
 * styles may be shared between elements, so writes go through GetCssForWrite. The virtual
 * operations at the end do nothing or give a neutral answer until a subclass overrides them.
 */
#include "render/dom/Element.h"

#include <utility>

#include "render/css/MediaQuery.h"
#include "render/dom/CounterScopes.h"
#include "render/dom/Document.h"
#include "render/dom/ElementCounters.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/SelectorMatching.h"
#include "render/foundation/Limits.h"
#include "render/html/HtmlNode.h"
#include "render/layout/RenderItem.h"
#include "render/layout/RenderTree.h"

namespace lumora {

namespace {

// Nesting of CreateRenderItem calls: a tree built by hand may be deeper than
// the parser allows, and each level is a call of its own.
thread_local int BoxDepth = 0;

// Ties one level of BoxDepth to a scope, so the count is restored on every way out, an exception
// included. A level left counted would shorten the depth available to later trees on the same
// thread.
struct TBoxDepthGuard {
  TBoxDepthGuard() { ++BoxDepth; }
  ~TBoxDepthGuard() { --BoxDepth; }
};

// Covers tables and their parts; CreateRenderItem registers the boxes of these displays with the
// document.
bool IsTabularDisplay(TLumoraDisplay display) {
  return display == TLumoraDisplay::Table || display == TLumoraDisplay::InlineTable ||
         IsTablePartDisplay(display);
}

// IsBlockFormattingContext asks this twice: of the parent's display, to recognise a flex or grid
// item, and of the element's own.
bool IsFlexOrGrid(TLumoraDisplay display) {
  return display == TLumoraDisplay::Flex || display == TLumoraDisplay::InlineFlex ||
         display == TLumoraDisplay::Grid || display == TLumoraDisplay::InlineGrid;
}

}  // namespace

// An element without a document has no initial style to share and gets an object of its own. Css
// is thus never null, which the accessors rely on when they dereference it unchecked.
TLumoraElement::TLumoraElement(TLumoraDocument* document)
    : Document(document),
      Css(document ? document->InitialStyle(false) : MakeStyleRef<TLumoraCssProperties>()) {}

// Shares the caller's style object instead of copying it; css must not be null.
TLumoraElement::TLumoraElement(TLumoraDocument* document,
                               const TLumoraRef<TLumoraCssProperties>& css)
    : Document(document), Css(css) {}

TLumoraElement::~TLumoraElement() {
  // The document's counter states are keyed by element address, so an entry left behind could be
  // taken for that of a later element at the same address. The mark is set only with a document,
  // hence no null check, and that document must still be alive here.
  if (HoldsCounterState) Document->CounterStates().erase(this);
}

TLumoraCssProperties& TLumoraElement::GetCssForWrite() {
  // Copy on write: the other holders keep the old object unchanged. A reference taken from GetCss
  // before this call may still point to that old object and then does not see the writes.
  if (Css.Shared()) Css = MakeStyleRef<TLumoraCssProperties>(*Css);
  return *Css;
}

bool TLumoraElement::InNormalFlow() const {
  // Floats and relatively positioned elements still count as in flow here; callers that care about
  // floats must ask IsFloated as well.
  return Css->Display != TLumoraDisplay::None && Css->Position != TLumoraCssPosition::Absolute &&
         Css->Position != TLumoraCssPosition::Fixed;
}

bool TLumoraElement::IsInline() const { return IsInlineLevelDisplay(Css->Display); }

// Inline-level boxes with a layout of their own inside; plain inline elements and text runs are
// not among them.
bool TLumoraElement::IsInlineBox() const {
  const TLumoraDisplay d = Css->Display;
  return d == TLumoraDisplay::InlineBlock || d == TLumoraDisplay::InlineTable ||
         d == TLumoraDisplay::InlineFlex || d == TLumoraDisplay::InlineGrid;
}

bool TLumoraElement::IsBlockBox() const {
  const TLumoraDisplay d = Css->Display;
  // A caption no table holds (a flex or grid item) is a block.
  return d == TLumoraDisplay::Block || d == TLumoraDisplay::ListItem ||
         d == TLumoraDisplay::Table || d == TLumoraDisplay::Flex || d == TLumoraDisplay::Grid ||
         d == TLumoraDisplay::FlowRoot || d == TLumoraDisplay::TableCaption;
}

bool TLumoraElement::IsBlockFormattingContext() const {
  const TLumoraDisplay d = Css->Display;
  // A plain block that is a flex or grid item keeps its floats and margins to itself, whatever its
  // own float, position and overflow say.
  if (d == TLumoraDisplay::Block && Parent && IsFlexOrGrid(Parent->Css->Display)) return true;
  if (d == TLumoraDisplay::InlineBlock || d == TLumoraDisplay::TableCell ||
      d == TLumoraDisplay::TableCaption || IsFlexOrGrid(d) || d == TLumoraDisplay::FlowRoot)
    return true;
  // The root has no parent whose context it could join. This test must also come before any use
  // that assumes a parent.
  if (!Parent) return true;
  return Css->Float != TLumoraElementFloat::None || Css->Position == TLumoraCssPosition::Absolute ||
         Css->Position == TLumoraCssPosition::Fixed || Css->Overflow != TLumoraCssOverflow::Visible;
}

// Text that is not mere space is significant, even directly inside a table.
bool TLumoraElement::IsInsignificant() const {
  return IsSpace() || IsComment() || Css->Display == TLumoraDisplay::None;
}

bool TLumoraElement::IsAncestor(const TLumoraElement* element) const {
  // The walk starts at the parent, so an element is not its own ancestor. A null argument gives
  // false, because the loop ends before null is compared.
  for (const TLumoraElement* e = Parent; e; e = e->Parent)
    if (e == element) return true;
  return false;
}

TLumoraRenderItem* TLumoraElement::GetRenderItem() const {
  // The first box when there are several, null when the element has none.
  return RenderItems.Empty() ? nullptr : *RenderItems.begin();
}

const TLumoraUsedSelectorList& TLumoraElement::GetUsedSelectors() const {
  // The result is a reference, so elements that are not tagged share one empty list that outlives
  // the call.
  static const TLumoraUsedSelectorList none;
  const TLumoraHtmlTag* tag = const_cast<TLumoraElement*>(this)->AsHtmlTag();
  return tag ? tag->GetUsedSelectors() : none;
}

void TLumoraElement::ClearUsedSelectors() {
  if (TLumoraHtmlTag* tag = AsHtmlTag()) {
    tag->DropUsedSelectors();
  }
}

// Compares each remembered outcome with a fresh match that evaluates pseudo-classes. For example,
// a :hover selector remembered with Used false gives mrMatch once the pointer is over the element,
// which reports a change; when the pointer leaves, flags of 0 against Used true report one again.
// The first difference ends the search.
bool TLumoraElement::PseudoStateChanged() {
  for (const TLumoraUsedSelector& used : GetUsedSelectors()) {
    const TLumoraCssSelector& selector = *used.Selector();
    // A selector whose media queries do not hold now cannot affect the style, so its
    // pseudo-classes must not cause a restyle.
    if (selector.MediaList && !selector.MediaList->Matches()) continue;
    int32_t flags = Select(selector, true);
    if ((flags == 0 && used.Used) || (flags == mrMatch && !used.Used)) return true;
  }
  return false;
}

namespace {

// The painted extent of each of the element's boxes in document coordinates.
void AddPaintBoxes(const TLumoraElement& element, TLumoraPositionList& boxes) {
  for (const TLumoraRenderItem* item : element.GetRenderItems()) {
    // An item without a parent already has its position in document coordinates, so its origin is
    // zero.
    const TLumoraPosition origin =
        item->Parent ? item->Parent->GetAbsolutePosition() : TLumoraPosition();
    // An inline box lies in its line fragments, border boxes each.
    TLumoraPositionList fragments;
    item->GetInlineBoxes(fragments);
    // An element broken over several lines adds one box per fragment, not one rectangle around
    // them all. Other boxes yield no fragments and are measured below.
    if (!fragments.empty()) {
      for (TLumoraPosition fragment : fragments) {
        fragment.X += origin.X;
        fragment.Y += origin.Y;
        boxes.push_back(fragment);
      }
      continue;
    }
    // Pos is the content box, so padding and border are taken off to reach the border-box corner.
    // With a parent origin of 100, Pos.X of 20, left padding of 5 and left border of 1, X becomes
    // 114. The size starts at zero and UnionPaintBox extends it to what is painted.
    TLumoraPosition box = item->Pos;
    box.X += origin.X - item->Padding().Left - item->Borders().Left;
    box.Y += origin.Y - item->Padding().Top - item->Borders().Top;
    box.Width = 0;
    box.Height = 0;
    item->UnionPaintBox(box, origin.X, origin.Y);
    boxes.push_back(box);
  }
}

}  // namespace

bool TLumoraElement::RefreshStyles(TLumoraPositionList* redrawBoxes) {
  // Pre-order over an explicit stack, the same order as the recursive
  // definition; text runs end their branch.
  bool changed = false;
  TLumoraMatchSession matching(Document);
  std::vector<TLumoraElement*> pending{this};
  while (!pending.empty()) {
    TLumoraElement* element = pending.back();
    pending.pop_back();
    if (element->Css->Display == TLumoraDisplay::InlineText) continue;
    // Parents are tested before their children, and a restyle recomputes the whole subtree, so
    // each child is tested after its ancestors are up to date.
    if (element->PseudoStateChanged()) {
      // A rebuild replays the matched rules; their counter properties
      // already ran when the page was styled.
      TLumoraCounterFreeze freeze;
      element->ReapplyStyles();
      element->ComputeStyles(true);
      // Only boxes that exist now are recorded; an element without a render item adds nothing.
      if (redrawBoxes) AddPaintBoxes(*element, *redrawBoxes);
      changed = true;
    }
    const TLumoraElementList& children = element->Children;
    // Pushed last to first because the stack pops the newest entry: with children A and B, B goes
    // on first and A is visited first, followed by its whole subtree, then B.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending.push_back(*child);
  }
  return changed;
}

// Chooses the box by inner layout alone: inline and block-level forms share a kind, so code that
// needs the difference must read the element's display. The box gets no parent or children here.
std::unique_ptr<TLumoraRenderItem> TLumoraElement::MakeBox(TLumoraDisplay display) {
  switch (display) {
    case TLumoraDisplay::Inline:
      return NewRenderItem(TLumoraRenderItemKind::Inline, this);
    case TLumoraDisplay::InlineText:
      return NewTextRunBox(this);
    case TLumoraDisplay::InlineTable:
    case TLumoraDisplay::Table:
      return NewRenderItem(TLumoraRenderItemKind::Table, this);
    case TLumoraDisplay::TableColumn:
    case TLumoraDisplay::TableColumnGroup:
    case TLumoraDisplay::TableFooterGroup:
    case TLumoraDisplay::TableHeaderGroup:
    case TLumoraDisplay::TableRowGroup:
      return NewRenderItem(TLumoraRenderItemKind::TablePart, this);
    case TLumoraDisplay::TableRow:
      return NewRenderItem(TLumoraRenderItemKind::TableRow, this);
    case TLumoraDisplay::Flex:
    case TLumoraDisplay::InlineFlex:
      return NewRenderItem(TLumoraRenderItemKind::Flex, this);
    case TLumoraDisplay::Grid:
    case TLumoraDisplay::InlineGrid:
      return NewRenderItem(TLumoraRenderItemKind::Grid, this);
    case TLumoraDisplay::Block:
    case TLumoraDisplay::InlineBlock:
    case TLumoraDisplay::ListItem:
    case TLumoraDisplay::TableCaption:
    case TLumoraDisplay::TableCell:
    case TLumoraDisplay::FlowRoot:
      return NewRenderItem(TLumoraRenderItemKind::Block, this);
    // Display none ends here, as does any display value without a case; null tells
    // CreateRenderItem to leave out the element.
    default:
      return nullptr;
  }
}

std::unique_ptr<TLumoraRenderItem> TLumoraElement::CreateRenderItem(TLumoraRenderItem* parent) {
  const TLumoraDisplay display = Css->Display;
  std::unique_ptr<TLumoraRenderItem> item = MakeBox(display);
  // Returning before the loop drops the whole subtree, so descendants of a display none element
  // get no boxes either.
  if (!item) return nullptr;
  // The document receives a plain pointer while ownership stays with the returned item.
  // Registering before the children are built puts an outer table ahead of the tables nested in
  // it.
  if (IsTabularDisplay(display) && Document) Document->AddTabular(item.get());
  item->Parent = parent;
  // Past the nesting bound the subtree stays without boxes.
  if (BoxDepth >= kMaxHtmlNesting) return item;
  // Taken only after the bound is checked. Were the bound 3, calls entered at depths 0, 1 and 2
  // would build their children, and those at depth 3 would return a box without any.
  TBoxDepthGuard guard;
  for (TLumoraElement* child : Children) {
    std::unique_ptr<TLumoraRenderItem> box = child->CreateRenderItem(item.get());
    // Children without a box are skipped; the others pass into the ownership of this item.
    if (box) item->AddChild(std::move(box));
  }
  return item;
}

// --- Inert defaults ---

void TLumoraElement::SelectAll(const TLumoraCssSelector&, TLumoraElementList&) {}
// False tells the caller that the child was not taken; Children stays as it was.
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
// An element without attributes answers as if each one were absent, so callers get their own
// fallback.
std::string TLumoraElement::GetAttribute(std::string_view, std::string_view defaultValue) const {
  return std::string(defaultValue);
}
void TLumoraElement::ApplyStylesheet(TLumoraStylesheet&) {}
void TLumoraElement::ReapplyStyles() {}
void TLumoraElement::ComputeStyles(bool) {}
// Zero is the no-match value of the flags, so an element that does not override these three
// matches no selector.
int32_t TLumoraElement::SelectList(const TLumoraCssSelectorList&, bool) { return 0; }
int32_t TLumoraElement::Select(const TLumoraCssSelector&, bool) { return 0; }
int32_t TLumoraElement::SelectCompound(const TLumoraCompoundSelector&, bool) { return 0; }
// The out parameter is written even when nothing is found, so callers may read it without setting
// it first; the sibling searches below do the same.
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
// False means the set did not change, so there is no reason to restyle.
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
  // GetText appends, so it has to start from an empty string; the result stays empty for classes
  // that add no text.
  GetText(text);
  return text;
}

void TLumoraElement::SetInnerText(std::string_view) {}
// Does not descend into Children; a class with a subtree to read must override this.
void TLumoraElement::ParseAttributes() { ReadAttributeState(); }
void TLumoraElement::ReadAttributeState() {}
// A zero size, so replaced elements have to override this to take up room.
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
const TLumoraBackground* TLumoraElement::GetBackground(bool) { return nullptr; }
void TLumoraElement::ResetStyle() {}
std::string TLumoraElement::DumpGetName() const { return "element"; }

}  // namespace lumora
