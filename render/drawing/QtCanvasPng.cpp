#include "render/drawing/QtCanvasPng.h"

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

enum TPngFilter : uint8_t { None, Sub, Up, Average, Paeth, Count };

// Small pictures (icons, drawings) are packed as zlib's default level
// searches: over pages of text and drawings, files 3-7 % smaller than the
// writer that measured each band's packing, in half its time (levels 1-3
// leave files up to 4 % larger, 8-9 pay a fifth more time for under 1 %).
// Pages stream at level 4, the least that keeps their files within those
// of that writer (1-1.5 % under it; level 3 passes it by 1 %), at 5-10 %
// less of html2png's CPU than level 6, for files 1-2 % larger.
constexpr int kPngOneCallLevel = 6;
constexpr int kPngStreamLevel = 4;
// Filtered rows a streamed picture gathers before handing them to zlib, and
// the room zlib writes into: at least one row is handed at a time.
constexpr size_t kPngStreamBandBytes = size_t(1) << 17;
constexpr size_t kPngStreamOutBytes = size_t(1) << 16;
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

// Magnitude of the low byte of a difference, in a 16-bit lane: the byte's
// value read as signed, made positive.
inline int16_t Magnitude16(int16_t difference) {
  const int16_t low = int16_t(int16_t(difference << 8) >> 8);
  return low < 0 ? int16_t(-low) : low;
}

// PaethPredictor in 16-bit lanes, the same choice.
inline int16_t PaethPredictor16(int16_t a, int16_t b, int16_t c) {
  const int16_t bc = int16_t(b - c), ac = int16_t(a - c), abc = int16_t(bc + ac);
  const int16_t pa = bc < 0 ? int16_t(-bc) : bc, pb = ac < 0 ? int16_t(-ac) : ac,
                pc = abc < 0 ? int16_t(-abc) : abc;
  const int16_t bOrC = pb <= pc ? b : c;
  return pa <= pb && pa <= pc ? a : bOrC;
}

// The one of a, b and c nearest a + b - c, a first and b before c on ties.
inline int PaethPredictor(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  const int bOrC = pb <= pc ? b : c;
  return pa <= pb && pa <= pc ? a : bOrC;
}

struct TCompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};

}  // namespace

struct TLumoraPngRowWriter::TState {
  TLumoraPngSink Sink;
  std::string* Bytes = nullptr;  // null when bytes go to a sink of the caller's
  TLumoraPngAlpha Alpha = TLumoraPngAlpha::Straight;
  int Width = 0, Height = 0, Written = 0;
  size_t PixelBytes = 4, RowBytes = 0;
  // The row being added and the one above it (zeros above the first), in
  // the file's samples.
  std::vector<uint8_t> Row, Above;
  // Filtered rows not yet packed, each after its filter's byte: all the
  // picture's when it is packed in one call, else at most a band's. Left
  // uninitialised, as every byte is written before it is read (zeroing
  // would touch every page twice).
  std::unique_ptr<uint8_t[]> Filtered;
  size_t FilteredBytes = 0, FilteredRoom = 0;
  TLumoraPngPath Path = TLumoraPngPath::OneCall;
  z_stream Zip{};
  bool ZipOpen = false;
  std::vector<uint8_t> ZipOut;
  // An IDAT chunk: length and type, up to PieceBytes of compressed bytes,
  // room for the check; Filled bytes of it hold output.
  std::vector<uint8_t> Chunk;
  size_t PieceBytes = kPngPieceBytes, Filled = 0;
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
    RowBytes = size_t(Width) * PixelBytes;
    const size_t stride = RowBytes + 1, total = size_t(Height) * stride;
    Row.assign(RowBytes, 0);
    Above.assign(RowBytes, 0);
    if (total <= kMaxPngOneCallBytes) {
      FilteredRoom = total;
    } else {
      Path = TLumoraPngPath::Streamed;
      FilteredRoom = std::max(kPngStreamBandBytes / stride, size_t(1)) * stride;
      ZipOut.assign(kPngStreamOutBytes, 0);
      if (deflateInit2(&Zip, kPngStreamLevel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
      ZipOpen = true;
    }
    Filtered.reset(new uint8_t[FilteredRoom]);
    uint8_t head[8 + 8 + 13 + 4] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutBigEndian(head + 16, uint32_t(Width));
    PutBigEndian(head + 20, uint32_t(Height));
    head[24] = 8;
    head[25] = Alpha == TLumoraPngAlpha::Opaque ? 2 : 6;  // RGB, RGBA
    return Emit({reinterpret_cast<const char*>(head), 8}) && EmitChunk("IHDR", head + 8, 13);
  }
  // Adds compressed bytes to the IDAT chunk, handing full ones on.
  bool Put(const uint8_t* bytes, size_t size) {
    if (Chunk.empty()) Chunk.assign(PieceBytes + 12, 0);
    while (size > 0) {
      const size_t piece = std::min(size, PieceBytes - Filled);
      std::memcpy(Chunk.data() + 8 + Filled, bytes, piece);
      Filled += piece;
      bytes += piece;
      size -= piece;
      if (Filled == PieceBytes && !EmitFilled()) return false;
    }
    return true;
  }
  bool EmitFilled() {
    if (Filled == 0) return true;
    const size_t length = Filled;
    Filled = 0;
    return EmitChunk("IDAT", Chunk.data(), length);
  }
  // Hands the filtered rows gathered to zlib, and its output on; Z_FINISH
  // ends the stream.
  bool Stream(int flush) {
    Zip.next_in = Filtered.get();
    Zip.avail_in = uInt(FilteredBytes);
    for (;;) {
      Zip.next_out = ZipOut.data();
      Zip.avail_out = uInt(ZipOut.size());
      const int status = deflate(&Zip, flush);
      if (status == Z_STREAM_ERROR || !Put(ZipOut.data(), ZipOut.size() - Zip.avail_out))
        return false;
      // zlib stops with room left over once it has taken all the input (and,
      // when finishing, written the stream's end).
      if (flush == Z_FINISH ? status == Z_STREAM_END : Zip.avail_out > 0 && Zip.avail_in == 0)
        break;
    }
    FilteredBytes = 0;
    return true;
  }
  // The whole picture's filtered rows in one call; they are let go before
  // the file is handed on.
  bool PackInOneCall() {
    std::unique_ptr<libdeflate_compressor, TCompressorDeleter> compressor(
        libdeflate_alloc_compressor(kPngOneCallLevel));
    if (!compressor) return false;
    // Uninitialised: only the pages the file fills are touched.
    const size_t room = libdeflate_zlib_compress_bound(compressor.get(), FilteredBytes);
    const std::unique_ptr<uint8_t[]> packed(new uint8_t[room]);
    const size_t made = libdeflate_zlib_compress(compressor.get(), Filtered.get(), FilteredBytes,
                                                 packed.get(), room);
    Filtered.reset();
    compressor.reset();
    if (made == 0) return false;
    // A small picture's file is one chunk of its size.
    PieceBytes = std::min(made, kPngPieceBytes);
    return Put(packed.get(), made);
  }
  // The rest of the compressed bytes and the last IDAT chunk.
  bool End() {
    const bool packed = Path == TLumoraPngPath::OneCall ? PackInOneCall() : Stream(Z_FINISH);
    return packed && EmitFilled();
  }
  // The row x, under the row b, filtered into out after the filter's byte:
  // by the one of the five whose bytes, read as signed, add up to the least,
  // as small differences are what deflate packs best.
  void FilterRow(const uint8_t* x, const uint8_t* b, uint8_t* out) const {
    const size_t n = RowBytes, step = PixelBytes;
    // A row the same as the one above (a page's margin, a drawing's empty
    // space) filters to zeros by Up, the least there is; None comes first
    // on the tie where the row itself is zeros, and Sub leaves its first
    // pixel, so never ties. The sums below would choose the same.
    if (std::memcmp(x, b, n) == 0) {
      const bool zeros = n > 0 && x[0] == 0 && std::memcmp(x, x + 1, n - 1) == 0;
      out[0] = zeros ? None : Up;
      std::memset(out + 1, 0, n);
      return;
    }
    uint32_t cost[Count] = {};
    // The first pixel has nothing to its left: a and c are 0.
    for (size_t i = 0; i < step; ++i) {
      cost[None] += Magnitude(x[i]);
      cost[Sub] += Magnitude(x[i]);
      cost[Up] += Magnitude(uint8_t(x[i] - b[i]));
      cost[Average] += Magnitude(uint8_t(x[i] - (b[i] >> 1)));
      cost[Paeth] += Magnitude(uint8_t(x[i] - b[i]));
    }
    // Separate sums, without branches, in 16-bit lanes so that the compiler
    // vectorises eight bytes a step: a block of 256 bytes sums to at most
    // 256 x 128, which a lane holds.
    for (size_t from = step; from < n; from += 256) {
      const size_t to = std::min(n, from + 256);
      uint16_t none = 0, sub = 0, up = 0, average = 0, paeth = 0;
      for (size_t i = from; i < to; ++i) {
        const int16_t a = x[i - step], c = b[i - step], v = x[i], u = b[i];
        none = uint16_t(none + Magnitude16(v));
        sub = uint16_t(sub + Magnitude16(int16_t(v - a)));
        up = uint16_t(up + Magnitude16(int16_t(v - u)));
        average = uint16_t(average + Magnitude16(int16_t(v - ((a + u) >> 1))));
        paeth = uint16_t(paeth + Magnitude16(int16_t(v - PaethPredictor16(a, u, c))));
      }
      cost[None] += none;
      cost[Sub] += sub;
      cost[Up] += up;
      cost[Average] += average;
      cost[Paeth] += paeth;
    }
    Filter(x, b, out, TPngFilter(std::min_element(cost, cost + Count) - cost));
  }
  void Filter(const uint8_t* x, const uint8_t* b, uint8_t* out, TPngFilter chosen) const {
    const size_t n = RowBytes, step = PixelBytes;
    *out++ = chosen;
    for (size_t i = 0; i < n; ++i) {
      const int a = i >= step ? x[i - step] : 0, c = i >= step ? b[i - step] : 0;
      const int predicted = chosen == Sub       ? a
                            : chosen == Up      ? b[i]
                            : chosen == Average ? (a + b[i]) >> 1
                            : chosen == Paeth   ? PaethPredictor(a, b[i], c)
                                                : 0;
      out[i] = uint8_t(x[i] - predicted);
    }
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
    const size_t stride = RowBytes + 1;
    FilterRow(Row.data(), Above.data(), Filtered.get() + FilteredBytes);
    FilteredBytes += stride;
    Row.swap(Above);
    return Path == TLumoraPngPath::OneCall || FilteredBytes < FilteredRoom || Stream(Z_NO_FLUSH);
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
  if (state.Written != state.Height || !state.End() || !state.EmitChunk("IEND", end, 0)) {
    state.Fail();
    return false;
  }
  state.Done = true;
  return true;
}

bool TLumoraPngRowWriter::MetTranslucency() const { return State->Translucent; }

TLumoraPngPath TLumoraPngRowWriter::Path() const { return State->Path; }

TLumoraPngAlpha PngAlphaOf(const QImage& image) {
  if (!image.hasAlphaChannel()) return TLumoraPngAlpha::Opaque;
  const QImage pixels = IsDirectFormat(image.format())
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int width = pixels.width(), height = pixels.height();
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(pixels.constScanLine(y));
    uint32_t all = 0xFF000000u;
    for (int x = 0; x < width; ++x) all &= line[x];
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
