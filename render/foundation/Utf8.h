// Byte-level UTF-8 walking and building. Positions are 0-based byte offsets;
// size() is the end of the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumora {

// Decodes the code point at the position and moves past it. Lenient: bad
// sequences yield U+FFFD or their partial bits and never stop the walk. At or
// past the end it returns 0 and leaves the position alone.
char32_t Utf8NextCodePoint(std::string_view text, size_t& position);

// Decodes like Utf8NextCodePoint where the sequence is well-formed; an
// ill-formed byte (a lead byte without its continuation bytes, an overlong,
// surrogate or out-of-range form, a stray continuation byte) is U+FFFD on its
// own, so it never swallows the quote or "<" after it. Readers of text that
// may be another encoding (Latin-1 pages and sheets) walk with this one.
char32_t Utf8NextCodePointValid(std::string_view text, size_t& position);

// Length of the well-formed sequence starting at the position (1 for an ASCII
// byte), or 0 when the bytes there are ill-formed or the position is the end.
size_t Utf8WellFormedLength(std::string_view bytes, size_t position);

// Moves the position back to the first byte of the code point before it;
// at 0 it stays, and past the end it starts from the end.
void Utf8PrevCodePoint(std::string_view text, size_t& position);

// Appends the UTF-8 form of the code point; surrogates and values above
// U+10FFFF append nothing.
void Utf8AppendCodePoint(std::string& text, char32_t codePoint);

// Appends the bytes with every ill-formed sequence (stray continuation bytes,
// cut, overlong or surrogate forms, values past U+10FFFF) replaced by U+FFFD,
// so the result is always valid UTF-8.
void Utf8AppendValid(std::string& text, std::string_view bytes);

// The bytes after a leading UTF-8 byte-order mark, or all of them. The mark
// only says how a file or a fetched resource is encoded: every reader of one
// as text (pages, Markdown, sheets, XML) drops it here before parsing, as a
// browser's decoder does; a U+FEFF handed on anywhere else is a character.
std::string_view WithoutByteOrderMark(std::string_view bytes);

}  // namespace lumora
