#include "render/drawing/QtCanvasPng.h"

#include <libdeflate.h>
#include <png.h>
#include <sys/mman.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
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

enum TPngFilter : uint8_t { None, Sub, Up, Average, Paeth };

// The colour types the writer chooses among, all of 8-bit samples.
enum TPngColourType : uint8_t { Grey = 0, Rgb = 2, Indexed = 3, Rgba = 6 };

// Pictures held whole are packed at libdeflate's level 6 (measured on pages
// of text: 3 % smaller than zlib's level 4 in 0.6 of its time; level 5 saves
// a tenth of that time for files 0.2 % larger). Larger ones stream through
// zlib at level 4, the least that keeps pages' files within those of the
// writer that measured each band's packing.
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
// Rooms of at least this size are mapped on their own and asked for huge
// pages (the size of one on x86-64 and arm64).
constexpr size_t kHugePageBytes = size_t(2) << 20;

void PutBigEndian(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (24 - 8 * i));
}

// Room for a picture's rows, touched only where written. A large room is
// mapped by itself and asked for huge pages: each 4 KiB page first touched
// costs a fault, tens of microseconds in a virtual machine, so a tall page's
// 48 MiB of rows cost more in faults than in packing, and a few dozen
// faults in all with huge pages.
class THeldBytes {
 public:
  THeldBytes() = default;
  explicit THeldBytes(size_t size) {
    if (size < kHugePageBytes) {
      Small.reset(new (std::nothrow) uint8_t[std::max<size_t>(size, 1)]);
      Start = Small.get();
      return;
    }
    // One huge page more than asked, so that the room can start on one.
    const size_t mapped = size + kHugePageBytes;
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return;
    Base = base;
    Mapped = mapped;
    const uintptr_t at =
        (reinterpret_cast<uintptr_t>(base) + kHugePageBytes - 1) & ~uintptr_t(kHugePageBytes - 1);
    Start = reinterpret_cast<uint8_t*>(at);
    // Advice only: without huge pages the room works the same, at more faults.
    madvise(Start, size, MADV_HUGEPAGE);
  }
  THeldBytes(THeldBytes&& other) noexcept { *this = std::move(other); }
  THeldBytes& operator=(THeldBytes&& other) noexcept {
    Release();
    Small = std::move(other.Small);
    std::swap(Base, other.Base);
    std::swap(Mapped, other.Mapped);
    std::swap(Start, other.Start);
    return *this;
  }
  THeldBytes(const THeldBytes&) = delete;
  THeldBytes& operator=(const THeldBytes&) = delete;
  ~THeldBytes() { Release(); }
  uint8_t* Data() const { return Start; }
  explicit operator bool() const { return Start != nullptr; }

 private:
  void Release() {
    if (Base) munmap(Base, Mapped);
    Base = nullptr;
    Mapped = 0;
    Small.reset();
    Start = nullptr;
  }
  std::unique_ptr<uint8_t[]> Small;
  void* Base = nullptr;
  size_t Mapped = 0;
  uint8_t* Start = nullptr;
};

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

// The row x of n bytes, pixels of `step` bytes, under the row b, filtered
// into out after the filter's byte.
void ApplyFilter(const uint8_t* x, const uint8_t* b, size_t n, size_t step, TPngFilter chosen,
                 uint8_t* out) {
  *out++ = chosen;
  const size_t first = std::min(step, n);
  switch (chosen) {
    case Sub:
      std::memcpy(out, x, first);
      for (size_t i = first; i < n; ++i) out[i] = uint8_t(x[i] - x[i - step]);
      break;
    case Up:
      for (size_t i = 0; i < n; ++i) out[i] = uint8_t(x[i] - b[i]);
      break;
    case Paeth:
      // The first pixel has nothing to its left: its predictor is the byte above.
      for (size_t i = 0; i < first; ++i) out[i] = uint8_t(x[i] - b[i]);
      for (size_t i = first; i < n; ++i)
        out[i] = uint8_t(x[i] - PaethPredictor(x[i - step], b[i], b[i - step]));
      break;
    default:
      std::memcpy(out, x, n);
      break;
  }
}

// The row filtered by the one of None, Sub, Up and Paeth whose bytes, read
// as signed, add up to the least, as small differences are what deflate
// packs best. Average is not tried: over pages of text and drawings it
// makes files no smaller (0.1 % larger) and is a fifth of the sums' work.
// Built twice where the compiler can choose at load time: the sums in
// wider lanes where the processor has them, the same sums either way.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void FilterRow(const uint8_t* x, const uint8_t* b, size_t n, size_t step, uint8_t* out) {
  // A row the same as the one above (a page's margin, a drawing's empty
  // space) filters to zeros by Up, the least there is; None comes first on
  // the tie where the row itself is zeros, and Sub leaves its first pixel,
  // so never ties. The sums below would choose the same.
  if (std::memcmp(x, b, n) == 0) {
    const bool zeros = n > 0 && x[0] == 0 && std::memcmp(x, x + 1, n - 1) == 0;
    out[0] = zeros ? None : Up;
    std::memset(out + 1, 0, n);
    return;
  }
  enum { kNone, kSub, kUp, kPaeth, kCount };
  uint32_t cost[kCount] = {};
  const size_t first = std::min(step, n);
  // The first pixel has nothing to its left: a and c are 0.
  for (size_t i = 0; i < first; ++i) {
    const int16_t v = x[i], u = b[i];
    cost[kNone] += uint32_t(Magnitude16(v));
    cost[kSub] += uint32_t(Magnitude16(v));
    cost[kUp] += uint32_t(Magnitude16(int16_t(v - u)));
    cost[kPaeth] += uint32_t(Magnitude16(int16_t(v - u)));
  }
  // Separate sums, without branches, in 16-bit lanes so that the compiler
  // vectorises eight bytes a step: a block of 256 bytes sums to at most
  // 256 x 128, which a lane holds.
  for (size_t from = first; from < n; from += 256) {
    const size_t to = std::min(n, from + 256);
    uint16_t none = 0, sub = 0, up = 0, paeth = 0;
    for (size_t i = from; i < to; ++i) {
      const int16_t a = x[i - step], c = b[i - step], v = x[i], u = b[i];
      none = uint16_t(none + Magnitude16(v));
      sub = uint16_t(sub + Magnitude16(int16_t(v - a)));
      up = uint16_t(up + Magnitude16(int16_t(v - u)));
      paeth = uint16_t(paeth + Magnitude16(int16_t(v - PaethPredictor16(a, u, c))));
    }
    cost[kNone] += none;
    cost[kSub] += sub;
    cost[kUp] += up;
    cost[kPaeth] += paeth;
  }
  static constexpr TPngFilter kFilters[kCount] = {None, Sub, Up, Paeth};
  ApplyFilter(x, b, n, step, kFilters[std::min_element(cost, cost + kCount) - cost], out);
}

// The colours of a picture while it has at most 256, each with its index in
// the order it was first met.
class TPngPalette {
 public:
  TPngPalette() { Slots.fill(-1); }
  // The colour's index, the colour added if new; -1 once 256 colours are
  // taken. The table is never more than a quarter full, so a probe ends
  // within a few slots.
  int IndexOf(uint32_t colour) {
    if (colour == LastColour && LastIndex >= 0) return LastIndex;
    size_t slot = (colour * 0x9E3779B1u) >> (32 - kSlotBits);
    while (Slots[slot] >= 0 && Colours[size_t(Slots[slot])] != colour)
      slot = (slot + 1) & (kSlotCount - 1);
    if (Slots[slot] < 0) {
      if (Colours.size() == 256) return -1;
      Slots[slot] = int16_t(Colours.size());
      Colours.push_back(colour);
    }
    LastColour = colour;
    LastIndex = Slots[slot];
    return LastIndex;
  }
  // 0xAARRGGBB words with straight alpha, by index.
  const std::vector<uint32_t>& Entries() const { return Colours; }

 private:
  static constexpr int kSlotBits = 10;
  static constexpr size_t kSlotCount = size_t(1) << kSlotBits;
  std::array<int16_t, kSlotCount> Slots;
  std::vector<uint32_t> Colours;
  uint32_t LastColour = 0;
  int LastIndex = -1;
};

struct TCompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};

}  // namespace

// The rows a writer is given are held in the fewest bytes that keep them
// exact, and the file takes the colour type those bytes are: one grey
// sample a pixel while every pixel is opaque grey, one palette index while
// the picture has at most 256 colours (grey levels included), else every
// channel. A picture that is still grey or indexed is held whole, one byte
// a pixel, and filtered at the end; once it needs every channel, its rows
// so far are widened and filtered, and the rest filtered as they come,
// held whole while they fit kMaxPngOneCallBytes and streamed through zlib
// beyond. The form only ever widens, so every row is widened at most twice.
struct TLumoraPngRowWriter::TState {
  enum class TForm { Grey, Indexed, Full };

  TLumoraPngSink Sink;
  std::string* Bytes = nullptr;  // null when bytes go to a sink of the caller's
  TLumoraPngAlpha Alpha = TLumoraPngAlpha::Straight;
  int Width = 0, Height = 0, Written = 0, Added = 0;
  size_t OneCallBytes = kMaxPngOneCallBytes;
  size_t FullPixelBytes = 4, FullRowBytes = 0;
  TForm Form = TForm::Grey;
  // Grey levels met while the picture is grey, a bit each.
  std::array<uint64_t, 4> GreySeen{};
  TPngPalette Palette;
  // The row being added and the one above it (zeros above the first), in
  // every channel.
  std::vector<uint8_t> Row, Above;
  // Grey or indexed: every row so far, each a byte for its filter and then
  // its samples. Full: the filtered rows, all of them when held whole, else
  // at most a band's.
  THeldBytes Held;
  size_t HeldBytes = 0, HeldRoom = 0;
  TLumoraPngPath Path = TLumoraPngPath::OneCall;
  z_stream Zip{};
  bool ZipOpen = false;
  std::vector<uint8_t> ZipOut;
  // Compressed bytes of a streamed picture not yet handed on, up to a chunk's.
  std::vector<uint8_t> Chunk;
  bool HeadDone = false;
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
  bool Emit(const void* bytes, size_t size) {
    bool written = false;
    try {
      written = Sink({static_cast<const char*>(bytes), size});
    } catch (...) {
    }
    return written;
  }
  bool EmitChunk(const char* type, const uint8_t* data, size_t length) {
    uint8_t head[8], check[4];
    PutBigEndian(head, uint32_t(length));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (length > 0) crc = crc32(crc, data, uInt(length));
    PutBigEndian(check, uint32_t(crc));
    return Emit(head, 8) && (length == 0 || Emit(data, length)) && Emit(check, 4);
  }
  // Compressed bytes as IDAT chunks of at most kPngPieceBytes.
  bool EmitData(const uint8_t* data, size_t length) {
    for (size_t at = 0; at < length; at += kPngPieceBytes)
      if (!EmitChunk("IDAT", data + at, std::min(kPngPieceBytes, length - at))) return false;
    return true;
  }
  uint8_t ColourType() const {
    if (Form == TForm::Grey) return Grey;
    if (Form == TForm::Indexed) return Indexed;
    return Alpha == TLumoraPngAlpha::Opaque ? Rgb : Rgba;
  }
  // The signature, the header and, for an indexed picture, its palette and
  // the alpha of its entries up to the last that is not opaque.
  bool EmitHead() {
    HeadDone = true;
    uint8_t head[8 + 13] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t* header = head + 8;
    PutBigEndian(header, uint32_t(Width));
    PutBigEndian(header + 4, uint32_t(Height));
    header[8] = 8;
    header[9] = ColourType();
    if (!Emit(head, 8) || !EmitChunk("IHDR", header, 13)) return false;
    if (Form != TForm::Indexed) return true;
    const std::vector<uint32_t>& entries = Palette.Entries();
    std::vector<uint8_t> colours, alphas;
    for (const uint32_t entry : entries) {
      colours.insert(colours.end(), {uint8_t(entry >> 16), uint8_t(entry >> 8), uint8_t(entry)});
      alphas.push_back(uint8_t(entry >> 24));
    }
    while (!alphas.empty() && alphas.back() == 0xFF) alphas.pop_back();
    return EmitChunk("PLTE", colours.data(), colours.size()) &&
           (alphas.empty() || EmitChunk("tRNS", alphas.data(), alphas.size()));
  }
  bool Start() {
    FullRowBytes = size_t(Width) * FullPixelBytes;
    Row.assign(FullRowBytes, 0);
    Above.assign(FullRowBytes, 0);
    HeldRoom = size_t(Height) * (size_t(Width) + 1);
    Held = THeldBytes(HeldRoom);
    return bool(Held);
  }
  uint8_t* HeldRow(int y, size_t stride) const { return Held.Data() + size_t(y) * stride; }

  // The row as grey samples after a filter byte; false at the first pixel
  // that is not opaque grey (the row is then taken again in another form).
  bool AddGreyRow(const uint32_t* pixels, uint32_t fill, uint8_t* out) {
    for (int x = 0; x < Width; ++x) {
      const uint32_t pixel = pixels[x] | fill, level = pixel & 0xFF;
      if (pixel != (0xFF000000u | level * 0x010101u)) return false;
      out[x] = uint8_t(level);
      GreySeen[level >> 6] |= uint64_t(1) << (level & 63);
    }
    return true;
  }
  // The row as palette indices; false once it would take a 257th colour.
  bool AddIndexedRow(const uint32_t* pixels, uint32_t fill, uint8_t* out) {
    for (int x = 0; x < Width; ++x) {
      const int index = Palette.IndexOf(pixels[x] | fill);
      if (index < 0) return false;
      out[x] = uint8_t(index);
    }
    return true;
  }
  // Grey to indexed: the grey levels met, from dark to light, are the first
  // entries, and the held rows' samples become their indices.
  void IndexGreyRows() {
    uint8_t index[256] = {};
    for (uint32_t level = 0; level < 256; ++level)
      if (GreySeen[level >> 6] >> (level & 63) & 1)
        index[level] = uint8_t(Palette.IndexOf(0xFF000000u | level * 0x010101u));
    for (int y = 0; y < Added; ++y) {
      uint8_t* samples = HeldRow(y, size_t(Width) + 1) + 1;
      for (int x = 0; x < Width; ++x) samples[x] = index[samples[x]];
    }
    Form = TForm::Indexed;
  }
  // A held row of a picture in the given form, in every channel, into Row.
  void WidenRow(TForm from, const uint8_t* samples) {
    uint8_t* out = Row.data();
    const bool alpha = FullPixelBytes == 4;
    for (int x = 0; x < Width; ++x) {
      const uint32_t colour = from == TForm::Grey ? 0xFF000000u | samples[x] * 0x010101u
                                                  : Palette.Entries()[samples[x]];
      *out++ = uint8_t(colour >> 16);
      *out++ = uint8_t(colour >> 8);
      *out++ = uint8_t(colour);
      if (alpha) *out++ = uint8_t(colour >> 24);
    }
  }
  // To every channel: the rows so far widened and filtered, held whole when
  // the picture's fit kMaxPngOneCallBytes, else streamed.
  bool Widen() {
    const THeldBytes samples = std::move(Held);
    const size_t stride = FullRowBytes + 1, total = size_t(Height) * stride;
    const TForm from = Form;
    Form = TForm::Full;
    if (total <= OneCallBytes) {
      HeldRoom = total;
    } else {
      Path = TLumoraPngPath::Streamed;
      HeldRoom = std::max(kPngStreamBandBytes / stride, size_t(1)) * stride;
      ZipOut.assign(kPngStreamOutBytes, 0);
      if (deflateInit2(&Zip, kPngStreamLevel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
      ZipOpen = true;
      if (!EmitHead()) return false;
    }
    Held = THeldBytes(HeldRoom);
    HeldBytes = 0;
    if (!Held) return false;
    for (int y = 0; y < Added; ++y) {
      WidenRow(from, samples.Data() + size_t(y) * (size_t(Width) + 1) + 1);
      if (!PutFullRow()) return false;
    }
    return true;
  }
  // Filters Row under Above into the held rows, streaming a full band.
  bool PutFullRow() {
    const size_t stride = FullRowBytes + 1;
    FilterRow(Row.data(), Above.data(), FullRowBytes, FullPixelBytes, Held.Data() + HeldBytes);
    HeldBytes += stride;
    Row.swap(Above);
    return Path == TLumoraPngPath::OneCall || HeldBytes < HeldRoom || Stream(Z_NO_FLUSH);
  }
  // Every channel of a row of 0xAARRGGBB words with straight alpha.
  void SplitRow(const uint32_t* pixels, uint32_t fill) {
    uint8_t* out = Row.data();
    if (FullPixelBytes == 3) {
      for (int x = 0; x < Width; ++x, out += 3) {
        out[0] = uint8_t(pixels[x] >> 16);
        out[1] = uint8_t(pixels[x] >> 8);
        out[2] = uint8_t(pixels[x]);
      }
      return;
    }
    for (int x = 0; x < Width; ++x, out += 4) {
      const uint32_t p = pixels[x] | fill;
      out[0] = uint8_t(p >> 16);
      out[1] = uint8_t(p >> 8);
      out[2] = uint8_t(p);
      out[3] = uint8_t(p >> 24);
    }
  }
  // One row of 0xAARRGGBB words with straight alpha; false for a pixel that
  // is not opaque in an RGB file, or when encoding fails.
  bool AddRow(const uint32_t* pixels, bool opaqueFormat) {
    const uint32_t fill = opaqueFormat ? 0xFF000000u : 0;
    if (Alpha == TLumoraPngAlpha::Opaque && !opaqueFormat) {
      uint32_t all = 0xFF000000u;
      for (int x = 0; x < Width; ++x) all &= pixels[x];
      if (all < 0xFF000000u) {
        Translucent = true;
        return false;
      }
    }
    if (Form == TForm::Grey && !AddGreyRow(pixels, fill, HeldRow(Added, size_t(Width) + 1) + 1))
      IndexGreyRows();
    if (Form == TForm::Indexed &&
        !AddIndexedRow(pixels, fill, HeldRow(Added, size_t(Width) + 1) + 1) && !Widen())
      return false;
    if (Form == TForm::Full) {
      SplitRow(pixels, fill);
      if (!PutFullRow()) return false;
    }
    ++Added;
    return true;
  }
  // Hands the filtered rows gathered to zlib, and its output on; Z_FINISH
  // ends the stream.
  bool Stream(int flush) {
    Zip.next_in = Held.Data();
    Zip.avail_in = uInt(HeldBytes);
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
    HeldBytes = 0;
    return true;
  }
  // Adds compressed bytes of a streamed picture, handing full chunks on.
  bool Put(const uint8_t* bytes, size_t size) {
    while (size > 0) {
      const size_t piece = std::min(size, kPngPieceBytes - Chunk.size());
      Chunk.insert(Chunk.end(), bytes, bytes + piece);
      bytes += piece;
      size -= piece;
      if (Chunk.size() == kPngPieceBytes && !EmitFilled()) return false;
    }
    return true;
  }
  bool EmitFilled() {
    const bool emitted = Chunk.empty() || EmitChunk("IDAT", Chunk.data(), Chunk.size());
    Chunk.clear();
    return emitted;
  }
  // The grey or indexed rows held, each filtered in its place: the row's
  // samples are copied out first, as its filtered bytes overwrite them.
  void FilterHeldSamples() {
    const size_t n = size_t(Width), stride = n + 1;
    std::vector<uint8_t> current(n), above(n, 0);
    for (int y = 0; y < Height; ++y) {
      uint8_t* row = HeldRow(y, stride);
      std::memcpy(current.data(), row + 1, n);
      FilterRow(current.data(), above.data(), n, 1, row);
      current.swap(above);
    }
    HeldBytes = size_t(Height) * stride;
  }
  // The picture's filtered rows in one call; they are let go before the
  // file is handed on.
  bool PackInOneCall() {
    std::unique_ptr<libdeflate_compressor, TCompressorDeleter> compressor(
        libdeflate_alloc_compressor(kPngOneCallLevel));
    if (!compressor) return false;
    const size_t room = libdeflate_zlib_compress_bound(compressor.get(), HeldBytes);
    const THeldBytes packed(room);
    if (!packed) return false;
    const size_t made =
        libdeflate_zlib_compress(compressor.get(), Held.Data(), HeldBytes, packed.Data(), room);
    Held = THeldBytes();
    compressor.reset();
    return made > 0 && EmitData(packed.Data(), made);
  }
  // The rest of the file but its end.
  bool End() {
    if (Path == TLumoraPngPath::Streamed) return Stream(Z_FINISH) && EmitFilled();
    if (Form != TForm::Full) FilterHeldSamples();
    return EmitHead() && PackInOneCall();
  }
};

TLumoraPngRowWriter::TLumoraPngRowWriter(int width, int height, std::string& bytes,
                                         TLumoraPngAlpha alpha, size_t oneCallBytes)
    : TLumoraPngRowWriter(width, height, AppendingTo(bytes), alpha, oneCallBytes) {
  State->Bytes = &bytes;
  if (State->Failed) bytes.clear();
}

TLumoraPngRowWriter::TLumoraPngRowWriter(int width, int height, TLumoraPngSink sink,
                                         TLumoraPngAlpha alpha, size_t oneCallBytes)
    : State(std::make_unique<TState>()) {
  TState& state = *State;
  state.OneCallBytes = oneCallBytes;
  state.Sink = std::move(sink);
  state.Alpha = alpha;
  state.FullPixelBytes = alpha == TLumoraPngAlpha::Opaque ? 3 : 4;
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
  if (state.Written != state.Height || !state.End() || !state.EmitChunk("IEND", nullptr, 0)) {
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
