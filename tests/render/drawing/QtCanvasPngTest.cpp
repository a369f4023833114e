// PNG files of canvas pictures: what a decoder reads back is what Qt's own
// conversion to straight alpha gives, in every image format the tools hand
// over and every colour type the writer chooses. PNG files read: the pixels
// Qt's reader gives, and silence on the ones that cannot be decoded.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/drawing/QtCanvasPng.h"
#include "render/foundation/Limits.h"
#include "render/foundation/Streams.h"
#include "render/image/ApngDecode.h"
#include "tools/support/SamplePictures.h"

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

// The colour type a file's header gives: 0 grey, 2 RGB, 3 indexed, 6 RGBA.
int PngColourType(const std::string& bytes) { return bytes.size() > 25 ? bytes[25] : -1; }

QImage QtDecodes(const std::string& bytes) {
  QImage decoded;
  decoded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), qsizetype(bytes.size()),
                       "PNG");
  return decoded.convertToFormat(QImage::Format_ARGB32);
}

// A photograph's rows (noise everywhere) between drawn ones (flat colour and
// a sharp edge), in runs long enough for the encoder to change its way of
// packing them each time, over several output pieces.
QImage PhotoBetweenDrawing(QImage::Format format) {
  QImage image(700, 400, QImage::Format_ARGB32);
  uint32_t seed = 12345;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      const bool photo = (y / 60) % 2 == 1;
      image.setPixel(x, y,
                     photo     ? (seed >> 8) | 0xFF000000u
                     : x < 350 ? qRgb(250, 250, 250)
                               : qRgb(20, 60, y % 256));
    }
  return image.convertToFormat(format);
}

// Every pixel comes back as Qt's own conversion to straight alpha gives it,
// in every image format the tools hand over; a picture with no pixel that is
// not opaque is written as RGB, any other as RGBA.
TEST(QtCanvasPng, DecodesToThePixelsQtConvertsTo) {
  QImage oneTranslucent = Sample(QImage::Format_ARGB32);
  for (int y = 0; y < oneTranslucent.height(); ++y)
    for (int x = 0; x < oneTranslucent.width(); ++x)
      oneTranslucent.setPixel(x, y, oneTranslucent.pixel(x, y) | 0xFF000000u);
  const QImage opaque = oneTranslucent.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  oneTranslucent.setPixel(36, 599, qRgba(10, 20, 30, 254));
  const struct {
    const char* Name;
    QImage Source;
    int ColourType;
  } cases[] = {
      {"translucent premultiplied", Sample(QImage::Format_ARGB32_Premultiplied), 6},
      {"translucent straight", Sample(QImage::Format_ARGB32), 6},
      {"RGB32", Sample(QImage::Format_RGB32), 2},
      {"RGB888", Sample(QImage::Format_RGB888), 2},
      {"opaque premultiplied", opaque, 2},
      {"one pixel translucent, the last",
       oneTranslucent.convertToFormat(QImage::Format_ARGB32_Premultiplied), 6},
      {"photograph between drawing, opaque",
       PhotoBetweenDrawing(QImage::Format_ARGB32_Premultiplied), 2},
      {"photograph between drawing, RGBA64", PhotoBetweenDrawing(QImage::Format_RGBA64), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(PngAlphaOf(c.Source),
              c.ColourType == 2 ? TLumoraPngAlpha::Opaque : TLumoraPngAlpha::Straight);
    std::string bytes;
    ASSERT_TRUE(EncodePng(c.Source, bytes));
    EXPECT_EQ(PngColourType(bytes), c.ColourType);
    const QImage decoded = QtDecodes(bytes);
    const QImage expected = c.Source.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(decoded.size(), expected.size());
    EXPECT_EQ(decoded, expected);
  }
}

// The rows of several pictures one after another, each `rows` high, so that
// the writer's bands meet a new kind part of the way through.
QImage Stacked(int width, int rows, const std::vector<QImage>& parts) {
  QImage image(width, rows * int(parts.size()), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (size_t i = 0; i < parts.size(); ++i)
    painter.drawImage(0, int(i) * rows, parts[i], 0, 0, width, rows);
  return image;
}

// Straight RGBA samples of PNG bytes as libpng itself reads them; empty when
// it cannot.
std::vector<uint8_t> LibpngReads(const std::string& bytes, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> samples;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return samples;
  image.format = PNG_FORMAT_RGBA;
  samples.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, samples.data(), 0, nullptr)) samples.clear();
  width = int(image.width);
  height = int(image.height);
  return samples;
}

// The same picture as libpng writes it with its own defaults (every filter
// tried per row, zlib's level 6): the size other tools' files have.
size_t LibpngWritesBytes(const QImage& source) {
  const QImage rgba = source.convertToFormat(QImage::Format_RGBA8888);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(rgba.width());
  image.height = png_uint_32(rgba.height());
  image.format = PngAlphaOf(source) == TLumoraPngAlpha::Opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  const QImage samples =
      image.format == PNG_FORMAT_RGB ? rgba.convertToFormat(QImage::Format_RGB888) : rgba;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, samples.constBits(),
                                 png_int_32(samples.bytesPerLine()), nullptr))
    return 0;
  return size_t(size);
}

const std::vector<std::pair<const char*, std::function<QImage()>>>& Kinds() {
  static const std::vector<std::pair<const char*, std::function<QImage()>>> kinds = {
      {"photograph noise", [] { return testing::TexturedPicture(640, 520, 0, 12); }},
      {"fine noise", [] { return testing::TexturedPicture(640, 520, 0, 2); }},
      {"grain", [] { return testing::TexturedPicture(640, 520, 6, 0); }},
      {"gradient", [] { return testing::GradientPicture(640, 520); }},
      {"flat shapes", [] { return testing::DrawnPicture(640, 520, false); }},
      {"text-like strokes", [] { return testing::DrawnPicture(640, 520, true); }},
      {"a mixture, changing part way through bands",
       [] {
         return Stacked(
             640, 90,
             {testing::DrawnPicture(640, 90, true), testing::TexturedPicture(640, 90, 0, 12),
              testing::TexturedPicture(640, 90, 6, 0), testing::GradientPicture(640, 90),
              testing::DrawnPicture(640, 90, false), testing::TexturedPicture(640, 90, 0, 2)});
       }},
  };
  return kinds;
}

// Whatever way each band was packed, libpng and Qt read back the pixels Qt's
// own conversion gives, from pictures of every kind and from hostile shapes
// (a pixel, a row or a column far longer than a band, every pixel the same,
// noise with every alpha).
TEST(QtCanvasPng, EveryKindAndShapeReadsBackThroughLibpng) {
  std::vector<std::pair<std::string, QImage>> pictures;
  for (const auto& [name, make] : Kinds()) pictures.emplace_back(name, make());
  QImage flat(900, 700, QImage::Format_ARGB32_Premultiplied);
  flat.fill(qRgb(12, 200, 90));
  QImage translucentNoise = testing::TexturedPicture(300, 900, 0, 100);
  for (int y = 0; y < translucentNoise.height(); ++y)
    for (int x = 0; x < translucentNoise.width(); ++x) {
      const QRgb p = translucentNoise.pixel(x, y);
      translucentNoise.setPixel(x, y, qPremultiply(qRgba(qRed(p), qGreen(p), qBlue(p), qBlue(p))));
    }
  pictures.emplace_back("one pixel", testing::TexturedPicture(1, 1, 0, 50));
  pictures.emplace_back("very wide", testing::TexturedPicture(16384, 3, 6, 1));
  pictures.emplace_back("very tall", testing::TexturedPicture(1, 6000, 6, 3));
  pictures.emplace_back("all flat", flat);
  pictures.emplace_back("noise with every alpha", translucentNoise);
  for (const auto& [name, picture] : pictures) {
    SCOPED_TRACE(name);
    std::string bytes;
    ASSERT_TRUE(EncodePng(picture, bytes));
    int width = 0, height = 0;
    const std::vector<uint8_t> samples = LibpngReads(bytes, width, height);
    ASSERT_EQ(samples.size(), size_t(picture.width()) * size_t(picture.height()) * 4);
    ASSERT_EQ(width, picture.width());
    ASSERT_EQ(height, picture.height());
    const QImage expected = picture.convertToFormat(QImage::Format_ARGB32);
    size_t wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* s = samples.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
        wrong += expected.pixel(x, y) != qRgba(s[0], s[1], s[2], s[3]);
      }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(QtDecodes(bytes), expected);
  }
}

// Measuring each band's packing keeps every kind's file within 1/16 of
// libpng's own at its defaults, or smaller, but for what the long search
// would save where its time is not worth it at the writer's rate, at most
// 1 % of the picture's bytes (text-like strokes: 17 % over libpng's file,
// 0.8 % of the bytes, for half the time); the rest is room for other
// builds of Qt's antialiasing and gradients. One fixed way of packing loses
// a sixth or more on some kind (run-length on grain and text, fastest
// matching on gradients and noise).
TEST(QtCanvasPng, EveryKindIsNoLargerThanLibpngsOwnFile) {
  for (const auto& [name, make] : Kinds()) {
    SCOPED_TRACE(name);
    const QImage picture = make();
    std::string bytes;
    ASSERT_TRUE(EncodePng(picture, bytes));
    const size_t theirs = LibpngWritesBytes(picture);
    ASSERT_GT(theirs, 0u);
    const size_t samples = size_t(picture.width()) * size_t(picture.height()) *
                           (PngAlphaOf(picture) == TLumoraPngAlpha::Opaque ? 3 : 4);
    EXPECT_LE(bytes.size(), theirs + theirs / 16 + samples / 100) << "libpng's file: " << theirs;
  }
}

// Pictures just under and just over a one-call bound, RGBA and RGB: the
// first packed whole, the second streamed, each read back by libpng and Qt
// as Qt's own conversion gives it, rows handed over in bands or all at once.
// A bound of 1 MiB, as the product's (64 MiB) would take pictures of 16 Mpx.
TEST(QtCanvasPng, BothPathsReadBackAtTheOneCallBound) {
  constexpr size_t kBound = size_t(1) << 20;
  struct TCase {
    int Width;
    bool Opaque;
  };
  for (const TCase c : {TCase{1024, false}, TCase{1366, true}}) {
    const size_t stride = size_t(c.Width) * (c.Opaque ? 3 : 4) + 1;
    const int under = int(kBound / stride);
    for (const int height : {under, under + 1}) {
      SCOPED_TRACE(::testing::Message() << c.Width << " x " << height);
      // Steps, slopes and a translucent stripe, so that the rows take
      // different filters; cheap to make at this size.
      QImage picture(c.Width, height, QImage::Format_ARGB32_Premultiplied);
      for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        const uint32_t alpha = c.Opaque || (y / 64) % 3 ? 0xFFu : uint32_t(y % 200 + 40);
        for (int x = 0; x < c.Width; ++x) {
          const uint32_t r = uint32_t(x * 3 + y) % 256 * alpha / 255,
                         g = uint32_t((x / 16) * 40) % 256 * alpha / 255,
                         b = uint32_t(y * 7 / (x % 97 + 1)) % 256 * alpha / 255;
          line[x] = alpha << 24 | r << 16 | g << 8 | b;
        }
      }
      std::string bytes, banded;
      TLumoraPngRowWriter writer(c.Width, height, bytes, PngAlphaOf(picture), kBound);
      ASSERT_TRUE(writer.AddRows(picture, height) && writer.Finish());
      EXPECT_EQ(writer.Path(),
                height == under ? TLumoraPngPath::OneCall : TLumoraPngPath::Streamed);
      EXPECT_EQ(PngColourType(bytes), c.Opaque ? 2 : 6);
      TLumoraPngRowWriter bands(c.Width, height, banded, PngAlphaOf(picture), kBound);
      for (int top = 0; top < height; top += 1000) {
        const int rows = std::min(1000, height - top);
        ASSERT_TRUE(bands.AddRows(picture.copy(0, top, c.Width, rows), rows));
      }
      ASSERT_TRUE(bands.Finish());
      EXPECT_EQ(banded, bytes);
      int width = 0, decodedHeight = 0;
      const std::vector<uint8_t> samples = LibpngReads(bytes, width, decodedHeight);
      ASSERT_EQ(samples.size(), size_t(c.Width) * size_t(height) * 4);
      const QImage expected = picture.convertToFormat(QImage::Format_ARGB32);
      const QImage theirs(samples.data(), c.Width, height, QImage::Format_RGBA8888);
      EXPECT_EQ(theirs.convertToFormat(QImage::Format_ARGB32), expected);
      EXPECT_EQ(QtDecodes(bytes), expected);
    }
  }
}

// A picture of `colours` distinct colours (grey levels when grey, else a
// ramp of reds), 64 pixels wide, each colour met first in row order, and
// optionally one pixel of another colour in the last place.
QImage OfColours(int colours, bool grey, uint8_t alpha, std::optional<QRgb> last) {
  QImage image(64, std::max(1, (colours + 63) / 64 * 3), QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // Each colour in runs, then again further down, as drawings repeat them.
      const int i = (y * 64 + x) / 3 % colours, level = i * 255 / std::max(1, colours - 1);
      image.setPixel(x, y,
                     grey ? qRgba(level, level, level, alpha) : qRgba(i % 256, i / 256, 90, alpha));
    }
  if (last) image.setPixel(image.width() - 1, image.height() - 1, *last);
  return image;
}

// A file takes the fewest bytes a pixel that keep the picture: grey for
// opaque grey, a palette up to 256 colours (with the alpha of translucent
// entries), else every channel; the 257th colour or a translucent grey
// widens it, as late as the last pixel. Each reads back through libpng and
// Qt as Qt's conversion gives it, and rows in bands make the same file.
TEST(QtCanvasPng, EachPictureTakesTheNarrowestExactColourType) {
  const struct {
    const char* Name;
    QImage Picture;
    int ColourType;
  } cases[] = {
      {"grey, every level", OfColours(256, true, 255, {}), 0},
      {"grey, one level", OfColours(1, true, 255, {}), 0},
      {"grey and a coloured pixel at the end", OfColours(40, true, 255, qRgb(200, 10, 10)), 3},
      {"256 grey levels and a coloured pixel at the end",
       OfColours(256, true, 255, qRgb(200, 10, 10)), 2},
      {"grey and a translucent grey pixel at the end",
       OfColours(256, true, 255, qRgba(7, 7, 7, 100)), 6},
      {"256 colours", OfColours(256, false, 255, {}), 3},
      {"257 colours", OfColours(257, false, 255, {}), 2},
      {"255 colours and one more at the end", OfColours(255, false, 255, qRgb(1, 2, 3)), 3},
      {"256 colours and one more at the end", OfColours(256, false, 255, qRgb(1, 2, 3)), 2},
      {"translucent grey", OfColours(100, true, 128, {}), 3},
      {"256 translucent colours", OfColours(256, false, 77, {}), 3},
      {"opaque colours and one transparent at the end",
       OfColours(30, false, 255, qRgba(0, 0, 0, 0)), 3},
      {"257 translucent colours", OfColours(257, false, 77, {}), 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Straight pixels, kept as they are: premultiplying would merge colours.
    const QImage& given = c.Picture;
    std::string bytes;
    ASSERT_TRUE(EncodePng(given, bytes));
    EXPECT_EQ(PngColourType(bytes), c.ColourType);
    const QImage& expected = given;
    int width = 0, height = 0;
    const std::vector<uint8_t> samples = LibpngReads(bytes, width, height);
    ASSERT_EQ(samples.size(), size_t(given.width()) * size_t(given.height()) * 4);
    const QImage theirs(samples.data(), width, height, QImage::Format_RGBA8888);
    EXPECT_EQ(theirs.convertToFormat(QImage::Format_ARGB32), expected);
    EXPECT_EQ(QtDecodes(bytes), expected);
    EXPECT_EQ(DecodePng(QByteArray::fromStdString(bytes)),
              expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    std::string banded;
    TLumoraPngRowWriter writer(given.width(), given.height(), banded, PngAlphaOf(given));
    for (int top = 0; top < given.height(); top += 2)
      ASSERT_TRUE(
          writer.AddRows(given.copy(0, top, given.width(), 2), std::min(2, given.height() - top)));
    ASSERT_TRUE(writer.Finish());
    EXPECT_EQ(banded, bytes);
  }
}

// A writer told the picture is opaque stops at the first pixel that is not,
// and says so, rather than write it without its alpha.
TEST(QtCanvasPng, AnOpaqueWriterRefusesATranslucentPixel) {
  QImage image = PhotoBetweenDrawing(QImage::Format_ARGB32_Premultiplied);
  image.setPixel(5, 130, qPremultiply(qRgba(200, 100, 0, 128)));
  std::string bytes;
  TLumoraPngRowWriter writer(image.width(), image.height(), bytes, TLumoraPngAlpha::Opaque);
  EXPECT_TRUE(writer.AddRows(image.copy(0, 0, image.width(), 130), 130));
  EXPECT_FALSE(writer.MetTranslucency());
  EXPECT_FALSE(writer.AddRows(image.copy(0, 130, image.width(), 270), 270));
  EXPECT_TRUE(writer.MetTranslucency());
  EXPECT_FALSE(writer.Finish());
  EXPECT_TRUE(bytes.empty());
}

// Rows handed over in uneven bands, from frames taller than the rows they
// give, make the file the whole image makes.
TEST(QtCanvasPng, RowsInBandsGiveTheWholeImagesBytes) {
  for (const QImage& source :
       {Sample(QImage::Format_ARGB32_Premultiplied), Sample(QImage::Format_RGB888),
        PhotoBetweenDrawing(QImage::Format_ARGB32_Premultiplied)}) {
    SCOPED_TRACE(int(source.format()));
    std::string whole, banded;
    ASSERT_TRUE(EncodePng(source, whole));
    TLumoraPngRowWriter writer(source.width(), source.height(), banded, PngAlphaOf(source));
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

// A PNG file of the given colour type and depth, 13 x 11 pixels of
// samples that run over every value, optionally Adam7-interlaced and with a
// transparent colour (or translucent palette entries).
struct TPngCase {
  int ColourType, Depth;
  bool Interlaced, Transparency;
};

void AddChunk(std::string& file, const char* type, const std::string& data) {
  const auto be32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) file += char(v >> shift);
  };
  be32(uint32_t(data.size()));
  const std::string body = std::string(type, 4) + data;
  file += body;
  be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

std::string MakePng(const TPngCase& c, int width = 13, int height = 11) {
  const int channels = c.ColourType == 2 ? 3 : c.ColourType == 4 ? 2 : c.ColourType == 6 ? 4 : 1;
  const uint32_t top = (1u << c.Depth) - 1;
  const auto sample = [&](int x, int y, int channel) {
    return uint32_t(x * 37 + y * 101 + channel * 59 + x * y * 13) * 2654435761u % (top + 1);
  };
  // Adam7's passes: first column and row, then the steps between them.
  const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  const int whole[1][4] = {{0, 0, 1, 1}};
  std::string raw;
  for (const auto& pass : c.Interlaced
                              ? std::vector<const int*>(std::begin(passes), std::end(passes))
                              : std::vector<const int*>{whole[0]}) {
    if (pass[0] >= width || pass[1] >= height) continue;
    for (int y = pass[1]; y < height; y += pass[3]) {
      raw += '\0';
      uint32_t bits = 0;
      int held = 0;
      for (int x = pass[0]; x < width; x += pass[2])
        for (int channel = 0; channel < channels; ++channel) {
          const uint32_t value = sample(x, y, channel);
          if (c.Depth == 16) {
            raw += char(value >> 8);
            raw += char(value);
            continue;
          }
          bits = bits << c.Depth | value;
          held += c.Depth;
          if (held == 8) raw += char(bits), bits = 0, held = 0;
        }
      if (held > 0) raw += char(bits << (8 - held));
    }
  }
  std::string packed(compressBound(uLong(raw.size())), '\0');
  uLongf size = uLongf(packed.size());
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
  packed.resize(size);

  std::string file = "\x89PNG\r\n\x1a\n", header;
  for (uint32_t v : {uint32_t(width), uint32_t(height)})
    for (int shift = 24; shift >= 0; shift -= 8) header += char(v >> shift);
  header += {char(c.Depth), char(c.ColourType), 0, 0, char(c.Interlaced)};
  AddChunk(file, "IHDR", header);
  if (c.ColourType == 3) {
    std::string palette, alpha;
    for (uint32_t i = 0; i <= top; ++i) {
      palette += {char(i * 71), char(i * 23 + 5), char(255 - i * 3)};
      alpha += char(i * 97);
    }
    AddChunk(file, "PLTE", palette);
    if (c.Transparency) AddChunk(file, "tRNS", alpha);
  } else if (c.Transparency) {
    // The colour of the first pixel, two bytes a sample.
    std::string key;
    for (int channel = 0; channel < (c.ColourType == 2 ? 3 : 1); ++channel)
      key += {char(sample(0, 0, channel) >> 8), char(sample(0, 0, channel))};
    AddChunk(file, "tRNS", key);
  }
  AddChunk(file, "IDAT", packed);
  AddChunk(file, "IEND", "");
  return file;
}

QImage QtReads(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return QImageReader(&buffer, "png").read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(QtCanvasPngRead, GivesThePixelsQtsReaderGives) {
  const TPngCase cases[] = {
      {0, 1, false, false}, {0, 2, true, false},   {0, 4, false, false},  {0, 8, false, true},
      {0, 16, true, true},  {0, 16, false, false}, {2, 8, true, true},    {2, 8, false, false},
      {2, 16, false, true}, {2, 16, true, false},  {3, 1, false, true},   {3, 2, true, false},
      {3, 4, false, true},  {3, 8, true, true},    {4, 8, false, false},  {4, 16, true, false},
      {6, 8, true, false},  {6, 8, false, false},  {6, 16, false, false}, {6, 16, true, false},
  };
  for (const TPngCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.ColourType) + "/" + std::to_string(c.Depth) +
                 (c.Interlaced ? " interlaced" : "") + (c.Transparency ? " tRNS" : ""));
    const QByteArray bytes = QByteArray::fromStdString(MakePng(c));
    QImage expected = QtReads(bytes);
    ASSERT_FALSE(expected.isNull());
    // Qt's reader takes 16-bit RGB with a transparent colour for samples of
    // another layout (its alpha comes out of the colour); the opaque file
    // with the pixel of that colour cleared is what the file shows.
    if (c.ColourType == 2 && c.Depth == 16 && c.Transparency) {
      expected = QtReads(QByteArray::fromStdString(MakePng({2, 16, c.Interlaced, false})));
      expected.setPixel(0, 0, 0);
    }
    const QImage image = DecodePng(bytes);
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image, expected);
  }
}

// A 2-bit palette file of four pixels, indices 0 to 3, with a palette of
// two entries (red, green) and the transparency given; animated, the same
// picture as its one frame.
std::string ShortPalettePng(const std::string& transparency, bool animated) {
  const std::string row = {0, char(0b00011011)};
  std::string packed(compressBound(uLong(row.size())), '\0');
  uLongf size = uLongf(packed.size());
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(row.data()), uLong(row.size()));
  packed.resize(size);
  std::string file = "\x89PNG\r\n\x1a\n";
  AddChunk(file, "IHDR", std::string("\0\0\0\x04\0\0\0\x01\x02\x03\0\0\0", 13));
  if (animated) AddChunk(file, "acTL", std::string("\0\0\0\x01\0\0\0\0", 8));
  AddChunk(file, "PLTE", std::string("\xFF\0\0\0\xFF\0", 6));
  if (!transparency.empty()) AddChunk(file, "tRNS", transparency);
  if (animated) {
    std::string control(26, '\0');
    control[7] = 4;   // width
    control[11] = 1;  // height
    control[21] = 1;  // delay 1/100 s
    AddChunk(file, "fcTL", control);
  }
  AddChunk(file, "IDAT", packed);
  AddChunk(file, "IEND", "");
  return file;
}

// Indices past the palette are opaque black, as libpng expands them (Qt's
// reader takes another entry), in the still reader and the animated one
// alike; transparency longer than the palette is passed over by both.
TEST(QtCanvasPngRead, IndicesPastThePaletteAreOpaqueBlackInEitherReader) {
  const struct {
    std::string Transparency;
    std::vector<uint32_t> Pixels;  // premultiplied ARGB
  } cases[] = {
      {"", {0xFFFF0000, 0xFF00FF00, 0xFF000000, 0xFF000000}},
      {std::string("\x80", 1), {0x80800000, 0xFF00FF00, 0xFF000000, 0xFF000000}},
      {std::string("\x80\x00\x00", 3), {0xFFFF0000, 0xFF00FF00, 0xFF000000, 0xFF000000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Transparency.size());
    const QImage still =
        DecodePng(QByteArray::fromStdString(ShortPalettePng(c.Transparency, false)));
    ASSERT_EQ(still.size(), QSize(4, 1));
    const std::string apng = ShortPalettePng(c.Transparency, true);
    TReadOnlyStream stream(apng.data(), apng.size());
    TLumoraRawAnimation animation;
    ASSERT_TRUE(DecodeApng(&stream, animation));
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(reinterpret_cast<const uint32_t*>(still.constScanLine(0))[x], c.Pixels[size_t(x)])
          << x;
      uint32_t frame;
      std::memcpy(&frame, animation.Frames[0].Pixels.data() + x * 4, 4);
      EXPECT_EQ(frame, c.Pixels[size_t(x)]) << x;
    }
  }
}

// Damage anywhere up to the pixel data: a null image, and not a line on
// standard error from the library.
TEST(QtCanvasPngRead, FilesItCannotDecodeGiveNothingAndSayNothing) {
  const std::string good = MakePng({6, 8, false, false});
  const size_t data = good.find("IDAT") - 4;
  std::string longChunk = good, badCrc = good, badData = good, wideHeader = good;
  longChunk.replace(data, 4, "\xff\xff\xff\xff");
  badCrc[good.size() - 12 - 1] ^= 1;  // the last byte of IDAT's check
  badData[data + 10] ^= 0x55;
  wideHeader.replace(16, 4, std::string("\0\x01\0\0", 4));  // 65536 columns
  const std::string files[] = {
      "",      good.substr(0, 8), good.substr(0, good.size() - 40),      longChunk, badCrc,
      badData, wideHeader,        "\x89PNG\r\n\x1a\nnot a chunk at all",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file.size());
    ::testing::internal::CaptureStderr();
    const QImage image = DecodePng(QByteArray::fromStdString(file));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(image.isNull());
  }
  EXPECT_FALSE(DecodePng(QByteArray::fromStdString(good)).isNull());
}

}  // namespace
}  // namespace lumora
