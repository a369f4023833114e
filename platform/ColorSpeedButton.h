#pragma once

// A flat speed button painted in colours of our choosing for its normal, hover
// and pressed states, with a thin border and a centred caption. The stack's
// "N >" buttons are these.

#include <QColor>
#include <QToolButton>

namespace tintwell {

class TColorSpeedButton : public QToolButton {
  Q_OBJECT

 public:
  // The look of one state of the button.
  struct TButtonState {
    QColor Color;
    QColor BorderColor;
    int BorderWidth = 1;
  };

  explicit TColorSpeedButton(QWidget* parent = nullptr);

  TButtonState StateNormal;
  TButtonState StateHover;
  TButtonState StateActive;
  TButtonState StateDisabled;

  // The state whose colours the button shows now.
  const TButtonState& CurrentState() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hovered_ = false;
};

}  // namespace tintwell
