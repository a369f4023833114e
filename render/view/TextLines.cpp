/*
 * Cuts text into lines in one forward scan and joins lines again, so a round trip turns lone CR or
 * LF ends into CR LF.
 */
#include "render/view/TextLines.h"

namespace lumora {

std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t size = text.size();
  while (start < size) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.emplace_back(text, start);
      break;
    }
    lines.emplace_back(text, start, end - start);
    // CR LF is skipped as one end: "a\r\n\rb" gives "a", an empty line and "b".
    start = end + ((text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
  size_t total = 0;
  for (const std::string& line : lines) total += line.size() + 2;
  std::string text;
  text.reserve(total);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace lumora
