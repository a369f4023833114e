/*
 * Paints a tool button entirely in its own colours. CurrentState picks one of four styles at paint
 * time, and paintEvent uses it for the fill and border before drawing the caption. The enter and
 * leave events keep the hover flag and ask for a repaint.
 */
#include "platform/ColorSpeedButton.h"

#include <QPainter>

namespace tintwell {

TColorSpeedButton::TColorSpeedButton(QWidget* parent) : QToolButton(parent) {
  StateNormal = {QColor(0xF0, 0xF0, 0xF0), QColor(0xA0, 0xA0, 0xA0), 1};
  StateHover = {QColor(0xE5, 0xF1, 0xFB), QColor(0x3C, 0x7F, 0xB1), 1};
  StateActive = {QColor(0xCC, 0xE4, 0xF7), QColor(0x00, 0x55, 0x9B), 1};
  StateDisabled = {QColor(0xF4, 0xF4, 0xF4), QColor(0xC8, 0xC8, 0xC8), 1};
  setAttribute(Qt::WA_Hover);
}

const TColorSpeedButton::TButtonState& TColorSpeedButton::CurrentState() const {
  // The order sets the priority: a disabled button looks disabled even while checked, and a
  // pressed one looks active even under the mouse.
  if (!isEnabled()) return StateDisabled;
  if (isDown() || isChecked()) return StateActive;
  if (hovered_) return StateHover;
  return StateNormal;
}

void TColorSpeedButton::paintEvent(QPaintEvent*) {
  const TButtonState& state = CurrentState();
  QPainter painter(this);
  painter.fillRect(rect(), state.Color);
  if (state.BorderWidth > 0) {
    QPen pen(state.BorderColor);
    pen.setWidth(state.BorderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its line: keep the whole border inside the button.
    const int inset = state.BorderWidth / 2;
    // drawRect's outline reaches one pixel beyond the given width and height, hence the extra -1:
    // a 20 by 20 button with border 1 passes 19 by 19.
    painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
  }
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(rect(), Qt::AlignCenter, text());
}

void TColorSpeedButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QToolButton::enterEvent(event);
}

void TColorSpeedButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QToolButton::leaveEvent(event);
}

}  // namespace tintwell
