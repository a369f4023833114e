// The options dialog with the portable switch and the restart, the about box
// and help.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <functional>

#include "colour/MyIniFiles.h"
#include "main_window/AboutForm.h"
#include "main_window/MainGlobals.h"
#include "main_window/ModuleForm.h"
#include "main_window/OptionForm.h"
#include "main_window/WindowPlacement.h"
#include "main_window/newformunit.h"
#include "platform/vrlColorComboBoxEX.h"
#include "tests/main_window/CaptionFit.h"
#include "tests/main_window/LauncherTestFixture.h"

namespace tintwell::testing {
namespace {

// Compared whole with the text the prompter recorded, so the order of "\n\r" and the wording must
// match the program's string exactly.
const QString kRestartQuestion =
    "Application needs to be restarted for the change to take effect.\n\r"
    "Press OK button to restart Tintwell";
// Expected in two cases below: when the switch file cannot be written, and when the restart itself
// fails to start.
const QString kNoWritePermission = "You do not have write permission for this folder";

// The tests act on real dialogs and then read what the prompter and the launcher recorded:
// messages, started programs, opened URLs. Replies and results are set on those two before the
// click that needs them.
class WindowDialogsTest : public LauncherTest {
 protected:
  // Reads the switch from the file itself and not from the PortableMode global, so a test can
  // check that both were changed, or both put back.
  bool SwitchFileSaysPortable() const {
    return ReadIniBool("options", "portable", false, PortableIniFile);
  }

  // Keeps the texts in the order shown, so one comparison checks wording, order and number of
  // messages together.
  std::vector<QString> MessageTexts() const {
    std::vector<QString> texts;
    for (const auto& message : prompter.messages) texts.push_back(message.text);
    return texts;
  }
};

TEST_F(WindowDialogsTest, OptionsShowTheSettingsAndOkHandsThemOver) {
  TMainForm& form = Start();
  // The globals are set after Start and before the dialog opens, so the checks inside show that
  // the dialog reads their current values.
  lAuto = false;
  ShowColorNames = true;
  iEscapeButton = 1;
  RowSelect = true;
  RunOptions(form, [&](TOptionForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Tintwell Options");
    EXPECT_FALSE(dialog.cbCopyColor2Cl->isChecked());
    EXPECT_TRUE(dialog.cbShowCNames->isChecked());
    EXPECT_EQ(dialog.EscapeItemIndex(), 1);
    EXPECT_TRUE(dialog.cbRowSelect->isChecked());
    EXPECT_FALSE(dialog.cbPortable->isChecked());
    EXPECT_EQ(dialog.Label1->text().toStdString(), "Config Directory: " + ConfigDir);
    EXPECT_EQ(dialog.Label2->text().toStdString(), "Program Directory: " + Root() + "bin/");
    // Each control gets a value other than the one it showed, for example escape item 1 becomes 2,
    // so a setting that OK failed to hand over would be noticed.
    dialog.cbCopyColor2Cl->setChecked(true);
    dialog.cbShowCNames->setChecked(false);
    dialog.EscapeItems[2]->setChecked(true);
    dialog.cbRowSelect->setChecked(false);
    dialog.move(40, 60);
    dialog.btnOK->click();
  });
  EXPECT_TRUE(lAuto);
  EXPECT_FALSE(ShowColorNames);
  // The combo box keeps its own state, so this shows that OK also reaches the main window and not
  // just the global.
  EXPECT_FALSE(form.VRLColorComboBoxEX->ShowNames());
  EXPECT_EQ(iEscapeButton, 2);
  EXPECT_FALSE(RowSelect);
  EXPECT_TRUE(prompter.messages.empty());  // no portable change, no question
  EXPECT_TRUE(launcher.started.empty());
  // Opened only after the dialog has closed, so it reads the place saved on the way out: the 40,
  // 60 of the move above.
  TIniFile ini(IniFileName);
  EXPECT_EQ(ini.ReadInteger("SetWindow", "Left", 0), 40);
  EXPECT_EQ(ini.ReadInteger("SetWindow", "Top", 0), 60);

  // Cancel changes nothing; the next dialog opens over the main window again,
  // not where the last one closed.
  RunOptions(form, [](TOptionForm& dialog) {
    EXPECT_NE(dialog.pos(), QPoint(40, 60));
    // lAuto is true by now, so a Cancel that still applied the box would turn it false and fail
    // the check below.
    dialog.cbCopyColor2Cl->setChecked(false);
    dialog.BitBtn2->click();
  });
  EXPECT_TRUE(lAuto);
}

TEST_F(WindowDialogsTest, OptionsPlaceOffEveryScreenIsNotUsed) {
  TMainForm& form = Start();
  {
    // The block ends this object's life before the dialog is built, so the dialog meets the
    // finished settings.
    TIniFile ini(IniFileName);
    // The largest 32-bit int: it lies beyond any screen, and adding a width to it in int
    // arithmetic would overflow.
    ini.WriteInteger("SetWindow", "Left", 2147483647);
    ini.WriteInteger("SetWindow", "Top", 2147483647);
  }
  // The dialog is built but not shown, so the check covers the place its constructor leaves it at.
  TOptionForm dialog(&form);
  EXPECT_NE(dialog.pos(), QPoint(2147483647, 2147483647));
}

TEST_F(WindowDialogsTest, PortableChangeAsksToRestartAndOkStartsTheProgramAgain) {
  TMainForm& form = Start();
  bool closed = false;
  QObject::connect(&form, &TMainForm::Closed, [&closed] { closed = true; });
  // The reply has to be queued first, because the question comes up inside the OK click, before
  // RunOptions returns.
  prompter.messageReplies.push_back(QMessageBox::Ok);
  RunOptions(form, [](TOptionForm& dialog) {
    dialog.cbPortable->setChecked(true);
    dialog.btnOK->click();
  });
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, kRestartQuestion);
  EXPECT_EQ(prompter.messages[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
  // An accepted change shows in three places: the global, the switch file, and a second start of
  // the program from its own bin folder, with the main window closing as well.
  EXPECT_TRUE(PortableMode);
  EXPECT_TRUE(SwitchFileSaysPortable());
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0].program.toStdString(), Root() + "bin/tintwell");
  EXPECT_TRUE(closed);
}

// Cancel in the question puts back both the global and the switch file, while the other option
// changed by the same OK stays changed. Nothing is started and the window remains open.
TEST_F(WindowDialogsTest, DecliningTheRestartUndoesOnlyThePortableSwitch) {
  TMainForm& form = Start();
  bool closed = false;
  QObject::connect(&form, &TMainForm::Closed, [&closed] { closed = true; });
  prompter.messageReplies.push_back(QMessageBox::Cancel);
  RunOptions(form, [](TOptionForm& dialog) {
    dialog.cbPortable->setChecked(true);
    dialog.cbCopyColor2Cl->setChecked(true);
    dialog.btnOK->click();
  });
  ASSERT_EQ(MessageTexts(), std::vector<QString>{kRestartQuestion});
  EXPECT_FALSE(PortableMode);
  EXPECT_FALSE(SwitchFileSaysPortable());
  EXPECT_TRUE(lAuto);
  EXPECT_TRUE(launcher.started.empty());
  EXPECT_FALSE(closed);

  // Toggling the box twice is no change at all.
  RunOptions(form, [](TOptionForm& dialog) {
    dialog.cbPortable->setChecked(true);
    dialog.cbPortable->setChecked(false);
    dialog.btnOK->click();
  });
  // The one message is the question from the first dialog. The box ended where it began, so the
  // second OK added none.
  EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(WindowDialogsTest, FailedRestartIsReportedAndTheWindowStays) {
  TMainForm& form = Start();
  bool closed = false;
  QObject::connect(&form, &TMainForm::Closed, [&closed] { closed = true; });
  // Makes the launcher report that the program could not be started, which comes after the
  // question has been answered with OK.
  launcher.startResult = false;
  prompter.messageReplies.push_back(QMessageBox::Ok);
  RunOptions(form, [](TOptionForm& dialog) {
    dialog.cbPortable->setChecked(true);
    dialog.btnOK->click();
  });
  // The question comes first and the failure second. The extra parentheses keep the comma inside
  // the braces from splitting the macro's arguments.
  EXPECT_EQ(MessageTexts(), (std::vector<QString>{kRestartQuestion, kNoWritePermission}));
  EXPECT_FALSE(closed);
  // The next start takes the new mode from the switch file.
  EXPECT_TRUE(SwitchFileSaysPortable());
}

// When the switch file cannot be written, the question is not asked at all: the permission message
// is the only one, PortableMode stays false and nothing is started. No reply is queued for that
// reason.
TEST_F(WindowDialogsTest, UnwritableProgramFolderGivesTheMessageAndNoRestart) {
  TMainForm& form = Start();
  // A folder where the switch file should be makes its write fail, for any user.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(PortableIniFile)));
  RunOptions(form, [](TOptionForm& dialog) {
    dialog.cbPortable->setChecked(true);
    dialog.btnOK->click();
  });
  EXPECT_EQ(MessageTexts(), std::vector<QString>{kNoWritePermission});
  EXPECT_FALSE(PortableMode);
  EXPECT_TRUE(launcher.started.empty());
}

TEST_F(WindowDialogsTest, FolderButtonsOpenTheFoldersAndReportARefusal) {
  Start();
  // The dialog is not run modally here; clicking its buttons calls their handlers directly.
  TOptionForm dialog(&Main());
  dialog.btnOpenConfigDir->click();
  dialog.btnOpenProgramDir->click();
  ASSERT_EQ(launcher.openedUrls.size(), 2u);
  EXPECT_EQ(launcher.openedUrls[0], QUrl::fromLocalFile(QString::fromStdString(ConfigDir)));
  EXPECT_EQ(launcher.openedUrls[1], QUrl::fromLocalFile(QString::fromStdString(Root() + "bin/")));
  EXPECT_TRUE(prompter.messages.empty());

  // From here the launcher refuses to open anything. The two earlier clicks left no message, so
  // the list compared below holds just the one for this refusal.
  launcher.openResult = false;
  dialog.btnOpenProgramDir->click();
  EXPECT_EQ(MessageTexts(), std::vector<QString>{QString::fromStdString("Cannot open Folder\r\n" +
                                                                        Root() + "bin/")});
}

TEST_F(WindowDialogsTest, MissingHelpFileNamesItsPlaceBesideTheProgram) {
  // The switch file must exist before Start, which takes the mode from it. In portable mode the
  // help file is looked for in the program's own folder, and as the test creates none, the click
  // ends in the message.
  WriteFile(Root() + "bin/tw_portable.ini", "[options]\r\nportable=1\r\n");
  TMainForm& form = Start();
  form.btnHelp->click();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text.toStdString(),
            "Help File\r\n" + Root() + "bin/TintwellHelp.html\r\ndoes not exist");
  EXPECT_EQ(prompter.messages[0].icon, QMessageBox::Information);
  EXPECT_TRUE(launcher.openedUrls.empty());
}

TEST_F(WindowDialogsTest, AboutBoxShowsVersionAndOpensTheProjectAddresses) {
  TMainForm& form = Start();
  TAboutForm about(&form);
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_EQ(about.PageControl1->currentIndex(), 0);
  EXPECT_EQ(about.PageControl1->tabText(0), "Tintwell");
  EXPECT_EQ(about.PageControl1->tabText(1), "Software");
  EXPECT_EQ(about.BCLabel1->text(), "Tintwell 5.0");
  EXPECT_EQ(about.Label2->text(), "Product Name: Tintwell");
  EXPECT_EQ(about.Label4->text(), "Version: 5.0");
  EXPECT_TRUE(about.Label5->text().contains("Tintwell project"));
  // Only the beginning is compared, so the rest of the text can change without breaking the test.
  EXPECT_TRUE(about.RichMemo2->toPlainText().startsWith(
      "Tintwell is a small but powerful Linux program to extract colors"));

  about.Button1->click();
  about.Button2->click();
  ASSERT_EQ(launcher.openedUrls.size(), 2u);
  // The expected address is taken from the button's own tooltip, so this proves that the user is
  // shown the same address that gets opened.
  EXPECT_EQ(launcher.openedUrls[0].toString(), about.Button1->toolTip());
  EXPECT_EQ(launcher.openedUrls[1].scheme(), "mailto");
  EXPECT_EQ(launcher.openedUrls[1].path(), about.Button2->toolTip());
  // In a mailto URL the path is the recipient and the query carries the subject. queryItemValue
  // decodes an escaped space, so plain text can be compared.
  EXPECT_EQ(QUrlQuery(launcher.openedUrls[1]).queryItemValue("subject"), "Tintwell 5.0");

  // The tool button runs it modally and frees it, whatever the result.
  QTimer::singleShot(0, [] {
    // The click on btnAbout does not return until the modal box closes, so this callback is queued
    // beforehand. It runs in the box's own event loop and finds the box as the active modal
    // widget.
    auto* shown = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    shown->PageControl1->setCurrentIndex(1);
    shown->reject();
  });
  form.btnAbout->click();
  EXPECT_EQ(form.findChildren<TAboutForm*>().size(), 1);  // only the one made above
}

// The owner is a rectangle on the desktop, the frame is the dialog's size, and expected is the
// dialog's top-left corner.
struct CentringCase {
  const char* name;
  QRect owner;
  QSize frame;
  QPoint expected;
};

// Centring adds half the size difference to the owner's corner: in the first case 600 + (400 -
// 200) / 2 = 700 and 300 + (300 - 100) / 2 = 400. The result is then held inside the area, so the
// third case stops at 1920 - 300 = 1620 and 1040 - 250 = 790. A dialog too large to fit keeps its
// top-left corner on the screen. On the second screen 3750 is pulled back to 1920 + 1920 - 300 =
// 3540.
TEST(DialogPlacementTest, CentredOnTheOwnerAndKeptInsideTheScreen) {
  const QRect area(0, 0, 1920, 1040);
  const CentringCase cases[] = {
      {"room all round", {600, 300, 400, 300}, {200, 100}, {700, 400}},
      {"owner at the top-left corner", {-300, -200, 400, 300}, {300, 250}, {0, 0}},
      {"owner past the bottom-right", {1800, 1000, 400, 300}, {300, 250}, {1620, 790}},
      {"dialog larger than the screen", {600, 300, 400, 300}, {2500, 1200}, {0, 0}},
      {"owner far off every screen", {2147483000, 2147483000, 400, 300}, {300, 250}, {1620, 790}},
  };
  for (const CentringCase& c : cases)
    EXPECT_EQ(CentredOnOwner(c.owner, c.frame, area), c.expected) << c.name;
  // A second screen beside the first.
  EXPECT_EQ(CentredOnOwner({3700, 100, 400, 300}, {300, 200}, {1920, 0, 1920, 1080}),
            QPoint(3540, 150));
}

// With the main window at each corner of the screen, or half off it, both
// dialogs open over it and wholly on the screen.
TEST_F(WindowDialogsTest, DialogsOpenOverTheMainWindowAndWhollyOnTheScreen) {
  TMainForm& form = Start();
  form.show();
  const QRect area = form.screen()->availableGeometry();
  const QSize size = form.frameGeometry().size();
  // QRect::right() and bottom() give the last pixel inside, hence the + 1: on an area 1920 wide
  // starting at 0, a window 400 wide goes to 1919 + 1 - 400 = 1520. The last two places push half
  // the window past the top-left and bottom-right corners.
  const QPoint corners[] = {
      area.topLeft(),
      {area.right() + 1 - size.width(), area.top()},
      {area.left(), area.bottom() + 1 - size.height()},
      {area.right() + 1 - size.width(), area.bottom() + 1 - size.height()},
      area.topLeft() - QPoint(size.width() / 2, size.height() / 2),
      QPoint(area.right(), area.bottom()) - QPoint(size.width() / 2, size.height() / 2),
  };
  for (const QPoint& corner : corners) {
    SCOPED_TRACE(::testing::Message() << corner.x() << "," << corner.y());
    form.move(corner);
    // Lets the move take effect before a dialog works out its place from the window.
    QApplication::processEvents();
    auto check = [&](const QWidget& dialog) {
      const QRect frame = dialog.frameGeometry();
      EXPECT_TRUE(area.contains(frame))
          << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
      // Centred where the screen leaves room for it.
      const QPoint centred = form.frameGeometry().center() - QPoint(frame.width() / 2, 0);
      // The rectangle is one pixel high because only the horizontal centring is tested. If the
      // centred place would fit, x may differ from it by one pixel of rounding; otherwise only the
      // containment check above applies.
      if (area.contains(QRect(centred.x(), frame.y(), frame.width(), 1))) {
        EXPECT_LE(std::abs(frame.x() - centred.x()), 1);
      }
    };
    RunOptions(form, [&](TOptionForm& dialog) {
      check(dialog);
      dialog.BitBtn2->click();
    });
    // Set inside the callback, so a click that opens no modal box, and so never lets the timer
    // fire, fails the check after it.
    bool aboutSeen = false;
    QTimer::singleShot(0, [&] {
      auto* about = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
      ASSERT_NE(about, nullptr);
      aboutSeen = true;
      check(*about);
      about->reject();
    });
    form.btnAbout->click();
    EXPECT_TRUE(aboutSeen);
  }
}

// The captions of every window the main window opens read whole.
TEST_F(WindowDialogsTest, EveryWindowsCaptionsFit) {
  TMainForm& form = Start();
  form.show();
  ExpectVisibleCaptionsFit(form, "main window");
  // Both forms are built on the main form before the click, because the button shows this very
  // newList, as the visibility check after it confirms.
  TNewListForm newList(form);
  TModuleForm modules(form);
  form.btnCreateNewLists->click();
  ASSERT_TRUE(newList.isVisible());
  ExpectVisibleCaptionsFit(newList, "new list");
  newList.hide();
  modules.show();
  ExpectVisibleCaptionsFit(modules, "modules");
  modules.hide();
  RunOptions(form, [&](TOptionForm& dialog) {
    // A tab widget shows one page at a time and only visible captions are checked, so every page
    // has to be turned to in its turn.
    for (auto* pages : dialog.findChildren<QTabWidget*>()) {
      for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        ExpectVisibleCaptionsFit(dialog, "options / " + pages->tabText(page));
      }
    }
    // Also covers the dialog should it hold no tab widget, when the loop above checks nothing.
    ExpectVisibleCaptionsFit(dialog, "options");
    dialog.BitBtn2->click();
  });
  // Queued before the click for the same reason as in the about box test: the click blocks until
  // the box is rejected here.
  QTimer::singleShot(0, [&] {
    auto* about = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
    ASSERT_NE(about, nullptr);
    ExpectVisibleCaptionsFit(*about, "about");
    about->reject();
  });
  form.btnAbout->click();
}

}  // namespace
}  // namespace tintwell::testing
