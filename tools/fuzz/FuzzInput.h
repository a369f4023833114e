// Splitting a harness's input into its parts, and handing raw image bytes to
// a text that names them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzcheck {

// The text before the next NUL byte; rest moves past it (empty at the end).
inline std::string_view NextPart(std::string_view& rest) {
  const size_t end = rest.find('\0');
  std::string_view part = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return part;
}

// The bytes in base64 with padding.
inline std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = 0;
    for (size_t k = 0; k < 3; ++k)
      group = group << 8 | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (size_t k = 0; k < 4; ++k)
      out += k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// What a page or drawing writes where the input's image bytes go.
inline constexpr std::string_view kImageMarker = "data:fuzz";
// Every copy is the image's bytes again, so a few are enough to place one
// image in several roles.
inline constexpr int kMaxImageMarkers = 4;

// The text with its first kMaxImageMarkers markers each replaced by a base64
// data: URI of image. Mutations then reach the decoders byte by byte, where a
// base64 text would reach them only through the lenient base64 reader's
// view of it; the URI still goes the whole way a page's own one goes.
inline std::string WithImageBytes(std::string_view text, std::string_view image) {
  std::string out;
  std::string uri;
  int replaced = 0;
  size_t from = 0;
  for (size_t at = text.find(kImageMarker);
       at != std::string_view::npos && replaced < kMaxImageMarkers;
       at = text.find(kImageMarker, from)) {
    if (uri.empty()) uri = "data:;base64," + Base64(image);
    out.append(text.substr(from, at - from)).append(uri);
    from = at + kImageMarker.size();
    ++replaced;
  }
  return out.append(text.substr(from));
}

}  // namespace fuzzcheck
