/*
 * Orders colour-list lines by deriving a key from each line and then rearranging the source lines
 * whole. The name sort carries collation keys and a line index through KeyedQuickSort, while the
 * colour sorts hand text keys to SortLinesByKeys. Both replace dest only once every line has given
 * a key. Brightness is left to SortByBrightness, and only its error text is worked out here.
 */
#include "colour/ListSorting.h"

#include <QCollatorSortKey>
#include <vector>

#include "colour/ColorMath.h"
#include "colour/ColorTextForms.h"
#include "colour/KeyedQuickSort.h"
#include "colour/ListLineFields.h"
#include "colour/StringUtils.h"

namespace tintwell {

namespace {

struct TNameSortItem {
  QCollatorSortKey Name;
  QCollatorSortKey Value;
  int Line;
};

int CompareNameItems(const TNameSortItem& a, const TNameSortItem& b) {
  const int byName = a.Name.compare(b.Name);
  return byName != 0 ? byName : a.Value.compare(b.Value);
}

// Zeros in front make text order agree with numeric order: as bare text "90" would sort after
// "120", but "090" sorts before it.
std::string Padded(std::int32_t number, int width) {
  return PadLeft(std::to_string(number), width, '0');
}

// The chosen channel leads and the other two break ties in red, green, blue order. For the texts
// 5, 20 and 200, skGreen gives "020005200" and skBlue "200005020".
std::string RGBKey(const TLineComponents& line, int howToSort) {
  const auto& [red, green, blue] = line.Texts;
  const auto pad = [](const std::string& text) { return PadLeft(text, 3, '0'); };
  switch (howToSort) {
    case skRed:
      return pad(red) + pad(green) + pad(blue);
    case skGreen:
      return pad(green) + pad(red) + pad(blue);
    default:
      return pad(blue) + pad(red) + pad(green);
  }
}

std::string HSVKey(TColor color, int howToSort) {
  std::uint8_t red = 0, green = 0, blue = 0;
  UnpackRGB(color, red, green, blue);
  std::int32_t hue = 0, saturation = 0, value = 0;
  RGBToHsvInt(red, green, blue, hue, saturation, value);
  switch (howToSort) {
    case skHue:
      return Padded(hue, 3) + Padded(saturation, 3) + Padded(value, 3);
    case skSaturation:
      return Padded(saturation, 3) + Padded(hue, 3) + Padded(value, 3);
    default:
      return Padded(value, 3) + Padded(hue, 3) + Padded(saturation, 3);
  }
}

}  // namespace

TListSortResult SortByName(const StringList& source, StringList& dest, bool& nameAZ) {
  const bool ascending = nameAZ;
  // Reversed before any line is read, so a malformed line flips the flag too; the direction of
  // this run lives on in ascending.
  nameAZ = !nameAZ;
  std::vector<TNameSortItem> items;
  items.reserve(static_cast<std::size_t>(source.Count()));
  for (int line = 0; line < source.Count(); ++line) {
    const std::optional<TListLineFields> fields = SplitListLine(source[line]);
    if (!fields) return {TColorSortResult::MalformedLine, "List index (1) out of bounds"};
    items.push_back({TextSortKey(fields->Name), TextSortKey(fields->Value), line});
  }
  KeyedQuickSort(items, [ascending](const TNameSortItem& a, const TNameSortItem& b) {
    const int order = CompareNameItems(a, b);
    // Equal items give false in both directions, as a strict ordering needs.
    return ascending ? order < 0 : order > 0;
  });
  // dest may be the same object as source, so the lines are gathered in a separate list while
  // source is still being read.
  StringList sorted;
  sorted.KeepByteOrderMarkOf(source);
  for (const TNameSortItem& item : items) sorted.Add(source[item.Line]);
  dest = std::move(sorted);
  return {};
}

std::optional<std::string> ColorSortKey(std::string_view line, int howToSort, std::string& error) {
  if (howToSort < skHue || howToSort > skBrightness) {
    error = "No sort key " + std::to_string(howToSort);
    return std::nullopt;
  }
  const std::optional<TLineComponents> components = ReadLineComponents(line, error);
  if (!components) return std::nullopt;
  const auto& [red, green, blue] = components->Numbers;
  const TColor color = PackRGB(LowByte(red), LowByte(green), LowByte(blue));
  switch (howToSort) {
    case skRed:
    case skGreen:
    case skBlue:
      return RGBKey(*components, howToSort);
    case skInteger:
      // Eight digits hold the largest 24-bit colour, 16777215.
      return Padded(color, 8);
    case skBrightness:
      return LightnessKey(color);
    default:
      return HSVKey(color, howToSort);
  }
}

TListSortResult SortByColorKey(const StringList& source, StringList& dest, int howToSort,
                               bool& colorLD) {
  // Both refusals come before colorLD is touched.
  if (howToSort < skHue || howToSort > skBrightness) return {TColorSortResult::NoSuchKey, {}};
  if (source.Count() < 2) return {TColorSortResult::TooFewLines, {}};
  std::string error;
  if (howToSort == skBrightness) {
    const TColorSortResult result = SortByBrightness(source, dest, colorLD);
    if (result == TColorSortResult::MalformedLine) {
      // SortByBrightness returns only a result code, so the keys are built again up to the first
      // line that fails, which fills error.
      for (const std::string& line : source)
        if (!ColorSortKey(line, howToSort, error)) break;
    }
    return {result, error};
  }
  const bool ascending = colorLD;
  colorLD = !colorLD;
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(source.Count()));
  for (const std::string& line : source) {
    std::optional<std::string> key = ColorSortKey(line, howToSort, error);
    if (!key) return {TColorSortResult::MalformedLine, error};
    // keys[i] must belong to source line i, so exactly one key is added per line.
    keys.push_back(std::move(*key));
  }
  dest = SortLinesByKeys(source, keys, ascending);
  return {};
}

}  // namespace tintwell
