/*
 * Composes and stores animation frames and plays them back. The buffer routines clear, save and
 * restore canvas pixels and append finished canvases to a frame list. Playback splits the shared
 * frames from the position: a cursor reads its animation through a pointer and keeps its own
 * index, due time and loop count, moved on by the times its caller passes in.
 */
#include "render/image/AnimatedImage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "render/foundation/Limits.h"

namespace lumora {

void CopyPixelBuffer(const std::vector<uint8_t>& source, std::vector<uint8_t>& dest) {
  dest = source;
}

void ClearPixelRect(std::vector<uint8_t>& canvas, int32_t canvasWidth, int32_t canvasHeight,
                    int32_t x, int32_t y, int32_t w, int32_t h) {
  if (canvasWidth <= 0 || canvasHeight <= 0) return;
  // A buffer shorter than the stated size would be written past its end below.
  if (canvas.size() < static_cast<size_t>(canvasWidth) * static_cast<size_t>(canvasHeight) * 4)
    return;
  // 64-bit so that an offset near the 32-bit limit cannot wrap onto the canvas.
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t top = std::max<int64_t>(y, 0);
  // With x = -5 and w = 20 on a canvas 10 wide, left is 0 and right is min(15, 10) = 10, so 40
  // bytes a row are cleared.
  const int64_t right = std::min<int64_t>(int64_t{x} + w, canvasWidth);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + h, canvasHeight);
  if (left >= right || top >= bottom) return;
  const size_t rowBytes = static_cast<size_t>(right - left) * 4;
  for (int64_t row = top; row < bottom; ++row) {
    std::memset(canvas.data() + (static_cast<size_t>(row) * canvasWidth + left) * 4, 0, rowBytes);
  }
}

void RestorePixelBuffer(std::vector<uint8_t>& canvas, const std::vector<uint8_t>& saved) {
  if (!saved.empty() && saved.size() == canvas.size()) canvas = saved;
}

void AppendRawFrame(std::vector<uint8_t> canvas, int32_t delay, TLumoraRawAnimFrameArray& frames) {
  frames.push_back(TLumoraRawAnimFrame{std::move(canvas), delay});
}

// Counts the frame about to be added: with three frames of 400 bytes and a bound of 1600, a fourth
// just fits and a fifth does not.
bool RawFramesHaveRoom(const TLumoraRawAnimFrameArray& frames, size_t frameBytes,
                       uint64_t maxBytes) {
  if (frames.size() >= kMaxAnimationFrames) return false;
  // Every frame is the whole canvas, so all have the same size.
  return (static_cast<uint64_t>(frames.size()) + 1) * frameBytes <= maxBytes;
}

void TLumoraAnimatedImage::AddFrame(TLumoraImageHandle image, int32_t delayMs) {
  Frames.push_back(TLumoraAnimFrame{image, std::max(delayMs, kMinFrameDelayMs)});
}

void TLumoraAnimatedImage::GetFrame(TLumoraAnimFrame& frame, int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= Frames.size())
    throw std::out_of_range("animation frame index out of bounds");
  frame = Frames[static_cast<size_t>(index)];
}

TLumoraAnimationCursor::TLumoraAnimationCursor(const TLumoraAnimatedImage* animation, void* owner,
                                               uint64_t nowMs)
    : Animation(animation), Owner(owner) {
  if (Animation && Animation->FrameCount() > 0) NextFrameTime = nowMs + FrameDelay(0);
}

uint64_t TLumoraAnimationCursor::FrameDelay(int32_t index) const {
  TLumoraAnimFrame frame;
  Animation->GetFrame(frame, index);
  // Frames is a public list, so a delay may not have passed through AddFrame; a negative one would
  // become a huge unsigned wait.
  return static_cast<uint64_t>(std::max(frame.Delay, 0));
}

// Does not look at PausedAt, so holding back ticks during a pause is up to the caller.
bool TLumoraAnimationCursor::Advance(uint64_t nowMs) {
  if (Finished || !Animation || Animation->FrameCount() < 2) return false;
  if (NextFrameTime > nowMs) return false;
  if (FrameIndex < Animation->FrameCount() - 1) {
    ++FrameIndex;
  } else {
    // An endless animation must not overflow its count of plays.
    if (LoopsDone < std::numeric_limits<int32_t>::max()) ++LoopsDone;
    // With LoopCount 2 and three frames, the first wrap makes LoopsDone 1 and returns to frame 0;
    // the second makes it 2 and ends playback with FrameIndex still 2, so the last frame stays
    // shown.
    if (Animation->LoopCount > 0 && LoopsDone >= Animation->LoopCount) {
      Finished = true;
      return false;
    }
    FrameIndex = 0;
  }
  // Measured from this tick, not the missed due time, so late ticks never skip frames.
  NextFrameTime = nowMs + FrameDelay(FrameIndex);
  return true;
}

void TLumoraAnimationCursor::Pause(uint64_t nowMs) {
  // A second pause keeps the first time, so the whole gap is added on resuming.
  if (PausedAt == 0) PausedAt = nowMs;
}

// Due at 1000, paused at 900 and resumed at 1500, the frame becomes due at 1600, again 100 ms
// away.
void TLumoraAnimationCursor::Resume(uint64_t nowMs) {
  if (PausedAt == 0) return;
  // The frame shown when pausing keeps the rest of its time.
  if (PausedAt < nowMs) NextFrameTime += nowMs - PausedAt;
  PausedAt = 0;
}

TLumoraImageHandle TLumoraAnimationCursor::CurrentImage() const {
  // Checked here because GetFrame would throw, for instance once the frames have been cleared
  // under a running cursor.
  if (!Animation || FrameIndex < 0 || FrameIndex >= Animation->FrameCount()) return 0;
  TLumoraAnimFrame frame;
  Animation->GetFrame(frame, FrameIndex);
  return frame.Image;
}

}  // namespace lumora
