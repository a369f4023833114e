// Shrink-to-fit boxes nested with percentage padding, margins, widths,
// min-widths and max-widths, and pages of that kind earlier layouts got
// wrong, laid out with the real fonts as html2png does and set against the
// boxes chromium gave them (shrink-to-fit/cases.txt; how both were made is in
// tools/chromium_shrink_to_fit.py). Then each case laid out at one width and
// another must come out as a fresh layout at the last: a layout kept or
// restored from an earlier pass stands for a fresh one.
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
#include "render/layout/RenderItem.h"
#include "tools/Html2Png.h"
#include "tools/HtmlLayout.h"
#include "tools/fuzz/ShrinkToFitChecks.h"

namespace lumora {
namespace {

using namespace chromium_boxes;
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
const char* const kRoomInsideCell =
    "a positioned box inside a table cell, whose containing block lies outside the table, comes "
    "out 4 px narrower than chromium's at the eighth level, and the cell inside it with it";
const char* const kPositionedStaticHeight =
    "a positioned box with a percentage width keeps the height of its layout at its static "
    "position, where the width resolved against the box around it, not its containing block";
const char* const kHalfPixelLine =
    "the box is as wide as chromium's, but a line of its words overshoots the room by less than "
    "the half pixel a line may overshoot here, and stays one line where chromium's wraps";
const char* const kMetricRounding =
    "chromium rounds the font's ascent and descent: an empty inline-block's baseline sits 0.54 px "
    "lower here, the text 0.69 px lower in its line, 1.23 px together (1.77 px where two such "
    "lines stack)";
const char* const kColumnItemAutoMargins =
    "a column flex item with auto margins across the column is laid out at the container's "
    "width here; chromium sizes it to fit its content";

// White space a line leaves out at its end stays at that line's end, so a
// layout at another width places it as a fresh one does, and the layouts are
// compared with their white-space runs. Were that lost again, set this to true
// to compare them without those runs; the test then checks that the fault
// still shows.
constexpr bool kLeftOutSpacesKeepOldPlaces = false;

struct TKnown {
  const char* Why;
  std::vector<std::string> Cases;
};

// Cases whose boxes are known to lie more than a pixel from chromium's. A
// case that comes to agree fails the test until it is taken off.
const std::vector<TKnown> KnownApart = {
    {kTallerRows, {"cell_padall_8_wrap"}},
    {kRoomInsideCell,
     {"mix_fixed_8_wrap", "mix_margin_8_wrap", "mix_minw_8_wrap", "mix_mixed_8_wrap",
      "mix_pad_8_wrap", "mix_padall_8_wrap"}},
    {kPositionedStaticHeight,
     {"mix_width_3_wrap", "mix_width_5_short", "mix_width_5_wrap", "mix_width_8_short",
      "mix_width_8_wrap"}},
    {kColumnItemAutoMargins, {"stretch_flex_ib"}},
    {kHalfPixelLine, {"abs_mixed_3_wrap", "abs_padall_5_wrap", "cell_pad_1_wrap"}},
    {kMetricRounding,
     {"mix_fixed_3_short",  "mix_fixed_5_short", "mix_fixed_8_short", "mix_margin_8_short",
      "mix_maxw_3_short",   "mix_maxw_5_short",  "mix_maxw_8_short",  "mix_minw_3_short",
      "mix_minw_5_short",   "mix_minw_8_short",  "mix_mixed_3_short", "mix_mixed_5_short",
      "mix_mixed_8_short",  "mix_pad_3_short",   "mix_pad_5_short",   "mix_pad_8_short",
      "mix_padall_8_short", "mix_width_3_short", "posblock_ib",       "posblock_iflex",
      "posgrid_ib",         "posgrid_iflex"}},
};

const char* const kHangingSpaceInText =
    "the boxes agree; chromium's rectangle of the words takes in the preserved space that hangs "
    "at the end of a wrapped pre-wrap line, where the words' box here leaves white space out";

// Line cases whose boxes are known to lie more than a pixel from chromium's.
const std::vector<TKnown> KnownLinesApart = {
    {kHangingSpaceInText,
     {"prewrap_float", "prewrap_ib", "prewrap_narrowcell", "prewrap_spaces_narrowcell",
      "prewrap_wraps"}},
};

// Cases whose boxes or words are known to come out otherwise after layouts
// at other widths than a fresh layout makes them.
const std::vector<TKnown> KnownKeptApart = {};

std::map<std::string, std::string> ByCase(const std::vector<TKnown>& known) {
  std::map<std::string, std::string> why;
  for (const TKnown& group : known)
    for (const std::string& name : group.Cases) why[name] = group.Why;
  return why;
}

bool IsSpace(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The border box of an element's box in document coordinates.
TBox BorderBoxOf(const TLumoraElement& element) {
  const TLumoraRenderItem* item = element.GetRenderItem();
  if (!item) return {"missing"};
  const TLumoraPosition content = item->GetAbsolutePosition();
  const TLumoraMargins padding = item->Padding(), borders = item->Borders();
  return {"", content.X - padding.Left - borders.Left, content.Y - padding.Top - borders.Top,
          content.Width + padding.Width() + borders.Width(),
          content.Height + padding.Height() + borders.Height()};
}

// The box around the words an element holds itself, not its children's: from
// the top of its first line to the bottom of its last, white space left out.
TBox OwnTextOf(const TLumoraElement& element) {
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (const TLumoraElement* child : element.GetChildren()) {
    if (child->GetCss().Display != TLumoraDisplay::InlineText) continue;
    for (const TLumoraRenderItem* run : child->GetRenderItems()) {
      std::string text;
      run->Element->GetText(text);
      if (IsSpace(text)) continue;
      const TLumoraPosition at = run->GetAbsolutePosition();
      left = std::min(left, at.X), top = std::min(top, at.Y);
      right = std::max(right, at.X + at.Width), bottom = std::max(bottom, at.Y + at.Height);
    }
  }
  if (!(left < right)) return {"missing"};
  return {"", left, top, right - left, bottom - top};
}

std::string Numbers(const TBox& box) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f) %.2f x %.2f", box.X, box.Y, box.Width, box.Height);
  return text;
}

// The name of the case a box id belongs to: "ib_pad_3_short-2/text" is in
// "ib_pad_3_short".
std::string CaseOf(const std::string& id) { return id.substr(0, id.find('-')); }

// Lays out a folder's cases.html as html2png does and sets every box of
// cases.txt against it, relative to its case's corner; the cases more than a
// pixel apart, with a line for each of their boxes so placed.
std::map<std::string, std::string> CasesApartFromChromium(const std::string& folder) {
  std::map<std::string, std::string> apart;
  const std::vector<TBox> chromium = ReadBoxes(folder + "cases.txt");
  EXPECT_FALSE(chromium.empty()) << folder;
  tintwell::tools::THtmlPageRenderer renderer{800, 600, ""};
  renderer.Load(ReadFile(folder + "cases.html"));
  renderer.Layout();
  std::map<std::string, TBox> corners;
  for (const TBox& box : chromium)
    if (box.Id.find('-') == std::string::npos) corners[box.Id] = box;
  for (const TBox& want : chromium) {
    const std::string name = CaseOf(want.Id);
    if (name == want.Id) continue;
    const size_t slash = want.Id.find('/');
    const TLumoraElement* element = renderer.Document->FindElementById(want.Id.substr(0, slash));
    const TLumoraElement* corner = renderer.Document->FindElementById(name);
    if (!element || !corner || !corners.count(name)) {
      apart[name] += "  " + want.Id + " missing\n";
      continue;
    }
    // An inline element's box is its lines' here; its words are compared.
    if (slash == std::string::npos && element->GetCss().Display == TLumoraDisplay::Inline) continue;
    const TBox got = slash == std::string::npos ? BorderBoxOf(*element) : OwnTextOf(*element);
    const TBox ours{got.Id, got.X - BorderBoxOf(*corner).X, got.Y - BorderBoxOf(*corner).Y,
                    got.Width, got.Height};
    const TBox theirs{"", want.X - corners[name].X, want.Y - corners[name].Y, want.Width,
                      want.Height};
    auto near = [](float a, float b) { return std::abs(a - b) <= 1; };
    if (!got.Id.empty() || !near(ours.X, theirs.X) || !near(ours.Y, theirs.Y) ||
        !near(ours.Width, theirs.Width) || !near(ours.Height, theirs.Height))
      apart[name] += "  " + want.Id + " " + (got.Id.empty() ? Numbers(ours) : got.Id) +
                     ", chromium " + Numbers(theirs) + "\n";
  }
  return apart;
}

// The cases apart that are not known to be, and the known ones that agree.
void ExpectApartOnlyAsKnown(const std::map<std::string, std::string>& apart,
                            const std::vector<TKnown>& knownApart) {
  const std::map<std::string, std::string> known = ByCase(knownApart);
  std::string unexpected, agreeing;
  for (const auto& [name, lines] : apart)
    if (!known.count(name)) unexpected += name + ":\n" + lines;
  for (const auto& [name, why] : known)
    if (!apart.count(name)) agreeing += "  " + name + " (" + why + ")\n";
  EXPECT_EQ(unexpected, "") << "boxes more than a pixel from chromium's";
  EXPECT_EQ(agreeing, "") << "cases that agree with chromium now: take them off the list";
}

TEST(ShrinkToFitCases, BoxesMatchChromium) {
  ExpectApartOnlyAsKnown(CasesApartFromChromium(CaseFolder), KnownApart);
}

// Lines where white space hangs at their end, atomic boxes overflow aligned
// lines, floats follow text in measured boxes, and percentages of pictures
// and inline-blocks meet measured boxes and floats (line-cases/cases.txt,
// made by tools/chromium_line_cases.py).
TEST(LineCases, BoxesMatchChromium) {
  ExpectApartOnlyAsKnown(CasesApartFromChromium(LineCaseFolder), KnownLinesApart);
}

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
