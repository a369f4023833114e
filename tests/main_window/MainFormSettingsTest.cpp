// Start-up and exit of the main window: where the settings live, which keys the
// exit writes in which order, and that a second start restores them.

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <vector>

#include "colour/MyIniFiles.h"
#include "main_window/ColorPanel.h"
#include "main_window/MainGlobals.h"
#include "tests/main_window/MainFormTestFixture.h"

namespace tintwell::testing {
namespace {

// Drives the main window through whole program runs in a temporary folder and compares what ends
// up on disk and in the controls. Lines cuts a settings file at its CRLF pairs; a final CRLF adds
// no empty entry, and an unterminated last line is still kept. Tests plant files or change
// controls and globals, then use Start to read the settings and Stop to make the exit write them.
// References from Start die at Stop, so anything checked after an exit comes from the file or from
// a new Start. Planted files have to exist before Start, because that is when they are read.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST_F(MainFormTest, FirstStartCreatesTheFolderAndExitWritesEveryDefaultInOrder) {
  TMainForm& form = Start();
  EXPECT_EQ(form.windowTitle(), "Tintwell 5.0 - twl_colors.kll - 191");
  EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(form.ToolBar1->toolTip(), "");
  EXPECT_EQ(ConfigDir, Root() + "config/tintwell/");
  EXPECT_EQ(IniFileName, UserIni());
  EXPECT_TRUE(QFileInfo(QString::fromStdString(ConfigDir)).isDir());
  EXPECT_EQ(form.width(), NarrowWidth);
  EXPECT_EQ(form.pos(), QPoint(15, 15));
  EXPECT_EQ(form.seZoom->value(), 18);
  EXPECT_EQ(form.seZoom->maximum(), 25);
  EXPECT_EQ(form.pnNewColor->Color(), 1250280);
  // The full set of keys is written while the windows are freed, so the file can be compared only
  // after this call.
  Stop();

  // The temporary root differs from run to run, so the expected path has to be built here.
  const std::string list = Root() + "config/tintwell/twl_colors.kll";
  // The position in this vector is part of the check: a key that moves within its section or into
  // another one fails the test, even if its value is right.
  std::vector<std::string> expected = {"[Windows]",
                                       "Top=15",
                                       "Left=15",
                                       "[Options]",
                                       "spZoom=18",
                                       "spValue=100",
                                       "CopyAs=0",
                                       "lOnTop=0",
                                       "BigSmall=1",
                                       "ClientHeight=405",
                                       "CapButton=+",
                                       "ImageIndex=60",
                                       "ShowColorNames=1",
                                       "lAuto=0",
                                       "ShowTitleBar=1",
                                       "iEscapeButton=0",
                                       "lHSLperc=0",
                                       "cbRGB=0",
                                       "cbHSL=0",
                                       "cbHSV=0",
                                       "cbCMYK=0",
                                       "CCCaption=Current Color",
                                       "BCPanel=Alpha Color",
                                       "[Color]",
                                       "pnNieuweKleur=1250280",
                                       "ColorComboBox=*",
                                       "kleurenlijst=" + list,
                                       "[StackColors]",
                                       "St1=14599344",
                                       "St2=15130800",
                                       "St3=15128749",
                                       "St4=15453831",
                                       "St5=16436871",
                                       "St6=16760576",
                                       "St7=16748574",
                                       "St8=15570276",
                                       "St9=15624315",
                                       "St10=14772545",
                                       "St11=16711680",
                                       "St12=13434880",
                                       "St13=9109504",
                                       "St14=8388608",
                                       "St15=7346457",
                                       "St16=16711680",
                                       "[Module]",
                                       "Module01=1",
                                       "Module02=0",
                                       "Module03=0",
                                       "Module04=0",
                                       "Module05=0",
                                       "Module06=0"};
  const std::string text = ReadFile(UserIni());
  // Lines accepts a last line without a terminator, so the closing CRLF needs its own check.
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  std::vector<std::string> lines = Lines(text);
  // The loop below indexes both vectors with the same i, so a length mismatch must end the test
  // here.
  ASSERT_EQ(lines.size(), expected.size()) << text;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The combo box's selection depends on the list it was given.
    if (expected[i] == "ColorComboBox=*")
      EXPECT_EQ(lines[i].rfind("ColorComboBox=", 0), 0u) << lines[i];
    else
      EXPECT_EQ(lines[i], expected[i]);
  }
  // The exit also records the mode in the switch file beside the executable.
  EXPECT_EQ(ReadFile(Root() + "bin/tw_portable.ini"), "[options]\r\nPortable=0\r\n");
}

TEST_F(MainFormTest, ChangedValuesSurviveASecondStart) {
  TMainForm& first = Start();
  first.move(140, 90);
  first.seZoom->setValue(7);
  first.spAlpha->setValue(40);
  first.CopyAs->setCurrentIndex(5);
  first.cbRGB->setCurrentIndex(3);
  first.cbHSL->setCurrentIndex(2);
  first.cbHSV->setCurrentIndex(1);
  first.cbCMYK->setCurrentIndex(1);
  first.pnNewColor->SetColor(33023);
  // An empty caption is a value of its own. The second start must bring it back empty and not fall
  // back to the default "Current Color" or "Alpha Color".
  first.pnNewColor->SetCaption("");
  first.BCPanel->SetCaption("");
  // StackPanels counts from 1 like the St keys, so this changes St3. Slot 4 is left alone and must
  // come back with its default 15453831.
  StackPanels[3]->SetColor(0x123456);
  lAuto = true;
  lOnTop = true;
  iEscapeButton = 2;
  ShowTitleBar = false;
  // The first flag stands for "all modules" and would override the single ones, so it has to be
  // off for the choice of modules 3 and 5 to show.
  Module01 = false;
  Module03 = Module05 = true;
  Stop();

  TMainForm& second = Start();
  EXPECT_EQ(second.pos(), QPoint(140, 90));
  EXPECT_EQ(second.seZoom->value(), 7);
  EXPECT_EQ(second.spAlpha->value(), 40);
  EXPECT_EQ(second.CopyAs->currentIndex(), 5);
  // The tooltip follows the restored index, so a start must update what depends on the selection
  // as well as the selection itself.
  EXPECT_EQ(second.CopyAs->toolTip(), "OKLCH");
  EXPECT_EQ(second.cbRGB->currentIndex(), 3);
  EXPECT_EQ(second.cbHSL->currentIndex(), 2);
  EXPECT_EQ(second.cbHSV->currentIndex(), 1);
  EXPECT_EQ(second.cbCMYK->currentIndex(), 1);
  EXPECT_EQ(second.pnNewColor->Color(), 33023);
  EXPECT_EQ(second.pnNewColor->Caption(), "");
  EXPECT_EQ(second.BCPanel->Caption(), "");
  EXPECT_EQ(StackPanels[3]->Color(), 0x123456);
  EXPECT_EQ(StackPanels[4]->Color(), 15453831);
  EXPECT_TRUE(lAuto);
  EXPECT_TRUE(lOnTop);
  EXPECT_EQ(iEscapeButton, 2);
  // Without a title bar the tool bar's tooltip names the program and the list.
  EXPECT_TRUE(second.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(second.ToolBar1->toolTip(), "Tintwell 5.0 - twl_colors.kll - 191");
  EXPECT_FALSE(Module01);
  EXPECT_TRUE(Module03 && Module05);
  // RGB and Stacks alone: Stacks directly under RGB, under the tool bar.
  EXPECT_FALSE(second.pnBasic->isVisibleTo(&second));
  // The tool bar takes 30 px and the RGB module 115, which puts Stacks at 30 + 115 = 145.
  EXPECT_EQ(second.pnStack->y(), 145);
}

// A kill can land after any save of the exit: each state the settings file
// passes through must be the old file or the whole new one.
TEST_F(MainFormTest, ExitSavesTheSettingsFileOnce) {
  // This first run leaves a complete settings file behind, so "before" is a real old state and not
  // an empty string.
  Start();
  Stop();
  const std::string before = ReadFile(UserIni());
  TMainForm& form = Start();
  // The three changes fall into the sections Options, StackColors and Module. An exit that saved
  // section by section would therefore show up as several different file states.
  form.seZoom->setValue(7);
  StackPanels[16]->SetColor(0x123456);
  Module06 = true;
  std::vector<std::string> seen;
  // Installed after Start, so saves made during the start are not recorded. The name filter is
  // needed because the exit also writes the switch file.
  SetIniSaveObserver([&](const std::string& fileName) {
    if (fileName == UserIni()) seen.push_back(ReadFile(UserIni()));
  });
  Stop();
  // The observer holds a reference to the local vector "seen" and has to be removed before that
  // goes out of scope.
  SetIniSaveObserver(nullptr);
  const std::string after = ReadFile(UserIni());
  EXPECT_NE(after, before);
  // One entry equal to the final content proves both points: there was a single save, and it held
  // the whole new file.
  EXPECT_EQ(seen, std::vector<std::string>{after});
  // The defaults passed here, 0 and false, differ from the expected values, so a missing key fails
  // too.
  EXPECT_EQ(TIniFile(UserIni()).ReadInteger("Options", "spZoom", 0), 7);
  EXPECT_EQ(TIniFile(UserIni()).ReadBool("Module", "Module06", false), true);
}

TEST_F(MainFormTest, AStartRemovesLeftoversOfOurKilledSaves) {
  const std::string folder = Root() + "config/tintwell/";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  // The first two names are our own files plus a six-character suffix and must go. The third has
  // such a suffix on a foreign file. The last is our file with the six-letter word "backup", so
  // suffix length alone must not decide.
  for (const char* name : {"tintwell.ini.VqgaaF", "twl_colors.kll.yyIXSU", "notes.txt.EAyWad",
                           "tintwell.ini.backup"}) {
    WriteFile(folder + name, "x");
    // Left by a killed save an hour ago, not by a copy of the program saving now.
    QFile file(QString::fromStdString(folder + name));
    // Qt sets a file time only on an open file; Append opens it for writing without cutting its
    // content.
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
  }
  Start();
  // The pattern asks for exactly six characters after a dot, so tintwell.ini and twl_colors.kll do
  // not appear. Sorting by name makes the joined string predictable.
  EXPECT_EQ(QDir(QString::fromStdString(folder))
                .entryList({"*.??????"}, QDir::Files, QDir::Name)
                .join(' ')
                .toStdString(),
            "notes.txt.EAyWad tintwell.ini.backup");
}

TEST_F(MainFormTest, StoredValuesThatNameNoItemKeepTheFormsSelection) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Root() + "config/tintwell")));
  WriteFile(UserIni(),
            "[Options]\r\nCopyAs=99\r\ncbRGB=-1\r\nspZoom=abc\r\n[Color]\r\n"
            "ColorComboBox=7\r\nkleurenlijst=/no/such/list.kll\r\n"
            "[Windows]\r\nLeft=-30000\r\nTop=40\r\n");
  TMainForm& form = Start();
  // CopyAs has 15 entries, 0 to 14, so 99 is out of range, as is -1 for cbRGB. The text "abc" is
  // no number, which leaves the zoom at 18.
  EXPECT_EQ(form.CopyAs->currentIndex(), 0);
  EXPECT_EQ(form.cbRGB->currentIndex(), 0);
  EXPECT_EQ(form.seZoom->value(), 18);
  // A place on no screen gives way to the default one.
  EXPECT_EQ(form.pos(), QPoint(15, 15));
  // A remembered list that is gone falls back to the built-in list's path.
  EXPECT_EQ(CurrentListFile, Root() + "config/tintwell/twl_colors.kll");
  // The remembered entry is selected in the list that did load.
  EXPECT_EQ(form.VRLColorComboBoxEX->currentIndex(), 7);
}

TEST_F(MainFormTest, PortableSwitchKeepsTheSettingsBesideTheExecutable) {
  // The section is in capitals here, while a default exit writes "[options]". The lookup must
  // ignore case, and the rewrite must keep the spelling it found.
  WriteFile(Root() + "bin/tw_portable.ini", "[OPTIONS]\r\nPortable=1\r\n");
  TMainForm& form = Start();
  EXPECT_TRUE(PortableMode);
  EXPECT_EQ(form.windowTitle(), "Tintwell 5.0 p - twl_colors.kll - 191");
  EXPECT_EQ(ConfigDir, Root() + "bin/");
  EXPECT_EQ(IniFileName, Root() + "bin/tintwell.ini");
  // The switch is confirmed at start, under the file's own spelling of the key.
  EXPECT_EQ(ReadFile(Root() + "bin/tw_portable.ini"), "[OPTIONS]\r\nPortable=1\r\n");
  form.seZoom->setValue(9);
  Stop();

  EXPECT_NE(ReadFile(Root() + "bin/tintwell.ini").find("spZoom=9\r\n"), std::string::npos);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Root() + "config/tintwell")));
}

TEST_F(MainFormTest, AnotherExecutableNameHasItsOwnSettings) {
  Start();
  Main().seZoom->setValue(3);
  Stop();
  SetProgramFileOverride(Root() + "bin/tintwell-copy.bin");
  TMainForm& form = Start();
  // Both the folder and the file take the executable's name without its ".bin" extension, so the
  // zoom of 3 saved under the first name is not seen.
  EXPECT_EQ(IniFileName, Root() + "config/tintwell-copy/tintwell-copy.ini");
  EXPECT_EQ(form.seZoom->value(), 18);
}

TEST_F(MainFormTest, ASettingsFolderThatCannotBeMadeStillLetsTheProgramRun) {
  // A plain file used as the configuration home makes creating a folder below it fail. TearDown
  // puts the environment variable back.
  WriteFile(Root() + "blocker", "a file where the folder would go");
  qputenv("XDG_CONFIG_HOME", (Root() + "blocker").c_str());
  TMainForm& form = Start();
  EXPECT_EQ(form.seZoom->value(), 18);
  Stop();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Root() + "blocker/tintwell")));
}

TEST_F(MainFormTest, ComboHintShowsTheSelectedLineOrNothing) {
  TMainForm& form = Start();
  // The hint is built from these lines by the selected index: the numbers cannot come from the
  // combo box entry, which holds just the name.
  ActiveListLines.SetText("Snow,255 250 250\r\nRed,255 0 0\r\n");
  form.VRLColorComboBoxEX->addItems({"Snow", "Red"});
  form.VRLColorComboBoxEX->setCurrentIndex(0);
  form.UpdateComboHint();
  EXPECT_EQ(form.VRLColorComboBoxEX->toolTip(), " Snow  [255 250 250] ");
  // A selection past the list's lines (an unreadable list) leaves no hint.
  ActiveListLines.Clear();
  form.UpdateComboHint();
  EXPECT_EQ(form.VRLColorComboBoxEX->toolTip(), "");
}

TEST_F(MainFormTest, IdleUpdateFollowsNotationAndAutomaticCopy) {
  TMainForm& form = Start();
  // Entry 8 turns lHSLperc on and entry 7 turns it off, while lAuto hides the show-all button. The
  // second half reverses both inputs, so a state that merely sticks would fail.
  form.CopyAs->setCurrentIndex(8);
  lAuto = true;
  form.UpdateActions();
  EXPECT_TRUE(lHSLperc);
  EXPECT_FALSE(form.btnShowAll->isVisibleTo(form.pnBottomPanel));
  form.CopyAs->setCurrentIndex(7);
  lAuto = false;
  form.UpdateActions();
  EXPECT_FALSE(lHSLperc);
  EXPECT_TRUE(form.btnShowAll->isVisibleTo(form.pnBottomPanel));
}

TEST_F(MainFormTest, ControlsCarryTheirFormNamesRangesAndCaptions) {
  TMainForm& form = Start();
  EXPECT_EQ(form.findChild<QLineEdit*>("EdColor"), form.EdColor);
  EXPECT_EQ(form.CopyAs->count(), 15);
  EXPECT_EQ(form.CopyAs->itemText(14), "Integer");
  // The tags run from 0 to 14, matching the 15 entries of CopyAs.
  for (int index = 0; index < 15; ++index) EXPECT_EQ(Tag(form.NotationFields[index]), index);
  for (int slot = 1; slot <= 16; ++slot) {
    auto* button = form.findChild<QToolButton*>("btnStack" + QString::number(slot));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::number(slot) + " >");
    EXPECT_EQ(StackPanels[slot], form.findChild<TColorPanel*>("pStack" + QString::number(slot)));
  }
  // These texts are compared to the character: the hint of slot 1 has no space before its number,
  // that of slot 2 has one.
  EXPECT_EQ(form.findChild<QToolButton*>("btnStack1")->toolTip(), "Save current Color to Stack1");
  EXPECT_EQ(form.findChild<QToolButton*>("btnStack2")->toolTip(), "Save current Color to Stack 2");
  EXPECT_EQ(form.spAlpha->maximum(), 100);
  EXPECT_EQ(form.spEditH->maximum(), 360);
  EXPECT_EQ(form.seZoom->toolTip(), " Zoom 1 .. 25 ");
  EXPECT_EQ(form.lbAlpha->text(), "A: 255");
  EXPECT_EQ(form.btnPlusMin->text(), "+");
}

TEST_F(MainFormTest, PlacesAtTheIntegerLimitsFallBackToTheDefault) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Root() + "config/tintwell")));
  // Adding a window size to 2147483647 no longer fits a 32-bit int, so the on-screen test must not
  // overflow. The other two pairs combine one usable coordinate with the lowest int; both
  // coordinates still fall back together.
  for (const char* place : {"Left=2147483647\r\nTop=2147483647", "Left=-2147483648\r\nTop=0",
                            "Left=0\r\nTop=-2147483648"}) {
    WriteFile(UserIni(), std::string("[Windows]\r\n") + place + "\r\n");
    EXPECT_EQ(Start().pos(), QPoint(15, 15)) << place;
    Stop();
  }
}

}  // namespace
}  // namespace tintwell::testing
