// Images on the Qt canvas: PNG files through libpng, other raster files
// through QImageReader, WebP through libwebp, SVG documents through the SVG
// renderer's hook, and pixels handed over by the caller. Every decoder's
// declared size is checked against the image bounds, and charged to the
// document's image budget, before a pixel buffer is made.
#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "render/drawing/PathWithinDevice.h"
#include "render/drawing/QtCanvas.h"
#include "render/drawing/QtCanvasPng.h"
#include "render/drawing/QtCanvasSupport.h"
#include "render/foundation/Limits.h"
#include "render/foundation/LocalFile.h"
#include "render/foundation/Streams.h"
#include "render/image/ImageBudget.h"
#include "render/image/JpegDecode.h"
#include "render/image/WebPDecode.h"

namespace lumora {

namespace {

// The formats QImageReader may decode for us; whatever other plugins are
// installed stay unused.
bool RasterFormatAllowed(const QByteArray& format) {
  return format == "png" || format == "jpeg" || format == "bmp" || format == "gif";
}

bool IsWebPData(const QByteArray& bytes) {
  return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
}

QImage DecodeWebPImage(const QByteArray& bytes, TLumoraImageBudget* budget) {
  if (!IsWebPAvailable() || bytes.size() > std::numeric_limits<int32_t>::max()) return {};
  int32_t width = 0, height = 0;
  uint8_t* pixels = nullptr;
  if (!DecodeWebP(reinterpret_cast<const uint8_t*>(bytes.constData()), int32_t(bytes.size()), width,
                  height, pixels, budget))
    return {};
  const std::unique_ptr<uint8_t, void (*)(uint8_t*)> owned(pixels, &FreeWebP);
  // Premultiplied BGRA bytes are Qt's premultiplied ARGB words on a
  // little-endian machine; the copy detaches them from libwebp's buffer.
  return QImage(pixels, width, height, width * 4, QImage::Format_ARGB32_Premultiplied).copy();
}

bool IsPngData(const QByteArray& bytes) { return bytes.startsWith("\x89PNG\r\n\x1a\n"); }

QImage DecodeRasterImage(const QByteArray& bytes, TLumoraImageBudget* budget) {
  if (IsPngData(bytes)) return DecodePng(bytes, budget);
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  if (!RasterFormatAllowed(reader.format())) return {};
  // Qt's own cap, in MiB, must not fall below the largest image we allow.
  reader.setAllocationLimit(int(kMaxImagePixels * 4 / (1024 * 1024)) + 1);
  // The header's size decides before any pixel is decoded.
  const QSize declared = reader.size();
  if (!ImageSizeAllowed(declared.width(), declared.height())) return {};
  TLumoraImageCharge charge(budget, declared.width(), declared.height());
  if (!charge.Held()) return {};
  QImage image = reader.read();
  // The charge stands for the declared size, which the pixels must have.
  if (image.isNull() || image.size() != declared) return {};
  charge.Keep();
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool HasSvgExtension(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const std::string_view extension = std::string_view(fileName).substr(dot);
  return extension.size() == 4 && std::equal(extension.begin(), extension.end(), ".svg",
                                             [](char a, char b) { return (a | 0x20) == b; });
}

// A size in whole pixels, ties to even; 0 for what is no size.
int32_t WholePixels(float value) {
  if (!std::isfinite(value) || value <= 0) return 0;
  return int32_t(std::min(double(std::nearbyint(value)), double(kMaxImageSide)));
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

}  // namespace

bool IsSvgText(std::string_view text) {
  if (text.size() < 4) return false;
  size_t at = 0;
  auto next = [&](std::string_view s) { return text.substr(at, s.size()) == s; };
  for (;;) {
    while (at < text.size() && uint8_t(text[at]) < 33) ++at;
    if (text.size() - at >= 4 && text[at] == '<' && LowerAscii(text[at + 1]) == 's' &&
        LowerAscii(text[at + 2]) == 'v' && LowerAscii(text[at + 3]) == 'g')
      return true;
    if (at >= text.size() || text[at] != '<') return false;
    std::string_view close;
    if (next("<?"))
      close = "?>";
    else if (next("<!--"))
      close = "-->";
    else if (next("<!"))
      close = ">";
    else
      return false;
    const size_t end = text.find(close, at + 2);
    if (end == std::string_view::npos) return false;
    at = end + close.size();
  }
}

TLumoraImageHandle TLumoraQtCanvas::AddImage(std::unique_ptr<TLumoraQtImage> image) {
  const TLumoraImageHandle handle = NextImage++;
  Images.emplace(handle, std::move(image));
  return handle;
}

const TLumoraQtImage* TLumoraQtCanvas::FindImage(TLumoraImageHandle image) const {
  const auto found = Images.find(image);
  return found == Images.end() ? nullptr : found->second.get();
}

const QImage* TLumoraQtCanvas::ImagePixels(TLumoraImageHandle image) const {
  const TLumoraQtImage* record = FindImage(image);
  return record ? &record->Pixels : nullptr;
}

TLumoraImageHandle TLumoraQtCanvas::DecodeImageBytes(const QByteArray& bytes) {
  // JPEG is decoded here rather than by Qt's plugin, which costs a process
  // more to load than a small image costs to decode.
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  TLumoraImageBudget* budget = ImageBudget();
  if (IsJpegData(data, size_t(bytes.size()))) {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> decoded;
    const TJpegDecodeResult result =
        DecodeJpeg(data, size_t(bytes.size()), width, height, decoded, budget);
    if (result == TJpegDecodeResult::Decoded) return AdoptImage(width, height, std::move(decoded));
    if (result != TJpegDecodeResult::NotHandled) return 0;
  }
  QImage pixels =
      IsWebPData(bytes) ? DecodeWebPImage(bytes, budget) : DecodeRasterImage(bytes, budget);
  if (pixels.isNull()) return 0;
  auto image = std::make_unique<TLumoraQtImage>();
  image->Width = pixels.width();
  image->Height = pixels.height();
  image->Pixels = std::move(pixels);
  return AddImage(std::move(image));
}

bool TLumoraQtCanvas::LoadsFileAsSvg(const std::string& fileName) {
  return HasSvgExtension(fileName);
}

TLumoraImageHandle TLumoraQtCanvas::LoadImageFile(const std::string& fileName) {
  if (LoadsFileAsSvg(fileName)) return LoadSvgFile(fileName);
  std::string bytes;
  // Nothing shorter is an image any decoder takes.
  constexpr size_t MinImageBytes = 12;
  if (!ReadLocalFile(fileName, bytes, kMaxImageFileBytes) || bytes.size() < MinImageBytes) return 0;
  // The decoders read the bytes in place: a photograph's file is not held twice.
  return DecodeImageBytes(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
}

TLumoraImageHandle TLumoraQtCanvas::LoadSvgFile(const std::string& fileName) {
  std::string text;
  if (!ReadLocalFile(fileName, text, kMaxImageFileBytes)) return 0;
  return LoadSvgImage(text, fileName);
}

TLumoraImageHandle TLumoraQtCanvas::LoadImageStream(TLumoraStream* stream) {
  if (!stream || stream->Position() >= stream->Size()) return 0;
  const size_t size = stream->Size() - stream->Position();
  if (size > kMaxImageFileBytes) return 0;
  if (const auto* memory = dynamic_cast<const TMemoryStream*>(stream)) {
    const std::string_view rest = memory->View().substr(stream->Position());
    return DecodeImageBytes(QByteArray::fromRawData(rest.data(), qsizetype(rest.size())));
  }
  QByteArray bytes(qsizetype(size), Qt::Uninitialized);
  bytes.resize(qsizetype(stream->Read(bytes.data(), size)));
  return DecodeImageBytes(bytes);
}

TLumoraImageHandle TLumoraQtCanvas::LoadSvgImage(std::string_view text, std::string_view location) {
  if (text.empty() || !SvgLoader) return 0;
  std::unique_ptr<TLumoraSvgImage> svg = SvgLoader->Load(*this, text, location);
  if (!svg) return 0;
  auto image = std::make_unique<TLumoraQtImage>();
  image->Width = WholePixels(svg->Width);
  image->Height = WholePixels(svg->Height);
  image->HasWidth = svg->HasWidth;
  image->HasHeight = svg->HasHeight;
  image->Ratio = svg->Ratio;
  image->Svg = std::move(svg);
  return AddImage(std::move(image));
}

TLumoraImageHandle TLumoraQtCanvas::CreateImage(int32_t width, int32_t height, const void* pixels,
                                                int32_t stride) {
  if (!pixels || !ImageSizeAllowed(width, height) || stride < int64_t{width} * 4) return 0;
  QImage copy(width, height, QImage::Format_ARGB32_Premultiplied);
  if (copy.isNull()) return 0;
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
  for (int32_t row = 0; row < height; ++row)
    std::memcpy(copy.scanLine(row), static_cast<const uchar*>(pixels) + int64_t{row} * stride,
                size_t(width) * 4);
  auto image = std::make_unique<TLumoraQtImage>();
  image->Width = width;
  image->Height = height;
  image->Pixels = std::move(copy);
  return AddImage(std::move(image));
}

TLumoraImageHandle TLumoraQtCanvas::AdoptImage(int32_t width, int32_t height,
                                               std::vector<uint8_t> pixels) {
  if (!ImageSizeAllowed(width, height) || pixels.size() != size_t(width) * size_t(height) * 4)
    return 0;
  auto* owned = new std::vector<uint8_t>(std::move(pixels));
  QImage shared(
      owned->data(), width, height, qsizetype(width) * 4, QImage::Format_ARGB32_Premultiplied,
      [](void* buffer) { delete static_cast<std::vector<uint8_t>*>(buffer); }, owned);
  if (shared.isNull()) {
    delete owned;
    return 0;
  }
  auto image = std::make_unique<TLumoraQtImage>();
  image->Width = width;
  image->Height = height;
  image->Pixels = std::move(shared);
  return AddImage(std::move(image));
}

void TLumoraQtCanvas::FreeImage(TLumoraImageHandle image) {
  // Taken out of the list first: an SVG image may free images of its own.
  auto node = Images.extract(image);
}

void TLumoraQtCanvas::GetImageSize(TLumoraImageHandle image, float& width, float& height) {
  const TLumoraQtImage* record = FindImage(image);
  width = record ? float(record->Width) : 0;
  height = record ? float(record->Height) : 0;
}

void TLumoraQtCanvas::GetImageExtent(TLumoraImageHandle image, TLumoraImageExtent& extent) {
  extent = TLumoraImageExtent();
  const TLumoraQtImage* record = FindImage(image);
  if (!record) return;
  // Sides in whole pixels, as GetImageSize gives them: a side far below a
  // pixel is 0.
  extent.Width = float(record->Width);
  extent.Height = float(record->Height);
  extent.HasWidth = record->HasWidth;
  extent.HasHeight = record->HasHeight;
  extent.Ratio = record->Ratio;
  if (record->Svg) return;
  if (record->Width > 0 && record->Height > 0) extent.Ratio = extent.Width / extent.Height;
}

void TLumoraQtCanvas::DrawImage(TLumoraImageHandle image, float x, float y, float width,
                                float height) {
  FrameSensitive = true;
  const TLumoraQtImage* record = FindImage(image);
  if (!record || !AllFinite({x, y, width, height})) return;
  if (record->Svg) return record->Svg->Draw(x, y, width, height);
  if (record->Pixels.isNull()) return;
  if (QPainter* painter = Ready())
    painter->drawImage(SnapRect(x, y, width, height), record->Pixels);
}

void TLumoraQtCanvas::DrawImageTiled(TLumoraImageHandle image, float x, float y, float tileWidth,
                                     float tileHeight, float clipX, float clipY, float clipWidth,
                                     float clipHeight) {
  FrameSensitive = true;
  const TLumoraQtImage* record = FindImage(image);
  if (!record || !AllFinite({x, y, clipX, clipY, clipWidth, clipHeight})) return;
  // Only the part of the clip on the image counts: the tiles of a box
  // reaching far off it are drawn, and counted, where they show.
  QRectF clip = QRectF(clipX, clipY, clipWidth, clipHeight).normalized();
  bool invertible = false;
  const QTransform back = Target->Matrix.inverted(&invertible);
  if (invertible && Target->Matrix.isAffine())
    clip = clip.intersected(
        back.mapRect(QRectF(-1, -1, Target->Image.width() + 2, Target->Image.height() + 2)));
  if (clip.isEmpty() || !(tileWidth > 0) || !(tileHeight > 0)) return;
  // An anchor far off moves to the tile at the clip's corner, a whole number
  // of tiles on: tiles counted from it pass any index, and Qt samples a
  // brush with a far origin in too few bits.
  auto near = [](double anchor, double from, double tile) {
    return std::abs(from - anchor) > kFarPathMargin ? float(from - std::fmod(from - anchor, tile))
                                                    : float(anchor);
  };
  const float left = near(x, clip.x(), tileWidth), top = near(y, clip.y(), tileHeight);
  if (record->Svg)
    return TLumoraCanvas::DrawImageTiled(image, left, top, tileWidth, tileHeight, float(clip.x()),
                                         float(clip.y()), float(clip.width()),
                                         float(clip.height()));
  const QImage& pixels = record->Pixels;
  TLumoraTileGrid grid;
  if (pixels.isNull() ||
      !ImageTileGrid(left, top, tileWidth, tileHeight, float(clip.x()), float(clip.y()),
                     float(clip.width()), float(clip.height()), grid))
    return;
  QPainter* painter = Ready();
  if (!painter) return;
  QBrush brush(pixels);
  brush.setTransform(
      QTransform(tileWidth / pixels.width(), 0, 0, tileHeight / pixels.height(), left, top));
  FillRectWithinDevice(
      *painter,
      SnapRect(float(clip.x()), float(clip.y()), float(clip.width()), float(clip.height())), brush);
}

}  // namespace lumora
