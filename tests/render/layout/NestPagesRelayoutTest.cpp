// The seeded pages of nested boxes of every kind (tools/support/LayoutNestPages.h)
// laid out at one width, then another, then the first again, as a view does
// when its window is resized: each layout must place every box where a fresh
// layout at that width puts it, and every box must be finite and of a size
// no less than zero.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/layout/RenderItem.h"
#include "tools/HtmlLayout.h"
#include "tools/support/FakeContainer.h"
#include "tools/support/LayoutNestPages.h"

namespace {

using lumora::TLumoraDocument;
using lumora::TLumoraRenderItem;
using lumora::testing::TFakeContainer;

constexpr uint64_t kFirstSeed = 1, kLastSeed = 120;
constexpr float kFirstWidth = 800;

// The second width of a seed's page: narrower and wider ones in turn.
float SecondWidth(uint64_t seed) {
  const float widths[] = {200, 360, 480, 640, 1000};
  return widths[seed % std::size(widths)];
}

struct TKnown {
  const char* Why;
  std::vector<uint64_t> Seeds;
};

// Pages whose layouts after another width are known to differ from fresh
// ones, or with a box that is not finite or has a negative size. A page that
// comes right fails the test until it is taken off.
const std::vector<TKnown> KnownApart = {};

// A run of white space only: one a line leaves out at its end keeps the
// place a layout at another width gave it, which draws nothing and is not
// compared (see kLeftOutSpacesKeepOldPlaces in ShrinkToFitCasesTest).
bool IsSpaceRun(const TLumoraRenderItem& item) {
  if (!item.Element || item.Element->GetCss().Display != lumora::TLumoraDisplay::InlineText)
    return false;
  std::string text;
  item.Element->GetText(text);
  return text.find_first_not_of(" \n\t") == std::string::npos;
}

bool IsFinite(const lumora::TLumoraPosition& pos) {
  return std::isfinite(pos.X) && std::isfinite(pos.Y) && std::isfinite(pos.Width) &&
         std::isfinite(pos.Height) && pos.Width >= 0 && pos.Height >= 0;
}

void AppendSides(std::string& out, const char* name, const lumora::TLumoraMargins& sides) {
  out += name;
  for (const float side : {sides.Left, sides.Top, sides.Right, sides.Bottom}) {
    out += ' ';
    tintwell::tools::AppendLayoutNumber(out, side);
  }
}

// The document laid out at a width: a line a box, its name, content box in
// document coordinates, margins and padding, in dump; or false with the
// first box that is not finite or has a negative size there.
bool LayOut(TLumoraDocument& document, TFakeContainer& container, float width,
            std::vector<std::string>& dump) {
  container.ViewportWidth = width;
  document.Render(width);
  dump.clear();
  const TLumoraRenderItem* root = document.GetRootRenderItem();
  if (!root) {
    dump.push_back("no render tree");
    return false;
  }
  struct TEntry {
    const TLumoraRenderItem* Item;
    float X, Y;
  };
  std::vector<TEntry> pending{{root, 0, 0}};
  while (!pending.empty()) {
    const auto [item, parentX, parentY] = pending.back();
    pending.pop_back();
    std::string line;
    tintwell::tools::AppendLayoutBoxName(line, *item);
    if (!IsFinite(item->Pos)) {
      dump = {line + " is not a finite box"};
      return false;
    }
    const float x = parentX + item->Pos.X, y = parentY + item->Pos.Y;
    for (auto it = item->Children.rbegin(); it != item->Children.rend(); ++it)
      pending.push_back({it->get(), x, y});
    if (IsSpaceRun(*item)) continue;
    for (const float number : {x, y, item->Pos.Width, item->Pos.Height}) {
      line += ' ';
      tintwell::tools::AppendLayoutNumber(line, number);
    }
    AppendSides(line, " m", item->Margins());
    AppendSides(line, " p", item->Padding());
    dump.push_back(std::move(line));
  }
  return true;
}

// The boxes of ours that differ from the fresh layout's: the first of an
// element with an id (where a fault shows before its ancestors' sizes), and
// how many differ; empty when none.
std::string Apart(const std::vector<std::string>& ours, const std::vector<std::string>& fresh) {
  if (ours.size() != fresh.size()) return " a tree of another size";
  size_t count = 0, first = ours.size();
  for (size_t i = 0; i < ours.size(); ++i) {
    if (ours[i] == fresh[i]) continue;
    ++count;
    const bool named = ours[i].find('#') != std::string::npos;
    if (first == ours.size() || (named && ours[first].find('#') == std::string::npos)) first = i;
  }
  if (!count) return "";
  return " " + std::to_string(count) + " boxes, first\n  ours:  " + ours[first] +
         "\n  fresh: " + fresh[first];
}

// What is wrong with the page of a seed; empty when nothing is.
std::string Fault(uint64_t seed) {
  const std::string html = lumora::testing::LayoutNestPage(seed);
  TFakeContainer container(kFirstWidth, 600);
  container.Log.Recording = false;
  const float second = SecondWidth(seed);
  std::map<float, std::vector<std::string>> fresh;
  for (const float width : {kFirstWidth, second}) {
    auto document = TLumoraDocument::CreateFromString(html, &container, "", "");
    if (!LayOut(*document, container, width, fresh[width]))
      return "fresh at " + std::to_string(int(width)) + ": " + fresh[width][0];
  }
  auto document = TLumoraDocument::CreateFromString(html, &container, "", "");
  std::string at;
  for (const float width : {kFirstWidth, second, kFirstWidth}) {
    at += (at.empty() ? "" : ", ") + std::to_string(int(width));
    std::vector<std::string> dump;
    if (!LayOut(*document, container, width, dump)) return "after " + at + ": " + dump[0];
    const std::string apart = Apart(dump, fresh[width]);
    if (!apart.empty()) return "after " + at + ":" + apart;
  }
  return "";
}

TEST(NestPagesRelayout, LayoutsAfterAnotherWidthEqualFreshOnes) {
  std::map<uint64_t, std::string> known;
  for (const TKnown& group : KnownApart)
    for (const uint64_t seed : group.Seeds) known[seed] = group.Why;
  std::string unexpected, agreeing;
  for (uint64_t seed = kFirstSeed; seed <= kLastSeed; ++seed) {
    const std::string fault = Fault(seed);
    if (!fault.empty() && !known.count(seed))
      unexpected += "seed " + std::to_string(seed) + " (layout-nests " + std::to_string(seed) +
                    "), " + fault + "\n";
    if (fault.empty() && known.count(seed))
      agreeing += "seed " + std::to_string(seed) + " (" + known[seed] + ")\n";
  }
  EXPECT_EQ(unexpected, "");
  EXPECT_EQ(agreeing, "") << "pages whose layouts equal fresh ones now: take them off the list";
}

}  // namespace
