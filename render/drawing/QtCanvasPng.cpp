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

// How rows are filtered and packed is chosen by measuring, band by band,
// weighing zlib's time against the file's size at a stated rate: a byte of
// file is worth kPngNanosPerByte ns of CPU (a kilobyte a millisecond).
// Each mode is priced at zlib's typical time per filtered byte
// (TPngMode::Cost, measured on long pages and 2000 x 1500 drawings), and a
// dearer mode packs a band only where its trial saves more bytes than its
// extra price: the long search must save about 1 % of the band's input
// over the cheap mode. Text pages never give that (they pack to a few
// hundredths of their input, of which the long search saves 1-4 %, for
// twice the time); gradients, screenshots, drawn text and grain do (they
// pack to 5-15 % of their input, of which it saves a tenth to a third).
// Rows gather into bands of about kPngPackBytes. A picture of at most one
// band (an icon, a small drawing) pays no trial and sets up one zlib
// stream: the long search packs it, smallest on such pictures, in well
// under a millisecond (at worst, 128 KiB of noise whose low bits repeat,
// about 8 ms). In a larger picture the last band's mode packs the band's
// first rows (a share of 1/kPngTrialShare, at least one row, and share
// after share while they pack to next to nothing, as a page's margin or a
// drawing's empty top does, which tells nothing of what follows); where
// they pack about as its last trial did (per byte, within kPngRatioDrift),
// the picture has not changed kind and the mode packs the rest. Otherwise
// the band is measured: the two cheap modes pack the trial rows (more while
// next to blank), and run-length is taken where it packs 1/kPngRunsMargin
// smaller (a drawing's empty space, where matching's far distances cost
// bits), or about as small on noise-like rows (a third of their bytes
// left), and the short search elsewhere (its matches gain more over the
// whole band than over its first rows). On the first band and every
// kPngMeasureEvery bands the long modes pack the trial rows too, each only
// where its price over the cheap mode's is less than the cheap trial's
// bytes, all it could save; between, only a long mode that packed the last
// band competes. The mode whose bytes plus price are least packs the rest.
// The band's bytes of the mode that packed it go to the file; the others'
// are dropped. The candidates, cheapest first:
// - each row's own filter, run-length (only repeats of the byte before): a
//   photograph's filtered bytes are noise with nothing to match, and a
//   flat drawing's are runs of zeros; matching packs neither smaller;
// - each row's own filter, zlib's short search (level 3: chains of 32):
//   pages of text, where it packs 3 % smaller than zlib's fastest level
//   for a fifth more time, and pictures decoded from JPEG files;
// - each row's own filter, a long search (zlib's level 6 ending at matches
//   of kPngNiceMatch): text, gradients and screenshots repeat short
//   patterns at many distances, which only a long search finds (10-35 %
//   smaller than the fastest matching on drawings);
// - every row filtered by the row above, the same search: a texture laid
//   over a picture (grain) repeats down the rows and across them, which
//   rows filtered each its own way break (20 % smaller there).
// Back references reach into earlier bands, whose bytes the decoder holds
// whichever mode packed them, and each band ends on a byte boundary (zlib's
// sync flush), so one mode's band may follow another's. A mode that did not
// pack the whole of the band before restarts from the last 32 KiB of the
// picture's bytes as its dictionary; a mode is set up only when first
// tried.
// Worst case per band (a band measured in full whose trial rows are blank
// until its last share, so that every mode packs the whole band): about
// 2 x the long search + run-length + the short search over the band, plus
// 32 KiB of dictionary hashed for each of three modes; a picture that
// changes kind in every band pays that on every kPngMeasureEvery-th band
// and the two cheap modes over the band on the others. A band whose mode
// is kept costs its mode alone. The writer holds one band as
// samples, filtered each row its own way and by the row above, each mode's
// bytes of it and zlib's states (under 3 MiB), whatever the picture's size.
struct TPngMode {
  uint8_t Filter;  // a TPngFilter
  int Level, Strategy;
  size_t Cost;  // zlib's typical ns per filtered byte
};
constexpr TPngMode kPngModes[] = {{Adaptive, 1, Z_RLE, 6},
                                  {Adaptive, 3, Z_DEFAULT_STRATEGY, 8},
                                  {Adaptive, 6, Z_DEFAULT_STRATEGY, 17},
                                  {Up, 6, Z_DEFAULT_STRATEGY, 17}};
constexpr size_t kPngNanosPerByte = 1000;
// The two cheap modes, measured first; the long search packs a picture of
// one band.
constexpr int kPngCheapModes = 2, kPngSmallMode = 2;
// Run-length is taken over the short search where its trial is 1/kPngRunsMargin
// smaller, or within 1/(8 kPngRunsMargin) on noise-like rows.
constexpr size_t kPngRunsMargin = 8;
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
static_assert(kPngModeCount == int(std::size(TLumoraPngPacking{}.BandsPacked)));
constexpr int kPngTrialShare = 4;
constexpr int kPngMeasureEvery = 16, kPngCalmMost = 7;
// Trial rows that pack to less than 1/kPngBlankShare of their bytes are next
// to blank.
constexpr size_t kPngBlankShare = 64;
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
  // The band's rows filtered by the row above, for the one mode that
  // filters so.
  std::vector<uint8_t> Trial;
  int BandRows = 1, RowsInBand = 0;
  // The band's rows filtered each its own way and by the row above so far.
  int AdaptiveRows = 0, OtherRows = 0;
  // A picture of one band, packed in kPngSmallMode without a trial.
  bool Small = false;
  // The mode that packed the last band (-1 before the first), how its trial
  // packed (output per input byte, scaled by kPngRatioScale), and how many
  // bands it has packed since all modes were last measured.
  int Kept = -1, SinceMeasured = 0;
  // Bands over which a drift of the kept mode's trial is passed over, after
  // measures that kept it.
  int Calm = 0;
  size_t KeptRatio = 0;
  TLumoraPngPacking Packing;
  // The zlib checksum of every filtered byte so far.
  uLong Adler = 1;
  // An IDAT chunk: length and type, up to PieceBytes of zlib's output (at
  // most kPngPieceBytes, less for a small picture), room for the check;
  // Filled bytes of it hold output.
  std::vector<uint8_t> Chunk;
  size_t PieceBytes = kPngPieceBytes, Filled = 0;
  struct TMode {
    z_stream Zip{};
    bool Open = false;
    // Whether the stream has been fed every filtered byte before the band.
    bool Current = true;
    // Its bytes of the band: the first Made of Out, which only grows (so
    // zeroed once, not for every band); the band's first Rows packed.
    std::vector<uint8_t> Out;
    size_t Made = 0;
    int Rows = -1;  // -1 before its first use in the band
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
    RowBytes = size_t(Width) * PixelBytes;
    const size_t stride = RowBytes + 1;
    Small = size_t(Height) * stride <= kPngPackBytes;
    BandRows = int(std::min(std::max<size_t>(kPngPackBytes / stride, 1), size_t(Height)));
    Raw.assign(size_t(BandRows) * RowBytes, 0);
    Edge.assign(RowBytes, 0);
    Band.assign(size_t(BandRows) * stride, 0);
    History.reserve(kPngWindowBytes);
    // A small picture's file, even of noise, fits one chunk of its size.
    PieceBytes = Small ? size_t(Height) * stride * 9 / 8 + 1024 : kPngPieceBytes;
    Chunk.assign(PieceBytes + 12, 0);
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
  // The band's first rows filtered by the rule: each row its own way into
  // Band, by the row above into Trial, each row once.
  const uint8_t* Filtered(uint8_t rule, int rows) {
    const bool own = rule == Adaptive;
    int& done = own ? AdaptiveRows : OtherRows;
    std::vector<uint8_t>& out = own ? Band : Trial;
    if (out.size() < Band.size()) out.resize(Band.size());
    if (done < rows) FilterRows(rule, done, rows, out.data());
    done = std::max(done, rows);
    return out.data();
  }
  // Readies the mode for the band: its stream is set up on its first use,
  // and restarts from the picture's last bytes unless it packed the band
  // before. A reset undoes a tune, so a long mode is tuned after this.
  bool Begin(int m) {
    TMode& mode = Modes[m];
    if (mode.Rows >= 0) return true;
    mode.Made = 0;
    mode.Rows = 0;
    if (!mode.Open) {
      // Raw deflate: the file's zlib header and checksum are written here,
      // as the stream is made of several streams' blocks.
      if (deflateInit2(&mode.Zip, kPngModes[m].Level, Z_DEFLATED, -15, 9, kPngModes[m].Strategy) !=
          Z_OK)
        return false;
      mode.Open = true;
      ++Packing.StreamsSetUp;
    }
    return mode.Current ||
           (deflateReset(&mode.Zip) == Z_OK &&
            (History.empty() ||
             deflateSetDictionary(&mode.Zip, History.data(), uInt(History.size())) == Z_OK));
  }
  // The mode packs the band's rows after those it packed, up to `rows`.
  bool PackRows(int m, int rows) {
    if (!Begin(m)) return false;
    TMode& mode = Modes[m];
    const size_t stride = RowBytes + 1;
    const uint8_t* bytes = Filtered(kPngModes[m].Filter, rows);
    if (rows > mode.Rows &&
        !Pack(mode, bytes + size_t(mode.Rows) * stride, size_t(rows - mode.Rows) * stride))
      return false;
    mode.Rows = std::max(mode.Rows, rows);
    return true;
  }
  // Whether the band's first rows packing to the bytes are next to blank.
  bool Blank(size_t made, int rows) const { return made * kPngBlankShare < size_t(rows) * (RowBytes + 1); }
  // Bytes of file the mode's time on the bytes is worth at the rate.
  static size_t Price(int m, size_t bytes) { return bytes * kPngModes[m].Cost / kPngNanosPerByte; }
  // The mode that packs the band: the last band's while its first rows pack
  // as they did, else the one whose trial bytes and price are least.
  bool ChooseMode(int& best) {
    const size_t stride = RowBytes + 1;
    const int share = std::max(1, RowsInBand / kPngTrialShare);
    if (Small) {
      best = kPngSmallMode;
      return Begin(best) && Tune(best, false);
    }
    const bool full = Kept < 0 || ++SinceMeasured >= kPngMeasureEvery;
    if (!full) {
      int rows = share;
      for (;;) {
        if (!PackRows(Kept, rows)) return false;
        if (!Blank(Modes[Kept].Made, rows) || rows == RowsInBand) break;
        rows = std::min(RowsInBand, rows + share);
      }
      const size_t ratio = Modes[Kept].Made * kPngRatioScale / (size_t(rows) * stride);
      const bool steady =
          ratio <= KeptRatio + KeptRatio / kPngRatioDrift + kPngRatioScale / kPngRatioFloor &&
          ratio + ratio / kPngRatioDrift + kPngRatioScale / kPngRatioFloor >= KeptRatio;
      if (steady || Calm > 0) {
        Calm -= Calm > 0;
        best = Kept;
        return true;
      }
    } else {
      SinceMeasured = 0;
    }
    ++Packing.BandsMeasured;
    // The cheap modes, over more rows while their trial is next to blank
    // (and at least as many as the last band's mode packed).
    int rows = std::max(share, Kept >= 0 ? Modes[Kept].Rows : 0), smallest = 0;
    for (;;) {
      for (int m = 0; m < kPngCheapModes; ++m) {
        if (!PackRows(m, rows)) return false;
        if (Modes[m].Made < Modes[smallest].Made) smallest = m;
      }
      if (!Blank(Modes[smallest].Made, rows) || rows == RowsInBand) break;
      rows = std::min(RowsInBand, rows + share);
    }
    const size_t trial = size_t(rows) * stride;
    // Run-length where it packs clearly smaller (a drawing's empty space,
    // where matching reaches back far for its runs), or about as small on
    // noise-like rows (a third of their bytes left), where matching spends
    // the most for nothing; elsewhere the short search, whose matches gain
    // more over the whole band than over its first rows.
    const size_t runs = Modes[0].Made, matches = Modes[1].Made;
    best = runs + runs / kPngRunsMargin <= matches ||
                   (runs * 3 >= trial && runs <= matches + matches / kPngRunsMargin / 8)
               ? 0
               : 1;
    // Run-length leaving three quarters of the rows: noise-like, where a
    // long search follows a short chain.
    const bool noisy = runs * 4 >= trial * 3;
    const auto charge = [&](int m) { return Modes[m].Made + Price(m, trial); };
    for (int m = kPngCheapModes; m < kPngModeCount; ++m) {
      // Between full measures, only a dear mode that packed the rows as the
      // last band's competes.
      if ((!full && Modes[m].Rows < 0) ||
          Price(m, trial) >= Price(best, trial) + Modes[smallest].Made)
        continue;
      const bool fresh = Modes[m].Rows < 0;
      if (!Begin(m) || (fresh && !Tune(m, noisy)) || !PackRows(m, rows)) return false;
      if (charge(m) < charge(best)) best = m;
    }
    return true;
  }
  // Packs the gathered band in the mode chosen on its first rows and hands
  // its bytes on.
  bool PackBand() {
    if (RowsInBand == 0) return true;
    const size_t stride = RowBytes + 1, size = size_t(RowsInBand) * stride;
    AdaptiveRows = OtherRows = 0;
    for (TMode& mode : Modes) mode.Rows = -1;
    int best = -1;
    const int last = Kept;
    const int measured = Packing.BandsMeasured;
    if (!ChooseMode(best)) return false;
    // A measure that keeps the last band's mode lets twice as many bands
    // (at most kPngCalmMost) pass over a drift before measuring again; one
    // that changes it starts over.
    if (Packing.BandsMeasured > measured)
      Calm = best == last ? std::min(2 * Calm + 1, kPngCalmMost) : 0;
    TMode& chosen = Modes[best];
    if (chosen.Rows > 0) KeptRatio = chosen.Made * kPngRatioScale / (size_t(chosen.Rows) * stride);
    Kept = best;
    ++Packing.BandsPacked[best];
    if (!PackRows(best, RowsInBand)) return false;
    const uint8_t* bytes = Filtered(kPngModes[best].Filter, RowsInBand);
    for (int m = 0; m < kPngModeCount; ++m) Modes[m].Current = m == best;
    Adler = adler32(Adler, bytes, uInt(size));
    // The window for the next band: the last kPngWindowBytes of the picture.
    if (size >= kPngWindowBytes) {
      History.assign(bytes + (size - kPngWindowBytes), bytes + size);
    } else {
      const size_t keep = std::min(History.size(), kPngWindowBytes - size);
      History.erase(History.begin(), History.end() - std::ptrdiff_t(keep));
      History.insert(History.end(), bytes, bytes + size);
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

TLumoraPngPacking TLumoraPngRowWriter::Packing() const { return State->Packing; }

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
