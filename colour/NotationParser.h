#pragma once

// Colour text a user typed or pasted -> colour value. Most notations are
// recognised by their shape; comma text is read in the notation that is
// current. Failure is never reported to the user: the caller keeps the
// previous colour and notation and re-runs `CopyAsChange`.

#include <string_view>

#include "colour/ColorValue.h"
#include "colour/Notations.h"

namespace tintwell {

struct TNotationParseResult {
  bool Success = false;
  // The colour read, or the previous colour after a failure.
  TColor Color = 0;
  // The notation `CopyAs` should show afterwards: the one recognised by shape,
  // the current one for comma text, or the current one after a failure.
  int Notation = 0;
};

// Reads `text` with `currentNotation` as the notation selected in `CopyAs`.
// `decimalSeparator` is the locale's separator, used only by "HSV %" values;
// OKLCH values take "." and "," alike, "RGB %" values ".".
//
// On failure the result holds `previousColor` and `currentNotation`; the
// caller then sets `CopyAs` back and runs `CopyAsChange` (no message).
// On success `CopyAsChange` is not run; the caller selects `Notation`.
TNotationParseResult NotationTextToColor(std::string_view text, TColor previousColor,
                                         int currentNotation, std::string_view decimalSeparator);

}  // namespace tintwell
