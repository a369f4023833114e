// The decoded image pixels one page or document may still hold. Decoders
// charge an image's declared size before they decode it, so a refused image
// costs no memory; the owner of the document owns the budget, and a canvas
// sees it only while that owner's loads run (TLumoraImageBudgetScope).
#pragma once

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
  // Charges refused so far: a load that fails with this count grown failed
  // for the budget, not for its bytes.
  int64_t RefusalCount() const { return Refusals; }

 private:
  int64_t Left;
  int64_t Refusals = 0;
};

}  // namespace lumora
