// Breaks between touching characters, checked against the breaks chromium
// makes between the same pairs across an inline element's edge
// (line-break-pairs.txt, written by tools/chromium_break_pairs.py).

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "render/foundation/LineBreaks.h"
#include "render/foundation/Utf8.h"

namespace lumora {
namespace {

std::string Utf8(char32_t c) {
  std::string out;
  Utf8AppendCodePoint(out, c);
  return out;
}

// The browser's breaks: Breaks[i][j] for Characters[i] before Characters[j].
struct TBrowserBreaks {
  std::vector<char32_t> Characters;
  std::vector<std::string> Breaks;
};

TBrowserBreaks ReadBrowserBreaks() {
  TBrowserBreaks table;
  std::ifstream file(std::filesystem::path(TINTWELL_SOURCE_DIR) /
                     "tests/render/foundation/line-break-pairs.txt");
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (table.Characters.empty()) {
      std::istringstream codes(line);
      std::string code;
      while (codes >> code) {
        uint32_t value = 0;
        std::from_chars(code.data(), code.data() + code.size(), value, 16);
        table.Characters.push_back(char32_t(value));
      }
    } else {
      table.Breaks.push_back(line);
    }
  }
  return table;
}

class LineBreaksTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Browser = ReadBrowserBreaks(); }
  static inline TBrowserBreaks Browser;
};

TEST_F(LineBreaksTest, TheTableIsWhole) {
  ASSERT_GT(Browser.Characters.size(), 100u);
  ASSERT_EQ(Browser.Breaks.size(), Browser.Characters.size());
  for (const std::string& row : Browser.Breaks) ASSERT_EQ(row.size(), Browser.Characters.size());
}

// Joining two characters the browser parts would let a line overflow where
// the browser's wraps, so every break it makes is kept.
TEST_F(LineBreaksTest, EveryBreakTheBrowserMakesIsKept) {
  const size_t count = Browser.Characters.size();
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = 0; j < count; ++j) {
      if (Browser.Breaks[i][j] != '|') continue;
      EXPECT_TRUE(LineMayBreakBetween(Browser.Characters[i], Browser.Characters[j]))
          << Utf8(Browser.Characters[i]) << Utf8(Browser.Characters[j]);
    }
  }
}

// Among letters, digits, brackets, quotes, punctuation and ideographs every
// pair breaks exactly where the browser's does: no break after an opening
// bracket or quote, none before a closing one or a stop, none inside a word.
TEST_F(LineBreaksTest, PunctuationAndWordsBreakAsInTheBrowser) {
  std::set<char32_t> chosen;
  for (char c : std::string("abxyzABXYZ0189()[]{},.:;!?\"'/&*=<>@#_")) chosen.insert(char32_t(c));
  for (char32_t c : {0xAB, 0xBB, 0x201C, 0x201D, 0x2018, 0x2019, 0x2014, 0x2026, 0x6F22, 0x3042,
                     0x3001, 0x3002, 0x300C, 0x300D, 0xE9, 0x416, 0xA0})
    chosen.insert(c);
  const size_t count = Browser.Characters.size();
  for (size_t i = 0; i < count; ++i) {
    const char32_t before = Browser.Characters[i];
    if (!chosen.count(before)) continue;
    for (size_t j = 0; j < count; ++j) {
      const char32_t after = Browser.Characters[j];
      if (!chosen.count(after)) continue;
      EXPECT_EQ(LineMayBreakBetween(before, after), Browser.Breaks[i][j] == '|')
          << Utf8(before) << Utf8(after);
    }
  }
}

}  // namespace
}  // namespace lumora
