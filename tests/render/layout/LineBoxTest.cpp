// Filling a line: marker geometry, collapsing white space, the fit test,
// emptiness and re-fitting a line beside a new float.

#include <gtest/gtest.h>

#include "render/layout/LineBox.h"
#include "render/layout/LineTestSupport.h"

namespace lumora {
namespace {

using testing::TLineContent;

// A marker stands for one edge of an inline element, so its width is the margin, border and
// padding on that side alone. The left insets add up to 2 + 1 + 3 = 6 and the right ones to 4 + 5
// = 9, since no right border is set.
TEST(LineItemsTest, MarkersSpanTheElementsHorizontalInsets) {
  TLineContent content;
  TLumoraRenderInline& span = content.Span();
  span.MutableMargins().Left = 2, span.MutablePadding().Left = 3, span.MutableBorders().Left = 1;
  span.MutableMargins().Right = 4, span.MutablePadding().Right = 5;

  TLumoraLbiStart start(&span);
  // PlaceAt takes the marker's own left edge and top, so the right edge follows from the width: 10
  // + 6 = 16.
  start.PlaceAt(10, 7);
  EXPECT_EQ(start.GetLeft(), 10);
  EXPECT_EQ(start.GetRight(), 16);  // where the element's content begins
  EXPECT_EQ(start.GetWidth(), 6);
  EXPECT_EQ(start.GetMinWidth(), 6);
  EXPECT_EQ(start.GetTop(), 7);
  EXPECT_EQ(start.GetHeight(), 20);  // the element's font height

  TLumoraLbiEnd end(&span);
  end.PlaceAt(50, 0);
  EXPECT_EQ(end.GetLeft(), 50);
  EXPECT_EQ(end.GetRight(), 59);
  EXPECT_EQ(end.GetMinWidth(), 9);

  // An element that goes on from an earlier line has spent its left insets there. The marker is
  // therefore zero wide although the same span gives its start marker 6.
  TLumoraLbiContinue next(&span);
  next.PlaceAt(30, 0);
  EXPECT_EQ(next.GetWidth(), 0);
  EXPECT_EQ(next.GetMinWidth(), 0);
  EXPECT_EQ(next.GetLeft(), 30);
  EXPECT_EQ(next.GetRight(), 30);
}

// PlaceAt gives the corner of the margin box, while Pos holds the content box. Content starts at
// 100 + 4 + 1 = 105 and 40 + 3 + 2 = 45; the outer edges end at 105 + 30 + 6 = 141 and 45 + 10 =
// 55.
TEST(LineItemsTest, PlainItemIsPlacedByItsMarginBox) {
  TLineContent content;
  TLumoraRenderItem& atom = content.Atom(30, 10);
  atom.MutableMargins().Left = 4, atom.MutableBorders().Left = 1, atom.MutablePadding().Top = 2,
  atom.MutableMargins().Top = 3;
  atom.MutableMargins().Right = 6;
  TLumoraLineBoxItem item(&atom);
  item.PlaceAt(100, 40);
  EXPECT_EQ(atom.Pos.X, 105);
  EXPECT_EQ(atom.Pos.Y, 45);
  EXPECT_EQ(item.GetLeft(), 100);
  EXPECT_EQ(item.GetRight(), 141);
  EXPECT_EQ(item.GetTop(), 40);
  EXPECT_EQ(item.GetBottom(), 55);
}

TEST(LineBoxTest, WhiteSpaceCollapsesAtLineStartAndAfterSpaceOrBreak) {
  // What the line holds just before the space under test arrives.
  enum class TBefore { Nothing, Space, Break, MarkerAfterSpace };
  for (TBefore before :
       {TBefore::Nothing, TBefore::Space, TBefore::Break, TBefore::MarkerAfterSpace}) {
    SCOPED_TRACE(static_cast<int>(before));
    TLineContent content;
    auto line = TLineContent::NewLine(0, 300);
    line->AddItem(TLineContent::Plain(content.Word(40)));
    // The word went onto the line being replaced here, so the space is the first thing offered to
    // a new one.
    if (before == TBefore::Nothing) line = TLineContent::NewLine(0, 300);
    if (before == TBefore::Space || before == TBefore::MarkerAfterSpace)
      line->AddItem(TLineContent::Plain(content.Space()));
    if (before == TBefore::Break) line->AddItem(TLineContent::Plain(content.Break()));
    // The marker is now the last item, so the check for an earlier space has to look back past it.
    if (before == TBefore::MarkerAfterSpace) line->AddItem(TLineContent::Start(content.Span()));
    // Taken after the setup, so that any trace of the collapsed space shows up as a difference.
    const float width = line->Width;
    const size_t count = line->GetItems().size();

    TLumoraRenderItem& space = content.Space();
    line->AddItem(TLineContent::Plain(space));
    // The space never joins the line, yet its render item must be flagged, as it stays in the tree
    // and would otherwise count as laid out.
    EXPECT_TRUE(space.Skip);
    EXPECT_EQ(line->Width, width);
    EXPECT_EQ(line->GetItems().size(), count);
  }
}

// The atom's content starts after the word and its own margin, 10 + 40 + 5 = 55. Width leaves out
// the line's left edge: 40 + 5 + 20 = 65. The taller atom sets the height of 30.
TEST(LineBoxTest, AcceptedItemsAreUnskippedAndPlacedSideBySide) {
  TLineContent content;
  auto line = TLineContent::NewLine(10, 300, TLumoraTextAlign::Left, 50);
  TLumoraRenderItem& word = content.Word(40);
  word.Skip = true;  // left over from an earlier layout
  TLumoraRenderItem& atom = content.Atom(20, 30);
  atom.MutableMargins().Left = 5;
  line->AddItem(TLineContent::Plain(word));
  line->AddItem(TLineContent::Plain(atom));
  EXPECT_FALSE(word.Skip);
  EXPECT_EQ(word.Pos.X, 10);
  EXPECT_EQ(word.Pos.Y, 50);
  EXPECT_EQ(atom.Pos.X, 55);
  EXPECT_EQ(line->Width, 65);
  EXPECT_EQ(line->Height, 30);
}

// The word of 60 leaves 40 of the 100 px line, so 40.4 still fits and 40.6 does not. The widths of
// 500 show which cases skip the measuring altogether.
TEST(LineBoxTest, CanHoldFollowsWhiteSpaceAndTheHalfPixelTolerance) {
  struct TCase {
    const char* Name;
    TLumoraWhiteSpace WhiteSpace;
    float NextWidth;
    bool NextIsKeptSpace;
    bool Fits;
  };
  const TCase cases[] = {
      {"exactly the room", TLumoraWhiteSpace::Normal, 40.0f, false, true},
      {"within half a pixel past the room", TLumoraWhiteSpace::Normal, 40.4f, false, true},
      {"more than half a pixel past the room", TLumoraWhiteSpace::Normal, 40.6f, false, false},
      {"nowrap never wraps", TLumoraWhiteSpace::Nowrap, 500, false, true},
      {"pre never wraps", TLumoraWhiteSpace::Pre, 500, false, true},
      {"pre-wrap keeps a space", TLumoraWhiteSpace::PreWrap, 500, true, true},
      {"pre-wrap measures a word", TLumoraWhiteSpace::PreWrap, 500, false, false},
      {"pre-line measures a word", TLumoraWhiteSpace::PreLine, 40.6f, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLineContent content;
    auto line = TLineContent::NewLine(0, 100);
    line->AddItem(TLineContent::Plain(content.Word(60)));
    TLumoraRenderItem& next = content.Word(c.NextWidth);
    // Set on the element, not on the line item: under pre-wrap it lets even a 500 px item stay
    // where a word of that width is refused.
    TLineContent::Element(next).KeptSpace = c.NextIsKeptSpace;
    EXPECT_EQ(line->CanHold(*TLineContent::Plain(next), c.WhiteSpace), c.Fits);
  }
}

TEST(LineBoxTest, NothingPlainFollowsABreakButMarkersDo) {
  TLineContent content;
  auto line = TLineContent::NewLine(0, 300);
  line->AddItem(TLineContent::Plain(content.Word(40)));
  line->AddItem(TLineContent::Plain(content.Break()));
  const auto ws = TLumoraWhiteSpace::Normal;
  EXPECT_FALSE(line->CanHold(*TLineContent::Plain(content.Word(10)), ws));
  EXPECT_FALSE(line->CanHold(*TLineContent::Plain(content.Break()), ws));
  // Pre accepts a word of any width on an ordinary line, so this refusal comes from the break and
  // not from a lack of room.
  EXPECT_FALSE(line->CanHold(*TLineContent::Plain(content.Word(10)), TLumoraWhiteSpace::Pre));
  EXPECT_TRUE(line->CanHold(*TLineContent::Start(content.Span()), ws));
  EXPECT_TRUE(line->CanHold(*TLineContent::End(content.Span()), ws));
  // A block-level element never joins a line.
  TLumoraRenderItem& block = content.Atom(10, 10);
  // The line has just accepted a start marker for an inline span, so the display value alone turns
  // this one away.
  TLineContent::Element(block).GetCssForWrite().Display = TLumoraDisplay::Block;
  EXPECT_FALSE(line->CanHold(*TLineContent::Start(block), ws));
}

// A clearing break is refused by a line already in use, where a plain break is welcome. Once it
// opens a line, a word may follow it, which a plain break would not allow.
TEST(LineBoxTest, ABreakThatClearsStartsALineOfItsOwn) {
  TLineContent content;
  const auto ws = TLumoraWhiteSpace::Normal;
  auto used = TLineContent::NewLine(0, 300);
  used->AddItem(TLineContent::Plain(content.Word(40)));
  EXPECT_FALSE(used->CanHold(*TLineContent::Plain(content.Break(TLumoraElementClear::Both)), ws));
  EXPECT_TRUE(used->CanHold(*TLineContent::Plain(content.Break()), ws));

  auto fresh = TLineContent::NewLine(0, 300);
  fresh->AddItem(TLineContent::Plain(content.Break(TLumoraElementClear::Both)));
  EXPECT_TRUE(fresh->CanHold(*TLineContent::Plain(content.Word(40)), ws));
}

// Emptiness and ending in a space are separate answers: a line with only a break is empty and
// still counts as ending in a space, even with an end marker after the break.
TEST(LineBoxTest, MarkersAndBreaksLeaveALineEmpty) {
  TLineContent content;
  TLumoraRenderInline& span = content.Span();
  auto breakOnly = TLineContent::NewLine(0, 300);
  breakOnly->AddItem(TLineContent::Start(span));
  breakOnly->AddItem(TLineContent::Plain(content.Break()));
  breakOnly->AddItem(TLineContent::End(span));
  EXPECT_TRUE(breakOnly->IsEmpty());
  EXPECT_TRUE(breakOnly->IsBreakOnly());
  EXPECT_TRUE(breakOnly->EndsWithSpace());

  auto word = TLineContent::NewLine(0, 300);
  word->AddItem(TLineContent::Plain(content.Word(40)));
  EXPECT_FALSE(word->IsEmpty());
  EXPECT_FALSE(word->IsBreakOnly());
  EXPECT_FALSE(word->EndsWithSpace());

  auto markers = TLineContent::NewLine(0, 300);
  markers->AddItem(TLineContent::Start(span));
  EXPECT_TRUE(markers->IsEmpty());
  EXPECT_FALSE(markers->IsBreakOnly());
  // Markers do not count as render items here, so callers must expect null from a line that has
  // items.
  EXPECT_EQ(markers->GetFirstRenderItem(), nullptr);
}

// Moving the left edge to 150 leaves room for 150 px. The first word takes 100; the second would
// reach 200 and the third 180, so both come back, in their original order, ready for the next
// line.
TEST(LineBoxTest, RefitMovesTheLineAndHandsBackWhatNoLongerFits) {
  TLineContent content;
  TLumoraRenderItem& first = content.Word(100);
  TLumoraRenderItem& second = content.Word(100);
  TLumoraRenderItem& third = content.Word(80);
  auto line = TLineContent::NewLine(0, 300);
  for (TLumoraRenderItem* word : {&first, &second, &third})
    line->AddItem(TLineContent::Plain(*word));

  TLumoraLineItemList removed = line->Refit(150, 300);
  EXPECT_EQ(line->Left, 150);
  EXPECT_EQ(line->Width, 100);
  EXPECT_EQ(first.Pos.X, 150);
  ASSERT_EQ(line->GetItems().size(), 1u);
  // An assertion that stops the test, because the lines below index into the list.
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0]->GetRenderItem(), &second);
  EXPECT_EQ(removed[1]->GetRenderItem(), &third);
}

// The left edge decides whether anything is done. The words use 280 px and the new right edge
// would leave only 80, yet nothing is handed back and Right keeps its old value of 300.
TEST(LineBoxTest, RefitWithAnUnchangedLeftEdgeChangesNothing) {
  TLineContent content;
  auto line = TLineContent::NewLine(20, 300);
  line->AddItem(TLineContent::Plain(content.Word(200)));
  line->AddItem(TLineContent::Plain(content.Word(80)));
  EXPECT_TRUE(line->Refit(20, 100).empty());
  EXPECT_EQ(line->Right, 300);
  EXPECT_EQ(line->GetItems().size(), 2u);
}

// The sum is 3 + 40 + 7 = 50, each marker adding only its side's padding.
TEST(LineBoxTest, ItemsWidthCountsMarkersByTheirOwnWidth) {
  TLineContent content;
  TLumoraRenderInline& span = content.Span();
  span.MutablePadding().Left = 3;
  span.MutablePadding().Right = 7;
  auto line = TLineContent::NewLine(0, 300);
  line->AddItem(TLineContent::Start(span));
  line->AddItem(TLineContent::Plain(content.Word(40)));
  line->AddItem(TLineContent::End(span));
  EXPECT_EQ(line->GetItemsWidth(), 50);
  // Shifting the line has to carry markers along with plain items, or their tops would no longer
  // agree with the line's.
  line->ShiftY(12);
  EXPECT_EQ(line->Top, 12);
  EXPECT_EQ(line->GetItems()[0]->GetTop(), 12);
  EXPECT_EQ(line->GetItems()[1]->GetTop(), 12);
}

}  // namespace
}  // namespace lumora
