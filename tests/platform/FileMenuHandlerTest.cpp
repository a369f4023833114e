/*
 * Drives a file menu handler through a real form and menu, with a temporary folder for its ini
 * file and a recording prompter in place of dialogs. The recent list goes from Options.ini into
 * the handler on the first show or on LoadRecent, from there into the menu, and back to the file
 * when the handler is destroyed. The fixture's callbacks stand for the host program and note what
 * the handler asks of it. Replies have to be queued before the action that prompts, because the
 * prompt is answered during that call.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "colour/MyIniFiles.h"
#include "platform/FileDialog.h"
#include "platform/FileMenuHdl.h"
#include "platform/RecordingPrompter.h"

namespace tintwell {
namespace {

// Members are destroyed in reverse order, so the folder, declared first, still exists when the
// form deletes the handler and the handler writes its list back. The prompter likewise has to come
// before the scope that installs it.
class FileMenuHandlerTest : public testing::Test {
 protected:
  void SetUp() override {
    handler = new TFileMenuHandler(&form);
    handler->SetIniFolder(dir.path() + u'/');
    // Only the program name, so showing the form starts a new document unless a test puts a file
    // name after it.
    handler->SetCommandLine({QStringLiteral("tintwell")});
    handler->FileMenu = &menu;
    handler->SaveDialog = &saveDialog;
    // Counts the call and reports success in one expression, as the incremented count is above
    // zero.
    handler->OnNew = [this](const QString&) { return ++newCalls > 0; };
    // The name is noted even when saveWorks makes the save fail.
    handler->OnSave = [this](const QString& name) {
      saved << name;
      return saveWorks;
    };
    handler->OnOpen = [this](const QString& name) {
      opened << name;
      return true;
    };
    handler->OnNewFormCaption = [this](const QString& name) { captions << name; };
  }

  // Creates an empty file, since loading drops recent entries whose file does not exist. Names
  // that should count as missing are built with dir.filePath alone.
  QString MakeFile(const QString& name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
  }

  // Writes the entries as File0, File1 and so on, in list order. It has to run before the handler
  // loads the list.
  void WriteRecent(const QStringList& entries) {
    TIniFile ini((dir.path() + "/Options.ini").toStdString());
    for (qsizetype i = 0; i < entries.size(); ++i) {
      ini.SetValue("RecentFiles", "File" + std::to_string(i), entries[i].toStdString());
    }
    ASSERT_TRUE(ini.UpdateFile());
  }

  // Menu entries after the separator.
  QList<QAction*> Entries() const {
    // Without a separator the search ends at the list's size, and mid() from beyond the end gives
    // an empty list.
    QList<QAction*> items = menu.actions();
    const qsizetype separator =
        std::find_if(items.begin(), items.end(), [](QAction* a) { return a->isSeparator(); }) -
        items.begin();
    return items.mid(separator + 1);
  }

  QTemporaryDir dir;
  TRecordingPrompter prompter;
  TScopedPrompter scope{prompter};
  QWidget form;
  QMenu menu;
  TFileDialog saveDialog{TFileDialogRequest::Kind::Save};
  TFileMenuHandler* handler = nullptr;  // owned by the form
  int newCalls = 0;
  bool saveWorks = true;
  QStringList saved, opened, captions;
};

TEST(FileMenuHandler, NeedsAWindowAsOwner) {
  QWidget window;
  QWidget child(&window);
  EXPECT_THROW(TFileMenuHandler{nullptr}, std::invalid_argument);
  EXPECT_THROW(TFileMenuHandler{&child}, std::invalid_argument);
  // Declared after the window, so it is destroyed first and the window does not try to delete an
  // object on the stack.
  const TFileMenuHandler handler(&window);
  EXPECT_EQ(handler.MaxList(), 4);
  EXPECT_EQ(handler.IniFileName, "Options.ini");
}

TEST_F(FileMenuHandlerTest, ShowLoadsExistingRecentFilesAndStartsANewDocument) {
  const QString a = MakeFile("a.txt"), b = MakeFile("b.txt");
  // The missing file sits between the two real ones, so b has to move up to second place when the
  // list loads.
  WriteRecent({a, dir.filePath("gone.txt"), b});
  handler->DefaultFileName = "Untitled";
  form.show();
  EXPECT_EQ(handler->RecentFiles(), (QStringList{a, b}));
  ASSERT_EQ(Entries().size(), 2);
  EXPECT_EQ(Entries()[0]->text(), "&1 " + a);
  EXPECT_EQ(newCalls, 1);
  EXPECT_EQ(handler->CurrentFileName(), "Untitled");
  EXPECT_EQ(captions, QStringList{"Untitled"});
}

// The file starts with a alone, and b joins through SaveAs. The second show must neither lose b
// nor fill the menu twice.
TEST_F(FileMenuHandlerTest, ShowingTheFormAgainKeepsEntriesAddedSinceTheFirstShow) {
  const QString a = MakeFile("a.txt"), b = MakeFile("b.txt");
  WriteRecent({a});
  form.show();
  prompter.fileReplies = {b};
  handler->SaveAs();
  ASSERT_EQ(handler->RecentFiles(), (QStringList{b, a}));
  form.hide();
  form.show();
  EXPECT_EQ(handler->RecentFiles(), (QStringList{b, a}));
  EXPECT_EQ(Entries().size(), 2);
}

TEST_F(FileMenuHandlerTest, ShowOpensTheFileNamedOnTheCommandLine) {
  const QString doc = MakeFile("doc.txt");
  // Replaces the command line from SetUp, which has to happen before the show that acts on it.
  // Opening the named file takes the place of starting a new document, so newCalls stays 0.
  handler->SetCommandLine({QStringLiteral("tintwell"), doc});
  form.show();
  EXPECT_EQ(opened, QStringList{doc});
  EXPECT_EQ(newCalls, 0);
  EXPECT_EQ(handler->CurrentFileName(), doc);
  EXPECT_EQ(handler->RecentFiles(), QStringList{doc});
}

TEST_F(FileMenuHandlerTest, MenuKeepsMaxListEntriesWithNumberedShortcuts) {
  QStringList files;
  // Each name holds an ampersand, which a menu would take as a shortcut mark; the handler has to
  // double it in the entry's text for it to be shown.
  for (int i = 0; i < 12; ++i) files << MakeFile(QStringLiteral("f%1&.txt").arg(i));
  WriteRecent(files);
  // Raised before loading, because the default limit of 4 would cut the list of twelve.
  handler->SetMaxList(12);
  handler->LoadRecent();
  const QList<QAction*> entries = Entries();
  ASSERT_EQ(entries.size(), 12);
  // The first nine entries take digits and the later ones letters: index 8 gets 9, index 9 gets A
  // and index 11 gets C.
  const QString keys = "123456789ABC";
  for (int i = 0; i < 12; ++i) {
    QString shown = files[i];
    shown.replace("&", "&&");
    EXPECT_EQ(entries[i]->text(), QStringLiteral("&%1 %2").arg(keys[i], shown));
    EXPECT_EQ(entries[i]->shortcut(), QKeySequence(QStringLiteral("Alt+%1").arg(keys[i])));
  }
  // Lowering the limit cuts the list and the menu at once and keeps the entries at the top. A
  // limit above 35 is capped, so 50 reads back as 35.
  handler->SetMaxList(4);
  EXPECT_EQ(handler->RecentFiles(), files.mid(0, 4));
  EXPECT_EQ(Entries().size(), 4);
  handler->SetMaxList(50);
  EXPECT_EQ(handler->MaxList(), 35);
}

TEST_F(FileMenuHandlerTest, EmptyListHidesTheSeparatorAndDisablingRemovesIt) {
  menu.addAction("Open");  // the host's own item stays in front
  WriteRecent({MakeFile("x.txt")});
  handler->LoadRecent();
  // The host's item, the separator and one entry make three. A limit of 0 removes the entry and
  // hides the separator, leaving two actions; disabling the list removes the separator as well.
  ASSERT_EQ(menu.actions().size(), 3);
  EXPECT_TRUE(menu.actions()[1]->isSeparator());
  EXPECT_TRUE(menu.actions()[1]->isVisible());
  handler->SetMaxList(0);
  ASSERT_EQ(menu.actions().size(), 2);
  EXPECT_FALSE(menu.actions()[1]->isVisible());
  handler->SetEnableMenuList(false);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0]->text(), "Open");
}

TEST_F(FileMenuHandlerTest, MovingTheListToAnotherMenuLeavesThatMenusItemsAlone) {
  WriteRecent({MakeFile("x.txt")});
  handler->LoadRecent();
  QMenu other;
  other.addAction("Open");
  other.addAction("Quit");
  handler->FileMenu = &other;
  // The list is moved by this call after FileMenu is set. Separator and entry go behind the two
  // items already there, which makes four actions.
  handler->UpdateRecentMenu();
  ASSERT_EQ(other.actions().size(), 4);
  EXPECT_EQ(other.actions()[1]->text(), "Quit");
  EXPECT_TRUE(other.actions()[2]->isSeparator());
  EXPECT_EQ(other.actions()[3]->text(), "&1 " + dir.filePath("x.txt"));
}

TEST_F(FileMenuHandlerTest, DestructionWritesTheListBack) {
  const QString a = MakeFile("a.txt"), b = MakeFile("b.txt");
  WriteRecent({a, b, dir.filePath("gone")});
  handler->LoadRecent();
  handler->SaveDialog->FileName.clear();
  prompter.fileReplies.push_back(b);
  handler->New();
  handler->SaveAs();  // b moves to the top
  // Deleting the handler also takes it off the form's list of children, so the form does not
  // delete it a second time.
  delete handler;
  const TIniFile ini((dir.path() + "/Options.ini").toStdString());
  // The missing entry is gone, and the others are numbered again from 0 in their new order, with
  // no old File2 line left.
  EXPECT_EQ(ini.Lines().Items(),
            (std::vector<std::string>{"[RecentFiles]", "File0=" + b.toStdString(),
                                      "File1=" + a.toStdString()}));
}

TEST_F(FileMenuHandlerTest, CloseAsksOnlyForAChangedDocument) {
  struct Case {
    QMessageBox::StandardButton answer;
    bool saveWorks;
    bool closes;
  };
  // No closes without saving, Cancel keeps the form open, and Yes closes only if the save
  // succeeds.
  for (const Case& c : {Case{QMessageBox::No, true, true}, Case{QMessageBox::Cancel, true, false},
                        Case{QMessageBox::Yes, true, true}, Case{QMessageBox::Yes, false, false}}) {
    // An accepted close has hidden the form, so each round shows it again.
    form.show();
    handler->SetDocumentChanged(true);
    saveWorks = c.saveWorks;
    // Assigning the replies rather than appending drops what an earlier round left unused, such as
    // the file name when the answer was No.
    prompter.messageReplies = {c.answer};
    prompter.fileReplies = {dir.filePath("saved.txt")};
    EXPECT_EQ(form.close(), c.closes) << c.answer;
  }
  ASSERT_FALSE(prompter.messages.empty());
  EXPECT_EQ(prompter.messages[0].caption, "Save changes");
  EXPECT_EQ(prompter.messages[0].icon, QMessageBox::Question);
  EXPECT_EQ(prompter.messages[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

  // The last round's save failed and left the document changed, so the flag is cleared before
  // checking that an unchanged document closes without a question.
  handler->SetDocumentChanged(false);
  prompter.messages.clear();
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(FileMenuHandlerTest, CancelledSaveOfANewDocumentRefusesOnlyThatClose) {
  handler->DefaultFileName = "noname.txt";
  handler->New();
  handler->SetDocumentChanged(true);
  prompter.messageReplies = {QMessageBox::Yes};
  // No file reply is queued, so the save dialog counts as cancelled and the close is refused
  // although the answer was Yes.
  EXPECT_FALSE(form.close());
  ASSERT_EQ(prompter.fileDialogs.size(), 1u);
  EXPECT_EQ(prompter.fileDialogs[0].fileName, "noname.txt");
  EXPECT_EQ(prompter.messages[0].text, "File noname.txt has changed. Save Changes?");

  // A cancel during New leaves no flag behind to refuse a later close.
  prompter.messageReplies = {QMessageBox::Yes};
  // The save is cancelled again, so New gives up before calling OnNew and the count stays at 1
  // from the first call.
  handler->New();
  EXPECT_EQ(newCalls, 1);
  handler->SetDocumentChanged(false);
  EXPECT_TRUE(handler->QuerySave());
  EXPECT_TRUE(form.close());
}

TEST_F(FileMenuHandlerTest, RecentEntryOpensOrIsDroppedWhenMissing) {
  const QString a = MakeFile("a.txt"), b = MakeFile("b.txt");
  WriteRecent({a, b});
  handler->LoadRecent();
  Entries()[1]->trigger();
  EXPECT_EQ(opened, QStringList{b});
  EXPECT_EQ(handler->CurrentFileName(), b);
  EXPECT_EQ(handler->RecentFiles(), (QStringList{b, a}));
  EXPECT_EQ(Entries()[0]->text(), "&1 " + b);

  QFile::remove(a);
  // Opening b put it on top, so the second entry is now a. The actions are fetched afresh because
  // the menu has changed since the last trigger.
  Entries()[1]->trigger();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, "File " + a + " not found.");
  EXPECT_EQ(prompter.messages[0].icon, QMessageBox::Critical);
  EXPECT_EQ(prompter.messages[0].caption, "");
  EXPECT_EQ(handler->RecentFiles(), QStringList{b});
  EXPECT_EQ(Entries().size(), 1);
}

TEST_F(FileMenuHandlerTest, SaveAskedForByARecentEntryStillOpensThatEntry) {
  const QString a = MakeFile("a.txt"), b = MakeFile("b.txt");
  const QString c = dir.filePath("c.txt");
  WriteRecent({a, b});
  handler->LoadRecent();
  // Leaves the document without a chosen file, so the save that follows has to ask for a name.
  handler->New();
  handler->SetDocumentChanged(true);
  prompter.messageReplies = {QMessageBox::Yes};
  prompter.fileReplies = {c};
  Entries()[1]->trigger();  // b; the save puts c in front of it
  // The list goes from a, b to c, a, b during the save, so position 1 then holds a. The handler
  // must have settled on b before saving; opening it gives b, c, a.
  EXPECT_EQ(saved, QStringList{c});
  EXPECT_EQ(opened, QStringList{b});
  EXPECT_EQ(handler->CurrentFileName(), b);
  EXPECT_EQ(handler->RecentFiles(), (QStringList{b, c, a}));
}

}  // namespace
}  // namespace tintwell
