// Shrink-to-fit boxes nested with percentage padding, margins, widths,
// min-widths and max-widths, pages of that kind earlier layouts got wrong,
// and grid containers whose items' percentages, white space and baselines
// matter, laid out with the real fonts as html2png does and set against the
// boxes chromium gave them (shrink-to-fit/cases.txt; how both were made is in
// tools/chromium_shrink_to_fit.py). Then each case laid out at one width and
// another must come out as a fresh layout at the last: a layout kept or
// restored from an earlier pass stands for a fresh one. Last, relatively
// positioned boxes in every kind of container and absolutely positioned
// children of narrow containers against chromium's boxes the same way
// (relative-offsets/cases.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/drawing/ChromiumBoxes.h"
#include "render/drawing/ChromiumCases.h"
#include "render/layout/RenderItem.h"
#include "tools/Html2Png.h"
#include "tools/HtmlLayout.h"
#include "tools/fuzz/ShrinkToFitChecks.h"

namespace lumora {
namespace {

using namespace chromium_boxes;
using namespace case_boxes;
using fuzzcheck::shrinkfuzz::IsSpaceRun;
using fuzzcheck::shrinkfuzz::Lines;

const std::string CaseFolder =
    std::string(TINTWELL_SOURCE_DIR) + "/tests/render/drawing/shrink-to-fit/";
const std::string LineCaseFolder =
    std::string(TINTWELL_SOURCE_DIR) + "/tests/render/drawing/line-cases/";

// Why cases are known to come out otherwise than chromium's, or after layouts
// at other widths otherwise than fresh layouts.
const char* const kTallerRows =
    "from the fourth level in, chromium makes each cell about a line (19.8 px) taller than its "
    "content and centres the content in it; here a cell is as tall as its content";
const char* const kHalfPixelLine =
    "the box is as wide as chromium's, but a line of its words overshoots the room by less than "
    "the half pixel a line may overshoot here, and stays one line where chromium's wraps";
const char* const kMetricRounding =
    "chromium rounds the font's ascent and descent: an empty inline-block's baseline sits 0.54 px "
    "lower here, the text 0.69 px lower in its line, 1.23 px together (1.77 px where two such "
    "lines stack)";
const char* const kTableOfCaptionsOnly =
    "a table the page makes of captions alone, with no rows, is as wide as its spacing and lays "
    "its captions out at that width; chromium widens it to the captions' min-content width, as "
    "it does here only the table made around captions that stand alone in a flow";
const char* const kCaptionsInsidePadding =
    "a table's captions are laid out from its border's inner edge, as wide as the columns with "
    "the borders, so they stand inside the table's padding; chromium places them outside the "
    "padding and borders, as wide as the box those enclose";
const char* const kBorderBoxAtFloatEdge =
    "a box that avoids floats stands with its border box at the floats' edge, its left margin "
    "lying over them and narrowing it, however wide that margin; chromium starts the border box "
    "at the margin's end where the margin is wider than the floats, so its words fit on a line "
    "of the width the measure asks for, where here they wrap";

// White space a line leaves out at its end stays at that line's end, so a
// layout at another width places it as a fresh one does, and the layouts are
// compared with their white-space runs. Were that lost again, set this to true
// to compare them without those runs; the test then checks that the fault
// still shows.
constexpr bool kLeftOutSpacesKeepOldPlaces = false;

// Cases whose boxes are known to lie more than a pixel from chromium's. A
// case that comes to agree fails the test until it is taken off.
const std::vector<TKnown> KnownApart = {
    {kTallerRows, {"cell_padall_8_wrap"}},
    {kHalfPixelLine, {"abs_mixed_3_wrap", "abs_padall_5_wrap", "cell_pad_1_wrap"}},
    {kMetricRounding,
     {"mix_fixed_3_short",  "mix_fixed_5_short", "mix_fixed_8_short", "mix_margin_8_short",
      "mix_maxw_3_short",   "mix_maxw_5_short",  "mix_maxw_8_short",  "mix_minw_3_short",
      "mix_minw_5_short",   "mix_minw_8_short",  "mix_mixed_3_short", "mix_mixed_5_short",
      "mix_mixed_8_short",  "mix_pad_3_short",   "mix_pad_5_short",   "mix_pad_8_short",
      "mix_padall_8_short", "mix_width_3_short", "mix_width_5_short", "mix_width_8_short",
      "posblock_ib",        "posblock_iflex",    "posgrid_ib",        "posgrid_iflex"}},
    {kTableOfCaptionsOnly, {"lonecap_itable", "lonecap_table"}},
    {kCaptionsInsidePadding,
     {"padcap_top_px", "padcap_top_pct", "padcap_bottom_px", "padcap_bottom_pct"}},
    {kBorderBoxAtFloatEdge, {"beside_margins_float", "beside_margins_ib", "beside_margins_cell"}},
};

// Grid cases known to lie more than a pixel from chromium's, where the
// layout's own rules give another result than chromium's, or a fault
// not mended yet shows.
const char* const kPreservedSpaceItems =
    "a run of white space among a grid's children makes no item, preserved or not; chromium "
    "makes an item of preserved white space that follows an absolutely positioned child";
const char* const kShrunkItemMeasured =
    "an item not stretched in its area is laid out shrunk to its content as a measure is, its "
    "percentages cyclic; chromium resolves its percentage margins against the area";
const char* const kGridBaselineAtBottom =
    "a grid's baselines are its border box's bottom edge; chromium takes the first row's first "
    "item's baseline (the last row's last for a last baseline), so the line around an inline-grid, "
    "or an inline-block ending in a grid, and its words stand otherwise";

const char* const kStretchedWidthImposed =
    "an item stretched in its area is laid out at the area's width imposed, which its own "
    "min-width and max-width do not limit; chromium clamps it by them";
const char* const kSpanOverAutoAndMaxContent =
    "an item over an auto column and a max-content one, each holding items of its own, gives "
    "what its max-content width needs to the max-content column; chromium shares it equally";
const char* const kFrMinimumInShare =
    "a flexible column's given minimum is not taken out of the room the flexible columns share, "
    "so a column held at its minimum leaves the others their full share and the columns pass "
    "the grid's width; chromium shares what that column leaves among the others alone";
const char* const kCellItemInAnonymousTable =
    "a table-cell grid item stays a cell, in an anonymous table whose narrowest is the cell's "
    "content, so a grid measured for a float's width holds its fr column there; chromium makes "
    "the item a block";
const char* const kPercentMinimumMeasured =
    "a percentage minimum of an item in a plain fr column stands as auto while the grid is "
    "measured, so the grid's narrowest is the item's content; chromium counts the percentage "
    "of the unknown width as 0 and fits the grid in the float's room (a fault: counting it 0 "
    "here moved tables and wrapping column flex items elsewhere, not mended yet)";

const std::vector<TKnown> KnownGridApart = {
    {kCellItemInAnonymousTable, {"float_room_cell"}},
    {kPercentMinimumMeasured, {"float_room_block"}},
    {kPreservedSpaceItems,
     {"space_pre_inlinegrid", "space_pre_grid", "space_prewrap_inlinegrid", "space_prewrap_grid"}},
    {kShrunkItemMeasured, {"pct_start_margin"}},
    {kStretchedWidthImposed, {"floor_pct_max"}},
    {kSpanOverAutoAndMaxContent, {"content_span_given_least"}},
    {kFrMinimumInShare, {"measured_fr_factor_below_one"}},
    {kGridBaselineAtBottom,
     {"base_empty", "base_in_ib", "base_lines", "base_one", "base_padded", "base_spans",
      "base_tworows"}},
};

// The relative-offset cases known to lie more than a pixel from chromium's.
const char* const kSpanMetricRounding =
    "chromium rounds the font's ascent and descent: a span's padding box, and so a positioned "
    "box at its top, starts 0.69 px lower here, and the box's words 0.69 px lower in their line, "
    "1.38 px together";
const std::vector<TKnown> KnownRelativeApart = {
    {kSpanMetricRounding,
     {"inl_back_frame_fill", "inl_back_pad_fill", "inl_one_frame_fill", "inl_one_pad_fill",
      "inl_wrap_frame_fill", "inl_wrap_pad_fill"}},
};

const char* const kHangingSpaceInText =
    "the boxes agree; chromium's rectangle of the words takes in the preserved space that hangs "
    "at the end of a wrapped pre-wrap line, where the words' box here leaves white space out";

const char* const kFlexOnFirstItemsLastLine =
    "an inline-flex sits on its line by its first item's last baseline, in a column the last "
    "row of that item's last table; chromium by its first baseline, the item's first line";

// Line cases whose boxes are known to lie more than a pixel from chromium's.
const std::vector<TKnown> KnownLinesApart = {
    {kHangingSpaceInText,
     {"prewrap_float", "prewrap_ib", "prewrap_narrowcell", "prewrap_spaces_narrowcell",
      "prewrap_wraps"}},
    {kFlexOnFirstItemsLastLine, {"tableitem_column"}},
};

// Cases whose boxes or words are known to come out otherwise after layouts
// at other widths than a fresh layout makes them.
const std::vector<TKnown> KnownKeptApart = {};

// The boxes of a table of cases (FOLDER/cases.html) within a pixel of
// chromium's (FOLDER/cases.txt) but for the cases known to lie apart, and no
// case on that list that agrees now.
void ExpectApartOnlyAsKnown(const std::string& folder, const std::vector<TKnown>& known) {
  const TCasesApart apart = CompareWithChromium(folder, known);
  EXPECT_EQ(apart.Unexpected, "") << "boxes more than a pixel from chromium's";
  EXPECT_EQ(apart.Agreeing, "") << "cases that agree with chromium now: take them off the list";
}

TEST(ShrinkToFitCases, BoxesMatchChromium) { ExpectApartOnlyAsKnown(CaseFolder, KnownApart); }

// Grid containers whose items' percentages, white space and baselines
// decide where the items go (grid-cases/; tools/chromium_grid_cases.py).
TEST(GridCases, BoxesMatchChromium) {
  ExpectApartOnlyAsKnown(std::string(TINTWELL_SOURCE_DIR) + "/tests/render/drawing/grid-cases/",
                         KnownGridApart);
}

// Relatively positioned boxes in every kind of container, and absolutely
// positioned children of narrow containers (relative-offsets/cases.txt; how
// both were made is in tools/chromium_relative_offsets.py).
TEST(RelativeOffsetCases, BoxesMatchChromium) {
  ExpectApartOnlyAsKnown(
      std::string(TINTWELL_SOURCE_DIR) + "/tests/render/drawing/relative-offsets/",
      KnownRelativeApart);
}

// Lines where white space hangs at their end, atomic boxes overflow aligned
// lines, floats follow text in measured boxes, and percentages of pictures
// and inline-blocks meet measured boxes and floats (line-cases/cases.txt,
// made by tools/chromium_line_cases.py).
TEST(LineCases, BoxesMatchChromium) { ExpectApartOnlyAsKnown(LineCaseFolder, KnownLinesApart); }

// The nests of all cases in one page of the cases' font, each in a block of
// its own whose width follows the page's; the names of the cases, which are
// those blocks' ids.
std::string NestsPage(std::set<std::string>& names) {
  std::string page =
      "<!DOCTYPE html><html><body style=\"margin:8px; font:16px/20px 'DejaVu Sans'\">\n";
  const std::string html = ReadFile(CaseFolder + "cases.html");
  const std::string open = "<div id=", mark = " class=case style=\"";
  for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
    const size_t nameEnd = html.find(mark, at), lineEnd = html.find('\n', at);
    if (nameEnd == std::string::npos || nameEnd > lineEnd) continue;
    const std::string name = html.substr(at + open.size(), nameEnd - at - open.size());
    const size_t content = html.find("\">", nameEnd) + 2;
    const size_t close = html.rfind("</div>", lineEnd);
    names.insert(name);
    page += "<div id=" + name +
            " style=\"position:relative; display:flow-root; margin-bottom:40px\">" +
            html.substr(content, close - content) + "</div>\n";
  }
  return page + "</body></html>\n";
}

// The loaded page laid out again at a width, and its boxes.
std::string DumpAt(tintwell::tools::THtmlPageRenderer& renderer, float width) {
  renderer.Container.ViewportWidth = width;
  renderer.Document->Render(width);
  const TLumoraRenderItem* root = renderer.Document->GetRootRenderItem();
  return root ? tintwell::tools::DumpRenderTree(*root) : "no boxes";
}

// A page laid out fresh at a width, and its boxes.
std::string FreshDump(tintwell::tools::THtmlPageRenderer& renderer, const std::string& page,
                      float width) {
  renderer.Load(page);
  return DumpAt(renderer, width);
}

// The page of nests laid out at one width after another, against a fresh
// layout at each: the cases' widths (600 px and 250 px of body) and a
// narrow one, every change between them and the same width again (a first
// layout and its second alike), each after a history of others. A line of
// the dumps that differs belongs to the case whose block comes before it (a
// case that comes out taller moves the ones after it: look at the first).
TEST(ShrinkToFitCases, LayoutsAfterOtherWidthsEqualFreshOnes) {
  const float turns[] = {616, 616, 266, 616, 66, 266, 66, 616};
  std::set<std::string> names;
  const std::string page = NestsPage(names);
  ASSERT_FALSE(names.empty());
  std::map<float, std::string> fresh;
  for (const float width : turns) {
    if (fresh.count(width)) continue;
    tintwell::tools::THtmlPageRenderer renderer{width, 600, ""};
    fresh[width] = FreshDump(renderer, page, width);
  }
  tintwell::tools::THtmlPageRenderer kept{800, 600, ""};
  kept.Load(page);
  std::map<std::string, std::string> apart;  // by case, its first line apart after each turn
  std::string at;
  int spacesApart = 0;  // white-space runs placed otherwise than in fresh layouts
  for (const float width : turns) {
    at += (at.empty() ? "" : ", ") + std::to_string(int(width));
    const std::string dump = DumpAt(kept, width);
    if (dump == fresh[width]) continue;
    const std::vector<std::string> ours = Lines(dump), want = Lines(fresh[width]);
    ASSERT_EQ(ours.size(), want.size()) << "boxes after " << at;
    std::string name = "(the page)";
    std::set<std::string> shown;
    for (size_t i = 0; i < ours.size(); ++i) {
      const size_t hash = ours[i].find("div#");
      if (hash != std::string::npos) {
        const std::string id = ours[i].substr(hash + 4, ours[i].find(' ', hash) - hash - 4);
        if (names.count(id)) name = id;
      }
      if (ours[i] == want[i]) continue;
      if (kLeftOutSpacesKeepOldPlaces && IsSpaceRun(ours[i]) && IsSpaceRun(want[i])) {
        ++spacesApart;
        continue;
      }
      if (!shown.insert(name).second) continue;
      apart[name] += "  after " + at + ": " + ours[i] + " | fresh: " + want[i] + "\n";
    }
  }
  const std::map<std::string, std::string> known = ByCase(KnownKeptApart);
  std::string unexpected, agreeing;
  for (const auto& [name, lines] : apart)
    if (!known.count(name)) unexpected += name + ":\n" + lines;
  for (const auto& [name, why] : known)
    if (!apart.count(name)) agreeing += "  " + name + " (" + why + ")\n";
  EXPECT_EQ(unexpected, "") << "layouts after other widths that differ from fresh ones";
  EXPECT_EQ(agreeing, "")
      << "cases whose later layouts equal fresh ones now: take them off the list";
  EXPECT_EQ(spacesApart > 0, kLeftOutSpacesKeepOldPlaces)
      << "white space left out at lines' ends is placed as in fresh layouts now: compare it too";
}

}  // namespace
}  // namespace lumora
