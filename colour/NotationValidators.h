#pragma once

#include <string_view>

namespace tintwell {

// Whether a case-insensitive search of pattern finds a match in text. An invalid pattern
// matches nothing.
bool MatchesRegex(std::string_view text, std::string_view pattern);

// Each validator checks the whole text, so a trailing line feed or blank fails it.
bool IsHashHexColor(std::string_view text);    // "#" and 3 or 6 hex digits
bool IsPlainHexColor(std::string_view text);   // 3 or 6 hex digits
bool Is0xHexColor(std::string_view text);      // "0x" and 6 or 8 hex digits
bool IsDollarHexColor(std::string_view text);  // "$" and 6 or 8 hex digits
// Four numbers 0 to 255, bare or inside "cmyk(" ... ")".
bool IsCmykColor(std::string_view text);
// Four numbers 0 to 100, bare or inside "cmyk(" ... ")".
bool IsCmykPercentColor(std::string_view text);

}  // namespace tintwell
