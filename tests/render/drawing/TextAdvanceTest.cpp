// Text is as wide as its advance: the glyphs that reach past their advances
// (f, t, m, k in many faces) reach with their ink only, which is drawn but
// never measured. Widths agree with Qt's own advance of the text and with
// chromium's, wherever the canvas measures: words, laid-out text, long lines
// in pieces, small capitals and lines that a break ends.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/render/drawing/PixelTestSupport.h"

namespace lumora::testing {
namespace {

struct TFont {
  TFont(TLumoraQtCanvas& canvas, const std::string& family, float size, uint8_t variant = 0)
      : Canvas(canvas), Size(size) {
    TLumoraFontDescription description;
    description.Family = family;
    description.Size = size;
    description.Variant = variant;
    Handle = canvas.CreateFont(description, Metrics);
  }
  ~TFont() { Canvas.DeleteFont(Handle); }
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  float Width(std::string_view text) const { return Canvas.MeasureText(text, Handle); }
  // Qt's advance of the text in the font the canvas draws with, at the size
  // asked (the font is made at a whole size and scaled).
  double QtAdvance(std::string_view text) const {
    const QFont font = Canvas.FontOf(Handle);
    const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return QFontMetricsF(font).horizontalAdvance(shown) * Size / font.pixelSize();
  }

  TLumoraQtCanvas& Canvas;
  float Size;
  TLumoraFontMetrics Metrics;
  TLumoraFontHandle Handle = 0;
};

struct TWordWidth {
  std::string Face;
  float Size = 0;
  double Chromium = 0;
  std::string Text;
};

// tests/render/drawing/word-widths.txt, as tools/chromium_word_widths.py
// writes it: "face|size|width|"text"".
std::vector<TWordWidth> ReadWordWidths() {
  std::ifstream in(std::string(TINTWELL_SOURCE_DIR) + "/tests/render/drawing/word-widths.txt");
  std::vector<TWordWidth> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t size = line.find('|'), width = line.find('|', size + 1),
                 text = line.find('|', width + 1);
    if (text == std::string::npos || line.size() < text + 3 || line[text + 1] != '"' ||
        line.back() != '"')
      continue;
    rows.push_back({line.substr(0, size), std::stof(line.substr(size + 1, width - size - 1)),
                    std::stod(line.substr(width + 1, text - width - 1)),
                    line.substr(text + 2, line.size() - text - 3)});
  }
  return rows;
}

// Chromium places glyphs at its own fractions of a pixel: over a long
// sentence a little more than a tenth of a pixel a hundred.
double ChromiumTolerance(double width) { return 0.1 + 0.0015 * width; }

// Every row, through the word path (TextWidth answers words from their
// pairs) and through a layout of the whole text. A face not installed
// skips its rows.
TEST(TextAdvance, WordsAreAsWideAsQtsAdvanceAndChromiumsWidth) {
  const std::vector<TWordWidth> rows = ReadWordWidths();
  ASSERT_GT(rows.size(), 100u);
  TLumoraQtCanvas canvas;
  std::string apart, missing;
  size_t measured = 0;
  for (const TWordWidth& row : rows) {
    if (!QFontDatabase::hasFamily(QString::fromStdString(row.Face))) {
      if (missing.find(row.Face) == std::string::npos) missing += row.Face + "; ";
      continue;
    }
    TFont font(canvas, row.Face, row.Size);
    ASSERT_NE(font.Handle, 0u);
    const double qt = font.QtAdvance(row.Text);
    for (const float ours : {canvas.TextWidth(row.Text, font.Handle), font.Width(row.Text)}) {
      if (std::abs(ours - qt) > 0.01 ||
          std::abs(ours - row.Chromium) > ChromiumTolerance(row.Chromium))
        apart += row.Face + " " + std::to_string(row.Size) + " \"" + row.Text + "\": ours " +
                 std::to_string(ours) + ", Qt " + std::to_string(qt) + ", chromium " +
                 std::to_string(row.Chromium) + "\n";
    }
    ++measured;
  }
  EXPECT_EQ(apart, "");
  if (measured == 0) GTEST_SKIP() << "none of the faces is installed: " << missing;
}

// A line whose glyphs end beyond their advances: the whole line, each line
// of a text that breaks, the capitals of small capitals, and a line long
// enough to be measured in pieces that end in such glyphs.
TEST(TextAdvance, LinesBreaksSmallCapitalsAndLongLinesMeasureTheirAdvance) {
  if (!QFontDatabase::hasFamily("DejaVu Serif")) GTEST_SKIP() << "DejaVu Serif is not installed";
  TLumoraQtCanvas canvas;
  TFont serif(canvas, "DejaVu Serif", 16);
  TFont caps(canvas, "DejaVu Serif", 20, 1);
  TFont full(canvas, "DejaVu Serif", 20);
  TFont reduced(canvas, "DejaVu Serif", 16);
  std::string itoft;
  while (itoft.size() < 6000) itoft += "itoft";
  const struct {
    const char* What;
    double Width, Expected;
  } cases[] = {
      {"a line that ends in f", serif.Width("off"), serif.QtAdvance("off")},
      // Qt leaves white space before a forced break out of the line's
      // advance; it is the line's all the same.
      {"space before a break", serif.Width("of  \nit"), serif.QtAdvance("of  ")},
      {"a tab before a break", serif.Width("of\t\nit"), serif.QtAdvance("of\t")},
      {"the widest of lines", serif.Width("it\nout\nof"), serif.QtAdvance("out")},
      {"right-to-left space before a break",
       serif.Width("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \nab"),
       serif.QtAdvance("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ")},
      {"small capitals ending in K", caps.Width("Milk"),
       full.QtAdvance("M") + reduced.QtAdvance("ILK")},
      {"a long line in pieces", serif.Width(itoft), serif.QtAdvance(itoft)},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.Width, c.Expected, 0.05) << c.What;
}

// The overhang is still drawn: past the advance of a short word, and at the
// end of a long line, whose pieces land where the whole line puts them.
TEST(TextAdvance, InkPastTheAdvanceIsStillDrawn) {
  if (!QFontDatabase::hasFamily("DejaVu Serif")) GTEST_SKIP() << "DejaVu Serif is not installed";
  TPixelFrame word(120, 60);
  TFont serif(word.Canvas, "DejaVu Serif", 40);
  word.Canvas.DrawTextAtBaseline("of", serif.Handle, serif.Metrics, Red, 10, 45);
  EXPECT_GT(InkOf(word.Finish()).Right, 10 + serif.Width("of"));

  std::string line;
  while (line.size() < 6000) line += "of";
  TPixelFrame end(120, 60);
  TFont same(end.Canvas, "DejaVu Serif", 40);
  const double advance = same.QtAdvance(line);
  end.Canvas.DrawTextAtBaseline(line, same.Handle, same.Metrics, Red, float(60 - advance), 45);
  const int right = InkOf(end.Finish()).Right;
  EXPECT_GE(right, 60);
  EXPECT_LE(right, 60 + 40 / 8);
}

}  // namespace
}  // namespace lumora::testing
