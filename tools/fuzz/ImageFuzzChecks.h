// Checks shared by the image decoder harnesses.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "render/foundation/Limits.h"
#include "render/foundation/Streams.h"
#include "render/image/AnimatedImage.h"
#include "tools/fuzz/FuzzChecks.h"

namespace fuzzcheck {

// A decoded animation is within the bounds and every frame is the whole
// canvas of premultiplied pixels; a failed decode leaves nothing behind.
inline void CheckRawAnimation(const lumora::TLumoraRawAnimation& animation, bool decoded) {
  if (!decoded) {
    Require(animation.Frames.empty() && animation.Width == 0 && animation.Height == 0 &&
                animation.LoopCount == 0,
            "failed decode left output");
    return;
  }
  Require(!animation.Frames.empty(), "decode succeeded without frames");
  Require(animation.Frames.size() <= lumora::kMaxAnimationFrames, "too many frames");
  Require(lumora::ImageSizeAllowed(animation.Width, animation.Height), "canvas past the bounds");
  const size_t size = static_cast<size_t>(animation.Width) * animation.Height * 4;
  Require(size * animation.Frames.size() <= lumora::kMaxAnimationBytes, "frames past the bounds");
  // Large canvases are checked in part, so that they do not slow the run.
  const size_t checked = std::min<size_t>(size, size_t{1} << 20);
  for (const auto& frame : animation.Frames) {
    Require(frame.Pixels.size() == size, "frame is not the whole canvas");
    for (size_t i = 0; i < checked; i += 4) {
      const uint8_t alpha = frame.Pixels[i + 3];
      Require(
          frame.Pixels[i] <= alpha && frame.Pixels[i + 1] <= alpha && frame.Pixels[i + 2] <= alpha,
          "pixel not premultiplied");
    }
  }
}

// Runs a sniffer and a decoder over the bytes.
template <typename Sniff, typename Decoder>
void CheckDecoder(const uint8_t* data, size_t size, Sniff sniff, Decoder decode) {
  lumora::TReadOnlyStream stream(data, size);
  sniff(&stream);
  Require(stream.Position() == 0, "sniffing moved the stream");
  // The decoder must empty what the record held before.
  lumora::TLumoraRawAnimation animation;
  animation.Width = animation.Height = animation.LoopCount = 3;
  animation.Frames.resize(1);
  const bool decoded = decode(&stream, animation);
  CheckRawAnimation(animation, decoded);
}

}  // namespace fuzzcheck
