// Images on the Qt canvas: decoding files and streams, the size bounds,
// WebP, the SVG hook, and images drawn stretched and tiled.
#include <gtest/gtest.h>
#include <webp/encode.h>
#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/foundation/Streams.h"
#include "render/image/AnimatedImage.h"
#include "render/image/ImageBudget.h"
#include "render/support/ResourceFixtures.h"
#include "tests/render/drawing/PixelTestSupport.h"
#include "tools/support/HostileShapes.h"

namespace lumora::testing {
namespace {

const TLumoraWebColor White = Rgba(255, 255, 255);

class QtCanvasImages : public ::testing::Test {
 protected:
  std::string PathOf(const QString& name) const { return Dir.filePath(name).toStdString(); }

  std::string Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return PathOf(name);
  }

  std::string Save(const QString& name, const QImage& image, const char* format) const {
    EXPECT_TRUE(image.save(Dir.filePath(name), format));
    return PathOf(name);
  }

  QTemporaryDir Dir;
  TLumoraQtCanvas Canvas;
};

// Left half red, right half blue.
QImage TwoColours(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, x < width / 2 ? 0xFFFF0000 : 0xFF0000FF);
  return image;
}

// The image drawn at 1:1 in a frame of its size, read back.
TPixel DrawnPixel(TLumoraQtCanvas& canvas, TLumoraImageHandle image, int x, int y) {
  float width = 0, height = 0;
  canvas.GetImageSize(image, width, height);
  canvas.SetSize(int(width), int(height), 1);
  canvas.BeginPaint(0);
  canvas.DrawImage(image, 0, 0, width, height);
  canvas.EndPaint();
  return PixelOf(canvas.Image(), x, y);
}

// A GIF of the pixels' colour indices (0 red, 1 blue), its LZW codes kept
// at 3 bits by a clear code before every second pixel.
QByteArray GifOf(const QImage& image) {
  QByteArray gif("GIF89a", 6);
  auto word = [&](int value) { gif.append(char(value & 0xFF)).append(char(value >> 8)); };
  word(image.width());
  word(image.height());
  gif.append("\xF1\x00\x00", 3);  // a global table of 4 colours
  gif.append("\xFF\x00\x00\x00\x00\xFF\x00\x00\x00\x00\x00\x00", 12);
  gif.append(',');
  word(0);
  word(0);
  word(image.width());
  word(image.height());
  gif.append('\0');
  gif.append('\2');  // minimum code size
  QByteArray data;
  uint32_t bits = 0;
  int count = 0;
  auto code = [&](uint32_t value) {
    bits |= value << count;
    for (count += 3; count >= 8; count -= 8, bits >>= 8) data.append(char(bits & 0xFF));
  };
  int index = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x, ++index) {
      if (index % 2 == 0) code(4);  // clear
      code(image.pixel(x, y) == 0xFFFF0000 ? 0 : 1);
    }
  code(5);  // end of information
  if (count > 0) data.append(char(bits & 0xFF));
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const QByteArray block = data.mid(at, 255);
    gif.append(char(block.size())).append(block);
  }
  return gif.append('\0').append(';');
}

TEST_F(QtCanvasImages, RasterFilesDecodeAtTheirSize) {
  struct TCase {
    const char* Format;
    int Tolerance;  // JPEG is lossy
  };
  for (const TCase& c : {TCase{"png", 0}, {"bmp", 0}, {"gif", 0}, {"jpg", 40}}) {
    SCOPED_TRACE(c.Format);
    const QString name = QString("image.") + c.Format;
    // Qt writes no GIF.
    const std::string file = c.Format == std::string("gif")
                                 ? Write(name, GifOf(TwoColours(16, 8)))
                                 : Save(name, TwoColours(16, 8), c.Format);
    const TLumoraImageHandle image = Canvas.LoadImageFile(file);
    ASSERT_NE(image, 0u);
    float width = 0, height = 0;
    Canvas.GetImageSize(image, width, height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_TRUE(IsNear(DrawnPixel(Canvas, image, 2, 2), Opaque(Red), c.Tolerance));
    EXPECT_TRUE(IsNear(DrawnPixel(Canvas, image, 13, 5), Opaque(Blue), c.Tolerance));
    Canvas.FreeImage(image);
  }
}

// The canvas decodes JPEG itself; its pixels are the ones Qt's reader gives,
// so pictures do not move. Grey files and odd sizes take other paths through
// the decoder (colour conversion, the edges' partial blocks).
TEST_F(QtCanvasImages, JpegPixelsAreQtsOwn) {
  QImage photo(37, 21, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x)
      photo.setPixel(x, y, qRgb(x * 7, y * 12, (x * y) % 256));
  for (const QImage& image : {photo, photo.convertToFormat(QImage::Format_Grayscale8)}) {
    SCOPED_TRACE(image.format());
    const std::string file = Save("photo.jpg", image, "jpg");
    const TLumoraImageHandle handle = Canvas.LoadImageFile(file);
    ASSERT_NE(handle, 0u);
    const QImage* decoded = Canvas.ImagePixels(handle);
    ASSERT_NE(decoded, nullptr);
    const QImage qt =
        QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(decoded->convertToFormat(QImage::Format_ARGB32_Premultiplied), qt);
    Canvas.FreeImage(handle);
  }
}

TEST_F(QtCanvasImages, TranslucentPixelsKeepTheirColour) {
  QImage translucent(2, 1, QImage::Format_ARGB32);
  translucent.setPixel(0, 0, qRgba(200, 100, 50, 128));
  translucent.setPixel(1, 0, qRgba(10, 20, 30, 0));
  const TLumoraImageHandle image = Canvas.LoadImageFile(Save("alpha.png", translucent, "png"));
  ASSERT_NE(image, 0u);
  EXPECT_TRUE(IsNear(DrawnPixel(Canvas, image, 0, 0), TPixel{200, 100, 50, 128}, 2));
  EXPECT_EQ(DrawnPixel(Canvas, image, 1, 0), Clear);
}

QByteArray EncodeWebP(const std::vector<uint8_t>& bgra, int width, int height) {
  uint8_t* output = nullptr;
  const size_t size = WebPEncodeLosslessBGRA(bgra.data(), width, height, width * 4, &output);
  QByteArray bytes(reinterpret_cast<const char*>(output), qsizetype(size));
  WebPFree(output);
  return bytes;
}

TEST_F(QtCanvasImages, WebPFilesDecodePremultipliedThroughLibwebp) {
  // B, G, R, A: half-transparent orange, then opaque green.
  const QByteArray webp = EncodeWebP({50, 100, 200, 128, 0, 255, 0, 255}, 2, 1);
  ASSERT_FALSE(webp.isEmpty());
  const std::string file = Write("picture.webp", webp);
  // LoadImageFile tells WebP by its bytes, whatever the name says.
  const std::string misnamed = Write("picture.png", webp);
  for (TLumoraImageHandle image :
       {Canvas.LoadImageFile(file), Canvas.LoadWebPFile(file), Canvas.LoadImageFile(misnamed)}) {
    ASSERT_NE(image, 0u);
    float width = 0, height = 0;
    Canvas.GetImageSize(image, width, height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    EXPECT_TRUE(IsNear(DrawnPixel(Canvas, image, 0, 0), TPixel{200, 100, 50, 128}, 2));
    EXPECT_EQ(DrawnPixel(Canvas, image, 1, 0), Opaque(Green));
    Canvas.FreeImage(image);
  }
  EXPECT_EQ(Canvas.LoadWebPFile(Save("not-webp.png", TwoColours(4, 4), "png")), 0u);
}

TEST_F(QtCanvasImages, UnreadableFilesGiveNoImage) {
  QImage small = TwoColours(4, 4);
  QDir(Dir.path()).mkdir("folder.png");
  const std::vector<std::string> files = {
      PathOf("missing.png"),
      PathOf("folder.png"),
      std::string("image\0.png", 10),
      Write("empty.png", {}),
      Write("short.png", QByteArray("\x89PNG\r\n\x1a\n123", 11)),
      Write("garbage.png", QByteArray(200, 'x')),
      // A format Qt reads but that is not one of ours.
      Save("picture.ppm", small, "ppm"),
      "",
  };
  for (const std::string& file : files) {
    EXPECT_EQ(Canvas.LoadImageFile(file), 0u) << file;
    EXPECT_EQ(Canvas.LoadWebPFile(file), 0u) << file;
  }
}

QByteArray BigEndian(uint32_t value) {
  const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
  return QByteArray(bytes, 4);
}

QByteArray PngChunk(const char* type, const QByteArray& data) {
  const QByteArray typed = QByteArray(type, 4) + data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()));
  return BigEndian(uint32_t(data.size())) + typed + BigEndian(uint32_t(crc));
}

// A PNG whose header claims the size, with one row of image data.
QByteArray PngClaiming(uint32_t width, uint32_t height) {
  QByteArray header = BigEndian(width) + BigEndian(height);
  header.append("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, not interlaced
  QByteArray row(1 + 4 * 16, '\0');
  uLongf size = compressBound(uLong(row.size()));
  QByteArray packed(qsizetype(size), '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(row.constData()), uLong(row.size()));
  packed.resize(qsizetype(size));
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", packed) +
         PngChunk("IEND", {});
}

QByteArray LittleEndian(uint32_t value, int count) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i) bytes.append(char(value >> (8 * i)));
  return bytes;
}

// An extended WebP header claiming the canvas size, and nothing behind it.
QByteArray WebPClaiming(uint32_t width, uint32_t height) {
  const QByteArray vp8x = QByteArray("VP8X", 4) + LittleEndian(10, 4) + LittleEndian(0, 4) +
                          LittleEndian(width - 1, 3) + LittleEndian(height - 1, 3);
  return QByteArray("RIFF", 4) + LittleEndian(uint32_t(4 + vp8x.size()), 4) +
         QByteArray("WEBP", 4) + vp8x;
}

// Refused from the header alone: a sanitizer build would abort on an
// allocation of the declared size.
TEST_F(QtCanvasImages, DecoderBombsAreRefusedFromTheirHeaders) {
  const std::vector<QByteArray> bombs = {PngClaiming(100000, 100000), PngClaiming(20000, 1),
                                         PngClaiming(16384, 16384), WebPClaiming(100000, 100000),
                                         WebPClaiming(16385, 1)};
  int index = 0;
  for (const QByteArray& bomb : bombs) {
    SCOPED_TRACE(index);
    EXPECT_EQ(Canvas.LoadImageFile(Write(QString("bomb%1").arg(index++), bomb)), 0u);
    TReadOnlyStream stream(bomb.constData(), size_t(bomb.size()));
    EXPECT_EQ(Canvas.LoadImageStream(&stream), 0u);
  }
  // The same header within the bounds decodes.
  EXPECT_NE(Canvas.LoadImageFile(Write("fine.png", PngClaiming(16, 1))), 0u);
}

// Each decoder charges the budget in force before it decodes: of two 6 x 4
// images the second is refused, and what a decoder refuses for its bytes
// takes nothing.
TEST_F(QtCanvasImages, EveryDecoderChargesTheBudgetInForce) {
  const QImage picture = TwoColours(6, 4);
  auto bytesOf = [&](const char* format) {
    QFile file(QString::fromStdString(Save(QString("budget.") + format, picture, format)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  std::vector<uint8_t> bgra(6 * 4 * 4, 0xFF);
  const std::vector<std::pair<const char*, QByteArray>> files = {{"png", bytesOf("png")},
                                                                 {"jpeg", bytesOf("jpg")},
                                                                 {"bmp", bytesOf("bmp")},
                                                                 {"webp", EncodeWebP(bgra, 6, 4)},
                                                                 {"gif", GifOf(picture)}};
  for (const auto& [format, bytes] : files) {
    SCOPED_TRACE(format);
    TLumoraImageBudget budget(6 * 4);
    const TLumoraImageBudgetScope scope(Canvas, &budget);
    auto load = [this, &bytes]() {
      TReadOnlyStream stream(bytes.constData(), size_t(bytes.size()));
      return Canvas.LoadImageStream(&stream);
    };
    TReadOnlyStream broken(bytes.constData(), size_t(bytes.size()) / 3);
    EXPECT_EQ(Canvas.LoadImageStream(&broken), 0u);
    EXPECT_NE(load(), 0u);
    EXPECT_EQ(budget.PixelsLeft(), 0);
    EXPECT_EQ(load(), 0u);
    EXPECT_EQ(budget.RefusalCount(), 1);
  }
  // Animations charge every frame they keep, and keep no more than fit.
  for (const std::string& animated : {GifBytes(8), FlatApng(1, 1, 8)}) {
    TLumoraImageBudget budget(5);
    const TLumoraImageBudgetScope scope(Canvas, &budget);
    TReadOnlyStream stream(animated.data(), animated.size());
    std::unique_ptr<TLumoraAnimatedImage> animation(Canvas.LoadAnimatedImage(&stream));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->FrameCount(), 5);
    EXPECT_EQ(budget.PixelsLeft(), 0);
    for (const TLumoraAnimFrame& frame : animation->Frames) Canvas.FreeImage(frame.Image);
  }
}

TEST_F(QtCanvasImages, StreamsDecodeFromTheirPosition) {
  QFile file(QString::fromStdString(Save("stream.png", TwoColours(6, 3), "png")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray png = file.readAll();
  TMemoryStream stream;
  stream.Write("prefix", 6);
  stream.Write(png.constData(), size_t(png.size()));
  stream.Seek(6);
  const TLumoraImageHandle image = Canvas.LoadImageStream(&stream);
  ASSERT_NE(image, 0u);
  float width = 0, height = 0;
  Canvas.GetImageSize(image, width, height);
  EXPECT_EQ(width, 6);
  EXPECT_EQ(height, 3);
  stream.Seek(0);  // the prefix is no image
  EXPECT_EQ(Canvas.LoadImageStream(&stream), 0u);
  stream.Seek(stream.Size());
  EXPECT_EQ(Canvas.LoadImageStream(&stream), 0u);
  EXPECT_EQ(Canvas.LoadImageStream(nullptr), 0u);
}

// A 2 x 2 image: red, green / blue, white.
TLumoraImageHandle FourPixels(TLumoraCanvas& canvas) {
  const uint8_t bgra[] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
  return canvas.CreateImage(2, 2, bgra, 8);
}

TEST(QtCanvasImageDrawing, AStretchedImageKeepsItsCornerPixels) {
  TPixelFrame frame(40, 40);
  frame.Canvas.DrawImage(FourPixels(frame.Canvas), 10, 10, 20, 20);
  EXPECT_TRUE(IsNear(frame.At(10, 10), Opaque(Red)));
  EXPECT_TRUE(IsNear(frame.At(29, 10), Opaque(Green)));
  EXPECT_TRUE(IsNear(frame.At(10, 29), Opaque(Blue)));
  EXPECT_TRUE(IsNear(frame.At(29, 29), Opaque(White)));
  EXPECT_EQ(frame.At(9, 9), Clear);
  EXPECT_EQ(frame.At(30, 30), Clear);
}

TEST(QtCanvasImageDrawing, AdoptedPixelsAreDrawnWhereTheyLieWithoutACopy) {
  TPixelFrame frame(40, 40);
  std::vector<uint8_t> bgra = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
  const uint8_t* bytes = bgra.data();
  const TLumoraImageHandle image = frame.Canvas.AdoptImage(2, 2, std::move(bgra));
  ASSERT_NE(image, 0u);
  ASSERT_NE(frame.Canvas.ImagePixels(image), nullptr);
  EXPECT_EQ(frame.Canvas.ImagePixels(image)->constBits(), bytes);
  frame.Canvas.DrawImage(image, 10, 10, 20, 20);
  EXPECT_TRUE(IsNear(frame.At(10, 10), Opaque(Red)));
  EXPECT_TRUE(IsNear(frame.At(29, 29), Opaque(White)));
  frame.Canvas.FreeImage(image);  // frees the pixels too (the sanitizer sees a leak otherwise)

  // Pixels that do not make the size given are no image.
  EXPECT_EQ(frame.Canvas.AdoptImage(2, 2, std::vector<uint8_t>(15)), 0u);
  EXPECT_EQ(frame.Canvas.AdoptImage(0, 2, std::vector<uint8_t>()), 0u);
}

// 10 x 10 pixels in four quadrants of 5 x 5.
TLumoraImageHandle Quadrants(TLumoraCanvas& canvas) {
  std::vector<uint8_t> bgra;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const TLumoraWebColor& c = y < 5 ? (x < 5 ? Red : Green) : (x < 5 ? Blue : White);
      bgra.insert(bgra.end(), {c.Blue, c.Green, c.Red, 255});
    }
  return canvas.CreateImage(10, 10, bgra.data(), 40);
}

TEST(QtCanvasImageDrawing, TilesRepeatFromTheAnchorAcrossTheClip) {
  // Tiles of 10 anchored at (5, 5) have corners on 5, 15 and 25; the clip
  // also takes in parts of the tiles left of and above the anchor.
  TPixelFrame frame(40, 40);
  frame.Canvas.DrawImageTiled(Quadrants(frame.Canvas), 5, 5, 10, 10, 0, 0, 30, 30);
  struct TCase {
    int X, Y;
    TPixel Expected;
  };
  for (const TCase& c : {TCase{5, 5, Opaque(Red)},
                         {14, 5, Opaque(Green)},
                         {5, 14, Opaque(Blue)},
                         {14, 14, Opaque(White)},
                         {15, 15, Opaque(Red)},
                         {25, 25, Opaque(Red)},
                         {0, 0, Opaque(White)},
                         {4, 0, Opaque(White)},
                         {29, 29, Opaque(Red)},
                         {30, 29, Clear},
                         {29, 30, Clear}}) {
    SCOPED_TRACE(::testing::Message() << c.X << "," << c.Y);
    EXPECT_EQ(frame.At(c.X, c.Y), c.Expected);
  }
}

TEST(QtCanvasImageDrawing, TilesScaleTheImageToTheTileSize) {
  TPixelFrame frame(40, 40);
  const TLumoraImageHandle image = Quadrants(frame.Canvas);
  frame.Canvas.DrawImageTiled(image, 0, 0, 20, 20, 0, 0, 40, 20);
  frame.Canvas.DrawImageTiled(image, 0, 0, 0, 20, 0, 20, 40, 20);  // no tile width
  // Quadrants of 10 pixels, blended only where they meet.
  EXPECT_EQ(frame.At(4, 4), Opaque(Red));
  EXPECT_EQ(frame.At(14, 4), Opaque(Green));
  EXPECT_EQ(frame.At(24, 4), Opaque(Red));
  EXPECT_EQ(frame.At(35, 15), Opaque(White));
  EXPECT_EQ(frame.At(5, 25), Clear);
}

// Stands in for the SVG renderer: records what it is asked. The log is shared
// because images outlive the fixture's members and may outlive the loader.
struct TFakeSvg : TLumoraSvgImage {
  struct TLog {
    std::string Text, Location;
    std::vector<TLumoraPosition> Draws;
    int Alive = 0;
  };
  explicit TFakeSvg(std::shared_ptr<TLog> log) : Log(std::move(log)) { ++Log->Alive; }
  ~TFakeSvg() override { --Log->Alive; }
  void Draw(float x, float y, float width, float height) override {
    Log->Draws.push_back({x, y, width, height});
  }
  std::shared_ptr<TLog> Log;
};

class TFakeSvgLoader : public TLumoraSvgLoader {
 public:
  explicit TFakeSvgLoader(std::shared_ptr<TFakeSvg::TLog> log) : Log(std::move(log)) {}
  std::unique_ptr<TLumoraSvgImage> Load(TLumoraCanvas&, std::string_view text,
                                        std::string_view location) override {
    Log->Text = std::string(text);
    Log->Location = std::string(location);
    if (text.find("<svg") == std::string_view::npos) return nullptr;
    auto svg = std::make_unique<TFakeSvg>(Log);
    svg->Width = text.find("ratio") != std::string_view::npos ? 0 : 10.5f;
    svg->Height = 11.5f;
    svg->HasWidth = svg->HasHeight = text.find("ratio") == std::string_view::npos;
    svg->Ratio = 2;
    return svg;
  }
  std::shared_ptr<TFakeSvg::TLog> Log;
};

QRectF Rect(const TLumoraPosition& p) { return QRectF(p.X, p.Y, p.Width, p.Height); }

class QtCanvasSvgImages : public QtCanvasImages {
 protected:
  QtCanvasSvgImages() { Canvas.SetSvgLoader(std::make_unique<TFakeSvgLoader>(Log)); }

  std::shared_ptr<TFakeSvg::TLog> Log = std::make_shared<TFakeSvg::TLog>();
  TFakeSvg::TLog& SvgLog = *Log;
};

TEST_F(QtCanvasSvgImages, SvgFilesGoToTheRendererByTheirExtensionInAnyCase) {
  const std::string file = Write("drawing.SVG", "<svg/>");
  const TLumoraImageHandle image = Canvas.LoadImageFile(file);
  ASSERT_NE(image, 0u);
  EXPECT_EQ(SvgLog.Text, "<svg/>");
  // The file is where the document's relative references point.
  EXPECT_EQ(SvgLog.Location, file);
  float width = 0, height = 0;
  Canvas.GetImageSize(image, width, height);
  EXPECT_EQ(width, 10);  // 10.5 and 11.5 round to even
  EXPECT_EQ(height, 12);
  TLumoraImageExtent extent;
  Canvas.GetImageExtent(image, extent);
  EXPECT_TRUE(extent.HasWidth && extent.HasHeight);

  const TLumoraImageHandle ratioOnly = Canvas.LoadSvgImage("<svg ratio/>");
  EXPECT_EQ(SvgLog.Location, "");
  Canvas.GetImageExtent(ratioOnly, extent);
  EXPECT_FALSE(extent.HasWidth || extent.HasHeight);
  EXPECT_EQ(extent.Ratio, 2);
  EXPECT_EQ(SvgLog.Alive, 2);
  Canvas.FreeImage(ratioOnly);
  EXPECT_EQ(SvgLog.Alive, 1);

  EXPECT_EQ(Canvas.LoadImageFile(Write("broken.svg", "<html/>")), 0u);
  EXPECT_EQ(Canvas.LoadSvgImage(""), 0u);
  Canvas.SetSvgLoader(nullptr);
  EXPECT_EQ(Canvas.LoadSvgImage("<svg/>"), 0u);
}

TEST_F(QtCanvasSvgImages, SvgImagesDrawThroughTheRendererTileByTile) {
  const TLumoraImageHandle image = Canvas.LoadSvgImage("<svg/>");
  Canvas.SetSize(40, 40, 1);
  Canvas.BeginPaint(0);
  Canvas.DrawImage(image, 1, 2, 3, 4);
  ASSERT_EQ(SvgLog.Draws.size(), 1u);
  EXPECT_EQ(Rect(SvgLog.Draws[0]), QRectF(1, 2, 3, 4));
  SvgLog.Draws.clear();
  Canvas.DrawImageTiled(image, 5, 5, 10, 10, 0, 0, 30, 30);
  EXPECT_EQ(SvgLog.Draws.size(), 16u);  // columns and rows -1 to 2
  EXPECT_EQ(Rect(SvgLog.Draws.front()), QRectF(-5, -5, 10, 10));
  Canvas.EndPaint();
}

TEST(IsSvgText, FindsTheSvgRootPastPrologueAndBlanks) {
  struct TCase {
    const char* Text;
    bool Svg;
  };
  for (const TCase& c : {
           TCase{"<svg xmlns='http://www.w3.org/2000/svg'/>", true},
           {" \t\r\n<?xml version='1.0'?><!-- note --> <!DOCTYPE svg PUBLIC '-//W3C'>\n<svg>",
            true},
           {"<SVG>", true},
           {"<svgfoo>", true},  // the name is only tested for its start
           {"<html><svg/></html>", false},
           {"\xEF\xBB\xBF<svg/>", false},  // the byte order mark is not skipped
           {"<!-- never closed <svg>", false},
           {"<?xml", false},
           {"<sv", false},
           {"", false},
           {"svg", false},
       }) {
    EXPECT_EQ(IsSvgText(c.Text), c.Svg) << c.Text;
  }
}

}  // namespace
}  // namespace lumora::testing
