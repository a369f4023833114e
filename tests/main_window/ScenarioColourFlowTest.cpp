// Scenarios that cross the main window's concerns the way a user works: a
// colour picked from the screen, copied in several notations and pasted
// back; colours typed into the spin edits and EdColor and walked through the
// history; the stack filled, sorted and used; the alpha value carried into
// "rgba(" and "hsla(" text; the magnifier; and the state after a restart.
// After every step each view of the current colour must tell the same story.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>

#include "colour/ColorMath.h"
#include "colour/ColorTextForms.h"
#include "colour/NewCSV.h"
#include "colour/NotationFormatter.h"
#include "main_window/PanelUndoRedo.h"
#include "main_window/StackSlotPanel.h"
#include "platform/ColorSpeedButton.h"
#include "platform/ScreenSource.h"
#include "platform/uScreenColorPicker.h"
#include "tests/main_window/CurrentColorFixture.h"
#include "tests/platform/FakeDesktopImage.h"

namespace tintwell::testing {
namespace {

// The fake desktop: pixel (x, y) is red x, green y, blue 77.
constexpr TColor kPicked = 200 | (100 << 8) | (77 << 16);
const QPoint kPickedAt(200, 100);

class ScenarioColourFlowTest : public CurrentColorTest {
 protected:
  ScenarioColourFlowTest()
      : desktop_(PositionImage(QSize(256, 256)), QPoint(0, 0)), scope_(desktop_) {}

  void SetUp() override {
    CurrentColorTest::SetUp();
    Form().btnShowAllClick();  // the fifteen fields are filled while shown
    ASSERT_FALSE(AllValuesHidden);
  }

  // Every control that shows the current colour shows `color`; EdColor only
  // when it holds formatted text (a field click leaves decorated text there).
  void ExpectViewsShow(TColor color, bool checkEdColor = true) {
    TMainForm& form = Main();
    const int red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    EXPECT_EQ(form.pnNewColor->Color(), color);
    EXPECT_EQ(form.pnNewColor->FontColor(), ContrastColorLuma(color));
    EXPECT_EQ(form.RedColorPicker->Red(), red);
    EXPECT_EQ(form.GreenColorPicker->Green(), green);
    EXPECT_EQ(form.BlueColorPicker->Blue(), blue);
    EXPECT_EQ(form.spRed->value(), red);
    EXPECT_EQ(form.spGreen->value(), green);
    EXPECT_EQ(form.spBlue->value(), blue);
    EXPECT_EQ(form.spEditH->value(), HueOfColor(color));
    EXPECT_EQ(form.spEditS->value(), SaturationOfColor(color));
    EXPECT_EQ(form.spEditV->value(), ValueOfColor(color));
    EXPECT_EQ(form.HueColorPicker->Hue(), std::min(HueOfColor(color), 359));
    EXPECT_EQ(form.SatColorPicker->Saturation(), SaturationOfColor(color));
    EXPECT_EQ(form.LVColorPicker->Value(), ValueOfColor(color));
    EXPECT_EQ(form.BCPanel->Color(), color);
    const std::string separator = SystemDecimalSeparator();
    const auto texts = AllNotationTexts(color, separator);
    for (int index = 0; index < kNotationCount && !AllValuesHidden; ++index)
      EXPECT_EQ(form.NotationFields[index]->text().toStdString(), texts[index]) << index;
    if (checkEdColor) {
      EXPECT_EQ(form.EdColor->text().toStdString(),
                ColorToNotationText(color, form.CopyAs->currentIndex(), false, separator));
    }
  }

  // The alpha value as the slider, its spin edit, the label and the preview show it.
  void ExpectAlpha(int percent, int opacity) {
    TMainForm& form = Main();
    EXPECT_EQ(form.AlphaPicker->Value(), percent);
    EXPECT_EQ(form.spAlpha->value(), percent);
    EXPECT_EQ(form.BCPanel->Opacity(), opacity);
    EXPECT_EQ(form.lbAlpha->text(), "A: " + QString::number(opacity));
    EXPECT_EQ(form.AlphaPicker->Color(),
              ToQColor(TMainForm::BlendColors(form.pnNewColor->Color(), clWhite, percent)));
  }

  void PickWithTheButton(QPoint at) {
    QPushButton* button = Form().ScreenColorPicker1;
    SendMouse(button, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
    SendMouse(button, QEvent::MouseMove, QPoint(3, 3), Qt::LeftButton, at);
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::NoButton);
  }

  static void SendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons held,
                        QPoint global = QPoint()) {
    QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }

  static void SendKey(QWidget* widget, QEvent::Type type, int key,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(widget, &event);
  }

  void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    Form().btnPaste->click();
  }

  int UndoCount() { return Form().pnUndoRedo->UndoCount(); }
  int RedoCount() { return Form().pnUndoRedo->RedoCount(); }

  // The stack mirror holds the slots as shown.
  static void ExpectStackLinesMirrorSlots() {
    ASSERT_EQ(StackLines.Count(), 16);
    for (int slot = 1; slot <= 16; ++slot) {
      const TColor color = StackPanels[slot]->Color();
      EXPECT_EQ(StackLines[slot - 1], "color " + std::to_string(slot) + "," +
                                          std::to_string(color & 0xFF) + " " +
                                          std::to_string((color >> 8) & 0xFF) + " " +
                                          std::to_string((color >> 16) & 0xFF));
    }
  }

  TFakeScreenSource desktop_;
  TScopedScreenSource scope_;
};

struct NotationCopy {
  const char* field;
  int cbRGB, cbHSV, cbHSL, cbCMYK;
  const char* copied;  // what a click on the field copies for kPicked at alpha 40
  int notationAfter;   // CopyAs once the copied text is pasted back
  int tolerance;       // per channel: the notation rounds
  // spAlpha once pasted: the copied alpha (40), the 100 of a CSS function
  // that names no alpha, or else the 70 set before the paste.
  int alphaAfter;
};

// Picks a colour, then for each notation: clicks its field (copy), inverts
// the colour, pastes the copied text back. The colour, the notation, the
// alpha value and the history must follow every paste.
TEST_F(ScenarioColourFlowTest, PickedColourCopiedAndPastedBackInEveryNotation) {
  Form().spAlpha->setValue(40);
  const int undoAtStart = UndoCount();
  PickWithTheButton(kPickedAt);
  ExpectViewsShow(kPicked);
  EXPECT_EQ(Main().pnUndoRedo->Color(), kPicked);
  EXPECT_EQ(UndoCount(), undoAtStart + 1);
  EXPECT_EQ(Form().ScreenColorPicker1->text(), "Click and Pick");

  const NotationCopy cases[] = {
      {"lbeHEX0", 0, 0, 0, 0, "#C8644D", 0, 0, 70},
      {"lbeHEX1", 0, 0, 0, 0, "C8644D", 1, 0, 70},
      {"lbeDEC", 0, 0, 0, 0, "$004D64C8", 2, 0, 70},
      {"lbeRGB0", 0, 0, 0, 0, "200,100,77", 3, 0, 70},
      {"lbeRGB0", 1, 0, 0, 0, "rgb(200,100,77)", 3, 0, 100},
      {"lbeRGB0", 2, 0, 0, 0, "rgb(200 100 77)", 3, 0, 100},
      {"lbeRGB0", 3, 0, 0, 0, "rgba(200,100,77,0.40)", 3, 0, 40},
      {"lbeRGB1", 1, 0, 0, 0, "rgb(78.4%,39.2%,30.2%)", 4, 0, 100},
      {"lbeRGB1", 3, 0, 0, 0, "rgba(78.4%,39.2%,30.2%,0.40)", 4, 0, 40},
      {"lbeOKLCH", 0, 0, 0, 0, "oklch(0.6174 0.13271 34.17)", 5, 0, 100},
      {"lbeHSV0", 0, 1, 0, 0, "hsv(11,157,200)", 6, 2, 70},
      {"lbeHSV1", 0, 1, 0, 0, "hsv(11,62%,78%)", 7, 2, 70},
      {"lbeHSL", 0, 0, 1, 0, "hsl(11,53%,54%)", 8, 2, 100},
      {"lbeHSL", 0, 0, 2, 0, "hsla(11,53%,54%,0.40)", 8, 2, 40},
      {"lbeCMYK0", 0, 0, 0, 1, "cmyk(0,128,157,55)", 9, 2, 70},
      {"lbeCMYK1", 0, 0, 0, 1, "cmyk(0%,50%,62%,22%)", 10, 2, 70},
      {"lbeCPLUS", 0, 0, 0, 0, "0x004D64C8", 11, 0, 70},
      {"lbeVB", 0, 0, 0, 0, "&h4D64C8", 12, 0, 70},
      {"lbeDELPHI", 0, 0, 0, 0, "$004D64C8", 2, 0, 70},
      {"lbeINT", 0, 0, 0, 0, "5072072", 14, 0, 70},
  };
  for (const NotationCopy& copy : cases) {
    SCOPED_TRACE(copy.copied);
    Form().cbRGB->setCurrentIndex(copy.cbRGB);
    Form().cbHSV->setCurrentIndex(copy.cbHSV);
    Form().cbHSL->setCurrentIndex(copy.cbHSL);
    Form().cbCMYK->setCurrentIndex(copy.cbCMYK);
    Click(Find<QLineEdit>(copy.field));
    const QString copied = ClipboardText();
    EXPECT_EQ(copied, copy.copied);
    EXPECT_EQ(Form().EdColor->text(), copied);

    Form().btnInverColor->click();
    ExpectViewsShow(InvertColorValue(kPicked));
    Form().spAlpha->setValue(70);
    ExpectAlpha(70, 178);
    const int undoBefore = UndoCount();

    Paste(copied);
    const TColor pasted = Form().pnNewColor->Color();
    for (int shift : {0, 8, 16})
      EXPECT_LE(std::abs(static_cast<int>((pasted >> shift) & 0xFF) -
                         static_cast<int>((kPicked >> shift) & 0xFF)),
                copy.tolerance)
          << shift;
    EXPECT_EQ(Form().CopyAs->currentIndex(), copy.notationAfter);
    ExpectViewsShow(pasted);
    ExpectAlpha(copy.alphaAfter, copy.alphaAfter == 40 ? 102 : copy.alphaAfter == 70 ? 178 : 255);
    EXPECT_EQ(Main().pnUndoRedo->Color(), pasted);
    EXPECT_EQ(UndoCount(), undoBefore + 1);
    EXPECT_EQ(Form().btnPaste->toolTip(), copied) << "the paste hint follows the clipboard";

    // Back to the picked colour exactly for the next notation.
    Push(kPicked);
    Form().PushColorHistory();
    Form().spAlpha->setValue(40);
  }
}

// Colours typed into EdColor, a notation field and the spin edits, then
// walked back and forth with the undo and redo buttons and Ctrl+Z / Ctrl+Y.
TEST_F(ScenarioColourFlowTest, TypedColoursWalkThroughTheHistory) {
  Main().StartColorHistory(Main().pnNewColor->Color());
  const TColor start = Main().pnNewColor->Color();
  std::vector<TColor> committed{start};

  Enter("#ff8000");
  ExpectViewsShow(33023);
  EXPECT_EQ(Main().EdColor->text(), "#FF8000");
  committed.push_back(33023);

  // A drag of the hue picker: the panel follows, the release commits.
  Mouse(Main().HueColorPicker, QEvent::MouseButtonPress, {40, 5}, Qt::LeftButton);
  Mouse(Main().HueColorPicker, QEvent::MouseMove, {60, 5}, Qt::LeftButton);
  EXPECT_EQ(Main().EdColor->text(), "#FF8000") << "EdColor waits for the release";
  Mouse(Main().HueColorPicker, QEvent::MouseButtonRelease, {60, 5}, Qt::NoButton);
  const TColor dragged = Main().pnNewColor->Color();
  EXPECT_NE(dragged, 33023);
  ExpectViewsShow(dragged);
  EXPECT_EQ(Main().pnUndoRedo->Color(), dragged);
  committed.push_back(dragged);

  // The spin edits change the colour; the history hears of it with the next commit.
  Main().spRed->setValue(10);
  ExpectViewsShow((dragged & 0xFFFF00) | 10);
  Main().spEditH->setValue(200);
  ReleaseKey(Main().spEditH, Qt::Key_0);
  const TColor hueTyped = Main().pnNewColor->Color();
  ExpectViewsShow(hueTyped);
  EXPECT_NEAR(HueOfColor(hueTyped), 200, 1);

  Enter("0x00030201");  // C++ hex, blue green red
  EXPECT_EQ(Main().CopyAs->currentIndex(), 11);
  ExpectViewsShow(PackRGB(1, 2, 3));
  committed.push_back(PackRGB(1, 2, 3));

  // OKLCH typed with decimal points: EdColor shows it as the OKLCH field does.
  Enter("0.628 0.258 29.23");
  EXPECT_EQ(Main().CopyAs->currentIndex(), 5);
  ExpectViewsShow(PackRGB(255, 0, 0));
  EXPECT_EQ(Main().EdColor->text(), Main().lbeOKLCH->text());
  committed.push_back(PackRGB(255, 0, 0));

  // A notation field: the click makes "RGB" current, Enter reads the field.
  Click(Main().lbeRGB0);
  Main().lbeRGB0->setText("10,20,30");
  ReleaseKey(Main().lbeRGB0, Qt::Key_Return);
  ExpectViewsShow(PackRGB(10, 20, 30));
  committed.push_back(PackRGB(10, 20, 30));

  // Text no rule reads changes nothing and records nothing; it stays for
  // correction.
  const int undoBefore = UndoCount();
  Enter("10,20");
  ExpectViewsShow(PackRGB(10, 20, 30), false);
  EXPECT_EQ(Main().EdColor->text(), "10,20");
  EXPECT_EQ(Main().CopyAs->currentIndex(), 3);
  EXPECT_EQ(UndoCount(), undoBefore);

  ASSERT_EQ(UndoCount(), static_cast<int>(committed.size()) - 1);
  Main().pmUndoRedoPopup();
  EXPECT_EQ(Main().mniReset->text(), "Reset (remove 5 Undo Colors)");
  EXPECT_EQ(Main().mniMoveColors->text(), "Move 5 Undo Colors to Stack");

  // Back to the start and forth again, alternating the buttons and the keys.
  const auto walk = [&](QToolButton* button, int key, std::size_t step) {
    SCOPED_TRACE("to " + std::to_string(step));
    if (step % 2)
      button->click();
    else
      SendKey(&Main(), QEvent::KeyPress, key, Qt::ControlModifier);
    ExpectViewsShow(committed[step]);
    EXPECT_EQ(Main().pnUndoRedo->Color(), committed[step]);
    Main().UpdateHistoryButtons();
    EXPECT_EQ(Main().btnUndo->isEnabled(), step > 0);
    EXPECT_EQ(Main().btnRedo->isEnabled(), step + 1 < committed.size());
  };
  for (std::size_t step = committed.size() - 1; step-- > 0;) walk(Main().btnUndo, Qt::Key_Z, step);
  for (std::size_t step = 1; step < committed.size(); ++step) walk(Main().btnRedo, Qt::Key_Y, step);
  EXPECT_EQ(RedoCount(), 0);

  // Undo twice, then a new colour: the redo list is gone.
  Main().mniUndoClick();
  Main().mniUndoClick();
  Main().btnRandomColor->click();
  const TColor random = Main().pnNewColor->Color();
  ExpectViewsShow(random);
  EXPECT_EQ(Main().pnUndoRedo->Color(), random);
  EXPECT_EQ(RedoCount(), 0);
  Main().mniRedoClick();
  ExpectViewsShow(random);
}

// Colours collected on the stack from the history, sorted twice, one slot
// made current, a Ctrl-drag, a fill from the named-colour box; the settings
// after close bring the same stack, colour, alpha and notation back.
TEST_F(ScenarioColourFlowTest, StackFilledSortedUsedAndRestored) {
  Main().StartColorHistory(Main().pnNewColor->Color());
  // Sixteen greys in mixed order become the history's undo entries.
  std::vector<TColor> greys;
  for (int i = 0; i < 16; ++i) {
    const int level = (i * 7 % 16) * 16;
    greys.push_back(PackRGB(level, level, level));
  }
  for (TColor grey : greys) Enter(QString::fromStdString("#" + ColorToHex(grey)));
  Enter("#ff8000");
  Main().mniMoveColorsClick();
  for (int slot = 1; slot <= 16; ++slot)
    EXPECT_EQ(StackPanels[slot]->Color(), slot == 1 ? 1250280 : greys[slot - 2]) << slot;
  ExpectStackLinesMirrorSlots();

  // Two sorts give opposite orders; the mirror follows each.
  Main().SortStackonBrightness->trigger();
  std::vector<TColor> first;
  for (int slot = 1; slot <= 16; ++slot) first.push_back(StackPanels[slot]->Color());
  ExpectStackLinesMirrorSlots();
  Main().SortStackonBrightness->trigger();
  for (int slot = 1; slot <= 16; ++slot)
    EXPECT_EQ(StackPanels[slot]->Color(), first[16 - slot]) << slot;
  ExpectStackLinesMirrorSlots();

  // A slot made current is the current colour everywhere and in the history.
  const int undoBefore = UndoCount();
  Main().pStackClick(Main().pStack[3]);
  const TColor fromSlot = StackPanels[3]->Color();
  ExpectViewsShow(fromSlot);
  EXPECT_EQ(Main().pnUndoRedo->Color(), fromSlot);
  EXPECT_EQ(UndoCount(), undoBefore + 1);

  // The current colour saved into slot 5, then slot 1 Ctrl-dragged onto slot 2.
  Enter("#123456");
  Main().btnStack[5]->click();
  const TColor slot1 = StackPanels[1]->Color(), slot2 = StackPanels[2]->Color();
  Main().pStack1DragDrop(Main().pStack[2], Main().pStack[1], true);
  EXPECT_EQ(StackPanels[1]->Color(), slot2);
  EXPECT_EQ(StackPanels[2]->Color(), slot1);
  EXPECT_EQ(StackPanels[5]->Color(), PackRGB(0x12, 0x34, 0x56));
  ExpectStackLinesMirrorSlots();

  // A named colour chosen in the box, and the sixteen lines from it to the stack.
  ASSERT_GE(ActiveListLines.Count(), 20);
  Main().VRLColorComboBoxEX->setCurrentIndex(2);
  emit Main().VRLColorComboBoxEX->activated(2);
  const TColor named = *TMainForm::LineColorAt(ActiveListLines, 2);
  ExpectViewsShow(named);
  EXPECT_EQ(Main().pnUndoRedo->Color(), named);
  EXPECT_TRUE(Main().VRLColorComboBoxEX->toolTip().startsWith(" "));
  Main().btnGet16Colors->click();
  for (int slot = 1; slot <= 16; ++slot)
    EXPECT_EQ(StackPanels[slot]->Color(), *TMainForm::LineColorAt(ActiveListLines, slot + 1))
        << slot;
  ExpectStackLinesMirrorSlots();

  // Alpha from the slider, a notation, then a restart from the settings file.
  Main().AlphaPicker->SetValue(30);
  ExpectAlpha(30, 76);
  Main().CopyAs->setCurrentIndex(8);
  Main().CopyAsChange();
  ExpectViewsShow(named);
  std::vector<TColor> stack;
  for (int slot = 1; slot <= 16; ++slot) stack.push_back(StackPanels[slot]->Color());
  Stop();

  Start();
  ExpectViewsShow(named);
  ExpectAlpha(30, 76);
  EXPECT_EQ(Main().CopyAs->currentIndex(), 8);
  EXPECT_EQ(Main().pnUndoRedo->Color(), named);
  EXPECT_EQ(Main().pnUndoRedo->UndoCount(), 0);
  for (int slot = 1; slot <= 16; ++slot) EXPECT_EQ(StackPanels[slot]->Color(), stack[slot - 1]);
  ExpectStackLinesMirrorSlots();
}

// The magnifier picks a pixel; Esc afterwards does not undo it. Esc on the
// pick button right after its own pick restores the colour from before it.
TEST_F(ScenarioColourFlowTest, MagnifierPickThenEscAndPickButtonEsc) {
  Enter("#ff8000");
  desktop_.SetCursorPos(QPoint(100, 60));
  SendMouse(Main().btnClickandDrag, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
  Main().tmrPickerTimer();
  SendMouse(Main().btnClickandDrag, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::NoButton);
  EXPECT_FALSE(Main().tmrPicker->isActive());
  const int undoBefore = UndoCount();
  // The view's centre shows the pixel under the pointer.
  SendMouse(Main().pnlZoom, QEvent::MouseButtonPress,
            QPoint(Main().pnlZoom->width() / 2, Main().pnlZoom->height() / 2), Qt::LeftButton);
  const TColor magnified = PackRGB(100, 60, 77);
  ExpectViewsShow(magnified);
  EXPECT_EQ(Main().pnUndoRedo->Color(), magnified);
  EXPECT_EQ(UndoCount(), undoBefore + 1);

  for (QWidget* target : {static_cast<QWidget*>(&Main()), static_cast<QWidget*>(Main().pnlZoom),
                          static_cast<QWidget*>(Main().ScreenColorPicker1)}) {
    SCOPED_TRACE(target->objectName().toStdString());
    SendKey(target, QEvent::KeyPress, Qt::Key_Escape);
    SendKey(target, QEvent::KeyRelease, Qt::Key_Escape);
    ExpectViewsShow(magnified);
  }

  // The pick button's own pick, then Esc: back to the magnified colour; the
  // history keeps the picked one as its present colour.
  PickWithTheButton(kPickedAt);
  ExpectViewsShow(kPicked);
  SendKey(Main().ScreenColorPicker1, QEvent::KeyRelease, Qt::Key_Escape);
  ExpectViewsShow(magnified);
  EXPECT_EQ(Main().pnUndoRedo->Color(), kPicked);

  // A pick, then another change: Esc on the pick button no longer goes back.
  PickWithTheButton(QPoint(201, 100));
  Main().btnInverColor->click();
  const TColor inverted = InvertColorValue(kPicked + 1);
  ExpectViewsShow(inverted);
  SendKey(Main().ScreenColorPicker1, QEvent::KeyRelease, Qt::Key_Escape);
  ExpectViewsShow(inverted);
  EXPECT_EQ(Main().pnUndoRedo->Color(), inverted);
}

// Esc while the magnifier button is held sends the window away (to the tray
// or the taskbar, or closes it); the drag must end with it, not run on
// unseen with its timer, crosshair and mouse grab.
TEST_F(ScenarioColourFlowTest, EscWhileTheMagnifierIsHeldEndsTheDrag) {
  for (int escapeAction : {1, 2}) {
    SCOPED_TRACE(escapeAction);
    Main().show();
    iEscapeButton = escapeAction;
    desktop_.SetCursorPos(QPoint(100, 60));
    SendMouse(Main().btnClickandDrag, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
    ASSERT_TRUE(Main().tmrPicker->isActive());
    Main().tmrPickerTimer();
    SendKey(&Main(), QEvent::KeyPress, Qt::Key_Escape);
    SendKey(&Main(), QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_TRUE(!Main().isVisible() || Main().isMinimized());
    EXPECT_FALSE(Main().tmrPicker->isActive());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(Main().btnClickandDrag->text(), "Click and Drag");
    // Back on screen, the last grab is there to pick from.
    Main().showNormal();
    SendMouse(Main().pnlZoom, QEvent::MouseButtonPress,
              QPoint(Main().pnlZoom->width() / 2, Main().pnlZoom->height() / 2), Qt::LeftButton);
    ExpectViewsShow(PackRGB(100, 60, 77));
  }
  iEscapeButton = 0;
}

// Tabbing through the HSV spin edits or clicking the HSV pickers' markers
// changes nothing; a value typed there is carried over to every view when
// its key is released.
TEST_F(ScenarioColourFlowTest, KeysThatTypeNothingInTheHsvEditsKeepTheColour) {
  for (const char* text : {"#AABBB8", "#6D1C78", "#611EF9"}) {
    SCOPED_TRACE(text);
    Enter(text);
    const TColor typed = Main().pnNewColor->Color();
    const int undoBefore = UndoCount();
    for (QSpinBox* spin : {Main().spEditH, Main().spEditS, Main().spEditV})
      for (int key : {Qt::Key_Tab, Qt::Key_Shift, Qt::Key_C}) ReleaseKey(spin, key);
    // A click on a picker's marker, an arrow key at the end of its range.
    for (TColorTrackBar* picker : std::initializer_list<TColorTrackBar*>{
             Main().HueColorPicker, Main().SatColorPicker, Main().LVColorPicker}) {
      SendMouse(picker, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::NoButton);
      ReleaseKey(picker, Qt::Key_End);
    }
    ExpectViewsShow(typed);
    EXPECT_EQ(UndoCount(), undoBefore);
  }
  Main().spEditV->setValue(128);
  ReleaseKey(Main().spEditV, Qt::Key_8);
  const TColor carried = Main().pnNewColor->Color();
  EXPECT_EQ(ValueOfColor(carried), 128);
  ExpectViewsShow(carried);
}

// With automatic copy on, the clipboard holds what EdColor shows after every
// way of changing the colour or the notation.
TEST_F(ScenarioColourFlowTest, AutomaticCopyFollowsEveryKindOfChange) {
  lAuto = true;
  const auto expectCopied = [&](const char* step) {
    EXPECT_EQ(ClipboardText(), Main().EdColor->text().trimmed()) << step;
    EXPECT_EQ(Main().btnPaste->toolTip(), ClipboardText()) << step;
  };
  PickWithTheButton(kPickedAt);
  expectCopied("pick");
  SendKey(Main().ScreenColorPicker1, QEvent::KeyRelease, Qt::Key_Escape);
  expectCopied("Esc after the pick");
  Enter("#ff8000");
  expectCopied("typed");
  Main().spGreen->setValue(7);
  expectCopied("RGB spin edit");
  Main().spEditS->setValue(90);
  ReleaseKey(Main().spEditS, Qt::Key_0);
  expectCopied("HSV spin edit");
  Main().CopyAs->setCurrentIndex(8);
  emit Main().CopyAs->activated(8);
  expectCopied("notation chosen");
  // Text that fails stays for correction; the clipboard keeps the colour.
  const QString copied = ClipboardText();
  Enter("no colour");
  EXPECT_EQ(ClipboardText(), copied);
  EXPECT_EQ(Main().EdColor->text(), "no colour");
  EXPECT_TRUE(prompter.messages.empty());
  Main().mniUndoClick();
  expectCopied("undo");
  Main().mniRedoClick();
  expectCopied("redo");
  Main().pStackClick(Main().pStack[2]);
  expectCopied("stack slot");
  emit Main().VRLColorComboBoxEX->activated(4);
  expectCopied("named colour");
  Click(Main().lbeHSV1);
  expectCopied("field click");
  Paste("cmyk(0%,100%,100%,0%)");
  expectCopied("paste");
  ExpectViewsShow(PackRGB(255, 0, 0));

  // An empty clipboard: the hint says so, and a paste changes nothing.
  QApplication::clipboard()->clear();
  EXPECT_EQ(Main().btnPaste->toolTip(), "There is no Text on the Clipboard");
  const int undoBefore = UndoCount();
  Main().btnPaste->click();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].caption, "Hint");
  ExpectViewsShow(PackRGB(255, 0, 0), false);
  EXPECT_EQ(UndoCount(), undoBefore);
  lAuto = false;
}

}  // namespace
}  // namespace tintwell::testing
