// The view's texts as lists of lines, as the string lists of the view hold
// them.
#pragma once

#include <string>
#include <vector>

namespace lumora {

// Splits at CR LF, LF or CR; a final line end opens no further line, so only
// the empty text has no lines.
std::vector<std::string> SplitTextLines(const std::string& text);
// Every line followed by CR LF.
std::string JoinTextLines(const std::vector<std::string>& lines);

}  // namespace lumora
