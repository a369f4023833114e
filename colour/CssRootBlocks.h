#pragma once

// CSS ":root" blocks in and out of colour lists. The reader finds the
// top-level rule blocks whose selector names ":root" and turns each custom
// property (or any declaration) holding a colour into a colour-list line; the
// writer declares one custom property per colour of a list or the stack.

#include <functional>
#include <string>
#include <string_view>

#include "colour/ColorValue.h"
#include "colour/ListExportSource.h"
#include "colour/StringList.h"

namespace tintwell {

inline constexpr std::string_view kCssRootSaveMessage =
    "The first line of a CSS :root File should start with :root { or :root{";

// The source lines without comments, each preceded by one blank. A comment
// left open at a line's end takes only the rest of that line.
std::string JoinedCssText(const StringList& source);

// Appends one line per declaration of the block body whose value holds a
// colour: oklch(), rgb()/rgba(), hsl()/hsla(), "#" with three or six
// hexadecimal digits, or color(display-p3 ...), tried in that order. A value
// in no such form, or one whose numbers do not read, is skipped.
void ImportCssDeclarations(std::string_view body, StringList& result);

// The colour-list lines of every top-level ":root" block of the source; the
// names keep their leading "--" and have their escapes read back.
StringList ImportCssRoot(const StringList& source);

struct TCssRootOptions {
  // The `CopyAsCLE` notation index the values are written in.
  int Notation = 0;
  bool ShowPercent = true;  // `cbShowPerc`
  bool ShowAlpha = true;    // `cbShowAlpha`
  int AlphaPercent = 100;   // the main window's `spAlpha`, 0..100
};

// The colour's text in the chosen notation (the main window's formatter, with
// its decimal separator), percent signs as asked.
using TNotationTextFormatter = std::function<std::string(TColor color, bool withPercentSigns)>;

// ":root {", a comment naming the source, one "   --name: value;" line per
// colour with the name escaped as a CSS identifier, "}". A line without three integer components
// stops the text there, without the closing "}" (Error says why).
TListExport CreateCssRoot(const TExportSource& source, const TCssRootOptions& options,
                          const TNotationTextFormatter& notationText);

// The save handler's test: the first line, in lower case, opens a ":root" block.
bool IsCssRootText(std::string_view firstLine);

}  // namespace tintwell
