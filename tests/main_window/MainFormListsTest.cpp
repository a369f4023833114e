// The active colour list in the main window: the built-in lists of a first
// start, open, reload, add, delete and dropped files, with their messages.

#include <QDir>
#include <QFileInfo>
#include <string>
#include <vector>

#include "colour/ColorListFiles.h"
#include "colour/ListLineDisplay.h"
#include "colour/MyIniFiles.h"
#include "colour/StringList.h"
#include "main_window/BuiltInColorLists.h"
#include "main_window/ColorPanel.h"
#include "main_window/MainGlobals.h"
#include "platform/RecordingPrompter.h"
#include "platform/vrlColorComboBoxEX.h"
#include "tests/main_window/FakeListEditor.h"
#include "tests/main_window/MainFormTestFixture.h"

namespace tintwell::testing {
namespace {

// Runs the main window against real list files in a test folder and checks what a user would
// notice: the file's bytes, the active list, the combo box, the title and the messages. Each test
// scripts its replies in the prompter before the action that asks for them, then reads what was
// recorded. CurrentListFile names the active list, or kNoColorList when nothing could be loaded. A
// refused or failed action has to leave file, list and title as they were, so many tests check
// these again after an error.
constexpr const char* kNotAList = "Cannot open this file because it is not a Color List File.";

class MainFormListsTest : public MainFormTest {
 protected:
  std::string Config() const { return Root() + "config/tintwell/"; }
  std::string Builtin(const std::string& base) const { return Config() + base + ".kll"; }

  // A started window with "twl_colors" active and the prompter recording.
  TMainForm& StartRecorded() {
    // The prompter goes in before the window starts, because a bad list is already reported during
    // the start.
    scoped_ = std::make_unique<TScopedPrompter>(prompter);
    return Start();
  }

  std::string UserFile(const std::string& name, const std::string& bytes) {
    const std::string path = Root() + name;
    WriteFile(path, bytes);
    return path;
  }

  // The reply is queued first, since the open dialog is answered from the queue while the click
  // runs.
  void Open(TMainForm& form, const std::string& path) {
    prompter.fileReplies.push_back(QString::fromStdString(path));
    form.btnOpenColorListClick();
  }

  // The base class cleans up while the prompter is still in place, so a message raised on the way
  // down does not open a real box.
  void TearDown() override {
    MainFormTest::TearDown();
    scoped_.reset();
  }

  TRecordingPrompter prompter;

 private:
  std::unique_ptr<TScopedPrompter> scoped_;
};

TEST_F(MainFormListsTest, FirstStartWritesTheFourListsAndMakesTwlColorsActive) {
  TMainForm& form = StartRecorded();
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_EQ(ReadFile(Builtin("twl_colors")), BuiltInListText(kColors));
  EXPECT_EQ(ReadFile(Builtin("twl_commoncolorlist")), BuiltInListText(kCommonColorList));
  EXPECT_EQ(ReadFile(Builtin("twl_colorslist")), BuiltInListText(kColorsList));
  EXPECT_EQ(ReadFile(Builtin("twl_csscolorkeywords")), BuiltInListText(kCssColorKeywords));
  // The first 24 bytes are the whole first line with its CR LF: 11 for the name and comma, 11 for
  // the value and 2 for the line end.
  EXPECT_EQ(ReadFile(Builtin("twl_colors")).substr(0, 24), "Alice Blue,240 248 255\r\n");

  EXPECT_EQ(CurrentListFile, Builtin("twl_colors"));
  EXPECT_EQ(form.ActiveLines().Count(), 191);
  EXPECT_EQ(form.VRLColorComboBoxEX->count(), 191);
  EXPECT_EQ(form.VRLColorComboBoxEX->currentIndex(), 0);
  // The title ends with the number of colours in the list, the same 191 that the combo box holds.
  EXPECT_EQ(form.windowTitle(), "Tintwell 5.0 - twl_colors.kll - 191");
  EXPECT_EQ(form.VRLColorComboBoxEX->toolTip(), " Alice Blue  [240 248 255] ");
}

TEST_F(MainFormListsTest, ABareListNameIsNeverLookedForInTheCurrentFolder) {
  const QString savedFolder = QDir::currentPath();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Root() + "cwd")));
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(Root() + "cwd")));
  // A relative path, so the decoy lands in the folder made current above. Its name is that of a
  // built-in list, which a careless lookup would find here first.
  WriteFile("twl_csscolorkeywords.kll", "Stranger,1 2 3\r\n");
  WriteFile("mine.kll", "Stranger,1 2 3\r\n");
  // The empty entry stands for a start with no stored list and writes no setting; the second round
  // stores a bare file name.
  for (const char* stored : {"", "mine.kll"}) {
    if (*stored != '\0') TIniFile(UserIni()).WriteString("Color", "kleurenlijst", stored);
    TMainForm& form = StartRecorded();
    EXPECT_EQ(CurrentListFile, Builtin("twl_colors")) << stored;
    EXPECT_EQ(form.windowTitle(), "Tintwell 5.0 - twl_colors.kll - 191") << stored;
    // The window has to close before the next round, because the stored name is read at the start.
    Stop();
  }
  EXPECT_EQ(ReadFile("twl_csscolorkeywords.kll"), "Stranger,1 2 3\r\n");
  // The current folder belongs to the whole process, so later tests would inherit the change.
  QDir::setCurrent(savedFolder);
}

TEST_F(MainFormListsTest, AMegabyteLineReachesHintAndQuestionCut) {
  TMainForm& form = StartRecorded();
  const std::string name(4 * 1024 * 1024, 'n');
  const std::string list = UserFile("huge.kll", "Snow,255 250 250\r\n" + name + ",1 2 3\r\n");
  ASSERT_TRUE(form.LoadColorList(list));
  form.VRLColorComboBoxEX->setCurrentIndex(1);
  form.UpdateComboHint();
  const QString hint = form.VRLColorComboBoxEX->toolTip();
  // The blanks and brackets around name and value take 6 characters, as in " Snow  [255 250 250]
  // ", so an allowance of 10 is enough.
  EXPECT_LE(hint.size(), kMaxShownNameLength + kMaxShownValueLength + 10);
  EXPECT_TRUE(hint.startsWith(" nnn") && hint.endsWith("  [1 2 3] ")) << hint.toStdString();
  prompter.messageReplies.push_back(QMessageBox::No);
  form.DeleteColorfromList();
  ASSERT_EQ(prompter.messages.size(), 1u);
  // The question's own words take 30 characters, so this bound holds only if the name was cut.
  EXPECT_LE(prompter.messages[0].text.size(), kMaxShownNameLength + 40);
}

TEST_F(MainFormListsTest, PortableCaptionAndHiddenTitleBarHint) {
  // The file must exist before the start, which then puts the lists beside the program in bin
  // instead of the settings folder.
  WriteFile(Root() + "bin/tw_portable.ini", "[options]\r\nPortable=1\r\n");
  TMainForm& form = StartRecorded();
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Root() + "bin/twl_colorslist.kll")));
  EXPECT_EQ(form.windowTitle(), "Tintwell 5.0 p - twl_colors.kll - 191");
  // Set before the load, since it is the load that renews the title and the tool bar hint. The
  // hint carries no "p", unlike the title.
  ShowTitleBar = false;
  ASSERT_TRUE(form.LoadColorList(Root() + "bin/twl_commoncolorlist.kll"));
  EXPECT_EQ(form.windowTitle(), "Tintwell 5.0 p - twl_commoncolorlist.kll - 16");
  EXPECT_EQ(form.ToolBar1->toolTip(), "Tintwell 5.0 - twl_commoncolorlist.kll - 16");
}

TEST_F(MainFormListsTest, ExistingListFilesAreLeftAloneAndOnlyMissingOnesWritten) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Config())));
  // An empty file still counts as existing, so the start does not replace it with the built-in
  // text.
  WriteFile(Builtin("twl_colors"), "");
  WriteFile(Builtin("twl_commoncolorlist"), "Mine,1 2 3\r\n");
  WriteFile(Builtin("twl_csscolorkeywords"), "Mine,1 2 3\r\n");
  TMainForm& form = StartRecorded();
  EXPECT_EQ(ReadFile(Builtin("twl_colors")), "");
  EXPECT_EQ(ReadFile(Builtin("twl_commoncolorlist")), "Mine,1 2 3\r\n");
  EXPECT_EQ(ReadFile(Builtin("twl_colorslist")), BuiltInListText(kColorsList));
  // The empty "twl_colors" is refused at start-up, and with nothing loaded
  // there is no list that an add could write into.
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, kNotAList);
  EXPECT_EQ(CurrentListFile, std::string(kNoColorList));
  EXPECT_EQ(form.windowTitle(), "Tintwell 5.0");
  // With no active list the add stops before it asks for a name, so no prompt is recorded and no
  // file is touched.
  form.SaveCurrentColor2List();
  EXPECT_TRUE(prompter.inputPrompts.empty());
  EXPECT_EQ(ReadFile(Builtin("twl_colors")), "");
}

TEST_F(MainFormListsTest, ARememberedListThatIsNoListKeepsNoListActive) {
  // A first run goes before, so that the bad file is met as a remembered list and not during a
  // first start.
  Start();
  Stop();
  // The line has three parts parted by commas. A name that contains a comma is accepted when it is
  // quoted.
  const std::string bad = UserFile("bad.kll", "a,b,c\r\n");
  TIniFile(UserIni()).WriteString("Color", "kleurenlijst", bad);
  TMainForm& form = StartRecorded();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, kNotAList);
  EXPECT_EQ(CurrentListFile, std::string(kNoColorList));
  EXPECT_EQ(form.ActiveLines().Count(), 0);
  // Without an active list the delete returns silently; the count stays at the one message from
  // the start.
  form.DeleteColorfromList();
  EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(MainFormListsTest, OpenAsksInTheSettingsFolderAndRemembersFolderAndFilter) {
  TMainForm& form = StartRecorded();
  const std::string list = UserFile("mine.txt", "Snow,255 250 250\r\nRed,255 0 0\r\n");
  // Stored beforehand so that the dialog can be seen to take its filter from the settings.
  TIniFile(IniFileName).WriteInteger("Files", "FI", 2);
  prompter.fileReplies.push_back(QString::fromStdString(list));
  // Folder and filter reach the file together, in one save.
  std::vector<std::string> saves;
  // Keeps the content of the user's settings file at each save and passes over other files.
  SetIniSaveObserver([&](const std::string& fileName) {
    if (fileName == UserIni()) saves.push_back(ReadFile(UserIni()));
  });
  form.btnOpenColorListClick();
  // The observer refers to the local vector, so it is taken out before the checks, some of which
  // can end the test early.
  SetIniSaveObserver(nullptr);
  // One entry, equal to the final file, means that a single save already held both values. Two
  // saves would leave a first entry with half of them.
  EXPECT_EQ(saves, std::vector<std::string>{ReadFile(UserIni())});
  ASSERT_EQ(prompter.fileDialogs.size(), 1u);
  const TFileDialogRequest& asked = prompter.fileDialogs[0];
  EXPECT_EQ(asked.title, "Open Color List");
  EXPECT_EQ(asked.initialDir.toStdString(), ConfigDir);
  EXPECT_EQ(asked.filterIndex, 2);
  EXPECT_EQ(asked.filter, "Color List (*.kll)|*.kll|Text File (*.txt)|*.txt|All Files (*.*)|*.*");
  EXPECT_EQ(CurrentListFile, list);
  EXPECT_EQ(form.windowTitle(), "Tintwell 5.0 - mine.txt - 2");
  EXPECT_EQ(form.VRLColorComboBoxEX->toolTip(), " Snow  [255 250 250] ");
  const std::string ini = ReadFile(UserIni());
  // The remembered folder keeps its closing slash.
  EXPECT_NE(ini.find("LOP=" + Root() + "\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("FI=2\r\n"), std::string::npos) << ini;
}

TEST_F(MainFormListsTest, RefusedFilesKeepThePreviousListAndMissingOnesSayNothing) {
  TMainForm& form = StartRecorded();
  const StringList before = form.ActiveLines();
  // The first file is empty. The second opens with a bad line followed by a good one, and the good
  // one does not rescue it.
  for (const std::string& bytes : {std::string(), std::string("a,b,c\r\nRed,255 0 0\r\n")}) {
    // Each round expects exactly one message, so those of the round before must go.
    prompter.messages.clear();
    Open(form, UserFile("refused.kll", bytes));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, kNotAList);
    EXPECT_EQ(prompter.messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(CurrentListFile, Builtin("twl_colors"));
    EXPECT_EQ(form.ActiveLines(), before);
    EXPECT_EQ(form.VRLColorComboBoxEX->count(), 191);
    // The title goes on naming the list that stays active.
    EXPECT_EQ(form.windowTitle(), "Tintwell 5.0 - twl_colors.kll - 191");
  }
  prompter.messages.clear();
  // A missing file gives false and no message, unlike a file that exists but is no list.
  EXPECT_FALSE(form.LoadColorList(Root() + "gone.kll"));
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_EQ(CurrentListFile, Builtin("twl_colors"));
  EXPECT_EQ(form.windowTitle(), "Tintwell 5.0 - twl_colors.kll - 191");
}

TEST_F(MainFormListsTest, OpenFindsAListByItsNameWithoutExtension) {
  TMainForm& form = StartRecorded();
  const std::string saved = UserFile("mylist.kll", "Snow,255 250 250\r\n");
  // There is no file called "mylist", so the list is found by adding ".kll", and the full name
  // becomes the active one.
  Open(form, Root() + "mylist");
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_EQ(CurrentListFile, saved);
  EXPECT_EQ(form.windowTitle(), "Tintwell 5.0 - mylist.kll - 1");
}

TEST_F(MainFormListsTest, AddPutsTheTidiedNameOnTopAndQuotesACommaName) {
  TMainForm& form = StartRecorded();
  const std::string list = UserFile("add.kll", "Snow,255 250 250\r\n");
  ASSERT_TRUE(form.LoadColorList(list));
  form.pnNewColor->SetColor(PackRGB(10, 20, 30));

  // The blanks around the name are cut off, and the new colour goes in as the first line and
  // becomes the selection.
  prompter.inputReplies.push_back(QString("  Sky  "));
  form.SaveCurrentColor2List();
  EXPECT_EQ(prompter.inputPrompts.back(), "Color Name");
  EXPECT_EQ(ReadFile(list), "Sky,10 20 30\r\nSnow,255 250 250\r\n");
  EXPECT_EQ(form.VRLColorComboBoxEX->currentIndex(), 0);
  EXPECT_EQ(form.VRLColorComboBoxEX->count(), 2);

  // Unquoted, this name would give a line with too many parts, the kind refused on loading. The
  // file gets the quotes, while ItemName gives the name without them.
  prompter.inputReplies.push_back(QString("a,b"));
  form.SaveCurrentColor2List();
  EXPECT_EQ(ReadFile(list), "\"a,b\",10 20 30\r\nSky,10 20 30\r\nSnow,255 250 250\r\n");
  EXPECT_EQ(form.VRLColorComboBoxEX->ItemName(0), "a,b");

  // A NUL typed inside would make the file no list: it becomes a blank.
  prompter.inputReplies.push_back(QString("N") + QChar(0) + QString("ul"));
  form.SaveCurrentColor2List();
  // The line is 15 bytes with its CR LF, so the comparison covers exactly the one just added.
  EXPECT_EQ(ReadFile(list).substr(0, 15), "N ul,10 20 30\r\n");
  EXPECT_EQ(form.ActiveLines().Count(), 4);

  // An empty optional stands for a cancelled prompt: the list stays at one original and three
  // added colours.
  prompter.inputReplies.push_back(std::nullopt);
  form.SaveCurrentColor2List();
  EXPECT_EQ(form.ActiveLines().Count(), 4);
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(MainFormListsTest, DeleteAsksForTheSelectedNameAndKeepsTheLastColor) {
  TMainForm& form = StartRecorded();
  const std::string list =
      UserFile("del.kll", "Snow,255 250 250\r\n\"a,b\",1 2 3\r\nRed,255 0 0\r\n");
  ASSERT_TRUE(form.LoadColorList(list));
  // The selected name is quoted in the file because of its comma, but the question below shows it
  // without quotes.
  form.VRLColorComboBoxEX->setCurrentIndex(1);
  prompter.messageReplies.push_back(QMessageBox::No);
  form.DeleteColorfromList();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, "Are You Sure to delete Color \ra,b");
  EXPECT_EQ(prompter.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(form.ActiveLines().Count(), 3);

  prompter.messageReplies.push_back(QMessageBox::Yes);
  form.DeleteColorfromList();
  EXPECT_EQ(ReadFile(list), "Snow,255 250 250\r\nRed,255 0 0\r\n");
  EXPECT_EQ(form.VRLColorComboBoxEX->currentIndex(), 0);

  // The delete before moved the selection to the first entry, so this one removes Snow and leaves
  // Red alone.
  prompter.messageReplies.push_back(QMessageBox::Yes);
  form.DeleteColorfromList();
  EXPECT_EQ(ReadFile(list), "Red,255 0 0\r\n");
  prompter.messages.clear();
  // No reply is queued: for the last colour the program gives a notice instead of asking.
  form.DeleteColorfromList();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, "The last Color in the List may not be removed.");
  EXPECT_EQ(ReadFile(list), "Red,255 0 0\r\n");
}

TEST_F(MainFormListsTest, ALatin1ListSurvivesOpenAddAndDeleteByteForByte) {
  TMainForm& form = StartRecorded();
  // A lone FC or E4 byte is not valid UTF-8, so the names can only be kept by treating the file as
  // single bytes. A hex escape takes in all hex digits after it; here "n" and "u" end it.
  const std::string original = "Gr\xFCn,0 255 0\r\nBl\xE4u,0 0 255\r\n";
  const std::string list = UserFile("latin1.kll", original);
  Open(form, list);
  form.pnNewColor->SetColor(PackRGB(1, 2, 3));
  prompter.inputReplies.push_back(QString::fromUtf8("Ros\xC3\xA9"));
  form.SaveCurrentColor2List();
  // The é arrives as Unicode and is written as the single byte E9, in the encoding the file
  // already has, not as the UTF-8 pair C3 A9.
  EXPECT_EQ(ReadFile(list), "Ros\xE9,1 2 3\r\n" + original);
  prompter.messageReplies.push_back(QMessageBox::Yes);
  // The add selected its own line, so the delete removes just that one and the original bytes must
  // remain.
  form.DeleteColorfromList();
  EXPECT_EQ(ReadFile(list), original);
}

TEST_F(MainFormListsTest, AFailedSaveIsShownAndChangesNothing) {
  TMainForm& form = StartRecorded();
  // A name just short of the limit reads well, but leaves no room for the
  // temporary file a save writes first: the save fails, for any user.
  const std::string original = "Snow,255 250 250\r\nRed,255 0 0\r\n";
  // 250 letters and ".kll" make 254 characters, one below the usual limit of 255.
  const std::string list = UserFile(std::string(250, 'v') + ".kll", original);
  ASSERT_TRUE(form.LoadColorList(list));
  prompter.inputReplies.push_back(QString("Sky"));
  form.SaveCurrentColor2List();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text.toStdString(),
            "The Color List could not be saved:\r\n" + list);
  // The new colour must not stay in memory when it did not reach the file, or window and file
  // would differ from here on.
  EXPECT_EQ(form.ActiveLines().Count(), 2);
  EXPECT_EQ(form.VRLColorComboBoxEX->count(), 2);
  EXPECT_EQ(ReadFile(list), original);
}

TEST_F(MainFormListsTest, ReloadRereadsTheFileOrNamesItUnknown) {
  TMainForm& form = StartRecorded();
  const std::string list = UserFile("reload.kll", "Snow,255 250 250\r\n");
  ASSERT_TRUE(form.LoadColorList(list));
  // The file changes behind the window's back, with another count and other names, so a list kept
  // from before would show.
  WriteFile(list, "Red,255 0 0\r\nBlue,0 0 255\r\n");
  form.muReloadCLClick();
  EXPECT_EQ(form.ActiveLines(), (StringList{"Red,255 0 0", "Blue,0 0 255"}));
  ASSERT_TRUE(QFile::remove(QString::fromStdString(list)));
  form.muReloadCLClick();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, "Unknown Color Filename");
  // When the file has gone, the colours loaded last stay in the list.
  EXPECT_EQ(form.ActiveLines().Count(), 2);
}

TEST_F(MainFormListsTest, DroppedFilesLoadTheFirstAndRefuseListedExtensions) {
  TMainForm& form = StartRecorded();
  const std::string first = UserFile("first.txt", "First,1 1 1\r\n");
  const std::string second = UserFile("second.txt", "Second,2 2 2\r\n");
  // The content is a valid list, so the refusal can come only from the extension, and the capitals
  // show that case does not matter.
  const std::string image = UserFile("x.PNG", "Pic,3 3 3\r\n");

  // The readable file stands second and is not tried: the first dropped file decides.
  form.FormDropFiles({QString::fromStdString(image), QString::fromStdString(first)});
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text,
            "Not permitted extensions are:\r\n.exe. dll .jpg .bmp .gif .png .jpeg .doc .docx "
            ".xlm .chm .htm .html .css .zip .ini");
  EXPECT_EQ(CurrentListFile, Builtin("twl_colors"));

  form.FormDropFiles({QString::fromStdString(first), QString::fromStdString(second)});
  EXPECT_EQ(CurrentListFile, first);
  EXPECT_EQ(form.ActiveLines(), (StringList{"First,1 1 1"}));
}

TEST_F(MainFormListsTest, TheEditorFollowsOnlyWhenTheActiveListChanged) {
  TMainForm& form = StartRecorded();
  FakeListEditor editor;
  form.SetListEditorLink(&editor);
  EditorActive = true;

  // A refused file leaves the old list active, so the editor has nothing to follow and its undo
  // history must survive.
  Open(form, UserFile("refused.kll", ""));
  EXPECT_EQ(editor.undoClears, 0);
  EXPECT_EQ(editor.reloads, 0);

  const std::string list = UserFile("good.kll", "Snow,255 250 250\r\nRed,255 0 0\r\n");
  Open(form, list);
  EXPECT_EQ(editor.undoClears, 1);
  EXPECT_EQ(editor.reloads, 1);

  editor.visible = false;
  // Opening a list makes the editor's undo history stale even when it is hidden, but a hidden
  // editor is not reloaded: clears go to 2 and reloads stay at 1.
  form.FormDropFiles({QString::fromStdString(list)});
  EXPECT_EQ(editor.undoClears, 2);
  EXPECT_EQ(editor.reloads, 1);

  // Add and delete change the file under the editor, visible or not.
  prompter.inputReplies.push_back(QString("Sky"));
  form.SaveCurrentColor2List();
  prompter.messageReplies.push_back(QMessageBox::Yes);
  form.DeleteColorfromList();
  // One reload from opening, one from the add and one from the delete. The last two keep the undo
  // history, so the clears stay at 2.
  EXPECT_EQ(editor.reloads, 3);
  EXPECT_EQ(editor.undoClears, 2);
  // The editor is a local of this test while the window lives on until TearDown, so the link has
  // to be taken back here.
  form.SetListEditorLink(nullptr);
  EditorActive = false;
}

}  // namespace
}  // namespace tintwell::testing
