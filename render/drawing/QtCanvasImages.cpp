// Images on the Qt canvas, reduced for now to pixels handed over by the
// caller (CreateImage) and the bitmaps of offscreen drawing; files are not
// decoded yet.
#include <cstring>

#include "render/drawing/QtCanvas.h"
#include "render/drawing/QtCanvasSupport.h"

namespace lumora {

TLumoraImageHandle TLumoraQtCanvas::LoadImageFile(const std::string&) { return 0; }

TLumoraImageHandle TLumoraQtCanvas::CreateImage(int32_t width, int32_t height, const void* pixels,
                                                int32_t stride) {
  if (!pixels || width <= 0 || height <= 0 || width > MaxSide || height > MaxSide ||
      int64_t{width} * height > MaxPixels || stride < int64_t{width} * 4)
    return 0;
  QImage copy(width, height, QImage::Format_ARGB32_Premultiplied);
  if (copy.isNull()) return 0;
  // Premultiplied BGRA bytes are Qt's premultiplied ARGB words on a
  // little-endian machine.
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
  for (int32_t row = 0; row < height; ++row)
    std::memcpy(copy.scanLine(row), static_cast<const uchar*>(pixels) + int64_t{row} * stride,
                size_t(width) * 4);
  auto image = std::make_unique<TLumoraQtImage>();
  image->Pixels = std::move(copy);
  const TLumoraImageHandle handle = NextImage++;
  Images.emplace(handle, std::move(image));
  return handle;
}

void TLumoraQtCanvas::FreeImage(TLumoraImageHandle image) { Images.erase(image); }

const QImage* TLumoraQtCanvas::ImagePixels(TLumoraImageHandle image) const {
  const auto found = Images.find(image);
  return found == Images.end() ? nullptr : &found->second->Pixels;
}

void TLumoraQtCanvas::GetImageSize(TLumoraImageHandle image, float& width, float& height) {
  const QImage* pixels = ImagePixels(image);
  width = pixels ? float(pixels->width()) : 0;
  height = pixels ? float(pixels->height()) : 0;
}

void TLumoraQtCanvas::DrawImage(TLumoraImageHandle image, float x, float y, float width,
                                float height) {
  const QImage* pixels = ImagePixels(image);
  if (!pixels || !AllFinite({x, y, width, height})) return;
  if (QPainter* painter = Ready()) painter->drawImage(SnapRect(x, y, width, height), *pixels);
}

}  // namespace lumora
