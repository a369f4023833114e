#pragma once

// Pieces of reading colour text shared by the parser and the paste rules.
// Numbers never go through the process locale: the caller maps its decimal
// separator to "." first. Exponents, "inf", "nan", hexadecimal forms and
// digit-less text are not numbers here.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "colour/StringList.h"

namespace tintwell {

// Optional blanks around, an optional sign, decimal digits; must fit 32 bits.
bool ReadColorInteger(std::string_view text, std::int32_t& value);

// Optional blanks around, an optional sign, digits with at most one "." and at
// least one digit ("5", "5.", ".5", "-0.25").
bool ReadColorDecimal(std::string_view text, double& value);

// The value of one hexadecimal digit, -1 for any other character.
int HexDigitValue(char c);

// Compares ASCII letters without regard to case.
bool StartsWithIgnoreCase(std::string_view text, std::string_view lowerPrefix);

// Every occurrence of each piece removed, in order, letters matched without
// regard to case.
std::string RemoveAllIgnoreCase(std::string text, std::initializer_list<std::string_view> pieces);

// The fields of text split on a one-character separator by the field
// splitter, which also honours double quotes.
StringList SplitFields(std::string_view text, std::string_view separator);

}  // namespace tintwell
