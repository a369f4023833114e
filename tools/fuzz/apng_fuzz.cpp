// The APNG decoder on arbitrary bytes, unbounded and then within a room of
// a few canvases (as a page's image budget leaves it), which the input's
// last byte chooses: what the room holds must be the first frames of the
// unbounded decode, pixel for pixel, and no more bytes than the room.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/image/ApngDecode.h"
#include "tools/fuzz/ImageFuzzChecks.h"

namespace {

int64_t Big32(const uint8_t* at) { return int64_t{at[0]} << 24 | at[1] << 16 | at[2] << 8 | at[3]; }

// The size the first IHDR chunk declares, which need not be the first chunk
// (a damaged ancillary chunk before it is passed over); false without one.
bool DeclaredSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height) {
  for (size_t at = 8; size >= 12 && at <= size - 12;) {
    const int64_t length = Big32(data + at);
    if (length > int64_t(size - at - 12)) return false;
    if (std::memcmp(data + at + 4, "IHDR", 4) == 0) {
      if (length < 8) return false;
      width = Big32(data + at + 8);
      height = Big32(data + at + 12);
      return true;
    }
    at += size_t(length) + 12;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcheck::CheckDecoder(data, size, lumora::IsApngStream, lumora::DecodeApng);
  int64_t width = 0, height = 0;
  if (size == 0 || !DeclaredSize(data, size, width, height) ||
      !lumora::ImageSizeAllowed(width, height))
    return 0;
  const uint64_t canvas = uint64_t(width * height) * 4;
  // 0 to 7 canvases, and at times a few bytes short of them.
  const uint8_t choice = data[size - 1];
  const uint64_t room = (choice & 7) * canvas - ((choice & 8) ? std::min<uint64_t>(canvas, 3) : 0);

  lumora::TLumoraRawAnimation whole, within;
  lumora::TReadOnlyStream wholeStream(data, size), withinStream(data, size);
  const bool wholeDecoded = lumora::DecodeApng(&wholeStream, whole);
  const bool withinDecoded = lumora::DecodeApngWithin(&withinStream, within, room);
  fuzzcheck::CheckRawAnimation(within, withinDecoded);
  if (!withinDecoded) {
    // Only a room short of the canvas, or damage the room reaches, fails.
    fuzzcheck::Require(room < canvas || !wholeDecoded, "refused a file whose frames fit");
    return 0;
  }
  fuzzcheck::Require(within.Frames.size() * canvas <= room, "frames past the room");
  if (!wholeDecoded) return 0;
  fuzzcheck::Require(within.Frames.size() <= whole.Frames.size(), "more frames within the room");
  fuzzcheck::Require(within.Width == whole.Width && within.Height == whole.Height &&
                         within.LoopCount == whole.LoopCount,
                     "another canvas within the room");
  for (size_t i = 0; i < within.Frames.size(); ++i) {
    const lumora::TLumoraRawAnimFrame &a = within.Frames[i], &b = whole.Frames[i];
    fuzzcheck::Require(a.Delay == b.Delay && a.Pixels == b.Pixels, "another frame within the room");
  }
  return 0;
}
