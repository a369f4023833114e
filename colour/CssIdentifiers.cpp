/*
 * Turns colour names into text that can stand inside a CSS identifier, and reads such text back.
 * Both directions work byte by byte and share AppendUtf8 for characters that need encoding. The
 * delimiter search works on the raw CSS and has to run before the escapes are read, since
 * afterwards an escaped ";" looks like a real one.
 */
#include "colour/CssIdentifiers.h"

namespace tintwell {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsNameByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c >= 0x80;
}

bool IsCssBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string EscapeCssName(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(name.size() + name.size() / 4);
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) {
      AppendUtf8(escaped, kReplacement);
    } else if (IsNameByte(byte)) {
      escaped += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      // The blank ends the escape, so a hexadecimal digit after it stays a letter.
      escaped += '\\';
      // Codes below 0x10 get a single digit: a line feed becomes "\a " and 0x1F becomes "\1f ".
      if (byte >= 0x10) escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
      escaped += ' ';
    } else {
      escaped += '\\';
      escaped += c;
    }
  }
  return escaped;
}

std::string ReadCssName(std::string_view written) {
  std::size_t i = 0;
  while (i < written.size() && IsCssBlank(written[i])) ++i;
  std::string name;
  // The length without the blanks that end the name unescaped.
  std::size_t kept = 0;
  while (i < written.size()) {
    const char c = written[i++];
    // A backslash with nothing after it escapes nothing and stays in the name.
    if (c != '\\' || i == written.size()) {
      name += c;
      if (!IsCssBlank(c)) kept = name.size();
      continue;
    }
    if (HexValue(written[i]) < 0) {
      name += written[i++];
      kept = name.size();
      continue;
    }
    char32_t code = 0;
    // Six digits at most, so the code cannot overflow. In "\41 b" the digits give "A", the blank
    // is swallowed and "b" follows, so the name is "Ab".
    for (int digits = 0; digits < 6 && i < written.size() && HexValue(written[i]) >= 0; ++digits)
      code = code * 16 + static_cast<char32_t>(HexValue(written[i++]));
    if (i < written.size() && IsCssBlank(written[i])) {
      // A CR LF pair is one blank.
      if (written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n') ++i;
      ++i;
    }
    // UTF-8 has no valid form for these codes, so they are replaced before encoding.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
    AppendUtf8(name, code);
    kept = name.size();
  }
  name.resize(kept);
  return name;
}

std::size_t FindUnescaped(std::string_view text, char wanted, std::size_t from) {
  // Skipping one character is enough even for a hexadecimal escape, as its remaining digits cannot
  // equal a delimiter such as ";" or "{". The search must not start in the middle of an escape.
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
      continue;
    }
    if (text[i] == wanted) return i;
  }
  return std::string_view::npos;
}

}  // namespace tintwell
