#include <gtest/gtest.h>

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
  };
  TFakeContainer container;
  for (const Case& c : cases) EXPECT_EQ(Split(container, c.Text), c.Pieces) << c.Text;
}

TEST(Container, CharIndexAtXPicksTheNearestCaretPosition) {
  TFakeContainer container;
  TLumoraFontDescription description;
  description.Size = 16;  // every code point 8 px wide
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = container.CreateFont(description, nullptr, metrics);
  struct Case {
    std::string Text;
    float X;
    int32_t Index;
  } cases[] = {
      {"abc", -5, 0},
      {"abc", 0, 0},
      {"abc", 3.9f, 0},
      {"abc", 4, 0},
      {"abc", 12, 1},
      {"abc", 13, 2},
      {"abc", 100, 3},
      {"", 10, 0},
      {"\xC3\xA9t\xC3\xA9", 8, 2},
      {"\xC3\xA9t\xC3\xA9", 21, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(container.CharIndexAtX(c.Text, font, c.X), c.Index) << c.Text << " " << c.X;
}

TEST(Container, BaseImageSizeExReportsNoRatio) {
  TFakeContainer container;
  container.AddImage("v.svg", 0, 0, 2);
  TLumoraSize size = TLumoraSize::Create(5, 5);
  bool hasRatio = true;
  float ratio = 9;
  container.TLumoraContainer::GetImageSizeEx("v.svg", "", size, hasRatio, ratio);
  EXPECT_FALSE(hasRatio);
  EXPECT_EQ(ratio, 0);
  EXPECT_EQ(size.Width, 0);
  container.GetImageSizeEx("v.svg", "", size, hasRatio, ratio);
  EXPECT_TRUE(hasRatio);
  EXPECT_EQ(ratio, 2);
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
