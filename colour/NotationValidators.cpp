#include "colour/NotationValidators.h"

#include <QRegularExpression>
#include <QString>
#include <string>

namespace tintwell {

namespace {

// "$" would also match before a final line feed, and "\s" would also take a vertical tab, so the
// patterns end with "\z" and spell white space out.
constexpr std::string_view kSpace = "[ \\t\\n\\r\\f]*";
constexpr std::string_view kByteNumber = "(25[0-5]|2[0-4][0-9]|1[0-9]{2}|[0-9]{1,2})";
constexpr std::string_view kPercentNumber = "(100|[1-9][0-9]|[0-9])";

// Four numbers with optional white space around each comma, as bare numbers or in "cmyk(...)".
std::string FourNumbersPattern(std::string_view number) {
  const std::string space(kSpace);
  const std::string comma = space + "," + space;
  const std::string four = std::string(number) + comma + std::string(number) + comma +
                           std::string(number) + comma + std::string(number);
  return "^(cmyk\\(" + space + four + space + "\\)|" + four + ")\\z";
}

QRegularExpression CaseInsensitive(std::string_view pattern) {
  return QRegularExpression(
      QString::fromUtf8(pattern.data(), static_cast<qsizetype>(pattern.size())),
      QRegularExpression::CaseInsensitiveOption);
}

bool Matches(const QRegularExpression& expression, std::string_view text) {
  return expression.match(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
      .hasMatch();
}

// Every notation is ASCII; without this the engine's Unicode case folding would let the Kelvin
// sign stand for the "k" of "cmyk(".
bool MatchesNotation(const QRegularExpression& expression, std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return Matches(expression, text);
}

}  // namespace

bool MatchesRegex(std::string_view text, std::string_view pattern) {
  const QRegularExpression expression = CaseInsensitive(pattern);
  return expression.isValid() && Matches(expression, text);
}

// Compiled once each: the parser runs them on every keystroke of the edit field.
bool IsHashHexColor(std::string_view text) {
  static const QRegularExpression expression =
      CaseInsensitive("^#[0-9A-Fa-f]{3}([0-9A-Fa-f]{3})?\\z");
  return MatchesNotation(expression, text);
}

bool IsPlainHexColor(std::string_view text) {
  static const QRegularExpression expression =
      CaseInsensitive("^[0-9A-Fa-f]{3}([0-9A-Fa-f]{3})?\\z");
  return MatchesNotation(expression, text);
}

bool Is0xHexColor(std::string_view text) {
  static const QRegularExpression expression =
      CaseInsensitive("^0x([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})\\z");
  return MatchesNotation(expression, text);
}

bool IsDollarHexColor(std::string_view text) {
  static const QRegularExpression expression =
      CaseInsensitive("^\\$([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})\\z");
  return MatchesNotation(expression, text);
}

bool IsCmykColor(std::string_view text) {
  static const QRegularExpression expression = CaseInsensitive(FourNumbersPattern(kByteNumber));
  return MatchesNotation(expression, text);
}

bool IsCmykPercentColor(std::string_view text) {
  static const QRegularExpression expression = CaseInsensitive(FourNumbersPattern(kPercentNumber));
  return MatchesNotation(expression, text);
}

}  // namespace tintwell
