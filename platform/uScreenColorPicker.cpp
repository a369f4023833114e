/*
 * Turns a mouse drag that starts on a button into a stream of colour reports. A left press
 * captures the desktop and grabs the mouse, each move looks up one pixel in that capture, and the
 * release drops both. A press without a move reports no colour, since only the move handler calls
 * PickAt. The capture and its origin belong together, because global points are converted with
 * that origin.
 */
#include "platform/uScreenColorPicker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

#include "colour/ColorTextForms.h"
#include "platform/BCPanel.h"
#include "platform/ScreenSource.h"

namespace tintwell {

namespace {

// The pixel that holds a global position; positions are fractional on
// monitors with a fractional pixel ratio.
QPoint PixelAt(const QPointF& position) {
  // Floor rather than a plain cast, which rounds towards zero: -0.5 lies in pixel -1, but a cast
  // would give 0.
  return QPoint(static_cast<int>(std::floor(position.x())),
                static_cast<int>(std::floor(position.y())));
}

}  // namespace

TScreenColorPicker::TScreenColorPicker(QWidget* parent) : QPushButton(parent) {}

TScreenColorPicker::~TScreenColorPicker() {
  if (isPicking_) releaseMouse();
}

std::string TScreenColorPicker::HTMLColor() const { return "#" + ColorToHex(selectedColor_); }

std::string TScreenColorPicker::RGBValues() const {
  return "rgb(" + ColorToRGBText(selectedColor_) + ")";
}

TScreenSource& TScreenColorPicker::Source() const { return source_ ? *source_ : TheScreenSource(); }

void TScreenColorPicker::StartPicking() {
  isPicking_ = true;
  const QRect desktop = Source().VirtualRect();
  screenshot_ = Source().Grab(desktop);
  screenshotOrigin_ = desktop.topLeft();
  cursorBeforePick_ = cursor();
  setCursor(Qt::CrossCursor);
  // The grab keeps move events coming to this button once the pointer has left it.
  grabMouse();
}

void TScreenColorPicker::PickAt(QPoint screenPoint) {
  // Without a capture, as before StartPicking or when Grab returned a null image, nothing is
  // changed or reported.
  if (screenshot_.isNull()) return;
  // With the origin at x = -1280, the global x = -1200 is column 80.
  const QPoint pixel = screenPoint - screenshotOrigin_;
  QRgb rgb = 0;  // outside the capture reads as black
  if (screenshot_.rect().contains(pixel)) rgb = screenshot_.pixel(pixel);
  // Must be set before the signal, as HTMLColor and RGBValues format this field.
  selectedColor_ = PackRGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
  PaintButton(selectedColor_);
  emit ColorChanged(this, selectedColor_, HTMLColor(), RGBValues());
}

void TScreenColorPicker::StopPicking() {
  isPicking_ = false;
  releaseMouse();
  setCursor(cursorBeforePick_);
  screenshot_ = QImage();
}

void TScreenColorPicker::PaintButton(TColor color) {
  buttonColor_ = color;
  QPalette colours = palette();
  colours.setColor(QPalette::Button, ToQColor(color));
  // The caption shows the picked colour's text; it must stay readable on it.
  colours.setColor(QPalette::ButtonText, ToQColor(ContrastColorLuma(color)));
  setPalette(colours);
}

void TScreenColorPicker::mousePressEvent(QMouseEvent* event) {
  QPushButton::mousePressEvent(event);
  emit MouseDown(event->button());
  if (event->button() == Qt::LeftButton) StartPicking();
}

void TScreenColorPicker::mouseMoveEvent(QMouseEvent* event) {
  QPushButton::mouseMoveEvent(event);
  if (isPicking_) PickAt(PixelAt(event->globalPosition()));
}

void TScreenColorPicker::mouseReleaseEvent(QMouseEvent* event) {
  // Comes before the base handler, which may emit clicked, so slots of that signal and of MouseUp
  // already find picking ended and the mouse free.
  if (isPicking_) StopPicking();
  QPushButton::mouseReleaseEvent(event);
  emit MouseUp(event->button());
}

void TScreenColorPicker::keyReleaseEvent(QKeyEvent* event) {
  QPushButton::keyReleaseEvent(event);
  if (!event->isAutoRepeat()) emit KeyUp(event->key());
}

}  // namespace tintwell
