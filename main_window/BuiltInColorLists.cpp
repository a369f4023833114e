/*
 * Builds colour-list text from built-in records, ending each line with CR LF, the last included;
 * no records give an empty string.
 */
#include "main_window/BuiltInColorLists.h"

#include "colour/ColorListFiles.h"

namespace tintwell {

std::string BuiltInListText(std::span<const TBuiltInColor> records) {
  std::string text;
  for (const TBuiltInColor& record : records) {
    text += ColorListLine(record.Name, record.Red, record.Green, record.Blue);
    text += "\r\n";
  }
  return text;
}

}  // namespace tintwell
