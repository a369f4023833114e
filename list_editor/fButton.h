#pragma once

// A push button whose caption may run over several lines. In a caption "~"
// stands for a line break: the control holds a CR where the caption shows
// "~", and a caption too wide for the button wraps at word boundaries.

#include <QPushButton>

namespace tintwell {

class TfButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TfButton(QWidget* parent = nullptr);

  bool Multiline() const { return multiline_; }
  void SetMultiline(bool multiline);

  // The text with every CR as "~".
  QString Caption() const;
  // Always leaves the button multi-line.
  void SetCaption(const QString& caption);

  QSize sizeHint() const override;
  // A multi-line caption wraps to the width a layout gives: its height follows.
  bool hasHeightForWidth() const override { return multiline_; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The text as it is laid out: each CR (with or without LF) one line break.
  QString ShownText() const;
  bool multiline_ = true;
};

}  // namespace tintwell
