#include "colour/ListLineDisplay.h"

#include <algorithm>
#include <cstddef>

#include "colour/StringList.h"

namespace tintwell {

namespace {

const QString kEllipsis = QString(QChar(0x2026));

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The part of the text that can be shown, and whether anything was left out.
struct TShownPart {
  std::string_view bytes;
  bool cut = false;
};

// The first maxLength characters. Read as UTF-8 a character takes at most
// four bytes, so no more than that is looked at.
TShownPart ShownPart(std::string_view text, int maxLength, bool utf8) {
  const std::size_t limit = static_cast<std::size_t>(std::max(maxLength, 0));
  std::size_t end = std::min(text.size(), utf8 ? limit * 4 : limit);
  if (utf8) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < end; ++i) {
      if (IsContinuationByte(text[i])) continue;
      if (characters == limit) {
        end = i;
        break;
      }
      ++characters;
    }
  }
  return {text.substr(0, end), end < text.size()};
}

QString Decode(const TShownPart& part, bool utf8) {
  const auto size = static_cast<qsizetype>(part.bytes.size());
  QString text = utf8 ? QString::fromUtf8(part.bytes.data(), size)
                      : QString::fromLatin1(part.bytes.data(), size);
  if (part.cut) text += kEllipsis;
  return text;
}

// End of the name field: the first separator outside double quotes, or npos.
std::size_t NameEnd(std::string_view line, char separator) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"')
      quoted = !quoted;
    else if (!quoted && line[i] == separator)
      return i;
  }
  return std::string_view::npos;
}

}  // namespace

QString BoundedListText(std::string_view bytes, int maxLength) {
  const TShownPart asUtf8 = ShownPart(bytes, maxLength, true);
  if (IsValidUtf8(asUtf8.bytes)) return Decode(asUtf8, true);
  return Decode(ShownPart(bytes, maxLength, false), false);
}

QString ListLineDisplayText(std::string_view line, std::string_view separator) {
  // Only a one-character separator splits a line, as in the field splitter.
  const std::size_t nameEnd =
      separator.size() == 1 ? NameEnd(line, separator.front()) : std::string_view::npos;
  const std::string_view name = line.substr(0, nameEnd);
  const std::string_view value =
      nameEnd == std::string_view::npos ? std::string_view() : line.substr(nameEnd + 1);
  const TShownPart nameUtf8 = ShownPart(name, kMaxShownNameLength, true);
  const TShownPart valueUtf8 = ShownPart(value, kMaxShownValueLength, true);
  // One reading for the whole line, as the list's own decoding has.
  const bool utf8 = IsValidUtf8(nameUtf8.bytes) && IsValidUtf8(valueUtf8.bytes);
  QString text =
      utf8 ? Decode(nameUtf8, true) : Decode(ShownPart(name, kMaxShownNameLength, false), false);
  if (nameEnd == std::string_view::npos) return text;
  text += QString::fromLatin1(separator.data(), 1);
  text +=
      utf8 ? Decode(valueUtf8, true) : Decode(ShownPart(value, kMaxShownValueLength, false), false);
  return text;
}

}  // namespace tintwell
