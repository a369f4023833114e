// Whole sessions with the editor: open it on the active list, edit, save with
// Apply or OK, close and open again, and lists changed behind its back.

#include <sys/stat.h>

#include <QDir>
#include <QWidget>

#include "colour/StringList.h"
#include "tests/list_editor/EditorFormFixture.h"

namespace tintwell::testing {
namespace {

// A message box as the desktop shows one: it takes the focus from the window
// that opened it and gives it back when it closes.
class TModalBoxPrompter final : public Prompter {
 public:
  // Keeps only a reference, so the script must outlive this object. Replies and recorded messages
  // stay in the script, where the tests read them.
  explicit TModalBoxPrompter(TRecordingPrompter& script) : script_(script) {}
  QMessageBox::StandardButton Message(const QString& caption, const QString& text,
                                      QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton,
                                      QWidget* asker) override {
    // Has to be read before the box is activated, since afterwards the active window would be the
    // box itself.
    QWidget* opener = QApplication::activeWindow();
    QWidget box;
    box.show();
    ActivateWindow(&box);
    // The answer is fetched while the box has the focus, and the asker is passed on unchanged, so
    // the record names the real asker and not this box.
    const auto answer = script_.Message(caption, text, icon, buttons, defaultButton, asker);
    box.hide();
    // Giving the focus back activates the opener again, which is the event the editor must not
    // mistake for a return from another program.
    if (opener != nullptr) ActivateWindow(opener);
    return answer;
  }
  // Input queries and file dialogs go straight to the script without any change of focus.
  bool InputQuery(const QString& caption, const QString& prompt, QString& value,
                  QWidget* asker) override {
    return script_.InputQuery(caption, prompt, value, asker);
  }
  bool RunFileDialog(TFileDialogRequest& request) override {
    return script_.RunFileDialog(request);
  }

 private:
  TRecordingPrompter& script_;
};

// The eight colours after RenameAndRecolour: entry 1 has a new name with its old value, and entry
// 2 keeps the name Olive but now has 0 255 0. Lime has the same value, so equal colours under
// different names are expected to stand.
const StringList kEdited = {"Snow,255 250 250", "Navy Blue,0 0 128", "Olive,0 255 0",
                            "Teal,0 128 128",   "Lime,0 255 0",      "Coral,255 127 80",
                            "Plum,221 160 221", "Tan,210 180 140"};

// Adds the edits that several sessions share. Both helpers work through the editor's own controls,
// so they need StartAll, ActiveList and OpenEditor to have run first.
class EditorScenarioTest : public EditorFormTest {
 protected:
  // Renames entry 1 and gives entry 2 a colour typed in another notation.
  void RenameAndRecolour() {
    // The row is clicked first because the edit fields act on the selected entry.
    ClickRow(1);
    TypeName(Editor().Edit1, "Navy Blue");
    ClickRow(2);
    Editor().Edit3->setText("#00FF00");
    // setText alone sends no key event; the Return key is what enters the typed colour. #00FF00
    // ends up in the list as 0 255 0.
    KeyUp(Editor().Edit3, Qt::Key_Return);
  }

  void DeleteRowsAnswering(std::initializer_list<int> rows, QMessageBox::StandardButton answer) {
    SelectRows(rows);
    // The reply must be queued before the click, because the question is asked and answered while
    // the click is being handled.
    prompter.messageReplies.push_back(answer);
    Editor().BtnDelItems->click();
  }
};

// Follows one list through edit, delete, undo, Apply and reopening. Deleting rows 4 and 6 takes
// the count from 8 to 6, and the saved file must hold all 8 again because the deletion is undone
// before Apply.
TEST_F(EditorScenarioTest, EditsUndoneInPartAreAppliedAndReadBackAfterReopening) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  OpenEditor();
  RenameAndRecolour();
  EXPECT_TRUE(editor.Document.Changed());
  DeleteRowsAnswering({4, 6}, QMessageBox::Yes);
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, "Are you sure you want to delete 2 item(s)?");
  EXPECT_EQ(editor.Document.EditorWorkList.Count(), 6);
  // While there are unsaved edits the title starts with the count; after reopening the saved list
  // it is the path followed by the count.
  EXPECT_EQ(editor.windowTitle(), "[6 Colors] " + QString::fromStdString(path));
  // One undo brings back both deleted rows and leaves the earlier rename and recolouring in place,
  // so a deletion of several rows is a single step.
  editor.btnUndo->click();
  EXPECT_EQ(editor.Document.EditorWorkList, kEdited);

  // Apply asks for confirmation before it writes, so it needs a reply of its own.
  prompter.messageReplies.push_back(QMessageBox::Yes);
  editor.BtnApply->click();
  EXPECT_EQ(FileLines(path), kEdited);
  EXPECT_FALSE(editor.Document.Changed());
  EXPECT_FALSE(editor.BtnApply->isEnabled());
  // Apply keeps the history: the rename can still be taken back.
  EXPECT_TRUE(editor.btnUndo->isEnabled());
  // Apply must also refresh the list held by the main window, not just the file.
  EXPECT_EQ(Main().ActiveLines(), kEdited);

  editor.BtnCLose->click();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(EditorActive);
  EXPECT_FALSE(EditorShown);
  OpenEditor();
  EXPECT_EQ(editor.Document.EditorWorkList, kEdited);
  EXPECT_EQ(editor.windowTitle(), QString::fromStdString(path) + " - 8");
  EXPECT_EQ(editor.BCLabel1->text(), "Color List Editor - 8");
}

TEST_F(EditorScenarioTest, OkSavesClosesAndTheMainWindowShowsTheList) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  OpenEditor();
  RenameAndRecolour();
  // Unlike Apply, OK saves without a question: no reply is queued, and the message list must still
  // be empty at the end.
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(path), kEdited);
  EXPECT_EQ(Main().ActiveLines(), kEdited);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(EditorActive);
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(EditorScenarioTest, UndoAllChangesRestoresTheFilesLines) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  // Read before any edit, as the reference for both the working copy and the file.
  const StringList original = FileLines(path);
  OpenEditor();
  RenameAndRecolour();
  editor.BtnCapitalizeColors->click();
  // The first click is answered No and must leave the edits alone; the second, answered Yes, drops
  // all three edits together with the undo history.
  prompter.messageReplies.push_back(QMessageBox::No);
  editor.btnUndoChanges->click();
  EXPECT_NE(editor.Document.EditorWorkList, original);
  prompter.messageReplies.push_back(QMessageBox::Yes);
  editor.btnUndoChanges->click();
  EXPECT_EQ(prompter.messages.back().text, "All changes will be undone. Are you sure?");
  EXPECT_EQ(editor.Document.EditorWorkList, original);
  EXPECT_FALSE(editor.Document.Changed());
  EXPECT_FALSE(editor.btnUndo->isEnabled());
  // OK after the full undo must leave the file with the lines it had at the start.
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(path), original);
}

TEST_F(EditorScenarioTest, ReturningFromAnotherWindowKeepsUnsavedEditsWhileTheFileStands) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  // Calls the list view's edit handler directly, as if row 1 had been renamed in place.
  editor.ListViewEdited(1, "Navy Blue");
  ASSERT_TRUE(editor.Document.Changed());
  // Two returns in a row: the edit has to survive the first one and also one that follows an
  // earlier return. The file has not changed, so neither may ask.
  ActivateFromOutside();
  ActivateFromOutside();
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_EQ(editor.Document.EditorWorkList[1], "Navy Blue,0 0 128");
  EXPECT_TRUE(editor.Document.Changed());
  EXPECT_TRUE(editor.btnUndo->isEnabled());
  EXPECT_EQ(editor.Edit1->text(), "Navy Blue");
}

// The file changes three times. The first change is declined and the edits stay, the second is
// accepted and replaces them, and the third finds no edits and is read without a question.
TEST_F(EditorScenarioTest, ListChangedOnDiskIsReadAgainOnlyWhenTheUserLetsTheEditsGo) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  OpenEditor();
  ClickRow(0);
  TypeName(editor.Edit1, "Unsaved");
  // Written behind the editor's back while the rename of row 0 is still unsaved, so the next
  // activation finds a conflict.
  WriteFile(path, "Black,0 0 0\r\nWhite,255 255 255\r\n");
  prompter.messageReplies.push_back(QMessageBox::No);
  ActivateFromOutside();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].asker, &editor);
  EXPECT_EQ(editor.Document.EditorWorkList[0], "Unsaved,255 250 250");
  EXPECT_TRUE(editor.Document.Changed());
  // Kept once, the same state of the file is not asked about again.
  ActivateFromOutside();
  EXPECT_EQ(prompter.messages.size(), 1u);

  // The third line makes the file differ from the state that was declined, so the editor has to
  // ask again.
  WriteFile(path, "Black,0 0 0\r\nWhite,255 255 255\r\nGray,128 128 128\r\n");
  prompter.messageReplies.push_back(QMessageBox::Yes);
  ActivateFromOutside();
  EXPECT_EQ(prompter.messages.size(), 2u);
  EXPECT_EQ(editor.Document.EditorWorkList,
            StringList({"Black,0 0 0", "White,255 255 255", "Gray,128 128 128"}));
  EXPECT_FALSE(editor.Document.Changed());
  EXPECT_FALSE(editor.btnUndo->isEnabled());
  // The old selection must not carry over to the new list: row 0 is now Black, and a leftover name
  // field would belong to an entry that is gone.
  EXPECT_EQ(editor.EditorSelectedIndex, -1);
  EXPECT_TRUE(editor.Edit1->text().isEmpty());

  // Without unsaved edits a changed file is read again unasked.
  WriteFile(path, "Red,255 0 0\r\n");
  ActivateFromOutside();
  EXPECT_EQ(prompter.messages.size(), 2u);
  EXPECT_EQ(editor.Document.EditorWorkList, StringList({"Red,255 0 0"}));
}

TEST_F(EditorScenarioTest, TheTitleBarCloseAsksAboutUnsavedEdits) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  OpenEditor();
  editor.BtnUPPERCaseColors->click();
  // Both answers let the window close. No keeps the edits in memory for the next opening, and Yes
  // throws them away.
  prompter.messageReplies.push_back(QMessageBox::No);
  editor.close();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].asker, &editor);
  EXPECT_FALSE(editor.isVisible());
  OpenEditor();
  EXPECT_EQ(editor.Document.EditorWorkList[0], "SNOW,255 250 250");
  EXPECT_TRUE(editor.Document.Changed());

  prompter.messageReplies.push_back(QMessageBox::Yes);
  editor.close();
  EXPECT_EQ(prompter.messages.size(), 2u);
  // After Yes the working copy matches the file at once, before the editor is opened again.
  EXPECT_EQ(editor.Document.EditorWorkList, FileLines(path));
  EXPECT_FALSE(editor.Document.Changed());
  // Nothing left to lose: no question.
  OpenEditor();
  editor.close();
  EXPECT_EQ(prompter.messages.size(), 2u);
}

// The editor's own close button hides the window without a question and keeps the edits, so the
// main window has to ask about them when the program ends.
TEST_F(EditorScenarioTest, EndingTheProgramAsksAboutEditsTheEditorKeeps) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  const StringList original = FileLines(path);
  OpenEditor();
  editor.ListViewEdited(1, "Navy Blue");
  editor.BtnCLose->click();
  ASSERT_FALSE(editor.isVisible());
  EXPECT_TRUE(prompter.messages.empty());

  // Cancel makes close() return false: the program goes on and the file stays as it was.
  prompter.messageReplies.push_back(QMessageBox::Cancel);
  EXPECT_FALSE(Main().close());
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text,
            QString::fromStdString("The Editor holds unsaved changes to " + path +
                                   ".\r\nSave them before the program ends?"));
  EXPECT_EQ(prompter.messages[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(FileLines(path), original);

  // Yes writes the edits first and then lets the window close; the rename of entry 1 must be in
  // the file.
  prompter.messageReplies.push_back(QMessageBox::Yes);
  EXPECT_TRUE(Main().close());
  EXPECT_EQ(FileLines(path)[1], "Navy Blue,0 0 128");
}

TEST_F(EditorScenarioTest, EndingTheProgramDropsEditsOnlyWhenTheUserSaysSo) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  const StringList original = FileLines(path);
  OpenEditor();
  // Reset clears the marker, not the edits.
  editor.BtnUPPERCaseColors->click();
  editor.btnReset->click();
  ASSERT_FALSE(editor.Document.Changed());
  // Changed() is false after the reset, yet one question is still expected, so the decision to ask
  // cannot rest on that flag alone. No closes the program and leaves the file untouched.
  prompter.messageReplies.push_back(QMessageBox::No);
  EXPECT_TRUE(Main().close());
  EXPECT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(FileLines(path), original);
}

TEST_F(EditorScenarioTest, EndingTheProgramAsksNothingWhenTheFileHoldsEveryEdit) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  editor.BtnUPPERCaseColors->click();
  editor.BtnLowerCaseColors->click();
  // This reply is for Apply. The single message counted after both windows have closed is that
  // confirmation, so closing them added none.
  prompter.messageReplies.push_back(QMessageBox::Yes);
  editor.BtnApply->click();
  editor.BtnCLose->click();
  EXPECT_TRUE(Main().close());
  EXPECT_EQ(prompter.messages.size(), 1u);
  // A termination signal ends the program unasked.
  Main().show();
  OpenEditor();
  // A fresh unsaved edit, which would normally bring up the question; CloseUnasked has to succeed
  // with the message count still at 1.
  editor.BtnUPPERCaseColors->click();
  EXPECT_TRUE(Main().CloseUnasked());
  EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(EditorScenarioTest, ItsOwnBoxesNeverReloadTheList) {
  // Declared before the scope that uses it, so it is destroyed after it. The fixture's prompter
  // still supplies the replies behind it.
  TModalBoxPrompter boxes(prompter);
  TScopedPrompter scope(boxes);
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  OpenEditor();
  DeleteRowsAnswering({2, 5}, QMessageBox::Yes);
  // The box has given the focus back by now. Had the editor treated that as a return from outside
  // and read the file again, the count below would be 8 instead of 6.
  EXPECT_TRUE(editor.isActiveWindow());
  EXPECT_EQ(editor.Document.EditorWorkList.Count(), 6);
  prompter.messageReplies.push_back(QMessageBox::Yes);
  editor.BtnApply->click();
  EXPECT_EQ(FileLines(path).Count(), 6);
  // The file now holds 6 entries and the undo brings the copy back to 8, so there is something to
  // save again.
  editor.btnUndo->click();
  EXPECT_EQ(editor.Document.EditorWorkList.Count(), 8);
  // The copy differs from the file again, though no undo record remains.
  EXPECT_TRUE(editor.Document.Changed());
  EXPECT_TRUE(editor.BtnApply->isEnabled());
  // Redo repeats the deletion, the copy equals the saved file once more and the changed state must
  // go away.
  editor.btnRedo->click();
  EXPECT_FALSE(editor.Document.Changed());
}

TEST_F(EditorScenarioTest, TrayReturnKeepsTheUnsavedCopy) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  ClickRow(0);
  TypeName(editor.Edit1, "Kept");
  // Good for one activation only: the next one clears it. The activation after that runs without
  // it and still keeps the edit, since the file has not changed.
  SkipEditorReload = true;
  ActivateFromOutside();
  EXPECT_EQ(editor.Document.EditorWorkList[0], "Kept,255 250 250");
  EXPECT_FALSE(SkipEditorReload);
  ActivateFromOutside();
  EXPECT_EQ(editor.Document.EditorWorkList[0], "Kept,255 250 250");
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(EditorScenarioTest, AFailedReadNeverLetsOkOrApplyWriteTheEmptyCopy) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
  // A named pipe takes the place of the list: the path exists, but it is not a regular file and
  // cannot be read as a list.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  OpenEditor();
  ASSERT_FALSE(prompter.messages.empty());
  EXPECT_EQ(prompter.messages.back().text,
            "Cannot open this file because it is not a Color List File.");
  EXPECT_TRUE(editor.Document.EditorWorkList.Empty());
  // The copy is empty after the failed read. OK must close the editor without writing that
  // emptiness to the path.
  editor.BtnOK->click();
  EXPECT_FALSE(editor.isVisible());
  // The struct keyword is needed because stat is also the name of a function. The path must still
  // be a pipe; a list file written there would have replaced it.
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(EditorScenarioTest, AFailedSaveIsReportedAndKeepsTheEditorAndItsEdits) {
  TEditListForm& editor = StartAll();
  // The list gets a folder of its own, so that removing the folder later makes the save fail
  // without touching the rest of the test's files.
  QDir().mkpath(QString::fromStdString(Root() + "lists"));
  const std::string path = ActiveList(kEightColors, "lists/eight.kll");
  OpenEditor();
  RenameAndRecolour();
  ASSERT_TRUE(QDir(QString::fromStdString(Root() + "lists")).removeRecursively());
  editor.BtnOK->click();
  ASSERT_EQ(prompter.messages.size(), 1u);
  // Only the start of the message is compared; the text after the colon is left open.
  EXPECT_TRUE(prompter.messages[0].text.startsWith("The Color List could not be saved:"));
  // A failed save must not close the editor, or the user would lose sight of edits that exist
  // nowhere else.
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(editor.Document.EditorWorkList, kEdited);
  EXPECT_TRUE(editor.Document.Changed());
}

TEST_F(EditorScenarioTest, ADroppedListStartsAfreshSoUndoNeverBringsTheOldOneIntoIt) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  const std::string other = Root() + "other.kll";
  WriteFile(other, "Black,0 0 0\r\nWhite,255 255 255\r\n");
  OpenEditor();
  editor.BtnUPPERCaseColors->click();
  // Yes gives up the upper-case edit, so the dropped list can replace the working copy.
  prompter.messageReplies.push_back(QMessageBox::Yes);
  editor.FormDropFiles({QString::fromStdString(other)});
  EXPECT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(CurrentListFile, other);
  EXPECT_EQ(editor.Document.EditorWorkList, FileLines(other));
  EXPECT_FALSE(editor.btnUndo->isEnabled());
  // click() does nothing on a disabled button. If the history had survived, this would put the old
  // colours into the copy and OK would write them to the dropped file.
  editor.btnUndo->click();
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(other), StringList({"Black,0 0 0", "White,255 255 255"}));
}

TEST_F(EditorScenarioTest, ADroppedListKeepsTheEditsTheUserKeeps) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  const std::string other = Root() + "other.kll";
  WriteFile(other, "Black,0 0 0\r\n");
  OpenEditor();
  editor.BtnUPPERCaseColors->click();
  // With No the dropped file still becomes the active list, but the working copy stays with the
  // edits of the first one. From here on the active list and the list being edited are two
  // different files.
  prompter.messageReplies.push_back(QMessageBox::No);
  editor.FormDropFiles({QString::fromStdString(other)});
  EXPECT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(CurrentListFile, other);
  EXPECT_EQ(editor.Document.EditorWorkList[0], "SNOW,255 250 250");
  // They still go to the list they came from.
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(path)[0], "SNOW,255 250 250");
  EXPECT_EQ(FileLines(other), StringList({"Black,0 0 0"}));
}

TEST_F(EditorScenarioTest, NewListFromTheSelectionBecomesTheActiveList) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  // This edit is never saved, so the lower-case names expected below show that the new list is
  // built from the working copy and not from the file.
  editor.BtnLowerCaseColors->click();
  // The rows are given as 3 and 0, but the new file must follow list order: snow from row 0, then
  // teal from row 3.
  SelectRows({3, 0});
  // The refused name must produce a message and no file, and it must leave the selection usable
  // for the second try.
  prompter.fileReplies.push_back(QString::fromStdString(Root() + "bad.exe"));
  editor.btnNewColorList->click();
  EXPECT_EQ(prompter.messages.back().text, ".exe is not permitted extension");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Root() + "bad.exe")));

  const std::string fresh = Root() + "two.EXE";
  prompter.fileReplies.push_back(QString::fromStdString(fresh));
  editor.btnNewColorList->click();
  ASSERT_EQ(prompter.fileDialogs.size(), 2u);
  EXPECT_EQ(prompter.fileDialogs[1].title, "Create new Color List");
  EXPECT_TRUE(prompter.fileDialogs[1].defaultExt.isEmpty());
  const StringList expected = {"snow,255 250 250", "teal,0 128 128"};
  EXPECT_EQ(FileLines(fresh), expected);
  EXPECT_EQ(CurrentListFile, fresh);
  EXPECT_EQ(editor.Document.EditorWorkList, expected);
  // Both lists hold the new content, so the new list starts without unsaved edits and without a
  // way back to the old eight colours.
  EXPECT_EQ(editor.Document.EditorOriginalList, expected);
  EXPECT_FALSE(editor.btnUndo->isEnabled());
  editor.btnUndo->click();
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(fresh), expected);
}

TEST_F(EditorScenarioTest, ItsBoxesAndDialogsAreItsOwnAlsoThroughTheMainWindowsCode) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  // Save As runs into the main window's code here, and both the dialog and the refusal that
  // follows must still name the editor as the asker.
  prompter.fileReplies.push_back(QString::fromStdString(Root() + "evil.exe"));
  editor.btnSaveAs->click();
  ASSERT_EQ(prompter.fileDialogs.size(), 1u);
  EXPECT_EQ(prompter.fileDialogs[0].asker, &editor);
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, ".exe is not permitted extension");
  EXPECT_EQ(prompter.messages[0].asker, &editor);
  // With nothing selected the delete button still brings up a box, and that one belongs to the
  // editor too.
  SelectRows({});
  editor.BtnDelItems->click();
  EXPECT_EQ(prompter.messages.back().asker, &editor);
  // Outside the editor's handlers the main window's boxes stay the main window's.
  Main().VRLColorComboBoxEX->setCurrentIndex(0);
  prompter.messageReplies.push_back(QMessageBox::No);
  Main().DeleteColorfromList();
  // The last message before this call came from the editor, so the check also fails if the main
  // window shows no box at all.
  EXPECT_NE(prompter.messages.back().asker, &editor);
}

TEST_F(EditorScenarioTest, SaveAsWritesTheCopyAndMakesItActive) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  OpenEditor();
  editor.BtnRemoveSpaces->click();
  const std::string copy = Root() + "copy.txt";
  prompter.fileReplies.push_back(QString::fromStdString(copy));
  editor.btnSaveAs->click();
  EXPECT_EQ(prompter.fileDialogs.back().title, "Save Color List as");
  // The dialog is offered the current file's name without its folder.
  EXPECT_EQ(prompter.fileDialogs.back().fileName, "eight.kll");
  EXPECT_EQ(FileLines(copy), editor.Document.EditorWorkList);
  EXPECT_EQ(CurrentListFile, copy);
  EXPECT_EQ(editor.windowTitle(), QString::fromStdString(copy) + " - 8");
  // The comparison list follows the saved copy, so a later comparison starts from what copy.txt
  // holds.
  EXPECT_EQ(editor.Document.EditorOriginalList, editor.Document.EditorWorkList);
  // The working copy keeps its history and its flag.
  EXPECT_TRUE(editor.Document.Changed());
  // The first file must still be there with its eight entries after the copy has become the active
  // list.
  EXPECT_EQ(FileLines(path).Count(), 8);
}

}  // namespace
}  // namespace tintwell::testing
