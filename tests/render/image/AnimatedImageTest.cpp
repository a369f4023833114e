/*
 * Checks animation playback against invented times, then pixel buffers, premultiplying and size
 * limits. MakeAnimation numbers its images from 100, so a frame can be told by its image. The
 * cursor tests hand a cursor the address of such a list, pass it millisecond times and read its
 * public fields back. The buffer tests use small canvases of four bytes a pixel that start as 0xFF
 * throughout, so cleared pixels stand out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/image/AnimatedImage.h"
#include "render/image/PixelFormat.h"

namespace lumora {
namespace {

TLumoraAnimatedImage MakeAnimation(const std::vector<int32_t>& delays, int32_t loopCount) {
  TLumoraAnimatedImage animation;
  animation.LoopCount = loopCount;
  for (size_t i = 0; i < delays.size(); ++i) animation.AddFrame(100 + i, delays[i]);
  return animation;
}

// Only delays under 20 are raised: 19 becomes 20, while 20 and 21 stay. Zero and negative delays
// get the same floor.
TEST(AnimatedImage, DelaysBelowTheFloorBecomeTwentyMilliseconds) {
  const TLumoraAnimatedImage animation = MakeAnimation({100, 0, -5, 19, 20, 21}, 0);
  const int32_t expected[] = {100, 20, 20, 20, 20, 21};
  ASSERT_EQ(animation.FrameCount(), 6);
  for (int32_t i = 0; i < 6; ++i) {
    TLumoraAnimFrame frame;
    animation.GetFrame(frame, i);
    EXPECT_EQ(frame.Delay, expected[i]) << i;
    EXPECT_EQ(frame.Image, 100u + i);
  }
}

TEST(AnimatedImage, GetFrameOutsideTheListThrowsAndClearKeepsNothing) {
  TLumoraAnimatedImage animation = MakeAnimation({50, 50}, 0);
  TLumoraAnimFrame frame;
  EXPECT_THROW(animation.GetFrame(frame, 2), std::out_of_range);
  EXPECT_THROW(animation.GetFrame(frame, -1), std::out_of_range);
  animation.Clear();
  EXPECT_EQ(animation.FrameCount(), 0);
}

// Advances every 10 ms and notes the time of each frame change.
struct Step {
  uint64_t Time;
  int32_t Frame;
};

// Both end times are ticked. FrameIndex is read after Advance, so a step holds the frame just
// entered; a tick that only finishes the animation leaves no step.
std::vector<Step> Play(TLumoraAnimationCursor& cursor, uint64_t from, uint64_t to) {
  std::vector<Step> steps;
  for (uint64_t t = from; t <= to; t += 10) {
    if (cursor.Advance(t)) steps.push_back({t, cursor.FrameIndex});
  }
  return steps;
}

// Six frame times of 100 ms give five changes: the return to frame 0 at 300 starts the second
// loop, and at 600 the cursor finishes instead of wrapping.
TEST(AnimationCursor, FiniteLoopCountPlaysEachLoopThenStopsOnTheLastFrame) {
  const TLumoraAnimatedImage animation = MakeAnimation({100, 100, 100}, 2);
  int owner = 0;
  TLumoraAnimationCursor cursor(&animation, &owner, 0);
  EXPECT_EQ(cursor.NextFrameTime, 100u);
  EXPECT_EQ(cursor.Owner, &owner);
  const std::vector<Step> steps = Play(cursor, 10, 2000);
  const Step expected[] = {{100, 1}, {200, 2}, {300, 0}, {400, 1}, {500, 2}};
  ASSERT_EQ(steps.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(steps[i].Time, expected[i].Time) << i;
    EXPECT_EQ(steps[i].Frame, expected[i].Frame) << i;
  }
  EXPECT_TRUE(cursor.Finished);
  EXPECT_EQ(cursor.LoopsDone, 2);
  EXPECT_EQ(cursor.CurrentImage(), 102u);
}

// The last change comes at 500, so frame 2 runs until 600. Finishing is no frame change, hence
// Advance returns false on the tick that sets Finished.
TEST(AnimationCursor, FinishesOnTheTickAtWhichTheLastFrameHasRunItsTime) {
  const TLumoraAnimatedImage animation = MakeAnimation({100, 100, 100}, 2);
  TLumoraAnimationCursor cursor(&animation, nullptr, 0);
  Play(cursor, 10, 590);
  EXPECT_FALSE(cursor.Finished);
  EXPECT_FALSE(cursor.Advance(600));
  EXPECT_TRUE(cursor.Finished);
}

TEST(AnimationCursor, LoopCountZeroNeverFinishes) {
  const TLumoraAnimatedImage animation = MakeAnimation({20, 20}, 0);
  TLumoraAnimationCursor cursor(&animation, nullptr, 0);
  const std::vector<Step> steps = Play(cursor, 10, 100000);
  EXPECT_FALSE(cursor.Finished);
  EXPECT_EQ(steps.size(), 5000u);
}

TEST(AnimationCursor, LateTicksMoveOneFrameAndScheduleFromTheTick) {
  const TLumoraAnimatedImage animation = MakeAnimation({100, 100, 100}, 0);
  TLumoraAnimationCursor cursor(&animation, nullptr, 0);
  // Frame 0 was due to end at 100, so this tick is 900 ms late. No frames are skipped to catch up,
  // and the next time is 1000 + 100.
  EXPECT_TRUE(cursor.Advance(1000));
  EXPECT_EQ(cursor.FrameIndex, 1);
  EXPECT_EQ(cursor.NextFrameTime, 1100u);
  EXPECT_FALSE(cursor.Advance(1099));
}

TEST(AnimationCursor, PauseKeepsTheRestOfTheFrameTime) {
  const TLumoraAnimatedImage animation = MakeAnimation({50, 50}, 0);
  TLumoraAnimationCursor cursor(&animation, nullptr, 1000);
  ASSERT_EQ(cursor.NextFrameTime, 1050u);
  cursor.Pause(1000);
  // The deadline moves by the time spent paused: 1050 + (5000 - 1000) = 5050.
  cursor.Resume(5000);
  EXPECT_EQ(cursor.NextFrameTime, 5050u);
  EXPECT_EQ(cursor.PausedAt, 0u);

  // A second pause keeps the first time.
  TLumoraAnimationCursor twice(&animation, nullptr, 1000);
  twice.Pause(1000);
  twice.Pause(2000);
  // 1050 + 2000 = 3050; had the second pause replaced the first, this would be 2050.
  twice.Resume(3000);
  EXPECT_EQ(twice.NextFrameTime, 3050u);

  // A clock that went back adds nothing; resuming a running cursor changes nothing.
  TLumoraAnimationCursor back(&animation, nullptr, 1000);
  back.Pause(2000);
  // Added as unsigned numbers, 1500 - 2000 would wrap and pull the deadline back to 550.
  back.Resume(1500);
  back.Resume(9000);
  EXPECT_EQ(back.NextFrameTime, 1050u);
}

TEST(AnimationCursor, EmptyNullAndSingleFrameAnimationsStandStill) {
  const TLumoraAnimatedImage empty;
  TLumoraAnimationCursor onEmpty(&empty, nullptr, 500);
  EXPECT_EQ(onEmpty.NextFrameTime, 0u);
  EXPECT_EQ(onEmpty.CurrentImage(), 0u);
  EXPECT_FALSE(onEmpty.Advance(10000));

  TLumoraAnimationCursor onNull(nullptr, nullptr, 500);
  EXPECT_EQ(onNull.CurrentImage(), 0u);
  EXPECT_FALSE(onNull.Advance(10000));

  const TLumoraAnimatedImage single = MakeAnimation({100}, 0);
  TLumoraAnimationCursor onSingle(&single, nullptr, 0);
  EXPECT_FALSE(onSingle.Advance(10000));
  EXPECT_EQ(onSingle.CurrentImage(), 100u);

  TLumoraAnimationCursor outside(&single, nullptr, 0);
  // An index past the one-frame list makes CurrentImage answer 0, where GetFrame would throw.
  outside.FrameIndex = 3;
  EXPECT_EQ(outside.CurrentImage(), 0u);
}

std::vector<uint8_t> Canvas(int32_t w, int32_t h) {
  return std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0xFF);
}

int CountCleared(const std::vector<uint8_t>& canvas) {
  int cleared = 0;
  for (size_t i = 0; i < canvas.size(); i += 4) cleared += canvas[i] == 0 && canvas[i + 3] == 0;
  return cleared;
}

// The last two cases test the right edge's sum: the maximum plus itself overflows 32 bits, and the
// minimum plus the maximum is -1, left of the canvas.
TEST(PixelBuffers, ClearPixelRectClearsOnlyThePartOnTheCanvas) {
  struct Case {
    int32_t x, y, w, h;
    int cleared;
  } cases[] = {
      {2, 2, 10, 10, 4},  // past the right and bottom edges
      {-1, -1, 2, 2, 1},  // past the top-left corner
      {0, 0, 4, 4, 16},   // the whole canvas
      {4, 0, 1, 1, 0},    // just off the right edge
      {1, 1, 0, 3, 0},    // empty
      {std::numeric_limits<int32_t>::max(), 0, std::numeric_limits<int32_t>::max(), 4, 0},
      {std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max(), 4, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> canvas = Canvas(4, 4);
    ClearPixelRect(canvas, 4, 4, c.x, c.y, c.w, c.h);
    EXPECT_EQ(CountCleared(canvas), c.cleared) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
  std::vector<uint8_t> part = Canvas(4, 4);
  ClearPixelRect(part, 4, 4, 3, 3, 5, 5);
  EXPECT_EQ(part[(3 * 4 + 3) * 4 + 3], 0);
  EXPECT_EQ(part[(3 * 4 + 2) * 4 + 3], 0xFF);
}

TEST(PixelBuffers, RestoreCopiesOnlyABufferOfTheSameLength) {
  // A 2x2 canvas holds 16 bytes. The empty and the 8-byte buffer are ignored whole, not copied in
  // part.
  std::vector<uint8_t> canvas = Canvas(2, 2);
  RestorePixelBuffer(canvas, {});
  RestorePixelBuffer(canvas, std::vector<uint8_t>(8, 0));
  EXPECT_EQ(CountCleared(canvas), 0);
  RestorePixelBuffer(canvas, std::vector<uint8_t>(16, 0));
  EXPECT_EQ(CountCleared(canvas), 4);

  TLumoraRawAnimFrameArray frames;
  AppendRawFrame(canvas, 70, frames);
  // The appended frame has its own copy of the pixels, so this write must not show in it.
  canvas[0] = 9;
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Delay, 70);
  EXPECT_EQ(frames[0].Pixels[0], 0);
}

TEST(PixelBuffers, FrameRoomStopsAtTheFrameCountAndTotalSize) {
  TLumoraRawAnimFrameArray frames(kMaxAnimationFrames - 1);
  EXPECT_TRUE(RawFramesHaveRoom(frames, 4));
  frames.emplace_back();
  EXPECT_FALSE(RawFramesHaveRoom(frames, 4));

  const size_t largest = static_cast<size_t>(kMaxImagePixels) * 4;
  // Room is asked for one more frame of the given size: at the largest size a second frame fits
  // and a third does not.
  TLumoraRawAnimFrameArray big(1);
  EXPECT_TRUE(RawFramesHaveRoom(big, largest));
  big.emplace_back();
  EXPECT_FALSE(RawFramesHaveRoom(big, largest));
}

TEST(PixelFormat, PremultipliesWithRoundingAndClearsTransparentPixels) {
  // With alpha 128, 10 * 128 / 255 = 5.02 gives 5. The second argument of PremultiplyBgra counts
  // pixels, not bytes.
  std::vector<uint8_t> pixels = {10, 20, 30, 128, 200, 100, 50, 0, 1, 2, 3, 255, 255, 255, 255, 1};
  PremultiplyBgra(pixels.data(), 4);
  const std::vector<uint8_t> expected = {5, 10, 15, 128, 0, 0, 0, 0, 1, 2, 3, 255, 1, 1, 1, 1};
  EXPECT_EQ(pixels, expected);
}

TEST(ImageLimits, SizesWithinTheSideAndAreaBounds) {
  EXPECT_TRUE(ImageSizeAllowed(1, 1));
  // This is exactly 2^26 pixels, so one more row breaks the area bound with both sides still in
  // range; 16385 x 1 breaks the side bound alone.
  EXPECT_TRUE(ImageSizeAllowed(16384, 4096));
  EXPECT_FALSE(ImageSizeAllowed(16384, 4097));
  EXPECT_FALSE(ImageSizeAllowed(16385, 1));
  EXPECT_FALSE(ImageSizeAllowed(0, 5));
  EXPECT_FALSE(ImageSizeAllowed(5, -1));
}

}  // namespace
}  // namespace lumora
