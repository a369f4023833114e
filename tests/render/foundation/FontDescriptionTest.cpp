/*
 * Checks the font description's cache key and the choice of an installed family from a CSS font
 * list. The family functions work as a chain: a list is split, generic names are mapped to
 * concrete ones, older names get a replacement, and a callback says whether each candidate exists.
 * FontProbe stands in for that callback, so the tests can compare the order of the questions as
 * well as the answer.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "render/foundation/FontDescription.h"

namespace lumora {
namespace {

// Records every name asked about and accepts only the installed ones.
struct FontProbe {
  std::set<std::string> installed;
  std::vector<std::string> asked;
  TLumoraFontExists Callback() {
    // The lambda captures this, so the probe must outlive the callback it hands out.
    return [this](const std::string& family) {
      asked.push_back(family);
      return installed.count(family) > 0;
    };
  }
};

TEST(FontDescription, CacheKeyOfTheDefaults) {
  TLumoraFontDescription font;
  font.Weight = 700;
  font.DecorationThickness = TLumoraCssLength::Create(3, cssUnitsPx);
  // Init puts the weight back to 400, as the key below shows, but leaves the decoration thickness
  // alone.
  font.Init();
  EXPECT_FLOAT_EQ(font.DecorationThickness.Value(), 3);
  EXPECT_TRUE(font.EmphasisColor.IsCurrentColor);
  font.Family = "serif";
  font.Size = 16;
  EXPECT_EQ(font.CacheKey(), "serif:sz=16:st=0:va=0:w=400:ephs=:ephc=000000FF:ephp=0");

  // Decoration line and color are not part of the key, so fonts differing only there share it. The
  // family enters the key as written, so "Serif" and "serif" get separate keys.
  TLumoraFontDescription other = font;
  other.DecorationLine = TLumoraFontDescription::DecorationUnderline;
  other.DecorationColor = TLumoraWebColor::Create(255, 0, 0, 255);
  EXPECT_EQ(other.CacheKey(), font.CacheKey());
  other.Family = "Serif";
  EXPECT_NE(other.CacheKey(), font.CacheKey());
  other = font;
  other.Size = 16.5f;
  EXPECT_EQ(other.CacheKey(), "serif:sz=16.5:st=0:va=0:w=400:ephs=:ephc=000000FF:ephp=0");
  other.Style = 1;
  other.EmphasisStyle = "dot";
  other.EmphasisColor = TLumoraWebColor::Create(1, 2, 3, 0);
  other.EmphasisPosition = 5;
  EXPECT_EQ(other.CacheKey(), "serif:sz=16.5:st=1:va=0:w=400:ephs=dot:ephc=010203:ephp=5");
}

// Generic names match without regard to case but are not trimmed, and unknown ones come back
// unchanged. The legacy map instead answers with an empty string when it has no replacement.
TEST(FontDescription, FamilyMaps) {
  EXPECT_EQ(MapGenericFontFamily("Serif"), "Times New Roman");
  EXPECT_EQ(MapGenericFontFamily("MONOSPACE"), "Consolas");
  EXPECT_EQ(MapGenericFontFamily(" serif"), " serif");
  EXPECT_EQ(MapGenericFontFamily("Georgia"), "Georgia");
  EXPECT_EQ(MapLegacyFontFamily("Helvetica"), "Arial");
  EXPECT_EQ(MapLegacyFontFamily("MS Sans Serif"), "Microsoft Sans Serif");
  EXPECT_EQ(MapLegacyFontFamily("Arial"), "");
}

TEST(FontDescription, ResolveFontFamilyAsksInOrder) {
  struct Case {
    std::string list;
    std::set<std::string> installed;
    std::vector<std::string> asked;
    std::string answer;
  } cases[] = {
      {"Helvetica, sans-serif", {}, {"Helvetica", "Arial", "Segoe UI", "Segoe UI"}, "Arial"},
      {"Helvetica, sans-serif", {"Arial"}, {"Helvetica", "Arial"}, "Arial"},
      {"monospace", {}, {"Consolas", "Segoe UI"}, "Arial"},
      {"", {"Segoe UI"}, {"Segoe UI"}, "Segoe UI"},
      {"'Segoe UI", {"Segoe U"}, {"Segoe U"}, "Segoe U"},
      {"\"A, B\"", {}, {"B\"", "Segoe UI"}, "Arial"},
      {" , 'DejaVu Sans' ,serif",
       {"Times New Roman"},
       {"DejaVu Sans", "Times New Roman"},
       "Times New Roman"},
  };
  // With nothing installed, "Helvetica, sans-serif" asks for Helvetica, its replacement Arial,
  // Segoe UI for sans-serif, then Segoe UI again as the fallback, and ends on Arial without
  // asking. A leading quote drops the last character too, hence "Segoe U". Commas split even
  // inside quotes, so "A, B" leaves an empty first name, which is skipped, and B with its closing
  // quote.
  for (Case& c : cases) {
    FontProbe probe{c.installed, {}};
    EXPECT_EQ(ResolveFontFamily(c.list, probe.Callback()), c.answer) << c.list;
    EXPECT_EQ(probe.asked, c.asked) << c.list;
  }
  EXPECT_EQ(ResolveFontFamily("serif", nullptr), "Arial");
}

TEST(FontDescription, MonospaceLooksAtTheFirstFamilyOnly) {
  struct Case {
    std::string list;
    bool monospace;
  } cases[] = {
      {"", false},
      {"monospace", true},
      {"'monospace'", true},
      {" MONOSPACE , serif", true},
      {"Courier New, monospace", false},
      {"monospaced", false},
      {"\t\"monospace\", x", true},
  };
  // The first name is trimmed, unquoted and compared whole without regard to case, so "monospaced"
  // does not match.
  for (const Case& c : cases) EXPECT_EQ(IsMonospaceFamily(c.list), c.monospace) << c.list;
}

}  // namespace
}  // namespace lumora
