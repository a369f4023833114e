/*
 * Orders colour-list lines by lightness. SortByBrightness parses a colour out of each line, makes
 * a text key from it and hands all keys to SortLinesByKeys, which sorts key and line number pairs
 * and builds a new list from them. The caller's direction flag is the only state that lasts from
 * one sort to the next.
 */
#include "colour/BrightnessSort.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "colour/ColorMath.h"
#include "colour/KeyedQuickSort.h"
#include "colour/ListLineFields.h"

namespace tintwell {

std::optional<TColor> ListLineColor(const std::string& line) {
  std::string error;
  const std::optional<TLineComponents> components = ReadLineComponents(line, error);
  if (!components) return std::nullopt;
  const auto& [red, green, blue] = components->Numbers;
  // Components wrap instead of being limited: 300 becomes 44 and -1 becomes 255.
  return PackRGB(LowByte(red), LowByte(green), LowByte(blue));
}

float ColorLightness(TColor color) {
  std::uint8_t red = 0, green = 0, blue = 0;
  UnpackRGB(color, red, green, blue);
  const float r = static_cast<float>(red) / 255.0f;
  const float g = static_cast<float>(green) / 255.0f;
  const float b = static_cast<float>(blue) / 255.0f;
  const float sum = std::max({r, g, b}) + std::min({r, g, b});
  return sum * 0.5f;
}

std::string LightnessKey(TColor color) {
  char buffer[64];
  // With no precision given, to_chars writes the shortest digits that read back as the same float.
  // The fixed form keeps exponents out, which would break the text order.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, ColorLightness(color),
                                    std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

StringList SortLinesByKeys(const StringList& lines, const std::vector<std::string>& keys,
                           bool ascending) {
  // The line numbers travel with their keys, so equal keys settle exactly as
  // they do in a plain list sort.
  std::vector<std::pair<QCollatorSortKey, int>> keyed;
  // The shorter of the two lists sets the length, so neither is indexed past its end.
  const int count = std::min(lines.Count(), static_cast<int>(keys.size()));
  keyed.reserve(static_cast<std::size_t>(count));
  for (int index = 0; index < count; ++index)
    keyed.emplace_back(TextSortKey(keys[static_cast<std::size_t>(index)]), index);
  KeyedQuickSort(keyed, [ascending](const auto& a, const auto& b) {
    const int order = a.first.compare(b.first);
    return ascending ? order < 0 : order > 0;
  });
  StringList sorted;
  sorted.KeepByteOrderMarkOf(lines);
  for (const auto& entry : keyed) sorted.Add(lines[entry.second]);
  return sorted;
}

TColorSortResult SortByBrightness(const StringList& source, StringList& dest, bool& lightToDark) {
  if (source.Count() < 2) return TColorSortResult::TooFewLines;
  const bool ascending = lightToDark;
  // Reversed before any line is parsed, so a malformed line still leaves the flag turned.
  lightToDark = !lightToDark;
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(source.Count()));
  for (const std::string& line : source) {
    const std::optional<TColor> color = ListLineColor(line);
    if (!color) return TColorSortResult::MalformedLine;
    keys.push_back(LightnessKey(*color));
  }
  // dest is assigned only after every key exists, which is why it may be the same list as source.
  dest = SortLinesByKeys(source, keys, ascending);
  return TColorSortResult::Sorted;
}

}  // namespace tintwell
