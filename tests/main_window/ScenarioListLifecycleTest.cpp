// Whole sessions with the main window: a first start, working with colour
// lists, the stack and the history, the new-list window, the options dialog,
// closing and starting again from the settings written. After each step
// everything the user sees must agree: the caption, the named-colour box and
// its hint, the current colour in its controls, the stack, the list file on
// disk and the settings file.

#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <functional>
#include <memory>

#include "colour/ColorListFiles.h"
#include "colour/MyIniFiles.h"
#include "colour/StringList.h"
#include "main_window/BuiltInColorLists.h"
#include "main_window/ColorPanel.h"
#include "main_window/MainGlobals.h"
#include "main_window/ModuleForm.h"
#include "main_window/OptionForm.h"
#include "main_window/PanelUndoRedo.h"
#include "main_window/StackSlotPanel.h"
#include "main_window/newformunit.h"
#include "platform/ActiveCtrls.h"
#include "platform/ColorSpeedButton.h"
#include "platform/vrlColorComboBoxEX.h"
#include "tests/main_window/LauncherTestFixture.h"

namespace tintwell::testing {
namespace {

constexpr const char* kNotAList = "Cannot open this file because it is not a Color List File.";
constexpr const char* kUnknownFile = "Unknown Color Filename";
constexpr const char* kRestartQuestion =
    "Application needs to be restarted for the change to take effect.\n\r"
    "Press OK button to restart Tintwell";

class ScenarioListTest : public LauncherTest {
 protected:
  void TearDown() override {
    newList_.reset();
    LauncherTest::TearDown();
  }

  // The permanent windows in the program's order, the new-list window second.
  TMainForm& StartAll() {
    TMainForm& form = Start();
    newList_ = std::make_unique<TNewListForm>(form);
    return form;
  }

  void StopAll() {
    newList_.reset();
    Stop();
  }

  TNewListForm& NewList() { return *newList_; }

  std::string UserList(const std::string& name, const std::string& bytes) {
    const std::string path = Root() + name;
    WriteFile(path, bytes);
    return path;
  }

  void Open(const std::string& path) {
    prompter.fileReplies.push_back(QString::fromStdString(path));
    Main().btnOpenColorList->click();
  }

  void Add(const QString& name) {
    prompter.inputReplies.push_back(name);
    Main().btnSaveCurrentColor2List->click();
  }

  void DeleteSelected() {
    prompter.messageReplies.push_back(QMessageBox::Yes);
    Main().btnDeleteColorfromList->click();
  }

  // A click on a stack slot makes its colour current.
  void ClickSlot(int slot) { emit Main().pStack[slot]->clicked(); }

  // A pick from the named-colour box, as the user makes it.
  void Choose(int index) {
    Main().VRLColorComboBoxEX->setCurrentIndex(index);
    emit Main().VRLColorComboBoxEX->activated(index);
  }

  void RunOptions(const std::function<void(TOptionForm&)>& use) {
    LauncherTest::RunOptions(Main(), use);
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& message : prompter.messages) texts.push_back(message.text.toStdString());
    return texts;
  }

  // Every view of the active list agrees with the file it came from.
  void ExpectActiveList(const std::string& path, const std::string& caption) {
    EXPECT_EQ(CurrentListFile, path);
    StringList onDisk;
    ASSERT_EQ(ReadColorListFile(path, onDisk), TColorListRead::Loaded);
    EXPECT_EQ(Main().ActiveLines(), onDisk);
    EXPECT_EQ(Main().VRLColorComboBoxEX->count(), onDisk.Count());
    EXPECT_EQ(Main().windowTitle().toStdString(), caption);
  }

  // Every control of the current colour shows the same colour.
  void ExpectCurrentColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    EXPECT_EQ(Main().pnNewColor->Color(), PackRGB(red, green, blue));
    EXPECT_EQ(Main().spRed->value(), red);
    EXPECT_EQ(Main().spGreen->value(), green);
    EXPECT_EQ(Main().spBlue->value(), blue);
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", red, green, blue);
    EXPECT_EQ(Main().EdColor->text().toStdString(), hex);
  }

  std::string Config() const { return Root() + "config/tintwell/"; }
  std::string Bin() const { return Root() + "bin/"; }

 private:
  std::unique_ptr<TNewListForm> newList_;
};

TEST_F(ScenarioListTest, ADayWithAListComesBackAfterARestart) {
  TMainForm& first = StartAll();
  EXPECT_TRUE(prompter.messages.empty());
  ExpectActiveList(Config() + "twl_colors.kll", "Tintwell 5.0 - twl_colors.kll - 191");
  ExpectCurrentColor(232, 19, 19);
  EXPECT_EQ(first.pnUndoRedo->UndoCount(), 0);

  const std::string mine =
      UserList("mine.kll", "Snow,255 250 250\r\nRed,255 0 0\r\nNavy,0 0 128\r\n");
  Open(mine);
  ExpectActiveList(mine, "Tintwell 5.0 - mine.kll - 3");
  EXPECT_EQ(first.VRLColorComboBoxEX->toolTip(), " Snow  [255 250 250] ");

  // A stack colour made current goes into the list under a typed name.
  ClickSlot(3);
  ExpectCurrentColor(173, 216, 230);
  Add("  Light Blue ");
  EXPECT_EQ(ReadFile(mine),
            "Light Blue,173 216 230\r\nSnow,255 250 250\r\nRed,255 0 0\r\nNavy,0 0 128\r\n");
  ExpectActiveList(mine, "Tintwell 5.0 - mine.kll - 4");
  EXPECT_EQ(first.VRLColorComboBoxEX->currentIndex(), 0);
  EXPECT_EQ(first.VRLColorComboBoxEX->toolTip(), " Light Blue  [173 216 230] ");

  // Picking Red from the box makes it current; deleting it leaves the file without it.
  Choose(2);
  ExpectCurrentColor(255, 0, 0);
  EXPECT_EQ(first.VRLColorComboBoxEX->toolTip(), " Red  [255 0 0] ");
  DeleteSelected();
  EXPECT_EQ(prompter.messages.back().text, "Are You Sure to delete Color \rRed");
  EXPECT_EQ(ReadFile(mine), "Light Blue,173 216 230\r\nSnow,255 250 250\r\nNavy,0 0 128\r\n");
  ExpectActiveList(mine, "Tintwell 5.0 - mine.kll - 3");
  // The hint names the entry now selected, not the one deleted.
  EXPECT_EQ(first.VRLColorComboBoxEX->currentIndex(), 0);
  EXPECT_EQ(first.VRLColorComboBoxEX->toolTip(), " Light Blue  [173 216 230] ");
  // The deleted colour is still the current one; nothing else moved.
  ExpectCurrentColor(255, 0, 0);
  EXPECT_EQ(first.pnUndoRedo->UndoCount(), 2);

  // Another program adds a colour; a reload shows it.
  WriteFile(mine, ReadFile(mine) + "Olive,128 128 0\r\n");
  first.muReloadCL->trigger();
  ExpectActiveList(mine, "Tintwell 5.0 - mine.kll - 4");

  // The last settings of the day: a selection, a slot, modules and options.
  Choose(3);
  ExpectCurrentColor(128, 128, 0);
  first.btnStack[5]->click();
  first.mnShowModulesClick();
  Modules().Boxes[2]->setChecked(true);
  Modules().Boxes[4]->setChecked(true);
  Modules().btnOKModuleUnit->click();
  // RGB and Stacks alone: Stacks directly under RGB, under the tool bar.
  EXPECT_FALSE(first.pnBasic->isVisibleTo(&first));
  EXPECT_EQ(first.pnStack->y(), 145);
  RunOptions([](TOptionForm& dialog) {
    dialog.cbShowCNames->setChecked(false);
    dialog.EscapeItems[1]->setChecked(true);
    dialog.btnOK->click();
  });
  const std::size_t messagesBefore = prompter.messages.size();
  StopAll();

  const std::string ini = ReadFile(UserIni());
  EXPECT_NE(ini.find("kleurenlijst=" + mine + "\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ColorComboBox=3\r\n"), std::string::npos) << ini;

  TMainForm& second = StartAll();
  EXPECT_EQ(prompter.messages.size(), messagesBefore);
  ExpectActiveList(mine, "Tintwell 5.0 - mine.kll - 4");
  EXPECT_EQ(second.VRLColorComboBoxEX->currentIndex(), 3);
  EXPECT_EQ(second.VRLColorComboBoxEX->toolTip(), " Olive  [128 128 0] ");
  ExpectCurrentColor(128, 128, 0);
  EXPECT_EQ(StackPanels[5]->Color(), PackRGB(128, 128, 0));
  EXPECT_EQ(StackPanels[3]->Color(), PackRGB(173, 216, 230));
  EXPECT_EQ(StackLines[4], "color 5,128 128 0");
  // RGB and Stacks alone: Stacks directly under RGB, under the tool bar.
  EXPECT_FALSE(second.pnBasic->isVisibleTo(&second));
  EXPECT_EQ(second.pnStack->y(), 145);
  EXPECT_FALSE(ShowColorNames);
  EXPECT_FALSE(second.VRLColorComboBoxEX->ShowNames());
  EXPECT_EQ(iEscapeButton, 1);
  // The history starts empty again; the built-in lists were left as they were.
  EXPECT_EQ(second.pnUndoRedo->UndoCount(), 0);
  EXPECT_EQ(ReadFile(Config() + "twl_colors.kll"), BuiltInListText(kColors));
  EXPECT_EQ(NewList().lbCurrentName->text().toStdString(), mine);
}

TEST_F(ScenarioListTest, NewListsFromTheStackAndTheHistoryAreAppendedToAndOpened) {
  TMainForm& form = StartAll();
  // Three colours from the box make a history of three.
  for (int index : {1, 2, 3}) Choose(index);
  EXPECT_EQ(form.pnUndoRedo->UndoCount(), 3);

  const std::string history = Root() + "history.kll";
  prompter.fileReplies.push_back(QString::fromStdString(history));
  prompter.messageReplies.push_back(QMessageBox::Yes);
  form.mniSaveColors->trigger();
  EXPECT_EQ(ReadFile(history), "Color1,232 19 19\r\nColor2,250 235 215\r\nColor3,240 255 255\r\n");
  ExpectActiveList(history, "Tintwell 5.0 - history.kll - 3");

  // The history moves onto the stack, and the stack becomes a list of its own.
  form.mniMoveColors->trigger();
  EXPECT_EQ(StackLines[0], "color 1,232 19 19");
  const std::string stack = Root() + "stack.kll";
  prompter.fileReplies.push_back(QString::fromStdString(stack));
  NewList().BtnListwStackColors->click();
  ExpectActiveList(stack, "Tintwell 5.0 - stack.kll - 16");
  EXPECT_EQ(ReadFile(stack).substr(0, 40), "color 1,232 19 19\r\ncolor 2,250 235 215\r\n");
  EXPECT_EQ(NewList().lbNewColorList->text().toStdString(), stack);

  // A colour of the new list goes into slot 16, then the stack is appended.
  Choose(1);
  form.btnStack[16]->click();
  prompter.messageReplies.push_back(QMessageBox::Yes);
  NewList().BtnAppendStackColors->click();
  ExpectActiveList(stack, "Tintwell 5.0 - stack.kll - 32");
  EXPECT_EQ(form.ActiveLines()[31], "color 16,250 235 215");

  // An empty list left inactive, opened later, keeps its single colour.
  NewList().cbActivate->setChecked(false);
  const std::string empty = Root() + "empty.kll";
  prompter.fileReplies.push_back(QString::fromStdString(empty));
  NewList().BtnEmptyList->click();
  EXPECT_EQ(ReadFile(empty), "color,1 1 1\r\n");
  ExpectActiveList(stack, "Tintwell 5.0 - stack.kll - 32");
  Open(empty);
  ExpectActiveList(empty, "Tintwell 5.0 - empty.kll - 1");
  prompter.messages.clear();
  form.btnDeleteColorfromList->click();
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"The last Color in the List may not be removed."});
  ClickSlot(2);
  Add("Ghost");
  EXPECT_EQ(ReadFile(empty), "Ghost,250 235 215\r\ncolor,1 1 1\r\n");
  StopAll();

  StartAll();
  ExpectActiveList(empty, "Tintwell 5.0 - empty.kll - 2");
  EXPECT_EQ(StackPanels[16]->Color(), PackRGB(250, 235, 215));
}

TEST_F(ScenarioListTest, AStackFilledFromAListIsSortedSavedAsAListAndComesBack) {
  TMainForm& form = StartAll();
  const std::string mine = UserList(
      "mine.kll", "Snow,255 250 250\r\nBlack,0 0 0\r\nRed,255 0 0\r\nGrey,128 128 128\r\n");
  Open(mine);
  Choose(1);
  form.btnGet16Colors->click();
  // Three entries follow the selection; the other slots keep their colours.
  EXPECT_EQ(StackLines[0], "color 1,0 0 0");
  EXPECT_EQ(StackLines[2], "color 3,128 128 128");
  EXPECT_EQ(StackLines[3], "color 4,135 206 235");
  form.SortStackonBrightness->trigger();
  StringList sorted = StackLines;
  EXPECT_EQ(sorted[0], "color 1,0 0 0");

  const std::string stack = Root() + "sorted.kll";
  prompter.fileReplies.push_back(QString::fromStdString(stack));
  NewList().BtnListwStackColors->click();
  ExpectActiveList(stack, "Tintwell 5.0 - sorted.kll - 16");
  EXPECT_EQ(form.ActiveLines(), sorted);
  StopAll();

  StartAll();
  EXPECT_EQ(StackLines, sorted);
  ExpectActiveList(stack, "Tintwell 5.0 - sorted.kll - 16");
}

TEST_F(ScenarioListTest, ADroppedListIsTheOneThatComesBack) {
  TMainForm& form = StartAll();
  const std::string dropped = UserList("dropped.txt", "Teal,0 128 128\r\nLime,0 255 0\r\n");
  const std::string picture = UserList("x.png", "Pic,1 2 3\r\n");
  // Files dragged from a file manager: only the first local one counts, so a
  // picture first is refused and nothing changes.
  QMimeData files;
  files.setUrls({QUrl("https://example.org/web.kll"),
                 QUrl::fromLocalFile(QString::fromStdString(picture)),
                 QUrl::fromLocalFile(QString::fromStdString(dropped))});
  auto dragAndDrop = [&](QWidget* target) {
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  };
  dragAndDrop(&form);
  EXPECT_EQ(MessageTexts().size(), 1u);
  ExpectActiveList(Config() + "twl_colors.kll", "Tintwell 5.0 - twl_colors.kll - 191");
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped)),
                 QUrl::fromLocalFile(QString::fromStdString(picture))});
  // A stack slot takes only slots; a file dropped on it goes to the window.
  dragAndDrop(form.pStack[5]);
  ExpectActiveList(dropped, "Tintwell 5.0 - dropped.txt - 2");
  Choose(1);
  ExpectCurrentColor(0, 255, 0);
  StopAll();

  TMainForm& second = StartAll();
  ExpectActiveList(dropped, "Tintwell 5.0 - dropped.txt - 2");
  EXPECT_EQ(second.VRLColorComboBoxEX->currentIndex(), 1);
  ExpectCurrentColor(0, 255, 0);
}

TEST_F(ScenarioListTest, ABuiltInListDeletedOrEmptiedIsWrittenAgainOnlyWhenMissing) {
  TMainForm& form = StartAll();
  const std::string colors = Config() + "twl_colors.kll";
  const std::string common = Config() + "twl_commoncolorlist.kll";
  Add("Mine");
  EXPECT_EQ(form.ActiveLines().Count(), 192);
  ASSERT_TRUE(QFile::remove(QString::fromStdString(colors)));
  form.muReloadCL->trigger();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kUnknownFile});
  // The user empties another built-in list by hand.
  WriteFile(common, "");
  StopAll();

  prompter.messages.clear();
  TMainForm& second = StartAll();
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_EQ(ReadFile(colors), BuiltInListText(kColors));
  EXPECT_EQ(ReadFile(common), "");
  ExpectActiveList(colors, "Tintwell 5.0 - twl_colors.kll - 191");
  Open(common);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNotAList});
  // The refused file leaves the list active, and the caption names it still.
  ExpectActiveList(colors, "Tintwell 5.0 - twl_colors.kll - 191");
  EXPECT_EQ(second.VRLColorComboBoxEX->currentIndex(), 0);
}

TEST_F(ScenarioListTest, AListDroppedThroughALinkIsChangedWhereItLives) {
  TMainForm& form = StartAll();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Root() + "palettes")));
  const std::string real = UserList("palettes/real.kll", "Teal,0 128 128\r\n");
  const std::string link = Root() + "link.kll";
  ASSERT_TRUE(QFile::link(QString::fromStdString(real), QString::fromStdString(link)));
  form.FormDropFiles({QString::fromStdString(link)});
  ExpectActiveList(link, "Tintwell 5.0 - link.kll - 1");
  form.pnNewColor->SetColor(PackRGB(1, 2, 3));
  Add("One");
  EXPECT_TRUE(QFileInfo(QString::fromStdString(link)).isSymLink());
  EXPECT_EQ(ReadFile(real), "One,1 2 3\r\nTeal,0 128 128\r\n");
  DeleteSelected();
  EXPECT_TRUE(QFileInfo(QString::fromStdString(link)).isSymLink());
  EXPECT_EQ(ReadFile(real), "Teal,0 128 128\r\n");
}

TEST_F(ScenarioListTest, ASettingsFileThatIsNoLongerOneGivesTheDefaults) {
  TMainForm& first = StartAll();
  const std::string mine = UserList("mine.kll", "Snow,255 250 250\r\n");
  Open(mine);
  first.seZoom->setValue(5);
  StopAll();

  // Garbage in place of the settings: every value falls back to its default.
  WriteFile(UserIni(),
            std::string("\x00\xFF[Color\r\nkleurenlijst\r\n=\r\n[", 24) + std::string(100000, 'x'));
  TMainForm& second = StartAll();
  ExpectActiveList(Config() + "twl_colors.kll", "Tintwell 5.0 - twl_colors.kll - 191");
  EXPECT_EQ(second.seZoom->value(), 18);
  ExpectCurrentColor(232, 19, 19);
  Open(mine);
  StopAll();
  // The exit wrote a settings file the next start reads again.
  StartAll();
  ExpectActiveList(mine, "Tintwell 5.0 - mine.kll - 1");

  // A folder in its place: the program runs on defaults and writes nothing.
  StopAll();
  ASSERT_TRUE(QFile::remove(QString::fromStdString(UserIni())));
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(UserIni())));
  prompter.messages.clear();
  StartAll();
  ExpectActiveList(Config() + "twl_colors.kll", "Tintwell 5.0 - twl_colors.kll - 191");
  StopAll();
  EXPECT_TRUE(QFileInfo(QString::fromStdString(UserIni())).isDir());
}

TEST_F(ScenarioListTest, PortableOnAndOffThroughTheOptionsDialog) {
  TMainForm& normal = StartAll();
  ClickSlot(7);
  ExpectCurrentColor(30, 144, 255);
  bool closed = false;
  QObject::connect(&normal, &TMainForm::Closed, [&closed] { closed = true; });
  prompter.messageReplies.push_back(QMessageBox::Ok);
  RunOptions([](TOptionForm& dialog) {
    dialog.cbPortable->setChecked(true);
    dialog.btnOK->click();
  });
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kRestartQuestion});
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0].program.toStdString(), Bin() + "tintwell");
  EXPECT_TRUE(closed);
  StopAll();
  // The closing program kept its day in the per-user folder.
  EXPECT_NE(ReadFile(UserIni()).find("pnNieuweKleur=" + std::to_string(PackRGB(30, 144, 255))),
            std::string::npos);

  // The new process: settings, lists and caption beside the executable.
  StartAll();
  EXPECT_TRUE(PortableMode);
  EXPECT_EQ(ConfigDir, Bin());
  ExpectActiveList(Bin() + "twl_colors.kll", "Tintwell 5.0 p - twl_colors.kll - 191");
  ExpectCurrentColor(232, 19, 19);
  const std::string travel = UserList("bin/travel.kll", "Sand,194 178 128\r\n");
  Open(travel);
  ExpectActiveList(travel, "Tintwell 5.0 p - travel.kll - 1");
  ClickSlot(1);

  prompter.messages.clear();
  prompter.messageReplies.push_back(QMessageBox::Ok);
  RunOptions([&](TOptionForm& dialog) {
    EXPECT_TRUE(dialog.cbPortable->isChecked());
    EXPECT_EQ(dialog.Label1->text().toStdString(), "Config Directory: " + Bin());
    dialog.cbPortable->setChecked(false);
    dialog.btnOK->click();
  });
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kRestartQuestion});
  EXPECT_EQ(launcher.started.size(), 2u);
  StopAll();
  EXPECT_NE(ReadFile(Bin() + "tintwell.ini").find("kleurenlijst=" + travel), std::string::npos);
  EXPECT_FALSE(ReadIniBool("options", "portable", true, Bin() + "tw_portable.ini"));

  // Back in normal mode the per-user day returns.
  StartAll();
  EXPECT_FALSE(PortableMode);
  EXPECT_EQ(ConfigDir, Config());
  ExpectActiveList(Config() + "twl_colors.kll", "Tintwell 5.0 - twl_colors.kll - 191");
  ExpectCurrentColor(30, 144, 255);
}

TEST_F(ScenarioListTest, AFailedRestartKeepsTheCaptionOfTheModeItRunsIn) {
  TMainForm& form = StartAll();
  launcher.startResult = false;
  prompter.messageReplies.push_back(QMessageBox::Ok);
  RunOptions([](TOptionForm& dialog) {
    dialog.cbPortable->setChecked(true);
    dialog.btnOK->click();
  });
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{kRestartQuestion,
                                      "You do not have write permission for this folder"}));
  // Still running on the per-user settings: the caption must not claim portable.
  const std::string mine = UserList("mine.kll", "Snow,255 250 250\r\n");
  Open(mine);
  ExpectActiveList(mine, "Tintwell 5.0 - mine.kll - 1");
  form.muReloadCL->trigger();
  EXPECT_EQ(form.windowTitle(), "Tintwell 5.0 - mine.kll - 1");
  StopAll();
  // The next start takes the new mode.
  StartAll();
  EXPECT_TRUE(PortableMode);
  EXPECT_EQ(Main().windowTitle(), "Tintwell 5.0 p - twl_colors.kll - 191");
}

// The active list's file changes behind the program's back between steps.
class ScenarioDiskChangeTest : public ScenarioListTest {
 protected:
  void SetUp() override {
    ScenarioListTest::SetUp();
    StartAll();
    list_ = UserList("mine.kll", kOriginal);
    Open(list_);
    Choose(1);
    prompter.messages.clear();
  }

  static constexpr const char* kDeleteRed = "Are You Sure to delete Color \rRed";
  static constexpr const char* kOriginal = "Snow,255 250 250\r\nRed,255 0 0\r\nNavy,0 0 128\r\n";
  std::string list_;
};

TEST_F(ScenarioDiskChangeTest, AListReplacedByAnotherFileIsNeverWrittenInto) {
  const std::string notes = "Shopping,bread,milk\r\neggs\r\n";
  WriteFile(list_, notes);

  Add("Sky");
  EXPECT_EQ(ReadFile(list_), notes);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNotAList});

  prompter.messages.clear();
  DeleteSelected();
  EXPECT_EQ(ReadFile(list_), notes);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kDeleteRed, kNotAList}));

  prompter.messages.clear();
  Main().muReloadCL->trigger();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNotAList});
  // The lines shown are still the list the user had; the file is still the notes.
  EXPECT_EQ(Main().ActiveLines().Count(), 3);
  Add("Sky");
  prompter.messageReplies.push_back(QMessageBox::Yes);
  NewList().BtnAppendStackColors->click();
  EXPECT_EQ(ReadFile(list_), notes);

  // Closed and started again, the user's list name is kept for when the file is mended.
  StopAll();
  prompter.messages.clear();
  StartAll();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNotAList});
  EXPECT_EQ(ReadFile(list_), notes);
  StopAll();
  WriteFile(list_, kOriginal);
  StartAll();
  ExpectActiveList(list_, "Tintwell 5.0 - mine.kll - 3");
  EXPECT_EQ(Main().VRLColorComboBoxEX->currentIndex(), 1);
}

TEST_F(ScenarioDiskChangeTest, ADeletedListIsNotBroughtBackBehindTheUsersBack) {
  ASSERT_TRUE(QFile::remove(QString::fromStdString(list_)));
  Add("Sky");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(list_)));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kUnknownFile});
  prompter.messages.clear();
  DeleteSelected();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(list_)));
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kDeleteRed, kUnknownFile}));
  prompter.messages.clear();
  Main().muReloadCL->trigger();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kUnknownFile});
  EXPECT_EQ(Main().ActiveLines().Count(), 3);

  // A named pipe in its place is never opened, so nothing waits on it.
  ASSERT_EQ(::mkfifo(list_.c_str(), 0600), 0);
  prompter.messages.clear();
  Add("Sky");
  prompter.messageReplies.push_back(QMessageBox::Yes);
  NewList().BtnAppendStackColors->click();
  Main().muReloadCL->trigger();
  EXPECT_EQ(
      MessageTexts(),
      (std::vector<std::string>{
          kNotAList, "Are you sure you want to add the Stack Colors to the current Color List?",
          kNotAList, kUnknownFile}));

  // The next start falls back to the built-in list without a word.
  StopAll();
  prompter.messages.clear();
  StartAll();
  EXPECT_TRUE(prompter.messages.empty());
  ExpectActiveList(Config() + "twl_colors.kll", "Tintwell 5.0 - twl_colors.kll - 191");
}

TEST_F(ScenarioDiskChangeTest, ColoursAddedElsewhereSurviveAnAddAndADelete) {
  const std::string theirs = std::string(kOriginal) + "Olive,128 128 0\r\n";
  WriteFile(list_, theirs);

  // An add goes on top of the file as it now stands.
  Main().pnNewColor->SetColor(PackRGB(10, 20, 30));
  Add("Sky");
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_EQ(ReadFile(list_), "Sky,10 20 30\r\n" + theirs);
  ExpectActiveList(list_, "Tintwell 5.0 - mine.kll - 5");

  // A delete chosen from lines that have since moved deletes nothing; the
  // list is read again and the user told so.
  Choose(2);
  const std::string moved = "Olive,128 128 0\r\nSky,10 20 30\r\n" + std::string(kOriginal);
  WriteFile(list_, moved);
  DeleteSelected();
  EXPECT_EQ(ReadFile(list_), moved);
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{kDeleteRed,
                                      "The Color List was changed outside Tintwell and "
                                      "has been read again. No Color was removed."}));
  ExpectActiveList(list_, "Tintwell 5.0 - mine.kll - 5");
  EXPECT_EQ(Main().VRLColorComboBoxEX->currentIndex(), 0);

  // With the file as shown, the delete goes ahead.
  Choose(3);
  DeleteSelected();
  EXPECT_EQ(ReadFile(list_),
            "Olive,128 128 0\r\nSky,10 20 30\r\nSnow,255 250 250\r\nNavy,0 0 128\r\n");
}

TEST_F(ScenarioDiskChangeTest, AListThatCannotBeWrittenIsReportedAndKeptWhole) {
  // Read-only, and named so long that no temporary file fits beside it, so
  // every save fails for any user.
  const std::string name = std::string(250, 'r') + ".kll";
  const std::string locked = UserList(name, kOriginal);
  ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(locked),
                                    QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  Open(locked);
  Choose(1);
  prompter.messages.clear();
  Add("Sky");
  DeleteSelected();
  prompter.messageReplies.push_back(QMessageBox::Yes);
  NewList().BtnAppendStackColors->click();
  EXPECT_EQ(ReadFile(locked), kOriginal);
  int failures = 0;
  for (const std::string& text : MessageTexts())
    failures += text == "The Color List could not be saved:\r\n" + locked;
  EXPECT_EQ(failures, 3);
  ExpectActiveList(locked, "Tintwell 5.0 - " + name + " - 3");
  ExpectCurrentColor(255, 0, 0);
}

}  // namespace
}  // namespace tintwell::testing
