/*
 * Gathers the colour lines for an export, by copying the active list or by splitting the stack
 * text.
 */
#include "colour/ListExportSource.h"

#include "colour/NewCSV.h"
#include "colour/Notations.h"

namespace tintwell {

TExportSource MakeExportSource(int createFrom, const StringList& activeList,
                               std::string_view currentListFile, std::string_view stackText) {
  TExportSource source;
  // The index and file name are kept for any index, so an unknown one yields a source without
  // lines, not a failure.
  source.From = createFrom;
  source.ListFile = std::string(currentListFile);
  if (createFrom == cfCurrentList) {
    source.Lines = activeList;
  } else if (createFrom == cfStackColors) {
    TNewCSV splitter;
    splitter.Separator = "/";
    splitter.SetSourceString(stackText);
    for (const std::string& line : splitter.FieldList())
      source.Lines.Add(std::string(TrimColorText(line)));
  }
  return source;
}

}  // namespace tintwell
