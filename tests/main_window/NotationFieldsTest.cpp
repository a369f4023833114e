// Colour text in and out of the main window: clicks on the notation fields,
// Enter in a field, copy, automatic copy, paste and the paste button's hint.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>

#include "colour/Notations.h"
#include "platform/ActiveCtrls.h"
#include "tests/main_window/CurrentColorFixture.h"

namespace tintwell::testing {
namespace {

// Follows colour text between the clipboard, EdColor, the notation fields and the current colour.
// SetUp shows the fields and enters "#ff8000", so tests start from kOrange with notation 0
// current. Paste goes through the clipboard and the real button, while Current picks the notation
// that plain numbers are read in. The table tests set alpha and notation again for each case,
// because a successful paste can change both along with the colour. A TColor keeps red in its low
// byte, so kOrange is 255 + 128 * 256 = 33023.
constexpr TColor kOrange = 33023;  // red 255, green 128, blue 0

class NotationFieldsTest : public CurrentColorTest {
 protected:
  void SetUp() override {
    CurrentColorTest::SetUp();
    Form().btnShowAllClick();  // the fifteen fields are filled while shown
    Enter("#ff8000");
  }

  void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    Find<QToolButton>("btnPaste")->click();
  }

  // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so handlers of
  // that signal do not run.
  void Current(int notation) { Form().CopyAs->setCurrentIndex(notation); }
};

TEST_F(NotationFieldsTest, ClickOnAFieldCopiesItsDecoratedText) {
  // The field holds plain numbers; this choice makes the copy an "rgba(" text, and the alpha of 50
  // percent becomes 0.50 in it.
  Find<QComboBox>("cbRGB")->setCurrentIndex(3);
  Form().spAlpha->setValue(50);
  Click(Find<QLineEdit>("lbeRGB0"));
  EXPECT_EQ(ClipboardText(), "rgba(255,128,0,0.50)");
  EXPECT_EQ(Form().EdColor->text(), "rgba(255,128,0,0.50)");
  EXPECT_EQ(Form().btnCopy->toolTip(), "rgba(255,128,0,0.50)");
  // The click also makes the field's own notation current, moving the index from the 0 left by
  // SetUp to 3.
  EXPECT_EQ(Form().CopyAs->currentIndex(), 3);
  EXPECT_TRUE(Form().lbeRGB0->font().bold());
  EXPECT_FALSE(Form().lbeHEX0->font().bold());
  EXPECT_EQ(Form().lbeRGB0->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(NotationFieldsTest, EnterInAFieldReadsItsText) {
  QLineEdit* field = Find<QLineEdit>("lbeHSV0");
  // Hue is in degrees while saturation and value run to 255. For 255,128,0 the hue is 60 * 128 /
  // 255, about 30.
  EXPECT_EQ(field->text(), "30,255,255");
  Click(field);  // makes "HSV" current
  field->setText("120,255,255");
  ReleaseKey(field, Qt::Key_Enter);
  EXPECT_EQ(Form().pnNewColor->Color(), PackRGB(0, 255, 0));
  // EdColor shows the HSV text because HSV is the current notation after the click.
  EXPECT_EQ(Form().EdColor->text(), "120,255,255");
  EXPECT_EQ(HistoryColor(), PackRGB(0, 255, 0));
}

TEST_F(NotationFieldsTest, AutomaticCopyFollowsEveryChange) {
  // A marker text makes it visible that a colour change leaves the clipboard alone while lAuto is
  // off.
  QApplication::clipboard()->setText("untouched");
  Push(PackRGB(1, 2, 3));
  EXPECT_EQ(ClipboardText(), "untouched") << "automatic copy is off";
  lAuto = true;
  Push(PackRGB(10, 20, 30));
  EXPECT_EQ(ClipboardText(), "#0A141E");
  Form().spBlue->setValue(255);
  // Only the blue byte changes, from 1E to FF; a spin edit is copied just as a pushed colour is.
  EXPECT_EQ(ClipboardText(), "#0A14FF");
  Form().CopyAs->setCurrentIndex(3);
  // Emitted by hand because setCurrentIndex alone does not send it, and the copy is expected after
  // a user's choice.
  emit Form().CopyAs->activated(3);
  EXPECT_EQ(ClipboardText(), "10,20,255");
}

TEST_F(NotationFieldsTest, CopyButtonAndMenuCopyTheTrimmedText) {
  Form().EdColor->setText("  #123456 ");
  Form().btnCopy->click();
  EXPECT_EQ(ClipboardText(), "#123456");
  // Emptied in between so that the menu's check cannot pass on the text the button left.
  QApplication::clipboard()->clear();
  Form().muCopyColor->trigger();
  EXPECT_EQ(ClipboardText(), "#123456");
}

TEST_F(NotationFieldsTest, PasteWithoutTextShowsTheHint) {
  QApplication::clipboard()->clear();
  Form().btnPasteClick();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].caption, "Hint");
  EXPECT_EQ(prompter.messages[0].text, "There is no Text on the Clipboard");
  EXPECT_EQ(prompter.messages[0].icon, QMessageBox::Information);
  EXPECT_EQ(Form().pnNewColor->Color(), kOrange);
}

TEST_F(NotationFieldsTest, PasteButtonHintFollowsTheClipboard) {
  QApplication::clipboard()->setText("#abcdef");
  EXPECT_EQ(Form().btnPaste->toolTip(), "#abcdef");
  QApplication::clipboard()->clear();
  EXPECT_EQ(Form().btnPaste->toolTip(), "There is no Text on the Clipboard");
  // The clipboard now holds data but no text, which must give the same hint as an empty one.
  // setMimeData takes ownership of the object, so it is not deleted here.
  auto* image = new QMimeData;
  image->setImageData(QImage(2, 2, QImage::Format_RGB32));
  QApplication::clipboard()->setMimeData(image);
  EXPECT_EQ(Form().btnPaste->toolTip(), "There is no Text on the Clipboard");
}

TEST_F(NotationFieldsTest, PastedTextIsStrippedAndRead) {
  struct Case {
    int current;
    const char* clipboard;
    TColor color;
    int notation;
    int alpha;  // spAlpha afterwards
  };
  // The form of the text decides the notation, whatever is current: "#FF8000" moves 3 to 0, and
  // percent signs make cmyk 10 instead of 9. Alpha may be a fraction or a percentage, so 0.5 and
  // 50% both give 50. In the last row the blank first line is skipped, the spaces are stripped and
  // the second line of text is ignored.
  const Case cases[] = {
      {3, "#FF8000", kOrange, 0, 100},
      {3, "oklch(0.628 0.258 29.23)", PackRGB(255, 0, 0), 5, 100},
      {3, "rgba(10,20,30,0.5)", PackRGB(10, 20, 30), 3, 50},
      {3, "rgb(10 20 30)", PackRGB(10, 20, 30), 3, 100},
      {0, "rgb(10, 20, 30)", PackRGB(10, 20, 30), 3, 100},
      {0, "rgb(10 20 30 / 50%)", PackRGB(10, 20, 30), 3, 50},
      {5, "hsl(120 50% 40%)", HslRangeToColor(120, 50, 40), 8, 100},
      {8, "hsla(120,50%,40%,0.3)", HslRangeToColor(120, 50, 40), 8, 30},
      {0, "cmyk(0,255,255,0)", PackRGB(255, 0, 0), 9, 100},
      {0, "cmyk(0%,100%,100%,0%)", PackRGB(255, 0, 0), 10, 100},
      {0, "\n  #00FF00  \r\nsecond line", PackRGB(0, 255, 0), 0, 100},
  };
  for (const Case& c : cases) {
    Form().spAlpha->setValue(100);
    // Back to orange before each case: four rows in a row expect 10,20,30, and without this a
    // paste that did nothing would still pass.
    Push(kOrange);
    Current(c.current);
    Paste(c.clipboard);
    EXPECT_EQ(Form().pnNewColor->Color(), c.color) << c.clipboard;
    EXPECT_EQ(Form().CopyAs->currentIndex(), c.notation) << c.clipboard;
    EXPECT_EQ(Form().spAlpha->value(), c.alpha) << c.clipboard;
    EXPECT_EQ(HistoryColor(), c.color) << c.clipboard;
  }
}

// Enter in EdColor reads the text as the paste button does: CSS functions,
// hue units, OKLCH percentages and hex with alpha. A function without an
// alpha makes the colour opaque; other text leaves spAlpha alone.
TEST_F(NotationFieldsTest, TypedTextIsReadAsPastedTextIs) {
  struct Case {
    int current;
    const char* text;
    TColor color;
    int notation;
    int alpha;                // spAlpha afterwards, 70 before
    bool unreadable = false;  // typed, it stays in EdColor for correction
  };
  const TColor rgb = PackRGB(10, 20, 30);
  const TColor red = PackRGB(255, 0, 0);
  const TColor blue = PackRGB(0x33, 0x66, 0x99);
  // Hex alpha is scaled from 255 to percent: 80 is 128 / 255, giving 50, and the short form #3698
  // doubles its digits to 33669988, where 88 is 136 / 255, giving 53. rgb, hsl and oklch without
  // alpha give 100, but cmyk leaves the 70 alone. #33669 has five digits, which fits none of the
  // hex forms above it.
  const Case cases[] = {
      {0, "rgb(10 20 30)", rgb, ntRGB, 100},
      {5, "rgb(10, 20, 30)", rgb, ntRGB, 100},
      {0, "rgba(10 20 30 / 25%)", rgb, ntRGB, 25},
      {3, "hsl(120deg 50% 40%)", HslRangeToColor(120, 50, 40), ntHSLPercent, 100},
      {0, "oklch(62.8% 0.258 29.23deg)", red, ntOKLCH, 100},
      {9, "oklch(0.628 0.258 29.23 / 0.5)", red, ntOKLCH, 50},
      {3, "#33669980", blue, ntHashHex, 50},
      {3, "#3698", blue, ntHashHex, 53},
      {3, "#336699", blue, ntHashHex, 70},
      {0, "cmyk(0,255,255,0)", red, ntCMYK, 70},
      {3, "10,20,30", rgb, ntRGB, 70},
      {0, "OKLCH(0.6 0.2 30)", kOrange, ntHashHex, 70, true},
      {0, "#33669", kOrange, ntHashHex, 70, true},
  };
  for (const Case& c : cases) {
    // Each row runs both ways from the same starting state, so typing and pasting have to agree on
    // colour, notation and alpha.
    for (const bool typed : {true, false}) {
      SCOPED_TRACE(std::string(typed ? "typed " : "pasted ") + c.text);
      // 70 is an alpha that none of the texts names, so a value left alone can be told from one
      // set to 100.
      Form().spAlpha->setValue(70);
      Push(kOrange);
      Current(c.current);
      if (typed)
        Enter(c.text);
      else
        Paste(c.text);
      EXPECT_EQ(Form().pnNewColor->Color(), c.color);
      EXPECT_EQ(Form().CopyAs->currentIndex(), c.notation);
      EXPECT_EQ(Form().spAlpha->value(), c.alpha);
      // Text that was read is replaced by the formatted text of its notation, the same as in the
      // matching field. NotationFields uses the same index as CopyAs.
      const QString shown =
          c.unreadable ? QString(c.text) : Form().NotationFields[c.notation]->text();
      EXPECT_EQ(Form().EdColor->text(), shown);
    }
  }
}

// Text that gives no colour, pasted or entered in a field, changes nothing
// and is shown in EdColor, red, with the reason as its hint; no box opens.
TEST_F(NotationFieldsTest, UnreadableTextIsShownWithItsReasonAndChangesNothing) {
  struct Case {
    const char* text;
    int current;  // CopyAs before and after
  };
  // Whether plain numbers can be read depends on the current notation: 210,65,20 would do as RGB,
  // but it is no hex text, and CMYK takes four numbers.
  const Case cases[] = {{"OKLCH(0.6 0.2 30)", ntHashHex},
                        {"rgb(10,20)", ntHashHex},
                        {"rgb(300, 20, 30)", ntRGB},
                        {"hsla(400, 50%, 40%, 0.25)", ntHSLPercent},
                        {"steelblue", ntRGB},
                        // An "HSL %" copy read with another notation current.
                        {"210,65,20", ntHashHex},
                        {"210,65,20", ntCMYK}};
  // One check for both ways in; `how` names the way in the failure message. The hint is compared
  // only by its opening because the reason after it varies with the text.
  const auto expectRefused = [&](const Case& c, const std::string& how) {
    const std::string name = how + " " + c.text;
    EXPECT_EQ(Form().pnNewColor->Color(), kOrange) << name;
    EXPECT_EQ(Form().spAlpha->value(), 100) << name;
    EXPECT_EQ(Form().CopyAs->currentIndex(), c.current) << name;
    EXPECT_EQ(Form().EdColor->text(), c.text) << name;
    EXPECT_TRUE(Form().EdColor->Unreadable()) << name;
    EXPECT_TRUE(Form().EdColor->toolTip().startsWith(
        QString("Tintwell cannot read \"%1\" as a color.").arg(c.text)))
        << name << ": " << Form().EdColor->toolTip().toStdString();
  };
  // No click comes before Enter in this field, since a click would make its own notation current
  // and undo the one set for the case.
  QLineEdit* field = Form().lbeINT;
  // The colour is not set again between cases, so it has to survive all fourteen refusals from
  // SetUp onwards.
  for (const Case& c : cases) {
    Form().spAlpha->setValue(100);
    Current(c.current);
    Paste(c.text);
    expectRefused(c, "paste");
    field->setText(c.text);
    ReleaseKey(field, Qt::Key_Return);
    expectRefused(c, "enter in a field");
    // The field keeps the refused text too, instead of going back to the current colour.
    EXPECT_EQ(field->text(), c.text);
  }
  // The history still ends at orange, so no refused text was recorded.
  EXPECT_EQ(HistoryColor(), kOrange);
  EXPECT_TRUE(prompter.messages.empty());
  // The next colour shown clears the mark and the hint.
  Paste("#00FF00");
  EXPECT_FALSE(Form().EdColor->Unreadable());
  EXPECT_EQ(Form().EdColor->toolTip(), "#00FF00");
}

TEST_F(NotationFieldsTest, DropDownWidensToTheWidestItem) {
  TVRLColorComboBoxEX* combo = Form().VRLColorComboBoxEX;
  combo->SetColorList(StringList{"A,1 1 1"});
  // Called after each SetColorList so that it measures the new items. A short item leaves the list
  // as wide as the box itself.
  Form().DropDownWidth();
  EXPECT_EQ(combo->view()->minimumWidth(), combo->width());
  // 120 wide letters make the item longer than the box, so the text decides the width.
  const QString wide(120, 'W');
  combo->SetColorList(StringList{"A,1 1 1", (wide + ",2 2 2").toStdString()});
  Form().DropDownWidth();
  // The whole line is measured, numbers included, in the box's own font; the fixed parts then add
  // 55 + 10 + 48 = 113 pixels.
  const int text = QFontMetrics(combo->font()).horizontalAdvance(wide + ",2 2 2");
  EXPECT_EQ(combo->view()->minimumWidth(), text + 55 + 10 + 48) << "half of 95 rounds to 48";
}

}  // namespace
}  // namespace tintwell::testing
