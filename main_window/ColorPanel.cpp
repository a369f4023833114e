/*
 * Paints a sunken panel whose colour is blended over white under an optional caption, and emits
 * clicked for a left-button release. The setters store a value and request a repaint only when it
 * differs, and paintEvent draws from that stored state.
 */
#include "main_window/ColorPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace tintwell {

QColor ToQColor(TColor color) {
  // Red sits in the lowest byte, so 0x0000FF becomes pure red.
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColorPanel::TColorPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
}

void TColorPanel::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void TColorPanel::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
}

void TColorPanel::SetFontColor(TColor color) {
  if (color == fontColor_) return;
  fontColor_ = color;
  update();
}

void TColorPanel::SetOpacity(int opacity) {
  // Clamping comes before the comparison, so 300 on a panel already at 255 repaints nothing.
  opacity = std::clamp(opacity, 0, 255);
  if (opacity == opacity_) return;
  opacity_ = opacity;
  update();
}

void TColorPanel::paintEvent(QPaintEvent* event) {
  {
    // The inner block ends this painter before the base class paints the same widget.
    QPainter painter(this);
    QRect inner = contentsRect();
    painter.fillRect(inner, Qt::white);
    QColor fill = ToQColor(color_);
    fill.setAlpha(opacity_);
    painter.fillRect(inner, fill);
    if (!caption_.isEmpty()) {
      painter.setPen(ToQColor(fontColor_));
      painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, caption_);
    }
  }
  QFrame::paintEvent(event);
}

void TColorPanel::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}

}  // namespace tintwell
