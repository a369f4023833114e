#pragma once

// The import of text lists that pair colour names with "#RRGGBB" codes, in
// the order name, separator, code (Convert) or code, separator, name
// (SwapConvert). The source lines are never changed; the result is a list of
// colour-list lines. The GIMP and CSS imports share the page and its texts.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "colour/StringList.h"

namespace tintwell {

// Items of `cbSeparator`, by index; SeparatorOfIndex gives each one's separator.
inline constexpr std::array<std::string_view, 7> kSeparatorItems = {
    " - space", ", - comma", "; - semicolon", "| - pipe", ": - colon", ". - dot", "    tab"};
// The separator of a `cbSeparator` index; empty for any other index.
std::string SeparatorOfIndex(int index);

inline constexpr std::string_view kWrongSeparatorMessage =
    "You probably used the wrong separator, try another one.";

// Source files of the import page larger than this are refused like unreadable ones.
inline constexpr std::int64_t kMaxImportSourceBytes = 16 * 1024 * 1024;
// Reads a regular file of at most kMaxImportSourceBytes into lines; false,
// and lines untouched, for anything else.
bool LoadImportSource(const std::string& fileName, StringList& lines);

// `Label7` after an import: "Found Colors: N".
std::string FoundColorsText(int count);

// Whether some line, trimmed, starts with "#": the code comes first, which
// is SwapConvert's order.
bool HasCodeFirstLine(const StringList& source);

enum class THexImportOutcome {
  // Empty source, or a source in the other order: nothing changes, no message.
  NothingDone,
  // Result holds the converted lines (possibly none); show them and FoundColorsText.
  Converted,
  // SwapConvert found a line it cannot split: show kWrongSeparatorMessage;
  // the result list keeps what it held.
  WrongSeparator,
};

struct THexImport {
  THexImportOutcome Outcome = THexImportOutcome::NothingDone;
  StringList Result;
};

// Lines of a name, the separator and a "#" code. Every separator becomes a
// blank, the line splits at "#", and the code gives "R G B" ("0 0 0" unless
// it is "#" and six hexadecimal digits). Lines starting with "//" or holding
// no "#" give nothing.
THexImport ConvertHexList(const StringList& source, std::string_view separator);
// Lines of a "#" code, the separator and a name: code and name change places,
// then the lines are converted as by ConvertHexList with ",".
THexImport SwapConvertHexList(const StringList& source, std::string_view separator);

}  // namespace tintwell
