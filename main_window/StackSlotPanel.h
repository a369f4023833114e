#pragma once

// One slot of the colour stack: a colour panel that can be dragged onto
// another slot. The form decides through two hooks whether a drop is welcome
// and what it does, so the panel knows nothing of the stack.

#include <functional>

#include "main_window/ColorPanel.h"

class QDropEvent;

namespace tintwell {

class TStackSlotPanel : public TColorPanel {
  Q_OBJECT

 public:
  explicit TStackSlotPanel(QWidget* parent = nullptr);

  // Whether source may be dropped on target.
  std::function<bool(TStackSlotPanel* target, QObject* source)> OnDragOver;
  // A welcome drop of source on target; ctrlHeld tells the keys at the drop.
  std::function<void(TStackSlotPanel* target, QObject* source, bool ctrlHeld)> OnDragDrop;

  static const char* const kMimeType;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool Welcomes(const QDropEvent& event);

  QPoint pressPosition_;
  bool pressed_ = false;
  bool dragged_ = false;
};

}  // namespace tintwell
