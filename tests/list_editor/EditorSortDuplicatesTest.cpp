// Sorting by a header click, and the "Duplicate Colors" page: the search,
// pruning and reordering the list, saving it, and deleting the duplicates
// from the working copy and its file.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTabWidget>
#include <cstdio>

#include "colour/ListSorting.h"
#include "list_editor/fButton.h"
#include "tests/list_editor/EditorFormFixture.h"

namespace tintwell::testing {
namespace {

// Three entries repeat an earlier name (case and outer blanks aside): lines 2, 4 and 6.
const std::string kWithDuplicates =
    "Red,255 0 0\r\nNavy,0 0 128\r\nred ,255 0 0\r\nOlive,128 128 0\r\n"
    "NAVY,1 2 3\r\nTeal,0 128 128\r\nRed,9 9 9\r\nTan,210 180 140\r\n";
// What is left once the later repeats are gone: the first line of each name survives with its own
// spelling and values, so entries 0, 1, 3, 5 and 7 above remain in their old order.
const StringList kWithoutDuplicates = {"Red,255 0 0", "Navy,0 0 128", "Olive,128 128 0",
                                       "Teal,0 128 128", "Tan,210 180 140"};

StringList FileLinesOf(const std::string& bytes) {
  StringList lines;
  lines.SetText(bytes);
  return lines;
}

// Drives the editor through its buttons and queued prompter replies. A search leaves its result in
// two parallel globals: EditorDuplicateList has the lines, EditorDuplicatePositions their
// zero-based places in the working copy. Entry i of one belongs to entry i of the other.
class EditorDuplicatesTest : public EditorFormTest {
 protected:
  // The list has to be active before the editor opens, so the order of these calls matters. The
  // path is kept for the tests that look at the file afterwards.
  TEditListForm& OpenOn(const std::string& bytes, const std::string& name = "dups.kll") {
    TEditListForm& editor = StartAll();
    path = ActiveList(bytes, name);
    OpenEditor();
    return editor;
  }

  // The key is set first because the click runs the search at once.
  void Search(int by) {
    Editor().SetSearchDuplicatesIndex(by);
    Editor().btnDuplicateColors->click();
  }

  // The reply must be queued before the click, as the question is put and answered while the click
  // is still being handled.
  void DeleteDuplicatesAnswering(QMessageBox::StandardButton answer) {
    prompter.messageReplies.push_back(answer);
    Editor().btnDeleteDupColors->click();
  }

  // A press on a header, then the click.
  void ClickHeader(int column) {
    QHeaderView* header = Editor().ListView->horizontalHeader();
    emit header->sectionPressed(column);
    emit header->sectionClicked(column);
  }

  std::string path;
};

TEST_F(EditorDuplicatesTest, DeletedByNameUndoneDeletedAgainAndSavedWithOk) {
  TEditListForm& editor = OpenOn(kWithDuplicates);
  Search(dsName);
  EXPECT_EQ(editor.PageControl1->currentWidget(), editor.tabDuplicateColors);
  EXPECT_EQ(editor.lbFileName1->text(), "3 duplicate Colors found by Name");
  EXPECT_EQ(editor.BCLabel2->text(), "List Duplicate Colors 3");
  // The first line of a name is not listed, only those after it. The listed name is trimmed: "red
  // " in the file appears here as "red", yet its line is still deleted below.
  EXPECT_EQ(EditorDuplicateList, StringList({"red,255 0 0", "NAVY,1 2 3", "Red,9 9 9"}));
  EXPECT_EQ(EditorDuplicatePositions, std::vector<std::int32_t>({2, 4, 6}));
  EXPECT_EQ(editor.DuplicateModel->rowCount(), 3);
  EXPECT_TRUE(editor.btnDeleteDupColors->isEnabled());

  DeleteDuplicatesAnswering(QMessageBox::Yes);
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text,
            "Are you sure you want to delete 3 Color(s) from Color List: dups.kll ?");
  // Yes writes the file and refreshes the main window's list at once, without waiting for OK.
  EXPECT_EQ(FileLines(path), kWithoutDuplicates);
  EXPECT_EQ(editor.Document.EditorWorkList, kWithoutDuplicates);
  EXPECT_EQ(Main().ActiveLines(), kWithoutDuplicates);
  EXPECT_TRUE(EditorDuplicateList.Empty());
  EXPECT_TRUE(EditorDuplicatePositions.empty());
  EXPECT_FALSE(editor.btnDeleteDupColors->isEnabled());
  EXPECT_EQ(editor.lbFileName1->text(), "Found: 0 duplicate Colors");

  editor.PageControl1->setCurrentWidget(editor.tabEditColors);
  editor.btnUndo->click();
  // Undo brings all eight lines back in the working copy only, which now differs from the five
  // lines in the file.
  EXPECT_EQ(editor.Document.EditorWorkList, FileLinesOf(kWithDuplicates));
  EXPECT_TRUE(editor.Document.Changed());

  Search(dsName);
  DeleteDuplicatesAnswering(QMessageBox::Yes);
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(path), kWithoutDuplicates);
  EXPECT_EQ(Main().ActiveLines(), kWithoutDuplicates);
  EXPECT_EQ(prompter.messages.size(), 2u);
}

TEST_F(EditorDuplicatesTest, NoAnswerAndFailedWriteChangeNothing) {
  TEditListForm& editor = OpenOn(kWithDuplicates);
  Search(dsName);
  DeleteDuplicatesAnswering(QMessageBox::No);
  EXPECT_EQ(editor.Document.EditorWorkList, FileLinesOf(kWithDuplicates));
  EXPECT_EQ(EditorDuplicateList.Count(), 3);

  // A folder in the file's place makes the write fail.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  // The old file has to go first, since a folder cannot be made under a name that is taken.
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(path)));
  DeleteDuplicatesAnswering(QMessageBox::Yes);
  ASSERT_EQ(prompter.messages.size(), 3u);
  EXPECT_TRUE(prompter.messages.back().text.startsWith("The Color List could not be saved"));
  EXPECT_EQ(editor.Document.EditorWorkList, FileLinesOf(kWithDuplicates));
  // The failed write leaves no undo step behind, and the found entries stay listed so that the
  // deletion can be tried again.
  EXPECT_EQ(editor.Document.slUndoRedoVM.UndoCount(), 0);
  EXPECT_EQ(EditorDuplicateList.Count(), 3);
  EXPECT_TRUE(editor.btnDeleteDupColors->isEnabled());
}

TEST_F(EditorDuplicatesTest, ByColorFindsOnlyEqualColoursAndNothingFoundKeepsThePage) {
  // All four names differ, so the search by name comes back empty. By colour, B repeats A, and D
  // repeats C because a red of 256 counts as 0 here.
  TEditListForm& editor = OpenOn("A,0 0 128\r\nB,0 0 128\r\nC,256 0 0\r\nD,0 0 0\r\n");
  Search(dsName);
  EXPECT_EQ(editor.lbFileName1->text(), "Nothing found");
  EXPECT_EQ(editor.PageControl1->currentWidget(), editor.tabEditColors);
  EXPECT_FALSE(editor.btnDeleteDupColors->isEnabled());

  Search(dsColor);
  EXPECT_EQ(editor.lbFileName1->text(), "2 duplicate Colors found by Color");
  EXPECT_EQ(EditorDuplicateList, StringList({"B,0 0 128", "D,0 0 0"}));
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(EditorDuplicatesTest, MalformedLineStopsTheSearchKeepingWhatWasFound) {
  // The search reads the values even when it compares names, so the x in entry 2 ends it. Entry 1
  // had already been found and stays listed; the repeats of B at 3 and 4 are not reached.
  TEditListForm& editor = OpenOn("A,1 1 1\r\nA,2 2 2\r\nB,x 0 0\r\nB,3 3 3\r\nB,4 4 4\r\n");
  Search(dsName);
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].icon, QMessageBox::Critical);
  EXPECT_EQ(EditorDuplicateList, StringList({"A,2 2 2"}));
  EXPECT_EQ(editor.lbFileName1->text(), "1 duplicate Colors found by Name");
  EXPECT_TRUE(editor.btnDeleteDupColors->isEnabled());
}

TEST_F(EditorDuplicatesTest, PrunedEntriesStayInTheWorkingCopy) {
  TEditListForm& editor =
      OpenOn("A,1 1 1\r\nB,1 1 1\r\nC,1 1 1\r\nD,1 1 1\r\nE,1 1 1\r\nF,1 1 1\r\nG,2 2 2\r\n");
  Search(dsColor);
  ASSERT_EQ(EditorDuplicateList.Count(), 5);

  editor.BtnDelItems1->click();
  EXPECT_EQ(prompter.messages.back().text,
            "Select one or more Colors to remove from duplicate List");
  // Selecting all five rows is refused, and the selection falls back to the first row alone.
  SelectViewRows(*editor.ListviewDubbel, {0, 1, 2, 3, 4});
  editor.BtnDelItems1->click();
  EXPECT_EQ(prompter.messages.back().text, "You cannot remove all Colors");
  EXPECT_EQ(editor.ListviewDubbel->SelectedRows(), std::vector<int>({0}));

  // Rows 1 and 3 are C and E. Their positions 2 and 4 go with them, so B, D and F keep 1, 3 and 5.
  SelectViewRows(*editor.ListviewDubbel, {1, 3});
  prompter.messageReplies.push_back(QMessageBox::Yes);
  editor.BtnDelItems1->click();
  EXPECT_EQ(prompter.messages.back().text,
            "Are you sure you want to delete 2 Color(s) from duplicate List?");
  EXPECT_EQ(EditorDuplicateList, StringList({"B,1 1 1", "D,1 1 1", "F,1 1 1"}));
  EXPECT_EQ(EditorDuplicatePositions, std::vector<std::int32_t>({1, 3, 5}));
  // The counts shown stay those of the search.
  EXPECT_EQ(editor.BCLabel2->text(), "List Duplicate Colors 5");

  // Only what is still listed gets deleted, so C and E survive in the file although they share A's
  // colour.
  DeleteDuplicatesAnswering(QMessageBox::Yes);
  EXPECT_EQ(prompter.messages.back().text.left(43), "Are you sure you want to delete 3 Color(s) ");
  EXPECT_EQ(FileLines(path), StringList({"A,1 1 1", "C,1 1 1", "E,1 1 1", "G,2 2 2"}));
}

TEST_F(EditorDuplicatesTest, DraggedEntryTakesItsPositionAlong) {
  TEditListForm& editor = OpenOn(kWithDuplicates);
  Search(dsName);
  TEditorListView& view = *editor.ListviewDubbel;
  int drags = 0;
  // The counter shows the moment a drag would begin; the drop is then called by hand below.
  view.StartDrag = [&drags] { ++drags; };
  view.SelectOnly(0);
  const QPoint source = view.visualRect(view.model()->index(0, 0)).center();
  const QPoint target = view.visualRect(view.model()->index(2, 0)).center();
  view.MouseDown(Qt::LeftButton, source);
  // A move of one pixel each way is taken by the view but starts nothing; five pixels from the
  // pressed point do.
  EXPECT_TRUE(view.MouseMove(Qt::LeftButton, source + QPoint(1, 1)));
  EXPECT_EQ(drags, 0);
  EXPECT_TRUE(view.MouseMove(Qt::LeftButton, source + QPoint(0, 5)));
  EXPECT_EQ(drags, 1);
  view.DragDrop(target);
  // Row 0 dropped on row 2 ends up there and the other two move up one, in both lists: positions
  // 2, 4, 6 become 4, 6, 2.
  EXPECT_EQ(EditorDuplicateList, StringList({"NAVY,1 2 3", "Red,9 9 9", "red,255 0 0"}));
  EXPECT_EQ(EditorDuplicatePositions, std::vector<std::int32_t>({4, 6, 2}));
  EXPECT_TRUE(view.SelectedRows().empty());
  // A drop on the entry itself or past the last entry changes nothing.
  view.SelectOnly(2);
  view.MouseDown(Qt::LeftButton, target);
  view.DragDrop(target);
  view.DragDrop(QPoint(5, view.viewport()->height() - 2));
  EXPECT_EQ(EditorDuplicatePositions, std::vector<std::int32_t>({4, 6, 2}));
}

TEST_F(EditorDuplicatesTest, LinesChangedSinceTheSearchAreNotDeleted) {
  TEditListForm& editor = OpenOn(kWithDuplicates);
  Search(dsName);
  editor.PageControl1->setCurrentWidget(editor.tabEditColors);
  // Entry 4 is renamed; the sort then moves every line.
  ClickRow(4);
  TypeName(editor.Edit1, "Navy Two");
  editor.cbHowToSort->setCurrentIndex(skInteger);
  ClickHeader(1);
  const StringList sorted = editor.Document.EditorWorkList;
  // An entry is deleted only if its line still stands at its recorded position. After the sort,
  // positions 2, 4 and 6 hold Olive, the Red of 9 9 9 and Teal, so none matches and Yes removes
  // nothing. That Red is still in the list, but at 4 instead of 6, and it stays too.
  DeleteDuplicatesAnswering(QMessageBox::Yes);
  EXPECT_EQ(editor.Document.EditorWorkList, sorted);
  // The working copy is written out all the same, so the file takes over the new order.
  EXPECT_EQ(FileLines(path), sorted);
  EXPECT_EQ(editor.Document.EditorWorkList.Count(), 8);
}

TEST_F(EditorDuplicatesTest, DuplicateListIsSavedAsAColourListUnlessTheExtensionIsRefused) {
  TEditListForm& editor = OpenOn(kWithDuplicates);
  Search(dsName);
  prompter.fileReplies.push_back(QString::fromStdString(Root() + "found.exe"));
  editor.btnDuplicateColors1->click();
  EXPECT_EQ(prompter.messages.back().text, ".exe is not permitted extension");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Root() + "found.exe")));

  // Capitals count in the extension test, so this name passes.
  prompter.fileReplies.push_back(QString::fromStdString(Root() + "found.EXE"));
  editor.btnDuplicateColors1->click();
  ASSERT_EQ(prompter.fileDialogs.size(), 2u);
  EXPECT_EQ(prompter.fileDialogs[1].title, "Create Color List with duplicate Colors");
  EXPECT_EQ(FileLines(Root() + "found.EXE"), EditorDuplicateList);
}

// --- Sorting ---

TEST_F(EditorDuplicatesTest, NameHeaderSortsBothWaysWithOneUndoStepEach) {
  TEditListForm& editor = OpenOn(kEightColors, "eight.kll");
  const StringList original = editor.Document.EditorWorkList;
  ClickRow(3);
  ClickHeader(0);
  // The fields show the entry now at the selected place.
  EXPECT_EQ(editor.ListView->SelectedRows(), std::vector<int>({3}));
  EXPECT_EQ(editor.Edit1->text(), "Olive");
  EXPECT_EQ(editor.Document.EditorWorkList[0], "Coral,255 127 80");
  EXPECT_EQ(editor.Document.EditorWorkList[7], "Teal,0 128 128");
  EXPECT_EQ(editor.ListModel->SortIndicator(0), Qt::AscendingOrder);
  // The flag holds the direction of the next click: an ascending sort turns it to false, so the
  // second click sorts downwards.
  EXPECT_FALSE(lSortNameAZ);
  EXPECT_TRUE(editor.Document.Changed());
  ClickHeader(0);
  EXPECT_EQ(editor.Document.EditorWorkList[0], "Teal,0 128 128");
  EXPECT_EQ(editor.ListModel->SortIndicator(0), Qt::DescendingOrder);
  EXPECT_EQ(editor.Document.slUndoRedoVM.UndoCount(), 2);
  editor.btnUndo->click();
  editor.btnUndo->click();
  EXPECT_EQ(editor.Document.EditorWorkList, original);
  EXPECT_FALSE(editor.Document.Changed());
}

TEST_F(EditorDuplicatesTest, ValueHeaderSortsByTheChosenKey) {
  TEditListForm& editor = OpenOn("Blue,0 0 255\r\nRed,255 0 0\r\nGreen,0 255 0\r\n");
  editor.cbHowToSort->setCurrentIndex(skInteger);
  ClickHeader(1);
  // Ascending by this key puts pure red first and pure blue last, so blue weighs most in it and
  // red least.
  EXPECT_EQ(editor.Document.EditorWorkList,
            StringList({"Red,255 0 0", "Green,0 255 0", "Blue,0 0 255"}));
  EXPECT_FALSE(lSortColorLD);
  EXPECT_EQ(editor.ListModel->SortIndicator(1), Qt::AscendingOrder);
  EXPECT_EQ(editor.ListModel->data(editor.ListModel->index(0, 0), Qt::DisplayRole), "Red");
}

TEST_F(EditorDuplicatesTest, ColourSortOfOneLineKeepsTheFlagButCountsAsAChange) {
  TEditListForm& editor = OpenOn("Only,1 2 3\r\n");
  // One line has nothing to sort, so the direction flag is not turned, but the click can still be
  // undone.
  ClickHeader(1);
  EXPECT_TRUE(lSortColorLD);
  EXPECT_TRUE(editor.Document.Changed());
  EXPECT_TRUE(editor.btnUndo->isEnabled());
}

TEST_F(EditorDuplicatesTest, MalformedLineStopsTheSortWithAMessageAndLosesNothing) {
  TEditListForm& editor = OpenOn("B,2 2 2\r\nA,x 1 1\r\nC,3 3 3\r\n");
  const StringList original = editor.Document.EditorWorkList;
  editor.cbHowToSort->setCurrentIndex(skRed);
  ClickHeader(1);
  EXPECT_EQ(editor.Document.EditorWorkList, original);
  // The flag has turned although the x in entry 1 stopped the sort and the order stayed, so flag
  // and order do not always move together.
  EXPECT_FALSE(lSortColorLD);
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].icon, QMessageBox::Critical);
}

}  // namespace
}  // namespace tintwell::testing
