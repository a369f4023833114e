// Animations: what the GIF and APNG decoders produce, the same frames as
// canvas images, and the playback position of one animation for one element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/image/ImageHandle.h"

namespace lumora {

// The whole canvas after the frame was composed: Width x Height premultiplied
// BGRA pixels, rows top to bottom without padding.
struct TLumoraRawAnimFrame {
  std::vector<uint8_t> Pixels;
  int32_t Delay = 0;  // milliseconds
};

using TLumoraRawAnimFrameArray = std::vector<TLumoraRawAnimFrame>;

struct TLumoraRawAnimation {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t LoopCount = 0;  // 0 plays forever, n > 0 plays the frames n times
  TLumoraRawAnimFrameArray Frames;
};

// Buffer routines the decoders build their frames with; 4 bytes a pixel.
void CopyPixelBuffer(const std::vector<uint8_t>& source, std::vector<uint8_t>& dest);
// Clears to transparent black the part of the rectangle that lies on the canvas.
void ClearPixelRect(std::vector<uint8_t>& canvas, int32_t canvasWidth, int32_t canvasHeight,
                    int32_t x, int32_t y, int32_t w, int32_t h);
// Does nothing unless Saved holds a buffer of the canvas's length.
void RestorePixelBuffer(std::vector<uint8_t>& canvas, const std::vector<uint8_t>& saved);
// Takes the canvas as it is; a decoder hands its last frame over by moving
// the canvas in, without a copy.
void AppendRawFrame(std::vector<uint8_t> canvas, int32_t delay, TLumoraRawAnimFrameArray& frames);
// Whether one more whole-canvas frame of frameBytes stays within the frame
// count and total pixel bounds.
bool RawFramesHaveRoom(const TLumoraRawAnimFrameArray& frames, size_t frameBytes,
                       uint64_t maxBytes = kMaxAnimationBytes);

inline constexpr int32_t kMinFrameDelayMs = 20;

struct TLumoraAnimFrame {
  TLumoraImageHandle Image = 0;
  int32_t Delay = kMinFrameDelayMs;  // milliseconds, never below the floor
};

// Holds the handles of its frames' images without owning them: whoever frees
// an animated image frees those images through the canvas first.
class TLumoraAnimatedImage {
 public:
  // Delays below the floor, 0 and negative ones included, become the floor.
  void AddFrame(TLumoraImageHandle image, int32_t delayMs);
  void Clear() { Frames.clear(); }
  int32_t FrameCount() const { return static_cast<int32_t>(Frames.size()); }
  // Throws std::out_of_range for an index outside the list.
  void GetFrame(TLumoraAnimFrame& frame, int32_t index) const;

  std::vector<TLumoraAnimFrame> Frames;
  int32_t LoopCount = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// Times are milliseconds of a clock the caller passes in; the cursor never
// reads a clock itself.
class TLumoraAnimationCursor {
 public:
  TLumoraAnimationCursor(const TLumoraAnimatedImage* animation, void* owner, uint64_t nowMs);

  // Moves at most one frame; true when the frame shown changed.
  bool Advance(uint64_t nowMs);
  void Pause(uint64_t nowMs);
  void Resume(uint64_t nowMs);
  // 0 without an animation or a frame at FrameIndex.
  TLumoraImageHandle CurrentImage() const;

  const TLumoraAnimatedImage* Animation;  // not owned
  void* Owner;                            // only kept for the caller
  int32_t FrameIndex = 0;
  uint64_t NextFrameTime = 0;
  int32_t LoopsDone = 0;
  bool Finished = false;
  uint64_t PausedAt = 0;  // 0 while running

 private:
  uint64_t FrameDelay(int32_t index) const;
};

// The container caches animations by resolved URL; the view owns the cursors
// of its running animations.
using TLumoraAnimatedImageCache =
    std::unordered_map<std::string, std::unique_ptr<TLumoraAnimatedImage>>;
using TLumoraAnimationCursorList = std::vector<std::unique_ptr<TLumoraAnimationCursor>>;

}  // namespace lumora
