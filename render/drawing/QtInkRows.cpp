#include "render/drawing/QtInkRows.h"

#include <QByteArray>
#include <QChar>
#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>
#include <cstdint>

#include "render/drawing/QtCanvas.h"
#include "render/foundation/Utf8.h"

namespace lumora {

namespace {

// Lines shaped for their ink at most; longer ones are drawn in every band.
constexpr size_t kMaxShapedLineBytes = 4096;
// Lines whose shaped ink is kept at once; a page of more starts over.
constexpr size_t kMaxShapedLines = 1024;

// The font's glyph box (head table: units per em, then yMin and yMax) in
// its own pixels above the baseline; none for a table that makes no sense.
std::optional<std::pair<qreal, qreal>> HeadGlyphBox(const QRawFont& raw) {
  const QByteArray head = raw.fontTable("head");
  if (head.size() < 54) return std::nullopt;
  auto word = [&](int at) { return uint16_t((uint8_t(head[at]) << 8) | uint8_t(head[at + 1])); };
  const int unitsPerEm = word(18);
  const int yMin = int16_t(word(38)), yMax = int16_t(word(42));
  if (unitsPerEm < 16 || yMax <= yMin) return std::nullopt;
  const qreal toPixels = raw.pixelSize() / unitsPerEm;
  return std::make_pair(yMin * toPixels, yMax * toPixels);
}

bool IsMark(char32_t c) {
  const QChar::Category category = QChar::category(uint(c));
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
         category == QChar::Mark_Enclosing;
}

}  // namespace

TLumoraQtInkRows::TLumoraQtInkRows(const TLumoraQtFont& font)
    : Font(font), Raw(QRawFont::fromFont(font.Font)) {
  if (!Raw.isValid()) return;
  CoversAscii = true;
  for (char32_t c = 0x21; c < 0x7F && CoversAscii; ++c)
    CoversAscii = Raw.supportsCharacter(uint(c));
  const auto box = HeadGlyphBox(Raw);
  if (!box) return;
  // Unhinted outlines, synthetic bold and antialiasing may pass the box by
  // a little.
  const qreal slack = std::max<qreal>(1, Font.Font.pixelSize() / 16.0);
  const qreal baseline = qreal(Font.Metrics.Ascent) / Font.Scale;
  FontBox = TRows{baseline - box->second - slack, baseline - box->first + slack};
}

bool TLumoraQtInkRows::WithinFontBox(std::string_view text) const {
  for (size_t at = 0; at < text.size();) {
    if (uint8_t(text[at]) < 0x80) {
      if (!CoversAscii) return false;
      ++at;
      continue;
    }
    const char32_t c = Utf8NextCodePoint(text, at);
    if (IsMark(c) || !Raw.supportsCharacter(uint(c))) return false;
  }
  return true;
}

std::optional<TLumoraQtInkRows::TRows> TLumoraQtInkRows::Rows(std::string_view text) {
  if (FontBox && WithinFontBox(text)) return FontBox;
  if (text.size() > kMaxShapedLineBytes) return std::nullopt;
  const std::string key(text);
  if (const auto found = Shaped.find(key); found != Shaped.end()) return found->second;
  const TRows rows = ShapedRows(text);
  if (Shaped.size() >= kMaxShapedLines) Shaped.clear();
  Shaped.emplace(key, rows);
  return rows;
}

TLumoraQtInkRows::TRows TLumoraQtInkRows::ShapedRows(std::string_view text) const {
  QTextLayout layout;
  LayOutText(layout, text, Font);
  // Each glyph's own box: a run's bounding rectangle is the line's.
  QRectF ink;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < std::min(glyphs.size(), positions.size()); ++i)
      ink |= raw.boundingRect(glyphs[i]).translated(positions[i]);
  }
  // No glyph inks: nothing to find in any band.
  if (ink.isNull()) return TRows{0, 0};
  const qreal slack = std::max<qreal>(1, Font.Font.pixelSize() / 16.0);
  return TRows{ink.top() - slack, ink.bottom() + slack};
}

}  // namespace lumora
