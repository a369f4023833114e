#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "render/paint/TextWidthCache.h"
#include "render/support/RecordingCanvas.h"

namespace lumora {
namespace {

using Calls = std::vector<std::string>;

// Three texts of 10 bytes fill this budget; a fourth pushes one out.
constexpr size_t ThreeEntries = 3 * (10 + TLumoraTextWidthCache::EntryOverhead);

TEST(TextWidthCache, TheLeastRecentlyUsedGoFirst) {
  TLumoraTextWidthCache cache(ThreeEntries);
  cache.Add(1, "aaaaaaaaaa", 1);
  cache.Add(1, "bbbbbbbbbb", 2);
  cache.Add(2, "aaaaaaaaaa", 3);  // another font: another entry
  float width = 0;
  ASSERT_TRUE(cache.Find(1, "aaaaaaaaaa", width));  // now the most recent
  EXPECT_EQ(width, 1);
  cache.Add(1, "cccccccccc", 4);
  EXPECT_FALSE(cache.Find(1, "bbbbbbbbbb", width));
  for (auto [font, text, expected] :
       {std::tuple{1, "aaaaaaaaaa", 1}, {2, "aaaaaaaaaa", 3}, {1, "cccccccccc", 4}}) {
    EXPECT_TRUE(cache.Find(uint64_t(font), text, width)) << font << text;
    EXPECT_EQ(width, float(expected));
  }
  EXPECT_EQ(cache.Count(), 3u);
  EXPECT_EQ(cache.Bytes(), ThreeEntries);

  // Adding a text again replaces its width and costs nothing more.
  cache.Add(1, "cccccccccc", 5);
  EXPECT_TRUE(cache.Find(1, "cccccccccc", width));
  EXPECT_EQ(width, 5);
  EXPECT_EQ(cache.Bytes(), ThreeEntries);

  cache.ForgetFont(1);
  EXPECT_EQ(cache.Count(), 1u);
  EXPECT_TRUE(cache.Find(2, "aaaaaaaaaa", width));
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
  EXPECT_FALSE(cache.Find(2, "aaaaaaaaaa", width));
}

TEST(TextWidthCache, TextLargerThanTheBudgetIsNotKept) {
  TLumoraTextWidthCache cache(ThreeEntries);
  cache.Add(1, "aaaaaaaaaa", 1);
  cache.Add(1, std::string(ThreeEntries, 'x'), 2);
  float width = 0;
  EXPECT_FALSE(cache.Find(1, std::string(ThreeEntries, 'x'), width));
  EXPECT_TRUE(cache.Find(1, "aaaaaaaaaa", width));
}

// A 100 KB word measured over and over, a different prefix each time, as
// caret placement in one long word asks: the canvas's cache stays within its
// bound, keeping the latest widths and giving up the oldest.
TEST(TextWidthCache, CanvasCacheStaysBoundedForAHugeWord) {
  testing::TRecordingCanvas canvas;
  TLumoraFontDescription description;
  description.Size = 16;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = canvas.CreateFont(description, metrics);
  const std::string word(100 * 1024, 'w');
  const TLumoraTextWidthCache& cache = canvas.GetWidthCache();
  canvas.TextWidth("short", font);
  for (size_t cut = 0; cut < 200; ++cut) {
    canvas.TextWidth(std::string_view(word).substr(0, word.size() - cut), font);
    canvas.Log.Clear();  // the log would keep every measured text
    ASSERT_LE(cache.Bytes(), cache.ByteBudget());
  }
  EXPECT_LE(cache.ByteBudget(), size_t{8} << 20);
  EXPECT_GT(cache.Count(), 10u);
  canvas.TextWidth(std::string_view(word).substr(0, word.size() - 199), font);
  canvas.TextWidth("short", font);
  EXPECT_EQ(canvas.Log.Calls, (Calls{"MeasureText short #1"}));
}

}  // namespace
}  // namespace lumora
