// PNG files of canvas pictures: what a decoder reads back is what Qt's own
// conversion to straight alpha gives, in every image format the tools hand
// over.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>

#include "render/drawing/QtCanvasPng.h"

namespace lumora {
namespace {

// Opaque, translucent and empty pixels in every channel, over more rows than
// one band of the encoder.
QImage Sample(QImage::Format format) {
  QImage image(37, 600, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgba(x * 7 % 256, y % 256, (x * y) % 256, (x * 13 + y) % 256));
  return image.convertToFormat(format);
}

TEST(QtCanvasPng, DecodesToThePixelsQtConvertsTo) {
  for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32,
                                QImage::Format_RGB32, QImage::Format_RGB888}) {
    SCOPED_TRACE(int(format));
    const QImage source = Sample(format);
    std::string bytes;
    ASSERT_TRUE(EncodePng(source, bytes));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                     qsizetype(bytes.size()), "PNG"));
    const QImage expected = source.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(decoded.size(), expected.size());
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), expected);
  }
}

// Rows handed over in uneven bands, from frames taller than the rows they
// give, make the file the whole image makes.
TEST(QtCanvasPng, RowsInBandsGiveTheWholeImagesBytes) {
  for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
    SCOPED_TRACE(int(format));
    const QImage source = Sample(format);
    std::string whole, banded;
    ASSERT_TRUE(EncodePng(source, whole));
    TLumoraPngRowWriter writer(source.width(), source.height(), banded);
    for (int top = 0, band = 1; top < source.height(); top += band, band = band * 3 % 97 + 1) {
      const int rows = std::min(band, source.height() - top);
      ASSERT_TRUE(writer.AddRows(source.copy(0, top, source.width(), band), rows));
    }
    ASSERT_TRUE(writer.Finish());
    EXPECT_EQ(banded, whole);
  }
}

// Too few rows, too many, or a frame of another width end in failure and
// no bytes.
TEST(QtCanvasPng, RowWriterRefusesRowsThatDoNotMakeThePicture) {
  const QImage source = Sample(QImage::Format_ARGB32_Premultiplied);
  std::string bytes;
  {
    TLumoraPngRowWriter writer(source.width(), source.height(), bytes);
    ASSERT_TRUE(writer.AddRows(source, source.height() - 1));
    EXPECT_FALSE(writer.Finish());
    EXPECT_TRUE(bytes.empty());
  }
  {
    TLumoraPngRowWriter writer(source.width(), 10, bytes);
    EXPECT_FALSE(writer.AddRows(source, 11));
    EXPECT_FALSE(writer.Finish());
    EXPECT_TRUE(bytes.empty());
  }
  {
    TLumoraPngRowWriter writer(source.width() + 1, 10, bytes);
    EXPECT_FALSE(writer.AddRows(source, 10));
    EXPECT_TRUE(bytes.empty());
  }
}

TEST(QtCanvasPng, RefusesANullImage) {
  std::string bytes = "old";
  EXPECT_FALSE(EncodePng(QImage(), bytes));
  EXPECT_TRUE(bytes.empty());
}

// A sink that takes no more (a full disk) stops the encoding at any point,
// and the writer says so from then on; the bands it was converting are
// freed (the sanitizer sees any that are not).
TEST(QtCanvasPng, ASinkThatRefusesStopsTheEncoding) {
  const QImage source = Sample(QImage::Format_ARGB32_Premultiplied).scaled(600, 600);
  std::string whole;
  ASSERT_TRUE(EncodePng(source, whole));
  for (size_t room : {size_t(0), size_t(40), size_t(5000), whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE(room);
    size_t taken = 0;
    TLumoraPngRowWriter writer(source.width(), source.height(), [&](std::string_view bytes) {
      if (taken + bytes.size() > room) return false;
      taken += bytes.size();
      return true;
    });
    const bool rows = writer.AddRows(source, source.height());
    EXPECT_FALSE(rows && writer.Finish());
    EXPECT_FALSE(writer.AddRows(source, 0));
  }
  std::string pieces;
  TLumoraPngRowWriter writer(source.width(), source.height(), [&](std::string_view bytes) {
    pieces += bytes;
    return true;
  });
  ASSERT_TRUE(writer.AddRows(source, source.height()) && writer.Finish());
  EXPECT_EQ(pieces, whole);
}

}  // namespace
}  // namespace lumora
