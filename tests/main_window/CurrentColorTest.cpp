// The current colour: the pickers and spin edits stay in step, the alpha
// controls, random, invert, the colour dialog and the named-colour choice.

#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QToolButton>

#include "colour/ColorTextForms.h"
#include "main_window/PanelUndoRedo.h"
#include "platform/ActiveCtrls.h"
#include "platform/ColorDialog.h"
#include "tests/main_window/CurrentColorFixture.h"

namespace tintwell::testing {
namespace {

// Works the controls of the current colour as a user would and checks that panel, text field, spin
// edits, pickers and history end on one colour. Typed colours go in through Enter, which needs the
// key release to take effect, while Push sets the panel and then the controls, as the program's
// own callers do. During a drag or an HSV edit the HSV side moves at once, and the RGB side and
// the text follow on the release. Many tests start from kOrange, because its three channels differ
// and its saturation and value are both full.
constexpr TColor kOrange = 33023;  // red 255, green 128, blue 0

TEST_F(CurrentColorTest, EnterInEdColorSetsEveryControl) {
  Enter("#ff8000");
  EXPECT_EQ(Find<QSpinBox>("spRed")->value(), 255);
  EXPECT_EQ(Find<QSpinBox>("spGreen")->value(), 128);
  EXPECT_EQ(Find<QSpinBox>("spBlue")->value(), 0);
  // Hue is in degrees and the other two run to 255: 60 * 128 / 255 is about 30.1, shown as 30.
  EXPECT_EQ(Find<QSpinBox>("spEditH")->value(), 30);
  EXPECT_EQ(Find<QSpinBox>("spEditS")->value(), 255);
  EXPECT_EQ(Find<QSpinBox>("spEditV")->value(), 255);
  // The field is written back from the colour, so the typed lower case returns as capitals.
  EXPECT_EQ(Find<QLineEdit>("EdColor")->text(), "#FF8000");
  EXPECT_EQ(Form().pnNewColor->Color(), kOrange);
  EXPECT_EQ(HistoryColor(), kOrange) << "the history took the colour";
  EXPECT_EQ(Find<QSpinBox>("spEditH")->toolTip(), QString::fromUtf8("Hue = 30\u00B0 "));
  EXPECT_EQ(Find<QSpinBox>("spEditS")->toolTip(), "Saturation = 255 ");
  EXPECT_EQ(Find<QSpinBox>("spEditV")->toolTip(), "Value = 255 ");
  EXPECT_EQ(Form().EdColor->toolTip(), "#FF8000") << "the hint follows the text";
}

// Red means "cannot read this", never just "has the focus"; Enter on such a
// text says so in the field's hint, without a box, and leaves both the colour
// and the text for correction.
TEST_F(CurrentColorTest, UnreadableTextIsMarkedKeptAndReportedOnEnter) {
  Enter("#ff8000");
  TActiveEdit& field = *Form().EdColor;
  const auto textColour = [&field] { return field.palette().color(QPalette::Text); };
  Form().activateWindow();
  field.setFocus();
  field.selectAll();
  // insert replaces the selection, leaving five hex digits, which is no colour. The "0" inserted
  // next lands at the cursor and completes the sixth digit, so the mark must go with that one
  // keystroke.
  field.insert("#ff800");
  EXPECT_TRUE(field.Unreadable());
  EXPECT_EQ(textColour(), QColor(Qt::red));
  field.insert("0");
  EXPECT_FALSE(field.Unreadable());
  EXPECT_NE(textColour(), QColor(Qt::red));

  field.selectAll();
  field.insert("tomato");
  ReleaseKey(&field, Qt::Key_Return);
  EXPECT_EQ(Form().pnNewColor->Color(), kOrange);
  EXPECT_EQ(field.text(), "tomato");
  EXPECT_EQ(textColour(), QColor(Qt::red));
  EXPECT_EQ(field.toolTip(), "Tintwell cannot read \"tomato\" as a color.");
  EXPECT_TRUE(prompter.messages.empty());

  // Two numbers are too few for a colour. Since the text has a comma, the hint gains a second line
  // naming the chosen notation, which "tomato" above did not get.
  Enter("10,20");
  EXPECT_EQ(field.text(), "10,20");
  EXPECT_TRUE(field.Unreadable());
  EXPECT_EQ(field.toolTip(),
            "Tintwell cannot read \"10,20\" as a color.\nValues with commas are read in the "
            "chosen notation, now \"# hex\".");
  EXPECT_EQ(Form().pnNewColor->Color(), kOrange);
  EXPECT_TRUE(prompter.messages.empty());
  // A colour the program shows is never marked.
  Enter("#00ff00");
  EXPECT_FALSE(field.Unreadable());
  EXPECT_EQ(field.text(), "#00FF00");
  EXPECT_NE(textColour(), QColor(Qt::red));
}

TEST_F(CurrentColorTest, OklchWithDecimalCommasIsReadAndShownWithCommas) {
  // The notation has to be chosen before the text is entered, because values with commas are read
  // in the chosen one. Here blanks part the components and the commas are decimal signs: 0.628,
  // 0.258 and 29.23.
  Form().CopyAs->setCurrentIndex(5);
  Enter("0,628 0,258 29,23");
  EXPECT_EQ(Form().pnNewColor->Color(), PackRGB(255, 0, 0));
  EXPECT_FALSE(Form().EdColor->text().contains('.')) << Form().EdColor->text().toStdString();
}

TEST_F(CurrentColorTest, EveryPushEndsWithThePanelHoldingThePushedColour) {
  // The fixed seed gives the same colours on each run, so the index printed by a failure leads
  // back to the same colour.
  QRandomGenerator random(20240611);
  AllValuesHidden = true;  // the fifteen fields are not what this checks
  for (int i = 0; i < 10000; ++i) {
    // The upper bound is exclusive, so the colours run from 0 to 0xFFFFFF.
    const TColor color = static_cast<TColor>(random.bounded(0x1000000));
    Push(color);
    ASSERT_EQ(Form().pnNewColor->Color(), color) << i;
    ASSERT_EQ(Form().EdColor->text().toStdString(), "#" + ColorToHex(color)) << i;
    ASSERT_EQ(Form().spRed->value(), color & 0xFF);
    ASSERT_EQ(Form().spGreen->value(), (color >> 8) & 0xFF);
    ASSERT_EQ(Form().spBlue->value(), (color >> 16) & 0xFF);
  }
}

TEST_F(CurrentColorTest, TypedComponentsLeaveThePanelOnTheTypedColour) {
  QRandomGenerator random(7);
  AllValuesHidden = true;
  for (int i = 0; i < 2000; ++i) {
    // Takes red, green and blue in turn. Each step changes one component and must leave the other
    // two as they stand, which a detour through rounded HSV values could spoil.
    QSpinBox* spin = std::array{Form().spRed, Form().spGreen, Form().spBlue}[i % 3];
    spin->setValue(static_cast<int>(random.bounded(256)));
    const TColor shown =
        PackRGB(Form().spRed->value(), Form().spGreen->value(), Form().spBlue->value());
    ASSERT_EQ(Form().pnNewColor->Color(), shown) << i;
    ASSERT_EQ(Form().EdColor->text().toStdString(), "#" + ColorToHex(shown)) << i;
  }
}

TEST_F(CurrentColorTest, PushingTheShownColourRaisesNoChange) {
  Push(kOrange);
  // Text set without an Enter does not change the colour. It serves as a marker: if
  // SetColorControls rewrote the field, the marker would be gone.
  Form().EdColor->setText("left alone");
  // Counting starts after the Push above, so the changes that Push itself raised are not in the
  // total.
  int changes = 0;
  for (TColorTrackBar* picker : std::initializer_list<TColorTrackBar*>{
           Form().RedColorPicker, Form().GreenColorPicker, Form().BlueColorPicker,
           Form().HueColorPicker, Form().SatColorPicker, Form().LVColorPicker})
    QObject::connect(picker, &TColorTrackBar::Change, [&] { ++changes; });
  Form().SetColorControls(kOrange);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Form().EdColor->text(), "left alone");
}

TEST_F(CurrentColorTest, DraggingSaturationMovesOnlyThePanelUntilRelease) {
  Push(kOrange);
  const QString before = Form().EdColor->text();
  TSColorPicker* saturation = Form().SatColorPicker;
  // This point is the zero end of the slider. Saturation 0 at value 255 is white, whatever the
  // hue.
  Mouse(saturation, QEvent::MouseButtonPress, {6, 5}, Qt::LeftButton);
  EXPECT_EQ(Form().spEditS->value(), 0);
  EXPECT_EQ(Form().pnNewColor->Color(), PackRGB(255, 255, 255)) << "no saturation at full value";
  EXPECT_EQ(Form().EdColor->text(), before);
  EXPECT_EQ(Form().spRed->value(), 255);
  // Blue tells the two states apart, 0 in orange and 255 in white; red is 255 in both.
  EXPECT_EQ(Form().spBlue->value(), 0) << "RGB waits for the release";
  Mouse(saturation, QEvent::MouseButtonRelease, {6, 5}, Qt::NoButton);
  EXPECT_EQ(Form().EdColor->text(), "#FFFFFF");
  EXPECT_EQ(Form().spBlue->value(), 255);
  EXPECT_EQ(HistoryColor(), PackRGB(255, 255, 255));
}

TEST_F(CurrentColorTest, DraggingHueShowsTheNewHueInThePanelAtOnce) {
  Push(kOrange);  // hue 30 at full saturation and value
  THColorPicker* hue = Form().HueColorPicker;
  // Position 0 is hue 0, which at full saturation and value is pure red. Green therefore has to
  // fall from 128 to 0, but not before the release.
  Mouse(hue, QEvent::MouseButtonPress, {0, 5}, Qt::LeftButton);
  EXPECT_EQ(Form().spEditH->value(), 0);
  EXPECT_EQ(Form().pnNewColor->Color(), PackRGB(255, 0, 0));
  EXPECT_EQ(Form().EdColor->text(), "#FF8000");
  EXPECT_EQ(Form().spGreen->value(), 128) << "RGB waits for the release";
  Mouse(hue, QEvent::MouseButtonRelease, {0, 5}, Qt::NoButton);
  EXPECT_EQ(Form().EdColor->text(), "#FF0000");
  EXPECT_EQ(Form().spGreen->value(), 0);
  EXPECT_EQ(HistoryColor(), PackRGB(255, 0, 0));
}

TEST_F(CurrentColorTest, ArrowKeysOnAPickerEndLikeAMouseGesture) {
  Push(kOrange);
  const int undoBefore = Form().pnUndoRedo->UndoCount();
  // The press moves the picker and the release ends the gesture, so both are needed for the colour
  // to reach the history.
  auto step = [](QWidget* picker, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(picker, &press);
    ReleaseKey(picker, key);
  };
  step(Form().LVColorPicker, Qt::Key_Home);  // value 0: black
  EXPECT_EQ(Form().pnNewColor->Color(), clBlack);
  EXPECT_EQ(Form().EdColor->text(), "#000000");
  EXPECT_EQ(Form().spRed->value(), 0);
  EXPECT_EQ(HistoryColor(), clBlack);
  // Starts from black, so one step to the right raises green from 0 to 1.
  step(Form().GreenColorPicker, Qt::Key_Right);
  EXPECT_EQ(HistoryColor(), PackRGB(0, 1, 0));
  // Two finished gestures make two undo entries, one for each step above.
  EXPECT_EQ(Form().pnUndoRedo->UndoCount(), undoBefore + 2);
  ReleaseKey(Form().GreenColorPicker, Qt::Key_A);
  EXPECT_EQ(Form().pnUndoRedo->UndoCount(), undoBefore + 2) << "other keys end nothing";
}

TEST_F(CurrentColorTest, HsvSpinEditsCarryOverOnKeyUp) {
  Push(kOrange);
  // Hue 120 at full saturation and value is pure green. The hue picker takes it at once, but red
  // stays at orange's 255 until the key-up.
  Form().spEditH->setValue(120);
  EXPECT_EQ(Form().HueColorPicker->Hue(), 120);
  EXPECT_EQ(Form().spRed->value(), 255) << "the RGB side waits for the key-up";
  ReleaseKey(Form().spEditH, Qt::Key_0);
  EXPECT_EQ(Form().pnNewColor->Color(), PackRGB(0, 255, 0));
  EXPECT_EQ(Form().EdColor->text(), "#00FF00");
  EXPECT_EQ(Form().spGreen->value(), 255);
}

TEST_F(CurrentColorTest, CarryingHsvOverLeavesThePanelOnTheRGBColour) {
  // Hue 0, saturation 1, value 128: the pickers' fractions give another
  // colour than the whole-number conversion the RGB pickers take.
  std::int32_t red = 0, green = 0, blue = 0;
  HsvRangeToRGB(0, 1, 128, red, green, blue);
  const TColor rgb = PackRGB(red, green, blue);
  // Guards the test itself. Green and blue come to 128 * 254 / 255, about 127.5, so rounding
  // decides the result; if both conversions gave the same colour, the checks below would prove
  // nothing.
  ASSERT_NE(HsvFloatToColor(0, 1 / 255.0, 128 / 255.0), rgb);
  Push(rgb);
  Form().spEditH->setValue(0);
  Form().spEditS->setValue(1);
  Form().spEditV->setValue(128);
  ReleaseKey(Form().spEditV, Qt::Key_8);
  EXPECT_EQ(Form().pnNewColor->Color(), rgb);
  EXPECT_EQ(Form().EdColor->text().toStdString(), "#" + ColorToHex(rgb));
}

TEST_F(CurrentColorTest, EmptySaturationTextIsIgnored) {
  Push(kOrange);
  // The text field inside the spin box is emptied directly, the state a user passes through when
  // clearing it to type a new number.
  auto* text = Form().spEditS->findChild<QLineEdit*>();
  ASSERT_NE(text, nullptr);
  text->setText("");
  Form().spEditSChange();
  // The picker keeps 255; an empty text is not read as 0, which would have taken the colour out of
  // the panel.
  EXPECT_EQ(Form().SatColorPicker->Saturation(), 255);
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(CurrentColorTest, AlphaSliderAndSpinEditShowTheSameOpacity) {
  Push(kOrange);
  Form().AlphaPicker->SetValue(50);
  Form().AlphaPicker->SetValue(30);
  // 30 percent of 255 is 76.5, shown as 76, and 70 percent is 178.5, shown as 178.
  EXPECT_EQ(Find<QLabel>("lbAlpha")->text(), "A: 76");
  EXPECT_EQ(Form().BCPanel->Opacity(), 76);
  EXPECT_EQ(Form().spAlpha->value(), 30);
  Form().spAlpha->setValue(70);
  EXPECT_EQ(Form().AlphaPicker->Value(), 70);
  EXPECT_EQ(Find<QLabel>("lbAlpha")->text(), "A: 178");
  EXPECT_EQ(Form().BCPanel->Color(), kOrange);

  // The halves here go to the even neighbour: 25.5 gives 26, 127.5 gives 128 and 229.5 gives 230,
  // just as 76.5 gave 76 above. Plain truncation or rounding halves up would fail one of these
  // checks. The row for 0 stands last because the white check after the loop relies on it.
  const struct {
    int percent;
    int opacity;
  } table[] = {{10, 26}, {50, 128}, {90, 230}, {100, 255}, {0, 0}};
  for (const auto& row : table) {
    Form().spAlpha->setValue(row.percent);
    EXPECT_EQ(Form().BCPanel->Opacity(), row.opacity) << row.percent;
  }
  EXPECT_EQ(Form().AlphaPicker->Color(), QColor(Qt::white)) << "alpha 0 shows white";
  Form().spAlpha->setValue(100);
  EXPECT_EQ(Form().AlphaPicker->Color(), QColor(255, 128, 0));
}

TEST_F(CurrentColorTest, BlendColorsTruncatesPerChannel) {
  // The percentage is the share of the first colour. Half of 255 is 127.5 and becomes 127 here,
  // while the opacity for 50 percent above is 128, so the two calculations cannot share one
  // rounding.
  EXPECT_EQ(TMainForm::BlendColors(clBlack, clWhite, 50), PackRGB(127, 127, 127));
  EXPECT_EQ(TMainForm::BlendColors(kOrange, clWhite, 0), clWhite);
  EXPECT_EQ(TMainForm::BlendColors(kOrange, clWhite, 100), kOrange);
  // Red is 0.3 * 255 = 76.5, green 0.3 * 128 = 38.4 and blue 0.7 * 255 = 178.5, each cut to the
  // whole number below.
  EXPECT_EQ(TMainForm::BlendColors(PackRGB(255, 128, 0), PackRGB(0, 0, 255), 30),
            PackRGB(76, 38, 178));
}

TEST_F(CurrentColorTest, InvertTwiceRestoresAndRandomPushesItsColour) {
  Push(clWhite);
  Find<QToolButton>("btnInverColor")->click();
  EXPECT_EQ(Form().pnNewColor->Color(), clBlack);
  Push(kOrange);
  // Inverting 255 128 0 gives 0 127 255, and inverting that gives orange again.
  Form().btnInverColorClick();
  Form().btnInverColorClick();
  EXPECT_EQ(Form().pnNewColor->Color(), kOrange);

  Find<QToolButton>("btnRandomColor")->click();
  // The colour cannot be foretold, so the test reads it from the panel and asks that history and
  // spin edits agree with it.
  const TColor random = Form().pnNewColor->Color();
  EXPECT_EQ(HistoryColor(), random);
  EXPECT_EQ(PackRGB(Form().spRed->value(), Form().spGreen->value(), Form().spBlue->value()),
            random);
}

TEST_F(CurrentColorTest, ColourDialogTakesAConfirmedColourOnly) {
  Push(kOrange);
  TColor offered = -1;
  bool confirm = false;
  // Takes the place of the dialog: it receives the current colour, writes its own choice into it
  // and returns whether the user confirmed. It writes even when cancelling, so the first click
  // shows that a cancelled choice is dropped.
  InstallColorDialogRunner([&](TColor& color) {
    offered = color;
    color = PackRGB(1, 2, 3);
    return confirm;
  });
  Form().btnColorDial1Click();
  EXPECT_EQ(offered, kOrange);
  EXPECT_EQ(Form().pnNewColor->Color(), kOrange) << "cancelled";
  confirm = true;
  Find<QToolButton>("btnColorDial1")->click();
  EXPECT_EQ(Form().pnNewColor->Color(), PackRGB(1, 2, 3));
  EXPECT_EQ(Form().spBlue->value(), 3);
  // The runner refers to locals of this test and must not stay installed after them. An ASSERT
  // further up would return early and skip this line, so the test uses EXPECT.
  InstallColorDialogRunner(nullptr);
}

TEST_F(CurrentColorTest, NamedColourChoiceSetsTheColourAndIgnoresKeysAndWheel) {
  TVRLColorComboBoxEX* combo = Form().VRLColorComboBoxEX;
  combo->SetColorList(StringList{"Snow,255 250 250", "Teal,0 128 128"});
  combo->setCurrentIndex(1);
  // Qt emits activated for a choice by the user, not for setCurrentIndex, so the signal is sent by
  // hand.
  emit combo->activated(1);
  EXPECT_EQ(Form().pnNewColor->Color(), PackRGB(0, 128, 128));
  EXPECT_EQ(Form().spGreen->value(), 128);
  EXPECT_EQ(Form().BCPanel->Color(), PackRGB(0, 128, 128));
  EXPECT_EQ(HistoryColor(), PackRGB(0, 128, 128));

  ReleaseKey(combo, Qt::Key_Up);
  // An angle of 120 is one notch of an ordinary wheel. With entry 1 selected there is an entry
  // above to move to, so a wheel that was not ignored would show in the index.
  QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(combo, &wheel);
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(Form().pnNewColor->Color(), PackRGB(0, 128, 128));
}

TEST_F(CurrentColorTest, CaptionClicksToggleTheCaptions) {
  Click(Form().pnNewColor);
  EXPECT_EQ(Form().pnNewColor->Caption(), "");
  Click(Form().pnNewColor);
  EXPECT_EQ(Form().pnNewColor->Caption(), "Current Color");
  Click(Form().BCPanel);
  EXPECT_EQ(Form().BCPanel->Caption(), "");
  // The second toggle calls the handler directly, after the first came through a mouse click; both
  // must work on the same state.
  Form().BCPanelClick();
  EXPECT_EQ(Form().BCPanel->Caption(), "Alpha Color");
}

}  // namespace
}  // namespace tintwell::testing
