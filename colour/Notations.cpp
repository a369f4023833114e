/*
 * Strips surrounding blanks and control characters from colour text and folds a locale's decimal
 * point to a comma or a full stop.
 */
#include "colour/Notations.h"

#include <QLocale>

namespace tintwell {

std::string_view TrimColorText(std::string_view text) {
  // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from being trimmed.
  auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) < 33; };
  while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

std::string DecimalSeparatorOf(const QLocale& locale) {
  return locale.decimalPoint() == QStringLiteral(",") ? std::string(",") : std::string(".");
}

std::string SystemDecimalSeparator() { return DecimalSeparatorOf(QLocale::system()); }

}  // namespace tintwell
