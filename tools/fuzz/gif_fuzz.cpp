// The GIF decoder on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "render/image/GifDecode.h"
#include "tools/fuzz/ImageFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcheck::CheckDecoder(data, size, lumora::IsGifStream, lumora::DecodeGif);
  return 0;
}
