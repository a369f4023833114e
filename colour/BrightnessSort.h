#pragma once

// Ordering colour-list lines by a key built from each line, and the brightness
// key itself. The main window sorts its stack with it and the list editor its
// working copy; both share one light-to-dark flag that every sort reverses.

#include <optional>
#include <string>
#include <vector>

#include "colour/ColorValue.h"
#include "colour/StringList.h"

namespace tintwell {

// The colour of a colour-list line "name,R G B": each component read as an
// integer and cut to its low 8 bits. Nothing when the line has no value field
// or the value does not hold three integers.
std::optional<TColor> ListLineColor(const std::string& line);

// (largest + smallest channel) / 2 in single precision, from 0 (black) to 1 (white).
float ColorLightness(TColor color);

// The lightness as fixed-point text without trailing zeros ("0", "0.5", "1"):
// in 0..1 the text order of these keys is their numeric order.
std::string LightnessKey(TColor color);

// The lines reordered by their keys (keys[i] belongs to lines[i]), compared as
// text ignoring case. Lines with equal keys end where the shared quicksort
// leaves them, the same as for any other sorted list of the program.
StringList SortLinesByKeys(const StringList& lines, const std::vector<std::string>& keys,
                           bool ascending);

enum class TColorSortResult {
  Sorted,
  // Fewer than two lines: nothing is written and the flag stays.
  TooFewLines,
  // A line without a readable colour: dest keeps its lines, the flag is still reversed.
  MalformedLine,
  // A sort-key choice that names no key: nothing is written and the flag stays.
  NoSuchKey,
};

// Sorts source by brightness into dest (which may be source), light to dark
// ascending when lightToDark is set, and reverses the flag.
TColorSortResult SortByBrightness(const StringList& source, StringList& dest, bool& lightToDark);

}  // namespace tintwell
