// The UTF-8 helpers on arbitrary bytes: the walks always end, and the
// repairing append always gives well-formed text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/foundation/Utf8.h"
#include "tools/fuzz/FuzzChecks.h"

// Walks the input forward by code points, rebuilding it as it goes, then backward, and last
// appends it whole through the repairing helper. Both walks share one byte position, which must
// move at every step.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string rebuilt;
  size_t position = 0;
  // The position ends the walk, not a zero code point, as the input may hold NUL bytes.
  while (position < size) {
    const size_t before = position;
    const char32_t cp = lumora::Utf8NextCodePoint(text, position);
    fuzzcheck::Require(position > before && position <= size, "forward walk stalled");
    lumora::Utf8AppendCodePoint(rebuilt, cp);
  }
  fuzzcheck::Require(fuzzcheck::IsValidUtf8(rebuilt), "appended code points not UTF-8");
  fuzzcheck::Require(lumora::Utf8NextCodePoint(text, position) == 0, "past the end gave text");

  position = size;
  while (position > 0) {
    const size_t before = position;
    lumora::Utf8PrevCodePoint(text, position);
    // The position is unsigned: a step below 0 would wrap to a huge value and fail here too.
    fuzzcheck::Require(position < before, "backward walk stalled");
  }

  // The leading "x" shows that appending keeps what the string held; substr(1) drops it before the
  // comparison.
  std::string valid = "x";
  lumora::Utf8AppendValid(valid, text);
  fuzzcheck::Require(fuzzcheck::IsValidUtf8(valid), "repaired text not UTF-8");
  if (fuzzcheck::IsValidUtf8(text))
    fuzzcheck::Require(std::string_view(valid).substr(1) == text, "valid text was changed");
  return 0;
}
