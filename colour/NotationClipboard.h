#pragma once

// The text rules of colour text leaving and entering the main window: the
// decoration a notation field gets when it is clicked and copied ("rgb(" ...
// ")" and the like, by the format selectors), and the stripping of pasted or
// typed text (CSS function prefixes, an alpha value, the notation a function
// names) before it goes to the notation parser. Widget-free: the caller reads
// the selectors, `spAlpha` and the clipboard, and applies the result.

#include <optional>
#include <string>
#include <string_view>

#include "colour/Notations.h"

namespace tintwell {

inline constexpr std::string_view kNoClipboardTextMessage = "There is no Text on the Clipboard";
inline constexpr std::string_view kNoClipboardTextCaption = "Hint";

// Item indexes of the four format selectors; -1 is "no item".
struct TNotationFormats {
  int cbRGB = 0;   // 0 "R,G,B", 1 "rgb(R,G,B)", 2 "rgb(R G B)", 3 "rgba(R,G,B,A)"
  int cbHSV = 0;   // 0 "H,S,V", 1 "hsv(H,S,V)"
  int cbHSL = 0;   // 0 "H,S,L", 1 "hsl(H,S,L)", 2 "hsla(H,S,L,A)"
  int cbCMYK = 0;  // 0 "C,M,Y,K", 1 "cmyk(C,M,Y,K)"
};

// Captions of the selectors' items.
inline constexpr std::string_view kRGBFormatItems[] = {"R,G,B", "rgb(R,G,B)", "rgb(R G B)",
                                                       "rgba(R,G,B,A)"};
inline constexpr std::string_view kHSVFormatItems[] = {"H,S,V", "hsv(H,S,V)"};
inline constexpr std::string_view kHSLFormatItems[] = {"H,S,L", "hsl(H,S,L)", "hsla(H,S,L,A)"};
inline constexpr std::string_view kCMYKFormatItems[] = {"C,M,Y,K", "cmyk(C,M,Y,K)"};

// The text a click on the field of `notation` copies to the clipboard, to
// `EdColor` and into the hint of `btnCopy`: the field's text decorated for its
// selector, every ", " made ",", trimmed. `alphaPercent` is `spAlpha` (0..100).
// A field whose text has fewer values than its decoration names fills the
// missing ones with empty text.
std::string DecorateNotationField(int notation, std::string_view fieldText,
                                  const TNotationFormats& formats, int alphaPercent);

struct TPastedText {
  // The text for `EdColor` and the notation parser.
  std::string Text;
  // The new value of `spAlpha` (0..100) when the text carried a readable alpha.
  std::optional<int> AlphaPercent;
  // The notation a function's name forces ("RGB", "RGB %", "HSV", "HSV %",
  // "HSL %", "CMYK", "CMYK %"): the caller selects it in `CopyAs` before
  // parsing.
  std::optional<int> Notation;
};

// Strips colour text, pasted or typed, for the notation parser. rgb(),
// rgba(), hsl() and hsla() text is read in the model its name gives, with
// commas, blanks or both between the values and "/" allowed before the alpha;
// oklch() text keeps its values for the OKLCH rule. These functions carry an
// alpha of 100 when they name none. "#RRGGBBAA" and "#RGBA" give their alpha
// apart from the colour.
TPastedText NormalisePastedText(std::string_view clipboardText);

}  // namespace tintwell
