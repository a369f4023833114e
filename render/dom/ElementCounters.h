// CSS counters on elements. The operations themselves are members of
// TLumoraElement and TLumoraHtmlTag.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumora {

// While one exists, counter-reset and counter-increment of merged
// declaration blocks are not carried out: restyling after a pointer or focus
// change replays rules whose counters already ran.
class TLumoraCounterFreeze {
 public:
  TLumoraCounterFreeze();
  ~TLumoraCounterFreeze();
  TLumoraCounterFreeze(const TLumoraCounterFreeze&) = delete;
  TLumoraCounterFreeze& operator=(const TLumoraCounterFreeze&) = delete;

  static bool Active();
};

// The integer after a counter name: optional sign and decimal digits, the
// whole word; out-of-range values saturate.
std::optional<int32_t> ParseCounterInteger(std::string_view word);

}  // namespace lumora
