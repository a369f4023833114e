// Marker text of a list item's number or a counter value in a
// list-style-type. Stateless.
#pragma once

#include <cstdint>
#include <string>

#include "render/css/StyleKeywords.h"

namespace lumora {

// Roman numerals above this are written in decimal, so a huge list start
// neither builds a huge string nor loops long.
inline constexpr int64_t RomanMaxValue = 9999;

// UTF-8 marker text. Types without a formatter of their own (bullets, the
// other scripts, values past 20) are written in decimal; whether a bullet is
// drawn instead is the caller's decision.
std::string FormatListNumber(int64_t value, TLumoraListStyleType styleType);

// Bijective base 26: 1 "a", 26 "z", 27 "aa". Empty below 1.
std::string FormatLowerAlpha(int64_t value);
std::string FormatUpperAlpha(int64_t value);
// Bijective base 24 over the Greek small letters without final sigma.
std::string FormatLowerGreek(int64_t value);
// Empty below 1, decimal above RomanMaxValue.
std::string FormatLowerRoman(int64_t value);
std::string FormatUpperRoman(int64_t value);

}  // namespace lumora
