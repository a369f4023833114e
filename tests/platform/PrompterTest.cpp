#include <gtest/gtest.h>

#include "platform/FileDialog.h"
#include "platform/RecordingPrompter.h"

namespace tintwell {
namespace {

TEST(Prompter, FiltersBecomeQtNameFilters) {
  EXPECT_EQ(QtFilters("Color lists (*.kll)|*.kll;*.txt|Text|*.txt;*.csv|All files|*.*"),
            (QStringList{"Color lists (*.kll *.txt)", "Text (*.txt *.csv)", "All files (*)"}));
  EXPECT_TRUE(QtFilters("").isEmpty());
  EXPECT_TRUE(QtFilters("dangling").isEmpty());
}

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
  prompter.fileReplies = {QStringLiteral("/tmp/b.kll"), std::nullopt};
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "/tmp/b.kll");
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "/tmp/b.kll");
  ASSERT_EQ(prompter.fileDialogs.size(), 2u);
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
  EXPECT_EQ(ThePrompter().Message("c", "t", QMessageBox::Question, buttons), QMessageBox::Yes);
  EXPECT_EQ(ThePrompter().Message("c", "t", QMessageBox::Question, buttons, QMessageBox::No),
            QMessageBox::No);
  QString value = "old";
  EXPECT_FALSE(ThePrompter().InputQuery("c", "Name", value));
  EXPECT_EQ(value, "old");
  EXPECT_EQ(prompter.messages.size(), 3u);
}

}  // namespace
}  // namespace tintwell
