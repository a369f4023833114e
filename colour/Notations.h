#pragma once

// The fifteen notations a colour is shown in: their index (the item index of
// `CopyAs` and the `Tag` of each field of the all-values panel), their selector
// captions, field names and labels. The formatter, the parser and the copy and
// paste text rules all speak in these indexes.

#include <array>
#include <string>
#include <string_view>

class QLocale;

namespace tintwell {

enum TNotation : int {
  ntHashHex = 0,
  ntHex = 1,
  ntDecimal = 2,
  ntRGB = 3,
  ntRGBPercent = 4,
  ntOKLCH = 5,
  ntHSV = 6,
  ntHSVPercent = 7,
  ntHSLPercent = 8,
  ntCMYK = 9,
  ntCMYKPercent = 10,
  ntCppHex = 11,
  ntVBHex = 12,
  ntDelphiHex = 13,
  ntInteger = 14,
};

inline constexpr int kNotationCount = 15;

inline constexpr bool IsNotationIndex(int index) { return index >= 0 && index < kNotationCount; }

// Items of `CopyAs` and `CopyAsCLE`, by index.
inline constexpr std::array<std::string_view, kNotationCount> kNotationItems = {
    "# hex", "hex",  "decimal", "RGB",     "RGB %",  "OKLCH",      "HSV",    "HSV %",
    "HSL %", "CMYK", "CMYK %",  "C++ hex", "VB hex", "Delphi hex", "Integer"};

// objectName of each field of the all-values panel, by index.
inline constexpr std::array<std::string_view, kNotationCount> kNotationFieldNames = {
    "lbeHEX0", "lbeHEX1",  "lbeDEC",   "lbeRGB0",  "lbeRGB1", "lbeOKLCH",  "lbeHSV0", "lbeHSV1",
    "lbeHSL",  "lbeCMYK0", "lbeCMYK1", "lbeCPLUS", "lbeVB",   "lbeDELPHI", "lbeINT"};

// The caption beside each field, by index.
inline constexpr std::array<std::string_view, kNotationCount> kNotationFieldLabels = {
    "#HEX", "HEX",  "Decimal", "RGB",     "RGB%",   "OKLCH",      "HSV",    "HSV%",
    "HSL%", "CMYK", "CMYK%",   "C++ hex", "VB hex", "Delphi hex", "Integer"};

// Shown (information box, OK button, the application's title as caption) when
// the formatter is asked for a notation that is no index.
inline constexpr std::string_view kSelectColorTypeMessage =
    "Select Color Type: #hex decimal or ....";

// The hint every field of the all-values panel shares.
inline constexpr std::string_view kNotationFieldHint = "Click to copy current Color to Clipboard";

// Removes leading and trailing characters with codes below 33, as the copy,
// the paste and the parser trim colour text.
std::string_view TrimColorText(std::string_view text);

// The decimal separator colour text uses in `locale`: "," where the locale
// writes a decimal comma, "." otherwise. Any other separator (Arabic locales
// write U+066B) is folded to ".", because the parser reads OKLCH values only with "." or
// "," and the program's own text must read back.
std::string DecimalSeparatorOf(const QLocale& locale);

// DecimalSeparatorOf the user's locale (QLocale::system()). The OKLCH text is
// written with it and "HSV %" text is read with it.
std::string SystemDecimalSeparator();

}  // namespace tintwell
