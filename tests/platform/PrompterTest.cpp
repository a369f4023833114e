/*
 * Tests the prompting layer in two ways: against a recorder that answers from a script, and
 * against real Qt dialogs. A real dialog blocks in its own event loop, so a zero timer is set
 * before asking and fires inside that loop to inspect, fill in or close the box. The recorder
 * tests cover stored settings, replies and file extensions, while the real ones cover ownership,
 * stacking, size and refusal of unknown names. Replies and timers have to be in place before the
 * call that asks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "platform/FileDialog.h"
#include "platform/RecordingPrompter.h"

namespace tintwell {
namespace {

// Labels and patterns alternate between the bars. A pattern list already in a label is replaced by
// the real one, and *.* becomes * so that names without a dot match too.
TEST(Prompter, FiltersBecomeQtNameFilters) {
  EXPECT_EQ(QtFilters("Color lists (*.kll)|*.kll;*.txt|Text|*.txt;*.csv|All files|*.*"),
            (QStringList{"Color lists (*.kll *.txt)", "Text (*.txt *.csv)", "All files (*)"}));
  EXPECT_TRUE(QtFilters("").isEmpty());
  // A label with no pattern after it yields no filter.
  EXPECT_TRUE(QtFilters("dangling").isEmpty());
}

// A carriage return and a line feed next to each other count as one break in either order, while
// two equal characters count as two. Pairs are taken from the left, so \r\n\r\n gives two breaks.
TEST(Prompter, MessageLineEndsShowAsOneBreakEach) {
  EXPECT_EQ(MessageDisplayText("Help File\r\n/opt/tw/TintwellHelp.html\r\ndoes not exist"),
            "Help File\n/opt/tw/TintwellHelp.html\ndoes not exist");
  EXPECT_EQ(MessageDisplayText("take effect.\n\rPress OK"), "take effect.\nPress OK");
  EXPECT_EQ(MessageDisplayText("a\rb\nc\n\nd"), "a\nb\nc\n\nd");
  EXPECT_EQ(MessageDisplayText("a\r\n\r\nb\r"), "a\n\nb\n");
}

TEST(Prompter, FileDialogKeepsItsSettingsAndTakesTheChoice) {
  TRecordingPrompter prompter;
  const TScopedPrompter scope(prompter);
  TFileDialog dialog(TFileDialogRequest::Kind::Save);
  dialog.Title = "Save List";
  dialog.FileName = "a.kll";
  dialog.FilterIndex = 2;
  // The empty second reply stands for a cancelled dialog: Execute then returns false and FileName
  // keeps the earlier choice.
  prompter.fileReplies = {QStringLiteral("/tmp/b.kll"), std::nullopt};
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "/tmp/b.kll");
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "/tmp/b.kll");
  ASSERT_EQ(prompter.fileDialogs.size(), 2u);
  // The request holds the name as it was before the choice replaced it.
  EXPECT_EQ(prompter.fileDialogs[0].fileName, "a.kll");
  EXPECT_EQ(prompter.fileDialogs[1].title, "Save List");
  EXPECT_EQ(prompter.fileDialogs[1].filterIndex, 2);
  EXPECT_EQ(prompter.fileDialogs[1].kind, TFileDialogRequest::Kind::Save);
}

TEST(Prompter, RecorderAnswersFromItsScriptThenWithTheDefault) {
  TRecordingPrompter prompter;
  const TScopedPrompter scope(prompter);
  prompter.messageReplies = {QMessageBox::No};
  const auto buttons = QMessageBox::Yes | QMessageBox::No;
  EXPECT_EQ(ThePrompter().Message("c", "t", QMessageBox::Question, buttons), QMessageBox::No);
  // The script is used up after one answer. Without a default button this question gets Yes; the
  // next one names No as its default and gets that.
  EXPECT_EQ(ThePrompter().Message("c", "t", QMessageBox::Question, buttons), QMessageBox::Yes);
  EXPECT_EQ(ThePrompter().Message("c", "t", QMessageBox::Question, buttons, QMessageBox::No),
            QMessageBox::No);
  QString value = "old";
  // With no reply queued the query counts as cancelled and must leave the caller's text alone.
  EXPECT_FALSE(ThePrompter().InputQuery("c", "Name", value));
  EXPECT_EQ(value, "old");
  EXPECT_EQ(prompter.messages.size(), 3u);
}

// What the real prompter opened: noted and dismissed as soon as it shows.
struct TOpenedBox {
  QWidget* parent = nullptr;
  bool staysOnTop = false;
  // Stays empty as well when the box has no name field or no box was found.
  QString proposedName;
};

// Returns once the box is closed, because ask() blocks until then; that also keeps the captured
// result alive while the timer runs. If no dialog is active when the timer fires, the result keeps
// its defaults.
TOpenedBox DismissNextBox(const std::function<void()>& ask) {
  TOpenedBox opened;
  QTimer::singleShot(0, [&opened] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    opened.parent = box->parentWidget();
    opened.staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // fileNameEdit is the object name of the name field in Qt's own file dialog; a native system
    // dialog would offer no such child.
    if (auto* name = box->findChild<QLineEdit*>("fileNameEdit")) opened.proposedName = name->text();
    box->reject();
  });
  ask();
  return opened;
}

TEST(Prompter, RealBoxesBelongToTheWindowThatAsksAndOpenAboveIt) {
  // The editor stays above other windows, so a box without the same flag could open behind it.
  QWidget editor(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
  editor.show();
  QWidget hidden;
  // Builds the function that asks for a given window, so that each check can hand it to
  // DismissNextBox.
  const auto message = [](QWidget* asker) {
    return [asker] {
      ThePrompter().Message("c", "t", QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton,
                            asker);
    };
  };
  TOpenedBox opened = DismissNextBox(message(&editor));
  EXPECT_EQ(opened.parent, &editor);
  EXPECT_TRUE(opened.staysOnTop);
  {
    // Code a window's handler calls asks on behalf of that window.
    const TAskingWindowScope scope(editor);
    // No window is passed here, so the owner has to come from the scope.
    opened = DismissNextBox(message(nullptr));
    EXPECT_EQ(opened.parent, &editor);
    QString value;
    opened = DismissNextBox([&value] { ThePrompter().InputQuery("c", "Name", value); });
    EXPECT_EQ(opened.parent, &editor);
    EXPECT_TRUE(opened.staysOnTop);
  }
  // A hidden window never owns a box: it would open unseen.
  opened = DismissNextBox(message(&hidden));
  EXPECT_NE(opened.parent, &hidden);
  EXPECT_FALSE(opened.staysOnTop);
}

TEST(Prompter, RealFileDialogProposesNoNameForAForgottenFolder) {
  QWidget editor(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
  editor.show();
  TFileDialog dialog(TFileDialogRequest::Kind::Save, &editor);
  // Not a folder that exists, and its text must not turn up as a proposed file name either.
  dialog.InitialDir = "[none]";
  const TOpenedBox opened = DismissNextBox([&dialog] { dialog.Execute(); });
  // These two checks also show that a box was really seen; an empty name alone would pass without
  // one.
  EXPECT_EQ(opened.parent, &editor);
  EXPECT_TRUE(opened.staysOnTop);
  EXPECT_TRUE(opened.proposedName.isEmpty()) << opened.proposedName.toStdString();
}

TEST(Prompter, ASavedNameWithoutExtensionTakesTheChosenFilters) {
  // Four filters, counted from 1. The first pattern of the chosen filter gives the extension, so
  // filter 1 gives kll and not txt. A pattern with a wildcard in its extension, or with no
  // extension, gives none.
  const QString filter = "Color List|*.kll;*.txt|Any|*|All Files|*.*|Odd|*.k?l";
  EXPECT_EQ(FilterExtension(filter, 1), "kll");
  EXPECT_EQ(FilterExtension(filter, 2), "");
  EXPECT_EQ(FilterExtension(filter, 3), "");
  EXPECT_EQ(FilterExtension(filter, 4), "");
  EXPECT_EQ(FilterExtension(filter, 5), "");
  // Index 0 is treated as the first filter, while an index past the last gives no extension.
  EXPECT_EQ(FilterExtension(filter, 0), "kll");
  EXPECT_EQ(FilterExtension(filter, 6), "");
  EXPECT_EQ(FilterExtension("", 1), "");
  EXPECT_EQ(WithExtension("/home/u/brand", "kll"), "/home/u/brand.kll");
  // The dot in the folder name must not be taken for an extension of the file.
  EXPECT_EQ(WithExtension("/home/u.d/brand", "kll"), "/home/u.d/brand.kll");
  EXPECT_EQ(WithExtension("/home/u/brand.txt", "kll"), "/home/u/brand.txt");
  EXPECT_EQ(WithExtension("/home/u/brand", ""), "/home/u/brand");
  EXPECT_EQ(WithExtension("", "kll"), "");

  // Whatever answered the dialog.
  TRecordingPrompter prompter;
  const TScopedPrompter scope(prompter);
  TFileDialog save(TFileDialogRequest::Kind::Save);
  save.Filter = "CSS Files|*.css|All Files|*.*";
  // The filter's own extension wins over this one, so the first save ends in css. All Files has
  // none to offer, and the second save falls back to txt.
  save.DefaultExt = "txt";
  prompter.fileReplies = {QStringLiteral("/tmp/export"), QStringLiteral("/tmp/export")};
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "/tmp/export.css");
  EXPECT_EQ(save.Files, QStringList{"/tmp/export.css"});
  save.FilterIndex = 2;
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "/tmp/export.txt");
}

// An open dialog takes the chosen filter's extension for a typed name only
// when no file of that name exists.
TEST(Prompter, AnOpenedNameWithoutExtensionFindsTheFileOfTheChosenFilter) {
  const QTemporaryDir folder;
  for (const char* name : {"mylist.kll", "bare"}) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  TRecordingPrompter prompter;
  const TScopedPrompter scope(prompter);
  TFileDialog open(TFileDialogRequest::Kind::Open);
  open.Filter = "Color List|*.kll|All Files|*.*";
  // An existing file is opened as typed, so bare stays bare. A name that matches no file takes kll
  // from filter 1 even if that file is missing too, as with gone. All Files adds nothing, and an
  // extension that was typed is kept.
  const struct {
    const char* typed;
    int filterIndex;
    const char* opened;
  } cases[] = {
      {"mylist", 1, "mylist.kll"},     {"bare", 1, "bare"},
      {"gone", 1, "gone.kll"},         {"mylist", 2, "mylist"},
      {"mylist.txt", 1, "mylist.txt"},
  };
  for (const auto& c : cases) {
    open.FilterIndex = c.filterIndex;
    prompter.fileReplies = {folder.filePath(c.typed)};
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, folder.filePath(c.opened)) << c.typed;
    EXPECT_EQ(open.Files, QStringList{folder.filePath(c.opened)}) << c.typed;
  }
}

// Runs a real dialog, typing `typed` into its name field and accepting;
// a refusal box it shows is closed and the dialog cancelled.
bool TypeIntoRealDialog(TFileDialog& dialog, const QString& typed, bool& refused) {
  // Reset on each run, so the flag tells about the latest dialog only.
  refused = false;
  // Three timers, each set by the one before: the first types and accepts, the second closes a
  // refusal box, and the third cancels a dialog that is still open, so that Execute can return.
  QTimer::singleShot(0, [&typed, &refused] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    if (auto* name = box->findChild<QLineEdit*>("fileNameEdit")) name->setText(typed);
    // Runs only while the dialog lives, that is when accepting left it open.
    QTimer::singleShot(0, box, [box, &refused] {
      if (!box->isVisible()) return;
      // The refusal box is modal in its turn, so it is now the active modal widget instead of the
      // file dialog.
      if (auto* warning = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        refused = true;
        warning->reject();
      }
      // Put off to another timer so that the refusal box can finish closing before the dialog
      // beneath it is cancelled.
      QTimer::singleShot(0, box, [box] {
        if (box->isVisible()) box->reject();
      });
    });
    // Comes after the second timer is set: if the name is refused, accept() does not return until
    // the refusal box is closed, and that timer is what closes it.
    box->accept();
  });
  return dialog.Execute();
}

TEST(Prompter, TheRealOpenDialogOpensATypedNameWithoutExtension) {
  const QTemporaryDir folder;
  for (const char* name : {"mylist.kll", "bare"}) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Each run in a dialog of its own: a proposed name would be selected in
  // the file list once the folder is read, whatever was typed meanwhile.
  const auto open = [&folder](const QString& typed, bool& refused) {
    TFileDialog dialog(TFileDialogRequest::Kind::Open);
    dialog.InitialDir = folder.path();
    dialog.Filter = "Color List|*.kll|All Files|*.*";
    dialog.DefaultExt = "kll";
    // A cancelled dialog is reported as an empty name.
    return TypeIntoRealDialog(dialog, typed, refused) ? dialog.FileName : QString();
  };
  bool refused = false;
  EXPECT_EQ(open("mylist", refused), folder.filePath("mylist.kll"));
  // A file without extension is opened as it is named.
  EXPECT_EQ(open("bare", refused), folder.filePath("bare"));
  // A name of no file is still refused by the dialog.
  EXPECT_EQ(open("gone", refused), QString());
  EXPECT_TRUE(refused);
}

TEST(Prompter, TheRealSaveDialogAddsTheFiltersExtensionAndShowsItsColumns) {
  const QTemporaryDir folder;
  TFileDialog dialog(TFileDialogRequest::Kind::Save);
  dialog.InitialDir = folder.path();
  dialog.Filter = "Color List|*.kll|All Files|*.*";
  QSize shown;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    // Read before accepting, while the dialog is still on the screen.
    shown = box->size();
    if (auto* name = box->findChild<QLineEdit*>("fileNameEdit")) name->setText("brand");
    box->accept();
  });
  ASSERT_TRUE(dialog.Execute());
  // DefaultExt is not set, so kll can only come from the first filter.
  EXPECT_EQ(dialog.FileName, folder.filePath("brand.kll"));
  const QSize room = QApplication::primaryScreen()->availableGeometry().size();
  // The dialog should open at 800 by 500 or larger, or fill the available room where the screen is
  // smaller.
  EXPECT_GE(shown.width(), std::min(800, room.width()));
  EXPECT_GE(shown.height(), std::min(500, room.height()));
}

TEST(Prompter, RecorderNotesTheWindowThatAsks) {
  TRecordingPrompter prompter;
  const TScopedPrompter installed(prompter);
  QWidget window;
  TFileDialog dialog(TFileDialogRequest::Kind::Open, &window);
  dialog.Execute();
  // Asked outside any scope and without a window, so the recorder notes a null asker; the same
  // call inside the scope notes the window.
  ThePrompter().Message("c", "t", QMessageBox::Information, QMessageBox::Ok);
  {
    const TAskingWindowScope scope(window);
    ThePrompter().Message("c", "t", QMessageBox::Information, QMessageBox::Ok);
  }
  ASSERT_EQ(prompter.fileDialogs.size(), 1u);
  EXPECT_EQ(prompter.fileDialogs[0].asker, &window);
  ASSERT_EQ(prompter.messages.size(), 2u);
  EXPECT_EQ(prompter.messages[0].asker, nullptr);
  EXPECT_EQ(prompter.messages[1].asker, &window);
}

}  // namespace
}  // namespace tintwell
