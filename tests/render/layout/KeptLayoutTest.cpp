// Boxes that a layout pass answers from what it kept of an earlier layout or
// measure of the same box, and boxes laid out again when the window changes:
// each must stand where a fresh layout of the same page at the same width
// puts it, margins, padding and relative offsets included.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/layout/RenderItem.h"
#include "tools/support/FakeContainer.h"
#include "tools/support/HostileShapes.h"

namespace {

using lumora::TLumoraDocument;
using lumora::TLumoraPosition;
using lumora::TLumoraRenderItem;
using lumora::testing::TFakeContainer;

struct TPage {
  TFakeContainer Container{800, 600};
  std::unique_ptr<TLumoraDocument> Document;
};

std::unique_ptr<TPage> Load(const std::string& html) {
  auto page = std::make_unique<TPage>();
  page->Container.Log.Recording = false;
  page->Document = TLumoraDocument::CreateFromString(html, &page->Container, "", "");
  return page;
}

// Every box of the tree with its content box in document coordinates and
// its margins and padding: what a relayout must leave as a fresh one does.
// White space collapsed away is left out: nothing reads where it lies.
std::string Boxes(const TLumoraDocument& document) {
  std::ostringstream out;
  const TLumoraRenderItem* root = document.GetRootRenderItem();
  if (!root) return "no tree";
  struct TEntry {
    const TLumoraRenderItem* Item;
    float X, Y;
  };
  std::vector<TEntry> pending{{root, 0, 0}};
  while (!pending.empty()) {
    const TEntry entry = pending.back();
    pending.pop_back();
    const TLumoraRenderItem& item = *entry.Item;
    if (item.Skip) continue;
    const float x = entry.X + item.Pos.X, y = entry.Y + item.Pos.Y;
    out << item.ClassName() << ' ' << (item.Element ? item.Element->GetTagName() : "") << ' ' << x
        << ',' << y << ' ' << item.Pos.Width << 'x' << item.Pos.Height;
    const lumora::TLumoraMargins& m = item.Margins();
    const lumora::TLumoraMargins& p = item.Padding();
    out << " m " << m.Left << ' ' << m.Top << ' ' << m.Right << ' ' << m.Bottom;
    out << " p " << p.Left << ' ' << p.Top << ' ' << p.Right << ' ' << p.Bottom << '\n';
    for (auto it = item.Children.rbegin(); it != item.Children.rend(); ++it)
      pending.push_back({it->get(), x, y});
  }
  return out.str();
}

// Lays the page out at each width in turn; each layout must give the boxes
// a fresh layout of the page at that width gives.
void ExpectLayoutsEqualFreshOnes(const std::string& html, const std::vector<float>& widths) {
  const auto page = Load(html);
  for (const float width : widths) {
    SCOPED_TRACE(width);
    page->Document->Render(width);
    const auto fresh = Load(html);
    fresh->Document->Render(width);
    EXPECT_EQ(Boxes(*page->Document), Boxes(*fresh->Document));
  }
}

// The border box of an element, and the corner of its first child's box
// (the text run inside it), in document coordinates.
TLumoraPosition BorderBox(const TLumoraDocument& document, const std::string& id) {
  TLumoraRenderItem* item = document.FindElementById(id)->GetRenderItem();
  TLumoraPosition box = item->GetAbsolutePosition();
  box.Inflate(item->Padding());
  box.Inflate(item->Borders());
  return box;
}

TLumoraPosition FirstChild(const TLumoraDocument& document, const std::string& id) {
  TLumoraRenderItem* item = document.FindElementById(id)->GetRenderItem();
  return item->Children.empty() ? TLumoraPosition{} : item->Children[0]->GetAbsolutePosition();
}

const char* const kFloatInCell =
    "<body style=\"margin:8px;font:16px/20px 'DejaVu Sans'\"><div style=\"float:left\"><table>"
    "<td>text <span id=r style=\"float:left;margin:5%;background:red\">x</span> more text</td>"
    "</table></div>";

// The boxes chromium gives these pages, with the fixed metrics' words (8 px a
// character at 16 px): the cell is as wide as its content with the float's
// percentage margins taken as zero (14 characters and the float's one, 120
// px), and the float's margins are then 5% of that.
TEST(KeptLayoutTest, BoxesAnsweredFromAKeptMeasureMatchChromium) {
  struct TCase {
    const char* Name;
    std::string Html;
    TLumoraPosition Box;   // #r's border box
    TLumoraPosition Text;  // the corner of the text run inside it
  };
  auto replaced = [](std::string html, const std::string& from, const std::string& to) {
    html.replace(html.find(from), from.size(), to);
    return html;
  };
  const TCase cases[] = {
      {"percentage margins of a float in a cell in a float",
       kFloatInCell,
       {17, 17, 8, 20},
       {17, 17, 0, 0}},
      {"the same in an inline-block",
       replaced(kFloatInCell, "float:left\"><table>", "display:inline-block\"><table>"),
       {17, 17, 8, 20},
       {17, 17, 0, 0}},
      {"percentage padding instead",
       replaced(kFloatInCell, "margin:5%", "padding:5%"),
       {11, 11, 20, 32},
       {17, 17, 0, 0}},
      {"a relative inline-block wider than its block",
       "<body style=\"margin:8px;font:16px/20px 'DejaVu Sans'\"><div style=\"width:200px\">"
       "<span id=r style=\"display:inline-block;position:relative;top:4px;width:300px;"
       "background:red;color:white\">oscar</span></div>",
       {8, 12, 300, 20},
       {8, 12, 0, 0}},
      {"a relative float",
       "<body style=\"margin:8px;font:16px/20px 'DejaVu Sans'\"><div style=\"width:200px\">"
       "<span id=r style=\"float:left;position:relative;top:4px;left:3px\">oscar</span></div>",
       {11, 12, 40, 20},
       {11, 12, 0, 0}},
      {"a relative inline span",
       "<body style=\"margin:8px;font:16px/20px 'DejaVu Sans'\"><div style=\"width:200px\">a"
       "<span id=r style=\"position:relative;top:4px;left:3px\">oscar</span></div>",
       {0, 0, 0, 0},
       {19, 12, 0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto page = Load(c.Html);
    page->Document->Render(800);
    for (int layout = 0; layout < 2; ++layout) {
      SCOPED_TRACE(layout == 0 ? "first layout" : "laid out again");
      if (c.Box.Width > 0) {
        const TLumoraPosition box = BorderBox(*page->Document, "r");
        EXPECT_FLOAT_EQ(box.X, c.Box.X);
        EXPECT_FLOAT_EQ(box.Y, c.Box.Y);
        EXPECT_FLOAT_EQ(box.Width, c.Box.Width);
        EXPECT_FLOAT_EQ(box.Height, c.Box.Height);
      }
      const TLumoraPosition text = FirstChild(*page->Document, "r");
      EXPECT_FLOAT_EQ(text.X, c.Text.X);
      EXPECT_FLOAT_EQ(text.Y, c.Text.Y);
      page->Document->Render(800);
    }
  }
}

// Pages that take each thing a layout keeps: measures and layouts of
// shrink-to-fit boxes, tables' column widths, flex and grid items'
// measures, relative offsets. Laid out at one width, then another, then the
// first again, each must equal a fresh layout at that width.
TEST(KeptLayoutTest, LayoutsAtASequenceOfWidthsEqualFreshOnes) {
  using lumora::testing::NestedShrinkToFitPage;
  const std::string pct = "display:inline-block;padding-left:5%;padding-right:3%;margin-left:2%";
  std::string percentNest = "<div style='width:600px'>";
  for (int i = 0; i < 6; ++i) percentNest += "<span style='" + pct + "'>";
  percentNest += "text here";
  for (int i = 0; i < 6; ++i) percentNest += "</span>";
  const std::string pages[] = {
      kFloatInCell,
      "<div style='width:200px'><span style='display:inline-block;position:relative;top:4px;"
      "width:300px'>oscar</span> and <span style='position:relative;left:3px'>more</span></div>",
      "<div style='float:left;position:relative;top:5%'>a <div style='float:right;"
      "position:relative;left:10%;padding:3%'>b c d</div> e f</div>",
      percentNest + "</div>",
      NestedShrinkToFitPage("inline-block", 6, 0),
      NestedShrinkToFitPage("float", 6, 150),
      NestedShrinkToFitPage("percent", 6, 0),
      NestedShrinkToFitPage("cell", 6, 150),
      NestedShrinkToFitPage("positioned", 6, 150),
      "<table style='width:90%'><tr><td style='width:30%;padding:2%'>one two three</td>"
      "<td><span style='float:left;margin:5%'>x</span> four five six seven</td></tr></table>",
      "<div style='display:flex;width:80%'><div style='padding:5%'>flex one two</div>"
      "<div style='flex:1;min-width:10%'><span style='display:inline-block;margin:4%'>"
      "three four</span></div></div>",
      "<div style='display:grid;grid-template-columns:auto 1fr'><div style='padding:4%'>grid "
      "one</div><div><span style='float:left;padding:5%'>two</span> three four five</div></div>",
      "<div style='position:relative;width:70%'><div style='position:absolute;padding:5%'>abs "
      "<span style='display:inline-block;margin-left:10%'>one two</span></div></div>",
  };
  for (const std::string& html : pages) {
    SCOPED_TRACE(html);
    ExpectLayoutsEqualFreshOnes(html, {800, 300, 800});
  }
}

// Pages whose boxes read the width in ways a relayout once kept from the
// width before: relative offsets of inline content in percentages, grid
// items' percentage widths, margins and padding, and a positioned grid item.
TEST(KeptLayoutTest, PercentagesFollowEachNewWidth) {
  struct TCase {
    const char* Name;
    std::string Html;
    std::vector<float> Widths;
  };
  const std::string font = "<body style=\"margin:8px;font:16px/20px 'DejaVu Sans'\">";
  const TCase cases[] = {
      {"an inline span shifted by right", font +
           "<span style='position:relative;right:50%'>text</span>",
       {300, 480}},
      {"an inline span shifted by left and top, over two lines", font +
           "<div style='width:60%'>a <span style='position:relative;left:25%;top:10%'>b c d e f "
           "g h i j k l m n o p q r s t</span> u</div>",
       {300, 480, 300}},
      {"spans nested, each shifted by a percentage", font +
           "<span style='position:relative;left:10%'>a <span style='position:relative;"
           "right:5%;bottom:2%'>b</span></span>",
       {480, 200, 480}},
      {"grid items with percentage widths, margins and padding", font +
           "<div style='display:grid;grid-template-columns:100px 1fr 20%'>"
           "<div style='width:50%;margin:3%;padding:2%'>one two</div>"
           "<div style='width:30%;padding:5%'>three four five six</div>"
           "<div style='width:80%;margin-left:4%;padding-right:6%'>seven</div>"
           "<div style='margin:10%'>eight</div></div>",
       {480, 200, 480}},
      {"a positioned block with percentage margins in a grid", font +
           "<div style='display:grid;grid-template-columns:minmax(50px,1fr) auto'>"
           "<div style='position:absolute;margin:3%'>two</div><div>one</div></div>",
       {640, 360, 640}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectLayoutsEqualFreshOnes(c.Html, c.Widths);
  }
}

// A table of one column inside another's cell, both 100% wide: the inner
// one is laid out while the outer measures its cell and again when the
// outer lays its cell out, and measuring its own cell between the two lays
// that cell out at the origin. Where the second layout comes out at the
// width of the first (the text's line fits its room by the line-fit slack,
// so the first layout widens the tables to it), the inner cell must still
// stand inside its border spacing, not where the measure left it. With
// room to spare the same must hold.
TEST(KeptLayoutTest, ANestedTableCellKeepsItsSpacingWhenItsTableIsLaidOutAgain) {
  for (const char* width : {"75.75px", "90px"}) {
    SCOPED_TRACE(width);
    // The inner cell's room is the div's width less 2 px of padding and 2
    // px of spacing; "aaaa bbbb" is 72 px.
    const auto page = Load(std::string("<body style='margin:0'><div style='width:") + width +
                           "'><table width=100% cellspacing=0 cellpadding=1><tr><td>"
                           "<table id=inner width=100% cellspacing=1 cellpadding=0><tr>"
                           "<td id=cell>aaaa bbbb</td></tr></table></td></tr></table></div>");
    for (int layout = 0; layout < 2; ++layout) {
      page->Document->Render(800);
      const TLumoraPosition inner = BorderBox(*page->Document, "inner");
      const TLumoraPosition cell = BorderBox(*page->Document, "cell");
      EXPECT_FLOAT_EQ(inner.X, 1);
      EXPECT_FLOAT_EQ(inner.Y, 1);
      EXPECT_FLOAT_EQ(cell.X, 2);
      EXPECT_FLOAT_EQ(cell.Y, 2);
      EXPECT_FLOAT_EQ(cell.Height, 20);
      EXPECT_FLOAT_EQ(cell.Right(), inner.Right() - 1);
    }
  }
}

}  // namespace
