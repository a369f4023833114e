// PNG files: pictures of the canvas for the tools and benchmarks, encoded with
// libpng rather than through QImageWriter: band by band from the canvas's
// premultiplied pixels (no second whole image for the straight alpha), with a
// zlib level and a row filter chosen for speed. These pictures are read once
// and thrown away; the best compression took a fifth of a full page's time
// for a few per cent of its size.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lumora {

class TLumoraImageBudget;

// The image as PNG bytes, 8-bit RGBA with straight alpha, the pixels
// QImageWriter writes; false when encoding fails.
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

// Where the encoded bytes go, a piece at a time as they are made; false
// (a full disk) stops the encoding, which then fails.
using TLumoraPngSink = std::function<bool(std::string_view bytes)>;

// The same encoding fed rows as they are made, so that a picture painted in
// bands is never held whole: the bytes are those EncodePng gives for the
// picture the rows make up.
class TLumoraPngRowWriter {
 public:
  // Appends to bytes (cleared first) a picture of width x height pixels.
  TLumoraPngRowWriter(int width, int height, std::string& bytes);
  // Hands the bytes of such a picture to the sink.
  TLumoraPngRowWriter(int width, int height, TLumoraPngSink sink);
  ~TLumoraPngRowWriter();
  TLumoraPngRowWriter(const TLumoraPngRowWriter&) = delete;
  TLumoraPngRowWriter& operator=(const TLumoraPngRowWriter&) = delete;

  // The next rows of the picture: the first `rows` of image, which is as
  // wide as the picture. False once encoding has failed, or when the rows
  // would pass the picture's height.
  bool AddRows(const QImage& image, int rows);
  // Ends the file; false unless every row was given and encoding succeeded.
  // On failure the bytes are cleared.
  bool Finish();

 private:
  struct TState;
  std::unique_ptr<TState> State;
};

}  // namespace lumora
