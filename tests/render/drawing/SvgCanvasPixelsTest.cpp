// SVG on the Qt canvas: documents against pictures an independent renderer
// made (tools/make-svg-references.sh), SVG images through the canvas's
// loader, and text and gradients checked at probe points.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>

#include "PixelTestSupport.h"
#include "render/svg/SvgCanvasImage.h"
#include "render/svg/SvgCanvasRenderer.h"
#include "tools/SvgRaster.h"

namespace lumora::testing {
namespace {

using tintwell::tools::TSvgRaster;

const std::string kReferenceFolder =
    std::string(TINTWELL_SOURCE_DIR) + "/tests/render/drawing/svg-reference/";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

QImage Render(const std::string& svg, int64_t width = 0, int64_t height = 0) {
  TSvgRaster raster;
  std::string why;
  if (!raster.Load(svg, width, height, why)) return {};
  return raster.Paint();
}

// Whether the element walk draws shapes yet; documents that need them wait
// until it does.
bool ShapesAreDrawn() {
  const QImage image = Render("<svg width='4' height='4'><rect width='4' height='4'/></svg>");
  return !image.isNull() && qAlpha(image.pixel(2, 2)) != 0;
}

// Antialiasing differs between renderers along edges, so a pixel passes when
// it is near the expected pixel or one of its eight neighbours; colours are
// compared premultiplied, so invisible pixels never differ. Curved strokes
// antialias differently enough that a few pixels in a hundred may be off by
// more, up to a looser bound.
constexpr int kTolerance = 24;
constexpr int kEdgeTolerance = 64;
constexpr int kEdgePixelsPerHundred = 1;

int Distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

::testing::AssertionResult MatchesReference(const QImage& actualImage,
                                            const QImage& expectedImage) {
  if (actualImage.size() != expectedImage.size())
    return ::testing::AssertionFailure()
           << "size " << actualImage.width() << "x" << actualImage.height() << ", expected "
           << expectedImage.width() << "x" << expectedImage.height();
  const QImage actual = actualImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage expected = expectedImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int edgePixels = 0, failures = 0;
  std::string first;
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x) {
      const QRgb pixel = actual.pixel(x, y);
      int nearest = 256;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (expected.valid(x + dx, y + dy))
            nearest = std::min(nearest, Distance(pixel, expected.pixel(x + dx, y + dy)));
      if (nearest <= kTolerance) continue;
      if (nearest <= kEdgeTolerance) {
        ++edgePixels;
        continue;
      }
      if (failures++ == 0)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                std::to_string(qRed(pixel)) + "," + std::to_string(qGreen(pixel)) + "," +
                std::to_string(qBlue(pixel)) + "," + std::to_string(qAlpha(pixel));
    }
  const int edgeAllowance = actual.width() * actual.height() * kEdgePixelsPerHundred / 100;
  if (failures == 0 && edgePixels <= edgeAllowance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << failures << " pixels differ, first " << first << "; " << edgePixels << " near edges ("
         << edgeAllowance << " allowed)";
}

void ExpectReferencesMatch(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const QImage actual = Render(ReadText(kReferenceFolder + name + ".svg"));
    const QImage expected(QString::fromStdString(kReferenceFolder + name + ".png"));
    ASSERT_FALSE(expected.isNull());
    EXPECT_TRUE(MatchesReference(actual, expected));
  }
}

TEST(SvgReferencePictures, DocumentsMatchTheIndependentRenderer) {
  if (!ShapesAreDrawn()) GTEST_SKIP() << "the element walk draws no shapes yet";
  ExpectReferencesMatch({"shapes", "dashes", "linear-gradient", "radial-gradient", "pattern",
                         "clip-path", "mask", "transforms", "use"});
}

// Lengths against the viewport and the font, clip rules and empty clips,
// viewports fitted by preserveAspectRatio, the root's opacity, id and
// attribute rules, class names that look like other selectors, images that
// keep their aspect, and bounding-box clips.
TEST(SvgReferencePictures, LengthsViewportsClipsAndStyleMatchTheIndependentRenderer) {
  if (!ShapesAreDrawn()) GTEST_SKIP() << "the element walk draws no shapes yet";
  ExpectReferencesMatch({"lengths", "clip-rules", "viewports", "root-opacity", "style-selectors",
                         "style-class-names", "image-fit", "clip-bounding-box"});
}

// Compact arc flags, markers at every vertex, gradients through templates
// with a focus, stop opacity that keeps the stop's colour, dashes from the
// circle's right, and CSS colour functions.
TEST(SvgReferencePictures, PathsMarkersPaintsAndDashesMatchTheIndependentRenderer) {
  if (!ShapesAreDrawn()) GTEST_SKIP() << "the element walk draws no shapes yet";
  ExpectReferencesMatch({"arc-flags", "markers", "gradient-href", "radial-focus", "stop-opacity",
                         "dash-offset", "colour-functions"});
}

// Dashes, markers and pattern tiles in font and viewport units, mask
// pictures fitted by preserveAspectRatio, and more forms of arcs, clips,
// colours, dashes, gradients, lengths, markers and viewports.
TEST(SvgReferencePictures, UnitsFittedMasksAndMoreFormsMatchTheIndependentRenderer) {
  if (!ShapesAreDrawn()) GTEST_SKIP() << "the element walk draws no shapes yet";
  ExpectReferencesMatch({"dash-units", "marker-units", "pattern-units", "mask-image-fit",
                         "arc-radii", "clip-use-group", "colour-notations", "dash-dots",
                         "gradient-spread", "gradient-stroke", "length-units", "markers-curves",
                         "nested-viewports", "viewport-slice"});
}

// Markers without area, the marker shorthand only as a property, and a clip
// path's own transform.
TEST(SvgReferencePictures, MarkerAreasShorthandsAndClipTransformsMatchTheIndependentRenderer) {
  if (!ShapesAreDrawn()) GTEST_SKIP() << "the element walk draws no shapes yet";
  ExpectReferencesMatch({"marker-area-and-shorthand", "clip-own-transform"});
}

// A translucent shape paints what the same shape paints in a translucent
// group, whose layer covers the whole drawing: its own layer reaches as far
// as its stroke, turned and scaled, and its markers do; a shape of one paint
// takes the opacity into its colour (rounding apart).
// Fills and strokes whose points lie up to 1e10 px off the picture: a star
// winding round it, a band, and dashes whose phase runs 2e6 px out and back;
// clips and masks of rectangles reaching 1e10 and 1e12 px round it.
TEST(SvgReferencePictures, FarCoordinatesMatchTheIndependentRenderer) {
  if (!ShapesAreDrawn()) GTEST_SKIP() << "the element walk draws no shapes yet";
  ExpectReferencesMatch({"far-coordinates", "far-clips"});
}

// Dashes after curves from 15,000 and 100,000 px off, placed by the curves'
// true lengths, and a closed figure's dash joined by a miter across its start.
TEST(SvgReferencePictures, DashLengthsMatchTheIndependentRenderer) {
  if (!ShapesAreDrawn()) GTEST_SKIP() << "the element walk draws no shapes yet";
  ExpectReferencesMatch({"dash-lengths"});
}

TEST(SvgTranslucentShapes, PaintAsInATranslucentGroup) {
  if (!ShapesAreDrawn()) GTEST_SKIP() << "the element walk draws no shapes yet";
  const char* const shapes[] = {
      "<path d='M10 10 L50 12 L20 40 z' fill='red'/>",
      "<path d='M10 10 L50 12 L20 40' fill='none' stroke='blue' stroke-width='6' "
      "stroke-dasharray='9 3' stroke-linecap='round'/>",
      "<path d='M10 30 L60 34 L10 38' fill='lime' stroke='blue' stroke-width='8' "
      "transform='rotate(20 30 30) scale(1.2)'/>",
      "<rect x='5' y='5' width='30' height='20' rx='6' fill='red' stroke='blue' "
      "stroke-width='12' stroke-linejoin='round'/>",
      "<marker id='m' markerWidth='40' markerHeight='40' orient='auto'><circle cx='15' cy='0' "
      "r='12' fill='green'/></marker><line x1='20' y1='20' x2='40' y2='20' stroke='blue' "
      "marker-end='url(#m)'/>",
      "<circle cx='30' cy='30' r='20' fill='none' stroke='red' stroke-width='4'/>",
  };
  for (const char* shape : shapes) {
    SCOPED_TRACE(shape);
    const std::string open = "<svg xmlns='http://www.w3.org/2000/svg' width='80' height='80'>";
    std::string alone = shape;
    alone.insert(alone.rfind('<') + alone.substr(alone.rfind('<')).find(' '), " opacity='0.6'");
    const QImage own = Render(open + alone + "</svg>");
    const QImage grouped = Render(open + "<g opacity='0.6'>" + shape + "</g></svg>");
    ASSERT_EQ(own.size(), grouped.size());
    int worst = 0;
    for (int y = 0; y < own.height(); ++y)
      for (int x = 0; x < own.width(); ++x)
        worst = std::max(worst, Distance(own.pixel(x, y), grouped.pixel(x, y)));
    EXPECT_LE(worst, 2);
  }
}

TEST(SvgReferencePictures, TheComparisonCatchesAWrongColourButNotAShiftedEdge) {
  QImage expected(20, 20, QImage::Format_ARGB32_Premultiplied);
  expected.fill(Qt::transparent);
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) expected.setPixel(x, y, qRgba(200, 0, 0, 255));
  QImage shifted(20, 20, QImage::Format_ARGB32_Premultiplied);
  shifted.fill(Qt::transparent);
  for (int y = 5; y < 15; ++y)
    for (int x = 6; x < 16; ++x) shifted.setPixel(x, y, qRgba(200, 0, 0, 255));
  EXPECT_TRUE(MatchesReference(shifted, expected));
  QImage recoloured = expected;
  recoloured.setPixel(10, 10, qRgba(120, 0, 0, 255));
  EXPECT_FALSE(MatchesReference(recoloured, expected));
  // A slightly different shade passes on a few pixels, not on a whole area.
  QImage shaded = expected;
  shaded.setPixel(10, 10, qRgba(160, 0, 0, 255));
  EXPECT_TRUE(MatchesReference(shaded, expected));
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) shaded.setPixel(x, y, qRgba(160, 0, 0, 255));
  EXPECT_FALSE(MatchesReference(shaded, expected));
  EXPECT_FALSE(MatchesReference(expected.copy(0, 0, 19, 20), expected));
}

TEST(SvgRaster, SizesComeFromTheDocumentOrTheCaller) {
  struct TCase {
    const char* Svg;
    int64_t Width, Height;
    QSize Expected;
  };
  const TCase cases[] = {
      {"<svg/>", 0, 0, QSize(300, 150)},
      {"<svg width='40' height='20'/>", 0, 0, QSize(40, 20)},
      {"<svg viewBox='0 0 40 20'/>", 100, 0, QSize(100, 50)},
      {"<svg viewBox='0 0 40 20'/>", 0, 30, QSize(60, 30)},
      {"<svg width='10.5' height='11.5'/>", 0, 0, QSize(10, 12)},  // ties to even
      {"<svg/>", 7, 9, QSize(7, 9)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Svg);
    const QImage image = Render(c.Svg, c.Width, c.Height);
    EXPECT_EQ(image.size(), c.Expected);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // transparent background
  }
  TSvgRaster raster;
  std::string why;
  EXPECT_FALSE(raster.Load("<html/>", 0, 0, why));
  EXPECT_EQ(why, "not an SVG document");
  EXPECT_FALSE(raster.Load("<svg width='100000' height='10'/>", 0, 0, why));
}

// svg2png makes an application, for fonts, only for what may draw text; a
// data: image other than SVG is pixels.
TEST(SvgRaster, OnlyWhatMayHoldTextAsksForFonts) {
  struct TCase {
    const char* Svg;
    bool MayDrawText;
  };
  const TCase cases[] = {
      {"<svg><rect width='4' height='4'/><g><circle r='2'/></g></svg>", false},
      {"<svg><g><text>a</text></g></svg>", true},
      {"<svg><image href='data:image/jpeg;base64,/9j/'/></svg>", false},
      {"<svg><image xlink:href='data:image/png,x'/></svg>", false},
      {"<svg><image href='data:image/SVG+xml,<svg/>'/></svg>", true},
      {"<svg><image href='data:,plain'/></svg>", false},
      // Images that draw nothing: a relative file without the document's
      // location, and no reference at all (linked files: ToolsRunTest).
      {"<svg><image href='picture.png'/></svg>", false},
      {"<svg><image/></svg>", false},
      {"<svg><use href='#a'/></svg>", false},
      // The renderer draws no outside reference.
      {"<svg><use href='other.svg#a'/></svg>", false},
      {"<svg><IMAGE href='data:image/png,x'/><Text>a</Text></svg>", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Svg);
    TSvgRaster raster;
    std::string why;
    ASSERT_TRUE(raster.Load(c.Svg, 0, 0, why)) << why;
    EXPECT_EQ(raster.MayDrawText(), c.MayDrawText);
  }
}

// --- Through the hooks, on real pixels ---

// The SVG images of a page draw their dashes from the page's one budget,
// which the next frame refills.
TEST(SvgCanvasDashes, ImagesOfAPageShareItsDashBudget) {
  TPixelFrame frame(100, 40);
  frame.Canvas.SetSvgLoader(std::make_unique<TLumoraSvgCanvasLoader>());
  const TLumoraImageHandle image = frame.Canvas.LoadSvgImage(
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='10'><path d='M0 5H100' "
      "stroke='#000' stroke-width='2' stroke-dasharray='1'/></svg>");
  ASSERT_NE(image, 0u);
  auto left = [&] { return frame.Canvas.DashesLeft().Steps; };
  const double full = left();
  frame.Canvas.DrawImage(image, 0, 0, 100, 10);
  const double once = full - left();
  EXPECT_GE(once, 90);
  frame.Canvas.DrawImage(image, 0, 20, 100, 10);
  EXPECT_EQ(full - left(), 2 * once);
  frame.Finish();
  frame.Canvas.BeginPaint(0);
  EXPECT_EQ(left(), full);
  frame.Canvas.EndPaint();
}

// An ordinary drawing of many dashes, 300 lines 2,000 px long dashed 2 px
// on and 2 off (150,000 dashes), is drawn dash for dash to its last line,
// alone and as an image on a page, with the budget to spare.
TEST(SvgCanvasDashes, ManyOrdinaryDashesAreAllDrawn) {
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='600'>";
  for (int i = 0; i < 300; ++i)
    svg +=
        "<path d='M0 " + std::to_string(2 * i) + ".5H2000' stroke='#000' stroke-dasharray='2 2'/>";
  svg += "</svg>";
  auto dashedToTheEnd = [](const QImage& image) -> ::testing::AssertionResult {
    for (int y = 0; y < 600; y += 2)
      for (int x = 0; x < 2000; ++x)
        if (qAlpha(image.pixel(x, y)) != (x % 4 < 2 ? 255 : 0))
          return ::testing::AssertionFailure() << "at " << x << "," << y;
    return ::testing::AssertionSuccess();
  };
  EXPECT_TRUE(dashedToTheEnd(Render(svg)));
  TPixelFrame frame(2000, 600);
  frame.Canvas.SetSvgLoader(std::make_unique<TLumoraSvgCanvasLoader>());
  const TLumoraImageHandle image = frame.Canvas.LoadSvgImage(svg);
  ASSERT_NE(image, 0u);
  frame.Canvas.DrawImage(image, 0, 0, 2000, 600);
  EXPECT_GT(frame.Canvas.DashesLeft().Steps, kMaxDashStepsPerPaint / 2);
  EXPECT_TRUE(dashedToTheEnd(frame.Finish()));
}

class SvgCanvasPixels : public ::testing::Test {
 protected:
  SvgCanvasPixels() { Frame.Canvas.SetSvgLoader(std::make_unique<TLumoraSvgCanvasLoader>()); }
  void Rect(float x, float y, float w, float h) {
    Renderer.MoveTo(x, y);
    Renderer.LineTo(x + w, y);
    Renderer.LineTo(x + w, y + h);
    Renderer.LineTo(x, y + h);
    Renderer.ClosePath();
  }
  // The box around every pixel with some alpha, or an empty one.
  QRect Painted() {
    const QImage& image = Frame.Finish();
    QRect box;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
    return box;
  }

  TPixelFrame Frame{100, 60};
  TLumoraSvgCanvasRenderer Renderer{&Frame.Canvas};
};

TEST_F(SvgCanvasPixels, BoundingBoxGradientsSpanTheShape) {
  float width = 0, height = 0;
  ASSERT_TRUE(
      Renderer.Load("<svg><linearGradient id='g'><stop stop-color='red'/><stop "
                    "offset='1' stop-color='blue'/></linearGradient></svg>",
                    width, height));
  TLumoraSvgState state;
  state.FillUrl = "g";
  Rect(20, 10, 60, 20);
  Renderer.PaintPath(state);
  EXPECT_TRUE(IsNear(Frame.At(21, 20), Opaque(Red), 12));
  EXPECT_TRUE(IsNear(Frame.At(78, 20), Opaque(Blue), 12));
  EXPECT_EQ(Frame.At(50, 40), Clear);
}

TEST_F(SvgCanvasPixels, TextProbes) {
  TLumoraSvgState state;
  state.FontSize = 30;
  state.Fill = Red;
  Renderer.DrawTextRun("HH", 10, 40, state);
  const QRect alphabetic = Painted();
  ASSERT_FALSE(alphabetic.isEmpty());
  // Capitals stand on the baseline and reach about two thirds of the size up.
  EXPECT_NEAR(alphabetic.bottom(), 39, 1);
  EXPECT_GT(alphabetic.top(), 10);
  EXPECT_GE(alphabetic.left(), 10);
  EXPECT_LT(alphabetic.right(), 10 + Renderer.MeasureText("HH", state) + 1);
  EXPECT_TRUE(IsNear(Frame.At(alphabetic.left() + 2, alphabetic.center().y()), Opaque(Red), 40));
}

TEST_F(SvgCanvasPixels, HangingBaselineMovesTextDown) {
  TLumoraSvgState state;
  state.FontSize = 20;
  state.DominantBaseline = TLumoraSvgDominantBaseline::TextBeforeEdge;
  state.TextDecoration = kSvgDecorationUnderline;
  Renderer.DrawTextRun("H", 10, 5, state);
  const QRect box = Painted();
  // The glyph now hangs below y 5; the underline follows the moved baseline.
  EXPECT_GE(box.top(), 5);
  EXPECT_GT(box.bottom(), 25);
}

TEST_F(SvgCanvasPixels, SvgImagesDrawThroughTheLoader) {
  const TLumoraImageHandle image = Frame.Canvas.LoadSvgImage(
      "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 2 1'/>");
  ASSERT_NE(image, 0u);
  float width = 0, height = 0;
  Frame.Canvas.GetImageSize(image, width, height);
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 10);
  TLumoraImageExtent extent;
  Frame.Canvas.GetImageExtent(image, extent);
  EXPECT_TRUE(extent.HasWidth && extent.HasHeight);
  EXPECT_FLOAT_EQ(extent.Ratio, 2);
  const TLumoraImageHandle ratioOnly = Frame.Canvas.LoadSvgImage("<svg viewBox='0 0 3 1'/>");
  Frame.Canvas.GetImageExtent(ratioOnly, extent);
  EXPECT_FALSE(extent.HasWidth || extent.HasHeight);
  EXPECT_FLOAT_EQ(extent.Ratio, 3);
  EXPECT_EQ(Frame.Canvas.LoadSvgImage("<html><svg/></html>"), 0u);
  EXPECT_EQ(Frame.Canvas.LoadSvgImage("no markup"), 0u);
}

TEST(SvgImagesInSvg, AnImageThatShowsItselfStops) {
  if (!ShapesAreDrawn()) GTEST_SKIP() << "the element walk draws no images yet";
  TLumoraQtCanvas canvas;
  canvas.SetSvgLoader(std::make_unique<TLumoraSvgCanvasLoader>());
  const std::string path = ::testing::TempDir() + "self.svg";
  std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                         "<rect width='10' height='10' fill='red'/>"
                         "<image href='" +
                             path + "' x='5' y='5' width='30' height='30'/></svg>";
  const TLumoraImageHandle image = canvas.LoadImageFile(path);
  ASSERT_NE(image, 0u);
  canvas.SetSize(40, 40, 1);
  canvas.BeginPaint(0);
  canvas.DrawImage(image, 0, 0, 40, 40);
  canvas.EndPaint();
  EXPECT_EQ(qRed(canvas.Image().pixel(2, 2)), 255);
}

TEST(SvgImagesInSvg, RelativeReferencesResolveAgainstTheDocument) {
  const std::string folder = ::testing::TempDir();
  std::ofstream(folder + "inner.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='20' "
                                         "height='20'><rect width='20' height='20' "
                                         "fill='lime'/></svg>";
  const std::string outer =
      "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><image href='inner.svg' "
      "x='10' y='10' width='20' height='20'/></svg>";
  TSvgRaster raster;
  std::string why;
  ASSERT_TRUE(raster.Load(outer, 0, 0, why, folder + "outer.svg"));
  const QImage image = raster.Paint();
  EXPECT_EQ(image.pixel(20, 20), qRgb(0, 255, 0));
  EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
  // Without a location a relative reference is not read.
  ASSERT_TRUE(raster.Load(outer, 0, 0, why));
  EXPECT_EQ(qAlpha(raster.Paint().pixel(20, 20)), 0);
}

}  // namespace
}  // namespace lumora::testing
