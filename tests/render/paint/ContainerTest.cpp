#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/paint/Container.h"
#include "tools/support/FakeContainer.h"

namespace lumora {
namespace {

using testing::TFakeContainer;

// "word" for a word, "_" plus the character code for white space.
std::vector<std::string> Split(TLumoraContainer& container, std::string_view text) {
  std::vector<std::string> pieces;
  container.SplitText(
      text,
      [](std::string_view token, bool isSpace, void* data) {
        auto& out = *static_cast<std::vector<std::string>*>(data);
        out.push_back(isSpace ? "_" + std::to_string(int(token[0])) : std::string(token));
      },
      &pieces);
  return pieces;
}

TEST(Container, SplitTextGivesWordsAndSingleWhiteSpaces) {
  struct Case {
    std::string Text;
    std::vector<std::string> Pieces;
  } cases[] = {
      {"a  b", {"a", "_32", "_32", "b"}},
      {"", {}},
      {"one\ttwo\r\nthree\f", {"one", "_9", "two", "_13", "_10", "three", "_12"}},
      {"a\xE4\xB8\x80\xE4\xB8\x81z", {"a", "\xE4\xB8\x80", "\xE4\xB8\x81", "z"}},
      // U+9FCD lies past the ideograph range and stays inside the word.
      {"a\xE9\xBF\x8Dz", {"a\xE9\xBF\x8Dz"}},
      {"caf\xC3\xA9 bar", {"caf\xC3\xA9", "_32", "bar"}},
      {"\x01x", {"\x01x"}},
      // A stray continuation byte becomes U+FFFD; an encoded surrogate is dropped.
      {"a\x80z", {"a\xEF\xBF\xBDz"}},
      {"a\xED\xA0\x80z", {"az"}},
      // Words after and around a rebuilt one are whole; an emptied one is
      // not handed on.
      {"a\x80 b", {"a\xEF\xBF\xBD", "_32", "b"}},
      {"\x80" "ab\xC3\xA9", {"\xEF\xBF\xBD" "ab\xC3\xA9"}},
      {" \xED\xA0\x80 ", {"_32", "_32"}},
  };
  TFakeContainer container;
  for (const Case& c : cases) EXPECT_EQ(Split(container, c.Text), c.Pieces) << c.Text;
}

// The fake metrics, except that U+0301 (a combining accent) has no width;
// counts the widths asked for.
class TMarkContainer : public TFakeContainer {
 public:
  float TextWidth(std::string_view text, TLumoraFontHandle font) override {
    ++Measured;
    float width = TFakeContainer::TextWidth(text, font);
    for (size_t at = text.find("\xCC\x81"); at != std::string_view::npos;
         at = text.find("\xCC\x81", at + 2))
      width -= TFakeContainer::TextWidth("x", font);
    return width;
  }
  int64_t Measured = 0;
};

// Every prefix ending between code points tried in turn: the nearest wins,
// a tie goes to the shorter.
int32_t NearestPrefixByTrial(TLumoraContainer& container, std::string_view text,
                             TLumoraFontHandle font, float x) {
  int32_t best = 0;
  float bestDistance = std::fabs(x);
  for (size_t end = 1; end <= text.size(); ++end) {
    if (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
    const float distance = std::fabs(x - container.TextWidth(text.substr(0, end), font));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int32_t>(end);
    }
  }
  return best;
}

TEST(Container, CharIndexAtXPicksTheNearestCaretPosition) {
  TMarkContainer container;
  TLumoraFontDescription description;
  description.Size = 16;  // every code point 8 px wide, U+0301 none
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = container.CreateFont(description, nullptr, metrics);
  const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC", clef = "\xF0\x9D\x84\x9E",
                    mark = "\xCC\x81";
  struct Case {
    std::string Text;
    float X;
    int32_t Index;
  } cases[] = {
      {"abc", -5, 0},
      {"abc", -0.0f, 0},
      {"abc", 0, 0},
      {"abc", 3.9f, 0},
      {"abc", 4, 0},  // halfway: the shorter
      {"abc", 4.1f, 1},
      {"abc", 8, 1},  // exactly at a boundary
      {"abc", 12, 1},
      {"abc", 13, 2},
      {"abc", 24, 3},
      {"abc", 100, 3},
      {"", 10, 0},
      {"", -10, 0},
      {e + "t" + e, 8, 2},
      {e + "t" + e, 21, 5},
      {e + "t" + e, 1000, 5},
      {euro + clef + "z", 7, 3},
      {euro + clef + "z", 13, 7},
      {euro + clef + "z", 20.5f, 8},
      // The mark adds no width: its end ties with the end before it.
      {"a" + mark + "b", 8, 1},
      {"a" + mark + "b", 11, 1},
      {"a" + mark + "b", 13, 4},
      {"a" + mark + mark + mark, 30, 1},
      {mark + std::string("a"), 1, 0},
      // A stray continuation byte and a cut-off sequence end where the
      // decoder stops.
      {"a\x80"
       "b",
       16, 2},
      {"a\xE2\x82", 8, 1},
      {"a\xE2\x82", 30, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(container.CharIndexAtX(c.Text, font, c.X), c.Index) << c.Text << " " << c.X;

  // Bisection answers as trying every prefix would, at every half pixel.
  std::string word;
  for (int i = 0; i < 40; ++i) word += i % 5 == 0 ? mark : i % 3 == 0 ? e : i % 7 == 0 ? clef : "w";
  for (float x = -4; x < 8 * 40 + 4; x += 0.5f)
    ASSERT_EQ(container.CharIndexAtX(word, font, x), NearestPrefixByTrial(container, word, font, x))
        << x;

  // A long word costs a few dozen widths, not one per prefix.
  const std::string longWord(100000, 'w');
  container.Measured = 0;
  EXPECT_EQ(container.CharIndexAtX(longWord, font, 8 * 31415 + 3), 31415);
  EXPECT_LT(container.Measured, 32);
}

// The size asked without a box is the extent's sides, fixed or not.
TEST(Container, ImageSizeIsTheExtentsSides) {
  TFakeContainer container;
  TLumoraImageExtent open;
  open.Width = 300;
  open.Height = 150;
  open.HasHeight = true;
  container.AddImageExtent("v.svg", open);
  TLumoraSize size = TLumoraSize::Create(5, 5);
  container.GetImageSize("v.svg", "", size);
  EXPECT_EQ(size.Width, 300);
  EXPECT_EQ(size.Height, 150);
  container.GetImageSize("missing.svg", "", size);
  EXPECT_EQ(size.Width, 0);
  EXPECT_EQ(size.Height, 0);
}

TEST(Container, FakeContainerHasExactMetricsAndEnvironment) {
  TFakeContainer container;
  TLumoraFontDescription description;
  description.Size = 20;
  TLumoraFontMetrics m;
  const TLumoraFontHandle font = container.CreateFont(description, nullptr, m);
  EXPECT_EQ(m.Height, 25);
  EXPECT_EQ(m.Ascent, 20);
  EXPECT_EQ(m.Descent, 5);
  EXPECT_EQ(m.XHeight, 10);
  EXPECT_EQ(container.TextWidth("h\xC3\xA9llo", font), 50);
  EXPECT_EQ(container.PtToPx(12), 16);
  TLumoraMediaFeatures media;
  container.GetMediaFeatures(media);
  EXPECT_EQ(media.MediaType, 3);
  EXPECT_EQ(media.Width, 800);
  EXPECT_EQ(media.Height, 600);
  TLumoraPosition viewport;
  container.GetViewport(viewport);
  EXPECT_EQ(viewport.Width, 800);
  EXPECT_EQ(viewport.Height, 600);
  EXPECT_EQ(container.GetDefaultFontSize(), 16);
}

TEST(Container, FakeContainerTakesAViewportAndDefaultFontSize) {
  TFakeContainer container(320, 480);
  container.DefaultFontSize = 20;
  TLumoraPosition viewport;
  container.GetViewport(viewport);
  EXPECT_EQ(viewport.Width, 320);
  EXPECT_EQ(viewport.Height, 480);
  TLumoraMediaFeatures media;
  container.GetMediaFeatures(media);
  EXPECT_EQ(media.Width, 320);
  EXPECT_EQ(media.DeviceHeight, 480);
  EXPECT_EQ(container.GetDefaultFontSize(), 20);

  // A log that does not record stays empty.
  container.Log.Recording = false;
  container.SetCaption("title");
  EXPECT_TRUE(container.Log.Calls.empty());
}

}  // namespace
}  // namespace lumora
