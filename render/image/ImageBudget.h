// The decoded image pixels one page or document may still hold. Every
// decoder, still or animated, charges an image's declared size through one
// TLumoraImageCharge before it allocates for the image and decodes no more
// than it was charged, so a refused image costs no memory and an animation
// stops at the frames the budget had room for; the owner of the document
// owns the budget, and a canvas sees it only while that owner's loads run
// (TLumoraImageBudgetScope).
#pragma once

#include <algorithm>
#include <cstdint>

#include "render/foundation/Limits.h"

namespace lumora {

// How a load refused by the budget is told, beside the image's address.
inline constexpr const char* kImageBudgetFailure =
    "past the document's budget of decoded image pixels";

class TLumoraImageBudget {
 public:
  explicit TLumoraImageBudget(int64_t pixels = kMaxPageImagePixels) : Left(pixels) {}

  // Charges width x height pixels (frames times that for an animation);
  // false, charging nothing and counting a refusal, past what is left.
  bool Take(int64_t width, int64_t height, int64_t frames = 1) {
    if (width > 0 && height > 0 && frames > 0 && width <= kMaxImageSide &&
        height <= kMaxImageSide && frames <= Left / (width * height)) {
      Left -= width * height * frames;
      return true;
    }
    ++Refusals;
    return false;
  }
  // Gives back a charge whose image then failed to decode.
  void Refund(int64_t width, int64_t height, int64_t frames = 1) {
    Left += width * height * frames;
  }

  int64_t PixelsLeft() const { return Left; }
  // How many width x height frames what is left holds, within the bounds of
  // one animation (kMaxAnimationFrames, kMaxAnimationBytes); 0 for a size
  // past the image bounds.
  int64_t FramesThatFit(int64_t width, int64_t height) const {
    return FramesWithin(Left, width, height);
  }
  static int64_t FramesWithin(int64_t pixels, int64_t width, int64_t height) {
    if (!ImageSizeAllowed(width, height) || pixels <= 0) return 0;
    const int64_t frame = width * height;
    const int64_t bound = int64_t(kMaxAnimationBytes / 4) / frame;
    return std::min({pixels / frame, bound, int64_t(kMaxAnimationFrames)});
  }
  // Charges refused so far: a load that fails with this count grown failed
  // for the budget, not for its bytes.
  int64_t RefusalCount() const { return Refusals; }

 private:
  int64_t Left;
  int64_t Refusals = 0;
};

// The charge of one image while it decodes: taken when made, given back when
// the charge goes unless the image was kept. A null budget takes nothing and
// holds any size. Animations take the frames they may decode before any is
// made and keep those that came out.
class TLumoraImageCharge {
 public:
  TLumoraImageCharge(TLumoraImageBudget* budget, int64_t width, int64_t height, int64_t frames = 1)
      : Budget(budget), Width(width), Height(height), Frames(frames) {
    Taken = !Budget || Budget->Take(Width, Height, Frames);
  }
  // The most frames of width x height the budget has room for, taken at
  // once; a budget without room for one refuses a charge of one (and counts
  // the refusal).
  static TLumoraImageCharge Animation(TLumoraImageBudget* budget, int64_t width, int64_t height) {
    const int64_t frames =
        budget ? budget->FramesThatFit(width, height)
               : TLumoraImageBudget::FramesWithin(kMaxAnimationBytes / 4, width, height);
    return TLumoraImageCharge(budget, width, height, std::max<int64_t>(frames, 1));
  }
  ~TLumoraImageCharge() {
    if (Budget && Taken) Budget->Refund(Width, Height, Frames - Kept);
  }
  TLumoraImageCharge(TLumoraImageCharge&& other) noexcept
      : Budget(other.Budget),
        Width(other.Width),
        Height(other.Height),
        Frames(other.Frames),
        Kept(other.Kept),
        Taken(other.Taken) {
    other.Taken = false;
  }
  TLumoraImageCharge(const TLumoraImageCharge&) = delete;
  TLumoraImageCharge& operator=(const TLumoraImageCharge&) = delete;
  TLumoraImageCharge& operator=(TLumoraImageCharge&&) = delete;

  // False when the budget refused: nothing may be decoded.
  bool Held() const { return Taken; }
  // The frames charged: the most a decoder may make.
  int64_t FrameRoom() const { return Taken ? Frames : 0; }
  // The bytes of four-byte pixels those frames hold.
  uint64_t ByteRoom() const {
    if (!Taken || !ImageSizeAllowed(Width, Height)) return 0;
    return uint64_t(Frames) * uint64_t(Width * Height) * 4;
  }
  // The image decoded: frames of it (at most those charged) stay charged.
  void Keep(int64_t frames = 1) { Kept = std::clamp<int64_t>(frames, 0, Frames); }

 private:
  TLumoraImageBudget* Budget;
  int64_t Width, Height, Frames;
  int64_t Kept = 0;
  bool Taken = false;
};

}  // namespace lumora
