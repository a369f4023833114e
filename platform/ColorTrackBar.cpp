/*
 * Draws a horizontal gradient track with a value marker and turns mouse and key input into a whole
 * number from 0 to the maximum. Mouse positions pass through PositionAtX, keys add or subtract
 * steps, and both end in SetPosition, the one place that clamps, stores and signals the value.
 * TrackRect supplies the geometry for both painting and hit testing, so the marker lands where the
 * mouse picks.
 */
#include "platform/ColorTrackBar.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "colour/ColorMath.h"

namespace tintwell {

namespace {

constexpr int kMarginX = 6;  // room for the marker at both ends
constexpr int kGradientStops = 24;

// Must list the same keys as keyPressEvent, or a step would end without StepKeyUp.
bool IsStepKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

// A maximum below 1 becomes 1, since paintEvent divides by it.
TColorTrackBar::TColorTrackBar(int maximum, QWidget* parent)
    : QWidget(parent), maximum_(std::max(1, maximum)) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

void TColorTrackBar::SetPosition(int position) {
  position = std::clamp(position, 0, maximum_);
  if (position == position_) return;
  // Stored before the signal, so a handler that reads Position() gets the new value.
  position_ = position;
  update();
  emit Change();
}

QString TColorTrackBar::FormattedHint() const {
  QString hint = hintFormat_;
  // The longer placeholder goes first: with a value of 50, replacing "%v" first would turn
  // "%value" into "50alue".
  hint.replace("%value", QString::number(position_));
  hint.replace("%v", QString::number(position_));
  return hint;
}

QRect TColorTrackBar::TrackRect() const {
  return QRect(kMarginX, 3, std::max(1, width() - 2 * kMarginX), std::max(1, height() - 9));
}

int TColorTrackBar::PositionAtX(int x) const {
  const QRect track = TrackRect();
  // Dividing by the width less one lets the last pixel reach the maximum: in a widget 200 wide the
  // track starts at x = 6 and is 188 wide, so x = 193 gives 187 / 187 = 1. Positions further out
  // clamp to an end, which keeps a drag outside the widget valid.
  const double fraction = static_cast<double>(x - track.left()) / std::max(1, track.width() - 1);
  return RoundToInt(std::clamp(fraction, 0.0, 1.0) * maximum_);
}

void TColorTrackBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect track = TrackRect();
  QLinearGradient gradient(track.topLeft(), track.topRight());
  for (int stop = 0; stop <= kGradientStops; ++stop) {
    const double fraction = static_cast<double>(stop) / kGradientStops;
    gradient.setColorAt(fraction, GradientColor(fraction));
  }
  painter.fillRect(track, gradient);
  painter.setPen(palette().color(QPalette::Mid));
  // The pen draws one pixel beyond a rectangle's width and height, so shrinking it keeps the
  // border on the track.
  painter.drawRect(track.adjusted(0, 0, -1, -1));

  // A triangle under the track points at the value; hollow while unfocused.
  const int x =
      track.left() + RoundToInt(static_cast<double>(position_) / maximum_ * (track.width() - 1));
  const int top = track.bottom() + 1;
  const QPoint marker[3] = {{x, top}, {x - 5, height() - 1}, {x + 5, height() - 1}};
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::black);
  painter.setBrush(hasFocus() ? QBrush(Qt::black) : QBrush(Qt::white));
  painter.drawPolygon(marker, 3);
  // The line across the track shows the value on light and dark gradients alike.
  painter.setPen(QPen(Qt::white, 3));
  painter.drawLine(x, track.top(), x, track.bottom());
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(x, track.top(), x, track.bottom());
}

void TColorTrackBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = true;
  SetPosition(PositionAtX(event->position().toPoint().x()));
}

void TColorTrackBar::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) SetPosition(PositionAtX(event->position().toPoint().x()));
}

void TColorTrackBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  emit MouseUp(event->button());
}

void TColorTrackBar::keyPressEvent(QKeyEvent* event) {
  // Overshoot is left to SetPosition: 5 - 10 stops at 0.
  const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
      SetPosition(position_ - step);
      break;
    case Qt::Key_Right:
    case Qt::Key_Up:
      SetPosition(position_ + step);
      break;
    case Qt::Key_Home:
      SetPosition(0);
      break;
    case Qt::Key_End:
      SetPosition(maximum_);
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

void TColorTrackBar::keyReleaseEvent(QKeyEvent* event) {
  if (!IsStepKey(event->key())) return QWidget::keyReleaseEvent(event);
  // A held key produces repeated releases; only the last, real one ends the gesture.
  if (!event->isAutoRepeat()) emit StepKeyUp();
}

void TColorTrackBar::wheelEvent(QWheelEvent* event) {
  // The wheel would change a colour while the user only scrolls past it.
  event->ignore();
}

bool TColorTrackBar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && !hintFormat_.isEmpty()) {
    auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), FormattedHint(), this);
    return true;
  }
  return QWidget::event(event);
}

}  // namespace tintwell
