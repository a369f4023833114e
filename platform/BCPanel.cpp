/*
 * Paints a panel in layers: white, an optional checkerboard, the colour at its opacity, then the
 * caption. The setters store a value and schedule a repaint only when it differs from the current
 * one. A left button release inside the panel raises clicked; one outside it does not.
 */
#include "platform/BCPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace tintwell {

namespace {

constexpr int kCheckerSize = 8;

}  // namespace

QColor ToQColor(TColor color) {
  // For example, 0xF0CAA6 gives red 166, green 202 and blue 240.
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TBCPanel::TBCPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
}

void TBCPanel::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void TBCPanel::SetOpacity(int opacity) {
  // Clamping comes before the comparison, so setting 300 on a solid panel changes nothing.
  opacity = std::clamp(opacity, 0, 255);
  if (opacity == opacity_) return;
  opacity_ = opacity;
  update();
}

void TBCPanel::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
}

void TBCPanel::SetFontColor(TColor color) {
  if (color == fontColor_) return;
  fontColor_ = color;
  update();
}

void TBCPanel::SetCheckerboard(bool shown) {
  if (shown == checkerboard_) return;
  checkerboard_ = shown;
  update();
}

void TBCPanel::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    const QRect inner = contentsRect();
    painter.fillRect(inner, Qt::white);
    // The last squares may overrun the right and bottom edges; the clip keeps them off the frame.
    painter.setClipRect(inner);
    const QColor light(0xE6, 0xE6, 0xE6);
    for (int y = inner.top(); checkerboard_ && y <= inner.bottom(); y += kCheckerSize)
      for (int x = inner.left(); x <= inner.right(); x += kCheckerSize)
        if (((x - inner.left()) / kCheckerSize + (y - inner.top()) / kCheckerSize) % 2 == 1)
          painter.fillRect(x, y, kCheckerSize, kCheckerSize, light);
    QColor fill = ToQColor(color_);
    fill.setAlpha(opacity_);
    painter.fillRect(inner, fill);
    if (!caption_.isEmpty()) {
      painter.setPen(ToQColor(fontColor_));
      painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, caption_);
    }
  }
  // The block above has already ended its painter, because QFrame opens its own on the same widget
  // to draw the frame.
  QFrame::paintEvent(event);
}

void TBCPanel::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}

}  // namespace tintwell
