// The editor's controls one by one: the settings it keeps, the list view's
// rows, keys and drags, the name and value fields, the notation it shares
// with the main window, the refusals of its actions and the multi-line button.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QTabWidget>

#include "colour/MyIniFiles.h"
#include "colour/NotationFormatter.h"
#include "list_editor/fButton.h"
#include "main_window/OptionForm.h"
#include "tests/list_editor/EditorFormFixture.h"

namespace tintwell::testing {
namespace {

// Tries the editor's controls singly, from the settings and the model's rows to the fields, keys,
// drags, shared notation and TfButton. A typical test starts the windows, makes a list active and
// opens the editor, then sends a click, key or handler call and reads the outcome from the working
// copy, the model or the widgets. Edits pass through the working copy and its undo history, so
// many tests check the text of an entry together with the step count or the Changed state. Dialogs
// are replaced by callbacks, scripted replies or a helper, so nothing waits for a user.
TEST_F(EditorFormTest, FirstStartTakesTheSettingsDefaultsAndDeactivationWritesThem) {
  TEditListForm& editor = StartAll();
  EXPECT_EQ(editor.SearchDuplicatesIndex(), 1);
  EXPECT_FALSE(editor.cbShowColorValues->isChecked());
  EXPECT_EQ(editor.ListView->font().family(), "Consolas");
  EXPECT_EQ(editor.ListView->font().pixelSize(), 18);
  EXPECT_TRUE(editor.cbShowPerc->isChecked());
  // The page control has five pages, but the last, index 4, is present and hidden, so the count
  // alone does not tell what the user sees.
  EXPECT_EQ(editor.PageControl1->count(), 5);
  EXPECT_FALSE(editor.PageControl1->isTabVisible(4));
  EXPECT_TRUE(editor.windowFlags() & Qt::WindowStaysOnTopHint);

  ActiveList(kEightColors);
  OpenEditor();
  editor.cbHowToSort->setCurrentIndex(5);
  // Sorting and the column width are moved off their start values, and leaving the editor for the
  // main window writes them. The ini file is therefore opened after the switch, and the default of
  // -1 would expose a key that was not written.
  editor.ListView->setColumnWidth(0, 123);
  ActivateWindow(&Main());
  TIniFile ini(IniFileName);
  EXPECT_EQ(ini.ReadInteger("Options", "Sorting", -1), 5);
  EXPECT_EQ(ini.ReadInteger("EdWindow", "Col1", -1), 123);
  EXPECT_EQ(ini.ReadInteger("Options", "rgSearchDuplicates", -1), 1);
  EXPECT_TRUE(ini.ReadBool("Options", "RowSelect", false));
  // The font is the exception: deactivation leaves its key out. Choosing a font with the button is
  // what stores it, as the next test shows.
  EXPECT_EQ(ini.ReadString("Font", "FontLV", "none"), "none");
}

TEST_F(EditorFormTest, TheFontButtonStoresTheChosenFont) {
  TEditListForm& editor = StartAll();
  // The callback takes the place of the font dialog, and returning true means that a font was
  // chosen.
  editor.ChooseFont = [](QFont& font) {
    font = QFont("DejaVu Sans");
    font.setPixelSize(20);
    font.setBold(true);
    return true;
  };
  editor.btnFont->click();
  EXPECT_EQ(editor.ListView->font().pixelSize(), 20);
  const std::string stored = TIniFile(IniFileName).ReadString("Font", "FontLV", "");
  // The pixel size is stored as a negative number, so 20 becomes -20. The text ends in four yes or
  // no letters with bold first; bold is the one style set here, hence ynnn.
  EXPECT_NE(stored.find("|-20|DejaVu Sans|"), std::string::npos) << stored;
  EXPECT_EQ(stored.substr(stored.size() - 4), "ynnn");
}

TEST_F(EditorFormTest, RowsShowNameAndValueOnTheirOwnColour) {
  TEditListForm& editor = StartAll();
  // Each line is a case of its own: an ordinary entry, a number above 255, a name without a value
  // and a quoted name that contains the separator.
  ActiveList("Snow,255 250 250\r\nWide,300 0 0\r\nBare\r\n\"a,b\",0 0 0\r\n");
  OpenEditor();
  TEditorListModel& model = *editor.ListModel;
  EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "Snow");
  // Colours are packed with red in the lowest byte. For 255 250 250 that puts FF last, after FA
  // for blue and FA for green, which gives FAFAFF.
  EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString().toStdString(),
            ColorToNotationText(0xFAFAFF, 0, false, "."));
  EXPECT_EQ(model.data(model.index(0, 1), Qt::BackgroundRole).value<QBrush>().color(),
            QColor(255, 250, 250));
  // Without "Show Color Values" the text takes the swatch's colour.
  EXPECT_EQ(model.data(model.index(0, 1), Qt::ForegroundRole).value<QBrush>().color(),
            QColor(255, 250, 250));
  editor.cbShowColorValues->click();
  // Once values are shown the text has to stand out from its swatch, so this pale one gets black.
  EXPECT_EQ(model.data(model.index(0, 1), Qt::ForegroundRole).value<QBrush>().color(),
            QColor(0, 0, 0));
  // A red of 300 does not fit in a byte and wraps round: 300 - 256 = 44.
  EXPECT_EQ(model.data(model.index(1, 1), Qt::BackgroundRole).value<QBrush>().color(),
            QColor(44, 0, 0));
  EXPECT_EQ(model.data(model.index(2, 0), Qt::DisplayRole).toString(), "Bare");
  EXPECT_TRUE(model.data(model.index(2, 1), Qt::DisplayRole).toString().isEmpty());
  // An invalid variant, rather than some default colour, leaves the view to paint its normal
  // background for an entry without a value.
  EXPECT_FALSE(model.data(model.index(2, 1), Qt::BackgroundRole).isValid());
  EXPECT_EQ(model.data(model.index(3, 0), Qt::DisplayRole).toString(), "a,b");
}

TEST_F(EditorFormTest, NameFieldRefusesForbiddenCharactersAndRefillsWhenEmptied) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  ClickRow(1);
  // Key events are sent because the refusal happens as a key arrives. The comma separates name
  // from value in an entry, so it must not get into the name by typing.
  QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, ",");
  QApplication::sendEvent(editor.Edit1, &comma);
  EXPECT_EQ(editor.Edit1->text(), "Navy");
  EXPECT_FALSE(editor.Label2->isHidden());
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  // An accepted letter hides the notice again. It lands after the y because the cursor sits at the
  // end of the name.
  QApplication::sendEvent(editor.Edit1, &letter);
  EXPECT_TRUE(editor.Label2->isHidden());
  EXPECT_EQ(editor.Document.EditorWorkList[1], "Navyx,0 0 128");
  // The name put back is the one the row had when it was clicked, Navy, and not the Navyx typed
  // since.
  TypeName(editor.Edit1, "");
  EXPECT_EQ(editor.Edit1->text(), "Navy");
  EXPECT_EQ(editor.Document.EditorWorkList[1], "Navy,0 0 128");
  // Filling the fields from a row records nothing.
  const int steps = editor.Document.slUndoRedoVM.UndoCount();
  ClickRow(2);
  EXPECT_EQ(editor.Document.slUndoRedoVM.UndoCount(), steps);
}

TEST_F(EditorFormTest, RenameInPlaceQuotesANameWithACommaAndAValueEditKeepsTheQuotes) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  ClickRow(3);
  // Unlike the name field, renaming through the model takes a comma. The entry is stored with
  // quotes, while the display role gives the bare name.
  editor.ListModel->setData(editor.ListModel->index(3, 0), "a,b", Qt::EditRole);
  EXPECT_EQ(editor.Document.EditorWorkList[3], "\"a,b\",0 128 128");
  EXPECT_EQ(editor.ListModel->data(editor.ListModel->index(3, 0), Qt::DisplayRole), "a,b");
  editor.Edit3->setText("#00FF00");
  // Key_Enter is the key on the number pad; other tests send Key_Return, and both must apply the
  // value. The comma inside the quotes must not be taken for the separator, or the name would be
  // cut in two.
  KeyUp(editor.Edit3, Qt::Key_Enter);
  EXPECT_EQ(editor.Document.EditorWorkList[3], "\"a,b\",0 255 0");
  EXPECT_EQ(editor.NewColorPanel->palette().color(QPalette::Window), QColor(0, 255, 0));
  // The rename and the value are separate steps. Undoing both restores the entry as it was read,
  // and the copy then no longer counts as changed.
  editor.btnUndo->click();
  editor.btnUndo->click();
  EXPECT_EQ(editor.Document.EditorWorkList[3], "Teal,0 128 128");
  EXPECT_FALSE(editor.Document.Changed());
}

// A value that gives no colour changes neither the entry nor the swatch and
// records nothing; the field keeps it in red with the reason as its hint.
TEST_F(EditorFormTest, AnUnreadableValueIsShownWithItsReasonAndChangesNothing) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  ClickRow(3);
  // The swatch and the step count are taken after the click, because the click itself fills the
  // fields and sets the swatch.
  const QColor swatch = editor.NewColorPanel->palette().color(QPalette::Window);
  const int steps = editor.Document.slUndoRedoVM.UndoCount();
  for (const char* typed : {"steelblue", "10,20,30"}) {
    editor.Edit3->setText(typed);
    KeyUp(editor.Edit3, Qt::Key_Return);
    EXPECT_EQ(editor.Document.EditorWorkList[3], "Teal,0 128 128") << typed;
    EXPECT_EQ(editor.NewColorPanel->palette().color(QPalette::Window), swatch) << typed;
    EXPECT_EQ(editor.Edit3->text(), typed);
    EXPECT_EQ(editor.Edit3->palette().color(QPalette::Text), QColor(Qt::red)) << typed;
    // Just the start of the hint is compared, so the wording of the reason after it can change
    // without breaking the test.
    EXPECT_TRUE(editor.Edit3->toolTip().startsWith(
        QString("Tintwell cannot read \"%1\" as a color.").arg(typed)))
        << editor.Edit3->toolTip().toStdString();
  }
  EXPECT_EQ(editor.Document.slUndoRedoVM.UndoCount(), steps);
  EXPECT_FALSE(editor.Document.Changed());
  // Showing another entry clears the mark.
  ClickRow(2);
  // The red belongs to the field and not to the entry, so it would stay on the next row's value if
  // it were not reset.
  EXPECT_NE(editor.Edit3->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_TRUE(editor.Edit3->toolTip().isEmpty());
}

TEST_F(EditorFormTest, KeysOfTheListView) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  editor.BtnUPPERCaseColors->click();
  // Ctrl+Shift+Z undoes here, as Ctrl+Z does elsewhere; redo is on Ctrl+Y. KeyUp sends a release
  // without a press, which is enough for these keys.
  KeyUp(editor.ListView, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(editor.Document.EditorWorkList[0], "Snow,255 250 250");
  EXPECT_TRUE(editor.btnRedo->isEnabled());
  KeyUp(editor.ListView, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(editor.Document.EditorWorkList[0], "SNOW,255 250 250");
  KeyUp(editor.ListView, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(editor.ListView->SelectedRows().size(), 8u);
  SelectRows({6});
  // Delete asks first, and No must leave both the eight entries and the caption's count alone.
  prompter.messageReplies.push_back(QMessageBox::No);
  KeyUp(editor.ListView, Qt::Key_Delete);
  EXPECT_EQ(prompter.messages.back().text, "Are you sure you want to delete 1 item(s)?");
  EXPECT_EQ(editor.Document.EditorWorkList.Count(), 8);
  EXPECT_EQ(editor.windowTitle(), "[8 Colors] " + QString::fromStdString(CurrentListFile));
}

TEST_F(EditorFormTest, ActionsRefuseWithoutASelectionAndDeleteNeverEmptiesTheList) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  // The selection is cleared by hand so that each of the three actions meets the empty case.
  editor.ListView->clearSelection();
  editor.BtnInvertColors->click();
  editor.BtnDelItems->click();
  editor.btnNewColorList->click();
  // The count is asserted before the messages are read by index, which would run past the end if
  // one action had stayed silent.
  ASSERT_EQ(prompter.messages.size(), 3u);
  EXPECT_EQ(prompter.messages[0].text, "Select one or more Colors to convert");
  EXPECT_EQ(prompter.messages[1].text, "Select one or more Colors to remove");
  EXPECT_EQ(prompter.messages[2].text, "Select one or more Colors to add to new Color List");
  editor.ListView->selectAll();
  // A list must keep at least one entry. Deleting all eight is refused, and the selection falls
  // back to row 0.
  editor.BtnDelItems->click();
  EXPECT_EQ(prompter.messages.back().text, "You cannot remove all Colors");
  EXPECT_EQ(editor.ListView->SelectedRows(), std::vector<int>{0});
  EXPECT_EQ(editor.Document.EditorWorkList.Count(), 8);

  SelectRows({0, 4});
  editor.BtnInvertColors->click();
  // Each part is taken from 255, so 255 gives 0 and 250 gives 5. The selection is empty
  // afterwards, so clicking again at once is refused instead of inverting the colours back.
  EXPECT_EQ(editor.Document.EditorWorkList[0], "Snow,0 5 5");
  EXPECT_TRUE(editor.ListView->SelectedRows().empty());
}

TEST_F(EditorFormTest, DraggingARowStartsFromTwoPixelsAndDropsOnTheRowBelowThePointer) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  int drags = 0;
  // The counter replaces the real drag, which would run an event loop of its own and hold up the
  // test until a drop.
  editor.ListView->StartDrag = [&drags] { ++drags; };
  TEditorListView& view = *editor.ListView;
  const QPoint row5 = view.visualRect(editor.ListModel->index(5, 0)).center();
  ClickRow(5);
  editor.ListViewMouseDown(Qt::LeftButton, row5);
  // One pixel on each axis adds up to two and still starts nothing, while two pixels on one axis
  // do. The threshold is therefore not the sum of both movements.
  editor.ListViewMouseMove(Qt::LeftButton, row5 + QPoint(1, 1));
  EXPECT_EQ(drags, 0);
  editor.ListViewMouseMove(Qt::LeftButton, row5 + QPoint(0, 2));
  EXPECT_EQ(drags, 1);
  // Neither drop may change the copy: the first is on the dragged row itself, the second near the
  // bottom edge of the viewport.
  editor.ListViewDragDrop(row5);
  editor.ListViewDragDrop(QPoint(5, view.viewport()->height() - 2));
  EXPECT_FALSE(editor.Document.Changed());
  // Coral moves from row 5 to row 2 and the selection goes with it. A single undo takes back the
  // whole move.
  editor.ListViewDragDrop(view.visualRect(editor.ListModel->index(2, 0)).center());
  EXPECT_EQ(editor.Document.EditorWorkList[2], "Coral,255 127 80");
  EXPECT_EQ(view.SelectedRows(), std::vector<int>{2});
  editor.btnUndo->click();
  EXPECT_EQ(editor.Document.EditorWorkList[5], "Coral,255 127 80");
}

TEST_F(EditorFormTest, NavigationWrapsAndFillsTheFields) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  editor.btnLastClick();
  EXPECT_EQ(editor.Edit1->text(), "Tan");
  // A timer tick and the mouse-up together make one step, here from entry 7 round to 0, and the
  // backward pair returns from 0 to 7. Calling the handlers directly spares the test any waiting.
  editor.TimerNextTimer();
  editor.btnNextMouseUp();
  EXPECT_EQ(editor.EditorSelectedIndex, 0);
  EXPECT_EQ(editor.Edit1->text(), "Snow");
  editor.TimerPreviousTimer();
  editor.btnPreviousMouseUp();
  EXPECT_EQ(editor.Edit1->text(), "Tan");
  EXPECT_EQ(editor.NewColorPanel->palette().color(QPalette::Window), QColor(210, 180, 140));
}

TEST_F(EditorFormTest, NotationIsSharedWithTheMainWindow) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  ClickRow(0);
  editor.CopyAsCLE->setCurrentIndex(ntRGB);
  // Qt emits activated when a user picks an item but not for setCurrentIndex, so the signal is
  // sent by hand for the other window to follow.
  emit editor.CopyAsCLE->activated(ntRGB);
  EXPECT_EQ(Main().CopyAs->currentIndex(), ntRGB);
  const QString rgb = QString::fromStdString(ColorToNotationText(0xFAFAFF, ntRGB, false, "."));
  EXPECT_EQ(editor.ListModel->ValueText(0), rgb);
  EXPECT_EQ(editor.Edit3->text(), rgb);
  Main().CopyAs->setCurrentIndex(0);
  emit Main().CopyAs->activated(0);
  EXPECT_EQ(editor.CopyAsCLE->currentIndex(), 0);

  // A click on a disabled button does nothing, so the button is enabled first.
  editor.BtnReplNamesValues->setEnabled(true);
  Main().CopyAs->setCurrentIndex(ntRGB);
  emit Main().CopyAs->activated(ntRGB);
  editor.BtnReplNamesValues->click();
  // The name becomes the value's text in the notation in force. RGB text has spaces and no commas
  // here, so the new name needs no quotes.
  EXPECT_EQ(editor.Document.EditorWorkList[0], "255 250 250,255 250 250");

  Main().CopyAs->setCurrentIndex(ntRGBPercent);
  editor.act_copycolortoclipboard->trigger();
  // At this point the action puts the plain word nothing on the clipboard. With notation 0 and row
  // 1 clicked it copies Navy, whose packed number is 800000 because blue, 128, is the highest
  // byte.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "nothing");
  Main().CopyAs->setCurrentIndex(0);
  ClickRow(1);
  editor.act_copycolortoclipboard->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            ColorToNotationText(0x800000, 0, false, "."));
}

TEST_F(EditorFormTest, TheOptionsDialogsRowSelectReachesTheLists) {
  TEditListForm& editor = StartAll();
  EXPECT_EQ(editor.ListView->selectionBehavior(), QAbstractItemView::SelectRows);
  // The steps run on the open options dialog. OK must pass the setting on to both lists without a
  // restart, changing them from whole rows to single cells.
  RunOptions(Main(), [](TOptionForm& dialog) {
    dialog.cbRowSelect->setChecked(false);
    dialog.btnOK->click();
  });
  EXPECT_EQ(editor.ListView->selectionBehavior(), QAbstractItemView::SelectItems);
  EXPECT_EQ(editor.ListviewDubbel->selectionBehavior(), QAbstractItemView::SelectItems);
}

TEST_F(EditorFormTest, TheEditButtonShowsTheEditorBesideTheMainWindowAndHidesItAgain) {
  TEditListForm& editor = StartAll();
  // Moving the main window to a known place gives a fixed number to compare the editor's top edge
  // with.
  Main().move(100, 100);
  Main().btnEditColors->click();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(EditorShown);
  EXPECT_EQ(editor.y(), 100);
  Main().btnEditColors->click();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(EditorShown);
}

TEST(FButtonTest, TildeIsALineBreakAndSettingACaptionMakesItMultiLine) {
  TfButton button;
  // The tilde is shown as a carriage return, and Caption() still gives the tilde back, so a
  // caption that is read and set again does not change.
  button.SetCaption("two~words");
  EXPECT_EQ(button.text(), "two\rwords");
  EXPECT_EQ(button.Caption(), "two~words");
  // SetCaption turns multi-line on whatever the text holds, with a tilde or without one. Code that
  // wants a single line has to call SetMultiline(false) after setting the caption.
  button.SetMultiline(false);
  button.SetCaption("two~words");
  EXPECT_TRUE(button.Multiline());
  button.SetMultiline(false);
  button.SetCaption("other");
  EXPECT_TRUE(button.Multiline());
  // A long caption wraps: the button asks for more height than one line.
  button.resize(120, 30);
  button.SetCaption("a caption of many words that cannot fit on one line");
  EXPECT_GT(button.sizeHint().height(), 2 * button.fontMetrics().height());
}

}  // namespace
}  // namespace tintwell::testing
