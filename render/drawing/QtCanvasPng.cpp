#include "render/drawing/QtCanvasPng.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/image/ImageBudget.h"

namespace lumora {

namespace {

// The caller tells of failure; libpng itself prints nothing.
[[noreturn]] void StopPng(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnorePngWarning(png_structp, png_const_charp) {}

struct TPngSource {
  const uchar* Bytes = nullptr;
  size_t Size = 0, At = 0;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
  if (length > source->Size - source->At) png_error(png, "the file ends early");
  std::memcpy(out, source->Bytes + source->At, length);
  source->At += length;
}

// The header's size, and the reader set to give rows of four samples in
// Qt's order: BGRA bytes (ARGB32 words) for 8-bit files, RGBA halfwords in
// the machine's order (RGBA64) for 16-bit ones.
bool StartPngRead(png_structp png, png_infop info, TPngSource* source, int& width, int& height,
                  bool& wide) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, source, ReadPngBytes);
  png_read_info(png, info);
  const png_uint_32 columns = png_get_image_width(png, info),
                    rows = png_get_image_height(png, info);
  if (!ImageSizeAllowed(int64_t(columns), int64_t(rows))) return false;
  wide = png_get_bit_depth(png, info) == 16;
  // Eight bytes a pixel: held to the bytes of the largest 8-bit image.
  if (wide && int64_t(columns) * rows > kMaxImagePixels / 2) return false;
  width = int(columns);
  height = int(rows);
  png_set_expand(png);
  png_set_gray_to_rgb(png);
  if (wide) {
    png_set_swap(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
  } else {
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == size_t(width) * (wide ? 8 : 4);
}

bool ReadPngRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

// Clears the bytes, then appends to them.
TLumoraPngSink AppendingTo(std::string& bytes) {
  bytes.clear();
  return [&bytes](std::string_view piece) {
    bytes.append(piece);
    return true;
  };
}

bool IsDirectFormat(QImage::Format format) {
  return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32 ||
         format == QImage::Format_RGB32;
}

}  // namespace

QImage DecodePng(const QByteArray& bytes, TLumoraImageBudget* budget) {
  TPngSource source{reinterpret_cast<const uchar*>(bytes.constData()), size_t(bytes.size()), 0};
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, StopPng, IgnorePngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  QImage image;
  int width = 0, height = 0;
  bool wide = false;
  if (info && StartPngRead(png, info, &source, width, height, wide)) {
    // Charged before the pixels are made, and kept only when the rows decode.
    TLumoraImageCharge charge(budget, width, height);
    if (charge.Held())
      image = QImage(width, height, wide ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    std::vector<png_bytep> rows(image.isNull() ? 0 : size_t(height));
    for (int y = 0; y < int(rows.size()); ++y) rows[size_t(y)] = image.scanLine(y);
    if (rows.empty() || !ReadPngRows(png, rows.data())) image = QImage();
    if (!image.isNull()) charge.Keep();
  }
  png_destroy_read_struct(&png, &info, nullptr);
  // In place: a photograph is not held twice.
  return image.isNull() ? image
                        : std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {

// Rows of drawn pictures (text, flat colours, edges) repeat what came
// before, and zlib's fastest matching finds it: about the size of its default
// level at a fraction of the time. Rows of photographs are noise after any
// filter: matching finds nothing there, and zlib's run-length mode (only
// repeats of the byte before) packs them as small at a third of the time.
constexpr int kPngZlibLevel = 1;
// A row is noise-like when fewer than one of this many of its filtered bytes
// is zero; zlib changes mode after this many rows in a row of the other kind,
// since each change ends a deflate block.
constexpr size_t kPngNoisyZeroShare = 8;
constexpr int kPngModeStreak = 8;
// The most compressed bytes in one IDAT chunk, and so in one piece handed
// to the sink.
constexpr size_t kPngPieceBytes = size_t(1) << 18;
// Rows converted to straight alpha at once: bands of at most 64 KiB, which
// Qt converts on this thread and the allocator hands back for the next.
constexpr qsizetype kPngBandBytes = 65536;

void PutBigEndian(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (24 - 8 * i));
}

// The absolute size of a filtered byte read as signed.
inline uint32_t Magnitude(uint8_t value) {
  const int signedValue = int8_t(value);
  return uint32_t(signedValue < 0 ? -signedValue : signedValue);
}

// The one of a, b and c nearest a + b - c, a first and b before c on ties.
inline int PaethPredictor(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  const int bOrC = pb <= pc ? b : c;
  return pa <= pb && pa <= pc ? a : bOrC;
}

enum TPngFilter : uint8_t { None, Sub, Up, Average, Paeth, Count };

}  // namespace

struct TLumoraPngRowWriter::TState {
  TLumoraPngSink Sink;
  std::string* Bytes = nullptr;  // null when bytes go to a sink of the caller's
  TLumoraPngAlpha Alpha = TLumoraPngAlpha::Straight;
  int Width = 0, Height = 0, Written = 0;
  size_t PixelBytes = 4, RowBytes = 0;
  // The row being written and the one above it (zeros above the first), in
  // the file's samples; Filtered holds the chosen filter's byte and row.
  std::vector<uint8_t> Row, Above, Filtered;
  // An IDAT chunk: length and type, up to kPngPieceBytes of zlib's output,
  // room for the check.
  std::vector<uint8_t> Chunk;
  z_stream Zip{};
  bool ZipOpen = false;
  // Whether zlib is in run-length mode, and how many rows in a row were of
  // the other kind.
  bool Noisy = false;
  int Streak = 0;
  // Failed: the bytes are cleared and nothing more is written; Done: the
  // file is ended; Translucent: a pixel that is not opaque failed an RGB file.
  bool Failed = false, Done = false, Translucent = false;

  ~TState() {
    if (ZipOpen) deflateEnd(&Zip);
  }
  void Fail() {
    Failed = true;
    if (Bytes) Bytes->clear();
  }
  bool Emit(std::string_view bytes) {
    bool written = false;
    try {
      written = Sink(bytes);
    } catch (...) {
    }
    return written;
  }
  bool EmitChunk(const char* type, uint8_t* start, size_t length) {
    PutBigEndian(start, uint32_t(length));
    std::memcpy(start + 4, type, 4);
    PutBigEndian(start + 8 + length, uint32_t(crc32(0, start + 4, uInt(length + 4))));
    return Emit({reinterpret_cast<const char*>(start), length + 12});
  }
  bool Start() {
    if (deflateInit2(&Zip, kPngZlibLevel, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
      return false;
    ZipOpen = true;
    RowBytes = size_t(Width) * PixelBytes;
    Row.assign(RowBytes, 0);
    Above.assign(RowBytes, 0);
    Filtered.assign(RowBytes + 1, 0);
    Chunk.assign(kPngPieceBytes + 12, 0);
    Zip.next_out = Chunk.data() + 8;
    Zip.avail_out = uInt(kPngPieceBytes);
    uint8_t head[8 + 8 + 13 + 4] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutBigEndian(head + 16, uint32_t(Width));
    PutBigEndian(head + 20, uint32_t(Height));
    head[24] = 8;
    head[25] = Alpha == TLumoraPngAlpha::Opaque ? 2 : 6;  // RGB, RGBA
    return Emit({reinterpret_cast<const char*>(head), 8}) && EmitChunk("IHDR", head + 8, 13);
  }
  // Hands what zlib has made on as one IDAT chunk, and gives zlib the room
  // again.
  bool EmitMade() {
    if (!EmitChunk("IDAT", Chunk.data(), kPngPieceBytes - Zip.avail_out)) return false;
    Zip.next_out = Chunk.data() + 8;
    Zip.avail_out = uInt(kPngPieceBytes);
    return true;
  }
  // Compresses the bytes, handing full chunks on; flush ends the stream.
  bool Deflate(const uint8_t* bytes, size_t size, bool flush) {
    Zip.next_in = const_cast<Bytef*>(bytes);
    Zip.avail_in = uInt(size);
    for (;;) {
      const int status = deflate(&Zip, flush ? Z_FINISH : Z_NO_FLUSH);
      if (status == Z_STREAM_ERROR) return false;
      const bool full = Zip.avail_out == 0;
      if ((full || (flush && Zip.avail_out < kPngPieceBytes)) && !EmitMade()) return false;
      if (flush ? status == Z_STREAM_END : !full && Zip.avail_in == 0) return true;
    }
  }
  // Follows the kind of the rows: zlib's run-length mode for noise-like
  // ones, its fastest matching for the rest.
  bool FollowRows(size_t zeros) {
    const bool noisy = zeros * kPngNoisyZeroShare < RowBytes;
    Streak = noisy == Noisy ? 0 : Streak + 1;
    if (Streak < kPngModeStreak) return true;
    Noisy = noisy;
    Streak = 0;
    // zlib ends the block first, and says so when the room ran out before
    // the block's end: each try after that has a whole piece of room, which
    // holds the rest of a block of one row.
    for (int tries = 0; tries < 4; ++tries) {
      const int status = noisy ? deflateParams(&Zip, 1, Z_RLE)
                               : deflateParams(&Zip, kPngZlibLevel, Z_DEFAULT_STRATEGY);
      if (status == Z_OK) return true;
      if (status != Z_BUF_ERROR || !EmitMade()) return false;
    }
    return false;
  }
  // Row as one of the five filters, the one whose bytes, read as signed,
  // add up to the least: small differences are what zlib packs best. Gives
  // the number of zero bytes it leaves.
  size_t ChooseFilter() {
    const size_t n = RowBytes, step = PixelBytes;
    const uint8_t* x = Row.data();
    const uint8_t* b = Above.data();
    uint32_t cost[Count] = {};
    // The first pixel has nothing to its left: a and c are 0.
    for (size_t i = 0; i < step; ++i) {
      cost[None] += Magnitude(x[i]);
      cost[Sub] += Magnitude(x[i]);
      cost[Up] += Magnitude(uint8_t(x[i] - b[i]));
      cost[Average] += Magnitude(uint8_t(x[i] - (b[i] >> 1)));
      cost[Paeth] += Magnitude(uint8_t(x[i] - b[i]));
    }
    // Separate sums, without branches, so that the compiler can vectorise.
    uint32_t none = 0, sub = 0, up = 0, average = 0, paeth = 0;
    for (size_t i = step; i < n; ++i) {
      const int a = x[i - step], c = b[i - step], v = x[i], u = b[i];
      none += Magnitude(uint8_t(v));
      sub += Magnitude(uint8_t(v - a));
      up += Magnitude(uint8_t(v - u));
      average += Magnitude(uint8_t(v - ((a + u) >> 1)));
      paeth += Magnitude(uint8_t(v - PaethPredictor(a, u, c)));
    }
    cost[None] += none;
    cost[Sub] += sub;
    cost[Up] += up;
    cost[Average] += average;
    cost[Paeth] += paeth;
    const auto chosen = TPngFilter(std::min_element(cost, cost + Count) - cost);
    Filtered[0] = chosen;
    uint8_t* out = Filtered.data() + 1;
    size_t zeros = 0;
    for (size_t i = 0; i < n; ++i) {
      const int a = i >= step ? x[i - step] : 0, c = i >= step ? b[i - step] : 0;
      const int predicted = chosen == Sub       ? a
                            : chosen == Up      ? b[i]
                            : chosen == Average ? (a + b[i]) >> 1
                            : chosen == Paeth   ? PaethPredictor(a, b[i], c)
                                                : 0;
      out[i] = uint8_t(x[i] - predicted);
      zeros += out[i] == 0;
    }
    return zeros;
  }
  // One row of 0xAARRGGBB words with straight alpha; false for a pixel that
  // is not opaque in an RGB file.
  bool AddRow(const uint32_t* pixels, bool opaqueFormat) {
    uint8_t* out = Row.data();
    if (Alpha == TLumoraPngAlpha::Opaque) {
      uint32_t all = 0xFF000000u;
      for (int x = 0; x < Width; ++x) all &= pixels[x];
      if (!opaqueFormat && all < 0xFF000000u) {
        Translucent = true;
        return false;
      }
      for (int x = 0; x < Width; ++x, out += 3) {
        out[0] = uint8_t(pixels[x] >> 16);
        out[1] = uint8_t(pixels[x] >> 8);
        out[2] = uint8_t(pixels[x]);
      }
    } else {
      const uint32_t fill = opaqueFormat ? 0xFF000000u : 0;
      for (int x = 0; x < Width; ++x, out += 4) {
        const uint32_t p = pixels[x] | fill;
        out[0] = uint8_t(p >> 16);
        out[1] = uint8_t(p >> 8);
        out[2] = uint8_t(p);
        out[3] = uint8_t(p >> 24);
      }
    }
    if (!FollowRows(ChooseFilter())) return false;
    Row.swap(Above);
    return Deflate(Filtered.data(), Filtered.size(), false);
  }
};

TLumoraPngRowWriter::TLumoraPngRowWriter(int width, int height, std::string& bytes,
                                         TLumoraPngAlpha alpha)
    : TLumoraPngRowWriter(width, height, AppendingTo(bytes), alpha) {
  State->Bytes = &bytes;
  if (State->Failed) bytes.clear();
}

TLumoraPngRowWriter::TLumoraPngRowWriter(int width, int height, TLumoraPngSink sink,
                                         TLumoraPngAlpha alpha)
    : State(std::make_unique<TState>()) {
  TState& state = *State;
  state.Sink = std::move(sink);
  state.Alpha = alpha;
  state.PixelBytes = alpha == TLumoraPngAlpha::Opaque ? 3 : 4;
  state.Width = width;
  state.Height = height;
  if (!ImageSizeAllowed(width, height) || !state.Start()) state.Fail();
}

TLumoraPngRowWriter::~TLumoraPngRowWriter() = default;

bool TLumoraPngRowWriter::AddRows(const QImage& source, int rows) {
  TState& state = *State;
  if (state.Failed || state.Done) return false;
  if (rows < 0 || rows > source.height() || source.width() != state.Width ||
      rows > state.Height - state.Written) {
    state.Fail();
    return false;
  }
  if (rows == 0) return true;
  const QImage image =
      IsDirectFormat(source.format())
          ? source
          : source.copy(0, 0, source.width(), rows).convertToFormat(QImage::Format_ARGB32);
  const bool opaqueFormat = image.format() == QImage::Format_RGB32;
  // Premultiplied pixels come to straight alpha through Qt's own conversion,
  // so they are those QImageWriter wrote; an opaque picture needs none.
  const bool convert = image.format() == QImage::Format_ARGB32_Premultiplied &&
                       state.Alpha == TLumoraPngAlpha::Straight;
  const int bandRows = convert ? std::max(1, int(kPngBandBytes / image.bytesPerLine())) : rows;
  for (int y = 0; y < rows; y += bandRows) {
    const int count = std::min(bandRows, rows - y);
    QImage band(image.constScanLine(y), image.width(), count, image.bytesPerLine(), image.format());
    if (convert) band = band.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < count; ++row)
      if (!state.AddRow(reinterpret_cast<const uint32_t*>(band.constScanLine(row)), opaqueFormat)) {
        state.Fail();
        return false;
      }
  }
  state.Written += rows;
  return true;
}

bool TLumoraPngRowWriter::Finish() {
  TState& state = *State;
  if (state.Failed || state.Done) return false;
  uint8_t end[12];
  if (state.Written != state.Height || !state.Deflate(nullptr, 0, true) ||
      !state.EmitChunk("IEND", end, 0)) {
    state.Fail();
    return false;
  }
  state.Done = true;
  return true;
}

bool TLumoraPngRowWriter::MetTranslucency() const { return State->Translucent; }

TLumoraPngAlpha PngAlphaOf(const QImage& image) {
  if (!image.hasAlphaChannel()) return TLumoraPngAlpha::Opaque;
  const QImage pixels = IsDirectFormat(image.format())
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(pixels.constScanLine(y));
    uint32_t all = 0xFF000000u;
    for (int x = 0; x < pixels.width(); ++x) all &= line[x];
    if (all < 0xFF000000u) return TLumoraPngAlpha::Straight;
  }
  return TLumoraPngAlpha::Opaque;
}

bool WritePng(const QImage& image, const TLumoraPngSink& sink) {
  if (image.isNull()) return false;
  TLumoraPngRowWriter writer(image.width(), image.height(), sink, PngAlphaOf(image));
  return writer.AddRows(image, image.height()) && writer.Finish();
}

bool EncodePng(const QImage& image, std::string& bytes) {
  return WritePng(image, AppendingTo(bytes));
}

}  // namespace lumora
