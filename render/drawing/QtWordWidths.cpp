/*
 * Answers a word's width by summing stored 64ths of a pixel, and asks Qt only for single
 * characters and for pairs not met before. The constructor decides which characters of the font
 * may be summed and picks a context letter; when either step fails, the context stays 0 and every
 * later query is refused. Width then adds the first character's own width and a Step for each
 * later one. Step fills its tables on demand, so Width changes the object even though it only
 * answers a question.
 */
#include "render/drawing/QtWordWidths.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>
#include <limits>

#include "render/drawing/PairwiseGlyphs.h"
#include "render/drawing/QtCanvas.h"

namespace lumora {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view View(const QByteArray& bytes) {
  // The view borrows the bytes, so the array must outlive it; the constructor keeps its tables in
  // named locals until the cache has answered.
  return std::string_view(bytes.constData(), size_t(bytes.size()));
}

}  // namespace

bool TLumoraQtWordWidths::IsWord(std::string_view text) {
  if (text.empty() || text.size() > kMaxWordBytes) return false;
  bool letter = false;
  for (char c : text) {
    if (IsAsciiLetter(c))
      letter = true;
    else if (!IsAsciiDigit(c) && kPunctuation.find(c) == std::string_view::npos)
      return false;
  }
  return letter;
}

TLumoraQtWordWidths::TLumoraQtWordWidths(const TLumoraQtFont& font,
                                         TLumoraPairwiseGlyphCache& faces)
    : Font(font) {
  Index.fill(-1);
  if (font.UpperCase) return;  // small capitals mix two sizes

  // Each character alone, as Qt shapes it: one glyph of one font, the
  // glyph its character map gives (no substitution), whole 64ths wide.
  int count = 0;
  for (char c = '0'; c <= '9'; ++c) Characters[size_t(count++)] = c;
  for (char c = 'A'; c <= 'Z'; ++c) Characters[size_t(count++)] = c;
  for (char c = 'a'; c <= 'z'; ++c) Characters[size_t(count++)] = c;
  for (char c : kPunctuation) Characters[size_t(count++)] = c;
  QRawFont shaping;
  std::array<QRawFont, kCharacters> raws;
  std::array<quint32, kCharacters> shaped{};
  for (int i = 0; i < kCharacters; ++i) {
    const char c = CharacterAt(i);
    QTextLayout layout;
    LayOutText(layout, std::string_view(&c, 1), font);
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // A skipped character keeps an invalid raw font and glyph 0, which the last loop rejects.
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1) continue;
    raws[size_t(i)] = runs[0].rawFont();
    shaped[size_t(i)] = runs[0].glyphIndexes()[0];
    if (!shaping.isValid()) shaping = raws[size_t(i)];
  }
  if (!shaping.isValid()) return;

  // The face's glyph of every character, whether or not this size measures
  // it whole: every font of the face then asks about the same glyphs.
  std::vector<uint16_t> glyphs(kCharacters, 0);
  for (int i = 0; i < kCharacters; ++i) {
    const QList<quint32> mapped =
        shaping.glyphIndexesForString(QString(QLatin1Char(CharacterAt(i))));
    // Glyph 0 stands for a character the face doesn't map, and is refused below.
    if (mapped.size() == 1 && mapped[0] <= std::numeric_limits<uint16_t>::max())
      glyphs[size_t(i)] = uint16_t(mapped[0]);
  }
  const QByteArray gsub = shaping.fontTable("GSUB"), gpos = shaping.fontTable("GPOS"),
                   gdef = shaping.fontTable("GDEF");
  TLumoraLayoutTables tables;
  tables.Gsub = View(gsub);
  tables.Gpos = View(gpos);
  tables.Gdef = View(gdef);
  tables.HasKernTable = !shaping.fontTable("kern").isEmpty();
  tables.HasAatTables = !shaping.fontTable("morx").isEmpty() ||
                        !shaping.fontTable("kerx").isEmpty() ||
                        !shaping.fontTable("trak").isEmpty();
  const std::vector<bool> pairwise = faces.Find(tables, glyphs);
  for (int i = 0; i < kCharacters; ++i) {
    const size_t at = size_t(i);
    // The font comparison drops characters that came from a fallback font, whose kerning these
    // tables don't describe.
    if (!pairwise[at] || !(raws[at] == shaping) || glyphs[at] == 0 || shaped[at] != glyphs[at])
      continue;
    Alone[at] = Measure(std::string_view(&Characters[at], 1));
    // Indices run to 72 (62 letters and digits, 11 punctuation marks), so they fit int8_t.
    if (Alone[at] != kNotWhole) Index[size_t(uint8_t(CharacterAt(i)))] = int8_t(i);
  }

  for (char c = 'a'; c <= 'z' && !Context; ++c)
    if (Index[size_t(uint8_t(c))] >= 0) Context = c;
  if (!Context) {
    Index.fill(-1);
    return;
  }
  AfterContext.fill(kNotMeasured);
  Steps.assign(size_t(kCharacters) * kCharacters, kNotMeasured);
}

int32_t TLumoraQtWordWidths::Measure(std::string_view text) const {
  const qreal sixtyFourths = TextAdvance(text, Font) * 64;
  // Negating the comparison also turns away NaN. Below 2^30, the difference of two measures is at
  // least INT32_MIN + 2, so it can't overflow or equal a marker value.
  if (!(std::abs(sixtyFourths) < qreal(1 << 30)) || sixtyFourths != std::floor(sixtyFourths))
    return kNotWhole;
  return int32_t(sixtyFourths);
}

// What the character adds behind the one before: measured behind the
// context letter, which keeps the run Latin, and less the run without it.
int32_t TLumoraQtWordWidths::Step(int before, int character) {
  int32_t& step = Steps[size_t(before) * kCharacters + size_t(character)];
  if (step != kNotMeasured) return step;
  int32_t& after = AfterContext[size_t(before)];
  const char three[] = {Context, CharacterAt(before), CharacterAt(character)};
  if (after == kNotMeasured) after = Measure(std::string_view(three, 2));
  const int32_t whole = Measure(std::string_view(three, 3));
  // If context and first character measure 1216 and all three 1856, the step is 640, or 10 pixels,
  // kerning included.
  step = (after == kNotWhole || whole == kNotWhole) ? kNotWhole : whole - after;
  return step;
}

bool TLumoraQtWordWidths::Width(std::string_view word, qreal& width) {
  // IsWord admits ASCII alone, which keeps the lookups within Index's 128 entries.
  if (!Context || !IsWord(word)) return false;
  int before = -1;
  int64_t sum = 0;
  for (char c : word) {
    const int index = Index[size_t(uint8_t(c))];
    if (index < 0) return false;
    const int32_t add = before < 0 ? Alone[size_t(index)] : Step(before, index);
    if (add == kNotWhole) return false;
    sum += add;
    before = index;
  }
  // Reached only when every character was answered; on refusal the caller's width is untouched.
  width = qreal(sum) / 64;
  return true;
}

}  // namespace lumora
