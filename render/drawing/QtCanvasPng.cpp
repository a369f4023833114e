#include "render/drawing/QtCanvasPng.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/image/ImageBudget.h"

namespace lumora {

namespace {

// zlib's level 1 with the SUB filter: about the size of the default level on
// rendered pages at a fraction of its time.
constexpr int kPngZlibLevel = 1;

// A sink that refuses or throws stops libpng, which reports through the
// error function below.
void WritePngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<TLumoraPngSink*>(png_get_io_ptr(png));
  bool written = false;
  try {
    written = (*sink)(std::string_view(reinterpret_cast<const char*>(data), length));
  } catch (...) {
  }
  if (!written) png_error(png, "the bytes cannot be written");
}

// libpng reports failure by a long jump back to the setjmp of the call that
// failed. These three make every libpng call that can fail, and hold only
// plain data between the two, so the jump passes over no destructor (which
// C++ leaves undefined): the caller's objects live in frames it never leaves.
bool StartPng(png_structp png, png_infop info, TLumoraPngSink* sink, int width, int height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, sink, WritePngBytes, nullptr);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kPngZlibLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  // Qt keeps 0xAARRGGBB words: blue first in memory.
  png_set_bgr(png);
  return true;
}

bool WritePngRows(png_structp png, const uchar* first, qsizetype stride, int count) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int row = 0; row < count; ++row) png_write_row(png, first + row * stride);
  return true;
}

bool EndPng(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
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
                  bool& wide, TLumoraImageBudget* budget) {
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
  if (png_get_rowbytes(png, info) != size_t(width) * (wide ? 8 : 4)) return false;
  // Charged last, so a true result is a charge the caller refunds unless
  // the rows decode.
  return !budget || budget->Take(width, height);
}

bool ReadPngRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

bool IsDirectFormat(QImage::Format format) {
  return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32 ||
         format == QImage::Format_RGB32;
}

}  // namespace

struct TLumoraPngRowWriter::TState {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  TLumoraPngSink Sink;
  std::string* Bytes = nullptr;  // null when bytes go to a sink of the caller's
  int Width = 0, Height = 0, Written = 0;
  // Failed: the bytes are cleared and nothing more is written; Done: the
  // file is ended.
  bool Failed = false, Done = false;

  ~TState() { png_destroy_write_struct(&Png, &Info); }
  void Fail() {
    Failed = true;
    if (Bytes) Bytes->clear();
  }
};

TLumoraPngRowWriter::TLumoraPngRowWriter(int width, int height, std::string& bytes)
    : TLumoraPngRowWriter(width, height, AppendingTo(bytes)) {
  State->Bytes = &bytes;
  if (State->Failed) bytes.clear();
}

TLumoraPngRowWriter::TLumoraPngRowWriter(int width, int height, TLumoraPngSink sink)
    : State(std::make_unique<TState>()) {
  TState& state = *State;
  state.Sink = std::move(sink);
  state.Width = width;
  state.Height = height;
  state.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, StopPng, IgnorePngWarning);
  state.Info = state.Png ? png_create_info_struct(state.Png) : nullptr;
  if (!state.Info || width <= 0 || height <= 0 ||
      !StartPng(state.Png, state.Info, &state.Sink, width, height))
    state.Fail();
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
  // Straight alpha comes from Qt's own conversion, so the pixels are those
  // QImageWriter wrote, band by band: bands of at most 64 KiB, which Qt
  // converts on this thread and the allocator hands back for the next.
  const int bandRows = std::max(1, int(65536 / image.bytesPerLine()));
  for (int y = 0; y < rows; y += bandRows) {
    const int count = std::min(bandRows, rows - y);
    QImage band(image.constScanLine(y), image.width(), count, image.bytesPerLine(), image.format());
    if (band.format() == QImage::Format_ARGB32_Premultiplied)
      band = band.convertToFormat(QImage::Format_ARGB32);
    if (!WritePngRows(state.Png, band.constBits(), band.bytesPerLine(), count)) {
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
  if (state.Written != state.Height) {
    state.Fail();
    return false;
  }
  if (!EndPng(state.Png, state.Info)) {
    state.Fail();
    return false;
  }
  png_destroy_write_struct(&state.Png, &state.Info);
  state.Done = true;
  return true;
}

QImage DecodePng(const QByteArray& bytes, TLumoraImageBudget* budget) {
  TPngSource source{reinterpret_cast<const uchar*>(bytes.constData()), size_t(bytes.size()), 0};
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, StopPng, IgnorePngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  QImage image;
  int width = 0, height = 0;
  bool wide = false;
  if (info && StartPngRead(png, info, &source, width, height, wide, budget)) {
    image = QImage(width, height, wide ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    std::vector<png_bytep> rows(image.isNull() ? 0 : size_t(height));
    for (int y = 0; y < int(rows.size()); ++y) rows[size_t(y)] = image.scanLine(y);
    if (rows.empty() || !ReadPngRows(png, rows.data())) image = QImage();
    if (image.isNull() && budget) budget->Refund(width, height);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool EncodePng(const QImage& image, std::string& bytes) {
  bytes.clear();
  if (image.isNull()) return false;
  TLumoraPngRowWriter writer(image.width(), image.height(), bytes);
  return writer.AddRows(image, image.height()) && writer.Finish();
}

}  // namespace lumora
