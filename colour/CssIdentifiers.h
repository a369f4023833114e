#pragma once

// Colour names as CSS identifiers: the export writes every character that an
// identifier may not hold as an escape, so any list name survives as a custom
// property name, and the import reads such escapes back.

#include <cstddef>
#include <string>
#include <string_view>

namespace tintwell {

// The name as the rest of an identifier (after "--"): ASCII letters, digits,
// "-", "_" and every byte of 0x80 and above stay; a control character becomes
// a hexadecimal escape followed by one blank; any other character is preceded
// by "\". A NUL becomes U+FFFD, as CSS reads it.
std::string EscapeCssName(std::string_view name);

// The escapes of a declaration's name read back, blanks around it dropped (an
// escaped blank is part of the name). A hexadecimal escape outside Unicode,
// a surrogate or zero reads as U+FFFD; the result is UTF-8 where escapes
// stood and the bytes as written elsewhere.
std::string ReadCssName(std::string_view written);

// The first `wanted` at or after `from` that no "\" escapes, or npos.
std::size_t FindUnescaped(std::string_view text, char wanted, std::size_t from = 0);

}  // namespace tintwell
