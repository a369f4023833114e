// The "Import Color Lists" page (hexadecimal lists, GIMP palettes, CSS
// ":root" blocks, saving the result) and the "Create Other Lists" page (CSS
// and GIMP text from the active list or the stack, saved as edited).

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "colour/CssRootBlocks.h"
#include "colour/GimpPalette.h"
#include "colour/HexListImport.h"
#include "colour/Notations.h"
#include "tests/list_editor/EditorFormFixture.h"

namespace tintwell::testing {
namespace {

// Runs files through the editor's import page and lists through its export page, and checks the
// result list, the memos and the saved files. A hexadecimal list is read into ImportSourceLines
// and converted into ImportResultList in a second step, while GIMP and CSS files are read and
// converted with one click. Exports are built in a memo, and the memo's text is what gets saved.
// File dialogs take their answers from a queue, so a test names its file before it clicks.
// MemoLines cuts a memo's text into lines for these comparisons.
QStringList MemoLines(const QPlainTextEdit* memo) { return memo->toPlainText().split(u'\n'); }

class EditorImportExportTest : public EditorFormTest {
 protected:
  // Pages count from 0, and the tests use 2 for importing and 3 for creating lists. listPath is
  // filled on the way, so it may be read only after this call.
  TEditListForm& OpenOnPage(int page) {
    TEditListForm& editor = StartAll();
    listPath = ActiveList(kEightColors);
    OpenEditor();
    editor.PageControl1->setCurrentIndex(page);
    return editor;
  }

  // Answers the next file dialog with a file of the test folder.
  std::string Choose(const std::string& name) {
    // The path is queued but no file is created. That lets the helper serve both opening, where
    // the test writes the file itself, and saving, where the editor does.
    const std::string path = Root() + name;
    prompter.fileReplies.push_back(QString::fromStdString(path));
    return path;
  }

  // Path of the active eight-colour list, which the CSS export names in its source comment.
  std::string listPath;
};

// --- Import ---

TEST_F(EditorImportExportTest, HexListIsConvertedSavedAndOpened) {
  TEditListForm& editor = OpenOnPage(2);
  const std::string source = Choose("hex.txt");
  // The lines cover a plain pair, a name that contains the separator, a line starting with // and
  // a three-digit code.
  WriteFile(source, "Coral;#FF7F50\r\nLight;Coral;#F08080\r\n//Skip;#000000\r\nShort;#F00\r\n");
  editor.btnOpenFile->click();
  EXPECT_EQ(prompter.fileDialogs.back().title, "Open a hexadecimal File");
  EXPECT_EQ(editor.Edit2->text(), QString::fromStdString(source));
  EXPECT_EQ(MemoLines(editor.HEXMemo).front(), "Coral;#FF7F50");
  // Reading a source gives nothing to save yet, so the button stays disabled until a conversion
  // has found colours.
  EXPECT_FALSE(editor.btnSaveNewList->isEnabled());

  // Index 2 is the semicolon. The last part of a line is the code and the parts before it are
  // joined with a space, so Light;Coral;#F08080 becomes Light Coral with F0 80 80, or 240 128 128.
  // The // line is left out, which makes three colours from four lines.
  editor.cbSeparator->setCurrentIndex(2);
  editor.btnConvert->click();
  const StringList expected = {"Coral,255 127 80", "Light Coral,240 128 128", "Short,0 0 0"};
  EXPECT_EQ(ImportResultList, expected);
  EXPECT_EQ(editor.Label7->text(), "Found Colors: 3");
  EXPECT_EQ(editor.ImportModel->rowCount(), 3);
  EXPECT_EQ(MemoLines(editor.RGBMemo).front(), "Coral,255 127 80");
  EXPECT_TRUE(editor.btnSaveNewList->isEnabled());
  EXPECT_EQ(editor.cbSeparator->currentIndex(), 2);
  // The source is left as read, so a second conversion gives the same.
  editor.btnConvert->click();
  EXPECT_EQ(ImportResultList, expected);

  const std::string saved = Choose("imported.kll");
  // One click saves the result, makes the saved file the active list, turns to the edit page and
  // loads the working copy, all without a message.
  editor.btnSaveLoadNewList->click();
  EXPECT_EQ(FileLines(saved), expected);
  EXPECT_EQ(CurrentListFile, saved);
  EXPECT_EQ(editor.PageControl1->currentWidget(), editor.tabEditColors);
  EXPECT_EQ(editor.Document.EditorWorkList, expected);
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(EditorImportExportTest, DialogsProposeNoForgottenNameAndSaveNewListOffersAColourList) {
  TEditListForm& editor = OpenOnPage(2);
  WriteFile(Choose("hex.txt"), "Coral #FF7F50\r\n");
  editor.btnOpenFile->click();
  ASSERT_EQ(prompter.fileDialogs.size(), 1u);
  // Nothing has been opened or saved before, so there is no folder or name to propose and the
  // dialog starts in the home folder.
  EXPECT_EQ(prompter.fileDialogs[0].initialDir, QDir::homePath());
  EXPECT_TRUE(prompter.fileDialogs[0].fileName.isEmpty());
  editor.btnConvert->click();
  ASSERT_EQ(ImportResultList.Count(), 1);

  // An empty reply cancels the dialog. The request is recorded all the same, and the request is
  // all that the checks below need.
  prompter.fileReplies.push_back(std::nullopt);
  editor.btnSaveNewList->click();
  const TFileDialogRequest& save = prompter.fileDialogs.back();
  EXPECT_EQ(save.title, "Save New List");
  EXPECT_TRUE(save.fileName.isEmpty());
  // The filter is a row of description and pattern pairs parted by bars, and filterIndex counts
  // the pairs from 1. Index 1 has its pattern at 2 * 0 + 1 = 1 and index 2 at 3. The two
  // assertions keep this lookup inside the list.
  const QStringList filters = save.filter.split(u'|');
  ASSERT_GE(save.filterIndex, 1);
  ASSERT_GE(filters.size(), 2 * save.filterIndex);
  EXPECT_EQ(filters[2 * (save.filterIndex - 1) + 1], "*.kll");
}

TEST_F(EditorImportExportTest, SwapConvertAndItsWrongSeparator) {
  TEditListForm& editor = OpenOnPage(2);
  WriteFile(Choose("swapped.txt"), "#FF0000\tRed\r\n#00FF00\tLime\r\n");
  editor.btnOpenFile->click();
  // Code first: Convert leaves it to SwapConvert, in silence.
  editor.btnConvert->click();
  EXPECT_TRUE(ImportResultList.Empty());
  // The file uses tabs, so with the semicolon no line splits into code and name; the result is a
  // message and no entries. Index 6 is the tab, and with it the same source converts without being
  // opened again.
  editor.cbSeparator->setCurrentIndex(2);
  editor.btnSwapConvert->click();
  EXPECT_EQ(prompter.messages.back().text,
            "You probably used the wrong separator, try another one.");
  EXPECT_TRUE(ImportResultList.Empty());
  editor.cbSeparator->setCurrentIndex(6);
  editor.btnSwapConvert->click();
  EXPECT_EQ(ImportResultList, StringList({"Red,255 0 0", "Lime,0 255 0"}));
  EXPECT_EQ(editor.cbSeparator->currentIndex(), 6);

  // Clearing takes the count and the save button along with the result, so no count or button is
  // left for a list that is gone.
  editor.btnClear2->click();
  EXPECT_TRUE(ImportResultList.Empty());
  EXPECT_TRUE(editor.Label7->text().isEmpty());
  EXPECT_FALSE(editor.btnSaveNewList->isEnabled());
}

TEST_F(EditorImportExportTest, UnreadableSourceIsRefusedAndTheOldOneStays) {
  TEditListForm& editor = OpenOnPage(2);
  WriteFile(Choose("good.txt"), "Red #FF0000\r\n");
  editor.btnOpenFile->click();
  // A folder with a file's name is a path that exists but cannot be read as text, which brings up
  // the refusal.
  const std::string folder = Choose("folder.txt");
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
  editor.btnOpenFile->click();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text,
            "Cannot open file \"" + QString::fromStdString(folder) + "\".");
  // The failed read must leave the earlier source whole, and the conversion after it shows that it
  // is still usable.
  EXPECT_EQ(ImportSourceLines, StringList({"Red #FF0000"}));
  editor.btnConvert->click();
  EXPECT_EQ(ImportResultList, StringList({"Red,255 0 0"}));
}

TEST_F(EditorImportExportTest, GimpPaletteImportsEveryColourWithItsName) {
  TEditListForm& editor = OpenOnPage(2);
  const std::string palette = Choose("test.gpl");
  WriteFile(palette,
            "GIMP Palette\nName: Test Palette\nColumns: 4\n#\n# made by hand\n"
            "255   0   0\tRed\n  0 128   0\t\n 12  34  56\tDeep Sky  Blue\n"
            "\n 10  20  30\tComma, \"Name\"\n256   0   0\tToo bright\n");
  editor.btnImportGimp->click();
  EXPECT_EQ(prompter.fileDialogs.back().title, "Open GIMP Palette");
  // Numbers are padded to three digits here, unlike in the hexadecimal import. The second colour
  // has no name and is called Color_2 after its position, runs of spaces shrink to one, and a name
  // with a comma is quoted with its own quotes doubled. A red of 256 is out of range, so that line
  // is dropped and four colours remain.
  EXPECT_EQ(ImportResultList,
            StringList({"Red,255 000 000", "Color_2,000 128 000", "Deep Sky Blue,012 034 056",
                        "\"Comma, \"\"Name\"\"\",010 020 030"}));
  EXPECT_EQ(editor.Label7->text(), "Found Colors: 4");
  EXPECT_EQ(editor.Edit2->text(), QString::fromStdString(palette));
  EXPECT_TRUE(prompter.messages.empty());

  // Without the header line the file is refused, although it has a colour line. The count label is
  // cleared, but the four colours of the import before it stay in the result.
  WriteFile(Choose("not.gpl"), "Name: no header\n1 2 3 X\n");
  editor.btnImportGimp->click();
  EXPECT_EQ(prompter.messages.back().text, QString::fromUtf8(kGimpOpenHeaderMessage.data()));
  EXPECT_TRUE(editor.Label7->text().isEmpty());
  EXPECT_EQ(ImportResultList.Count(), 4);
}

TEST_F(EditorImportExportTest, CssRootDeclarationsBecomeColourLines) {
  TEditListForm& editor = OpenOnPage(2);
  WriteFile(Choose("theme.css"),
            "/* theme */\n:root {\n  --brand: #FF8800;\n  --a: rgb(255 0 0 / 50%);\n"
            "  color: #000;\n  --none: 12px;\n}\n@media print { :root { --b: #fff; } }\n");
  editor.btnImportOKlch->click();
  EXPECT_EQ(prompter.fileDialogs.back().title,
            "Import Colors from :root { } of a CSS or HTML File");
  EXPECT_EQ(prompter.fileDialogs.back().filter,
            "CSS and HTML Files|*.css;*.html;*.htm|Text Files|*.txt|All Files|*.*");
  // FF 88 00 is 255 136 0. The alpha of --a is dropped, an ordinary property counts as much as a
  // custom one, and 12px is skipped because it is no colour. The :root inside @media is not read,
  // so --b is missing.
  EXPECT_EQ(ImportResultList, StringList({"--brand,255 136 0", "--a,255 0 0", "color,0 0 0"}));
  EXPECT_EQ(editor.Label7->text(), "Found Colors: 3");
}

// --- Export ---

TEST_F(EditorImportExportTest, CssRootFromTheActiveListWithAlphaIsSavedAsEdited) {
  TEditListForm& editor = OpenOnPage(3);
  editor.CopyAsCLE->setCurrentIndex(ntRGB);
  // The handler is called directly because setCurrentIndex does not emit the signal a user's
  // choice would.
  editor.CopyAsCLEChange();
  Main().spAlpha->setValue(50);
  editor.cbShowAlpha->setChecked(true);
  editor.cbCreateFrom->setCurrentIndex(cfCurrentList);
  editor.btnCreateCSSRoot->click();
  const QStringList lines = MemoLines(editor.CSSMemo);
  // The opening line, the source comment, eight colours and the closing brace make eleven lines,
  // so the brace is at index 10.
  ASSERT_EQ(lines.size(), 11);
  EXPECT_EQ(lines[0], ":root {");
  EXPECT_EQ(lines[1], "   /* source: " + QString::fromStdString(listPath) + " */");
  const std::string snow = Main().ColorToNotationText(PackRGB(255, 250, 250), false);
  // The main window supplies the numbers, so the test does not fix their format itself. The alpha
  // of 50 percent follows them as 0.50.
  EXPECT_EQ(lines[2], "   --Snow: rgb(" + QString::fromStdString(snow) + ",0.50);");
  EXPECT_EQ(lines[10], "}");

  // A line added by hand must reach the file, which shows that saving takes the memo's text and
  // does not build the export again from the list.
  editor.CSSMemo->appendPlainText("/* mine */");
  const std::string saved = Choose("out.css");
  editor.btnSaveCSSRoot->click();
  EXPECT_EQ(prompter.fileDialogs.back().title, "Save CSS Root File");
  // The expected text goes through a StringList as well, so the comparison is by lines and does
  // not depend on how they end.
  StringList expected;
  expected.SetText(editor.CSSMemo->toPlainText().toStdString());
  EXPECT_EQ(FileLines(saved), expected);
  EXPECT_TRUE(prompter.messages.empty());

  // The first line is checked before a dialog opens, so the number of file dialogs stays at one.
  editor.CSSMemo->setPlainText("body { }");
  editor.btnSaveCSSRoot->click();
  EXPECT_EQ(prompter.messages.back().text,
            "The first line of a CSS :root File should start with :root { or :root{");
  EXPECT_EQ(prompter.fileDialogs.size(), 1u);
  editor.btnClearCSS->click();
  EXPECT_TRUE(editor.CSSMemo->toPlainText().isEmpty());
}

// An export saved under a bare name carries its filter's extension, and the
// import of that kind starts in its folder and proposes the list's file.
TEST_F(EditorImportExportTest, ExportsAndImportsOfAKindShareTheirFolderAndTheListsName) {
  TEditListForm& editor = OpenOnPage(3);
  editor.cbCreateFrom->setCurrentIndex(cfCurrentList);
  editor.btnCreateCSSRoot->click();
  const std::string bare = Choose("brand");
  editor.btnSaveCSSRoot->click();
  EXPECT_EQ(prompter.fileDialogs.back().initialDir, QDir::homePath());
  // The proposal eight.css comes from the active list, eight.kll. The reply brand has no
  // extension, and the file appears as brand.css and not under the bare name.
  EXPECT_EQ(prompter.fileDialogs.back().fileName, "eight.css");
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(bare + ".css")));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(bare)));

  // The import already starts in the folder of the save, but eight.css does not exist there yet
  // and no name is proposed. Once the next save has created it, the second import proposes it.
  prompter.fileReplies.push_back(std::nullopt);
  editor.btnImportOKlch->click();
  EXPECT_EQ(prompter.fileDialogs.back().initialDir, QString::fromStdString(Root()));
  EXPECT_TRUE(prompter.fileDialogs.back().fileName.isEmpty());

  Choose("eight.css");
  editor.btnSaveCSSRoot->click();
  EXPECT_EQ(prompter.fileDialogs.back().initialDir, QString::fromStdString(Root()));
  prompter.fileReplies.push_back(std::nullopt);
  editor.btnImportOKlch->click();
  EXPECT_EQ(prompter.fileDialogs.back().fileName, "eight.css");

  // From the stack there is no list to name the file after.
  editor.PageControl2->setCurrentIndex(1);
  editor.cbCreateFrom->setCurrentIndex(cfStackColors);
  editor.btnCreateGIMPPalette->click();
  prompter.fileReplies.push_back(std::nullopt);
  editor.btnSaveGIMP->click();
  EXPECT_TRUE(prompter.fileDialogs.back().fileName.isEmpty());
}

TEST_F(EditorImportExportTest, GimpPaletteFromTheStackIsSavedAndReadBack) {
  TEditListForm& editor = OpenOnPage(3);
  editor.PageControl2->setCurrentIndex(1);
  // The two sub-pages share one source box, which moves to the panel of the page on show. Its
  // index is therefore set after the page has been changed.
  EXPECT_EQ(editor.cbCreateFrom->parentWidget(), editor.pnGimp);
  editor.cbCreateFrom->setCurrentIndex(cfStackColors);
  editor.btnCreateGIMPPalette->click();
  const QStringList lines = MemoLines(editor.GIMPMemo);
  // Four header lines and sixteen colours make twenty, so color 1 is at index 4 and color 16 at
  // index 19.
  ASSERT_EQ(lines.size(), 20);
  EXPECT_EQ(lines.mid(0, 4), QStringList({"GIMP Palette", "# Stack Colors", "# 16 colors", "#"}));
  EXPECT_TRUE(lines[4].endsWith("\tcolor 1"));
  EXPECT_TRUE(lines[19].endsWith("\tcolor 16"));

  const std::string saved = Choose("stack.gpl");
  editor.btnSaveGIMP->click();
  EXPECT_EQ(prompter.fileDialogs.back().title, "Save GIMP Palette File");
  // Reading the file back with the importer checks that both sides agree on the format, including
  // names with a space in them.
  const TGimpImport back = ImportGimpLines(FileLines(saved));
  ASSERT_EQ(back.Result.Count(), 16);
  EXPECT_TRUE(back.Result[15].starts_with("color 16,"));

  // The header check minds upper and lower case: the same words in small letters are refused, and
  // no second dialog opens.
  editor.GIMPMemo->setPlainText("gimp palette");
  editor.btnSaveGIMP->click();
  EXPECT_EQ(prompter.messages.back().text,
            "The first line of a GIMP Palette file should contain the following text: GIMP "
            "Palette");
  EXPECT_EQ(prompter.fileDialogs.size(), 1u);
}

}  // namespace
}  // namespace tintwell::testing
