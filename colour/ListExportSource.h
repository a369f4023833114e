#pragma once

// Where the editor's CSS and GIMP exports take their colours from: the active
// list as loaded from its file, or the sixteen stack colours.

#include <array>
#include <string>
#include <string_view>

#include "colour/StringList.h"

namespace tintwell {

// Items of `cbCreateFrom`, by index.
enum TCreateFrom : int { cfCurrentList = 0, cfStackColors = 1 };
inline constexpr std::array<std::string_view, 2> kCreateFromItems = {"source: Current Color List",
                                                                     "source: Stack Colors"};

struct TExportSource {
  // The `cbCreateFrom` index; any other value gives no colours.
  int From = -1;
  // Colour-list lines in source order.
  StringList Lines;
  // `CurrentListFile`, named in the text's header for the current list.
  std::string ListFile;
};

// The active list's lines for cfCurrentList; for cfStackColors the stack
// text split on "/" with each line trimmed; no lines for any other index.
TExportSource MakeExportSource(int createFrom, const StringList& activeList,
                               std::string_view currentListFile, std::string_view stackText);

// A generated text, and why it stopped when a line had no usable colour.
// The lines made before that stay, as the page shows them.
struct TListExport {
  StringList Lines;
  std::string Error;
};

}  // namespace tintwell
