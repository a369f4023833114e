#pragma once

// Splits one line of text into fields at a one-character separator, honouring
// a quote character. Colour-list lines, the stack text and the other delimited
// texts of the program are all read through it.

#include <cstdint>
#include <string>
#include <string_view>

#include "colour/StringList.h"

namespace tintwell {

class TNewCSV {
 public:
  TNewCSV();

  // Only a one-character separator can match; a longer one leaves the text
  // whole (quotes are still removed).
  std::string Separator = ",";
  char DQ = '"';
  // Number of fields of the last split.
  std::int32_t FieldCount = 1;

  const std::string& SourceString() const { return sourceString_; }
  // Stores the text and splits it at once.
  void SetSourceString(std::string_view text);

  const StringList& FieldList() const { return fieldList_; }

 private:
  std::string sourceString_;
  StringList fieldList_;
};

}  // namespace tintwell
