// The new-list window: a placeholder list, a list of the stack colours, the
// stack appended to the active list, and its settings.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "colour/ColorListFiles.h"
#include "colour/MyIniFiles.h"
#include "main_window/ColorPanel.h"
#include "main_window/MainGlobals.h"
#include "main_window/newformunit.h"
#include "platform/RecordingPrompter.h"
#include "tests/main_window/FakeListEditor.h"
#include "tests/main_window/MainFormTestFixture.h"

namespace tintwell::testing {
namespace {

// Drives the new-list form against files in the test folder and checks what lands on disk, which
// list becomes active and which dialogs were asked for. StartBoth brings up the main window before
// the form built on it. Tests then queue file names or message replies in prompter_ ahead of the
// click that uses them. Results are read back as raw bytes and counted by CRLF endings, so a last
// line without an ending would not count. CurrentListFile, ActiveListLines and EditorActive are
// globals shared with the main window, which is why tests set them only after StartBoth.
int CountLines(const std::string& text) {
  int lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++lines;
  return lines;
}

class NewListFormTest : public MainFormTest {
 protected:
  // The form's constructor takes the main window, so Start has to come first. The returned
  // reference holds until TearDown resets newList_.
  TNewListForm& StartBoth() {
    Start();
    newList_ = std::make_unique<TNewListForm>(Main());
    return *newList_;
  }

  void TearDown() override {
    // Destroyed here because the member's own destructor would run only after the base TearDown,
    // too late for a form built on the main window.
    newList_.reset();
    MainFormTest::TearDown();
  }

  // Must be called before the click that opens the file dialog, since the reply has to be waiting
  // by then.
  void ChooseFile(const std::string& path) {
    prompter_.fileReplies.push_back(QString::fromStdString(path));
  }

  TRecordingPrompter prompter_;
  // Declared after prompter_ because it is built from it; members are destroyed in reverse order,
  // so the scope ends while the prompter still exists.
  TScopedPrompter scoped_{prompter_};
  std::unique_ptr<TNewListForm> newList_;
};

TEST_F(NewListFormTest, ControlsAndTheirTexts) {
  TNewListForm& form = StartBoth();
  EXPECT_EQ(NewListForm, &form);
  EXPECT_EQ(form.objectName(), "NewListForm");
  EXPECT_EQ(form.windowTitle(), "Tintwell - Create new Color Lists");
  EXPECT_TRUE(form.cbActivate->isChecked());
  EXPECT_EQ(form.lbNewColorList->text(), "");
  EXPECT_EQ(form.lbCurrentName->text(), QString::fromStdString(CurrentListFile));
  EXPECT_EQ(form.BtnEmptyList->toolTip(),
            "Unauthorized extensions: .exe .dll .jpg .bmp .gif .png .jpeg .doc .docx .xlm .chm "
            ".htm .html .css .zip .ini");
  EXPECT_EQ(form.BtnClose->toolTip(), "Make all Changes final");
}

TEST_F(NewListFormTest, EmptyListIsOnePlaceholderAndBecomesActive) {
  TNewListForm& form = StartBoth();
  const std::string file = Root() + "empty.kll";
  ChooseFile(file);
  form.BtnEmptyList->click();
  EXPECT_EQ(ReadFile(file), "color,1 1 1\r\n");
  // ASSERT rather than EXPECT, because the lines below index fileDialogs[0] and would read past
  // the end of an empty list.
  ASSERT_EQ(prompter_.fileDialogs.size(), 1u);
  EXPECT_EQ(prompter_.fileDialogs[0].title, "Create empty Color List");
  EXPECT_EQ(prompter_.fileDialogs[0].fileName, "");
  EXPECT_TRUE(prompter_.fileDialogs[0].overwritePrompt);
  EXPECT_EQ(CurrentListFile, file);
  EXPECT_TRUE(Main().windowTitle().endsWith(" - 1"));
  EXPECT_EQ(form.lbNewColorList->text(), QString::fromStdString(file));
}

TEST_F(NewListFormTest, StackListHoldsTheSixteenSlotsInOrder) {
  TNewListForm& form = StartBoth();
  // Known colours in the first and last slots pin both ends of the written text. StackPanels is
  // indexed from 1, so 16 is the last slot.
  StackPanels[1]->SetColor(PackRGB(255, 0, 0));
  StackPanels[16]->SetColor(PackRGB(0, 0, 9));
  const std::string file = Root() + "stack.kll";
  ChooseFile(file);
  // Calling the handler directly tests its work without the button's signal connection; tests that
  // use click() cover the connection as well.
  form.BtnListwStackColorsClick();
  const std::string text = ReadFile(file);
  EXPECT_EQ(CountLines(text), 16);
  // rfind with start position 0 can match only at the very beginning, so this is a "starts with"
  // test. The text runs on into "color 2," to show that slot 2 follows slot 1 directly.
  EXPECT_EQ(text.rfind("color 1,255 0 0\r\ncolor 2,", 0), 0u) << text;
  // The CRLF on each side makes this match a whole line, not the tail of another one.
  EXPECT_NE(text.find("\r\ncolor 16,0 0 9\r\n"), std::string::npos);
  EXPECT_EQ(prompter_.fileDialogs[0].title, "Create Color List with Stack Colors");
  EXPECT_EQ(form.StackColorsText(), Main().StackColorsText());
}

TEST_F(NewListFormTest, UncheckedActivationOnlyWritesTheFile) {
  TNewListForm& form = StartBoth();
  const std::string active = CurrentListFile;
  form.cbActivate->setChecked(false);
  ChooseFile(Root() + "quiet.kll");
  form.BtnEmptyListClick();
  EXPECT_EQ(ReadFile(Root() + "quiet.kll"), "color,1 1 1\r\n");
  EXPECT_EQ(CurrentListFile, active);
  // The label names a new list only once it has been made active, so it stays empty here.
  EXPECT_EQ(form.lbNewColorList->text(), "");
}

TEST_F(NewListFormTest, AListWrittenOverTheActiveOneIsReadAgainEvenUnchecked) {
  TNewListForm& form = StartBoth();
  const std::string file = Root() + "active.kll";
  WriteFile(file, "a,1 1 1\r\nb,2 2 2\r\n");
  ASSERT_TRUE(Main().LoadColorList(file));
  form.cbActivate->setChecked(false);
  ChooseFile(file);
  form.BtnEmptyListClick();
  EXPECT_EQ(ActiveListLines, StringList{"color,1 1 1"});
  // So a later add keeps what the file now holds.
  prompter_.inputReplies.push_back(QString("Sky"));
  Main().SaveCurrentColor2List();
  // The placeholder plus Sky make 2 lines. Had a and b still been in memory, saving them with Sky
  // would have given 3.
  EXPECT_EQ(CountLines(ReadFile(file)), 2);
}

TEST_F(NewListFormTest, RefusedExtensionsAreCaseSensitive) {
  TNewListForm& form = StartBoth();
  ChooseFile(Root() + "x.css");
  form.BtnEmptyListClick();
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, ".css is not permitted extension");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Root() + "x.css")));

  // The extension is compared exactly as typed, so .css is refused while .CSS passes and is
  // written like any other name.
  ChooseFile(Root() + "x.CSS");
  form.BtnEmptyListClick();
  EXPECT_EQ(ReadFile(Root() + "x.CSS"), "color,1 1 1\r\n");
}

TEST_F(NewListFormTest, FailedWriteIsSaidAndNothingBecomesActive) {
  TNewListForm& form = StartBoth();
  const std::string active = CurrentListFile;
  // The folder does not exist, so the name is accepted and the write itself fails. cbActivate is
  // still checked, so only the failed write keeps the new name from becoming active.
  ChooseFile(Root() + "missing/folder/x.kll");
  form.BtnListwStackColorsClick();
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_TRUE(prompter_.messages[0].text.startsWith("The Color List could not be saved:"));
  EXPECT_EQ(CurrentListFile, active);
}

TEST_F(NewListFormTest, AppendAddsTheSixteenStackLinesAtTheEnd) {
  TNewListForm& form = StartBoth();
  const std::string file = Root() + "five.kll";
  // A Latin-1 name must come back byte for byte.
  WriteFile(file, "a,1 1 1\r\nb,2 2 2\r\nc\xE9,3 3 3\r\nd,4 4 4\r\ne,5 5 5\r\n");
  ASSERT_TRUE(Main().LoadColorList(file));
  // Answering No first shows that the five lines stay as they are until the user confirms.
  prompter_.messageReplies.push_back(QMessageBox::No);
  form.BtnAppendStackColors->click();
  EXPECT_EQ(CountLines(ReadFile(file)), 5);

  prompter_.messageReplies.push_back(QMessageBox::Yes);
  form.BtnAppendStackColorsClick();
  const std::string text = ReadFile(file);
  // The 5 lines already there plus 16 stack lines give 21.
  EXPECT_EQ(CountLines(text), 21);
  // Compares the old lines as bytes. An E9 converted to UTF-8 on the way would come back as two
  // bytes and break the match.
  EXPECT_EQ(text.rfind("a,1 1 1\r\nb,2 2 2\r\nc\xE9,3 3 3\r\nd,4 4 4\r\ne,5 5 5\r\ncolor 1,", 0),
            0u);
  EXPECT_EQ(ActiveListLines.Count(), 21);
  EXPECT_EQ(prompter_.messages.back().text,
            "Are you sure you want to add the Stack Colors to the current Color List?");
}

TEST_F(NewListFormTest, AppendTouchesOnlyAFileThatStillReadsAsAList) {
  TNewListForm& form = StartBoth();
  const std::string file = Root() + "list.kll";
  WriteFile(file, "a,1 1 1\r\n");
  ASSERT_TRUE(Main().LoadColorList(file));
  // Replaced behind our back by something that is no colour list.
  WriteFile(file, "not a list\r\n");
  // The user agrees, so it is the check of the file's content that stops the append, not the
  // answer.
  prompter_.messageReplies.push_back(QMessageBox::Yes);
  form.BtnAppendStackColorsClick();
  EXPECT_EQ(ReadFile(file), "not a list\r\n");
  EXPECT_EQ(prompter_.messages.back().text,
            "Cannot open this file because it is not a Color List File.");

  // With the file gone, an append must not create a new one holding only stack lines, and the
  // message differs from the one for a file that is no list.
  QFile::remove(QString::fromStdString(file));
  prompter_.messageReplies.push_back(QMessageBox::Yes);
  form.BtnAppendStackColorsClick();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
  EXPECT_EQ(prompter_.messages.back().text, "Unknown Color Filename");
}

TEST_F(NewListFormTest, AppendWithNoActiveListWritesNothing) {
  TNewListForm& form = StartBoth();
  // Even a list that answers to the placeholder name in the current folder is left alone.
  const QString savedFolder = QDir::currentPath();
  // kNoColorList serves as a relative file name here, so the current folder must be Root() for the
  // file written below to be the one an append would find.
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(Root())));
  const std::string placeholder(kNoColorList);
  WriteFile(placeholder, "a,1 1 1\r\n");
  CurrentListFile = kNoColorList;
  prompter_.messageReplies.push_back(QMessageBox::Yes);
  form.BtnAppendStackColorsClick();
  EXPECT_EQ(ReadFile(placeholder), "a,1 1 1\r\n");
  EXPECT_EQ(prompter_.messages.back().text, "Unknown Color Filename");
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  QDir::setCurrent(savedFolder);
}

TEST_F(NewListFormTest, AnEditorInUseFollowsTheNewListShownOrNot) {
  TNewListForm& form = StartBoth();
  FakeListEditor editor;
  // The editor counts as in use but is not visible, so the calls counted below cannot depend on
  // its being shown.
  editor.visible = false;
  Main().SetListEditorLink(&editor);
  EditorActive = true;
  ChooseFile(Root() + "new.kll");
  form.BtnEmptyListClick();
  EXPECT_EQ(editor.undoClears, 1);
  EXPECT_EQ(editor.reloads, 1);

  // An error on the way is shown instead of leaving the event loop.
  editor.failReload = true;
  ChooseFile(Root() + "stack.kll");
  form.BtnListwStackColors->click();
  // The failing call is counted too: one reload from the empty list and one from this list make 2.
  EXPECT_EQ(editor.reloads, 2);
  ASSERT_FALSE(prompter_.messages.empty());
  EXPECT_EQ(prompter_.messages.back().text, "editor failed");
  EditorActive = false;
  // editor is a local object, so the main window's link to it is cut before it goes out of scope.
  Main().SetListEditorLink(nullptr);
}

TEST_F(NewListFormTest, PlaceAndCheckBoxAreKeptWhenTheWindowLosesTheFocus) {
  Start();
  // The form reads its settings while being built, so they are stored between Start and its
  // construction; StartBoth would be too late.
  TIniFile(IniFileName).WriteInteger("NewWindow", "Top", 120);
  TIniFile(IniFileName).WriteBool("NewWindow", "cbActivate", false);
  newList_ = std::make_unique<TNewListForm>(Main());
  TNewListForm& form = *newList_;
  EXPECT_EQ(form.y(), 120);
  EXPECT_EQ(form.x(), 10);
  EXPECT_FALSE(form.cbActivate->isChecked());

  form.move(33, 44);
  form.cbActivate->setChecked(true);
  form.FormDeactivate();
  // Read back with defaults of 0 and false, which differ from the expected values, so a key that
  // was not stored fails the check.
  TIniFile ini(IniFileName);
  EXPECT_EQ(ini.ReadInteger("NewWindow", "Left", 0), 33);
  EXPECT_EQ(ini.ReadInteger("NewWindow", "Top", 0), 44);
  EXPECT_TRUE(ini.ReadBool("NewWindow", "cbActivate", false));
}

TEST_F(NewListFormTest, ClosingClearsTheShownFlag) {
  TNewListForm& form = StartBoth();
  form.show();
  // Set by hand so that the check after the click starts from a known true.
  NewListShown = true;
  form.BtnClose->click();
  EXPECT_FALSE(NewListShown);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace tintwell::testing
