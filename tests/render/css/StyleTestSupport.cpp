/*
 * Turns parsed style data into short, stable text so that tests can compare whole blocks as
 * strings. ParsedBlock parses the declarations, DescribeBlock walks the stored entries in order,
 * and DescribeValue picks the format by the kind of value, using the length and colour printers
 * where needed. The expected strings in the tests depend on these formats, so changing one means
 * changing them too.
 */
#include "StyleTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>

#include "CssTestSupport.h"
#include "render/css/StyleValueParsers.h"

namespace lumora::testing {

namespace {

std::string Number(float value) {
  char buffer[32];
  // to_chars writes the shortest text that reads back as the same float, so 1.5 prints as "1.5"
  // and 2 as "2". It adds no terminating zero, so the end comes from result.ptr.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string UnitName(TLumoraCssUnits units) {
  std::string_view list = CssLengthUnits;
  // Units count from 1 in the list, so unit 1 skips nothing and unit 2 skips one name. Lengths
  // without a unit must be handled before this is called.
  for (int i = 1; i < units; ++i) list.remove_prefix(list.find(';') + 1);
  return std::string(list.substr(0, list.find(';')));
}

template <typename List, typename Describe>
std::string Join(const List* list, std::string_view separator, const Describe& describe) {
  std::string out;
  // Keeps an absent list apart from an empty one, which gives an empty string.
  if (!list) return "(no list)";
  for (const auto& item : *list) {
    if (!out.empty()) out += separator;
    out += describe(item);
  }
  return out;
}

}  // namespace

std::string DescribeLength(const TLumoraCssLength& length) {
  if (length.IsPredefined()) return "kw" + std::to_string(length.PredefIndex());
  // A calc length has two parts, pixels and a percentage, so it must be caught before the formats
  // with a single value.
  if (length.Units() == cssUnitsCalc)
    return "calc(" + Number(length.Value()) + "px+" + Number(length.Percent()) + "%)";
  if (length.Units() == cssUnitsNone) return Number(length.Value());
  return Number(length.Value()) + UnitName(length.Units());
}

std::string DescribeColor(const TLumoraWebColor& color) {
  if (color.IsCurrentColor) return "currentcolor";
  std::string hex = color.ToHexString();
  // A six-digit result carries no alpha, and 00 is added to give every colour eight digits.
  // Transparent black thus prints as #00000000.
  if (hex.size() == 6) hex += "00";
  return "#" + hex;
}

std::string DescribeValue(const TLumoraPropertyValue& value) {
  std::string out;
  switch (value.Kind) {
    case pvNone:
      // Returns at once, so an absent value never gets the "!" mark.
      return "-";
    case pvInherit:
      out = "inherit";
      break;
    case pvInteger:
      out = "int:" + std::to_string(value.IntValue);
      break;
    case pvIntegerList:
      out = "ints:" + Join(value.IntList.get(), ",", [](int32_t i) { return std::to_string(i); });
      break;
    case pvLength:
      out = DescribeLength(value.Length);
      break;
    case pvLengthList:
      out = "lens:" + Join(value.LengthList.get(), ",", DescribeLength);
      break;
    case pvNumber:
      out = "num:" + Number(value.NumValue);
      break;
    case pvColor:
      out = DescribeColor(value.Color);
      break;
    case pvString:
      out = "str:" + value.StrValue;
      break;
    case pvStringList:
      out = "strs:" + Join(value.StrList.get(), "|", [](const std::string& s) { return s; });
      break;
    case pvSizeList:
      out = "sizes:" + Join(value.SizeList.get(), ",", [](const TLumoraCssSize& size) {
              return DescribeLength(size.Width) + "/" + DescribeLength(size.Height);
            });
      break;
    case pvTokens:
      out = "tokens:" + (value.Tokens ? DescribeTokens(*value.Tokens) : "(no list)");
      if (value.HasVar) out += "+var";
      if (value.ViewportCalc) out += "+calc";
      break;
  }
  // Added after the switch so that the mark follows the value for every kind that reaches this
  // point.
  if (value.Important) out += "!";
  return out;
}

std::string DescribeBlock(const TLumoraStyle& block) {
  std::string out;
  for (const TLumoraStyle::TEntry& entry : block.Entries()) {
    if (!out.empty()) out += "; ";
    out += std::string(StringIdToStr(entry.Id)) + "=" + DescribeValue(entry.Value());
  }
  return out;
}

std::string ParsedBlock(std::string_view text) {
  TLumoraStyle block;
  // The fixed base address is what the baseurl entries in the expected strings show.
  block.Parse(text, "base/");
  return DescribeBlock(block);
}

void ExpectParsedBlocks(std::span<const TBlockCase> cases) {
  // The declaration is printed on failure, since all rows of a table report from this one line.
  for (const TBlockCase& c : cases)
    EXPECT_EQ(ParsedBlock(c.Declarations), c.Expected) << c.Declarations;
}

}  // namespace lumora::testing
