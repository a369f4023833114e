// How flex containers size their items and how boxes around them size
// themselves, laid out with the real fonts as html2png does and set against
// the boxes chromium gave them (flex-sizing/cases.txt; how both were made is
// in tools/chromium_flex_sizing.py).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/drawing/ChromiumCases.h"

namespace lumora {
namespace {

using namespace case_boxes;

const std::string CaseFolder =
    std::string(TINTWELL_SOURCE_DIR) + "/tests/render/drawing/flex-sizing/";

// A column item's automatic minimum here is its outer height laid out at the
// container's width, and a measuring layout keeps a height the item is given:
// an item of a fixed height never shrinks below it, though its content is
// lower. Chromium takes the smaller of the content and that height. (A row
// item's minimum is its content's narrowest below a width it is given, as in
// chromium.)
const char* const kGivenSizeFloor =
    "a column item of a given height larger than its content keeps that height as its "
    "automatic minimum, where chromium lets it shrink to its content";

// Only the inline kinds of display are turned into their block kinds in a
// flex container: an item of display table-cell keeps it and is wrapped in
// an anonymous table, which is the flex item. The table shrinks to its cell,
// inside which the cell's percentage width has no room to resolve against.
// Chromium makes it a block. (A caption no table holds is a block here too.)
const char* const kTabularItem =
    "an item of display table-cell stands in an anonymous table: the cell's percentage width "
    "does not widen it";

// An inline-grid child of a flex container stays inline-level, so a block
// of its own holds it in a line; the line counts the grid's baseline at its
// bottom edge, as every grid's, and so reaches below the grid.
const char* const kInlineGridLine =
    "an inline-grid item stands in a line of its anonymous block, which reaches 4.46 px below "
    "the grid's bottom edge, its baseline; chromium makes the grid itself the item";

// Every grid's baseline is its bottom edge: a line holding an inline-grid
// reaches below the grid by the strut's descent, and so does a table cell
// holding that line.
const char* const kGridBaselineLine =
    "an inline-grid's baseline is its bottom edge: the line holding it, and the one-column "
    "table around, reach 4.47 px below the grid";

// A one-column table of a given width whose cells nothing measured for
// their content in the pass (a table in a block) takes what its cell laid
// out at that width passes it by: a wrapping row's sum of lines, a margin
// read there, content past a max-width. Chromium caps that at the cell's
// min-content, as this engine does where the cells were measured.
const char* const kUnmeasuredOneColumn =
    "a one-column table of a given width not measured for its content takes what its cell laid "
    "out there passes that width by; chromium no more than the cell's min-content";

const std::vector<TKnown> KnownApart = {
    {kGivenSizeFloor, {"fixed_col", "colnowrap"}},
    {kTabularItem, {"tabular_cell_pct"}},
    {kInlineGridLine, {"colgrid_width", "colgrid_maxw", "colgrid_pad", "colgrid_fixed"}},
    {kGridBaselineLine, {"belowtable_igrid"}},
    {kUnmeasuredOneColumn, {"narrowtable_wrap", "belowtable_tdmaxw", "belowtable_tdmargin"}},
};

TEST(FlexSizingCases, BoxesMatchChromium) {
  const TCasesApart apart = CompareWithChromium(CaseFolder, KnownApart);
  EXPECT_EQ(apart.Unexpected, "") << "boxes more than a pixel from chromium's";
  EXPECT_EQ(apart.Agreeing, "") << "cases that agree with chromium now: take them off the list";
}

}  // namespace
}  // namespace lumora
