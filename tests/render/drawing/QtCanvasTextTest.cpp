// Fonts and text on the Qt canvas: font records and their metrics, family
// resolution, memory fonts, measuring, and where drawn text lands.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/render/drawing/PixelTestSupport.h"

namespace lumora::testing {
namespace {

// DejaVu comes with the system's font package, so these figures are its own:
// 2048 units a em, ascent 1901, descent 483, no line gap, x-height 1120.
const char* const DejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TLumoraFontDescription Font(const std::string& family, float size, int32_t weight = 400,
                            uint8_t variant = 0) {
  TLumoraFontDescription description;
  description.Family = family;
  description.Size = size;
  description.Weight = weight;
  description.Variant = variant;
  return description;
}

struct TFontOnCanvas {
  TFontOnCanvas(TLumoraCanvas& canvas, const TLumoraFontDescription& description)
      : Canvas(canvas), Handle(canvas.CreateFont(description, Metrics)) {}
  ~TFontOnCanvas() { Canvas.DeleteFont(Handle); }
  float Width(std::string_view text) { return Canvas.MeasureText(text, Handle); }

  TLumoraCanvas& Canvas;
  TLumoraFontMetrics Metrics;
  TLumoraFontHandle Handle;
};

TEST(QtCanvasFonts, WeightsClampToTheRangeFontsHave) {
  TLumoraQtCanvas canvas;
  for (auto [asked, made] :
       {std::pair{0, 1}, {-5, 1}, {1, 1}, {700, 700}, {950, 950}, {1000, 950}}) {
    TFontOnCanvas font(canvas, Font("DejaVu Sans", 16, asked));
    ASSERT_NE(font.Handle, 0u);
    EXPECT_EQ(canvas.FontOf(font.Handle).weight(), made) << asked;
  }
}

TEST(QtCanvasFonts, MetricsComeFromTheFontsDesignUnits) {
  TLumoraQtCanvas canvas;
  TFontOnCanvas font(canvas, Font("DejaVu Sans", 20));
  ASSERT_NE(font.Handle, 0u);
  const TLumoraFontMetrics& m = font.Metrics;
  EXPECT_FLOAT_EQ(m.FontSize, 20);
  EXPECT_NEAR(m.Ascent, 1901 * 20 / 2048.0, 1e-4);
  EXPECT_NEAR(m.Descent, 483 * 20 / 2048.0, 1e-4);
  EXPECT_NEAR(m.Height, (1901 + 483) * 20 / 2048.0, 1e-4);
  EXPECT_NEAR(m.XHeight, 1120 * 20 / 2048.0, 1e-4);
  EXPECT_FLOAT_EQ(m.ChWidth, 12);
  EXPECT_TRUE(m.DrawSpaces);
  EXPECT_FLOAT_EQ(m.SuperShift, 0.35f * m.Ascent);
}

TEST(QtCanvasFonts, AFontWithoutDesignMetricsGetsTheEstimate) {
  const TLumoraFontMetrics m = EstimatedFontMetrics(20);
  EXPECT_FLOAT_EQ(m.Height, 24);
  EXPECT_FLOAT_EQ(m.Ascent, 16);
  EXPECT_FLOAT_EQ(m.Descent, 8);
  EXPECT_FLOAT_EQ(m.XHeight, 10);
  EXPECT_FLOAT_EQ(m.ChWidth, 12);
  EXPECT_FLOAT_EQ(m.FontSize, 20);
}

TEST(QtCanvasFonts, SizesWithoutAFontMakeNone) {
  TLumoraQtCanvas canvas;
  for (float size : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::infinity()}) {
    TLumoraFontMetrics metrics;
    metrics.Ascent = 5;
    EXPECT_EQ(canvas.CreateFont(Font("DejaVu Sans", size), metrics), 0u) << size;
    EXPECT_EQ(metrics.Ascent, 0);
  }
  EXPECT_EQ(canvas.MeasureText("text", 0), 0);
  EXPECT_EQ(canvas.MeasureText("text", 12345), 0);
}

TEST(QtCanvasFonts, FractionalSizesKeepTheirValue) {
  TLumoraQtCanvas canvas;
  TFontOnCanvas small(canvas, Font("DejaVu Sans", 10.5f));
  TFontOnCanvas large(canvas, Font("DejaVu Sans", 21));
  const float smallWidth = small.Width("Fractional sizes");
  EXPECT_GT(smallWidth, 0);
  EXPECT_NEAR(large.Width("Fractional sizes") / smallWidth, 2.0, 0.005);
}

TEST(QtCanvasFonts, GenericAndWindowsFamiliesResolveToInstalledFonts) {
  TLumoraQtCanvas canvas;
  EXPECT_TRUE(canvas.FontExists("DejaVu Sans"));
  EXPECT_TRUE(canvas.FontExists("Consolas"));  // stands for the monospace font
  EXPECT_FALSE(canvas.FontExists("No Such Family"));

  // Every character of a monospace font has one advance.
  TFontOnCanvas mono(canvas, Font("No Such Family, monospace", 20));
  EXPECT_FLOAT_EQ(mono.Width("iiii"), mono.Width("MMMM"));
  // An unknown list ends on the sans-serif font.
  TFontOnCanvas sans(canvas, Font("sans-serif", 20));
  TFontOnCanvas unknown(canvas, Font("'No Such Family'", 20));
  TFontOnCanvas serif(canvas, Font("serif", 20));
  const std::string text = "Resolved families";
  EXPECT_FLOAT_EQ(unknown.Width(text), sans.Width(text));
  EXPECT_NE(serif.Width(text), sans.Width(text));
  EXPECT_NE(mono.Width(text), sans.Width(text));
}

// The family fontconfig puts first for a name, as a page's fallback meets it.
std::string FontconfigFamily(const std::string& name) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string family;
  FcChar8* value = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
    family = reinterpret_cast<const char*>(value);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return family;
}

// A family Qt names without the foundry it adds where several make one
// ("Nimbus Sans [urw]").
std::string FamilyOf(const QFont& font) {
  const QString family = QFontInfo(font).family();
  return family.left(family.indexOf(QLatin1String(" ["))).toStdString();
}

// Families that fontconfig's aliases give the advances of the Windows ones.
bool IsMetricTwin(const std::string& face, const std::vector<std::string>& twins) {
  return std::find(twins.begin(), twins.end(), face) != twins.end();
}

const std::vector<std::string> SansTwins = {"Liberation Sans", "Arimo", "Nimbus Sans",
                                            "Nimbus Sans L", "TeX Gyre Heros"};
const std::vector<std::string> SerifTwins = {"Liberation Serif", "Tinos", "Nimbus Roman",
                                             "Nimbus Roman No9 L", "TeX Gyre Termes"};
const std::vector<std::string> MonoTwins = {"Liberation Mono", "Cousine", "Nimbus Mono PS",
                                            "Nimbus Mono L", "TeX Gyre Cursor"};

// Windows families, in any case of their name and the default serif family
// with them, are drawn in the face fontconfig puts in their place when that
// face has their advances (Liberation here, Nimbus where the PostScript
// fonts are installed); the generic families in what fontconfig matches.
TEST(QtCanvasFonts, WindowsFamiliesAreDrawnInTheirMetricTwins) {
  TLumoraQtCanvas canvas;
  const struct {
    const char* Family;
    const char* AskedOf;                    // the name fontconfig is asked about
    const std::vector<std::string>* Twins;  // null for a generic family
  } cases[] = {
      {"Arial", "Arial", &SansTwins},
      {"helvetica", "Helvetica", &SansTwins},
      {"'Times New Roman'", "Times New Roman", &SerifTwins},
      {"Times", "Times", &SerifTwins},
      {"serif", "Times New Roman", &SerifTwins},
      {"'Courier New'", "Courier New", &MonoTwins},
      {"COURIER", "Courier", &MonoTwins},
      {"sans-serif", "sans-serif", nullptr},
      {"Segoe UI", "sans-serif", nullptr},
      {"monospace", "monospace", nullptr},
  };
  const std::string text = "Resolved families";
  for (const auto& c : cases) {
    const std::string face = FontconfigFamily(c.AskedOf);
    if (c.Twins && !IsMetricTwin(face, *c.Twins)) continue;  // the generic fallback draws it
    if (c.Twins) {
      EXPECT_TRUE(canvas.FontExists(c.AskedOf)) << c.Family;
    }
    TFontOnCanvas asked(canvas, Font(c.Family, 20));
    TFontOnCanvas own(canvas, Font("'" + face + "'", 20));
    EXPECT_EQ(FamilyOf(canvas.FontOf(asked.Handle)), face) << c.Family;
    EXPECT_FLOAT_EQ(asked.Width(text), own.Width(text)) << c.Family;
  }
}

// Whatever twin draws them, lines in these families take the widths
// chromium gives them.
TEST(QtCanvasFonts, WindowsFamiliesTakeChromiumsWidths) {
  TLumoraQtCanvas canvas;
  const struct {
    const char* Family;
    float Width;  // chromium's, at 16 px
  } cases[] = {
      {"Arial", 317}, {"Helvetica", 317},   {"Times New Roman", 290},
      {"Times", 290}, {"Courier New", 413}, {"Courier", 413},
  };
  for (const auto& c : cases) {
    TFontOnCanvas font(canvas, Font(c.Family, 16));
    EXPECT_NEAR(font.Width("The quick brown fox jumps over the lazy dog"), c.Width, 0.02 * c.Width)
        << c.Family;
  }
}

TEST(QtCanvasText, MeasuredWidthsIncludeTrailingSpaces) {
  TLumoraQtCanvas canvas;
  TFontOnCanvas font(canvas, Font("DejaVu Sans", 20));
  const float word = font.Width("word");
  const float space = font.Width(" ");
  EXPECT_GT(space, 0);
  EXPECT_NEAR(font.Width("word  "), word + 2 * space, 0.01);
  EXPECT_EQ(font.Width(""), 0);
  // Lines measure as the widest of them.
  EXPECT_NEAR(font.Width("word\nword word"), font.Width("word word"), 0.01);
}

// The canvas keeps the last text it laid out: only the same text in the
// same font finds it, a freed font's layout is gone even when the next
// font's record takes its place, and a kept layout paints as a new one.
TEST(QtCanvasText, TheLastLayoutServesItsOwnTextAndFontOnly) {
  TLumoraQtCanvas fresh;
  TFontOnCanvas fresh30(fresh, Font("DejaVu Sans", 30));
  TLumoraQtCanvas canvas;
  {
    TFontOnCanvas font20(canvas, Font("DejaVu Sans", 20));
    EXPECT_NEAR(font20.Width("word word"), fresh30.Width("word word") * 2 / 3, 0.01);
  }
  TFontOnCanvas font30(canvas, Font("DejaVu Sans", 30));
  EXPECT_EQ(font30.Width("word word"), fresh30.Width("word word"));
  EXPECT_EQ(font30.Width("word wordy"), fresh30.Width("word wordy"));

  TPixelFrame measuredFirst(300, 60), paintedOnly(300, 60);
  TFontOnCanvas one(measuredFirst.Canvas, Font("DejaVu Sans", 30));
  TFontOnCanvas other(paintedOnly.Canvas, Font("DejaVu Sans", 30));
  one.Width("Tint well");
  measuredFirst.Canvas.DrawTextAtBaseline("Tint well", one.Handle, one.Metrics, Red, 5, 40);
  paintedOnly.Canvas.DrawTextAtBaseline("Tint well", other.Handle, other.Metrics, Red, 5, 40);
  EXPECT_EQ(measuredFirst.Finish(), paintedOnly.Finish());
}

TEST(QtCanvasText, SmallCapitalsSetLowerCaseAsCapitalsAtFourFifths) {
  TLumoraQtCanvas canvas;
  for (float size : {20.0f, 13.0f}) {
    SCOPED_TRACE(size);
    TFontOnCanvas caps(canvas, Font("DejaVu Sans", size, 400, 1));
    TFontOnCanvas full(canvas, Font("DejaVu Sans", size));
    TFontOnCanvas reduced(canvas, Font("DejaVu Sans", size * 0.8f));
    EXPECT_NEAR(caps.Width("Hello"), full.Width("H") + reduced.Width("ELLO"), 0.05);
    EXPECT_NEAR(caps.Width("ABC"), full.Width("ABC"), 0.05);
    // Units without a capital of their own, such as digits, keep the full size.
    EXPECT_NEAR(caps.Width("a1b"), reduced.Width("A") + full.Width("1") + reduced.Width("B"), 0.05);
    EXPECT_FLOAT_EQ(caps.Metrics.Ascent, full.Metrics.Ascent);
  }
}

// A text with a character that only another installed font has (Arabic and
// an emoji, in DejaVu) is drawn and measured as Qt's fallback draws it,
// whatever else it holds.
TEST(QtCanvasText, CharactersOfOtherFontsComeThroughQtsFallback) {
  for (const char* text : {"abc", "\u0628\u0378", "\u0378\U0001F600 x"}) {
    SCOPED_TRACE(text);
    TPixelFrame frame(160, 40);
    TFontOnCanvas font(frame.Canvas, Font("Liberation Sans", 20));
    ASSERT_NE(font.Handle, 0u);
    const float width = font.Width(text);
    frame.Canvas.DrawTextAtBaseline(text, font.Handle, font.Metrics, Red, 5, 28);

    QTextLayout layout(QString::fromUtf8(text), frame.Canvas.FontOf(font.Handle));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1000);
    line.setPosition(QPointF(0, font.Metrics.Ascent - line.ascent()));
    layout.endLayout();
    QImage expected(160, 40, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(QColor(255, 0, 0));
    layout.draw(&painter, QPointF(5, 28 - font.Metrics.Ascent));
    painter.end();

    EXPECT_EQ(width, float(line.horizontalAdvance()));
    EXPECT_EQ(frame.Finish(), expected);
  }
}

// Characters that no installed font has (unassigned ones) take the font's
// own missing glyph, in small capitals at the full size.
TEST(QtCanvasText, CharactersNoFontHasTakeTheFontsMissingGlyph) {
  TLumoraQtCanvas canvas;
  TFontOnCanvas font(canvas, Font("Liberation Sans", 20));
  const QList<QPointF> missing =
      QRawFont::fromFont(canvas.FontOf(font.Handle))
          .advancesForGlyphIndexes(QList<quint32>{0}, QRawFont::UseDesignMetrics);
  ASSERT_EQ(missing.size(), 1);
  const float box = float(missing[0].x());
  ASSERT_GT(box, 0);
  EXPECT_FLOAT_EQ(font.Width("\u0378\u0379"), 2 * box);
  EXPECT_NEAR(font.Width("ab \u0378 cd"), font.Width("ab ") + box + font.Width(" cd"), 0.01);

  TFontOnCanvas caps(canvas, Font("Liberation Sans", 20, 400, 1));
  TFontOnCanvas reduced(canvas, Font("Liberation Sans", 16));
  EXPECT_NEAR(caps.Width("a\u0378"), reduced.Width("A") + box, 0.05);
}

TEST(QtCanvasText, PointsConvertToWholePixels) {
  TLumoraQtCanvas canvas;
  EXPECT_EQ(canvas.PtToPx(12), 16);
  EXPECT_EQ(canvas.PtToPx(10), 13);
  EXPECT_EQ(canvas.PtToPx(std::numeric_limits<float>::infinity()), 0);
}

TEST(QtCanvasText, TextLandsOnTheBaselineItsMetricsGive) {
  // H stands on the baseline and reaches the cap height, 1493 of 2048 units.
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    TPixelFrame atBaseline(int(100 * scale), int(80 * scale), scale);
    TFontOnCanvas font(atBaseline.Canvas, Font("DejaVu Sans", 40));
    atBaseline.Canvas.DrawTextAtBaseline("H", font.Handle, font.Metrics, Red, 10, 60);
    const TInk ink = InkOf(atBaseline.Finish());
    ASSERT_FALSE(ink.Empty());
    EXPECT_EQ(ink.Bottom, int(60 * scale) - 1);
    EXPECT_NEAR(ink.Top, (60 - 1493 * 40 / 2048.0) * scale, 1.0);
    EXPECT_NEAR(ink.Left, 10 * scale + 201 * 40 / 2048.0 * scale, 1.5);  // H's left bearing

    // DrawText puts the first line's top at y, its baseline an ascent lower;
    // a second line lies one line height below.
    TPixelFrame atTop(int(100 * scale), int(80 * scale), scale);
    TFontOnCanvas same(atTop.Canvas, Font("DejaVu Sans", 40));
    atTop.Canvas.DrawText("H", same.Handle, Red, 10, 60 - same.Metrics.Ascent, 100, 100);
    EXPECT_EQ(atTop.Finish(), atBaseline.Finish());
  }
}

TEST(QtCanvasText, LinesFollowOneAnotherByTheLineHeight) {
  TPixelFrame frame(100, 120);
  TFontOnCanvas font(frame.Canvas, Font("DejaVu Sans", 20));
  frame.Canvas.DrawText("H\nH", font.Handle, Red, 10, 10, 100, 100);
  const TInk ink = InkOf(frame.Finish());
  EXPECT_EQ(ink.Bottom, int(10 + font.Metrics.Ascent + font.Metrics.Height));
}

// A line of tens of thousands of glyphs is measured and drawn in pieces;
// the pieces a clip shows land where the whole line puts them, in the frame
// and inside a group whose layer starts part way along.
TEST(QtCanvasText, LongLinesDrawThePiecesTheClipShows) {
  const std::string line(20000, 'H');
  TPixelFrame frame(60, 40);
  TFontOnCanvas font(frame.Canvas, Font("DejaVu Sans", 20));
  const float advance = font.Width("HHHHHHHHHH") / 10;
  EXPECT_NEAR(font.Width(line), advance * 20000, advance * 0.01);
  const float middle = -advance * 10000;
  frame.Canvas.DrawText(line, font.Handle, Red, middle, 5, 60, 30);
  const TInk whole = InkOf(frame.Finish());
  EXPECT_LE(whole.Left, 2);
  EXPECT_GE(whole.Right, 57);

  TPixelFrame grouped(60, 40);
  TFontOnCanvas same(grouped.Canvas, Font("DejaVu Sans", 20));
  grouped.Canvas.SaveState();
  grouped.Canvas.ClipRect(TLumoraPosition{30, 0, 30, 40}, TLumoraBorderRadii());
  grouped.Canvas.PushOpacity(1);
  grouped.Canvas.DrawText(line, same.Handle, Red, middle, 5, 60, 30);
  grouped.Canvas.PopOpacity();
  grouped.Canvas.RestoreState();
  const TInk clipped = InkOf(grouped.Finish());
  EXPECT_GE(clipped.Left, 30);
  EXPECT_LE(clipped.Left, 30 + advance);
  EXPECT_GE(clipped.Right, 57);
}

TEST(QtCanvasText, TransparentTextAndTextWithoutAFontDrawNothing) {
  TPixelFrame frame(60, 40);
  TFontOnCanvas font(frame.Canvas, Font("DejaVu Sans", 20));
  frame.Canvas.DrawText("H", font.Handle, Rgba(255, 0, 0, 0), 5, 5, 50, 30);
  frame.Canvas.DrawText("H", 0, Red, 5, 5, 50, 30);
  frame.Canvas.DrawTextAtBaseline("H", 999, font.Metrics, Red, 5, 30);
  EXPECT_TRUE(InkOf(frame.Finish()).Empty());
}

TEST(QtCanvasText, StrokedOutlinesFollowTheGlyphs) {
  TPixelFrame filled(120, 100);
  TFontOnCanvas fillFont(filled.Canvas, Font("DejaVu Sans", 60));
  filled.Canvas.DrawTextAtBaseline("O", fillFont.Handle, fillFont.Metrics, Red, 10, 70);
  const TInk glyph = InkOf(filled.Finish());

  TPixelFrame stroked(120, 100);
  TFontOnCanvas font(stroked.Canvas, Font("DejaVu Sans", 60));
  stroked.Canvas.StrokeText("O", font.Handle, font.Metrics, Red, 2, 10, 70);
  const TInk outline = InkOf(stroked.Finish());
  ASSERT_FALSE(outline.Empty());
  EXPECT_NEAR(outline.Top, glyph.Top, 1.5);
  EXPECT_NEAR(outline.Bottom, glyph.Bottom, 1.5);
  EXPECT_NEAR(outline.Left, glyph.Left, 1.5);
  EXPECT_NEAR(outline.Right, glyph.Right, 1.5);
  // The counter of the O stays empty; the outline has ink on the ring.
  const int middleY = (glyph.Top + glyph.Bottom) / 2, middleX = (glyph.Left + glyph.Right) / 2;
  EXPECT_EQ(stroked.At(middleX, middleY), Clear);
  EXPECT_EQ(filled.At(middleX, middleY), Clear);

  TPixelFrame nothing(120, 100);
  TFontOnCanvas other(nothing.Canvas, Font("DejaVu Sans", 60));
  nothing.Canvas.StrokeText("O", other.Handle, other.Metrics, Red, 0, 10, 70);
  nothing.Canvas.StrokeText("", other.Handle, other.Metrics, Red, 2, 10, 70);
  EXPECT_TRUE(InkOf(nothing.Finish()).Empty());
}

// The DejaVu Sans file with its family renamed "DejaVu Test", so that only
// loading the bytes makes the family known.
QByteArray RenamedDejaVu() {
  QFile file(DejaVuSansFile);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray font = file.readAll();
  auto u16 = [&](qsizetype at) { return (uint8_t(font[at]) << 8) | uint8_t(font[at + 1]); };
  auto u32 = [&](qsizetype at) { return (uint32_t(u16(at)) << 16) | u16(at + 2); };
  const int tables = u16(4);
  for (int i = 0; i < tables; ++i) {
    const qsizetype record = 12 + 16 * i;
    if (font.mid(record, 4) != "name") continue;
    const qsizetype start = u32(record + 8), length = u32(record + 12);
    QByteArray names = font.mid(start, length);
    names.replace("DejaVu Sans", "DejaVu Test");
    const QByteArray wide("\0D\0e\0j\0a\0V\0u\0 \0S\0a\0n\0s", 22);
    names.replace(wide, QByteArray("\0D\0e\0j\0a\0V\0u\0 \0T\0e\0s\0t", 22));
    font.replace(start, length, names);
  }
  return font;
}

TEST(QtCanvasFonts, MemoryFontsLoadAndUnload) {
  const QByteArray bytes = RenamedDejaVu();
  ASSERT_FALSE(bytes.isEmpty()) << "the fixture needs " << DejaVuSansFile;
  TLumoraQtCanvas canvas;
  ASSERT_FALSE(canvas.FontExists("DejaVu Test"));

  uint64_t handle = 99;
  ASSERT_TRUE(canvas.LoadFontData(bytes.constData(), uint32_t(bytes.size()), handle));
  EXPECT_GT(handle, 0u);
  EXPECT_TRUE(canvas.FontExists("DejaVu Test"));
  {
    TFontOnCanvas loaded(canvas, Font("'DejaVu Test', monospace", 20));
    TFontOnCanvas system(canvas, Font("DejaVu Sans", 20));
    EXPECT_EQ(canvas.FontOf(loaded.Handle).family(), "DejaVu Test");
    EXPECT_FLOAT_EQ(loaded.Width("Memory font"), system.Width("Memory font"));
    EXPECT_NEAR(loaded.Metrics.Ascent, 1901 * 20 / 2048.0, 1e-4);
  }
  canvas.UnloadFontData(handle);
  EXPECT_FALSE(canvas.FontExists("DejaVu Test"));
  canvas.UnloadFontData(0);

  const char garbage[] = "not a font at all";
  EXPECT_FALSE(canvas.LoadFontData(garbage, sizeof garbage, handle));
  EXPECT_EQ(handle, 0u);
  EXPECT_FALSE(canvas.LoadFontData(nullptr, 10, handle));
}

}  // namespace
}  // namespace lumora::testing
