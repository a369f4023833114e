#include "colour/NewCSV.h"

namespace tintwell {

TNewCSV::TNewCSV() { SetSourceString(""); }

void TNewCSV::SetSourceString(std::string_view source) {
  FieldCount = 0;
  fieldList_.Clear();
  // The text given may be a view of the stored one, so split the stored copy.
  sourceString_ = std::string(source);
  const std::string_view text = sourceString_;

  const bool separatorCanMatch = Separator.size() == 1;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == DQ) {
      if (quoted && i + 1 < text.size() && text[i + 1] == DQ) {
        field += DQ;
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (quoted || !separatorCanMatch || c != Separator[0]) {
      field += c;
    } else {
      fieldList_.Add(std::move(field));
      field.clear();
    }
  }
  fieldList_.Add(std::move(field));
  FieldCount = fieldList_.Count();
}

}  // namespace tintwell
