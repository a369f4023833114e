#include "render/foundation/Utf8.h"

namespace lumora {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Takes up to `count` further bytes, each giving its low six bits; a byte cut
// off by the end of the text counts as zero bits.
char32_t TakeTrailBits(std::string_view text, int32_t& position, int count, char32_t value) {
  for (int i = 0; i < count; ++i) {
    value <<= 6;
    if (position <= static_cast<int32_t>(text.size())) {
      value |= static_cast<unsigned char>(text[static_cast<size_t>(position - 1)]) & 0x3Fu;
      ++position;
    }
  }
  return value;
}

}  // namespace

char32_t Utf8NextCodePoint(std::string_view text, int32_t& position) {
  const int32_t length = static_cast<int32_t>(text.size());
  if (position > length || position < 1) return 0;
  const unsigned char b = static_cast<unsigned char>(text[static_cast<size_t>(position - 1)]);
  ++position;
  if (b < 0x80) return b;
  if ((b & 0xE0) == 0xC0) return TakeTrailBits(text, position, 1, b & 0x1Fu);
  if ((b & 0xF0) == 0xE0) return TakeTrailBits(text, position, 2, b & 0x0Fu);
  if ((b & 0xF8) == 0xF0) return TakeTrailBits(text, position, 3, b & 0x07u);
  return ReplacementCharacter;
}

void Utf8PrevCodePoint(std::string_view text, int32_t& position) {
  const int32_t length = static_cast<int32_t>(text.size());
  if (position > length + 1) position = length + 1;
  while (position > 1) {
    --position;
    const unsigned char b = static_cast<unsigned char>(text[static_cast<size_t>(position - 1)]);
    if ((b & 0xC0) != 0x80) return;
  }
}

void Utf8AppendCodePoint(std::string& text, char32_t cp) {
  auto put = [&text](char32_t byte) { text.push_back(static_cast<char>(byte)); };
  if (cp <= 0x7F) {
    put(cp);
  } else if (cp <= 0x7FF) {
    put(0xC0 + (cp >> 6));
    put(0x80 + (cp & 0x3F));
  } else if (cp >= 0xD800 && cp <= 0xDFFF) {
    return;
  } else if (cp <= 0xFFFF) {
    put(0xE0 + (cp >> 12));
    put(0x80 + ((cp >> 6) & 0x3F));
    put(0x80 + (cp & 0x3F));
  } else if (cp <= 0x10FFFF) {
    put(0xF0 + (cp >> 18));
    put(0x80 + ((cp >> 12) & 0x3F));
    put(0x80 + ((cp >> 6) & 0x3F));
    put(0x80 + (cp & 0x3F));
  }
}

}  // namespace lumora
