// PNG files of canvas pictures for the tools and benchmarks, encoded with
// libpng rather than through QImageWriter: band by band from the canvas's
// premultiplied pixels (no second whole image for the straight alpha), with a
// zlib level and a row filter chosen for speed. These pictures are read once
// and thrown away; the best compression took a fifth of a full page's time
// for a few per cent of its size.
#pragma once

#include <QImage>
#include <string>

namespace lumora {

// The image as PNG bytes, 8-bit RGBA with straight alpha, the pixels
// QImageWriter writes; false when encoding fails.
bool EncodePng(const QImage& image, std::string& bytes);

}  // namespace lumora
