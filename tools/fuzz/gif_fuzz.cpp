// The GIF decoder on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "render/image/GifDecode.h"
#include "tools/fuzz/ImageFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Screens of many megapixels spend the run filling memory and find nothing
  // the small ones do not; the tests cover the size bounds themselves.
  if (size >= 10 && uint32_t(data[6] | data[7] << 8) * uint32_t(data[8] | data[9] << 8) > 1u << 22)
    return 0;
  fuzzcheck::CheckDecoder(data, size, lumora::IsGifStream, lumora::DecodeGif);
  return 0;
}
