#pragma once

// The list editor's sorts of its working copy: by name, and by the eight
// colour keys of its sort box. Each sort runs in the direction its flag holds
// and then reverses the flag, so the next click sorts the other way.
// Brightness is the shared sort of BrightnessSort.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "colour/BrightnessSort.h"
#include "colour/StringList.h"

namespace tintwell {

// Items of `cbHowToSort`, by index.
enum TColorSortKey : int {
  skHue = 0,
  skSaturation = 1,
  skValue = 2,
  skRed = 3,
  skGreen = 4,
  skBlue = 5,
  skInteger = 6,
  skBrightness = 7,
};
inline constexpr std::array<std::string_view, 8> kHowToSortItems = {
    "Sort on Hue",   "Sort on Saturation", "Sort on Value",   "Sort on Red",
    "Sort on Green", "Sort on Blue",       "Sort on Integer", "Sort on Brightness"};

struct TListSortResult {
  TColorSortResult Result = TColorSortResult::Sorted;
  // For MalformedLine: why the line stopped the sort, to show the user.
  std::string Error;
};

// Orders the lines by name, then by value, ignoring case (nameAZ set: A to Z),
// writes them to dest (which may be source) and reverses nameAZ. Lines are
// moved whole, never rebuilt, so nothing of them is lost. Empty and one-line
// lists count as sorted. A line without a value field leaves dest as it was
// (MalformedLine); the flag is reversed all the same.
TListSortResult SortByName(const StringList& source, StringList& dest, bool& nameAZ);

// The sort key of one line for a `cbHowToSort` index: digits padded so that
// their text order is their numeric order (brightness: the lightness text).
// Nothing, with error set, for a line without three integer components or an
// index outside 0..7.
std::optional<std::string> ColorSortKey(std::string_view line, int howToSort, std::string& error);

// Sorts by the key `howToSort` selects, ascending while colorLD is set, and
// reverses colorLD. Fewer than two lines (TooFewLines) or an index outside
// 0..7 (NoSuchKey) change nothing, the flag included. A malformed line leaves
// dest as it was; the flag is reversed all the same.
TListSortResult SortByColorKey(const StringList& source, StringList& dest, int howToSort,
                               bool& colorLD);

}  // namespace tintwell
