#pragma once

// The html2png tool: renders an HTML file through the native container on the
// Qt canvas, offscreen, at a viewport W CSS pixels wide, onto a white page as
// a browser shows it. The picture is H pixels high, or as high as the
// document when H is not given (as high as the viewport when nothing of
// the document lies below the top of the page); --scale multiplies both into device pixels.
// Images, style sheets and fonts the page names resolve against the file's
// folder.
//
//   html2png [--width W] [--height H] [--scale S] FILE OUT.png

#include <QImage>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/dom/Document.h"
#include "render/drawing/PoolPainting.h"
#include "render/drawing/QtCanvas.h"
#include "render/drawing/QtCanvasPng.h"
#include "render/foundation/Limits.h"
#include "render/paint/NativeContainer.h"
#include "render/svg/SvgCanvasImage.h"
#include "tools/ToolArguments.h"
#include "tools/ToolFiles.h"
#include "tools/ToolPage.h"
#include "tools/ToolPng.h"

namespace tintwell::tools {

// Pages larger than this are refused.
inline constexpr std::uintmax_t kMaxHtml2PngInputBytes = 64u * 1024 * 1024;
// The most bytes of picture painted at once: a tall picture is painted and
// encoded in bands of rows this size.
inline constexpr int64_t kHtml2PngFrameBytes = int64_t(4) << 20;
// The viewport height when the picture takes the document's height.
inline constexpr float kHtml2PngViewportHeight = 600;

// One page on its own canvas and container, rendered step by step so that
// the benchmark can time each.
class THtmlPageRenderer {
 public:
  // folder: where the page's relative URLs point; empty for none.
  THtmlPageRenderer(float width, float viewportHeight, const std::string& folder)
      : Container(Canvas), Width(width) {
    // SVG images draw through the SVG renderer, as in the view.
    Canvas.SetSvgLoader(std::make_unique<lumora::TLumoraSvgCanvasLoader>());
    Canvas.SetBackground(lumora::TLumoraWebColor::Create(255, 255, 255, 255));
    Container.ViewportWidth = width;
    Container.ViewportHeight = viewportHeight;
    // The page reads the local files it names, wherever they lie.
    if (!folder.empty()) Container.SetPageLocation(folder);
  }

  // Parses, styles and builds the render tree.
  void Load(std::string html) {
    Document = lumora::TLumoraDocument::CreateFromString(std::move(html), &Container, "", "");
  }
  void Layout() { Document->Render(Width); }
  float DocumentHeight() const { return Document->GetHeight(); }
  // The height of a picture that takes the document's: the document's when
  // it reaches below the top of the page, else the viewport's, as a browser
  // window shows a page whose content lies wholly above or beside it.
  float PictureHeight() const {
    const float height = DocumentHeight();
    return std::isfinite(height) && height > 0 ? height : Container.ViewportHeight;
  }
  // The picture of the top of the page, height CSS pixels of it, in device
  // pixels: at least one a side, cut where it would pass the image bounds.
  QSize PictureSize(float height, float scale) const {
    const int64_t deviceWidth = std::max<int64_t>(1, DevicePixels(Width, scale));
    int64_t deviceHeight = std::max<int64_t>(1, DevicePixels(height, scale));
    deviceHeight =
        std::min({deviceHeight, lumora::kMaxImageSide, lumora::kMaxImagePixels / deviceWidth});
    return QSize(int(deviceWidth), int(deviceHeight));
  }
  // Paints that picture whole.
  const QImage& Paint(float height, float scale) {
    const QSize size = PictureSize(height, scale);
    PaintFrame(size, scale, 0, size.height(), lumora::TLumoraRepaint::Once);
    return Canvas.Image();
  }
  // Paints the same picture in frames of at most bandRows device rows, top
  // down, handing each to takeRows with the number of its rows that belong to
  // the picture; stops early when takeRows answers false. Only one frame is
  // held at a time, and the rows are those Paint makes (to one level where Qt
  // rounds a stroked edge at a fractional row apart). The later frames paint
  // only the boxes whose ink the first found reaching their rows. A page that draws gradients,
  // images or masks is painted in one frame.
  bool PaintInBands(float height, float scale, int bandRows,
                    const std::function<bool(const QImage& frame, int rows)>& takeRows) {
    const QSize size = PictureSize(height, scale);
    const int rows = std::clamp(bandRows, 1, size.height());
    for (int top = 0; top < size.height(); top += rows) {
      using lumora::TLumoraRepaint;
      const bool banded = rows < size.height();
      const TLumoraRepaint repaint = !banded || !IndexBands ? TLumoraRepaint::Once
                                     : top == 0             ? TLumoraRepaint::First
                                                            : TLumoraRepaint::Again;
      PaintFrame(size, scale, top, rows, repaint);
      // What Qt samples through the transform's inverse comes out exact only
      // in one frame.
      if (banded && top == 0 && Canvas.DrewFrameSensitive()) {
        PaintFrame(size, scale, 0, size.height(), TLumoraRepaint::Once);
        return takeRows(Canvas.Image(), size.height());
      }
      if (!takeRows(Canvas.Image(), std::min(rows, size.height() - top))) return false;
    }
    return true;
  }

  // Off, every frame of PaintInBands walks the whole page, as though no
  // frame knew what another found: the pictures must not differ.
  bool IndexBands = true;
  lumora::TLumoraQtCanvas Canvas;
  lumora::TLumoraNativeContainer Container;
  std::unique_ptr<lumora::TLumoraDocument> Document;

 private:
  // The picture's device rows from top on, rows of them, in the canvas's
  // frame. Every frame is painted against the whole picture's clip, so that
  // what reaches it from boxes above or below is the same.
  void PaintFrame(QSize picture, float scale, int top, int rows, lumora::TLumoraRepaint repaint) {
    Canvas.SetSize(picture.width(), rows, 1);
    Canvas.SetFrameTop(top);
    Canvas.SetScale(scale);
    const float cssHeight = float(picture.height()) / scale;
    lumora::TLumoraPosition clip;
    clip.Create(0, 0, Width, cssHeight);
    lumora::PaintInPool([&] {
      Canvas.BeginPaint(0);
      Document->Draw(0, 0, clip, repaint);
      Canvas.EndPaint();
    });
  }
  static int64_t DevicePixels(float css, float scale) {
    const double pixels = std::ceil(double(css) * scale);
    if (!(pixels > 0)) return 0;
    return pixels < double(lumora::kMaxImageSide) ? int64_t(pixels) : lumora::kMaxImageSide;
  }

  const float Width;
};

// A line for standard error when the picture is smaller than the page asked
// for, since the bounds cut it; empty when it is whole.
inline std::string Html2PngCutNotice(float width, float height, float scale, int shownWidth,
                                     int shownHeight) {
  const double wantedWidth = std::ceil(double(width) * scale);
  const double wantedHeight = std::ceil(double(height) * scale);
  if (wantedWidth <= shownWidth && wantedHeight <= shownHeight) return {};
  auto whole = [](double pixels) { return std::to_string(int64_t(std::min(pixels, 1e15))); };
  return "html2png: the picture is cut to " + std::to_string(shownWidth) + " x " +
         std::to_string(shownHeight) + " device pixels of the " + whole(wantedWidth) + " x " +
         whole(wantedHeight) + " asked for: " + ToolImageBounds() + "\n";
}

inline const TToolCommandLine& Html2PngCommandLine() {
  static const TToolCommandLine line{
      "html2png",
      "usage: html2png [--width W] [--height H] [--scale S] FILE OUT.png\n"
      "Renders FILE at a viewport W pixels wide (800) on a white page into a PNG H\n"
      "pixels high, or as high as the document (the viewport is then 600 high,\n"
      "and so is the picture when nothing lies below the page's top);\n"
      "S (1) multiplies both into device pixels. Pictures are cut at 16384 device\n"
      "pixels a side and 64 Mpx, which the run then says on standard error, as it\n"
      "says each image, style sheet or font the page names that cannot be read.\n",
      {{"width", true, TToolRange{0, 16384, false, false, "800"}},
       {"height", true, TToolRange{0, 16384, false, false, "the document's"}},
       {"scale", true, TToolRange{0, 8, false, false, "1"}}},
      2,
      2};
  return line;
}

// The whole tool, with its messages in out and err: 0 on success or after
// --help, 1 when the page cannot be read or rendered or the picture cannot be
// written, 2 on bad arguments. Rendering needs a QGuiApplication for fonts:
// startApplication makes one once the page has been read.
inline int RunHtml2Png(const std::vector<std::string>& args, std::string& out, std::string& err,
                       const std::function<void()>& startApplication = {}) {
  const TToolCommandLine& line = Html2PngCommandLine();
  TToolArguments parsed;
  if (const auto stop = ParseToolArguments(line, args, parsed, out, err)) return *stop;
  float width = 800, height = 0, scale = 1;
  std::string why;
  if (!ReadToolNumber(line, parsed, "width", width, why) ||
      !ReadToolNumber(line, parsed, "height", height, why) ||
      !ReadToolNumber(line, parsed, "scale", scale, why)) {
    err = ToolMisuseText(line, why);
    return 2;
  }
  const std::string& path = parsed.Operands[0];
  std::string html;
  if (!ReadToolText({"html2png", "render", false, kMaxHtml2PngInputBytes}, path, html, err))
    return 1;
  if (startApplication) startApplication();
  try {
    const std::string folder = std::filesystem::absolute(path).parent_path().string();
    THtmlPageRenderer page(width, height > 0 ? height : kHtml2PngViewportHeight, folder);
    page.Load(std::move(html));
    page.Layout();
    const float wanted = height > 0 ? height : page.PictureHeight();
    // The picture goes to the encoder a band at a time, and the encoded
    // bytes to the file: a tall page's picture and its file are never held
    // whole beside the page's trees.
    const QSize size = page.PictureSize(wanted, scale);
    TAtomicFileWriter file;
    if (!file.Open(parsed.Operands[1], why)) {
      err = ToolComplaint("html2png", "write", parsed.Operands[1], why);
      return 1;
    }
    // A file that cannot take the bytes (a full disk) stops the encoding.
    // Every frame starts opaque white and is painted over, source over, so
    // the picture is opaque and written as RGB; a pixel that were not would
    // fail the encoding rather than lose its alpha.
    bool written = true;
    lumora::TLumoraPngRowWriter writer(
        size.width(), size.height(),
        [&](std::string_view bytes) { return written = file.Write(bytes); },
        lumora::TLumoraPngAlpha::Opaque);
    const int bandRows =
        int(std::max<int64_t>(1, kHtml2PngFrameBytes / (int64_t(size.width()) * 4)));
    const bool encoded = page.PaintInBands(wanted, scale, bandRows,
                                           [&](const QImage& frame, int rows) {
                                             return writer.AddRows(frame, rows);
                                           }) &&
                         writer.Finish();
    page.Document.reset();
    // A failed write tells why through the commit.
    const bool saved = encoded || !written ? file.Commit(why) : false;
    if (written && !encoded) why = "the image cannot be encoded";
    if (!saved) {
      err = ToolComplaint("html2png", "write", parsed.Operands[1], why);
      return 1;
    }
    for (const lumora::TLumoraLoadFailure& failure : page.Container.LoadFailures)
      err += ToolLoadFailureComplaint("html2png", failure);
    err += Html2PngCutNotice(width, wanted, scale, size.width(), size.height());
  } catch (const std::exception& failure) {
    err = ToolComplaint("html2png", "render", path, failure.what());
    return 1;
  }
  return 0;
}

}  // namespace tintwell::tools
