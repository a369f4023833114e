#include "main_window/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>

namespace tintwell {

QWidget* TopLevelForm(const char* formName) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == QLatin1String(formName)) return window;
  return nullptr;
}

QList<QRect> ScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  return areas;
}

bool ReachesAnArea(const QPoint& topLeft, const QSize& size, const QList<QRect>& areas) {
  // In 64 bits: a hand-edited place near the integer limits would overflow QRect.
  const std::int64_t left = topLeft.x(), top = topLeft.y();
  for (const QRect& area : areas) {
    if (left < std::int64_t{area.x()} + area.width() && left + size.width() > area.x() &&
        top < std::int64_t{area.y()} + area.height() && top + size.height() > area.y())
      return true;
  }
  return false;
}

bool ReachesAScreen(const QPoint& topLeft, const QSize& size) {
  return ReachesAnArea(topLeft, size, ScreenAreas());
}

QPoint ReachablePlace(const QPoint& stored, const QPoint& fallback, const QSize& grip,
                      const QList<QRect>& areas) {
  if (areas.isEmpty() || ReachesAnArea(stored, grip, areas)) return stored;
  if (ReachesAnArea(fallback, grip, areas)) return fallback;
  // Screens of different heights or offsets may leave the origin uncovered.
  return areas.front().topLeft() + fallback;
}

QPoint PlaceBesidePosition(const QRect& main, const QSize& placed, const QRect& screen,
                           bool keepOnScreen) {
  // Edges of the main window's own screen: on a desktop of several screens the
  // primary one's width and height say nothing about where this one ends.
  const int screenRight = screen.x() + screen.width();
  const int screenBottom = screen.y() + screen.height();
  int left = main.x() + main.width() + 2;
  if (main.x() + main.width() + placed.width() > screenRight) left = main.x() - placed.width() - 6;
  int top = main.y();
  if (keepOnScreen && top + placed.height() > screenBottom)
    top = screenBottom - placed.height() - 70;
  return {left, top};
}

QPoint CentredOnOwner(const QRect& owner, const QSize& frame, const QRect& area) {
  // In 64 bits: a window far off the screens must not overflow the sums.
  auto place = [](std::int64_t ownerStart, std::int64_t ownerLength, std::int64_t length,
                  std::int64_t areaStart, std::int64_t areaLength) {
    const std::int64_t centred = ownerStart + (ownerLength - length) / 2;
    const std::int64_t last = areaStart + areaLength - length;
    return static_cast<int>(std::max(areaStart, std::min(centred, last)));
  };
  return {place(owner.x(), owner.width(), frame.width(), area.x(), area.width()),
          place(owner.y(), owner.height(), frame.height(), area.y(), area.height())};
}

namespace {

QMargins FrameMarginsOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

// The frame the desktop will put around the dialog. Before the dialog is
// first mapped the window manager has not said; a titled owner's frame is the
// closest guess, and a generous one keeps the title bar on screen otherwise.
QMargins ExpectedFrameMargins(const QWidget& dialog, const QWidget* owner) {
  if (const QWindow* window = dialog.windowHandle(); window && window->handle()) {
    const QMargins known = window->frameMargins();
    if (!known.isNull()) return known;
  }
  if (owner && !owner->windowFlags().testFlag(Qt::FramelessWindowHint)) {
    const QMargins ownerFrame = FrameMarginsOf(*owner);
    if (!ownerFrame.isNull()) return ownerFrame;
  }
  return {10, 40, 10, 10};
}

class TOverOwnerPlacer final : public QObject {
 public:
  explicit TOverOwnerPlacer(QWidget& dialog) : QObject(&dialog), dialog_(dialog) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &dialog_ && event->type() == QEvent::Show && !event->spontaneous()) Place();
    return false;
  }

 private:
  void Place() {
    const QWidget* owner = dialog_.parentWidget() ? dialog_.parentWidget()->window() : nullptr;
    QScreen* screen = owner ? owner->screen() : dialog_.screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins margins = ExpectedFrameMargins(dialog_, owner);
    const QSize frame = dialog_.size().grownBy(margins);
    const QPoint corner = CentredOnOwner(owner ? owner->frameGeometry() : area, frame, area);
    // The inner rectangle is what the window system places exactly.
    dialog_.setGeometry(QRect(corner + QPoint(margins.left(), margins.top()), dialog_.size()));
  }

  QWidget& dialog_;
};

}  // namespace

void OpenOverOwner(QWidget& dialog) { dialog.installEventFilter(new TOverOwnerPlacer(dialog)); }

}  // namespace tintwell
