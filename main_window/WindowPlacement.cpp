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
  // In 64 bits: a window far off the screens must not overflow the sums.
  const std::int64_t screenRight = std::int64_t{screen.x()} + screen.width();
  const std::int64_t screenBottom = std::int64_t{screen.y()} + screen.height();
  const std::int64_t right = std::int64_t{main.x()} + main.width() + 2;
  const std::int64_t left = std::int64_t{main.x()} - placed.width() - 6;
  std::int64_t x = right;
  if (right + placed.width() - 2 > screenRight) {
    // Left when it fits there, else on the side with the more room; either
    // way it is then kept on the screen, over the main window if need be.
    const bool leftFits = left >= screen.x();
    const bool moreRoomLeft = main.x() - screen.x() > screenRight - (main.x() + main.width());
    x = leftFits || moreRoomLeft ? left : right;
  }
  std::int64_t top = main.y();
  if (keepOnScreen && top + placed.height() > screenBottom)
    top = screenBottom - placed.height() - 70;
  const QPoint corner(static_cast<int>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX)),
                      static_cast<int>(std::clamp<std::int64_t>(top, INT32_MIN, INT32_MAX)));
  return KeptOnArea(corner, placed, screen);
}

QPoint KeptOnArea(const QPoint& topLeft, const QSize& frame, const QRect& area) {
  // A frame larger than the area keeps its top-left corner, and so its title
  // bar, inside it.
  auto keep = [](std::int64_t start, std::int64_t length, std::int64_t areaStart,
                 std::int64_t areaLength) {
    return static_cast<int>(std::max(areaStart, std::min(start, areaStart + areaLength - length)));
  };
  return {keep(topLeft.x(), frame.width(), area.x(), area.width()),
          keep(topLeft.y(), frame.height(), area.y(), area.height())};
}

QPoint CentredOnOwner(const QRect& owner, const QSize& frame, const QRect& area) {
  // In 64 bits: a window far off the screens must not overflow the sums.
  auto centred = [](std::int64_t ownerStart, std::int64_t ownerLength, std::int64_t length) {
    return static_cast<int>(
        std::clamp<std::int64_t>(ownerStart + (ownerLength - length) / 2, INT32_MIN, INT32_MAX));
  };
  return KeptOnArea({centred(owner.x(), owner.width(), frame.width()),
                     centred(owner.y(), owner.height(), frame.height())},
                    frame, area);
}

namespace {

QMargins FrameMarginsOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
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

QMargins ExpectedFrameMargins(const QWidget& window, const QWidget* owner) {
  // Before the window is first mapped the window manager has not said.
  if (const QWindow* handle = window.windowHandle(); handle && handle->handle()) {
    const QMargins known = handle->frameMargins();
    if (!known.isNull()) return known;
  }
  // A titled owner's frame is the closest guess (none where the platform
  // draws no frames); a generous one keeps the title bar on screen otherwise.
  if (owner && !owner->windowFlags().testFlag(Qt::FramelessWindowHint))
    return FrameMarginsOf(*owner);
  return {10, 40, 10, 10};
}

void OpenOverOwner(QWidget& dialog) { dialog.installEventFilter(new TOverOwnerPlacer(dialog)); }

}  // namespace tintwell
