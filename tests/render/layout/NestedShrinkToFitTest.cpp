// Shrink-to-fit boxes nested in one another: each level is measured at its
// narrowest and widest once a pass, and laid out once at the width those
// give. The boxes must come out as nested-shrink-to-fit/*.txt (html-layout
// dumps) hold them: those of levels whose content wraps take the whole room,
// as chromium's do. The work must grow with the depth, not double at every
// level.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "render/layout/LayoutTestSupport.h"
#include "tools/HtmlLayout.h"
#include "tools/support/HostileShapes.h"

namespace {

using lumora::TLumoraDocument;
using lumora::testing::NestedShrinkToFitPage;
using lumora::testing::TFakeContainer;

struct TNest {
  const char* Shape;
  int Levels;
  int BodyWidth;  // 0: the viewport's; narrower bodies make the deep levels wrap
};

std::unique_ptr<TLumoraDocument> LayOutNest(const TNest& nest, TFakeContainer& container) {
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(
      NestedShrinkToFitPage(nest.Shape, nest.Levels, nest.BodyWidth), &container, "", "");
  document->Render(800);
  return document;
}

int64_t ItemsLaidOut(const TNest& nest) {
  TFakeContainer container(800, 600);
  return LayOutNest(nest, container)->GetRelayoutBudget().ItemsLaidOut();
}

TEST(NestedShrinkToFitTest, BoxesStayWhereFullLayoutsPutThem) {
  const TNest nests[] = {
      {"inline-block", 12, 0}, {"inline-block", 14, 200}, {"positioned", 12, 0},
      {"positioned", 14, 200}, {"float", 12, 0},          {"float", 12, 200},
      {"percent", 20, 0},      {"percent", 24, 300},      {"cell", 12, 0},
      {"cell", 12, 150},
  };
  const std::filesystem::path folder =
      std::filesystem::path(TINTWELL_SOURCE_DIR) / "tests/render/layout/nested-shrink-to-fit";
  for (const TNest& nest : nests) {
    const std::string name = std::string(nest.Shape) + "-" + std::to_string(nest.Levels) +
                             (nest.BodyWidth > 0 ? "-narrow" : "");
    SCOPED_TRACE(name);
    std::string expected, why;
    ASSERT_TRUE(tintwell::tools::ReadFileCapped((folder / (name + ".txt")).string(), expected, why))
        << why;
    TFakeContainer container(800, 600);
    const auto document = LayOutNest(nest, container);
    ASSERT_NE(document->GetRootRenderItem(), nullptr);
    EXPECT_EQ(tintwell::tools::DumpRenderTree(*document->GetRootRenderItem()), expected);
  }
}

// Doubling the depth of a nest about doubles the items laid out, wrapping
// or not. Laying every measure out in full doubled them at every level.
TEST(NestedShrinkToFitTest, WorkGrowsWithTheDepth) {
  struct TCase {
    TNest Nest;
    int64_t Growth;  // the most items at twice the depth over those at the depth
  };
  const TCase cases[] = {
      {{"inline-block", 10, 0}, 5},
      {{"inline-block", 10, 150}, 3},
      {{"positioned", 10, 0}, 5},
      {{"positioned", 10, 150}, 3},
      {{"float", 10, 0}, 5},
      {{"float", 10, 150}, 3},
      {{"percent", 10, 0}, 3},
      {{"cell", 10, 0}, 5},
      {{"cell", 10, 150}, 3},
      {{"float-below", 10, 0}, 3},
      {{"float-below-fixed", 10, 0}, 3},
      {{"float-below-percent", 10, 0}, 3},
      {{"beside-right-float", 10, 0}, 5},
  };
  for (const TCase& test : cases) {
    const TNest& nest = test.Nest;
    SCOPED_TRACE(std::string(nest.Shape) + " in " + std::to_string(nest.BodyWidth));
    const int64_t once = ItemsLaidOut(nest);
    const int64_t twice = ItemsLaidOut({nest.Shape, nest.Levels * 2, nest.BodyWidth});
    EXPECT_GE(once, 2 * nest.Levels);
    EXPECT_LE(twice, test.Growth * once + 8 * nest.Levels) << "at the depth: " << once;
  }
}

// The deepest nest the element tree keeps, each level wrapping.
TEST(NestedShrinkToFitTest, TheDeepestNestLaysOutEachLevelAFewTimes) {
  for (const char* shape : {"inline-block", "positioned", "float", "percent", "cell"}) {
    SCOPED_TRACE(shape);
    const int64_t items = ItemsLaidOut({shape, 500, 0});
    EXPECT_LE(items, 500 * 24);
  }
}

// Boxes of a given width nested in a measured inline-block, and blocks whose
// min-width passes their max-width: while it is measured their width is
// known, clamped by their limits and, under
// border-box sizing, their outlines taken out of it before their content is
// laid out. The outer box is as wide as their border box, and the work grows
// with the depth (laying each level out again at its clamped width doubled
// it at every level, and tripled it where the outlines passed the width;
// a max-width below zero, clamped back to zero, did so too).
TEST(NestedShrinkToFitTest, BoxesOfAGivenWidthInsideMeasuredBoxes) {
  struct TCase {
    const char* Style;
    float OuterWidth;  // the outer box's content: the border box inside
  };
  const TCase cases[] = {
      {"display:inline-block;width:100px;border:1px solid", 102},
      {"display:inline-block;width:100px;box-sizing:border-box;padding-left:10px;border:1px solid",
       100},
      {"display:inline-block;width:100px;box-sizing:border-box;border:1px solid;max-width:100px",
       100},
      {"display:inline-block;width:50px;box-sizing:border-box;padding:0 30px", 60},
      {"display:inline-block;width:14px;box-sizing:border-box;padding-left:20px;border:1px "
       "solid;max-width:14px",
       22},
      {"display:inline-block;width:100px;min-width:120px", 120},
      {"display:inline-block;width:100px;max-width:80px", 80},
      {"min-width:28px;max-width:20px", 28},
  };
  auto nest = [](const char* style, int levels) {
    std::string body = "<span id=outer style='display:inline-block'>";
    for (int i = 0; i < levels; ++i) body += std::string("<div style='") + style + "'>";
    body += "x";
    for (int i = 0; i < levels; ++i) body += "</div>";
    return lumora::layout_test::LayOut(body + "</span>");
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Style);
    const auto page = nest(test.Style, 8);
    EXPECT_NEAR(page->Content("outer").Width, test.OuterWidth, 0.01);
    const int64_t once = page->Document->GetRelayoutBudget().ItemsLaidOut();
    const int64_t twice = nest(test.Style, 16)->Document->GetRelayoutBudget().ItemsLaidOut();
    EXPECT_LE(twice, 3 * once) << "at 8 levels: " << once;
  }
}

// Nests whose percentages refer to the box around: a measure of a level
// takes them as cyclic, so the levels inside are measured once whatever
// width the level is tried at.
TEST(NestedShrinkToFitTest, PercentagesInsideMeasuredBoxesDoNotMultiplyTheWork) {
  auto items = [](const char* shape, int levels) {
    TFakeContainer container(2000, 600);
    container.Log.Recording = false;
    auto document = TLumoraDocument::CreateFromString(
        lumora::testing::PercentNestPage(shape, levels), &container, "", "");
    document->Render(2000);
    return document->GetRelayoutBudget().ItemsLaidOut();
  };
  for (const char* shape : {"inline-block", "float", "positioned", "cell", "grid", "grid-block",
                            "block-grid-block", "flex", "block-flex", "column-flex",
                            "flex-inline-block", "flex-float", "huge-flex", "fr-grid"}) {
    SCOPED_TRACE(shape);
    const int64_t once = items(shape, 50), twice = items(shape, 100);
    EXPECT_LE(twice, once * 5 / 2) << "at 50 levels: " << once;
  }
  // Tables: cells of auto width, boxes inside them with percentages, rows
  // of cells and columns of rows beside the next level. A table's cells are
  // measured once a pass, however many widths the table is laid out at.
  auto cellItems = [](const char* shape, int levels) {
    TFakeContainer container(2000, 600);
    container.Log.Recording = false;
    auto document = TLumoraDocument::CreateFromString(lumora::testing::CellNestPage(shape, levels),
                                                      &container, "", "");
    document->Render(2000);
    return document->GetRelayoutBudget().ItemsLaidOut();
  };
  for (const char* shape : {"plain", "inside", "row", "rows"}) {
    SCOPED_TRACE(shape);
    const int64_t once = cellItems(shape, 40), twice = cellItems(shape, 80);
    EXPECT_LE(twice, once * 5 / 2) << "at 40 levels: " << once;
  }
}

// Every two kinds of box in turn, each level holding a letter, without
// width limits and with percentage ones: whatever kind measures the one
// inside, a level's measures are kept once a pass, a level whose limit
// narrows it is laid out once at its narrowed width (a fit-content block
// fitted from its measures, a stretched flex item within its limits), and
// the tables, captions and cells among them lay their cells out once for
// every width they come out at, however many rooms they are asked in. Each
// doubling of the depth, from 16 levels and from 32, at most about doubles
// the work, and so does a one-column table measured at no room and at its
// own width in turn (it keeps its cells' measures at a few rooms), or asked
// by a flex container in the room its max-width leaves, below what its cell
// holds, and a table that its limits narrow in a column container (measured
// at the width it is laid out at). A one-column table of a given width,
// such as the anonymous table around a cell in a grid or a flex container,
// lays its cell out at the room it was measured in: what passes the room
// widens it no further than the cell's narrowest content (a line passing
// the room by less than half a pixel does not), and rooms below that
// narrowest stand for it. Were the cell laid out at the room to measure it
// and again at the width the table then came out at, or at every room
// below what it holds, each level would lay the levels inside out at both.
TEST(NestedShrinkToFitTest, AlternatingKindsCostLinearWork) {
  using lumora::testing::kNestKindCount;
  using lumora::testing::kNestKinds;
  using lumora::testing::kNestLimitCount;
  using lumora::testing::kNestLimits;
  auto items = [](int first, int second, int levels, int limit) {
    TFakeContainer container(800, 600);
    container.Log.Recording = false;
    auto document = TLumoraDocument::CreateFromString(
        lumora::testing::AlternatingNestPage(first, second, levels, limit), &container, "", "");
    document->Render(800);
    return document->GetRelayoutBudget().ItemsLaidOut();
  };
  for (int first = 0; first < kNestKindCount; ++first) {
    for (int second = first; second < kNestKindCount; ++second) {
      for (int limit = 0; limit < kNestLimitCount; ++limit) {
        SCOPED_TRACE(std::string(kNestKinds[first].Name) + " and " + kNestKinds[second].Name + " " +
                     kNestLimits[limit]);
        const int64_t at16 = items(first, second, 16, limit);
        const int64_t at32 = items(first, second, 32, limit);
        const int64_t at64 = items(first, second, 64, limit);
        EXPECT_LE(at32, at16 * 5 / 2) << "at 16 levels: " << at16;
        EXPECT_LE(at64, at32 * 5 / 2) << "at 32 levels: " << at32;
      }
    }
  }
}

// Inline-blocks with percentage padding nested in a 600 px block around
// "text here" (72 px in the fixed metrics; chromium's DejaVu Sans 16 px
// makes it 72.72 and the outer box 120.72 wide at three levels and at six).
// The outer box is measured with the padding of the ones inside as zero, so
// its content is the text's width; each box inside then takes the content
// width of the one around as its border box, its padding resolved against
// that, and the innermost text wraps.
TEST(NestedShrinkToFitTest, PercentagePaddingInsideMeasuredBoxesResolvesAsInBrowsers) {
  for (const int levels : {3, 6}) {
    SCOPED_TRACE(levels);
    std::string body = "<div style='width:600px'>";
    for (int i = 0; i < levels; ++i)
      body += "<span id=s" + std::to_string(i) +
              " style='display:inline-block;padding-left:5%;padding-right:3%'>";
    body += "text here";
    for (int i = 0; i < levels; ++i) body += "</span>";
    const auto page = lumora::layout_test::LayOut(body + "</div>");
    float x = 30, width = 72;  // the outer content box: 5% of 600 in, the text wide
    for (int i = 0; i < levels; ++i) {
      SCOPED_TRACE(i);
      const lumora::TLumoraPosition box = page->Content("s" + std::to_string(i));
      EXPECT_NEAR(box.X, x, 0.01);
      EXPECT_NEAR(box.Width, width, 0.01);
      x += width * 0.05f;
      width -= width * 0.08f;
    }
    EXPECT_FLOAT_EQ(page->Content("s" + std::to_string(levels - 1)).Height, 40);
  }
}

// Boxes a nest narrows once, before their content is laid out: a stretched
// item of a column flex container is kept to its max-width (chromium: half
// the container), and a fit-content block takes its max-content width
// within its room, the room itself where its words wrap, not the width its
// lines came out at (chromium: the whole 100 px). 8 px a character.
TEST(NestedShrinkToFitTest, NarrowedBoxesTakeTheirWidthBeforeTheirContent) {
  const auto flex = lumora::layout_test::LayOut(
      "<div style='display:inline-flex;flex-direction:column'><div>xxxxxxxxxx</div>"
      "<div id=b style='max-width:50%'>x y</div><div id=c style='min-width:150%'>x</div></div>");
  EXPECT_FLOAT_EQ(flex->Content("b").Width, 40);
  EXPECT_FLOAT_EQ(flex->Content("c").Width, 120);
  const auto fit = lumora::layout_test::LayOut(
      "<div style='width:100px'><div id=f style='width:fit-content'>aaaa bbbb cccc</div>"
      "<div id=g style='width:fit-content'>aaaa</div></div>");
  EXPECT_FLOAT_EQ(fit->Content("f").Width, 100);
  EXPECT_FLOAT_EQ(fit->Content("f").Height, 40);
  EXPECT_FLOAT_EQ(fit->Content("g").Width, 32);
}

}  // namespace
