// Text and tspan layout of the SVG renderer (a part of
// TLumoraSvgRendererBase, SvgTextLayout.cpp): one line of runs, each drawn
// at the pen and advancing it by its measured width.
#pragma once

#include <string>
#include <string_view>

namespace lumora {

// preserve: tabs and line breaks become spaces, nothing is removed.
// Otherwise line breaks are removed, tabs become spaces, runs of spaces
// become one and both ends are trimmed.
std::string NormalizeSpaces(std::string_view text, bool preserve);

}  // namespace lumora
