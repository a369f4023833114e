/*
 * Answers prompts from scripted replies and records what was asked, so a test needs no real
 * dialog. A call first stores its prompt, then takes the front of the matching script, so records
 * and replies run in call order. Messages, input queries and file dialogs have separate scripts,
 * and a reply queued for one kind is not used by another.
 */
#include "platform/RecordingPrompter.h"

namespace tintwell {

namespace {

// Goes by flag value, not by the order in which the caller combined them: No|Yes gives Yes, whose
// bit is the lower. An empty set gives NoButton.
QMessageBox::StandardButton FirstButton(QMessageBox::StandardButtons buttons) {
  for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
    if (buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit))) {
      return static_cast<QMessageBox::StandardButton>(bit);
    }
  }
  return QMessageBox::NoButton;
}

// An exhausted script and a scripted nullopt both come back as nullopt, so callers treat either as
// a cancel.
template <typename T>
std::optional<T> TakeFront(std::deque<std::optional<T>>& script) {
  if (script.empty()) return std::nullopt;
  // A copy, not a move: Qt's strings are shared, and GCC misreads the moved-from optional.
  const std::optional<T> reply = script.front();
  script.pop_front();
  return reply;
}

}  // namespace

QMessageBox::StandardButton TRecordingPrompter::Message(const QString& caption, const QString& text,
                                                        QMessageBox::Icon icon,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton,
                                                        QWidget* asker) {
  messages.push_back({caption, text, icon, buttons, AskingWindow(asker)});
  if (messageReplies.empty()) {
    return defaultButton != QMessageBox::NoButton ? defaultButton : FirstButton(buttons);
  }
  const QMessageBox::StandardButton reply = messageReplies.front();
  messageReplies.pop_front();
  return reply;
}

bool TRecordingPrompter::InputQuery(const QString& caption, const QString& prompt, QString& value,
                                    QWidget* asker) {
  Q_UNUSED(caption);
  Q_UNUSED(asker);
  inputPrompts.push_back(prompt);
  const std::optional<QString> reply = TakeFront(inputReplies);
  if (!reply) return false;
  value = *reply;
  return true;
}

bool TRecordingPrompter::RunFileDialog(TFileDialogRequest& request) {
  // Stored before the reply overwrites fileName, so the record keeps the proposed name.
  fileDialogs.push_back(request);
  fileDialogs.back().asker = AskingWindow(request.asker);
  const std::optional<QString> reply = TakeFront(fileReplies);
  if (!reply) return false;
  request.fileName = *reply;
  request.files = QStringList{*reply};
  return true;
}

}  // namespace tintwell
