// Helpers of the native container's resource loading that need no
// container: recognising URLs, percent-decoding file names, sniffing image
// streams and normalising style-sheet text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "render/foundation/Streams.h"

namespace lumora {

enum TLumoraSniffedImage : uint8_t { sniOther, sniSvg, sniWebP };

// "http://" or "https://" followed by something; the scheme is compared
// case-sensitively, as pages write it.
bool IsHttpUrl(std::string_view url);
// Each "%" with two hexadecimal digits becomes its byte; any other "%" stays.
std::string PercentDecode(std::string_view text);
// Looks at the first 12 bytes and leaves the position where it was.
TLumoraSniffedImage SniffImageFormat(TLumoraStream& stream);
// The text with CR LF, CR and LF line ends each made one LF, a LF after the
// last line and a UTF-8 byte-order mark dropped: style sheets read as lines.
// The bytes' storage becomes the text's.
std::string LinesToText(std::string bytes);

}  // namespace lumora
