// The bounded text that widgets are given of a colour-list line.

#include <gtest/gtest.h>

#include <string>

#include "colour/ListLineDisplay.h"

namespace tintwell {
namespace {

const QString kEllipsis = QString(QChar(0x2026));

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

TEST(ListLineDisplay, LinesWithinTheBoundsComeBackWhole) {
  // The last line has a name and a value of exactly the permitted lengths, so the bounds are
  // inclusive. Lines without a separator or with too many of them must come back unchanged too.
  for (const std::string& line : std::initializer_list<std::string>{
           "Snow,255 250 250", "", "no value", "\"Quoted, name\",1 2 3", "Odd,1,2,3",
           std::string(kMaxShownNameLength, 'n') + "," + std::string(kMaxShownValueLength, '9')}) {
    EXPECT_EQ(ListLineDisplayText(line), Utf8(line)) << line;
  }
  // The byte FC followed by "n" is not valid UTF-8, so the line is read as Latin-1.
  EXPECT_EQ(ListLineDisplayText("Gr\xFCn,0 128 0"), Utf8("Gr\xC3\xBCn,0 128 0"))
      << "a Latin-1 line shows its letters";
}

TEST(ListLineDisplay, NameAndValueAreCutApart) {
  // One character over the bound is the shortest text that must be cut.
  const std::string longName(kMaxShownNameLength + 1, 'n');
  const std::string longValue(kMaxShownValueLength + 1, '9');
  const QString shownName = QString(kMaxShownNameLength, 'n') + kEllipsis;
  const QString shownValue = QString(kMaxShownValueLength, '9') + kEllipsis;
  EXPECT_EQ(ListLineDisplayText(longName + ",1 2 3"), shownName + ",1 2 3");
  EXPECT_EQ(ListLineDisplayText("Snow," + longValue), "Snow," + shownValue);
  EXPECT_EQ(ListLineDisplayText(longName), shownName) << "a line without separator";
  // The opening quote, "a" and the comma use up three characters of the name's bound, so three
  // fewer "n" fit. The closing quote falls to the cut.
  EXPECT_EQ(ListLineDisplayText("\"a," + longName + "\",1 2 3"),
            "\"a," + QString(kMaxShownNameLength - 3, 'n') + kEllipsis + ",1 2 3")
      << "a separator inside quotes belongs to the name";
  EXPECT_EQ(ListLineDisplayText("a;b,1 2 3", ";"), "a;b,1 2 3");
  EXPECT_EQ(ListLineDisplayText(longName + ";1", ";"), shownName + ";1");
}

TEST(ListLineDisplay, ACutNeverSplitsACharacter) {
  // Three bytes a character in UTF-8; as Latin-1 the same line is one letter
  // a byte.
  std::string name;
  // The loop includes its upper end and so adds one character more than the bound allows.
  for (int i = 0; i <= kMaxShownNameLength; ++i) name += "\xE2\x82\xAC";
  const QString shown = ListLineDisplayText(name + ",1 2 3");
  EXPECT_EQ(shown, QString(kMaxShownNameLength, QChar(0x20AC)) + kEllipsis + ",1 2 3");
  const std::string latin1(kMaxShownNameLength + 5, '\xE9');
  EXPECT_EQ(ListLineDisplayText(latin1 + ",1 2 3"),
            QString(kMaxShownNameLength, QChar(0xE9)) + kEllipsis + ",1 2 3");
  // Each of these characters takes two QChar units, a surrogate pair. A cut by units would leave
  // half a pair before the ellipsis.
  EXPECT_EQ(BoundedListText("\xF0\x9F\x8E\xA8\xF0\x9F\x8E\xA8", 1),
            QString::fromUtf8("\xF0\x9F\x8E\xA8") + kEllipsis)
      << "a character outside the basic plane counts once";
}

TEST(ListLineDisplay, AMegabyteLineGivesAShortText) {
  const std::string line = std::string(4 * 1024 * 1024, 'x') + ",1 2 3";
  const QString shown = ListLineDisplayText(line);
  // The 3 allows for the separator and one ellipsis each for name and value.
  EXPECT_LE(shown.size(), kMaxShownNameLength + kMaxShownValueLength + 3);
  EXPECT_TRUE(shown.endsWith(kEllipsis + ",1 2 3"));
  EXPECT_EQ(BoundedListText(line, 10), QString(10, 'x') + kEllipsis);
}

}  // namespace
}  // namespace tintwell
