// A tall page painted whole and in bands, as html2png paints it: the later
// bands paint only the boxes the first band's index finds reaching them
// (TLumoraBandIndex), so the banded picture must be, pixel for pixel, the one
// every band gets by walking the whole page. BAND_FUZZ_WHOLE_LEVELS=N also
// holds the bands to the whole picture within N levels a channel: Qt rounds
// the coverage of a thin line stroked at a fractional row from coordinates
// whose low bits a band's whole-row shift changes, so underlines come out a
// few levels apart from the whole picture's with or without the index.
//
// Input: three bytes, then the page.
//   byte 0: the viewport width, 40 + value CSS pixels
//   byte 1: the band height in device rows, 1 + value, raised so that a
//           picture has at most kMaxBands bands
//   byte 2: bits 0-1 the scale (1, 2, 0.5, 1.5); bit 2 reads the rest as
//           HTML, an author sheet after a NUL byte; else the rest builds a
//           page of boxes, kBoxBytes bytes a box (MakeBoxPage below)
// The picture is as high as the page, up to kMaxPictureHeight CSS pixels.
// BAND_FUZZ_PRINT=1 prints each page.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "tools/Html2Png.h"
#include "tools/fuzz/FuzzChecks.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzOptions.h"
#include "tools/fuzz/QtFuzzApp.h"

namespace {

constexpr float kMaxPictureHeight = 2048;
constexpr int kMaxBands = 32;
constexpr size_t kBoxBytes = 4;
constexpr int kMaxBoxes = 160;
constexpr int kMaxDepth = 12;

// A length of the input's choosing: mostly small, at times far.
int Pixels(uint8_t value) {
  if (value == 255) return 16777216;
  if (value == 254) return -16777216;
  return value * 4;
}

int Signed(uint8_t value) { return int(int8_t(value)) * 6; }

// The declarations of a box: what its bytes name, from the things whose ink
// leaves the box or whose rows the index must get right.
//   kind (byte 0, bits 0-3): see kKinds; bit 4 opens the box (the boxes
//     after it are its children until one closes it); bit 5 closes the
//     innermost open box after this one; bits 6-7 the border (none,
//     solid, dashed, dotted rounded)
//   size (byte 1): height or width, Pixels()
//   marks (byte 2): bit 0 box shadow, 1 outline, 2 underlined text,
//     3 large italic text, 4 background, 5 negative top margin, 6 relative
//     offset, 7 text shadow
//   shift (byte 3): the signed amount of the shadow, margin and offset
std::string BoxStyle(const uint8_t* box) {
  const uint8_t marks = box[2];
  const int shift = Signed(box[3]);
  std::string style;
  static constexpr const char* kBorders[] = {"", "border:3px solid #a05;",
                                             "border:5px dashed #05a;",
                                             "border:4px dotted #5a0;border-radius:12px;"};
  style += kBorders[box[0] >> 6];
  if (marks & 1) style += "box-shadow:0 " + std::to_string(shift) + "px 4px #333;";
  if (marks & 2) style += "outline:" + std::to_string(1 + box[3] % 9) + "px solid #0a0;";
  if (marks & 4) style += "text-decoration:underline overline;";
  if (marks & 8) style += "font-size:" + std::to_string(12 + box[3] % 90) + "px;font-style:italic;";
  if (marks & 16) style += "background:#" + std::to_string(100 + box[3] % 900) + ";";
  if (marks & 32) style += "margin-top:" + std::to_string(-std::abs(shift) * 4) + "px;";
  if (marks & 64) style += "position:relative;top:" + std::to_string(shift * 3) + "px;";
  if (marks & 128) style += "text-shadow:2px " + std::to_string(shift) + "px #c80;";
  return style;
}

struct TKind {
  const char* Tag;
  const char* Style;
  bool SizeIsWidth;
};

constexpr TKind kKinds[16] = {
    {"div", "", false},
    {"span", "display:inline-block;", true},
    {"div", "float:left;width:40%;", false},
    {"div", "float:right;", true},
    {"span", "", true},
    {"p", "margin:0;line-height:0.6;", false},
    {"li", "list-style:square inside;", false},
    {"div", "overflow:hidden;", false},
    {"div", "display:table-cell;", false},
    {"div", "display:flex;flex-wrap:wrap;", false},
    {"div", "position:absolute;", false},
    {"pre", "margin:0;", true},
    {"div", "display:inline-flex;", true},
    {"div", "position:relative;z-index:1;", false},
    {"ul", "margin:0;padding-left:30px;", false},
    {"div", "display:grid;grid-template-columns:1fr 1fr;", false},
};

// The page the input's boxes make: at most kMaxBoxes boxes, kMaxDepth deep.
std::string MakeBoxPage(std::string_view bytes) {
  std::string page = "<!DOCTYPE html><body style=\"margin:3px\">";
  std::string closers[kMaxDepth];
  int depth = 0, boxes = 0;
  for (size_t at = 0; at + kBoxBytes <= bytes.size() && boxes < kMaxBoxes; at += kBoxBytes) {
    const auto* box = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    const TKind& kind = kKinds[box[0] & 15];
    const std::string size = std::to_string(Pixels(box[1])) + "px;";
    page += std::string("<") + kind.Tag + " style=\"" + kind.Style +
            (kind.SizeIsWidth ? "width:" : "height:") + size + BoxStyle(box) + "\">";
    // Words of the box's own, a few, of lengths the bytes vary.
    for (int word = 0; word <= box[3] % 4; ++word)
      page.append(1 + (box[1] + word) % 7, char('a' + (box[2] + word) % 26)).append(" ");
    const std::string closer = std::string("</") + kind.Tag + ">";
    ++boxes;
    if ((box[0] & 16) && depth < kMaxDepth)
      closers[depth++] = closer;
    else
      page += closer;
    if ((box[0] & 32) && depth > 0) page += closers[--depth];
  }
  while (depth > 0) page += closers[--depth];
  return page;
}

// The picture PaintInBands hands over, put together.
QImage PaintedInBands(tintwell::tools::THtmlPageRenderer& page, float height, float scale,
                      int bandRows, bool indexed) {
  page.IndexBands = indexed;
  QImage picture;
  int top = 0;
  page.PaintInBands(height, scale, bandRows, [&](const QImage& frame, int rows) {
    if (picture.isNull()) {
      picture = QImage(page.PictureSize(height, scale), frame.format());
      picture.fill(0);
    }
    fuzzcheck::Require(frame.width() == picture.width() && top + rows <= picture.height(),
                       "a band out of the picture");
    for (int row = 0; row < rows; ++row)
      std::memcpy(picture.scanLine(top + row), frame.constScanLine(row),
                  size_t(frame.bytesPerLine()));
    top += rows;
    return true;
  });
  fuzzcheck::Require(top == picture.height(), "bands miss rows of the picture");
  return picture;
}

// The first pixel at which two pictures of one size differ by more than
// `levels` in a channel, told on standard error before the run fails.
void RequireSame(const QImage& a, const QImage& b, int levels, const char* what) {
  fuzzcheck::Require(a.size() == b.size() && a.format() == b.format(), what);
  for (int y = 0; y < a.height(); ++y) {
    const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((left[x] >> shift) & 0xFF) - int((right[x] >> shift) & 0xFF)) > levels) {
          std::fprintf(stderr, "pixel (%d, %d): %08x against %08x\n", x, y, left[x], right[x]);
          fuzzcheck::Fail(what);
        }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzcheck::AddDefaultOptions(argc, argv, {"-entropic=0", "-max_len=4096", "-timeout=60"});
  fuzzcheck::StartOffscreenApplication((*argv)[0]);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const float width = 40.0f + data[0];
  static constexpr float kScales[] = {1, 2, 0.5f, 1.5f};
  const float scale = kScales[data[2] & 3];
  std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  std::string page;
  if (data[2] & 4) {
    const std::string_view html = fuzzcheck::NextPart(rest);
    const std::string_view author = fuzzcheck::NextPart(rest);
    page = (author.empty() ? "" : "<style>" + std::string(author) + "</style>") + std::string(html);
  } else {
    page = MakeBoxPage(rest);
  }
  if (std::getenv("BAND_FUZZ_PRINT")) std::fprintf(stderr, "%s\n", page.c_str());

  static std::shared_ptr<lumora::TLumoraLinkedSheet> masters[2];
  tintwell::tools::THtmlPageRenderer renderer(width, tintwell::tools::kHtml2PngViewportHeight, "");
  std::copy(std::begin(masters), std::end(masters), renderer.Container.BuiltInMasterSheets);
  renderer.Load(std::move(page));
  std::copy(std::begin(renderer.Container.BuiltInMasterSheets),
            std::end(renderer.Container.BuiltInMasterSheets), masters);
  renderer.Layout();
  const float height = std::min(renderer.PictureHeight(), kMaxPictureHeight);
  const int rows = renderer.PictureSize(height, scale).height();
  const int bandRows = std::max(1 + int(data[1]), (rows + kMaxBands - 1) / kMaxBands);

  QImage indexed = PaintedInBands(renderer, height, scale, bandRows, true);
  QImage walked = PaintedInBands(renderer, height, scale, bandRows, false);
  // Qt's glyph caches may shade a text's edges apart from one painting to
  // the next after what earlier runs drew; once both paintings have filled
  // them, what the index changes shows again and such shading does not.
  if (indexed != walked) {
    indexed = PaintedInBands(renderer, height, scale, bandRows, true);
    walked = PaintedInBands(renderer, height, scale, bandRows, false);
  }
  RequireSame(indexed, walked, 0, "the band index changed the picture");
  static const char* const wholeLevels = std::getenv("BAND_FUZZ_WHOLE_LEVELS");
  if (wholeLevels)
    RequireSame(indexed, renderer.Paint(height, scale), std::atoi(wholeLevels),
                "bands differ from the whole picture");
  return 0;
}
