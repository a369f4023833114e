/*
 * Walks, checks and builds UTF-8 one sequence at a time. Utf8WellFormedLength is the strict judge:
 * the validating decoder and Utf8AppendValid both ask it first and treat a 0 as one bad byte.
 * Utf8NextCodePoint decodes without that check. The walkers keep no state beyond the caller's
 * position.
 */
#include "render/foundation/Utf8.h"

namespace lumora {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Takes up to `count` further bytes, each giving its low six bits; a byte cut
// off by the end of the text counts as zero bits.
char32_t TakeTrailBits(std::string_view text, size_t& position, int count, char32_t value) {
  for (int i = 0; i < count; ++i) {
    // For E2 82 AC the value runs 0x2, 0x82, 0x20AC. The shift also happens past the end, so the
    // bits already read keep their place.
    value <<= 6;
    if (position < text.size()) {
      value |= static_cast<unsigned char>(text[position]) & 0x3Fu;
      ++position;
    }
  }
  return value;
}

}  // namespace

size_t Utf8WellFormedLength(std::string_view bytes, size_t position) {
  if (position >= bytes.size()) return 0;
  const unsigned char b = static_cast<unsigned char>(bytes[position]);
  if (b < 0x80) return 1;
  size_t length;
  // Only the second byte can reveal these bad forms: E0 80 would start a value below U+0800, ED A0
  // is where the surrogates begin, and F4 90 would be U+110000.
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;   // overlong
    if (b == 0xED) high = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;   // overlong
    if (b == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    // Continuation bytes, C0 and C1 (overlong by nature) and F5 upwards cannot start a sequence.
    return 0;
  }
  if (position + length > bytes.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[position + i]);
    if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

char32_t Utf8NextCodePoint(std::string_view text, size_t& position) {
  // A NUL byte also decodes to 0, so a loop must test the position, not the result, to find the
  // end.
  if (position >= text.size()) return 0;
  const unsigned char b = static_cast<unsigned char>(text[position]);
  ++position;
  if (b < 0x80) return b;
  if ((b & 0xE0) == 0xC0) return TakeTrailBits(text, position, 1, b & 0x1Fu);
  if ((b & 0xF0) == 0xE0) return TakeTrailBits(text, position, 2, b & 0x0Fu);
  if ((b & 0xF8) == 0xF0) return TakeTrailBits(text, position, 3, b & 0x07u);
  return ReplacementCharacter;
}

char32_t Utf8NextCodePointValid(std::string_view text, size_t& position) {
  if (position >= text.size()) return 0;
  if (Utf8WellFormedLength(text, position) == 0) {
    // Moving one byte only lets the next call see what follows: E2 followed by a quote gives
    // U+FFFD, then the quote.
    ++position;
    return ReplacementCharacter;
  }
  return Utf8NextCodePoint(text, position);
}

void Utf8PrevCodePoint(std::string_view text, size_t& position) {
  if (position > text.size()) position = text.size();
  while (position > 0) {
    --position;
    const unsigned char b = static_cast<unsigned char>(text[position]);
    // Bytes of the form 10xxxxxx continue a sequence, so from the end of E2 82 AC the walk passes
    // two of them and stops on E2.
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
    // This branch must stay ahead of the 0xFFFF one, which would otherwise write surrogates as
    // three bytes.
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

// Copies well-formed stretches whole and puts one U+FFFD for each bad byte: "a", E2, 82, "b"
// becomes "a", two U+FFFD, "b". The bytes must not be a view of text itself, since appending may
// move its storage.
void Utf8AppendValid(std::string& text, std::string_view bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    size_t run = at;
    while (run < bytes.size()) {
      const size_t length = Utf8WellFormedLength(bytes, run);
      if (length == 0) break;
      run += length;
    }
    text.append(bytes.substr(at, run - at));
    if (run < bytes.size()) {
      Utf8AppendCodePoint(text, ReplacementCharacter);
      ++run;
    }
    at = run;
  }
}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (bytes.starts_with(kMark)) bytes.remove_prefix(kMark.size());
  return bytes;
}

}  // namespace lumora
