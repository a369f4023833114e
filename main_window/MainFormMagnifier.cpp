// The magnifier in the main window: while btnClickandDrag is held, tmrPicker
// grabs the square around the pointer every 50 ms and pnlZoom shows it
// enlarged; afterwards the last grab stays, a marker follows the mouse over
// it, a click picks the pixel under the click, and the zoom and the wheel
// change how much of the grab is on show.

#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <exception>

#include "main_window/ColorPanel.h"
#include "main_window/Magnifier.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "platform/ScreenSource.h"

namespace tintwell {

namespace {

constexpr char kDragCaption[] = "Click and Drag";
constexpr char kDraggingCaption[] = "Drag ...";
constexpr int kWheelStep = 120;
const QPoint kNoMarker(-1, -1);

QPoint PanelPoint(const QPointF& position) {
  return QPoint(static_cast<int>(std::floor(position.x())),
                static_cast<int>(std::floor(position.y())));
}

// Hands the events of pnlZoom and btnClickandDrag to the form's handlers.
// The panel's mouse events stop here: they would otherwise reach the panel
// below, which moves the window. The two widgets are kept apart from the
// form because events still arrive while the form is being torn down.
class TMagnifierEvents final : public QObject {
 public:
  explicit TMagnifierEvents(TMainForm& form)
      : QObject(&form), form_(form), zoomPanel_(form.pnlZoom), dragButton_(form.btnClickandDrag) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == zoomPanel_) return ZoomPanelEvent(*event);
    if (watched == dragButton_) DragButtonEvent(*event);
    if (watched == &form_) FormEvent(*event);
    return false;
  }

 private:
  // A window hidden or minimised while the button is held (Esc sends it to
  // the tray, or closes it) never sees the release: the drag ends here, or
  // the timer, the crosshair and the mouse grab would outlive it. A form
  // being torn down (no longer the main window) is left alone.
  void FormEvent(QEvent& event) {
    if (MainForm != &form_ || !form_.tmrPicker->isActive()) return;
    if (event.type() == QEvent::Hide ||
        (event.type() == QEvent::WindowStateChange && form_.isMinimized()))
      form_.btnClickandDragMouseUp();
  }

  bool ZoomPanelEvent(QEvent& event) {
    switch (event.type()) {
      case QEvent::Paint:
        form_.pnlZoomPaint();
        return false;  // the frame is drawn over the view
      case QEvent::Resize:
        form_.DrawMagnifier(form_.LastZoomMarker);
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        form_.pnlZoomMouseDown(PanelPoint(static_cast<QMouseEvent&>(event).position()));
        return true;
      case QEvent::MouseMove:
        form_.pnlZoomMouseMove(PanelPoint(static_cast<QMouseEvent&>(event).position()));
        return true;
      case QEvent::MouseButtonRelease:
        return true;
      case QEvent::Wheel:
        form_.pnlZoomMouseWheel(static_cast<QWheelEvent&>(event).angleDelta().y());
        return true;
      default:
        return false;
    }
  }

  // The button still sees its events, so it looks pressed while held.
  void DragButtonEvent(QEvent& event) {
    if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick)
      form_.btnClickandDragMouseDown();
    else if (event.type() == QEvent::MouseButtonRelease)
      form_.btnClickandDragMouseUp();
  }

  TMainForm& form_;
  const QObject* zoomPanel_;
  const QObject* dragButton_;
};

}  // namespace

void TMainForm::WireMagnifier() {
  auto* events = new TMagnifierEvents(*this);
  pnlZoom->installEventFilter(events);
  pnlZoom->setMouseTracking(true);
  btnClickandDrag->installEventFilter(events);
  installEventFilter(events);
  connect(tmrPicker, &QTimer::timeout, this, [this] { tmrPickerTimer(); });
  connect(seZoom, &QSpinBox::valueChanged, this, [this] { seZoomChange(); });
}

int TMainForm::ZoomHalfSize() const { return ZoomHalfSizeFor(seZoom->value()); }

void TMainForm::btnClickandDragMouseDown() {
  tmrPicker->start();
  if (!zoomCursorSet_) {
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    zoomCursorSet_ = true;
  }
  btnClickandDrag->grabMouse();
  btnClickandDrag->setText(kDraggingCaption);
}

void TMainForm::btnClickandDragMouseUp() {
  tmrPicker->stop();
  btnClickandDrag->releaseMouse();
  if (zoomCursorSet_) {
    QGuiApplication::restoreOverrideCursor();
    zoomCursorSet_ = false;
  }
  btnClickandDrag->setText(kDragCaption);
  DrawMagnifier(kNoMarker);
}

void TMainForm::tmrPickerTimer() {
  // A grab that fails leaves the magnifier without one until the next tick.
  try {
    TScreenSource& source = TheScreenSource();
    const QRect desktop = source.VirtualRect();
    ZoomGrab =
        desktop.isEmpty() ? QImage() : source.Grab(MagnifierGrabRect(source.CursorPos(), desktop));
    DrawMagnifier(kNoMarker);
  } catch (const std::exception&) {
    ZoomGrab = QImage();
  }
}

void TMainForm::DrawMagnifier(QPoint Marker) {
  if (ZoomGrab.isNull() || pnlZoom->width() <= 0 || pnlZoom->height() <= 0) return;
  LastZoomMarker = Marker;
  QImage view = StretchShownSquare(ZoomGrab, ZoomHalfSize(), pnlZoom->size());
  if (!tmrPicker->isActive() && Marker.x() != -1) DrawXorMarker(view, Marker);
  zoomView_ = std::move(view);
  pnlZoom->update();
}

void TMainForm::pnlZoomPaint() {
  if (zoomView_.isNull()) return;
  QPainter painter(pnlZoom);
  painter.drawImage(QPoint(0, 0), zoomView_);
}

void TMainForm::PickFromMagnifier(int X, int Y) {
  if (tmrPicker->isActive() || ZoomGrab.isNull()) return;
  const std::optional<QPoint> pixel =
      MagnifierPixelAt(QPoint(X, Y), ZoomHalfSize(), pnlZoom->size(), ZoomGrab.size());
  if (!pixel) return;
  const QRgb rgb = ZoomGrab.pixel(*pixel);
  const TColor color = PackRGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
  pnNewColor->SetColor(color);
  AlphaPreview();
  SetColorControls(color);
  AutoCopy();
  PushColorHistory();
}

void TMainForm::pnlZoomMouseDown(QPoint at) { PickFromMagnifier(at.x(), at.y()); }

void TMainForm::pnlZoomMouseMove(QPoint at) {
  if (tmrPicker->isActive() || ZoomGrab.isNull()) return;
  ZoomMousePos = at;
  DrawMagnifier(at);
}

void TMainForm::seZoomChange() {
  if (tmrPicker->isActive() || ZoomGrab.isNull()) return;
  DrawMagnifier(ZoomMousePos);
}

void TMainForm::pnlZoomMouseWheel(int delta) {
  if (delta == kWheelStep)
    seZoom->setValue(seZoom->value() + 1);
  else if (delta == -kWheelStep)
    seZoom->setValue(seZoom->value() - 1);
}

}  // namespace tintwell
