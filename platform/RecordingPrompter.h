#pragma once

// A Prompter for tests: answers from scripts and keeps everything it was shown.

#include <deque>
#include <optional>
#include <vector>

#include "platform/Prompter.h"

namespace tintwell {

class TRecordingPrompter final : public Prompter {
 public:
  struct ShownMessage {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QWidget* asker;  // as AskingWindow resolved it
  };

  // Replies used in order; when a script runs dry, messages answer with their
  // default (else first) button and queries and dialogs are cancelled.
  std::deque<QMessageBox::StandardButton> messageReplies;
  std::deque<std::optional<QString>> inputReplies;
  std::deque<std::optional<QString>> fileReplies;  // nullopt cancels the dialog

  std::vector<ShownMessage> messages;
  std::vector<QString> inputPrompts;
  std::vector<TFileDialogRequest> fileDialogs;  // as they were asked, askers resolved

  QMessageBox::StandardButton Message(const QString& caption, const QString& text,
                                      QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton,
                                      QWidget* asker) override;
  bool InputQuery(const QString& caption, const QString& prompt, QString& value,
                  QWidget* asker) override;
  bool RunFileDialog(TFileDialogRequest& request) override;
};

}  // namespace tintwell
