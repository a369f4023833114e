// Closing a line: trailing items, horizontal alignment and justification,
// vertical alignment with line-height, rectangles of inline elements, and a
// line finished twice.

#include <gtest/gtest.h>

#include <vector>

#include "render/layout/LineBox.h"
#include "render/layout/LineFinishing.h"
#include "render/layout/LineTestSupport.h"

namespace lumora {
namespace {

using testing::TLineContent;

const TLumoraContainingBlock kBlock{};

std::vector<float> LeftEdges(const TLumoraLineBox& line) {
  std::vector<float> edges;
  for (const auto& item : line.GetItems()) edges.push_back(item->GetLeft());
  return edges;
}

// Words of the given widths on a line from 0 to 200.
std::unique_ptr<TLumoraLineBox> LineOfWords(TLineContent& content, TLumoraTextAlign align,
                                            std::initializer_list<float> widths) {
  auto line = TLineContent::NewLine(0, 200, align);
  for (float width : widths) line->AddItem(TLineContent::Plain(content.Word(width)));
  return line;
}

TEST(LineFinishingTest, TextAlignShiftsTheWholeLine) {
  struct TCase {
    TLumoraTextAlign Align;
    std::vector<float> Edges;
  };
  const TCase cases[] = {
      {TLumoraTextAlign::Left, {0, 50, 100}},    {TLumoraTextAlign::WebkitLeft, {0, 50, 100}},
      {TLumoraTextAlign::Right, {50, 100, 150}}, {TLumoraTextAlign::WebkitRight, {50, 100, 150}},
      {TLumoraTextAlign::Center, {25, 75, 125}}, {TLumoraTextAlign::WebkitCenter, {25, 75, 125}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Align));
    TLineContent content;
    auto line = LineOfWords(content, c.Align, {50, 50, 50});
    EXPECT_TRUE(line->Finish(true, kBlock).empty());
    EXPECT_EQ(LeftEdges(*line), c.Edges);
    EXPECT_EQ(line->GetContentWidth(), 150);
  }
}

TEST(LineFinishingTest, JustifyWidensGapsOnlyWhenTheGapIsSmall) {
  TLineContent content;
  // Free 20 over four gaps: 5 each, truncated; the last item ends flush.
  auto tight = LineOfWords(content, TLumoraTextAlign::Justify, {36, 36, 36, 36, 36});
  tight->Finish(false, kBlock);
  EXPECT_EQ(LeftEdges(*tight), (std::vector<float>{0, 41, 82, 123, 164}));

  // Free 140 is more than a quarter of the used 60: left as it is.
  auto loose = LineOfWords(content, TLumoraTextAlign::Justify, {12, 12, 12, 12, 12});
  loose->Finish(false, kBlock);
  EXPECT_EQ(LeftEdges(*loose), (std::vector<float>{0, 12, 24, 36, 48}));

  // Uneven shares are truncated to whole pixels.
  auto uneven = LineOfWords(content, TLumoraTextAlign::Justify, {60, 60, 60});
  uneven->Finish(false, kBlock);
  EXPECT_EQ(LeftEdges(*uneven), (std::vector<float>{0, 70, 140}));
  auto odd = LineOfWords(content, TLumoraTextAlign::Justify, {45, 45, 45, 46});
  odd->Finish(false, kBlock);
  EXPECT_EQ(LeftEdges(*odd), (std::vector<float>{0, 51, 102, 154}));
}

TEST(LineFinishingTest, OverflowingAlignedLineStartsAtItsStartEdge) {
  for (const TLumoraTextAlign align : {TLumoraTextAlign::Right, TLumoraTextAlign::Center}) {
    TLineContent content;
    auto line = TLineContent::NewLine(0, 100, align);
    line->AddItem(TLineContent::Plain(content.Word(60)));
    line->AddItem(TLineContent::Plain(content.Word(60)));
    line->Finish(true, kBlock);
    // Nothing is lost off the left: the overflow goes past the right edge.
    EXPECT_EQ(LeftEdges(*line), (std::vector<float>{0, 60}));
  }
}

TEST(LineFinishingTest, TrailingSpaceAndBreakLeaveALineThatIsNotTheLast) {
  TLineContent content;
  auto line = TLineContent::NewLine(0, 300);
  line->AddItem(TLineContent::Plain(content.Word(40)));
  TLumoraRenderItem& space = content.Space(8);
  line->AddItem(TLineContent::Plain(space));
  TLumoraRenderItem& lineBreak = content.Break();
  line->AddItem(TLineContent::Plain(lineBreak));
  EXPECT_TRUE(line->Finish(false, kBlock).empty());
  EXPECT_EQ(line->GetItems().size(), 1u);
  EXPECT_EQ(line->Width, 40);
  EXPECT_TRUE(space.Skip);
  EXPECT_TRUE(lineBreak.Skip);
}

TEST(LineFinishingTest, LastLineDropsTrailingSpaceAndClosesUpTheMarkersAfterIt) {
  TLineContent content;
  TLumoraRenderInline& span = content.Span();
  auto line = TLineContent::NewLine(0, 300);
  line->AddItem(TLineContent::Start(span));
  line->AddItem(TLineContent::Plain(content.Word(40)));
  TLumoraRenderItem& space = content.Space(8);
  line->AddItem(TLineContent::Plain(space));
  line->AddItem(TLineContent::End(span));
  TLumoraRenderItem& lineBreak = content.Break();
  line->AddItem(TLineContent::Plain(lineBreak));

  // The final break stays; the space before it goes, and the break and the
  // marker close up.
  line->Finish(true, kBlock);
  EXPECT_TRUE(space.Skip);
  EXPECT_FALSE(lineBreak.Skip);
  EXPECT_EQ(line->Width, 40);

  auto last = TLineContent::NewLine(0, 300);
  TLumoraRenderInline& other = content.Span();
  last->AddItem(TLineContent::Start(other));
  last->AddItem(TLineContent::Plain(content.Word(40)));
  TLumoraRenderItem& trailing = content.Space(8);
  last->AddItem(TLineContent::Plain(trailing));
  last->AddItem(TLineContent::End(other));
  last->Finish(true, kBlock);
  EXPECT_TRUE(trailing.Skip);
  EXPECT_EQ(last->Width, 40);
  ASSERT_EQ(last->GetItems().size(), 3u);
  EXPECT_EQ(last->GetItems()[2]->GetLeft(), 40);
  ASSERT_EQ(other.InlineBoxes.size(), 1u);
  EXPECT_EQ(other.InlineBoxes[0].Width, 40);
}

TEST(LineFinishingTest, StartMarkersAtTheEndMoveToTheNextLineInOrder) {
  TLineContent content;
  TLumoraRenderInline& outer = content.Span();
  TLumoraRenderInline& inner = content.Span();
  outer.MutablePadding().Left = 4;
  auto line = TLineContent::NewLine(0, 300);
  line->AddItem(TLineContent::Plain(content.Word(40)));
  line->AddItem(TLineContent::Start(outer));
  line->AddItem(TLineContent::Start(inner));
  TLumoraLineItemList carried = line->Finish(false, kBlock);
  ASSERT_EQ(carried.size(), 2u);
  EXPECT_EQ(carried[0]->GetRenderItem(), &outer);
  EXPECT_EQ(carried[1]->GetRenderItem(), &inner);
  EXPECT_EQ(carried[0]->GetType(), TLumoraLineItemKind::Start);
  EXPECT_EQ(line->Width, 40);
}

TEST(LineFinishingTest, OpenElementsGetARectangleAndContinueOnTheNextLine) {
  TLineContent content;
  TLumoraRenderInline& outer = content.Span();
  TLumoraRenderInline& inner = content.Span();
  outer.MutablePadding().Left = 3;
  outer.MutablePadding().Top = 2;
  outer.MutablePadding().Bottom = 1;
  auto first = TLineContent::NewLine(0, 300, TLumoraTextAlign::Left, 10);
  first->AddItem(TLineContent::Start(outer));
  first->AddItem(TLineContent::Plain(content.Word(40)));
  first->AddItem(TLineContent::Start(inner));
  first->AddItem(TLineContent::Plain(content.Word(30)));
  TLumoraLineItemList carried = first->Finish(false, kBlock);

  ASSERT_EQ(carried.size(), 2u);
  EXPECT_EQ(carried[0]->GetType(), TLumoraLineItemKind::Continue);
  EXPECT_EQ(carried[0]->GetRenderItem(), &outer);
  EXPECT_EQ(carried[1]->GetRenderItem(), &inner);
  // From the outer start marker to the right edge of the line's last item,
  // vertical padding included.
  ASSERT_EQ(outer.InlineBoxes.size(), 1u);
  EXPECT_EQ(outer.InlineBoxes[0].X, 0);
  EXPECT_EQ(outer.InlineBoxes[0].Width, 73);
  EXPECT_EQ(outer.InlineBoxes[0].Y, 8);
  EXPECT_EQ(outer.InlineBoxes[0].Height, 23);
  ASSERT_EQ(inner.InlineBoxes.size(), 1u);
  EXPECT_EQ(inner.InlineBoxes[0].X, 43);
  EXPECT_EQ(inner.InlineBoxes[0].Width, 30);

  auto second = TLineContent::NewLine(0, 300, TLumoraTextAlign::Left, 40);
  for (auto& item : carried) second->AddItem(std::move(item));
  second->AddItem(TLineContent::Plain(content.Word(20)));
  second->AddItem(TLineContent::End(inner));
  second->AddItem(TLineContent::End(outer));
  EXPECT_TRUE(second->Finish(true, kBlock).empty());
  ASSERT_EQ(outer.InlineBoxes.size(), 2u);
  EXPECT_EQ(outer.InlineBoxes[1].X, 0);
  EXPECT_EQ(outer.InlineBoxes[1].Width, 20);
  EXPECT_EQ(outer.InlineBoxes[1].Y, 38);
  ASSERT_EQ(inner.InlineBoxes.size(), 2u);
}

TEST(LineFinishingTest, EmptyLineTakesTheContextsLineHeight) {
  TLineContent content;
  TLumoraRenderInline& span = content.Span();
  auto line = TLineContent::NewLine(0, 300);
  line->LineHeightPx = 24;
  line->AddItem(TLineContent::Start(span));
  line->AddItem(TLineContent::End(span));
  line->Finish(true, kBlock);
  EXPECT_EQ(line->Height, 24);
  EXPECT_EQ(line->GetBaseline(), 4);

  // In a quirks-mode table cell only a line break gives an empty line height.
  auto cell = TLineContent::NewLine(0, 300);
  cell->QuirksCell = true;
  cell->AddItem(TLineContent::Start(span));
  cell->Finish(true, kBlock);
  EXPECT_EQ(cell->Height, 0);
  EXPECT_EQ(cell->GetBaseline(), 0);

  auto cellWithBreak = TLineContent::NewLine(0, 300);
  cellWithBreak->QuirksCell = true;
  TLumoraRenderItem& lineBreak = content.Break();
  TLineContent::Element(lineBreak).GetCssForWrite().LineHeightPx = 18;
  cellWithBreak->AddItem(TLineContent::Plain(lineBreak));
  cellWithBreak->Finish(true, kBlock);
  EXPECT_EQ(cellWithBreak->Height, 18);
  EXPECT_EQ(cellWithBreak->GetBaseline(), 4);
}

// A line with line-height 30px and a text run 20 px tall, 15 above its
// baseline and 5 below.
struct TLineHeightFixture {
  TLineContent Content;
  std::unique_ptr<TLumoraLineBox> Line = TLineContent::NewLine(0, 300, TLumoraTextAlign::Left, 100);
  TLumoraRenderItem& Word = Content.Word(40);

  TLineHeightFixture() {
    Line->LineHeight = TLumoraCssLength::Create(30, cssUnitsPx);
    Line->LineHeightPx = 30;
    TLumoraFontMetrics& metrics = TLineContent::Element(Word).GetCssForWrite().FontMetrics;
    metrics.Descent = 5;
    Line->AddItem(TLineContent::Plain(Word));
  }
};

TEST(LineFinishingTest, LineHeightSharesTheLeadingAboveAndBelow) {
  TLineHeightFixture f;
  f.Line->Finish(true, kBlock);
  EXPECT_EQ(f.Line->Height, 30);
  EXPECT_EQ(f.Line->GetBaseline(), 10);
  EXPECT_EQ(f.Word.Pos.Y, 105);  // baseline 20 below the top, text top 15 above it
}

TEST(LineFinishingTest, AnInlineBlockRisingAboveTheLineRaisesIt) {
  TLineHeightFixture f;
  TLumoraRenderItem& atom = f.Content.Atom(10, 30);
  f.Line->AddItem(TLineContent::Plain(atom));
  f.Line->Finish(true, kBlock);
  // The box sticks out 10 above the 20 px from top to baseline.
  EXPECT_EQ(f.Line->Height, 40);
  EXPECT_EQ(f.Line->GetBaseline(), 20);
  EXPECT_EQ(atom.Pos.Y, 100);
  EXPECT_EQ(f.Word.Pos.Y, 115);
}

TEST(LineFinishingTest, AtomsAlignedTopOrBottomMeetTheLinesEdges) {
  for (auto align : {TLumoraVerticalAlign::Top, TLumoraVerticalAlign::Bottom}) {
    SCOPED_TRACE(static_cast<int>(align));
    TLineContent content;
    auto line = TLineContent::NewLine(0, 300, TLumoraTextAlign::Left, 50);
    TLumoraRenderItem& word = content.Word(40);
    line->AddItem(TLineContent::Plain(word));
    TLumoraRenderItem& image = content.Atom(10, 10, align);
    TLineContent::Element(image).Replaced = true;
    image.MutableMargins().Top = 2;
    image.MutableMargins().Bottom = 3;
    line->AddItem(TLineContent::Plain(image));
    line->Finish(true, kBlock);
    EXPECT_EQ(line->Height, 20);
    EXPECT_EQ(word.Pos.Y, 50);
    const float marginTop = image.Pos.Y - 2;
    if (align == TLumoraVerticalAlign::Top)
      EXPECT_EQ(marginTop, 50);
    else
      EXPECT_EQ(marginTop + image.GetOuterHeight(), 70);
  }
}

TEST(LineFinishingTest, ATallAtomAlignedTopMakesTheLineTallerBelowTheText) {
  TLineContent content;
  auto line = TLineContent::NewLine(0, 300);
  TLumoraRenderItem& word = content.Word(40);
  line->AddItem(TLineContent::Plain(word));
  TLumoraRenderItem& atom = content.Atom(10, 50, TLumoraVerticalAlign::Top);
  line->AddItem(TLineContent::Plain(atom));
  line->Finish(true, kBlock);
  EXPECT_EQ(line->Height, 50);
  EXPECT_EQ(atom.Pos.Y, 0);
  EXPECT_EQ(word.Pos.Y, 0);
}

TEST(LineFinishingTest, VerticalAlignPlacesAnAtomAgainstTheBaseline) {
  const TLumoraFontMetrics metrics = testing::FakeFontMetrics(16);
  struct TCase {
    TLumoraVerticalAlign Align;
    float TopFromBaseline;  // of a 10 px atom in a 16 px line
  };
  const TCase cases[] = {
      {TLumoraVerticalAlign::Baseline, -10},
      {TLumoraVerticalAlign::Sub, -10 + metrics.SubShift},
      {TLumoraVerticalAlign::Super, -10 - metrics.SuperShift},
      {TLumoraVerticalAlign::TextTop, -16},
      {TLumoraVerticalAlign::Middle, -9},  // half the x-height and half the box
      {TLumoraVerticalAlign::TextBottom, -6},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Align));
    TLineContent content;
    auto line = TLineContent::NewLine(0, 300);
    line->AddItem(TLineContent::Plain(content.Word(40)));
    TLumoraRenderItem& atom = content.Atom(10, 10, c.Align);
    line->AddItem(TLineContent::Plain(atom));
    line->Finish(true, kBlock);
    const float baselineY = line->GetBottom() - line->GetBaseline();
    EXPECT_FLOAT_EQ(atom.Pos.Y - baselineY, c.TopFromBaseline);
  }
}

TEST(LineFinishingTest, TextInsideAnElementAlignedTopStartsAtTheLineTop) {
  TLineContent content;
  auto line = TLineContent::NewLine(0, 300);
  TLumoraRenderItem& tall = content.Atom(10, 40);
  line->AddItem(TLineContent::Plain(tall));
  TLumoraRenderInline& span = content.Span(TLumoraVerticalAlign::Top);
  line->AddItem(TLineContent::Start(span));
  TLumoraRenderItem& word = content.Word(30);
  line->AddItem(TLineContent::Plain(word));
  line->AddItem(TLineContent::End(span));
  line->Finish(true, kBlock);
  EXPECT_EQ(line->Height, 40);
  EXPECT_EQ(tall.Pos.Y, 0);
  EXPECT_EQ(word.Pos.Y, 0);
}

TEST(LineFinishingTest, SubAndSuperMoveTheTextOfAnInlineElement) {
  const TLumoraFontMetrics metrics = testing::FakeFontMetrics(16);
  for (auto align : {TLumoraVerticalAlign::Sub, TLumoraVerticalAlign::Super}) {
    TLineContent content;
    auto line = TLineContent::NewLine(0, 300);
    TLumoraRenderItem& word = content.Word(40);
    line->AddItem(TLineContent::Plain(word));
    TLumoraRenderInline& span = content.Span(align);
    line->AddItem(TLineContent::Start(span));
    TLumoraRenderItem& small = content.Word(30);
    line->AddItem(TLineContent::Plain(small));
    line->AddItem(TLineContent::End(span));
    line->Finish(true, kBlock);
    const float expected =
        align == TLumoraVerticalAlign::Sub ? metrics.SubShift : -metrics.SuperShift;
    EXPECT_FLOAT_EQ(small.Pos.Y - word.Pos.Y, expected);
  }
}

TEST(LineFinishingTest, ALineGrowsToHoldBoxesAlignedAgainstTheParentsFont) {
  // A 16 px line with line-height 30px: its own line-height box reaches 21
  // above the baseline and 9 below. An 8 px span with the same line height
  // placed against the parent's font sticks out of it.
  struct TCase {
    TLumoraVerticalAlign Align;
    float Height;
    float WordY;   // the parent's text, 16 above the baseline
    float SmallY;  // the span's text, 8 above its own baseline
  };
  const TCase cases[] = {
      // Box top on the parent's text top, 16 above the baseline: 14 below it.
      {TLumoraVerticalAlign::TextTop, 35, 5, 15},
      // Box bottom on the parent's text bottom, 4 below: 26 above it.
      {TLumoraVerticalAlign::TextBottom, 35, 10, 10},
      // Box middle half the x-height up, 4: from 19 above to 11 below.
      {TLumoraVerticalAlign::Middle, 32, 5, 12},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Align));
    TLineContent content;
    auto line = TLineContent::NewLine(0, 300);
    line->LineHeight = TLumoraCssLength::Create(30, cssUnitsPx);
    line->LineHeightPx = 30;
    TLumoraRenderItem& word = content.Word(40);
    line->AddItem(TLineContent::Plain(word));
    TLumoraRenderInline& span = content.Span(c.Align);
    TLumoraCssProperties& css = TLineContent::Element(span).GetCssForWrite();
    css.FontMetrics = testing::FakeFontMetrics(8);
    css.LineHeight = TLumoraCssLength::Create(30, cssUnitsPx);
    css.LineHeightPx = 30;
    line->AddItem(TLineContent::Start(span));
    TLumoraRenderItem& small = content.Word(20, 8);
    line->AddItem(TLineContent::Plain(small));
    line->AddItem(TLineContent::End(span));
    line->Finish(true, kBlock);
    EXPECT_EQ(line->Height, c.Height);
    EXPECT_EQ(word.Pos.Y, c.WordY);
    EXPECT_EQ(small.Pos.Y, c.SmallY);
  }
}

TEST(LineFinishingTest, ALineOfAtomsAlignedAgainstItsFontKeepsItsOwnLineHeightBox) {
  // A 16 px line of a no-quirks document without text, line-height normal:
  // its own line-height box reaches 16 above the baseline and 4 below, and
  // still counts.
  struct TCase {
    TLumoraVerticalAlign Align;
    float AtomHeight;
    float Height;
    float AtomY;
  };
  const TCase cases[] = {
      {TLumoraVerticalAlign::TextTop, 10, 20, 0},      // from 16 above to 6 above
      {TLumoraVerticalAlign::TextBottom, 10, 20, 10},  // from 6 above to 4 below
      {TLumoraVerticalAlign::Middle, 10, 20, 7},       // centred 4 above
      {TLumoraVerticalAlign::TextTop, 30, 30, 0},      // reaches 14 below
      {TLumoraVerticalAlign::TextBottom, 30, 30, 0},   // reaches 26 above
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Align));
    TLineContent content;
    auto line = TLineContent::NewLine(0, 300);
    line->StandardsMode = true;
    TLumoraRenderItem& atom = content.Atom(10, c.AtomHeight, c.Align);
    line->AddItem(TLineContent::Plain(atom));
    line->Finish(true, kBlock);
    EXPECT_EQ(line->Height, c.Height);
    EXPECT_EQ(atom.Pos.Y, c.AtomY);
  }
}

TEST(LineFinishingTest, ALineOfANoQuirksDocumentHoldsItsStrut) {
  // The line's 16 px font reaches 16 above the baseline and 4 below.
  TLineContent content;
  auto boxOnly = TLineContent::NewLine(0, 300);
  boxOnly->StandardsMode = true;
  TLumoraRenderItem& atom = content.Atom(10, 40);
  boxOnly->AddItem(TLineContent::Plain(atom));
  boxOnly->Finish(true, kBlock);
  EXPECT_EQ(boxOnly->Height, 44);  // the font's descent stays below the box
  EXPECT_EQ(atom.Pos.Y, 0);

  // 8 px text in a span: the line keeps the height of its own font.
  auto smallText = TLineContent::NewLine(0, 300);
  smallText->StandardsMode = true;
  TLumoraRenderInline& span = content.Span();
  TLineContent::Element(span).GetCssForWrite().FontMetrics = testing::FakeFontMetrics(8);
  TLineContent::Element(span).GetCssForWrite().LineHeightPx = 10;
  smallText->AddItem(TLineContent::Start(span));
  TLumoraRenderItem& word = content.Word(20, 8);
  smallText->AddItem(TLineContent::Plain(word));
  smallText->AddItem(TLineContent::End(span));
  smallText->Finish(true, kBlock);
  EXPECT_EQ(smallText->Height, 20);
  EXPECT_EQ(word.Pos.Y, 8);  // its baseline on the line's, 16 down

  // Without the mode the line is as tall as what it holds.
  auto quirks = TLineContent::NewLine(0, 300);
  TLumoraRenderItem& other = content.Atom(10, 40);
  quirks->AddItem(TLineContent::Plain(other));
  quirks->Finish(true, kBlock);
  EXPECT_EQ(quirks->Height, 40);
}

TEST(LineFinishingTest, FinishingTwiceAlignsOnce) {
  for (auto align :
       {TLumoraTextAlign::Right, TLumoraTextAlign::Center, TLumoraTextAlign::Justify}) {
    SCOPED_TRACE(static_cast<int>(align));
    TLineContent content;
    // One element goes on from the line before, another starts here and
    // stays open.
    TLumoraRenderInline& before = content.Span();
    before.InlineBoxes.push_back({0, -20, 120, 20});
    TLumoraRenderInline& open = content.Span();
    open.MutablePadding().Left = 2;
    auto line = TLineContent::NewLine(0, 200, align);
    line->AddItem(std::make_unique<TLumoraLbiContinue>(&before));
    line->AddItem(TLineContent::Plain(content.Word(50)));
    line->AddItem(TLineContent::End(before));
    line->AddItem(TLineContent::Start(open));
    line->AddItem(TLineContent::Plain(content.Word(50)));
    line->AddItem(TLineContent::Plain(content.Word(60)));
    TLumoraLineItemList once = line->Finish(false, kBlock);
    const std::vector<float> edges = LeftEdges(*line);
    const TLumoraPositionList beforeBoxes = before.InlineBoxes;
    const TLumoraPositionList openBoxes = open.InlineBoxes;
    const float height = line->Height;

    TLumoraLineItemList twice = line->Finish(false, kBlock);
    EXPECT_EQ(LeftEdges(*line), edges);
    EXPECT_GT(edges.back(), 102);  // the last word moved from where it was added
    ASSERT_EQ(before.InlineBoxes.size(), 2u);
    EXPECT_EQ(before.InlineBoxes[1].X, beforeBoxes[1].X);
    EXPECT_EQ(before.InlineBoxes[1].Width, beforeBoxes[1].Width);
    ASSERT_EQ(open.InlineBoxes.size(), 1u);
    EXPECT_EQ(open.InlineBoxes[0].X, openBoxes[0].X);
    EXPECT_EQ(line->Height, height);
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice[0]->GetRenderItem(), &open);
  }
}

TEST(LineFinishingTest, ALineThatGrewAfterFinishingIsAlignedAsAWhole) {
  TLineContent content;
  auto grown = TLineContent::NewLine(0, 200, TLumoraTextAlign::Right);
  grown->AddItem(TLineContent::Plain(content.Word(50)));
  grown->Finish(false, kBlock);
  grown->AddItem(TLineContent::Plain(content.Word(50)));
  grown->Finish(false, kBlock);

  auto direct = LineOfWords(content, TLumoraTextAlign::Right, {50, 50});
  direct->Finish(false, kBlock);
  EXPECT_EQ(LeftEdges(*grown), LeftEdges(*direct));
  EXPECT_EQ(LeftEdges(*grown), (std::vector<float>{100, 150}));
}

TEST(LineFinishingTest, BaselineOffsetTable) {
  TVaContext level;
  level.BaselineOffset = 100;
  level.FontMetrics = testing::FakeFontMetrics(20);  // height 25, descent 5, x-height 10
  const TLumoraFontMetrics item = testing::FakeFontMetrics(10);  // height 12.5, descent 2.5
  // With the line height of its font the item's box is its text.
  const float text = item.Height;
  EXPECT_EQ(level.GetBaselineOffset(TLumoraVerticalAlign::Baseline, item, text), 100);
  EXPECT_EQ(level.GetBaselineOffset(TLumoraVerticalAlign::Sub, item, text),
            100 + level.FontMetrics.SubShift);
  EXPECT_EQ(level.GetBaselineOffset(TLumoraVerticalAlign::Super, item, text),
            100 - level.FontMetrics.SuperShift);
  EXPECT_EQ(level.GetBaselineOffset(TLumoraVerticalAlign::TextTop, item, text), 90);
  // The box's middle (3.75 above its baseline) goes 5 above the baseline.
  EXPECT_EQ(level.GetBaselineOffset(TLumoraVerticalAlign::Middle, item, text), 98.75f);
  EXPECT_EQ(level.GetBaselineOffset(TLumoraVerticalAlign::TextBottom, item, text), 102.5f);
  EXPECT_EQ(level.GetBaselineOffset(TLumoraVerticalAlign::Top, item, text), 100);
  // A line height of 20 adds 3.75 of leading above and below the text:
  // text-top and text-bottom align the box's edges, middle is unmoved.
  EXPECT_EQ(level.GetBaselineOffset(TLumoraVerticalAlign::TextTop, item, 20), 93.75f);
  EXPECT_EQ(level.GetBaselineOffset(TLumoraVerticalAlign::Middle, item, 20), 98.75f);
  EXPECT_EQ(level.GetBaselineOffset(TLumoraVerticalAlign::TextBottom, item, 20), 98.75f);
}

}  // namespace
}  // namespace lumora
