#pragma once

// Reading the fields of a colour-list line the way the editor's routines do:
// the line on "," into a name and a value, the value on " " into red, green
// and blue. A line that does not give them yields the message users see.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tintwell {

struct TListLineFields {
  std::string Name;   // field 0 on ",", quotes removed, not trimmed
  std::string Value;  // field 1 on ","
};

// Nothing when the line has no value field.
std::optional<TListLineFields> SplitListLine(std::string_view line);

struct TLineComponents {
  TListLineFields Fields;
  // The first three fields of the value on " ", as they stand.
  std::array<std::string, 3> Texts;
  // The same read as integers (not yet cut to bytes).
  std::array<std::int32_t, 3> Numbers{};
};

// The line's name, value and three components; on failure nothing, and error
// says why: "List index (1) out of bounds" for a missing field, or
// "\"x\" is an invalid integer" for a component that is no integer.
std::optional<TLineComponents> ReadLineComponents(std::string_view line, std::string& error);

}  // namespace tintwell
