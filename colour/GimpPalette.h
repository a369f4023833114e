#pragma once

// GIMP palettes (".gpl") in and out of colour lists: the reader turns a
// palette's colour lines into colour-list lines, the writer turns a list or
// the stack into palette text.

#include <string>
#include <string_view>

#include "colour/ListExportSource.h"
#include "colour/StringList.h"

namespace tintwell {

inline constexpr std::string_view kGimpPaletteHeader = "GIMP Palette";
// The open handler's refusal of a file whose first line does not start with the header.
inline constexpr std::string_view kGimpOpenHeaderMessage =
    "The first line of a Palette File should start with GIMP Palette";
// ImportGimpLines' refusal, for a header that fails even after trimming.
inline constexpr std::string_view kGimpInvalidPaletteMessage =
    "Invalid GIMP Palette file. The first line should contain the text GIMP Palette";
// The save handler's refusal of text that is no palette.
inline constexpr std::string_view kGimpSaveHeaderMessage =
    "The first line of a GIMP Palette file should contain the following text: GIMP Palette";

// The open handler's test: a first line starting with "GIMP Palette" (exact case).
bool StartsWithGimpHeader(const StringList& source);

enum class TGimpImportOutcome {
  NoLines,    // nothing to read: the result is empty
  BadHeader,  // show kGimpInvalidPaletteMessage; the result is empty
  Imported,   // show the result and FoundColorsText
};

struct TGimpImport {
  TGimpImportOutcome Outcome = TGimpImportOutcome::NoLines;
  StringList Result;
};

// Every line after the header with three decimal integers 0..255 as its first
// tokens (blanks and tabs separate) becomes "name,RRR GGG BBB", the components
// padded with "0" to three places. The name is the rest of the tokens joined
// by one blank, or "Color_N" (N counting imported colours) when there is none.
TGimpImport ImportGimpLines(const StringList& source);

// "GIMP Palette", two header comments, "#", then one line per colour: the
// value's three component texts padded with blanks to three places, a tab and
// the name. Stops at a line without three components (Error says why).
TListExport CreateGimpPalette(const TExportSource& source);

// The save handler's test: the trimmed first line is exactly "GIMP Palette".
bool IsGimpPaletteText(std::string_view firstLine);

}  // namespace tintwell
