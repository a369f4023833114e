/*
 * Checks how DOM elements choose and build their layout boxes, how they answer questions about
 * flow and formatting contexts, and when a pseudo-class change makes them restyle. The tests build
 * small trees inside a document and write display, position or float straight into an element's
 * css, so no style sheet has to be resolved first. The restyling tests instead plant selectors in
 * an element's used-selector list, change its hover state and refresh from an ancestor. A tag
 * subclass counts the resulting rebuilds and can replay a style block, which shows whether
 * counters move during a refresh.
 */
#include <gtest/gtest.h>

#include <string>

#include "DomTestSupport.h"
#include "render/css/MediaQuery.h"
#include "render/dom/Element.h"
#include "render/dom/ElementCounters.h"
#include "render/foundation/Limits.h"
#include "render/layout/RenderItem.h"

namespace lumora {
namespace {

using testing::AddTag;
using testing::AddText;

// Indexes the names by the numeric value of Kind, so their order must match the order of the
// enumerators. A kind added in the middle would shift the later names, and one added past the end
// would read outside the array. A null item gives "none", which lets the tables expect a missing
// box like any other kind.
std::string KindOf(const TLumoraRenderItem* item) {
  static const char* const names[] = {"block",     "inline", "table", "table-part",
                                      "table-row", "flex",   "grid"};
  return item ? names[static_cast<size_t>(item->Kind)] : "none";
}

TEST(ElementTest, BoxClassFollowsDisplay) {
  struct TCase {
    TLumoraDisplay Display;
    const char* Kind;
    // Whether creating the box also lists it with the document as tabular. This is separate from
    // Kind: a caption and a cell get plain block boxes and are still listed.
    bool Tabular;
  };
  // The last row casts 99, which matches none of the displays above, and expects no box, the same
  // result as for None.
  const TCase cases[] = {
      {TLumoraDisplay::None, "none", false},
      {TLumoraDisplay::Block, "block", false},
      {TLumoraDisplay::Inline, "inline", false},
      {TLumoraDisplay::InlineBlock, "block", false},
      {TLumoraDisplay::InlineTable, "table", true},
      {TLumoraDisplay::ListItem, "block", false},
      {TLumoraDisplay::Table, "table", true},
      {TLumoraDisplay::TableCaption, "block", true},
      {TLumoraDisplay::TableCell, "block", true},
      {TLumoraDisplay::TableColumn, "table-part", true},
      {TLumoraDisplay::TableColumnGroup, "table-part", true},
      {TLumoraDisplay::TableFooterGroup, "table-part", true},
      {TLumoraDisplay::TableHeaderGroup, "table-part", true},
      {TLumoraDisplay::TableRow, "table-row", true},
      {TLumoraDisplay::TableRowGroup, "table-part", true},
      {TLumoraDisplay::InlineText, "inline", false},
      {TLumoraDisplay::Flex, "flex", false},
      {TLumoraDisplay::InlineFlex, "flex", false},
      {TLumoraDisplay::Grid, "grid", false},
      {TLumoraDisplay::InlineGrid, "grid", false},
      {TLumoraDisplay::FlowRoot, "block", false},
      {static_cast<TLumoraDisplay>(99), "none", false},
  };
  for (const TCase& c : cases) {
    // A new document per row keeps the tabular list down to this row's box; a shared one would
    // carry entries over and spoil the count of 0 or 1.
    TLumoraDocument document;
    TLumoraHtmlTag* element = AddTag(document, nullptr, "div");
    element->GetCssForWrite().Display = c.Display;
    TLumoraRenderBox parent(nullptr);
    std::unique_ptr<TLumoraRenderItem> item = element->CreateRenderItem(&parent);
    EXPECT_EQ(KindOf(item.get()), c.Kind) << int(c.Display);
    if (item) {
      EXPECT_EQ(item->Parent, &parent);
      EXPECT_EQ(item->Element, element);
    }
    EXPECT_EQ(document.GetTabularItems().size(), c.Tabular ? 1u : 0u) << int(c.Display);
  }
}

TEST(ElementTest, BoxTreeSkipsChildrenWithoutBoxes) {
  TLumoraDocument document;
  TLumoraHtmlTag* root = AddTag(document, nullptr, "div");
  root->GetCssForWrite().Display = TLumoraDisplay::Block;
  TLumoraHtmlTag* hidden = AddTag(document, root, "p");
  hidden->GetCssForWrite().Display = TLumoraDisplay::None;
  AddTag(document, hidden, "span");  // inline, but below a display none
  AddText(document, root, "word");
  TLumoraHtmlTag* cell = AddTag(document, root, "td");
  cell->GetCssForWrite().Display = TLumoraDisplay::TableCell;

  // Of the root's three children the hidden paragraph yields nothing, and its span is not lifted
  // into the root's box. That leaves the word at index 0 and the cell at index 1.
  std::unique_ptr<TLumoraRenderItem> box = root->CreateRenderItem(nullptr);
  ASSERT_TRUE(box);
  ASSERT_EQ(box->Children.size(), 2u);
  EXPECT_EQ(KindOf(box->Children[0].get()), "inline");
  EXPECT_EQ(KindOf(box->Children[1].get()), "block");
  EXPECT_EQ(box->Children[1]->Parent, box.get());
  EXPECT_EQ(document.GetTabularItems(), std::vector<TLumoraRenderItem*>{box->Children[1].get()});
  // Layout registers boxes later; until then an element has none.
  EXPECT_EQ(root->GetRenderItem(), nullptr);
  root->AddRenderItem(box.get());
  EXPECT_EQ(root->GetRenderItem(), box.get());
}

// Box creation has to stop at the nesting bound even though the element tree goes on to 20000
// levels. Elements below the bound stay in the document without boxes.
TEST(ElementTest, DeepTreeGetsBoxesOnlyToTheNestingBound) {
  TLumoraDocument document;
  TLumoraElement* root = AddTag(document, nullptr, "div");
  TLumoraElement* parent = root;
  for (int i = 0; i < 20000; ++i) parent = AddTag(document, parent, "span");
  std::unique_ptr<TLumoraRenderItem> box = root->CreateRenderItem(nullptr);
  int depth = 0;
  // Each parent has a single child, so following the first child walks the whole tree. The loop
  // counts steps down, not boxes: a root box alone gives 0.
  for (TLumoraRenderItem* item = box.get(); !item->Children.empty();
       item = item->Children.front().get())
    ++depth;
  EXPECT_EQ(depth, kMaxHtmlNesting);
}

TEST(ElementTest, KindTestsReadDisplayPositionFloatAndOverflow) {
  TLumoraDocument document;
  TLumoraHtmlTag* parent = AddTag(document, nullptr, "div");
  TLumoraHtmlTag* element = AddTag(document, parent, "p");
  // The same css is rewritten throughout, so values carry over from one group of checks to the
  // next.
  TLumoraCssProperties& css = element->GetCssForWrite();

  css.Display = TLumoraDisplay::InlineFlex;
  EXPECT_TRUE(element->IsInline());
  EXPECT_TRUE(element->IsInlineBox());
  EXPECT_FALSE(element->IsBlockBox());
  // A text display counts as inline but not as an inline box, unlike the inline flex container
  // before it.
  css.Display = TLumoraDisplay::InlineText;
  EXPECT_TRUE(element->IsInline());
  EXPECT_FALSE(element->IsInlineBox());
  css.Display = TLumoraDisplay::FlowRoot;
  EXPECT_TRUE(element->IsBlockBox());
  EXPECT_TRUE(element->InNormalFlow());
  css.Position = TLumoraCssPosition::Fixed;
  EXPECT_FALSE(element->InNormalFlow());
  EXPECT_TRUE(element->IsPositioned());
  // Relative positioning keeps the element in the flow, whereas fixed took it out.
  css.Position = TLumoraCssPosition::Relative;
  EXPECT_TRUE(element->InNormalFlow());
  // Position is still Relative here, so the display alone takes the element out of the flow.
  css.Display = TLumoraDisplay::None;
  EXPECT_FALSE(element->InNormalFlow());
  EXPECT_TRUE(element->IsInsignificant());
  css.Float = TLumoraElementFloat::Left;
  EXPECT_TRUE(element->IsFloated());
  // The argument is the supposed ancestor: the call asks whether the parent lies above the
  // element. An element is not its own ancestor.
  EXPECT_TRUE(element->IsAncestor(parent));
  EXPECT_FALSE(parent->IsAncestor(element));
  EXPECT_FALSE(element->IsAncestor(element));
}

TEST(ElementTest, BlockFormattingContexts) {
  using D = TLumoraDisplay;
  using F = TLumoraElementFloat;
  using P = TLumoraCssPosition;
  using O = TLumoraCssOverflow;
  struct TCase {
    D ParentDisplay;
    D Display;
    F Float;
    P Position;
    O Overflow;
    bool Expected;
  };
  // The first row is the baseline, a plain block in a block, which opens no context; most later
  // rows change one property from it. A flex or grid parent makes a block child open one, but not
  // a list item. A table opens none itself, while its cells and captions do.
  const TCase cases[] = {
      {D::Block, D::Block, F::None, P::Static, O::Visible, false},
      {D::Flex, D::Block, F::None, P::Static, O::Visible, true},
      {D::InlineGrid, D::Block, F::None, P::Static, O::Visible, true},
      {D::Flex, D::ListItem, F::None, P::Static, O::Visible, false},
      {D::Block, D::InlineBlock, F::None, P::Static, O::Visible, true},
      {D::Block, D::TableCell, F::None, P::Static, O::Visible, true},
      {D::Block, D::TableCaption, F::None, P::Static, O::Visible, true},
      {D::Block, D::FlowRoot, F::None, P::Static, O::Visible, true},
      {D::Block, D::Grid, F::None, P::Static, O::Visible, true},
      {D::Block, D::Block, F::Right, P::Static, O::Visible, true},
      {D::Block, D::Block, F::None, P::Absolute, O::Visible, true},
      {D::Block, D::Block, F::None, P::Fixed, O::Visible, true},
      {D::Block, D::Block, F::None, P::Relative, O::Visible, false},
      {D::Block, D::Block, F::None, P::Static, O::Hidden, true},
      {D::Block, D::Table, F::None, P::Static, O::Visible, false},
  };
  for (const TCase& c : cases) {
    TLumoraDocument document;
    TLumoraHtmlTag* parent = AddTag(document, nullptr, "div");
    TLumoraHtmlTag* element = AddTag(document, parent, "div");
    parent->GetCssForWrite().Display = c.ParentDisplay;
    TLumoraCssProperties& css = element->GetCssForWrite();
    css.Display = c.Display;
    css.Float = c.Float;
    css.Position = c.Position;
    css.Overflow = c.Overflow;
    EXPECT_EQ(element->IsBlockFormattingContext(), c.Expected)
        << int(c.ParentDisplay) << " " << int(c.Display);
  }
  // An html element without a parent opens a context with no css set by the test.
  TLumoraDocument document;
  EXPECT_TRUE(AddTag(document, nullptr, "html")->IsBlockFormattingContext());
}

// Counts its rebuilds; each rebuild replays a block with a counter-increment.
class TRestyledTag : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  // Replay is not owned and must outlive any refresh of the tag. While it is null a rebuild is
  // only counted.
  void ReapplyStyles() override {
    ++Rebuilds;
    if (Replay) AddStyle(*Replay);
  }
  // Counts the call and computes nothing, so the css stays as the test left it.
  void ComputeStyles(bool) override { ++Computes; }
  int Rebuilds = 0, Computes = 0;
  const TLumoraStyle* Replay = nullptr;
};

TEST(ElementTest, RefreshRestylesOnlyElementsWhoseRulesMatchDifferently) {
  TLumoraDocument document;
  auto* root =
      static_cast<TRestyledTag*>(document.AddElement(std::make_unique<TRestyledTag>(&document)));
  root->SetTagName("div");
  auto* link =
      static_cast<TRestyledTag*>(document.AddElement(std::make_unique<TRestyledTag>(&document)));
  link->SetTagName("a");
  root->AppendChild(link);
  testing::TTestTextRun* text = AddText(document, link, "x");

  testing::TSelectors hover("a:hover");
  // The false records that the rule was not applied at the last styling. A change is reported when
  // the selector's present match differs from that flag.
  link->GetUsedSelectors().emplace_back(&hover.First(), false);
  // Not hovered: the rule still does not match, nothing to do.
  EXPECT_FALSE(link->PseudoStateChanged());
  EXPECT_FALSE(root->RefreshStyles());

  link->OnMouseOver();
  EXPECT_TRUE(link->PseudoStateChanged());
  // The refresh reports true because a descendant was restyled; the root's own rebuild count stays
  // 0.
  EXPECT_TRUE(root->RefreshStyles());
  EXPECT_EQ(link->Rebuilds, 1);
  EXPECT_EQ(link->Computes, 1);
  EXPECT_EQ(root->Rebuilds, 0);

  // Once the rebuild marked it applied, leaving makes the applied rule stop
  // matching.
  link->GetUsedSelectors().front().Used = true;
  EXPECT_FALSE(link->PseudoStateChanged());
  link->OnMouseLeave();
  EXPECT_TRUE(link->PseudoStateChanged());
  // A text run answers false even below a changed element.
  EXPECT_FALSE(text->RefreshStyles());
}

TEST(ElementTest, RefreshIgnoresRulesWhoseMediaDoesNotHold) {
  TLumoraDocument document;
  TLumoraHtmlTag* link = AddTag(document, nullptr, "a");
  link->SetPseudoClass(psid_hover, true);
  testing::TSelectors hover("a:hover");
  TLumoraMediaQueryListList media;  // never updated: does not match
  auto* selector = &hover.First();
  // The link is hovered, so the selector itself matches and only the media list holds the rule
  // back. Setting the list to null removes the condition, and the same rule then counts as
  // changed.
  selector->MediaList = &media;
  link->GetUsedSelectors().emplace_back(selector, false);
  EXPECT_FALSE(link->PseudoStateChanged());
  selector->MediaList = nullptr;
  EXPECT_TRUE(link->PseudoStateChanged());
}

TEST(ElementTest, HoverRebuildDoesNotAdvanceCounters) {
  TLumoraDocument document;
  TLumoraHtmlTag* list = AddTag(document, nullptr, "ol");
  auto* item =
      static_cast<TRestyledTag*>(document.AddElement(std::make_unique<TRestyledTag>(&document)));
  item->SetTagName("li");
  list->AppendChild(item);
  TLumoraStyle reset, increment;
  reset.Parse("counter-reset: n 4", "");
  increment.Parse("counter-increment: n", "");
  // The reset on the list has to come before the item's increment: n starts at 4 and the item
  // raises it to 5.
  list->AddStyle(reset);
  item->AddStyle(increment);
  EXPECT_EQ(item->GetCounterText("n", ""), "5");

  testing::TSelectors hover("li:hover");
  item->GetUsedSelectors().emplace_back(&hover.First(), false);
  // The rebuild merges the same increment again. Without the freeze around it, each hover would
  // push the counter on, here from 5 to 6.
  item->Replay = &increment;
  item->OnMouseOver();
  EXPECT_TRUE(list->RefreshStyles());
  EXPECT_EQ(item->Rebuilds, 1);
  EXPECT_EQ(item->GetCounterText("n", ""), "5");
  // The freeze must end with the refresh, or the merge below would not count either.
  EXPECT_FALSE(TLumoraCounterFreeze::Active());
  // Outside a rebuild a merge counts as usual.
  item->AddStyle(increment);
  EXPECT_EQ(item->GetCounterText("n", ""), "6");
}

// A bare element gives neutral answers that callers can rely on: it refuses children, reports -1
// for tag and id, returns the caller's fallback for an attribute and has inline display.
TEST(ElementTest, BaseOperationsAreInert) {
  TLumoraDocument document;
  TLumoraElement* element = document.AddElement(std::make_unique<TLumoraElement>(&document));
  TLumoraElement* other = document.AddElement(std::make_unique<TLumoraElement>(&document));
  EXPECT_FALSE(element->AppendChild(other));
  EXPECT_EQ(element->GetTag(), -1);
  EXPECT_EQ(element->GetId(), -1);
  EXPECT_EQ(element->GetAttribute("id", "fallback"), "fallback");
  EXPECT_EQ(element->GetInnerText(), "");
  EXPECT_EQ(element->DumpGetName(), "element");
  EXPECT_EQ(element->GetContentSize(100).Width, 0);
  EXPECT_EQ(element->GetCss().Display, TLumoraDisplay::Inline);
}

}  // namespace
}  // namespace lumora
