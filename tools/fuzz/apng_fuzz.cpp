// The APNG decoder on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "render/image/ApngDecode.h"
#include "tools/fuzz/ImageFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcheck::CheckDecoder(data, size, lumora::IsApngStream, lumora::DecodeApng);
  return 0;
}
