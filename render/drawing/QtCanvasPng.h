// PNG files: pictures of the canvas for the tools and benchmarks. The
// encoder takes the canvas's premultiplied pixels a band at a time, so no
// second whole image (for straight alpha or another byte order) is held.
// A file takes the fewest bytes a pixel that keep the picture exact: grey
// when every pixel is opaque grey, a palette (with alpha) when the picture
// has at most 256 colours, else RGB when it is opaque and RGBA when not.
// Each row takes the filter that leaves it the smallest differences. The
// filtered rows make one deflate stream: a picture held whole (every grey
// or indexed one, and those whose rows fit kMaxPngOneCallBytes) is packed
// in one call of libdeflate; a larger one streams through zlib a band at a
// time, its rows packed while they are in the cache.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "render/foundation/Limits.h"

namespace lumora {

class TLumoraImageBudget;

// Where the encoded bytes go, a piece at a time as they are made; false
// (a full disk) stops the encoding, which then fails.
using TLumoraPngSink = std::function<bool(std::string_view bytes)>;

// Whether the file can leave alpha out: no alpha for a picture known to be
// opaque (RGB when it needs every channel), straight alpha for one that may
// not be (RGBA then).
enum class TLumoraPngAlpha { Opaque, Straight };

// Opaque when every pixel of the image is: the alpha a file of it needs.
TLumoraPngAlpha PngAlphaOf(const QImage& image);

// The image as a PNG file handed to the sink, of the pixels QImageWriter
// writes (straight alpha); false when encoding fails or the sink refuses.
bool WritePng(const QImage& image, const TLumoraPngSink& sink);
// The same file as bytes in memory.
bool EncodePng(const QImage& image, std::string& bytes);

// The pixels of PNG bytes, premultiplied, as Qt's reader gives them: 8-bit
// files as straight ARGB32 and 16-bit ones as RGBA64 first, then converted.
// libpng is asked directly so that a file it cannot decode puts nothing on
// standard error (Qt's reader leaves libpng's own lines there). A null
// image for bytes that are not a whole PNG image or an image past the
// bounds or the budget, if any, which is charged the header's size before
// any pixel is decoded and keeps the charge only for an image that decodes;
// the chunks after the pixel data are not read.
QImage DecodePng(const QByteArray& bytes, TLumoraImageBudget* budget = nullptr);

// How a writer packs the picture: its filtered rows held whole and packed
// in one call, or streamed.
enum class TLumoraPngPath { OneCall, Streamed };

// The same encoding fed rows as they are made, so that a picture painted in
// bands is never held whole: the bytes are those EncodePng gives for the
// picture the rows make up when alpha is what PngAlphaOf says of it.
// A picture that needs every channel is held whole while its filtered rows
// fit oneCallBytes, else streamed: other bytes, the same pixels.
class TLumoraPngRowWriter {
 public:
  // Appends to bytes (cleared first) a picture of width x height pixels.
  TLumoraPngRowWriter(int width, int height, std::string& bytes,
                      TLumoraPngAlpha alpha = TLumoraPngAlpha::Straight,
                      size_t oneCallBytes = kMaxPngOneCallBytes);
  // Hands the bytes of such a picture to the sink.
  TLumoraPngRowWriter(int width, int height, TLumoraPngSink sink,
                      TLumoraPngAlpha alpha = TLumoraPngAlpha::Straight,
                      size_t oneCallBytes = kMaxPngOneCallBytes);
  ~TLumoraPngRowWriter();
  TLumoraPngRowWriter(const TLumoraPngRowWriter&) = delete;
  TLumoraPngRowWriter& operator=(const TLumoraPngRowWriter&) = delete;

  // The next rows of the picture: the first `rows` of image, which is as
  // wide as the picture. False once encoding has failed, when the rows
  // would pass the picture's height, or when a writer for an opaque picture
  // meets a pixel that is not (MetTranslucency then says so).
  bool AddRows(const QImage& image, int rows);
  // Ends the file; false unless every row was given and encoding succeeded.
  // On failure the bytes are cleared.
  bool Finish();
  // Whether a pixel that is not opaque stopped a writer for an opaque
  // picture: the caller may start again with straight alpha.
  bool MetTranslucency() const;
  TLumoraPngPath Path() const;

 private:
  struct TState;
  std::unique_ptr<TState> State;
};

}  // namespace lumora
