#pragma once

// What a widget is given of a colour-list line. A list may hold one line of
// many megabytes, and text shaping grows with the text: sizing, painting and
// hints see only a bounded cut, so a hostile line costs no more to show than
// an ordinary one.

#include <QString>
#include <string_view>

namespace tintwell {

// Characters of a name, and of a value, that a widget shows at most.
inline constexpr int kMaxShownNameLength = 300;
inline constexpr int kMaxShownValueLength = 64;

// At most maxLength characters of the text, decoded as DecodeListText does
// (UTF-8, else Latin-1), with "…" standing in for whatever was cut. Only the
// bytes that can be shown are read.
QString BoundedListText(std::string_view bytes, int maxLength);

// The line as the list shows it: its name field (up to the first separator
// outside double quotes, quotes kept as they stand) cut to
// kMaxShownNameLength, the separator, and the rest cut to
// kMaxShownValueLength. A line within both bounds comes back whole.
QString ListLineDisplayText(std::string_view line, std::string_view separator = ",");

}  // namespace tintwell
