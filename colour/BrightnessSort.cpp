#include "colour/BrightnessSort.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "colour/ColorMath.h"
#include "colour/NewCSV.h"
#include "colour/StringUtils.h"

namespace tintwell {

namespace {

// The same steps as the string-list quicksort, moving each key's line number
// along with it, so equal keys settle exactly as they do in a plain list sort.
void QuickSortKeyed(std::vector<std::pair<std::string, int>>& keyed, bool ascending) {
  if (keyed.empty()) return;
  const auto before = [ascending](const std::string& a, const std::string& b) {
    const int order = CompareTextLocale(a, b);
    return ascending ? order < 0 : order > 0;
  };
  std::vector<std::pair<int, int>> pending{{0, static_cast<int>(keyed.size()) - 1}};
  while (!pending.empty()) {
    const auto [lower, upper] = pending.back();
    pending.pop_back();
    int i = lower;
    int j = upper;
    const std::string pivot = keyed[static_cast<std::size_t>(lower + (upper - lower) / 2)].first;
    do {
      // The pivot stops both walks; the bounds only guard a comparison that is no order.
      while (i < upper && before(keyed[static_cast<std::size_t>(i)].first, pivot)) ++i;
      while (j > lower && before(pivot, keyed[static_cast<std::size_t>(j)].first)) --j;
      if (i <= j) {
        std::swap(keyed[static_cast<std::size_t>(i)], keyed[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (i < upper) pending.emplace_back(i, upper);
    if (lower < j) pending.emplace_back(lower, j);
  }
}

}  // namespace

std::optional<TColor> ListLineColor(const std::string& line) {
  TNewCSV csv;
  csv.Separator = ",";
  csv.SetSourceString(line);
  if (csv.FieldCount < 2) return std::nullopt;
  const std::string value = csv.FieldList()[1];
  csv.Separator = " ";
  csv.SetSourceString(value);
  if (csv.FieldCount < 3) return std::nullopt;
  std::int32_t channels[3] = {};
  for (int index = 0; index < 3; ++index) {
    if (!TryTextToInt(csv.FieldList()[index], channels[index])) return std::nullopt;
  }
  return PackRGB(LowByte(channels[0]), LowByte(channels[1]), LowByte(channels[2]));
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
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, ColorLightness(color),
                                    std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

StringList SortLinesByKeys(const StringList& lines, const std::vector<std::string>& keys,
                           bool ascending) {
  std::vector<std::pair<std::string, int>> keyed;
  const int count = std::min(lines.Count(), static_cast<int>(keys.size()));
  keyed.reserve(static_cast<std::size_t>(count));
  for (int index = 0; index < count; ++index)
    keyed.emplace_back(keys[static_cast<std::size_t>(index)], index);
  QuickSortKeyed(keyed, ascending);
  StringList sorted;
  for (const auto& entry : keyed) sorted.Add(lines[entry.second]);
  return sorted;
}

TColorSortResult SortByBrightness(const StringList& source, StringList& dest, bool& lightToDark) {
  if (source.Count() < 2) return TColorSortResult::TooFewLines;
  const bool ascending = lightToDark;
  lightToDark = !lightToDark;
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(source.Count()));
  for (const std::string& line : source) {
    const std::optional<TColor> color = ListLineColor(line);
    if (!color) return TColorSortResult::MalformedLine;
    keys.push_back(LightnessKey(*color));
  }
  dest = SortLinesByKeys(source, keys, ascending);
  return TColorSortResult::Sorted;
}

}  // namespace tintwell
