/*
 * Turns a left press followed by enough movement into a drag that carries the slot's tag, and puts
 * incoming drags to the form's hooks. Press, move and release share two flags, which tell a click
 * from a drag.
 */
#include "main_window/StackSlotPanel.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

#include "main_window/ControlTags.h"

namespace tintwell {

const char* const TStackSlotPanel::kMimeType = "application/x-tintwell-stack-slot";

TStackSlotPanel::TStackSlotPanel(QWidget* parent) : TColorPanel(parent) { setAcceptDrops(true); }

void TStackSlotPanel::mousePressEvent(QMouseEvent* event) {
  TColorPanel::mousePressEvent(event);
  pressed_ = event->button() == Qt::LeftButton;
  // Cleared here as well, since the release that ends a drag may never reach this widget.
  dragged_ = false;
  pressPosition_ = event->position().toPoint();
}

void TStackSlotPanel::mouseMoveEvent(QMouseEvent* event) {
  TColorPanel::mouseMoveEvent(event);
  if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
  // Horizontal and vertical distances are added: with a threshold of 10, moving 6 across and 4
  // down starts a drag.
  if ((event->position().toPoint() - pressPosition_).manhattanLength() <
      QApplication::startDragDistance())
    return;
  // Must precede exec, which runs its own event loop until the drop; a move handled meanwhile
  // could otherwise start a second drag.
  pressed_ = false;
  dragged_ = true;
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  data->setData(kMimeType, QByteArray::number(Tag(this)));
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void TStackSlotPanel::mouseReleaseEvent(QMouseEvent* event) {
  pressed_ = false;
  // A press that became a drag is no click.
  if (dragged_) {
    dragged_ = false;
    event->accept();
    return;
  }
  TColorPanel::mouseReleaseEvent(event);
}

bool TStackSlotPanel::Welcomes(const QDropEvent& event) {
  // The hook is tested first because calling an empty std::function throws. The source is null
  // when the drag comes from another application.
  return event.mimeData()->hasFormat(kMimeType) && OnDragOver && OnDragOver(this, event.source());
}

void TStackSlotPanel::dragEnterEvent(QDragEnterEvent* event) {
  if (Welcomes(*event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TStackSlotPanel::dragMoveEvent(QDragMoveEvent* event) {
  if (Welcomes(*event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TStackSlotPanel::dropEvent(QDropEvent* event) {
  if (!Welcomes(*event)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  if (OnDragDrop) OnDragDrop(this, event->source(), event->modifiers() & Qt::ControlModifier);
}

}  // namespace tintwell
