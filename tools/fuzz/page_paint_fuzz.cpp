// A page laid out and painted the way html2png does it: parsed, styled, laid
// out at a width the input gives and painted through the Qt canvas,
// offscreen, into a small picture, with its data: images decoded.
//
// Input: three bytes, then the HTML, an author sheet (put in a style element)
// and image bytes, split at NUL bytes. Each "data:fuzz" in the HTML or the
// sheet stands for a data: URI of the image bytes (FuzzInput.h).
//   byte 0: the viewport width, 1 + 2 * value CSS pixels
//   byte 1: bits 0-1 the scale (1, 2, 0.5, 1.5); bit 2 paints the picture
//           whole and again in bands, which must give the same pixels
//           to one level;
//           bit 3 encodes the picture as PNG; bits 4-7 the picture's
//           height bound, 16 * (1 + value) CSS pixels
//   byte 2: bits 0-5 the band height in device rows, 1 + value; bit 6
//           makes the viewport as high as the bound (as --height does),
//           else 600 high with the picture as high as the document; bit 7
//           also measures the HTML as one text, which must be as wide as
//           the widest of its lines measured alone
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "render/drawing/QtCanvasPng.h"
#include "tools/Html2Png.h"
#include "tools/fuzz/FuzzChecks.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzOptions.h"
#include "tools/fuzz/QtFuzzApp.h"

namespace {

using namespace lumora;

// Whether two premultiplied pixels are at most one level apart in every
// channel.
bool WithinOneLevel(QRgb a, QRgb b) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
  return true;
}

// The rows of the band picture must be those of the whole one, to one level:
// Qt strokes a border's edge at a fractional row from coordinates whose low
// bits the frame's whole-row shift changes, and may round its coverage a
// level apart.
void CheckBandsMatch(tintwell::tools::THtmlPageRenderer& page, float height, float scale,
                     int bandRows, const QImage& whole) {
  int top = 0;
  page.PaintInBands(height, scale, bandRows, [&](const QImage& frame, int rows) {
    fuzzcheck::Require(frame.width() == whole.width(), "band narrower than the picture");
    for (int row = 0; row < rows; ++row) {
      fuzzcheck::Require(top + row < whole.height(), "bands pass the picture's height");
      const auto* band = reinterpret_cast<const QRgb*>(frame.constScanLine(row));
      const auto* picture = reinterpret_cast<const QRgb*>(whole.constScanLine(top + row));
      for (int x = 0; x < whole.width(); ++x)
        fuzzcheck::Require(WithinOneLevel(band[x], picture[x]),
                           "band rows differ from the whole picture");
    }
    top += rows;
    return true;
  });
  fuzzcheck::Require(top == whole.height(), "bands miss rows of the picture");
}

// A text as wide as its widest line, white space at the lines' ends counted
// whether a break or the text ends them. Only ASCII text, which one font
// draws whole, short enough to be laid out in one piece.
void CheckWidestLine(TLumoraQtCanvas& canvas, std::string_view text) {
  if (text.size() > 4096 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return uint8_t(c) < 0x80; }))
    return;
  TLumoraFontDescription description;
  description.Family = "serif";
  description.Size = 16;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = canvas.CreateFont(description, metrics);
  if (font == 0) return;
  float widest = 0;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, canvas.MeasureText(text.substr(start, end - start), font));
    start = end + 1;
  }
  const float whole = canvas.MeasureText(text, font);
  canvas.DeleteFont(font);
  fuzzcheck::Require(std::abs(whole - widest) <= 0.02f, "a text not as wide as its widest line");
}

}  // namespace

// A run touches tens of thousands of coverage features, which keeps the
// entropic scheduler busy (see document_fuzz.cpp). The fonts, painting and
// image readers need an application, which never needs a display here.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzcheck::AddDefaultOptions(argc, argv, {"-entropic=0", "-max_len=16384"});
  fuzzcheck::StartOffscreenApplication((*argv)[0]);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const float width = 1 + 2.0f * data[0];
  static constexpr float kScales[] = {1, 2, 0.5f, 1.5f};
  const float scale = kScales[data[1] & 3];
  const bool bands = data[1] & 4, png = data[1] & 8;
  const float heightBound = 16.0f * (1 + (data[1] >> 4));
  const int bandRows = 1 + (data[2] & 63);
  const bool fixedViewport = data[2] & 64, widestLine = data[2] & 128;

  std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::string_view html = fuzzcheck::NextPart(rest);
  const std::string_view author = fuzzcheck::NextPart(rest);
  std::string page = fuzzcheck::WithImageBytes(html, rest);
  if (!author.empty())
    page = "<style>" + fuzzcheck::WithImageBytes(author, rest) + "</style>" + page;

  // The master sheet is parsed once for every run, as for every page of a
  // view: most of a small page's work otherwise.
  static std::shared_ptr<TLumoraLinkedSheet> masters[2];
  tintwell::tools::THtmlPageRenderer renderer(
      width, fixedViewport ? heightBound : tintwell::tools::kHtml2PngViewportHeight, "");
  std::copy(std::begin(masters), std::end(masters), renderer.Container.BuiltInMasterSheets);
  renderer.Load(std::move(page));
  std::copy(std::begin(renderer.Container.BuiltInMasterSheets),
            std::end(renderer.Container.BuiltInMasterSheets), masters);
  renderer.Layout();
  const float height =
      fixedViewport ? heightBound : std::min(renderer.PictureHeight(), heightBound);

  const QImage whole = renderer.Paint(height, scale).copy();
  fuzzcheck::Require(whole.size() == renderer.PictureSize(height, scale),
                     "picture of another size than asked");
  if (bands) CheckBandsMatch(renderer, height, scale, bandRows, whole);
  if (png) {
    std::string bytes;
    TLumoraPngRowWriter writer(whole.width(), whole.height(), bytes);
    fuzzcheck::Require(writer.AddRows(whole, whole.height()) && writer.Finish(),
                       "picture not encoded");
  }
  if (widestLine) CheckWidestLine(renderer.Canvas, html);
  return 0;
}
