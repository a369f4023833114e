// The PNG decoders against Qt's reader: the libpng one the canvas uses for
// still files, and the first frame of the APNG decoder, whose inflating,
// unfiltering and sample conversion are our own (see README.md for what
// may differ).
#include <zlib.h>

#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/drawing/QtCanvasPng.h"
#include "render/foundation/Streams.h"
#include "render/image/AnimatedImage.h"
#include "render/image/ApngDecode.h"
#include "tools/fuzz/QtReaderChecks.h"

namespace {

constexpr int64_t kMaxFuzzPixels = int64_t{1} << 20;
// The canvas's reader and Qt's are both libpng, converted by Qt alike.
constexpr int kPngBound = 0;
// The APNG decoder takes a 16-bit sample's high byte where Qt rounds, and
// premultiplies with a rounding of its own: a step apart at most.
constexpr int kApngBound = 1;

int64_t Big32(const uint8_t* at) { return int64_t{at[0]} << 24 | at[1] << 16 | at[2] << 8 | at[3]; }

// The header's width times height, each side held to 2^20 first.
int64_t DeclaredPixels(const uint8_t* data, size_t size) {
  if (size < 24) return 0;
  return std::min<int64_t>(Big32(data + 16), 1 << 20) *
         std::min<int64_t>(Big32(data + 20), 1 << 20);
}

// True when a frame control chunk comes before the image data and covers
// the whole picture: the first frame is then the picture Qt shows. Chunks
// whose checksum fails are passed over, as the decoder passes them.
bool FirstFrameIsDefaultImage(const uint8_t* data, size_t size) {
  if (size < 24) return false;
  for (size_t at = 8; size - at >= 12;) {
    const int64_t length = Big32(data + at);
    const uint8_t* type = data + at + 4;
    if (length > int64_t(size - at - 12)) return false;
    const uLong crc = crc32(0, type, uInt(length + 4));
    if (crc != uLong(Big32(type + 4 + length))) {
      at += size_t(length) + 12;
      continue;
    }
    if (std::memcmp(type, "IDAT", 4) == 0) return false;
    if (std::memcmp(type, "fcTL", 4) == 0)
      return length >= 20 && Big32(type + 8) == Big32(data + 16) &&
             Big32(type + 12) == Big32(data + 20) && Big32(type + 16) == 0 && Big32(type + 20) == 0;
    at += size_t(length) + 12;
  }
  return false;
}

void PutBig32(QByteArray& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.append(char((value >> shift) & 0xFF));
}

void AppendChunk(QByteArray& out, const char* type, const QByteArray& body) {
  PutBig32(out, uint32_t(body.size()));
  const QByteArray typed = QByteArray(type, 4) + body;
  out += typed;
  PutBig32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                               uInt(typed.size()))));
}

// The file as ours reads it, for Qt: a palette image's indices past its
// palette are opaque black in ours (libpng's expansion, which fills the
// palette's unused entries with black and their alpha with 255) where Qt's
// reader takes another entry, so Qt is given the palette filled up with
// black to the depth's 2^depth entries. A transparency chunk longer than
// the palette, which libpng passes over, would fit the filled palette: it
// is left out. Anything else is the file as it was.
QByteArray WithPaletteFilled(const uint8_t* data, size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
  if (size < 33 || std::memcmp(data + 12, "IHDR", 4) != 0 || data[25] != 3 || data[24] > 8)
    return file;
  const int64_t entries = int64_t{1} << data[24];
  QByteArray out = file.left(8);
  int64_t palette = -1;  // entries of the palette read, once it is read
  for (size_t at = 8; size - at >= 12;) {
    const int64_t length = Big32(data + at);
    const uint8_t* type = data + at + 4;
    if (length > int64_t(size - at - 12)) {
      out.append(reinterpret_cast<const char*>(data + at), qsizetype(size - at));
      break;
    }
    const size_t next = at + size_t(length) + 12;
    const bool whole = crc32(0, type, uInt(length + 4)) == uLong(Big32(type + 4 + length));
    const QByteArray body(reinterpret_cast<const char*>(type + 4), qsizetype(length));
    if (whole && palette < 0 && std::memcmp(type, "PLTE", 4) == 0 && length % 3 == 0 &&
        length > 0 && length / 3 <= entries) {
      palette = length / 3;
      AppendChunk(out, "PLTE", body + QByteArray(qsizetype((entries - palette) * 3), '\0'));
    } else if (whole && palette >= 0 && std::memcmp(type, "tRNS", 4) == 0 && length > palette) {
      // Left out.
    } else {
      out.append(reinterpret_cast<const char*>(data + at), qsizetype(next - at));
    }
    // A palette after the image data is none.
    if (std::memcmp(type, "IDAT", 4) == 0 && palette < 0) palette = 0;
    at = next;
  }
  return palette > 0 ? out : file;
}

// Qt's reading of the file cut after one of its image data chunks and
// ended there, trying each chunk of the first run in turn: libpng stops
// reading where the rows end, which may be before the run does.
QImage QtReadUpToImageEnd(const uint8_t* data, size_t size) {
  static const char kEnd[] = "\0\0\0\0IEND\xAE\x42\x60\x82";
  bool inData = false;
  for (size_t at = 8; size >= 12 && at <= size - 12;) {
    const int64_t length = Big32(data + at);
    const bool isData = std::memcmp(data + at + 4, "IDAT", 4) == 0;
    if ((inData && !isData) || length > int64_t(size - at - 12)) return {};
    inData = isData;
    at += size_t(length) + 12;
    if (!isData) continue;
    const QByteArray cut =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(at)) + QByteArray(kEnd, 12);
    const QImage image = fuzzcheck::ReadWithQt(cut, "png", kMaxFuzzPixels);
    if (!image.isNull()) return image;
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzcheck::StartQtReader(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (DeclaredPixels(data, size) > kMaxFuzzPixels) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  // Ours stops at the last row; Qt's reader goes on through the chunks
  // after it, refusing damage there and allocating what they declare
  // (seconds for a tEXt chunk of 1 GB in a file of 326 bytes), so it is
  // given the file up to the end of the image data.
  const QByteArray filled = WithPaletteFilled(data, size);
  const QImage qt = QtReadUpToImageEnd(reinterpret_cast<const uint8_t*>(filled.constData()),
                                       size_t(filled.size()));
  const QImage ours = lumora::DecodePng(bytes);
  if (!ours.isNull()) {
    fuzzcheck::Require(ours.format() == QImage::Format_ARGB32_Premultiplied, "not premultiplied");
    fuzzcheck::Require(!qt.isNull(), "ours decoded what Qt's reader refused");
    fuzzcheck::RequireSameImage(ours, qt, kPngBound, "png");
  }

  lumora::TReadOnlyStream stream(data, size);
  lumora::TLumoraRawAnimation animation;
  if (!lumora::IsApngStream(&stream) || !lumora::DecodeApng(&stream, animation)) return 0;
  if (!FirstFrameIsDefaultImage(data, size) || qt.isNull()) return 0;
  const lumora::TLumoraRawAnimFrame& first = animation.Frames.front();
  const QImage frame(first.Pixels.data(), animation.Width, animation.Height, animation.Width * 4,
                     QImage::Format_ARGB32_Premultiplied);
  fuzzcheck::RequireSameImage(frame, qt, kApngBound, "apng");
  return 0;
}
