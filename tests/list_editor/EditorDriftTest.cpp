// Sessions where the working copy, the fields, the file and the main window
// could drift apart: names typed away and put back, lists in one 8-bit
// encoding, lists switched in the main window while the editor is open.

#include <QDir>
#include <QFile>

#include "colour/StringList.h"
#include "tests/list_editor/EditorFormFixture.h"

namespace tintwell::testing {
namespace {

class EditorDriftTest : public EditorFormTest {};

TEST_F(EditorDriftTest, ANameTypedAwayAndPutBackIsTheNameTheCopyHolds) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  OpenEditor();
  ClickRow(1);
  editor.Edit1->end(false);
  for (int i = 0; i < 4; ++i) editor.Edit1->backspace();
  EXPECT_EQ(editor.Edit1->text(), "Navy");
  EXPECT_EQ(editor.Document.EditorWorkList[1], "Navy,0 0 128");
  // Emptied at once, the field changes nothing and records nothing.
  const int steps = editor.Document.slUndoRedoVM.UndoCount();
  TypeName(editor.Edit1, "");
  EXPECT_EQ(editor.Document.slUndoRedoVM.UndoCount(), steps);
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(path)[1], "Navy,0 0 128");
}

TEST_F(EditorDriftTest, FieldsEmptiedAfterTheNavigationButtonsPutBackTheShownEntry) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  ClickRow(1);
  editor.btnFirst->click();
  EXPECT_EQ(editor.Edit1->text(), "Snow");
  TypeName(editor.Edit1, "");
  EXPECT_EQ(editor.Edit1->text(), "Snow");
  EXPECT_EQ(editor.Document.EditorWorkList[0], "Snow,255 250 250");
  editor.btnLast->click();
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
  ASSERT_LT(editor.EditorSelectedIndex, 7);
  EXPECT_EQ(editor.Edit1->text(), "Plum");
  TypeName(editor.Edit1, "Mauve");
  EXPECT_EQ(editor.Document.EditorWorkList[6], "Mauve,221 160 221");
}

TEST_F(EditorDriftTest, AfterAFailedReadSaveAsNeverWritesTheEmptyCopyOverAList) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  const std::string other = Root() + "other.kll";
  WriteFile(other, "Black,0 0 0\r\n");
  ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));
  OpenEditor();
  ASSERT_TRUE(editor.Document.EditorWorkList.Empty());
  prompter.fileReplies.push_back(QString::fromStdString(other));
  editor.btnSaveAs->click();
  EXPECT_EQ(FileLines(other), StringList({"Black,0 0 0"}));
}

TEST_F(EditorDriftTest, ANameTypedIntoALatin1ListIsWrittenInLatin1) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList("Snow,255 250 250\r\nCaf\xe9,111 78 55\r\n");
  OpenEditor();
  ClickRow(0);
  TypeName(editor.Edit1, QString::fromUtf8("Crème"));
  EXPECT_EQ(editor.Document.EditorWorkList[0], "Cr\xe8me,255 250 250");
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(path), StringList({"Cr\xe8me,255 250 250", "Caf\xe9,111 78 55"}));
}

TEST_F(EditorDriftTest, AListSwitchedInTheMainWindowReplacesTheCopyAndItsHistory) {
  TEditListForm& editor = StartAll();
  const std::string first = ActiveList(kEightColors);
  const std::string second = Root() + "two.kll";
  WriteFile(second, "Black,0 0 0\r\nWhite,255 255 255\r\n");
  OpenEditor();
  editor.BtnUPPERCaseColors->click();
  Main().FormDropFiles({QString::fromStdString(second)});
  EXPECT_EQ(editor.Document.EditorWorkList, FileLines(second));
  EXPECT_EQ(Main().ActiveLines(), editor.Document.EditorWorkList);
  editor.btnUndo->click();
  KeyUp(editor.ListView, Qt::Key_Z, Qt::ControlModifier);
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(second), StringList({"Black,0 0 0", "White,255 255 255"}));
  EXPECT_EQ(FileLines(first).Count(), 8);
  EXPECT_EQ(FileLines(first)[0], "Snow,255 250 250");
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
  TypeName(editor.Edit1, "Green");
  Main().VRLColorComboBoxEX->setCurrentIndex(0);
  prompter.messageReplies.push_back(QMessageBox::Yes);
  Main().DeleteColorfromList();
  ASSERT_EQ(FileLines(path).Count(), 7);
  EXPECT_EQ(editor.Document.EditorWorkList, FileLines(path));
  editor.btnUndo->click();
  KeyUp(editor.ListView, Qt::Key_Z, Qt::ControlModifier);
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
