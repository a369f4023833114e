// Sessions where the working copy, the fields, the file and the main window
// could drift apart: names typed away and put back, lists in one 8-bit
// encoding, lists switched in the main window while the editor is open.

#include <QDir>
#include <QFile>

#include "colour/StringList.h"
#include "tests/list_editor/EditorFormFixture.h"

namespace tintwell::testing {
namespace {

// Drives the editor and the main window through whole sessions and checks that the working copy,
// the fields of the selected row, the caption, the undo history and the list files still agree
// afterwards. Every test starts the windows, makes the eight-colour list or a variant of it active
// and opens the editor, then changes something behind its back or under its selection. Replies to
// message boxes are queued in the prompter before the step that raises them, because a box is
// answered from the script at once. The two helpers hold what several tests share: comparing the
// fields with the selection, and dropping another list over unsaved edits.
class EditorDriftTest : public EditorFormTest {
 protected:
  // The name and value fields show the selected row, or nothing without one.
  void ExpectFieldsShowTheSelection() {
    // The expected texts come from the model's selected row, so a stale index and stale text are
    // both caught. Label2 must be hidden with or without a selection, so a refusal notice left
    // over from an earlier entry fails here too.
    TEditListForm& editor = Editor();
    const int row = editor.ListView->FirstSelectedRow();
    SCOPED_TRACE(row);
    if (row < 0) {
      EXPECT_EQ(editor.EditorSelectedIndex, -1);
      EXPECT_TRUE(editor.Edit1->text().isEmpty());
      EXPECT_TRUE(editor.Edit3->text().isEmpty());
    } else {
      EXPECT_EQ(editor.EditorSelectedIndex, row);
      EXPECT_EQ(editor.Edit1->text(), editor.ListModel->index(row, 0).data().toString());
      EXPECT_EQ(editor.Edit3->text(), editor.ListModel->ValueText(row));
    }
    EXPECT_TRUE(editor.Label2->isHidden());
  }

  // With the editor open on unsaved edits, another list is dropped on the
  // main window and the editor's question answered; the new list's path.
  std::string SwitchListOverUnsavedEdits(QMessageBox::StandardButton answer) {
    // The order matters: upper-casing makes the copy differ from its file, and the reply must be
    // waiting before the drop, since the question comes up during that call. The count of one
    // holds only if no box was raised earlier in the test.
    const std::string second = Root() + "two.kll";
    WriteFile(second, "Black,0 0 0\r\nWhite,255 255 255\r\n");
    OpenEditor();
    Editor().BtnUPPERCaseColors->click();
    prompter.messageReplies.push_back(answer);
    Main().FormDropFiles({QString::fromStdString(second)});
    EXPECT_EQ(prompter.messages.size(), 1u);
    return second;
  }
};

TEST_F(EditorDriftTest, FieldsLabelAndCaptionFollowTheCopyThroughReloadsUndoAndRedo) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  OpenEditor();
  // Row 3 is chosen because the file written next has just rows 0 to 2, so the reload takes the
  // selected row away. The refused comma leaves Label2 showing, and the reload has to hide that as
  // well.
  ClickRow(3);
  EXPECT_FALSE(editor.Edit1CheckInput(","));
  EXPECT_FALSE(editor.Label2->isHidden());
  WriteFile(path, "Black,0 0 0\r\nWhite,255 255 255\r\nGray,128 128 128\r\n");
  ActivateFromOutside();
  ASSERT_EQ(editor.Document.EditorWorkList.Count(), 3);
  ExpectFieldsShowTheSelection();

  ClickRow(1);
  // Deleting rows 0 and 1 of three leaves Gray alone. The caption's count then goes from 3 to 1,
  // back to 3 on undo, to 1 on redo and to 3 on Ctrl+Z, and the fields are compared each time
  // because every step moves entries under the selection.
  SelectRows({0, 1});
  prompter.messageReplies.push_back(QMessageBox::Yes);
  editor.BtnDelItems->click();
  const QString file = QString::fromStdString(path);
  EXPECT_EQ(editor.windowTitle(), "[1 Colors] " + file);
  ExpectFieldsShowTheSelection();
  editor.btnUndo->click();
  EXPECT_EQ(editor.windowTitle(), "[3 Colors] " + file);
  EXPECT_EQ(editor.BCLabel1->text(), "Color List Editor - 3");
  ExpectFieldsShowTheSelection();
  editor.btnRedo->click();
  EXPECT_EQ(editor.windowTitle(), "[1 Colors] " + file);
  ExpectFieldsShowTheSelection();
  // The keys' steps too.
  KeyUp(editor.ListView, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor.windowTitle(), "[3 Colors] " + file);
  ExpectFieldsShowTheSelection();

  prompter.messageReplies.push_back(QMessageBox::Yes);
  editor.btnUndoChanges->click();
  ExpectFieldsShowTheSelection();
  editor.BtnCLose->click();
  // The file changes while the editor is closed, so opening has to read it again. The empty file
  // after it covers the case with no row left to select, where the fields must be blank.
  WriteFile(path, "Red,255 0 0\r\n");
  OpenEditor();
  ExpectFieldsShowTheSelection();
  WriteFile(path, "");
  ActivateFromOutside();
  ASSERT_EQ(editor.Document.EditorWorkList.Count(), 0);
  ExpectFieldsShowTheSelection();
}

TEST_F(EditorDriftTest, ANameTypedAwayAndPutBackIsTheNameTheCopyHolds) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  OpenEditor();
  ClickRow(1);
  editor.Edit1->end(false);
  // Four backspaces take the name through Nav, Na and N to nothing. An emptied field is filled
  // again with the entry's name, and the copy must then hold Navy too, not the N of the step
  // before.
  for (int i = 0; i < 4; ++i) editor.Edit1->backspace();
  EXPECT_EQ(editor.Edit1->text(), "Navy");
  EXPECT_EQ(editor.Document.EditorWorkList[1], "Navy,0 0 128");
  // Emptied at once, the field changes nothing and records nothing.
  const int steps = editor.Document.slUndoRedoVM.UndoCount();
  TypeName(editor.Edit1, "");
  EXPECT_EQ(editor.Document.slUndoRedoVM.UndoCount(), steps);
  // Saving shows that no half-typed name stayed behind in the copy, since OK would have written it
  // to the file.
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(path)[1], "Navy,0 0 128");
}

TEST_F(EditorDriftTest, FieldsEmptiedAfterTheNavigationButtonsPutBackTheShownEntry) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  // Row 1 is clicked first so that Navy is what a stale field would put back. btnFirst then moves
  // to row 0 without a click on the list, and the emptied field must return Snow.
  ClickRow(1);
  editor.btnFirst->click();
  EXPECT_EQ(editor.Edit1->text(), "Snow");
  TypeName(editor.Edit1, "");
  EXPECT_EQ(editor.Edit1->text(), "Snow");
  EXPECT_EQ(editor.Document.EditorWorkList[0], "Snow,255 250 250");
  editor.btnLast->click();
  // The value field is confirmed with Return. Entry 7 must keep its value, and entry 1, the last
  // one clicked in the list, must not be touched in its place.
  editor.Edit3->selectAll();
  editor.Edit3->del();
  KeyUp(editor.Edit3, Qt::Key_Return);
  EXPECT_EQ(editor.Document.EditorWorkList[7], "Tan,210 180 140");
  EXPECT_EQ(editor.Document.EditorWorkList[1], "Navy,0 0 128");
}

TEST_F(EditorDriftTest, RedoingTheDeletionOfTheLastEntryLeavesNoFieldOnIt) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  ClickRow(7);
  SelectRows({7});
  prompter.messageReplies.push_back(QMessageBox::Yes);
  editor.BtnDelItems->click();
  editor.btnUndo->click();
  EXPECT_EQ(editor.Edit1->text(), "Tan");
  editor.btnRedo->click();
  ASSERT_EQ(editor.Document.EditorWorkList.Count(), 7);
  // Seven entries have the indexes 0 to 6, so an index still at 7 would point past the end of the
  // copy. The assertion stops the test before it types into such a row.
  ASSERT_LT(editor.EditorSelectedIndex, 7);
  EXPECT_EQ(editor.Edit1->text(), "Plum");
  // The typed name replaces Plum and keeps its value 221 160 221, which proves that typing goes to
  // the entry on show.
  TypeName(editor.Edit1, "Mauve");
  EXPECT_EQ(editor.Document.EditorWorkList[6], "Mauve,221 160 221");
}

TEST_F(EditorDriftTest, AfterAFailedReadSaveAsNeverWritesTheEmptyCopyOverAList) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  const std::string other = Root() + "other.kll";
  WriteFile(other, "Black,0 0 0\r\n");
  // A folder under the list's own name makes the read fail while the path still exists, so the
  // copy is empty for a reason other than an empty list.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));
  OpenEditor();
  ASSERT_TRUE(editor.Document.EditorWorkList.Empty());
  // The reply is queued so that a save dialog, if one opened, would pick other.kll. Its single
  // line surviving is the proof that nothing was written.
  prompter.fileReplies.push_back(QString::fromStdString(other));
  editor.btnSaveAs->click();
  EXPECT_EQ(FileLines(other), StringList({"Black,0 0 0"}));
}

TEST_F(EditorDriftTest, ANameTypedIntoALatin1ListIsWrittenInLatin1) {
  TEditListForm& editor = StartAll();
  // Byte E9 followed by a comma is not valid UTF-8, so these bytes can only be read as an 8-bit
  // list.
  const std::string path = ActiveList("Snow,255 250 250\r\nCaf\xe9,111 78 55\r\n");
  OpenEditor();
  ClickRow(0);
  // The typed è is C3 A8 in UTF-8 but the single byte E8 in Latin-1. The copy must hold E8, or the
  // saved file would mix two encodings.
  TypeName(editor.Edit1, QString::fromUtf8("Crème"));
  EXPECT_EQ(editor.Document.EditorWorkList[0], "Cr\xe8me,255 250 250");
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(path), StringList({"Cr\xe8me,255 250 250", "Caf\xe9,111 78 55"}));
}

TEST_F(EditorDriftTest, AListSwitchedInTheMainWindowReplacesTheCopyAndItsHistory) {
  TEditListForm& editor = StartAll();
  const std::string first = ActiveList(kEightColors);
  // Yes drops the upper-casing. The first file still begins with Snow at the end, so the edits
  // were not saved on the way either.
  const std::string second = SwitchListOverUnsavedEdits(QMessageBox::Yes);
  EXPECT_EQ(editor.Document.EditorWorkList, FileLines(second));
  EXPECT_EQ(Main().ActiveLines(), editor.Document.EditorWorkList);
  // Undo by button and by key must find nothing to step back to. A history kept from the first
  // list would bring its eight entries into the copy, and OK would then write them over two.kll.
  editor.btnUndo->click();
  KeyUp(editor.ListView, Qt::Key_Z, Qt::ControlModifier);
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(second), StringList({"Black,0 0 0", "White,255 255 255"}));
  EXPECT_EQ(FileLines(first).Count(), 8);
  EXPECT_EQ(FileLines(first)[0], "Snow,255 250 250");
}

TEST_F(EditorDriftTest, EditsKeptOverASwitchOfTheActiveListGoToTheirOwnList) {
  TEditListForm& editor = StartAll();
  const std::string first = ActiveList(kEightColors);
  const std::string second = SwitchListOverUnsavedEdits(QMessageBox::No);
  EXPECT_EQ(editor.Document.EditorWorkList[0], "SNOW,255 250 250");
  // The question was answered once, so coming back to the editor must not raise it again.
  ActivateFromOutside();
  EXPECT_EQ(prompter.messages.size(), 1u);
  editor.btnUndo->click();
  editor.btnRedo->click();
  // Undo followed by redo ends on the upper-cased names. OK must write them to the list they came
  // from, and that list is the active one afterwards.
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(second), StringList({"Black,0 0 0", "White,255 255 255"}));
  EXPECT_EQ(FileLines(first)[0], "SNOW,255 250 250");
  EXPECT_EQ(CurrentListFile, first);
}

// A hidden editor with unsaved edits asks when it comes back, not while the
// main window changes the list.
TEST_F(EditorDriftTest, AHiddenEditorAsksAboutItsEditsWhenItIsActivatedAgain) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  OpenEditor();
  editor.BtnLowerCaseColors->click();
  prompter.messageReplies.push_back(QMessageBox::No);
  editor.close();
  ASSERT_TRUE(EditorActive);
  Main().VRLColorComboBoxEX->setCurrentIndex(0);
  prompter.messageReplies.push_back(QMessageBox::Yes);
  Main().DeleteColorfromList();
  // One box came from closing and one from the deletion; a third at this point would mean that the
  // hidden editor had asked. The copy still has its eight entries for the same reason.
  ASSERT_EQ(prompter.messages.size(), 2u);
  EXPECT_EQ(editor.Document.EditorWorkList.Count(), 8);
  prompter.messageReplies.push_back(QMessageBox::Yes);
  OpenEditor();
  ASSERT_EQ(prompter.messages.size(), 3u);
  // The asker tells the editor's question apart from one raised by the main window. After Yes the
  // copy matches the file, which has lost one entry.
  EXPECT_EQ(prompter.messages[2].asker, &editor);
  EXPECT_EQ(editor.Document.EditorWorkList, FileLines(path));
  EXPECT_EQ(editor.Document.EditorWorkList.Count(), 7);
}

// Closed by its title bar the editor stays active; a list switched while it is
// hidden, then a trip to the notification area, must not leave it holding the
// old list for the new file.
TEST_F(EditorDriftTest, AListSwitchedWhileTheEditorIsHiddenNeverReachesTheNewFileAsTheOldOne) {
  TEditListForm& editor = StartAll();
  const std::string first = ActiveList(kEightColors);
  const std::string second = Root() + "two.kll";
  WriteFile(second, "Black,0 0 0\r\nWhite,255 255 255\r\n");
  OpenEditor();
  editor.close();
  ASSERT_TRUE(EditorActive);
  Main().FormDropFiles({QString::fromStdString(second)});
  // Set by hand, the flag stands for the return from the notification area. Activation has to
  // clear it and still load two.kll; keeping the eight old entries would let OK write them into
  // the new file.
  SkipEditorReload = true;
  Main().btnEditColors->click();
  ActivateWindow(&editor);
  ASSERT_FALSE(SkipEditorReload);
  EXPECT_EQ(editor.Document.EditorWorkList, FileLines(second));
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(second), StringList({"Black,0 0 0", "White,255 255 255"}));
  EXPECT_EQ(FileLines(first).Count(), 8);
}

TEST_F(EditorDriftTest, AColourDeletedInTheMainWindowReachesTheOpenEditor) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  OpenEditor();
  ClickRow(2);
  // A typed name changes the copy at once, so Green is an unsaved edit by the time the main window
  // deletes colour 0, Snow.
  TypeName(editor.Edit1, "Green");
  Main().VRLColorComboBoxEX->setCurrentIndex(0);
  // Two replies are needed, one for the deletion and one for the editor's question about its edit.
  prompter.messageReplies = {QMessageBox::Yes, QMessageBox::Yes};
  Main().DeleteColorfromList();
  EXPECT_EQ(prompter.messages.size(), 2u);
  ASSERT_EQ(FileLines(path).Count(), 7);
  EXPECT_EQ(editor.Document.EditorWorkList, FileLines(path));
  editor.btnUndo->click();
  KeyUp(editor.ListView, Qt::Key_Z, Qt::ControlModifier);
  // With Snow gone, Navy is row 0. The value lands there and gives Navy,0 0 0, so the reload did
  // not leave the fields on row 2, and the count of seven after both undos shows that Snow does
  // not come back.
  editor.Edit3->setText("#000000");
  KeyUp(editor.Edit3, Qt::Key_Return);
  editor.BtnOK->click();
  StringList expected = FileLines(path);
  EXPECT_EQ(expected.Count(), 7);
  EXPECT_EQ(expected[0], "Navy,0 0 0");
  EXPECT_EQ(Main().ActiveLines(), expected);
}

}  // namespace
}  // namespace tintwell::testing
