// Table boxes that leave levels out get anonymous parents and wrappers
// before the render tree is initialised.

#include <gtest/gtest.h>

#include <string>

#include "render/layout/LayoutTestSupport.h"

namespace lumora {
namespace {

using layout_test::LayOut;

// The box's subtree as "Class(name children...)"; white-space runs show as
// "_", anonymous boxes as "~" and the rest by id, tag or text.
std::string Shape(const TLumoraRenderItem& box) {
  std::string name;
  const TLumoraElement* e = box.Element;
  if (e->GetCss().Display == TLumoraDisplay::InlineText) {
    std::string text;
    e->GetText(text);
    return text.find_first_not_of(" \n") == std::string::npos ? "_" : "'" + text + "'";
  }
  if (e->GetTag() == -1)
    name = "~";
  else if (!e->GetAttribute("id", "").empty())
    name = e->GetAttribute("id", "");
  else
    name = e->GetTagName();
  std::string out = std::string(box.ClassName()) + "(" + name;
  for (const auto& child : box.Children) out += " " + Shape(*child);
  return out + ")";
}

TEST(AnonymousTablesTest, MisplacedBoxesGetAnonymousTableBoxes) {
  struct TCase {
    const char* Html;  // the box under test has id "t"
    const char* Shape;
  };
  const TCase cases[] = {
      // Rows straight in a table share one group; a caption stays where it
      // stands and ends the group's run.
      {"<div id=t style='display:table'><div id=r1 style='display:table-row'></div>"
       "<div id=r2 style='display:table-row'></div><div id=c style='display:table-caption'>"
       "</div><div id=r3 style='display:table-row'></div></div>",
       "RenderTable(t RenderTablePart(~ RenderTableRow(r1) RenderTableRow(r2)) "
       "RenderInlineContext(c) RenderTablePart(~ RenderTableRow(r3)))"},
      // Blanks before a run stay outside; blanks inside a run go in.
      {"<div id=t style='display:table'> <div id=r1 style='display:table-row'></div> "
       "<div id=g style='display:table-row-group'></div></div>",
       "RenderTable(t _ RenderTablePart(~ RenderTableRow(r1) _) RenderTablePart(g))"},
      // A cell in a block gets a table, and that table a group and a row.
      {"<div id=t><span id=c style='display:table-cell'>x</span></div>",
       "RenderBlockContext(t RenderTable(~ RenderTablePart(~ RenderTableRow(~ "
       "RenderInlineContext(c 'x')))))"},
      // Text in a row goes into an anonymous cell; blanks between cells stay.
      {"<div id=t style='display:table'><div id=r style='display:table-row'>"
       "<div id=a style='display:table-cell'></div> <div id=b style='display:table-cell'>"
       "</div>text</div></div>",
       "RenderTable(t RenderTablePart(~ RenderTableRow(r RenderInlineContext(a) _ "
       "RenderInlineContext(b) RenderInlineContext(table_cell 'text'))))"},
      // A group inside an inline-table gets no table of its own.
      {"<span id=t style='display:inline-table'><span id=g style='display:table-row-group'>"
       "</span></span>",
       "RenderTable(t RenderTablePart(g))"},
      // A column group stays in its table: wrapped into a row it would add
      // a row and its spacing.
      {"<table id=t><colgroup><col></colgroup><tbody id=b></tbody></table>",
       "RenderTable(t RenderTablePart(colgroup RenderTablePart(col)) RenderTablePart(b))"},
      // A run of parts in a block, white space between them, is one table:
      // the bare cells share a row between the groups.
      {"<div id=t> <b id=g style='display:table-row-group'></b> <i id=a style='display:table-cell'>"
       "</i> <i id=b style='display:table-cell'></i> <b id=h style='display:table-row-group'></b> "
       "</div>",
       "RenderBlockContext(t RenderTable(~ RenderTablePart(g) _ RenderTablePart(~ "
       "RenderTableRow(~ RenderInlineContext(a) _ RenderInlineContext(b) _)) RenderTablePart(h)))"},
      // Text between parts ends the run: each side has a table of its own.
      {"<div id=t><i id=a style='display:table-cell'></i> x <i id=b style='display:table-cell'>"
       "</i></div>",
       "RenderBlockContext(t RenderTable(~ RenderTablePart(~ RenderTableRow(~ "
       "RenderInlineContext(a)))) RenderInlineContext(~ _ 'x' _) RenderTable(~ RenderTablePart(~ "
       "RenderTableRow(~ "
       "RenderInlineContext(b)))))"},
      // A row in a block gets a table, whose repair gives it a group.
      {"<div id=t><i id=r style='display:table-row'></i></div>",
       "RenderBlockContext(t RenderTable(~ RenderTablePart(~ RenderTableRow(r))))"},
      // Cells, then a row, then a cell: one table of three rows.
      {"<div id=t><i id=a style='display:table-cell'></i><i id=b style='display:table-cell'></i>"
       "<i id=r style='display:table-row'></i><i id=c style='display:table-cell'></i></div>",
       "RenderBlockContext(t RenderTable(~ RenderTablePart(~ RenderTableRow(~ "
       "RenderInlineContext(a) RenderInlineContext(b)) RenderTableRow(r) RenderTableRow(~ "
       "RenderInlineContext(c)))))"},
      // A caption and a column in a block join the table of the cells
      // around them; the caption ends the run of cells.
      {"<div id=t><i id=k style='display:table-column'></i><i id=a style='display:table-cell'></i>"
       "<i id=c style='display:table-caption'></i><i id=b style='display:table-cell'></i></div>",
       "RenderBlockContext(t RenderTable(~ RenderTablePart(k) RenderTablePart(~ RenderTableRow(~ "
       "RenderInlineContext(a))) RenderInlineContext(c) RenderTablePart(~ RenderTableRow(~ "
       "RenderInlineContext(b)))))"},
      // Parts inside a cell make a table inside it.
      {"<div id=t style='display:table-cell'><i id=a style='display:table-cell'></i> "
       "<i id=r style='display:table-row'></i></div>",
       "RenderBlockContext(t RenderTable(~ RenderTablePart(~ RenderTableRow(~ "
       "RenderInlineContext(a) _) RenderTableRow(r))))"},
      // In an inline box the table is inline-level and the spaces around it
      // stay in the line.
      {"<div id=t><span>x <i id=a style='display:table-cell'></i> y</span></div>",
       "RenderInlineContext(t RenderInline(span 'x' _ RenderTable(~ RenderTablePart(~ "
       "RenderTableRow(~ RenderInlineContext(a)))) _ 'y'))"},
      // A row inside a row goes into a cell, and there into a table.
      {"<div id=t><p style='display:table-row'><i id=r style='display:table-row'></i></p></div>",
       "RenderBlockContext(t RenderTable(~ RenderTablePart(~ RenderTableRow(p RenderBlockContext("
       "table_cell RenderTable(~ RenderTablePart(~ RenderTableRow(r))))))))"},
      // A caption among a grid's or a flex container's items is an item of
      // its own, a block; the cells beside it still get a table.
      {"<div id=t style='display:grid'><i id=c style='display:table-caption'>c</i>"
       "<i id=a style='display:table-cell'>a</i></div>",
       "RenderGrid(t RenderInlineContext(c 'c') RenderTable(~ RenderTablePart(~ "
       "RenderTableRow(~ RenderInlineContext(a 'a')))))"},
      {"<div id=t style='display:flex'><i id=c style='display:table-caption'>c</i></div>",
       "RenderFlex(t RenderInlineContext(c 'c'))"},
      // Cells in an inline box make an inline table that stands in the line.
      {"<div id=t>a<span id=s><span id=b style='display:table-cell'>b</span>"
       "<span id=c style='display:table-cell'>c</span></span> d</div>",
       "RenderInlineContext(t 'a' RenderInline(s RenderTable(~ RenderTablePart(~ "
       "RenderTableRow(~ RenderInlineContext(b 'b') RenderInlineContext(c 'c'))))) _ 'd')"},
  };
  for (const TCase& c : cases) {
    auto page = LayOut(c.Html);
    EXPECT_EQ(Shape(page->Box("t")), c.Shape) << c.Html;
    // The list of table boxes the repair walked is given back with it.
    EXPECT_TRUE(page->Document->GetTabularItems().empty()) << c.Html;
  }
}

TEST(AnonymousTablesTest, CellsInAnInlineBoxStayOnItsLine) {
  auto page = LayOut(
      "<div>a<span><span id=b style='display:table-cell'>b</span>"
      "<span id=c style='display:table-cell'>c</span></span> <span id=d>d</span></div>");
  EXPECT_EQ(page->Content("b").X, 8);
  EXPECT_EQ(page->Content("c").X, 16);
  for (const char* id : {"b", "c", "d"}) EXPECT_EQ(page->Content(id).Y, 0) << id;
}

TEST(AnonymousTablesTest, PageWithoutTablesIsLeftAlone) {
  auto page = LayOut("<div><p>text</p></div>");
  EXPECT_TRUE(page->Document->GetTabularItems().empty());
}

TEST(AnonymousTablesTest, AlternatingRowsEachGetTheirOwnTable) {
  // Rows and paragraphs alternate in a block: each row gets its own group
  // and table (the repair wraps every run of a parent in one walk).
  std::string html = "<div id=t>";
  for (int i = 0; i < 500; ++i) html += "<div style='display:table-row'></div><p></p>";
  html += "</div>";
  auto page = LayOut(html);
  const TLumoraRenderItem& box = page->Box("t");
  ASSERT_EQ(box.Children.size(), 1000u);
  for (size_t i = 0; i < box.Children.size(); i += 2)
    ASSERT_STREQ(box.Children[i]->ClassName(), "RenderTable") << i;
  EXPECT_STREQ(box.Children[0]->ClassName(), "RenderTable");
}

}  // namespace
}  // namespace lumora
