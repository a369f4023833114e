// Words measured from their pairs: the same widths as Qt's layout of the
// whole word, in every installed family, size and style, and the layout
// tables that rule a font's glyphs out.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <random>
#include <string>
#include <vector>

#include "render/drawing/PairwiseGlyphs.h"
#include "render/drawing/QtCanvas.h"
#include "render/foundation/Limits.h"
#include "tools/fuzz/CraftedLayoutTables.h"

namespace lumora {
namespace {

// Random words of letters and digits, with the pairs kerning fonts adjust
// most (capitals before round letters, digits) over-represented.
std::vector<std::string> RandomWords(size_t count, unsigned seed) {
  const std::string alphabet =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzAVTWYLPFoeacy1.,;:!?'\"()-";
  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> length(1, 12), pick(0, alphabet.size() - 1);
  std::vector<std::string> words;
  for (size_t i = 0; i < count; ++i) {
    std::string word;
    for (size_t n = length(random); n > 0; --n) word += alphabet[pick(random)];
    words.push_back(word);
  }
  return words;
}

TEST(QtWordWidths, EqualTheWholeWordsLayoutInEveryFamilyAndStyle) {
  TLumoraQtCanvas canvas;
  const std::vector<std::string> words = RandomWords(400, 7);
  int fonts = 0;
  for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Liberation Sans",
                             "Liberation Serif", "Liberation Mono", "Times New Roman"}) {
    for (auto [size, weight, style] : {std::tuple{16.f, 400, 0},
                                       {13.3f, 700, 0},
                                       {7.f, 400, 1},
                                       {37.5f, 700, 1},
                                       {100.f, 300, 0}}) {
      TLumoraFontDescription description;
      description.Family = family;
      description.Size = size;
      description.Weight = weight;
      description.Style = uint8_t(style);
      TLumoraFontMetrics metrics;
      const TLumoraFontHandle font = canvas.CreateFont(description, metrics);
      ASSERT_NE(font, 0u);
      int answered = 0;
      for (const std::string& word : words) {
        float quick = 0;
        if (!canvas.QuickTextWidth(word, font, quick)) continue;
        ++answered;
        // Bit for bit: pages lay out the same either way.
        ASSERT_EQ(quick, canvas.MeasureText(word, font)) << family << " " << size << " " << word;
      }
      if (std::string(family).starts_with("DejaVu")) {
        EXPECT_GT(answered, 0) << family << " " << size;
      }
      fonts += answered > 0;
      canvas.DeleteFont(font);
    }
  }
  EXPECT_GT(fonts, 0);
}

// The pairs carry the font's kerning: a kerned pair is narrower than its
// two letters apart, and a word holding it narrower by as much.
TEST(QtWordWidths, PairsCarryTheKerning) {
  TLumoraQtCanvas canvas;
  TLumoraFontDescription description;
  description.Family = "DejaVu Serif";
  description.Size = 40;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = canvas.CreateFont(description, metrics);
  float av = 0, a = 0, v = 0, xavx = 0;
  ASSERT_TRUE(canvas.QuickTextWidth("AV", font, av));
  ASSERT_TRUE(canvas.QuickTextWidth("A", font, a));
  ASSERT_TRUE(canvas.QuickTextWidth("V", font, v));
  EXPECT_LT(av, a + v - 1);
  EXPECT_EQ(av, canvas.MeasureText("AV", font));
  ASSERT_TRUE(canvas.QuickTextWidth("xAVx", font, xavx));
  EXPECT_EQ(xavx, canvas.MeasureText("xAVx", font));
  canvas.DeleteFont(font);
}

TEST(QtWordWidths, OnlyWordsOfLettersAndDigitsWithALetter) {
  for (const char* word : {"a", "r10c4", "Width", "x1", "Z", "(end.)", "don't", "-x-"})
    EXPECT_TRUE(TLumoraQtWordWidths::IsWord(word)) << word;
  const std::string tooLong(TLumoraQtWordWidths::kMaxWordBytes + 1, 'a');
  for (std::string word :
       {std::string(), std::string("123"), std::string("a b"), std::string("..."),
        std::string("caf\xC3\xA9"), std::string("a/b"), std::string("a\n"), tooLong})
    EXPECT_FALSE(TLumoraQtWordWidths::IsWord(word)) << word;

  // Small capitals mix two sizes in a word: laid out whole.
  TLumoraQtCanvas canvas;
  TLumoraFontDescription description;
  description.Family = "DejaVu Sans";
  description.Size = 20;
  description.Variant = 1;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = canvas.CreateFont(description, metrics);
  float width = 0;
  EXPECT_FALSE(canvas.QuickTextWidth("word", font, width));
  canvas.DeleteFont(font);
}

// Each font's pairs take memory: past a bound, fonts measure word by word
// until one holding pairs is deleted.
TEST(QtWordWidths, FontsHoldingPairsAreBounded) {
  TLumoraQtCanvas canvas;
  std::vector<TLumoraFontHandle> fonts;
  float width = 0;
  for (size_t i = 0; i < TLumoraQtCanvas::kMaxFontsWithWordWidths; ++i) {
    TLumoraFontDescription description;
    description.Family = "DejaVu Sans";
    description.Size = 8 + float(i);
    TLumoraFontMetrics metrics;
    fonts.push_back(canvas.CreateFont(description, metrics));
    ASSERT_TRUE(canvas.QuickTextWidth("word", fonts.back(), width)) << i;
  }
  TLumoraFontDescription description;
  description.Family = "DejaVu Sans";
  description.Size = 7;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle last = canvas.CreateFont(description, metrics);
  EXPECT_FALSE(canvas.QuickTextWidth("word", last, width));
  EXPECT_GT(canvas.TextWidth("word", last), 0);
  canvas.DeleteFont(fonts.front());
  EXPECT_TRUE(canvas.QuickTextWidth("word", last, width));
  EXPECT_EQ(width, canvas.MeasureText("word", last));
}

// A face's layout tables are read once for all its fonts: its sizes share
// the reading, another file is read anew, and the faces kept are bounded.
TEST(QtWordWidths, FontsOfOneFaceShareOneReadingOfItsTables) {
  TLumoraQtCanvas canvas;
  auto measure = [&](const char* family, float size, int weight) {
    TLumoraFontDescription description;
    description.Family = family;
    description.Size = size;
    description.Weight = weight;
    TLumoraFontMetrics metrics;
    const TLumoraFontHandle font = canvas.CreateFont(description, metrics);
    float width = 0;
    EXPECT_TRUE(canvas.QuickTextWidth("word", font, width)) << family << " " << size;
    EXPECT_EQ(width, canvas.MeasureText("word", font));
    canvas.DeleteFont(font);
    return canvas.FaceTableReadings();
  };
  for (float size : {7.f, 13.3f, 16.f, 40.f, 100.f})
    EXPECT_EQ(measure("DejaVu Sans", size, 400), 1u);
  EXPECT_EQ(measure("DejaVu Sans", 16, 700), 2u);
  EXPECT_EQ(measure("DejaVu Sans", 20, 400), 2u);

  TLumoraPairwiseGlyphCache cache;
  const uint16_t glyphs[] = {10, 11};
  auto find = [&](size_t face) {
    const std::string table = "face " + std::to_string(face);
    cache.Find({table, {}, {}}, glyphs);
    return cache.Readings();
  };
  for (size_t face = 0; face <= kMaxFacesWithPairwiseGlyphs; ++face)
    EXPECT_EQ(find(face), face + 1);
  EXPECT_EQ(find(kMaxFacesWithPairwiseGlyphs), kMaxFacesWithPairwiseGlyphs + 1);
  EXPECT_EQ(find(0), kMaxFacesWithPairwiseGlyphs + 2);
}

// --- Layout tables built by hand ---

using TTableWriter = fuzzcheck::TLayoutTableWriter;

struct TLookup {
  uint16_t Type, Flags;
  std::string Subtable;
};

// A GSUB or GPOS table: script latn, whose language turns on one feature
// (tag as given) that names the first lookup; each lookup has one subtable.
std::string LayoutTable(const char* feature, const std::vector<TLookup>& lookups) {
  TTableWriter t;
  // Header: version, then script, feature and lookup lists at 10, 30, 44.
  t.U16(1).U16(0).U16(10).U16(30).U16(44);
  // Script list at 10: one script, 'latn', at 8 from the list.
  t.U16(1).Tag("latn").U16(8);
  // Script at 18: default language at 4, no other languages.
  t.U16(4).U16(0);
  // Language at 22: no order, no required feature, one feature: 0.
  t.U16(0).U16(0xFFFF).U16(1).U16(0);
  // Feature list at 30: one feature at 8, which names lookup 0.
  t.U16(1).Tag(feature).U16(8);
  t.U16(0).U16(1).U16(0);
  // Lookup list at 44, each lookup's subtable right after its 8 bytes.
  t.U16(uint32_t(lookups.size()));
  size_t at = 2 + 2 * lookups.size();
  for (const TLookup& lookup : lookups) {
    t.U16(uint32_t(at));
    at += 8 + lookup.Subtable.size();
  }
  for (const TLookup& lookup : lookups) {
    t.U16(lookup.Type).U16(lookup.Flags).U16(1).U16(8);
    t.Bytes += lookup.Subtable;
  }
  return t.Bytes;
}

std::string LayoutTable(const char* feature, uint16_t lookupType, uint16_t flags,
                        const std::string& subtable) {
  return LayoutTable(feature, {{lookupType, flags, subtable}});
}

// A coverage of the glyphs, format 1.
std::string Coverage(std::initializer_list<uint16_t> glyphs) {
  TTableWriter t;
  t.U16(1).U16(uint32_t(glyphs.size()));
  for (uint16_t glyph : glyphs) t.U16(glyph);
  return t.Bytes;
}

// A subtable that starts with its format and a coverage at 4 or 6 (the
// coverage right after the header the caller gives).
std::string WithCoverage(TTableWriter header, std::initializer_list<uint16_t> glyphs) {
  std::string bytes = header.Bytes;
  return bytes + Coverage(glyphs);
}

std::vector<bool> Pairwise(const TLumoraLayoutTables& tables) {
  const std::vector<uint16_t> glyphs = {10, 11, 12, 13};
  return FindPairwiseGlyphs(tables, glyphs);
}

TEST(PairwiseGlyphs, SubstitutionsPositioningAndClassesRuleGlyphsOut) {
  const std::vector<bool> all = {true, true, true, true};
  // Single substitution format 1 of glyph 11: coverage at 6.
  const std::string singleSubstitution =
      LayoutTable("liga", 1, 0, WithCoverage(TTableWriter().U16(1).U16(6).U16(1), {11}));
  // Pair kerning, format 1, coverage at 10 (after four fields).
  auto pairs = [](uint16_t secondFormat, uint16_t flags, std::initializer_list<uint16_t> glyphs) {
    return LayoutTable(
        "kern", 2, flags,
        WithCoverage(TTableWriter().U16(1).U16(10).U16(4).U16(secondFormat).U16(0), glyphs));
  };
  const std::string firstOnly = pairs(0, 0, {10, 12});
  const std::string bothGlyphs = pairs(4, 0, {12});
  const std::string skippingBases = pairs(0, 2, {13});
  // Mark to base: the marks' coverage first.
  const std::string markToBase =
      LayoutTable("mark", 4, 0, WithCoverage(TTableWriter().U16(1).U16(4), {13}));
  // The same substitution where only a feature pages ask for names it, and
  // where a contextual rule at glyph 10 that 'calt' turns on names it.
  const std::string singleSubstitutionAsked =
      LayoutTable("salt", 1, 0, WithCoverage(TTableWriter().U16(1).U16(6).U16(1), {11}));
  auto nested = [&](const char* feature) {
    // Chained context format 3: no backtrack, one input glyph (coverage at
    // 16), no lookahead, one record: at the input glyph, lookup 1.
    const std::string context =
        WithCoverage(TTableWriter().U16(3).U16(0).U16(1).U16(16).U16(0).U16(1).U16(0).U16(1), {10});
    const std::string single = WithCoverage(TTableWriter().U16(1).U16(6).U16(1), {11});
    return LayoutTable(feature, {{6, 0, context}, {1, 0, single}});
  };
  const std::string nestedOn = nested("calt"), nestedAsked = nested("salt");
  const std::string truncated = singleSubstitution.substr(0, 52);
  const std::string coverageCut = singleSubstitution.substr(0, singleSubstitution.size() - 1);
  // Glyph classes: 12 a ligature, 13 a mark, 10 a base.
  TTableWriter gdef;
  gdef.U16(1).U16(0).U16(12).U16(0).U16(0).U16(0);
  gdef.U16(2).U16(3).U16(10).U16(10).U16(1).U16(12).U16(12).U16(2).U16(13).U16(13).U16(3);

  struct TCase {
    const char* What;
    TLumoraLayoutTables Tables;
    std::vector<bool> Expected;
  };
  const TCase cases[] = {
      {"no tables", {}, all},
      {"a substitution", {singleSubstitution, {}, {}}, {true, false, true, true}},
      {"a substitution only pages ask for", {singleSubstitutionAsked, {}, {}}, all},
      {"a substitution a contextual rule names", {nestedOn, {}, {}}, {false, false, true, true}},
      {"a contextual rule only pages ask for", {nestedAsked, {}, {}}, all},
      {"kerning of the first glyph", {{}, firstOnly, {}, true}, all},
      {"kerning of both glyphs", {{}, bothGlyphs, {}}, {true, true, false, true}},
      {"kerning that skips bases", {{}, skippingBases, {}}, {true, true, true, false}},
      {"marks", {{}, markToBase, {}}, {true, true, true, false}},
      {"ligature and mark classes", {{}, {}, gdef.Bytes}, {true, true, false, false}},
      {"legacy kerning only", {{}, {}, {}, true}, {false, false, false, false}},
      {"legacy kerning, positioning without 'kern'",
       {{}, markToBase, {}, true},
       {false, false, false, false}},
      {"shaped by AAT tables", {{}, {}, {}, false, true}, {false, false, false, false}},
      {"a truncated table", {truncated, {}, {}}, {false, false, false, false}},
      {"a coverage past the end", {coverageCut, {}, {}}, {false, false, false, false}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Pairwise(c.Tables), c.Expected) << c.What;

  // Fonts come from pages: cut or scrambled tables are read within bounds
  // and rule out no more than the whole font.
  std::mt19937 random(5);
  for (const std::string& table : {nestedOn, firstOnly, gdef.Bytes}) {
    for (size_t cut = 0; cut < table.size(); ++cut) {
      const std::string part = table.substr(0, cut);
      Pairwise({part, part, part, true});
    }
    for (int i = 0; i < 500; ++i) {
      std::string scrambled = table;
      scrambled[random() % scrambled.size()] = char(random());
      scrambled[random() % scrambled.size()] = char(random());
      Pairwise({scrambled, scrambled, scrambled});
    }
  }
}

// Tables whose offsets send many records to one large part, as a page's
// font may: the reading stops within its bound and rules the whole font out,
// so its words are laid out whole.
TEST(PairwiseGlyphs, SharedPartsCostNoMoreThanTheirBound) {
  for (const std::string& table :
       {fuzzcheck::SharedFeatureTable(), fuzzcheck::SharedSubtableTable()})
    EXPECT_EQ(Pairwise({table, {}, {}}), std::vector<bool>(4, false)) << table.size();
}

}  // namespace
}  // namespace lumora
