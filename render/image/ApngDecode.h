// Animated PNG: non-interlaced APNG of every PNG colour type and bit depth.
// Still PNG images are left to the platform's image decoders.
#pragma once

#include <cstdint>

#include "render/foundation/Streams.h"
#include "render/image/AnimatedImage.h"

namespace lumora {

// One fcTL chunk.
struct TLumoraApngFrameControl {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t XOffset = 0;
  int32_t YOffset = 0;
  int32_t DelayMs = 0;
  uint8_t DisposeOp = 0;
  uint8_t BlendOp = 0;
};

// True for a PNG signature followed, within the first 32 chunks and before
// image data, by an acTL chunk; the position is kept.
bool IsApngStream(TLumoraStream* stream);

// True when acTL was seen and at least one frame was decoded. A damaged file
// gives false with an empty animation; a file cut short keeps the frames
// before the cut, and so does one that reaches the frame bounds. Each frame
// is a whole canvas, so the frames are counted against kMaxAnimationBytes by
// the canvas's size before any pixel is made, the canvas and the copy a
// restoring frame keeps among them; the frames past what fits are left out.
bool DecodeApng(TLumoraStream* stream, TLumoraRawAnimation& animation);
// The same within maxBytes of frames (and kMaxAnimationBytes); false when
// not even the canvas fits.
bool DecodeApngWithin(TLumoraStream* stream, TLumoraRawAnimation& animation, uint64_t maxBytes);

}  // namespace lumora
