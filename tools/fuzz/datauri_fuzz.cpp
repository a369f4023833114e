// data: URI decoding on arbitrary bytes, as given and behind a "data:" head.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "render/foundation/DataUri.h"
#include "tools/fuzz/FuzzChecks.h"

namespace {

void Decode(std::string_view uri) {
  std::unique_ptr<lumora::TMemoryStream> stream;
  const bool decoded = lumora::DecodeDataUri(uri, stream);
  fuzzcheck::Require(decoded == (stream != nullptr), "result and stream disagree");
  if (stream) {
    fuzzcheck::Require(stream->Size() > 0 && stream->Position() == 0, "stream not at its start");
    // Decoding can only shrink the text: base64 makes three bytes of four characters, and a
    // percent escape one byte of three.
    fuzzcheck::Require(stream->Size() <= uri.size(), "decoded data larger than the URI");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Decode(text);
  Decode("data:" + std::string(text));
  Decode("data:image/png;base64," + std::string(text));

  lumora::TMemoryStream target;
  // The offset is the first byte, 0 to 255, so it may lie past the end: the single byte 0xFF asks
  // for offset 255 in a text of length 1. Empty input has no first byte to read.
  const size_t start = size == 0 ? 0 : data[0];
  lumora::PercentDecodeToStream(target, text, start);
  fuzzcheck::Require(target.Size() <= text.size(), "percent decoding grew the text");
  return 0;
}
