/*
 * Turns CSS colour text into channel values, and HSL numbers into RGB. ParseWebColor is the broad
 * entry: it trims the text, then tries currentcolor, hex digits and the named colours in that
 * order. The names sit in one shared map, filled through ParseHexColor from the table above it on
 * first use and only read afterwards. Colours have 8-bit channels, but HslToRgb works in floats
 * and hands back fractions of 1.
 */
#include "render/foundation/WebColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "render/foundation/StrUtils.h"

namespace lumora {

namespace {

// "transparent", then the named colours of CSS Color 4 with their standard
// values; every "grey" spelling next to its "gray" twin.
constexpr std::pair<std::string_view, std::string_view> NamedColorTable[] = {
    {"transparent", "00000000"},
    {"aliceblue", "F0F8FF"},
    {"antiquewhite", "FAEBD7"},
    {"aqua", "00FFFF"},
    {"aquamarine", "7FFFD4"},
    {"azure", "F0FFFF"},
    {"beige", "F5F5DC"},
    {"bisque", "FFE4C4"},
    {"black", "000000"},
    {"blanchedalmond", "FFEBCD"},
    {"blue", "0000FF"},
    {"blueviolet", "8A2BE2"},
    {"brown", "A52A2A"},
    {"burlywood", "DEB887"},
    {"cadetblue", "5F9EA0"},
    {"chartreuse", "7FFF00"},
    {"chocolate", "D2691E"},
    {"coral", "FF7F50"},
    {"cornflowerblue", "6495ED"},
    {"cornsilk", "FFF8DC"},
    {"crimson", "DC143C"},
    {"cyan", "00FFFF"},
    {"darkblue", "00008B"},
    {"darkcyan", "008B8B"},
    {"darkgoldenrod", "B8860B"},
    {"darkgray", "A9A9A9"},
    {"darkgrey", "A9A9A9"},
    {"darkgreen", "006400"},
    {"darkkhaki", "BDB76B"},
    {"darkmagenta", "8B008B"},
    {"darkolivegreen", "556B2F"},
    {"darkorange", "FF8C00"},
    {"darkorchid", "9932CC"},
    {"darkred", "8B0000"},
    {"darksalmon", "E9967A"},
    {"darkseagreen", "8FBC8F"},
    {"darkslateblue", "483D8B"},
    {"darkslategray", "2F4F4F"},
    {"darkslategrey", "2F4F4F"},
    {"darkturquoise", "00CED1"},
    {"darkviolet", "9400D3"},
    {"deeppink", "FF1493"},
    {"deepskyblue", "00BFFF"},
    {"dimgray", "696969"},
    {"dimgrey", "696969"},
    {"dodgerblue", "1E90FF"},
    {"firebrick", "B22222"},
    {"floralwhite", "FFFAF0"},
    {"forestgreen", "228B22"},
    {"fuchsia", "FF00FF"},
    {"gainsboro", "DCDCDC"},
    {"ghostwhite", "F8F8FF"},
    {"gold", "FFD700"},
    {"goldenrod", "DAA520"},
    {"gray", "808080"},
    {"grey", "808080"},
    {"green", "008000"},
    {"greenyellow", "ADFF2F"},
    {"honeydew", "F0FFF0"},
    {"hotpink", "FF69B4"},
    {"indianred", "CD5C5C"},
    {"indigo", "4B0082"},
    {"ivory", "FFFFF0"},
    {"khaki", "F0E68C"},
    {"lavender", "E6E6FA"},
    {"lavenderblush", "FFF0F5"},
    {"lawngreen", "7CFC00"},
    {"lemonchiffon", "FFFACD"},
    {"lightblue", "ADD8E6"},
    {"lightcoral", "F08080"},
    {"lightcyan", "E0FFFF"},
    {"lightgoldenrodyellow", "FAFAD2"},
    {"lightgray", "D3D3D3"},
    {"lightgrey", "D3D3D3"},
    {"lightgreen", "90EE90"},
    {"lightpink", "FFB6C1"},
    {"lightsalmon", "FFA07A"},
    {"lightseagreen", "20B2AA"},
    {"lightskyblue", "87CEFA"},
    {"lightslategray", "778899"},
    {"lightslategrey", "778899"},
    {"lightsteelblue", "B0C4DE"},
    {"lightyellow", "FFFFE0"},
    {"lime", "00FF00"},
    {"limegreen", "32CD32"},
    {"linen", "FAF0E6"},
    {"magenta", "FF00FF"},
    {"maroon", "800000"},
    {"mediumaquamarine", "66CDAA"},
    {"mediumblue", "0000CD"},
    {"mediumorchid", "BA55D3"},
    {"mediumpurple", "9370DB"},
    {"mediumseagreen", "3CB371"},
    {"mediumslateblue", "7B68EE"},
    {"mediumspringgreen", "00FA9A"},
    {"mediumturquoise", "48D1CC"},
    {"mediumvioletred", "C71585"},
    {"midnightblue", "191970"},
    {"mintcream", "F5FFFA"},
    {"mistyrose", "FFE4E1"},
    {"moccasin", "FFE4B5"},
    {"navajowhite", "FFDEAD"},
    {"navy", "000080"},
    {"oldlace", "FDF5E6"},
    {"olive", "808000"},
    {"olivedrab", "6B8E23"},
    {"orange", "FFA500"},
    {"orangered", "FF4500"},
    {"orchid", "DA70D6"},
    {"palegoldenrod", "EEE8AA"},
    {"palegreen", "98FB98"},
    {"paleturquoise", "AFEEEE"},
    {"palevioletred", "DB7093"},
    {"papayawhip", "FFEFD5"},
    {"peachpuff", "FFDAB9"},
    {"peru", "CD853F"},
    {"pink", "FFC0CB"},
    {"plum", "DDA0DD"},
    {"powderblue", "B0E0E6"},
    {"purple", "800080"},
    {"rebeccapurple", "663399"},
    {"red", "FF0000"},
    {"rosybrown", "BC8F8F"},
    {"royalblue", "4169E1"},
    {"saddlebrown", "8B4513"},
    {"salmon", "FA8072"},
    {"sandybrown", "F4A460"},
    {"seagreen", "2E8B57"},
    {"seashell", "FFF5EE"},
    {"sienna", "A0522D"},
    {"silver", "C0C0C0"},
    {"skyblue", "87CEEB"},
    {"slateblue", "6A5ACD"},
    {"slategray", "708090"},
    {"slategrey", "708090"},
    {"snow", "FFFAFA"},
    {"springgreen", "00FF7F"},
    {"steelblue", "4682B4"},
    {"tan", "D2B48C"},
    {"teal", "008080"},
    {"thistle", "D8BFD8"},
    {"tomato", "FF6347"},
    {"turquoise", "40E0D0"},
    {"violet", "EE82EE"},
    {"wheat", "F5DEB3"},
    {"white", "FFFFFF"},
    {"whitesmoke", "F5F5F5"},
    {"yellow", "FFFF00"},
    {"yellowgreen", "9ACD32"},
};

using NamedColorMap = std::unordered_map<std::string_view, TLumoraWebColor>;

// Built on first use and never destroyed, so no static order can reach a
// missing table.
const NamedColorMap& NamedColors() {
  // A function-local static is initialised once even when several threads arrive together. The
  // map's keys are views of the table's string literals, which live as long as the program, so no
  // name is copied.
  static const NamedColorMap* map = [] {
    auto* built = new NamedColorMap;
    for (const auto& [name, hex] : NamedColorTable) {
      TLumoraWebColor color;
      // The result needs no check as long as each table entry has six or eight hex digits. Six
      // digits leave alpha at 255; the eight zeros of "transparent" set it to 0.
      ParseHexColor(hex, color);
      built->emplace(name, color);
    }
    return built;
  }();
  return *map;
}

}  // namespace

TLumoraWebColor TLumoraWebColor::Create(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  TLumoraWebColor color;
  color.Red = red;
  color.Green = green;
  color.Blue = blue;
  color.Alpha = alpha;
  return color;
}

void TLumoraWebColor::InitCurrentColor() {
  *this = Black();
  // Must follow the assignment, which replaces the whole record, this flag included.
  IsCurrentColor = true;
}

TLumoraWebColor TLumoraWebColor::CurrentColor() {
  TLumoraWebColor color;
  color.InitCurrentColor();
  return color;
}

// Compares the four channels only. IsCurrentColor plays no part, so a caller that has to tell
// currentcolor from a plain colour with the same channels reads the flag itself.
bool TLumoraWebColor::IsEqual(const TLumoraWebColor& a, const TLumoraWebColor& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha;
}

std::string TLumoraWebColor::ToHexString() const {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  // Writes the high four bits first: 165 is 10 * 16 + 5 and becomes "A5".
  auto put = [&](uint8_t v) {
    text.push_back(digits[v >> 4]);
    text.push_back(digits[v & 15]);
  };
  put(Red);
  put(Green);
  put(Blue);
  if (Alpha != 0) put(Alpha);
  return text;
}

// Accepts 3, 4, 6 or 8 hex digits, with or without a leading "#"; the named colour table relies on
// the form without it. The colour is written only after every digit has passed, so a failed call
// leaves the caller's value as it was.
bool ParseHexColor(std::string_view text, TLumoraWebColor& color) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  const size_t count = text.size();
  if (count != 3 && count != 4 && count != 6 && count != 8) return false;
  std::array<int, 8> d{};
  for (size_t i = 0; i < count; ++i) {
    d[i] = HexDigitValue(text[i]);
    if (d[i] < 0) return false;
  }
  // Alpha starts opaque and is overwritten only when a fourth component is given, that is with 4
  // or 8 digits.
  std::array<uint8_t, 4> parts{0, 0, 0, 255};
  const bool shortForm = count <= 4;
  const size_t components = shortForm ? count : count / 2;
  for (size_t i = 0; i < components; ++i) {
    // A short digit is doubled, so "F80" gives 255, 136 and 0, the same as "FF8800". In the long
    // form component i is made of digits 2i and 2i + 1.
    const int value = shortForm ? d[i] * 16 + d[i] : d[2 * i] * 16 + d[2 * i + 1];
    parts[i] = static_cast<uint8_t>(value);
  }
  color = TLumoraWebColor::Create(parts[0], parts[1], parts[2], parts[3]);
  return true;
}

bool ParseNamedColor(std::string_view text, TLumoraWebColor& color) {
  const NamedColorMap& map = NamedColors();
  // The table's names are lower-case, so the text is lowered to match in any case. Surrounding
  // blanks are not removed here; ParseWebColor has already done that for its own calls.
  auto found = map.find(LowerCaseAscii(text));
  if (found == map.end()) {
    // Unlike ParseHexColor, a miss overwrites the caller's colour with a default one, so a
    // fallback has to be set after the call, not before.
    color = TLumoraWebColor();
    return false;
  }
  color = found->second;
  return true;
}

bool ParseWebColor(std::string_view text, TLumoraWebColor& color) {
  const std::string trimmed = TrimChars(text, " \n\r\t\f");
  // Blank text fails before anything is written, so here the colour keeps its earlier value.
  if (trimmed.empty()) return false;
  if (SameTextAscii(trimmed, "currentcolor")) {
    color.InitCurrentColor();
    return true;
  }
  // Hex goes first, which also admits bare digits such as "abc". No name in the table consists of
  // hex digits alone, so none is hidden by this; a name added later has to keep to that.
  if (ParseHexColor(trimmed, color)) return true;
  return ParseNamedColor(trimmed, color);
}

// Hue is in degrees and may have any finite value; saturation and lightness are percentages and
// are not clamped. With both within 0 to 100 the results lie between 0 and 1, apart from rounding.
void HslToRgb(float hue, float saturation, float lightness, float& red, float& green, float& blue) {
  // Wraps the hue into one turn: 480 becomes 120, and -90 becomes 270 because floor rounds down to
  // -1.
  float h = hue - std::floor(hue / 360.0f) * 360.0f;
  if (h < 0) h += 360.0f;
  const float s = saturation / 100.0f;
  const float l = lightness / 100.0f;
  // One formula serves all three channels, each with its own offset n on a circle of 12 steps of
  // 30 degrees. For hue 120, saturation 100 and lightness 50, a is 0.5. Red has k = 4 and gives
  // 0.5 - 0.5 = 0; green has k = 12, wrapped to 0, and gives 0.5 + 0.5 = 1; blue has k = 8 and
  // gives 0.
  auto channel = [&](float n) {
    float k = n + h / 30.0f;
    k = k - std::floor(k / 12.0f) * 12.0f;
    // The swing around l shrinks to nothing at lightness 0 and 100, so those are black and white
    // at any hue; saturation 0 likewise leaves a grey equal to l.
    const float a = s * std::min(l, 1.0f - l);
    return l - a * std::max(-1.0f, std::min({k - 3.0f, 9.0f - k, 1.0f}));
  };
  red = channel(0);
  green = channel(8);
  blue = channel(4);
}

// Optional: it moves the cost of building the map to a chosen moment. Without it the first name
// lookup builds the map, and repeated calls do nothing more.
void InitNamedColors() { NamedColors(); }

}  // namespace lumora
