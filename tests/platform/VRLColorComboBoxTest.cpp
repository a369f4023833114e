// The named-colour combo box: item lines, HTMLcolor and SelectColor.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "colour/ListLineDisplay.h"
#include "platform/vrlColorComboBoxEX.h"

namespace tintwell {
namespace {

// Each test gets a fresh box whose lines hold a name, then red, green and blue in decimal. Black
// comes last, and the last line is the one SetHTMLcolor overwrites when no item has the wanted
// colour, so the order matters.
class VRLColorComboBox : public ::testing::Test {
 protected:
  void SetUp() override { combo.SetColorList(StringList{"Snow,255 250 250", "Black,0 0 0"}); }
  TVRLColorComboBoxEX combo;
};

TEST_F(VRLColorComboBox, WritingTheListSelectsItemZeroAndReadsItsColour) {
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.HTMLcolor(), "#FFFAFA");
  EXPECT_EQ(combo.ComboColor(), PackRGB(255, 250, 250));
  EXPECT_EQ(combo.ItemName(1), "Black");
}

// #000000 matches Black, which is just selected. #123456 matches no item, so the last line takes
// the value 18 52 86 (hex 12, 34, 56) but keeps its name.
TEST_F(VRLColorComboBox, HtmlColorSelectsOrRewritesTheLastLine) {
  ASSERT_TRUE(combo.SetHTMLcolor("#000000"));
  EXPECT_EQ(combo.currentIndex(), 1);
  // Leaves item 1, so the index 1 checked below must come from SetHTMLcolor.
  combo.setCurrentIndex(0);
  ASSERT_TRUE(combo.SetHTMLcolor("#123456"));
  EXPECT_EQ(combo.ColorList()[1], "Black,18 52 86");
  EXPECT_EQ(combo.itemText(1), "Black,18 52 86");
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_EQ(combo.HTMLcolor(), "#123456");
}

// Quoting follows CSV: a quoted name may hold commas, and a doubled quote stands for one. The
// rewrite replaces what follows the closing quote; cutting at the first comma would lose Bob.
TEST_F(VRLColorComboBox, ARewrittenLineKeepsANameWithCommasOrQuotesWhole) {
  combo.SetColorList(StringList{"Snow,255 250 250", "\"Say \"\"hi\"\", Bob\",1 2 3"});
  ASSERT_TRUE(combo.SetHTMLcolor("#123456"));
  EXPECT_EQ(combo.ColorList()[1], "\"Say \"\"hi\"\", Bob\",18 52 86");
  EXPECT_EQ(combo.ItemName(1), "Say \"hi\", Bob");
  EXPECT_EQ(combo.ItemColor(1), PackRGB(18, 52, 86));
}

// New text is compared with the text last stored, not with the selected item. setCurrentIndex(1)
// leaves that text at #FFFAFA, so the same text again does nothing, while #fffafa differs by case
// and selects Snow.
TEST_F(VRLColorComboBox, SameTextSelectsOnceAndTheComparisonHeedsCase) {
  ASSERT_TRUE(combo.SetHTMLcolor("#FFFAFA"));
  combo.setCurrentIndex(1);
  ASSERT_TRUE(combo.SetHTMLcolor("#FFFAFA"));
  EXPECT_EQ(combo.currentIndex(), 1) << "unchanged text selects nothing";
  ASSERT_TRUE(combo.SetHTMLcolor("#fffafa"));
  EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(VRLColorComboBox, OnlyTheStartOfAHugeLineIsRead) {
  // The name has 71680 characters and reading stops at 65536, before the comma and the value.
  const std::string hugeName(70 * 1024, 'x');
  combo.SetColorList(StringList{"Snow,255 250 250", hugeName + ",1 2 3"});
  EXPECT_EQ(combo.ItemName(1), hugeName.substr(0, 64 * 1024));
  EXPECT_EQ(combo.ItemColor(1), clBlack) << "its colour lies past what the box reads";
}

TEST_F(VRLColorComboBox, AMegabyteLineGivesItsItemABoundedText) {
  const std::string hugeName(4 * 1024 * 1024, 'x');
  combo.SetColorList(StringList{"Snow,255 250 250", hugeName + ",1 2 3"});
  const QString shown = combo.itemText(1);
  EXPECT_LE(shown.size(), kMaxShownNameLength + kMaxShownValueLength + 3);
  EXPECT_TRUE(shown.startsWith("xxx") && shown.endsWith(",1 2 3"));
  EXPECT_EQ(combo.ColorList()[1].size(), hugeName.size() + 6) << "the list keeps the line whole";
  // No line holds 4 5 6, so the last one is rewritten and its item gets a new text, which needs
  // the same bound.
  combo.SelectColor(PackRGB(4, 5, 6));
  EXPECT_LE(combo.itemText(1).size(), kMaxShownNameLength + kMaxShownValueLength + 3)
      << "a rewritten line too";
}

TEST_F(VRLColorComboBox, TheLaterOfTwoEqualColoursIsSelected) {
  // D is last and differs, so index 2 proves a match; a missed one would rewrite D and select 3.
  combo.SetColorList(StringList{"A,1 2 3", "B,9 9 9", "C,1 2 3", "D,0 0 0"});
  combo.SelectColor(PackRGB(1, 2, 3));
  EXPECT_EQ(combo.currentIndex(), 2);
}

TEST_F(VRLColorComboBox, NonHexHtmlIsRefusedAndKeepsTheText) {
  combo.setCurrentIndex(1);
  EXPECT_FALSE(combo.SetHTMLcolor("#GG0000"));
  EXPECT_EQ(combo.HTMLcolor(), "#FFFAFA");
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_TRUE(combo.SetHTMLcolor(""));  // stands for #000000
  EXPECT_EQ(combo.HTMLcolor(), "#000000");
}

TEST_F(VRLColorComboBox, UnreadableLinesFailQuietly) {
  // In turn: no comma, a part that is no number, and a red past 255, where 300 & 0xFF leaves 44.
  combo.SetColorList(StringList{"no value", "Odd,1 x 3", "\"Quoted, name\",300 0 0"});
  EXPECT_EQ(combo.ItemColor(0), clBlack);
  EXPECT_EQ(combo.ItemColor(1), clBlack);
  EXPECT_EQ(combo.ItemColor(2), PackRGB(300 & 0xFF, 0, 0)) << "only the low 8 bits count";
  EXPECT_EQ(combo.ItemName(2), "Quoted, name");
  EXPECT_EQ(combo.ItemColor(99), clBlack);
  EXPECT_EQ(combo.ItemName(-1), "");
}

TEST_F(VRLColorComboBox, Latin1NamesShowTheirLetters) {
  // A lone FC byte is not valid UTF-8 and is read as Latin-1; C3 BC is the same letter in UTF-8.
  combo.SetColorList(StringList{"Gr\xFCn,0 128 0", "Gr\xC3\xBCn,0 128 0"});
  EXPECT_EQ(combo.itemText(0), QString::fromUtf8("Gr\xC3\xBCn,0 128 0"));
  EXPECT_EQ(combo.itemText(1), QString::fromUtf8("Gr\xC3\xBCn,0 128 0"));
}

TEST_F(VRLColorComboBox, AChoiceReadsTheItemBeforeTheChangeSignal) {
  std::string seen;
  QObject::connect(&combo, &TVRLColorComboBoxEX::Change, [&] { seen = combo.HTMLcolor(); });
  combo.ItemColor(0);
  // Plays the user's pick, as QComboBox sends no activated signal when code sets the index.
  emit combo.activated(1);
  EXPECT_EQ(seen, "#000000");
}

TEST_F(VRLColorComboBox, SwatchSpansTheItemWithoutNames) {
  combo.SetShowNames(false);
  QImage image(200, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  combo.DrawItem(painter, 0, QRect(0, 0, 200, 30), false, combo.palette());
  painter.end();
  EXPECT_EQ(image.pixelColor(3, 15), QColor(Qt::black)) << "the frame 3 px in";
  EXPECT_EQ(image.pixelColor(100, 15), QColor(255, 250, 250));
  EXPECT_EQ(image.pixelColor(196, 15), QColor(Qt::black)) << "the frame ends 3 px before the edge";
  EXPECT_EQ(image.pixelColor(197, 15), QColor(Qt::white));
}

// The closed box of the main window is 170 wide with a swatch to x 95: a
// long name takes room from the swatch instead of being clipped.
TEST_F(VRLColorComboBox, ALongNameNarrowsTheSwatchToShowWhole) {
  combo.SetColorList(StringList{"Alice Blue,0 0 255", "Red,255 0 0"});
  combo.SetRectWidth(95);
  combo.SetSpacing(8);
  for (const int item : {0, 1}) {
    QImage image(150, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int nameWidth =
        painter.fontMetrics().horizontalAdvance(QString::fromStdString(combo.ItemName(item)));
    combo.DrawItem(painter, item, QRect(0, 0, 150, 24), false, combo.palette());
    painter.end();
    // The name, 8 px of spacing and a 3 px right margin come off the 150 px. A 60 px name ends the
    // swatch at 79; a 30 px name would allow 109, so the set width of 95 holds.
    const int swatchEnd = std::min(95, 150 - 3 - nameWidth - 8);
    SCOPED_TRACE(item);
    EXPECT_EQ(image.pixelColor(swatchEnd - 1, 12), QColor(Qt::black)) << "the swatch's frame";
    EXPECT_EQ(image.pixelColor(swatchEnd + 2, 12), QColor(Qt::white)) << "the gap to the name";
  }
}

TEST(VRLColorComboBoxText, UnitFunctions) {
  EXPECT_EQ(SpacedRGBText(PackRGB(18, 52, 86)), "18 52 86");
  EXPECT_EQ(ColorValueToHtml(PackRGB(255, 128, 0)), "#FF8000");
  TColor color = 0;
  ASSERT_TRUE(HtmlToColorValue("#ff8000", color));
  EXPECT_EQ(color, PackRGB(255, 128, 0));
  EXPECT_FALSE(HtmlToColorValue("#12345z", color));
}

}  // namespace
}  // namespace tintwell
