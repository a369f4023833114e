#pragma once

// Colour value -> text in one of the fifteen notations. This is the single
// place that decides how a colour is written: `EdColor`, the fields of the
// all-values panel, the editor's value column and the CSS export all take
// their text from here. Widget-free: the caller reads the notation from
// `CopyAs`, passes the locale's decimal separator and applies the hints.

#include <array>
#include <string>
#include <string_view>

#include "colour/ColorValue.h"
#include "colour/Notations.h"

namespace tintwell {

// The explanatory hints a formatting leaves on the main window's controls.
// Every formatting sets all four; a notation without a hint leaves them empty.
// Line breaks inside a hint are a bare CR (character 13).
struct TNotationHints {
  std::string EdColor;
  std::string RedColorPicker;
  std::string GreenColorPicker;
  std::string BlueColorPicker;
};

// The text of `color` in `notation` (0..14). `withPercentSigns` adds "%" to
// "RGB %", "HSV %", "HSL %" and "CMYK %" (only the CSS export asks for it).
// `decimalSeparator` is used by the OKLCH text and its hint only; "RGB %" is
// always written with ".". A notation outside 0..14 gives empty text: the
// caller then shows kSelectColorTypeMessage. `hints`, when given, receives
// the hints of this notation.
std::string ColorToNotationText(TColor color, int notation, bool withPercentSigns,
                                std::string_view decimalSeparator, TNotationHints* hints = nullptr);

// The fifteen texts of the all-values panel, by notation index, percent signs
// off.
std::array<std::string, kNotationCount> AllNotationTexts(TColor color,
                                                         std::string_view decimalSeparator);

// Writes a finite double with a fixed number of decimals and the given
// decimal separator, the same in every process locale.
std::string FormatFixed(double value, int decimals, std::string_view decimalSeparator);

}  // namespace tintwell
