#include "render/drawing/QtCanvasPng.h"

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

enum TPngFilter : uint8_t { None, Sub, Up, Average, Paeth, Count, Adaptive = Count };

// How rows are filtered and packed is chosen by measuring, band by band.
// Rows gather into bands of about kPngPackBytes. The mode that packed the
// last band filters and packs the band's first rows (a share of
// 1/kPngTrialShare, at least one row); when they pack about as its last
// trial did (per byte, within kPngRatioDrift), the picture has not changed
// kind and the mode packs the rest. Otherwise, and every kPngMeasureEvery
// bands and for the first, every candidate mode filters and packs the
// trial rows by its own rule, and the cheapest mode whose trial is within
// 1/kPngSlack of the smallest packs the rest (the long search when the
// trial packs to next to nothing, as a page's margin does, and so tells
// nothing). The band's bytes of the mode that packed it go to the file;
// the others' are dropped. The candidates, cheapest first (zlib's time on
// a 2000 x 1500 picture):
// - each row's own filter, run-length (only repeats of the byte before),
//   40-100 ms: a photograph's filtered bytes are noise with nothing to
//   match, and a flat drawing's are runs of zeros; matching packs neither
//   smaller, at up to five times the time;
// - each row's own filter, zlib's fastest matching, 20-250 ms: pictures
//   decoded from JPEG files, whose smooth noise matching finds a little of;
// - each row's own filter, a long search (zlib's level 6 ending at matches
//   of kPngNiceMatch), 40-500 ms:
//   text, gradients and screenshots repeat short patterns at many
//   distances, which only a long search finds (10-35 % smaller than the
//   fastest matching there; halving the search costs gradients 6-15 %);
// - every row filtered by the row above, the same search: a texture laid
//   over a picture (grain) repeats down the rows and across them, which
//   rows filtered each its own way break (20 % smaller there).
// Back references reach into earlier bands, whose bytes the decoder holds
// whichever mode packed them, and each band ends on a byte boundary (zlib's
// sync flush), so one mode's band may follow another's. A mode that did not
// pack the whole of the band before restarts from the last 32 KiB of the
// picture's bytes as its dictionary.
// Worst case per band (a picture that changes kind in every band, so that
// every band is measured): the trial in every mode and the rest in the
// dearest, about 1/4 x (run-length + fastest) + 1.25 x the long search over
// the band, plus 32 KiB of dictionary hashed for each of three modes (3/4
// of a band); a band whose mode is kept costs its mode alone. The writer
// holds one band as samples and filtered, its trial rows filtered another
// way, each mode's bytes of it and zlib's states (under 3 MiB), whatever
// the picture's size.
struct TPngMode {
  uint8_t Filter;  // a TPngFilter
  int Level, Strategy;
};
constexpr TPngMode kPngModes[] = {{Adaptive, 1, Z_RLE},
                                  {Adaptive, 1, Z_DEFAULT_STRATEGY},
                                  {Adaptive, 6, Z_DEFAULT_STRATEGY},
                                  {Up, 6, Z_DEFAULT_STRATEGY}};
// Level 6's search: the longest chain of earlier places it follows. Where
// run-length packs the trial rows to no less than three quarters of their
// size, the rows are noise-like: a long search there finds little more than
// a short one, at up to twenty times the time (16 Mpx of noise-like rows
// with random alpha took 8 s at level 6's own chain), so the long modes
// follow a short chain for the band.
constexpr int kPngLongChain = 128, kPngNoisyChain = 16;
// A match this long ends the search (level 6 takes 128): a quarter of the
// long search's time on gradients for 2 % of their size.
constexpr int kPngNiceMatch = 64;
constexpr int kPngModeCount = int(std::size(kPngModes));
constexpr int kPngTrialShare = 4;
constexpr size_t kPngSlack = 64;
constexpr int kPngMeasureEvery = 16;
// Trial rows that pack to less than 1/kPngBlankShare of their bytes are next
// to blank, and the band goes to kPngSafeMode, the long search.
constexpr size_t kPngBlankShare = 64;
constexpr int kPngSafeMode = 2;
// Output per input byte, scaled by kPngRatioScale: a kept mode's trial may
// pack to 1/kPngRatioDrift more or less than its last, give or take
// 1/kPngRatioFloor of the input (drawings' bands pack to a few hundredths,
// where a small change would be a large share). Looser, a band that turned
// from one kind to another of about the same packing kept a mode that no
// longer suits it (a mixture of kinds in stripes 9 % larger at a half).
constexpr size_t kPngRatioDrift = 8, kPngRatioScale = 4096, kPngRatioFloor = 64;
// A band's filtered bytes: at least one row. Large enough that the trial
// rows and the dictionary each mode reloads cost little beside the band,
// small enough that a band's first rows tell of the rest.
constexpr size_t kPngPackBytes = size_t(1) << 17;
// deflate's window: the most a back reference reaches.
constexpr size_t kPngWindowBytes = size_t(1) << 15;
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

}  // namespace

struct TLumoraPngRowWriter::TState {
  TLumoraPngSink Sink;
  std::string* Bytes = nullptr;  // null when bytes go to a sink of the caller's
  TLumoraPngAlpha Alpha = TLumoraPngAlpha::Straight;
  int Width = 0, Height = 0, Written = 0;
  size_t PixelBytes = 4, RowBytes = 0;
  // The band's rows in the file's samples, the row above the band (zeros
  // above the first), the band's rows filtered (each after its filter's
  // byte) and the picture's filtered bytes before the band (the last
  // kPngWindowBytes).
  std::vector<uint8_t> Raw, Edge, Band, History;
  // The band's first rows filtered by a rule other than each row's own.
  std::vector<uint8_t> Trial;
  int BandRows = 1, RowsInBand = 0;
  // The mode that packed the last band (-1 before the first), how its trial
  // packed (output per input byte, scaled by kPngRatioScale), and how many
  // bands it has packed since all modes were last measured.
  int Kept = -1, SinceMeasured = 0;
  size_t KeptRatio = 0;
  // The zlib checksum of every filtered byte so far.
  uLong Adler = 1;
  // An IDAT chunk: length and type, up to kPngPieceBytes of zlib's output,
  // room for the check; Filled bytes of it hold output.
  std::vector<uint8_t> Chunk;
  size_t Filled = 0;
  struct TMode {
    z_stream Zip{};
    bool Open = false;
    // Whether the stream has been fed every filtered byte before the band.
    bool Current = true;
    // Its bytes of the band: the first Made of Out, which only grows (so
    // zeroed once, not for every band).
    std::vector<uint8_t> Out;
    size_t Made = 0;
  };
  TMode Modes[kPngModeCount];
  // Failed: the bytes are cleared and nothing more is written; Done: the
  // file is ended; Translucent: a pixel that is not opaque failed an RGB file.
  bool Failed = false, Done = false, Translucent = false;

  ~TState() {
    for (TMode& mode : Modes)
      if (mode.Open) deflateEnd(&mode.Zip);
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
    // Raw deflate: the file's zlib header and checksum are written here, as
    // the stream is made of several streams' blocks.
    for (int m = 0; m < kPngModeCount; ++m) {
      TMode& mode = Modes[m];
      if (deflateInit2(&mode.Zip, kPngModes[m].Level, Z_DEFLATED, -15, 9, kPngModes[m].Strategy) !=
          Z_OK)
        return false;
      mode.Open = true;
    }
    RowBytes = size_t(Width) * PixelBytes;
    BandRows = int(std::min(std::max<size_t>(kPngPackBytes / (RowBytes + 1), 1), size_t(Height)));
    Raw.assign(size_t(BandRows) * RowBytes, 0);
    Edge.assign(RowBytes, 0);
    Band.assign(size_t(BandRows) * (RowBytes + 1), 0);
    Trial.assign(size_t(std::max(1, BandRows / kPngTrialShare)) * (RowBytes + 1), 0);
    History.reserve(kPngWindowBytes);
    Chunk.assign(kPngPieceBytes + 12, 0);
    uint8_t head[8 + 8 + 13 + 4] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutBigEndian(head + 16, uint32_t(Width));
    PutBigEndian(head + 20, uint32_t(Height));
    head[24] = 8;
    head[25] = Alpha == TLumoraPngAlpha::Opaque ? 2 : 6;  // RGB, RGBA
    // deflate with a 32 KiB window, no dictionary; 0x7801 is a multiple of 31.
    const uint8_t zlibHead[2] = {0x78, 0x01};
    return Emit({reinterpret_cast<const char*>(head), 8}) && EmitChunk("IHDR", head + 8, 13) &&
           Put(zlibHead, 2);
  }
  // Adds compressed bytes to the IDAT chunk, handing full ones on.
  bool Put(const uint8_t* bytes, size_t size) {
    while (size > 0) {
      const size_t piece = std::min(size, kPngPieceBytes - Filled);
      std::memcpy(Chunk.data() + 8 + Filled, bytes, piece);
      Filled += piece;
      bytes += piece;
      size -= piece;
      if (Filled == kPngPieceBytes && !EmitFilled()) return false;
    }
    return true;
  }
  bool EmitFilled() {
    if (Filled == 0) return true;
    const size_t length = Filled;
    Filled = 0;
    return EmitChunk("IDAT", Chunk.data(), length);
  }
  // Packs the bytes in the mode, appending to its output and ending on a
  // byte boundary. zlib is handed room in steps until it has room left over,
  // which tells that the flush is complete.
  static bool Pack(TMode& mode, const uint8_t* bytes, size_t size) {
    mode.Zip.next_in = const_cast<Bytef*>(bytes);
    mode.Zip.avail_in = uInt(size);
    for (;;) {
      const size_t had = mode.Made, room = size + size / 8 + 64;
      if (mode.Out.size() < had + room) mode.Out.resize(had + room);
      mode.Zip.next_out = mode.Out.data() + had;
      mode.Zip.avail_out = uInt(room);
      const int status = deflate(&mode.Zip, Z_SYNC_FLUSH);
      mode.Made = had + room - mode.Zip.avail_out;
      if (status != Z_OK && status != Z_BUF_ERROR) return false;
      if (mode.Zip.avail_out > 0 && mode.Zip.avail_in == 0) return true;
    }
  }
  // The search of a long mode: level 6's own, with a short chain for
  // noise-like rows.
  bool Tune(int m, bool noisy) {
    return kPngModes[m].Level < 4 || deflateTune(&Modes[m].Zip, 8, 16, kPngNiceMatch,
                                                 noisy ? kPngNoisyChain : kPngLongChain) == Z_OK;
  }
  // Filters the band's rows [from, to) by the rule into out, which holds
  // rows from the band's first.
  void FilterRows(uint8_t rule, int from, int to, uint8_t* out) {
    for (int r = from; r < to; ++r)
      FilterRow(Raw.data() + size_t(r) * RowBytes,
                r == 0 ? Edge.data() : Raw.data() + size_t(r - 1) * RowBytes,
                out + size_t(r) * (RowBytes + 1), rule);
  }
  // Packs the gathered band in the mode chosen on its trial rows and hands
  // its bytes on.
  bool PackBand() {
    if (RowsInBand == 0) return true;
    const size_t stride = RowBytes + 1, size = size_t(RowsInBand) * stride;
    const int trialRows = std::max(1, RowsInBand / kPngTrialShare);
    const size_t trial = size_t(trialRows) * stride;
    int best = -1;
    bool tried[kPngModeCount] = {};
    // The trial rows filtered each row its own way (into Band) and by the
    // one other rule the modes follow (into Trial), each once.
    bool adaptiveDone = false, otherDone = false;
    const auto trialOf = [&](uint8_t rule) {
      bool& done = rule == Adaptive ? adaptiveDone : otherDone;
      uint8_t* out = rule == Adaptive ? Band.data() : Trial.data();
      if (!done) FilterRows(rule, 0, trialRows, out);
      done = true;
      return out;
    };
    // The last band's mode first: kept while its trial packs as it did.
    if (Kept >= 0 && SinceMeasured < kPngMeasureEvery) {
      TMode& mode = Modes[Kept];
      mode.Made = 0;
      if (!Pack(mode, trialOf(kPngModes[Kept].Filter), trial)) return false;
      tried[Kept] = true;
      const size_t ratio = mode.Made * kPngRatioScale / trial;
      if (ratio <= KeptRatio + KeptRatio / kPngRatioDrift + kPngRatioScale / kPngRatioFloor &&
          ratio + ratio / kPngRatioDrift + kPngRatioScale / kPngRatioFloor >= KeptRatio)
        best = Kept;
    }
    if (best >= 0) {
      ++SinceMeasured;
    } else {
      int smallest = 0;
      for (int m = 0; m < kPngModeCount; ++m) {
        TMode& mode = Modes[m];
        if (!tried[m]) {
          mode.Made = 0;
          if (!mode.Current) {
            if (deflateReset(&mode.Zip) != Z_OK ||
                (!History.empty() &&
                 deflateSetDictionary(&mode.Zip, History.data(), uInt(History.size())) != Z_OK))
              return false;
          }
          // Run-length, measured first, tells whether the rows are noise-like.
          if (m > 0 && !Tune(m, Modes[0].Made * 4 >= trial * 3)) return false;
          if (!Pack(mode, trialOf(kPngModes[m].Filter), trial)) return false;
        }
        if (mode.Made < Modes[smallest].Made) smallest = m;
      }
      // A dearer mode is worth its time only where it packs clearly smaller.
      // Trial rows that pack to next to nothing (a page's margin) tell
      // nothing of the rest of the band, which may be text: the long search
      // serves every kind, and costs little on such rows.
      const size_t fit = Modes[smallest].Made + Modes[smallest].Made / kPngSlack;
      best = 0;
      if (Modes[smallest].Made * kPngBlankShare < trial)
        best = kPngSafeMode;
      else
        while (Modes[best].Made > fit) ++best;
      SinceMeasured = 0;
    }
    Kept = best;
    KeptRatio = Modes[best].Made * kPngRatioScale / trial;
    TMode& chosen = Modes[best];
    const uint8_t rule = kPngModes[best].Filter;
    if (rule != Adaptive) std::memcpy(Band.data(), Trial.data(), trial);
    FilterRows(rule, trialRows, RowsInBand, Band.data());
    if (trial < size && !Pack(chosen, Band.data() + trial, size - trial)) return false;
    for (int m = 0; m < kPngModeCount; ++m) Modes[m].Current = m == best;
    Adler = adler32(Adler, Band.data(), uInt(size));
    // The window for the next band: the last kPngWindowBytes of the picture.
    if (size >= kPngWindowBytes) {
      History.assign(Band.begin() + std::ptrdiff_t(size - kPngWindowBytes),
                     Band.begin() + std::ptrdiff_t(size));
    } else {
      const size_t keep = std::min(History.size(), kPngWindowBytes - size);
      History.erase(History.begin(), History.end() - std::ptrdiff_t(keep));
      History.insert(History.end(), Band.begin(), Band.begin() + std::ptrdiff_t(size));
    }
    std::memcpy(Edge.data(), Raw.data() + size_t(RowsInBand - 1) * RowBytes, RowBytes);
    RowsInBand = 0;
    return Put(chosen.Out.data(), chosen.Made);
  }
  // The last band, an empty last block (fixed codes, its end at once), the
  // checksum and the last IDAT chunk.
  bool End() {
    if (!PackBand()) return false;
    uint8_t tail[6] = {0x03, 0x00};
    PutBigEndian(tail + 2, uint32_t(Adler));
    return Put(tail, sizeof tail) && EmitFilled();
  }
  // The row x, under the row b, filtered into out after the filter's byte:
  // by the rule's filter, or for Adaptive by the one of the five whose
  // bytes, read as signed, add up to the least, as small differences are
  // what zlib packs best.
  void FilterRow(const uint8_t* x, const uint8_t* b, uint8_t* out, uint8_t rule) const {
    const size_t n = RowBytes, step = PixelBytes;
    if (rule != Adaptive) return Filter(x, b, out, TPngFilter(rule));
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
    uint8_t* out = Raw.data() + size_t(RowsInBand) * RowBytes;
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
    return ++RowsInBand < BandRows || PackBand();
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
