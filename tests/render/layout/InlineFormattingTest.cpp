// The inline formatting context on hand-made content: collapsing white
// space, line fitting, indents, alignment, atomic boxes wider than a line,
// inline elements across lines, vertical alignment in a cell and baselines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "render/layout/FormattingContext.h"
#include "render/layout/InlineFormatting.h"
#include "render/layout/LayoutTestSupport.h"
#include "render/layout/LineTestSupport.h"

namespace lumora {
namespace {

using testing::TLineContent;
using testing::TLineTestElement;

// An atomic inline box of a fixed content size, standing in for the layout
// of an inline-block's own content.
class TFixedBox : public TLumoraRenderBox {
 public:
  TFixedBox(TLumoraElement* element, float width, float height)
      : TLumoraRenderBox(element), Width(width), Height(height) {}
  float DoLayout(float, float, const TLumoraContainingBlock&, TLumoraFormattingContext*,
                 bool) override {
    Pos.Width = Width;
    Pos.Height = Height;
    return GetOuterWidth();
  }

  float Width;
  float Height;
};

class InlineFormattingTest : public ::testing::Test {
 protected:
  TLumoraCssProperties& Style() { return BlockElement.GetCssForWrite(); }

  TLumoraRenderItem& Word(float width, TLumoraRenderItem* parent = nullptr) {
    TLineTestElement& element = Content.NewElement(TLumoraDisplay::InlineText);
    element.ContentSize = {width, 20};
    return Add(parent, std::make_unique<testing::TTestRun>(&element));
  }
  // White space that collapses unless the block's white-space keeps it.
  TLumoraRenderItem& Space(TLumoraRenderItem* parent = nullptr) {
    TLumoraRenderItem& space = Word(8, parent);
    const TLumoraWhiteSpace ws = Style().WhiteSpace;
    const bool collapses = ws == TLumoraWhiteSpace::Normal || ws == TLumoraWhiteSpace::Nowrap ||
                           ws == TLumoraWhiteSpace::PreLine;
    (collapses ? TLineContent::Element(space).CollapsibleSpace
               : TLineContent::Element(space).KeptSpace) = true;
    return space;
  }
  TLumoraRenderInline& Span(TLumoraRenderItem* parent = nullptr) {
    TLineTestElement& element = Content.NewElement(TLumoraDisplay::Inline);
    return static_cast<TLumoraRenderInline&>(
        Add(parent, std::make_unique<testing::TTestRun>(&element)));
  }
  TFixedBox& Atom(float width, float height) {
    TLineTestElement& element = Content.NewElement(TLumoraDisplay::InlineBlock);
    return static_cast<TFixedBox&>(
        Add(nullptr, std::make_unique<TFixedBox>(&element, width, height)));
  }
  // A box the walk does not put on a line, as an absolutely positioned
  // child, or a float: one of that width and height.
  TFixedBox& Beside(TLumoraDisplay display, TLumoraElementFloat side, float width, float height) {
    TLineTestElement& element = Content.NewElement(display);
    element.GetCssForWrite().Float = side;
    return static_cast<TFixedBox&>(
        Add(nullptr, std::make_unique<TFixedBox>(&element, width, height)));
  }
  TLumoraRenderItem& Break() {
    TFixedBox& box = Atom(0, 20);
    TLineContent::Element(box).Break = true;
    return box;
  }
  // Words of that width with a space between each two.
  void Words(std::initializer_list<float> widths, TLumoraRenderItem* parent = nullptr) {
    bool first = true;
    for (float width : widths) {
      if (!first) Space(parent);
      Word(width, parent);
      first = false;
    }
  }

  float Layout(float width) {
    TLumoraContainingBlock cb;
    cb.Init();
    cb.Width = cb.RenderWidth = TLumoraCbValue::Create(width, cbAbsolute);
    TLumoraFormattingContext fc;
    return Box.LayoutContent(0, 0, false, cb, &fc);
  }

  // Each line as "y=<top> [<left edges of its plain items>]". Laid out,
  // a line keeps the boxes of its plain items.
  std::string Lines() const {
    std::string text;
    const TLumoraLaidLines& lines = Box.GetLines();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!text.empty()) text += " | ";
      text += "y=" + Number(lines[i].Top) + " [";
      bool first = true;
      for (const TLumoraRenderItem* box : Box.BoxesOfLine(i)) {
        text += (first ? "" : " ") + Number(box->Pos.X - LeftInset(*box));
        first = false;
      }
      text += "]";
    }
    return text;
  }

  TLineContent Content;
  TLineTestElement& BlockElement = Content.NewElement(TLumoraDisplay::Block);
  TLumoraRenderInlineContext Box{&BlockElement};

 private:
  static std::string Number(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  }
  TLumoraRenderItem& Add(TLumoraRenderItem* parent, std::unique_ptr<TLumoraRenderItem> box) {
    TLumoraRenderItem& result = *box;
    (parent ? *parent : Box).AddChild(std::move(box));
    return result;
  }
};

TEST_F(InlineFormattingTest, CollapsibleWhiteSpaceLeavesOneSpaceBetweenWords) {
  TLumoraRenderItem& lead1 = Space();
  TLumoraRenderItem& lead2 = Space();
  Word(40);
  TLumoraRenderItem& middle1 = Space();
  TLumoraRenderItem& middle2 = Space();
  Word(40);
  TLumoraRenderItem& trailing = Space();
  EXPECT_EQ(Layout(300), 88);
  EXPECT_EQ(Lines(), "y=0 [0 40 48]");
  EXPECT_TRUE(lead1.Skip);
  EXPECT_TRUE(lead2.Skip);
  EXPECT_FALSE(middle1.Skip);
  EXPECT_TRUE(middle2.Skip);
  EXPECT_TRUE(trailing.Skip);
  EXPECT_EQ(Box.Pos.Height, 20);
}

TEST_F(InlineFormattingTest, KeptWhiteSpaceDecidesWhatWraps) {
  struct TCase {
    TLumoraWhiteSpace WhiteSpace;
    const char* Lines;
  };
  const TCase cases[] = {
      {TLumoraWhiteSpace::Normal, "y=0 [0] | y=20 [0]"},
      {TLumoraWhiteSpace::Nowrap, "y=0 [0 200 208]"},
      {TLumoraWhiteSpace::Pre, "y=0 [0 200 208 216]"},
      {TLumoraWhiteSpace::PreWrap, "y=0 [0 200 208] | y=20 [0]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.WhiteSpace));
    Box.Children.clear();
    Style().WhiteSpace = c.WhiteSpace;
    Word(200);
    Space();
    Space();
    Word(200);
    Layout(300);
    EXPECT_EQ(Lines(), c.Lines);
  }
}

TEST_F(InlineFormattingTest, WordsFillALineAndWrapWithoutTheTrailingSpace) {
  Words({100, 100, 100});
  EXPECT_EQ(Layout(250), 208);
  EXPECT_EQ(Lines(), "y=0 [0 100 108] | y=20 [0]");
  EXPECT_EQ(Box.Pos.Height, 40);
}

TEST_F(InlineFormattingTest, FirstLineIndents) {
  struct TCase {
    const char* Name;
    TLumoraCssLength TextIndent;
    bool ListInside;
    const char* Lines;
  };
  const TCase cases[] = {
      {"text-indent 10% of 300", TLumoraCssLength::Create(10, cssUnitsPercentage), false,
       "y=0 [30 130] | y=20 [0]"},
      {"text-indent in px", TLumoraCssLength::Create(12, cssUnitsPx), false,
       "y=0 [12 112] | y=20 [0]"},
      {"list marker inside", TLumoraCssLength(), true, "y=0 [16 116] | y=20 [0]"},
      {"both", TLumoraCssLength::Create(12, cssUnitsPx), true, "y=0 [28 128] | y=20 [0]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Box.Children.clear();
    Style().TextIndent = c.TextIndent;
    Style().SetFontSize(16);
    Style().ListStyleType = c.ListInside ? TLumoraListStyleType::Disc : TLumoraListStyleType::None;
    Style().ListStylePosition = TLumoraListStylePosition::Inside;
    Word(100);
    Word(100);
    Word(100);
    Layout(300);
    EXPECT_EQ(Lines(), c.Lines);
  }
}

TEST_F(InlineFormattingTest, JustifiedParagraphLeavesItsLastLineRagged) {
  Style().TextAlign = TLumoraTextAlign::Justify;
  Words({60, 60, 60, 60});
  Layout(200);
  EXPECT_EQ(Lines(), "y=0 [0 61 70 131 140] | y=20 [0]");
}

TEST_F(InlineFormattingTest, RightAndCenterAlignEveryLine) {
  for (auto align : {TLumoraTextAlign::Right, TLumoraTextAlign::Center}) {
    Box.Children.clear();
    Style().TextAlign = align;
    Words({100, 100, 40});
    Layout(250);
    EXPECT_EQ(Lines(), align == TLumoraTextAlign::Right ? "y=0 [42 142 150] | y=20 [210]"
                                                        : "y=0 [21 121 129] | y=20 [105]");
  }
}

TEST_F(InlineFormattingTest, AnAtomicBoxWiderThanTheLineGetsALineOfItsOwn) {
  Word(40);
  TFixedBox& wide = Atom(400, 30);
  EXPECT_EQ(Layout(300), 400);
  EXPECT_EQ(Lines(), "y=0 [0] | y=20 [0]");
  EXPECT_EQ(wide.Pos.Y, 20);
  EXPECT_EQ(Box.Pos.Height, 50);
}

TEST_F(InlineFormattingTest, ALineBreakEndsTheLine) {
  Word(40);
  Break();
  Word(40);
  Layout(300);
  // The break that ended the first line is dropped from it.
  EXPECT_EQ(Lines(), "y=0 [0] | y=20 [0]");
}

TEST_F(InlineFormattingTest, OnlyWhiteSpaceMakesNoLine) {
  Space();
  Space();
  Box.Pos.Height = 77;
  EXPECT_EQ(Layout(300), 0);
  EXPECT_TRUE(Box.GetLines().empty());
  EXPECT_EQ(Box.Pos.Height, 77);
}

TEST_F(InlineFormattingTest, AnInlineElementAcrossTwoLinesGetsTwoRectangles) {
  Word(30);
  Space();
  TLumoraRenderInline& span = Span();
  Words({100, 100, 100}, &span);
  Layout(250);
  EXPECT_EQ(Lines(), "y=0 [0 30 38 138 146] | y=20 [0]");
  ASSERT_EQ(span.InlineBoxes.size(), 2u);
  EXPECT_EQ(span.InlineBoxes[0].X, 38);
  EXPECT_EQ(span.InlineBoxes[0].Width, 208);
  EXPECT_EQ(span.InlineBoxes[1].Y, 20);
  EXPECT_EQ(span.InlineBoxes[1].Width, 100);

  // A second layout starts the rectangles afresh.
  Layout(250);
  EXPECT_EQ(span.InlineBoxes.size(), 2u);
}

TEST_F(InlineFormattingTest, ALaterLayoutReplacesTheLines) {
  Words({100, 100, 100});
  Layout(150);
  EXPECT_EQ(Lines(), "y=0 [0] | y=20 [0] | y=40 [0]");
  Layout(400);
  EXPECT_EQ(Lines(), "y=0 [0 100 108 208 216]");
  EXPECT_EQ(Box.GetLastBaseline(), 16);
}

TEST_F(InlineFormattingTest, CellContentMovesDownForMiddleAndBottom) {
  struct TCase {
    TLumoraVerticalAlign Align;
    float Shift;
  };
  for (const TCase& c :
       {TCase{TLumoraVerticalAlign::Middle, 40}, TCase{TLumoraVerticalAlign::Bottom, 80},
        TCase{TLumoraVerticalAlign::Top, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.Align));
    Box.Children.clear();
    Style().VerticalAlign = c.Align;
    TLumoraRenderInline& span = Span();
    TLumoraRenderItem& word = Word(40, &span);
    Layout(300);
    Box.Pos.Height = 100;
    Box.ApplyVerticalAlign();
    EXPECT_EQ(word.Pos.Y, c.Shift);
    ASSERT_EQ(span.InlineBoxes.size(), 1u);
    EXPECT_EQ(span.InlineBoxes[0].Y, c.Shift);
    EXPECT_EQ(Box.GetLines()[0].Top, c.Shift);
  }
}

TEST_F(InlineFormattingTest, EveryLineOfABottomAlignedCellMovesDown) {
  Style().VerticalAlign = TLumoraVerticalAlign::Bottom;
  TLumoraRenderItem& first = Word(100);
  Space();
  TLumoraRenderItem& second = Word(100);
  Space();
  TLumoraRenderItem& third = Word(30);
  Layout(150);
  Box.Pos.Height = 100;
  Box.ApplyVerticalAlign();
  EXPECT_EQ(Lines(), "y=60 [0] | y=80 [0 100 108]");
  EXPECT_EQ(first.Pos.Y, 60);
  EXPECT_EQ(second.Pos.Y, 80);
  EXPECT_EQ(third.Pos.Y, 80);
  EXPECT_EQ(Box.GetLastBaseline(), 96);
}

// One line whose boxes are the box's first children is kept without them;
// the boxes that move with it must be those on it, whatever else the box
// holds.
TEST_F(InlineFormattingTest, ABottomAlignedCellMovesTheBoxesOnItsLineAndNoOther) {
  struct TCase {
    const char* Name;
    // Adds the content; returns the box on the line and one that is not.
    std::function<std::pair<TLumoraRenderItem*, TLumoraRenderItem*>()> Fill;
    const char* Lines;
  };
  const auto positioned = [this] {
    return &Beside(TLumoraDisplay::Block, TLumoraElementFloat::None, 50, 10);
  };
  const TCase cases[] = {
      {"the word alone",
       [&] {
         return std::pair{&Word(40), nullptr};
       },
       "y=80 [0]"},
      {"a positioned box after the word",
       [&] {
         TLumoraRenderItem& word = Word(40);
         return std::pair{&word, positioned()};
       },
       "y=80 [0]"},
      {"a positioned box before the word",
       [&] {
         TLumoraRenderItem* other = positioned();
         return std::pair{&Word(40), other};
       },
       "y=80 [0]"},
      {"white space dropped before the word",
       [&] {
         TLumoraRenderItem& space = Space();
         return std::pair{&Word(40), &space};
       },
       "y=80 [0]"},
      {"a float before the word",
       [&] {
         Beside(TLumoraDisplay::Block, TLumoraElementFloat::Left, 30, 10);
         return std::pair{&Word(40), nullptr};
       },
       "y=80 [30]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Box.Children.clear();
    Style().VerticalAlign = TLumoraVerticalAlign::Bottom;
    const auto [onLine, offLine] = c.Fill();
    Layout(300);
    const float offLineY = offLine ? offLine->Pos.Y : 0;
    Box.Pos.Height = 100;
    Box.ApplyVerticalAlign();
    EXPECT_EQ(Lines(), c.Lines);
    EXPECT_EQ(onLine->Pos.Y, 80);
    if (offLine) {
      EXPECT_EQ(offLine->Pos.Y, offLineY);
    }
    EXPECT_EQ(Box.GetFirstBaseline(), 96);
  }
}

TEST_F(InlineFormattingTest, LaterLayoutsSwapOneLineForSeveralAndBack) {
  Style().VerticalAlign = TLumoraVerticalAlign::Bottom;
  Words({100, 100, 100});
  for (const auto& [width, lines] : {std::pair{400.0f, "y=80 [0 100 108 208 216]"},
                                     std::pair{150.0f, "y=40 [0] | y=60 [0] | y=80 [0]"},
                                     std::pair{400.0f, "y=80 [0 100 108 208 216]"}}) {
    SCOPED_TRACE(width);
    Layout(width);
    Box.Pos.Height = 100;
    Box.ApplyVerticalAlign();
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(Box.Children.back()->Pos.Y, 80);
  }
}

// A float that narrows the line it follows re-fits that line, found through
// the layout in progress after the float's own lines were laid and done. It
// fits beside what the line holds before it; what follows wraps beside it.
TEST(InlineFormattingPageTest, AFloatWithLinesOfItsOwnRefitsTheLineBeforeIt) {
  auto page = layout_test::LayOut(
      "<div style='width:250px'>"
      "<span id=a style='display:inline-block; width:100px; height:20px'></span> "
      "<span id=b style='display:inline-block; width:100px; height:20px'></span>"
      "<div id=f style='float:left; width:40px'>x<br>x<br>x<br>x</div></div>");
  EXPECT_FLOAT_EQ(page->Content("f").X, 0);
  EXPECT_FLOAT_EQ(page->Content("f").Y, page->Content("a").Y);
  EXPECT_FLOAT_EQ(page->Content("a").X, 40);
  EXPECT_FLOAT_EQ(page->Content("b").X, 148);
  EXPECT_FLOAT_EQ(page->Content("b").Y, page->Content("a").Y);
}

// A float that comes after content on a line goes up beside it only in the
// room the line has left, white space at its end not counted; else it and
// every float after it wait below the line, which keeps its content. Two
// boxes 100 px wide and a space of 8 leave 42 px of a 250 px line.
TEST(InlineFormattingPageTest, AFloatAfterContentGoesBesideItOnlyInTheRoomLeft) {
  struct TCase {
    const char* Name;
    const char* After;  // what follows the two boxes; the float to look at is f
    float FloatX;
    bool Below;
    float LineLeft;
  };
  const TCase cases[] = {
      {"wider than the room left", "<div id=f style='float:left; width:60px; height:5px'></div>", 0,
       true, 0},
      {"in the room left", "<div id=f style='float:left; width:42px; height:5px'></div>", 0, false,
       42},
      {"in the room left but for a space",
       " <div id=f style='float:left; width:42px; height:5px'></div>", 0, false, 42},
      {"on the right, wider than the room left",
       "<div id=f style='float:right; width:60px; height:5px'></div>", 190, true, 0},
      {"after one that waits",
       "<div style='float:left; width:60px; height:5px'></div>"
       "<div id=f style='float:left; width:20px; height:5px'></div>",
       60, true, 0},
      {"cleared below an earlier float beside the line",
       "<div style='float:left; width:20px; height:5px'></div>"
       "<div id=f style='float:left; clear:left; width:20px; height:5px'></div>",
       0, true, 20},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    auto page = layout_test::LayOut(
        std::string("<div style='width:250px'>"
                    "<span id=a style='display:inline-block; width:100px; height:20px'></span> "
                    "<span id=b style='display:inline-block; width:100px; height:20px'></span>") +
        test.After + "</div>");
    const TLumoraPosition a = page->Content("a"), b = page->Content("b"), f = page->Content("f");
    EXPECT_FLOAT_EQ(f.X, test.FloatX);
    EXPECT_FLOAT_EQ(a.X, test.LineLeft);
    EXPECT_FLOAT_EQ(b.Y, a.Y);
    if (test.Below)
      EXPECT_GE(f.Y, a.Y + a.Height);
    else
      EXPECT_FLOAT_EQ(f.Y, a.Y);
  }
}

// A float takes its width in the measure of the shrink-to-fit box around it
// however low it is: one of no height spans no line, yet the box still
// holds it.
TEST(InlineFormattingPageTest, AFloatOfNoHeightCountsInTheMeasureAroundIt) {
  const char* const floats[] = {
      "<div style='float:left; width:20px'></div>",
      "<div style='float:right; width:20px'></div>",
      "<div style='float:left; padding:0 10px'><div style='position:absolute'>x</div></div>",
  };
  for (const char* inner : floats) {
    SCOPED_TRACE(inner);
    auto page = layout_test::LayOut(std::string("<span id=box style='display:inline-block'>") +
                                    inner + "</span>");
    EXPECT_FLOAT_EQ(page->Content("box").Width, 20);
  }
}

TEST_F(InlineFormattingTest, Baselines) {
  Box.MutableMargins().Bottom = 5;
  Box.MutablePadding().Top = 3;
  Box.Pos.Height = 30;
  // Without lines: the bottom border edge and the bottom margin edge.
  EXPECT_EQ(Box.GetFirstBaseline(), 33);
  EXPECT_EQ(Box.GetLastBaseline(), 38);

  Words({100, 100});
  Layout(150);
  // 16 px down from each line's top, below the top padding.
  EXPECT_EQ(Box.GetFirstBaseline(), 19);
  EXPECT_EQ(Box.GetLastBaseline(), 39);
}

// Where a line ends and what its content measures, with the fixed metrics (8
// px a character, lines 20 px): white space hangs at a line's end, before a
// forced break too, and gives no width; an overflowing line starts at its
// start edge however it is aligned; floats after text count in the widths of
// the box around; percentages of pictures and inline-blocks meet measured
// boxes and floats. Each case names a box and its content box in the page.
TEST(InlineFormattingPageTest, LineEndsAndMeasures) {
  struct TCase {
    const char* Name;
    const char* Body;
    const char* Id;
    TLumoraPosition Want;
  };
  const TCase cases[] = {
      {"a space before a break adds no line",
       "<p id=p style='width:72px;margin:0'>aaaa bbbb <br>c</p>",
       "p",
       {0, 0, 72, 40}},
      {"nor does one at the end of an inline element",
       "<p style='width:72px;margin:0'>aaaa <span id=s>bbbb </span><br>c</p>",
       "s",
       {40, 0, 32, 20}},
      {"pre-wrap space hangs out of the narrowest line",
       "<table style='width:1px'><tr><td id=c style='padding:0;white-space:pre-wrap'>word xx"
       "</td></tr></table>",
       "c",
       {2, 2, 32, 40}},
      {"a box wider than a right-aligned line starts at its left",
       "<div style='width:100px;text-align:right'><span id=b style='display:inline-block;"
       "width:236px'>x</span></div>",
       "b",
       {0, 0, 236, 20}},
      {"and one wider than a centred line",
       "<div style='width:100px;text-align:center'>ab <span id=b style='display:inline-block;"
       "width:150px'>x</span></div>",
       "b",
       {0, 20, 150, 20}},
      {"a right float after text counts in the measure",
       "<span id=ib style='display:inline-block'>ab cd <div style='float:right'>float</div> ef"
       "</span>",
       "ib",
       {0, 0, 104, 20}},
      {"a left one too",
       "<div id=f style='float:left'>ab cd <div style='float:left'>float</div> ef</div>",
       "f",
       {0, 0, 104, 20}},
      {"a percentage inline-block beside a float takes its share of the box",
       "<span style='display:inline-block'><div style='float:right'>float</div><span id=p "
       "style='display:inline-block;width:50%'>abcdefgh</span></span>",
       "p",
       {0, 0, 52, 20}},
      {"a percentage picture counts as its natural width in the widest line",
       "<span id=ib style='display:inline-block'><img id=i style='width:50%' src=pic>abcd</span>",
       "ib",
       {0, 0, 132, 70}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    auto page = layout_test::LayOut(test.Body, 800, [](testing::TFakeContainer& container) {
      container.AddImage("pic", 100, 100);
    });
    // An inline element's box is its first line's rectangle, in the
    // coordinates of its block, which stands at the page's corner here.
    TLumoraPositionList pieces;
    page->Box(test.Id).GetInlineBoxes(pieces);
    const TLumoraPosition got = pieces.empty() ? page->Content(test.Id) : pieces.front();
    EXPECT_FLOAT_EQ(got.X, test.Want.X);
    EXPECT_FLOAT_EQ(got.Y, test.Want.Y);
    EXPECT_FLOAT_EQ(got.Width, test.Want.Width);
    EXPECT_FLOAT_EQ(got.Height, test.Want.Height);
  }
}

}  // namespace
}  // namespace lumora
