// The colour stack: slots and buttons, the stack text and its mirror, the fill
// from the active list, the Ctrl-drag reorder and the brightness sort.

#include <QAction>
#include <QComboBox>
#include <QLabel>

#include "main_window/MainGlobals.h"
#include "main_window/PanelUndoRedo.h"
#include "main_window/StackSlotPanel.h"
#include "platform/ColorSpeedButton.h"
#include "tests/main_window/MainFormTestFixture.h"

namespace tintwell::testing {
namespace {

// Drives the sixteen stack slots of a started main window and checks that the slot panels, the
// text mirror in StackLines and, after a click, the current colour with its undo history agree.
// Panels count from 1 and the mirror from 0, so slot 5 stands in StackLines[4]. A colour keeps red
// in its low byte, which is why kA, 0x0000AA, reads "170 0 0" in the mirror. SetSlots gives the
// text, reorder and sort tests a known start.
constexpr TColor kA = 0x0000AA, kB = 0x00BB00, kC = 0xCC0000, kD = 0x0D0D0D;

class ColorStackTest : public MainFormTest {
 protected:
  // Fills from slot 1 and leaves the slots past the given colours as they were. The slots end at
  // 16, so pass at most sixteen colours. The rebuild at the end brings StackLines in step with the
  // panels set here.
  void SetSlots(std::initializer_list<TColor> colors) {
    int slot = 1;
    for (TColor color : colors) StackPanels[slot++]->SetColor(color);
    Main().RebuildStackLines();
  }

  std::vector<TColor> SlotColors() const {
    std::vector<TColor> colors;
    for (int slot = 1; slot <= 16; ++slot) colors.push_back(StackPanels[slot]->Color());
    return colors;
  }
};

TEST_F(ColorStackTest, SlotsAreOursAndTheMirrorIsBuiltAtStart) {
  TMainForm& form = Start();
  for (int slot = 1; slot <= 16; ++slot) {
    const QString number = QString::number(slot);
    auto* panel = form.findChild<TStackSlotPanel*>("pStack" + number);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(StackPanels[slot], panel);
    EXPECT_NE(form.findChild<TColorSpeedButton*>("btnStack" + number), nullptr);
  }
  ASSERT_EQ(StackLines.Count(), 16);
  EXPECT_EQ(StackLines[15].substr(0, 9), "color 16,");
}

TEST_F(ColorStackTest, StackTextNamesEverySlotInOrder) {
  TMainForm& form = Start();
  SetSlots({PackRGB(255, 0, 0), PackRGB(0, 128, 0)});
  const std::string text = form.StackColorsText();
  // With a start position of 0, rfind can match at the very beginning and nowhere else, so this is
  // a prefix test.
  EXPECT_EQ(text.rfind("color 1,255 0 0/color 2,0 128 0/", 0), 0u) << text;
  // Fifteen slashes part sixteen entries, so none may trail the last one.
  EXPECT_EQ(std::count(text.begin(), text.end(), '/'), 15);
  EXPECT_EQ(StackLines[1], "color 2,0 128 0");
}

TEST_F(ColorStackTest, SlotButtonSavesTheCurrentColourAndAClickMakesItCurrent) {
  TMainForm& form = Start();
  form.pnNewColor->SetColor(PackRGB(1, 2, 3));
  // Puts 1 2 3 into the history as the present colour; the last check of this test expects it back
  // as the undo entry.
  form.PushColorHistory();
  form.btnStack[5]->click();
  EXPECT_EQ(StackPanels[5]->Color(), PackRGB(1, 2, 3));
  EXPECT_EQ(StackLines[4], "color 5,1 2 3");

  const int undoBefore = form.pnUndoRedo->UndoCount();
  StackPanels[9]->SetColor(PackRGB(40, 50, 60));
  form.pStackClick(StackPanels[9]);
  EXPECT_EQ(form.pnNewColor->Color(), PackRGB(40, 50, 60));
  EXPECT_EQ(form.pnUndoRedo->Color(), PackRGB(40, 50, 60));
  EXPECT_EQ(form.pnUndoRedo->UndoCount(), undoBefore + 1);
  // Undo entries count from 0, so the index undoBefore is the entry the click added. It holds the
  // colour that was current before the click, not the new one.
  EXPECT_EQ(form.pnUndoRedo->GetUndoColor(undoBefore), PackRGB(1, 2, 3));
}

TEST_F(ColorStackTest, CtrlDragMovesOneSlotAndShiftsTheOthers) {
  TMainForm& form = Start();
  SetSlots({kA, kB, kC, kD});
  const std::vector<TColor> before = SlotColors();

  // Without Ctrl, or onto itself, nothing moves.
  form.pStack1DragDrop(StackPanels[4], StackPanels[1], false);
  form.pStack1DragDrop(StackPanels[1], StackPanels[1], true);
  EXPECT_EQ(SlotColors(), before);

  // The first panel is the target and the second the source: kA leaves slot 1 for slot 4, and kB,
  // kC and kD each move down one slot to close the gap.
  form.pStack1DragDrop(StackPanels[4], StackPanels[1], true);
  std::vector<TColor> expected = before;
  expected[0] = kB;
  expected[1] = kC;
  expected[2] = kD;
  expected[3] = kA;
  EXPECT_EQ(SlotColors(), expected);
  EXPECT_EQ(StackLines[3], "color 4,170 0 0");

  // Back the other way: the slots between shift toward the source.
  form.pStack1DragDrop(StackPanels[1], StackPanels[4], true);
  EXPECT_EQ(SlotColors(), before);
}

TEST_F(ColorStackTest, TheDragWorksOnTheSlotsAsShown) {
  TMainForm& form = Start();
  SetSlots({kA, kB});
  form.pnNewColor->SetColor(kC);
  // Slot 5 is changed through its button just before the drag; the reorder must start from the
  // panels as they are now and keep this colour.
  form.btnStackClick(form.btnStack[5]);
  form.pStack1DragDrop(StackPanels[2], StackPanels[1], true);
  EXPECT_EQ(StackPanels[1]->Color(), kB);
  EXPECT_EQ(StackPanels[2]->Color(), kA);
  EXPECT_EQ(StackPanels[5]->Color(), kC);
}

TEST_F(ColorStackTest, OnlyAnotherSlotMayBeDropped) {
  TMainForm& form = Start();
  EXPECT_TRUE(form.pStack1DragOver(StackPanels[2], StackPanels[7]));
  EXPECT_FALSE(form.pStack1DragOver(StackPanels[2], form.pnNewColor));
  EXPECT_FALSE(form.pStack1DragOver(StackPanels[2], nullptr));
  TStackSlotPanel stranger;
  // The stranger has the right class and a tag in the slot range, so neither of the two is enough
  // for a panel to be accepted.
  SetTag(&stranger, 3);
  EXPECT_FALSE(form.pStack1DragOver(StackPanels[2], &stranger));
}

TEST_F(ColorStackTest, FillTakesSixteenFromTheSelectionAndKeepsSlotsPastTheEnd) {
  TMainForm& form = Start();
  std::string text;
  for (int line = 0; line < 20; ++line)
    text += "c" + std::to_string(line) + "," + std::to_string(line) + " 0 0\r\n";
  WriteFile(Root() + "twenty.kll", text);
  ASSERT_TRUE(form.LoadColorList(Root() + "twenty.kll"));

  form.VRLColorComboBoxEX->setCurrentIndex(0);
  form.btnGet16Colors->click();
  for (int slot = 1; slot <= 16; ++slot)
    EXPECT_EQ(StackPanels[slot]->Color(), PackRGB(slot - 1, 0, 0)) << slot;

  // Overwrites the first fill, so that a slot the second fill leaves alone can be told from one it
  // wrote.
  SetSlots({kA, kB, kC, kD, kA, kB, kC, kD, kA, kB, kC, kD, kA, kB, kC, kD});
  form.VRLColorComboBoxEX->setCurrentIndex(17);
  form.btnGet16ColorsClick();
  EXPECT_EQ(StackPanels[1]->Color(), PackRGB(17, 0, 0));
  EXPECT_EQ(StackPanels[3]->Color(), PackRGB(19, 0, 0));
  EXPECT_EQ(StackPanels[4]->Color(), kD);
  EXPECT_EQ(StackLines[3], "color 4,13 13 13");
}

TEST_F(ColorStackTest, BrightnessSortPutsBlackFirstAndTheNextSortReverses) {
  TMainForm& form = Start();
  SetSlots({PackRGB(255, 255, 255), PackRGB(0, 0, 0), PackRGB(100, 100, 100), PackRGB(200, 0, 0),
            PackRGB(10, 10, 10), PackRGB(30, 30, 30), PackRGB(40, 40, 40), PackRGB(50, 50, 50),
            PackRGB(60, 60, 60), PackRGB(70, 70, 70), PackRGB(80, 80, 80), PackRGB(90, 90, 90),
            PackRGB(110, 110, 110), PackRGB(120, 120, 120), PackRGB(130, 130, 130),
            PackRGB(140, 140, 140)});
  // The direction is a global that each sort here flips: true gives darkest first, and the next
  // sort then runs brightest first. The checks below hold only from this starting value.
  ASSERT_TRUE(lSortColorLD);
  form.SortStackonBrightness->trigger();
  EXPECT_FALSE(lSortColorLD);
  EXPECT_EQ(StackPanels[1]->Color(), PackRGB(0, 0, 0));
  EXPECT_EQ(StackPanels[2]->Color(), PackRGB(10, 10, 10));
  EXPECT_EQ(StackPanels[16]->Color(), PackRGB(255, 255, 255));
  EXPECT_EQ(StackLines[0], "color 1,0 0 0");

  form.SortStackBrightness();
  EXPECT_TRUE(lSortColorLD);
  EXPECT_EQ(StackPanels[1]->Color(), PackRGB(255, 255, 255));
  EXPECT_EQ(StackPanels[16]->Color(), PackRGB(0, 0, 0));
}

}  // namespace
}  // namespace tintwell::testing
