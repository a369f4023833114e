// Fonts and text on the Qt canvas. Fonts are sized in pixels, which Qt
// keeps whole: a font is made at a whole size near the one asked for and its
// layouts are scaled by their ratio, with unhinted, unrounded advances, so
// widths follow fractional sizes exactly.
//
// Lines are placed by the font's own metrics, not Qt's line spacing: line n
// has its baseline at n times Height plus Ascent below the top, so text lands
// where the metrics handed to layout say.
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "render/drawing/QtCanvas.h"
#include "render/drawing/QtCanvasSupport.h"
#include "render/foundation/FontDescription.h"
#include "render/foundation/Limits.h"

namespace lumora {

namespace {

constexpr int32_t MinWeight = 1;
constexpr int32_t MaxWeight = 950;
// Small-capital fonts are made at a multiple of 5 pixels, so that the 80 %
// runs have a whole size too.
constexpr int SmallCapsNumerator = 4, SmallCapsDenominator = 5;

// Families that pages name after Windows fonts, and the generic family with
// which fontconfig finds what Debian has in their place.
struct TFamilyAlias {
  const char* Name;
  const char* Generic;
  QFont::StyleHint Hint;
};

constexpr TFamilyAlias FamilyAliases[] = {
    {"Consolas", "monospace", QFont::Monospace},
    {"Courier New", "monospace", QFont::Monospace},
    {"Segoe UI", "sans-serif", QFont::SansSerif},
    {"Arial", "sans-serif", QFont::SansSerif},
    {"Microsoft Sans Serif", "sans-serif", QFont::SansSerif},
    {"Times New Roman", "serif", QFont::Serif},
};

const TFamilyAlias* FindAlias(const QString& family) {
  for (const TFamilyAlias& alias : FamilyAliases)
    if (family.compare(QLatin1String(alias.Name), Qt::CaseInsensitive) == 0) return &alias;
  return nullptr;
}

// Faces drawn with the advance widths of the Windows families pages name,
// so that lines break where they break on that platform: the families
// fontconfig's own aliases put in their place, by the family they stand for.
constexpr const char* SansTwins[] = {"Liberation Sans", "Arimo", "Nimbus Sans", "Nimbus Sans L",
                                     "TeX Gyre Heros"};
constexpr const char* SerifTwins[] = {"Liberation Serif", "Tinos", "Nimbus Roman",
                                      "Nimbus Roman No9 L", "TeX Gyre Termes"};
constexpr const char* MonoTwins[] = {"Liberation Mono", "Cousine", "Nimbus Mono PS",
                                     "Nimbus Mono L", "TeX Gyre Cursor"};

struct TMetricTwins {
  const char* Name;
  std::span<const char* const> Faces;
};

constexpr TMetricTwins MetricTwins[] = {
    {"Arial", SansTwins},  {"Helvetica", SansTwins},   {"Times New Roman", SerifTwins},
    {"Times", SerifTwins}, {"Courier New", MonoTwins}, {"Courier", MonoTwins},
};

// The installed face with the metrics of family that fontconfig puts in its
// place, or an empty name when it puts none there. Qt names a family that
// several foundries make with the foundry's in brackets ("Nimbus Sans [urw]"),
// and draws the very face fontconfig chose by that name.
QString MetricTwinFace(const QString& family) {
  for (const TMetricTwins& twins : MetricTwins) {
    if (family.compare(QLatin1String(twins.Name), Qt::CaseInsensitive) != 0) continue;
    const QString face = QFontInfo(QFont(family)).family();
    const QStringView name = QStringView(face).left(face.indexOf(QLatin1String(" [")));
    const bool twin = std::any_of(twins.Faces.begin(), twins.Faces.end(), [&](const char* known) {
      return name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
    });
    return twin && QFontDatabase::hasFamily(face) ? face : QString();
  }
  return {};
}

bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

// The family Qt draws a resolved name with: itself when installed, else its
// metric twin, else what its generic family matches.
QString InstalledFamily(const QString& family) {
  if (QFontDatabase::hasFamily(family)) return family;
  if (QString twin = MetricTwinFace(family); !twin.isEmpty()) return twin;
  const TFamilyAlias* alias = FindAlias(family);
  if (!alias) return family;
  QFont generic(QString::fromLatin1(alias->Generic));
  generic.setStyleHint(alias->Hint);
  return QFontInfo(generic).family();
}

// --- Design metrics from the font's tables ---

int ReadU16(const QByteArray& table, int offset) {
  if (offset < 0 || offset + 2 > table.size()) return 0;
  return (uint8_t(table[offset]) << 8) | uint8_t(table[offset + 1]);
}

int ReadS16(const QByteArray& table, int offset) { return int16_t(ReadU16(table, offset)); }

struct TDesignMetrics {
  int UnitsPerEm = 0;
  int Ascent = 0, Descent = 0, LineGap = 0;
  int XHeight = 0;  // 0 when the font does not give it
};

// The vertical metrics FreeType and so Qt lay lines out with: the typographic
// ones when the font asks for them, else hhea's, else the Windows ones.
bool ReadDesignMetrics(const QRawFont& raw, TDesignMetrics& design) {
  const QByteArray head = raw.fontTable("head");
  const QByteArray hhea = raw.fontTable("hhea");
  const QByteArray os2 = raw.fontTable("OS/2");
  design.UnitsPerEm = ReadU16(head, 18);
  if (design.UnitsPerEm == 0) return false;
  constexpr int UseTypoMetrics = 1 << 7;
  if (os2.size() >= 78 && (ReadU16(os2, 62) & UseTypoMetrics)) {
    design.Ascent = ReadS16(os2, 68);
    design.Descent = -ReadS16(os2, 70);
    design.LineGap = ReadS16(os2, 72);
  } else if (hhea.size() >= 10 && (ReadS16(hhea, 4) != 0 || ReadS16(hhea, 6) != 0)) {
    design.Ascent = ReadS16(hhea, 4);
    design.Descent = -ReadS16(hhea, 6);
    design.LineGap = ReadS16(hhea, 8);
  } else if (os2.size() >= 78) {
    design.Ascent = ReadU16(os2, 74);
    design.Descent = ReadU16(os2, 76);
  } else {
    return false;
  }
  if (os2.size() >= 88 && ReadU16(os2, 0) >= 2) design.XHeight = ReadS16(os2, 86);
  return true;
}

void FillMetrics(const TLumoraQtFont& font, float size, TLumoraFontMetrics& metrics) {
  metrics = EstimatedFontMetrics(size);
  const QRawFont raw = QRawFont::fromFont(font.Font);
  TDesignMetrics design;
  if (!raw.isValid() || !ReadDesignMetrics(raw, design)) return;
  const float scale = size / float(design.UnitsPerEm);
  metrics.Ascent = float(design.Ascent) * scale;
  metrics.Descent = float(design.Descent) * scale;
  metrics.Height = float(design.Ascent + design.Descent + std::max(design.LineGap, 0)) * scale;
  if (design.XHeight > 0) {
    metrics.XHeight = float(design.XHeight) * scale;
  } else {
    // Fonts that do not give it have it as the top of their x.
    const QList<quint32> x = raw.glyphIndexesForString(QStringLiteral("x"));
    const qreal top = x.isEmpty() || x[0] == 0 ? 0 : -raw.pathForGlyph(x[0]).boundingRect().top();
    if (top > 0) metrics.XHeight = float(top * font.Scale);
  }
  metrics.DeriveScriptShifts();
}

// --- Fallback ---

// Characters Qt never looks for in another font.
bool IsLineBreakCharacter(char32_t c) {
  return c == '\n' || c == '\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The font to lay the text out in: the font itself, or without Qt's
// fallback when some character of the text is neither in it nor in any
// installed font and none is only in another font. The fallback would match
// every fallback family in turn to find none that has them; the font alone
// draws its own missing glyph for them. A mark may have the shaper set a
// dotted circle under it, which counts as a character of the text.
const QFont& FontForText(const QString& text, const TLumoraQtFont& font) {
  if (!font.Coverage ||
      std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
    return font.Font;
  if (!font.OwnFace) font.OwnFace = QRawFont::fromFont(font.Font);
  auto elsewhere = [&](char32_t c) {
    return !font.OwnFace->supportsCharacter(c) && font.Coverage->AnyFontHas(c);
  };
  bool unmatched = false, marks = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    marks = marks || QChar::isMark(c);
    if (IsLineBreakCharacter(c) || font.OwnFace->supportsCharacter(c)) continue;
    if (font.Coverage->AnyFontHas(c)) return font.Font;
    unmatched = true;
  }
  constexpr char32_t DottedCircle = 0x25CC;
  if (!unmatched || (marks && elsewhere(DottedCircle))) return font.Font;
  if (!font.Unmerged) {
    font.Unmerged = font.Font;
    font.Unmerged->setStyleStrategy(QFont::NoFontMerging);
  }
  return *font.Unmerged;
}

}  // namespace

// --- Layout ---

void LayOutText(QTextLayout& layout, std::string_view text, const TLumoraQtFont& font) {
  QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
  shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QList<QTextLayout::FormatRange> smaller;
  if (font.UpperCase) {
    // Unit by unit, as the capitals keep the text's length: a unit whose
    // capital differs was lower case and is set smaller.
    for (qsizetype i = 0; i < shown.size();) {
      if (shown[i].toUpper() == shown[i]) {
        ++i;
        continue;
      }
      const qsizetype start = i;
      for (; i < shown.size() && shown[i].toUpper() != shown[i]; ++i) shown[i] = shown[i].toUpper();
      smaller.append({int(start), int(i - start), {}});
    }
  }
  const QFont& face = FontForText(shown, font);
  if (!smaller.isEmpty()) {
    QFont reduced = face;
    reduced.setPixelSize(face.pixelSize() * SmallCapsNumerator / SmallCapsDenominator);
    for (QTextLayout::FormatRange& range : smaller) range.format.setFont(reduced);
  }
  layout.setText(shown);
  layout.setFont(face);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  // Advances unrounded, so widths scale with the size.
  option.setUseDesignMetrics(true);
  layout.setTextOption(option);
  layout.setFormats(smaller);
  layout.beginLayout();
  for (int index = 0;; ++index) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(kMaxTextLineWidth);
    const qreal baseline = (qreal(index) * font.Metrics.Height + font.Metrics.Ascent) / font.Scale;
    line.setPosition(QPointF(0, baseline - line.ascent()));
  }
  layout.endLayout();
}

namespace {

// No byte of the text can start a line break Qt honours (line feeds, carriage
// returns, form feeds, next line, line and paragraph separators).
bool IsOneLine(std::string_view text) {
  return text.find_first_of("\n\r\v\f\xC2\xE2") == std::string_view::npos;
}

// --- Long texts ---

// A line longer than this is shaped in pieces: Qt lays a text out whole, so
// painting a piece of a megabyte word that a clip shows shaped and drew the
// whole word every time.
constexpr size_t kLongTextBytes = 4096;
constexpr size_t kTextPieceBytes = 1024;

bool IsLongLine(std::string_view text) {
  return text.size() > kLongTextBytes && text.find('\n') == std::string_view::npos;
}

// Where the piece from start ends: after a space or between two ASCII
// characters in its second half where there is one, else at the start of a
// UTF-8 sequence.
size_t TextPieceEnd(std::string_view text, size_t start) {
  if (text.size() - start <= kTextPieceBytes) return text.size();
  const size_t end = start + kTextPieceBytes, least = start + kTextPieceBytes / 2;
  for (size_t at = end; at > least; --at)
    if (text[at - 1] == ' ') return at;
  auto ascii = [&](size_t at) { return static_cast<unsigned char>(text[at]) < 0x80; };
  for (size_t at = end; at > least; --at)
    if (ascii(at - 1) && ascii(at)) return at;
  size_t at = end;
  while (at > start + 1 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

namespace {

// The advance of line index with its trailing white space. Qt counts that
// space in the advance of the last line, but leaves most of it out of a line
// that a forced break ends (a line of NoWrap text ends at nothing else). A
// line whose first character has the paragraph's direction reaches from that
// character to the break, the trailing space included; one that starts with
// a run against the paragraph's direction keeps Qt's advance, which may lack
// that space.
qreal LineAdvance(const QTextLayout& layout, int index) {
  const QTextLine line = layout.lineAt(index);
  const qreal advance = line.horizontalAdvance();
  if (index + 1 == layout.lineCount() || line.textLength() < 2) return advance;
  const int start = line.textStart(), lineBreak = start + line.textLength() - 1;
  return std::max(advance, std::abs(line.cursorToX(lineBreak) - line.cursorToX(start)));
}

qreal LaidOutAdvance(const QTextLayout& layout) {
  qreal width = 0;
  for (int i = 0; i < layout.lineCount(); ++i) width = std::max(width, LineAdvance(layout, i));
  return width;
}

}  // namespace

qreal TextAdvance(std::string_view text, const TLumoraQtFont& font) {
  QTextLayout layout;
  LayOutText(layout, text, font);
  return LaidOutAdvance(layout);
}

TLumoraFontMetrics EstimatedFontMetrics(float size) {
  TLumoraFontMetrics metrics;
  metrics.Height = 1.2f * size;
  metrics.Ascent = 0.8f * size;
  metrics.Descent = metrics.Height - metrics.Ascent;
  metrics.XHeight = 0.5f * size;
  metrics.FontSize = size;
  metrics.ChWidth = 0.6f * size;
  metrics.DrawSpaces = true;
  metrics.DeriveScriptShifts();
  return metrics;
}

bool TLumoraQtCanvas::FontExists(const std::string& family) const {
  if (!HasGuiApplication()) return false;
  const QString name = QString::fromStdString(family);
  return FindAlias(name) || QFontDatabase::hasFamily(name) || !MetricTwinFace(name).isEmpty();
}

TLumoraFontHandle TLumoraQtCanvas::CreateFont(const TLumoraFontDescription& description,
                                              TLumoraFontMetrics& metrics) {
  metrics = TLumoraFontMetrics();
  // Qt's font database needs a GUI application.
  if (!HasGuiApplication() || !(description.Size > 0) || !std::isfinite(description.Size)) return 0;
  const float size = std::min(description.Size, kMaxFontSize);
  const std::string family = ResolveFontFamily(
      description.Family, [this](const std::string& name) { return FontExists(name); });

  auto font = std::make_unique<TLumoraQtFont>();
  font->UpperCase = description.Variant == 1;
  const int step = font->UpperCase ? SmallCapsDenominator : 1;
  const int pixels = std::max(step, int(std::nearbyint(size / float(step))) * step);
  font->Scale = qreal(size) / pixels;
  font->Font.setFamilies({InstalledFamily(QString::fromStdString(family))});
  font->Font.setPixelSize(pixels);
  font->Font.setWeight(QFont::Weight(std::clamp(description.Weight, MinWeight, MaxWeight)));
  font->Font.setItalic(description.Style == 1);
  // Unhinted outlines keep advances proportional to the size, as layout
  // expects at every zoom.
  font->Font.setHintingPreference(QFont::PreferNoHinting);
  font->Coverage = &FontCoverage;
  FillMetrics(*font, size, font->Metrics);
  metrics = font->Metrics;
  const TLumoraFontHandle handle = NextFont++;
  font->Handle = handle;
  Fonts.emplace(handle, std::move(font));
  return handle;
}

const TLumoraQtFont* TLumoraQtCanvas::FindFont(TLumoraFontHandle font) const {
  const auto found = Fonts.find(font);
  return found == Fonts.end() ? nullptr : found->second.get();
}

QFont TLumoraQtCanvas::FontOf(TLumoraFontHandle font) const {
  const TLumoraQtFont* record = FindFont(font);
  return record ? record->Font : QFont();
}

void TLumoraQtCanvas::FreeFont(TLumoraFontHandle font) {
  const auto found = Fonts.find(font);
  if (found == Fonts.end()) return;
  if (LastLayout.Font == font) LastLayout = {};
  if (found->second->WordWidths) --FontsWithWordWidths;
  Fonts.erase(found);
}

bool TLumoraQtCanvas::LoadFontData(const void* data, uint32_t size, uint64_t& handle) {
  handle = 0;
  if (!data || size == 0 || size > uint32_t(std::numeric_limits<int32_t>::max()) ||
      !HasGuiApplication())
    return false;
  const int id = QFontDatabase::addApplicationFontFromData(
      QByteArray(static_cast<const char*>(data), qsizetype(size)));
  if (id < 0) return false;
  FontCoverage.Forget();
  handle = uint64_t(id) + 1;
  return true;
}

void TLumoraQtCanvas::UnloadFontData(uint64_t handle) {
  if (handle == 0 || handle > uint64_t(std::numeric_limits<int>::max()) || !HasGuiApplication())
    return;
  if (QFontDatabase::removeApplicationFont(int(handle - 1))) FontCoverage.Forget();
}

const QTextLayout& TLumoraQtCanvas::LaidOut(std::string_view text, const TLumoraQtFont& font) {
  if (LastLayout.Font == font.Handle && LastLayout.Layout && LastLayout.Text == text)
    return *LastLayout.Layout;
  LastLayout.Font = font.Handle;
  LastLayout.Text.assign(text);
  LastLayout.Layout = std::make_unique<QTextLayout>();
  LayOutText(*LastLayout.Layout, text, font);
  return *LastLayout.Layout;
}

float TLumoraQtCanvas::MeasureText(std::string_view text, TLumoraFontHandle font) {
  const TLumoraQtFont* record = FindFont(font);
  if (!record) return 0;
  if (!IsLongLine(text)) return float(LaidOutAdvance(LaidOut(text, *record)) * record->Scale);
  // Measured as painted: piece by piece.
  qreal width = 0;
  for (size_t start = 0, end; start < text.size(); start = end) {
    end = TextPieceEnd(text, start);
    width += TextAdvance(text.substr(start, end - start), *record);
  }
  return float(width * record->Scale);
}

bool TLumoraQtCanvas::QuickTextWidth(std::string_view text, TLumoraFontHandle font, float& width) {
  if (!TLumoraQtWordWidths::IsWord(text)) return false;
  const TLumoraQtFont* record = FindFont(font);
  if (!record) return false;
  if (!record->WordWidths) {
    if (FontsWithWordWidths == kMaxFontsWithWordWidths) return false;
    record->WordWidths = std::make_unique<TLumoraQtWordWidths>(*record, PairwiseFaces);
    ++FontsWithWordWidths;
  }
  qreal advance = 0;
  if (!record->WordWidths->Width(text, advance)) return false;
  width = float(advance * record->Scale);
  return true;
}

void TLumoraQtCanvas::PaintText(std::string_view text, const TLumoraQtFont& font,
                                const TLumoraWebColor& color, float x, float y) {
  if (color.Alpha == 0 || text.empty() || !AllFinite({x, y})) return;
  const QTransform toText = QTransform(font.Scale, 0, 0, font.Scale, x, y);
  const std::optional<QRectF> ink =
      IsOneLine(text) ? LineInkRows(text, font, toText * Target->Matrix) : std::nullopt;
  QPainter* painter = ink ? ReadyWithinRows(ink->top(), ink->bottom()) : Ready();
  if (!painter) return;
  const QTransform saved = painter->worldTransform();
  // A picture painted in bands meets every line of the page in every band:
  // the lines above or below the band are not shaped.
  if (ink && OutsideClipRows(*ink)) return;
  painter->setWorldTransform(toText * saved);
  painter->setPen(ToQColor(color));
  if (!IsLongLine(text)) {
    LaidOut(text, font).draw(painter, QPointF());
  } else {
    PaintLongLine(*painter, text, font, toText * Target->Matrix);
  }
  painter->setWorldTransform(saved);
}

std::optional<QRectF> TLumoraQtCanvas::LineInkRows(std::string_view text, const TLumoraQtFont& font,
                                                   const QTransform& toImage) const {
  if (toImage.type() > QTransform::TxScale) return std::nullopt;
  if (!font.InkRows) font.InkRows = std::make_unique<TLumoraQtInkRows>(font);
  const std::optional<TLumoraQtInkRows::TRows> ink = font.InkRows->Rows(text);
  if (!ink) return std::nullopt;
  return toImage.mapRect(QRectF(0, ink->Top, 1, ink->Bottom - ink->Top));
}

bool TLumoraQtCanvas::OutsideClipRows(const QRectF& rows) const {
  const QRect clip = ClipBounds();
  // Row r holds what lies from r to r + 1.
  return clip.isEmpty() || rows.bottom() < clip.top() || rows.top() > clip.bottom() + 1;
}

// Only the pieces that reach into the clip are drawn; those before it are
// measured to place the first, those after it not looked at.
void TLumoraQtCanvas::PaintLongLine(QPainter& painter, std::string_view text,
                                    const TLumoraQtFont& font, const QTransform& toImage) {
  bool invertible = false;
  const QTransform toText = toImage.inverted(&invertible);
  const QRect clip = ClipBounds();
  if (!invertible || clip.isEmpty()) return;
  const QRectF shown = toText.mapRect(QRectF(clip));
  // Glyphs overhang their advances: a piece one em either side still counts.
  const qreal slack = font.Font.pixelSize();
  qreal at = 0;
  for (size_t start = 0, end; start < text.size() && at <= shown.right() + slack; start = end) {
    end = TextPieceEnd(text, start);
    QTextLayout layout;
    LayOutText(layout, text.substr(start, end - start), font);
    const qreal width = LaidOutAdvance(layout);
    if (at + width >= shown.left() - slack) layout.draw(&painter, QPointF(at, 0));
    at += width;
  }
}

// The box's width and height bound nothing: lines are not wrapped and text
// past the box is not clipped.
void TLumoraQtCanvas::DrawText(std::string_view text, TLumoraFontHandle font,
                               const TLumoraWebColor& color, float x, float y, float, float) {
  if (const TLumoraQtFont* record = FindFont(font)) PaintText(text, *record, color, x, y);
}

// Small capitals apply here as in MeasureText, so the text fills the width
// that was measured for it.
void TLumoraQtCanvas::DrawTextAtBaseline(std::string_view text, TLumoraFontHandle font,
                                         const TLumoraFontMetrics&, const TLumoraWebColor& color,
                                         float x, float baselineY) {
  if (const TLumoraQtFont* record = FindFont(font))
    PaintText(text, *record, color, x, baselineY - record->Metrics.Ascent);
}

void TLumoraQtCanvas::StrokeText(std::string_view text, TLumoraFontHandle font,
                                 const TLumoraFontMetrics&, const TLumoraWebColor& color,
                                 float strokeWidth, float x, float baselineY) {
  const TLumoraQtFont* record = FindFont(font);
  if (!record || text.empty() || !(strokeWidth > 0) || color.Alpha == 0 ||
      !AllFinite({strokeWidth, x, baselineY}))
    return;
  // The glyphs' own outlines, shaped as drawn text is.
  QPainterPath outline;
  for (const QGlyphRun& run : LaidOut(text, *record).glyphRuns()) {
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
      outline.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i]));
  }
  outline = QTransform(record->Scale, 0, 0, record->Scale, x, baselineY - record->Metrics.Ascent)
                .map(outline);
  QPen pen(QBrush(ToQColor(color)), strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  pen.setMiterLimit(10);
  StrokeShape(outline, pen);
}

// Whole CSS pixels, cut toward zero.
float TLumoraQtCanvas::PtToPx(float points) {
  const float pixels = points * 96 / 72;
  return std::isfinite(pixels) ? std::trunc(pixels) : 0;
}

}  // namespace lumora
