// The colour undo history: the history itself, and the main window's undo,
// redo, reset, move to the stack, save as a list and menu captions.

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QToolButton>

#include "main_window/ColorPanel.h"
#include "main_window/MainGlobals.h"
#include "main_window/PanelUndoRedo.h"
#include "platform/RecordingPrompter.h"
#include "tests/main_window/MainFormTestFixture.h"

namespace tintwell::testing {
namespace {

TEST(ColorUndoHistoryTest, KeepsAtMostMaxStepsDroppingTheOldest) {
  TColorUndoHistory history;
  history.SetMaxUndoSteps(250);
  // Setting the colour and then resetting makes 0 the starting point without an undo step of its
  // own.
  history.SetColor(0);
  history.Reset();
  // 251 changes leave 251 earlier colours, 0 to 250, one more than the cap. The first is dropped,
  // so entry i holds i + 1, while 251 is the current colour and not an entry.
  for (TColor color = 1; color <= 251; ++color) history.SetColor(color);
  EXPECT_EQ(history.UndoCount(), 250);
  // The colour before the first change (0) is gone; entry 0 is now 1.
  EXPECT_EQ(history.GetUndoColor(0), 1);
  EXPECT_EQ(history.GetUndoColor(249), 250);
  // Indexes on either side of 0 to 249 answer clNone.
  EXPECT_EQ(history.GetUndoColor(-1), clNone);
  EXPECT_EQ(history.GetUndoColor(250), clNone);

  history.SetMaxUndoSteps(-5);
  EXPECT_EQ(history.MaxUndoSteps(), 0);
}

TEST(ColorUndoHistoryTest, UndoRedoAndANewColourInBetween) {
  TColorUndoHistory history;
  history.SetColor(10);
  history.Reset();
  history.SetColor(20);
  history.SetColor(20);  // the same colour records nothing
  history.SetColor(30);
  EXPECT_EQ(history.UndoCount(), 2);

  // An undo moves the current colour to the redo list and takes back the last undo entry: 30 goes
  // over, 20 returns, 10 remains.
  EXPECT_TRUE(history.Undo());
  EXPECT_EQ(history.Color(), 20);
  EXPECT_EQ(history.UndoCount(), 1);
  EXPECT_EQ(history.RedoCount(), 1);
  EXPECT_TRUE(history.Redo());
  EXPECT_EQ(history.Color(), 30);

  // Back at 20, with 30 waiting for a redo, the new colour 40 starts another branch and 30 is
  // lost.
  EXPECT_TRUE(history.Undo());
  history.SetColor(40);  // empties the redo list
  EXPECT_EQ(history.RedoCount(), 0);
  EXPECT_FALSE(history.Redo());
  EXPECT_EQ(history.Color(), 40);

  // Reset drops the steps, not the colour.
  history.Reset();
  EXPECT_FALSE(history.Undo());
  EXPECT_EQ(history.Color(), 40);
}

TEST(ColorUndoHistoryTest, PanelKeysUndoAndRedoWhileFocused) {
  TPanelUndoRedo panel;
  panel.SetColor(5);
  panel.SetColor(6);
  // Sent straight to the panel, the key event needs neither a shown window nor the focus.
  QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
  QCoreApplication::sendEvent(&panel, &undo);
  EXPECT_EQ(panel.Color(), 5);
  QKeyEvent redo(QEvent::KeyPress, Qt::Key_Y, Qt::ControlModifier);
  QCoreApplication::sendEvent(&panel, &redo);
  EXPECT_EQ(panel.Color(), 6);
  QKeyEvent plain(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);
  QCoreApplication::sendEvent(&panel, &plain);
  EXPECT_EQ(panel.Color(), 6);
}

// The prompter records dialogs and messages and answers from queues, so replies have to be pushed
// before the call that asks.
class ColorHistoryFormTest : public MainFormTest {
 protected:
  // Makes `count` recorded changes through the one push every colour change ends with.
  void RecordColors(TMainForm& form, int count) {
    // The factor keeps each colour different from the last, which matters because a repeated
    // colour records nothing. Up to the 20 changes used here no byte overflows: 20 * 3 is 60.
    for (int index = 1; index <= count; ++index) {
      form.pnNewColor->SetColor(index * 0x010203);
      form.PushColorHistory();
    }
  }

  TRecordingPrompter prompter_;
  // Declared after prompter_, which it refers to, so it is destroyed first and does not outlive
  // it.
  TScopedPrompter scoped_{prompter_};
};

TEST_F(ColorHistoryFormTest, StartsEmptyHoldingTheStartColour) {
  TMainForm& form = Start();
  EXPECT_EQ(form.pnUndoRedo->UndoCount(), 0);
  EXPECT_EQ(form.pnUndoRedo->RedoCount(), 0);
  EXPECT_EQ(form.pnUndoRedo->Color(), form.pnNewColor->Color());
  EXPECT_EQ(form.pnUndoRedo->MaxUndoSteps(), 250);
  // The buttons are enabled and disabled here, so the tests call this before they look at them.
  form.UpdateActions();
  EXPECT_FALSE(form.btnUndo->isEnabled());
  EXPECT_FALSE(form.btnRedo->isEnabled());
}

TEST_F(ColorHistoryFormTest, UndoAndRedoMakeTheColourCurrent) {
  TMainForm& form = Start();
  const TColor start = form.pnNewColor->Color();
  // The steps are now the start colour and 0x010203, with 0x020406 current; the two undos below
  // walk back through them.
  RecordColors(form, 2);
  form.UpdateActions();
  EXPECT_TRUE(form.btnUndo->isEnabled());
  form.mniUndo->trigger();
  EXPECT_EQ(form.pnNewColor->Color(), 0x010203);
  form.btnUndo->click();
  EXPECT_EQ(form.pnNewColor->Color(), start);
  form.mniUndoClick();  // nothing left: the colour is set to itself
  EXPECT_EQ(form.pnNewColor->Color(), start);
  form.UpdateActions();
  EXPECT_FALSE(form.btnUndo->isEnabled());
  EXPECT_TRUE(form.btnRedo->isEnabled());
  form.mniRedo->trigger();
  EXPECT_EQ(form.pnNewColor->Color(), 0x010203);
  EXPECT_EQ(form.pnUndoRedo->UndoCount(), 1);
  form.mniReset->trigger();
  EXPECT_EQ(form.pnUndoRedo->UndoCount(), 0);
  EXPECT_EQ(form.pnNewColor->Color(), 0x010203);
}

TEST_F(ColorHistoryFormTest, MenuCaptionsAndTheMoveOfTheOldestSixteen) {
  TMainForm& form = Start();
  // Panels are counted from 1 here, so index 16 is the last slot the loop below checks.
  const TColor slot17 = StackPanels[16]->Color();
  RecordColors(form, 20);
  // The captions take their counts when the menu opens, so the popup handler runs before they are
  // read.
  form.pmUndoRedoPopup();
  EXPECT_EQ(form.mniReset->text(), "Reset (remove 20 Undo Colors)");
  EXPECT_EQ(form.mniMoveColors->text(), "Move 20 Undo Colors to Stack");
  EXPECT_EQ(form.mniSaveColors->text(), "Save 20 Undo Colors to a new Color List");

  // The captions name 20 steps, but slots 1 to 16 take the 16 oldest: slot n gets undo entry n -
  // 1.
  form.mniMoveColors->trigger();
  for (int slot = 1; slot <= 16; ++slot)
    EXPECT_EQ(StackPanels[slot]->Color(), form.pnUndoRedo->GetUndoColor(slot - 1)) << slot;
  EXPECT_NE(StackPanels[16]->Color(), slot17);
  EXPECT_EQ(StackLines[0], "color 1,232 19 19");  // entry 0: the start colour
}

TEST_F(ColorHistoryFormTest, MoveOfAFewKeepsTheOtherSlots) {
  TMainForm& form = Start();
  const TColor slot4 = StackPanels[4]->Color();
  RecordColors(form, 3);
  form.mniMoveColorsClick();
  // Three changes leave the start colour, 0x010203 and 0x020406 as steps, which fill slots 1 to 3.
  // The current 0x030609 is no step and stays out, so slot 4 is untouched.
  EXPECT_EQ(StackPanels[3]->Color(), 0x020406);
  EXPECT_EQ(StackPanels[4]->Color(), slot4);
}

TEST_F(ColorHistoryFormTest, SavesTheUndoColoursOldestFirstAndCanOpenThem) {
  TMainForm& form = Start();
  form.pnNewColor->SetColor(PackRGB(255, 0, 0));
  form.PushColorHistory();
  form.pnNewColor->SetColor(PackRGB(0, 128, 0));
  form.PushColorHistory();
  form.pnNewColor->SetColor(PackRGB(0, 0, 255));
  form.PushColorHistory();
  ASSERT_EQ(form.pnUndoRedo->UndoCount(), 3);

  const std::string file = Root() + "history.kll";
  prompter_.fileReplies.push_back(QString::fromStdString(file));
  prompter_.messageReplies.push_back(QMessageBox::Yes);
  form.mniSaveColors->trigger();
  // The lines are the colours left behind, from the start colour on. Blue is current, so it is not
  // among them.
  EXPECT_EQ(ReadFile(file), "Color1,232 19 19\r\nColor2,255 0 0\r\nColor3,0 128 0\r\n");
  ASSERT_EQ(prompter_.fileDialogs.size(), 1u);
  EXPECT_EQ(prompter_.fileDialogs[0].title, "Create Color List with Undo Colors");
  EXPECT_EQ(prompter_.fileDialogs[0].initialDir, QString::fromStdString(ConfigDir));
  EXPECT_EQ(prompter_.fileDialogs[0].defaultExt, "kll");
  EXPECT_TRUE(prompter_.fileDialogs[0].overwritePrompt);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "Open the new Color File now?");
  EXPECT_EQ(CurrentListFile, file);

  // The dialog remembers the name without its folder for next time.
  prompter_.fileReplies.push_back(std::nullopt);
  // The empty reply cancels the dialog, so only what it was offered is looked at.
  form.mniSaveColorsClick();
  ASSERT_EQ(prompter_.fileDialogs.size(), 2u);
  EXPECT_EQ(prompter_.fileDialogs[1].fileName, "history.kll");
}

TEST_F(ColorHistoryFormTest, RefusedExtensionsAndFailedWritesAreSaid) {
  TMainForm& form = Start();
  RecordColors(form, 2);
  const std::string list = CurrentListFile;

  prompter_.fileReplies.push_back(QString::fromStdString(Root() + "h.exe"));
  form.mniSaveColorsClick();
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, ".exe is not permitted extension");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Root() + "h.exe")));

  // Capitals pass the test; No leaves the active list alone.
  prompter_.fileReplies.push_back(QString::fromStdString(Root() + "h.EXE"));
  prompter_.messageReplies.push_back(QMessageBox::No);
  form.mniSaveColorsClick();
  EXPECT_EQ(ReadFile(Root() + "h.EXE").substr(0, 7), "Color1,");
  EXPECT_EQ(CurrentListFile, list);

  prompter_.messages.clear();
  // The folder does not exist, so the write fails after the extension has passed.
  prompter_.fileReplies.push_back(QString::fromStdString(Root() + "no/such/folder/h.kll"));
  form.mniSaveColorsClick();
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_TRUE(prompter_.messages[0].text.startsWith("The Color List could not be saved:"));
}

TEST_F(ColorHistoryFormTest, SavedOverTheActiveListTheFileIsReadAgainEvenOnNo) {
  TMainForm& form = Start();
  const std::string file = Root() + "active.kll";
  WriteFile(file, "a,1 1 1\r\nb,2 2 2\r\nc,3 3 3\r\n");
  ASSERT_TRUE(form.LoadColorList(file));
  // One change gives one step, so a single line overwrites the three. The reread follows from the
  // file being the active one, not from the answer: without it the window would go on holding a, b
  // and c.
  RecordColors(form, 1);
  prompter_.fileReplies.push_back(QString::fromStdString(file));
  prompter_.messageReplies.push_back(QMessageBox::No);
  form.mniSaveColorsClick();
  EXPECT_EQ(form.ActiveLines(), (StringList{"Color1,232 19 19"}));
  EXPECT_EQ(CurrentListFile, file);
}

TEST_F(ColorHistoryFormTest, NothingToSaveAsksNothing) {
  TMainForm& form = Start();
  // With no undo steps the command ends before any dialog, so no reply is queued.
  form.mniSaveColorsClick();
  EXPECT_TRUE(prompter_.fileDialogs.empty());
}

}  // namespace
}  // namespace tintwell::testing
