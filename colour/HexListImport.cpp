/*
 * Turns text lists of names and "#" codes into colour-list lines. HasCodeFirstLine decides which
 * converter takes a source, and each returns NothingDone for the other's order. SwapConvertHexList
 * only exchanges the fields and hands the lines to ConvertHexList, so codes are converted in one
 * place.
 */
#include "colour/HexListImport.h"

#include "colour/ColorListFiles.h"
#include "colour/ColorTextForms.h"
#include "colour/NewCSV.h"
#include "colour/Notations.h"
#include "colour/StringUtils.h"

namespace tintwell {

std::string SeparatorOfIndex(int index) {
  // The order must match kSeparatorItems, since the same index picks from both.
  static constexpr std::array<std::string_view, 7> separators = {" ", ",", ";", "|",
                                                                 ":", ".", "\t"};
  if (index < 0 || index >= static_cast<int>(separators.size())) return {};
  return std::string(separators[static_cast<std::size_t>(index)]);
}

bool LoadImportSource(const std::string& fileName, StringList& lines) {
  return lines.LoadFromFile(fileName, kMaxImportSourceBytes);
}

std::string FoundColorsText(int count) { return "Found Colors: " + std::to_string(count); }

bool HasCodeFirstLine(const StringList& source) {
  for (const std::string& line : source) {
    if (StartsWithText(TrimColorText(line), "#")) return true;
  }
  return false;
}

THexImport ConvertHexList(const StringList& source, std::string_view separator) {
  THexImport import;
  if (source.Empty() || HasCodeFirstLine(source)) return import;
  import.Outcome = THexImportOutcome::Converted;
  TNewCSV splitter;
  splitter.Separator = "#";
  for (const std::string& original : source) {
    // With ";" as separator, "Red;#FF0000" becomes "Red #FF0000" and splits into "Red " and
    // "FF0000". The name is then trimmed and the "#" the split consumed is put back.
    const std::string line = ReplaceAll(original, separator, " ");
    if (StartsWithText(line, "//") || line.find('#') == std::string::npos) continue;
    splitter.SetSourceString(line);
    // A "#" inside quotes splits nothing; the conversion ends there, keeping
    // the lines made so far.
    if (splitter.FieldCount < 2) break;
    const std::string_view name = TrimColorText(splitter.FieldList()[0]);
    const std::string code = "#" + std::string(TrimColorText(splitter.FieldList()[1]));
    import.Result.Add(QuoteListName(name) + "," + HtmlToRGBText(code));
  }
  return import;
}

THexImport SwapConvertHexList(const StringList& source, std::string_view separator) {
  if (source.Empty() || !HasCodeFirstLine(source)) return {};
  StringList swapped;
  TNewCSV splitter;
  splitter.Separator = std::string(separator);
  for (const std::string& line : source) {
    if (StartsWithText(line, "//")) continue;
    splitter.SetSourceString(TrimColorText(line));
    // One line that does not split gives up the whole import, including the lines already swapped.
    if (splitter.FieldCount < 2) return {THexImportOutcome::WrongSeparator, {}};
    swapped.Add(std::string(TrimColorText(splitter.FieldList()[1])) + "," +
                std::string(TrimColorText(splitter.FieldList()[0])));
  }
  // The "," is the one the fields were just joined with. "#FF0000;Red" is now "Red,#FF0000", which
  // no longer starts with "#" and so passes ConvertHexList's order test.
  return ConvertHexList(swapped, ",");
}

}  // namespace tintwell
