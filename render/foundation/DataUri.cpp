/*
 * Turns URI text into a byte stream, and an image's 16-bit pixels into 8-bit premultiplied rows;
 * the two halves share no state. The URI path picks base64 or percent decoding, collects the bytes
 * in a stream of its own and hands that over only once it holds something. The pixel path checks
 * the size before it allocates.
 */
#include "render/foundation/DataUri.h"

#include <exception>
#include <string>

#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"

namespace lumora {

namespace {

// Gives the 6-bit value, or -1 outside the alphabet; the "-" and "_" of the URL variant count as
// outside too.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// MIME-style leniency: anything outside the alphabet is skipped. A final
// group without padding still gives the bytes its bits complete.
std::string DecodeBase64(std::string_view payload) {
  std::string out;
  out.reserve(payload.size() / 4 * 3 + 3);
  uint32_t bits = 0;
  int count = 0;
  for (char c : payload) {
    if (c == '=') break;
    const int value = Base64Value(c);
    if (value < 0) continue;
    bits = (bits << 6) | static_cast<uint32_t>(value);
    if (++count == 4) {
      out.push_back(static_cast<char>(bits >> 16));
      out.push_back(static_cast<char>(bits >> 8));
      out.push_back(static_cast<char>(bits));
      bits = 0;
      count = 0;
    }
  }
  // Two leftover characters hold 12 bits and three hold 18, so the shifts by 4 and 10 bring the
  // first 8 bits down: "QQ" gives 0x41. A single leftover has only 6 bits and is dropped.
  if (count >= 2) out.push_back(static_cast<char>(bits >> (6 * count - 8)));
  if (count == 3) out.push_back(static_cast<char>(bits >> 2));
  return out;
}

// The division truncates, and the result never exceeds alpha: channel 0x8000 at alpha 128 gives
// 128 * 128 / 255 = 64.
uint8_t Premultiply(uint16_t channel, uint8_t alpha) {
  return static_cast<uint8_t>((channel >> 8) * alpha / 255);
}

}  // namespace

void PercentDecodeToStream(TLumoraStream& target, std::string_view text, size_t start) {
  if (start >= text.size()) return;
  std::string bytes;
  bytes.reserve(text.size() - start);
  for (size_t i = start; i < text.size(); ++i) {
    // A "%" without two hex digits after it is copied as it stands, so "%4" at the end stays "%4"
    // while "%41" becomes "A".
    if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
        HexDigitValue(text[i + 2]) >= 0) {
      bytes.push_back(
          static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2])));
      i += 2;
    } else {
      bytes.push_back(text[i]);
    }
  }
  if (!bytes.empty()) target.Write(bytes.data(), bytes.size());
}

bool DecodeDataUri(std::string_view uri, std::unique_ptr<TMemoryStream>& stream) {
  stream.reset();
  try {
    auto decoded = std::make_unique<TMemoryStream>();
    constexpr std::string_view base64Marker = ";base64,";
    if (size_t marker = uri.find(base64Marker); marker != std::string_view::npos) {
      std::string_view payload = uri.substr(marker + base64Marker.size());
      if (payload.empty()) return false;
      const std::string bytes = DecodeBase64(payload);
      decoded->Write(bytes.data(), bytes.size());
    } else {
      size_t comma = uri.find(',');
      if (uri.size() < 6 || uri.substr(0, 5) != "data:" || comma == std::string_view::npos)
        return false;
      PercentDecodeToStream(*decoded, uri, comma + 1);
    }
    // Payloads that yield no bytes end here, such as "data:," or a single base64 character.
    if (decoded->Size() == 0) return false;
    decoded->Seek(0);
    // Handed over last, so a failure or an exception before it leaves the caller's stream null.
    stream = std::move(decoded);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void ImageToPremultipliedBgra(const TLumoraDecodedImage& image, std::vector<uint8_t>& buffer,
                              int32_t& width, int32_t& height, int32_t& stride) {
  width = image.Width();
  height = image.Height();
  buffer.clear();
  if (width <= 0 || height <= 0) return;
  if (width > kMaxImageSide || height > kMaxImageSide ||
      static_cast<int64_t>(width) * height > kMaxImagePixels) {
    width = height = 0;
    return;
  }
  stride = width * 4;
  buffer.resize(static_cast<size_t>(stride) * static_cast<size_t>(height));
  uint8_t* out = buffer.data();
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x, out += 4) {
      const TLumoraRgba64 p = image.Pixel(x, y);
      const uint8_t alpha = static_cast<uint8_t>(p.Alpha >> 8);
      // A 16-bit alpha below 256 already counts as fully transparent.
      if (alpha == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
      } else {
        out[0] = Premultiply(p.Blue, alpha);
        out[1] = Premultiply(p.Green, alpha);
        out[2] = Premultiply(p.Red, alpha);
        out[3] = alpha;
      }
    }
  }
}

}  // namespace lumora
