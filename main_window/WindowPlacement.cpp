#include "main_window/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdint>

namespace tintwell {

QWidget* TopLevelForm(const char* formName) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == QLatin1String(formName)) return window;
  return nullptr;
}

bool ReachesAScreen(const QPoint& topLeft, const QSize& size) {
  // In 64 bits: a hand-edited place near the integer limits would overflow QRect.
  const std::int64_t left = topLeft.x(), top = topLeft.y();
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    if (left < std::int64_t{area.x()} + area.width() && left + size.width() > area.x() &&
        top < std::int64_t{area.y()} + area.height() && top + size.height() > area.y())
      return true;
  }
  return false;
}

QPoint PlaceBesidePosition(const QRect& main, const QSize& placed, const QSize& screen,
                           bool keepOnScreen) {
  int left = main.x() + main.width() + 2;
  if (main.x() + main.width() + placed.width() > screen.width())
    left = main.x() - placed.width() - 6;
  int top = main.y();
  if (keepOnScreen && top + placed.height() > screen.height())
    top = screen.height() - placed.height() - 70;
  return {left, top};
}

}  // namespace tintwell
