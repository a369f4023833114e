/*
 * Splits a colour-list line into name and value and reads the value as three integers.
 * ReadLineComponents builds on SplitListLine and returns all three components or nothing.
 */
#include "colour/ListLineFields.h"

#include "colour/NewCSV.h"
#include "colour/Notations.h"
#include "colour/StringUtils.h"

namespace tintwell {

namespace {

std::string IndexError(int index) {
  return "List index (" + std::to_string(index) + ") out of bounds";
}

}  // namespace

std::optional<TListLineFields> SplitListLine(std::string_view line) {
  TNewCSV splitter;
  splitter.Separator = ",";
  splitter.SetSourceString(line);
  // Fields after the second are ignored.
  if (splitter.FieldCount < 2) return std::nullopt;
  return TListLineFields{splitter.FieldList()[0], splitter.FieldList()[1]};
}

// The error is written only on failure and is not cleared on success, so callers must go by the
// returned optional.
std::optional<TLineComponents> ReadLineComponents(std::string_view line, std::string& error) {
  std::optional<TListLineFields> fields = SplitListLine(line);
  if (!fields) {
    error = IndexError(1);
    return std::nullopt;
  }
  TNewCSV splitter;
  splitter.Separator = " ";
  splitter.SetSourceString(fields->Value);
  TLineComponents components;
  for (int index = 0; index < 3; ++index) {
    if (index >= splitter.FieldCount) {
      // The value "10 20" fails here with index 2.
      error = IndexError(index);
      return std::nullopt;
    }
    const std::string& text = splitter.FieldList()[index];
    // Trimming serves the number only; Texts and the message keep the field as it stood.
    if (!TryTextToInt(TrimColorText(text), components.Numbers[static_cast<std::size_t>(index)])) {
      error = "\"" + text + "\" is an invalid integer";
      return std::nullopt;
    }
    components.Texts[static_cast<std::size_t>(index)] = text;
  }
  components.Fields = std::move(*fields);
  return components;
}

}  // namespace tintwell
